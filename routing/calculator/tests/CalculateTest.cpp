// One calculation around its legs: the statuses before and after the legs, the fallback put
// back on every way out, stops with their U-turns, markers and joined legs, the attribute
// actions on the calculation's copy, and the clean-up of everything a request brought.
#include "CIniTextWriter.h"
#include "CRouteProfileTable.h"
#include "ConfigTestFixture.h"
#include "EngTimeRestrictionSwitch.h"
#include "IRouteCalculator.h"
#include "cvnRCCalculate.h"
#include "cvnRCCalculation.h"
#include "cvnRCTraceSink.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

using cvnMapTesting::CIniTextWriter;
using cvnMapTesting::IniContent;

namespace {

constexpr uint32_t kRoutableLayer = 3;
constexpr uint32_t kFootlessLayer = 4;

CRoadSegment Road(uint32_t layer, uint32_t record, uint16_t a, uint16_t b)
{
    CRoadSegment s = CRoadSegment::Empty();
    s.featureId.layerWord = static_cast<uint16_t>(layer);
    s.featureId.recordNumber = record;
    s.featureId.elementIndex = 0;
    s.endWordA = a;
    s.endWordB = b;
    s.attributes = CRoadSegment::kFilled;
    return s;
}

cvnRCEndpointCandidate On(const CRoadSegment& s, uint32_t distance = 10)
{
    cvnRCEndpointCandidate c = cvnRCEndpointCandidate::Empty();
    c.segment = s;
    c.startDistance = distance;
    c.startDistanceCopy = distance;
    c.x = s.featureId.recordNumber * 1.0;
    c.secondaryLayer = 0;
    return c;
}

RouteEndpoint Endpoint(std::vector<cvnRCEndpointCandidate> candidates, int32_t mapX = 0)
{
    RouteEndpoint e;
    for (const cvnRCEndpointCandidate& c : candidates) {
        EXPECT_EQ(e.AddCandidate(c), 1);
    }
    e.SetMapPoint(mapX, 0);
    e.SetPosition(mapX * 0.5, 0.25);
    return e;
}

class FakeMap final : public IRCCalculationMap {
public:
    bool IsLayerRoutable(uint32_t layerId) override { return layerId == kRoutableLayer; }
    double StraightKm(GeoMapPoint a, GeoMapPoint b) override { return std::abs(b.x - a.x) * 0.001; }
    void SetTileInfo(int on) override { tiles.push_back(on); }
    void SetSearchKey(const void* data, uint32_t length) override
    {
        key = data;
        keyLength = length;
    }
    int16_t BaseSpeed() override { return 100; }
    uint32_t DistanceToLength(double distance) override { return static_cast<uint32_t>(distance * 10.0 + 0.5); }
    IBlockedSetMap* BlockedMap() override { return nullptr; }
    IEndpointTimeMap* TimeMap() override { return timeMap; }
    void ReportError(int code) override { errors.push_back(code); }
    cvnRCMemoryRequest MemorySettings() override
    {
        ++memorySetUps;
        return {};
    }
    int memorySetUps = 0;

    std::vector<int> tiles;
    std::vector<int> errors;
    const void* key = nullptr;
    uint32_t keyLength = 0;
    IEndpointTimeMap* timeMap = nullptr;
};

class ClosedRoads final : public IEndpointTimeMap {
public:
    int GetTimeRestriction(const CRoadSegment&, uint8_t, const CDateTime&, uint32_t& state) override
    {
        state = 3;
        return 1;
    }
};

// Each leg runs from the start's first candidate to the destination's first, its length the
// leg's number plus one in tens; what the state looked like is recorded.
class FakeLegs final : public IRCLegCalculator {
public:
    FakeLegs(cvnRCContext& context, cvnRCRouterState& router) : m_context(context), m_router(router) {}

    cvnRCLegResult CalculateLeg(const RouteEndpoint& start, const RouteEndpoint& destination, CRoutePath& path,
                                uint32_t, const void* guide) override
    {
        if (onLeg) {
            onLeg();
        }
        Seen s;
        s.profile = m_router.options.profileIndex;
        s.ferry = m_router.profile.attributeFactors[6].values[0];
        s.setUp = m_router.setUp;
        s.departureSecond = m_context.departure != nullptr ? m_context.departure->second : -1;
        s.guide = guide;
        s.start = start;
        seen.push_back(s);
        const uint32_t i = static_cast<uint32_t>(seen.size()) - 1;
        cvnRCLegResult r;
        r.status = i < statuses.size() ? statuses[i] : 0;
        if (m_router.cancel.load() != 0) {
            r.status = 6;   // as the search reads the flag once per extraction
        }
        if (r.status != 0) {
            return r;
        }
        EXPECT_EQ(path.Allocate(2), 1);
        *path.GetSegment(0) = start.GetCandidate(0)->segment;
        *path.GetSegment(1) = destination.GetCandidate(0)->segment.Reversed();
        destination.MakeRecord(path.GetDestination(), 0);
        start.MakeRecord(path.GetStart(), 0);
        r.length = 10.0 * (i + 1);
        r.time = 1.0 * (i + 1);
        r.cost = 100.0 * (i + 1);
        r.extra = i + 7;
        return r;
    }

    struct Seen {
        uint32_t profile;
        cvnRCFraction ferry;
        uint32_t setUp;
        int32_t departureSecond;
        const void* guide;
        RouteEndpoint start;
    };
    std::vector<Seen> seen;
    std::vector<int32_t> statuses;
    std::function<void()> onLeg;

private:
    cvnRCContext& m_context;
    cvnRCRouterState& m_router;
};

class CalculateTest : public cvnConfigTesting::ConfigTest {
protected:
    void SetUp() override
    {
        ConfigTest::SetUp();
        const std::string folder = "SDMMC/calc/";
        ASSERT_TRUE(CIniTextWriter::Write(
            IniContent{{{"QUICKEST", {{"REAL_UTURN", "2"}}}, {"PEDESTRIAN", {{"REAL_UTURN", "1"}}}}},
            Host(folder + "r_modes.cfg")));
        ASSERT_TRUE(CIniTextWriter::Write(IniContent{{{"FERRY", {{"AVOID", "2/1 2/1 2/1 2/1 2/1 2/1 2/1 2/1*"}}}}},
                                          Host(folder + "avoid.cfg")));
        ASSERT_EQ(table.Load(Device(folder).c_str(), "", 3), 1);
        cvnRCProfile quickest;
        ASSERT_TRUE(table.GetProfile(kRCQuickest, quickest));
        ASSERT_EQ(quickest.available, 1);
    }

    cvnRCLegResult Run(const RouteEndpoint& start, const RouteEndpoint& destination, const cvnRCRequest* request,
                       const RouteStopList* stops = nullptr, const uint8_t* guides = nullptr, uint32_t timeFlag = 0)
    {
        cvnRCCalculation calc(context, router, table, map, legs);
        return calc.Calculate(start, destination, path, request, stops, timeFlag, guides);
    }

    CRouteProfileTable table;
    cvnRCContext context;
    cvnRCRouterState router;
    FakeMap map;
    FakeLegs legs{context, router};
    CRoutePath path;
};

TEST_F(CalculateTest, StatusesAndTheChosenProfileBackAfterEach)
{
    const RouteEndpoint near = Endpoint({On(Road(kRoutableLayer, 1, 0, 1))}, 0);
    const RouteEndpoint km3 = Endpoint({On(Road(kRoutableLayer, 2, 0, 1))}, 3000);
    const RouteEndpoint km7 = Endpoint({On(Road(kRoutableLayer, 2, 0, 1))}, 7000);
    const RouteEndpoint footless = Endpoint({On(Road(kFootlessLayer, 2, 0, 1))}, 3000);
    cvnRCDateTime when{2026, 12, 20, 8, 0, 0};
    cvnRCRequest noDeparture;
    noDeparture.trafficWanted = 1;
    cvnRCRequest timed;
    timed.departure = &when;
    timed.timeRulesWanted = 1;
    ClosedRoads closed;
    RouteEndpoint closedStart = Endpoint({On(Road(kRoutableLayer, 1, 0, 1))}, 0);
    closedStart.GetCandidate(0)->associated = Road(kRoutableLayer, 1, 0, 1);
    closedStart.GetCandidate(0)->associated.attributes |= CRoadSegment::kTimeDay;

    const struct Row {
        const char* name;
        uint32_t profile;
        const RouteEndpoint* start;
        const RouteEndpoint* destination;
        const cvnRCRequest* request;
        int32_t status;
        double values;        // length, time and cost
        int32_t legProfile;   // -1: no leg ran
    } rows[] = {
        {"traffic without departure", kRCQuickest, &near, &km3, &noDeparture, 2, -1.0, -1},
        {"footless layer", kRCPedestrian, &near, &footless, nullptr, 1, 0.0, -1},
        {"unavailable profile", kRCBike, &near, &km3, nullptr, 10, 0.0, -1},
        {"fallback past its limit", kRCPedestrian, &near, &km7, nullptr, 0, 10.0, kRCQuickest},
        {"fallback within its limit", kRCPedestrian, &near, &km3, nullptr, 0, 10.0, kRCPedestrian},
        {"blocked at departure", kRCPedestrian, &closedStart, &km7, &timed, 7, -1.0, -1},
    };
    const uint32_t saved = EngTimeRestrictionSwitch.exchange(1);
    map.timeMap = &closed;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        legs.seen.clear();
        router.options.profileIndex = row.profile;
        router.options.fallbacks[kRCPedestrian] = {5, kRCQuickest};
        router.options.fallbacks[kRCBike] = {5, kRCQuickest};
        const cvnRCLegResult r = Run(*row.start, *row.destination, row.request);
        EXPECT_EQ(r.status, row.status);
        if (row.status != 0) {
            EXPECT_EQ(r.length, row.values);
            EXPECT_EQ(r.time, row.values);
            EXPECT_EQ(r.cost, row.values);
        } else {
            EXPECT_EQ(r.length, row.values);
        }
        if (row.legProfile < 0) {
            EXPECT_TRUE(legs.seen.empty());
        } else {
            ASSERT_EQ(legs.seen.size(), 1u);
            EXPECT_EQ(legs.seen[0].profile, static_cast<uint32_t>(row.legProfile));
        }
        EXPECT_EQ(router.options.profileIndex, row.profile);
        EXPECT_EQ(router.setUp, 0u);
    }
    EngTimeRestrictionSwitch.store(saved);
}

TEST_F(CalculateTest, LegStatusesPassThroughAndASecondLegThatCannotStartFails)
{
    const RouteEndpoint a = Endpoint({On(Road(kRoutableLayer, 1, 0, 1))});
    const RouteEndpoint b = Endpoint({On(Road(kRoutableLayer, 2, 0, 1))});
    RouteStopList stops;
    RouteStop stop;
    stop.set = 1;
    stop.GetFirstEndpoint() = Endpoint({On(Road(kRoutableLayer, 5, 0, 1))});   // not where leg 0 arrives
    stop.GetSecondEndpoint() = Endpoint({On(Road(kRoutableLayer, 6, 0, 1))});   // where it arrives
    ASSERT_EQ(stops.Append(stop), 1);
    const cvnRCLegResult r = Run(a, b, nullptr, &stops);
    EXPECT_EQ(r.status, 2);
    EXPECT_DOUBLE_EQ(r.length, 10.0);   // the first leg's, summed before the stop
    EXPECT_EQ(legs.seen.size(), 1u);

    for (int32_t status : {1, 3, 4, 6, 9}) {
        legs.seen.clear();
        legs.statuses = {status};
        EXPECT_EQ(Run(a, b, nullptr).status, status);
        legs.statuses = {0, status};
        RouteStopList joined;
        RouteStop good = stop;
        good.GetFirstEndpoint() = Endpoint({On(Road(kRoutableLayer, 6, 1, 0))});
        ASSERT_EQ(joined.Append(good), 1);
        legs.seen.clear();
        EXPECT_EQ(Run(a, b, nullptr, &joined).status, status);
    }
}

TEST_F(CalculateTest, StopsJoinTheirLegsWithMarkersUTurnsAndTheDepartureMovedOn)
{
    const RouteEndpoint start = Endpoint({On(Road(kRoutableLayer, 1, 0, 1))}, 0);
    const RouteEndpoint destination = Endpoint({On(Road(kRoutableLayer, 9, 1, 0))}, 100);
    RouteStopList stops;
    for (uint32_t k = 0; k < 2; ++k) {
        RouteStop stop;
        stop.set = 1;
        stop.value = k == 0 ? 1 : 0;   // the first stop may be left by turning back
        const CRoadSegment arrival = Road(kRoutableLayer, 5 + k, 0, 1);
        stop.GetSecondEndpoint() = Endpoint({On(arrival)}, 50);
        // Leaving back the way the route came, and on along the road.
        stop.GetFirstEndpoint() = Endpoint({On(arrival, 30), On(arrival.Reversed(), 40)}, 50);
        ASSERT_EQ(stops.Append(stop), 1);
    }
    cvnRCDateTime when{2026, 12, 20, 8, 0, 0};
    cvnRCRequest request;
    request.departure = &when;
    const uint8_t guides[3 * cvnRCCalculation::kGuideLineBytes] = {};
    const cvnRCLegResult r = Run(start, destination, &request, &stops, guides, 1);
    ASSERT_EQ(r.status, 0);
    EXPECT_DOUBLE_EQ(r.length, 60.0);
    EXPECT_DOUBLE_EQ(r.time, 6.0);
    EXPECT_DOUBLE_EQ(r.cost, 600.0);
    EXPECT_EQ(r.extra, 9u);
    EXPECT_EQ(map.tiles, (std::vector<int>{1, 0}));

    ASSERT_EQ(legs.seen.size(), 3u);
    // The U-turn penalty: REAL_UTURN 2 in length units (w = 3600, then x 10).
    const uint32_t uTurn = 72000;
    EXPECT_EQ(legs.seen[1].start.GetCandidate(0)->startDistance, 30 + uTurn);
    EXPECT_EQ(legs.seen[1].start.GetCandidate(0)->startDistanceCopy, 30 + uTurn);
    EXPECT_EQ(legs.seen[1].start.GetCandidate(1)->startDistance, 40u);
    EXPECT_EQ(legs.seen[2].start.GetCandidate(0)->startDistance, 30u);   // value 0: no U-turn
    // The departure moved on by each leg's length, as seconds.
    EXPECT_EQ(legs.seen[0].departureSecond, 0);
    EXPECT_EQ(legs.seen[1].departureSecond, 10);
    EXPECT_EQ(legs.seen[2].departureSecond, 30);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(legs.seen[i].guide, guides + i * cvnRCCalculation::kGuideLineBytes);
    }

    // Leg 0: start, stop 1 (2 segments); each next leg starts back along its arrival (kept twice).
    ASSERT_EQ(path.GetSegmentCount(), 6u);
    EXPECT_EQ(path.GetSegment(0)->featureId.recordNumber, 1u);
    EXPECT_EQ(path.GetSegment(2)->featureId.recordNumber, 5u);
    EXPECT_EQ(path.GetSegment(5)->featureId.recordNumber, 9u);
    ASSERT_EQ(path.GetMarkerCount(), 2u);
    EXPECT_EQ(path.GetMarker(0).segmentIndex, 1u);
    EXPECT_EQ(path.GetMarker(1).segmentIndex, 3u);
    EXPECT_DOUBLE_EQ(path.GetMarker(0).requestedX, 25.0);
    EXPECT_DOUBLE_EQ(path.GetMarker(0).x, 5.0);   // the arrival record's projected point
    EXPECT_EQ(path.GetDestination().candidate.segment.featureId.recordNumber, 9u);
    EXPECT_EQ(context.departure, nullptr);
}

TEST_F(CalculateTest, AttributeActionChangesOnlyThatCalculationsCopy)
{
    const RouteEndpoint a = Endpoint({On(Road(kRoutableLayer, 1, 0, 1))});
    const RouteEndpoint b = Endpoint({On(Road(kRoutableLayer, 2, 0, 1))});
    context.attributeActions[6] = 0;   // "AVOID" of "FERRY"
    ASSERT_EQ(Run(a, b, nullptr).status, 0);
    context.attributeActions[6] = kRCNoAttributeAction;
    ASSERT_EQ(Run(a, b, nullptr).status, 0);
    ASSERT_EQ(legs.seen.size(), 2u);
    EXPECT_EQ(legs.seen[0].ferry, cvnRCFraction::Of(2, 1));
    EXPECT_EQ(legs.seen[1].ferry, cvnRCFraction::Of(1, 1));
    cvnRCProfile stored;
    ASSERT_TRUE(table.GetProfile(kRCQuickest, stored));
    EXPECT_EQ(stored.attributeFactors[6].values[0], cvnRCFraction::Of(1, 1));
}

class CountingSource final : public IRCTrafficSource {
public:
    void AddRef() override { ++refs; }
    void Release() override { --refs; }
    int refs = 0;
};

class PhaseCounter final : public cvnRCTraceSink {
public:
    void BeginPhase(uint32_t, uint32_t, uint32_t) override { ++begun; }
    void NodeExtracted(uint32_t, const cvnRCNode&) override {}
    void EndPhase() override {}
    cvnRCTraceSink& Text(const char*) override { return *this; }
    cvnRCTraceSink& Signed(int32_t) override { return *this; }
    cvnRCTraceSink& Unsigned(uint32_t) override { return *this; }
    cvnRCTraceSink& Index(int32_t) override { return *this; }
    cvnRCTraceSink& Short(uint16_t) override { return *this; }
    int begun = 0;
};

TEST_F(CalculateTest, CleanUpLetsGoOfTheRequestOnEveryWayOut)
{
    const RouteEndpoint a = Endpoint({On(Road(kRoutableLayer, 1, 0, 1))});
    const RouteEndpoint b = Endpoint({On(Road(kRoutableLayer, 2, 0, 1))});
    cvnRCMoveList moves;
    ASSERT_EQ(moves.AddUnique(Road(kRoutableLayer, 1, 0, 1), Road(kRoutableLayer, 2, 0, 1)), cvnRCMoveList::kAdded);
    const CRoadSegment avoidedRoad = Road(kRoutableLayer, 4, 0, 1);
    const cvnRCAvoidList avoided{&avoidedRoad, 1, {2, 0}};
    cvnRCDateTime when{2026, 12, 20, 8, 0, 0};
    const int32_t key[2] = {5, 6};
    CountingSource traffic;
    PhaseCounter trace;

    for (int32_t legStatus : {0, 6, -1}) {   // -1: the set-up fails
        SCOPED_TRACE(legStatus);
        cvnRCRequest request;
        request.forbiddenMoves = &moves;
        request.avoidedSegments = &avoided;
        request.avoidedCount = 1;
        request.departure = legStatus == -1 ? nullptr : &when;
        request.trafficWanted = 1;
        request.trafficSource = &traffic;
        request.traceSink = &trace;
        request.searchKey = key;
        request.searchKeyLength = 2;
        request.reserved = 3;
        legs.statuses = {legStatus == -1 ? 0 : legStatus};
        legs.seen.clear();
        map.errors.clear();
        const cvnRCLegResult r = Run(a, b, &request);
        EXPECT_EQ(r.status, legStatus == -1 ? 2 : legStatus);
        EXPECT_EQ(legs.seen.size(), legStatus == -1 ? 0u : 1u);
        if (!legs.seen.empty()) {
            EXPECT_EQ(legs.seen[0].setUp, 1u);
        }
        EXPECT_EQ(map.errors, (std::vector<int>{cvnRCCalculation::kBlockedSetErrorCode}));   // goes on
        EXPECT_EQ(traffic.refs, 0);
        EXPECT_EQ(context.departure, nullptr);
        EXPECT_EQ(context.trafficSource, nullptr);
        EXPECT_EQ(context.trafficWanted, 0u);
        EXPECT_EQ(router.forbiddenMoves, nullptr);
        EXPECT_EQ(router.traceSink, nullptr);
        EXPECT_EQ(router.requestWord, 0u);
        EXPECT_EQ(router.setUp, 0u);
        EXPECT_TRUE(router.blocked.Empty());
        EXPECT_EQ(map.key, nullptr);
        EXPECT_EQ(map.keyLength, 0u);
    }
    EXPECT_EQ(trace.begun, 3);
    EXPECT_EQ(map.memorySetUps, 3);
}

TEST_F(CalculateTest, SimpleCalculationStatuses)
{
    const RouteEndpoint a = Endpoint({On(Road(kRoutableLayer, 1, 0, 1))});
    const RouteEndpoint b = Endpoint({On(Road(kRoutableLayer, 2, 0, 1))});
    cvnRCCalculation calc(context, router, table, map, legs);
    cvnRCLegResult r = calc.CalculateSimple(a, b, path, nullptr, 1);
    EXPECT_EQ(r.status, 1);
    EXPECT_DOUBLE_EQ(r.length, 10.0);
    EXPECT_EQ(path.GetSegmentCount(), 2u);
    EXPECT_EQ(map.tiles, (std::vector<int>{1, 0}));

    // The next leg goes on from the route's last segment: it starts back along it.
    const RouteEndpoint back = Endpoint({On(Road(kRoutableLayer, 2, 0, 1))});
    r = calc.CalculateSimple(back, a, path, nullptr, 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(path.GetSegmentCount(), 4u);

    // A leg that cannot be joined, a failed leg, a failed set-up.
    r = calc.CalculateSimple(Endpoint({On(Road(kRoutableLayer, 8, 0, 1))}), b, path, nullptr, 0);
    EXPECT_EQ(r.status, 0);
    legs.statuses = {0, 0, 0, 4};
    EXPECT_EQ(calc.CalculateSimple(a, b, path, nullptr, 0).status, 2);
    cvnRCRequest noDeparture;
    noDeparture.timeRulesWanted = 1;
    r = calc.CalculateSimple(a, b, path, &noDeparture, 0);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.length, -1.0);
    EXPECT_EQ(router.setUp, 0u);
}

TEST_F(CalculateTest, CalculatorInterfaceCopiesTheResultAndKeepsTheOptions)
{
    cvnRCCalculator calculator(context, router, table, map, legs);
    const RouteEndpoint near = Endpoint({On(Road(kRoutableLayer, 1, 0, 1))}, 0);
    const RouteEndpoint km7 = Endpoint({On(Road(kRoutableLayer, 2, 0, 1))}, 7000);

    cvnRCRouteOptions options;
    options.profileIndex = kRCPedestrian;
    options.fallbacks[kRCPedestrian] = {5, kRCQuickest};
    options.expandToBaseLevel = 1;
    calculator.SetOptions(options);
    calculator.SetAttributeAction(6, 0);
    calculator.SetAttributeAction(7, 0);   // no such attribute
    calculator.SetAttributeAction(5, 5);   // no such action
    EXPECT_EQ(calculator.GetAttributeAction(6), 0u);
    EXPECT_EQ(calculator.GetAttributeAction(5), kRCNoAction);
    EXPECT_EQ(calculator.GetAttributeAction(7), kRCNoAction);

    const cvnRCRouteRequest bare;   // no departure, listener or adjuster
    cvnRCCalcResult result;
    calculator.Calculate(result, near, km7, path, &bare, nullptr, 0x100, nullptr);
    EXPECT_EQ(result.status, 0);
    EXPECT_DOUBLE_EQ(result.length, 10.0);
    EXPECT_DOUBLE_EQ(result.time, 1.0);
    EXPECT_DOUBLE_EQ(result.cost, 100.0);
    EXPECT_TRUE(map.tiles.empty());   // only the time flag's low byte counts
    ASSERT_EQ(legs.seen.size(), 1u);
    EXPECT_EQ(legs.seen[0].profile, kRCQuickest);
    EXPECT_EQ(legs.seen[0].ferry, cvnRCFraction::Of(2, 1));
    EXPECT_EQ(legs.seen[0].departureSecond, -1);
    EXPECT_EQ(calculator.Request().departure, nullptr);
    EXPECT_EQ(calculator.Request().progressObserver, nullptr);
    EXPECT_EQ(calculator.Request().costAdjuster, nullptr);
    cvnRCRouteOptions after;
    calculator.GetOptions(after);
    EXPECT_EQ(after.profileIndex, kRCPedestrian);
    EXPECT_EQ(after.expandToBaseLevel, 1);

    // An unavailable profile: 10 with three zeros, the options as they were.
    options.profileIndex = kRCBike;
    calculator.SetOptions(options);
    calculator.Calculate(result, near, km7, path, &bare, nullptr, 0, nullptr);
    EXPECT_EQ(result.status, 10);
    EXPECT_EQ(result.length, 0.0);
    EXPECT_EQ(result.time, 0.0);
    EXPECT_EQ(result.cost, 0.0);
    calculator.GetOptions(after);
    EXPECT_EQ(after.profileIndex, kRCBike);

    path.Clear();
    calculator.CalculateSimple(result, near, km7, path, nullptr, 0);
    EXPECT_EQ(result.status, 1);
    EXPECT_DOUBLE_EQ(result.cost, 200.0);

    uint32_t counters[kRCStatisticsWords] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    context.AddStatistics(counters);
    uint32_t stats[9] = {};
    calculator.GetStatistics(stats);
    EXPECT_EQ(stats[0], 1u);
    EXPECT_EQ(stats[8], 9u);
}

TEST_F(CalculateTest, CancelFromAnotherThreadEndsTheCalculationWithSix)
{
    cvnRCCalculator calculator(context, router, table, map, legs);
    legs.onLeg = [&calculator] {
        std::thread other([&calculator] { calculator.GetCancelHandle().Cancel(); });
        other.join();
    };
    const RouteEndpoint a = Endpoint({On(Road(kRoutableLayer, 1, 0, 1))});
    const RouteEndpoint b = Endpoint({On(Road(kRoutableLayer, 2, 0, 1))});
    cvnRCCalcResult result;
    calculator.Calculate(result, a, b, path, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(result.status, 6);
    EXPECT_EQ(router.cancel.load(), 1u);
}

}  // namespace
