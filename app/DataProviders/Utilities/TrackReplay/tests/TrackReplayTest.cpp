// The track replay over saved tracks and routes of a real user store on a fresh device root,
// on a stepped tick count: the pace, merged segments, waits at marked points, seeks, routes at
// walking pace, bearings against GeodSolve, and the positioning component replaying through it.
#include "CTrackReplay.h"

#include "CActiveTrackRecorder.h"
#include "LumoUtilities.h"
#include "UGDS.h"
#include "UgdsRouteFormat.h"
#include "UgdsRouteStore.h"
#include "UgdsTestStore.h"
#include "UgdsTrackFormat.h"
#include "UgdsTrackStore.h"
#include "cvnCLDP_COM.h"
#include "cvnGeodesy.h"
#include "cvnHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct Geodesic {
    double lat1, lon1, lat2, lon2;
    double metres;
    double azimuth;  // -180..180
    double tolerance;
};
#include "track_replay_geodesics.inc"

constexpr double kLatitude = 47.0;
constexpr double kLongitude = 8.0;
constexpr double kMetresPerDegree = 111120.0;  // a nautical mile per minute
constexpr uint32_t kStartTime = 1000000000;
// Within a few millimetres.
constexpr double kNearDegrees = 1e-7;

std::atomic<uint32_t> g_now{1000};
uint32_t SteppedClock() { return g_now.load(); }

TrackPoint At(double latitude, double longitude, uint32_t seconds, int32_t flags = 0)
{
    UgdsStorePoint_t p;
    UgdsApi::LatToStoreUnits(p, latitude);
    UgdsApi::LonToStoreUnits(p, longitude);
    return {p.lon, p.lat, kStartTime + seconds, flags};
}

// A point this many metres north of the start, recorded at start + seconds.
TrackPoint North(double metres, uint32_t seconds, int32_t flags = 0)
{
    return At(kLatitude + metres / kMetresPerDegree, kLongitude, seconds, flags);
}

// The plane form of the distance on the sphere of a nautical mile per minute of arc, with the
// cosine of the start's latitude in whole degrees.
double SphereMetres(const Geodesic& leg)
{
    constexpr double kRadians = std::numbers::pi / 180.0;
    const double dlat = (leg.lat2 - leg.lat1) * kRadians;
    const double dlon = (leg.lon2 - leg.lon1) * kRadians * std::cos(std::round(leg.lat1) * kRadians);
    return std::sqrt(dlat * dlat + dlon * dlon) * kMetresPerDegree / kRadians;
}

double LatitudeOf(const TrackPoint& point) { return UgdsApi::StoreUnitsToLat(point.lat); }
double MetresNorth(double latitude) { return (latitude - kLatitude) * kMetresPerDegree; }

class TrackReplayTest : public UgdsTesting::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cvnHost::SetDebugSink([](std::u16string_view) {});
        params_.mountedStorages = 1;
        ASSERT_TRUE(Open());
        g_now = 1000;
        cvnHost::SetTickSource(&SteppedClock);
        replay.SetStore(&api_);
    }
    void TearDown() override
    {
        cvnHost::SetTickSource(nullptr);
        StoreTest::TearDown();
        cvnHost::SetDebugSink({});
    }

    uint32_t StoreTrack(std::vector<TrackPoint> points)
    {
        UgdsTrackSession session(Engine());
        const uint32_t id = TRKI_NewTrackID(Engine());
        TrackHeader h;
        h.flags = TrackHeaderFlags::kShown;
        EXPECT_EQ(TRKI_UpdateBin(Engine(), h, points.data(), static_cast<uint32_t>(points.size())), 1);
        EXPECT_EQ(TRKI_WriteHeader(Engine(), id, h, false), 1);
        return id;
    }
    uint32_t StoreRoute(const std::vector<std::pair<double, double>>& degrees)
    {
        std::vector<RoutePoint> points;
        for (const auto& [latitude, longitude] : degrees) {
            UgdsStorePoint_t p;
            RoutePoint r;
            r.lat = UgdsApi::LatToStoreUnits(p, latitude);
            r.lon = UgdsApi::LonToStoreUnits(p, longitude);
            points.push_back(r);
        }
        UgdsTrackSession session(Engine());
        const uint32_t id = RTEI_NewRouteID(Engine());
        RouteHeader h;
        h.flags = RouteHeaderFlags::kShown;
        EXPECT_EQ(RTEI_BuildHeader(Engine(), h, points.data(), static_cast<uint32_t>(points.size())), 1);
        EXPECT_EQ(RTEI_WriteHeader(Engine(), id, h), 1);
        EXPECT_EQ(session.End(), 1);
        return id;
    }

    // One fix after the clock moved on by ms; the fix record is kept across calls, as the
    // positioning component keeps its last one.
    int Fix(uint32_t ms = 1000)
    {
        g_now += ms;
        return replay.GetNextFix(fix, place);
    }

    CTrackReplay replay;
    cvnPVTData_t fix;
    cvnExtSimState_t place;
};

TEST_F(TrackReplayTest, EqualTimesJumpFromPointToPointOnEveryFix)
{
    const std::vector<TrackPoint> points = {North(0, 0), North(20, 0), North(40, 0), North(60, 0)};
    const uint32_t id = StoreTrack(points);
    replay.SetFixedSpeed(5);
    ASSERT_EQ(replay.Start(static_cast<int32_t>(id), 0, 0), 0);
    for (size_t i = 1; i < points.size(); ++i) {
        ASSERT_EQ(Fix(100), 1) << i;
        EXPECT_NEAR(fix.position.latitude, LatitudeOf(points[i]), kNearDegrees) << i;
        EXPECT_EQ(fix.source, CTrackReplay::kFixSource);
        EXPECT_EQ(fix.position.status, 1);
    }
    EXPECT_TRUE(replay.Ended());
    EXPECT_EQ(place.first, 0) << "the last fix reports the end";
    EXPECT_EQ(Fix(), -1);
}

TEST_F(TrackReplayTest, SlowAndShortSegmentsAreMergedUnlessTheNextPointIsMarked)
{
    struct Case {
        const char* name;
        std::vector<TrackPoint> points;
        int32_t fixedSpeed;
        int32_t currentIndex;  // where the first segment starts
        float speed;
    };
    const Case cases[] = {
        {"slower than 0.5 m/s", {North(0, 0), North(3, 10), North(103, 20)}, 0, 1, 10.0f},
        {"slow but ending at a mark", {North(0, 0), North(3, 10, 1), North(103, 20)}, 0, 0, 0.3f},
        {"shorter than a second of travel", {North(0, 0), North(5, 10), North(105, 20)}, 10, 1, 10.0f},
        {"short but ending at a mark", {North(0, 0), North(5, 10, 1), North(105, 20)}, 10, 0, 10.0f},
        {"at 0.5 m/s exactly", {North(0, 0), North(5, 10), North(105, 20)}, 0, 0, 0.5f},
    };
    for (const Case& c : cases) {
        const uint32_t id = StoreTrack(c.points);
        replay.SetFixedSpeed(c.fixedSpeed);
        ASSERT_EQ(replay.Start(static_cast<int32_t>(id), 0, 0), 0) << c.name;
        ASSERT_EQ(Fix(100), 1) << c.name;
        EXPECT_EQ(place.second, c.currentIndex) << c.name;
        EXPECT_NEAR(fix.speed, c.speed, 0.01) << c.name;
    }
}

TEST_F(TrackReplayTest, WaitTimeTenHoldsAtAMarkedPointWithoutTravellingTheWait)
{
    const std::vector<TrackPoint> points = {North(0, 0), North(100, 10, 1), North(200, 20), North(300, 30)};
    const uint32_t id = StoreTrack(points);
    replay.SetWaitTime(10);
    ASSERT_EQ(replay.Start(static_cast<int32_t>(id), 0, 0), 0);
    int fixes = 0;
    while (place.second == 0 && fixes < 20) {
        ASSERT_EQ(Fix(), 1);
        ++fixes;
    }
    EXPECT_EQ(fixes, 10) << "100 m at 10 m/s";
    EXPECT_NEAR(MetresNorth(fix.position.latitude), 100.0, 0.01);
    EXPECT_EQ(place.flag, 1);
    for (int second = 1; second < 10; ++second) {
        ASSERT_EQ(Fix(), 1);
        EXPECT_TRUE(replay.Paused()) << second;
        EXPECT_NEAR(MetresNorth(fix.position.latitude), 100.0, 0.01) << second;
    }
    ASSERT_EQ(Fix(), 1);
    EXPECT_FALSE(replay.Paused()) << "ten seconds later";
    EXPECT_NEAR(MetresNorth(fix.position.latitude), 100.0, 0.01);
    ASSERT_EQ(Fix(), 1);
    EXPECT_NEAR(MetresNorth(fix.position.latitude), 110.0, 0.01) << "one second of travel, not eleven";

    // A negative wait lasts until the next seek.
    replay.SetWaitTime(-1);
    ASSERT_EQ(replay.Start(static_cast<int32_t>(id), 0, 0), 0);
    for (int second = 0; second < 100; ++second)
        ASSERT_EQ(Fix(), 1);
    EXPECT_TRUE(replay.Paused());
    EXPECT_EQ(place.second, 1);
    EXPECT_EQ(replay.SeekTo(2, 0), 0);
    ASSERT_EQ(Fix(), 1);
    EXPECT_FALSE(replay.Paused());
    EXPECT_NEAR(MetresNorth(fix.position.latitude), 210.0, 0.01);
}

TEST_F(TrackReplayTest, ASeekWhereNoLegStartsFailsAndTheReplayStartsAgainWhereItWas)
{
    // The last leg is too slow to travel: a start there fails.
    std::vector<TrackPoint> points;
    for (uint32_t i = 0; i < 5; ++i)
        points.push_back(North(100.0 * i, 10 * i));
    points.push_back(North(400.1, 50));
    const uint32_t id = StoreTrack(points);
    ASSERT_EQ(replay.Start(static_cast<int32_t>(id), 3, 0), 0);

    struct Case {
        const char* name;
        int32_t amount;
        int32_t kind;
        int result;
        int32_t index;
    };
    const Case cases[] = {
        {"to index 2", 2, 0, 0, 2},
        {"back by 10 points, before the first one", -10, 1, 0, 2},
        {"to index -5", -5, 0, 0, 2},
        {"forward by 1", 1, 1, 0, 3},
        {"back by 2", -2, 1, 0, 1},
        {"100 before the last", 100, 2, 0, 1},
        {"2 before the last", 2, 2, 0, 3},
        {"past the end", 100, 0, 0, 3},
        {"onto the last leg, which cannot start", 4, 0, 0, 3},
        {"3 after the last", -3, 2, 0, 3},
        {"back by more than an int holds", INT32_MIN, 1, 0, 3},
        {"5 before the last", 5, 2, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replay.SeekTo(c.amount, c.kind), c.result) << c.name;
        EXPECT_EQ(replay.CurrentIndex(), c.index) << c.name;
        ASSERT_EQ(Fix(), 1) << c.name;
        EXPECT_EQ(place.second, c.index) << c.name;
        EXPECT_NEAR(MetresNorth(fix.position.latitude), 100.0 * c.index + 10.0, 0.01) << c.name;
    }
}

TEST_F(TrackReplayTest, LegSpeedsComeFromTheSphereDistanceOfTheLeg)
{
    // The sphere of one nautical mile per minute of arc, with the cosine of the whole degree of
    // latitude: at 47.4 degrees that of 47.
    const double eastMetres = 0.01 * kMetresPerDegree * std::cos(47.0 * std::numbers::pi / 180.0);
    struct Case {
        const char* name;
        TrackPoint from;
        TrackPoint to;
        double speed;
    };
    const Case cases[] = {
        {"100 m north in 10 s", North(0, 0), North(100.0, 10), 10.0},
        {"0.01 degree east at 47.4 degrees in 10 s", At(47.4, kLongitude, 0), At(47.4, kLongitude + 0.01, 10),
         eastMetres / 10.0},
    };
    for (const Case& c : cases) {
        const uint32_t id = StoreTrack({c.from, c.to, North(1000.0, 1000)});
        ASSERT_EQ(replay.Start(static_cast<int32_t>(id), 0, 0), 0) << c.name;
        ASSERT_EQ(Fix(), 1) << c.name;
        EXPECT_NEAR(fix.speed, c.speed, 0.002) << c.name;
    }
}

TEST_F(TrackReplayTest, HoldingStaysAndSeeksGoToMarkedPoints)
{
    const std::vector<TrackPoint> points = {North(0, 0),       North(100, 10, 1), North(200, 20),
                                            North(300, 30, 1), North(400, 40),    North(500, 50)};
    const uint32_t id = StoreTrack(points);
    ASSERT_EQ(replay.Start(static_cast<int32_t>(id), 0, 0), 0);
    ASSERT_EQ(Fix(2000), 1);
    replay.SetHold(1);
    ASSERT_EQ(Fix(5000), 1);
    EXPECT_NEAR(MetresNorth(fix.position.latitude), 0.0, 0.01) << "held at the segment's start";
    EXPECT_EQ(replay.SeekTo(1, 1), 0);
    EXPECT_EQ(replay.CurrentIndex(), 1);
    EXPECT_EQ(replay.SeekTo(1, 1), 0);
    EXPECT_EQ(replay.CurrentIndex(), 3);
    EXPECT_EQ(replay.SeekTo(1, 1), -1) << "no mark after 3";
    EXPECT_EQ(replay.SeekTo(-1, 1), 0);
    EXPECT_EQ(replay.CurrentIndex(), 1);
    EXPECT_EQ(replay.SeekTo(1, 2), 0) << "the last mark";
    EXPECT_EQ(replay.CurrentIndex(), 3);
    EXPECT_EQ(replay.SeekTo(4, 0), 0) << "ignored while holding";
    EXPECT_EQ(replay.CurrentIndex(), 3);
    ASSERT_EQ(Fix(3000), 1);
    EXPECT_NEAR(MetresNorth(fix.position.latitude), 300.0, 0.01);
    replay.SetHold(0);
    ASSERT_EQ(Fix(100), 1);
    EXPECT_NEAR(MetresNorth(fix.position.latitude), 300.0, 0.01) << "the hold's end travels nothing held";
}

TEST_F(TrackReplayTest, RoutesAreWalkedAtFiveKilometresAnHourWhateverTheFixedSpeed)
{
    const uint32_t id = StoreRoute({{kRouteLegs[0].lat1, kRouteLegs[0].lon1},
                                    {kRouteLegs[1].lat1, kRouteLegs[1].lon1},
                                    {kRouteLegs[1].lat2, kRouteLegs[1].lon2}});
    replay.SetFixedSpeed(20);
    ASSERT_EQ(replay.Start(static_cast<int32_t>(id), 0, 1), 0);
    ASSERT_EQ(Fix(10000), 1);
    EXPECT_FLOAT_EQ(fix.speed, CTrackReplay::kRouteSpeed);
    const double walked = cvnGeoInverse(kRouteLegs[0].lat1, kRouteLegs[0].lon1, fix.position.latitude,
                                        fix.position.longitude, nullptr, nullptr, 0);
    EXPECT_NEAR(walked, 13.89, 0.01);
    EXPECT_EQ(place.second, 0);
    // The first leg ends once it is walked but for half a metre.
    int seconds = 10;
    while (place.second == 0 && seconds < 100) {
        ASSERT_EQ(Fix(), 1);
        ++seconds;
    }
    EXPECT_EQ(seconds, static_cast<int>(std::ceil((kRouteLegs[0].metres - 0.5) / CTrackReplay::kRouteSpeed)));
    replay.SetSpeedFactor(2.0f);
    ASSERT_EQ(Fix(), 1);
    EXPECT_FLOAT_EQ(fix.speed, 2.0f * CTrackReplay::kRouteSpeed);
}

TEST_F(TrackReplayTest, TheCourseIsTheForwardAzimuthOfEachLeg)
{
    std::vector<TrackPoint> points;
    uint32_t seconds = 0;
    for (const Geodesic& leg : kLegs) {
        points.push_back(At(leg.lat1, leg.lon1, seconds));
        seconds += 10;
    }
    points.push_back(At(std::end(kLegs)[-1].lat2, std::end(kLegs)[-1].lon2, seconds));
    const uint32_t id = StoreTrack(points);
    ASSERT_EQ(replay.Start(static_cast<int32_t>(id), 0, 0), 0);
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kLegs)); ++i) {
        const Geodesic& leg = kLegs[i];
        ASSERT_EQ(replay.SeekTo(i, 0), 0) << i;
        ASSERT_EQ(Fix(100), 1) << i;
        ASSERT_EQ(place.second, i);
        const double azimuth = leg.azimuth < 0.0 ? leg.azimuth + 360.0 : leg.azimuth;
        EXPECT_NEAR(fix.course, azimuth, std::max(leg.tolerance, 1e-5)) << i;
        // The pace is that of the leg's length on the sphere (every leg is shorter than ten degrees).
        EXPECT_NEAR(fix.speed, SphereMetres(leg) / 10.0, std::max(0.002, leg.metres * 1e-7)) << i;
    }
}

// The positioning component in its replay mode, stepped by hand: what it publishes.
class ReplayingComponent : public cvnCLDP_COM {
public:
    ReplayingComponent() : cvnCLDP_COM(nullptr, 2) {}
    void Play(uint32_t object, int32_t kind)
    {
        m_playerObject = static_cast<int32_t>(object);
        m_playerStartIndex = 0;
        m_playerRuns = true;
        StartExternalSimulation(kind);
    }
    cvnPVTData_t Pvt()
    {
        auto* item = static_cast<cvnCDataItem<cvnPVTData_t>*>(GetDataObject(kPvt));
        item->Lock();
        cvnPVTData_t value = item->Record();
        item->Unlock();
        return value;
    }
};

TEST_F(TrackReplayTest, TheStartUpsReplayDrivesThePositioningComponent)
{
    struct Utilities {
        Utilities() { CreateLumoUtilities(); }
        ~Utilities() { ReleaseLumoUtilities(); }
    } utilities;
    SetLumoUtilitiesStore(&api_);
    ASSERT_NE(ExistingTrackReplay(), nullptr);
    EXPECT_EQ(cvnLDP_TrackPlayer(), GetTrackReplayInterface());
    EXPECT_EQ(GetActiveTrackRecorder(), ExistingActiveTrackRecorder());
    ASSERT_NE(ExistingActiveTrackRecorder(), nullptr);
    EXPECT_EQ(ExistingActiveTrackRecorder()->Store(), &api_);

    const std::vector<TrackPoint> points = {North(0, 0), North(100, 10), North(200, 20)};
    const uint32_t id = StoreTrack(points);
    {
        ReplayingComponent component;
        component.OnItemStart(cvnBCLDP::kPvt);
        component.Play(id, 0);
        ASSERT_TRUE(component.PlayerRuns());
        std::vector<double> published;
        for (int second = 0; second < 30 && component.SimulationStep() == 0; ++second) {
            const cvnPVTData_t pvt = component.Pvt();
            EXPECT_EQ(pvt.source, CTrackReplay::kFixSource);
            published.push_back(MetresNorth(pvt.position.latitude));
            g_now += 5000;
        }
        ASSERT_EQ(published.size(), 5u) << "fixes at 0, 5, 10, 15 and 20 s";
        for (size_t i = 0; i < published.size(); ++i)
            EXPECT_NEAR(published[i], 50.0 * i, 0.01) << i;
        EXPECT_FALSE(component.PlayerRuns()) << "the end stops the player";
    }

    ReleaseLumoUtilities();
    EXPECT_EQ(ExistingTrackReplay(), nullptr);
    EXPECT_EQ(cvnLDP_TrackPlayer(), nullptr);
    EXPECT_EQ(GetActiveTrackRecorder(), nullptr);
}

}  // namespace
