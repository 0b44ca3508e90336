// The fix, guidance and anchor checkers, fed update by update as the alarms worker feeds them.
#include <gtest/gtest.h>

#include <string>

#include "AlarmChecks.h"
#include "CAnchorAlarm.h"
#include "CGpsFixAlarm.h"
#include "GeofenceAlarm.h"
#include "SunAlarms.h"
#include "CNavigationAlarm.h"
#include "cvnGeodesy.h"
#include "cvnOffRoadGuidanceData.h"
#include "cvnPVTData.h"

namespace {

cvnPVTData_t Position(bool fix, double latitude = 47.0, double longitude = 8.0, float speed = 1.0f)
{
    cvnPVTData_t p;
    p.fixType = fix ? 0 : cvnPVTData_t::kNoFix;
    p.position.latitude = latitude;
    p.position.longitude = longitude;
    p.speed = speed;
    return p;
}

// Each case: updates as 'F' (fix) and '-' (none); the events as '.' (none), '1' acquired, '2' lost.
TEST(GpsFixAlarm, AcquiredThenLostAfterTheTimeoutCountedInUpdates)
{
    const struct {
        bool acquired, lost;
        int32_t timeout;
        const char* updates;
        const char* events;
    } cases[] = {
        // The fourth update without fix in a row fires.
        {true, true, 3, "F-----", "1...2."},
        // A fix in between does not restart the count.
        {true, true, 3, "F--F---", "1....2."},
        // Without the acquired alarm the lost one never comes either.
        {false, true, 3, "F----F-----", "..........."},
        {false, true, 0, "F-F-", "...."},
        // Updates before the first fix say nothing.
        {true, true, 0, "--F-F-", "..1212"},
        {true, false, 0, "F---F", "1...."},
        {true, true, 0, "F-F-", "1212"},
        // A negative time-out is 0.
        {true, true, -4, "F-", "12"},
    };
    for (const auto& c : cases) {
        CGpsFixAlarm alarm;
        alarm.Enable(GpsFixAlarm::kFixAcquired, c.acquired);
        alarm.Enable(GpsFixAlarm::kFixLost, c.lost);
        alarm.SetTimeout(c.timeout);
        std::string events;
        for (const char* u = c.updates; *u != 0; ++u) {
            cvnGpsFixAlarm_t event;
            events += alarm.Check(Position(*u == 'F'), event) ? static_cast<char>('0' + event.state) : '.';
        }
        EXPECT_EQ(events, c.events) << c.updates << " time-out " << c.timeout;
    }
}

TEST(GpsFixAlarm, ResetForgetsTheUpdatesCounted)
{
    CGpsFixAlarm alarm;
    alarm.SetTimeout(2);
    cvnGpsFixAlarm_t event;
    ASSERT_TRUE(alarm.Check(Position(true), event));
    EXPECT_FALSE(alarm.Check(Position(false), event));
    EXPECT_FALSE(alarm.Check(Position(false), event));
    alarm.Reset();
    EXPECT_FALSE(alarm.Check(Position(false), event));
    EXPECT_FALSE(alarm.Check(Position(false), event));
    EXPECT_TRUE(alarm.Check(Position(false), event));
    EXPECT_EQ(event.state, GpsFixAlarm::kFixLost);
}

cvnOffRoadGuidanceData_t Guidance(uint32_t distance, uint32_t crossTrack, int32_t index = 1, int32_t kind = 0)
{
    cvnOffRoadGuidanceData_t g;
    g.distanceToTarget = distance;
    g.crossTrackError = crossTrack;
    g.targetIndex = index;
    g.targetKind = kind;
    g.valid = 1;
    return g;
}

// Cross-track errors as 'o' (at the 20 m limit) and '.' (19 m), far from the target.
std::string OffCourse(CNavigationAlarm& alarm, const std::string& updates, int32_t index = 1)
{
    std::string events;
    for (const char u : updates) {
        cvnNavAlarm_t event;
        const bool fired = alarm.Check(Guidance(5000, u == 'o' ? 20 : 19, index), event);
        events += fired ? static_cast<char>('0' + event.kind) : '.';
    }
    return events;
}

TEST(NavigationAlarm, OffCourseAfterFiveUpdatesAtTheLimitThenQuietFor299)
{
    const struct {
        const char* updates;
        const char* events;
    } cases[] = {
        {"ooooo", "....1"},
        {"oooo.oo", "......1"},
        // Six updates back on course drop the pending alarm: five new ones are needed.
        {"o......oooo", "..........."},
        {"o......ooooo", "...........1"},
        {"o.....oooooo", "............"},
    };
    for (const auto& c : cases) {
        CNavigationAlarm alarm;
        EXPECT_EQ(OffCourse(alarm, c.updates), c.events) << c.updates;
    }

    CNavigationAlarm alarm;
    EXPECT_EQ(OffCourse(alarm, "ooooo"), "....1");
    EXPECT_EQ(OffCourse(alarm, std::string(299, 'o')), std::string(299, '.'));
    // The 300th re-arms; five more updates at the limit fire again.
    EXPECT_EQ(OffCourse(alarm, std::string(6, 'o')), ".....1");
}

TEST(NavigationAlarm, ArrivalAndProximityAtExactlyTheirDistanceAndNeverForARoutePoint)
{
    const struct {
        int32_t kind;
        uint32_t distance;
        int expected;
    } cases[] = {
        {0, 10, GuidanceAlarms::kArrival},
        {4, 10, GuidanceAlarms::kArrival},
        {0, 50, GuidanceAlarms::kWaypointProximity},
        {0, 51, 0},
        {4, 50, GuidanceAlarms::kWaypointProximity},
        {1, 20, GuidanceAlarms::kGeocacheProximity},
        {1, 21, 0},
        {2, 50, GuidanceAlarms::kPlaceProximity},
        {3, 0, 0},
        {3, 10, 0},
        {7, 10, GuidanceAlarms::kArrival},
        {7, 20, 0},
    };
    for (const auto& c : cases) {
        CNavigationAlarm alarm;
        cvnNavAlarm_t event;
        const bool fired = alarm.Check(Guidance(c.distance, 3, 2, c.kind), event);
        EXPECT_EQ(fired ? event.kind : 0, c.expected) << "kind " << c.kind << " at " << c.distance;
        if (fired) {
            EXPECT_EQ(event.distance, static_cast<int32_t>(c.distance));
            EXPECT_EQ(event.offCourseDistance, 3);
            EXPECT_EQ(event.pointIndex, 2);
            EXPECT_EQ(event.pointKind, c.kind);
        }
    }
}

TEST(NavigationAlarm, EachAlarmOncePerTargetAndANewTargetIndexRearmsThemAll)
{
    CNavigationAlarm alarm;
    cvnNavAlarm_t event;
    // Proximity, then arrival, then nothing more for the same target.
    ASSERT_TRUE(alarm.Check(Guidance(40, 0), event));
    EXPECT_EQ(event.kind, GuidanceAlarms::kWaypointProximity);
    EXPECT_FALSE(alarm.Check(Guidance(40, 0), event));
    ASSERT_TRUE(alarm.Check(Guidance(5, 0), event));
    EXPECT_EQ(event.kind, GuidanceAlarms::kArrival);
    EXPECT_FALSE(alarm.Check(Guidance(5, 0), event));
    EXPECT_EQ(OffCourse(alarm, "ooooo"), "....1");
    EXPECT_EQ(OffCourse(alarm, "ooooo"), ".....");

    // The next point of the route: arrival and off course are armed again.
    ASSERT_TRUE(alarm.Check(Guidance(5, 0, 2), event));
    EXPECT_EQ(event.kind, GuidanceAlarms::kArrival);
    EXPECT_EQ(event.pointIndex, 2);
    EXPECT_EQ(OffCourse(alarm, "ooooo", 2), "....1");

    // Switching an alarm on, or a new distance, re-arms it as well.
    alarm.Enable(GuidanceAlarms::kArrival, true);
    EXPECT_TRUE(alarm.Check(Guidance(5, 0, 2), event));
    alarm.SetArrivalDistance(6);
    EXPECT_TRUE(alarm.Check(Guidance(6, 0, 2), event));
    alarm.Enable(GuidanceAlarms::kArrival, false);
    alarm.SetArrivalDistance(6);
    EXPECT_FALSE(alarm.Check(Guidance(6, 0, 2), event) && event.kind == GuidanceAlarms::kArrival);
}

TEST(NavigationAlarm, DistanceZeroOrSwitchedOffKeepsAnAlarmQuiet)
{
    CNavigationAlarm alarm;
    alarm.SetArrivalDistance(0);
    alarm.SetWaypointDistance(-5);
    alarm.Enable(GuidanceAlarms::kOffCourse, false);
    cvnNavAlarm_t event;
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(alarm.Check(Guidance(0, 100), event)) << i;
    }
    alarm.SetOffCourseDistance(0);
    alarm.Enable(GuidanceAlarms::kOffCourse, true);
    EXPECT_EQ(OffCourse(alarm, "oooooo"), "......");
}

TEST(AnchorAlarm, FiresOnceWhenMovingBeyondTheDistanceNeverAtSpeedZero)
{
    double latitude = 0.0, longitude = 0.0;
    cvnGeoDirect(54.0, 10.0, 1500.0, 45.0, &latitude, &longitude);
    CAnchorAlarm alarm;
    alarm.SetLatitude(54.0);
    alarm.SetLongitude(10.0);
    cvnAnchorAlarm_t event;
    // Not started yet.
    EXPECT_FALSE(alarm.Check(Position(true, latitude, longitude), event));
    alarm.Start(2);
    EXPECT_FALSE(alarm.IsStarted());
    alarm.Start(1);
    ASSERT_TRUE(alarm.IsStarted());
    EXPECT_FALSE(alarm.Check(Position(true, latitude, longitude, 0.0f), event));
    EXPECT_FALSE(alarm.Check(Position(false, latitude, longitude), event));
    ASSERT_TRUE(alarm.Check(Position(true, latitude, longitude, 0.1f), event));
    EXPECT_EQ(event.state, 1);
    EXPECT_NEAR(event.distance, 1500, 1);
    EXPECT_FALSE(alarm.Check(Position(true, latitude, longitude), event));
    alarm.Reset();
    EXPECT_TRUE(alarm.Check(Position(true, latitude, longitude), event));
    // A wider circle holds the same position.
    alarm.SetDistance(1600);
    alarm.Reset();
    EXPECT_FALSE(alarm.Check(Position(true, latitude, longitude), event));
}

TEST(AlarmCheckers, CreationInstallsOneObjectEachAndDestructionRemovesIt)
{
    CreateAlarmChecks();
    GpsFixAlarm* fix = GetGpsFixAlarm();
    ASSERT_NE(fix, nullptr);
    EXPECT_NE(GetGuidanceAlarms(), nullptr);
    EXPECT_NE(GetSunAlarms(), nullptr);
    EXPECT_NE(GetAnchorAlarm(), nullptr);
    EXPECT_NE(GetGeofenceAlarm(), nullptr);
    CreateAlarmChecks();
    CreateGpsFixAlarm();
    EXPECT_EQ(GetGpsFixAlarm(), fix);
    DestroyAlarmChecks();
    DestroyAnchorAlarm();
    EXPECT_EQ(GetGpsFixAlarm(), nullptr);
    EXPECT_EQ(GetGuidanceAlarms(), nullptr);
    EXPECT_EQ(GetSunAlarms(), nullptr);
    EXPECT_EQ(GetAnchorAlarm(), nullptr);
    EXPECT_EQ(GetGeofenceAlarm(), nullptr);
}

}  // namespace
