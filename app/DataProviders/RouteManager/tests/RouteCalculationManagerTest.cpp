// The calculation manager over a scripted routing service and the real settings store: request
// codes, the map without routing, preview status and trip flags as results arrive, failure
// texts, the short-distance question and trip completion.
#include "AddressSearchLink.h"
#include "BusSettings.h"
#include "CRouteProfileTable.h"
#include "RouteCalculationDoubles.h"
#include "RouteManagerFixture.h"
#include "RouteManagerServices.h"
#include "cvnCRouteCalculationManager.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnMMResult.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace routetest;
using RouteCalculation::Outcome;
using RouteManager::IRoutePtr;
using RouteManager::IRoutePtrConst;

namespace {

constexpr uint32_t kRoutingMethodId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::ROUTING_METHOD);
constexpr uint32_t kDistanceUnitsId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::DISTANCE_UNITS);

// Sets a routing profile's availability in the engine's table; gives the old one back at the end.
class ProfileAvailability {
public:
    ProfileAvailability(uint32_t index, bool available) : m_index(index)
    {
        // A map set of one level without routing files: every profile unavailable.
        CRouteProfileTable::Instance().Load("/nonexistent/", "", 1);
        cvnRCProfile p = cvnRCProfile::Defaults(1);
        p.available = available ? 1 : 0;
        stored = CRouteProfileTable::Instance().StoreProfile(index, p) == 1;
    }
    ~ProfileAvailability()
    {
        cvnRCProfile p = cvnRCProfile::Defaults(1);
        p.available = 0;
        CRouteProfileTable::Instance().StoreProfile(m_index, p);
    }
    bool stored = false;

private:
    uint32_t m_index;
};

class CalculationManagerTest : public RouteManagerTest {
protected:
    void SetUp() override
    {
        RouteManagerTest::SetUp();
        calc = std::make_unique<cvnCRouteCalculationManager>();
        calc->Init();
    }
    void TearDown() override
    {
        calc.reset();
        RouteManagerTest::TearDown();
    }
    // An on-road method with the service's map able to route.
    void OnRoad(int method = 3)
    {
        calc->OnRoutingMethodChanged(method);
        ASSERT_EQ(calc->RoutingMethod(), method);
    }
    // As the route manager starts a trip: never a restore here.
    int Run(const IRoutePtr& route)
    {
        calc->SetRestoring(false);
        return calc->OnRunActiveTrip(route);
    }
    static IRoutePtr Saved(int points, int index)
    {
        std::vector<PointInfo> list;
        for (int i = 0; i < points; ++i)
            list.push_back(Point(47.3 + 0.01 * i, 8.6, "P"));
        return IRoutePtr(new ListRoute(RouteManager::kSavedRoute, list, index));
    }
    static std::vector<int> Ints(const QSignalSpy& spy)
    {
        std::vector<int> values;
        for (const QList<QVariant>& args : spy)
            values.push_back(args.at(0).toInt());
        return values;
    }

    ScriptedService service;
    ServiceInstallation installation{&service};
    MessageBoxRecorder boxes;
    std::unique_ptr<cvnCRouteCalculationManager> calc;
};

TEST_F(RouteManagerTest, InitActivatesThePositioningMatchResult)
{
    // The positioning component declares its map-match result; the calculation manager's Init
    // activates it, so that readers get it and positioning publishes it.
    constexpr uint32_t kMatchResult = 0x02000007;
    auto* positioning = new cvnBCComponent;
    ASSERT_EQ(cvnCManager::RegisterComponent(0x02000000, positioning), 0);
    cvnCDataItem<cvnMMResult_t> published(kMatchResult, true);
    ASSERT_EQ(positioning->DeclareData(kMatchResult), 0);
    positioning->SetDataObject(kMatchResult, &published);
    cvnCDataItem<cvnMMResult_t> read(kMatchResult, true);
    EXPECT_NE(cvnCManager::GetData(&read), 0);
    cvnCRouteCalculationManager calc;
    calc.Init();
    EXPECT_EQ(cvnCManager::GetData(&read), 0);
    positioning->SetDataObject(kMatchResult, nullptr);
}

TEST_F(CalculationManagerTest, RequestCodesFollowTheMethodTheRouteAndTheService)
{
    QSignalSpy trip(calc.get(), &cvnCRouteCalculationManager::ActiveTripStatus);
    QSignalSpy failed(calc.get(), &cvnCRouteCalculationManager::RouteCalculationFailed);
    QSignalSpy calculated(calc.get(), &cvnCRouteCalculationManager::PreviewRouteCalculated);
    // Guided, as the route manager hands its routes over: at point 0.
    const IRoutePtr route = GotoRoute(47.5, 8.75);
    ASSERT_TRUE(route->GetGuidance()->Start());

    // Off road: nothing emitted, nothing sent; the preview is still withdrawn first.
    EXPECT_EQ(calc->OnRunActiveTrip(route), cvnCRouteCalculationManager::kNoOnRoadRouting);
    EXPECT_EQ(calc->OnRunActiveTrip({}), cvnCRouteCalculationManager::kEmptyRoute);
    EXPECT_EQ(trip.count(), 0);
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(calculated.count(), 0);
    EXPECT_EQ(calc->CalculatePreview(route), cvnCRouteCalculationManager::kNoOnRoadRouting);
    EXPECT_EQ(calculated.count(), 1);
    EXPECT_TRUE(service.sent.empty());

    // The method change recalculates what was asked off road: the trip, once, as the preview is
    // the same route at the same point.
    OnRoad();
    EXPECT_EQ(service.sent.size(), 1u);
    service.sent.clear();
    trip.clear();
    EXPECT_EQ(calc->CalculatePreview({}), cvnCRouteCalculationManager::kNoRoute);
    EXPECT_EQ(calc->OnRunActiveTrip(route), cvnCRouteCalculationManager::kSent);
    EXPECT_EQ(Ints(trip), std::vector<int>{1});
    ASSERT_EQ(service.sent.size(), 1u);
    const RouteCalculation::Request& sent = service.sent[0].request;
    EXPECT_EQ(sent.kind, RouteCalculation::kCalculate);
    EXPECT_EQ(sent.routeType, RouteCalculation::kFastest);
    EXPECT_EQ(sent.option, 0x0C00);
    EXPECT_EQ(sent.startLatitude, 47250000);
    EXPECT_EQ(sent.startLongitude, 8500000);
    EXPECT_DOUBLE_EQ(sent.destinationLatitude, 47.5);
    EXPECT_DOUBLE_EQ(sent.destinationLongitude, 8.75);
    // The request became the active trip.
    EXPECT_EQ(service.trips.back(), sent.handle);
    EXPECT_EQ(calc->ActiveTripHandle(), sent.handle);

    // The same route at its calculated point: nothing to do, nothing sent.
    calc->OnPreviewRoute(route);
    service.sent.clear();
    EXPECT_EQ(calc->CalculatePreview(route), cvnCRouteCalculationManager::kNothingToDo);
    EXPECT_TRUE(service.sent.empty());

    // Refused by the service, and no service at all.
    service.answer = -1;
    EXPECT_EQ(calc->CalculatePreview(GotoRoute(1.0, 2.0)), cvnCRouteCalculationManager::kNotSent);
    RouteCalculation::InstallRoutingService(nullptr);
    EXPECT_EQ(calc->CalculatePreview(GotoRoute(1.0, 2.0)), cvnCRouteCalculationManager::kNoOnRoadRouting);
    RouteCalculation::InstallRoutingService(&service);
}

TEST_F(CalculationManagerTest, AMapWithoutRoutingFailsAndSwitchesOffRoad)
{
    OnRoad();
    service.routing = false;
    QSignalSpy trip(calc.get(), &cvnCRouteCalculationManager::ActiveTripStatus);
    QSignalSpy failed(calc.get(), &cvnCRouteCalculationManager::RouteCalculationFailed);
    EXPECT_EQ(calc->OnRunActiveTrip(GotoRoute(47.5, 8.75)), cvnCRouteCalculationManager::kNoOnRoadRouting);
    EXPECT_EQ(Ints(trip), std::vector<int>{0});
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), QStringLiteral("Routing Failed"));
    EXPECT_EQ(failed.at(0).at(1).toString(), QStringLiteral("This map doesn't support routing"));
    EXPECT_EQ(failed.at(0).at(2).toInt(), 50000);
    EXPECT_FALSE(failed.at(0).at(5).toBool());
    EXPECT_EQ(calc->RoutingMethod(), 0);
    EXPECT_TRUE(service.sent.empty());
    EXPECT_TRUE(settingstest::ProcessUntil([] {
        const auto method = ReadBusSetting(kRoutingMethodId);
        return method.has_value() && method->GetKind() == cvnCSettingValue::kInt && method->GetInt() == 0;
    }));
}

TEST_F(CalculationManagerTest, PreviewStatusGrowsWithTheResultsOfTheCurrentHandleOnly)
{
    OnRoad();
    QSignalSpy status(calc.get(), &cvnCRouteCalculationManager::PreviewRouteStatus);
    QSignalSpy calculated(calc.get(), &cvnCRouteCalculationManager::PreviewRouteCalculated);
    calc->OnPreviewRoute(GotoRoute(47.5, 8.75));
    const uint32_t first = service.sent.back().request.handle;
    // A newer preview withdraws the first: its late result changes nothing.
    calc->OnPreviewRoute(GotoRoute(47.6, 8.8));
    const uint32_t second = service.sent.back().request.handle;
    ASSERT_NE(first, second);
    EXPECT_EQ(service.cancelled, std::vector<uint32_t>{first});
    status.clear();
    calculated.clear();
    service.Answer(Outcome::kPreview, 2, 0, 1000.0, true, first);
    EXPECT_EQ(status.count(), 0);
    EXPECT_EQ(calculated.count(), 0);

    service.Answer(Outcome::kPreview, 2);
    EXPECT_EQ(Ints(status), (std::vector<int>{5, 7, 15}));
    ASSERT_EQ(calculated.count(), 1);
    EXPECT_TRUE(calculated.at(0).at(0).toBool());
    const cvnATCHelper::Triple* triple = calc->FindRequestData(0, 0);
    ASSERT_NE(triple, nullptr);
    const auto* data = dynamic_cast<const RouteCalculation::RouteData*>(triple->route.Get());
    ASSERT_NE(data, nullptr);
    EXPECT_DOUBLE_EQ(data->TravelSeconds(), 754.0);
    EXPECT_EQ(calc->FindRequestData(second, RouteCalculation::kShortest), nullptr);

    calc->CleanPreview();
    EXPECT_TRUE(calc->PreviewRoute().isNull());
    EXPECT_EQ(calc->FindRequestData(0, 0), nullptr);
}

TEST_F(CalculationManagerTest, FailureTextsFollowTheFlagsTheReasonAndTheProfiles)
{
    const struct Case {
        int method;
        int32_t reason;
        bool profile;
        const char* text;
    } cases[] = {
        {3, 10, true, "Vehicle routing from current start point cannot be generated using this map."},
        {3, 11, true, "Vehicle routing to destination cannot be generated using this map."},
        {3, 12, true, "Map Is Locked!"},
        {3, 7, true, "Unable to build turn-by-turn route."},
        {3, 2, true, "Vehicle routing cannot be generated using this map using the current settings/conditions."},
        {1, 10, true, "Pedestrian routing from current start point cannot be generated using this map."},
        {1, 11, true, "Pedestrian routing to destination cannot be generated using this map."},
        {1, 0, true, "Pedestrian routing cannot be generated using this map using the current settings/conditions."},
        {1, 10, false, "Pedestrian routing is not supported by this map."},
        {2, 11, true, "Bike routing to destination cannot be generated using this map."},
        {2, 12, true, "Map Is Locked!"},
        {2, 12, false, "Bike routing is not supported by this map."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ProfileAvailability pedestrian(8, c.profile);
        ProfileAvailability bike(9, c.profile);
        ASSERT_TRUE(pedestrian.stored && bike.stored);
        calc->OnRoutingMethodChanged(0);
        OnRoad(c.method);
        calc->OnRunActiveTrip(GotoRoute(47.5, 8.75));
        EXPECT_EQ(service.sent.back().request.routeType, c.method == 1   ? RouteCalculation::kPedestrian
                                                         : c.method == 2 ? RouteCalculation::kBike
                                                                         : RouteCalculation::kFastest);
        QSignalSpy failed(calc.get(), &cvnCRouteCalculationManager::RouteCalculationFailed);
        QSignalSpy trip(calc.get(), &cvnCRouteCalculationManager::ActiveTripStatus);
        service.Answer(Outcome::kActiveTrip, 0, c.reason);
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(failed.at(0).at(0).toString(), QStringLiteral("Routing Failed"));
        EXPECT_EQ(failed.at(0).at(1).toString(), QString::fromUtf8(c.text));
        EXPECT_EQ(Ints(trip), std::vector<int>{0});
        EXPECT_EQ(calc->TripFlags(), 0);
    }
    // A failed preview counts.
    calc->OnPreviewRoute(GotoRoute(47.5, 8.75));
    service.Answer(Outcome::kPreview, 0, 11);
    EXPECT_EQ(calc->FailureCount(), 1);
}

TEST_F(CalculationManagerTest, TripFlagsBecomeThreeWhenTheActiveRouteArrives)
{
    OnRoad();
    QSignalSpy trip(calc.get(), &cvnCRouteCalculationManager::ActiveTripStatus);
    QSignalSpy active(calc.get(), &cvnCRouteCalculationManager::ActiveRouteCalculated);
    const IRoutePtr route = GotoRoute(47.5, 8.75);
    calc->OnRunActiveTrip(route);
    // Another handle's result is dropped.
    service.Answer(Outcome::kActiveTrip, 2, 0, 1000.0, true, 999);
    EXPECT_EQ(active.count(), 0);
    service.Answer(Outcome::kActiveTrip, 2);
    EXPECT_EQ(Ints(trip), (std::vector<int>{1, 3}));
    ASSERT_EQ(active.count(), 1);
    EXPECT_TRUE(active.at(0).at(0).toBool());
    EXPECT_TRUE(calc->DestinationOnRoad());

    calc->OnStopActiveTrip();
    EXPECT_EQ(Ints(trip), (std::vector<int>{1, 3, 0}));
    EXPECT_EQ(service.trips.back(), 0u);
    EXPECT_TRUE(calc->ActiveTrip().isNull());
    // The stopped trip's result comes too late.
    service.Answer(Outcome::kActiveTrip, 2);
    EXPECT_EQ(active.count(), 1);
}

TEST_F(CalculationManagerTest, TheManeuverListSetsBitTwoAndOnlyAWholeOneBitFour)
{
    // Bit 16 ends the map view's pause before each redraw.
    const struct Case {
        int32_t status;
        std::vector<int> flags;
    } cases[] = {
        {2, {1, 3, 3 | 4 | 16}},
        {1, {1, 1 | 4}},
    };
    service.maneuvers = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        calc->OnRoutingMethodChanged(0);
        OnRoad();
        QSignalSpy trip(calc.get(), &cvnCRouteCalculationManager::ActiveTripStatus);
        Run(GotoRoute(47.5, 8.75));
        service.Answer(Outcome::kActiveTrip, c.status);
        EXPECT_EQ(Ints(trip), c.flags);
        EXPECT_EQ(calc->TripFlags(), c.flags.back());
        EXPECT_FALSE(calc->GetActiveManeuverList().IsEmpty());
        calc->OnStopActiveTrip();
    }
}

TEST_F(CalculationManagerTest, TheShortDistanceQuestionComesOncePerTripInTheUserUnits)
{
    const struct Case {
        const char* name;
        cvnCSettingValue units;
        const char* text;
    } cases[] = {
        {"kilometres", cvnCSettingValue(int32_t{0}),
         "You are within 300 meters of your destination. Would you like to switch to point to point routing?"},
        {"miles", cvnCSettingValue(int32_t{1}),
         "You are within 1000ft of your destination. Would you like to switch to point to point routing? "},
        {"a text 0", cvnCSettingValue(u"0"),
         "You are within 1000ft of your destination. Would you like to switch to point to point routing? "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(store->SetValue(kDistanceUnitsId, c.units), 0);
        ASSERT_TRUE(settingstest::ProcessUntil([&] {
            const cvnCSettingValue now = store->GetValue(kDistanceUnitsId);
            return now.GetKind() == c.units.GetKind() && std::u16string(now.GetText()) == c.units.GetText();
        }));
        calc->OnRoutingMethodChanged(0);
        OnRoad();
        boxes.requests.clear();
        // About 111 m north of the start.
        Run(GotoRoute(47.251, 8.5));
        EXPECT_NEAR(calc->ShortDistanceReference(), 111, 1);
        service.Answer(Outcome::kActiveTrip, 2, 0, 1000.0);
        ASSERT_EQ(boxes.requests.size(), 1u);
        EXPECT_EQ(boxes.requests[0].text, QString::fromUtf8(c.text));
        EXPECT_TRUE(boxes.requests[0].title.isEmpty());
        EXPECT_EQ(boxes.requests[0].buttons, 8204);
        EXPECT_EQ(calc->ShortDistanceReference(), cvnCRouteCalculationManager::kNoShortDistance);
        service.Answer(Outcome::kActiveTrip, 2, 0, 1000.0);
        EXPECT_EQ(boxes.requests.size(), 1u);
    }
    // A road route not much longer than the straight line asks nothing; yes switches off road.
    calc->OnRoutingMethodChanged(0);
    OnRoad();
    boxes.requests.clear();
    Run(GotoRoute(47.251, 8.5));
    service.Answer(Outcome::kActiveTrip, 2, 0, 300.0);
    EXPECT_TRUE(boxes.requests.empty());
    calc->OnShortDistance(111);
    ASSERT_EQ(boxes.requests.size(), 1u);
    boxes.Answer(8);
    EXPECT_EQ(calc->RoutingMethod(), 3);
    boxes.Answer(4);
    EXPECT_EQ(calc->RoutingMethod(), 0);
    EXPECT_EQ(calc->TripFlags(), 0);
}

TEST_F(CalculationManagerTest, ACompletedSavedRouteBeforeItsLastPointOnlyStopsTheTrip)
{
    const struct Case {
        const char* name;
        IRoutePtr route;
        bool onRoad;
        bool completes;
    } cases[] = {
        {"saved, first of three", Saved(3, 0), true, false},
        {"saved, at the last point", Saved(3, 2), false, true},
        {"go-to, on the road", GotoRoute(47.5, 8.75), true, true},
        {"go-to, off the road", GotoRoute(47.5, 8.75), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calc->OnRoutingMethodChanged(0);
        OnRoad();
        calc->OnRunActiveTrip(c.route);
        service.Answer(Outcome::kActiveTrip, 2, 0, 1000.0, c.onRoad);
        QSignalSpy completed(calc.get(), qOverload<int, bool>(&cvnCRouteCalculationManager::sigActiveTripCompleted));
        QSignalSpy trip(calc.get(), &cvnCRouteCalculationManager::ActiveTripStatus);
        calc->OnTripState(7);
        if (c.completes) {
            ASSERT_EQ(completed.count(), 1);
            EXPECT_EQ(completed.at(0).at(0).toInt(), 3);
            EXPECT_EQ(completed.at(0).at(1).toBool(), c.onRoad);
            EXPECT_FALSE(calc->ActiveTrip().isNull());
        } else {
            EXPECT_EQ(completed.count(), 0);
            EXPECT_TRUE(calc->ActiveTrip().isNull());
            EXPECT_EQ(Ints(trip), std::vector<int>{0});
        }
    }
}

// The request flags say whether the address search can run on the maps, as its link answers.
TEST_F(CalculationManagerTest, RequestFlagsFollowTheAddressSearchLink)
{
    const struct Case {
        const char* name;
        AddressSearchLink::AvailabilityProbe probe;
        uint16_t option;
    } cases[] = {
        {"no link", nullptr, 0x0C00},
        {"no country with address data", [] { return false; }, 0x0C00},
        {"a country with address data", [] { return true; }, 0x2C00},
    };
    OnRoad();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddressSearchLink::SetAvailabilityProbe(c.probe);
        calc->OnPreviewRoute(GotoRoute(47.5 + 0.01 * static_cast<double>(service.sent.size()), 8.75));
        ASSERT_FALSE(service.sent.empty());
        EXPECT_EQ(service.sent.back().request.option, c.option);
    }
    AddressSearchLink::SetAvailabilityProbe(nullptr);
}

// The method's value names: vehicle routing orders the preference list, the other methods
// have one flag; changing the vehicle routing off road only orders the list and emits again.
TEST_F(CalculationManagerTest, PreferenceListsFollowTheMethodAndTheVehicleRouting)
{
    const struct Case {
        int method;
        int routing;
        std::array<int32_t, 4> list;
    } cases[] = {
        {3, 0, {16, 32, 128, 64}}, {3, 1, {32, 16, 128, 64}}, {3, 2, {128, 16, 32, 64}},
        {3, 3, {64, 16, 32, 128}}, {1, 2, {256, 0, 0, 0}},    {2, 3, {512, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        calc->OnRoutingMethodChanged(c.method);
        calc->OnVehicleRoutingChanged(c.routing);
        EXPECT_EQ(calc->GetPreferenceList(), c.list) << c.method << " " << c.routing;
    }
    calc->OnRoutingMethodChanged(0);
    QSignalSpy status(calc.get(), &cvnCRouteCalculationManager::PreviewRouteStatus);
    QSignalSpy trip(calc.get(), &cvnCRouteCalculationManager::ActiveTripStatus);
    calc->OnVehicleRoutingChanged(1);
    EXPECT_EQ(status.count(), 1);
    EXPECT_EQ(trip.count(), 1);
    EXPECT_EQ(calc->GetPreferenceList(), (std::array<int32_t, 4>{32, 16, 128, 64}));
    status.clear();
    calc->OnVehicleRoutingChanged(1);
    EXPECT_EQ(status.count(), 0);
}

}  // namespace

namespace {

// The navigation fields and the providers follow the trip flags of the manager's own front.
TEST_F(RouteManagerTest, FieldAndProviderServicesAnswerTheTripFlags)
{
    ScriptedService service;
    ServiceInstallation installation(&service);
    ASSERT_TRUE(manager->Init());
    cvnCRouteCalculationManager* calc = manager->GetCalculationManager();
    RouteNavFieldsServices fields(GetNavFieldsServices(), *manager);
    RouteActiveRouteServices routes(GetActiveRouteServices(), *manager);
    EXPECT_EQ(fields.RouteCalculationManager(), calc);
    EXPECT_EQ(routes.RouteCalculationManager(), calc);
    EXPECT_EQ(fields.ActiveTripStatus(), 0);
    calc->OnRoutingMethodChanged(3);
    ASSERT_TRUE(manager->StartRoute(GotoRoute(47.5, 8.75), false));
    EXPECT_EQ(fields.ActiveTripStatus(), 1);
    service.Answer(Outcome::kActiveTrip, 2);
    EXPECT_EQ(fields.ActiveTripStatus(), 3);
    EXPECT_EQ(routes.ActiveTripStatus(), 3);
    ASSERT_TRUE(manager->StopActiveRoute());
    EXPECT_EQ(routes.ActiveTripStatus(), 0);
}

}  // namespace
