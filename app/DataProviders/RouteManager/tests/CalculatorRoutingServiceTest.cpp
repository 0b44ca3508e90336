// The routing service over the real route calculator on a written map set with routing (fixture
// roads over a map's default session): a previewed and started go-to route, the
// destination-on-road flag at and off a road with the questions of a trip's end, and the
// cancel of a running calculation on a 10^5-junction grid.
#include "CFixtureRoutingMap.h"
#include "CFixtureSegmentGeometry.h"
#include "CMapContext.h"
#include "CMapSessions.h"
#include "CRouteManager.h"
#include "CRouteProfileTable.h"
#include "CRoutingLayers.h"
#include "MapDatabaseServices.h"
#include "CalculatorRoutingService.h"
#include "EndpointHandles.h"
#include "EndpointSearch.h"
#include "EnginePoolTest.h"
#include "GridHierarchy.h"
#include "RouteCalculationDoubles.h"
#include "RouteEventController.h"
#include "RouteObjects.h"
#include "SessionRoutePathMap.h"
#include "SettingsStoreFixture.h"
#include "cvnCRouteCalculationManager.h"
#include "cvnRCCreateCalculator.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using namespace routetest;
using RouteManager::IRoutePtr;
using cvnMapTesting::CFixtureRoutingMap;
using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;

namespace {

constexpr double kDeg = CFixtureSegmentGeometry::kDegreesPerUnit;

// The map handle of the test's map; counts loans.
class FixtureMapSource final : public RouteCalculation::IRoutingMapSource {
public:
    explicit FixtureMapSource(CMapListNode* map) : m_map(map) {}
    CMapListNode* Obtain() override
    {
        ++obtained;
        return m_map;
    }
    void Release(CMapListNode* map) override
    {
        if (map == m_map)
            ++released;
    }
    bool HasRoutingData() override { return true; }

    std::atomic<int> obtained{0};
    std::atomic<int> released{0};

private:
    CMapListNode* m_map;
};

class RoutingServiceTest : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        Draw(map.fixture);
        ASSERT_TRUE(map.Open());
        ASSERT_NE(CMapSetSessions::GetDefaultSession(map.node), nullptr);
        table.Load("/nonexistent/", "", 1);
        cvnRCProfile exact = grid_hierarchy::ExactProfile(1);
        exact.available = 1;
        ASSERT_EQ(table.StoreProfile(kRCQuickest, exact), 1);
        RouteObjects::SetCurrentPositionSource([this] { return here; });
    }
    void TearDown() override
    {
        RouteCalculation::InstallRoutingService(nullptr);
        service.reset();
        RouteObjects::SetCurrentPositionSource(nullptr);
        map.Close();
        EnginePoolTest::TearDown();
    }
    // The three streets, four avenues and diagonal of the calculator's own tests.
    virtual void Draw(CFixtureRoadNetwork& f)
    {
        const int32_t xs[] = {0, 2500, 7000, 10000};
        const int32_t ys[] = {0, 4000, 7000};
        const uint32_t streets[] = {5, 13, 29};
        const uint32_t avenues[] = {37, 45, 53, 69};
        for (uint32_t i = 0; i < 3; ++i) {
            CFixtureRoadNetwork::Feature s;
            s.record = streets[i];
            for (const int32_t x : xs)
                s.points.push_back({x, ys[i]});
            f.AddFeature(s);
        }
        for (uint32_t i = 0; i < 4; ++i) {
            CFixtureRoadNetwork::Feature a;
            a.record = avenues[i];
            for (const int32_t y : ys)
                a.points.push_back({xs[i], y});
            f.AddFeature(a);
        }
    }
    void StartService()
    {
        auto maps = std::make_unique<FixtureMapSource>(map.node);
        source = maps.get();
        service = std::make_unique<RouteCalculation::CalculatorRoutingService>(std::move(maps), &table);
        RouteCalculation::InstallRoutingService(service.get());
    }
    // What Calculate alone gives between the endpoints the search finds; run before the service
    // makes its own search over the map.
    cvnRCCalcResult Reference(GeoPoint from, GeoPoint to, uint32_t& segments)
    {
        std::unique_ptr<SessionRoutePathMap> endpoints = SessionRoutePathMap::ForMap(map.node);
        std::unique_ptr<IEndpointSearchService> search =
            CreateEndpointSearchService(endpoints->GetEndpointSearchMap());
        RouteEndpoint start;
        RouteEndpoint destination;
        EXPECT_EQ(search->FindByPosition(from, 0, EndpointSearcher::kNearestOnly, start, nullptr), 0);
        EXPECT_EQ(search->FindByPosition(to, 1, EndpointSearcher::kNearestOnly, destination, nullptr), 0);
        std::unique_ptr<IRouteCalculator> calculator = cvnRC_CreateCalculator(map.node, {0, 0}, table);
        CRoutePath path;
        cvnRCCalcResult result;
        calculator->Calculate(result, start, destination, path, nullptr, nullptr, 0, nullptr);
        segments = path.GetSegmentCount();
        return result;
    }
    static IRoutePtr GoTo(GeoPoint at)
    {
        return IRoutePtr(new ListRoute(RouteManager::kGotoRoute, {Point(at.y, at.x, "Hut")}, 0));
    }
    void StandAt(GeoPoint at) { here = {at.x, at.y, 400.0}; }

    CFixtureRoutingMap map;
    CRouteProfileTable table;
    RouteManager::RoutePosition here;
    FixtureMapSource* source = nullptr;
    std::unique_ptr<RouteCalculation::CalculatorRoutingService> service;
};

GeoPoint At(double x, double y) { return {x * kDeg, y * kDeg}; }

TEST_F(RoutingServiceTest, APreviewedThenStartedGoToIsCalculatedAsCalculateAlone)
{
    const GeoPoint from = At(1200, 200);
    const GeoPoint to = At(8500, 4000);
    uint32_t segments = 0;
    const cvnRCCalcResult reference = Reference(from, to, segments);
    ASSERT_EQ(reference.status, 0);
    StartService();
    StandAt(from);

    cvnCRouteCalculationManager calc;
    calc.Init();
    calc.OnRoutingMethodChanged(3);
    const IRoutePtr route = GoTo(to);
    calc.OnPreviewRoute(route);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return calc.PreviewStatus() == 15; }));
    const cvnATCHelper::Triple* triple = calc.FindRequestData(0, 0);
    ASSERT_NE(triple, nullptr);
    const auto* data = dynamic_cast<const RouteCalculation::RouteData*>(triple->route.Get());
    ASSERT_NE(data, nullptr);
    // The calculator's kilometres, as metres.
    EXPECT_DOUBLE_EQ(data->DistanceMetres(), reference.length * 1000.0);
    EXPECT_DOUBLE_EQ(data->TravelSeconds(), reference.time);

    QSignalSpy active(&calc, &cvnCRouteCalculationManager::ActiveRouteCalculated);
    calc.SetRestoring(false);
    EXPECT_EQ(calc.OnRunActiveTrip(route), cvnCRouteCalculationManager::kSent);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return active.count() > 0; }));
    EXPECT_TRUE(active.at(0).at(0).toBool());
    // Started, calculated, maneuvers available.
    EXPECT_EQ(calc.TripFlags(), 7);
    const auto* paths = dynamic_cast<const RouteCalculation::PathLists*>(calc.ActivePathLists().Get());
    ASSERT_NE(paths, nullptr);
    EXPECT_DOUBLE_EQ(paths->Length(), reference.length * 1000.0);
    EXPECT_EQ(paths->Calculated().GetSegmentCount(), segments);
    EXPECT_EQ(paths->Path().segments.size(), segments);
    EXPECT_TRUE(calc.DestinationOnRoad());
    // The same trip asked again (same route, same point): its result comes again.
    active.clear();
    EXPECT_EQ(calc.OnRunActiveTrip(route), cvnCRouteCalculationManager::kSent);
    EXPECT_EQ(calc.TripFlags(), 1);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return active.count() > 0; }));
    EXPECT_EQ(calc.TripFlags(), 7);

    // The map reload ends the worker, which gives the map back; a request while the maps reload
    // waits for them, then takes a map again.
    service->MapsReloading();
    EXPECT_FALSE(service->WorkerRunning());
    EXPECT_EQ(source->obtained.load(), 1);
    EXPECT_EQ(source->released.load(), 1);
    calc.OnPreviewRoute(GoTo(At(2500, 6000)));
    EXPECT_FALSE(service->WorkerRunning());
    EXPECT_EQ(source->obtained.load(), 1);
    service->MapsReloaded();
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return calc.PreviewStatus() == 15; }));
    EXPECT_EQ(source->obtained.load(), 2);
}

// On the street, and 100 m north of it: the trip's end is the arrival or the transition point.
TEST_F(RoutingServiceTest, TheDestinationOnTheRoadDecidesArrivalOrTransition)
{
    const struct Case {
        const char* name;
        GeoPoint destination;
        bool onRoad;
        const char* text;
    } cases[] = {
        {"on the street", At(8500, 4000), true, "You Have Arrived"},
        {"100 m off it", {8500 * kDeg, 4000 * kDeg + 0.0009}, false,
         "Vehicle navigation has ended.<br>Continue point-to-point?"},
    };
    StartService();
    StandAt(At(1200, 200));
    MessageBoxRecorder boxes;
    CRouteManager manager;
    ASSERT_TRUE(manager.Init());
    CRouteEventController controller;
    controller.SetRouteManager(&manager);
    cvnCRouteCalculationManager& calc = *manager.GetCalculationManager();
    calc.OnRoutingMethodChanged(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.requests.clear();
        calc.SetRestoring(false);
        ASSERT_EQ(calc.OnRunActiveTrip(GoTo(c.destination)), cvnCRouteCalculationManager::kSent);
        ASSERT_TRUE(settingstest::ProcessUntil([&] { return calc.TripFlags() == 7; }));
        EXPECT_EQ(calc.DestinationOnRoad(), c.onRoad);
        calc.OnTripState(7);
        ASSERT_EQ(boxes.requests.size(), 1u);
        EXPECT_EQ(boxes.requests[0].text, QString::fromUtf8(c.text));
        calc.OnStopActiveTrip();
    }
}

// A grid of 317 streets and 317 avenues: about 10^5 junctions.
class LargeGridServiceTest : public RoutingServiceTest {
protected:
    static constexpr int kSide = 317;
    static constexpr int32_t kSpacing = 100;
    void Draw(CFixtureRoadNetwork& f) override { CFixtureRoutingMap::DrawGrid(f, kSide, kSpacing); }
};

// A newer request cancels the running one: only the newer handle's result is delivered. A stop
// of the active trip cancels its calculation too.
TEST_F(LargeGridServiceTest, ANewPreviewDuringALongCalculationDeliversOnlyTheNewHandle)
{
    StartService();
    QObject context;
    std::mutex lock;
    std::vector<uint32_t> delivered;
    const auto deliver = [&](const RouteCalculation::Outcome& outcome) {
        std::lock_guard<std::mutex> hold(lock);
        delivered.push_back(outcome.status == 2 ? outcome.handle : 0);
    };
    const auto far = [&](uint32_t handle) {
        RouteCalculation::Request r;
        r.handle = handle;
        r.startLatitude = static_cast<int32_t>(50 * kDeg * 1e6);
        r.startLongitude = static_cast<int32_t>(120 * kDeg * 1e6);
        r.destinationLatitude = (kSide - 1) * kSpacing * kDeg - 50 * kDeg;
        r.destinationLongitude = (kSide - 1) * kSpacing * kDeg - 30 * kDeg;
        return r;
    };
    const auto near = [&](uint32_t handle) {
        RouteCalculation::Request r = far(handle);
        r.destinationLatitude = 300 * kDeg;
        r.destinationLongitude = 250 * kDeg;
        return r;
    };

    // The far route is long under the sanitizers on a loaded machine: the waits allow for it.
    constexpr qint64 kLongCalculationBoundMs = 180000;
    const uint32_t a = service->NewHandle();
    const uint32_t b = service->NewHandle();
    ASSERT_EQ(service->Send(far(a), &context, deliver), 0);
    ASSERT_EQ(service->Send(near(b), &context, deliver), 0);
    ASSERT_TRUE(settingstest::ProcessUntil(
        [&] {
            std::lock_guard<std::mutex> hold(lock);
            return !delivered.empty();
        },
        kLongCalculationBoundMs));
    EXPECT_EQ(delivered, std::vector<uint32_t>{b});

    // The active trip's calculation is stopped with the trip; a preview after it is delivered.
    delivered.clear();
    const uint32_t c = service->NewHandle();
    const uint32_t d = service->NewHandle();
    ASSERT_EQ(service->Send(far(c), &context, deliver), 0);
    service->SetActiveTrip(c);
    service->SetActiveTrip(0);
    ASSERT_EQ(service->Send(near(d), &context, deliver), 0);
    ASSERT_TRUE(settingstest::ProcessUntil(
        [&] {
            std::lock_guard<std::mutex> hold(lock);
            return !delivered.empty();
        },
        kLongCalculationBoundMs));
    EXPECT_EQ(delivered, std::vector<uint32_t>{d});

    // An active trip is never given up for a preview: both arrive, the trip's as the trip's.
    delivered.clear();
    const uint32_t e = service->NewHandle();
    const uint32_t f = service->NewHandle();
    ASSERT_EQ(service->Send(near(e), &context, deliver), 0);
    service->SetActiveTrip(e);
    ASSERT_EQ(service->Send(near(f), &context, deliver), 0);
    ASSERT_TRUE(settingstest::ProcessUntil([&] {
        std::lock_guard<std::mutex> hold(lock);
        return delivered.size() >= 2;
    }));
    EXPECT_EQ(delivered.front(), e);
    EXPECT_EQ(delivered.back(), f);
}

}  // namespace
