// The stretches of map features that road events cover: per map (row), level (column),
// record and segment key, a set of spans (event, start node, end node), so that the events
// meeting a road segment can be listed.
#pragma once

#include "CEngTree.h"

#include <cstdint>
#include <tuple>
#include <vector>

// A location range of an event as the span tables take it.
struct CSpanItem {
    uint32_t record = 0;
    uint16_t segmentKey = 0;
    uint8_t layerRow = 0;       // map index
    uint8_t levelColumn = 0;    // the feature's level
    uint16_t start = 0;
    uint16_t end = 0;
    uint32_t direction = 0;     // its low byte marks a directed span
};

struct CSpan {
    uint32_t eventKey = 0;
    uint16_t eventCode = 0;
    uint16_t start = 0;
    uint16_t end = 0;
    uint8_t flag = 0;
};

class CSpanSetHandle {
public:
    // (event key, start, end), unsigned
    using Key = std::tuple<uint32_t, uint16_t, uint16_t>;
    struct Value {
        uint16_t eventCode;
        uint8_t flag;
    };
    using Set = CEngTree<Key, Value>;

    explicit CSpanSetHandle(CAllocatorRef* allocator) : m_set(allocator), m_cursor(m_set.End()) {}

    // The cursor walk; null at the end. Concurrent readers walk with ForEach instead.
    const CSpan* First();
    const CSpan* Next();
    uint16_t GetCount() const { return static_cast<uint16_t>(m_set.Count()); }
    // out holds GetCount() spans.
    void CopyAll(CSpan* out) const;
    template <class F>
    void ForEach(F&& visit) const
    {
        for (auto it = m_set.Begin(); it != m_set.End(); ++it) {
            visit(ToSpan(it));
        }
    }

    Set& Spans() { return m_set; }

private:
    static CSpan ToSpan(Set::const_iterator it)
    {
        return {std::get<0>(it->first), it->second.eventCode, std::get<1>(it->first), std::get<2>(it->first),
                it->second.flag};
    }
    const CSpan* AtCursor();

    Set m_set;
    Set::iterator m_cursor;
    CSpan m_current;
};

class CSpanKeyMap {
public:
    explicit CSpanKeyMap(CAllocatorRef* allocator) : m_allocator(allocator), m_keys(allocator) {}
    ~CSpanKeyMap();
    CSpanKeyMap(const CSpanKeyMap&) = delete;
    CSpanKeyMap& operator=(const CSpanKeyMap&) = delete;

    // 1 when the span is held (an equal one may have been there).
    int AddSpan(uint16_t segmentKey, const CSpan& span);
    // Erases the span equal in (event key, start, end); an emptied set goes with its key.
    void RemoveSpan(uint16_t segmentKey, const CSpan& span);
    CSpanSetHandle* Find(uint16_t segmentKey) const;
    bool Empty() const { return m_keys.Empty(); }

private:
    CAllocatorRef* m_allocator;
    CEngTree<uint16_t, CSpanSetHandle*> m_keys;
};

class CSpanTables {
public:
    using RecordMap = CEngTree<uint32_t, CSpanKeyMap*>;

    // levelCounts: the levels (group layers) of each map; their number is the row count.
    CSpanTables(CAllocatorRef* allocator, const std::vector<uint8_t>& levelCounts);
    ~CSpanTables();
    CSpanTables(const CSpanTables&) = delete;
    CSpanTables& operator=(const CSpanTables&) = delete;

    void Clear();
    // 1 when every span was added; stops at the first failure.
    int AddEventSpans(const CSpanItem* spans, uint32_t count, uint32_t eventKey, uint16_t eventCode, int neutral);
    // 0 when any removal failed; the walk goes on over all spans.
    int RemoveEventSpans(const CSpanItem* spans, uint32_t count, uint32_t eventKey, uint16_t eventCode);
    int RemoveSpan(const CSpanItem& item, uint32_t eventKey, uint16_t eventCode);

    CSpanKeyMap* FindKeyMap(uint32_t row, uint32_t column, uint32_t record) const;
    bool HasEntries(uint32_t row, uint32_t column) const;
    bool HasRow(uint32_t row) const { return row < m_levels.size() && m_rows[row] != nullptr; }

    // The spans of a feature's segment between two nodes (low 13 bits): those with
    // start < higher node and end > lower node, in span order.
    template <class F>
    void ForEachOnSegment(uint32_t row, uint32_t column, uint32_t record, uint16_t segmentKey, uint16_t nodeA,
                          uint16_t nodeB, F&& visit) const
    {
        const CSpanKeyMap* keys = FindKeyMap(row, column, record);
        const CSpanSetHandle* set = keys != nullptr ? keys->Find(segmentKey) : nullptr;
        if (set == nullptr) {
            return;
        }
        const uint16_t a = nodeA & 0x1FFF, b = nodeB & 0x1FFF;
        const uint16_t lo = a < b ? a : b, hi = a < b ? b : a;
        set->ForEach([&](const CSpan& span) {
            if (span.start < hi && span.end > lo) {
                visit(span);
            }
        });
    }

private:
    int AddSpan(const CSpanItem& item, const CSpan& span);
    int AddToNewRecord(const CSpanItem& item, const CSpan& span);
    int CreateRow(uint32_t row);
    void FreeRow(uint32_t row);
    void FreeRowIfEmpty(uint32_t row);
    RecordMap* Map(uint32_t row, uint32_t column) const;

    CAllocatorRef* m_allocator;
    std::vector<uint8_t> m_levels;
    RecordMap** m_rows;
};
