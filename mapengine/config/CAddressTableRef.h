// The address tables a map's data base names for the address database: its zip table, marine
// table and extended address information (a table number and pairs of 16-bit values, the
// zip table also with its sort and index options), and the simple address information (triples
// whose first value names one of the map's search groups).
#pragma once

#include <cstdint>

class IMapSearchGroups;

class CAddressTableRef {
public:
    static constexpr int16_t kNoTable = -1;
    // Most pairs a reference takes.
    static constexpr uint32_t kMaxPairs = 0x7FFF;

    CAddressTableRef() = default;
    ~CAddressTableRef();
    CAddressTableRef(const CAddressTableRef&) = delete;
    CAddressTableRef& operator=(const CAddressTableRef&) = delete;

    // "table count pairs...": a table of -1 leaves the reference empty; the count is cut to
    // the pairs the text holds. 1; 0 when memory runs out.
    int Parse(const char* text);
    void Clear();

    int16_t table = kNoTable;
    uint16_t count = 0;
    uint16_t (*pairs)[2] = nullptr;   // engine heap
    int16_t zipSortOrder = 0;
    int32_t zipStringRule = 1;        // 0 for "USA"
    int32_t sortOrderKind = 1;        // 2 for "CI ST SE ZI"
    int32_t zipUsesPlaceIndex = 0;
    int32_t placeUsesZipIndex = 0;
    int32_t placeUsesNewAlgorithm = 0;
    int32_t placeUsesPureZipIndex = 0;
};

class CSimpleAddressInfo {
public:
    static constexpr uint32_t kMaxTriples = 0xFFFF;

    CSimpleAddressInfo() = default;
    ~CSimpleAddressInfo();
    CSimpleAddressInfo(const CSimpleAddressInfo&) = delete;
    CSimpleAddressInfo& operator=(const CSimpleAddressInfo&) = delete;

    // "count triples...", the count cut to the triples the text holds. 1; 0 when memory runs
    // out (the information is then empty).
    int Parse(const char* text);
    void Clear();
    // Each triple's first value, a search group of the map, becomes that group's data-base
    // table (-1 for a group the set does not have).
    void Resolve(IMapSearchGroups& groups);

    int16_t (*triples)[3] = nullptr;  // engine heap
    uint32_t count = 0;
    uint16_t firstGroup = 0;
};
