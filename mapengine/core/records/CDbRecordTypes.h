// The record types of an address-database table set: each entry pairs a table with the
// descriptor of the record type it holds.
#pragma once

#include <cstdint>

class CDbTable;

struct CDbRecordDescriptor {
    int32_t typeNumber;
};

struct CDbRecordTypeEntry {
    CDbTable* table;
    const CDbRecordDescriptor* descriptor;
};

struct CDbRecordTypes {
    CDbRecordTypeEntry* entries = nullptr;
    uint32_t count = 0;

    // The table of the first entry that has a table and a descriptor with typeNumber; null
    // for a null or empty set and when no entry matches.
    static CDbTable* Find(const CDbRecordTypes* set, int32_t typeNumber);
};
