// The user objects the map flow asks the view about, over the town map and a real user store on
// the test's device root: highlighted objects near a point (strictly inside the radius), the
// pick among the waypoint layer's records, the active track's bounds and its area texts.
#include "MapViewProviderFixture.h"

#include "CoordinateConversions.h"
#include "FakeUnitFormatter.h"
#include "MapUserLayerItems.h"
#include "MapViewZoom.h"
#include "UGDS.h"
#include "UgdsApi.h"
#include "UgdsBlockFile.h"
#include "UgdsCellGrid.h"
#include "UgdsPointIndex.h"
#include "UgdsPointRecord.h"
#include "UgdsTrackFormat.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace mapviewtest;

constexpr char16_t kActiveFile[] = u"\\HDD\\Tracks\\Corvana_ActiveTrack.dat";
constexpr int kWaypointEntry = 20;
// The view's middle.
constexpr int kX = 120;
constexpr int kY = 160;

double ParseNumber(const QString& text)
{
    return text.section(QLatin1Char(' '), 0, 0).toDouble();
}

class MapViewObjectsTest : public MapViewProviderTest {
protected:
    void SetUp() override
    {
        MapViewProviderTest::SetUp();
        cvnHost::SetDeviceRoot(root_);
        // The store's start-up trace is not this test's.
        cvnHost::SetDebugSink([](std::u16string_view) {});
        UgdsSetWriteBackTiming({5, 3600 * 1000});
        UgdsInitParams_t params;
        params.binFile = u"\\HDD\\USR\\UGDS.BIN";
        params.activeTrackFile = kActiveFile;
        params.mountedStorages = 1;
        ASSERT_EQ(store_.Create(), 1);
        ASSERT_EQ(store_.Init(params), 1);
        SetUserLayerStore(&store_);
    }
    void TearDown() override
    {
        provider_.reset();
        SetUserLayerStore(nullptr);
        store_.DeInit();
        UgdsSetWriteBackTiming({});
        cvnHost::SetDebugSink({});
        cvnHost::SetDeviceRoot("");
        MapViewProviderTest::TearDown();
    }

    // The provider with the program's layers over the store, zoomed so that a few degrees fill
    // the view, and one frame drawn (the pick reads the frame's transform).
    void MakeAndDraw()
    {
        Make();
        ASSERT_NE(provider().MapDraw(), nullptr);
        MapDrawEngine::minZoomLevel = 1;
        draw().SetZoomLevel(3);
        provider().Render(QRect(0, 0, 240, 320));
    }

    // A waypoint registered at the geographic point under a screen point; its store id.
    uint32_t AddWaypointAt(int x, int y, const std::u16string& name)
    {
        double at[2] = {0.0, 0.0};
        draw().ScreenToGeo(at, x, y);
        PointRecord record;
        UgdsStorePoint_t words;
        record.cp.lon = UgdsApi::LonToStoreUnits(words, at[0]);
        record.cp.lat = UgdsApi::LatToStoreUnits(words, at[1]);
        record.cp.id = UGDS_MakeId(0, UGDS_Object_e::Waypoint);
        std::memcpy(record.cp.name, name.c_str(), 2 * name.size());
        UGDS& engine = *store_.Engine();
        EXPECT_EQ(engine.StartSession(), 1);
        EXPECT_EQ(Point_IndexCPEverywhere(engine, &record, 1), 1);
        EXPECT_EQ(engine.EndSession(), 1);
        return record.cp.id;
    }
    // Where the view draws a stored point.
    EnginePoint ScreenOf(uint32_t id)
    {
        UgdsCellPoint point;
        EXPECT_EQ(CP_GetShortInfo(*store_.Engine(), id, point), 1);
        const UgdsStorePoint_t raw{point.lon, point.lat};
        EnginePoint at;
        draw().GeoToScreen(&at, RawLongitudeToDegrees(raw), RawLatitudeToDegrees(raw));
        return at;
    }
    void AddActivePoint(double latitude, double longitude, uint32_t time)
    {
        TrackPoint point;
        UgdsStorePoint_t words;
        point.lon = UgdsApi::LonToStoreUnits(words, longitude);
        point.lat = UgdsApi::LatToStoreUnits(words, latitude);
        point.time = time;
        ASSERT_EQ(store_.TRK_AddActivePoint(point), 1);
    }

    UgdsApi store_;
};

TEST_F(MapViewObjectsTest, HighlightedObjectsCountOnlyStrictlyInsideTheRadiusOnBothAxes)
{
    MakeAndDraw();
    const uint32_t near = AddWaypointAt(kX + 10, kY - 10, u"Near");
    const uint32_t corner = AddWaypointAt(kX + 24, kY + 24, u"Corner");
    const uint32_t wide = AddWaypointAt(kX + 45, kY, u"Wide");
    const uint32_t tall = AddWaypointAt(kX, kY - 45, u"Tall");
    const uint32_t notHighlighted = AddWaypointAt(kX, kY, u"Plain");
    const uint32_t unknown = UgdsIds::Make(UGDS_Object_e::Waypoint, 999);
    for (const uint32_t id : {near, corner, wide, tall, unknown, 0u})
        provider().AddHighlightedObject(id);

    std::vector<uint32_t> found;
    provider().FindObjectsNear(kX, kY, 30, found);
    EXPECT_EQ(found, (std::vector<uint32_t>{near, corner})) << "not highlighted: " << notHighlighted;

    // The edge of the radius itself is outside.
    const EnginePoint at = ScreenOf(wide);
    const int distance = static_cast<int>(std::max(std::abs(at.x - kX), std::abs(at.y - kY)));
    found.clear();
    provider().FindObjectsNear(kX, kY, distance, found);
    EXPECT_TRUE(std::find(found.begin(), found.end(), wide) == found.end()) << "radius " << distance;
    found.clear();
    provider().FindObjectsNear(kX, kY, distance + 1, found);
    EXPECT_TRUE(std::find(found.begin(), found.end(), wide) != found.end()) << "radius " << distance + 1;
    EXPECT_TRUE(std::find(found.begin(), found.end(), unknown) == found.end()) << "an unreadable id is skipped";

    provider().ClearHighlightedObjects();
    found.clear();
    provider().FindObjectsNear(kX, kY, 1000, found);
    EXPECT_TRUE(found.empty());
}

TEST_F(MapViewObjectsTest, TheWaypointLayersPickTakesTheRadiusAsItsTolerance)
{
    MakeAndDraw();
    const uint32_t id = AddWaypointAt(kX + 30, kY, u"Alpha");
    provider().Render(QRect(0, 0, 240, 320));
    const struct {
        int entry;
        int radius;
        bool found;
    } cases[] = {
        {kWaypointEntry, 40, true},
        {kWaypointEntry, 20, false},
        {7, 40, false},   // an empty entry
        {26, 40, false},  // outside the table
        {-1, 40, false},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> ids;
        const int result = provider().PickUserLayer(c.entry, kX, kY, c.radius, ids);
        EXPECT_EQ(result != 0, c.found) << "entry " << c.entry << " radius " << c.radius;
        EXPECT_EQ(ids, c.found ? std::vector<uint32_t>{id} : std::vector<uint32_t>{})
            << "entry " << c.entry << " radius " << c.radius;
    }
}

TEST_F(MapViewObjectsTest, WithoutARendererNothingIsFoundOrPicked)
{
    mapsOpen = false;
    Make();
    ASSERT_EQ(provider().MapDraw(), nullptr);
    const uint32_t id = UgdsIds::Make(UGDS_Object_e::Waypoint, 1);
    provider().AddHighlightedObject(id);
    std::vector<uint32_t> ids;
    provider().FindObjectsNear(kX, kY, 1000, ids);
    EXPECT_EQ(provider().PickUserLayer(kWaypointEntry, kX, kY, 40, ids), 0);
    EXPECT_TRUE(ids.empty());
}

TEST_F(MapViewObjectsTest, TheActiveTracksBoundsAreItsCornersOrNotReadAtAll)
{
    Make();
    double bounds[4] = {1.0, 2.0, 3.0, 4.0};
    EXPECT_EQ(provider().GetActiveTrackBounds(bounds), 0) << "no point recorded yet";
    EXPECT_EQ(bounds[0], 1.0);

    AddActivePoint(45.00, 9.00, 1000000000u);
    AddActivePoint(45.02, 9.01, 1000000060u);
    AddActivePoint(45.01, 9.03, 1000000120u);
    ASSERT_EQ(provider().GetActiveTrackBounds(bounds), 1);
    EXPECT_NEAR(bounds[0], 9.00, 1e-5) << "west";
    EXPECT_NEAR(bounds[1], 45.02, 1e-5) << "north";
    EXPECT_NEAR(bounds[2], 9.03, 1e-5) << "east";
    EXPECT_NEAR(bounds[3], 45.00, 1e-5) << "south";

    SetUserLayerStore(nullptr);
    double untouched[4] = {1.0, 2.0, 3.0, 4.0};
    EXPECT_EQ(provider().GetActiveTrackBounds(untouched), 0) << "no store";
    EXPECT_EQ(untouched[3], 4.0);
}

TEST_F(MapViewObjectsTest, TheAreaAndPerimeterGoThroughTheFormattersAreaAndDistanceForms)
{
    FakeUnitFormatter formatter;
    Make();
    QSignalSpy texts(&provider(), &CvnMapViewProvider::ActiveTrackAreaPerimeterChanged);
    // Three corners of a square of 0.01 degrees at 45 N; the fourth comes as the position.
    AddActivePoint(45.00, 9.00, 1000000000u);
    AddActivePoint(45.00, 9.01, 1000000060u);
    AddActivePoint(45.01, 9.01, 1000000120u);
    const double north = 0.01 * 111132.0;
    const double east = 0.01 * 111412.0 * std::cos(45.005 * M_PI / 180.0);

    provider().UpdateActiveTrackArea();
    ASSERT_EQ(texts.count(), 1);
    const QString triangleArea = texts.at(0).at(0).toString();
    const QString trianglePerimeter = texts.at(0).at(1).toString();
    EXPECT_TRUE(triangleArea.endsWith(QLatin1String(" sq m"))) << triangleArea.toStdString();
    EXPECT_TRUE(trianglePerimeter.endsWith(QLatin1String(" mc"))) << trianglePerimeter.toStdString();
    EXPECT_NEAR(ParseNumber(triangleArea), north * east / 2, north * east * 0.02);
    EXPECT_NEAR(ParseNumber(trianglePerimeter), north + east + std::hypot(north, east), 0.02 * (north + east) * 2);

    // While the area is shown each fix closes the outline at the position.
    provider().SetAreaDisplay(true);
    Fix(9.00, 45.01);
    ASSERT_EQ(texts.count(), 2);
    EXPECT_NEAR(ParseNumber(texts.at(1).at(0).toString()), north * east, north * east * 0.02);
    EXPECT_NEAR(ParseNumber(texts.at(1).at(1).toString()), 2 * (north + east), 0.02 * (north + east) * 2);

    provider().SetAreaDisplay(false);
    Fix(9.00, 45.02);
    EXPECT_EQ(texts.count(), 2) << "no update once the area is hidden";
}

// On a route the view polls the dead-reckoned position instead of taking the fixes: the shown
// area follows that position the same way, and only while it moves.
TEST_F(MapViewObjectsTest, WhileTheTimerFollowsThePositionTheShownAreaFollowsItToo)
{
    FakeUnitFormatter formatter;
    Make();
    Setting(SettingsSchema::Key::ROUTING_METHOD, 1);
    ASSERT_TRUE(provider().IsFollowingByTimer());
    QSignalSpy texts(&provider(), &CvnMapViewProvider::ActiveTrackAreaPerimeterChanged);
    AddActivePoint(45.00, 9.00, 1000000000u);
    AddActivePoint(45.00, 9.01, 1000000060u);
    AddActivePoint(45.01, 9.01, 1000000120u);
    const double north = 0.01 * 111132.0;
    const double east = 0.01 * 111412.0 * std::cos(45.005 * M_PI / 180.0);
    provider().SetAreaDisplay(true);

    deadReckoning.position.longitude = 9.00;
    deadReckoning.position.latitude = 45.01;
    provider().StepTicker().Tick();
    ASSERT_EQ(texts.count(), 1);
    EXPECT_NEAR(ParseNumber(texts.at(0).at(0).toString()), north * east, north * east * 0.02);
    EXPECT_NEAR(ParseNumber(texts.at(0).at(1).toString()), 2 * (north + east), 0.02 * (north + east) * 2);

    provider().StepTicker().Tick();
    EXPECT_EQ(texts.count(), 1) << "the same position again";

    provider().SetAreaDisplay(false);
    deadReckoning.position.latitude = 45.02;
    provider().StepTicker().Tick();
    EXPECT_EQ(texts.count(), 1) << "no update once the area is hidden";
}

TEST_F(MapViewObjectsTest, AnActiveTrackThatCannotBeReadShowsDashesForBoth)
{
    FakeUnitFormatter formatter;
    Make();
    QSignalSpy texts(&provider(), &CvnMapViewProvider::ActiveTrackAreaPerimeterChanged);
    AddActivePoint(45.00, 9.00, 1000000000u);
    SetUserLayerStore(nullptr);
    provider().UpdateActiveTrackArea();
    SetUserLayerStore(&store_);
    store_.DeInit();
    provider().UpdateActiveTrackArea();
    ASSERT_EQ(texts.count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(texts.at(i).at(0).toString(), QStringLiteral(" ----- ")) << i;
        EXPECT_EQ(texts.at(i).at(1).toString(), QStringLiteral(" ----- ")) << i;
    }
}

}  // namespace
