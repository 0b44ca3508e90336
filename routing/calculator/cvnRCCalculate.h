// One route calculation on a session's routing context: set-up from the request, the legs of
// a route with stops (each leg's start made on the segment where the last one arrived, via
// markers, the legs joined), the one-leg form, and the clean-up that runs on every way out.
// What it reads of the map beyond the router state comes through IRCCalculationMap; the leg
// itself (direct route or search, then the path) through IRCLegCalculator.
#pragma once

#include "CRoutePath.h"
#include "RouteEndpoint.h"
#include "cvnRCBlockedSet.h"
#include "cvnRCContext.h"
#include "cvnRCEndpointTimeCheck.h"
#include "cvnRCReferencePolyline.h"
#include "cvnRCSearchMemory.h"
#include "GeoTypes.h"

#include <cstdint>

class CRouteProfileTable;

class IRCCalculationMap {
public:
    virtual ~IRCCalculationMap() = default;
    // The layer has the routing fields that the pedestrian profile needs.
    virtual bool IsLayerRoutable(uint32_t layerId) = 0;
    // The straight-line distance between two map points, kilometres.
    virtual double StraightKm(GeoMapPoint a, GeoMapPoint b) = 0;
    // The session's tile information switched on (1) before the legs and off (0) after them.
    virtual void SetTileInfo(int on) = 0;
    virtual void SetSearchKey(const void* data, uint32_t length) = 0;
    // The speed of category 0 and distances as stored lengths, for the penalty table.
    virtual int16_t BaseSpeed() = 0;
    virtual uint32_t DistanceToLength(double distance) = 0;
    // Null where neither can be had: the blocked set then fails (reported, not fatal), the
    // time check passes.
    virtual IBlockedSetMap* BlockedMap() = 0;
    virtual IEndpointTimeMap* TimeMap() = 0;
    // Where the search's memory comes from, by the session's settings.
    virtual cvnRCMemoryRequest MemorySettings() = 0;
    // The engine's error callback.
    virtual void ReportError(int code) = 0;
};

class IRCLegCalculator {
public:
    virtual ~IRCLegCalculator() = default;
    virtual cvnRCLegResult CalculateLeg(const RouteEndpoint& start, const RouteEndpoint& destination, CRoutePath& path,
                                        uint32_t timeFlag, const void* guideLine) = 0;
};

class cvnRCCalculation {
public:
    static constexpr int kBlockedSetErrorCode = 4;
    // One guide-line record per leg (cvnRCGuideLine: 8 bytes where pointers are 4).
    static constexpr uint32_t kGuideLineBytes = sizeof(cvnRCGuideLine);

    cvnRCCalculation(cvnRCContext& context, cvnRCRouterState& router, const CRouteProfileTable& profiles,
                     IRCCalculationMap& map, IRCLegCalculator& leg)
        : m_context(context), m_router(router), m_profiles(profiles), m_map(map), m_leg(leg)
    {
    }

    // 1 ready; 0 when traffic or time rules are wanted without a departure. A null request
    // clears what a request brings.
    int SetUp(const cvnRCRequest* request);
    // Everything a request brought is let go; runs after every calculation.
    void Reset();

    // With stops (null: none); guide lines null or one record per leg (kGuideLineBytes apart).
    cvnRCLegResult Calculate(const RouteEndpoint& start, const RouteEndpoint& destination, CRoutePath& path,
                             const cvnRCRequest* request, const RouteStopList* stops, uint32_t timeFlag,
                             const uint8_t* guideLines);
    // Status 1 success; 0 set-up or joining failed; 2 the leg failed; 3 an endpoint blocked.
    cvnRCLegResult CalculateSimple(const RouteEndpoint& start, const RouteEndpoint& destination, CRoutePath& path,
                                   const cvnRCRequest* request, uint32_t timeFlag);

    // The profile copy the legs start from (before attribute actions).
    const cvnRCProfile& BaseProfile() const { return m_base; }

private:
    bool Blocked(const RouteEndpoint& start, const RouteEndpoint& destination, const RouteStopList* stops,
                 const cvnRCRequest* request);
    cvnRCLegResult Legs(const RouteEndpoint& start, const RouteEndpoint& destination, CRoutePath& path,
                        const RouteStopList* stops, uint32_t timeFlag, const uint8_t* guideLines);

    cvnRCContext& m_context;
    cvnRCRouterState& m_router;
    const CRouteProfileTable& m_profiles;
    IRCCalculationMap& m_map;
    IRCLegCalculator& m_leg;
    cvnRCProfile m_base;
};
