#include "cvnCTripComputer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

#include "tripReference.inc"

struct Point {
    double lat;
    double lon;
};
const Point P0{kP0Lat, kP0Lon}, P1{kP1Lat, kP1Lon}, P2{kP2Lat, kP2Lon}, P10{kP10Lat, kP10Lon},
    P20{kP20Lat, kP20Lon}, PFar{kPFarLat, kPFarLon};

constexpr uint16_t kWeek = 2000;

cvnDetailedPVTData_t Fix(double t, Point p, double altitude, float speed, uint8_t quality = 80, int32_t status = 1)
{
    cvnDetailedPVTData_t fix;
    fix.pvt.position.latitude = p.lat;
    fix.pvt.position.longitude = p.lon;
    fix.pvt.position.altitude = altitude;
    fix.pvt.position.status = status;
    fix.pvt.speed = speed;
    fix.pvt.time.gpsWeek = kWeek;
    fix.pvt.time.secondsOfWeek = t;
    fix.fixQuality = quality;
    return fix;
}

// One step of a stream: a fix with the result it must give, or a command.
struct Step {
    enum Kind { kFix, kPause, kResume, kReset } kind = kFix;
    cvnDetailedPVTData_t fix;
    int result = 0;
    uint32_t mask = 0;
};
Step F(double t, Point p, float speed, int result, double altitude = 100.0, uint8_t quality = 80, int32_t status = 1)
{
    return {Step::kFix, Fix(t, p, altitude, speed, quality, status), result, 0};
}
Step Pause() { return {Step::kPause, {}, 0, 0}; }
Step Resume() { return {Step::kResume, {}, 0, 0}; }
Step Reset(uint32_t mask) { return {Step::kReset, {}, 0, mask}; }

constexpr double kSkip = NAN;

struct Expected {
    double distance = kSkip;
    double totalTime = kSkip;
    double movingTime = kSkip;
    double stoppedTime = kSkip;
    double maxSpeed = kSkip;
    double movingAverageSpeed = kSkip;
    double net = kSkip;
    double absolute = kSkip;
    double ascentTime = kSkip;
    double totalAscent = kSkip;
    double span = kSkip;  // lastTime - startTime
    double startTime = kSkip;
    double cumulativeDistance = kSkip;
};

void ExpectNear(const char* what, double expected, double actual)
{
    if (!std::isnan(expected)) {
        EXPECT_NEAR(actual, expected, 1e-5) << what;
    }
}

TEST(TripComputer, FixStreamsGiveTheStatistics)
{
    const double t0 = kWeek * 604800.0;
    const struct {
        const char* what;
        std::vector<Step> steps;
        Expected e;
    } cases[] = {
        {"the first fix only sets up, the next counts",
         {F(0, P0, 1, -1), F(1, P10, 2, 0)},
         {.distance = kStep_P0_P10, .totalTime = 1, .movingTime = 1, .stoppedTime = 0, .maxSpeed = 2}},
        {"steps under 1.5 m add nothing until the kept position is 1.5 m away",
         {F(0, P0, 1, -1), F(1, P1, 1, 0), F(2, P2, 1, 0)},
         {.distance = kStep_P0_P2, .totalTime = 2, .movingTime = 2, .maxSpeed = 1}},
        {"speed 0 adds stopped time, no distance, and keeps the kept position",
         {F(0, P0, 1, -1), F(1, PFar, 0, 0), F(2, P10, 1, 0)},
         {.distance = kStep_P0_P10, .totalTime = 2, .movingTime = 1, .stoppedTime = 1, .maxSpeed = 1}},
        {"a fix under 0.5 s after the last is not counted",
         {F(0, P0, 1, -1), F(0.4, P10, 2, -1), F(0.5, P20, 2, 0)},
         {.distance = kStep_P0_P20, .totalTime = 0.5, .maxSpeed = 2}},
        {"a 1.5 s step raises no maximum, and the averages stay below it",
         {F(0, P0, 1, -1), F(1.5, P10, 3, 0)},
         {.distance = kStep_P0_P10, .totalTime = 1.5, .maxSpeed = 0, .movingAverageSpeed = 0}},
        {"quality 50 and 255 are not counted",
         {F(0, P0, 1, -1, 100, 50), F(1, P0, 1, -1), F(2, P10, 1, -1, 100, 50), F(3, P10, 2, -1, 100, 255),
          F(4, P20, 1, 0, 100, 51)},
         {.distance = kStep_P0_P20, .totalTime = 3, .movingTime = 3, .maxSpeed = 0}},
        {"time going back only moves the last accepted time",
         {F(10, P0, 1, -1), F(11, P10, 1, 0), F(5, P20, 1, -1), F(6, P20, 2, 0)},
         {.distance = kStep_P0_P10 + kStep_P10_P20, .totalTime = 2}},
        {"an invalid position and a repeat are not counted",
         {F(0, P0, 1, -1), F(1, P10, 1, 0), F(2, P10, 1, -1), F(3, P20, 1, -1, 100, 80, 0)},
         {.distance = kStep_P0_P10, .totalTime = 1}},
        {"a climb within 3.5 s while moving is an ascent",
         {F(0, P0, 1, -1, 100), F(1, P10, 1, 0, 101)},
         {.net = 1, .absolute = 1, .ascentTime = 1, .totalAscent = 1}},
        {"a climb over 3.5 s changes the elevation but is no ascent",
         {F(0, P0, 1, -1, 100), F(3.5, P10, 1, 0, 101)},
         {.net = 1, .absolute = 1, .ascentTime = 0, .totalAscent = 0}},
        {"a climb without distance changes no elevation figure",
         {F(0, P0, 1, -1, 100), F(1, P1, 1, 0, 103)},
         {.distance = 0, .net = 0, .absolute = 0, .ascentTime = 0, .totalAscent = 0}},
        {"a paused trip keeps its span while the cumulative record counts",
         {F(0, P0, 1, -1), F(1, P10, 1, 0), Pause(), F(2, P20, 1, 0), Resume(), F(3, P0, 2, 0)},
         {.distance = kStep_P0_P10 + kStep_P0_P20, .totalTime = 2, .span = 1,
          .cumulativeDistance = kStep_P0_P10 + kStep_P10_P20 + kStep_P0_P20}},
        {"mask 0x01 restarts the times at the next position",
         {F(0, P0, 1, -1), F(1, P10, 1, 0), Reset(0x01), F(2, P20, 1, 0)},
         {.distance = kStep_P0_P10 + kStep_P10_P20, .totalTime = 1, .span = 0, .startTime = t0 + 2}},
        {"mask 0x02 clears the distance alone",
         {F(0, P0, 1, -1), F(1, P10, 1, 0), Reset(0x02)},
         {.distance = 0, .totalTime = 1, .movingTime = 1, .maxSpeed = 1}},
        {"mask 0x08 clears the moving figures, 0x04 the maximum",
         {F(0, P0, 1, -1), F(1, P10, 1, 0), Reset(0x0C)},
         {.distance = kStep_P0_P10, .totalTime = 1, .movingTime = 0, .stoppedTime = 0, .maxSpeed = 0,
          .movingAverageSpeed = 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cvnCTripComputer trip(nullptr);
        ASSERT_EQ(trip.Load(), 0);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            switch (s.kind) {
            case Step::kFix: EXPECT_EQ(trip.UpdateFromPvt(s.fix), s.result) << "step " << i; break;
            case Step::kPause: trip.SetPaused(1); break;
            case Step::kResume: trip.SetPaused(0); break;
            case Step::kReset: trip.ResetCurrentFields(NavInfoTripReset(s.mask)); break;
            }
        }
        cvnTripRecord r;
        trip.GetCurrent(r);
        cvnTripRecord cumulative;
        trip.GetCumulative(cumulative);
        const Expected& e = c.e;
        ExpectNear("distance", e.distance, r.distance);
        ExpectNear("totalTime", e.totalTime, r.totalTime);
        ExpectNear("movingTime", e.movingTime, r.movingTime);
        ExpectNear("stoppedTime", e.stoppedTime, r.stoppedTime);
        ExpectNear("maxSpeed", e.maxSpeed, r.maxSpeed);
        ExpectNear("movingAverageSpeed", e.movingAverageSpeed, r.movingAverageSpeed);
        ExpectNear("netElevationChange", e.net, r.netElevationChange);
        ExpectNear("absoluteElevationChange", e.absolute, r.absoluteElevationChange);
        ExpectNear("ascentTime", e.ascentTime, r.ascentTime);
        ExpectNear("totalAscent", e.totalAscent, r.totalAscent);
        ExpectNear("span", e.span, r.lastTime - r.startTime);
        ExpectNear("startTime", e.startTime, r.startTime);
        ExpectNear("cumulative distance", e.cumulativeDistance, cumulative.distance);
        // The averages never exceed their maxima.
        EXPECT_LE(r.movingAverageSpeed, r.maxSpeed);
        EXPECT_LE(r.averageSpeed, r.maxSpeed);
    }
}

TEST(TripComputer, ResetRecordKeepsMarkerAndReserved)
{
    cvnTripRecord r;
    r.formatMarker = 7;
    r.reserved = 0x5A;
    r.flags = cvnTripRecord::kFlagPaused;
    r.distance = 5;
    r.totalAscent = 3;
    r.maxDescentSpeed = 2;
    cvnCTripComputer::ResetRecord(r);
    EXPECT_EQ(r.startTime, cvnTripRecord::kUnset);
    EXPECT_EQ(r.lastTime, cvnTripRecord::kUnset);
    EXPECT_EQ(r.flags, 0);
    EXPECT_EQ(r.distance, 0);
    EXPECT_EQ(r.totalAscent, 0);
    EXPECT_EQ(r.maxDescentSpeed, 0);
    EXPECT_EQ(r.formatMarker, 7);
    EXPECT_EQ(r.reserved, 0x5A);
}

TEST(TripComputer, AltitudeFilterTakesTheThresholdsOfTheSpeed)
{
    cvnCTripComputer trip(nullptr);
    trip.Load();
    trip.UpdateFromPvt(Fix(0, P0, 100, 10));
    trip.UpdateFromPvt(Fix(1, P10, 100, 10));
    // D = 1 / (1 + (0.1 * 10)^2) = 0.5
    EXPECT_DOUBLE_EQ(trip.AltitudeFilter().RateLimit(), 1.5);
    EXPECT_DOUBLE_EQ(trip.AltitudeFilter().JumpLimit(), 4.5);
}

TEST(TripRecord, AssignmentKeepsTheElevationTotalsCopiesTakeThem)
{
    cvnTripRecord source;
    source.distance = 12;
    source.totalAscent = 5;
    source.totalDescent = 6;
    cvnTripRecord target;
    target.totalAscent = 1;
    target.totalDescent = 2;
    target = source;
    EXPECT_EQ(target.distance, 12);
    EXPECT_EQ(target.totalAscent, 1);
    EXPECT_EQ(target.totalDescent, 2);
    cvnTripComputer* none = nullptr;
    EXPECT_EQ(cvnTrip_GetCurrent(none, &target), -1);
    cvnCTripComputer trip(nullptr);
    trip.Load();
    cvnTripRecord out;
    out.totalAscent = 9;
    ASSERT_EQ(cvnTrip_GetCurrent(&trip, &out), 0);
    EXPECT_EQ(out.totalAscent, 0);  // every field copied
    EXPECT_EQ(out.startTime, cvnTripRecord::kUnset);
}

}  // namespace

namespace {

TEST(TripComputer, InstalledFactoryCreatesTheComputerOnTheConfiguredFile)
{
    cvnTrip_InstallFactory();
    cvnTripComputer* created = cvnTrip_Create();
    cvnTrip_SetFactory(nullptr);
    ASSERT_NE(created, nullptr);
    auto* trip = dynamic_cast<cvnCTripComputer*>(created);
    ASSERT_NE(trip, nullptr);
    // No configuration loaded: no active trip file, nothing read or written.
    EXPECT_TRUE(trip->ActivePath().empty());
    EXPECT_EQ(cvnTrip_Load(created), 0);
    EXPECT_EQ(trip->SaveActiveTrip(), 0);
    EXPECT_EQ(trip->SaveCumulative(), -1);
    cvnTrip_Destroy(created);
    delete created;
}

}  // namespace
