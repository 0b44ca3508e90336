// The routing service over the real route calculator on a written map set with routing (fixture
// roads over a map's default session): a previewed and started go-to route, the
// destination-on-road flag at and off a road with the questions of a trip's end, and the
// cancel of a running calculation on a 10^5-junction grid; the records of a maneuver list.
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
#include "FakeUnitFormatter.h"
#include "GridHierarchy.h"
#include "GuidanceRecorder.h"
#include "MapRouteLayers.h"
#include "ProviderTestBus.h"
#include "RouteGuidanceComponent.h"
#include "RouteManagerServices.h"
#include "RouteViewProviders.h"
#include "RouteCalculationDoubles.h"
#include "RouteEventController.h"
#include "RouteObjects.h"
#include "SessionRoutePathMap.h"
#include "SettingsStoreFixture.h"
#include "cvnCRouteCalculationManager.h"
#include "cvnCManager.h"
#include "cvnRCCreateCalculator.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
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
    // The calculator's kilometres at the fixture roads' 20 km/h, in seconds.
    EXPECT_NEAR(data->TravelSeconds(), reference.length / 20.0 * 3600.0, reference.length / 20.0 * 3600.0 * 0.02);

    QSignalSpy active(&calc, &cvnCRouteCalculationManager::ActiveRouteCalculated);
    calc.SetRestoring(false);
    EXPECT_EQ(calc.OnRunActiveTrip(route), cvnCRouteCalculationManager::kSent);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return active.count() > 0; }));
    EXPECT_TRUE(active.at(0).at(0).toBool());
    // Started, calculated, the whole maneuver list available.
    EXPECT_EQ(calc.TripFlags(), 23);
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
    EXPECT_EQ(calc.TripFlags(), 23);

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
        ASSERT_TRUE(settingstest::ProcessUntil([&] { return calc.TripFlags() == 23; }));
        EXPECT_EQ(calc.DestinationOnRoad(), c.onRoad);
        calc.OnTripState(7);
        ASSERT_EQ(boxes.requests.size(), 1u);
        EXPECT_EQ(boxes.requests[0].text, QString::fromUtf8(c.text));
        calc.OnStopActiveTrip();
    }
}

// Metres along the fixture's parallel at the equator between two x values.
double MetresAlongEquator(double x1, double x2)
{
    return std::fabs(x2 - x1) * kDeg * M_PI / 180.0 * 6371000.0;
}

// The records one pass of a map item hands out, as points in degrees.
std::vector<GeoPoint> DrawnPoints(MapDrawKindItem& item)
{
    std::vector<GeoPoint> points;
    const double area[4] = {-0.01, 0.08, 0.11, -0.01};
    const int32_t home[6] = {};
    if (item.Prepare(area, 11, home) == 0)
        return points;
    OverlayPartC part;
    for (int guard = 0; guard < 1000 && item.Next(&part) != 0; ++guard) {
        const auto* p = static_cast<const RoadRoutePoint*>(part.points);
        for (int32_t i = 0; i < part.count; ++i) {
            GeoPoint g;
            DegreesOfStorePoint(p[i].x, p[i].y, g.x, g.y);
            points.push_back(g);
        }
    }
    item.Finish();
    return points;
}

bool Reaches(const std::vector<GeoPoint>& points, GeoPoint at)
{
    for (const GeoPoint& p : points) {
        if (std::fabs(p.x - at.x) < 2 * kDeg && std::fabs(p.y - at.y) < 2 * kDeg)
            return true;
    }
    return false;
}

// Along street 0 from x 1000 to x 6000: the route is the street's 5000 units, and the preview
// shows that distance, in metres, as its length; the map's preview draws the calculated route.
TEST_F(RoutingServiceTest, APreviewedRouteMeasuresItsGeometryInMetres)
{
    StartService();
    StandAt(At(1000, 0));
    FakeUnitFormatter formatter;
    CRouteManager manager;
    ASSERT_TRUE(manager.Init());
    cvnCRouteCalculationManager& calc = *manager.GetCalculationManager();
    calc.OnRoutingMethodChanged(3);
    CRoutePreviewProvider preview(&manager);
    preview.SetRoute(GoTo(At(6000, 0)));
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return calc.PreviewStatus() == 15; }));
    const cvnATCHelper::Triple* triple = calc.FindRequestData(0, 0);
    ASSERT_NE(triple, nullptr);
    const auto* data = dynamic_cast<const RouteCalculation::RouteData*>(triple->route.Get());
    ASSERT_NE(data, nullptr);
    // The fixture stores lengths at 1.1 m per unit, about 1.1 % short of the shape's metres.
    const double geometry = MetresAlongEquator(1000, 6000);
    constexpr double kFixtureLengthError = 0.015;
    EXPECT_NEAR(data->DistanceMetres(), geometry, geometry * kFixtureLengthError);
    EXPECT_EQ(preview.DistanceText(), formatter.FormatDistanceText(data->DistanceMetres(), false));
    EXPECT_NEAR(preview.DistanceText().section(QLatin1Char(' '), 0, 0).toDouble(), geometry,
                geometry * kFixtureLengthError);

    const std::shared_ptr<IRoadRouteAlternatives> alternatives = InstalledRoadRouteAlternatives();
    ASSERT_NE(alternatives, nullptr);
    ASSERT_EQ(alternatives->Alternatives().size(), 1u);
    RoadRoutePreviewUserData drawn(RoadRoutePreviewUserData::kMostAlternatives, alternatives, RouteLayerContext{});
    EXPECT_TRUE(drawn.HasPath());
    const std::vector<GeoPoint> points = DrawnPoints(drawn);
    EXPECT_TRUE(Reaches(points, At(2500, 0)));
    EXPECT_TRUE(Reaches(points, At(6000, 0)));
    preview.SetRoute({});
    EXPECT_TRUE(alternatives->Alternatives().empty());
}

// Roads of different speeds apart from one another, and two joined at a corner: a street of
// 80 km/h, then an avenue of 10 km/h north from its end.
class RoadSpeedsServiceTest : public RoutingServiceTest {
protected:
    void Draw(CFixtureRoadNetwork& f) override
    {
        const struct Road {
            uint32_t record;
            uint8_t category;
            int32_t x1, y1, x2, y2;
        } roads[] = {{5, 1, 0, 0, 10000, 0},       {13, 4, 0, 3000, 10000, 3000}, {29, 5, 0, 6000, 10000, 6000},
                     {37, 3, 0, 9000, 5000, 9000}, {45, 6, 5000, 9000, 5000, 13000}};
        for (const Road& r : roads) {
            CFixtureRoadNetwork::Feature road;
            road.record = r.record;
            road.speedCategory = r.category;
            for (int k = 0; k <= 4; ++k)
                road.points.push_back({r.x1 + (r.x2 - r.x1) * k / 4, r.y1 + (r.y2 - r.y1) * k / 4});
            f.AddFeature(road);
        }
    }
};

// The time of a route is each road's length over the speed of its class, in seconds: the
// route's travel time, the preview's duration, its maneuvers' times, and what guidance along
// the trip publishes as the time to the end and to the next maneuver before the first fix.
TEST_F(RoadSpeedsServiceTest, RouteTimesAreEachRoadsLengthOverItsSpeed)
{
    struct Leg {
        int32_t x1, y1, x2, y2;
        double kmh;   // the fixture's speed of the road's class
    };
    const struct Case {
        const char* name;
        std::vector<Leg> legs;
    } cases[] = {
        {"8.9 km at 115 km/h", {{1000, 0, 9000, 0, 115.0}}},
        {"5.6 km at 60 km/h", {{1000, 3000, 6000, 3000, 60.0}}},
        {"1.1 km at 20 km/h", {{2000, 6000, 3000, 6000, 20.0}}},
        {"4.4 km at 80 km/h, the corner, 2.2 km at 10 km/h",
         {{1000, 9000, 5000, 9000, 80.0}, {5000, 9000, 5000, 11000, 10.0}}},
    };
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
    struct Unsubscribe {
        GuidanceRecorder& r;
        providertest::BusManager& bus;
        ~Unsubscribe()
        {
            r.UnsubscribeAll();
            bus.Shutdown();
        }
    } unsubscribe{recorder, bus};

    FakeUnitFormatter formatter;
    CRouteManager manager;
    ASSERT_TRUE(manager.Init());
    cvnCRouteCalculationManager& calc = *manager.GetCalculationManager();
    calc.OnRoutingMethodChanged(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double seconds = 0.0;
        for (const Leg& leg : c.legs) {
            const double metres = MetresAlongEquator(leg.x1, leg.x2) + MetresAlongEquator(leg.y1, leg.y2);
            seconds += metres / 1000.0 / leg.kmh * 3600.0;
        }
        // The fixture's stored lengths and its shapes' metres differ by about 1 %.
        const double tolerance = seconds * 0.02 + 1.0;
        const GeoPoint from = At(c.legs.front().x1, c.legs.front().y1);
        const GeoPoint to = At(c.legs.back().x2, c.legs.back().y2);
        StandAt(from);

        CRoutePreviewProvider preview(&manager);
        preview.SetRoute(GoTo(to));
        ASSERT_TRUE(settingstest::ProcessUntil([&] { return calc.PreviewStatus() == 15; }));
        const cvnATCHelper::Triple* triple = calc.FindRequestData(0, 0);
        ASSERT_NE(triple, nullptr);
        const auto* data = dynamic_cast<const RouteCalculation::RouteData*>(triple->route.Get());
        ASSERT_NE(data, nullptr);
        EXPECT_NEAR(data->TravelSeconds(), seconds, tolerance);
        const QString duration = preview.AddInfoText();
        ASSERT_TRUE(duration.endsWith(QLatin1Char('s'))) << duration.toStdString();
        EXPECT_NEAR(duration.chopped(1).toDouble(), seconds, tolerance) << duration.toStdString();
        preview.SetRoute({});

        const int published = recorder.Maneuvers();
        calc.SetRestoring(false);
        ASSERT_EQ(calc.OnRunActiveTrip(GoTo(to)), cvnCRouteCalculationManager::kSent);
        ASSERT_TRUE(settingstest::ProcessUntil([&] { return calc.TripFlags() == 23; }));
        const auto* maneuvers = dynamic_cast<const RouteCalculation::ManeuverList*>(calc.GetActiveManeuverList().Get());
        ASSERT_NE(maneuvers, nullptr);
        double listed = 0.0;
        for (const RouteCalculation::PathManeuver& m : maneuvers->Entries())
            listed += m.time;
        EXPECT_NEAR(listed, seconds, tolerance + maneuvers->Entries().size());
        const auto* paths = dynamic_cast<const RouteCalculation::PathLists*>(calc.ActivePathLists().Get());
        ASSERT_NE(paths, nullptr);
        // The trip's first maneuver with the whole way left (a stop publishes the empty record).
        ASSERT_TRUE(settingstest::ProcessUntil([&] {
            const std::lock_guard<std::mutex> hold(recorder.lock);
            return recorder.maneuvers > published &&
                   std::fabs(recorder.maneuver.remainingDistance - paths->Length()) < 0.02 * paths->Length() + 3.0;
        }));
        {
            const std::lock_guard<std::mutex> hold(recorder.lock);
            EXPECT_NEAR(recorder.maneuver.value3, seconds, tolerance) << "the time to the end";
            if (c.legs.size() == 1)
                EXPECT_EQ(recorder.maneuver.time, recorder.maneuver.value3) << "the arrival is the next maneuver";
            else
                EXPECT_LT(recorder.maneuver.time, recorder.maneuver.value3) << "the corner comes first";
        }
        calc.OnStopActiveTrip();
    }
}

// From street 0 to street 1 east of the last avenue taken: one turn left onto an avenue, one
// right onto street 1, then the arrival; the map's active road route draws the trip, whether
// its item was made before or after, and loses it when the trip ends.
TEST_F(RoutingServiceTest, ACalculatedTripHasItsManeuversAndItsLineOnTheMap)
{
    StartService();
    StandAt(At(1200, 0));
    CRouteManager manager;
    ASSERT_TRUE(manager.Init());
    RouteActiveRouteServices services(GetActiveRouteServices(), manager);
    cvnCRouteCalculationManager& calc = *manager.GetCalculationManager();
    calc.OnRoutingMethodChanged(3);
    ActiveRoadRouteUserData before{RouteLayerContext{}};
    calc.SetRestoring(false);
    ASSERT_EQ(calc.OnRunActiveTrip(GoTo(At(8500, 4000))), cvnCRouteCalculationManager::kSent);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return calc.TripFlags() == 23; }));

    const cvnCDataSmartPtr<cvnRCManeuverListData_t> list = calc.GetActiveManeuverList();
    const auto* maneuvers = dynamic_cast<const RouteCalculation::ManeuverList*>(list.Get());
    ASSERT_NE(maneuvers, nullptr);
    const auto* paths = dynamic_cast<const RouteCalculation::PathLists*>(calc.ActivePathLists().Get());
    ASSERT_NE(paths, nullptr);
    const RoadRoutePath& path = paths->Path();
    const std::vector<RouteCalculation::PathManeuver>& entries = maneuvers->Entries();
    std::vector<int> types;
    for (const RouteCalculation::PathManeuver& m : entries)
        types.push_back(m.type);
    EXPECT_EQ(types, (std::vector<int>{RouteCalculation::kManeuverLeft, RouteCalculation::kManeuverRight,
                                       RouteCalculation::kManeuverArrival}));
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().name, QStringLiteral("Hut"));
    EXPECT_EQ(entries.back().lastSegment + 1, path.segments.size());
    double walked = 0.0;
    for (size_t k = 0; k < entries.size(); ++k) {
        const RouteCalculation::PathManeuver& m = entries[k];
        SCOPED_TRACE(k);
        walked += m.distance;
        ASSERT_LT(m.segment, path.segments.size());
        EXPECT_LE(m.segment, m.lastSegment);
        if (k + 1 < entries.size()) {
            // The arrival lies on the last segment, which a turn onto it keeps.
            const bool sharesTheLast = entries[k + 1].type == RouteCalculation::kManeuverArrival &&
                                       entries[k + 1].segment == m.lastSegment;
            EXPECT_TRUE(m.lastSegment + 1 == entries[k + 1].segment || sharesTheLast) << "in path order, no gap";
        }
        if (m.type == RouteCalculation::kManeuverArrival)
            continue;
        // The heading change of the drawn path at the junction, from its shape points.
        ASSERT_GT(m.segment, 0u);
        const std::vector<RoadRoutePoint>& in = path.segments[m.segment - 1].shape;
        const std::vector<RoadRoutePoint>& out = path.segments[m.segment].shape;
        ASSERT_GE(in.size(), 2u);
        ASSERT_GE(out.size(), 2u);
        GeoPoint a, b, c, d;
        DegreesOfStorePoint(in[in.size() - 2].x, in[in.size() - 2].y, a.x, a.y);
        DegreesOfStorePoint(in.back().x, in.back().y, b.x, b.y);
        DegreesOfStorePoint(out[0].x, out[0].y, c.x, c.y);
        DegreesOfStorePoint(out[1].x, out[1].y, d.x, d.y);
        // The cross product of the two legs: positive turns left.
        const double cross = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
        EXPECT_EQ(m.type == RouteCalculation::kManeuverLeft, cross > 0) << "cross " << cross;
        EXPECT_NEAR(std::fabs(m.headingChange), 90.0, 1.0);
    }
    EXPECT_NEAR(walked, paths->Length(), paths->Length() * 0.01);

    // The turn list reads the same maneuvers.
    const std::shared_ptr<const IRouteManeuverTable> table = services.ActiveManeuverTable();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Count(), static_cast<int>(entries.size()));
    RouteManeuverRecord record;
    ASSERT_TRUE(table->Read(1, record));
    EXPECT_EQ(record.type, RouteCalculation::kManeuverRight);
    EXPECT_EQ(record.distance, entries[1].distance);
    EXPECT_EQ(record.time, entries[1].time);
    EXPECT_EQ(record.name, entries[1].name);
    EXPECT_FALSE(table->Read(table->Count(), record));

    // The map draws the trip from the start's road to the destination's.
    ActiveRoadRouteUserData after{RouteLayerContext{}};
    for (ActiveRoadRouteUserData* item : {&before, &after}) {
        EXPECT_TRUE(item->HasPath());
        const std::vector<GeoPoint> points = DrawnPoints(*item);
        EXPECT_TRUE(Reaches(points, At(1200, 0)));
        EXPECT_TRUE(Reaches(points, At(8500, 4000)));
        EXPECT_GE(points.size(), path.segments.size() + 1);
    }

    // A new trip has a list of its own; the end of the trip takes list and line away.
    calc.SetRestoring(false);
    ASSERT_EQ(calc.OnRunActiveTrip(GoTo(At(2500, 6000))), cvnCRouteCalculationManager::kSent);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return calc.TripFlags() == 23; }));
    EXPECT_FALSE(calc.GetActiveManeuverList().IsEmpty());
    EXPECT_NE(calc.GetActiveManeuverList().Get(), list.Get());
    calc.OnStopActiveTrip();
    EXPECT_TRUE(calc.GetActiveManeuverList().IsEmpty());
    EXPECT_EQ(services.ActiveManeuverTable(), nullptr);
    EXPECT_TRUE(DrawnPoints(before).empty());
    EXPECT_TRUE(DrawnPoints(after).empty());
    EXPECT_FALSE(after.HasPath());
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

// The maneuver list carries its maneuvers as records of its maneuver table, the form its
// readers take them in: values, the road's name, and no text for a maneuver without a name.
TEST(ManeuverListTable, EachManeuverIsARecordOfTheTable)
{
    std::vector<RouteCalculation::PathManeuver> entries(3);
    entries[0] = {1, 1, RouteCalculation::kManeuverLeft, RouteCalculation::kTurnSharp, -95.0, "North St", 200, 14};
    entries[1] = {2, 3, RouteCalculation::kManeuverRight, RouteCalculation::kTurnNormal, 90.0, "", 350, 25};
    entries[2] = {3, 3, RouteCalculation::kManeuverArrival, RouteCalculation::kTurnNormal, 0.0, "Home", 80, 6};
    cvnCDataSmartPtr<cvnRCManeuverListData_t> held(
        new RouteCalculation::ManeuverList(entries, 1, RouteCalculation::kFastest));
    const auto* list = dynamic_cast<const RouteCalculation::ManeuverList*>(held.Get());
    ASSERT_NE(list, nullptr);
    const cvnRCManeuverTable& table = list->Table();
    ASSERT_EQ(table.GetCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        cvnRCManeuverRecord record;
        ASSERT_EQ(table.GetManeuver(record, i), 0);
        EXPECT_EQ(record.GetType(), entries[i].type);
        EXPECT_EQ(record.GetSubtype(), entries[i].subType);
        EXPECT_EQ(record.GetDistance(), entries[i].distance);
        EXPECT_EQ(record.GetDuration(), entries[i].time);
        EXPECT_EQ(record.GetSegmentIndex(), static_cast<int32_t>(entries[i].segment));
        if (entries[i].name.isEmpty())
            EXPECT_EQ(record.GetText(), nullptr);
        else
            EXPECT_EQ(QString::fromUtf16(record.GetText()), entries[i].name);
    }
    cvnRCManeuverRecord untouched;
    untouched.distance = 7;
    EXPECT_EQ(table.GetManeuver(untouched, 3), -1);
    EXPECT_EQ(untouched.GetDistance(), 7);
}
