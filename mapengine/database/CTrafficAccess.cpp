#include "CTrafficAccess.h"

#include "CArcDecoder.h"
#include "CMapSet.h"
#include "CNodeDecoder.h"
#include "CRoutingConfig.h"
#include "CSegmentAttributeReader.h"
#include "GeoMetric.h"
#include "IEngLock.h"
#include "ISegmentList.h"

#include <algorithm>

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
                                 GeoPoint* point, CLocationRef (&locations)[2])
{
    std::vector<CLocationRange> main, secondary;
    {
        CSetLockGuard lock(m_set.Lock());
        if (m_sources.DecodeLocations(m_set.Task(), event, main, secondary, locations, point) == 0) {
            return 0;
        }
    }
    if (point != nullptr) {
        // A point that cannot be moved stays where the decoder (or the nearest range read) put it.
        SnapToRanges(main, *point);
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

int CTrafficAccess::AddEvent(const CTrafficEvent& event, const CRoutingValue& value, GeoPoint* point,
                             CEventBox* outBox, std::vector<CRoadSegment>* outSegments)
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
    if (ResolveEvent(event, ranges, segments, items, box, point, locations) == 0 ||
        CollectEventItems(segments, items) == 0) {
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

int CTrafficAccess::ReplaceEvent(const CTrafficEvent& event, const CRoutingValue& value, GeoPoint* point,
                                 CEventBox* outBox, std::vector<CRoadSegment>* outSegments)
{
    if (RemoveEvent(event.descriptor.key) == 0) {
        return 0;
    }
    return AddEvent(event, value, point, outBox, outSegments);
}

int CTrafficAccess::SnapToRanges(const std::vector<CLocationRange>& ranges, GeoPoint& point)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    auto* records = m_mapSet != nullptr ? dynamic_cast<CSegmentAttributeReader*>(m_mapSet->GetSegmentAttributeReader())
                                        : nullptr;
    if (config == nullptr || records == nullptr) {
        return 0;
    }
    const GeoPoint target = point;
    GeoMapPoint targetMap{};
    config->GeoToMapPoint(target, targetMap);
    CCoordSystem cs(1.0, &config->coordScale);
    bool found = false;
    uint32_t bestDistance = 0;
    GeoPoint best = target;
    int result = 1;
    for (const CLocationRange& range : ranges) {
        const CFeatureKey key{range.record, range.segmentKey, range.layerRow, range.levelColumn};
        CSegmentAttributeRecord record;
        const uint16_t first = std::min(range.from, range.to);
        const uint16_t last = std::max(range.from, range.to);
        if (records->GetRecord(key, &record) == 0 || record.points == nullptr || last >= record.pointCount) {
            result = 0;
            break;
        }
        for (uint32_t i = first; i <= last; ++i) {
            GeoPoint foot = cs.ToDegrees(record.points[i]);
            if (i < last) {
                GeoSetLatitudeFactor(cs, target);
                GeoFootPointMap(cs, target, record.points[i], record.points[i + 1], foot);
            } else if (i > first) {
                break;   // the span's last point ends its last edge
            }
            GeoMapPoint footMap{};
            config->GeoToMapPoint(foot, footMap);
            const uint32_t distance = GeoDistanceMeters(cs, targetMap, footMap);
            if (!found || distance < bestDistance) {
                found = true;
                bestDistance = distance;
                best = foot;
            }
        }
    }
    point = best;
    return result;
}

namespace {

// The segments of one item reference: 1 when all were handed on, 0 on a read failure or refusal.
int VisitItemSegments(const CEventItemRef& ref, const CRoutingConfig& config, CMapSet& set, ISegmentList& visitor)
{
    if (ref.layerRow >= config.records.size()) {
        return 0;
    }
    const CMapRoutingRecord& record = config.records[ref.layerRow];
    if (record.mapType == CMapRoutingRecord::kApproximated) {
        auto* nodes = dynamic_cast<CNodeDecoder*>(set.GetNodeDecoder());
        if (nodes == nullptr || nodes->LoadBorderNode(ref.record, ref.segmentKey) == 0) {
            return 0;
        }
        const uint32_t count = nodes->GetEntryCount();
        for (uint32_t i = 0; i < count; ++i) {
            CRoadSegment segment;
            if (nodes->GetEntrySegment(i, &segment, 0, nullptr) == 0 || visitor.Add(segment) != 1) {
                return 0;
            }
        }
        return 1;
    }
    if (record.mapType != CMapRoutingRecord::kDetail) {
        return 1;
    }
    const uint32_t levels = std::min<uint32_t>(record.routingSetCount, kRoutingMaxSets);
    const uint32_t column = ref.levelColumn & 0x7Fu;
    if (levels == 0 || column != levels - 1) {
        return 1;   // only the top level's items are visited
    }
    auto* arcs = dynamic_cast<CArcDecoder*>(set.GetArcDecoder());
    if (arcs == nullptr || arcs->LoadByAddress(ref.layerRow, column, ref.record, ref.segmentKey) == 0) {
        return 0;
    }
    CRoadSegment segment;
    arcs->DecodeSegment(column, 0, &segment);
    return visitor.Add(segment) == 1 ? 1 : 0;
}

}  // namespace

int CTrafficAccess::VisitEventSegments(uint32_t key, ISegmentList& visitor)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || m_mapSet == nullptr || m_tables.LockShared() == 0) {
        return 0;
    }
    const CRoadEvent* event = m_tables.FindEvent(key);
    int result = event != nullptr ? 1 : 0;
    for (uint32_t i = 0; result == 1 && i < event->items.Count(); ++i) {
        result = VisitItemSegments(event->items.Items()[i], *config, *m_mapSet, visitor);
    }
    m_tables.UnlockShared();
    return result;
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

int CTrafficAccess::GetEventLocationTexts(uint32_t key, std::string (&texts)[2], CDbRecordReader** collation)
{
    if (collation == nullptr) {
        return GetEventLocationTexts(key, texts);
    }
    *collation = nullptr;
    texts[0].clear();
    texts[1].clear();
    if (m_tables.LockShared() == 0) {
        return 0;
    }
    const CRoadEvent* event = m_tables.FindEvent(key);
    if (event != nullptr) {
        GetLocationText(event->locations[0], texts[0]);
        GetLocationText(event->locations[1], texts[1]);
        constexpr uint16_t kNoDatabase = 0xFFFF;
        const uint16_t database =
            event->locations[0].database != kNoDatabase ? event->locations[0].database : event->locations[1].database;
        if (database != kNoDatabase && m_mapSet != nullptr) {
            *collation = m_mapSet->GetLayerRecordReader(database, 0);
        }
    }
    m_tables.UnlockShared();
    return *collation != nullptr ? 1 : 0;
}
