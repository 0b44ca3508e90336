// How each field kind forms its text, flag and number, and the two angle rules.
#include "NavFieldsTestSupport.h"

#include "IElevationSource.h"
#include "MapServiceLinks.h"

#include <functional>
#include <memory>
#include <optional>

namespace navfieldstest {
namespace {

namespace Key = SettingsSchema::Key;
using Provider = CNavFieldsProvider;

TEST(NormalizeDegrees, BringsAnglesIntoOneTurn)
{
    const struct {
        double in, out;
    } cases[] = {{-720.0, 0.0}, {360.0, 0.0}, {-0.5, 359.5}, {725.0, 5.0}, {0.0, 0.0}, {359.9, 359.9}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(NormalizeDegrees360(c.in), c.out) << c.in;
}

TEST_F(NavFieldsTest, TheNorthReferenceModesApplyTheDeclination)
{
    services.declination = 10.0f;
    const struct {
        int northReference;  // 0 magnetic, 1 true
        int mode;
        double bearing, expected;
    } cases[] = {
        {0, 0, 365.0, 5.0},   {1, 0, 5.0, 5.0},   {0, 1, 5.0, 355.0}, {1, 1, 5.0, 5.0},
        {1, 2, 355.0, 5.0},   {0, 2, 100.0, 110.0}, {1, 3, 5.0, 355.0}, {0, 3, 100.0, 90.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.northReference) + " mode " + std::to_string(c.mode));
        Setting(Key::NORTH_REFERENCE, c.northReference);
        EXPECT_DOUBLE_EQ(provider->ApplyNorthReference(c.bearing, c.mode), c.expected);
    }
    EXPECT_EQ(services.lastYear, 2009.0f);
}

struct TextCase {
    const char* name;
    int kind;
    std::function<void(NavFieldsTest&)> arrange;
    QString text;
    bool valid;
    std::optional<double> number = std::nullopt;
};

void RunTable(NavFieldsTest& test, const std::vector<TextCase>& cases)
{
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        test.TearDown();
        test.SetUp();
        c.arrange(test);
        const Provider::FieldValue value = test.provider->ComputeField(c.kind);
        EXPECT_EQ(value.text, c.text);
        EXPECT_EQ(value.valid, c.valid);
        if (c.number) {
            EXPECT_DOUBLE_EQ(value.number, *c.number);
        }
    }
}

cvnOffRoadGuidanceData_t Guidance(int32_t timeToEnd, uint32_t toEnd, float vmg)
{
    cvnOffRoadGuidanceData_t g;
    g.timeToDestination = timeToEnd;
    g.distanceToDestination = toEnd;
    g.closingSpeed = vmg;
    return g;
}

TEST_F(NavFieldsTest, PositionKindsFormTheirTexts)
{
    const auto validFix = [](float course) {
        return [course](NavFieldsTest& t) {
            t.GpsOn();
            t.Fix(1, 3.0f, course);
        };
    };
    const auto coordinates = [](QString first, QString second, QString zone) {
        return [=](NavFieldsTest& t) {
            t.formatter.primaryCoordinates = {first, second, zone};
            t.formatter.secondaryCoordinates = {first, second, zone};
            t.GpsOn();
            t.Fix(1);
        };
    };
    const QString degree(QChar(0x00B0));
    RunTable(*this, {
        {"course 5, magnetic, +10", 0, [&](NavFieldsTest& t) {
             t.services.declination = 10.0f;
             t.Setting(Key::NORTH_REFERENCE, 0);
             validFix(5.0f)(t);
         }, QStringLiteral("355") + degree, true, 355.0},
        {"course 5, true north", 0, [&](NavFieldsTest& t) {
             t.services.declination = 10.0f;
             t.Setting(Key::NORTH_REFERENCE, 1);
             validFix(5.0f)(t);
         }, QStringLiteral("5") + degree, true, 5.0},
        {"heading without a fix", 0, [](NavFieldsTest&) {}, QStringLiteral("-----"), true, 0.0},
        {"speed", 1, validFix(0.0f), QStringLiteral("3 m/s"), true, 3.0},
        {"accuracy", 6, [](NavFieldsTest& t) {
             t.lastFix.horizontalError = 4.5f;
             t.GpsOn();
             t.Fix(1);
         }, QStringLiteral("4.5 m"), true},
        {"elevation of the fix", 2, validFix(0.0f), QStringLiteral("1200 me"), true},
        {"elevation of the map", 2, [&](NavFieldsTest& t) {
             t.services.mapElevation = 1185.5;
             t.Setting(Key::ALTIMETER_SOURCE, 1);
             validFix(0.0f)(t);
         }, QStringLiteral("1185.5 me"), true},
        {"no map elevation", 2, [&](NavFieldsTest& t) {
             t.Setting(Key::ALTIMETER_SOURCE, 1);
             validFix(0.0f)(t);
         }, QStringLiteral("1200 me"), true},
        {"barometric elevation, valid without a fix", 2, [](NavFieldsTest& t) {
             t.Setting(Key::ALTIMETER_SOURCE, 2);
             cvnAltimeterData_t altimeter;
             altimeter.altitude = 1210.0;
             t.Deliver(Provider::kAltimeterId, altimeter);
             t.Fix(2);
         }, QStringLiteral("1210 me"), true},
        {"two-line coordinates", 4, coordinates(QStringLiteral("N 45") + degree + QStringLiteral("10.000'"),
                                                QStringLiteral("W 012") + degree + QStringLiteral("30.000'"), QString()),
         QStringLiteral("N45") + degree + QStringLiteral("10.000'\nW012") + degree + QStringLiteral("30.000'"), true},
        {"grid coordinates", 5, coordinates(QStringLiteral("5 012 345"), QStringLiteral("456 789"), QString()),
         QStringLiteral("456789E\n5012345N"), true},
        {"zone coordinates", 4, coordinates(QStringLiteral("5012345"), QStringLiteral("0456789"), QStringLiteral("33T")),
         QStringLiteral("(33T) 0456789E\n5012345N"), true},
        {"no coordinates", 5, coordinates(QStringLiteral("N/A"), QStringLiteral("N/A"), QString()),
         QStringLiteral("N/A\nN/A"), true},
    });
}

// The program's own answer for the map's elevation: a source over the open maps, made for the
// one question and gone after it.
class OnePointElevation : public IElevationSource {
public:
    OnePointElevation(int16_t metres, uint32_t result, int* alive) : m_metres(metres), m_result(result), m_alive(alive)
    {
        ++*m_alive;
    }
    ~OnePointElevation() override { --*m_alive; }
    uint16_t GetLevelCount() override { return 1; }
    int GetLevelInfo(int32_t, CElevationLevelInfo*) override { return 0; }
    uint32_t GetElevations(const double* points, int32_t count, int16_t* elevations) override
    {
        lastPoint[0] = points[0];
        lastPoint[1] = points[1];
        for (int32_t i = 0; i < count; ++i)
            elevations[i] = m_metres;
        return m_result;
    }
    double GetElevationValue(const double*) override { return m_metres; }
    IElevationProfile* CreateProfile() override { return nullptr; }

    static inline double lastPoint[2] = {0.0, 0.0};

private:
    int16_t m_metres;
    uint32_t m_result;
    int* m_alive;
};

TEST_F(NavFieldsTest, TheMapElevationComesFromTheOpenMapsWithoutAnOwnersServices)
{
    struct Case {
        const char* name;
        bool maps;  // an elevation source can be made
        uint32_t result;
        QString text;
    };
    const Case cases[] = {
        {"the map's height at the fix", true, IElevationSource::kElevationsFilled, QStringLiteral("1432 me")},
        {"no height there: the fix's", true, IElevationSource::kNoElevationData, QStringLiteral("1200 me")},
        {"no maps: the fix's", false, IElevationSource::kElevationsFilled, QStringLiteral("1200 me")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SetNavFieldsServices(nullptr);
        int alive = 0;
        int made = 0;
        SetElevationSourceMaker([&, c]() -> std::unique_ptr<IElevationSource> {
            ++made;
            return c.maps ? std::make_unique<OnePointElevation>(1432, c.result, &alive) : nullptr;
        });
        Setting(Key::ALTIMETER_SOURCE, 1);
        GpsOn();
        Fix(1);
        EXPECT_EQ(provider->ComputeField(2).text, c.text);
        EXPECT_GE(made, 1);
        EXPECT_EQ(alive, 0);
        if (c.maps) {
            EXPECT_EQ(OnePointElevation::lastPoint[0], 7.25);
            EXPECT_EQ(OnePointElevation::lastPoint[1], -46.5);
        }
        SetElevationSourceMaker(nullptr);
    }
}

TEST_F(NavFieldsTest, GuidanceKindsFormTheirTexts)
{
    const auto route = [](cvnOffRoadGuidanceData_t g, bool validFix) {
        return [=](NavFieldsTest& t) {
            t.services.routeActive = true;
            t.GpsOn();
            t.Fix(validFix ? 1 : 2);
            if (!validFix)
                t.clock.Advance(Provider::kFixGraceMs);
            t.Deliver(Provider::kGuidanceId, g);
        };
    };
    const auto withAverage = [](double average, std::function<void(NavFieldsTest&)> then) {
        return [=](NavFieldsTest& t) {
            NavInfoTripData trip;
            trip.averageSpeed = average;
            t.Deliver(Provider::kTripId, trip);
            then(t);
        };
    };
    cvnOffRoadGuidanceData_t full = Guidance(600, 1500, 1.5f);
    full.distanceToTarget = 400;
    full.timeToTarget = 90;
    full.bearingToTarget = 95;
    full.desiredTrack = 92;
    full.crossTrackError = 12;
    full.distanceMadeGood = 250;
    full.elapsedTime = 3600;
    // A route with a valid fix in vehicle mode, then the maneuver (when fill is given) delivered.
    const auto vehicle = [&](std::function<void(cvnCurrentManeuver_t&)> fill, bool withRoute = true) {
        return [=](NavFieldsTest& t) {
            if (withRoute)
                route(full, true)(t);
            t.Setting(Key::ROUTING_METHOD, 1);
            t.provider->OnActiveTripStatus(3);
            ASSERT_TRUE(t.provider->IsVehicleMode());
            if (fill) {
                cvnCurrentManeuver_t maneuver;
                fill(maneuver);
                t.Deliver(Provider::kManeuverId, maneuver);
            }
        };
    };
    RunTable(*this, {
        {"ETA 31 s: one minute later", 15, route(Guidance(31, 100, 1.0f), true), QStringLiteral("10:01"), true},
        {"ETA 30 s: now", 15, route(Guidance(30, 100, 1.0f), true), QStringLiteral("10:00"), true},
        {"ETA unknown", 15, route(Guidance(-1, 100, 1.0f), true), QStringLiteral("-----"), true},
        {"time to end by the average", 13, withAverage(2.0, route(Guidance(-1, 1000, 0.5f), false)),
         QStringLiteral("500s"), false},
        {"time to end unknown", 13, withAverage(2.0, route(Guidance(-1, 1000, 0.5f), true)), QStringLiteral("-----"),
         true},
        {"time to end moving away", 13, route(Guidance(300, 1000, -0.5f), true), QStringLiteral("-----"), true},
        {"time to end", 13, route(Guidance(300, 1000, 0.5f), true), QStringLiteral("300s"), true},
        {"time to next", 11, route(full, true), QStringLiteral("90s"), true},
        {"distance left", 12, route(full, true), QStringLiteral("1500 m"), true},
        {"distance next", 10, route(full, true), QStringLiteral("400 m"), true},
        {"distance next without a route", 10, [](NavFieldsTest&) {}, QStringLiteral("-----"), false},
        {"bearing", 7, route(full, true), QStringLiteral("95") + QChar(0x00B0), true, 95.0},
        {"course to steer", 8, route(full, true), QStringLiteral("92") + QChar(0x00B0), true},
        {"VMG", 16, route(full, true), QStringLiteral("1.5 m/s"), true},
        {"DMG", 17, route(full, true), QStringLiteral("250 m"), true},
        {"XTE", 18, route(full, true), QStringLiteral("12 m"), true},
        {"XTE with the fix gone", 18, route(full, false), QStringLiteral("-----"), true},
        {"timer", 37, route(full, true), QStringLiteral("3600s"), true},
        {"next waypoint", 14, [&](NavFieldsTest& t) {
             t.services.points = {{0, {1.0, 2.0, QStringLiteral("Ridge"), 0}}};
             route(full, true)(t);
         }, QStringLiteral("Ridge"), true},
        {"destination on the map without a name", 9, [&](NavFieldsTest& t) {
             t.services.points = {{1, {46.0, 7.0, QString(), 2}}};
             t.formatter.primaryCoordinates = {QStringLiteral("N 46"), QStringLiteral("E 7"), QString()};
             route(full, true)(t);
         }, QStringLiteral("N 46\nE 7"), true},
        {"distance next in vehicle mode, from the maneuver, compact", 10, vehicle([](cvnCurrentManeuver_t& m) {
             m.distance = 800;
             m.value3 = 95;
         }), QStringLiteral("800 mc"), true},
        {"ETA in vehicle mode, from the maneuver", 15, vehicle([](cvnCurrentManeuver_t& m) { m.value3 = 95; }),
         QStringLiteral("10:02"), true},
        {"time to next in vehicle mode, from the maneuver", 11, vehicle([](cvnCurrentManeuver_t& m) { m.time = 42; }),
         QStringLiteral("42s"), true},
        {"distance left in vehicle mode, from the remaining distance", 12,
         vehicle([](cvnCurrentManeuver_t& m) { m.remainingDistance = 2500; }), QStringLiteral("2500 mc"), true},
        {"a negative maneuver distance shows as 0", 12,
         vehicle([](cvnCurrentManeuver_t& m) { m.remainingDistance = -5; }), QStringLiteral("0 mc"), true},
        {"a negative maneuver distance takes 0 s by the average", 11, withAverage(2.0, [&](NavFieldsTest& t) {
             route(full, false)(t);
             vehicle([](cvnCurrentManeuver_t& m) { m.distance = -1000; }, false)(t);
         }), QStringLiteral("0s"), false},
        // Nothing publishes the maneuver: until one arrives its times are none.
        {"time to next in vehicle mode before any maneuver", 11, vehicle(nullptr), QStringLiteral("-----"), true},
        {"ETA in vehicle mode before any maneuver", 15, vehicle(nullptr), QStringLiteral("-----"), true},
        {"distance next in vehicle mode before any maneuver", 10, vehicle(nullptr), QStringLiteral("0 mc"), true},
        {"destination beyond the points", 9, [&](NavFieldsTest& t) {
             t.services.destinationIndex = 5;
             route(full, true)(t);
         }, QStringLiteral("-----"), true},
    });
}

// Following a route of three points by road: the road route leads to the next point only, and
// Distance to End adds the legs beyond it, as the point guidance gives them, also after the road
// route is calculated again; Distance to Next stays the road's.
TEST_F(NavFieldsTest, DistanceToEndOfARouteByRoadCountsTheLegsBeyondTheNextPoint)
{
    services.routeActive = true;
    GpsOn();
    Fix(1);
    // Bakery 453 m away as the crow flies, Town Hall and Riverside Fuel 868 m beyond it.
    const auto guidance = [&](uint32_t toNext, uint32_t beyond, uint8_t valid = 1) {
        cvnOffRoadGuidanceData_t g = Guidance(-1, toNext + beyond, 2.0f);
        g.distanceToTarget = toNext;
        g.valid = valid;
        Deliver(Provider::kGuidanceId, g);
    };
    const auto road = [&](int32_t toNext) {
        cvnCurrentManeuver_t m;
        m.distance = 120;
        m.remainingDistance = toNext;
        Deliver(Provider::kManeuverId, m);
    };
    const auto shown = [&](int kind) { return provider->ComputeField(kind).text; };
    guidance(453, 868);
    EXPECT_EQ(shown(12), QStringLiteral("1321 m")) << "after Go, before the road route";
    Setting(Key::ROUTING_METHOD, 1);
    provider->OnActiveTripStatus(3);
    ASSERT_TRUE(provider->IsVehicleMode());
    road(510);
    EXPECT_EQ(shown(12), QStringLiteral("1378 mc"));
    EXPECT_EQ(shown(10), QStringLiteral("120 mc"));
    // The drive goes on, the road route is calculated again from there.
    guidance(400, 868);
    road(0);
    road(430);
    EXPECT_EQ(shown(12), QStringLiteral("1298 mc"));
    // At the last point nothing lies beyond, and a record of no running guidance adds nothing.
    guidance(300, 0);
    EXPECT_EQ(shown(12), QStringLiteral("430 mc"));
    guidance(300, 868, 0);
    EXPECT_EQ(shown(12), QStringLiteral("430 mc"));
}

TEST_F(NavFieldsTest, TripAndStatusKindsFormTheirTexts)
{
    const auto trip = [](NavFieldsTest& t) {
        NavInfoTripData record;
        record.distance = 12345.678;
        record.movingTime = 100.9;
        record.stoppedTime = 50.5;
        record.maxSpeed = 4.0;
        t.Deliver(Provider::kTripId, record);
    };
    const auto status = [](int quality, int fixType, int source = 1) {
        return [=](NavFieldsTest& t) {
            t.GpsOn();
            t.lastFix.fixQuality = static_cast<uint8_t>(quality);
            t.lastFix.fixType = fixType;
            t.lastFix.pvt.source = source;
            t.Fix(1);
        };
    };
    const auto battery = [](int source, int percent) {
        return [=](NavFieldsTest& t) { t.provider->onPowerChange(source, 0, static_cast<unsigned char>(percent)); };
    };
    const auto track = [](int property, QString text) {
        return [=](NavFieldsTest& t) {
            t.services.track = {{property, text}};
            t.GpsOn();
            t.Fix(1);
        };
    };
    RunTable(*this, {
        {"trip odometer in single precision", 20, trip, QString("%1 m").arg(static_cast<double>(12345.678f)), true},
        {"time travelled", 23, trip, QStringLiteral("151s"), false},
        {"max speed", 21, trip, QStringLiteral("4 m/s"), true},
        {"satellites, fix quality 92, differential", 38, status(92, 1), QStringLiteral("Good (W)"), true, 11.0},
        {"satellites, quality unknown", 38, status(255, 0), QStringLiteral("No FF"), true, 3.0},
        {"satellites, quality 96", 38, status(96, 0), QStringLiteral("Excellent"), true, 7.0},
        {"satellites, quality 49", 38, status(49, 1), QStringLiteral("Tracking (W)"), true, 9.0},
        {"satellites, simulated", 38, status(92, 1, 2), QStringLiteral("Simulation"), true, 2.0},
        {"satellites, receiver off", 38, [](NavFieldsTest&) {}, QStringLiteral("GPS Off"), true, 1.0},
        {"battery 35 %", 39, battery(1, 35), QStringLiteral("Low"), true, 3.0},
        {"battery 19 %", 39, battery(1, 19), QStringLiteral("Critical"), true, 2.0},
        {"battery 100 %", 39, battery(1, 100), QStringLiteral("Excellent"), true, 6.0},
        {"battery 101 %", 39, battery(1, 101), QString(), true, 7.0},
        {"external power", 39, battery(2, 50), QStringLiteral("USB"), true, 1.0},
        {"area of the active track", 31, track(Provider::kAreaProperty, QStringLiteral("2500.5")),
         QStringLiteral("2500.5 sq m"), true},
        {"perimeter of the active track", 32, track(Provider::kPerimeterProperty, QStringLiteral("210")),
         QStringLiteral("210 m"), true},
        {"no active track", 31, track(Provider::kPerimeterProperty, QStringLiteral("210")), QStringLiteral("-----"),
         true},
        {"a track property that is no number", 32, track(Provider::kPerimeterProperty, QStringLiteral("n/a")),
         QStringLiteral("-----"), true},
    });
}

}  // namespace
}  // namespace navfieldstest
