#include "DeferredDrawQueue.h"
#include "PainterSet.h"
#include "GroundProjection.h"
#include "RecordingCanvas.h"
#include "cvnSkinStyles.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Calls = std::vector<std::string>;

template <class Style>
Style Line(int32_t type, uint32_t colour = 0, uint8_t useStyleColour = 0) {
    Style s;
    s.kind = 0;
    s.painterType = type;
    s.colour = colour;
    s.useStyleColour = useStyleColour;
    return s;
}

class LinePainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        set.canvas = &canvas;
        set.highQuality = &quality;
        set.SetQueueArena(sizeof arena, arena);
    }
    Calls Draw(const cvnSkin::StyleRecord& style, std::vector<PainterPoint> pts, bool projected = false) {
        canvas.calls.clear();
        const FeatureGeometry g{pts.data(), static_cast<uint32_t>(pts.size()), 0x10, nullptr, nullptr};
        Painter* painter = set.PainterFor(&style);
        if (painter) {
            if (projected)
                painter->DrawProjected(g, &style);
            else
                painter->Draw(g, &style);
        }
        return canvas.calls;
    }

    RecordingCanvas canvas;
    uint8_t quality = 0;
    PainterSet set;
    alignas(8) uint8_t arena[4096] = {};
    cvnSkin::LineStyle3 hair = Line<cvnSkin::LineStyle3>(3);
};

TEST_F(LinePainterTest, DashesStartWithAGapAndDropTheOpenOne) {
    cvnSkin::LineStyle11 dashes = Line<cvnSkin::LineStyle11>(11);
    dashes.p1 = &hair;
    dashes.p2 = 4;
    dashes.p3 = 6;
    dashes.p4 = 2;
    dashes.p5 = 3;
    struct Case {
        std::vector<PainterPoint> line;
        bool projected;
        Calls calls;
    } cases[] = {
        {{{0, 0}, {25, 0}}, false, {"line 6,0,10,0 #10", "line 16,0,20,0 #10"}},
        {{{0, 0}, {18, 0}}, false, {"line 6,0,10,0 #10"}},
        {{{0, 0}, {0, 0}, {18, 0}}, false, {"line 6,0,10,0 #10"}},  // zero-length segments pass
        // A dash running over a vertex follows the line round it.
        {{{0, 0}, {8, 0}, {8, 10}}, false, {"line 6,0,8,0 #10", "line 8,0,8,2 #10"}},
        // Flat lengths in the projected operation: dash 2, gap 3.
        {{{0, 0}, {11, 0}}, true, {"line 3,0,5,0 #10", "line 8,0,10,0 #10"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Draw(dashes, c.line, c.projected), c.calls) << c.line.back().x;

    // Segments beyond the guard band are measured but not cut: the phase carries on (5 into the
    // period, so the last dash ends at 0, not at 5), and only dashes near the canvas are drawn.
    Calls calls = Draw(dashes, {{-9000, 0}, {-8995, 0}, {0, 0}});
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "line -4,0,0,0 #10");
    EXPECT_LE(calls.size(), 202u);
    // A line across the whole int32 range cuts only the dashes that can show (UBSan, time).
    calls = Draw(dashes, {{INT_MIN, 100}, {INT_MAX, 100}, {0, 0}});
    EXPECT_GT(calls.size(), 20u);
    EXPECT_LE(calls.size(), 2 * (240 + 4000) / 10 + 4u);
    PerspectiveProjection projection;
    projection.Setup(0, 0, 240, 320, 0.6f, 0, 0, 0);
    set.projection = &projection;
    calls = Draw(dashes, {{INT_MIN, 100}, {INT_MAX, 100}}, true);
    EXPECT_LT(calls.size(), 100000u);
}

TEST_F(LinePainterTest, ArrowHeadBehindTheTip) {
    cvnSkin::LineStyle12 arrow = Line<cvnSkin::LineStyle12>(12);
    arrow.p2 = &hair;
    arrow.p3 = 9;
    EXPECT_EQ(Draw(arrow, {{0, 0}, {100, 0}}), (Calls{"line 0,0,100,0 #10", "line 95,-5,100,0 #10", "line 100,0,95,5 #10"}));
    EXPECT_EQ(Draw(arrow, {{0, 0}, {100, 0}, {100, 0}}).size(), 4u) << "repeated tips are stepped over";
    EXPECT_EQ(Draw(arrow, {{7, 7}, {7, 7}}), Calls{"line 7,7,7,7 #10"}) << "the line without a head";
    EXPECT_EQ(Draw(arrow, {{INT_MIN, 0}, {INT_MAX, 0}}).size(), 1u) << "a head far off the canvas is not drawn";
}

TEST_F(LinePainterTest, OffsetsBySide) {
    cvnSkin::LineStyle10 offset = Line<cvnSkin::LineStyle10>(10);
    offset.p1 = 4;
    offset.p3 = &hair;
    struct Case {
        uint8_t side;
        bool projected;
        const char* call;
    } cases[] = {{1, false, "line 0,13,20,13 #10"}, {0, false, "line 0,7,20,7 #10"}, {1, true, "line 0,13,20,13 #10"}};
    for (const Case& c : cases) {
        offset.p2 = c.side;
        EXPECT_EQ(Draw(offset, {{0, 10}, {20, 10}}, c.projected), Calls{c.call}) << int(c.side) << c.projected;
    }
    offset.p1 = 0;
    EXPECT_TRUE(Draw(offset, {{0, 10}, {20, 10}}).empty());
}

TEST_F(LinePainterTest, SegmentTypesAndRoundJoins) {
    cvnSkin::LineStyle5 wide = Line<cvnSkin::LineStyle5>(5);
    wide.p1 = 12;
    const Calls calls = Draw(wide, {{0, 0}, {10, 0}, {10, 10}});
    EXPECT_EQ(calls, (Calls{"dot 0,0,12 #10", "wide 0,0,10,0,12 #10", "dot 10,0,12 #10", "wide 10,0,10,10,12 #10", "dot 10,10,12 #10"}));
    wide.p1 = 8;
    EXPECT_EQ(Draw(wide, {{0, 0}, {10, 0}}).size(), 1u);
    quality = 1;
    EXPECT_EQ(Draw(wide, {{0, 0}, {10, 0}}).size(), 3u);

    cvnSkin::LineStyle1 pattern = Line<cvnSkin::LineStyle1>(1, 0xF800, 1);
    pattern.p1 = 0xF0;
    pattern.p3 = 1;
    EXPECT_EQ(Draw(pattern, {{0, 0}, {10, 0}}), Calls{"pattern 0,0,10,0,240 #F800"});
    pattern.p2 = 3;
    Draw(pattern, {{0, 0}, {10, 0}});  // the dashed line is drawn by the canvas itself

    cvnSkin::LineStyle4 smooth = Line<cvnSkin::LineStyle4>(4);
    EXPECT_EQ(Draw(smooth, {{0, 0}, {10, 0}, {20, 5}}).size(), 2u);
    EXPECT_TRUE(Draw(smooth, {{0, 0}}).empty());
    for (int32_t type : {0, 9, 15, -3}) {
        cvnSkin::LineStyle3 unknown = Line<cvnSkin::LineStyle3>(type);
        EXPECT_TRUE(Draw(unknown, {{0, 0}, {10, 0}}).empty()) << type;
    }
}

TEST_F(LinePainterTest, CasedLinesQueueTheirCores) {
    cvnSkin::LineStyle3 casing = Line<cvnSkin::LineStyle3>(3, 0xAA, 1);
    cvnSkin::LineStyle4 core = Line<cvnSkin::LineStyle4>(4, 0xBB, 1);
    cvnSkin::LineStyle13 cased = Line<cvnSkin::LineStyle13>(13);
    cased.p1 = &casing;
    cased.p3 = &core;

    cased.p2 = 6;
    EXPECT_EQ(Draw(cased, {{0, 0}, {10, 0}}), (Calls{"line 0,0,10,0 #AA", "smooth 0,0,10,0 #BB"}));
    cased.p2 = 3;
    EXPECT_EQ(Draw(cased, {{0, 0}, {10, 0}}), (Calls{"line 0,0,10,0 #AA"}));
    Draw(cased, {{0, 5}, {10, 5}});
    canvas.calls.clear();
    set.DrawQueueLevel(3);
    EXPECT_EQ(canvas.calls, (Calls{"smooth 0,0,10,0 #BB", "smooth 0,5,10,5 #BB"})) << "cores after all casings";
    set.ClearQueue(true);

    // A core that needs flat coordinates is queued unprojected and drawn projected.
    PerspectiveProjection projection;
    projection.Setup(0, 0, 240, 320, 0.6f, 0, 0, 0);
    set.projection = &projection;
    core.needsFlatCoordinates = 1;
    Draw(cased, {{0, 0}, {10, 0}}, true);
    canvas.calls.clear();
    set.DrawQueueLevel(3);
    int32_t x0, y0, x1, y1;
    projection.Project(0, 0, &x0, &y0);
    projection.Project(10, 0, &x1, &y1);
    const std::string projected = "smooth " + std::to_string(x0) + "," + std::to_string(y0) + "," + std::to_string(x1) + "," + std::to_string(y1) + " #BB";
    EXPECT_EQ(canvas.calls, Calls{projected});
    set.ClearQueue(true);

    // A full arena draws the core at once; styles naming themselves end.
    set.SetQueueArena(8, arena);
    core.needsFlatCoordinates = 0;
    set.projection = nullptr;
    EXPECT_EQ(Draw(cased, {{0, 0}, {10, 0}}).size(), 2u);
    cased.p3 = &cased;
    cased.p2 = 6;
    Draw(cased, {{0, 0}, {10, 0}});
    EXPECT_EQ(set.nesting, 0);
}

TEST_F(LinePainterTest, BandsAndModeSwitch) {
    cvnSkin::LineStyle3 outline = Line<cvnSkin::LineStyle3>(3);
    cvnSkin::AreaStyle5 fill;
    fill.kind = 1;
    fill.painterType = 5;
    cvnSkin::LineStyle8 band = Line<cvnSkin::LineStyle8>(8);
    band.p1 = 3;
    band.p2 = &outline;
    band.p3 = 6;
    band.p4 = &fill;
    EXPECT_TRUE(Draw(band, {{5, 5}, {5, 5}}).empty());
    const Calls calls = Draw(band, {{10, 10}, {30, 10}});
    ASSERT_EQ(calls.size(), 5u) << "four outline edges and the fill";
    EXPECT_EQ(calls.back().rfind("fill ", 0), 0u);
    band.p3 = 2;
    EXPECT_EQ(Draw(band, {{10, 10}, {30, 10}}).size(), 4u);
    EXPECT_TRUE(set.Queue()->InUse(2));

    cvnSkin::LineStyle4 smooth = Line<cvnSkin::LineStyle4>(4);
    cvnSkin::LineStyle14 mode = Line<cvnSkin::LineStyle14>(14);
    mode.p1 = &hair;
    mode.p2 = &smooth;
    EXPECT_EQ(Draw(mode, {{0, 0}, {10, 0}}), Calls{"line 0,0,10,0 #10"});
    EXPECT_EQ(Draw(mode, {{0, 0}, {10, 0}}, true), Calls{"smooth 0,0,10,0 #10"});
    mode.p2 = nullptr;
    EXPECT_TRUE(Draw(mode, {{0, 0}, {10, 0}}, true).empty());
}

}  // namespace
