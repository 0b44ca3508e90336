// Before a calculation with a departure time: can the start, every stop and the destination
// be used then? A candidate on a road with time rules is judged at the time the route would
// reach it; an endpoint is usable when one of its candidates is.
#pragma once

#include "CDateTime.h"
#include "CRoadSegment.h"
#include "RouteEndpoint.h"

#include <cstdint>

class IMapDbSession;
struct cvnRCRouterOptions;

// The road network's time restrictions as the check reads them.
class IEndpointTimeMap {
public:
    virtual ~IEndpointTimeMap() = default;
    // The state of the segment's time restriction (restriction index from its candidate) at
    // the time: 0 open only to leave, 1 open only to arrive, 2 open, anything else closed. 0
    // when it cannot be evaluated.
    virtual int GetTimeRestriction(const CRoadSegment& segment, uint8_t index, const CDateTime& time,
                                   uint32_t& state) = 0;
};

// Over a session's road network; index 255 names no restriction. The network's "not this
// way" is taken as open only to arrive.
class cvnRCSessionTimeMap final : public IEndpointTimeMap {
public:
    explicit cvnRCSessionTimeMap(IMapDbSession& session) : m_session(session) {}
    int GetTimeRestriction(const CRoadSegment& segment, uint8_t index, const CDateTime& time,
                           uint32_t& state) override;

private:
    IMapDbSession& m_session;
};

class EndpointTimeCheck {
public:
    static constexpr uint32_t kNoReachLimit = 0xFFFFFFFFu;

    // The endpoints and stops must outlive the check; stops may be null. The options give the
    // time mode and the reach limit (their time radius).
    EndpointTimeCheck(IEndpointTimeMap& map, const RouteEndpoint& start, const RouteEndpoint& destination,
                      const CDateTime& departure, const RouteStopList* stops, const cvnRCRouterOptions& options);

    // 1 when the start, a stop's first endpoint or the destination has no usable candidate at
    // the departure time; 0 when all have one or the engine's time-restriction switch is off.
    int IsBlocked();

    uint32_t TimeMode() const { return m_timeMode; }
    uint32_t ReachLimit() const { return m_reachLimit; }

private:
    bool Usable(const RouteEndpoint& endpoint, bool asStart);
    bool CandidateUsable(const cvnRCEndpointCandidate& candidate, bool asStart);

    IEndpointTimeMap& m_map;
    const RouteEndpoint& m_start;
    const RouteEndpoint& m_destination;
    CDateTime m_departure;
    const RouteStopList* m_stops;
    uint32_t m_timeMode;
    uint32_t m_reachLimit;
};
