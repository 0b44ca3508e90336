#include "CTrafficAccess.h"

#include "IEngLock.h"

namespace {

// Holds the traffic database set's lock for one use of its databases.
class CSetLockGuard {
public:
    explicit CSetLockGuard(IEngLock* lock) : m_lock(lock)
    {
        if (m_lock != nullptr) {
            m_lock->Enter();
        }
    }
    ~CSetLockGuard()
    {
        if (m_lock != nullptr) {
            m_lock->Leave();
        }
    }
    CSetLockGuard(const CSetLockGuard&) = delete;
    CSetLockGuard& operator=(const CSetLockGuard&) = delete;

private:
    IEngLock* m_lock;
};

}  // namespace

int CTrafficAccess::GetEventBox(uint32_t key, CEventBox* out)
{
    if (m_tables.LockShared() == 0) {
        return 0;
    }
    const CRoadEvent* event = m_tables.FindEvent(key);
    if (event != nullptr && out != nullptr) {
        *out = event->box;
    }
    m_tables.UnlockShared();
    return event != nullptr ? 1 : 0;
}

const CEngArray<CSpanItem>* CTrafficAccess::FindEventSpans(uint32_t key) const
{
    const CRoadEvent* event = m_tables.FindEvent(key);
    return event != nullptr ? &event->spans : nullptr;
}

int CTrafficAccess::ResolveEvent(const CTrafficEvent& event, std::vector<CLocationRange>& ranges,
                                 std::vector<CRoadSegment>& segments, std::vector<CEventItem>& items, CEventBox& box,
                                 CLocationRef (&locations)[2])
{
    std::vector<CLocationRange> main, secondary;
    {
        CSetLockGuard lock(m_set.Lock());
        if (m_sources.DecodeLocations(m_set.Task(), event, main, secondary, locations) == 0) {
            return 0;
        }
    }
    CombineRanges(main, secondary);
    MergeRanges(secondary, ranges);
    return m_sources.MapRanges(ranges, segments, items, box);
}

int CTrafficAccess::CollectEventItems(const std::vector<CRoadSegment>& segments, std::vector<CEventItem>& items)
{
    const size_t first = items.size();
    const uint8_t row = m_sources.ApproximatedRow();
    for (const CRoadSegment& segment : segments) {
        if (m_sources.MapTypeOf(segment) == 1) {
            return 1;
        }
        if (m_sources.ReadSegmentRecord(segment) == 0) {
            return 0;
        }
        const uint32_t record = segment.featureId.recordNumber;
        const uint16_t key = segment.featureId.elementIndex;
        bool held = false;
        for (size_t i = first; i < items.size() && !held; ++i) {
            held = items[i].record == record && items[i].segmentKey == key && items[i].layerRow == row &&
                   items[i].levelColumn == 0;
        }
        if (held) {
            continue;
        }
        CEventItem item;
        item.record = record;
        item.segmentKey = key;
        item.layerRow = row;
        items.push_back(item);
    }
    return 1;
}

int CTrafficAccess::AddEvent(const CTrafficEvent& event, const CRoutingValue& value, CEventBox* outBox,
                             std::vector<CRoadSegment>* outSegments)
{
    std::vector<CRoadSegment> localSegments;
    std::vector<CRoadSegment>& segments = outSegments != nullptr ? *outSegments : localSegments;
    CEventBox localBox;
    CEventBox& box = outBox != nullptr ? *outBox : localBox;
    if (m_tables.IsEventKeyFree(event.descriptor.key) == 0) {
        return 0;
    }
    std::vector<CLocationRange> ranges;
    std::vector<CEventItem> items;
    CLocationRef locations[2];
    if (ResolveEvent(event, ranges, segments, items, box, locations) == 0 || CollectEventItems(segments, items) == 0) {
        return 0;
    }
    // An event limited to 65,535 items and spans: longer lists are not walked.
    if (items.empty() || items.size() > 0xFFFF || ranges.size() > 0xFFFF) {
        return 0;
    }
    std::vector<CSpanItem> spans(ranges.size());
    for (size_t i = 0; i < ranges.size(); ++i) {
        const CLocationRange& r = ranges[i];
        spans[i] = {r.record, r.segmentKey, r.layerRow, r.levelColumn, r.from, r.to, r.direction};
    }
    return m_tables.AddEvent(items.data(), static_cast<uint32_t>(items.size()), spans.data(),
                             static_cast<uint32_t>(spans.size()), value, event.descriptor, box, locations);
}

int CTrafficAccess::ReplaceEvent(const CTrafficEvent& event, const CRoutingValue& value, CEventBox* outBox,
                                 std::vector<CRoadSegment>* outSegments)
{
    if (RemoveEvent(event.descriptor.key) == 0) {
        return 0;
    }
    return AddEvent(event, value, outBox, outSegments);
}

void CTrafficAccess::GetLocationText(const CLocationRef& location, std::string& text)
{
    text.clear();
    if (location.code == 0xFFFFFFFFu) {
        return;
    }
    const CTrafficDbEntry* entry = m_set.GetEntry(m_map);
    if (entry == nullptr || entry->version3 == 0) {
        return;
    }
    CSetLockGuard lock(m_set.Lock());
    if (m_sources.ReadLocationText(m_set.Task(), entry->database, location.code, entry->changed, text) == 0) {
        text.clear();
    }
}

int CTrafficAccess::GetEventLocationTexts(uint32_t key, std::string (&texts)[2])
{
    texts[0].clear();
    texts[1].clear();
    if (m_tables.LockShared() == 0) {
        return 0;
    }
    const CRoadEvent* event = m_tables.FindEvent(key);
    if (event != nullptr) {
        GetLocationText(event->locations[0], texts[0]);
        GetLocationText(event->locations[1], texts[1]);
    }
    m_tables.UnlockShared();
    return event != nullptr ? 1 : 0;
}
