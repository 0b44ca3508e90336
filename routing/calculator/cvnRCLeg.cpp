#include "cvnRCLeg.h"

#include "CDateTime.h"
#include "CRoutingConfig.h"
#include "DirectRouteFinder.h"
#include "PathBuilder.h"
#include "cvnRCCalculation.h"
#include "cvnRCCalculatorRecords.h"
#include "cvnRCSearchStats.h"

#include <algorithm>

namespace {

constexpr uint32_t kNoLayer = 0xFFFF;

bool Usable(const RouteEndpoint& e)
{
    return e.GetCandidateCount() != 0 && e.GetLayerId() != kNoLayer;
}

// Distance-based profiles carry no departure.
bool DistanceBased(uint32_t profile)
{
    return profile == kRCShortest || profile == kRCShortestDistAtr || profile == kRCPedestrian || profile == kRCBike;
}

}   // namespace

int32_t cvnRCLeg::StatusOf(uint32_t searchType)
{
    return cvnRC_StatusForSearchType(searchType);
}

void cvnRCLeg::CopyDeparture(CRoutePath& path) const
{
    if (m_context.departure == nullptr || DistanceBased(m_router.options.profileIndex) || !m_parts.hasTiles) {
        path.SetDepartureTime(nullptr);
        return;
    }
    const cvnRCDateTime& t = *m_context.departure;
    const auto u = [](int32_t v) { return v < 0 ? 0u : static_cast<uint32_t>(v); };
    const CDateTime departure(u(t.year), u(t.month), u(t.day), u(t.hour), u(t.minute), u(t.second));
    path.SetDepartureTime(&departure);
}

uint32_t cvnRCLeg::SearchLevels(const RouteEndpoint& start, const RouteEndpoint& destination) const
{
    const uint32_t configured = m_parts.search.context.levels;
    if (m_parts.map == nullptr) {
        return configured;
    }
    const uint32_t from = m_parts.map->LayerFlags(start.GetLayerId());
    const uint32_t to = m_parts.map->LayerFlags(destination.GetLayerId());
    return std::min(from > to ? from : to, configured);
}

uint32_t cvnRCLeg::BorderCheck(const RouteEndpoint& start, const RouteEndpoint& destination) const
{
    if (start.GetLayerId() == destination.GetLayerId()) {
        return 1;
    }
    if (m_parts.map == nullptr) {
        return 0;
    }
    const int32_t from = m_parts.map->LayerRegion(start.GetLayerId());
    const int32_t to = m_parts.map->LayerRegion(destination.GetLayerId());
    return from != -1 && to != -1 && from == to ? 1 : 0;
}

cvnRCLegResult cvnRCLeg::CalculateLeg(const RouteEndpoint& start, const RouteEndpoint& destination, CRoutePath& path,
                                      uint32_t timeFlag, const void* guideLine)
{
    cvnRCLegResult result;
    result.status = 1;
    if (!Usable(start) || !Usable(destination)) {
        result.status = 2;
        return result;
    }
    const cvnRCPreparationContext& c = m_parts.search.context;
    if (c.cost == nullptr || c.stats == nullptr || m_parts.pathMap == nullptr) {
        result.status = 2;
        return result;
    }

    const uint32_t levels = SearchLevels(start, destination);
    m_router.borderCheck = BorderCheck(start, destination);
    cvnRCProgress* progress = m_context.progressObserver;
    if (progress != nullptr) {
        progress->Begin({start.GetMapX(), start.GetMapY()}, {destination.GetMapX(), destination.GetMapY()});
    }

    DirectRouteFinder direct(*c.cost, m_parts.borderNodes);
    double length = 0.0;
    double time = 0.0;
    if (direct.Try(start, destination, &path, &length, &time) == 1) {
        result.length = length;
        result.time = time;
        result.cost = length;
        result.status = 0;
        CopyDeparture(path);
        return result;
    }

    cvnRCSearchSetup setup = m_parts.search;
    if (setup.profile == nullptr) {
        setup.profile = &m_router.profile;
    }
    setup.context.levels = levels;
    if (progress != nullptr) {
        setup.context.progress = progress;
        setup.context.phases = progress;
    }
    if (guideLine != nullptr) {
        setup.guideLine = *static_cast<const cvnRCGuideLine*>(guideLine);
    }
    setup.cancel = &m_router.cancel;
    setup.init.router = &m_router;
    setup.init.traffic = m_context.trafficWanted != 0 && m_context.trafficSource != nullptr;
    // The statistics are of this leg's search alone.
    c.stats->Clear();
    IRCLegMap* map = m_parts.map;
    if (map != nullptr && map->LayerGroup(start.GetLayerId()) == map->LayerGroup(destination.GetLayerId())) {
        map->ResetGeometry();
    }
    // The geometry reader's mark goes on every way out of the search.
    struct ClearMark {
        IRCLegMap* map;
        ~ClearMark()
        {
            if (map != nullptr) {
                map->ClearGeometryMark();
            }
        }
    } clearMark{map};
    cvnRCSearch search(setup);
    cvnRCSearchOutcome outcome;
    const bool ran = search.Run(start, destination, (timeFlag & 0xFFu) != 0, outcome);
    uint32_t counters[kRCSearchCounterCount] = {};
    c.stats->GetStats(counters);
    m_context.AddStatistics(counters);
    if (!ran || outcome.type != cvnRCBestConnection::kConnected) {
        result.status = ran ? StatusOf(outcome.type) : 2;
        return result;
    }
    if (!Build(search, outcome, start, destination, path, result)) {
        path.Clear();
        result.length = result.time = result.cost = -1.0;
        result.status = 3;
    }
    return result;
}

bool cvnRCLeg::Build(const cvnRCSearch& search, const cvnRCSearchOutcome& outcome, const RouteEndpoint& start,
                     const RouteEndpoint& destination, CRoutePath& path, cvnRCLegResult& result)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || outcome.pieces == kRCPieceFailed) {
        return false;
    }
    // The search names places in its own candidate lists; each holds its endpoint's index.
    uint32_t startIndex = 0;
    uint32_t destIndex = 0;
    if (!search.GetStartCandidate(outcome, startIndex) || !search.GetDestCandidate(outcome, destIndex)) {
        return false;
    }
    EndpointRecord from{};
    EndpointRecord to{};
    if (start.MakeRecord(from, startIndex) == 0 || destination.MakeRecord(to, destIndex) == 0) {
        return false;
    }
    cvnRCFoundRoute found;
    found.pieces = m_parts.pieces;
    found.result = &search.PieceView();
    found.chainCount = outcome.pieces;
    found.resultKind = outcome.type;
    found.direct = outcome.empty ? 1 : 0;
    PathBuilder builder(found, *m_parts.pathMap, m_router.options.restrictionOption);
    const uint32_t n = builder.Build(from, to, path) == 0 ? 0 : path.GetSegmentCount();
    if (n == 0 || n == CRoutePath::kNoList) {
        return false;
    }
    if (m_router.options.expandToBaseLevel != 0 &&
        (m_parts.expandMap == nullptr || path.ExpandAllSegments(*m_parts.expandMap) != 1)) {
        return false;
    }
    builder.GetTotals(result.length, result.time);
    result.cost = config->LengthToDistance(outcome.cost);
    result.status = 0;
    CopyDeparture(path);
    return true;
}
