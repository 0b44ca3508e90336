// The compass and road compass providers over a settings node and a guidance node on the
// bus, the navigation fields provider between doubles, and an active route double. The road
// compass's distances and bearings are checked against GeographicLib's solutions on the
// geodesy's sphere, stored by road_compass_geodesics.sh.
#include "CompassDataProvider.h"
#include "RoadCompassProvider.h"

#include "CNavFieldsProvider.h"
#include "NullNavFieldsServices.h"
#include "FakeActiveRouteServices.h"
#include "FakeUnitFormatter.h"
#include "ManualUiClock.h"
#include "MapServiceLinks.h"
#include "NavFieldsServices.h"
#include "ProviderTestBus.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "ShellManager.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnDetailedPVTData.h"
#include "cvnOffRoadGuidanceData.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

namespace Key = SettingsSchema::Key;
using SettingsSchema::CurrentSettingId;

const uint32_t kMapOrientationId = CurrentSettingId(Key::MAP_ORIENTATION);
const uint32_t kNorthReferenceId = CurrentSettingId(Key::NORTH_REFERENCE);
constexpr int32_t kMagnetic = 0;
constexpr int32_t kTrueNorth = 1;

using SettingsNode = providertest::RecordNode<cvnCSettingValue>;
using GuidanceNode = providertest::RecordNode<cvnOffRoadGuidanceData_t>;

class NavServices : public NullNavFieldsServices {
public:
    float MagneticDeclination(float, float, float) override { return declination; }

    float declination = 0.0f;
};

class FastCompass : public IFastCompassQuery {
public:
    FastCompass() { SetFastCompassQuery(this); }
    ~FastCompass() override { SetFastCompassQuery(nullptr); }
    bool WantsFastCompassUpdates() override { return true; }
};

class UpdateReceiver : public QObject {
    Q_OBJECT
public:
    int updates = 0;
public slots:
    void OnUpdate() { ++updates; }
};

cvnCSettingValue IntSetting(int32_t value)
{
    cvnCSettingValue setting;
    setting.SetInt(value);
    return setting;
}

// The bus with a settings and a guidance producer; the route and navigation-field doubles.
class CompassFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ShellManager::singleton_t::ResetForTest();
        settings = new SettingsNode;
        guidance = new GuidanceNode;
        ASSERT_EQ(cvnCManager::RegisterComponent(0x1B000000, settings), 0);
        ASSERT_EQ(cvnCManager::RegisterComponent(0x1C000000, guidance), 0);
        SetNavFieldsServices(&navServices);
        SetActiveRouteServices(&routes);
    }
    void TearDown() override
    {
        if (navFields != nullptr)
            navFields->Release();
        SetActiveRouteServices(nullptr);
        SetNavFieldsServices(nullptr);
        manager.Shutdown();
        ShellManager::singleton_t::ResetForTest();
    }

    // The navigation fields provider with the north reference and the declination at its fix.
    void MakeNavFields(int32_t northReference, float declination)
    {
        navServices.declination = declination;
        settings->Hold(kNorthReferenceId, IntSetting(northReference));
        navFields = CNavFieldsProvider::Instance();
    }
    template <class TRecord>
    void DeliverToNavFields(uint32_t id, const TRecord& record)
    {
        auto* item = dynamic_cast<cvnCDataItem<TRecord>*>(navFields->FindData(id, 0));
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->Lock(), 0);
        item->SetRecord(record);
        item->Unlock();
        navFields->OnDataArrived(static_cast<int>(id), 0);
    }

    providertest::BusManager manager;
    cvnUICoreTesting::ManualUiClock clock;
    FakeUnitFormatter formatter;
    NavServices navServices;
    FakeActiveRouteServices routes;
    SettingsNode* settings = nullptr;
    GuidanceNode* guidance = nullptr;
    CNavFieldsProvider* navFields = nullptr;
};

// ---- Compass data provider ----

using CompassDataProviderTest = CompassFixture;

struct NorthAngleCase {
    int32_t northReference;
    float declination;
    double rotation;
    double expected;
};

TEST_F(CompassDataProviderTest, MapNorthAngleIsTheRotationLessTheDeclinationWithinACircle)
{
    const NorthAngleCase cases[] = {
        {kMagnetic, 3.0f, 1.0, 358.0},    // below 0 wraps
        {kTrueNorth, 3.0f, 1.0, 1.0},     // true north: no declination
        {kMagnetic, -2.0f, 359.0, 1.0},   // past 360 wraps
        {kMagnetic, 2.5f, 90.0, 87.5},
    };
    for (const NorthAngleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "reference " << c.northReference << " declination " << c.declination
                                        << " rotation " << c.rotation);
        MakeNavFields(c.northReference, c.declination);
        CompassDataProvider compass([&c] { return c.rotation; });
        EXPECT_NEAR(compass.GetMapRotation(), c.expected, 1e-9);
        navFields->Release();
        navFields = nullptr;
    }
}

TEST_F(CompassDataProviderTest, HeadingAndBearingFollowTheNorthReference)
{
    MakeNavFields(kMagnetic, 3.0f);
    CompassDataProvider compass([] { return 0.0; });

    cvnDetailedPVTData_t fix;
    fix.pvt.position.status = 1;
    fix.pvt.position.latitude = 46.5;
    fix.pvt.position.longitude = 7.25;
    fix.pvt.course = 100.0f;
    DeliverToNavFields(CNavFieldsProvider::kDetailedFixId, fix);
    cvnOffRoadGuidanceData_t record;
    record.valid = 1;
    record.bearingToTarget = 1;
    DeliverToNavFields(CNavFieldsProvider::kGuidanceId, record);

    EXPECT_NEAR(compass.GetHeading(), 97.0, 1e-4);
    EXPECT_NEAR(compass.GetBearing(), 358.0, 1e-9);
}

TEST_F(CompassDataProviderTest, WithoutNavigationFieldsProviderAsksNothingOfIt)
{
    ASSERT_FALSE(CNavFieldsProvider::Exists()) << "a test before this one kept the navigation fields provider";
    // What a provider made on demand would read.
    navServices.declination = 3.0f;
    settings->Hold(kNorthReferenceId, IntSetting(kMagnetic));
    CompassDataProvider compass([] { return -90.0; });

    EXPECT_EQ(compass.GetBearing(), 0.0);
    EXPECT_EQ(compass.GetHeading(), 0.0);
    EXPECT_EQ(compass.GetMapRotation(), 270.0);
    // Asking must not have made one, not even for the length of a call.
    EXPECT_FALSE(CNavFieldsProvider::Exists());
    EXPECT_EQ(settings->subscribed[kNorthReferenceId], 0);
}

TEST_F(CompassDataProviderTest, MapOrientationRedrawsAtOnce)
{
    settings->Hold(kMapOrientationId, IntSetting(1));
    CompassDataProvider compass([] { return 0.0; });
    EXPECT_EQ(settings->subscribed[kMapOrientationId], 1);
    EXPECT_EQ(compass.GetBearingIconMode(), 1);  // the value held when it subscribed

    UpdateReceiver receiver;
    compass.ConnectUpdate(&receiver, "1OnUpdate()");
    ASSERT_TRUE(compass.RefreshTimer().IsRunning());
    const int before = receiver.updates;
    settings->Send(kMapOrientationId, IntSetting(2));

    // No event is processed: the redraw did not come from the timer.
    EXPECT_EQ(receiver.updates, before + 1);
    EXPECT_EQ(compass.GetBearingIconMode(), 2);
}

TEST_F(CompassDataProviderTest, RefreshTimerIsFastWhileTheNavigationFieldsWantIt)
{
    UpdateReceiver receiver;
    {
        CompassDataProvider compass([] { return 0.0; });
        EXPECT_FALSE(compass.RefreshTimer().IsRunning());
        compass.ConnectUpdate(&receiver, "1OnUpdate()");
        EXPECT_TRUE(compass.RefreshTimer().IsRunning());
        EXPECT_EQ(compass.RefreshTimer().Interval(), 1000);
    }
    {
        FastCompass fast;
        CompassDataProvider compass([] { return 0.0; });
        compass.ConnectUpdate(&receiver, "1OnUpdate()");
        EXPECT_EQ(compass.RefreshTimer().Interval(), CompassDataProvider::kFastIntervalMs);
        EXPECT_EQ(CompassDataProvider::kFastIntervalMs, 40);
    }
}

TEST_F(CompassDataProviderTest, KeepsSunAndMoonAzimuthsAndAsksTheRouteManager)
{
    CompassDataProvider compass([] { return 0.0; });
    compass.SetSunMoonPos(cvnSunMoonAzEl_t{-45, 10, 200, -5});
    EXPECT_EQ(compass.GetSunAzimuth(), -45.0);
    EXPECT_EQ(compass.GetMoonAzimuth(), 200.0);

    EXPECT_FALSE(compass.HasActiveRoute());
    routes.active = true;
    EXPECT_TRUE(compass.HasActiveRoute());
}

// ---- Road compass provider ----

struct GeodesicCase {
    double originLatitude;
    double originLongitude;
    double latitude;
    double longitude;
    double distance;
    double azimuth;  // -180..180
    double distanceTolerance;
    double azimuthTolerance;
};
#include "road_compass_geodesics.inc"

struct DeclinationCall {
    float latitude = 0.0f;
    float longitude = 0.0f;
    float year = 0.0f;
    int calls = 0;
};
DeclinationCall g_declination;
float FixedDeclination(float latitude, float longitude, float year)
{
    g_declination.latitude = latitude;
    g_declination.longitude = longitude;
    g_declination.year = year;
    ++g_declination.calls;
    return 2.5f;
}

class RoadCompassProviderTest : public CompassFixture {
protected:
    void SetUp() override
    {
        CompassFixture::SetUp();
        g_declination = DeclinationCall();
    }
};

TEST_F(RoadCompassProviderTest, BeforeAnyGuidanceDistanceAndCrossTrackAreZero)
{
    RoadCompassProvider road;
    EXPECT_EQ(road.GetDistanceToTarget(), 0.0);
    EXPECT_EQ(road.GetCrossTrackError(), 0.0);
    EXPECT_FALSE(road.IsMagnetic());
}

TEST_F(RoadCompassProviderTest, CrossTrackErrorIsNegativeWhenTheTargetLiesLeft)
{
    struct Case {
        uint8_t steerLeft;
        uint32_t crossTrack;
        double expected;
    };
    RoadCompassProvider road;
    for (const Case& c : {Case{1, 25, -25.0}, Case{0, 25, 25.0}, Case{1, 0, 0.0}}) {
        cvnOffRoadGuidanceData_t record;
        record.valid = 1;
        record.steerLeft = c.steerLeft;
        record.crossTrackError = c.crossTrack;
        record.distanceToTarget = 1234;
        guidance->Send(RoadCompassProvider::kGuidanceId, record);
        EXPECT_EQ(road.GetCrossTrackError(), c.expected) << "steer left " << int(c.steerLeft);
        EXPECT_EQ(road.GetDistanceToTarget(), 1234.0);
    }
}

TEST_F(RoadCompassProviderTest, SubscribesBothItemsAndLetsThemGo)
{
    {
        RoadCompassProvider road;
        EXPECT_EQ(guidance->subscribed[RoadCompassProvider::kGuidanceId], 1);
        EXPECT_EQ(settings->subscribed[kNorthReferenceId], 1);
    }
    EXPECT_EQ(guidance->unsubscribed[RoadCompassProvider::kGuidanceId], 1);
    EXPECT_EQ(settings->unsubscribed[kNorthReferenceId], 1);
    // Nothing is delivered to the provider that is gone.
    guidance->Send(RoadCompassProvider::kGuidanceId, cvnOffRoadGuidanceData_t());
    settings->Send(kNorthReferenceId, IntSetting(kMagnetic));
}

TEST_F(RoadCompassProviderTest, MagneticBearingLosesTheDeclinationWithoutWrapping)
{
    const GeodesicCase& c = kNorthByEast;
    routes.Route(c.originLatitude, c.originLongitude, c.latitude, c.longitude);
    settings->Hold(kNorthReferenceId, IntSetting(kMagnetic));
    RoadCompassProvider road(&FixedDeclination);
    ASSERT_TRUE(road.IsMagnetic());

    double bearing = 0.0;
    EXPECT_NEAR(road.GetTargetBearing(bearing), c.distance, c.distanceTolerance);
    EXPECT_NEAR(bearing, -1.5, c.azimuthTolerance);
    // At the route's origin, in 2009.
    EXPECT_EQ(g_declination.calls, 1);
    EXPECT_EQ(g_declination.latitude, static_cast<float>(c.originLatitude));
    EXPECT_EQ(g_declination.longitude, static_cast<float>(c.originLongitude));
    EXPECT_EQ(g_declination.year, 2009.0f);

    settings->Send(kNorthReferenceId, IntSetting(kTrueNorth));
    EXPECT_FALSE(road.IsMagnetic());
    road.GetTargetBearing(bearing);
    EXPECT_NEAR(bearing, 1.0, c.azimuthTolerance);
    EXPECT_EQ(g_declination.calls, 1);
}

TEST_F(RoadCompassProviderTest, WithoutARouteToSteerToTheBearingIsLeftAlone)
{
    RoadCompassProvider road(&FixedDeclination);
    double bearing = 123.0;
    EXPECT_EQ(road.GetTargetBearing(bearing), 0.0);  // no active route
    EXPECT_EQ(bearing, 123.0);
    EXPECT_EQ(road.HasActiveRoute(), 0);

    routes.Route(46.5, 7.25, 47.0, 8.0);
    EXPECT_EQ(road.HasActiveRoute(), 1);
    routes.state.state = 2;  // neither state 0 nor 1
    EXPECT_EQ(road.GetTargetBearing(bearing), 0.0);
    EXPECT_EQ(bearing, 123.0);

    routes.state.state = 1;
    routes.state.currentPointIndex = 5;  // a point the route cannot give
    EXPECT_EQ(road.GetTargetBearing(bearing), 0.0);
    EXPECT_EQ(bearing, 123.0);

    routes.state.currentPointIndex = 1;
    EXPECT_GT(road.GetTargetBearing(bearing), 0.0);
    EXPECT_NE(bearing, 123.0);
}

TEST_F(RoadCompassProviderTest, DistanceAndBearingMatchTheGeodesicsOfTheSphere)
{
    settings->Hold(kNorthReferenceId, IntSetting(kTrueNorth));
    RoadCompassProvider road(&FixedDeclination);
    for (const GeodesicCase& c : kGeodesics) {
        SCOPED_TRACE(testing::Message() << c.originLatitude << "," << c.originLongitude << " to " << c.latitude << ","
                                        << c.longitude);
        routes.Route(c.originLatitude, c.originLongitude, c.latitude, c.longitude);
        double bearing = -1.0;
        EXPECT_NEAR(road.GetTargetBearing(bearing), c.distance, c.distanceTolerance);
        const double expected = c.azimuth < 0.0 ? c.azimuth + 360.0 : c.azimuth;
        EXPECT_NEAR(bearing, expected, c.azimuthTolerance);
    }
    EXPECT_EQ(g_declination.calls, 0);
}

}  // namespace

#include "CompassProvidersTest.moc"
