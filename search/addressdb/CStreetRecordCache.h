// One street record as the address searcher looks at it, read a part at a time: the iteration
// over a name range compares names and places of only some records, so a cache reads what it
// is asked for and keeps it until it is pointed at another record.
#pragma once

#include "AddressStreetText.h"
#include "ZipCityTbl.h"

#include <cstdint>

class CDbSearchCursor;

// The values of a street record the searcher hands out; -1 (all ones) is none.
struct CStreetRecordValues {
    int32_t record = -1;
    uint32_t nameId = 0xFFFFFFFFu;
    int32_t zipRef = -1;
    int32_t fourth = -1;
};

class CStreetRecordCache {
public:
    enum : uint32_t {
        kFailed = 0x01,
        kRecord = 0x10,     // record number and name id
        kZipRef = 0x20,
        kPlace = 0x40,      // the zip/city record's zip number and name ids
        kName = 0x80,
        kParts = 0x100,     // the name's parts and display name
    };

    void Bind(CDbSearchCursor* table) { m_table = table; }

    // Points the cache at the record (clearing it when it held another) and loads the flags.
    // False for -1, a record past the table's end, or a failed load.
    bool SetRecord(int32_t record, uint32_t flags);
    bool Load(uint32_t flags);

    int32_t Record() const { return m_values.record; }
    uint32_t Flags() const { return m_flags; }
    bool Failed() const { return (m_flags & kFailed) != 0; }
    bool Has(uint32_t flags) const { return (m_flags & flags) == flags; }

    // Each loads what it needs first; a failed load sets kFailed and the cached value stays.
    // The values need only the record: the zip/city reference is -1 until it was loaded.
    uint32_t GetNameId();
    const CStreetRecordValues& GetValues();
    int32_t GetPlaceRef();
    const CZipPlaceFields& GetPlaceFields();
    const CStreetNameParts& GetNameParts();
    const char* GetDisplayName();
    const char* GetNameText();

private:
    void Need(uint32_t flags);

    CDbSearchCursor* m_table = nullptr;
    uint32_t m_flags = 0;
    CStreetRecordValues m_values;
    CZipPlaceFields m_place;
    char m_name[kDbNameBuffer] = {};
    CStreetNameParts m_parts;
    char m_display[kDbNameBuffer] = {};
};
