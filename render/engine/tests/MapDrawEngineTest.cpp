// The drawing engine and its facade over recording doubles: creation, the division of the
// drawing memory, the frame kinds of Draw and the two passes across the 180th meridian, view
// rectangles, switches, picking, elevation and the layer item switches.
#include "EngineDoubles.h"
#include "MapDrawInterface.h"
#include "MapImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using namespace engine_doubles;

constexpr int32_t kW = 240;
constexpr int32_t kH = 320;

bool Inside(const void* p, size_t bytes, const std::vector<uint8_t>& block)
{
    const auto* b = static_cast<const uint8_t*>(p);
    return b >= block.data() && b + bytes <= block.data() + block.size();
}

TEST(MapDrawEngine, CreationSetsUpTheView)
{
    Engine e(10, 0, {0, 0, 300, 400});
    EXPECT_EQ(e.opener.drawOptions, 0x030201u);
    EXPECT_EQ(e.view().userPosition, 3.0);
    EXPECT_EQ(e.view().unitType, 3);
    EXPECT_EQ(e.view().elevationSecond, 0);   // elevation units 2
    EXPECT_EQ(e.view().width, 300);           // the drawing rectangle
    EXPECT_DOUBLE_EQ(e.view().cx, 8.0);
    EXPECT_DOUBLE_EQ(e.view().cy, -47.0);
    EXPECT_EQ(e->Window().x, 30);             // the screen window centred in the drawing
    EXPECT_EQ(e->Window().y, 40);
    EXPECT_EQ(e->GetAnchor().x, 120);
    EXPECT_EQ(e->GetAnchor().y, 160);
    ASSERT_NE(e->GetBitmap(), nullptr);
    EXPECT_EQ(e->GetBitmap()->width, 0);
    EXPECT_EQ(e->GetBitmap()->bitsPerPixel, 16);
    for (int32_t i = 0; i < MapDrawEngine::kViewOptions; ++i)
        EXPECT_EQ(e->ViewOption(i), 1);
    EXPECT_TRUE(e->Redraw());
    EXPECT_TRUE(e->Tracking());
}

TEST(MapDrawEngine, FacadeWithoutDrawerHoldsNoEngine)
{
    FakeOpener opener;
    FakeServices services;
    services.noDrawer = true;
    FakeLayerItems items;
    const PositionRecord p{47.0, 8.0, 0, 0};
    MapDrawInterface facade(0, {0, 0, kW, kH}, {0, 0, kW, kH}, nullptr, nullptr, &p, 10, 0, 0, 1.0, 2.0, 3.0,
                            MapDrawParts{&opener, &services, &items});
    EXPECT_FALSE(facade.HasEngine());

    services.noDrawer = false;
    MapDrawInterface working(0, {0, 0, kW, kH}, {0, 0, kW, kH}, nullptr, nullptr, &p, 2, 0, 0, 1.0, 2.0, 3.0,
                             MapDrawParts{&opener, &services, &items});
    ASSERT_TRUE(working.HasEngine());
    EXPECT_EQ(working.GetZoomLevel(), 4);
    EXPECT_FALSE(working.SetMapColor(298, 0));
    EXPECT_TRUE(working.SetMapColor(297, 0));
}

// The frame bitmap and the saved background each hold their header and 2 x W x H bytes, on
// 16-byte boundaries, inside the block; the arena gets the rest.
TEST(MapDrawEngine, DrawingMemoryIsDividedWithoutOverlap)
{
    Engine e(10);
    int32_t needed = 0;
    EXPECT_FALSE(e->SetDrawMemory({nullptr, 0}, &needed));
    EXPECT_EQ(needed, 4 * kW * kH + 1048576);

    for (const size_t misalign : {size_t{0}, size_t{1}, size_t{7}}) {
        SCOPED_TRACE(misalign);
        std::vector<uint8_t> storage(static_cast<size_t>(needed) + misalign);
        std::vector<uint8_t> block;  // exactly the block, so that ASan sees every overrun
        block.resize(static_cast<size_t>(needed));
        uint8_t* start = block.data();
        if (misalign != 0) {
            storage.assign(storage.size(), 0);
            start = storage.data() + misalign;
        }
        const std::vector<uint8_t>& owner = misalign != 0 ? storage : block;
        EXPECT_TRUE(e->SetDrawMemory({start, needed}, nullptr));

        Bitmap16* bitmap = e->GetBitmap();
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(static_cast<void*>(bitmap), e->BitmapMemory().memory);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(bitmap) % 16, 0u);
        EXPECT_EQ(bitmap->width, kW);
        EXPECT_EQ(bitmap->height, kH);
        const size_t pixelBytes = size_t{2} * kW * kH;
        ASSERT_TRUE(Inside(bitmap->pixels, pixelBytes, owner));
        auto* background = static_cast<uint8_t*>(e.drawer.background);
        ASSERT_GE(e.drawer.backgroundSize, static_cast<int32_t>(sizeof(MapImage) + pixelBytes));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(background) % 16, 0u);
        ASSERT_TRUE(Inside(background, static_cast<size_t>(e.drawer.backgroundSize), owner));
        ASSERT_TRUE(Inside(e.drawer.arena, static_cast<size_t>(e.drawer.arenaSize), owner));
        // No overlap: the pixels end before the background, which ends before the arena.
        EXPECT_LE(reinterpret_cast<uint8_t*>(bitmap->pixels) + pixelBytes, background);
        EXPECT_LE(background + e.drawer.backgroundSize, static_cast<uint8_t*>(e.drawer.arena));
        EXPECT_GT(e.drawer.arenaSize, 1000000);

        // Every pixel written leaves the background's header untouched.
        std::memset(background, 0x5A, sizeof(MapImage));
        std::memset(bitmap->pixels, 0xFF, pixelBytes);
        EXPECT_EQ(background[0], 0x5A);
        EXPECT_EQ(background[sizeof(MapImage) - 1], 0x5A);
        e->SetDrawMemory({nullptr, 0}, nullptr);  // let go of the block before it goes
    }
}

TEST(MapDrawEngine, ShortBlockTakesTheBitmapFromTheHeap)
{
    Engine e(10);
    std::vector<uint8_t> block(sizeof(Bitmap16) + size_t{2} * kW * kH - 1);   // one byte short
    ASSERT_TRUE(e->SetDrawMemory({block.data(), static_cast<int32_t>(block.size())}, nullptr));
    Bitmap16* bitmap = e->GetBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_FALSE(Inside(bitmap, sizeof(Bitmap16), block));
    std::memset(bitmap->pixels, 0, size_t{2} * kW * kH);
    EXPECT_EQ(e.drawer.background, nullptr);  // nothing left for the background
    EXPECT_EQ(e.drawer.arena, nullptr);
    e->SetDrawMemory({nullptr, 0}, nullptr);
}

TEST(MapDrawEngine, FailedBitmapLeavesNoCanvasAndDrawsNothing)
{
    Engine e(10);
    EXPECT_FALSE(e->ResizeBitmap(70000, 10));   // more than the header's 16 bits
    EXPECT_EQ(e->Canvas(), nullptr);
    // The drawer let go of the canvas before it went, and holds none afterwards.
    EXPECT_EQ(e.drawer.canvas, nullptr);
    EnginePoint window;
    EXPECT_EQ(e->Draw(&window, 1), nullptr);
    EXPECT_TRUE(e.drawer.frames.empty());
    // New memory is handed to the drawer while it holds no canvas that is gone.
    std::vector<uint8_t> block(size_t{1} << 20);
    e->SetDrawMemory({block.data(), static_cast<int32_t>(block.size())}, nullptr);
    EXPECT_TRUE(e.drawer.canvasLiveAtBackground);
    e->SetDrawMemory({nullptr, 0}, nullptr);  // let go of the block before it goes
    EXPECT_TRUE(e.drawer.canvasLiveAtBackground);
}

struct Drawn : Engine {
    std::vector<uint8_t> block;
    explicit Drawn(EngineRect draw = {0, 0, kW, kH}) : Engine(10, 0, draw)
    {
        int32_t needed = 0;
        engine->SetDrawMemory({nullptr, 0}, &needed);
        block.resize(static_cast<size_t>(needed));
        engine->SetDrawMemory({block.data(), needed}, nullptr);
    }
    ~Drawn() { engine.reset(); }
};

TEST(MapDrawEngine, DrawChoosesTheFrameKind)
{
    Drawn e;
    e->SetDrawFlags(0x44);
    EnginePoint window{-1, -1};
    EXPECT_EQ(e->Draw(&window, 1), e->GetBitmap());
    ASSERT_EQ(e.drawer.frames.size(), 1u);
    Frame f = e.drawer.frames[0];
    EXPECT_EQ(f.full, 1);
    EXPECT_EQ(f.labels, 1);
    EXPECT_EQ(f.flags, 0x44);
    EXPECT_EQ(f.highQuality, 1);
    EXPECT_EQ(f.switches[3], 1);
    EXPECT_EQ(e->IsDrawComplete(), 1);
    EXPECT_FALSE(e->Redraw());
    EXPECT_EQ(e.drawer.selectedLevel, 10);
    EXPECT_EQ(e.drawer.home.carried, 0x1234u);
    EXPECT_EQ(window.x, 0);

    // Nothing changed: a plain redraw of the layers.
    EXPECT_EQ(e->Draw(nullptr, 1), nullptr);
    f = e.drawer.frames.back();
    EXPECT_EQ(f.full, 0);
    EXPECT_EQ(f.labels, 1);

    // A non-incremental frame is drawn without the optional layers and labels.
    e->Invalidate(1);
    EXPECT_EQ(e.services.symbols->redrawRequest, 1);
    e->Draw(&window, 0);
    f = e.drawer.frames.back();
    EXPECT_EQ(f.full, 1);
    EXPECT_EQ(f.labels, 0);
    EXPECT_EQ(f.switches[3], 0);
    EXPECT_EQ(f.switches[4], 0);
    EXPECT_EQ(f.switches[5], 1);

    // The hook asks for a quick frame: it stays incomplete and the next one redraws.
    e->SetViewOption(2, 0);
    e.drawer.hook = true;
    e.drawer.hookAnswer = 1;
    e->Invalidate(0);
    e->Draw(&window, 1);
    f = e.drawer.frames.back();
    EXPECT_EQ(f.highQuality, 0);
    EXPECT_EQ(f.switches[2], 0);
    EXPECT_EQ(e.drawer.lastStatus[0], 1);   // redraw byte
    EXPECT_EQ(e->IsDrawComplete(), 0);
    EXPECT_TRUE(e->Redraw());
}

TEST(MapDrawEngine, PanningWithAHookScrollsTheSavedBackground)
{
    Drawn e({0, 0, 480, 640});
    e->Draw(nullptr, 1);
    e.drawer.hook = true;
    e->PanStep(6, 0, 0);   // 3 pixels to the right
    e->Invalidate(0);
    e->PanStep(6, 0, 0);
    e->Draw(nullptr, 1);
    const Frame f = e.drawer.frames.back();
    EXPECT_EQ(f.full, 1);
    EXPECT_EQ(f.labels, 0);
    EXPECT_EQ(f.dx, -6);   // both steps of 3: Invalidate cleared the repeat, not the offset
    EXPECT_EQ(f.dy, 0);
    EXPECT_EQ(f.switches[3], 0);
    EXPECT_EQ(e.drawer.lastStatus[2], 1);   // key-pan byte
    EXPECT_TRUE(e->Redraw());
}

TEST(MapDrawEngine, FramesAcrossThe180thMeridianDrawTheEasternCopyFirst)
{
    struct Case {
        double longitude;
        double first, second;
    };
    for (const Case c : {Case{179.99, 179.99, 179.99 - 360.0}, Case{-179.99, -179.99 + 360.0, -179.99}}) {
        SCOPED_TRACE(c.longitude);
        Drawn e;
        e->ShowPosition(47.0, c.longitude);
        e->Draw(nullptr, 1);
        ASSERT_EQ(e.drawer.frames.size(), 2u);
        EXPECT_NEAR(e.drawer.frames[0].centre, c.first, 1e-9);
        EXPECT_NEAR(e.drawer.frames[1].centre, c.second, 1e-9);
        EXPECT_EQ(e.drawer.frames[0].switches[6], 1);
        EXPECT_EQ(e.drawer.frames[1].switches[6], 0);
        EXPECT_NEAR(e.view().cx, c.longitude, 1e-9);   // ends at the unshifted centre
        EXPECT_EQ(e->IsDrawComplete(), 1);
    }
    Drawn e;   // well inside: one pass
    e->ShowPosition(47.0, 170.0);
    e->Draw(nullptr, 1);
    EXPECT_EQ(e.drawer.frames.size(), 1u);
}

TEST(MapDrawEngine, ViewRectangles)
{
    Drawn e({0, 0, 480, 640});
    const EngineRect screen{0, 0, kW, kH}, draw{0, 0, 480, 640};
    const int32_t attached = e.drawer.attached;
    e->SetViewRect(0, &screen, &draw);   // the same rectangles: nothing rebuilt
    EXPECT_EQ(e.drawer.attached, attached);

    const EngineRect bigger{0, 0, 600, 800};
    e->SetViewRect(0, &screen, &bigger);
    EXPECT_GT(e.drawer.attached, attached);
    EXPECT_EQ(e->GetBitmap()->width, 600);
    EXPECT_EQ(e->Window().x, 180);
    const int32_t again = e.drawer.attached;
    e->SetViewRect(0, &screen, &bigger);
    EXPECT_EQ(e.drawer.attached, again);

    // Mode 1 with a screen of the canvas's size changes nothing.
    const EngineRect canvasSized{0, 0, 600, 800};
    e->SetViewRect(1, &canvasSized, nullptr);
    EXPECT_EQ(e.drawer.attached, again);

    // A drawing rectangle smaller than the screen takes the screen's.
    const EngineRect small{0, 0, 100, 100};
    e->SetViewRect(0, &screen, &small);
    EXPECT_EQ(e->GetBitmap()->width, kW);
    EXPECT_EQ(e->GetBitmap()->height, kH);
    e->SetViewRect(0, nullptr, &small);   // without a screen rectangle nothing happens
    EXPECT_EQ(e->GetBitmap()->width, kW);
}

TEST(MapDrawEngine, ViewOptionsStayInsideTheSevenSwitches)
{
    Engine e;
    e->SetViewOption(3, 0);
    EXPECT_EQ(e->ViewOption(3), 0);
    EXPECT_EQ(e.drawer.clusterResets, 1);
    e->SetViewOption(5, 0);
    EXPECT_EQ(e.drawer.clusterResets, 1);
    for (const int32_t index : {7, 8, -1, 1000000}) {
        e->SetViewOption(index, 0);
        EXPECT_EQ(e.drawer.clusterResets, 1);
    }
    for (const int32_t i : {0, 1, 2, 4, 6})
        EXPECT_EQ(e->ViewOption(i), 1);
}

TEST(MapDrawEngine, PickingAndElevationGoThroughTheTilt)
{
    Drawn e;
    EXPECT_EQ(e->PickObjectAt(120, 160, 5), 0);
    EXPECT_DOUBLE_EQ(e.view().pickHalfSize, 5 * e->Scale());
    e.view().featureThere = true;
    EXPECT_EQ(e->PickObjectAt(120, 160, 5), 1);
    EXPECT_DOUBLE_EQ(e.view().pickX, e.view().cx);

    EXPECT_DOUBLE_EQ(e->GetElevationAt(10, 20), 1234.5);
    e.view().hasElevation = false;
    EXPECT_DOUBLE_EQ(e->GetElevationAt(10, 20), MapDrawEngine::kNoElevation);

    e->SetDisplayMode(1);
    e.view().hasElevation = true;
    e->GetElevationAt(10, 20);
    int32_t fx = 0, fy = 0;
    e.drawer.projection.Unproject(10, 20, &fx, &fy);
    EXPECT_EQ(e.view().elevationX, fx);
    EXPECT_EQ(e.view().elevationY, fy);
    EXPECT_NE(fy, 20);
}

struct FakeMapList : IMapItemList {
    int32_t objects = 0;
    uint16_t GetItemCount() override { return 12; }
    int32_t GetCount() override { return 2; }
    int32_t GetObjectCount(int32_t map) override { return map + 1; }
    void* GetObject(int32_t, int32_t) override
    {
        ++objects;
        return this;
    }
};

TEST(MapDrawEngine, LayerItemSwitches)
{
    const auto packed = [](int32_t item, int32_t sub) { return item | (sub << 16); };
    struct Case {
        const char* name;
        std::vector<int32_t> ids;
        bool withIds;
        uint8_t exclusive;
        std::vector<bool> items;
        std::vector<bool> subs;   // the sub-items of the second item
    };
    const Case cases[] = {
        {"all", {}, false, 0, {true, true}, {true, true, true}},
        {"exclusive by item", {1}, true, 1, {true, false}, {false, false, false}},
        {"exclusive whole item", {2}, true, 1, {false, true}, {true, true, true}},
        {"exclusive sub-item", {packed(2, 2)}, true, 1, {false, true}, {false, true, false}},
        {"by index", {2}, true, 0, {false, true}, {true, true, true}},
        {"by index, one sub-item", {packed(2, 3)}, true, 0, {false, true}, {false, false, true}},
        {"out of range", {9, packed(2, 9)}, true, 0, {false, true}, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        e.layerItems.Reset({1, 3});
        if (c.exclusive == 0 && c.withIds) {
            e.layerItems.itemVisible.assign(2, true);   // hidden first
        }
        e->ShowObjectItems(c.withIds ? c.ids.data() : nullptr, static_cast<int32_t>(c.ids.size()), nullptr, c.exclusive);
        EXPECT_EQ(e.layerItems.itemVisible, c.items);
        EXPECT_EQ(e.layerItems.subVisible[1], c.subs);
    }

    // Every layer object of every map, then the cluster layer.
    FakeOpener opener;
    FakeServices services;
    FakeLayerItems items;
    items.Reset({1});
    FakeMapList list;
    MapDrawEngineSetup s;
    s.mapList = &list;
    MapDrawEngine engine(s, MapDrawParts{&opener, &services, &items});
    EXPECT_EQ(services.symbols->classCount, 12);
    engine.ShowLayerItems(nullptr, 0, 0);
    EXPECT_EQ(list.objects, 3);
    EXPECT_EQ(services.drawer->clusterResets, 1);
}

TEST(MapDrawEngine, InvalidateAndRotationMode)
{
    Engine e;
    e->ClearRedraw();
    e->OnPointerEvent(0, 5, 5);
    e->PanStep(4, 0, 0);
    e->Invalidate(0);
    EXPECT_TRUE(e->Redraw());
    EXPECT_FALSE(e->PointerDown());
    EXPECT_EQ(e->KeyPanRepeat(), 0);
    e->ClearRedraw();
    e->SetRotationMode(0);
    EXPECT_FALSE(e->Redraw());
    e->SetRotationMode(1);
    EXPECT_TRUE(e->Redraw());
}

}  // namespace
