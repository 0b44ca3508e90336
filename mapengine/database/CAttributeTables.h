// The road events of the open maps, kept in step in three places: the event tree (by event
// key), the segment cost tables and the span tables, under one reader/writer lock. Changes
// hold it exclusively; queries, and the road-network reader for a whole read, hold it shared.
#pragma once

#include "CEngTree.h"
#include "CRoadSegment.h"
#include "CSegmentCosts.h"
#include "CSpanTables.h"
#include "RoutingDatabaseServices.h"

#include <cstdint>
#include <memory>
#include <vector>

class IRWLock;

// A traffic location of an event: its code and the index of its location database.
struct CLocationRef {
    uint32_t code = 0xFFFFFFFFu;
    uint16_t database = 0xFFFF;
};

struct CEventDescriptor {
    uint32_t key = 0;
    uint16_t code = 0;
};

// smallest x, smallest y, largest x, largest y
struct CEventBox {
    int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// An event record: what its removal needs and what the map service reads back.
struct CRoadEvent {
    CEngArray<CEventItemRef> items;
    CEngArray<CSpanItem> spans;   // copies, for the removal
    CRoutingValue value;
    uint32_t key = 0;
    uint16_t code = 0;
    CEventBox box;
    CLocationRef locations[2];
};

// The events by key; nodes from the allocator reference, records from the heap.
class CRoadEventTree {
public:
    explicit CRoadEventTree(CAllocatorRef* allocator) : m_tree(allocator) {}
    ~CRoadEventTree() { Clear(); }
    CRoadEventTree(const CRoadEventTree&) = delete;
    CRoadEventTree& operator=(const CRoadEventTree&) = delete;

    CRoadEvent* Find(uint32_t key) const;
    // 1 when stored: the record references the items still pending and copies the spans.
    int Insert(const CEventItem* items, uint32_t itemCount, const CSpanItem* spans, uint32_t spanCount,
               const CRoutingValue& value, const CEventDescriptor& event, const CEventBox& box,
               const CLocationRef (&locations)[2]);
    void Erase(uint32_t key);
    void Clear();
    uint32_t Count() const { return m_tree.Count(); }

private:
    CEngTree<int32_t, CRoadEvent*> m_tree;
};

struct CEventOnSegment {
    uint32_t key;
    uint16_t code;
};

// As the routing configuration's time-rule tables: a road rule is the value table of (map,
// routing set, record), a layer rule the span key map of (map, level, record); the road
// evaluator takes a segment cost context and applies the whole-segment costs, the feature
// evaluator the part costs.
class CAttributeTables final : public ITimeRules {
public:
    // rows: one per map routing record; columns: the routing sets; levelCounts: each map's
    // levels. allocator null binds the engine's allocator for these tables.
    CAttributeTables(const IEventCostScale& scale, uint16_t rows, uint16_t columns,
                     const std::vector<uint8_t>& levelCounts, IEngAllocator* allocator = nullptr);
    // Keeps the scale (not null) and partColumns (optional), which places parts of other
    // records; without it they take no event cost.
    CAttributeTables(std::unique_ptr<const IEventCostScale> scale, uint16_t rows, uint16_t columns,
                     const std::vector<uint8_t>& levelCounts, std::unique_ptr<const IEventPartColumns> partColumns,
                     IEngAllocator* allocator = nullptr);
    ~CAttributeTables() override;
    CAttributeTables(const CAttributeTables&) = delete;
    CAttributeTables& operator=(const CAttributeTables&) = delete;
    // On the engine heap; null when it is exhausted.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // Without a lock nothing can be guarded: every operation of such tables fails.
    bool IsValid() const { return m_lock != nullptr; }

    // 1 with the read held.
    int LockShared();
    void UnlockShared();

    int IsEventKeyFree(uint32_t key);
    // 1 when the event was stored in all three places; otherwise nothing of it is left. A key
    // already held is refused here too, as the check before is not made under this lock.
    int AddEvent(CEventItem* items, uint32_t itemCount, const CSpanItem* spans, uint32_t spanCount,
                 const CRoutingValue& value, const CEventDescriptor& event, const CEventBox& box,
                 const CLocationRef (&locations)[2]);
    // 1 when the event was found and all its entries removed; it is gone in every case.
    int RemoveEvent(uint32_t key);
    void Clear();
    // 1 when at least one event meets the segment; the list is emptied first.
    int GetEventsOnSegment(const CRoadSegment& segment, CEngArray<CEventOnSegment>& list);

    // Events held, under the shared lock; 0 when it cannot be taken.
    uint32_t CountEvents();

    // Under the caller's shared lock.
    const CRoadEvent* FindEvent(uint32_t key) const { return m_events.Find(key); }
    CSegmentValueTable* FindValueTable(uint32_t map, uint32_t routingSet, uint32_t record) const
    {
        return m_costs.FindValueTable(map, routingSet, record);
    }
    CSpanKeyMap* FindSpanKeyMap(uint32_t map, uint32_t level, uint32_t record) const
    {
        return m_spans.FindKeyMap(map, level, record);
    }
    bool HasRow(uint32_t map) const override { return m_costs.HasRow(map); }
    bool HasValueEntries(uint32_t map, uint32_t routingSet) const { return m_costs.HasEntries(map, routingSet); }
    bool HasSpanEntries(uint32_t map, uint32_t level) const { return m_spans.HasEntries(map, level); }
    const CSegmentCostTables& CostTables() const { return m_costs; }

    // ITimeRules
    int Lock() override { return LockShared(); }
    int Unlock() override
    {
        UnlockShared();
        return 1;
    }
    // A level without value entries may still hold spans, so either counts.
    bool HasRules(uint32_t map, uint32_t entry) const override
    {
        return HasValueEntries(map, entry) || HasSpanEntries(map, entry);
    }
    const void* FindRoadRule(uint32_t map, uint32_t routingSet, uint32_t record) override
    {
        return FindValueTable(map, routingSet, record);
    }
    const void* FindLayerRule(uint32_t map, uint32_t level, uint32_t record) override
    {
        return FindSpanKeyMap(map, level, record);
    }
    // context: the reader's CSegmentCostContext; rule: the value table FindRoadRule gave.
    int EvaluateRoad(CRuleFeature* feature, const void* rule, void* context) override;
    int EvaluateFeature(CRuleFeature* feature, const void* rule, void* context) override;

private:
    void RemoveAll(const CRoadEvent& event);

    std::unique_ptr<const IEventCostScale> m_ownedScale;   // before the cost tables that read it
    std::unique_ptr<const IEventPartColumns> m_partColumns;
    CAllocatorRef m_allocator;
    CRoadEventTree m_events;
    CSegmentCostTables m_costs;
    CSpanTables m_spans;
    IRWLock* m_lock;
};
