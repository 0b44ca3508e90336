// A name reference of an address-database record: a 16-bit index and a 32-bit number that
// name a record of the name table, and the value word read for it.
#pragma once

#include <cstdint>

struct CNameRefRecord {
    // Numbers above this one refer to records of the embedded database.
    static constexpr int32_t kFirstDbNumber = 10000;

    uint32_t value = 0;
    int16_t index = -1;
    int32_t number = 0;

    // Sets the record up for use: clears the value word; a record that refers to the database
    // (index not negative, number above 9999) takes its value from the source record's second
    // word or, without a source, from the name table (CNameTable::ReadRecord), whose status is
    // returned. 0 when the record is ready.
    static int SetUp(CNameRefRecord& record, const uint32_t* source);
};
