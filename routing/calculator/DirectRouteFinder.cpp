#include "DirectRouteFinder.h"

#include "CRoutingConfig.h"
#include "GeoManhattan.h"
#include "PathBuilder.h"
#include "cvnRCSegmentCost.h"

namespace {

bool AlongGeometry(const CRoadSegment& s)
{
    return s.PointIndexA() <= s.PointIndexB();
}

bool KnownFraction(double f)
{
    return f >= 0.0 && f <= 1.0;
}

// A measured cost truncated to the unsigned range; false for what does not fit.
bool Truncate(double value, uint32_t& out)
{
    if (!(value >= 0.0 && value < 4294967295.0)) {
        return false;
    }
    out = static_cast<uint32_t>(value);
    return true;
}

}  // namespace

bool DirectRouteFinder::SameSegmentCost(const cvnRCEndpointCandidate& s, const cvnRCEndpointCandidate& d,
                                        uint32_t& raw) const
{
    if (d.segment.SameSegment(s.segment) != CRoadSegment::kReversed) {
        return false;
    }
    // An unknown fraction (-1) places no candidate on the segment.
    if (!KnownFraction(s.fraction) || !KnownFraction(d.fraction)) {
        return false;
    }
    if (s.fraction == d.fraction) {
        raw = 0;
        return true;
    }
    const bool along = AlongGeometry(s.segment);
    if (along ? d.fraction <= s.fraction : d.fraction >= s.fraction) {
        return false;
    }
    // The candidate with the larger fraction measures the segment.
    const cvnRCEndpointCandidate& measure = along ? d : s;
    const double length = measure.startDistance / measure.fraction;
    const double part = s.fraction > d.fraction ? s.fraction - d.fraction : d.fraction - s.fraction;
    return Truncate(part * length, raw);
}

bool DirectRouteFinder::SameNodeCost(const cvnRCEndpointCandidate& s, const cvnRCEndpointCandidate& d,
                                     uint32_t& raw) const
{
    if (m_borderNodes == nullptr || s.nodeId != d.nodeId || s.nodeValue != d.nodeValue) {
        return false;
    }
    if (s.level == d.level) {
        if (s.fraction != d.fraction && (s.fraction < d.fraction) != AlongGeometry(s.segment)) {
            return false;
        }
    } else if (s.direction == d.direction || s.direction != (s.level < d.level ? 1u : 0u)) {
        return false;
    }
    uint32_t own = 0;
    if (m_borderNodes->LoadBorderNode(s.nodeId, s.nodeValue, own) == 0) {
        return false;
    }
    const uint64_t sum = static_cast<uint64_t>(s.startDistance) + d.startDistance;
    const uint64_t cost = sum > own ? sum - own : 0;
    raw = cost > kRCMaxCost ? kRCMaxCost : static_cast<uint32_t>(cost);
    return true;
}

uint32_t DirectRouteFinder::Approach(const GeoMapPoint& request, const cvnRCEndpointCandidate& c) const
{
    GeoMapPoint point{0, 0};
    CRoutingConfig::GetCurrent()->GeoToMapPoint(GeoPoint{c.x, c.y}, point);
    return GeoManhattanDistance(CManhattanTable::FromRoutingConfig(), request, point);
}

int DirectRouteFinder::Try(const RouteEndpoint& start, const RouteEndpoint& destination, CRoutePath* path,
                           double* length, double* time)
{
    m_bestCost = kRCExcludedCost;
    m_bestLength = 0;
    m_bestStart = kNone;
    m_bestDestination = kNone;
    m_startApproach = 0;
    m_destinationApproach = 0;
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr) {
        return 0;
    }
    config->GeoToMapPoint(GeoPoint{start.GetX(), start.GetY()}, m_startRequest);
    config->GeoToMapPoint(GeoPoint{destination.GetX(), destination.GetY()}, m_destinationRequest);
    if (start.IsSecondaryLayer() != destination.IsSecondaryLayer()) {
        return 0;
    }
    const bool secondary = start.IsSecondaryLayer() != 0;

    bool exists = false;
    for (uint32_t i = 0; i < start.GetCandidateCount(); ++i) {
        const cvnRCEndpointCandidate& s = *start.GetCandidate(i);
        for (uint32_t j = 0; j < destination.GetCandidateCount(); ++j) {
            const cvnRCEndpointCandidate& d = *destination.GetCandidate(j);
            uint32_t raw = 0;
            if (!(secondary ? SameNodeCost(s, d, raw) : SameSegmentCost(s, d, raw))) {
                continue;
            }
            // The cost enters as the stretch's base value.
            uint32_t cost = raw;
            uint32_t excluded = 0;
            m_cost.GetSegmentCost(s.segment, 0, raw, cost, excluded);
            // A segment the profile excludes is no route.
            if (excluded != 0 || cost == kRCExcludedCost) {
                continue;
            }
            exists = true;
            if (cost < m_bestCost) {
                m_bestCost = cost;
                m_bestLength = raw;
                m_bestStart = static_cast<uint16_t>(i);
                m_bestDestination = static_cast<uint16_t>(j);
                m_startApproach = Approach(m_startRequest, s);
                m_destinationApproach = Approach(m_destinationRequest, d);
            }
        }
    }
    if (!exists) {
        return 0;
    }

    // The length is the stored length driven; the profile's cost only picks the pair.
    uint32_t driven = m_bestLength;
    if (secondary) {
        const uint64_t approaches = static_cast<uint64_t>(m_startApproach) + m_destinationApproach;
        driven = driven < approaches ? 0 : static_cast<uint32_t>(driven - approaches);
    }
    double legLength = 0.0;
    double legTime = 0.0;
    cvnRC_AddByTimeRule(start.GetCandidate(m_bestStart)->segment, driven, legLength, legTime);
    if (length != nullptr) {
        *length = legLength;
    }
    if (time != nullptr) {
        *time = legTime;
    }
    if (path == nullptr) {
        return 1;
    }
    return BuildPath(start, destination, secondary, *path);
}

int DirectRouteFinder::BuildPath(const RouteEndpoint& start, const RouteEndpoint& destination, bool secondary,
                                 CRoutePath& path)
{
    EndpointRecord from{};
    EndpointRecord to{};
    if (start.MakeRecord(from, m_bestStart) == 0 || destination.MakeRecord(to, m_bestDestination) == 0) {
        return 0;
    }
    std::vector<CRoadSegment> segments{from.candidate.segment};
    const uint32_t a = from.candidate.level;
    const uint32_t b = to.candidate.level;
    if (secondary && a != b) {
        if (a + 1 < b || b + 1 < a) {
            if (m_borderNodes == nullptr ||
                m_borderNodes->ListLevelSegments(from.candidate.segment, a < b ? a + 1 : a - 1, b, segments) == 0) {
                return 0;
            }
        }
        segments.push_back(to.candidate.segment.Reversed());
    }
    std::vector<CRoadSegment> records(segments.size());
    FixedSegmentSink list(records.data(), static_cast<uint32_t>(records.size()));
    for (const CRoadSegment& s : segments) {
        list.Add(s);
    }
    return path.SetFromList(from, to, list, nullptr) == 1 ? 1 : 0;
}
