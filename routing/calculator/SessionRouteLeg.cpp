#include "SessionRouteLeg.h"

#include "CConnectionFinderImpl.h"
#include "CMapSessions.h"
#include "CNodeDecoder.h"
#include "CRoadNetwork.h"
#include "CRoutingConfig.h"
#include "CRoutingLayers.h"
#include "MapBorderNodes.h"
#include "MapPathReads.h"
#include "SessionCalculationMap.h"
#include "SessionRoutePathMap.h"
#include "cvnRCLeg.h"
#include "cvnRCNetworkSuccessors.h"
#include "cvnRCResultPath.h"

#include <new>

namespace {

CDateTime ToDateTime(const cvnRCDateTime& t)
{
    const auto u = [](int32_t v) { return v < 0 ? 0u : static_cast<uint32_t>(v); };
    return CDateTime(u(t.year), u(t.month), u(t.day), u(t.hour), u(t.minute), u(t.second));
}

// What one leg's search and path read of the calculation: the router state's profile copy,
// options, penalties and request, as the set-up left them.
class LegRun {
public:
    LegRun(const cvnRCContext& context, cvnRCRouterState& router, IRCTransitionMap& transitions,
           ISuccessorSource& successors, MapPathReads& reads, cvnRCSearchStats& stats, bool hasTiles)
        : m_cost(router), m_evaluator(transitions, m_cost, router.penaltyView, Params(context, router, hasTiles),
                                      router.traceSink, nullptr),
          m_paths(cvnRC_LegPathServices(router, successors, reads, reads, stats, &m_evaluator)), m_pieces(m_paths)
    {
    }

    const cvnRCSegmentCost& Cost() const { return m_cost; }
    cvnRCTransitionEvaluator& Evaluator() { return m_evaluator; }
    cvnRCPathPieces& Paths() { return m_paths; }
    cvnRCSearchPieces& Pieces() { return m_pieces; }

    static uint32_t Levels()
    {
        const CRoutingConfig* config = CRoutingConfig::GetCurrent();
        const uint32_t n = config != nullptr ? config->settings.routingSetCount : 0;
        return n == 0 ? 1 : n < kRCMaxSearchLevels ? n : kRCMaxSearchLevels;
    }

private:
    static cvnRCEvaluatorParams Params(const cvnRCContext& context, const cvnRCRouterState& router, bool hasTiles)
    {
        cvnRCEvaluatorParams p;
        p.trafficWanted = context.trafficWanted != 0 && context.trafficSource != nullptr;
        p.timeRulesWanted = context.timeRulesWanted != 0;
        if (context.departure != nullptr) {
            p.departure = ToDateTime(*context.departure);
        }
        p.profileIndex = router.options.profileIndex;
        p.mapHasTiles = hasTiles;
        // The calculator's request holds its adaptor as the search's adjuster interface.
        p.costAdjuster = static_cast<IRCCostAdjuster*>(router.costAdjuster);
        p.tolerance = router.options.arrivalTolerancePercent;
        const CRoutingConfig* config = CRoutingConfig::GetCurrent();
        if (router.options.timeRadius >= 0 && config != nullptr) {
            p.timeRadius = config->DistanceToLength(static_cast<double>(router.options.timeRadius) * 36.0);
        }
        return p;
    }

    cvnRCSegmentCost m_cost;
    cvnRCTransitionEvaluator m_evaluator;
    cvnRCPathPieces m_paths;
    cvnRCSearchPieces m_pieces;
};

}  // namespace

cvnRCPathPieceServices cvnRC_LegPathServices(cvnRCRouterState& router, ISuccessorSource& successors, IRCPathMap& map,
                                             IRCSegmentLevels& levels, cvnRCSearchStats& stats,
                                             cvnRCTransitionEvaluator* evaluator)
{
    cvnRCPathPieceServices s;
    s.unpack.network = &successors;
    s.unpack.map = &map;
    s.unpack.cancel = &router.cancel;
    s.unpack.recordSwitch = router.options.restrictionOption;
    s.unpack.pedestrian = router.options.profileIndex == cvnRCTransitionEvaluator::kPedestrianProfile;
    s.evaluator = evaluator;
    s.segmentLevels = &levels;
    s.stats = &stats;
    s.configuredLevels = LegRun::Levels();
    s.profileIndex = router.options.profileIndex;
    // The meeting's walk marks its junctions per level as the fronts do, under the same switch.
    s.countLevels = router.profile.flags != 0;
    return s;
}

uint32_t SessionTransitionMap::GetTurnRestrictionKind(const CRoadSegment& from, const CRoadSegment& to,
                                                      uint32_t direction, uint8_t&, uint8_t&)
{
    if (m_network == nullptr) {
        return 0;
    }
    const int kind = direction == 0 ? m_network->GetTurnRestrictionKind(from, to, nullptr)
                                    : m_network->GetTurnRestrictionKind(to.Reversed(), from.Reversed(), nullptr);
    return kind == 1 || kind == 2 ? static_cast<uint32_t>(kind) : 0;
}

bool SessionTransitionMap::IsRoutableRoadLayer(uint32_t layerId)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config != nullptr && config->IsNonRoutable(layerId) == 0;
}

bool SessionTransitionMap::LayerHasLevelZero(uint32_t layerId)
{
    return CRoutingLayers::GetLevelCount(layerId) != 0;
}

uint32_t ConfigLegMap::LayerFlags(uint32_t layerId)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config != nullptr ? config->GetLayerFlags(layerId) : 0;
}

int32_t ConfigLegMap::LayerRegion(uint32_t layerId)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config != nullptr && layerId < config->records.size() ? config->records[layerId].countryCode : -1;
}

double ConfigStraightLine::Distance(GeoMapPoint a, GeoMapPoint b)
{
    return cvnRC_StraightKm(a, b);
}

SessionRouteLeg::SessionRouteLeg(CDefaultSession& session, cvnRCContext& context, cvnRCRouterState& router)
    : m_context(context), m_router(router), m_network(session.GetRoadNetwork()), m_transitions(m_network),
      m_hasTiles(session.GetTileCount() != 0)
{
    CNodeDecoder* chains = nullptr;
    CConnectionFinderImpl* finder = nullptr;
    const bool haveChains = MapBorderNodes::PartsOf(session.MapSet(), chains, finder);
    IRoadRecordAccess* access = m_network != nullptr ? m_network->RecordSources().access : nullptr;
    // Every part the map set allows is made, or the leg is short of memory.
    const auto made = [this](bool ok) { m_complete = m_complete && ok; };
    if (m_network != nullptr) {
        m_successors.reset(new (std::nothrow) cvnRCNetworkSuccessors(*m_network));
        made(m_successors != nullptr);
    }
    if (haveChains) {
        m_border.reset(new (std::nothrow) MapBorderNodes(*chains, finder));
        made(m_border != nullptr);
        if (access != nullptr) {
            m_reads.reset(new (std::nothrow) MapPathReads(finder, *chains, *access));
            made(m_reads != nullptr);
            const CRoutingConfig* config = CRoutingConfig::GetCurrent();
            if (config != nullptr && config->approximated.superArcLayer >= 0) {
                m_superArcs.reset(new (std::nothrow) MapSuperArcs(*chains, *access, cvnRCDirection::kForward));
                m_superArcsBackward.reset(new (std::nothrow)
                                              MapSuperArcs(*chains, *access, cvnRCDirection::kBackward));
                made(m_superArcs != nullptr && m_superArcsBackward != nullptr);
            }
        }
    }
    m_expand.reset(new (std::nothrow) SessionRoutePathMap(session));
    made(m_expand != nullptr);
}

SessionRouteLeg::~SessionRouteLeg() = default;

cvnRCLegResult SessionRouteLeg::CalculateLeg(const RouteEndpoint& start, const RouteEndpoint& destination,
                                             CRoutePath& path, uint32_t timeFlag, const void* guideLine)
{
    if (!CanSearch()) {
        cvnRCLegResult failed;
        failed.status = 2;
        return failed;
    }
    LegRun run(m_context, m_router, m_transitions, *m_successors, *m_reads, m_stats, m_hasTiles);

    cvnRCLegParts parts;
    cvnRCPreparationContext& c = parts.search.context;
    c.levels = LegRun::Levels();
    c.exits[0] = &m_exits[0];
    c.exits[1] = &m_exits[1];
    // The router state's memory as the set-up prepared it: the work sets take their pages from
    // its allocator (an own block grows page by page), the levels' successor caches are its
    // regions.
    cvnRCSearchMemory& memory = m_router.memory;
    c.allocator.source = memory.Allocator();
    c.allocator.ownBlock = memory.OwnBlock();
    c.allocator.memory = memory.OwnBlock() ? &memory : nullptr;
    c.memory = &memory;
    c.regions = &memory.Regions();
    c.source = m_successors.get();
    c.segmentLevels = m_reads.get();
    c.superArcs = m_superArcs.get();
    c.superArcsBackward = m_superArcsBackward.get();
    c.cost = &run.Cost();
    c.evaluator = &run.Evaluator();
    c.stats = &m_stats;
    c.trace = m_router.traceSink;
    c.profileIndex = m_router.options.profileIndex;
    c.walk = &run.Pieces();
    parts.search.pieces = &run.Pieces();
    parts.search.superArcLayers = m_superArcs != nullptr;
    parts.search.init.straightLine = &m_straight;
    parts.pieces = &run.Paths();
    parts.borderNodes = m_border.get();
    parts.pathMap = m_reads.get();
    parts.expandMap = m_expand.get();
    parts.hasTiles = m_hasTiles;
    parts.map = &m_layers;
    cvnRCLeg leg(m_context, m_router, parts);
    return leg.CalculateLeg(start, destination, path, timeFlag, guideLine);
}
