// The active track recorder over a real user store on a fresh device root: which fixes of a
// sequence become active-track points in each logging mode, the segment ends, refused fixes,
// and a store whose writes fail through the host layer.
#include "CActiveTrackRecorder.h"

#include "UgdsApi.h"
#include "UgdsTestStore.h"
#include "UgdsTrackFormat.h"
#include "cvnGpsWeek.h"
#include "cvnHost.h"
#include "cvnHostFileHook.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

#include "track_recorder_geodesics.inc"

constexpr uint32_t kActiveTrack = 0x17;
constexpr int32_t kWeek = 2000;
constexpr int32_t kSecondOfWeek = 100000;
constexpr double kMetresPerDegree = 111120.0;  // a nautical mile per minute

struct Fix {
    int32_t seconds = 0;  // after the first
    double latitude = kOriginLatitude;
    double longitude = kOriginLongitude;
    int32_t source = 1;
    double altitude = 0.0;
};

Fix North(int32_t seconds, double metres, int32_t source = 1, double altitude = 0.0)
{
    return {seconds, kOriginLatitude + metres / kMetresPerDegree, kOriginLongitude, source, altitude};
}

cvnPVTData_t Pvt(const Fix& fix)
{
    cvnPVTData_t pvt;
    pvt.position.latitude = fix.latitude;
    pvt.position.longitude = fix.longitude;
    pvt.position.altitude = fix.altitude;
    pvt.position.status = cvnPositionData_t::kStatusValid;
    pvt.fixType = 0;
    pvt.source = fix.source;
    pvt.time.gpsWeek = kWeek;
    pvt.time.secondsOfWeek = kSecondOfWeek + fix.seconds + 0.75;
    return pvt;
}

// What the store should hold for a fix: its position in store units, its whole GPS second,
// its elevation in 1/256 m above the point flags.
TrackPoint Expected(const Fix& fix, int32_t flags)
{
    UgdsStorePoint_t units;
    UgdsApi::LonToStoreUnits(units, fix.longitude);
    UgdsApi::LatToStoreUnits(units, fix.latitude);
    const auto elevation = static_cast<int32_t>(fix.altitude * 256.0);
    return {units.lon, units.lat, cvnGpsWeekToSeconds(kWeek, kSecondOfWeek + fix.seconds), elevation * 256 + flags};
}

class ActiveTrackRecorderTest : public UgdsTesting::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cvnHost::SetDebugSink([](std::u16string_view) {});
        params_.activeTrackFile = u"\\HDD\\Tracks\\Corvana_ActiveTrack.dat";
        params_.activeTrackMediaList = u"\\HDD\\Tracks\\ActiveTrackMediaList.xml";
        params_.mountedStorages = 1;
        ASSERT_TRUE(Open());
        recorder.SetStore(&api_);
    }
    void TearDown() override
    {
        recorder.SetStore(nullptr);
        StoreTest::TearDown();
        cvnHost::SetDebugSink({});
    }
    void Configure(int32_t mode, float interval, int32_t state = 1)
    {
        ActiveTrackParameters parameters;
        parameters.collectMode = mode;
        parameters.minimumValue = interval;
        parameters.state = state;
        ASSERT_EQ(recorder.SetParameters(parameters), 0);
    }
    std::vector<TrackPoint> Stored()
    {
        const int n = api_.TRK_ReadTrackPoints(kActiveTrack, 0, 0, nullptr);
        std::vector<TrackPoint> points(static_cast<size_t>(std::max(n, 0)));
        if (n > 0) {
            EXPECT_EQ(api_.TRK_ReadTrackPoints(kActiveTrack, 0, n, points.data()), n);
        }
        return points;
    }
    void ExpectStored(const std::vector<TrackPoint>& expected, const std::string& name)
    {
        const std::vector<TrackPoint> stored = Stored();
        ASSERT_EQ(stored.size(), expected.size()) << name;
        for (size_t i = 0; i < stored.size(); ++i) {
            EXPECT_EQ(stored[i].lon, expected[i].lon) << name << " point " << i;
            EXPECT_EQ(stored[i].lat, expected[i].lat) << name << " point " << i;
            EXPECT_EQ(stored[i].time, expected[i].time) << name << " point " << i;
            EXPECT_EQ(stored[i].flags, expected[i].flags) << name << " point " << i;
        }
    }

    CActiveTrackRecorder recorder;
};

struct Kept {
    size_t fix;
    int32_t flags;
};

struct Case {
    const char* name;
    int32_t mode;
    float interval;
    int32_t state;
    std::vector<Fix> fixes;
    std::vector<int> results;  // empty: every fix 0
    std::vector<Kept> stored;
};

std::vector<Fix> EveryTwentyMetres(int count)
{
    std::vector<Fix> fixes;
    for (int i = 0; i < count; ++i)
        fixes.push_back(North(i, 20.0 * i));
    return fixes;
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases = {
        {"the first fix in mode 0", 0, 1.0f, 1, {North(0, 0)}, {}, {{0, 0}}},
        {"the first fix in mode 1", 1, 1.0f, 1, {North(0, 0)}, {}, {{0, 0}}},
        {"the first fix in mode 2", 2, 5.0f, 1, {North(0, 0)}, {}, {{0, 0}}},
        {"the first fix in mode 3", 3, 10.0f, 1, {North(0, 0)}, {}, {{0, 0}}},
        {"mode 2 with interval 5 keeps every fifth fix", 2, 5.0f, 1, EveryTwentyMetres(11), {}, {{0, 0}, {5, 0}, {10, 0}}},
        {"mode 3 with interval 10 skips 9 m and keeps 10 m",
         3,
         10.0f,
         1,
         {Fix{0}, Fix{1, kNorth9Latitude, kNorth9Longitude}, Fix{2, kNorth10Latitude, kNorth10Longitude}},
         {},
         {{0, 0}, {2, 0}}},
        {"mode 1 keeps the turning point as the filter gives it",
         1,
         1.0f,
         1,
         {North(0, 0), North(1, 20), North(2, 40), Fix{3, North(0, 40).latitude, kOriginLongitude + 0.0003}},
         {},
         {{0, 0}, {2, 0}}},
        {"a 61 s gap ends the segment with the point before it and drops the fix",
         2,
         1.0f,
         1,
         {North(0, 0), North(1, 20), North(62, 40), North(63, 60)},
         {},
         {{0, 0}, {1, 0}, {1, TrackFlags::kSegmentEnd}, {3, 0}}},
        {"a fix earlier than the last ends the segment too",
         2,
         1.0f,
         1,
         {North(0, 0), North(10, 20), North(5, 40), North(6, 60)},
         {},
         {{0, 0}, {1, 0}, {1, TrackFlags::kSegmentEnd}, {3, 0}}},
        {"60 s is no gap", 2, 1.0f, 1, {North(0, 0), North(60, 20)}, {}, {{0, 0}, {1, 0}}},
        {"state 2 records one point and ends the segment with it",
         2,
         1.0f,
         2,
         {North(0, 0, 1, -12.7), North(1, 20), North(2, 40)},
         {},
         {{0, 0}, {0, TrackFlags::kSegmentEnd}}},
        {"replayed fixes and 0/0 are refused",
         2,
         1.0f,
         1,
         {North(0, 0, 3), Fix{1, 0.0, 0.0}, North(2, 20, 2), North(3, 40, 3), North(4, 60, 4)},
         {-1, -1, 0, -1, 0},
         {{2, 0}, {4, 0}}},
        {"state 0 takes nothing", 2, 1.0f, 0, {North(0, 0), North(1, 20)}, {}, {}},
        {"the elevation in 1/256 m, toward zero",
         2,
         1.0f,
         1,
         {North(0, 0, 1, -12.7), North(1, 20, 1, 1234.56)},
         {},
         {{0, 0}, {1, 0}}},
    };
    return cases;
}

TEST_F(ActiveTrackRecorderTest, WhichFixesBecomePointsInEachModeAndWhereSegmentsEnd)
{
    for (const Case& c : Cases()) {
        ASSERT_EQ(api_.TRK_DeleteTrack(kActiveTrack, nullptr), 1) << c.name;
        recorder.Restart();
        Configure(c.mode, c.interval, c.state);
        for (size_t i = 0; i < c.fixes.size(); ++i) {
            const int expected = c.results.empty() ? 0 : c.results[i];
            EXPECT_EQ(recorder.AddPosition(Pvt(c.fixes[i])), expected) << c.name << " fix " << i;
        }
        std::vector<TrackPoint> expected;
        for (const Kept& kept : c.stored)
            expected.push_back(Expected(c.fixes[kept.fix], kept.flags));
        ExpectStored(expected, c.name);
    }
}

TEST_F(ActiveTrackRecorderTest, StoppingEndsTheOpenSegmentOnceAndTheNextStartOpensANewOne)
{
    Configure(2, 1.0f);
    const std::vector<Fix> fixes = EveryTwentyMetres(4);
    ASSERT_EQ(recorder.AddPosition(Pvt(fixes[0])), 0);
    ASSERT_EQ(recorder.AddPosition(Pvt(fixes[1])), 0);
    EXPECT_EQ(recorder.SetState(0), 0);
    EXPECT_EQ(recorder.GetState(), 0);
    EXPECT_EQ(recorder.SetState(0), -1) << "no segment is open any more";
    EXPECT_EQ(recorder.AddPosition(Pvt(fixes[2])), 0) << "stopped: nothing is taken";
    EXPECT_EQ(recorder.SetState(1), 0);
    EXPECT_EQ(recorder.AddPosition(Pvt(fixes[3])), 0);
    ExpectStored({Expected(fixes[0], 0), Expected(fixes[1], 0), Expected(fixes[1], TrackFlags::kSegmentEnd),
                  Expected(fixes[3], 0)},
                 "stop and start");

    // An interruption repeats the last fix as a plain point; the next fix opens a segment.
    ASSERT_EQ(api_.TRK_DeleteTrack(kActiveTrack, nullptr), 1);
    recorder.Restart();
    ASSERT_EQ(recorder.AddPosition(Pvt(fixes[0])), 0);
    EXPECT_EQ(recorder.Flush(), 0);
    ASSERT_EQ(recorder.AddPosition(Pvt(fixes[1])), 0);
    ExpectStored({Expected(fixes[0], 0), Expected(fixes[0], 0), Expected(fixes[1], 0)}, "interrupt");
}

TEST_F(ActiveTrackRecorderTest, TheRecordingStateBreaksTheTrackAtTheLastFixAndStartsAfresh)
{
    Configure(2, 1.0f);
    const std::vector<Fix> fixes = EveryTwentyMetres(2);
    ASSERT_EQ(recorder.AddPosition(Pvt(fixes[0])), 0);
    ActiveTrackRecordingState onRoute;
    onRoute.state = 1;
    onRoute.flag = 1;
    EXPECT_EQ(recorder.SetRecordingState(onRoute), 0);
    ASSERT_EQ(recorder.AddPosition(Pvt(fixes[1])), 0) << "a new segment";
    ExpectStored({Expected(fixes[0], 0), Expected(fixes[0], TrackFlags::kSegmentEnd),
                  Expected(fixes[0], TrackFlags::kOnRoute), Expected(fixes[1], TrackFlags::kOnRoute)},
                 "on route");
}

// The store closes before the recorder goes (at the program's end): taken away, it gets the
// open segment's end first, and the recorder destroyed later touches nothing. A store handed
// in again starts a new segment.
TEST_F(ActiveTrackRecorderTest, TakingTheStoreAwayEndsTheOpenSegmentInIt)
{
    const std::vector<Fix> fixes = EveryTwentyMetres(3);
    {
        CActiveTrackRecorder leaving;
        leaving.SetStore(&api_);
        ActiveTrackParameters parameters;
        parameters.collectMode = 2;
        parameters.minimumValue = 1.0f;
        parameters.state = 1;
        ASSERT_EQ(leaving.SetParameters(parameters), 0);
        ASSERT_EQ(leaving.AddPosition(Pvt(fixes[0])), 0);
        ASSERT_EQ(leaving.AddPosition(Pvt(fixes[1])), 0);
        leaving.SetStore(nullptr);
        ExpectStored({Expected(fixes[0], 0), Expected(fixes[1], 0), Expected(fixes[1], TrackFlags::kSegmentEnd)},
                     "taken away");
        EXPECT_EQ(leaving.AddPosition(Pvt(fixes[2])), -1) << "no store";
        leaving.SetStore(&api_);
        ASSERT_EQ(leaving.AddPosition(Pvt(fixes[2])), 0);
        leaving.SetStore(nullptr);
    }
    ExpectStored({Expected(fixes[0], 0), Expected(fixes[1], 0), Expected(fixes[1], TrackFlags::kSegmentEnd),
                  Expected(fixes[2], 0), Expected(fixes[2], TrackFlags::kSegmentEnd)},
                 "handed in again");
}

TEST_F(ActiveTrackRecorderTest, AStoreWhoseWritesFailGives504AndNoStoreGivesMinusOne)
{
    Configure(2, 1.0f);
    int result = 0;
    int fixes = 0;
    {
        UgdsTesting::FileRecorder failing("UGDS.BIN");
        failing.FailAllWrites(cvnHost::kErrorDiskFull);
        // The store grows its file once the active track's block is full.
        for (; fixes < 5000 && result == 0; ++fixes)
            result = recorder.AddPosition(Pvt(North(fixes, 20.0 * (fixes % 2))));
    }
    EXPECT_EQ(result, ActiveTrackRecorder::kStoreFull) << "after " << fixes << " fixes, the store's last error " << api_.GetLastError();
    EXPECT_EQ(recorder.AddPosition(Pvt(North(fixes, 20.0))), 0) << "the medium takes writes again";

    CActiveTrackRecorder unlinked;
    EXPECT_EQ(unlinked.AddPosition(Pvt(North(0, 0))), -1);
    EXPECT_EQ(unlinked.SetState(0), -1);
}

// Fixes arrive on the navigation worker while the shutdown takes the store away: each fix is
// either recorded into the store or refused, and the segment's end is the last point written.
TEST_F(ActiveTrackRecorderTest, FixesFromAnotherThreadMeetTheStoreTakenAway)
{
    Configure(2, 1.0f);
    const std::vector<Fix> fixes = EveryTwentyMetres(400);
    std::atomic<size_t> sent{0};
    std::thread worker([&] {
        for (const Fix& fix : fixes) {
            recorder.AddPosition(Pvt(fix));
            sent.fetch_add(1);
        }
    });
    // Bounded: the worker ends by itself once the fixes are sent.
    while (sent.load() < 20 && sent.load() < fixes.size())
        std::this_thread::yield();
    recorder.SetStore(nullptr);
    worker.join();
    const std::vector<TrackPoint> stored = Stored();
    ASSERT_GE(stored.size(), 2u);
    EXPECT_EQ(stored.back().flags & 0xFF, TrackFlags::kSegmentEnd);
    for (size_t i = 0; i + 1 < stored.size(); ++i)
        EXPECT_EQ(stored[i].flags & 0xFF, 0) << "point " << i;
}

}  // namespace
