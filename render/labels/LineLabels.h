// Geometry of labels along lines: the visible stretches (runs) of a polyline on the screen,
// walking along them by pixels, and the straight chord a label's text follows where the line is
// nearly straight. Positions along a polyline are (segment index, per-mille of that segment's
// whole length); they compare by segment, then by per-mille.
#pragma once

#include "MapLabelLayout.h"

#include <array>
#include <cstdint>

class PerspectiveProjection;

// The length of (dx, dy) rounded down, at most the int32 maximum.
int32_t LabelLineLength(int64_t dx, int64_t dy);

namespace LineLabels {

// Segment and run arrays live on the stack; a longer visible polyline is cut after this many.
constexpr int32_t kMaxSegments = 40;

// One visible segment in screen pixels. A clipped segment's ends are extended back to the whole
// segment, so that per-mille values refer to all of it; length is that whole length.
struct LabelSegment {
    int32_t segment = 0;  // index in the polyline
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int32_t length = 0;
};

// Screen edge at a run's clipped end.
enum : int32_t { kEdgeNone = 0, kEdgeLeft = 1, kEdgeTop = 2, kEdgeRight = 3, kEdgeBottom = 4 };

// A maximal stretch of consecutive visible segments. A run ending inside the view ends at
// (last segment + 1, 0).
struct LabelRun {
    std::array<int32_t, 3> extent{};
    int32_t startEdge = 0;
    int32_t endEdge = 0;
    int32_t startSegment = 0, startPermille = 0;
    int32_t endSegment = 0, endPermille = 0;
    int32_t length = 0;        // visible pixels
    int32_t firstSegment = 0;  // its first LabelSegment
};

struct LineRuns {
    std::array<LabelSegment, kMaxSegments> segments{};
    int32_t segmentCount = 0;
    std::array<LabelRun, kMaxSegments> runs{};
    int32_t runCount = 0;
};

// The area line geometry is considered in (unprojected pixels) and the visible screen area; the
// projection only while the view is tilted.
struct LineView {
    std::array<int32_t, 4> viewRect{};  // left, top, right, bottom
    std::array<int32_t, 4> clipRect{};
    const PerspectiveProjection* projection = nullptr;
};

// The segments of one run, looked up by polyline index.
struct RunSegments {
    const LabelSegment* first = nullptr;
    int32_t count = 0;
    const LabelSegment* At(int32_t segment) const;
};

void BuildRuns(const LabelPoint* points, int32_t count, const std::array<int32_t, 3>& extent,
               const LineView& view, LineRuns& out);
RunSegments SegmentsOf(const LineRuns& runs, int32_t run);

// Where a kept label goes on this frame's runs: inside the run that holds its old centre, 20
// pixels before the end of a run that reaches further, or 20 past the start of one behind it.
enum RunCase : int32_t {
    kRunHoldsCentre = 0,
    kRunAfterCentre = 1,
    kRunBeforeCentre = 2,
    kNoRun = 3,
};
struct FoundRun {
    int32_t runCase = kNoRun;
    int32_t run = -1;
};
FoundRun FindRun(const LineRuns& runs, const LabelPosition& old, int32_t a, int32_t b);

// Move the centre by d pixels toward the run's end (start); the result is the distance walked,
// less than d when the run ended first.
int32_t WalkForward(LabelPosition& p, int32_t d, const RunSegments& segments);
int32_t WalkBackward(LabelPosition& p, int32_t d, const RunSegments& segments);

using Chord = std::array<int32_t, 4>;  // x0, y0, x1, y1

// The chord of length L around p's centre, shifted to the middle of the line's bend; fails where
// the line bends by more than 0.2 of the chord. May swap p's run start and end so that the text
// reads left to right (a near-vertical one keeps its previous direction).
bool FitLabel(LabelPosition& p, int32_t length, const RunSegments& segments, bool startAtEdge,
              bool endAtEdge, bool allowOverhang, bool keepDirection, bool reversed, Chord& chord);
bool PlaceChord(LabelPoint s, LabelPoint e, LabelPoint c, int32_t length, int32_t offset,
                Chord& chord);
// True when the chord is to be turned round.
bool ChooseReadingDirection(const Chord& chord, bool keepDirection, bool reversed);

struct LabelMeasure {
    int32_t length = 0;  // along the line
    int32_t width = 0;
    int32_t height = 0;
};
// A text not yet known is measured as "MMMMMMMM"; a shield is 30 square.
LabelMeasure MeasureLabel(int32_t kind, bool alongLine, const cvnSkin::TextStyle& symbol,
                          const char16_t* text);

}  // namespace LineLabels
