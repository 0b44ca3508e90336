#include "LabelLayoutFixture.h"

#include "LineLabels.h"

#include <vector>

namespace labeltest {
namespace {

using namespace LineLabels;

using Points = std::vector<LabelPoint>;

constexpr std::array<int32_t, 3> kExtent = {3, 4, 5};

LineRuns RunsOf(const Points& points)
{
    LineView view;
    view.viewRect = {0, 0, 240, 320};
    view.clipRect = view.viewRect;
    LineRuns runs;
    BuildRuns(points.data(), static_cast<int32_t>(points.size()), kExtent, view, runs);
    return runs;
}

struct RunWant {
    int32_t startEdge, endEdge, startSegment, startPermille, endSegment, endPermille, length;
};

void ExpectRun(const LabelRun& r, const RunWant& w)
{
    EXPECT_EQ(r.extent, kExtent);
    EXPECT_EQ(r.startEdge, w.startEdge);
    EXPECT_EQ(r.endEdge, w.endEdge);
    EXPECT_EQ(r.startSegment, w.startSegment);
    EXPECT_EQ(r.startPermille, w.startPermille);
    EXPECT_EQ(r.endSegment, w.endSegment);
    EXPECT_EQ(r.endPermille, w.endPermille);
    EXPECT_EQ(r.length, w.length);
}

struct SegWant {
    int32_t segment, x0, y0, x1, y1, length;
};

void ExpectSegments(const LineRuns& runs, const std::vector<SegWant>& want)
{
    ASSERT_EQ(runs.segmentCount, static_cast<int32_t>(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        const LabelSegment& s = runs.segments[i];
        EXPECT_EQ((std::array<int32_t, 6>{s.segment, s.x0, s.y0, s.x1, s.y1, s.length}),
                  (std::array<int32_t, 6>{want[i].segment, want[i].x0, want[i].y0, want[i].x1,
                                          want[i].y1, want[i].length}));
    }
}

// Chords and segments spanning the whole int32 range neither wrap in their squares nor take long.
TEST(LineRunTest, LengthsRoundDown)
{
    constexpr int64_t kSpan = int64_t{0xFFFFFFFF};  // INT32_MIN to INT32_MAX
    const struct {
        int64_t dx, dy;
        int32_t length;
    } cases[] = {
        {0, 0, 0},
        {3, 4, 5},
        {-3, -4, 5},
        {1, 1, 1},
        {99, 14, 99},
        {46340, 46340, 65534},
        {2147483646, 1, 2147483646},
        {1518500249, 1518500249, 2147483646},
        {3037000499, 0, 2147483647},  // saturated
        {kSpan, 0, 2147483647},
        {kSpan, kSpan, 2147483647},
        {-kSpan, kSpan, 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LabelLineLength(c.dx, c.dy), c.length) << c.dx << " " << c.dy;
}

// A clipped segment is stored whole, so that per-mille values count from its real ends; the run
// keeps its visible length.
TEST(LineRunTest, VisibleStretchesOfAPolyline)
{
    struct Case {
        const char* what;
        Points points;
        std::vector<RunWant> runs;
        std::vector<SegWant> segments;
    } cases[] = {
        {"inside", {{20, 100}, {120, 100}, {120, 200}}, {{0, 0, 0, 0, 2, 0, 200}},
         {{0, 20, 100, 120, 100, 100}, {1, 120, 100, 120, 200, 100}}},
        {"enters at the left", {{-100, 100}, {100, 100}}, {{kEdgeLeft, 0, 0, 500, 1, 0, 100}},
         {{0, -100, 100, 100, 100, 200}}},
        {"leaves at the bottom", {{100, 220}, {100, 420}}, {{0, kEdgeBottom, 0, 0, 0, 500, 100}},
         {{0, 100, 220, 100, 420, 200}}},
        {"crosses the view", {{-60, 160}, {300, 160}}, {{kEdgeLeft, kEdgeRight, 0, 166, 0, 833, 240}},
         {{0, -59, 160, 300, 160, 359}}},
        {"leaves at the top and comes back",
         {{50, 50}, {50, -50}, {150, -50}, {150, 50}},
         {{0, kEdgeTop, 0, 0, 0, 500, 50}, {kEdgeTop, 0, 2, 500, 3, 0, 50}},
         {{0, 50, 50, 50, -50, 100}, {2, 150, -50, 150, 50, 100}}},
        {"wholly outside", {{-50, -50}, {-10, -60}}, {}, {}},
        {"past the corner, its box touching the view", {{-20, 10}, {10, -20}}, {}, {}},
        {"zero-length segments inside and out",
         {{-5, -5}, {-5, -5}, {50, 50}, {50, 50}, {150, 50}, {150, 50}},
         {{kEdgeLeft, 0, 1, 90, 5, 0, 170}},
         {{1, -4, -4, 50, 50, 76}, {2, 50, 50, 50, 50, 0}, {3, 50, 50, 150, 50, 100},
          {4, 150, 50, 150, 50, 0}}},
        {"on the view's bounds", {{0, 0}, {240, 0}}, {{0, 0, 0, 0, 1, 0, 240}}, {{0, 0, 0, 240, 0, 240}}},
        {"a single point", {{50, 50}}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LineRuns runs = RunsOf(c.points);
        ASSERT_EQ(runs.runCount, static_cast<int32_t>(c.runs.size()));
        for (size_t i = 0; i < c.runs.size(); ++i)
            ExpectRun(runs.runs[i], c.runs[i]);
        ExpectSegments(runs, c.segments);
    }
}

TEST(LineRunTest, APolylineIsCutAfterFortySegments)
{
    Points zigzag;
    for (int32_t i = 0; i < 60; ++i)
        zigzag.push_back({10 + 3 * i, i % 2 == 0 ? 100 : 104});
    const LineRuns runs = RunsOf(zigzag);
    EXPECT_EQ(runs.segmentCount, kMaxSegments);
    ASSERT_EQ(runs.runCount, 1);
    EXPECT_EQ(runs.runs[0].endSegment, kMaxSegments);
    EXPECT_EQ(runs.runs[0].endPermille, 0);
    EXPECT_EQ(runs.runs[0].length, 40 * 5);

    // Runs broken by leaving the view share the same 40: 45 crossings joined outside it.
    Points crossings;
    for (int32_t i = 0; i < 45; ++i) {
        const int32_t y = 10 + 5 * i;
        crossings.push_back({i % 2 == 0 ? -10 : 250, y});
        crossings.push_back({i % 2 == 0 ? 250 : -10, y});
    }
    const LineRuns broken = RunsOf(crossings);
    EXPECT_EQ(broken.segmentCount, kMaxSegments);
    ASSERT_EQ(broken.runCount, kMaxSegments);
    EXPECT_EQ(broken.runs[kMaxSegments - 1].startSegment, 2 * (kMaxSegments - 1));
    EXPECT_EQ(broken.runs[kMaxSegments - 1].length, 240);
}

// The run of "inside": two segments of 100 pixels, (20,100)-(120,100)-(120,200).
TEST(LineRunTest, WalkingAlongARun)
{
    const LineRuns straight = RunsOf({{20, 100}, {120, 100}, {120, 200}});
    const LineRuns clipped = RunsOf({{100, 220}, {100, 420}});
    const LineRuns degenerate = RunsOf({{50, 50}, {50, 50}, {150, 50}});
    struct Case {
        const char* what;
        const LineRuns* runs;
        bool forward;
        int32_t segment, permille, d;
        int32_t walked, toSegment, toPermille;
    } cases[] = {
        {"forward within a segment", &straight, true, 0, 0, 50, 50, 0, 500},
        {"forward to a segment's end", &straight, true, 0, 0, 100, 100, 1, 0},
        {"forward into the next segment", &straight, true, 0, 500, 120, 120, 1, 700},
        {"forward past the run's end", &straight, true, 1, 500, 80, 50, 2, 0},
        {"forward from the run's end", &straight, true, 2, 0, 10, 0, 2, 0},
        // A clipped end counts its whole segment, beyond the screen's edge.
        {"forward beyond a clipped end", &clipped, true, 0, 0, 150, 150, 0, 750},
        {"forward past a clipped end", &clipped, true, 0, 0, 250, 200, 1, 0},
        {"backward within a segment", &straight, false, 1, 500, 30, 30, 1, 200},
        {"backward to a segment's start", &straight, false, 1, 500, 50, 50, 1, 0},
        {"backward into the segment before", &straight, false, 1, 200, 70, 70, 0, 500},
        {"backward past the run's start", &straight, false, 1, 200, 500, 120, 0, 0},
        {"backward from beyond the run", &straight, false, 2, 0, 30, 30, 1, 700},
        {"forward over a segment of length 0", &degenerate, true, 0, 0, 30, 30, 1, 300},
        {"forward by nothing at a segment of length 0", &degenerate, true, 0, 0, 0, 0, 1, 0},
        {"backward over a segment of length 0", &degenerate, false, 1, 300, 40, 30, 0, 0},
        {"backward onto a segment's start", &degenerate, false, 1, 300, 30, 30, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LabelRun& r = c.runs->runs[0];
        LabelPosition p;
        p.startSegment = r.startSegment;
        p.startPermille = r.startPermille;
        p.endSegment = r.endSegment;
        p.endPermille = r.endPermille;
        p.centreSegment = c.segment;
        p.centrePermille = c.permille;
        const RunSegments segments = SegmentsOf(*c.runs, 0);
        const int32_t walked = c.forward ? WalkForward(p, c.d, segments) : WalkBackward(p, c.d, segments);
        EXPECT_EQ(walked, c.walked);
        EXPECT_EQ(p.centreSegment, c.toSegment);
        EXPECT_EQ(p.centrePermille, c.toPermille);
    }
}

LabelRun MakeRun(int32_t startSegment, int32_t startPermille, int32_t endSegment, int32_t endPermille,
             int32_t length)
{
    LabelRun r;
    r.startSegment = startSegment;
    r.startPermille = startPermille;
    r.endSegment = endSegment;
    r.endPermille = endPermille;
    r.length = length;
    return r;
}

LabelPosition Position(int32_t s, int32_t sp, int32_t c, int32_t cp, int32_t e, int32_t ep)
{
    LabelPosition p;
    p.startSegment = s;
    p.startPermille = sp;
    p.centreSegment = c;
    p.centrePermille = cp;
    p.endSegment = e;
    p.endPermille = ep;
    return p;
}

// Runs (0,0)-(2,0) of 100 pixels and (3,500)-(5,0) of 200; a kept label's old run and centre.
TEST(LineRunTest, FindingTheRunOfAKeptLabel)
{
    LineRuns runs;
    runs.runs[0] = MakeRun(0, 0, 2, 0, 100);
    runs.runs[1] = MakeRun(3, 500, 5, 0, 200);
    runs.runCount = 2;
    struct Case {
        const char* what;
        LabelPosition old;
        int32_t a, b;
        int32_t runCase, run;
    } cases[] = {
        {"the centre inside a run", Position(0, 0, 1, 0, 2, 0), 25, 45, kRunHoldsCentre, 0},
        {"the centre's run too short: the next run, near its end", Position(0, 0, 1, 0, 2, 0), 150, 170,
         kRunAfterCentre, 1},
        {"the longer of a run behind and one ahead", Position(2, 500, 3, 200, 3, 800), 25, 45,
         kRunAfterCentre, 1},
        {"a run ahead not reaching further than the old one stops the search",
         Position(2, 500, 3, 200, 6, 0), 25, 45, kRunBeforeCentre, 0},
        {"a run ahead too short for the margin stops the search", Position(2, 500, 3, 200, 3, 800), 25, 201,
         kNoRun, -1},
        {"the centre beyond every run", Position(6, 0, 7, 0, 8, 0), 25, 45, kRunBeforeCentre, 1},
        {"a run behind that starts after the old run", Position(0, 0, 7, 0, 8, 0), 25, 45, kNoRun, -1},
        {"a centre on a run's start is not inside it", Position(3, 500, 3, 500, 5, 0), 25, 45,
         kRunBeforeCentre, 0},
        {"runs too short", Position(6, 0, 7, 0, 8, 0), 250, 270, kNoRun, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FoundRun found = FindRun(runs, c.old, c.a, c.b);
        EXPECT_EQ(found.runCase, c.runCase);
        EXPECT_EQ(found.run, c.run);
    }
}

LabelPosition CentreOf(const LineRuns& runs, int32_t segment, int32_t permille)
{
    const LabelRun& r = runs.runs[0];
    return Position(r.startSegment, r.startPermille, segment, permille, r.endSegment, r.endPermille);
}

// A V through (70, 100 + dy): S and E land on the polyline's ends, the one vertex between them
// deviates by dy from the chord of 100 pixels.
TEST(LineChordTest, BendsUpToAFifthOfTheChord)
{
    struct Case {
        const char* what;
        int32_t dy, length;
        bool fits;
        Chord chord;
    } cases[] = {
        {"straight", 0, 100, true, {20, 100, 120, 100}},
        {"a spread of exactly 0.2", 20, 106, true, {17, 110, 123, 110}},
        {"a spread beyond 0.2", 21, 108, false, {}},
        // Only one side counts from the chord: a lone vertex on the other side has no spread,
        // and the chord moves onto it.
        {"beyond 0.2 on the other side", -21, 108, true, {16, 79, 124, 79}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LineRuns runs = RunsOf({{20, 100}, {70, 100 + c.dy}, {120, 100}});
        LabelPosition p = CentreOf(runs, 1, 0);
        Chord chord{};
        ASSERT_EQ(FitLabel(p, c.length, SegmentsOf(runs, 0), false, false, false, false, false, chord),
                  c.fits);
        if (c.fits) {
            EXPECT_EQ(chord, c.chord);
        }
    }
}

TEST(LineChordTest, AStraightRoadIsItsOwnChord)
{
    const LineRuns runs = RunsOf({{20, 100}, {120, 100}, {220, 100}});
    LabelPosition p = CentreOf(runs, 0, 800);
    Chord chord{};
    ASSERT_TRUE(FitLabel(p, 48, SegmentsOf(runs, 0), false, false, false, false, false, chord));
    EXPECT_EQ(chord, (Chord{76, 100, 124, 100}));

    // Its end exactly on a vertex: no vertex between the ends, nothing to bend.
    p = CentreOf(runs, 0, 760);
    ASSERT_TRUE(FitLabel(p, 48, SegmentsOf(runs, 0), false, false, false, false, false, chord));
    EXPECT_EQ(chord, (Chord{72, 100, 120, 100}));

    // A line that turns back on itself: both ends meet, no chord to measure the bend by.
    const LineRuns loop = RunsOf({{50, 100}, {150, 100}, {50, 100}});
    p = CentreOf(loop, 1, 0);
    EXPECT_FALSE(FitLabel(p, 48, SegmentsOf(loop, 0), false, false, true, false, false, chord));
}

// One segment (100,100)-(200,100); a label of 48 with its centre near either end.
TEST(LineChordTest, OverhangingARunsEnds)
{
    const LineRuns runs = RunsOf({{100, 100}, {200, 100}});
    struct Case {
        const char* what;
        int32_t permille, length;
        bool startAtEdge, endAtEdge, allowOverhang;
        bool fits;
        Chord chord;
    } cases[] = {
        {"over the start at an edge", 100, 48, true, false, true, true, {86, 100, 134, 100}},
        {"over the start inside the view", 100, 48, false, false, true, false, {}},
        {"over the start, not allowed", 100, 48, true, true, false, false, {}},
        {"a centre on the run's start", 0, 48, false, false, false, true, {76, 100, 124, 100}},
        {"over the end at an edge", 900, 48, false, true, true, true, {166, 100, 214, 100}},
        {"over the end inside the view", 900, 48, true, false, true, false, {}},
        {"over both ends: one overhang only", 500, 200, true, true, true, false, {}},
        {"a centre on the run's end", 1000, 48, true, true, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LabelPosition p = CentreOf(runs, c.permille == 1000 ? 1 : 0, c.permille == 1000 ? 0 : c.permille);
        Chord chord{};
        ASSERT_EQ(FitLabel(p, c.length, SegmentsOf(runs, 0), c.startAtEdge, c.endAtEdge, c.allowOverhang,
                           false, false, chord),
                  c.fits);
        if (c.fits) {
            EXPECT_EQ(chord, c.chord);
        }
    }
}

TEST(LineChordTest, ChordAroundTheCentreInFixedPoint)
{
    Chord chord{};
    EXPECT_FALSE(PlaceChord({30, 40}, {30, 40}, {0, 0}, 50, 0, chord));
    // t = 0.3 is 19660 / 65536: the centre's projection truncates to x 29.
    ASSERT_TRUE(PlaceChord({0, 0}, {100, 0}, {30, 40}, 50, 0, chord));
    EXPECT_EQ(chord, (Chord{4, 0, 54, 0}));
    // Offsets move across the chord, positive to its left seen with y downwards.
    ASSERT_TRUE(PlaceChord({0, 0}, {100, 0}, {50, 0}, 100, 10, chord));
    EXPECT_EQ(chord, (Chord{0, -10, 100, -10}));
    ASSERT_TRUE(PlaceChord({0, 0}, {0, 100}, {0, 50}, 20, -4, chord));
    EXPECT_EQ(chord, (Chord{-4, 40, -4, 60}));
    // Far-off ends stay within int32.
    ASSERT_TRUE(PlaceChord({-2147483647, 0}, {2147483647, 0}, {0, 0}, 60, 0, chord));
    EXPECT_EQ(chord, (Chord{-30, 0, 30, 0}));
}

TEST(LineChordTest, ReadingDirection)
{
    struct Case {
        const char* what;
        Chord chord;
        bool keep, reversed, flip;
    } cases[] = {
        {"left to right", {0, 0, 10, 0}, false, false, false},
        {"right to left", {10, 0, 0, 0}, false, false, true},
        {"sloping down to the right", {0, 0, 10, 50}, false, false, false},
        {"sloping up to the left", {10, 50, 0, 0}, false, false, true},
        {"kept direction on a moderate slope", {10, 50, 0, 0}, true, false, true},
        {"slope of 10 is not steep", {2, 21, 0, 0}, true, false, true},
        {"downward vertical", {5, 0, 5, 10}, false, false, false},
        {"upward vertical", {5, 10, 5, 0}, false, false, true},
        {"vertical keeps its direction", {5, 10, 5, 0}, true, false, false},
        {"vertical keeps a reversed direction", {5, 0, 5, 10}, true, true, true},
        {"steep, down to the right", {0, 0, 1, 20}, false, false, true},
        {"steep, up to the right", {0, 20, 1, 0}, false, false, false},
        {"steep keeps its direction", {0, 0, 1, 20}, true, false, false},
        {"steep keeps a reversed direction", {0, 20, 1, 0}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChooseReadingDirection(c.chord, c.keep, c.reversed), c.flip);
    }
}

TEST(LineChordTest, FlippingSwapsTheRunsEnds)
{
    const LineRuns runs = RunsOf({{220, 100}, {20, 100}});
    LabelPosition p = CentreOf(runs, 0, 500);
    Chord chord{};
    ASSERT_TRUE(FitLabel(p, 48, SegmentsOf(runs, 0), false, false, false, false, false, chord));
    EXPECT_EQ(chord, (Chord{96, 100, 144, 100}));
    EXPECT_EQ(p.startSegment, 1);
    EXPECT_EQ(p.endSegment, 0);
    EXPECT_EQ(p.centreSegment, 0);
    EXPECT_EQ(p.centrePermille, 500);
}

TEST(LineChordTest, MeasuringALabel)
{
    FixedTextStyle style;
    style.height = 7;
    struct Case {
        const char* what;
        int32_t kind;
        bool alongLine;
        const char16_t* text;
        int32_t length, width, height;
    } cases[] = {
        {"a shield", MapLabelLayout::kKindShield, true, u"A1", 30, 30, 30},
        {"a text not known yet", 9, true, nullptr, 48, 48, 7},
        {"a known text", 9, true, u"Elm", 18, 18, 7},
        {"a text narrower than 10", 9, true, u"A", 10, 10, 7},
        {"a straight label", 9, false, u"Elm", 4, 18, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LabelMeasure m = MeasureLabel(c.kind, c.alongLine, style, c.text);
        EXPECT_EQ((std::array<int32_t, 3>{m.length, m.width, m.height}),
                  (std::array<int32_t, 3>{c.length, c.width, c.height}));
    }
}

// Placement over the fixture's 240 x 320 view; texts are 6 pixels a unit and 10 high, so a label
// not yet read measures 48 x 10.
class LineLabelTest : public LabelLayoutTest {
protected:
    static constexpr int32_t kRoad = 9;

    void Place(const Points& points, int32_t id, bool alongLine = true, int32_t kind = kRoad)
    {
        layout->PlaceLabelAlongLine(nullptr, points.data(), static_cast<int32_t>(points.size()),
                                    MapLabelKey{id, 1, 0}, kExtent, kind, 2, alongLine);
    }
    // The frame resolved and the next one begun.
    void NextFrame()
    {
        layout->ResolveLabels(view);
        layout->BeginFrame();
    }
};

TEST_F(LineLabelTest, ANewLabelAtTheMiddleOfTheLongestRun)
{
    layout->BeginFrame();
    // Leaves the view at the top (a run of 40), then crosses it lower down (200).
    Place({{60, 40}, {60, -40}, {20, -40}, {20, 100}, {220, 100}}, 7);
    const MapLabel* label = Find(7, 1);
    ASSERT_NE(label, nullptr);
    // 150 pixels from the run's start: 100 down, then 50 along y = 100, up to rounding.
    EXPECT_EQ(label->box, (std::array<int32_t, 4>{47, 100, 95, 100}));
    EXPECT_EQ(label->anchor, (std::array<int32_t, 2>{71, 100}));
    EXPECT_EQ(label->priority, kRoad);
    EXPECT_EQ(label->symbolId, 2);
    EXPECT_EQ(label->alongLine, 1);
    EXPECT_EQ(Text(*label), u"");
    const LabelPosition& p = label->position;
    EXPECT_EQ((std::array<int32_t, 6>{p.startSegment, p.startPermille, p.centreSegment, p.centrePermille,
                                      p.endSegment, p.endPermille}),
              (std::array<int32_t, 6>{2, 285, 3, 255, 4, 0}));
    EXPECT_EQ(p.extent, kExtent);
    EXPECT_EQ(p.state, 1);
    EXPECT_EQ(p.runLength, 300);
    // A new label keeps 3 more pixels free on each side: 16 high, not 10.
    EXPECT_EQ(label->quad[0].y, 92);
    EXPECT_EQ(label->quad[1].y, 108);
}

TEST_F(LineLabelTest, WhatPlacesNothing)
{
    struct Case {
        const char* what;
        Points points;
        int32_t id, kind;
    } cases[] = {
        {"no feature", {{20, 100}, {220, 100}}, -1, kRoad},
        {"no points", {}, 7, kRoad},
        {"outside the view", {{300, 100}, {500, 100}}, 7, kRoad},
        {"a run no longer than the label", {{20, 100}, {68, 100}}, 7, kRoad},
        {"no symbol", {{20, 100}, {220, 100}}, 7, kMissingLabel},
        {"points all in one place", {{50, 50}, {50, 50}, {50, 50}}, 7, kRoad},
        {"a sharp bend at the middle", {{20, 100}, {120, 100}, {120, 0}}, 7, kRoad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        layout->BeginFrame();
        // The symbol is looked up by kind for a straight label only.
        Place(c.points, c.id, c.kind != kMissingLabel, c.kind);
        EXPECT_TRUE(layout->Current().empty());
    }
    layout->BeginFrame();
    // Two pixels longer than the label: one would leave the walk to its end a pixel short.
    Place({{20, 100}, {70, 100}}, 7);
    EXPECT_NE(Find(7, 1), nullptr);
    layout->BeginFrame();
    layout->PlaceShieldAlongLine(nullptr, Points{{20, 100}, {220, 100}}.data(), 2, {7, 1, 0}, kExtent,
                                 kMissingShield);
    EXPECT_TRUE(layout->Current().empty());
}

TEST_F(LineLabelTest, ShieldsAndStraightLabelsStandUprightAtTheLine)
{
    layout->BeginFrame();
    layout->PlaceShieldAlongLine(nullptr, Points{{20, 100}, {220, 100}}.data(), 2, {7, 1, 0}, kExtent, 3);
    const MapLabel* shield = Find(7, 1);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->priority, MapLabelLayout::kKindShield);
    EXPECT_EQ(shield->symbolId, 3);
    EXPECT_EQ(shield->alongLine, 1);
    // 30 square, right of the chord's middle with its bottom 3 above it (plus 6 for a new one).
    EXPECT_EQ(shield->box, (std::array<int32_t, 4>{120, 61, 150, 100}));

    layout->BeginFrame();
    Place({{20, 200}, {220, 200}}, 8, false, 12);
    const MapLabel* straight = Find(8, 1);
    ASSERT_NE(straight, nullptr);
    EXPECT_EQ(straight->alongLine, 0);
    // It needs 4 pixels of line: the chord is 4 long at the middle.
    EXPECT_EQ(straight->anchor, (std::array<int32_t, 2>{120, 200}));
    EXPECT_EQ(straight->box, (std::array<int32_t, 4>{120, 181, 168, 200}));
}

// The shield's box is no chord: measured as one, its diagonal would shear the quad off the box,
// so a name on the shield's top corner stayed and one beside it went.
TEST_F(LineLabelTest, AShieldAlongALineCollidesWithItsUprightBoxInTheResolve)
{
    view.names[{7, 1}] = "A1";
    layout->BeginFrame();
    layout->PlaceShieldAlongLine(nullptr, Points{{20, 100}, {220, 100}}.data(), 2, {7, 1, 0}, kExtent, 3);
    ASSERT_NE(Find(7, 1), nullptr);
    const LabelQuad placed = Find(7, 1)->quad;
    // Weaker names whose boxes fit their texts (13 pixels), resolved before the shield.
    layout->StoreLabel(BoxLabel(1, 1, 9, 3, {121, 62, 134, 70}, u"ab"));  // on the box's top left
    layout->StoreLabel(BoxLabel(2, 1, 9, 3, {152, 77, 165, 83}, u"ab"));  // right of the box
    layout->ResolveLabels(view);
    EXPECT_EQ(StoredKeys(), (KeyList{{2, 1}, {7, 1}}));
    const MapLabel* shield = Find(7, 1);
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(Text(*shield), u"A1");
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(shield->quad[i].x, placed[i].x) << i;
        EXPECT_EQ(shield->quad[i].y, placed[i].y) << i;
    }
    EXPECT_EQ(shield->box, (std::array<int32_t, 4>{120, 61, 150, 100}));

    // A new one on a run too short for its 30 pixels and 20 more still goes.
    layout->BeginFrame();
    layout->PlaceShieldAlongLine(nullptr, Points{{20, 200}, {68, 200}}.data(), 2, {8, 1, 0}, kExtent, 3);
    ASSERT_NE(Find(8, 1), nullptr);
    layout->ResolveLabels(view);
    EXPECT_EQ(Find(8, 1), nullptr);
}

TEST_F(LineLabelTest, TextReadsLeftToRightAndTheNextFrameKeepsIt)
{
    view.names[{7, 1}] = "Elm Road";
    layout->BeginFrame();
    Place({{220, 100}, {20, 100}}, 7);
    const MapLabel* first = Find(7, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->box, (std::array<int32_t, 4>{96, 100, 144, 100}));
    EXPECT_EQ(first->position.startSegment, 1);  // stored reversed
    EXPECT_EQ(first->position.endSegment, 0);

    NextFrame();
    Place({{220, 100}, {20, 100}}, 7);
    const MapLabel* kept = Find(7, 1);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->position.state, 3);
    EXPECT_EQ(layout->LabelState({7, 1, 0}), 3);
    EXPECT_EQ(kept->box, (std::array<int32_t, 4>{96, 100, 144, 100}));
    EXPECT_EQ(Text(*kept), u"Elm Road");
    EXPECT_EQ(kept->position.startSegment, 1);
    // A kept label has its own height, 10.
    EXPECT_EQ(kept->quad[0].y, 95);

    // Drawn with the along-line symbol along its chord.
    layout->DrawLabels(view);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].style, &labelStyles[MapLabelLayout::kAlongLineSymbol]);
    EXPECT_EQ(drawn[0].drawer, labelStyles[MapLabelLayout::kAlongLineSymbol].painterType);
    EXPECT_EQ(drawn[0].box, (std::array<int32_t, 4>{96, 100, 144, 100}));
    EXPECT_EQ((std::array<int32_t, 2>{drawn[0].x, drawn[0].y}), (std::array<int32_t, 2>{120, 100}));
    EXPECT_EQ(drawn[0].text, u"Elm Road");
}

// Drawn down to the left: the first frame turns it to read upward; steeper in the next frame,
// it keeps that, where a new label would read downward.
TEST_F(LineLabelTest, ANearVerticalLineKeepsItsReadingDirection)
{
    layout->BeginFrame();
    Place({{150, 50}, {100, 300}}, 7);
    const MapLabel* first = Find(7, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->box[1], first->box[3]);

    NextFrame();
    Place({{105, 50}, {100, 300}}, 7);
    Place({{205, 50}, {200, 300}}, 8);
    const MapLabel* kept = Find(7, 1);
    const MapLabel* fresh = Find(8, 1);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(kept->position.state, 3);
    EXPECT_GT(kept->box[1], kept->box[3]);
    EXPECT_LT(fresh->box[1], fresh->box[3]);
}

// Five points 100 and 200 apart along y = 100; the next frame is scrolled 300 to the left.
TEST_F(LineLabelTest, ALabelLeavingItsRunComesBack20PixelsBeforeTheNextRunsEnd)
{
    layout->BeginFrame();
    Place({{20, 100}, {120, 100}, {220, 100}, {420, 100}, {620, 100}}, 7);
    const MapLabel* first = Find(7, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->box, (std::array<int32_t, 4>{106, 100, 154, 100}));
    EXPECT_EQ(first->position.centreSegment, 1);
    EXPECT_EQ(first->position.centrePermille, 100);

    NextFrame();
    Place({{-280, 100}, {-180, 100}, {-80, 100}, {120, 100}, {320, 100}}, 7);
    const MapLabel* moved = Find(7, 1);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->position.state, 3);
    EXPECT_EQ(moved->position.centreSegment, 3);
    EXPECT_EQ(moved->position.centrePermille, 500);
    // Centred 20 pixels before the screen's edge, it hangs 4 over it.
    EXPECT_EQ(moved->box, (std::array<int32_t, 4>{196, 100, 244, 100}));
    EXPECT_EQ(moved->anchor[0], 220);
}

TEST_F(LineLabelTest, AKeptLabelOnAShortRunStaysANewOneIsDropped)
{
    // "Abcdefgh" is 48 + 1 pixels: a new label needs a run of 69.
    view.names[{7, 1}] = "Abcdefgh";
    layout->BeginFrame();
    Place({{20, 100}, {80, 100}}, 7);
    ASSERT_NE(Find(7, 1), nullptr);
    layout->ResolveLabels(view);
    EXPECT_EQ(Find(7, 1), nullptr);

    layout->BeginFrame();
    Place({{20, 100}, {120, 100}}, 7);
    NextFrame();
    // Scrolled so that only 60 pixels remain: kept, hanging over the edge, it stays through the
    // resolve pass.
    Place({{-40, 100}, {60, 100}}, 7);
    const MapLabel* kept = Find(7, 1);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->position.state, 3);
    EXPECT_EQ(kept->position.runLength, 60);
    EXPECT_EQ(kept->box, (std::array<int32_t, 4>{-14, 100, 34, 100}));
    layout->ResolveLabels(view);
    ASSERT_NE(Find(7, 1), nullptr);
    EXPECT_EQ(Text(*Find(7, 1)), u"Abcdefgh");
}

// A stronger box 6 pixels below the road: a kept label (10 high) still fits, a new one (16) not.
TEST_F(LineLabelTest, ANewLabelNeedsSixPixelsMoreRoom)
{
    const Points road = {{20, 100}, {220, 100}};
    layout->BeginFrame();
    layout->StoreLabel(BoxLabel(50, 1, 1, 1, {60, 106, 160, 130}, u"box"));
    Place(road, 7);
    EXPECT_EQ(Find(7, 1), nullptr);

    layout->BeginFrame();
    Place(road, 7);
    NextFrame();
    layout->StoreLabel(BoxLabel(50, 1, 1, 1, {60, 106, 160, 130}, u"box"));
    Place(road, 7);
    ASSERT_NE(Find(7, 1), nullptr);
    EXPECT_EQ(Find(7, 1)->position.state, 3);
}

// Weaker labels under the chord give way; the first one's record carries the line label.
TEST_F(LineLabelTest, ALineLabelDisplacesWeakerOnes)
{
    layout->BeginFrame();
    layout->StoreLabel(BoxLabel(50, 1, 14, 3, {90, 90, 110, 110}, u"a"));
    layout->StoreLabel(BoxLabel(51, 1, 14, 3, {130, 95, 150, 99}, u"b"));
    layout->StoreLabel(BoxLabel(52, 1, 14, 3, {130, 150, 150, 160}, u"c"));
    const MapLabel* first = Find(50, 1);
    Place({{20, 100}, {220, 100}}, 7);
    EXPECT_EQ(Find(7, 1), first);
    EXPECT_EQ(StoredKeys(), (KeyList{{7, 1}, {52, 1}}));
    EXPECT_EQ(Text(*Find(7, 1)), u"");

    // Nor may it displace what is stronger.
    layout->BeginFrame();
    layout->StoreLabel(BoxLabel(50, 1, 8, 3, {90, 90, 110, 110}, u"a"));
    Place({{20, 100}, {220, 100}}, 7);
    EXPECT_EQ(StoredKeys(), (KeyList{{50, 1}}));
}

TEST_F(LineLabelTest, OnePartOfAFeaturePlacedKeepsTheOthersOut)
{
    layout->BeginFrame();
    Place({{20, 100}, {220, 100}}, 7);
    Place({{20, 250}, {220, 250}}, 7);
    ASSERT_EQ(layout->Current().size(), 1u);
    EXPECT_EQ(Find(7, 1)->anchor[1], 100);

    // Its old centre now on a stub of 4 pixels: re-placed on the same geometry (state 2), at the
    // middle of the run and read downward.
    NextFrame();
    Place({{118, 300}, {122, 300}, {122, 100}}, 7);
    ASSERT_NE(Find(7, 1), nullptr);
    EXPECT_EQ(Find(7, 1)->position.state, 2);
    EXPECT_EQ(Find(7, 1)->box, (std::array<int32_t, 4>{122, 178, 122, 226}));

    // On other geometry it is new.
    NextFrame();
    layout->PlaceLabelAlongLine(nullptr, Points{{20, 200}, {220, 200}}.data(), 2, {7, 1, 0},
                                {3, 4, 6}, kRoad, 2, true);
    ASSERT_NE(Find(7, 1), nullptr);
    EXPECT_EQ(Find(7, 1)->position.state, 1);
    EXPECT_EQ(Find(7, 1)->anchor, (std::array<int32_t, 2>{120, 200}));
}

TEST_F(LineLabelTest, TiltedViewPlacesOnTheProjectedLine)
{
    projection.Setup(0, 0, kWidth, kHeight, 0.5f, 0, 0, -1);
    painters.perspective = 1;
    layout->BeginFrame();
    layout->UpdateViewRect(nullptr);
    const std::array<int32_t, 4> ground = layout->ViewRect();
    const std::array<int32_t, 4> clip = layout->ClipRect();
    // A road across the whole ground that the screen shows at row 250.
    int32_t x = 0, y = 0;
    projection.Unproject(kWidth / 2, 250, &x, &y);
    ASSERT_NE(y, 250);
    Place({{ground[0] - 50, y}, {ground[2] + 50, y}}, 7);
    const MapLabel* label = Find(7, 1);
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->anchor[1], 250, 1);
    EXPECT_NEAR(label->anchor[0], (clip[0] + clip[2]) / 2, 2);
    EXPECT_EQ(label->box[1], label->box[3]);
    EXPECT_EQ(label->box[2] - label->box[0], 48);
    EXPECT_GE(label->box[0], clip[0]);
    EXPECT_LE(label->box[2], clip[2]);
    EXPECT_EQ(label->position.startSegment, 0);
    EXPECT_GT(label->position.startPermille, 0);

    // Beyond the ground's far edge nothing shows; nor does a line of one point at its corner.
    Place({{ground[0], ground[1] - 100}, {ground[2], ground[1] - 100}}, 8);
    Place({{ground[2], ground[3]}, {ground[2], ground[3]}, {ground[2], ground[3]}}, 9);
    EXPECT_EQ(layout->Current().size(), 1u);
}

}  // namespace
}  // namespace labeltest
