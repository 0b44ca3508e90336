// Road routes as the application asks for them (the calculation manager's preview over the
// routing service and the real calculator) on a seeded town of a few hundred fixture roads,
// against Dijkstra over the same road network: every reachable pair routed and no pair to the
// island, no forbidden turn, no one-way road against its way, the length in metres that of the
// path's geometry, the cost at the optimum, and a maneuver list whose turns agree with the path.
#include "CFixtureRoutingMap.h"
#include "CFixtureSegmentGeometry.h"
#include "CMapSessions.h"
#include "CRouteProfileTable.h"
#include "CalculatorRoutingService.h"
#include "EndpointHandles.h"
#include "EndpointSearch.h"
#include "EnginePoolTest.h"
#include "GridHierarchy.h"
#include "GuidanceRecorder.h"
#include "RoadTownNetwork.h"
#include "MapRouteLayers.h"
#include "ProviderTestBus.h"
#include "RouteCalculationDoubles.h"
#include "RouteGuidanceComponent.h"
#include "RouteObjects.h"
#include "SessionRoutePathMap.h"
#include "SettingsStoreFixture.h"
#include "cvnCRouteCalculationManager.h"
#include "cvnManeuverGenerator.h"
#include "cvnPVTData.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

using namespace routetest;
using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureRoutingMap;
using cvnMapTesting::CFixtureSegmentGeometry;
using roadtown::Reference;
using roadtown::Pair;
using roadtown::Town;
using RouteManager::IRoutePtr;

namespace {

using roadtown::TownMapSource;

constexpr double kDeg = CFixtureSegmentGeometry::kDegreesPerUnit;
constexpr double kMetresPerUnit = CFixtureSegmentGeometry::kKilometresPerUnit * 1000.0;
// The fixture stores lengths at 1.1 m per unit, about 1.1 % short of the shape's metres.
constexpr double kFixtureLengthError = 0.015;

double Metres(double ax, double ay, double bx, double by)
{
    return std::hypot(bx - ax, by - ay) / kDeg * kMetresPerUnit;
}

double ShapeMetres(const CFixtureRoadNetwork::Feature& f, uint32_t a, uint32_t b)
{
    double m = 0.0;
    for (uint32_t i = std::min(a, b); i < std::max(a, b); ++i)
        m += Metres(f.points[i].x * kDeg, f.points[i].y * kDeg, f.points[i + 1].x * kDeg, f.points[i + 1].y * kDeg);
    return m;
}

// The compass heading, degrees clockwise from north, of a segment's end B seen from its end A.
double Heading(const CRoadSegment& s)
{
    const double dx = CRoadSegment::Coordinate(s.endBx) - CRoadSegment::Coordinate(s.endAx);
    const double dy = CRoadSegment::Coordinate(s.endBy) - CRoadSegment::Coordinate(s.endAy);
    return std::atan2(dx, dy) * 180.0 / M_PI;
}

// The turn from one heading onto the next, -180 to 180, right positive.
double TurnDegrees(double from, double to)
{
    double d = std::fmod(to - from + 540.0, 360.0) - 180.0;
    return d;
}

class RoadTownRoutes : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        town.Draw(map.fixture, map.geometry);
        ASSERT_TRUE(map.Open());
        session = CMapSetSessions::GetDefaultSession(map.node);
        ASSERT_NE(session, nullptr);
        // Both fronts at the one level, no maneuver penalties and the straight-line estimate
        // weighted 0: on the fixture's metre-sized map units that estimate (cos-lat weighted
        // map units) overstates the moves' costs, and only without it is the search exact. The
        // same for the distance profile.
        table.Load("/nonexistent/", "", 1);
        cvnRCProfile exact = grid_hierarchy::ExactProfile(1);
        for (cvnRCIteration& it : exact.classes[0].iterations)
            it.weights = {cvnRCFraction::Of(0, 1)};
        exact.available = 1;
        ASSERT_EQ(table.StoreProfile(kRCQuickest, exact), 1);
        ASSERT_EQ(table.StoreProfile(kRCShortest, exact), 1);
        endpoints = SessionRoutePathMap::ForMap(map.node);
        ASSERT_NE(endpoints, nullptr);
        search = CreateEndpointSearchService(endpoints->GetEndpointSearchMap());
        ASSERT_NE(search, nullptr);
        RouteObjects::SetCurrentPositionSource([this] { return here; });
    }
    void TearDown() override
    {
        RouteCalculation::InstallRoutingService(nullptr);
        service.reset();
        RouteObjects::SetCurrentPositionSource(nullptr);
        search.reset();
        endpoints.reset();
        map.Close();
        EnginePoolTest::TearDown();
    }
    void StartService()
    {
        service = std::make_unique<RouteCalculation::CalculatorRoutingService>(
            std::make_unique<TownMapSource>(map.node), &table);
        RouteCalculation::InstallRoutingService(service.get());
    }
    RouteEndpoint Find(GeoPoint position, int destination)
    {
        RouteEndpoint e;
        EXPECT_EQ(search->FindByPosition(position, destination, EndpointSearcher::kNearestOnly, e, nullptr), 0);
        return e;
    }
    // The candidates' segments in the way they are driven with what of them is driven.
    static std::vector<std::pair<CRoadSegment, uint64_t>> Shares(const Reference& r, const RouteEndpoint& e,
                                                                 bool destination)
    {
        std::vector<std::pair<CRoadSegment, uint64_t>> shares;
        for (uint32_t i = 0; i < e.GetCandidateCount(); ++i) {
            const cvnRCEndpointCandidate& c = *e.GetCandidate(i);
            const CRoadSegment driven = destination ? c.segment.Reversed() : c.segment;
            shares.push_back({driven, r.Share(driven, c.startDistanceCopy)});
        }
        return shares;
    }

    Town town{roadtown::kSeed};
    CFixtureRoutingMap map;
    CDefaultSession* session = nullptr;
    CRouteProfileTable table;
    std::unique_ptr<SessionRoutePathMap> endpoints;
    std::unique_ptr<IEndpointSearchService> search;
    RouteManager::RoutePosition here;
    std::unique_ptr<RouteCalculation::CalculatorRoutingService> service;
};

// The network's cost rule tells the two road classes apart: the faster class costs less a metre.
TEST_F(RoadTownRoutes, TheFasterClassCostsLessAMetre)
{
    cvnRCNetworkSuccessors moves(*session->GetRoadNetwork());
    double perUnit[8] = {};
    for (const auto& f : town.features) {
        const CRoadSegment s = CFixtureSegmentGeometry::Segment(f, 0);
        cvnRCSuccessor move;
        bool travelled = false;
        ASSERT_TRUE(moves.MakeMove(roadtown::OneWayRecord(f.record) ? s.Reversed() : s, move, travelled));
        ASSERT_TRUE(travelled);
        perUnit[roadtown::CategoryOf(f.record)] = double(move.costWord) / move.Length();
    }
    ASSERT_GT(perUnit[roadtown::kFastCategory], 0.0);
    EXPECT_LT(perUnit[roadtown::kFastCategory], perUnit[roadtown::kSlowCategory] * 0.5);
}

// The maneuver generator over the map's own session, as positioning runs it: the town's roads
// are unnamed, which is no failure, so the road under a fix has its (empty) name and the walk
// along it finds the junction ahead, named after the unnamed roads there.
TEST_F(RoadTownRoutes, TheGeneratorWalksTheTownsUnnamedRoads)
{
    cvnManeuverGenerator generator(session, nullptr);
    ASSERT_TRUE(generator.IsValid());
    int walked = 0;
    for (const auto& f : town.features) {
        if (town.island.count(f.record) != 0 || f.points.size() < 3 || walked >= 20)
            continue;
        SCOPED_TRACE(f.record);
        const CRoadSegment s = CFixtureSegmentGeometry::Segment(f, 0);
        cvnMMResult_t match;
        match.state = cvnMMResult_t::kMatched;
        match.segment = s;
        match.matchedLongitude = static_cast<int32_t>(std::lround(f.points[0].x * kDeg * 1e6));
        match.matchedLatitude = static_cast<int32_t>(std::lround(f.points[0].y * kDeg * 1e6));
        match.distanceToEnd = static_cast<int32_t>(ShapeMetres(f, 0, 1));
        generator.ForgetPosition();
        ASSERT_EQ(generator.ProcessMatch(&match), 0);
        char16_t text[80] = {u'x'};
        EXPECT_EQ(generator.GetManeuverText(text), 0);
        EXPECT_EQ(text[0], u'\0');
        cvnManeuver ahead(80);
        ASSERT_EQ(generator.GetCurrentManeuver(ahead), 0);
        EXPECT_TRUE(ahead.segment.IsFilled()) << "no junction ahead";
        EXPECT_EQ(std::u16string(ahead.Text()), u"Unnamed");
        EXPECT_EQ(generator.IsOnFreeway(), 0);
        ++walked;
    }
    EXPECT_EQ(walked, 20);
}

// Every pair through the calculation manager with the quickest and the shortest profile, and
// once more with the quickest guided by its straight-line estimate (whose search passes other
// junctions); the island's pairs fail, the others are checked against Dijkstra over the network.
TEST_F(RoadTownRoutes, EveryReachablePairIsRoutedLegallyAtTheOptimum)
{
    const std::vector<Pair> pairs = roadtown::MakePairs(town);
    StartService();
    const struct Pass {
        const char* name;
        int routing;     // the vehicle routing setting: 0 quickest, 1 shortest
        bool estimate;   // the straight-line estimate weighted 1: no cost bound holds then
    } passes[] = {{"quickest", 0, false}, {"shortest", 1, false}, {"quickest with the estimate", 0, true}};
    for (const Pass& pass : passes) {
        SCOPED_TRACE(pass.name);
        const int routing = pass.routing;
        const bool byLength = routing == 1;
        cvnRCProfile profile = grid_hierarchy::ExactProfile(1);
        if (!pass.estimate) {
            for (cvnRCIteration& it : profile.classes[0].iterations)
                it.weights = {cvnRCFraction::Of(0, 1)};
        }
        profile.available = 1;
        ASSERT_EQ(table.StoreProfile(routing == 0 ? kRCQuickest : kRCShortest, profile), 1);
        // Not subscribed to the settings store: its notices would set the routing back.
        cvnCRouteCalculationManager calc;
        QSignalSpy failed(&calc, &cvnCRouteCalculationManager::RouteCalculationFailed);
        calc.OnVehicleRoutingChanged(routing);
        Reference legal(town, *session->GetRoadNetwork(), byLength, true);
        Reference open(town, *session->GetRoadNetwork(), byLength, false);
        int routed = 0;
        for (size_t p = 0; p < pairs.size(); ++p) {
            SCOPED_TRACE(p);
            const Pair& pair = pairs[p];
            const RouteEndpoint start = Find(pair.from, 0);
            const RouteEndpoint destination = Find(pair.to, 1);
            ASSERT_GT(start.GetCandidateCount(), 0u);
            ASSERT_GT(destination.GetCandidateCount(), 0u);
            const uint64_t optimum = legal.Optimum(Shares(legal, start, false), Shares(legal, destination, true));
            const uint64_t unrestricted =
                open.Optimum(Shares(open, start, false), Shares(open, destination, true));
            EXPECT_EQ(optimum == UINT64_MAX, pair.island);

            here = {pair.from.x, pair.from.y, 400.0};
            calc.OnRoutingMethodChanged(3);
            failed.clear();
            calc.OnPreviewRoute(IRoutePtr(new ListRoute(RouteManager::kGotoRoute, {Point(pair.to.y, pair.to.x, "To")}, 0)));
            ASSERT_TRUE(settingstest::ProcessUntil([&] { return calc.PreviewStatus() == 15 || failed.count() > 0; }));
            const cvnATCHelper::Triple* triple = failed.count() > 0 ? nullptr : calc.FindRequestData(0, 0);
            if (optimum == UINT64_MAX) {
                EXPECT_EQ(triple, nullptr) << "a route where none exists";
                continue;
            }
            ASSERT_NE(triple, nullptr) << "no route where Dijkstra finds one";
            ++routed;
            const auto* lists = dynamic_cast<const RouteCalculation::PathLists*>(triple->paths.Get());
            const auto* data = dynamic_cast<const RouteCalculation::RouteData*>(triple->route.Get());
            ASSERT_NE(lists, nullptr);
            ASSERT_NE(data, nullptr);
            const CRoutePath& path = lists->Calculated();
            const uint32_t n = path.GetSegmentCount();
            ASSERT_GE(n, 1u);
            ASSERT_NE(n, CRoutePath::kNoList);

            // The way it is driven: gapless, legal, with the two candidates' shares.
            const cvnRCEndpointCandidate* first = nullptr;
            const cvnRCEndpointCandidate* last = nullptr;
            for (uint32_t i = 0; i < start.GetCandidateCount(); ++i) {
                if (path.GetSegment(0)->SameSegment(start.GetCandidate(i)->segment) == CRoadSegment::kSameDirection)
                    first = start.GetCandidate(i);
            }
            for (uint32_t i = 0; i < destination.GetCandidateCount(); ++i) {
                if (path.GetSegment(n - 1)->SameSegment(destination.GetCandidate(i)->segment) == CRoadSegment::kReversed)
                    last = destination.GetCandidate(i);
            }
            ASSERT_NE(first, nullptr);
            ASSERT_NE(last, nullptr);
            uint64_t cost = legal.Share(first->segment, first->startDistanceCopy) +
                            legal.Share(last->segment.Reversed(), last->startDistanceCopy);
            double metres = 0.0;
            for (uint32_t i = 0; i < n; ++i) {
                const CRoadSegment& s = *path.GetSegment(i);
                const CFixtureRoadNetwork::Feature* f = town.Find(s.featureId.recordNumber);
                ASSERT_NE(f, nullptr);
                EXPECT_FALSE(roadtown::OneWayRecord(f->record) && s.PointIndexA() < s.PointIndexB())
                    << "one-way road " << f->record << " driven against its way";
                if (i > 0) {
                    const CRoadSegment& before = *path.GetSegment(i - 1);
                    ASSERT_TRUE(before.endBx >> 1 == s.endAx >> 1 && before.endBy >> 1 == s.endAy >> 1)
                        << "gap before " << i;
                    EXPECT_EQ(town.forbidden.count({roadtown::KeyOf(before), roadtown::KeyOf(s)}), 0u)
                        << "forbidden turn from " << before.featureId.recordNumber << " onto " << f->record;
                }
                if (n == 1) {
                    // Start and destination on one segment, one shape edge: the stretch between them.
                    metres += Metres(first->x, first->y, last->x, last->y);
                } else if (i == 0) {
                    metres += Metres(first->x, first->y, (s.endBx >> 1) * kDeg, (s.endBy >> 1) * kDeg);
                } else if (i + 1 == n) {
                    metres += Metres((s.endAx >> 1) * kDeg, (s.endAy >> 1) * kDeg, last->x, last->y);
                } else {
                    metres += ShapeMetres(*f, s.PointIndexA(), s.PointIndexB());
                    const uint64_t whole = legal.Cost(s);
                    ASSERT_NE(whole, UINT64_MAX) << i;
                    cost += whole;
                }
            }
            if (n > 1 && !pass.estimate) {
                // The distance profile's endpoint shares are measured here from their time shares.
                const double bound = byLength ? 1.05 : 1.02;
                EXPECT_LE(double(cost), double(optimum) * bound + 1.0) << "dearer than the optimum";
                EXPECT_GE(cost + 1, unrestricted) << "cheaper than any way over the network";
            }
            // The map measures whole decimetres a unit (1.1 m here, 1.1 % short of the shape's
            // metres): at 1 % of its own measure, and within the fixture's length error of the shape.
            const double stored = metres * map.config.cosLat.decimetresPerUnit * 0.1 / kMetresPerUnit;
            EXPECT_NEAR(data->DistanceMetres(), stored, stored * 0.01 + 1.0);
            EXPECT_NEAR(lists->Length(), stored, stored * 0.01 + 1.0);
            EXPECT_NEAR(data->DistanceMetres(), metres, metres * kFixtureLengthError + 1.0);

            // The maneuvers: each starts a segment of the path, in order, and turns the way the
            // path turns at its junction.
            const auto* maneuvers = triple->maneuvers.Get();
            if (maneuvers == nullptr || maneuvers->Maneuvers().empty()) {
                ADD_FAILURE() << "no maneuver list";
                continue;
            }
            const auto* entries = dynamic_cast<const RouteCalculation::ManeuverList*>(maneuvers);
            ASSERT_NE(entries, nullptr);
            ASSERT_EQ(entries->Entries().size(), maneuvers->Maneuvers().size());
            // The arrival closes the list and lies on the last segment, with the turn onto it.
            EXPECT_EQ(entries->Entries().back().type, RouteCalculation::kManeuverArrival);
            EXPECT_EQ(entries->Entries().back().segment, n - 1);
            uint32_t previous = 0;
            for (size_t k = 0; k < maneuvers->Maneuvers().size(); ++k) {
                const RoadRouteManeuver& m = maneuvers->Maneuvers()[k];
                ASSERT_LT(m.firstSegment, n);
                ASSERT_LE(m.firstSegment, m.lastSegment);
                ASSERT_LT(m.lastSegment, n);
                EXPECT_GE(m.firstSegment, previous);
                previous = m.firstSegment;
                // The arrival is where the destination lies, not a junction.
                if (m.firstSegment == 0 || entries->Entries()[k].type == RouteCalculation::kManeuverArrival)
                    continue;
                // A maneuver inside the path lies where the road turns or meets others.
                const double turn = TurnDegrees(Heading(*path.GetSegment(m.firstSegment - 1)),
                                                Heading(*path.GetSegment(m.firstSegment)));
                const CRoadSegment& at = *path.GetSegment(m.firstSegment);
                const bool sameRoad =
                    path.GetSegment(m.firstSegment - 1)->featureId.recordNumber == at.featureId.recordNumber;
                EXPECT_TRUE(!sameRoad || std::fabs(turn) > 20.0)
                    << "maneuver at a bend of one road, turn " << turn;
                // A left or right turn goes the way the path turns at its junction, where the
                // roads' own headings turn clearly.
                const int type = entries->Entries()[k].type;
                if ((type == RouteCalculation::kManeuverLeft || type == RouteCalculation::kManeuverRight) &&
                    std::fabs(turn) > 45.0 && std::fabs(turn) < 135.0) {
                    EXPECT_EQ(type == RouteCalculation::kManeuverRight, turn > 0.0) << "turn " << turn;
                }
            }
        }
        EXPECT_GE(routed, roadtown::kPairs * 8 / 10);
    }
}

// Driving a calculated route: the route reaches positioning as its route list, and each fix
// along it gives the maneuver ahead with the distance to its junction and to the destination;
// fixes off the route for a few seconds make the route manager calculate again from there,
// once, and guidance goes on along the new route.
TEST_F(RoadTownRoutes, DrivingTheRouteCountsDownToEachManeuverAndLeavingItCalculatesAgain)
{
    const std::vector<Pair> pairs = roadtown::MakePairs(town);
    StartService();
    providertest::BusManager bus;
    auto* positions = new providertest::RecordNode<cvnPVTData_t>;
    ASSERT_EQ(cvnCManager::RegisterComponent(0x02000000, positions), 0);
    ASSERT_EQ(cvnRouteGuidanceComponent::RegisterInManager(), 0);
    ASSERT_EQ(cvnCManager::InitializeComponents(), 0);
    cvnRouteGuidanceComponent* guidance = cvnRouteGuidanceComponent::Registered();
    ASSERT_NE(guidance, nullptr);
    GuidanceRecorder recorder;
    ASSERT_EQ(recorder.Subscribe(guidance, cvnRouteGuidanceComponent::kCurrentManeuver, CVN_DEFAULT_PRIORITY), 0);
    ASSERT_EQ(recorder.Subscribe(guidance, cvnRouteGuidanceComponent::kActiveRouteList, CVN_DEFAULT_PRIORITY), 0);
    struct Unsubscribe {
        GuidanceRecorder& r;
        providertest::BusManager& bus;
        ~Unsubscribe()
        {
            r.UnsubscribeAll();
            bus.Shutdown();
        }
    } unsubscribe{recorder, bus};
    const auto fix = [&](double x, double y) {
        cvnPVTData_t pvt;
        pvt.position.latitude = y;
        pvt.position.longitude = x;
        pvt.fixType = 2;
        const int before = recorder.Maneuvers();
        positions->Send(cvnRouteGuidanceComponent::kPvt, pvt);
        return before;
    };

    cvnCRouteCalculationManager calc;
    QSignalSpy calculated(&calc, &cvnCRouteCalculationManager::ActiveRouteCalculated);
    calc.OnRoutingMethodChanged(3);
    // A pair a few turns apart.
    const Pair* pair = nullptr;
    for (const Pair& p : pairs) {
        if (!p.island && std::hypot(p.to.x - p.from.x, p.to.y - p.from.y) / kDeg > 4 * Town::kSpacing) {
            pair = &p;
            break;
        }
    }
    ASSERT_NE(pair, nullptr);
    here = {pair->from.x, pair->from.y, 400.0};
    const IRoutePtr trip(new ListRoute(RouteManager::kGotoRoute, {Point(pair->to.y, pair->to.x, "To")}, 0));
    ASSERT_EQ(calc.OnRunActiveTrip(trip), cvnCRouteCalculationManager::kSent);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return calculated.count() > 0; }));
    ASSERT_TRUE(calculated.last().at(0).toBool());
    const auto* lists = dynamic_cast<const RouteCalculation::PathLists*>(calc.ActivePathLists().Get());
    const auto* entries = dynamic_cast<const RouteCalculation::ManeuverList*>(calc.GetActiveManeuverList().Get());
    ASSERT_NE(lists, nullptr);
    ASSERT_NE(entries, nullptr);
    const CRoutePath& path = lists->Calculated();
    const uint32_t n = path.GetSegmentCount();
    ASSERT_GE(n, 3u);
    // Positioning's route: the path's segments in order.
    ASSERT_TRUE(settingstest::ProcessUntil([&] {
        const std::lock_guard<std::mutex> hold(recorder.lock);
        return recorder.list.Get() != nullptr && recorder.list.Get()->State() == 2;
    }));
    {
        const std::lock_guard<std::mutex> hold(recorder.lock);
        const cvnIRoutePath* route = recorder.list.Get()->Path();
        ASSERT_NE(route, nullptr);
        ASSERT_EQ(route->GetSegmentCount(), n);
        for (uint32_t i = 0; i < n; ++i)
            EXPECT_EQ(route->GetSegment(i).SameSegment(*path.GetSegment(i)), CRoadSegment::kSameDirection) << i;
        // Before any fix places the receiver on it, the new route's first maneuver with the
        // whole way left: the distance fields never read 0 for a route just calculated.
        EXPECT_GE(recorder.maneuvers, 1);
        EXPECT_EQ(recorder.maneuver.index, 0);
        EXPECT_NEAR(recorder.maneuver.remainingDistance, lists->Length(), 0.02 * lists->Length() + 3.0);
        EXPECT_GT(recorder.maneuver.value3, 0) << "the time left";
    }

    // The drive: from where the route meets the road along each segment's edge to where it
    // leaves the road, a fix every 15 m.
    const auto corner = [&](int which) {
        GeoPoint p{};
        const RoadRoutePoint& c = lists->Path().corners[static_cast<size_t>(which)];
        DegreesOfStorePoint(c.x, c.y, p.x, p.y);
        return p;
    };
    std::vector<GeoPoint> line{corner(RoadRoutePath::kPathStart)};
    for (uint32_t i = 0; i + 1 < n; ++i) {
        const CRoadSegment& s = *path.GetSegment(i);
        line.push_back({(s.endBx >> 1) * kDeg, (s.endBy >> 1) * kDeg});
    }
    line.push_back(corner(RoadRoutePath::kPathEnd));
    std::vector<double> along{0.0};
    for (size_t i = 1; i < line.size(); ++i)
        along.push_back(along.back() + Metres(line[i - 1].x, line[i - 1].y, line[i].x, line[i].y));
    // Segment k begins at vertex k: the maneuvers' junctions along the drive.
    const auto junction = [&](size_t k) {
        const RouteCalculation::PathManeuver& m = entries->Entries()[k];
        return m.type == RouteCalculation::kManeuverArrival ? along.back() : along[m.segment];
    };
    int lastIndex = 0;
    int checked = 0;
    for (size_t v = 0; v + 1 < line.size(); ++v) {
        const double edge = along[v + 1] - along[v];
        for (double d = 0.0; d < edge; d += 15.0) {
            const double at = along[v] + d;
            const double f = d / edge;
            const int before = fix(line[v].x + f * (line[v + 1].x - line[v].x), line[v].y + f * (line[v + 1].y - line[v].y));
            ASSERT_TRUE(settingstest::ProcessUntil([&] { return recorder.Maneuvers() > before; }));
            const std::lock_guard<std::mutex> hold(recorder.lock);
            const cvnCurrentManeuver_t& current = recorder.maneuver;
            EXPECT_GE(current.index, lastIndex) << "a maneuver behind";
            lastIndex = current.index;
            EXPECT_NEAR(current.remainingDistance, along.back() - at, 0.02 * along.back() + 3.0);
            // Away from the junctions themselves, the maneuver ahead and the way to it.
            size_t expected = 0;
            while (expected + 1 < entries->Entries().size() && junction(expected) <= at)
                ++expected;
            if (std::fabs(junction(expected) - at) > 5.0 && (expected == 0 || at - junction(expected - 1) > 5.0)) {
                EXPECT_EQ(current.index, static_cast<int>(expected)) << "at " << at;
                EXPECT_NEAR(current.distance, junction(expected) - at, 0.02 * (junction(expected) - at) + 3.0);
                EXPECT_EQ(current.type, entries->Entries()[expected].type);
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 10);
    EXPECT_EQ(lastIndex, static_cast<int>(entries->Entries().size()) - 1) << "the arrival comes last";
    EXPECT_EQ(calc.RecalculationCount(), 0);

    // Off the route: a junction of the town far from every point of the drive.
    GeoPoint off{};
    double farthest = 0.0;
    for (const auto& f : town.features) {
        if (town.island.count(f.record) != 0)
            continue;
        for (const GeoMapPoint& p : f.points) {
            double nearest = 1e18;
            for (const GeoPoint& q : line)
                nearest = std::min(nearest, Metres(p.x * kDeg, p.y * kDeg, q.x, q.y));
            if (nearest > farthest) {
                farthest = nearest;
                off = {p.x * kDeg, p.y * kDeg};
            }
        }
    }
    ASSERT_GT(farthest, 2 * cvnRouteGuidanceComponent::kOffRouteMetres);
    here = {off.x, off.y, 400.0};
    const int listsBefore = [&] {
        const std::lock_guard<std::mutex> hold(recorder.lock);
        return recorder.lists;
    }();
    for (int k = 0; k + 1 < cvnRouteGuidanceComponent::kOffRouteFixes; ++k)
        fix(off.x, off.y);
    QCoreApplication::processEvents();
    EXPECT_EQ(calc.RecalculationCount(), 0) << "a moment off the route is no reason";
    for (int k = 0; k < 3; ++k)
        fix(off.x, off.y);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return calculated.count() > 1; }));
    EXPECT_EQ(calc.RecalculationCount(), 1);
    EXPECT_TRUE(calculated.last().at(0).toBool());
    const auto* again = dynamic_cast<const RouteCalculation::PathLists*>(calc.ActivePathLists().Get());
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again, lists);
    double startLongitude = 0, startLatitude = 0;
    const RoadRoutePoint& start = again->Path().corners[RoadRoutePath::kStartPosition];
    DegreesOfStorePoint(start.x, start.y, startLongitude, startLatitude);
    EXPECT_LT(Metres(startLongitude, startLatitude, off.x, off.y), 5.0) << "the new route starts where the receiver is";
    // The new route reaches positioning, and guidance goes on along it without asking again. The
    // guidance thread hands on the latest route only: the old one's withdrawal may not be seen.
    ASSERT_TRUE(settingstest::ProcessUntil([&] {
        const std::lock_guard<std::mutex> hold(recorder.lock);
        return recorder.lists > listsBefore && recorder.list.Get()->State() == 2;
    }));
    const int before = fix(off.x, off.y);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return recorder.Maneuvers() > before; }));
    EXPECT_EQ(calc.RecalculationCount(), 1);
}

}  // namespace
