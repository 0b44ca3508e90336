// Zooming the map view on the town map and the stepped clock: held keys turned into level
// steps, the key-zoom animation that drops frames when frames are slow, the level animation
// of the automatic zoom, and fitting the view to a box.
#include "MapViewProviderFixture.h"

#include "MapViewZoom.h"

#include <QKeyEvent>
#include <QSignalSpy>

#include <array>
#include <cmath>
#include <vector>

namespace {

using mapviewtest::kLatitude;
using mapviewtest::kLongitude;
using mapviewtest::MapViewProviderTest;
using mapviewtest::Now;

double ScaleOf(int level) { return MapDrawEngine::kZoomScales[static_cast<size_t>(level)]; }

class MapViewZoom : public MapViewProviderTest {
protected:
    void SetUp() override
    {
        MapViewProviderTest::SetUp();
        Make();
        ASSERT_NE(provider().MapDraw(), nullptr);
        ASSERT_EQ(draw().GetZoomLevel(), 11);
    }

    CMapStepTicker& ticker() { return provider().StepTicker(); }
    CMapZoomAnimator& animator() { return provider().ZoomAnimator(); }

    // Frames of the key zoom, each frameMs after the last, until nothing is left; the scale
    // after each.
    std::vector<double> RunKeyZoom(uint32_t frameMs)
    {
        std::vector<double> scales;
        while ((ticker().PendingSteps() != 0 || ticker().RemainingFrames() != 0) && scales.size() < 20) {
            EXPECT_EQ(provider().StepKeyZoom(), 1);
            scales.push_back(engine().Scale());
            Now() += frameMs;
        }
        return scales;
    }
    // North, west, south, east of the whole picture.
    std::array<double, 4> Bounds()
    {
        std::array<double, 4> b{};
        draw().GetViewBounds(b.data());
        return b;
    }
    bool Shows(double longitude, double latitude)
    {
        const auto b = Bounds();
        return latitude <= b[0] && longitude >= b[1] && latitude >= b[2] && longitude <= b[3];
    }
};

TEST_F(MapViewZoom, AStepPastTheLowestOrWidestLevelIsDroppedWithoutAnimation)
{
    struct Case {
        int level;
        bool zoomIn;
    };
    for (const Case c : {Case{4, true}, Case{27, false}}) {
        SCOPED_TRACE(c.level);
        draw().SetZoomLevel(c.level);
        if (c.zoomIn)
            provider().StartZoomIn();
        else
            provider().StartZoomOut();
        provider().StopZoomIn();
        QSignalSpy scale(&provider(), &CvnMapViewProvider::ScaleChanged);

        EXPECT_EQ(provider().StepKeyZoom(), 1);
        EXPECT_EQ(ticker().PendingSteps(), 0);
        EXPECT_EQ(ticker().RemainingFrames(), 0);
        EXPECT_EQ(draw().GetZoomLevel(), c.level);
        EXPECT_EQ(engine().Scale(), ScaleOf(c.level));
        EXPECT_EQ(scale.count(), 0);
        EXPECT_EQ(provider().StepKeyZoom(), 0);
    }
}

TEST_F(MapViewZoom, AKeyZoomAnimatesTheScaleAndEndsOnTheNextLevel)
{
    QSignalSpy scale(&provider(), &CvnMapViewProvider::ScaleChanged);
    provider().StartZoomOut();
    provider().StopZoomOut();
    const std::vector<double> scales = RunKeyZoom(10);

    ASSERT_EQ(scales.size(), 7u);
    const double step = (ScaleOf(12) - ScaleOf(11)) / 7;
    for (size_t i = 0; i + 1 < scales.size(); ++i)
        EXPECT_NEAR(scales[i], ScaleOf(11) + (i + 1) * step, 1e-6) << i;
    EXPECT_EQ(scales.back(), ScaleOf(12));
    EXPECT_EQ(draw().GetZoomLevel(), 12);
    EXPECT_EQ(scale.count(), 7);
    EXPECT_EQ(provider().StepKeyZoom(), 0);
}

TEST_F(MapViewZoom, SlowFramesSkipFramesSoThatTheAnimationEndsInTime)
{
    struct Case {
        uint32_t frameMs;
        size_t frames;
    };
    for (const Case c : {Case{10, 7}, Case{80, 7}, Case{100, 4}, Case{150, 4}, Case{300, 4}}) {
        SCOPED_TRACE(c.frameMs);
        draw().SetZoomLevel(11);
        provider().StartZoomIn();
        provider().StopZoomIn();
        const std::vector<double> scales = RunKeyZoom(c.frameMs);
        EXPECT_EQ(scales.size(), c.frames);
        EXPECT_EQ(draw().GetZoomLevel(), 10);
        EXPECT_EQ(engine().Scale(), ScaleOf(10));
    }
}

TEST_F(MapViewZoom, AStepDuringAnAnimationMovesOnFromItsTarget)
{
    provider().StartZoomIn();
    provider().StopZoomIn();
    EXPECT_EQ(provider().StepKeyZoom(), 1);
    Now() += 100;
    ASSERT_EQ(ticker().RemainingFrames(), 6);

    provider().StartZoomIn();
    provider().StopZoomIn();
    const std::vector<double> scales = RunKeyZoom(100);
    EXPECT_EQ(draw().GetZoomLevel(), 9);
    EXPECT_EQ(engine().Scale(), ScaleOf(9));
    for (size_t i = 1; i < scales.size(); ++i)
        EXPECT_LT(scales[i], scales[i - 1]) << i;
}

TEST_F(MapViewZoom, AHeldKeyStepsAtOnceThenOnTheFirstTickMoreThan200MsLater)
{
    provider().StartZoomIn();
    EXPECT_TRUE(ticker().IsActive());
    EXPECT_EQ(ticker().PendingSteps(), -1);
    struct Tick {
        uint32_t at;
        int pending;
    };
    const Tick ticks[] = {{100, -1}, {200, -1}, {300, -2}, {400, -2}, {500, -2}, {600, -3}};
    const uint32_t start = Now();
    for (const Tick& t : ticks) {
        Now() = start + t.at;
        ticker().Tick();
        EXPECT_EQ(ticker().PendingSteps(), t.pending) << t.at;
    }

    // Released: the steps go on to their end, then the timer stops.
    provider().StopZoomIn();
    ticker().Tick();
    EXPECT_TRUE(ticker().IsActive());
    RunKeyZoom(100);
    EXPECT_EQ(draw().GetZoomLevel(), 8);
    ticker().Tick();
    EXPECT_FALSE(ticker().IsActive());
}

TEST_F(MapViewZoom, TheLevelAnimationTakesSevenFramesWaitsWhileHeldAndNotInPanMode)
{
    QSignalSpy scale(&provider(), &CvnMapViewProvider::ScaleChanged);
    animator().Start(9);
    EXPECT_TRUE(animator().IsActive());
    const double step = (ScaleOf(9) - ScaleOf(11)) / 7;
    for (int frame = 1; frame <= 3; ++frame) {
        provider().StepLevelZoom();
        EXPECT_NEAR(engine().Scale(), ScaleOf(11) + frame * step, 1e-6) << frame;
    }

    // A key zoom holds it for 3000 ms.
    animator().Hold();
    const double held = engine().Scale();
    provider().StepLevelZoom();
    EXPECT_EQ(engine().Scale(), held);
    Now() += 3000;
    animator().Tick();
    EXPECT_TRUE(animator().IsHolding());
    Now() += 1;
    animator().Tick();
    EXPECT_FALSE(animator().IsHolding());

    for (int frame = 4; frame <= 7; ++frame)
        provider().StepLevelZoom();
    EXPECT_EQ(draw().GetZoomLevel(), 9);
    EXPECT_EQ(engine().Scale(), ScaleOf(9));
    EXPECT_EQ(animator().Frames(), 0);
    EXPECT_EQ(scale.count(), 7);
    animator().Tick();
    EXPECT_FALSE(animator().IsActive());

    // Panned, the view keeps its level.
    provider().SetCursorBounds(0, 0, 0, 0);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier);
    provider().KeyPress(&key);
    ASSERT_TRUE(provider().IsPanMode());
    animator().Start(11);
    provider().StepLevelZoom();
    EXPECT_EQ(engine().Scale(), ScaleOf(9));
}

TEST_F(MapViewZoom, ALevelTheRendererRefusesEndsTheAnimationSoThatTheNextOneRuns)
{
    MapDrawEngine::minZoomLevel = 4;
    animator().Start(2);
    for (int frame = 1; frame <= 7; ++frame)
        provider().StepLevelZoom();
    EXPECT_EQ(draw().GetZoomLevel(), 11);
    animator().Tick();
    EXPECT_FALSE(animator().IsActive());

    animator().Start(9);
    for (int frame = 1; frame <= 7; ++frame)
        provider().StepLevelZoom();
    EXPECT_EQ(draw().GetZoomLevel(), 9);
}

TEST_F(MapViewZoom, ASetScaleLabelsAtTheLevelsTheScaleLiesBetween)
{
    MapDrawEngine::minZoomLevel = 4;
    struct Case {
        const char* what;
        double scale;
        ScaleLevelPos entry;
        double value;
    };
    const Case cases[] = {
        {"between two levels", 5000.0, {5000.0, 15, 16}, 5000.0},
        {"on a level", 152.4, {152.4, 7, 7}, 152.4},
        {"beyond the widest", 9.0e6, {ScaleOf(27), 27, 27}, ScaleOf(27)},
        {"on the widest", ScaleOf(27), {ScaleOf(27), 27, 27}, ScaleOf(27)},
        // The renderer keeps its scale; the zoom stepping expects levels 1 and 1 here.
        {"below the lowest", 10.0, {ScaleOf(4), 1, 1}, ScaleOf(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        draw().SetZoomLevel(11);
        QSignalSpy scale(&provider(), &CvnMapViewProvider::ScaleChanged);
        provider().SetScale(c.scale);
        const ScaleLevelPos& entry = provider().ScaleLabelEntry();
        EXPECT_DOUBLE_EQ(entry.scale, c.entry.scale);
        EXPECT_EQ(entry.lower, c.entry.lower);
        EXPECT_EQ(entry.upper, c.entry.upper);
        EXPECT_NEAR(provider().ScaleLabelValue(), c.value, 1e-6);
        // The text stays that of the level the renderer shows.
        ASSERT_EQ(scale.count(), 1);
        EXPECT_EQ(scale.front().front().toString(), provider().GetScaleText());
        EXPECT_EQ(draw().GetZoomLevel(), 11);
    }
}

TEST_F(MapViewZoom, TheScaleLabelFollowsAZoomToTheLevelItEndsOn)
{
    MapDrawEngine::minZoomLevel = 4;
    provider().StartZoomOut();
    provider().StopZoomOut();
    ASSERT_EQ(provider().StepKeyZoom(), 1);
    EXPECT_EQ(provider().ScaleLabelEntry().lower, 11);
    EXPECT_EQ(provider().ScaleLabelEntry().upper, 12);
    EXPECT_NEAR(provider().ScaleLabelValue(), engine().Scale(), 1e-6);
    RunKeyZoom(10);
    ASSERT_EQ(draw().GetZoomLevel(), 12);
    EXPECT_EQ(provider().ScaleLabelEntry().lower, 12);
    EXPECT_EQ(provider().ScaleLabelEntry().upper, 12);
    EXPECT_EQ(provider().ScaleLabelValue(), ScaleOf(12));

    // A level below the lowest, which the renderer refuses, is labelled as level 4.
    animator().Start(2);
    for (int frame = 1; frame <= 7; ++frame)
        provider().StepLevelZoom();
    EXPECT_EQ(provider().ScaleLabelEntry().lower, 4);
    EXPECT_EQ(provider().ScaleLabelEntry().upper, 4);
    EXPECT_EQ(provider().ScaleLabelValue(), ScaleOf(4));

    animator().Tick();
    animator().Start(9);
    for (int frame = 1; frame <= 7; ++frame)
        provider().StepLevelZoom();
    ASSERT_EQ(draw().GetZoomLevel(), 9);
    EXPECT_EQ(provider().ScaleLabelEntry().lower, 9);
    EXPECT_EQ(provider().ScaleLabelValue(), ScaleOf(9));

    // A fitted box labels at the level the renderer chose.
    provider().ZoomToRect(8.0, 12.0, 22.0, 18.0, false, false);
    EXPECT_EQ(provider().ScaleLabelEntry().lower, draw().GetZoomLevel());
    EXPECT_EQ(provider().ScaleLabelEntry().upper, draw().GetZoomLevel());
    EXPECT_EQ(provider().ScaleLabelValue(), ScaleOf(draw().GetZoomLevel()));
}

// The town's plane is coarse: a few levels above the lowest the view spans the world. These
// cases work near level 1, where a box of a few degrees fills the view.
TEST_F(MapViewZoom, ZoomingKeepsTheCursorsPointUnderTheCursorWhilePanned)
{
    MapDrawEngine::minZoomLevel = 1;
    draw().SetZoomLevel(3);
    const QRect area(0, 0, 240, 320);
    draw().StopTracking();
    provider().Render(area);
    const QPoint cursor(60, 80);
    double point[2] = {0.0, 0.0};
    draw().ScreenToGeo(point, cursor.x(), cursor.y());
    provider().SetCursorAnchor(cursor.x(), cursor.y(), point[0], point[1]);

    provider().StartZoomIn();
    provider().StopZoomIn();
    for (int frame = 0; frame < 10 && (ticker().PendingSteps() != 0 || ticker().RemainingFrames() != 0); ++frame) {
        provider().Render(area);
        Now() += 10;
    }
    provider().Render(area);
    ASSERT_EQ(draw().GetZoomLevel(), 2);
    EnginePoint at;
    draw().GeoToScreen(&at, point[0], point[1]);
    EXPECT_NEAR(at.x, cursor.x(), 2);
    EXPECT_NEAR(at.y, cursor.y(), 2);
}

TEST_F(MapViewZoom, FittingABoxWithThePositionGrowsItToShowThePosition)
{
    MapDrawEngine::minZoomLevel = 1;
    const double west = 8.0, east = 12.0, north = 22.0, south = 18.0;
    const double longitude = 25.0, latitude = 10.0;
    Fix(longitude, latitude);

    provider().ZoomToRect(west, east, north, south, false, false);
    const int tight = draw().GetZoomLevel();
    EXPECT_TRUE(Shows(10.0, 20.0));
    EXPECT_FALSE(Shows(longitude, latitude));

    QSignalSpy scale(&provider(), &CvnMapViewProvider::ScaleChanged);
    provider().ZoomToRect(west, east, north, south, true, false);
    EXPECT_GT(draw().GetZoomLevel(), tight);
    EXPECT_TRUE(Shows(longitude, latitude));
    EXPECT_TRUE(Shows(west, north));
    EXPECT_TRUE(Shows(east, south));
    EXPECT_EQ(scale.count(), 1);
    EXPECT_TRUE(provider().IsPanned());
}

TEST_F(MapViewZoom, WithoutAFixThePositionDoesNotStretchTheBox)
{
    MapDrawEngine::minZoomLevel = 1;
    ASSERT_EQ(provider().LastPosition().position.latitude, 0.0);
    provider().ZoomToRect(8.0, 12.0, 22.0, 18.0, false, false);
    const int tight = draw().GetZoomLevel();
    provider().ZoomToRect(8.0, 12.0, 22.0, 18.0, true, false);
    EXPECT_EQ(draw().GetZoomLevel(), tight);
    EXPECT_FALSE(Shows(0.0, 0.0));
}

TEST_F(MapViewZoom, NormalisingFitsTheWorldForNoBoxAndAMarginAroundAPointOrABox)
{
    MapDrawEngine::minZoomLevel = 1;
    struct Case {
        const char* what;
        double box[4];      // west, east, north, south as asked
        double fitted[4];   // as the renderer should get them
    };
    const Case cases[] = {
        {"nothing", {0.0, 0.0, 0.0, 0.000005}, {-180.0, 180.0, 90.0, -90.0}},
        {"a point", {10.0, 10.0, 20.0, 20.0}, {9.999, 10.001, 20.001, 19.999}},
        // The whole box with a margin of 0.3 of its half-size: a previewed route is framed.
        {"a box", {0.0, 20.0, 50.0, 10.0}, {-3.0, 23.0, 56.0, 4.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        draw().FitBox(c.fitted[0], c.fitted[1], c.fitted[2], c.fitted[3]);
        const int level = draw().GetZoomLevel();
        const PositionRecord centre = engine().RequestedCentre();
        // Elsewhere first, so that a box the renderer cannot fit would show.
        draw().FitBox(60.0, 70.0, -30.0, -40.0);

        provider().ZoomToRect(c.box[0], c.box[1], c.box[2], c.box[3], false, true);
        EXPECT_EQ(draw().GetZoomLevel(), level);
        EXPECT_NEAR(engine().RequestedCentre().longitude, centre.longitude, 1e-9);
        EXPECT_NEAR(engine().RequestedCentre().latitude, centre.latitude, 1e-9);
    }
    // Unshrunk, the box needs a wider level than its middle.
    draw().FitBox(7.0, 13.0, 36.0, 24.0);
    const int middle = draw().GetZoomLevel();
    provider().ZoomToRect(0.0, 20.0, 50.0, 10.0, false, false);
    EXPECT_GT(draw().GetZoomLevel(), middle);
}

TEST_F(MapViewZoom, WithoutARendererTheZoomOperationsDoNothing)
{
    mapsOpen = false;
    provider_.reset();
    Make();
    ASSERT_EQ(provider().MapDraw(), nullptr);
    QSignalSpy scale(&provider(), &CvnMapViewProvider::ScaleChanged);
    provider().StartZoomIn();
    EXPECT_EQ(provider().StepKeyZoom(), 0);
    provider().StepLevelZoom();
    provider().ZoomToRect(8.0, 8.1, 47.1, 47.0, true, true);
    provider().SetScale(100.0);
    double longitude = -1.0, latitude = -1.0, zoom = -1.0;
    provider().GetViewCenter(longitude, latitude, zoom);
    EXPECT_EQ(zoom, -1.0);
    EXPECT_EQ(scale.count(), 0);
    EXPECT_FALSE(ticker().IsActive());
}

}  // namespace
