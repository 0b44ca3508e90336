#include "EndpointSearch.h"

#include "CIniFile.h"
#include "CRoutingConfig.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

std::mutex& SettingsLock()
{
    static std::mutex lock;
    return lock;
}

SearchAreaSettings g_settings;

struct Registry {
    std::mutex lock;
    std::map<IEndpointSearchMap*, std::unique_ptr<EndpointSearcher>> searchers;
};
Registry& Searchers()
{
    static Registry registry;
    return registry;
}

uint32_t FloorValue(double v)
{
    if (!(v > 0.0)) {
        return 0;
    }
    return v >= 4294967295.0 ? UINT32_MAX : static_cast<uint32_t>(v);
}

uint32_t SaturatingAdd(uint32_t a, uint32_t b) { return a + b < a ? UINT32_MAX : a + b; }

bool InsideBack(uint32_t angle) { return angle >= 91 && angle <= 269; }

}  // namespace

SearchAreaSettings& SearchAreaSettings::Instance() { return g_settings; }

SearchAreaValues SearchAreaSettings::Get() const
{
    std::lock_guard<std::mutex> guard(SettingsLock());
    return m_values;
}

void SearchAreaSettings::Set(const SearchAreaValues& values)
{
    std::lock_guard<std::mutex> guard(SettingsLock());
    m_values = values;
}

int SearchAreaSettings::Load(const char* folder, const char* /*secondPath*/, uint32_t /*routingSets*/)
{
    // Without a coordinate frame no routable map is loaded, and there is nothing to search.
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || (config->coordScale.scale[0] == 0.0 && config->coordScale.scale[1] == 0.0)) {
        return 1;
    }
    CIniFile ini;
    if (ini.Open((std::string(folder != nullptr ? folder : "") + "rte_bm.cfg").c_str()) != 1) {
        return 0;
    }
    SearchAreaValues read;
    read.initialRadius = ini.GetInt("SEARCH_AREA", "INITIAL_RADIUS", 0);
    read.increaseValue = ini.GetInt("SEARCH_AREA", "INCREASE_VAL", 0);
    read.maxSize = ini.GetInt("SEARCH_AREA", "MAX_SIZE", 0);
    read.maxConnects = static_cast<uint16_t>(ini.GetInt("SEARCH_AREA", "MAX_CONNECTS_QTY", 0));
    if (read.initialRadius == 0 || read.increaseValue == 0 || read.maxSize == 0 || read.maxConnects == 0) {
        return 0;
    }
    Set(read);
    return 1;
}

void EndpointSearchArea::ToWords(uint32_t (&words)[kWords]) const
{
    words[0] = static_cast<uint32_t>(nearestRadius);
    words[1] = static_cast<uint32_t>(factor2);
    words[2] = static_cast<uint32_t>(factor3);
    words[3] = static_cast<uint32_t>(area.initialRadius);
    words[4] = static_cast<uint32_t>(area.increaseValue);
    words[5] = static_cast<uint32_t>(area.maxSize);
    words[6] = area.maxConnects;
}

void EndpointSearchArea::FromWords(const uint32_t (&words)[kWords])
{
    nearestRadius = static_cast<int32_t>(words[0]);
    factor2 = static_cast<int32_t>(words[1]);
    factor3 = static_cast<int32_t>(words[2]);
    area.initialRadius = static_cast<int32_t>(words[3]);
    area.increaseValue = static_cast<int32_t>(words[4]);
    area.maxSize = static_cast<int32_t>(words[5]);
    area.maxConnects = static_cast<uint16_t>(words[6]);
}

EndpointSearcher::EndpointSearcher(IEndpointSearchMap& map) : m_map(map)
{
    m_area.area = SearchAreaSettings::Instance().Get();
}

EndpointSearcher* EndpointSearcher::GetForMapSet(IEndpointSearchMap& map)
{
    Registry& r = Searchers();
    std::lock_guard<std::mutex> guard(r.lock);
    std::unique_ptr<EndpointSearcher>& slot = r.searchers[&map];
    if (!slot) {
        slot.reset(new (std::nothrow) EndpointSearcher(map));
    }
    return slot.get();
}

void EndpointSearcher::ReleaseForMapSet(IEndpointSearchMap& map)
{
    Registry& r = Searchers();
    std::lock_guard<std::mutex> guard(r.lock);
    r.searchers.erase(&map);
}

void EndpointSearcher::Finish(RouteEndpoint& endpoint, GeoPoint position)
{
    endpoint.SetPosition(position.x, position.y);
    GeoMapPoint m{0, 0};
    if (const CRoutingConfig* config = CRoutingConfig::GetCurrent()) {
        config->GeoToMapPoint(position, m);
    }
    endpoint.SetMapPoint(m.x, m.y);
}

int EndpointSearcher::FindByPosition(GeoPoint position, RouteEndpoint& endpoint, int kind, int strategy,
                                     const HeadingRecord* heading)
{
    endpoint = RouteEndpoint{};
    switch (strategy) {
    case kGrowingOnly:
        // On foot the tile index is not used.
        return m_mode == kModeIgnoreOneWay ? Nearest(position, endpoint, kind, false, heading)
                                           : Growing(position, endpoint, kind);
    case kNearestOnly:
        return Nearest(position, endpoint, kind, false, heading);
    case kNearestThenGrowing: {
        const int status = Nearest(position, endpoint, kind, false, heading);
        if (status == kFound || m_noFallback || m_mode == kModeIgnoreOneWay) {
            return status;
        }
        endpoint = RouteEndpoint{};
        return Growing(position, endpoint, kind);
    }
    default:
        return kFailed;
    }
}

int EndpointSearcher::Nearest(GeoPoint position, RouteEndpoint& endpoint, int kind, bool directionFlag,
                              const HeadingRecord* heading)
{
    uint32_t type = 0;
    if (m_mode == kModeIgnoreOneWay) {
        type = (kind == kDestination || directionFlag) ? 1 : 3;
    }
    CNearSegmentResult result;
    bool found = false;
    const int64_t base = m_area.nearestRadius;
    for (const int64_t factor : {int64_t{1}, int64_t{m_area.factor2}, int64_t{m_area.factor3}}) {
        const int64_t radius = std::clamp<int64_t>(base * factor, 0, UINT32_MAX);
        if (m_map.FindNearestSegments(position, static_cast<uint32_t>(radius), CRoadNetwork::kAllLevels, type,
                                      result) &&
            result.count != 0) {
            found = true;
            break;
        }
    }
    if (!found) {
        return kNoSegment;
    }
    for (uint32_t i = 0; i < result.count && i < kMaxNearest; ++i) {
        bool skipped = false;
        const int status = Evaluate(result.entries[i], endpoint, kind, heading, skipped);
        if (status != kFound && !skipped) {
            endpoint = RouteEndpoint{};
            return status;
        }
    }
    if (endpoint.GetCandidateCount() == 0) {
        return kFailed;
    }
    Finish(endpoint, position);
    return kFound;
}

uint32_t EndpointSearcher::HeadingPenalty(const HeadingRecord& heading) const
{
    // Two hours at the record's value plus its offset, taken as metres.
    const double metres = static_cast<double>(heading.value) * 2.0 * 3600.0 + heading.offset;
    if (!(metres > 0.0)) {
        return 0;
    }
    if (const CRoutingConfig* config = CRoutingConfig::GetCurrent()) {
        return config->DistanceToLength(metres / 1000.0);
    }
    return FloorValue(metres);
}

int EndpointSearcher::Evaluate(const CNearSegmentEntry& entry, RouteEndpoint& endpoint, int kind,
                               const HeadingRecord* heading, bool& skipped)
{
    const CRoadSegment& segment = entry.segment;
    bool forward = true;
    bool backward = true;
    if (m_mode != kModeIgnoreOneWay) {
        switch (segment.DirectionCode()) {
        case CRoadSegment::kOneWayAToB:
            forward = kind == kStart;
            backward = !forward;
            break;
        case CRoadSegment::kOneWayBToA:
            backward = kind == kStart;
            forward = !backward;
            break;
        case CRoadSegment::kBothWays:
            break;
        default:
            return kClosed;
        }
    }
    const double f = m_map.GetPointFraction(segment, GeoPoint{entry.lon, entry.lat});
    if (!(f >= 0.0 && f <= 1.0)) {
        skipped = true;
        return kFailed;
    }
    std::vector<GeoMapPoint> shape;
    if (!m_map.ReadFeature(segment, shape) || shape.size() < 2) {
        return kFailed;
    }
    uint32_t penaltyForward = 0;
    uint32_t penaltyBackward = 0;
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (heading != nullptr && config != nullptr) {
        // The piece the point lies on, in the segment's stored direction, by the engine's own
        // bearing between map points.
        const size_t first = std::min(segment.PointIndexA(), segment.PointIndexB());
        size_t piece = entry.edge >= first ? entry.edge - first : 0;
        piece = std::min(piece, shape.size() - 2);
        uint16_t bearing = 0;
        config->MapDistance(shape[piece], shape[piece + 1], &bearing);
        const uint32_t angle = static_cast<uint32_t>(((bearing - heading->heading) % 360 + 360) % 360);
        const uint32_t penalty = HeadingPenalty(*heading);
        (InsideBack(angle) ? penaltyBackward : penaltyForward) = penalty;
    }
    if (forward && !AddCandidate(segment, entry, f, false, penaltyForward, kind, endpoint)) {
        return kFailed;
    }
    if (backward && !AddCandidate(segment, entry, f, true, penaltyBackward, kind, endpoint)) {
        return kFailed;
    }
    return kFound;
}

int EndpointSearcher::AddCandidate(const CRoadSegment& segment, const CNearSegmentEntry& entry, double fraction,
                                   bool backward, uint32_t penalty, int kind, RouteEndpoint& endpoint)
{
    uint32_t length = 0;
    uint32_t time = 0;
    if (!m_map.GetSegmentValues(segment, length, time)) {
        return 0;
    }
    const double share = backward ? fraction : 1.0 - fraction;
    cvnRCEndpointCandidate c = cvnRCEndpointCandidate::Empty();
    c.segment = backward ? segment.Reversed() : segment;
    // The search's first node carries the bits its moves do: a segment read with every flag set
    // would start the route inside a through-traffic area it can never leave.
    m_map.FillRouteBits(c.segment);
    // The route search starts from the associated segment and the route path matches its ends
    // against it: on a road layer it is the candidate's own segment.
    c.associated = c.segment;
    std::vector<CRoadSegment> atNode;
    if (!m_map.GetNodeSegments(c.segment, atNode)) {
        return 0;
    }
    c.x = entry.lon;
    c.y = entry.lat;
    // The share above counts from the handed segment's end A; the candidate's fraction is read
    // along the stored geometry, which runs the other way on a one-way road handed in reversed.
    c.fraction = segment.PointIndexA() > segment.PointIndexB() ? 1.0 - fraction : fraction;
    c.nodeIndex = entry.edge;
    c.startDistance = SaturatingAdd(FloorValue(share * length), penalty);
    c.startDistanceCopy = SaturatingAdd(FloorValue(share * time), penalty);
    c.nodeValue = static_cast<uint16_t>(std::min<size_t>(atNode.size(), 0xFFFF));
    // The search's first node sits on this segment: the turns out of it obey its junction.
    if (!m_map.GetSegmentJunction(c.segment, kind == kDestination, c.word, c.byte)) {
        return 0;
    }
    return endpoint.AddCandidate(c);
}

int EndpointSearcher::Growing(GeoPoint position, RouteEndpoint& endpoint, int kind)
{
    const SearchAreaValues& area = m_area.area;
    GeoMapPoint centre{0, 0};
    if (const CRoutingConfig* config = CRoutingConfig::GetCurrent()) {
        config->GeoToMapPoint(position, centre);
    }
    std::vector<TileIndexResult> results;
    results.reserve(area.maxConnects);
    bool lastSucceeded = true;
    int64_t radius = area.initialRadius;
    while (radius <= area.maxSize && results.size() < area.maxConnects) {
        const uint32_t room = static_cast<uint32_t>(area.maxConnects - results.size());
        if (!m_map.SearchTileIndex(centre, static_cast<int32_t>(radius), results, room)) {
            lastSucceeded = false;
            break;
        }
        results.resize(std::min<size_t>(results.size(), area.maxConnects));
        // A non-positive step would search the same radius for ever.
        if (area.increaseValue <= 0) {
            break;
        }
        radius += area.increaseValue;
    }
    if (results.empty()) {
        return lastSucceeded ? kNoSegment : kFailed;
    }
    for (const TileIndexResult& r : results) {
        std::vector<CRoadSegment> segments;
        if (r.isNode != 0) {
            if (!m_map.GetNodeSegments(r.segment, segments)) {
                endpoint = RouteEndpoint{};
                return kFailed;
            }
        } else if (!m_map.QueryTileIndex(r, segments)) {
            endpoint = RouteEndpoint{};
            return kFailed;
        }
        for (CRoadSegment s : segments) {
            // A node's segments leave it; a destination arrives along its segment, so it takes
            // them turned round, into the node.
            if ((r.isNode == 0 && r.against != 0) || (r.isNode != 0 && kind != kStart)) {
                s.Reverse();
            }
            const bool atEndA = kind == kStart;
            cvnRCEndpointCandidate c = cvnRCEndpointCandidate::Empty();
            c.segment = s;
            GeoPoint g{0.0, 0.0};
            const GeoMapPoint end{CRoadSegment::Coordinate(atEndA ? s.endAx : s.endBx),
                                  CRoadSegment::Coordinate(atEndA ? s.endAy : s.endBy)};
            if (const CRoutingConfig* config = CRoutingConfig::GetCurrent()) {
                config->MapToGeoPoint(end, g);
            }
            c.x = g.x;
            c.y = g.y;
            const bool reversed = s.PointIndexA() > s.PointIndexB();
            c.fraction = atEndA != reversed ? 0.0 : 1.0;
            const uint32_t endIndex = atEndA ? s.PointIndexA() : s.PointIndexB();
            // The destination's shape index names the piece before its end.
            c.nodeIndex = static_cast<uint16_t>(!atEndA && !reversed && endIndex > 0 ? endIndex - 1 : endIndex);
            if (!endpoint.AddCandidate(c)) {
                endpoint = RouteEndpoint{};
                return kFailed;
            }
        }
    }
    if (endpoint.GetCandidateCount() == 0) {
        return kNoSegment;
    }
    Finish(endpoint, position);
    return kFound;
}

void EndpointSearcher::StoreBoth(RouteStop& stop, uint32_t value)
{
    stop.kind = 2;
    stop.value = value;
    stop.set = 1;
}

int EndpointSearcher::FindBothByPosition(GeoPoint position, uint32_t value, RouteStop& stop)
{
    int status = FindByPosition(position, stop.GetFirstEndpoint(), kStart, kNearestOnly, nullptr);
    if (status != kFound) {
        return status;
    }
    status = FindByPosition(position, stop.GetSecondEndpoint(), kDestination, kNearestOnly, nullptr);
    if (status != kFound) {
        return status;
    }
    StoreBoth(stop, value);
    return kFound;
}

int EndpointSearcher::FindBySegment(const CRoadSegment& segment, GeoPoint position, int kind, bool directionFlag,
                                    RouteEndpoint& endpoint)
{
    endpoint = RouteEndpoint{};
    const uint32_t code = segment.DirectionCode();
    if (code == CRoadSegment::kClosed || (code == CRoadSegment::kOneWayBToA && directionFlag) ||
        (m_mode == kModeIgnoreOneWay && kind == kDestination && (segment.attributes & CRoadSegment::kPedestrian) == 0)) {
        return kDirectionRefused;
    }
    CNearSegmentEntry entry;
    if (!m_map.ProjectOnSegment(segment, position, entry)) {
        return kFailed;
    }
    entry.segment = segment;
    bool skipped = false;
    const int status = Evaluate(entry, endpoint, kind, nullptr, skipped);
    if (status != kFound || endpoint.GetCandidateCount() == 0) {
        endpoint = RouteEndpoint{};
        return status == kFound ? kFailed : status;
    }
    Finish(endpoint, position);
    return kFound;
}

int EndpointSearcher::FindBothBySegment(const CRoadSegment& segment, GeoPoint position, uint32_t value,
                                        RouteStop& stop)
{
    int status = FindBySegment(segment, position, kStart, false, stop.GetFirstEndpoint());
    if (status != kFound) {
        return status;
    }
    status = FindBySegment(segment, position, kDestination, false, stop.GetSecondEndpoint());
    if (status != kFound) {
        return status;
    }
    StoreBoth(stop, value);
    return kFound;
}

int EndpointSearcher::FindByObject(GeoPoint position, const RoadObjectRequest& object, int kind,
                                   RouteEndpoint& endpoint)
{
    endpoint = RouteEndpoint{};
    if (!m_map.IsRoutableRoadLayer(object.Layer())) {
        return kNotRoadLayer;
    }
    CRoadSegment segment;
    if (!m_map.GetObjectSegment(object, segment)) {
        return kObjectUnusable;
    }
    const int status = FindBySegment(segment, position, kind, false, endpoint);
    return status == kFound ? kFound : kObjectUnusable;
}

int EndpointSearcher::FindByObject(const RoadObjectRequest& object, int kind, RouteEndpoint& endpoint)
{
    endpoint = RouteEndpoint{};
    CRoadSegment segment;
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (!m_map.IsRoutableRoadLayer(object.Layer())) {
        return kNotRoadLayer;
    }
    if (config == nullptr || !m_map.GetObjectSegment(object, segment)) {
        return kObjectUnusable;
    }
    GeoPoint position{0.0, 0.0};
    config->MapToGeoPoint(GeoMapPoint{CRoadSegment::Coordinate(segment.endAx), CRoadSegment::Coordinate(segment.endAy)},
                          position);
    return FindByObject(position, object, kind, endpoint);
}

int EndpointSearcher::FindBothByObject(GeoPoint position, const RoadObjectRequest& object, uint32_t value,
                                       RouteStop& stop)
{
    int status = FindByObject(position, object, kStart, stop.GetFirstEndpoint());
    if (status != kFound) {
        return status;
    }
    status = FindByObject(position, object, kDestination, stop.GetSecondEndpoint());
    if (status != kFound) {
        return status;
    }
    StoreBoth(stop, value);
    return kFound;
}

int EndpointSearcher::FindNearestPoint(GeoPoint position, const RoadObjectRequest& object, int kind, GeoPoint& out)
{
    RouteEndpoint endpoint;
    if (FindByObject(position, object, kind, endpoint) != kFound || endpoint.GetCandidateCount() == 0) {
        return 0;
    }
    out = GeoPoint{endpoint.GetCandidate(0)->x, endpoint.GetCandidate(0)->y};
    return 1;
}
