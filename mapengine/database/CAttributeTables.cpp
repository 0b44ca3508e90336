#include "CAttributeTables.h"

#include "EngHooks.h"
#include "EngAllocators.h"
#include "EngMemory.h"
#include "IRWLock.h"

#include <new>
#include <utility>

CRoadEvent* CRoadEventTree::Find(uint32_t key) const
{
    auto it = m_tree.Find(static_cast<int32_t>(key));
    return it != m_tree.End() ? it->second : nullptr;
}

int CRoadEventTree::Insert(const CEventItem* items, uint32_t itemCount, const CSpanItem* spans, uint32_t spanCount,
                           const CRoutingValue& value, const CEventDescriptor& event, const CEventBox& box,
                           const CLocationRef (&locations)[2])
{
    auto* record = new (std::nothrow) CRoadEvent;
    if (record == nullptr) {
        return 0;
    }
    bool stored = true;
    for (uint32_t i = 0; i < itemCount && stored; ++i) {
        if (items[i].pending != 0) {
            stored = record->items.Append({items[i].record, items[i].segmentKey, items[i].layerRow, items[i].levelColumn}) != 0;
        }
    }
    if (stored) {
        stored = record->spans.Reserve(spanCount) != 0;
    }
    for (uint32_t i = 0; i < spanCount && stored; ++i) {
        CSpanItem copy = spans[i];
        copy.direction = 0;
        stored = record->spans.Append(copy) != 0;
    }
    record->value = value;
    record->key = event.key;
    record->code = event.code;
    record->box = box;
    record->locations[0] = locations[0];
    record->locations[1] = locations[1];
    if (stored) {
        bool inserted = false;
        auto it = m_tree.InsertUnique(static_cast<int32_t>(event.key), record, &inserted);
        if (it == m_tree.End()) {
            stored = false;
        } else if (!inserted) {
            // A record already held under the key is filled anew.
            delete it->second;
            it->second = record;
        }
    }
    if (!stored) {
        delete record;
        return 0;
    }
    return 1;
}

void CRoadEventTree::Erase(uint32_t key)
{
    auto it = m_tree.Find(static_cast<int32_t>(key));
    if (it != m_tree.End()) {
        delete it->second;
        m_tree.Erase(it);
    }
}

void CRoadEventTree::Clear()
{
    for (auto it = m_tree.Begin(); it != m_tree.End(); ++it) {
        delete it->second;
    }
    m_tree.Clear();
}

CAttributeTables::CAttributeTables(const IEventCostScale& scale, uint16_t rows, uint16_t columns,
                                   const std::vector<uint8_t>& levelCounts, IEngAllocator* allocator)
    : m_allocator(allocator != nullptr ? allocator : EngAllocatorSet(3)), m_events(&m_allocator),
      m_costs(&m_allocator, rows, columns, scale), m_spans(&m_allocator, levelCounts), m_lock(EngCreateRWLock())
{
}

CAttributeTables::CAttributeTables(std::unique_ptr<const IEventCostScale> scale, uint16_t rows, uint16_t columns,
                                   const std::vector<uint8_t>& levelCounts,
                                   std::unique_ptr<const IEventPartColumns> partColumns, IEngAllocator* allocator)
    : m_ownedScale(std::move(scale)), m_partColumns(std::move(partColumns)),
      m_allocator(allocator != nullptr ? allocator : EngAllocatorSet(3)), m_events(&m_allocator),
      m_costs(&m_allocator, rows, columns, *m_ownedScale), m_spans(&m_allocator, levelCounts),
      m_lock(EngCreateRWLock())
{
}

namespace {

// Parts of other records are placed by the map set; without it they take no event cost.
class CNoPartColumns final : public IEventPartColumns {
public:
    int ColumnOfLayerCode(uint32_t, uint16_t, uint32_t*) const override { return 0; }
};

}  // namespace

int CAttributeTables::EvaluateRoad(CRuleFeature*, const void* rule, void* context)
{
    if (rule == nullptr || context == nullptr) {
        return 0;
    }
    return ApplyEventCosts(*static_cast<const CSegmentValueTable*>(rule), *static_cast<CSegmentCostContext*>(context),
                           nullptr, m_costs.Scale());
}

int CAttributeTables::EvaluateFeature(CRuleFeature*, const void* rule, void* context)
{
    if (rule == nullptr || context == nullptr) {
        return 0;
    }
    static const CNoPartColumns noColumns;
    return ApplyEventPartCosts(*static_cast<const CSegmentValueTable*>(rule),
                               *static_cast<CSegmentCostContext*>(context), nullptr, m_costs,
                               m_partColumns != nullptr ? *m_partColumns : noColumns);
}

CAttributeTables::~CAttributeTables()
{
    delete m_lock;
}

void* CAttributeTables::operator new(size_t size) noexcept
{
    return EngAlloc(size);
}

void CAttributeTables::operator delete(void* block) noexcept
{
    EngFree(block);
}

int CAttributeTables::LockShared()
{
    return m_lock != nullptr ? m_lock->AcquireRead() : 0;
}

void CAttributeTables::UnlockShared()
{
    if (m_lock != nullptr) {
        m_lock->ReleaseRead();
    }
}

int CAttributeTables::IsEventKeyFree(uint32_t key)
{
    if (LockShared() == 0) {
        return 0;
    }
    const int free = m_events.Find(key) == nullptr ? 1 : 0;
    UnlockShared();
    return free;
}

void CAttributeTables::RemoveAll(const CRoadEvent& event)
{
    m_costs.RemoveEventItems(event.items.Items(), event.items.Count(), event.key);
    m_spans.RemoveEventSpans(event.spans.Items(), event.spans.Count(), event.key, event.code);
}

int CAttributeTables::AddEvent(CEventItem* items, uint32_t itemCount, const CSpanItem* spans, uint32_t spanCount,
                               const CRoutingValue& value, const CEventDescriptor& event, const CEventBox& box,
                               const CLocationRef (&locations)[2])
{
    if (m_lock == nullptr || itemCount > 0xFFFF || spanCount > 0xFFFF) {
        return 0;
    }
    const bool neutral = (value.kind == CRoutingValue::kDistance && value.value == 0.0f) ||
                         (value.kind == CRoutingValue::kFactor && value.value == 1.0f);
    m_lock->AcquireWrite();
    int result = m_events.Find(event.key) == nullptr ? 1 : 0;
    // A failed cost add takes back its own entries.
    if (result == 1) {
        result = m_costs.AddEventItems(items, itemCount, value, event.key);
    }
    if (result == 1) {
        result = m_events.Insert(items, itemCount, spans, spanCount, value, event, box, locations);
        if (result == 0) {
            for (uint32_t i = 0; i < itemCount; ++i) {
                m_costs.RemoveItem({items[i].record, items[i].segmentKey, items[i].layerRow, items[i].levelColumn}, event.key);
            }
        }
    }
    if (result == 1) {
        result = m_spans.AddEventSpans(spans, spanCount, event.key, event.code, neutral ? 1 : 0);
        if (result == 0) {
            // Nothing of a failed add may stay: the record lists every entry it made.
            if (const CRoadEvent* record = m_events.Find(event.key)) {
                RemoveAll(*record);
            }
            m_events.Erase(event.key);
        }
    }
    m_lock->ReleaseWrite();
    return result;
}

int CAttributeTables::RemoveEvent(uint32_t key)
{
    if (m_lock == nullptr) {
        return 0;
    }
    m_lock->AcquireWrite();
    int result = 0;
    if (const CRoadEvent* event = m_events.Find(key)) {
        // The spans go whatever the costs answered: the event record that lists them goes too.
        const int costs = m_costs.RemoveEventItems(event->items.Items(), event->items.Count(), key);
        const int spans = m_spans.RemoveEventSpans(event->spans.Items(), event->spans.Count(), key, event->code);
        result = costs == 1 && spans == 1 ? 1 : 0;
        m_events.Erase(key);
    }
    m_lock->ReleaseWrite();
    return result;
}

void CAttributeTables::Clear()
{
    if (m_lock == nullptr) {
        return;
    }
    m_lock->AcquireWrite();
    m_events.Clear();
    m_costs.Clear();
    m_spans.Clear();
    m_lock->ReleaseWrite();
}

uint32_t CAttributeTables::CountEvents()
{
    if (LockShared() == 0) {
        return 0;
    }
    const uint32_t count = m_events.Count();
    UnlockShared();
    return count;
}

int CAttributeTables::GetEventsOnSegment(const CRoadSegment& segment, CEngArray<CEventOnSegment>& list)
{
    list.Empty();
    if (LockShared() == 0) {
        return 0;
    }
    const uint16_t word = segment.featureId.layerWord;
    m_spans.ForEachOnSegment(word & 0x7F, (word >> 7) & 7, segment.featureId.recordNumber,
                             segment.featureId.elementIndex, segment.endWordA, segment.endWordB,
                             [&list](const CSpan& span) { list.Append({span.eventKey, span.eventCode}); });
    UnlockShared();
    return (list.Count() & 0xFFFF) != 0 ? 1 : 0;
}
