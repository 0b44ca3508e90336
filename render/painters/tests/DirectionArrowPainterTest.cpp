#include "AttributeBlob.h"
#include "PainterSet.h"
#include "RecordingCanvas.h"
#include "cvnSkinStyles.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Writes down the head of every arrow: the fill of a four-point ring starts at the tip.
struct ArrowCanvas : RecordingCanvas {
    using RecordingCanvas::RecordingCanvas;
    void FillPolygonGradient(const int32_t* p, int32_t n, uint32_t top, uint32_t bottom, uint8_t dither,
                             int32_t, int32_t) override {
        ++fills;
        EXPECT_EQ(top, 0x1111u);
        EXPECT_EQ(bottom, 0x2222u);
        EXPECT_EQ(dither, 1);
        if (n == 4) tips.push_back({p[0], p[1]});
    }
    void DrawGradientLine(int32_t, int32_t, int32_t, int32_t, uint32_t, uint32_t, uint8_t, int32_t,
                          int32_t) override {}
    int32_t fills = 0;
    std::vector<PainterPoint> tips;
};

class DirectionArrowTest : public ::testing::Test {
protected:
    void SetUp() override {
        set.canvas = &canvas;
        style.painterType = 9;
        style.p1 = 4;  // arrow size 6: head 12, arrow 19, spacing 150
        style.p3 = 0x3333;
        style.p4 = 0x4444;
        style.p5 = 0x2222;
        style.p6 = 0x1111;
    }
    std::vector<int32_t> TipsX(std::vector<PainterPoint> pts, const AttributeBlob* blob = nullptr) {
        canvas.tips.clear();
        canvas.calls.clear();
        const FeatureGeometry g{pts.data(), static_cast<uint32_t>(pts.size()), 0, nullptr, blob};
        Painter* painter = set.PainterFor(&style);
        EXPECT_NE(painter, nullptr);
        if (painter) painter->Draw(g, &style);
        std::vector<int32_t> xs;
        for (const PainterPoint& p : canvas.tips) {
            EXPECT_EQ(p.y, 100);
            xs.push_back(p.x);
        }
        return xs;
    }

    ArrowCanvas canvas{2000, 400};
    PainterSet set;
    cvnSkin::LineStyle9 style;
};

TEST_F(DirectionArrowTest, StartEndAndEvenlyBetween) {
    // 1000 pixels: start and end arrows, then five more at the spacing between them.
    EXPECT_EQ(TipsX({{10, 100}, {1010, 100}}),
              (std::vector<int32_t>{41, 193, 354, 515, 676, 837, 1010}));
    // Not longer than the head: nothing.
    EXPECT_TRUE(TipsX({{10, 100}, {22, 100}}).empty());
    EXPECT_TRUE(canvas.calls.empty());
    // One arrow only: the start arrow already reaches the end.
    EXPECT_EQ(TipsX({{10, 100}, {40, 100}}), (std::vector<int32_t>{40}));
}

TEST_F(DirectionArrowTest, MarkedPointsOnly) {
    struct Case {
        int32_t mark;
        std::vector<int32_t> tips;
    } cases[] = {
        {1, {524}},   // centred on the point: [478, 502]
        {2, {1010}},  // near the end: moved back to end at the last arrow position
    };
    for (const Case& c : cases) {
        AttributeBlob blob;
        const uint8_t only = 1;
        const int32_t kinds[] = {3, 5};
        const int32_t lengths[] = {4, 1};
        const void* datas[] = {&c.mark, &only};
        ASSERT_NE(blob.BuildMultiPart(2, kinds, lengths, datas), nullptr);
        EXPECT_EQ(TipsX({{10, 100}, {500, 100}, {1010, 100}}, &blob), c.tips) << c.mark;
    }
}

TEST_F(DirectionArrowTest, DegenerateInputDrawsNothing) {
    EXPECT_TRUE(TipsX({{10, 100}, {10, 100}, {10, 100}}).empty());
    // Coordinates and sizes whose sums would overflow.
    EXPECT_TRUE(TipsX({{INT32_MIN, 100}, {INT32_MAX, 100}}).empty());
    for (int32_t size : {0, -4, INT32_MAX}) {
        style.p1 = size;
        EXPECT_TRUE(TipsX({{10, 100}, {1010, 100}}).empty()) << size;
    }
    EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(DirectionArrowTest, OuterPenInnerPenFillAndTiltedSize) {
    EXPECT_EQ(TipsX({{10, 100}, {40, 100}}), (std::vector<int32_t>{40}));
    ASSERT_FALSE(canvas.calls.empty());
    EXPECT_EQ(canvas.calls.front().rfind("dot", 0), 0u);
    EXPECT_NE(canvas.calls.front().find(",8 #3333"), std::string::npos);
    EXPECT_NE(canvas.calls.back().find(",4 #4444"), std::string::npos);
    // Tilted: 3.5 times the width instead of 1.5 (head 30, arrow 46), so the start arrow ends later.
    set.perspective = 1;
    EXPECT_EQ(TipsX({{10, 100}, {1010, 100}}).front(), 86);
}

TEST_F(DirectionArrowTest, LongSegmentsAreCut) {
    // 20000 pixels with the view far out: the cut vertices keep every product in range and only
    // arrows near the canvas are drawn.
    const std::vector<int32_t> xs = TipsX({{10, 100}, {20010, 100}});
    ASSERT_FALSE(xs.empty());
    for (int32_t x : xs) EXPECT_LE(x, 2000 + 100);
    EXPECT_EQ(xs.front(), 41);
}

}  // namespace
