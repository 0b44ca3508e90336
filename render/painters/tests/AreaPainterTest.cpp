#include "DeferredDrawQueue.h"
#include "PainterSet.h"
#include "GroundProjection.h"
#include "RecordingCanvas.h"
#include "cvnSkinStyles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

template <class Style>
Style Area(int32_t type, uint32_t colour = 0, uint8_t useStyleColour = 0) {
    Style s;
    s.kind = 1;
    s.painterType = type;
    s.colour = colour;
    s.useStyleColour = useStyleColour;
    return s;
}

class AreaPainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        set.canvas = &canvas;
        set.highQuality = &quality;
        set.SetQueueArena(sizeof arena, arena);
    }
    Calls Draw(const cvnSkin::StyleRecord& style, std::vector<PainterPoint> pts, const uint8_t* flags = nullptr,
               uint32_t colour = 0x10) {
        canvas.calls.clear();
        set.DrawFeature(&style, pts.data(), static_cast<uint32_t>(pts.size()), colour, flags, nullptr, 0);
        return canvas.calls;
    }

    RecordingCanvas canvas;
    uint8_t quality = 0;
    PainterSet set;
    alignas(8) uint8_t arena[1024] = {};
    const std::vector<PainterPoint> triangle{{0, 0}, {10, 0}, {10, 10}};
};

TEST_F(AreaPainterTest, OutlinesFollowTheEdgeFlags) {
    const uint8_t flags[3] = {1, 0, 1};
    struct Case {
        int32_t type;
        const char* op;
        const char* tail;
    } cases[] = {{1, "line", ""}, {4, "pattern", ",255"}, {6, "zigzag", ""}};
    for (const Case& c : cases) {
        cvnSkin::AreaStyle4 style = Area<cvnSkin::AreaStyle4>(c.type);
        style.p1 = 255;
        const std::string tail = std::string(c.type == 4 ? c.tail : "") + " #10";
        EXPECT_EQ(Draw(style, triangle, flags), (Calls{std::string(c.op) + " 0,0,10,0" + tail, std::string(c.op) + " 0,0,10,10" + tail}))
            << c.type;
        EXPECT_EQ(Draw(style, triangle).size(), 3u) << "no flags: every edge";
    }
    cvnSkin::AreaStyle1 line = Area<cvnSkin::AreaStyle1>(1);
    EXPECT_TRUE(Draw(line, {{0, 0}}).empty());
    // Edges wholly beyond the guard band are not drawn.
    EXPECT_EQ(Draw(line, {{-9000, 0}, {-9000, 50}, {5, 5}}, flags).size(), 1u);
}

TEST_F(AreaPainterTest, StyleColourAndWideOutlineDots) {
    cvnSkin::AreaStyle5 fill = Area<cvnSkin::AreaStyle5>(5, 0xF800, 1);
    EXPECT_EQ(Draw(fill, triangle, nullptr, 0x1F), (Calls{"fill 0,0,10,0,10,10 #F800"}));
    fill.useStyleColour = 0;
    EXPECT_EQ(Draw(fill, triangle, nullptr, 0x1F), (Calls{"fill 0,0,10,0,10,10 #1F"}));

    struct Case {
        int32_t width;
        uint8_t quality;
        size_t dots;
    } cases[] = {{8, 0, 0}, {8, 1, 3}, {11, 0, 3}, {11, 1, 3}};
    for (const Case& c : cases) {
        quality = c.quality;
        cvnSkin::AreaStyle2 wide = Area<cvnSkin::AreaStyle2>(2);
        wide.p1 = c.width;
        const Calls calls = Draw(wide, triangle);
        size_t dots = 0;
        for (const auto& call : calls) dots += call.rfind("dot", 0) == 0;
        EXPECT_EQ(dots, c.dots) << c.width << " " << int(c.quality);
        if (c.dots) {
            EXPECT_EQ(calls.back(), "dot 0,0," + std::to_string(c.width) + " #10") << "the closing edge's dot at point 0";
        }
    }
}

TEST_F(AreaPainterTest, FilledOutlineAndProjectedFills) {
    cvnSkin::AreaStyle7 filled = Area<cvnSkin::AreaStyle7>(7);
    const Calls calls = Draw(filled, triangle);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls.back(), "fill 0,0,10,0,10,10 #10") << "the fill over the outline";

    PerspectiveProjection projection;
    projection.Setup(0, 0, 240, 320, 0.6f, 0, 0, 0);
    set.projection = &projection;
    set.perspective = 1;
    std::string expected = "fill ";
    for (size_t i = 0; i < triangle.size(); ++i) {
        int32_t x, y;
        projection.Project(triangle[i].x, triangle[i].y, &x, &y);
        if (i) {
            expected += ',';
        }
        expected += std::to_string(x) + ',' + std::to_string(y);
    }
    cvnSkin::AreaStyle5 fill = Area<cvnSkin::AreaStyle5>(5);
    EXPECT_EQ(Draw(fill, triangle), (Calls{expected + " #10"}));
}

TEST_F(AreaPainterTest, LayeredAreasQueueTheSecondStyle) {
    cvnSkin::AreaStyle1 outline = Area<cvnSkin::AreaStyle1>(1, 0xAA, 1);
    cvnSkin::AreaStyle5 fill = Area<cvnSkin::AreaStyle5>(5, 0xBB, 1);
    cvnSkin::AreaStyle8 layered = Area<cvnSkin::AreaStyle8>(8);
    layered.p1 = &outline;
    layered.p3 = &fill;

    struct Case {
        int32_t level;
        bool queued;
    } cases[] = {{6, false}, {2, true}, {0, true}, {5, false}, {-1, false}};
    for (const Case& c : cases) {
        layered.p2 = c.level;
        const Calls calls = Draw(layered, triangle);
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls.back() == "fill 0,0,10,0,10,10 #BB", !c.queued) << c.level;
        EXPECT_EQ(set.Queue()->InUse(c.level), c.queued) << c.level;
        set.ClearQueue(true);
    }

    // With no room in the arena both styles are drawn at once.
    set.SetQueueArena(8, arena);
    layered.p2 = 2;
    EXPECT_EQ(Draw(layered, triangle).back(), "fill 0,0,10,0,10,10 #BB");
    EXPECT_FALSE(set.Queue()->InUse(2));

    // Missing styles, or styles naming each other, end without drawing for ever.
    layered.p3 = nullptr;
    EXPECT_TRUE(Draw(layered, triangle).empty());
    layered.p1 = &layered;
    layered.p3 = &layered;
    layered.p2 = 6;
    EXPECT_TRUE(Draw(layered, triangle).empty());
}

TEST_F(AreaPainterTest, UnknownTypesDrawNothing) {
    for (int32_t type : {0, 9, -1, 1000}) {
        cvnSkin::AreaStyle5 style = Area<cvnSkin::AreaStyle5>(type);
        EXPECT_TRUE(Draw(style, triangle).empty()) << type;
    }
}

TEST_F(AreaPainterTest, SymbolsCentredAndOffset) {
    uint16_t pixels[15 * 9] = {};
    MapImage image;
    image.width = 15;
    image.height = 9;
    image.pixels = pixels;
    cvnSkin::SymbolStyle1 centred;
    centred.kind = 2;
    centred.image = &image;
    cvnSkin::SymbolStyle2 offset;
    offset.kind = 2;
    offset.image = &image;
    offset.xOffset = 4;
    offset.yOffset = -6;
    struct Case {
        int32_t type;
        const cvnSkin::StyleRecord* style;
        Calls calls;
    } cases[] = {
        {1, &centred, {"image 93,46,15,9"}}, {2, &offset, {"image 97,40,15,9"}},
        {2, &centred, {}},  // no offsets to read
        {0, &centred, {}},
    };
    for (const Case& c : cases) {
        canvas.calls.clear();
        set.SymbolPainterOf(c.type)->Draw(PainterPoint{100, 50}, c.style);
        EXPECT_EQ(canvas.calls, c.calls) << c.type;
    }
    centred.image = nullptr;
    canvas.calls.clear();
    set.SymbolPainterOf(1)->Draw(PainterPoint{100, 50}, &centred);
    EXPECT_TRUE(canvas.calls.empty());
}

}  // namespace
