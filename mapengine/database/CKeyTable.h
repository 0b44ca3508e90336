// The sorted table behind a map's highway-shield list: feature type (key) to shield type
// (value). An empty table of a route map of version 1.0 or later answers from a built-in table.
#pragma once

#include <cstdint>

class CMapRecord;

class CKeyTable {
public:
    struct Entry {
        uint16_t key;
        uint16_t value;
    };

    static constexpr uint16_t kNotFound = 5;
    static constexpr uint16_t kNoTable = 6;
    static constexpr int32_t kRouteMapKind = 5;
    static constexpr uint16_t kFirstFallbackVersion = 1000;   // version 1.0

    CKeyTable() = default;
    ~CKeyTable() { Clear(); }
    CKeyTable(const CKeyTable&) = delete;
    CKeyTable& operator=(const CKeyTable&) = delete;

    // Replaces the entries by the pairs, sorted by key; 1, or 0 when memory runs out (the
    // table is then empty, with the owner set).
    int Build(const CMapRecord* owner, const Entry* pairs, uint16_t count);
    void Clear();
    uint16_t Find(uint16_t key) const;

    uint16_t Count() const { return m_count; }
    const Entry* Entries() const { return m_entries; }

private:
    Entry* m_entries = nullptr;
    uint16_t m_count = 0;
    const CMapRecord* m_owner = nullptr;
};

// At most ten results of a nearest-segment search; the producer fills the entries and the
// search distance.
struct CNearestResult {
    static constexpr uint16_t kMaxEntries = 10;
    struct Entry {
        uint8_t bytes[56];   // a road segment with its match data, the producer's layout
    };

    // 1, or 0 (nothing kept) when ten entries are held.
    int Add(const Entry& entry);
    // 1 with *out, 0 past the count.
    int GetAt(uint16_t index, Entry* out) const;

    double distance = 0.0;
    Entry entries[kMaxEntries] = {};
    uint16_t count = 0;
};
