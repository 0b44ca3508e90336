#include "cvnRCEndpointTimeCheck.h"

#include "CJunctionRules.h"
#include "CRoadNetwork.h"
#include "CRoutingConfig.h"
#include "EngTimeRestrictionSwitch.h"
#include "GeoManhattan.h"
#include "IMapDbSession.h"
#include "cvnRCContext.h"
#include "cvnRCTransitionEvaluator.h"

namespace {

constexpr uint8_t kNoRestriction = 255;
constexpr uint32_t kOpenToLeave = 0;
constexpr uint32_t kOpenToArrive = 1;
constexpr uint32_t kOpen = 2;

uint32_t ReachLimitOf(const cvnRCRouterOptions& options)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (options.timeRadius == -1 || config == nullptr) {
        return EndpointTimeCheck::kNoReachLimit;
    }
    return config->DistanceToLength(static_cast<double>(options.timeRadius) * 36.0);
}

// The candidate's projected point in map units; false without a routing configuration.
bool MapPointOf(const cvnRCEndpointCandidate& c, GeoMapPoint& out)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr) {
        return false;
    }
    config->GeoToMapPoint(GeoPoint{c.x, c.y}, out);
    return true;
}

}  // namespace

int cvnRCSessionTimeMap::GetTimeRestriction(const CRoadSegment& segment, uint8_t index, const CDateTime& time,
                                            uint32_t& state)
{
    CRoadNetwork* network = m_session.GetRoadNetwork();
    if (index == kNoRestriction || network == nullptr) {
        return 0;
    }
    uint32_t code = 0;
    if (network->GetTimeRestriction(segment, CTimeWindow{time, time}, code) == 0) {
        return 0;
    }
    // The network's access codes: 0 open, 1 not this way, 2 no rule, 3 closed. Open and no
    // rule both leave the segment usable.
    state = code == 0 ? kOpen : code;
    return 1;
}

EndpointTimeCheck::EndpointTimeCheck(IEndpointTimeMap& map, const RouteEndpoint& start,
                                     const RouteEndpoint& destination, const CDateTime& departure,
                                     const RouteStopList* stops, const cvnRCRouterOptions& options)
    : m_map(map), m_start(start), m_destination(destination), m_departure(departure), m_stops(stops),
      m_timeMode(options.word), m_reachLimit(ReachLimitOf(options))
{
}

int EndpointTimeCheck::IsBlocked()
{
    if (EngTimeRestrictionSwitch.load() == 0) {
        return 0;
    }
    if (!Usable(m_start, true)) {
        return 1;
    }
    for (uint32_t i = 0; m_stops != nullptr && i < m_stops->GetCount(); ++i) {
        if (!Usable(m_stops->GetAt(i).GetFirstEndpoint(), true)) {
            return 1;
        }
    }
    return Usable(m_destination, false) ? 0 : 1;
}

bool EndpointTimeCheck::Usable(const RouteEndpoint& endpoint, bool asStart)
{
    for (uint32_t i = 0; i < endpoint.GetCandidateCount(); ++i) {
        if (CandidateUsable(*endpoint.GetCandidate(i), asStart)) {
            return true;
        }
    }
    return false;
}

bool EndpointTimeCheck::CandidateUsable(const cvnRCEndpointCandidate& candidate, bool asStart)
{
    if ((candidate.associated.attributes & CRoadSegment::kTimeDay) == 0) {
        return true;
    }
    const GeoMapPoint origin{m_start.GetMapX(), m_start.GetMapY()};
    GeoMapPoint point{0, 0};
    const bool located = MapPointOf(candidate, point);
    if (!asStart && located && m_reachLimit != kNoReachLimit) {
        // Too far away for the time to be told: left to the search.
        const uint32_t distance = GeoManhattanDistance(CManhattanTable::FromRoutingConfig(), origin, point);
        if (distance != 0xFFFFFFFFu && distance >= m_reachLimit) {
            return true;
        }
    }
    // Where no estimate can be made the candidate is judged at the departure.
    cvnRCTimeEstimate estimate(m_departure, origin);
    if (located) {
        estimate.EstimateTimeAt(point);
    }
    uint32_t state = 0;
    if (m_map.GetTimeRestriction(candidate.associated, candidate.byte, estimate.CurrentTime(), state) == 0) {
        return true;
    }
    switch (state) {
    case kOpenToLeave:
        return asStart;
    case kOpenToArrive:
        return !asStart;
    case kOpen:
        return true;
    default:
        return false;
    }
}
