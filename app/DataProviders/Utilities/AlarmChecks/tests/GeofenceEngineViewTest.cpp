// The geofence alarm's view over the map engine, on a map set written by the fixture writers
// and opened by the map database set: a base map with a park layer and a road layer, and a
// detail map with a lake layer holding a triangular lake and a square pond. The layers give
// their classes, maps' types and type codes (their name groups' classes); a search finds the
// areas whose shape meets the rectangle; the distance test tells inside from outside and
// measures to the border; and the alarm over the view warns of the lake and reports crossing
// into and out of it.
#include "CEngineLayerCodes.h"
#include "CGeofenceAlarm.h"
#include "CMapDbSet.h"
#include "CMapEngine.h"
#include "CCellWalk.h"
#include "CLayerDataServices.h"
#include "CLentMapSessionSet.h"
#include "CMapSession.h"
#include "CTextRecordDecoder.h"
#include "CTwoMapSetWriter.h"
#include "EngineStartupServices.h"
#include "GeofenceEngineView.h"
#include "KindDecoder.h"
#include "LayerDataServices.h"
#include "MapContainerServices.h"
#include "MapDbSetTest.h"
#include "RoutingMapServices.h"
#include "cvnPVTData.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using cvnMapTesting::CTwoMapSetWriter;

constexpr double kDegreesPerUnit = CTwoMapSetWriter::kDegreesPerUnit;
constexpr double kWest = CTwoMapSetWriter::kWest;
constexpr double kSouth = CTwoMapSetWriter::kSouth;
constexpr uint32_t kCell = CTwoMapSetWriter::kCell;

// Engine layers: the base map's parks and roads, the detail map's lakes.
constexpr uint16_t kParks = 0;
constexpr uint16_t kRoads = 1;
constexpr uint16_t kLakes = 2;
constexpr int16_t kParkClass = 40;
constexpr int16_t kRoadClass = 20;
constexpr int16_t kLakeClass = 41;
constexpr int16_t kPondClass = 42;

// The lake: a right triangle with its right angle at the south-east corner; the pond a square
// west of it.
const cvnMapTesting::TwoMapLayer kLayers[] = {
    {"Parks", 12, {{0, {{100, 100}, {400, 100}, {400, 400}, {100, 400}}}}},
    {"Roads", 13, {{0, {{50, 50}, {950, 500}}}}},
    {"Lakes", 12, {{0, {{600, 600}, {900, 600}, {900, 900}}}, {1, {{100, 600}, {300, 600}, {300, 800}, {100, 800}}}}},
};

double Longitude(int32_t x) { return kWest + x * kDegreesPerUnit; }
double Latitude(int32_t y) { return kSouth + y * kDegreesPerUnit; }

// Metres of a degree of latitude on a sphere of the radius; the engine's sphere lies within a
// few parts in a thousand of it.
constexpr double kMetresPerDegree = 6371000.0 * std::numbers::pi / 180.0;

class GeofenceEngineViewTest : public cvnMapTesting::MapDbSetTest {
protected:
    void SetUp() override
    {
        MapDbSetTest::SetUp();
        SetGeofenceMapViewOpener(&OpenGeofenceEngineView);
    }
    void TearDown() override
    {
        SetGeofenceMapViewOpener(nullptr);
        alarm_.SetDbHandle(nullptr);
        view_.reset();
        MapDbSetTest::TearDown();
    }

    void Open()
    {
        cvnMapTesting::TwoMapSet set;
        set.base = {kLayers[kParks], kLayers[kRoads]};
        set.addOn = {kLayers[kLakes]};
        set.baseSections = {{"GROUPS", {{"NUMBER", "2"}, {"0", "PARKS 1 0 ( 40 )"}, {"1", "ROADS 1 1 ( 20 )"}}}};
        set.addOnSections = {{"GROUPS", {{"NUMBER", "1"}, {"0", "LAKES 1 0 ( 41 42 )"}}}};
        set.addOnContainer = "detail.imi";
        ASSERT_NO_FATAL_FAILURE(OpenWritten(CTwoMapSetWriter::Build(set), 3));
        view_ = OpenGeofenceEngineView(handle_, GeofenceViewParams{});
        ASSERT_NE(view_, nullptr);
    }

    // The features of the layer meeting a rectangle of degrees (west, east, south, north).
    std::vector<GeofenceFeature> Find(uint16_t layer, double west, double east, double south, double north)
    {
        std::vector<GeofenceFeature> found;
        view_->ForEachFeature(layer, west, east, -north, -south,
                              [&](const GeofenceFeature& feature) { found.push_back(feature); });
        return found;
    }
    GeofenceFeature Lake()
    {
        const std::vector<GeofenceFeature> found = Find(kLakes, 8.0085, 8.0086, 47.0065, 47.0066);
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? GeofenceFeature{} : found[0];
    }

    // A position a hundred map units west of the lake's east border (76 m), north metres north
    // of its south border, moving at the speed.
    static cvnPVTData_t North(double north, float speed)
    {
        cvnPVTData_t p;
        p.fixType = 0;
        p.speed = speed;
        p.position.longitude = Longitude(800);
        p.position.latitude = Latitude(600) + north / kMetresPerDegree;
        return p;
    }

    std::unique_ptr<IGeofenceMapView> view_;
    CGeofenceAlarm alarm_;
};

// The alarm's view session is opened as the alarm asks: view parameters 62.0 and 62.0, its
// client name, and flag 1 (with elevation).
TEST_F(GeofenceEngineViewTest, TheViewSessionTakesTheAlarmsParameters)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    CLentMapSessionSet probe(handle_);
    ASSERT_TRUE(probe.IsReady());
    CMapSetSessions* sessions = CMapSetSessions::Of(probe.SessionSet().map);
    ASSERT_NE(sessions, nullptr);
    int found = 0;
    sessions->ForEachSession(CMapSetSessions::kViewRing, [&](CMapSessionBase& base) {
        const auto* session = dynamic_cast<CMapSession*>(&base);
        if (session == nullptr || std::strcmp(session->ClientName(), "Geofencing") != 0)
            return;
        ++found;
        EXPECT_EQ(session->DisplayFactorX(), 62.0);
        EXPECT_EQ(session->DisplayFactorY(), 62.0);
        EXPECT_TRUE(session->WantsElevation());
    });
    EXPECT_EQ(found, 1);
}

TEST_F(GeofenceEngineViewTest, LayersGiveTheirClassTheirMapsTypeAndTheirGroupsTypeCodes)
{
    // No engine open: no codes.
    const CEngineLayerCodes codes;
    uint16_t n = 7;
    EXPECT_EQ(codes.GetLayerCodes(kLakes, &n), nullptr);
    EXPECT_EQ(n, 0);

    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(view_->GetLayerCount(), 3);
    struct Expected {
        int32_t kind;
        int32_t level;
        std::vector<int16_t> codes;
    };
    const Expected expected[] = {
        {IGeofenceMapView::kAreaLayerKind, 1, {kParkClass}},
        {2, 1, {kRoadClass}},
        {IGeofenceMapView::kAreaLayerKind, IGeofenceMapView::kDetailMapLevel, {kLakeClass, kPondClass}},
    };
    for (uint16_t l = 0; l < 3; ++l) {
        SCOPED_TRACE(kLayers[l].name);
        EXPECT_EQ(view_->GetLayerKind(l), expected[l].kind);
        EXPECT_EQ(view_->GetLayerLevel(l), expected[l].level);
        int32_t count = -1;
        const int16_t* got = view_->GetLayerTypeCodes(l, count);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(std::vector<int16_t>(got, got + count), expected[l].codes);
    }
    // The engine's own codes, and none beyond its layers.
    const uint16_t* lakes = codes.GetLayerCodes(kLakes, &n);
    ASSERT_NE(lakes, nullptr);
    EXPECT_EQ(std::vector<uint16_t>(lakes, lakes + n), (std::vector<uint16_t>{41, 42}));
    EXPECT_EQ(codes.GetLayerCodes(3, &n), nullptr);
    EXPECT_EQ(n, 0);
    int32_t count = -1;
    EXPECT_EQ(view_->GetLayerTypeCodes(3, count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_NE(view_->GetLayerKind(3), IGeofenceMapView::kAreaLayerKind);
}

TEST_F(GeofenceEngineViewTest, ASearchFindsTheAreasWhoseShapeMeetsTheRectangle)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const GeofenceFeature lake = Lake();
    EXPECT_EQ(lake.typeCode, kLakeClass);
    EXPECT_EQ(lake.id[0], kCell);
    EXPECT_EQ(lake.id[1], kLakes);
    EXPECT_EQ(lake.id[2], 1u);   // the first record of its cell
    struct Case {
        const char* what;
        double west, east, south, north;
        std::vector<int16_t> types;
    };
    const Case cases[] = {
        {"the whole map", 8.0, 8.01, 47.0, 47.01, {kLakeClass, kPondClass}},
        {"the pond alone", 8.0015, 8.0025, 47.0065, 47.0075, {kPondClass}},
        {"inside the lake's box but north-west of its shape", 8.0061, 8.0065, 47.0085, 47.0089, {}},
        {"just over the lake's hypotenuse", 8.0061, 8.0075, 47.0069, 47.0089, {kLakeClass}},
        {"east of the map", 8.02, 8.03, 47.0, 47.01, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int16_t> types;
        for (const GeofenceFeature& f : Find(kLakes, c.west, c.east, c.south, c.north))
            types.push_back(f.typeCode);
        EXPECT_EQ(types, c.types);
    }
    // A line layer has no areas.
    EXPECT_TRUE(Find(kRoads, 8.0, 8.01, 47.0, 47.01).empty());
}

TEST_F(GeofenceEngineViewTest, TheDistanceTestTellsTheSideAndMeasuresToTheBorder)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const GeofenceFeature lake = Lake();
    struct Case {
        const char* what;
        double longitude, latitude;
        bool inside;
        double metres;   // to the south border
    };
    const Case cases[] = {
        {"inside, 50 m north of the south border", Longitude(800), Latitude(600) + 50.0 / kMetresPerDegree, true, 50.0},
        {"outside, 80 m south of it", Longitude(800), Latitude(600) - 80.0 / kMetresPerDegree, false, 80.0},
        {"on it", Longitude(800), Latitude(600), true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GeofenceHit hit;
        ASSERT_TRUE(view_->HitTest(lake, c.longitude, c.latitude, hit));
        EXPECT_EQ(hit.inside, c.inside);
        EXPECT_NEAR(std::sqrt(hit.squaredDistance) * 1000.0, c.metres, 0.01 * c.metres + 0.05);
        // The record: the nearest point of the border, on the south border below the position.
        double nearest[2];
        std::memcpy(nearest, hit.record, sizeof nearest);
        EXPECT_NEAR(nearest[0], c.longitude, 1e-7);
        EXPECT_NEAR(nearest[1], Latitude(600), 1e-7);
    }
    // The map gives the lake no name; a record that is no longer there reads nothing.
    EXPECT_EQ(view_->GetName(lake), u"");
    GeofenceFeature gone = lake;
    gone.reference[2] = 9;
    GeofenceHit hit;
    EXPECT_FALSE(view_->HitTest(gone, Longitude(800), Latitude(650), hit));
    gone.reference[1] = 3;
    EXPECT_FALSE(view_->HitTest(gone, Longitude(800), Latitude(650), hit));
    EXPECT_EQ(view_->GetName(gone), u"");
}

TEST_F(GeofenceEngineViewTest, TheAlarmWarnsOfTheLakeAndReportsGoingInAndOut)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const GeofenceFeature lake = Lake();
    // Lakes with an alarm and a 100 m warning; parks with an alarm on the base map.
    alarm_.SetSettings(u"2|1,41,1,1,100|2,40,1,0,0");
    alarm_.SetBorderDistance(6);
    alarm_.SetWarningEnabled(true);
    alarm_.SetDbHandle(handle_);
    EXPECT_EQ(alarm_.SearchedLayers(), (std::vector<uint16_t>{kLakes})) << "detail maps only";
    alarm_.SetDetailMapOnly(false);
    EXPECT_EQ(alarm_.SearchedLayers(), (std::vector<uint16_t>{kParks, kLakes}));
    alarm_.SetDetailMapOnly(true);

    // Northwards from 150 m south of the lake's south border, 10 m a second; then back.
    std::string seen;
    std::vector<cvnAlarmEvent_t> events;
    std::vector<cvnAlarmEvent_t> kept;
    auto walk = [&](double from, double to, double step) {
        for (double north = from; step > 0 ? north <= to + 1e-9 : north >= to - 1e-9; north += step) {
            alarm_.Check(North(north, static_cast<float>(std::fabs(step))), events);
            std::string here;
            for (const cvnAlarmEvent_t& event : events) {
                here += static_cast<char>('0' + event.type);
                kept.push_back(event);
            }
            seen += here.empty() ? "." : here;
        }
    };
    walk(-150.0, 30.0, 10.0);
    // The first check finds the lake (the nearby count leaves out the pond, within the scan
    // but of no chosen type); the approach at 100 m; in at 10 m inside, the border distance
    // passed.
    EXPECT_EQ(seen, "1....2..........4..");
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].count, 1);
    const cvnAlarmEvent_t& approach = kept[1];
    EXPECT_EQ(approach.featureId[0], static_cast<int32_t>(lake.id[0]));
    EXPECT_EQ(approach.featureId[1], static_cast<int32_t>(lake.id[1]));
    EXPECT_EQ(approach.featureId[2], static_cast<int32_t>(lake.id[2]));
    EXPECT_EQ(std::u16string(approach.name), u"Unnamed");
    EXPECT_NEAR(approach.distance, 100, 1);
    EXPECT_EQ(approach.inside, 0);
    const cvnAlarmEvent_t& in = kept[2];
    EXPECT_EQ(in.inside, 1);
    EXPECT_NEAR(in.distance, 10, 1);
    double nearest[2];
    std::memcpy(nearest, in.hitTest, sizeof nearest);
    EXPECT_NEAR(nearest[1], Latitude(600), 1e-7);

    // Standing still inside says nothing; walking out crosses again.
    alarm_.Check(North(30.0, 0.0f), events);
    EXPECT_TRUE(events.empty());
    seen.clear();
    kept.clear();
    walk(20.0, -20.0, -10.0);
    EXPECT_EQ(seen, "...4.");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].inside, 0);
}

}  // namespace
