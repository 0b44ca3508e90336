// The off-road guidance utility over routes of a real user store on a fresh device root, and
// to single points: tables of fixes against the records they give, distances and bearings
// from GeodSolve (make_guidance_reference.py), on a stepped tick count.
#include "IPointToPointProcess.h"

#include "UGDS.h"
#include "UgdsRouteFormat.h"
#include "UgdsRouteStore.h"
#include "UgdsTestStore.h"
#include "UgdsTrackStore.h"
#include "cvnHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct Geodesic {
    double lat1, lon1, lat2, lon2;
    double metres;
    double bearing;  // [0, 360)
};
#include "guidanceReference.inc"

constexpr double kRadius = 6366707.02;
constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kApproach = 20;
constexpr int32_t kUnknown = -1;  // 0xFFFFFFFF in the record's signed time fields

struct Place {
    double lat, lon;
};

const Geodesic& Between(Place a, Place b)
{
    for (const Geodesic& g : kGeodesics) {
        if (g.lat1 == a.lat && g.lon1 == a.lon && g.lat2 == b.lat && g.lon2 == b.lon)
            return g;
    }
    ADD_FAILURE() << "no reference for " << a.lat << "," << a.lon << " - " << b.lat << "," << b.lon;
    static const Geodesic none{};
    return none;
}

double AngleApart(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180.0 ? 360.0 - d : d;
}

std::atomic<uint32_t> g_now{5000};
uint32_t SteppedClock() { return g_now.load(); }

cvnDetailedPVTData_t Fix(Place at, float speed, float course)
{
    cvnDetailedPVTData_t fix;
    fix.pvt.position.latitude = at.lat;
    fix.pvt.position.longitude = at.lon;
    fix.pvt.position.status = cvnPositionData_t::kStatusValid;
    fix.pvt.speed = speed;
    fix.pvt.course = course;
    return fix;
}

// Fails the reads of one point index while armed, as a damaged store would.
class FailingReader : public cvnCPointToPointUtility::IPointReader {
public:
    explicit FailingReader(UgdsApi& store) : m_store(store) {}
    int ReadRoutePoints(uint16_t routeId, int32_t first, int32_t count, RoutePoint* buffer) override
    {
        if (armed && buffer != nullptr && first == failIndex)
            return 0;
        return m_store.RTE_ReadRoutePoints(routeId, first, 0, count, buffer, 0);
    }
    bool armed = true;
    int32_t failIndex = 1;

private:
    UgdsApi& m_store;
};

class PointToPointUtility : public UgdsTesting::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cvnHost::SetDebugSink([](std::u16string_view) {});
        params_.mountedStorages = 1;
        ASSERT_TRUE(Open());
        g_now = 5000;
        cvnHost::SetTickSource(&SteppedClock);
        utility = cvnCPointToPointUtility::GetInstance();
        ASSERT_NE(utility, nullptr);
        utility->Initialize(&api_);
        const uint32_t words[4] = {100, 0, kApproach, 0};
        ASSERT_EQ(utility->SetParameters(words), 0);
    }
    void TearDown() override
    {
        if (utility != nullptr)
            utility->Terminate();
        cvnHost::SetTickSource(nullptr);
        StoreTest::TearDown();
        cvnHost::SetDebugSink({});
    }

    uint32_t StoreRoute(const std::vector<Place>& places, const std::vector<uint16_t>& types = {}, uint32_t fixedId = 0)
    {
        std::vector<RoutePoint> points;
        for (size_t i = 0; i < places.size(); ++i) {
            UgdsStorePoint_t p;
            RoutePoint r;
            r.lat = UgdsApi::LatToStoreUnits(p, places[i].lat);
            r.lon = UgdsApi::LonToStoreUnits(p, places[i].lon);
            r.type = i < types.size() ? types[i] : 0;
            points.push_back(r);
        }
        if (fixedId != 0) {
            EXPECT_EQ(RTE_WriteGpx(Engine(), fixedId, points.data(), static_cast<uint32_t>(points.size())),
                      static_cast<int>(points.size()));
            return fixedId;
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

    // One accepted fix a second later, then the computed record.
    int Feed(const cvnDetailedPVTData_t& fix)
    {
        g_now += 1000;
        EXPECT_EQ(utility->UpdatePosition(fix), 0);
        return utility->GetGuidanceData(record, 1);
    }

    cvnCPointToPointUtility* utility = nullptr;
    cvnOffRoadGuidanceData_t record;
};

const Place R0{kR0Lat, kR0Lon}, R1{kR1Lat, kR1Lon}, R2{kR2Lat, kR2Lon}, R3{kR3Lat, kR3Lon};
const std::vector<Place> kRoute = {R0, R1, R2, R3};
// Point kinds 8, 9 and another give target kinds 0, 1 and 2.
const std::vector<uint16_t> kRouteTypes = {0, 8, 9, 3};

struct Expected {
    const char* name;
    Place fix;
    float speed, course;
    int32_t targetIndex;
    Place target, previous;
    int32_t remaining;  // metres of route after the target
    int32_t kind;
    uint8_t arrived, valid;
};

// The record against the reference: distances truncated, bearings rounded, the cross-track on
// the sphere, the leg's course truncated, the closing speed along the bearing.
void ExpectRecord(const cvnOffRoadGuidanceData_t& r, const Expected& e, Place destination)
{
    SCOPED_TRACE(e.name);
    const Geodesic& toTarget = Between(e.fix, e.target);
    EXPECT_EQ(r.targetIndex, e.targetIndex);
    EXPECT_EQ(r.targetKind, e.kind);
    EXPECT_EQ(r.arrived, e.arrived);
    EXPECT_EQ(r.valid, e.valid);
    EXPECT_NEAR(r.targetLatitude, e.target.lat, 1e-6);
    EXPECT_NEAR(r.targetLongitude, e.target.lon, 1e-6);
    EXPECT_NEAR(r.distanceToTarget, std::trunc(toTarget.metres), 1.0);
    EXPECT_LE(AngleApart(r.bearingToTarget, std::round(toTarget.bearing)), 1.0);
    EXPECT_NEAR(r.distanceToDestination, std::trunc(toTarget.metres) + e.remaining, 2.0);
    if (e.fix.lat != destination.lat || e.fix.lon != destination.lon) {
        EXPECT_LE(AngleApart(r.bearingToDestination, std::round(Between(e.fix, destination).bearing)), 1.0);
    }
    const Geodesic& leg = Between(e.previous, e.target);
    EXPECT_LE(AngleApart(r.desiredTrack, std::trunc(leg.bearing)), 1.0);
    const double thetaC = Between(e.target, e.fix).bearing * kPi / 180.0;
    const double thetaP = Between(e.target, e.previous).bearing * kPi / 180.0;
    const double cross = kRadius * std::asin(std::sin(toTarget.metres / kRadius) * std::fabs(std::sin(thetaC - thetaP)));
    EXPECT_NEAR(r.crossTrackError, cross, 1.0);
    const double delta = (r.bearingToTarget - static_cast<int>(e.course)) * kPi / 180.0;
    EXPECT_NEAR(r.closingSpeed, std::cos(delta) * e.speed, 1e-3);
    EXPECT_EQ(r.steerLeft, std::sin(delta) < 0 ? 1 : 0);
}

TEST_F(PointToPointUtility, RouteLegByLegAgainstTheReference)
{
    const uint32_t id = StoreRoute(kRoute, kRouteTypes);
    ASSERT_EQ(utility->StartRouteGuidance(R0.lat, R0.lon, static_cast<uint16_t>(id), 1), 0);
    EXPECT_EQ(utility->IsActive(), 1);
    const int32_t leg12 = static_cast<int32_t>(std::trunc(Between(R1, R2).metres));
    const int32_t leg23 = static_cast<int32_t>(std::trunc(Between(R2, R3).metres));
    const Place F1{kF1Lat, kF1Lon}, F2{kF2Lat, kF2Lon}, F3{kF3Lat, kF3Lon}, F4{kF4Lat, kF4Lon};
    const Place F5{kF5Lat, kF5Lon}, F6{kF6Lat, kF6Lon}, F7{kF7Lat, kF7Lon}, F8{kF8Lat, kF8Lon};
    const Place F9{kF9Lat, kF9Lon}, F10{kF10Lat, kF10Lon}, F11{kF11Lat, kF11Lon};
    const Expected table[] = {
        {"first fix: the target is point 1", F1, 2.0f, 0.0f, 1, R1, R0, leg12 + leg23, 0, 0, 1},
        {"west of the leg", F2, 2.0f, 10.0f, 1, R1, R0, leg12 + leg23, 0, 0, 1},
        {"within the approach distance", F3, 2.0f, 0.0f, 1, R1, R0, leg12 + leg23, 0, 0, 1},
        {"arrival judged on the previous step", F4, 2.0f, 0.0f, 1, R1, R0, leg12 + leg23, 0, 1, 1},
        {"the new target never reports arrival", F5, 2.0f, 90.0f, 2, R2, R1, leg23, 1, 0, 1},
        {"towards point 2", F6, 2.0f, 90.0f, 2, R2, R1, leg23, 1, 0, 1},
        // Off the corridor beside point 3: the look-ahead takes it (the record follows next step).
        {"look-ahead finds point 3", F7, 2.0f, 0.0f, 2, R2, R1, leg23, 1, 0, 1},
        {"point 3 targeted", F8, 1.0f, 0.0f, 3, R3, R1, 0, 2, 0, 1},
        {"final arrival: valid 0", F9, 1.0f, 45.0f, 3, R3, R1, 0, 2, 0, 0},
        {"records go on", F10, 1.0f, 45.0f, 3, R3, R1, 0, 2, 0, 0},
        {"arrived again, still not valid", F11, 1.0f, 45.0f, 3, R3, R1, 0, 2, 1, 0},
    };
    uint32_t elapsed = 0;
    for (const Expected& e : table) {
        ASSERT_EQ(Feed(Fix(e.fix, e.speed, e.course)), 0) << e.name;
        ExpectRecord(record, e, R3);
        EXPECT_GE(static_cast<uint32_t>(record.elapsedTime), elapsed) << e.name;
        elapsed = static_cast<uint32_t>(record.elapsedTime);
    }
    EXPECT_EQ(elapsed, static_cast<uint32_t>(std::size(table))) << "a second per fix";
    EXPECT_EQ(utility->IsActive(), 1) << "only Stop ends guidance";
    EXPECT_EQ(utility->Stop(), 0);
    EXPECT_EQ(utility->Stop(), -1);
    EXPECT_EQ(utility->UpdatePosition(Fix(F1, 1.0f, 0.0f)), -1);
}

TEST_F(PointToPointUtility, GoToLatchesTheFirstArrival)
{
    const Place G0{kG0Lat, kG0Lon}, GD{kGDLat, kGDLon}, G1{kG1Lat, kG1Lon}, G2{kG2Lat, kG2Lon};
    const Place G3{kG3Lat, kG3Lon}, G4{kG4Lat, kG4Lon};
    ASSERT_EQ(utility->StartGoTo(G0.lat, G0.lon, GD.lat, GD.lon, 3), 0);
    EXPECT_EQ(utility->StartGoTo(G0.lat, G0.lon, GD.lat, GD.lon, 3), -1) << "already active";
    ASSERT_EQ(utility->Stop(), 0);
    ASSERT_EQ(utility->StartGoTo(G0.lat, G0.lon, GD.lat, GD.lon, 3), 0);
    const Expected table[] = {
        {"first fix", G1, 1.5f, 30.0f, 0, GD, G0, 0, 3, 0, 1},
        {"next to the point", G2, 1.0f, 45.0f, 0, GD, G0, 0, 3, 0, 1},
        {"first arrival is latched", G3, 1.0f, 45.0f, 0, GD, G0, 0, 3, 0, 1},
        {"later arrivals report", G4, 1.0f, 45.0f, 0, GD, G0, 0, 3, 1, 1},
    };
    for (const Expected& e : table) {
        ASSERT_EQ(Feed(Fix(e.fix, e.speed, e.course)), 0) << e.name;
        ExpectRecord(record, e, GD);
    }
    EXPECT_EQ(utility->NextLeg(), 0) << "no legs in go-to mode";
    EXPECT_EQ(utility->PreviousLeg(), 0);
    EXPECT_EQ(utility->SetCurrentLeg(0, 0), 0);
}

TEST_F(PointToPointUtility, BearingJustBelowNorthIsReportedAs360)
{
    const Place N{kN360Lat, kN360Lon}, GN{kGNLat, kGNLon};
    ASSERT_GE(Between(N, GN).bearing, 359.5);
    ASSERT_EQ(utility->StartGoTo(N.lat, N.lon, GN.lat, GN.lon, 0), 0);
    ASSERT_EQ(Feed(Fix(N, 1.0f, 0.0f)), 0);
    EXPECT_EQ(record.bearingToTarget, 360);
    EXPECT_EQ(record.bearingToDestination, 360);
}

TEST_F(PointToPointUtility, StationaryFixGivesNothingNew)
{
    const Place G0{kG0Lat, kG0Lon}, GD{kGDLat, kGDLon}, G1{kG1Lat, kG1Lon};
    ASSERT_EQ(utility->StartGoTo(G0.lat, G0.lon, GD.lat, GD.lon, 0), 0);
    ASSERT_EQ(Feed(Fix(G1, 1.0f, 45.0f)), 0);
    const uint32_t distance = record.distanceToTarget;
    // The same latitude at walking-stick speed: the stored position stays.
    EXPECT_EQ(Feed(Fix({G1.lat, G1.lon + 0.0001}, 0.2f, 45.0f)), 2);
    EXPECT_EQ(record.distanceToTarget, distance);
    cvnOffRoadGuidanceData_t copy;
    EXPECT_EQ(utility->GetGuidanceData(copy, 0), 2) << "a copy without computing";
    EXPECT_EQ(copy.distanceToTarget, distance);
    EXPECT_EQ(Feed(Fix({G1.lat, G1.lon + 0.0001}, 0.6f, 45.0f)), 0) << "moving: accepted";
    EXPECT_NE(record.distanceToTarget, distance);
}

TEST_F(PointToPointUtility, RefusedPositionsClearValid)
{
    const Place G0{kG0Lat, kG0Lon}, GD{kGDLat, kGDLon};
    ASSERT_EQ(utility->StartGoTo(G0.lat, G0.lon, GD.lat, GD.lon, 0), 0);
    EXPECT_EQ(utility->GetGuidanceData(record, 1), -1) << "no position yet";
    for (double bad : {181.0, -180.5, std::nan("")}) {
        ASSERT_EQ(utility->GetGuidanceData(record, 0), 2);
        EXPECT_EQ(utility->UpdatePosition(Fix({bad, 8.0}, 1.0f, 0.0f)), -1) << bad;
        EXPECT_EQ(utility->UpdatePosition(Fix({47.0, bad}, 1.0f, 0.0f)), -1) << bad;
        utility->GetGuidanceData(record, 0);
        EXPECT_EQ(record.valid, 0) << bad;
    }
    ASSERT_EQ(utility->Stop(), 0);
    EXPECT_EQ(utility->StartGoTo(G0.lat, G0.lon, 95.0e3, GD.lon, 0), -1) << "no micro-degree form";
}

TEST_F(PointToPointUtility, NearestStartTakesThePointAfterTheNearest)
{
    const uint32_t id = StoreRoute(kRoute, kRouteTypes);
    ASSERT_EQ(utility->StartRouteGuidance(R0.lat, R0.lon, static_cast<uint16_t>(id), -1), 0);
    utility->GetGuidanceData(record, 0);
    EXPECT_EQ(record.targetIndex, 0) << "nearest to the start is the first point";
    // The first valid fix lies nearest point 2: point 2 counts as passed.
    ASSERT_EQ(Feed(Fix({kR2Lat, kR2Lon - 0.0001}, 1.0f, 90.0f)), 0);
    EXPECT_EQ(record.targetIndex, 3);
    EXPECT_NEAR(record.targetLatitude, R3.lat, 1e-6);
    // Only the first valid fix is searched.
    ASSERT_EQ(Feed(Fix({kR1Lat + 0.00001, kR1Lon}, 1.0f, 90.0f)), 0);
    EXPECT_EQ(record.targetIndex, 3);
}

TEST_F(PointToPointUtility, LegOperations)
{
    const uint32_t id = StoreRoute(kRoute, kRouteTypes);
    ASSERT_EQ(utility->StartRouteGuidance(R0.lat, R0.lon, static_cast<uint16_t>(id), 1), 0);
    ASSERT_EQ(Feed(Fix({kF1Lat, kF1Lon}, 1.0f, 0.0f)), 0);
    EXPECT_EQ(utility->NextLeg(), 1);
    ASSERT_EQ(Feed(Fix({kF2Lat, kF2Lon}, 1.0f, 0.0f)), 0);
    EXPECT_EQ(record.targetIndex, 2);
    EXPECT_EQ(record.targetKind, 1);
    EXPECT_EQ(utility->PreviousLeg(), 1);
    ASSERT_EQ(Feed(Fix({kF3Lat, kF3Lon}, 1.0f, 0.0f)), 0);
    EXPECT_EQ(record.targetIndex, 1);
    EXPECT_EQ(utility->SetCurrentLeg(4, 0), 0) << "beyond the last point";
    EXPECT_EQ(utility->SetCurrentLeg(3, 500), 1);
    ASSERT_EQ(Feed(Fix({kF4Lat, kF4Lon}, 1.0f, 0.0f)), 0);
    EXPECT_EQ(record.targetIndex, 3);
    EXPECT_EQ(record.targetKind, 2);
    EXPECT_EQ(record.distanceToDestination, record.distanceToTarget) << "nothing after the last point";
    EXPECT_EQ(utility->NextLeg(), 0) << "at the last point";
}

TEST_F(PointToPointUtility, NarrowApproachStillGivesA30MetreCorridor)
{
    const uint32_t id = StoreRoute(kRoute, kRouteTypes);
    const uint32_t narrow[4] = {100, 0, 5, 0};
    ASSERT_EQ(utility->SetParameters(narrow), 0);
    EXPECT_EQ(utility->SetParameters(nullptr), -1);
    const double metresPerLonDegree = 111120.0 * std::cos(47.0 * kPi / 180.0);
    struct Case {
        double eastMetres;
        uint32_t candidates;  // collected on the first off-course step
    } cases[] = {{10.0, 0}, {30.0, 3}};
    for (const Case& c : cases) {
        ASSERT_EQ(utility->StartRouteGuidance(R0.lat, R0.lon, static_cast<uint16_t>(id), 1), 0);
        const double lon = R0.lon + c.eastMetres / metresPerLonDegree;
        ASSERT_EQ(Feed(Fix(R0, 1.0f, 0.0f)), 0);
        ASSERT_EQ(Feed(Fix({47.0009, lon}, 1.0f, 180.0f)), 0);
        ASSERT_EQ(Feed(Fix({47.00085, lon}, 1.0f, 180.0f)), 0) << "moving away";
        EXPECT_EQ(utility->ForwardCount(), c.candidates) << c.eastMetres;
        ASSERT_EQ(utility->Stop(), 0);
    }
}

// 150 points 10 m apart: the windows cover 101 points, the lists hold 100 (ASan catches more).
TEST_F(PointToPointUtility, DenseRouteCollectsAtMostTheCapacity)
{
    std::vector<Place> dense;
    for (int i = 0; i < 150; ++i)
        dense.push_back({47.0 + i * 10.0 / 111120.0, 8.0});
    const uint32_t id = StoreRoute(dense);
    const double eastDegrees = 500.0 / (111120.0 * std::cos(47.0 * kPi / 180.0));
    struct Case {
        int32_t start;
        uint32_t forward, backward;
    } cases[] = {{40, 100, 39}, {120, 30, 100}};
    for (const Case& c : cases) {
        ASSERT_EQ(utility->StartRouteGuidance(dense[0].lat, dense[0].lon, static_cast<uint16_t>(id), c.start), 0);
        const Place beside{dense[static_cast<size_t>(c.start)].lat, 8.0 + eastDegrees};
        ASSERT_EQ(Feed(Fix(beside, 1.0f, 270.0f)), 0);
        ASSERT_EQ(Feed(Fix({beside.lat + 100.0 / 111120.0, beside.lon}, 1.0f, 0.0f)), 0);
        EXPECT_EQ(utility->ForwardCount(), c.forward) << c.start;
        EXPECT_EQ(utility->BackwardCount(), c.backward) << c.start;
        ASSERT_EQ(utility->Stop(), 0);
    }
}

// On route 24 at speed the third off-course step relocates the traveller: the candidate that
// came nearest since they were collected is passed and the point after it targeted. Elsewhere
// five steps are allowed and the candidates play no part.
TEST_F(PointToPointUtility, OffCourseOnRoute24RelocatesOnTheRoute)
{
    const double metresPerLonDegree = 111120.0 * std::cos(47.0 * kPi / 180.0);
    std::vector<Place> line;
    for (int i = 0; i < 6; ++i)
        line.push_back({47.0 + i * 100.0 / 111120.0, 8.0});
    const auto beside = [&](double pointsNorth, double eastMetres) {
        return Place{47.0 + pointsNorth * 100.0 / 111120.0, 8.0 + eastMetres / metresPerLonDegree};
    };
    struct Case {
        uint32_t routeId;
        int32_t targetAfter;  // after the fifth fix
        int32_t kind;
    } cases[] = {{UgdsRouteFormat::kFixedRouteId, 4, 3}, {0, 1, 2}};
    for (const Case& c : cases) {
        const uint32_t id = StoreRoute(line, {}, c.routeId);
        ASSERT_EQ(utility->StartRouteGuidance(line[0].lat, line[0].lon, static_cast<uint16_t>(id), 1), 0);
        ASSERT_EQ(Feed(Fix(beside(0.0, 0.5), 10.0f, 0.0f)), 0);
        ASSERT_EQ(Feed(Fix(beside(3.0, 50.0), 10.0f, 0.0f)), 0) << "off course: candidates collected";
        EXPECT_EQ(utility->ForwardCount(), 5u);
        ASSERT_EQ(Feed(Fix(beside(3.5, 50.0), 10.0f, 0.0f)), 0);
        ASSERT_EQ(Feed(Fix(beside(4.0, 45.0), 10.0f, 0.0f)), 0);
        ASSERT_EQ(Feed(Fix(beside(4.1, 45.0), 10.0f, 0.0f)), 0);
        EXPECT_EQ(record.targetIndex, c.targetAfter) << c.routeId;
        EXPECT_EQ(record.targetKind, c.kind) << c.routeId;
        ASSERT_EQ(utility->Stop(), 0);
    }
}

// A failed read while the candidates are measured again ends that scan: only those measured
// before it may win. Here the two before it came no nearer, so nothing relocates.
TEST_F(PointToPointUtility, RelocationStopsAtAFailedRead)
{
    const double metresPerLonDegree = 111120.0 * std::cos(47.0 * kPi / 180.0);
    std::vector<Place> line;
    for (int i = 0; i < 6; ++i)
        line.push_back({47.0 + i * 100.0 / 111120.0, 8.0});
    const auto beside = [&](double pointsNorth, double eastMetres) {
        return Place{47.0 + pointsNorth * 100.0 / 111120.0, 8.0 + eastMetres / metresPerLonDegree};
    };
    const uint32_t id = StoreRoute(line, {}, UgdsRouteFormat::kFixedRouteId);
    FailingReader reader(api_);
    reader.armed = false;
    reader.failIndex = 3;
    utility->SetPointReader(&reader);
    ASSERT_EQ(utility->StartRouteGuidance(line[0].lat, line[0].lon, static_cast<uint16_t>(id), 1), 0);
    ASSERT_EQ(Feed(Fix(beside(0.0, 0.5), 10.0f, 0.0f)), 0);
    ASSERT_EQ(Feed(Fix(beside(3.0, 50.0), 10.0f, 0.0f)), 0);
    ASSERT_EQ(utility->ForwardCount(), 5u);
    reader.armed = true;
    ASSERT_EQ(Feed(Fix(beside(3.5, 50.0), 10.0f, 0.0f)), 0);
    ASSERT_EQ(Feed(Fix(beside(4.0, 45.0), 10.0f, 0.0f)), 0);
    ASSERT_EQ(Feed(Fix(beside(4.1, 45.0), 10.0f, 0.0f)), 0);
    EXPECT_EQ(record.targetIndex, 1) << "points 4 and 5 came nearer, but lie after the failed read";
    utility->SetPointReader(nullptr);
}

// The record carries the target as the store keeps it, not rounded to micro-degrees.
TEST_F(PointToPointUtility, TargetInTheStoredDegrees)
{
    const uint32_t id = StoreRoute(kRoute, kRouteTypes);
    RoutePoint stored;
    ASSERT_EQ(api_.RTE_ReadRoutePoints(id, 1, 0, 1, &stored, 0), 1);
    const double latitude = 90.0 - stored.lat * 8.381903172319932e-08;
    const double longitude = stored.lon * 1.6763806344639864e-07 - 180.0;
    ASSERT_NE(std::round(latitude * 1e6) / 1e6, latitude) << "a point the rounding would move";
    ASSERT_EQ(utility->StartRouteGuidance(R0.lat, R0.lon, static_cast<uint16_t>(id), 1), 0);
    ASSERT_EQ(Feed(Fix({kF1Lat, kF1Lon}, 1.0f, 0.0f)), 0);
    ASSERT_EQ(record.targetIndex, 1);
    EXPECT_EQ(record.targetLatitude, latitude);
    EXPECT_EQ(record.targetLongitude, longitude);
}

TEST_F(PointToPointUtility, TimesFromTheClosingSpeed)
{
    const Place G0{kG0Lat, kG0Lon}, GD{kGDLat, kGDLon}, G1{kG1Lat, kG1Lon};
    const double bearing = Between(G1, GD).bearing;
    ASSERT_EQ(utility->StartGoTo(G0.lat, G0.lon, GD.lat, GD.lon, 0), 0);
    ASSERT_EQ(Feed(Fix(G1, 2.0f, static_cast<float>(bearing))), 0);
    const int32_t walking = record.timeToTarget;
    EXPECT_NEAR(walking, record.distanceToTarget / 2.0, 1.0);
    EXPECT_EQ(record.timeToDestination, walking);
    // A closing speed of exactly 0 keeps the times.
    ASSERT_EQ(Feed(Fix({G1.lat + 0.00001, G1.lon + 0.00001}, 0.0f, 0.0f)), 0);
    EXPECT_EQ(record.timeToTarget, walking);
    // A tiny one would overflow 32 bits: unknown.
    ASSERT_EQ(Feed(Fix({G1.lat + 0.00002, G1.lon + 0.00002}, 1e-9f, static_cast<float>(bearing))), 0);
    EXPECT_GT(record.closingSpeed, 0.0f);
    EXPECT_EQ(record.timeToTarget, kUnknown);
    EXPECT_EQ(record.timeToDestination, kUnknown);
    // Moving away: unknown.
    ASSERT_EQ(Feed(Fix({G1.lat + 0.00003, G1.lon + 0.00003}, 2.0f, static_cast<float>(bearing + 180.0))), 0);
    EXPECT_LT(record.closingSpeed, 0.0f);
    EXPECT_EQ(record.timeToTarget, kUnknown);
}

TEST_F(PointToPointUtility, FailedReadsFailTheStartAndTheStep)
{
    const uint32_t id = StoreRoute(kRoute, kRouteTypes);
    FailingReader reader(api_);
    utility->SetPointReader(&reader);
    // The start point is read once guidance is active: the start fails, active and not valid.
    EXPECT_EQ(utility->StartRouteGuidance(R0.lat, R0.lon, static_cast<uint16_t>(id), 1), -1);
    EXPECT_EQ(utility->IsActive(), 1);
    ASSERT_EQ(utility->GetGuidanceData(record, 0), 2);
    EXPECT_EQ(record.valid, 0);
    EXPECT_EQ(utility->GetGuidanceData(record, 1), -1);
    EXPECT_EQ(utility->StartRouteGuidance(R0.lat, R0.lon, static_cast<uint16_t>(id), 0), -1) << "already active";
    ASSERT_EQ(utility->Stop(), 0);
    // Refused before guidance starts.
    EXPECT_EQ(utility->StartRouteGuidance(R0.lat, R0.lon, static_cast<uint16_t>(id), 4), -1) << "beyond the last point";
    EXPECT_EQ(utility->StartRouteGuidance(R0.lat, R0.lon, static_cast<uint16_t>(id + 1), 1), -1) << "no such route";
    EXPECT_EQ(utility->IsActive(), 0);
    reader.armed = false;
    ASSERT_EQ(utility->StartRouteGuidance(R0.lat, R0.lon, static_cast<uint16_t>(id), 1), 0);
    EXPECT_EQ(utility->IsActive(), 1);
    ASSERT_EQ(Feed(Fix({kF1Lat, kF1Lon}, 1.0f, 0.0f)), 0);
    EXPECT_EQ(record.valid, 1);
    EXPECT_EQ(record.targetIndex, 1);
    // A target that cannot be read later fails the step and clears valid.
    reader.armed = true;
    reader.failIndex = 2;
    ASSERT_EQ(utility->NextLeg(), 1);
    EXPECT_EQ(Feed(Fix({kF2Lat, kF2Lon}, 1.0f, 0.0f)), -1);
    utility->GetGuidanceData(record, 0);
    EXPECT_EQ(record.valid, 0);
    utility->SetPointReader(nullptr);
}

TEST_F(PointToPointUtility, SingletonFillsAndEmptiesTheSlot)
{
    EXPECT_EQ(cvnCPointToPointUtility::GetProcessInterface(), static_cast<IPointToPointProcess*>(utility));
    EXPECT_EQ(cvnCPointToPointUtility::GetInstance(), utility);
    utility->Terminate();
    utility = nullptr;
    EXPECT_EQ(cvnCPointToPointUtility::GetProcessInterface(), nullptr);
    EXPECT_EQ(cvnCPointToPointUtility::ExistingInstance(), nullptr);
    utility = cvnCPointToPointUtility::GetInstance();
    ASSERT_NE(utility, nullptr);
    EXPECT_EQ(utility->IsActive(), 0);
    const Place G0{kG0Lat, kG0Lon};
    utility->Initialize(nullptr);
    EXPECT_EQ(utility->StartRouteGuidance(G0.lat, G0.lon, 1, 0), -1) << "no store";
}

}  // namespace
