// What road events do to the routing cost of segments: the value of an event, the items an
// event is made of, the per-record value tables and the cost tables that hold them, and the
// callbacks through which the road-network reader asks for a segment's cost.
#pragma once

#include "CEngTree.h"

#include <cstdint>
#include <tuple>

// What the event values need of the routing configuration.
class IEventCostScale {
public:
    virtual ~IEventCostScale() = default;
    // The speed of a speed class (the routing settings' speed table); 0 when unknown.
    virtual uint16_t SpeedOfClass(uint8_t speedClass) const = 0;
    // A distance in stored segment length units.
    virtual uint32_t DistanceToLength(double distance) const = 0;
};

// Costs stay below this; 0xFFFFFFFF marks a segment that may not be travelled.
constexpr uint32_t kEventCostMax = 0xFFFFFFFEu;
constexpr uint32_t kEventCostImpassable = 0xFFFFFFFFu;

struct CRoutingValue {
    static constexpr int32_t kDistance = 0;     // added to the length
    static constexpr int32_t kFactor = 1;       // applied to the cost; in part entries the increment above 1
    static constexpr int32_t kImpassable = 2;
    static constexpr int32_t kSpeedLimit = 3;   // in the units of the speed table

    int32_t kind = kDistance;
    float value = 0.0f;

    // 1, or 0 for an unknown kind (out unchanged).
    int Get(uint32_t base, uint8_t speedClass, uint32_t* out, const IEventCostScale& scale) const;
    bool IsImpassable() const { return kind == kImpassable; }
};

// One segment of an event, as the road-event builder makes it.
struct CEventItem {
    static constexpr uint8_t kNeutralColumn = 0x80;   // the item changes nothing

    uint32_t record = 0;
    uint16_t segmentKey = 0;
    uint8_t layerRow = 0;          // map index
    uint8_t levelColumn = 0;       // bits 0-6 the routing set
    uint32_t totalLength = 0;      // 0: the item covers its whole segment
    uint32_t partLength = 0;
    uint32_t relatedRecord = 0xFFFFFFFFu;
    uint16_t relatedKey = 0xFFFF;
    uint8_t speedClass = 0xFF;
    uint8_t pending = 1;           // cleared when merged into an entry the event already had

    uint8_t Column() const { return levelColumn & 0x7F; }
    bool IsPart() const { return totalLength != 0; }
    static CRoutingValue ConvertValue(const CRoutingValue& value, const CEventItem& item, const IEventCostScale& scale);
};

// What an event record keeps of each item for its removal.
struct CEventItemRef {
    uint32_t record = 0;
    uint16_t segmentKey = 0;
    uint8_t layerRow = 0;
    uint8_t levelColumn = 0;
};

// Keys of events to leave out of an evaluation, sorted ascending.
struct CEventKeySet {
    const uint32_t* keys = nullptr;
    uint32_t count = 0;
    bool Contains(uint32_t key) const;
};

class CSegmentValueTable {
public:
    static constexpr uint16_t kWholeSegment = 0xFFFF;
    // (segment key, part index, event key)
    using Key = std::tuple<uint16_t, uint16_t, uint32_t>;
    using ValueTree = CEngTree<Key, CRoutingValue>;
    using PartIndexTree = CEngTree<uint16_t, uint16_t>;

    explicit CSegmentValueTable(CAllocatorRef* allocator) : m_values(allocator), m_partIndexes(allocator) {}

    // The largest cost of the whole-segment entries of key (an impassable one ends the walk).
    int EvalWhole(uint16_t key, uint32_t base, uint8_t speedClass, uint32_t* out, int* found,
                  const CEventKeySet* filter, const IEventCostScale& scale) const;
    // The base cost raised by the part increments of key, shared indexes counted once.
    int EvalParts(uint16_t key, uint32_t base, uint32_t* out, int* found, const CEventKeySet* filter) const;

    bool Empty() const { return m_values.Empty(); }
    ValueTree& Values() { return m_values; }
    const ValueTree& Values() const { return m_values; }
    PartIndexTree& PartIndexes() { return m_partIndexes; }

private:
    ValueTree m_values;
    PartIndexTree m_partIndexes;
};

// The value tables of all events, by map (row), routing set (column) and record.
class CSegmentCostTables {
public:
    using RecordMap = CEngTree<uint32_t, CSegmentValueTable*>;

    CSegmentCostTables(CAllocatorRef* allocator, uint16_t rowCount, uint16_t columnCount, const IEventCostScale& scale);
    ~CSegmentCostTables();
    CSegmentCostTables(const CSegmentCostTables&) = delete;
    CSegmentCostTables& operator=(const CSegmentCostTables&) = delete;

    void Clear();
    // 1 when every item was stored. On a failure the entries this call made are taken back
    // again, so nothing of the event is left.
    int AddEventItems(CEventItem* items, uint32_t count, const CRoutingValue& value, uint32_t eventKey,
                      uint32_t* unmerged = nullptr);
    // 1 when every removal succeeded; the walk goes on over all references.
    int RemoveEventItems(const CEventItemRef* refs, uint32_t count, uint32_t eventKey);
    int RemoveItem(const CEventItemRef& ref, uint32_t eventKey);

    CSegmentValueTable* FindValueTable(uint32_t row, uint32_t column, uint32_t record) const;
    bool HasEntries(uint32_t row, uint32_t column) const;
    bool HasRow(uint32_t row) const { return row < m_rowCount && m_rows[row] != nullptr; }
    uint16_t RowCount() const { return m_rowCount; }
    uint16_t ColumnCount() const { return m_columnCount; }
    const IEventCostScale& Scale() const { return m_scale; }

private:
    int AddItem(CEventItem& item, const CRoutingValue& value, uint32_t eventKey);
    int MergeItem(CSegmentValueTable& table, CEventItem& item, const CRoutingValue& value, uint32_t eventKey);
    int AddToNewTable(CEventItem& item, const CRoutingValue& value, uint32_t eventKey);
    int CreateRow(uint32_t row);
    void FreeRow(uint32_t row);
    void FreeRowIfEmpty(uint32_t row);
    RecordMap* Map(uint32_t row, uint32_t column) const;

    CAllocatorRef* m_allocator;
    RecordMap** m_rows;   // m_rowCount pointers, each to m_columnCount record maps
    uint16_t m_rowCount;
    uint16_t m_columnCount;
    const IEventCostScale& m_scale;
};

// One part of a segment of the multi-level hierarchy, as the road-network reader gives it.
struct CSegmentPart {
    int present = 0;
    uint32_t record = 0;
    uint16_t segmentKey = 0;
    uint32_t baseCost = 0;
    uint32_t modifiedCost = 0;   // written here
    int found = 0;               // written here
};

// The reader's record of the segment being built.
struct CSegmentCostContext {
    uint8_t recordKind = 17;             // 17 arcs, 18 chains
    uint32_t rowWord = 0;                // map index low, layer code high
    uint32_t record = 0;
    uint16_t segmentKey = 0;
    uint8_t speedClass = 0xFF;           // route attribute 1 of a kind-17 segment
    uint16_t attributeWord = 0;          // a kind-18 segment's word: speed class in bits 10-12
    uint32_t baseCost = 0;
    uint32_t modifiedCost = 0;           // written here
    int found = 0;                       // written here
    CSegmentPart parts[2];
};

// The routing set whose layer carries a layer code, for parts in other records.
class IEventPartColumns {
public:
    virtual ~IEventPartColumns() = default;
    // 1 with the column, 0 when no routing set of the map has that layer code.
    virtual int ColumnOfLayerCode(uint32_t map, uint16_t layerCode, uint32_t* column) const = 0;
};

int ApplyEventCosts(const CSegmentValueTable& table, CSegmentCostContext& context, const CEventKeySet* filter,
                    const IEventCostScale& scale);
int ApplyEventPartCosts(const CSegmentValueTable& table, CSegmentCostContext& context, const CEventKeySet* filter,
                        const CSegmentCostTables& tables, const IEventPartColumns& columns);
int ApplyEventPartCost(const CSegmentValueTable& table, uint32_t rowWord, uint32_t record, CSegmentPart& part,
                       const CEventKeySet* filter, const CSegmentCostTables& tables, const IEventPartColumns& columns);
