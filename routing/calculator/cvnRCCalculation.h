// The pieces of one route calculation around the search: the statuses, the road-attribute
// actions on the calculation's profile, the penalty table in stored length units, the profile
// fallback kept only for one calculation, and the start of a leg after a stop.
#pragma once

#include "CRoutePath.h"
#include "RouteEndpoint.h"
#include "cvnRCContext.h"
#include "cvnRCProfile.h"

#include <cstdint>

class CRouteProfileTable;

enum cvnRCCalcStatus : int32_t {
    kRCRouteFound = 0,
    kRCNoRoute = 1,
    kRCFailed = 2,
    kRCPathFailed = 3,
    kRCSearchExhausted = 4,
    kRCCancelled = 6,
    kRCEndpointBlocked = 7,
    kRCStopListFailed = 8,
    kRCNoCandidates = 9,
    kRCProfileUnavailable = 10,
};

// The status of a search that found no route, by its final type.
int32_t cvnRC_StatusForSearchType(uint32_t type);

// The active profile's attribute factors: the base profile's, with the avoid-table entry of
// each attribute whose action is not "none" applied (multiplied in, or put in place). Taken
// from the base each time, so that every leg of a calculation weighs alike.
void cvnRC_ApplyAttributeActions(const cvnRCProfile& base, const uint32_t (&actions)[kRCAttributeCount],
                                 const CRouteProfileTable& table, cvnRCProfile& active);

// The nineteen penalties in stored length units: each by w = 2 x V x 0.002 x 3600 for the
// distance-based profiles, else V x 0.01 x 3600, V the speed of category 0.
using cvnRCLengthOf = uint32_t (*)(double distance, const void* scale);
void cvnRC_ConvertPenalties(const cvnRCProfile& profile, uint32_t profileIndex, int16_t speedCategory0,
                            cvnRCLengthOf lengthOf, const void* scale, uint32_t (&out)[kRCPenaltyCount]);
bool cvnRC_IsDistanceProfile(uint32_t profileIndex);

// A profile fallback lasts one calculation: the index chosen before it is put back on every
// way out.
class cvnRCProfileFallbackGuard {
public:
    explicit cvnRCProfileFallbackGuard(cvnRCRouterOptions& options)
        : m_options(options), m_chosen(options.profileIndex)
    {
    }
    ~cvnRCProfileFallbackGuard() { m_options.profileIndex = m_chosen; }
    cvnRCProfileFallbackGuard(const cvnRCProfileFallbackGuard&) = delete;
    cvnRCProfileFallbackGuard& operator=(const cvnRCProfileFallbackGuard&) = delete;

    // The substitute becomes the profile when the straight distance (km) passes the limit.
    void Apply(double distanceKm);
    uint32_t Chosen() const { return m_chosen; }

private:
    cvnRCRouterOptions& m_options;
    uint32_t m_chosen;
};

// The start of the leg after a stop: the candidates of the stop's first endpoint that lie on
// the segment where the route arrived (the path's destination record), either way round; the
// one that leaves back along the arrival segment costs the U-turn when uTurn is set. False when
// none matches.
bool cvnRC_LegStartFromStop(const RouteEndpoint& stop, const CRoutePath& arrived, bool uTurn, uint32_t uTurnPenalty,
                            RouteEndpoint& out);
