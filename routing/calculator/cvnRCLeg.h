// One leg of a calculation: the direct route when the two endpoints share a segment or a
// border node, else the route search and the path built from what it found. The parts the
// search and the builder read (network, costs, pieces, map reads) are wired by whoever owns the
// map: the map adapters for a session, doubles in tests.
#pragma once

#include "cvnRCCalculate.h"
#include "cvnRCSearch.h"

#include <cstdint>

class IRCBorderNodes;
class IRCPathMap;
class IRoutePathMap;
class cvnRCPathPieces;
class cvnRCSearchStats;

// What a leg reads of the map's layers, and the segment-geometry reader it keeps for a search.
class IRCLegMap {
public:
    virtual ~IRCLegMap() = default;
    // The layer's flag word: its number of search levels.
    virtual uint32_t LayerFlags(uint32_t layerId) = 0;
    // The layer's group word, -1 for none.
    virtual int32_t LayerGroup(uint32_t layerId) = 0;
    // The region code of the layer's record, -1 for none.
    virtual int32_t LayerRegion(uint32_t layerId) = 0;
    // Before a search between two layers of one group word.
    virtual void ResetGeometry() = 0;
    // After every search.
    virtual void ClearGeometryMark() = 0;
};

struct cvnRCLegParts {
    // Copied for each leg's search; its context's cost, evaluator, stats and walk are the leg's.
    // Without a profile the search takes the calculation's copy (attribute actions applied).
    cvnRCSearchSetup search;
    cvnRCPathPieces* pieces = nullptr;       // what the search's piece collector fills
    IRCBorderNodes* borderNodes = nullptr;   // none: no direct route over secondary layers
    IRCPathMap* pathMap = nullptr;
    // What the path's segments are expanded to the base level over when the router options ask
    // for it; none then fails the leg.
    IRoutePathMap* expandMap = nullptr;
    // The map set has tiles: the path then carries the departure (time-based profiles only).
    bool hasTiles = false;
    // None: the search works the levels set up in search.context, and no geometry reader is kept.
    IRCLegMap* map = nullptr;
};

class cvnRCLeg final : public IRCLegCalculator {
public:
    cvnRCLeg(cvnRCContext& context, cvnRCRouterState& router, const cvnRCLegParts& parts)
        : m_context(context), m_router(router), m_parts(parts)
    {
    }

    // Status 0 a route; 2 bad endpoints or a failed search; 3 the path could not be built; else
    // by the search's final state (1, 4, 6, 9). The guide line is null or a cvnRCGuideLine.
    cvnRCLegResult CalculateLeg(const RouteEndpoint& start, const RouteEndpoint& destination, CRoutePath& path,
                                uint32_t timeFlag, const void* guideLine) override;

    // By the search's final state when no route was found.
    static int32_t StatusOf(uint32_t searchType);

private:
    // The levels a search between the two layers works: the greater flag word of the two, at
    // most the configured levels.
    uint32_t SearchLevels(const RouteEndpoint& start, const RouteEndpoint& destination) const;
    // 1 when the two endpoints lie in one layer or in layers of one region: the search then
    // checks the borders its moves cross.
    uint32_t BorderCheck(const RouteEndpoint& start, const RouteEndpoint& destination) const;
    void CopyDeparture(CRoutePath& path) const;
    bool Build(const cvnRCSearch& search, const cvnRCSearchOutcome& outcome, const RouteEndpoint& start,
               const RouteEndpoint& destination, CRoutePath& path, cvnRCLegResult& result);

    cvnRCContext& m_context;
    cvnRCRouterState& m_router;
    cvnRCLegParts m_parts;
};
