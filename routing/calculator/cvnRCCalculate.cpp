#include "cvnRCCalculate.h"

#include "CDateTime.h"
#include "CRouteProfileTable.h"
#include "cvnRCCalculation.h"
#include "cvnRCTraceSink.h"

#include <cstring>
#include <memory>

namespace {

uint32_t LengthOf(double distance, const void* map)
{
    return static_cast<IRCCalculationMap*>(const_cast<void*>(map))->DistanceToLength(distance);
}

CDateTime ToDateTime(const cvnRCDateTime& t)
{
    const auto u = [](int32_t v) { return v < 0 ? 0u : static_cast<uint32_t>(v); };
    return CDateTime(u(t.year), u(t.month), u(t.day), u(t.hour), u(t.minute), u(t.second));
}

// The clean-up as a scope: every way out of a calculation lets go of the request.
class ResetOnExit {
public:
    explicit ResetOnExit(cvnRCCalculation& c) : m_c(c) {}
    ~ResetOnExit() { m_c.Reset(); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    cvnRCCalculation& m_c;
};

// Tile information on for the legs, off after them on every way out.
class TileInfoOn {
public:
    TileInfoOn(IRCCalculationMap& map, uint32_t timeFlag) : m_map(map), m_on((timeFlag & 0xFFu) != 0)
    {
        if (m_on) {
            m_map.SetTileInfo(1);
        }
    }
    ~TileInfoOn()
    {
        if (m_on) {
            m_map.SetTileInfo(0);
        }
    }
    TileInfoOn(const TileInfoOn&) = delete;
    TileInfoOn& operator=(const TileInfoOn&) = delete;

private:
    IRCCalculationMap& m_map;
    bool m_on;
};

cvnRCLegResult Status(int32_t status, double value)
{
    cvnRCLegResult r;
    r.length = r.time = r.cost = value;
    r.status = status;
    return r;
}

}  // namespace

int cvnRCCalculation::SetUp(const cvnRCRequest* request)
{
    if (!m_profiles.GetProfile(m_router.options.profileIndex, m_base)) {
        m_base = cvnRCProfile{};
    }
    m_router.profile = m_base;
    // The actions change this calculation's copy, never the table's profile.
    cvnRC_ApplyAttributeActions(m_base, m_context.attributeActions, m_profiles, m_router.profile);
    // A failed allocator leaves the search to the engine pool; it is not the request's fault.
    m_router.memory.SetupAllocator(m_map.MemorySettings());

    m_router.costAdjuster = nullptr;
    m_router.traceSink = nullptr;
    m_router.forbiddenMoves = nullptr;
    m_router.requestWord = 0;
    m_context.progressObserver = nullptr;
    m_context.departure.reset();
    m_context.trafficWanted = 0;
    m_context.timeRulesWanted = 0;
    m_context.trafficSource = nullptr;
    m_context.timeSkipListener = nullptr;
    m_router.blocked.Clear();
    if (request != nullptr) {
        m_router.costAdjuster = request->costAdjuster;
        m_router.forbiddenMoves = request->forbiddenMoves;
        m_router.requestWord = request->reserved;
        m_context.progressObserver = request->progressObserver;
        if (request->departure != nullptr) {
            m_context.departure = std::make_unique<cvnRCDateTime>(*request->departure);
        }
        m_context.trafficWanted = request->trafficWanted;
        m_context.timeRulesWanted = request->timeRulesWanted;
        if (request->trafficWanted != 0 && request->trafficSource != nullptr) {
            m_context.trafficSource = request->trafficSource;
            m_context.trafficSource->AddRef();
        }
        m_context.timeSkipListener = request->timeSkipListener;
        const uint32_t moves = request->forbiddenMoves != nullptr ? request->forbiddenMoves->Count() : 0;
        if (request->avoidedCount != 0 || request->timeAreaCount != 0 || moves != 0) {
            const CRoadSegment* turns = moves != 0 ? &request->forbiddenMoves->At(0).from : nullptr;
            IBlockedSetMap* blockedMap = m_map.BlockedMap();
            const int built = blockedMap != nullptr &&
                              m_router.blocked.Rebuild(*blockedMap, request->avoidedSegments, request->avoidedCount,
                                                       static_cast<const cvnRCAreaList*>(request->timeAreas),
                                                       request->timeAreaCount, turns, moves * 2) == 1;
            if (!built) {
                m_router.blocked.Clear();
                m_map.ReportError(kBlockedSetErrorCode);
            }
        }
        m_router.traceSink = request->traceSink;
        if (m_router.traceSink != nullptr) {
            m_router.traceSink->BeginPhase(0, 0, 0);   // the set-up's own call gives no phase
        }
    }
    m_map.SetSearchKey(request != nullptr ? request->searchKey : nullptr,
                       request != nullptr && request->searchKey != nullptr ? request->searchKeyLength : 0);

    cvnRC_ConvertPenalties(m_router.profile, m_router.options.profileIndex, m_map.BaseSpeed(), &LengthOf, &m_map,
                           m_router.penalties);
    m_router.RefreshPenaltyView();
    m_router.setUp = 1;
    m_context.ClearStatistics();
    if ((m_context.trafficWanted != 0 || m_context.timeRulesWanted != 0) && m_context.departure == nullptr) {
        return 0;
    }
    return 1;
}

void cvnRCCalculation::Reset()
{
    m_router.costAdjuster = nullptr;
    m_router.traceSink = nullptr;
    m_router.forbiddenMoves = nullptr;
    m_router.requestWord = 0;
    m_context.progressObserver = nullptr;
    m_context.timeSkipListener = nullptr;
    m_router.setUp = 0;
    m_router.blocked.Clear();
    m_context.departure.reset();
    m_context.trafficWanted = 0;
    m_context.timeRulesWanted = 0;
    if (m_context.trafficSource != nullptr) {
        m_context.trafficSource->Release();
        m_context.trafficSource = nullptr;
    }
    m_map.SetSearchKey(nullptr, 0);
}

bool cvnRCCalculation::Blocked(const RouteEndpoint& start, const RouteEndpoint& destination,
                               const RouteStopList* stops, const cvnRCRequest* request)
{
    if (request == nullptr || request->departure == nullptr || request->timeRulesWanted == 0) {
        return false;
    }
    IEndpointTimeMap* timeMap = m_map.TimeMap();
    if (timeMap == nullptr) {
        return false;
    }
    EndpointTimeCheck check(*timeMap, start, destination, ToDateTime(*request->departure), stops, m_router.options);
    return check.IsBlocked() == 1;
}

cvnRCLegResult cvnRCCalculation::Calculate(const RouteEndpoint& start, const RouteEndpoint& destination,
                                           CRoutePath& path, const cvnRCRequest* request, const RouteStopList* stops,
                                           uint32_t timeFlag, const uint8_t* guideLines)
{
    // The fallback lasts this calculation: every return below puts the chosen profile back.
    cvnRCProfileFallbackGuard fallback(m_router.options);
    const uint32_t chosen = m_router.options.profileIndex;
    cvnRCProfile selected;
    if (!m_profiles.GetProfile(chosen, selected) || selected.available == 0) {
        return Status(kRCProfileUnavailable, 0.0);
    }
    if (m_router.options.fallbacks[chosen].distanceLimitKm != -1) {
        fallback.Apply(m_map.StraightKm({start.GetMapX(), start.GetMapY()},
                                        {destination.GetMapX(), destination.GetMapY()}));
    }
    if (m_router.options.profileIndex == kRCPedestrian &&
        (!m_map.IsLayerRoutable(start.GetLayerId()) || !m_map.IsLayerRoutable(destination.GetLayerId()))) {
        return Status(kRCNoRoute, 0.0);
    }
    // The stop list check accepts every list.
    if (Blocked(start, destination, stops, request)) {
        return Status(kRCEndpointBlocked, -1.0);
    }
    ResetOnExit cleanUp(*this);
    if (SetUp(request) != 1) {
        return Status(kRCFailed, -1.0);
    }
    TileInfoOn tiles(m_map, timeFlag);
    return Legs(start, destination, path, stops, timeFlag, guideLines);
}

cvnRCLegResult cvnRCCalculation::Legs(const RouteEndpoint& start, const RouteEndpoint& destination, CRoutePath& path,
                                      const RouteStopList* stops, uint32_t timeFlag, const uint8_t* guideLines)
{
    path.Clear();
    const uint32_t n = stops != nullptr ? stops->GetCount() : 0;
    std::unique_ptr<CRoutePath> legPath;
    if (n != 0) {
        legPath = std::make_unique<CRoutePath>();
    }
    // Every way out of the legs gives the sums so far with its status.
    cvnRCLegResult total = Status(kRCRouteFound, 0.0);
    const uint8_t* guide = guideLines;
    for (uint32_t i = 0; i <= n; ++i) {
        const RouteEndpoint& to = i < n ? stops->GetAt(i).GetSecondEndpoint() : destination;
        cvnRCLegResult leg;
        if (i == 0) {
            leg = m_leg.CalculateLeg(start, to, path, timeFlag, guide);
        } else {
            const RouteStop& stop = stops->GetAt(i - 1);
            RouteEndpoint from;
            if (!cvnRC_LegStartFromStop(stop.GetFirstEndpoint(), path, stop.value == 1,
                                        m_router.penalties[kRCRealUTurn], from)) {
                total.status = kRCFailed;
                return total;
            }
            ViaMarker marker;
            marker.requestedX = stop.GetFirstEndpoint().GetX();
            marker.requestedY = stop.GetFirstEndpoint().GetY();
            const uint32_t count = path.GetSegmentCount();
            marker.segmentIndex = count == CRoutePath::kNoList || count == 0 ? 0 : count - 1;
            static_assert(offsetof(cvnRCEndpointCandidate, associated) - offsetof(cvnRCEndpointCandidate, x) ==
                          sizeof(ViaMarker) - offsetof(ViaMarker, x));
            std::memcpy(&marker.x, &path.GetDestination().candidate.x, sizeof(ViaMarker) - offsetof(ViaMarker, x));
            if (path.AddMarker(marker) != 1) {
                total.status = kRCFailed;
                return total;
            }
            legPath->Clear();
            leg = m_leg.CalculateLeg(from, to, *legPath, timeFlag, guide);
        }
        if (leg.status != kRCRouteFound) {
            if (n == 0) {
                return leg;
            }
            total.status = leg.status;
            return total;
        }
        if (i > 0 && path.Append(*legPath, 0) != 1) {
            total.status = kRCFailed;
            return total;
        }
        if (n != 0 && m_context.departure != nullptr) {
            CDateTime next = ToDateTime(*m_context.departure);
            next.AddSeconds(static_cast<int32_t>(leg.length));
            *m_context.departure = {static_cast<int32_t>(next.year), static_cast<int32_t>(next.month),
                                    static_cast<int32_t>(next.day), static_cast<int32_t>(next.hour),
                                    static_cast<int32_t>(next.minute), static_cast<int32_t>(next.second)};
        }
        total.length += leg.length;
        total.time += leg.time;
        total.cost += leg.cost;
        total.extra = leg.extra;
        if (guide != nullptr) {
            guide += kGuideLineBytes;
        }
    }
    return total;
}

cvnRCLegResult cvnRCCalculation::CalculateSimple(const RouteEndpoint& start, const RouteEndpoint& destination,
                                                 CRoutePath& path, const cvnRCRequest* request, uint32_t timeFlag)
{
    cvnRCLegResult result = Status(0, -1.0);
    if (Blocked(start, destination, nullptr, request)) {
        result.status = 3;
        return result;
    }
    ResetOnExit cleanUp(*this);
    if (SetUp(request) != 1) {
        return result;
    }
    TileInfoOn tiles(m_map, timeFlag);
    CRoutePath leg;
    const cvnRCLegResult r = m_leg.CalculateLeg(start, destination, leg, timeFlag, nullptr);
    if (r.status != kRCRouteFound) {
        result.status = 2;
        return result;
    }
    const uint32_t count = path.GetSegmentCount();
    // An empty route takes the leg whole; otherwise the leg goes on from the route's last segment.
    const int joined = count == CRoutePath::kNoList || count == 0 ? ((path = leg), 1) : path.Append(leg, 0);
    if (joined != 1) {
        return result;
    }
    result = r;
    result.status = 1;
    return result;
}
