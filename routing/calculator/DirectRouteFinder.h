// The route of a leg tried before any search: a start and a destination candidate on one
// segment, or, on secondary layers, at one border node, give that segment (or that short chain)
// as the whole route.
#pragma once

#include "CRoutePath.h"
#include "GeoTypes.h"
#include "RouteEndpoint.h"

#include <cstdint>
#include <vector>

class cvnRCSegmentCost;

// What the direct route reads of the map at a border node of the secondary layers.
class IRCBorderNodes {
public:
    virtual ~IRCBorderNodes() = default;
    // The node record's own value for the candidates' node id and node value; 0 when the node
    // cannot be loaded.
    virtual int LoadBorderNode(uint32_t nodeId, uint16_t nodeValue, uint32_t& value) = 0;
    // The segments between two levels at the node the start segment leads into, from level
    // from towards level to (appended); 0 when the query fails.
    virtual int ListLevelSegments(const CRoadSegment& start, uint32_t from, uint32_t to,
                                  std::vector<CRoadSegment>& out) = 0;
};

class DirectRouteFinder {
public:
    static constexpr uint16_t kNone = 0xFFFF;

    // The cost is the leg's segment cost evaluator; border nodes may be null where no endpoint
    // lies on a secondary layer.
    explicit DirectRouteFinder(const cvnRCSegmentCost& cost, IRCBorderNodes* borderNodes = nullptr)
        : m_cost(cost), m_borderNodes(borderNodes)
    {
    }

    // 1 when a direct route exists and, with a path, was built into it. Length and time are
    // set when asked for and a route exists.
    int Try(const RouteEndpoint& start, const RouteEndpoint& destination, CRoutePath* path, double* length,
            double* time);

    uint32_t GetBestCost() const { return m_bestCost; }
    uint16_t GetBestStart() const { return m_bestStart; }
    uint16_t GetBestDestination() const { return m_bestDestination; }

private:
    // The raw cost of the pair, false when the two do not share their segment or node.
    bool SameSegmentCost(const cvnRCEndpointCandidate& s, const cvnRCEndpointCandidate& d, uint32_t& raw) const;
    bool SameNodeCost(const cvnRCEndpointCandidate& s, const cvnRCEndpointCandidate& d, uint32_t& raw) const;
    uint32_t Approach(const GeoMapPoint& request, const cvnRCEndpointCandidate& c) const;
    int BuildPath(const RouteEndpoint& start, const RouteEndpoint& destination, bool secondary, CRoutePath& path);

    const cvnRCSegmentCost& m_cost;
    IRCBorderNodes* m_borderNodes;
    uint32_t m_bestCost = 0xFFFFFFFFu;
    uint32_t m_bestLength = 0;   // the stored length of the best pair, before the profile's cost
    uint16_t m_bestStart = kNone;
    uint16_t m_bestDestination = kNone;
    GeoMapPoint m_startRequest{0, 0};
    GeoMapPoint m_destinationRequest{0, 0};
    uint32_t m_startApproach = 0;
    uint32_t m_destinationApproach = 0;
};
