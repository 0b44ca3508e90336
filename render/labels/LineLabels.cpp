#include "LineLabels.h"

#include "GroundProjection.h"
#include "MapCanvas.h"
#include "MapSymbolSet.h"
#include "RenderArithmetic.h"
#include "SegmentGeometry.h"
#include "cvnSkinStyles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Rounded down; below 2^31 per axis the sum of squares fits 63 bits.
int64_t FloorLength(int64_t dx, int64_t dy)
{
    if (std::llabs(dx) >= (int64_t{1} << 31) || std::llabs(dy) >= (int64_t{1} << 31))
        return static_cast<int64_t>(
            std::floor(std::hypot(static_cast<double>(dx), static_cast<double>(dy))));
    return IntSqrtFloor64(static_cast<uint64_t>(dx * dx) + static_cast<uint64_t>(dy * dy));
}

}  // namespace

int32_t LabelLineLength(int64_t dx, int64_t dy)
{
    return static_cast<int32_t>(
        std::min<int64_t>(FloorLength(dx, dy), std::numeric_limits<int32_t>::max()));
}

namespace LineLabels {
namespace {

constexpr int32_t kPermille = 1000;
// A point this close to a screen edge lies on it.
constexpr int32_t kEdgeSlack = 2;
// Bends: the spread of the line's vertices across the chord, as a part of the chord's length.
constexpr double kMaxBend = 0.2;
// Steeper than this (dy / dx) a label keeps the reading direction it had.
constexpr int32_t kSteepSlope = 10;
constexpr int32_t kShieldSize = 30;
constexpr int32_t kMinTextWidth = 10;
// A straight label needs only this much of the line.
constexpr int32_t kStraightLength = 4;
constexpr char16_t kStandInText[] = u"MMMMMMMM";
// A kept label that left its run is put back this far inside a neighbouring run, which must
// hold half the label and this much more.
constexpr int32_t kReplaceMargin = 20;

int32_t Saturate(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t Saturate(__int128 v)
{
    constexpr __int128 lo = std::numeric_limits<int32_t>::min();
    constexpr __int128 hi = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v < lo ? lo : v > hi ? hi : v);
}

struct Pos {
    int32_t segment, permille;
    auto operator<=>(const Pos&) const = default;
};

Pos Start(const LabelPosition& p) { return {p.startSegment, p.startPermille}; }
Pos Centre(const LabelPosition& p) { return {p.centreSegment, p.centrePermille}; }
Pos End(const LabelPosition& p) { return {p.endSegment, p.endPermille}; }
Pos Start(const LabelRun& r) { return {r.startSegment, r.startPermille}; }
Pos End(const LabelRun& r) { return {r.endSegment, r.endPermille}; }

void SetCentre(LabelPosition& p, int32_t segment, int32_t permille)
{
    p.centreSegment = segment;
    p.centrePermille = permille;
}

bool Inside(const std::array<int32_t, 4>& r, const LabelPoint& p)
{
    return r[0] <= p.x && p.x <= r[2] && r[1] <= p.y && p.y <= r[3];
}

int32_t EdgeOf(const LabelPoint& p, const std::array<int32_t, 4>& clip)
{
    if (std::llabs(int64_t(p.x) - clip[0]) < kEdgeSlack)
        return kEdgeLeft;
    if (std::llabs(int64_t(p.y) - clip[1]) < kEdgeSlack)
        return kEdgeTop;
    if (std::llabs(int64_t(p.x) - clip[2]) < kEdgeSlack)
        return kEdgeRight;
    if (std::llabs(int64_t(p.y) - clip[3]) < kEdgeSlack)
        return kEdgeBottom;
    return kEdgeNone;
}

// How far along a-b the point p lies, in thousandths, measured on the segment's longer axis. A
// segment of length 0 has no such measure: 0.
int32_t PermilleOf(const LabelPoint& a, const LabelPoint& b, const LabelPoint& p)
{
    const int64_t dx = int64_t(b.x) - a.x;
    const int64_t dy = int64_t(b.y) - a.y;
    const bool useY = std::llabs(dy) >= std::llabs(dx);
    const int64_t span = useY ? dy : dx;
    if (span == 0)
        return 0;
    const int64_t part = useY ? int64_t(p.y) - a.y : int64_t(p.x) - a.x;
    return static_cast<int32_t>(std::min<int64_t>(std::llabs(part * kPermille / span), kPermille));
}

// Screen pixels of a flat point, and whether the screen shows it.
bool ToScreen(const LabelPoint& p, const LineView& view, LabelPoint& out)
{
    if (view.projection == nullptr) {
        out = p;
        return Inside(view.viewRect, p);
    }
    view.projection->Project(p.x, p.y, &out.x, &out.y);
    return Inside(view.clipRect, out);
}

// start + (end - start) x permille / 1000 of a stored segment.
LabelPoint Along(const LabelSegment& s, int32_t permille)
{
    return {Saturate(s.x0 + (int64_t(s.x1) - s.x0) * permille / kPermille),
            Saturate(s.y0 + (int64_t(s.y1) - s.y0) * permille / kPermille)};
}

// The point at a position of the run. A forward position at the start of a segment takes the
// previous segment's end, which is also where a run that ends inside the view stops.
LabelPoint PointAt(const Pos& p, const RunSegments& segments, bool forward)
{
    const LabelSegment* seg = segments.At(p.segment);
    if (p.permille == 0 && (forward || seg == nullptr)) {
        if (const LabelSegment* previous = segments.At(p.segment - 1))
            return {previous->x1, previous->y1};
    }
    if (seg != nullptr)
        return Along(*seg, p.permille);
    if (segments.count == 0)
        return {};
    const LabelSegment& first = segments.first[0];
    const LabelSegment& last = segments.first[segments.count - 1];
    return p.segment < first.segment ? LabelPoint{first.x0, first.y0}
                                     : LabelPoint{last.x1, last.y1};
}

int32_t SegmentLength(const RunSegments& segments, int32_t segment)
{
    const LabelSegment* s = segments.At(segment);
    return s != nullptr ? s->length : 0;
}

}  // namespace

const LabelSegment* RunSegments::At(int32_t segment) const
{
    if (first == nullptr || count <= 0)
        return nullptr;
    const int64_t i = int64_t(segment) - first[0].segment;
    return i >= 0 && i < count ? &first[i] : nullptr;
}

RunSegments SegmentsOf(const LineRuns& runs, int32_t run)
{
    if (run < 0 || run >= runs.runCount)
        return {};
    const int32_t first = runs.runs[size_t(run)].firstSegment;
    const int32_t next = run + 1 < runs.runCount ? runs.runs[size_t(run) + 1].firstSegment
                                                 : runs.segmentCount;
    return {&runs.segments[size_t(first)], next - first};
}

void BuildRuns(const LabelPoint* points, int32_t count, const std::array<int32_t, 3>& extent,
               const LineView& view, LineRuns& out)
{
    out.segmentCount = 0;
    out.runCount = 0;
    if (points == nullptr || count < 2)
        return;
    const std::array<int32_t, 4>& vr = view.viewRect;
    const std::array<int32_t, 4>& cr = view.clipRect;
    bool carry = false;
    bool open = false;
    LabelPoint carried{};  // the previous segment's screen end
    LabelRun* run = nullptr;
    for (int32_t k = 0; k < count - 1 && out.segmentCount < kMaxSegments; ++k) {
        const LabelPoint a = points[k];
        const LabelPoint b = points[k + 1];
        const bool startCarried = carry;
        carry = false;
        // A visible previous end makes this start visible, so a run is never open here; should
        // one be, it ends where the last segment did.
        auto skip = [&] {
            if (open) {
                run->endEdge = kEdgeNone;
                run->endSegment = k;
                run->endPermille = 0;
                open = false;
            }
        };
        if (std::max(a.x, b.x) < vr[0] || std::min(a.x, b.x) > vr[2] ||
            std::max(a.y, b.y) < vr[1] || std::min(a.y, b.y) > vr[3]) {
            skip();
            continue;
        }
        bool startVisible = startCarried || Inside(vr, a);
        bool endVisible = Inside(vr, b);
        LabelPoint s = a, e = b;
        if (!(startVisible && endVisible) &&
            ClipSegmentToRect(a.x, a.y, b.x, b.y, vr[0], vr[2], vr[1], vr[3], &s.x, &s.y, &e.x,
                              &e.y) == 0) {
            skip();
            continue;
        }
        LabelPoint ss{}, se{};
        if (startCarried)
            ss = carried;
        else
            startVisible = ToScreen(s, view, ss) && startVisible;
        endVisible = ToScreen(e, view, se) && endVisible;
        if (!startVisible || !endVisible) {
            LabelPoint cs{}, ce{};
            if (ClipSegmentToRect(ss.x, ss.y, se.x, se.y, cr[0], cr[2], cr[1], cr[3], &cs.x, &cs.y,
                                  &ce.x, &ce.y) == 0) {
                skip();
                continue;
            }
            ss = cs;
            se = ce;
            if (view.projection != nullptr) {
                if (!startVisible)
                    view.projection->Unproject(ss.x, ss.y, &s.x, &s.y);
                if (!endVisible)
                    view.projection->Unproject(se.x, se.y, &e.x, &e.y);
            }
        }

        const bool opened = !open;
        if (opened) {
            run = &out.runs[size_t(out.runCount++)];
            *run = LabelRun();
            run->extent = extent;
            run->startEdge = startVisible ? kEdgeNone : EdgeOf(ss, cr);
            run->startSegment = k;
            run->startPermille = startVisible ? 0 : PermilleOf(a, b, s);
            run->firstSegment = out.segmentCount;
            open = true;
        }
        carry = endVisible;
        carried = se;
        const bool closed = !(carry && k != count - 2 && out.segmentCount < kMaxSegments - 1);
        if (closed) {
            run->endEdge = endVisible ? kEdgeNone : EdgeOf(se, cr);
            run->endSegment = endVisible ? k + 1 : k;
            run->endPermille = endVisible ? 0 : PermilleOf(a, b, e);
            open = false;
        }

        LabelSegment& seg = out.segments[size_t(out.segmentCount++)];
        seg = {k, ss.x, ss.y, se.x, se.y,
               LabelLineLength(int64_t(se.x) - ss.x, int64_t(se.y) - ss.y)};
        run->length = Saturate(int64_t(run->length) + seg.length);

        // Per-mille values count from the whole segment's ends: extend a clipped one back.
        const int64_t sp = opened ? run->startPermille : 0;
        const int64_t ep = closed && !endVisible ? kPermille - run->endPermille : 0;
        const int64_t rest = kPermille - sp - ep;
        if (sp + ep > 0 && rest > 0) {
            const int64_t dx = int64_t(se.x) - ss.x;
            const int64_t dy = int64_t(se.y) - ss.y;
            seg.length = Saturate(int64_t(seg.length) * kPermille / rest);
            seg.x0 = Saturate(ss.x - dx * sp / rest);
            seg.y0 = Saturate(ss.y - dy * sp / rest);
            seg.x1 = Saturate(se.x + dx * ep / rest);
            seg.y1 = Saturate(se.y + dy * ep / rest);
        }
    }
}

FoundRun FindRun(const LineRuns& runs, const LabelPosition& old, int32_t a, int32_t b)
{
    FoundRun found;
    int32_t best = 0;
    const Pos centre = Centre(old);
    for (int32_t i = 0; i < runs.runCount; ++i) {
        const LabelRun& r = runs.runs[size_t(i)];
        if (Start(r) < centre && centre < End(r) && r.length >= a)
            return {kRunHoldsCentre, i};
        if (r.length <= best)
            continue;
        if (centre < Start(r)) {
            // The old place lies before this run: only a run reaching further than the old one
            // takes the label, near its end.
            if (!(End(old) < End(r)) || r.length < b)
                break;
            found = {kRunAfterCentre, i};
            best = r.length;
        } else if (centre > End(r) && Start(old) > Start(r) && r.length >= b) {
            found = {kRunBeforeCentre, i};
            best = r.length;
        }
    }
    return found;
}

int32_t WalkForward(LabelPosition& p, int32_t d, const RunSegments& segments)
{
    const int32_t last = p.endPermille > 0 ? p.endSegment : p.endSegment - 1;
    int64_t sum = 0;
    for (int32_t i = p.centreSegment; i <= last; ++i) {
        const int64_t length = SegmentLength(segments, i);
        sum += i == p.centreSegment ? length * (kPermille - p.centrePermille) / kPermille : length;
        if (sum >= d) {
            if (sum == d || length == 0)
                SetCentre(p, i + 1, 0);
            else
                SetCentre(p, i, Saturate(kPermille + (d - sum) * kPermille / length));
            return d;
        }
    }
    SetCentre(p, last + 1, 0);
    return Saturate(sum);
}

int32_t WalkBackward(LabelPosition& p, int32_t d, const RunSegments& segments)
{
    int64_t sum = 0;
    for (int32_t i = p.centreSegment; i >= p.startSegment; --i) {
        const int64_t length = SegmentLength(segments, i);
        sum += i == p.centreSegment ? length * p.centrePermille / kPermille : length;
        if (sum >= d) {
            if (sum == d || length == 0)
                SetCentre(p, i, 0);
            else
                SetCentre(p, i, Saturate((sum - d) * kPermille / length));
            return d;
        }
    }
    SetCentre(p, p.startSegment, 0);
    return Saturate(sum);
}

bool PlaceChord(LabelPoint s, LabelPoint e, LabelPoint c, int32_t length, int32_t offset,
                Chord& chord)
{
    const int64_t dx = int64_t(e.x) - s.x;
    const int64_t dy = int64_t(e.y) - s.y;
    if (dx == 0 && dy == 0)
        return false;
    const __int128 square = __int128(dx) * dx + __int128(dy) * dy;
    const __int128 dot = __int128(dx) * (int64_t(c.x) - s.x) + __int128(dy) * (int64_t(c.y) - s.y);
    // The centre's projection onto the chord, t in 16.16 fixed point.
    const __int128 t = dot * 65536 / square;
    const int64_t len = FloorLength(dx, dy);  // at least 1: the ends differ
    __int128 mx = s.x + __int128(dx) * t / 65536;
    __int128 my = s.y + __int128(dy) * t / 65536;
    mx += __int128(offset) * dy / len;
    my -= __int128(offset) * dx / len;
    __int128 hx = dx, hy = dy;
    if (len != length) {
        hx = __int128(dx) * length / len;
        hy = __int128(dy) * length / len;
    }
    hx /= 2;
    hy /= 2;
    chord = {Saturate(mx - hx), Saturate(my - hy), Saturate(mx + hx), Saturate(my + hy)};
    return true;
}

bool ChooseReadingDirection(const Chord& chord, bool keepDirection, bool reversed)
{
    const int64_t dx = int64_t(chord[2]) - chord[0];
    const int64_t dy = int64_t(chord[3]) - chord[1];
    if (dx == 0)
        return keepDirection ? reversed : dy < 0;
    const int64_t slope = dy / dx;
    if (std::llabs(slope) > kSteepSlope)
        return keepDirection ? reversed : slope > 0;
    return dx < 0;
}

bool FitLabel(LabelPosition& p, int32_t length, const RunSegments& segments, bool startAtEdge,
              bool endAtEdge, bool allowOverhang, bool keepDirection, bool reversed, Chord& chord)
{
    const int32_t half = length / 2;
    LabelPosition back = p;
    LabelPosition forward = p;
    const int32_t g = WalkBackward(back, half, segments);
    const int32_t l = WalkForward(forward, half, segments);
    if (g < half) {
        if (!((allowOverhang && startAtEdge) || g == 0))
            return false;
        allowOverhang = false;
    }
    if (l == 0)
        return false;
    if (l < half && !(allowOverhang && endAtEdge))
        return false;

    const Pos backPos = Centre(back);
    const Pos forwardPos = Centre(forward);
    const LabelPoint s = PointAt(backPos, segments, false);
    const LabelPoint e = PointAt(forwardPos, segments, true);
    const LabelPoint c = PointAt(Centre(p), segments, false);

    // A short side is made up by reaching on beyond the run along the chord.
    LabelPoint se = s, ee = e;
    const int64_t walked = int64_t(g) + l;  // l > 0
    if (g < half) {
        se.x = Saturate(e.x + (int64_t(s.x) - e.x) * length / walked);
        se.y = Saturate(e.y + (int64_t(s.y) - e.y) * length / walked);
    } else if (l < half) {
        ee.x = Saturate(s.x + (int64_t(e.x) - s.x) * length / walked);
        ee.y = Saturate(s.y + (int64_t(e.y) - s.y) * length / walked);
    }

    // Without a vertex between the ends the line is straight there. (Measured from hi = -len,
    // no vertex would read as a bend of the whole chord.)
    int32_t offset = 0;
    const int32_t vertices =
        forwardPos.segment - backPos.segment - (forwardPos.permille == 0 ? 1 : 0);
    if (vertices > 0) {
        const int32_t len = LabelLineLength(int64_t(e.x) - s.x, int64_t(e.y) - s.y);
        // Ends that meet (a loop) leave no chord to measure the bend against.
        if (len == 0)
            return false;
        const double nx = -(double(e.y) - s.y) / len;
        const double ny = (double(e.x) - s.x) / len;
        double lo = 0, hi = -double(len);
        for (int32_t j = 0; j < vertices; ++j) {
            const LabelSegment* v = segments.At(backPos.segment + j);
            if (v == nullptr)
                continue;
            const double deviation = (double(v->x1) - s.x) * nx + (double(v->y1) - s.y) * ny;
            lo = std::min(lo, deviation);
            hi = std::max(hi, deviation);
        }
        if (std::fabs(hi - lo) / len > kMaxBend)
            return false;
        offset = static_cast<int32_t>(-(hi + lo) / 2);
    }

    Chord placed{};
    if (!PlaceChord(se, ee, c, length, offset, placed))
        return false;
    if (placed[0] == placed[2] && placed[1] == placed[3])
        return false;
    if (ChooseReadingDirection(placed, keepDirection, reversed)) {
        std::swap(p.startSegment, p.endSegment);
        std::swap(p.startPermille, p.endPermille);
        chord = {placed[2], placed[3], placed[0], placed[1]};
    } else {
        chord = placed;
    }
    return true;
}

LabelMeasure MeasureLabel(int32_t kind, bool alongLine, const cvnSkin::TextStyle& symbol,
                          const char16_t* text)
{
    if (kind == MapLabelLayout::kKindShield)
        return {kShieldSize, kShieldSize, kShieldSize};
    const char16_t* measured = text != nullptr ? text : kStandInText;
    LabelMeasure m;
    m.width = std::max<int32_t>(symbol.GetTextWidth(measured), kMinTextWidth);
    m.height = symbol.GetTextHeight();
    m.length = alongLine ? m.width : kStraightLength;
    return m;
}

}  // namespace LineLabels

const MapLabel* MapLabelLayout::PlaceLineLabel(const char16_t* text, int32_t w, int32_t h,
                                               bool alongLine, const std::array<int32_t, 4>& chord,
                                               const MapLabelKey& key, int32_t kind,
                                               int32_t symbolId, int32_t state,
                                               const LabelPosition& position)
{
    LabelQuad quad;
    std::array<int32_t, 4> box;
    MakeLabelBox(chord[0], chord[1], chord[2], chord[3], w, h, !alongLine || kind == kKindShield,
                 quad, box);
    Reservation r = Reserve(quad, key.id, key.subKey, kind, state);
    if (r.blocked)
        return nullptr;
    std::unique_ptr<MapLabel> label = Record(std::move(r.reuse));
    if (!label)
        return nullptr;
    label->position = position;
    label->position.state = state;
    label->priority = kind;
    label->key = key;
    CopyLabelText(text, label->text);
    label->anchor = {static_cast<int32_t>((int64_t(chord[0]) + chord[2]) / 2),
                     static_cast<int32_t>((int64_t(chord[1]) + chord[3]) / 2)};
    label->box = box;
    label->symbolId = symbolId;
    label->alongLine = alongLine ? 1 : 0;
    label->quad = quad;
    const MapLabel* stored = label.get();
    StoreLabel(std::move(label));
    const auto it = Current().find(key);
    return it != Current().end() && it->second.get() == stored ? stored : nullptr;
}

void MapLabelLayout::PlaceLabelAlongLine(MapCanvas* canvas, const LabelPoint* points, int32_t count,
                                         const MapLabelKey& key,
                                         const std::array<int32_t, 3>& extent, int32_t kind,
                                         int32_t symbolId, bool alongLine)
{
    using namespace LineLabels;
    if (key.id == -1 || count < 1 || points == nullptr || m_symbols == nullptr)
        return;
    const auto* symbol = dynamic_cast<const cvnSkin::TextStyle*>(
        kind == kKindShield ? m_symbols->GetShieldSymbol(symbolId)
        : alongLine         ? m_symbols->GetLabelSymbol(kAlongLineSymbol)
                            : m_symbols->GetLabelSymbol(kind));
    if (symbol == nullptr)
        return;
    if (m_viewRect == std::array<int32_t, 4>{})
        UpdateViewRect(canvas);

    LineRuns runs;
    BuildRuns(points, count, extent,
              LineView{m_viewRect, m_clipRect, Perspective() ? m_projection : nullptr}, runs);
    if (runs.runCount == 0)
        return;

    const MapLabel* prev = nullptr;
    const bool same = PreviousLabelOnGeometry(key, extent, &prev);
    const char16_t* prevText = same && prev != nullptr && prev->text[0] != 0 ? prev->text : nullptr;
    const LabelMeasure m = MeasureLabel(kind, alongLine, *symbol, prevText);
    if (m.length < 1 || m.width < 1 || m.height < 1)
        return;

    Chord chord{};
    if (same) {
        LabelPosition old = prev->position;
        const bool reversed =
            Pos{old.endSegment, old.endPermille} < Pos{old.startSegment, old.startPermille};
        if (reversed) {
            std::swap(old.startSegment, old.endSegment);
            std::swap(old.startPermille, old.endPermille);
        }
        const FoundRun found =
            FindRun(runs, old, m.length / 2 + 1, m.length / 2 + 1 + kReplaceMargin);
        if (found.runCase != kNoRun) {
            const LabelRun& r = runs.runs[size_t(found.run)];
            const RunSegments segments = SegmentsOf(runs, found.run);
            LabelPosition p;
            p.startSegment = r.startSegment;
            p.startPermille = r.startPermille;
            p.endSegment = r.endSegment;
            p.endPermille = r.endPermille;
            p.extent = extent;
            p.state = 3;
            p.runLength = r.length;
            if (found.runCase == kRunHoldsCentre) {
                SetCentre(p, old.centreSegment, old.centrePermille);
            } else if (found.runCase == kRunAfterCentre) {
                SetCentre(p, r.endSegment, r.endPermille);
                WalkBackward(p, kReplaceMargin, segments);
            } else {
                SetCentre(p, r.startSegment, r.startPermille);
                WalkForward(p, kReplaceMargin, segments);
            }
            if (FitLabel(p, m.length, segments, r.startEdge != kEdgeNone, r.endEdge != kEdgeNone,
                         true, true, reversed, chord) &&
                PlaceLineLabel(prevText, m.width, m.height, alongLine, chord, key, kind, symbolId, 3,
                               p) != nullptr)
                return;
        }
    }

    if (LabelState(key) != 0)
        return;
    const int32_t state = same ? 2 : 1;
    // A new label keeps 3 more pixels free on each side than one that was there before.
    const int32_t height = state == 1 ? Saturate(int64_t(m.height) + 6) : m.height;
    int32_t longest = 0;
    for (int32_t i = 1; i < runs.runCount; ++i)
        if (runs.runs[size_t(i)].length > runs.runs[size_t(longest)].length)
            longest = i;
    const LabelRun& r = runs.runs[size_t(longest)];
    if (r.length <= m.length)
        return;
    const RunSegments segments = SegmentsOf(runs, longest);
    LabelPosition p;
    p.startSegment = r.startSegment;
    p.startPermille = r.startPermille;
    SetCentre(p, r.startSegment, r.startPermille);
    p.endSegment = r.endSegment;
    p.endPermille = r.endPermille;
    p.extent = extent;
    p.state = state;
    p.runLength = r.length;
    const int32_t middle = Saturate((int64_t(r.length) + 1) / 2);
    if (WalkForward(p, middle, segments) < middle)
        return;
    if (FitLabel(p, m.length, segments, false, false, false, false, false, chord))
        PlaceLineLabel(prevText, m.width, height, alongLine, chord, key, kind, symbolId, state, p);
}
