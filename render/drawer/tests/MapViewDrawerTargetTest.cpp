#include "MapViewDrawer.h"

#include "CScaleTable.h"
#include "DeferredDrawQueue.h"
#include "DualCanvas.h"
#include "EnginePoolTest.h"
#include "MapSymbolSet.h"
#include "RecordsMapView.h"
#include "RasterTileCache.h"
#include "SymbolClusterIndex.h"
#include "cvnSkinStyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

class LoneSymbol final : public ClusterSymbol {
public:
    uint32_t Importance() const override { return SymbolClusterIndex::kNeverGrouped + 1; }
    void GetSize(int32_t* width, int32_t* height) const override { *width = *height = 8; }
};

const LoneSymbol kLoneSymbol;

// Adds one symbol that is never grouped at (x, y).
void AddClusterSymbol(SymbolClusterIndex* index, int32_t x, int32_t y)
{
    index->AddSymbolAt(x, y, &kLoneSymbol, false, nullptr, nullptr);
}

int32_t ClusterAddCount(const SymbolClusterIndex* index) { return index->AddCount(); }
int32_t ClusterMaxRefs(const SymbolClusterIndex* index) { return index->MaxRefs(); }

constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;
constexpr size_t kPixelBytes = size_t{kWidth} * kHeight * 2;

// Counts what reaches it and whether it came through the tilted path.
class CountingPainter final : public Painter {
public:
    using Painter::Painter;
    int32_t Draw(const FeatureGeometry&, const cvnSkin::StyleRecord*) override { return Count(false); }
    int32_t DrawProjected(const FeatureGeometry&, const cvnSkin::StyleRecord*) override { return Count(true); }
    int32_t flat = 0;
    int32_t projected = 0;

private:
    int32_t Count(bool tilted)
    {
        ++(tilted ? projected : flat);
        return 1;
    }
};

// Engine memory that starts on 16 bytes, as the engine's does.
class EngineMemory {
public:
    explicit EngineMemory(size_t size) : m_raw(size + 16), m_size(size) {}
    uint8_t* data()
    {
        const auto address = reinterpret_cast<uintptr_t>(m_raw.data());
        return m_raw.data() + (16 - address % 16) % 16;
    }
    int32_t size() const { return static_cast<int32_t>(m_size); }
    bool Holds(const void* p)
    {
        auto* b = static_cast<const uint8_t*>(p);
        return b >= data() && b < data() + m_size;
    }

private:
    std::vector<uint8_t> m_raw;
    size_t m_size;
};

// A drawer attached to a 240 x 320 canvas and a real map view at (47 N, 8 E).
class MapViewDrawerTarget : public cvnMapTesting::EnginePoolTest, protected cvnRenderTesting::RecordsMapView {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenView(&stateView_, kWidth, kHeight));
        port_->SetCenterAndRotation(8.0, -47.0, 5000.0, 0.0);
        drawer_ = std::make_unique<MapViewDrawer>(nullptr);
        drawer_->AttachTarget(&canvas_, &port_->View(), &symbols_);
    }
    void TearDown() override
    {
        drawer_.reset();
        CloseView();
        CScaleTable::Destroy();
        EnginePoolTest::TearDown();
    }

    MapViewDrawer& drawer() { return *drawer_; }

    cvnRenderTesting::StateView stateView_;
    std::vector<uint16_t> pixels_ = std::vector<uint16_t>(size_t{kWidth} * kHeight);
    DualCanvas canvas_{0, pixels_.data(), kWidth, kHeight};
    std::vector<uint16_t> otherPixels_ = std::vector<uint16_t>(size_t{kHeight} * kWidth);
    DualCanvas turned_{0, otherPixels_.data(), kHeight, kWidth};
    MapSymbolSet symbols_{4};
    std::unique_ptr<MapViewDrawer> drawer_;
};

TEST_F(MapViewDrawerTarget, AttachingSetsUpThePainterSetAndTheClusterLayer)
{
    EXPECT_EQ(drawer().Canvas(), &canvas_);
    EXPECT_EQ(drawer().View(), &port_->View());
    EXPECT_EQ(drawer().Symbols(), &symbols_);
    EXPECT_EQ(drawer().Painters().canvas, &canvas_);
    EXPECT_EQ(drawer().Painters().projection, &drawer().Projection());
    EXPECT_EQ(drawer().Painters().highQuality, &canvas_.highQuality);
    ASSERT_NE(drawer().ClusterIndex(), nullptr);
    ASSERT_NE(drawer().Collector(), nullptr);
    EXPECT_EQ(ClusterMaxRefs(drawer().ClusterIndex()), 4);
    EXPECT_NE(drawer().LabelLayout(), nullptr);
    EXPECT_NE(drawer().Contours(), nullptr);

    // Attaching again after a tilt: flat again, and a fresh cluster layer.
    drawer().ApplyTilt(0.5f);
    AddClusterSymbol(drawer().ClusterIndex(), 10, 10);
    drawer().AttachTarget(&canvas_, &port_->View(), &symbols_);
    EXPECT_EQ(drawer().Painters().perspective, 0);
    EXPECT_EQ(drawer().GetTilt(), 0.0f);
    EXPECT_EQ(ClusterAddCount(drawer().ClusterIndex()), 0);
    const FrameRect rect = drawer().GetFrameRect();
    EXPECT_EQ(rect.right, kWidth);
    EXPECT_EQ(rect.bottom, kHeight);
}

TEST_F(MapViewDrawerTarget, TheSavedBackgroundLiesInEngineMemoryOnlyWhenRecordAndPixelsFit)
{
    // The record is padded to 16 bytes so that the pixels never overlap it.
    static_assert(MapViewDrawer::kImageRecordBytes >= sizeof(MapImage));
    static_assert(MapViewDrawer::kImageRecordBytes % 16 == 0);
    struct Case {
        size_t size;
        bool inEngineMemory;
    } cases[] = {
        {kPixelBytes + MapViewDrawer::kImageRecordBytes, true},
        {kPixelBytes + MapViewDrawer::kImageRecordBytes - 1, false},
        {kPixelBytes + 16, sizeof(MapImage) <= 16},
        {0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EngineMemory memory(c.size);
        drawer().SetBackgroundBuffer(memory.data(), memory.size());
        ASSERT_EQ(drawer().EnsureSavedBackground(), 1);
        const MapImage* image = drawer().SavedBackground();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(drawer().SavedBackgroundInEngineMemory(), c.inEngineMemory);
        EXPECT_EQ(memory.Holds(image), c.inEngineMemory);
        EXPECT_EQ(memory.Holds(image->pixels), c.inEngineMemory);
        if (c.inEngineMemory) {
            EXPECT_EQ(static_cast<const void*>(image), memory.data());
            EXPECT_EQ(reinterpret_cast<const uint8_t*>(image->pixels), memory.data() + MapViewDrawer::kImageRecordBytes);
        }
        // Every pixel written: the record stays as it was.
        uint16_t* const pixels = image->pixels;
        std::fill(pixels, pixels + size_t{kWidth} * kHeight, uint16_t{0xFFFF});
        EXPECT_EQ(image->pixels, pixels);
        EXPECT_EQ(image->flags, 0);
        EXPECT_EQ(image->bitsPerPixel, 16);
        EXPECT_EQ(image->width, kWidth);
        EXPECT_EQ(image->height, kHeight);
        // Dropped before its memory goes.
        drawer().SetBackgroundBuffer(nullptr, 0);
    }
}

TEST_F(MapViewDrawerTarget, EngineMemoryOffTheRecordsAlignmentIsUsedFromItsNextBoundary)
{
    constexpr size_t kExact = kPixelBytes + MapViewDrawer::kImageRecordBytes;
    struct Case {
        size_t size;
        bool inEngineMemory;
    } cases[] = {{kExact + 8, true}, {kExact + 7, false}, {kExact, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EngineMemory memory(c.size + 8);
        uint8_t* start = memory.data() + 8;
        drawer().SetBackgroundBuffer(start, static_cast<int32_t>(c.size));
        ASSERT_NE(drawer().SavedBackground(), nullptr);
        EXPECT_EQ(drawer().SavedBackgroundInEngineMemory(), c.inEngineMemory);
        if (c.inEngineMemory) {
            EXPECT_EQ(static_cast<const void*>(drawer().SavedBackground()), start + 8);
        }
        drawer().SetBackgroundBuffer(nullptr, 0);
    }
}

TEST_F(MapViewDrawerTarget, TheSavedBackgroundFollowsTheCanvasSize)
{
    EngineMemory memory(kPixelBytes + MapViewDrawer::kImageRecordBytes);
    drawer().SetBackgroundBuffer(memory.data(), memory.size());
    const MapImage* first = drawer().SavedBackground();
    ASSERT_NE(first, nullptr);

    // The same size again, and the same memory handed over again: kept.
    drawer().AttachTarget(&canvas_, &port_->View(), &symbols_);
    drawer().SetBackgroundBuffer(memory.data(), memory.size());
    EXPECT_EQ(drawer().SavedBackground(), first);

    // A canvas of another size gets a new one; the engine's memory still holds it.
    drawer().AttachTarget(&turned_, &port_->View(), &symbols_);
    const MapImage* second = drawer().SavedBackground();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->width, kHeight);
    EXPECT_EQ(second->height, kWidth);
    EXPECT_TRUE(drawer().SavedBackgroundInEngineMemory());

    // New memory drops the one in the old memory; too little makes one apart.
    EngineMemory small(64);
    drawer().SetBackgroundBuffer(small.data(), small.size());
    ASSERT_NE(drawer().SavedBackground(), nullptr);
    EXPECT_FALSE(memory.Holds(drawer().SavedBackground()));
    EXPECT_FALSE(drawer().SavedBackgroundInEngineMemory());

    // No canvas: none.
    drawer().AttachTarget(nullptr, &port_->View(), &symbols_);
    EXPECT_EQ(drawer().EnsureSavedBackground(), 0);
    EXPECT_EQ(drawer().SavedBackground(), nullptr);
    drawer().SetBackgroundBuffer(nullptr, 0);
}

TEST_F(MapViewDrawerTarget, PerspectiveOnlyAboveATenthOfARadian)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float tilt;
        uint8_t perspective;
        float held;
    } cases[] = {{0.1f, 0, 0.1f}, {0.11f, 1, 0.11f}, {0.72f, 1, 0.72f}, {-0.5f, 0, 0.0f}, {kNaN, 0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tilt);
        drawer().ApplyTilt(c.tilt);
        EXPECT_EQ(drawer().Painters().perspective, c.perspective);
        EXPECT_EQ(drawer().GetTilt(), c.held);
        const int32_t eye = static_cast<int32_t>(kHeight * MapViewDrawer::kEyeDistancePerRow);
        EXPECT_EQ(drawer().Projection().Distance(), eye);

        // The frame is the ground the tilted view shows, else the canvas.
        const FrameRect rect = drawer().GetFrameRect();
        FrameRect ground;
        drawer().Projection().GetGroundBounds(&ground.left, &ground.right, &ground.top, &ground.bottom);
        EXPECT_EQ(rect.top, c.perspective ? ground.top : 0);
        EXPECT_EQ(rect.right, c.perspective ? ground.right : kWidth);
        EXPECT_EQ(rect.bottom, c.perspective ? ground.bottom : kHeight);
    }
}

TEST_F(MapViewDrawerTarget, FeaturesOfTheTiltedViewAreQueuedForTheTiltedPath)
{
    PainterSet& painters = drawer().Painters();
    auto* counter = new CountingPainter(&painters);
    delete painters.areaPainters[5];
    painters.areaPainters[5] = counter;
    std::vector<uint8_t> arena(1024);
    painters.SetQueueArena(static_cast<uint32_t>(arena.size()), arena.data());
    cvnSkin::AreaStyle5 area;
    area.kind = 1;
    area.painterType = 5;
    const PainterPoint points[3] = {{0, 0}, {20, 0}, {0, 20}};

    for (float tilt : {0.0f, 0.5f}) {
        drawer().ApplyTilt(tilt);
        const int32_t drawn = counter->flat + counter->projected;
        EXPECT_EQ(painters.DrawFeature(&area, points, 3, 0, nullptr, nullptr, 3), 1);
        EXPECT_EQ(counter->flat + counter->projected, drawn) << "queued, not drawn";
        EXPECT_TRUE(painters.Queue()->InUse(3));
        painters.DrawQueueLevel(3);
        painters.ClearQueue(true);
    }
    EXPECT_EQ(counter->flat, 1);
    EXPECT_EQ(counter->projected, 1);
}

TEST_F(MapViewDrawerTarget, TheClusterLayerResetsOnlyWhenLevelOrTiltChanges)
{
    symbols_.SetLevel(8);
    drawer().ApplyTilt(0.3f);
    struct Case {
        const char* what;
        void (*change)(MapViewDrawer&);
        bool reset;
    } cases[] = {
        {"same level", [](MapViewDrawer& d) { d.SelectZoomLevel(8); }, false},
        {"new level", [](MapViewDrawer& d) { d.SelectZoomLevel(9); }, true},
        {"back to the level", [](MapViewDrawer& d) { d.SelectZoomLevel(8); }, true},
        {"same tilt", [](MapViewDrawer& d) { d.ApplyTilt(0.3f); }, false},
        {"new tilt", [](MapViewDrawer& d) { d.ApplyTilt(0.31f); }, true},
        {"flat", [](MapViewDrawer& d) { d.ApplyTilt(0.0f); }, true},
        {"flat again, negative", [](MapViewDrawer& d) { d.ApplyTilt(-1.0f); }, false},
        {"view option", [](MapViewDrawer& d) { d.ResetClusterLayer(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AddClusterSymbol(drawer().ClusterIndex(), 50, 60);
        const int32_t before = ClusterAddCount(drawer().ClusterIndex());
        c.change(drawer());
        EXPECT_EQ(ClusterAddCount(drawer().ClusterIndex()), c.reset ? 0 : before);
    }
    EXPECT_EQ(symbols_.GetLevel(), 8);
}

TEST_F(MapViewDrawerTarget, TheVisibleBoxHoldsTheRectanglesCorners)
{
    const CViewTransform& transform = port_->View().GetTransform();
    for (double rotation : {0.0, 30.0}) {
        SCOPED_TRACE(rotation);
        port_->SetCenterAndRotation(8.0, -47.0, 5000.0, rotation);
        ASSERT_EQ(transform.GetRotation() != 0.0, rotation != 0.0);
        const RasterViewArea box = drawer().GetVisibleBox(0, 0, kWidth, kHeight);
        EXPECT_GT(box.north, 47.0);
        EXPECT_LT(box.south, 47.0);
        EXPECT_LT(box.west, 8.0);
        EXPECT_GT(box.east, 8.0);
        double north = -90, south = 90, west = 180, east = -180;
        for (ScreenPoint corner : {ScreenPoint{0, 0}, ScreenPoint{kWidth, 0}, ScreenPoint{kWidth, kHeight},
                                   ScreenPoint{0, kHeight}}) {
            const MapPoint p = transform.ViewToGeo(corner);
            north = std::max(north, -p.y);
            south = std::min(south, -p.y);
            west = std::min(west, p.x);
            east = std::max(east, p.x);
        }
        // Exactly the corners' box; the rotated view's box may only be wider.
        const double slack = rotation != 0.0 ? 1e-6 : 0.0;
        EXPECT_GE(box.north + slack, north);
        EXPECT_LE(box.south - slack, south);
        EXPECT_LE(box.west - slack, west);
        EXPECT_GE(box.east + slack, east);
        if (rotation == 0.0) {
            EXPECT_EQ(box.north, north);
            EXPECT_EQ(box.east, east);
        }
    }
    // No view: the empty box.
    drawer().AttachTarget(&canvas_, nullptr, &symbols_);
    const RasterViewArea none = drawer().GetVisibleBox(0, 0, kWidth, kHeight);
    EXPECT_EQ(none.north, -90.0);
    EXPECT_EQ(none.west, 180.0);
    EXPECT_EQ(none.south, 90.0);
    EXPECT_EQ(none.east, -180.0);
}

TEST_F(MapViewDrawerTarget, AFrameClearsTheRedrawRequestAndEndsWithoutPanOffset)
{
    symbols_.SetRedrawRequest(1);
    // A symbol anchored inside its view box survives the close of the cluster frame.
    const ClusterGeoPoint geo{8.0, -47.0};
    const GeoBox box{48.0, 7.0, 46.0, 9.0};
    drawer().ClusterIndex()->AddSymbolAt(5, 5, &kLoneSymbol, true, &geo, &box);
    EXPECT_EQ(drawer().DrawFrame(1, 1, 0, 12, 0), MapViewDrawer::kFrameComplete);
    EXPECT_EQ(symbols_.GetRedrawRequest(), 0);
    EXPECT_EQ(drawer().PanOffset()[0], 0);
    EXPECT_EQ(drawer().DisplayStepCount(), 0u);
    // The frame does not drop the groups that survive from frame to frame.
    EXPECT_EQ(ClusterAddCount(drawer().ClusterIndex()), 1);
}

TEST(MapViewDrawerTileCache, TheBlockGoesToTheProcessWideCache)
{
    std::vector<uint8_t> block(size_t{3} * RasterTileCache::kPageBytes + 5);
    struct Case {
        void* block;
        int32_t size;
        int32_t pages;
    } cases[] = {
        {block.data(), static_cast<int32_t>(block.size()), 3},
        {block.data(), static_cast<int32_t>(RasterTileCache::kPageBytes) - 1, 0},
        {block.data(), -1, 0},
        {nullptr, static_cast<int32_t>(block.size()), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MapViewDrawer::SetTileCacheMemory(c.block, c.size), c.pages > 0 ? 1 : 0) << c.size;
        EXPECT_EQ(RasterTileCache::Instance().PageCount(), c.pages);
    }
}

}  // namespace
