// Rail, double and zigzag lines: the line operations they call and the phases they run on.
#include "SolidCanvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// Records the line operations the styles call; pattern lines still run the dash phase on.
class LineRecorder : public SolidCanvas {
public:
    LineRecorder() : SolidCanvas(pixels_, 4, 4) {}
    struct Call {
        char kind;  // 'L' line, 'W' wide line, 'P' pattern line
        int32_t x0, y0, x1, y1;
        uint32_t arg;    // width or pattern
        int32_t phase;   // dash phase when called
        bool operator==(const Call&) const = default;
    };
    void DrawLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t) override
    {
        calls.push_back({'L', x0, y0, x1, y1, 0, 0});
    }
    void DrawWideLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width,
                      uint32_t) override
    {
        calls.push_back({'W', x0, y0, x1, y1, static_cast<uint32_t>(width), 0});
    }
    void DrawPatternLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour,
                         uint32_t pattern) override
    {
        calls.push_back({'P', x0, y0, x1, y1, pattern, DashPhase()});
        SolidCanvas::DrawPatternLine(x0, y0, x1, y1, colour, pattern);
    }
    std::vector<Call> calls;

private:
    uint16_t pixels_[16] = {};
};

using Call = LineRecorder::Call;

TEST(RailLine, TicksEveryTwelvePixelsRunOnAcrossSegments)
{
    LineRecorder canvas;
    canvas.BeginPath();
    canvas.DrawRailLine(0, 0, 30, 0, 0, 1);
    EXPECT_EQ(canvas.calls, (std::vector<Call>{{'L', 0, 0, 30, 0, 0, 0},
                                               {'L', 0, -2, 0, 2, 0, 0},
                                               {'L', 12, -2, 12, 2, 0, 0},
                                               {'L', 24, -2, 24, 2, 0, 0}}));
    EXPECT_EQ(canvas.TickPhase(), 0x8000);
    // The next segment starts its first tick 6 pixels in.
    canvas.calls.clear();
    canvas.DrawRailLine(30, 0, 60, 0, 0, 1);
    EXPECT_EQ(canvas.calls, (std::vector<Call>{{'L', 30, 0, 60, 0, 0, 0},
                                               {'L', 36, -2, 36, 2, 0, 0},
                                               {'L', 48, -2, 48, 2, 0, 0},
                                               {'L', 60, -2, 60, 2, 0, 0}}));
    // Down a column the ticks lie across it; a segment shorter than the distance to its
    // first tick has none but counts the phase down.
    canvas.BeginPath();
    canvas.calls.clear();
    canvas.DrawRailLine(5, 0, 5, 13, 0, 2);
    EXPECT_EQ(canvas.calls, (std::vector<Call>{{'L', 5, 0, 5, 13, 0, 0},
                                               {'L', 7, 0, 3, 0, 0, 0},
                                               {'L', 7, 12, 3, 12, 0, 0}}));
    canvas.calls.clear();
    canvas.DrawRailLine(5, 13, 5, 20, 0, 2);
    EXPECT_EQ(canvas.calls.size(), 1u);
    // A point draws its one-pixel line and leaves the phase.
    const int32_t phase = canvas.TickPhase();
    canvas.calls.clear();
    canvas.DrawRailLine(3, 3, 3, 3, 0, 1);
    EXPECT_EQ(canvas.calls, (std::vector<Call>{{'L', 3, 3, 3, 3, 0, 0}}));
    EXPECT_EQ(canvas.TickPhase(), phase);
}

TEST(RailLine, WideRailsHaveWhiteDashesDrawnTwice)
{
    LineRecorder canvas;
    canvas.BeginPath();
    canvas.DrawRailLine(0, 0, 40, 30, 0, 6);
    EXPECT_EQ(canvas.calls, (std::vector<Call>{{'W', 0, 0, 40, 30, 3, 0},
                                               {'P', 0, 0, 40, 30, 0xFF00FF00, 0},
                                               {'P', 0, 0, 40, 30, 0xFF00FF00, 0}}));
    EXPECT_EQ(canvas.DashPhase(), (50 << 16) & 0x1FFFFF);  // one line's length
    EXPECT_EQ(canvas.TickPhase(), 0);
}

TEST(DoubleLine, OffsetsAndPatternsByDirectionAndWidth)
{
    struct Case {
        int32_t x0, y0, x1, y1, width;
        int32_t ax, ay, bx, by;
        uint32_t pattern;
    } const cases[] = {
        {0, 0, 100, 0, 4, 0, -2, 0, 2, 0xFF00FF00},    {100, 0, 0, 0, 4, 0, 2, 0, -2, 0xFF00FF00},
        {0, 0, 100, 50, 2, 0, -1, -1, 1, 0xF0F0F0F0},  {0, 0, 100, 10, 3, 0, -1, 0, 2, 0xFF00FF00},
        {0, 0, 5, 100, 5, -2, 0, 3, 0, 0xFFFF0000},    {0, 100, 5, 0, 1, 1, 0, -1, 0, 0xF0F0F0F0},
        {100, 50, 0, 0, 2, 0, 1, 1, -1, 0xF0F0F0F0},   {0, 50, 100, 0, 2, -1, -1, 0, 1, 0xF0F0F0F0},
        {100, 0, 0, 50, 2, 1, 1, 0, -1, 0xF0F0F0F0},   {0, 0, 50, 100, 4, 2, 0, -2, 2, 0xFF00FF00},
        {0, 100, 50, 0, 4, -2, -2, 2, 0, 0xFF00FF00},  {50, 0, 0, 100, 4, 2, 2, -2, 0, 0xFF00FF00},
        {50, 100, 0, 0, 8, -4, 0, 4, -4, 0xFFFF0000},
    };
    for (const Case& c : cases) {
        LineRecorder canvas;
        canvas.BeginPath();
        canvas.DrawPatternLine(0, 0, 7, 0, 0, 1);  // some phase to start from
        const int32_t phase = canvas.DashPhase();
        canvas.calls.clear();
        canvas.DrawDoubleLine(c.x0, c.y0, c.x1, c.y1, 0, c.width);
        const std::vector<Call> expected = {
            {'P', c.x0 + c.ax, c.y0 + c.ay, c.x1 + c.ax, c.y1 + c.ay, c.pattern, phase},
            {'P', c.x0 + c.bx, c.y0 + c.by, c.x1 + c.bx, c.y1 + c.by, c.pattern, phase}};
        EXPECT_EQ(canvas.calls, expected) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
        // Afterwards the phase is where one line leaves it.
        LineRecorder single;
        single.DrawPatternLine(0, 0, 7, 0, 0, 1);
        single.DrawPatternLine(c.x0 + c.bx, c.y0 + c.by, c.x1 + c.bx, c.y1 + c.by, 0, c.pattern);
        EXPECT_EQ(canvas.DashPhase(), single.DashPhase());
    }
    LineRecorder canvas;
    canvas.DrawDoubleLine(4, 4, 4, 4, 0, 4);
    canvas.DrawDoubleLine(INT32_MIN, 0, INT32_MAX, 7, 0, -2);  // defined, whatever it draws
    EXPECT_EQ(canvas.calls.size(), 2u);
}

TEST(ZigzagLine, CornersAlternateAndRunOn)
{
    // Nine pixels from phase 0: the first corner at the start, one corner 4.5 pixels in on the
    // other side, and the phase back at 0.
    LineRecorder canvas;
    canvas.BeginPath();
    canvas.DrawZigzagLine(0, 10, 9, 10, 0);
    EXPECT_EQ(canvas.calls, (std::vector<Call>{{'L', 0, 8, 0, 8, 0, 0},
                                               {'L', 0, 8, 5, 12, 0, 0},
                                               {'L', 5, 12, 9, 8, 0, 0}}));
    EXPECT_EQ(canvas.ZigzagPhase(), 0);

    // A long line: the strokes join end to end, corners 2 pixels either side of row 10.
    canvas.calls.clear();
    canvas.DrawZigzagLine(0, 10, 40, 10, 0);
    const int32_t phase = canvas.ZigzagPhase();
    EXPECT_EQ(phase, (0 - (40 * 65536 % 0x90000) / 9) & 0xFFFF);
    ASSERT_GE(canvas.calls.size(), 9u);
    for (size_t i = 1; i < canvas.calls.size(); ++i) {
        EXPECT_EQ(canvas.calls[i].x0, canvas.calls[i - 1].x1);
        EXPECT_EQ(canvas.calls[i].y0, canvas.calls[i - 1].y1);
    }
    for (size_t i = 1; i + 1 < canvas.calls.size(); ++i) {
        EXPECT_EQ(std::abs(canvas.calls[i].y1 - 10), 2) << i;
        EXPECT_NE(canvas.calls[i].y1, canvas.calls[i].y0) << i;  // sides alternate
    }
    // The next segment starts where this one ended.
    const Call last = canvas.calls.back();
    canvas.calls.clear();
    canvas.DrawZigzagLine(40, 10, 60, 10, 0);
    EXPECT_EQ(canvas.calls.front().x0, last.x1);
    EXPECT_EQ(canvas.calls.front().y0, last.y1);
}

TEST(ZigzagLine, ShortSegmentIsOneStroke)
{
    // Phase 0x7000: the first corner lies 3.9 pixels in, beyond a 3-pixel segment.
    class Phased : public LineRecorder {
    public:
        void Set(int32_t phase) { zigzagPhase_ = phase; }
    } canvas;
    canvas.Set(0x7000);
    canvas.DrawZigzagLine(0, 10, 3, 10, 0);
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].x0, 0);
    EXPECT_EQ(canvas.calls[0].x1, 3);
    EXPECT_EQ(canvas.ZigzagPhase(), 0x7000 - (3 * 65536) / 9);
    // Coinciding ends draw nothing and keep the phase.
    canvas.calls.clear();
    canvas.DrawZigzagLine(3, 3, 3, 3, 0);
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_EQ(canvas.ZigzagPhase(), 0x7000 - (3 * 65536) / 9);
}

}  // namespace
