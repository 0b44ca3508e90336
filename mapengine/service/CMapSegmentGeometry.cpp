#include "CMapSegmentGeometry.h"

#include "CRoutingConfig.h"
#include "CSegmentAttributeReader.h"
#include "CSegmentGeometry.h"
#include "GeoMetric.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The nearest-road search's earth: metres per radian and radians per degree.
constexpr double kEarthRadius = 6370000.0;
constexpr double kDegree = M_PI / 180.0;
// Box visits that offer every segment both ways; the stored sense is kept.
constexpr uint32_t kBothSenses = 3;

CFeatureKey KeyOf(const CFeatureId& id)
{
    CFeatureKey key;
    key.recordNumber = id.recordNumber;
    key.value = id.elementIndex;
    key.mapIndex = static_cast<uint8_t>(id.LayerId());
    key.level = static_cast<uint8_t>(id.Level());
    return key;
}

// Adds the stored sense of each offered segment to the list; 0 (stop) once it takes no more.
class CStoredSenseVisitor final : public ISegmentVisitor {
public:
    explicit CStoredSenseVisitor(ISegmentList& list) : m_list(list) {}
    int Add(const CRoadSegment& segment) override
    {
        if (segment.PointIndexA() > segment.PointIndexB())
            return 1;
        return m_list.Add(segment) == 1 ? 1 : 0;
    }

private:
    ISegmentList& m_list;
};

}  // namespace

CMapSegmentGeometry::CMapSegmentGeometry(CSegmentGeometry& geometry, CSegmentAttributeReader& features,
                                         IRoadRecordAccess& access)
    : m_geometry(geometry), m_features(features), m_search(access, features, m_coords)
{
}

void CMapSegmentGeometry::SetRoadFilter(CNearestRoadSearch::Filter filter, uint32_t searchType)
{
    m_filter = std::move(filter);
    m_searchType = searchType;
}

const GeoMapPoint* CMapSegmentGeometry::GetEnds(const CRoadSegment& segment, uint32_t& count)
{
    uint32_t held = 0;
    const GeoMapPoint* points = m_geometry.GetShape(segment, &held);
    if (points != nullptr)
        count = held;
    return points;
}

int CMapSegmentGeometry::CollectInBox(const CMapBox& box, uint32_t level, uint32_t, ISegmentList& list,
                                      bool& cutShort, int mode)
{
    cutShort = false;
    CStoredSenseVisitor visitor(list);
    int stop = 0;
    if (!m_geometry.QuerySegmentsInBox(box, level, kBothSenses, visitor, &stop, mode != 0 ? 1 : 0))
        return 0;
    cutShort = stop != 0;
    return 1;
}

int CMapSegmentGeometry::FindCandidates(double lon, double lat, double radius, uint32_t level, bool approximated,
                                        CCandidateTable& table)
{
    table.count = 0;
    table.best = DBL_MAX;
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    const double metres = radius * 1000.0;
    if (config == nullptr || !(metres >= 0.0) || metres > 4.0e9)
        return 0;
    std::vector<uint32_t> layerSets;
    if (approximated) {
        if (config->approximated.mapIndex < 0 ||
            static_cast<size_t>(config->approximated.mapIndex) >= config->records.size())
            return 0;
        layerSets.push_back(static_cast<uint32_t>(config->approximated.mapIndex));
    } else {
        for (uint32_t i = 0; i < config->records.size(); ++i) {
            if (config->records[i].mapType == CMapRoutingRecord::kDetail)
                layerSets.push_back(i);
        }
    }
    // A level that no searched map has would search nothing.
    const bool levelKnown = std::any_of(layerSets.begin(), layerSets.end(), [&](uint32_t set) {
        return level < config->records[set].routingSetCount && level < kRoutingMaxSets;
    });
    if (!levelKnown)
        return 0;

    const GeoPoint p{lon, lat};
    CNearestRoadRequest request;
    request.radius = static_cast<uint32_t>(std::ceil(metres));
    request.routingSet = level;
    request.searchType = m_searchType;
    m_found.clear();
    uint32_t layerSet = 0;
    // The search is only the walk over the records in the radius's box: each record is
    // measured and collected here, and skipped there.
    m_search.SetFilter([&](CRecordDecoder& decoder, uint32_t groupLevel, uint32_t searchType) {
        if (m_filter && m_filter(decoder, groupLevel, searchType) != 0)
            return 1;
        const double d = CRecordDecoder::Distance(&decoder, p) * kDegree * kEarthRadius;
        if (d <= metres)
            m_found.push_back({d, layerSet, groupLevel, decoder.key});
        return 1;
    });
    CNearestRoads unused;
    for (const uint32_t set : layerSets) {
        layerSet = set;
        m_search.FindNearestInLayerSet(p, request, set, unused);
    }
    m_search.SetFilter(nullptr);

    std::stable_sort(m_found.begin(), m_found.end(),
                     [](const Found& a, const Found& b) { return a.metres < b.metres; });
    m_coords.scale = &config->coordScale;
    GeoSetLatitudeFactor(m_coords, p);
    for (const Found& f : m_found) {
        if (table.count == CCandidateTable::kSlots)
            break;
        CFeatureKey key;
        key.recordNumber = f.position.cellNumber;
        key.value = static_cast<uint16_t>(f.position.recordIndex);
        key.mapIndex = static_cast<uint8_t>(f.layerSet);
        key.level = static_cast<uint8_t>(f.groupLevel);
        CSegmentAttributeRecord record;
        if (!m_features.GetRecord(key, &record) || record.points == nullptr || record.pointCount == 0) {
            table.count = 0;
            table.best = DBL_MAX;
            return 0;
        }
        GeoPoint nearest{0.0, 0.0};
        uint32_t edge = 0;
        GeoNearestOnPolyline(nearest, m_coords, record.points, record.pointCount, p, &edge);
        // A nearest point on a shape point is as near to the edge ending there, and rounding
        // decides which one the walk picks: take the first, as the end-B follow rule expects.
        if (edge > 0 && edge < record.pointCount) {
            const GeoPoint vertex = m_coords.ToDegrees(record.points[edge]);
            if (vertex.x == nearest.x && vertex.y == nearest.y)
                --edge;
        }
        CSegmentCandidate& c = table.entries[table.count++];
        c.feature.recordNumber = key.recordNumber;
        c.feature.elementIndex = key.value;
        c.feature.layerWord = static_cast<uint16_t>((key.mapIndex & 0x7F) | (key.level & 7) << 7);
        c.layer = key.mapIndex;
        c.level = key.level;
        c.edge = static_cast<uint16_t>(edge);
        c.lon = nearest.x;
        c.lat = nearest.y;
    }
    if (table.count != 0)
        table.best = m_found.front().metres / 1000.0;
    return 1;
}

int CMapSegmentGeometry::FindAtEdge(const CFeatureId& feature, uint32_t edge, uint32_t level, CRoadSegment& segment,
                                    uint32_t& featurePoints)
{
    const CFeatureKey key = KeyOf(feature);
    CSegmentAttributeRecord record;
    if (!m_features.GetRecord(key, &record) || edge + 1 >= record.pointCount)
        return 0;
    const uint32_t points = record.pointCount;
    CRoadSegment found;
    if (!m_geometry.SegmentAtPoint(key, edge, level, &found))
        return 0;
    segment = found;
    featurePoints = points;
    return 1;
}

int CMapSegmentGeometry::BeginConnected(const CRoadSegment& segment, int end)
{
    CConnectedQuery query;
    query.end = end;
    query.level = segment.LevelSlot();
    return BeginConnectedWith(segment, query);
}

int CMapSegmentGeometry::BeginConnectedWith(const CRoadSegment& segment, const CConnectedQuery& query)
{
    m_connected.clear();
    m_next = 0;
    if (!segment.IsFilled())
        return 0;
    CSegmentGeometry::Request request;
    request.costMode = query.mode;
    request.level = query.level;
    const CSegmentGeometry::TurnInfo open;   // modes 0 and 1 read the end's own turn masks
    const CRoadSegment start = query.end == 0 ? segment.Reversed() : segment;
    if (!m_geometry.ExpandFromSegment(start, request, query.mode < 2 ? nullptr : &open, nullptr))
        return 0;
    CExpansionEntry entry;
    while (m_geometry.NextEntry(&entry)) {
        if (entry.info.segment.SameSegment(segment) == CRoadSegment::kDifferent)
            m_connected.push_back(entry.info.segment);
    }
    return 1;
}

int CMapSegmentGeometry::NextConnected(CRoadSegment& segment)
{
    if (m_next >= m_connected.size())
        return 0;
    segment = m_connected[m_next++];
    return 1;
}
