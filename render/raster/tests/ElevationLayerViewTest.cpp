// The elevation layer over the map service: a map view over written elevation data loads a
// grid and tints and shades the canvas; without data, memory or a level nothing is drawn; the
// level chooser's inputs (resolution from the transform, kind, tilted view, the kind-0 retry).
#include "ElevationLayer.h"

#include "CMapView.h"
#include "DualCanvas.h"
#include "ElevationDataFixture.h"
#include "ElevationLayerChooser.h"
#include "GroundProjection.h"
#include "RecordsMapView.h"
#include "PainterSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using cvnElevationTesting::Level;

constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;
constexpr uint16_t kKey = 0xFFFF;
constexpr double kPixelsPerDegree = 1600.0;

// From elevation 0 (50 per cent) up: red names each run of 32 palette entries, green climbs
// within it, so that neighbouring entries differ and a tint a few entries off shows.
std::vector<ElevationRampPoint> SawtoothRamp()
{
    std::vector<ElevationRampPoint> ramp;
    const float run = 32 * 32 / 12160.0f * 100.0f;
    for (int j = 0; j < 12; ++j) {
        const auto red = static_cast<uint8_t>(j * 21);
        const float from = 50.0f + j * run;
        ramp.push_back({from, red, 0, 0, 0});
        ramp.push_back({from + run - 0.01f, red, 255, 0, 0});
    }
    return ramp;
}

// Its elevation access stands on the fixture's data rather than on a second load by the map
// engine, which these tests do not start.
class FixtureLayer final : public ElevationLayer {
public:
    using ElevationLayer::ElevationLayer;
    ~FixtureLayer() override { CElevationData::Close(data); }

    CElevationData* data = nullptr;  // handed to the next access made, which closes it
    int32_t accessesMade = 0;

protected:
    CElevationAccess* CreateAccess(CMapView& view) override
    {
        ++accessesMade;
        CElevationData* handed = data;
        data = nullptr;
        return new CElevationAccess(&view.Session(), handed);
    }
};

class ElevationOnView : public cvnElevationTesting::ElevationDataTest, protected cvnRenderTesting::RecordsMapView {
protected:
    void SetUp() override
    {
        ElevationDataTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenView(&stateView_, kWidth, kHeight));
        CenterOn(1.0, 46.0);
        painters_.canvas = &canvas_;
    }
    void TearDown() override
    {
        CloseView();
        ElevationDataTest::TearDown();
    }

    // The view's centre at a longitude and latitude, north up: the session's plane has the
    // latitude negated.
    void CenterOn(double x, double latitude)
    {
        CProjection& projection = View().Session().Projection();
        projection.SetupFromScale({kWidth / 2, kHeight / 2}, {x, -latitude}, kPixelsPerDegree,
                                  CProjection::kPixelsPerUnit);
        projection.SetBounds({0, 0, kWidth, kHeight});
    }
    CMapView& View() { return port_->View(); }

    // A shaded relief level of 1/64-degree cells over 0.875 to 1.375 E, 45.875 to 46.375 N,
    // heights 120 m a cell up each column and row.
    CElevationData* ReliefData()
    {
        cvnMapTesting::ElevationFileDesc relief;
        relief.x0 = 0.875;
        relief.y0 = 45.875;
        relief.dx = relief.dy = 1.0 / 64;
        relief.tileColumns = relief.tileRows = 2;
        relief.sample = [](int32_t c, int32_t r) { return static_cast<int16_t>(120 * (c + r)); };
        const std::string c = Container("relief.cvi", {Level("r.blx", "SHADED_RELIEF")},
                                        {{"r.blx", cvnMapTesting::CElevationFileWriter::Build(relief)}});
        CElevationData* data = Load(c);
        data_ = nullptr;  // the layer's access closes it
        return data;
    }
    bool Prepare(ElevationLayer& layer) { return layer.Prepare(View(), {0, 0, kWidth, kHeight}, &painters_); }
    bool Untouched() const
    {
        return std::all_of(pixels_.begin(), pixels_.end(), [](uint16_t p) { return p == kKey; });
    }

    cvnRenderTesting::ReliefStateView stateView_;
    std::vector<uint16_t> pixels_ = std::vector<uint16_t>(size_t{kWidth} * kHeight, kKey);
    DualCanvas canvas_{0, pixels_.data(), kWidth, kHeight};
    PainterSet painters_;
    const std::vector<ElevationRampPoint> ramp_ = SawtoothRamp();
};

TEST_F(ElevationOnView, AViewOverElevationDataLoadsAGridAndTintsAndShades)
{
    FixtureLayer layer(2);
    layer.data = ReliefData();
    ASSERT_NE(layer.data, nullptr);
    CElevationData* data = layer.data;
    ASSERT_TRUE(layer.BuildPalette(ramp_.data(), ramp_.size()));
    ASSERT_TRUE(Prepare(layer));
    EXPECT_TRUE(layer.HasTileBuffer());
    EXPECT_GE(layer.Columns(), 2);
    EXPECT_GE(layer.Rows(), 2);
    // Kind 2 at 1/1600 degree a pixel: u = 2/1600, doubled while below 4/7 of 1/64 degree:
    // cells of 2^4 pixels.
    EXPECT_EQ(layer.Exponent(), 4);

    ASSERT_TRUE(layer.DrawTint(View()));
    // The grid covers the view: every pixel tinted, each by the height of its place within
    // one palette entry (the grid interpolates between its samples).
    int32_t checked = 0;
    for (int32_t y = 5; y < kHeight; y += 37) {
        for (int32_t x = 3; x < kWidth; x += 29) {
            const MapPoint at = View().GetTransform().ViewToGeo({x, y});   // the plane: y is minus the latitude
            const double height = data->HeightAtPoint({at.x, -at.y}, 0);
            ASSERT_GT(height, CElevationData::kNoHeight);
            const int32_t k = static_cast<int32_t>(std::floor((6080.0 + height) / 32.0));
            const uint16_t p = pixels_[static_cast<size_t>(y) * kWidth + x];
            EXPECT_TRUE(p == layer.PaletteEntry(k) || p == layer.PaletteEntry(k - 1) || p == layer.PaletteEntry(k + 1))
                << x << "," << y << " height " << height << " pixel " << p;
            ++checked;
        }
    }
    EXPECT_GT(checked, 50);
    EXPECT_TRUE(std::none_of(pixels_.begin(), pixels_.end(), [](uint16_t p) { return p == kKey; }));

    // The shade bytes reach the shading: the view double computes none, so they are the
    // zeroed tile memory's, shade byte 0, which leaves 17/64 of every channel.
    std::fill(pixels_.begin(), pixels_.end(), uint16_t{0xFFDF});
    ASSERT_TRUE(layer.DrawShade(View()));
    const uint16_t dark = static_cast<uint16_t>((((31 * 17) >> 6) << 11) | (((62 * 17) >> 6) << 5) | ((31 * 17) >> 6));
    EXPECT_TRUE(std::all_of(pixels_.begin(), pixels_.end(), [dark](uint16_t p) { return p == dark; }));
}

TEST_F(ElevationOnView, TheTiltedViewAsksForTheGroundItShows)
{
    FixtureLayer layer(2);
    layer.data = ReliefData();
    ASSERT_TRUE(layer.BuildPalette(ramp_.data(), ramp_.size()));
    PerspectiveProjection tilted;
    tilted.Setup(0, 0, kWidth, kHeight, 0.8f, 0, 0, 0);
    painters_.projection = &tilted;
    painters_.perspective = 1;
    ASSERT_TRUE(Prepare(layer));
    RasterRect ground;
    tilted.GetGroundBounds(&ground.x0, &ground.x1, &ground.y0, &ground.y1);
    EXPECT_EQ(layer.TargetBox(), ground);
    EXPECT_NE(ground, (RasterRect{0, 0, kWidth, kHeight}));
    // From level 2, the same cells of 2^4 pixels.
    EXPECT_EQ(layer.Exponent(), 4);
    ASSERT_TRUE(layer.DrawTint(View()));
    EXPECT_FALSE(Untouched());
}

TEST_F(ElevationOnView, FramesKeepTheirAccessAndMemoryAndAnotherViewGetsItsOwn)
{
    FixtureLayer layer(2);
    layer.data = ReliefData();
    ASSERT_TRUE(layer.BuildPalette(ramp_.data(), ramp_.size()));
    // A hundred frames on one access and one block of tile memory (LeakSanitizer sees the rest).
    for (int frame = 0; frame < 100; ++frame) {
        ASSERT_TRUE(Prepare(layer)) << frame;
        ASSERT_TRUE(layer.DrawTint(View()));
        ASSERT_TRUE(layer.DrawShade(View()));
    }
    EXPECT_EQ(layer.accessesMade, 1);

    // A view somewhere else: the first access goes with its data, the new one has none.
    auto other = opener_->Open(1.0, 1.0, "Map1", 0);
    ASSERT_NE(other, nullptr);
    auto& otherView = static_cast<MapServiceViewPort&>(*other).View();
    EXPECT_FALSE(layer.Prepare(otherView, {0, 0, kWidth, kHeight}, &painters_));
    EXPECT_EQ(layer.accessesMade, 2);
    EXPECT_FALSE(layer.HasTileBuffer());
    EXPECT_FALSE(layer.DrawTint(otherView));
    layer.Release();
}

TEST_F(ElevationOnView, WithoutDataMemoryOrLevelNothingIsLoadedOrDrawn)
{
    struct Case {
        const char* name;
        bool data;       // the relief data, else an access on none
        bool ramp;
        double x, y;     // view centre
        int32_t viewSize;
        bool buffer;     // tile memory handed over
    } cases[] = {
        {"no elevation data", false, true, 1.0, 46.0, kWidth, false},
        {"no ramp", true, false, 1.0, 46.0, kWidth, false},
        {"no level over the view", true, true, 30.0, 10.0, kWidth, true},
        // The service plans memory for the view's window: far past what the layer takes.
        {"memory over the bound", true, true, 1.0, 46.0, 20000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixtureLayer layer(2);
        layer.data = c.data ? ReliefData() : nullptr;
        if (c.ramp)
            layer.BuildPalette(ramp_.data(), ramp_.size());
        port_->SetViewRect(0, 0, c.viewSize, c.viewSize);
        CenterOn(c.x, c.y);
        EXPECT_FALSE(Prepare(layer));
        EXPECT_FALSE(layer.Loaded());
        EXPECT_EQ(layer.HasTileBuffer(), c.buffer);
        EXPECT_FALSE(layer.DrawTint(View()));
        EXPECT_FALSE(layer.DrawShade(View()));
        EXPECT_TRUE(Untouched());
        port_->SetViewRect(0, 0, kWidth, kHeight);
    }
}

TEST_F(ElevationOnView, DataThatLoadedNoLevelAsksForNoMemoryAndDrawsNothing)
{
    // A configuration without a level: the data exists but plans 0 bytes.
    const std::string c = Container("empty.cvi", {}, {});
    FixtureLayer layer(0);
    layer.data = Load(c);
    data_ = nullptr;
    ASSERT_NE(layer.data, nullptr);
    ASSERT_TRUE(layer.BuildPalette(ramp_.data(), ramp_.size()));
    EXPECT_FALSE(Prepare(layer));
    EXPECT_FALSE(layer.HasTileBuffer());
    EXPECT_FALSE(layer.DrawTint(View()));
    EXPECT_TRUE(Untouched());
}

// ---- The level chooser ----

TEST(TileLevelChooserInputs, ResolutionFromTheTransformKindTiltAndTheRetry)
{
    // 625 pixels a degree over 240 pixels: r = 0.0016 degree a pixel.
    CProjection projection;
    projection.SetupFromScale({120, 160}, {1.0, 46.0}, 625.0, CProjection::kPixelsPerUnit);
    projection.SetBounds({0, 0, 240, 320});
    const CViewTransform transform(&projection);
    ASSERT_NEAR(TileLevelChooser::DegreesPerPixel(transform), 0.0016, 1e-12);

    // Level indices in the service's order (finest first), not the order of the levels.
    const CElevationCandidate three[] = {{4, 1.0 / 256}, {1, 1.0 / 64}, {2, 1.0 / 16}};
    const CElevationCandidate fine[] = {{4, 1.0 / 256}};
    const CElevationCandidate badIndex[] = {{-1, 1.0 / 256}, {70000, 1.0 / 256}, {1, 1.0 / 64}};
    struct Case {
        int kind;
        bool perspective;
        const CElevationCandidate* candidates;
        int32_t count;
        int result;
        int16_t level, step;
    } cases[] = {
        // u = 2^start x r against the cell x the kind's factor.
        {0, false, three, 3, 1, 1, 3},   // 0.0128: 1/256 too fine, 1/64 serves
        {1, false, three, 3, 1, 1, 3},   // 0.0064 > 1/256 x 1.5; doubled once below 4/7 of 1/64
        {2, false, three, 3, 1, 4, 1},   // 0.0032 < 1/256 x 1.75
        {3, false, three, 3, 1, 4, 1},   // 0.0016, doubled once
        {2, true, three, 3, 1, 4, 2},    // tilted: from level 2
        {0, false, fine, 1, 1, 4, 3},    // none at factor 1 from level 3: again from 1, plus 2
        {0, true, fine, 1, 1, 4, 3},     // the retry ignores the tilt
        {1, false, fine, 1, 0, -1, -1},  // only kind 0 tries again
        {2, false, badIndex, 3, 1, 1, 3},  // indices outside 0 .. 32767 name no level
        {2, false, three, 0, 0, -1, -1},
        {4, false, three, 3, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " tilted " << c.perspective << " count " << c.count);
        TileLevelChooser chooser(transform, c.perspective);
        int16_t level = 99, step = 99;
        EXPECT_EQ(chooser.Choose(c.kind, c.candidates, c.count, &level, &step), c.result);
        EXPECT_EQ(level, c.level);
        EXPECT_EQ(step, c.step);
    }

    // A transform without a projection gives no resolution and no level.
    const CViewTransform none;
    TileLevelChooser chooser(none, false);
    int16_t level = 0, step = 0;
    EXPECT_EQ(chooser.Choose(2, three, 3, &level, &step), 0);
    EXPECT_EQ(level, -1);
    EXPECT_EQ(step, -1);
}

}  // namespace
