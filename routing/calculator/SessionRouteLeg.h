// The route leg over a map set's default session: the search's moves come from the session's
// road network, its level and path reads from the map set's chain records and connection
// finder, the direct route's border nodes from the same chains, and a path is expanded to the
// base level over the session's route path map. The parts that read the calculation's profile
// and options (segment cost, transition evaluator, path pieces) are made anew for each leg, so
// a leg always sees the profile copy its set-up made.
//
// A map set without a road network, chain decoder or record access gives a leg that fails
// with 2: the search has nothing to read. Made over a session and used on its thread; it must
// not outlive the session.
#pragma once

#include "cvnRCCalculate.h"
#include "cvnRCLeg.h"
#include "cvnRCLevelRun.h"
#include "cvnRCResultPath.h"
#include "cvnRCSearch.h"
#include "cvnRCSearchStats.h"
#include "cvnRCTransitionEvaluator.h"

#include <cstdint>
#include <memory>

class CDefaultSession;
class CRoadNetwork;
class MapBorderNodes;
class MapPathReads;
class MapSuperArcs;
class SessionRoutePathMap;
class cvnRCNetworkSuccessors;

// What the transition evaluator reads of a session's road network. The map set keeps no
// time-rule tiles and no traffic records the search could read: no move has time rules or a
// traffic record.
class SessionTransitionMap final : public IRCTransitionMap {
public:
    // The network may be null: then no turn is restricted.
    explicit SessionTransitionMap(CRoadNetwork* network) : m_network(network) {}

    // The backward front names the move the other way round; the network is asked about it in
    // travel order. The network writes no keys.
    uint32_t GetTurnRestrictionKind(const CRoadSegment& from, const CRoadSegment& to, uint32_t direction,
                                    uint8_t& exitKey, uint8_t& entryKey) override;
    bool IsRoutableRoadLayer(uint32_t layerId) override;
    bool LayerHasLevelZero(uint32_t layerId) override;
    IRCTimeRules* TimeRulesFor(const CRoadSegment&) override { return nullptr; }
    bool TrafficRecordOf(const CRoadSegment&, uint32_t&) override { return false; }

private:
    CRoadNetwork* m_network;
};

// What a leg reads of the layers through the current routing configuration: the level count of
// each layer record as its flag word, its country code as its region. The configuration keeps
// no group word per layer (every layer answers none), and the map set's segment-geometry reader
// keeps no search state to reset or mark.
class ConfigLegMap final : public IRCLegMap {
public:
    // 0 without a configuration or for a layer past its table.
    uint32_t LayerFlags(uint32_t layerId) override;
    int32_t LayerGroup(uint32_t) override { return -1; }
    // -1 without a configuration or for a layer past its table.
    int32_t LayerRegion(uint32_t layerId) override;
    void ResetGeometry() override {}
    void ClearGeometryMark() override {}
};

// The straight line between two map points in kilometres (cvnRC_StraightKm).
class ConfigStraightLine final : public IRCStraightLine {
public:
    double Distance(GeoMapPoint a, GeoMapPoint b) override;
};

// What one leg's path pieces read of the router state and the map's reads.
cvnRCPathPieceServices cvnRC_LegPathServices(cvnRCRouterState& router, ISuccessorSource& successors, IRCPathMap& map,
                                             IRCSegmentLevels& levels, cvnRCSearchStats& stats,
                                             cvnRCTransitionEvaluator* evaluator);

class SessionRouteLeg final : public IRCLegCalculator {
public:
    SessionRouteLeg(CDefaultSession& session, cvnRCContext& context, cvnRCRouterState& router);
    ~SessionRouteLeg() override;
    SessionRouteLeg(const SessionRouteLeg&) = delete;
    SessionRouteLeg& operator=(const SessionRouteLeg&) = delete;

    cvnRCLegResult CalculateLeg(const RouteEndpoint& start, const RouteEndpoint& destination, CRoutePath& path,
                                uint32_t timeFlag, const void* guideLine) override;

    // The search and the path have what they read.
    bool CanSearch() const { return m_successors != nullptr && m_reads != nullptr; }
    bool HasBorderNodes() const { return m_border != nullptr; }
    bool HasTiles() const { return m_hasTiles; }
    // False when memory ran out for a part the map set allows.
    bool IsComplete() const { return m_complete; }

private:
    cvnRCContext& m_context;
    cvnRCRouterState& m_router;
    CRoadNetwork* m_network;
    std::unique_ptr<cvnRCNetworkSuccessors> m_successors;
    std::unique_ptr<MapPathReads> m_reads;
    std::unique_ptr<MapSuperArcs> m_superArcs;           // the start side's
    std::unique_ptr<MapSuperArcs> m_superArcsBackward;   // the destination side's
    std::unique_ptr<MapBorderNodes> m_border;
    std::unique_ptr<SessionRoutePathMap> m_expand;
    SessionTransitionMap m_transitions;
    ConfigStraightLine m_straight;
    ConfigLegMap m_layers;
    cvnRCSearchStats m_stats;
    cvnRCExitCounter m_exits[2];
    bool m_hasTiles;
    bool m_complete = true;
};
