// The real leg's parts over the search tests' grid, wired as a session's set-up wires them over
// the map, and the map a calculation reads there. Shared by the leg tests and the search
// benchmark's case through the calculation.
#pragma once

#include "GridHierarchy.h"
#include "GridNetwork.h"
#include "TestEvaluator.h"
#include "cvnRCCalculate.h"
#include "cvnRCLeg.h"
#include "cvnRCSearchStats.h"

#include <cstdlib>
#include <memory>

namespace grid_hierarchy {

// The leg's parts over one grid, wired as a session's set-up wires them over the map.
class GridLeg {
public:
    // The grid's moves unless another source is given; no layer map unless one is given.
    GridLeg(GridNetwork& net, LeveledGrid& grid, const cvnRCProfile& profile, uint32_t levels = 1,
            IRCLegMap* map = nullptr, ISuccessorSource* source = nullptr)
        : m_net(net), m_grid(grid), m_profile(profile), m_eval(profile)
    {
        m_eval.SetPenalties(GridNetwork::kFerryPenalty, GridNetwork::kTollPenalty, GridNetwork::kAccessPenalty);
        m_eval.Over(net, nullptr, true);
        m_services.unpack.network = &m_grid;
        m_services.unpack.map = &m_map;
        m_services.unpack.cancel = &m_router.cancel;
        m_services.evaluator = &m_eval.Get();
        m_services.segmentLevels = &m_grid;
        m_services.stats = &m_stats;
        m_services.configuredLevels = levels;
        m_services.profileIndex = kRCQuickest;
        m_paths = std::make_unique<cvnRCPathPieces>(m_services);
        m_pieces = std::make_unique<cvnRCSearchPieces>(*m_paths);

        cvnRCPreparationContext& c = m_parts.search.context;
        c.levels = levels;
        for (uint32_t i = 0; i < 2; ++i) {
            c.exits[i] = &m_exits[i];
        }
        c.source = source != nullptr ? source : &m_grid;
        c.segmentLevels = &m_grid;
        c.cost = &m_eval.Cost();
        c.evaluator = &m_eval.Get();
        c.stats = &m_stats;
        c.profileIndex = kRCQuickest;
        c.walk = m_pieces.get();
        m_parts.search.pieces = m_pieces.get();
        m_parts.search.profile = &m_profile;
        m_parts.search.distance = 1e9;
        m_parts.pieces = m_paths.get();
        m_parts.pathMap = &m_map;
        m_parts.map = map;
        m_leg = std::make_unique<cvnRCLeg>(m_context, m_router, m_parts);
    }

    // The grid endpoint as the endpoint search leaves it: one candidate whose segment runs to
    // the junction the front first stands at, on the grid's layer or the one given.
    RouteEndpoint Endpoint(const GridEndpoint& e, uint16_t layer = 0) const
    {
        cvnRCEndpointCandidate c = cvnRCEndpointCandidate::Empty();
        c.segment = m_grid.Mark(m_net.Away(e.road, m_net.Far(e.road, e.junction)));
        c.segment.featureId.layerWord = static_cast<uint16_t>(c.segment.featureId.layerWord | layer);
        c.associated = c.segment;
        c.startDistance = e.cost;
        c.startDistanceCopy = e.cost;
        c.byte = m_net.Key(e.road, e.junction);
        RouteEndpoint endpoint;
        endpoint.AddCandidate(c);
        const GeoMapPoint p = m_net.Point(e.junction);
        endpoint.SetMapPoint(p.x, p.y);
        return endpoint;
    }

    cvnRCLegResult Leg(const RouteEndpoint& start, const RouteEndpoint& destination, CRoutePath& path,
                       const cvnRCGuideLine* guide = nullptr)
    {
        return m_leg->CalculateLeg(start, destination, path, 0, guide);
    }
    cvnRCContext& Context() { return m_context; }
    cvnRCRouterState& Router() { return m_router; }
    cvnRCLeg& Calculator() { return *m_leg; }

private:
    GridNetwork& m_net;
    LeveledGrid& m_grid;
    const cvnRCProfile& m_profile;
    cvnRCContext m_context;
    cvnRCRouterState m_router;
    TestEvaluator m_eval;
    cvnRCSearchStats m_stats;
    cvnRCExitCounter m_exits[2];
    GridPathMap m_map;
    cvnRCPathPieceServices m_services;
    std::unique_ptr<cvnRCPathPieces> m_paths;
    std::unique_ptr<cvnRCSearchPieces> m_pieces;
    cvnRCLegParts m_parts;
    std::unique_ptr<cvnRCLeg> m_leg;
};

// The map as a calculation reads it over the grid: every layer routable, no blocked set, no
// time rules.
class GridCalculationMap final : public IRCCalculationMap {
public:
    bool IsLayerRoutable(uint32_t) override { return true; }
    double StraightKm(GeoMapPoint a, GeoMapPoint b) override { return (std::abs(b.x - a.x) + std::abs(b.y - a.y)) * 0.001; }
    void SetTileInfo(int) override {}
    void SetSearchKey(const void*, uint32_t) override {}
    int16_t BaseSpeed() override { return 100; }
    uint32_t DistanceToLength(double distance) override { return static_cast<uint32_t>(distance * 1000.0 + 0.5); }
    IBlockedSetMap* BlockedMap() override { return nullptr; }
    IEndpointTimeMap* TimeMap() override { return nullptr; }
    void ReportError(int) override {}
    cvnRCMemoryRequest MemorySettings() override { return {}; }
};

}   // namespace grid_hierarchy
