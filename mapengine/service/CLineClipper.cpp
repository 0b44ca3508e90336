#include "CLineClipper.h"

#include <cmath>
#include <cstring>

#include "CBlockArena.h"
#include "EngHooks.h"
#include "EngLocks.h"
#include "EngMemory.h"
#include "EngScaleToInt.h"

namespace {

constexpr size_t kPointBytes = CLineClipper::kMaxPoints * sizeof(ScreenPoint);
constexpr size_t kPartBytes = CLineClipper::kMaxPartEntries * sizeof(uint16_t);
constexpr size_t kFlagBytes = CLineClipper::kMaxPoints;
static_assert(2 * kPointBytes + kPartBytes + 2 * kFlagBytes + 4 == CBlockArena::kEngineAreaBytes,
              "the shared work areas fill the engine's work area");

// Outcode bits.
constexpr int kLeft = 8;
constexpr int kRight = 4;
constexpr int kBelow = 2;   // y under the minimum
constexpr int kAbove = 1;   // y over the maximum

// Moving a point onto the box takes at most one step per axis; more means arithmetic gone
// astray on extreme coordinates, and the segment is dropped.
constexpr int kMaxClipSteps = 8;

// The engine's shared set: guarded by lock 9. It lives in the engine's block arena; when the
// arena is set up again (the maps were reopened) its blocks are gone with it.
struct SharedSet {
    ScreenPoint* pointsA = nullptr;
    ScreenPoint* pointsB = nullptr;
    uint16_t* parts = nullptr;
    uint8_t* flagsA = nullptr;
    uint8_t* flagsB = nullptr;
    uint32_t generation = 0;
    const CLineClipper* owner = nullptr;
    bool hookInstalled = false;

    bool Complete() const { return pointsA && pointsB && parts && flagsA && flagsB; }
    bool Current() const { return Complete() && generation == CBlockArena::Engine().Generation(); }
    void Free()
    {
        // Blocks of an arena that was set up again are not ours to free.
        if (generation == CBlockArena::Engine().Generation()) {
            for (void* block : {static_cast<void*>(pointsA), static_cast<void*>(pointsB), static_cast<void*>(parts),
                                static_cast<void*>(flagsA), static_cast<void*>(flagsB)}) {
                if (block != nullptr) {
                    CBlockArena::Engine().Free(block);
                }
            }
        }
        pointsA = pointsB = nullptr;
        parts = nullptr;
        flagsA = flagsB = nullptr;
    }
};

SharedSet g_shared;
bool g_overflow = false;

int Code(ScreenPoint p, const int32_t box[4])
{
    int code = 0;
    if (p.x < box[0]) {
        code |= kLeft;
    } else if (p.x > box[2]) {
        code |= kRight;
    }
    if (p.y < box[1]) {
        code |= kBelow;
    } else if (p.y > box[3]) {
        code |= kAbove;
    }
    return code;
}

// (edge - from) * (otherSpan) / (span), in doubles, truncated toward zero.
int64_t Along(int64_t edgeMinusFrom, int64_t otherSpan, int64_t span)
{
    return static_cast<int64_t>(std::trunc(static_cast<double>(edgeMinusFrom) * static_cast<double>(otherSpan) /
                                           static_cast<double>(span)));
}

// The point of segment a-b at x = edge (a and b on different sides of it).
ScreenPoint AtX(ScreenPoint a, ScreenPoint b, int32_t edge)
{
    const int64_t y = a.y + Along(static_cast<int64_t>(edge) - a.x, static_cast<int64_t>(b.y) - a.y,
                                  static_cast<int64_t>(b.x) - a.x);
    return {edge, static_cast<int32_t>(y)};
}

ScreenPoint AtY(ScreenPoint a, ScreenPoint b, int32_t edge)
{
    const int64_t x = a.x + Along(static_cast<int64_t>(edge) - a.y, static_cast<int64_t>(b.x) - a.x,
                                  static_cast<int64_t>(b.y) - a.y);
    return {static_cast<int32_t>(x), edge};
}

// Cohen-Sutherland: false when the segment misses the box, else a and b are its visible ends.
// Each move onto an edge is computed on the original segment: moving a point already moved
// (and truncated) would add the truncations up, far beyond a pixel for a flat segment cut
// at a corner.
bool ClipSegment(ScreenPoint& a, ScreenPoint& b, const int32_t box[4])
{
    const ScreenPoint a0 = a;
    const ScreenPoint b0 = b;
    int ca = Code(a, box);
    int cb = Code(b, box);
    for (int step = 0; ca != 0 || cb != 0; ++step) {
        if ((ca & cb) != 0 || step == kMaxClipSteps) {
            return false;
        }
        const bool first = ca != 0;
        ScreenPoint& p = first ? a : b;
        const ScreenPoint from = first ? a0 : b0;
        const ScreenPoint to = first ? b0 : a0;
        const int c = first ? ca : cb;
        if (c & kLeft) {
            p = AtX(from, to, box[0]);
        } else if (c & kRight) {
            p = AtX(from, to, box[2]);
        } else if (c & kAbove) {
            p = AtY(from, to, box[3]);
        } else {
            p = AtY(from, to, box[1]);
        }
        (first ? ca : cb) = Code(p, box);
    }
    return true;
}

// Edges of the polygon passes: x >= min, y >= min, x <= max, y <= max.
bool Inside(ScreenPoint p, int edge, const int32_t box[4])
{
    switch (edge) {
    case 0:
        return p.x >= box[0];
    case 1:
        return p.y >= box[1];
    case 2:
        return p.x <= box[2];
    default:
        return p.y <= box[3];
    }
}

ScreenPoint Crossing(ScreenPoint a, ScreenPoint b, int edge, const int32_t box[4])
{
    return (edge & 1) == 0 ? AtX(a, b, box[edge]) : AtY(a, b, box[edge]);
}

// One Sutherland-Hodgman pass; the output count, or 0 for no output or overflow.
uint32_t PolygonPass(const ScreenPoint* in, const uint8_t* inFlags, uint32_t n, ScreenPoint* out, uint8_t* outFlags,
                     int edge, const int32_t box[4])
{
    uint32_t count = 0;
    const auto emit = [&](ScreenPoint p, uint8_t flag) {
        if (count == CLineClipper::kMaxPoints) {
            g_overflow = true;
            return false;
        }
        out[count] = p;
        outFlags[count] = flag;
        ++count;
        return true;
    };
    bool prevIn = Inside(in[0], edge, box);
    if (prevIn && !emit(in[0], inFlags[0])) {
        return 0;
    }
    for (uint32_t i = 1; i < n; ++i) {
        const bool curIn = Inside(in[i], edge, box);
        bool ok = true;
        if (prevIn && curIn) {
            ok = emit(in[i], inFlags[i]);
        } else if (prevIn) {
            ok = emit(Crossing(in[i - 1], in[i], edge, box), 0);
        } else if (curIn) {
            ok = emit(Crossing(in[i - 1], in[i], edge, box), inFlags[i - 1]) && emit(in[i], inFlags[i]);
        }
        if (!ok) {
            return 0;
        }
        prevIn = curIn;
    }
    const bool firstIn = Inside(in[0], edge, box);
    if (prevIn != firstIn && !emit(Crossing(in[n - 1], in[0], edge, box), prevIn ? 0 : inFlags[n - 1])) {
        return 0;
    }
    return count;
}

bool BoxInside(const int32_t inner[4], const int32_t outer[4])
{
    return inner[0] >= outer[0] && inner[1] >= outer[1] && inner[2] <= outer[2] && inner[3] <= outer[3];
}

// Shifts wrap like the map units' own arithmetic: a damaged far point gives a wrong point,
// never undefined behaviour.
ScreenPoint Shift(ScreenPoint p, ScreenPoint by, int sign)
{
    const uint32_t dx = sign > 0 ? static_cast<uint32_t>(by.x) : 0u - static_cast<uint32_t>(by.x);
    const uint32_t dy = sign > 0 ? static_cast<uint32_t>(by.y) : 0u - static_cast<uint32_t>(by.y);
    return {static_cast<int32_t>(static_cast<uint32_t>(p.x) + dx), static_cast<int32_t>(static_cast<uint32_t>(p.y) + dy)};
}

bool UsableGrid(const GridDefinition& g)
{
    return g.xStep > 0.0 && g.yStep > 0.0 && std::isfinite(g.xStep) && std::isfinite(g.yStep) &&
           std::isfinite(g.xOrigin) && std::isfinite(g.yOrigin);
}

}  // namespace

CLineClipper::CLineClipper(bool ownWorkAreas) : m_ownAreas(ownWorkAreas) {}

CLineClipper::~CLineClipper()
{
    if (m_ownAreas) {
        EngFree(m_areas.pointsA);
        EngFree(m_areas.pointsB);
        EngFree(m_areas.parts);
        EngFree(m_areas.flagsA);
        EngFree(m_areas.flagsB);
        return;
    }
    // An owner that goes without Release would lock every other clipper out for good.
    CEngLockGuard hold(kEngLockClipper);
    if (g_shared.owner == this) {
        g_shared.owner = nullptr;
    }
}

void CLineClipper::Init(const IntRect& viewBox, const CProjection* projection)
{
    m_viewBox[0] = viewBox.left;
    m_viewBox[1] = viewBox.top;
    m_viewBox[2] = viewBox.right;
    m_viewBox[3] = viewBox.bottom;
    m_projection = projection;
    mode = kModeView;
    m_setUp = false;
}

void CLineClipper::Setup(const IntRect& viewRect, const GridDefinition& mapUnits, const CProjection* projection)
{
    Init(viewRect, projection);
    if (projection == nullptr || !UsableGrid(mapUnits)) {
        // Nothing can be projected or cut in map units.
        mode = kModeInvalid;
        return;
    }
    m_mapUnits = mapUnits;
    const MapBox geo = projection->ScreenRectToMapBox(viewRect);
    m_mapBox[0] = EngScaleToInt(mapUnits.xOrigin, mapUnits.xStep, geo.minX);
    m_mapBox[1] = EngScaleToInt(mapUnits.yOrigin, mapUnits.yStep, geo.minY);
    m_mapBox[2] = EngScaleToInt(mapUnits.xOrigin, mapUnits.xStep, geo.maxX);
    m_mapBox[3] = EngScaleToInt(mapUnits.yOrigin, mapUnits.yStep, geo.maxY);
    m_setUp = true;
    ComputeOffset();
}

void CLineClipper::SetupRotated(const int32_t mapBox[4], const GridDefinition& mapUnits, const CProjection* projection)
{
    Init({0, 0, 0, 0}, projection);
    if (projection == nullptr || !UsableGrid(mapUnits)) {
        mode = kModeInvalid;
        return;
    }
    m_mapUnits = mapUnits;
    std::memcpy(m_mapBox, mapBox, sizeof m_mapBox);
    const MapBox geo{mapBox[0] * mapUnits.xStep + mapUnits.xOrigin, mapBox[2] * mapUnits.xStep + mapUnits.xOrigin,
                     mapBox[1] * mapUnits.yStep + mapUnits.yOrigin, mapBox[3] * mapUnits.yStep + mapUnits.yOrigin};
    const IntRect view = projection->ProjectBox(geo);
    m_viewBox[0] = view.left;
    m_viewBox[1] = view.top;
    m_viewBox[2] = view.right;
    m_viewBox[3] = view.bottom;
    m_setUp = true;
    ComputeOffset();
}

void CLineClipper::ComputeOffset()
{
    const MapBox& box = m_projection->VisibleBox();
    m_offset = {EngScaleToInt(m_mapUnits.xOrigin, m_mapUnits.xStep, (box.minX + box.maxX) / 2.0),
                EngScaleToInt(m_mapUnits.yOrigin, m_mapUnits.yStep, (box.minY + box.maxY) / 2.0)};
    const ScreenPoint low = Shift({m_mapBox[0], m_mapBox[1]}, m_offset, -1);
    const ScreenPoint high = Shift({m_mapBox[2], m_mapBox[3]}, m_offset, -1);
    m_offsetMapBox[0] = low.x;
    m_offsetMapBox[1] = low.y;
    m_offsetMapBox[2] = high.x;
    m_offsetMapBox[3] = high.y;
}

// ---- Work areas ---------------------------------------------------------------------------

int CLineClipper::Prepare()
{
    if (m_ownAreas) {
        if (m_areas.Complete()) {
            return 1;
        }
        const auto take = [](void*& block, size_t bytes) {
            if (block == nullptr) {
                block = EngAlloc(bytes);
            }
            return block != nullptr;
        };
        void* blocks[5] = {m_areas.pointsA, m_areas.pointsB, m_areas.parts, m_areas.flagsA, m_areas.flagsB};
        const bool ok = take(blocks[0], kPointBytes) && take(blocks[1], kPointBytes) && take(blocks[2], kPartBytes) &&
                        take(blocks[3], kFlagBytes) && take(blocks[4], kFlagBytes);
        m_areas.pointsA = static_cast<ScreenPoint*>(blocks[0]);
        m_areas.pointsB = static_cast<ScreenPoint*>(blocks[1]);
        m_areas.parts = static_cast<uint16_t*>(blocks[2]);
        m_areas.flagsA = static_cast<uint8_t*>(blocks[3]);
        m_areas.flagsB = static_cast<uint8_t*>(blocks[4]);
        // What was obtained stays for the next try and for the destructor.
        return ok ? 1 : 0;
    }
    if (!g_shared.Current()) {
        g_shared.Free();
        CBlockArena& arena = CBlockArena::Engine();
        g_shared.generation = arena.Generation();
        g_shared.pointsA = static_cast<ScreenPoint*>(arena.Alloc(kPointBytes));
        g_shared.pointsB = static_cast<ScreenPoint*>(arena.Alloc(kPointBytes));
        g_shared.parts = static_cast<uint16_t*>(arena.Alloc(kPartBytes));
        g_shared.flagsA = static_cast<uint8_t*>(arena.Alloc(kFlagBytes));
        g_shared.flagsB = static_cast<uint8_t*>(arena.Alloc(kFlagBytes));
        if (!g_shared.Complete()) {
            // Freed again, so that the next clip tries anew.
            g_shared.Free();
            m_areas = WorkAreas{};
            return 0;
        }
        if (!g_shared.hookInstalled) {
            EngSetWorkAreaRelease(&CLineClipper::FreeSharedWorkAreas);
            g_shared.hookInstalled = true;
        }
    }
    m_areas.pointsA = g_shared.pointsA;
    m_areas.pointsB = g_shared.pointsB;
    m_areas.parts = g_shared.parts;
    m_areas.flagsA = g_shared.flagsA;
    m_areas.flagsB = g_shared.flagsB;
    return 1;
}

int CLineClipper::TryAcquire()
{
    if (m_ownAreas) {
        return 1;
    }
    CEngLockGuard hold(kEngLockClipper);
    if (g_shared.owner != nullptr && g_shared.owner != this) {
        return 0;
    }
    g_shared.owner = this;
    return 1;
}

int CLineClipper::Release()
{
    if (m_ownAreas) {
        return 1;
    }
    CEngLockGuard hold(kEngLockClipper);
    if (g_shared.owner != nullptr && g_shared.owner != this) {
        return 0;
    }
    g_shared.owner = nullptr;
    return 1;
}

int CLineClipper::HasWorkAreas() const
{
    if (m_ownAreas) {
        return m_areas.Complete() ? 1 : 0;
    }
    CEngLockGuard hold(kEngLockClipper);
    return g_shared.Current() && m_areas.pointsA == g_shared.pointsA ? 1 : 0;
}

void CLineClipper::FreeSharedWorkAreas()
{
    CEngLockGuard hold(kEngLockClipper);
    g_shared.Free();
    g_shared.owner = nullptr;
}

bool CLineClipper::Overflowed()
{
    CEngLockGuard hold(kEngLockClipper);
    return g_overflow;
}

// ---- Clipping -----------------------------------------------------------------------------

int CLineClipper::ClipPoints(CClipShape& shape)
{
    return Run(shape, Input::Points);
}

int CLineClipper::ClipPolygon(CClipShape& shape)
{
    return Run(shape, Input::Polygon);
}

int CLineClipper::ClipLine(CClipShape& shape)
{
    return Run(shape, Input::Line);
}

int CLineClipper::ClipArea(CClipShape& shape)
{
    return Run(shape, Input::Area);
}

int CLineClipper::Run(CClipShape& shape, Input input)
{
    CEngLockGuard hold(kEngLockClipper);
    if (!m_ownAreas) {
        if (g_shared.owner != nullptr && g_shared.owner != this) {
            m_result = 0;
            return 0;
        }
        g_shared.owner = this;
    }
    g_overflow = false;
    if (!Prepare() || (shape.count > 0 && shape.points == nullptr)) {
        m_result = 0;
        return 0;
    }

    const bool mapUnits = input == Input::Points || input == Input::Polygon;
    const bool polygon = input == Input::Polygon || input == Input::Area;
    m_inputKind = mapUnits ? 1 : 0;
    if (!shape.boxValid) {
        shape.ComputeBox();
    }
    bool cut;
    if (mapUnits) {
        switch (mode) {
        case kModeCopy:
            cut = false;
            break;
        case kModeView: {
            const MapBox geo{shape.box[0] * m_mapUnits.xStep + m_mapUnits.xOrigin,
                             shape.box[2] * m_mapUnits.xStep + m_mapUnits.xOrigin,
                             shape.box[1] * m_mapUnits.yStep + m_mapUnits.yOrigin,
                             shape.box[3] * m_mapUnits.yStep + m_mapUnits.yOrigin};
            const IntRect r = m_projection != nullptr ? m_projection->ProjectBox(geo) : IntRect{0, 0, 0, 0};
            const int32_t view[4] = {r.left, r.top, r.right, r.bottom};
            cut = !(shape.count < 2 || BoxInside(view, m_viewBox));
            break;
        }
        case kModeOffset:
            cut = !(shape.count < 2 || BoxInside(shape.box, m_mapBox));
            break;
        default:
            cut = true;   // fails there
            break;
        }
    } else if (polygon) {
        cut = shape.boxValid && !BoxInside(shape.box, m_viewBox);
    } else {
        cut = !(shape.count < 2 || BoxInside(shape.box, m_viewBox));
    }

    int result;
    if (polygon) {
        result = cut ? CutPolygon(shape, mapUnits) : CopyPolygon(shape, mapUnits);
    } else {
        result = cut ? CutLine(shape, mapUnits) : CopyLine(shape, mapUnits);
    }
    m_result = result;
    return result;
}

int CLineClipper::Project(const ScreenPoint* in, uint32_t count, ScreenPoint* out) const
{
    if (m_projection == nullptr || !m_projection->IsValid()) {
        return 0;
    }
    const CProjection& p = *m_projection;
    if (projectedInput && m_setUp) {
        const GridDefinition& g = m_mapUnits;
        for (uint32_t i = 0; i < count; ++i) {
            out[i] = p.ApplyAffine({in[i].x * g.xStep + g.xOrigin, in[i].y * g.yStep + g.yOrigin});
        }
    } else if (p.IsFastPathUsable()) {
        const FixedGridStep step = p.FastStep();
        for (uint32_t i = 0; i < count; ++i) {
            out[i] = step.Evaluate(in[i].x, in[i].y);
        }
    } else {
        for (uint32_t i = 0; i < count; ++i) {
            out[i] = p.GridToScreen(in[i].x, in[i].y);
        }
    }
    return 1;
}

int CLineClipper::MapBack(ScreenPoint* points, uint32_t count) const
{
    for (uint32_t i = 0; i < count; ++i) {
        points[i] = Shift(points[i], m_offset, 1);
    }
    return Project(points, count, points);
}

int CLineClipper::PointsIntoB(const CClipShape& shape, bool mapUnits)
{
    ScreenPoint* b = m_areas.pointsB;
    if (shape.flags != nullptr) {
        std::memcpy(m_areas.flagsB, shape.flags, shape.count);
    } else {
        std::memset(m_areas.flagsB, 0, shape.count);
    }
    if (!mapUnits) {
        std::memcpy(b, shape.points, shape.count * sizeof(ScreenPoint));
        return 1;
    }
    if (mode == kModeOffset) {
        for (uint16_t i = 0; i < shape.count; ++i) {
            b[i] = Shift(shape.points[i], m_offset, -1);
        }
        return 1;
    }
    return Project(shape.points, shape.count, b);
}

int CLineClipper::CopyLine(const CClipShape& shape, bool mapUnits)
{
    if (shape.count > kMaxPoints) {
        return 0;
    }
    ScreenPoint* a = m_areas.pointsA;
    if (mapUnits) {
        if (!Project(shape.points, shape.count, a)) {
            return 0;
        }
    } else if (shape.count > 0) {
        std::memcpy(a, shape.points, shape.count * sizeof(ScreenPoint));
    }
    m_areas.parts[0] = 0;
    m_areas.parts[1] = shape.count;
    m_line = {a, shape.count, m_areas.parts, 1};
    return 1;
}

int CLineClipper::CopyPolygon(const CClipShape& shape, bool mapUnits)
{
    const uint32_t parts = shape.partStarts != nullptr ? shape.partCount : 1;
    if (shape.count > kMaxPoints || parts >= kMaxPartEntries) {
        return 0;
    }
    ScreenPoint* a = m_areas.pointsA;
    if (mapUnits) {
        if (!Project(shape.points, shape.count, a)) {
            return 0;
        }
    } else if (shape.count > 0) {
        std::memcpy(a, shape.points, shape.count * sizeof(ScreenPoint));
    }
    if (shape.flags != nullptr) {
        std::memcpy(m_areas.flagsA, shape.flags, shape.count);
    } else {
        std::memset(m_areas.flagsA, 0, shape.count);
    }
    if (shape.partStarts != nullptr) {
        std::memcpy(m_areas.parts, shape.partStarts, (parts + 1) * sizeof(uint16_t));
    } else {
        m_areas.parts[0] = 0;
        m_areas.parts[1] = shape.count;
    }
    uint32_t count = shape.count;
    if (count > 0 && (a[count - 1].x != a[0].x || a[count - 1].y != a[0].y)) {
        if (count == kMaxPoints) {
            g_overflow = true;
            m_polygon = PolygonResult{};
            return 0;
        }
        a[count] = a[0];
        m_areas.flagsA[count] = 0;
        ++count;
        m_areas.parts[parts] = static_cast<uint16_t>(count);
    }
    m_polygon = {a, count > 0 ? count - 1 : 0, m_areas.flagsA, m_areas.parts, parts};
    return 1;
}

int CLineClipper::CutLine(const CClipShape& shape, bool mapUnits)
{
    if (mode == kModeInvalid || shape.count > kMaxPoints || (!mapUnits && mode != kModeView)) {
        return 0;
    }
    if (mapUnits && mode != kModeView && mode != kModeOffset) {
        return 0;
    }
    if (!PointsIntoB(shape, mapUnits)) {
        return 0;
    }
    const int32_t* box = CutBox();
    const ScreenPoint* b = m_areas.pointsB;
    ScreenPoint* a = m_areas.pointsA;
    uint16_t* table = m_areas.parts;
    uint32_t n = 0;
    uint32_t parts = 0;
    bool open = false;
    const auto overflow = [this]() {
        g_overflow = true;
        m_line = LineResult{};   // the work areas hold a partial result
        return 0;
    };
    for (uint32_t i = 0; i + 1 < shape.count; ++i) {
        ScreenPoint from = b[i];
        ScreenPoint to = b[i + 1];
        const bool toInside = Code(to, box) == 0;
        if (!ClipSegment(from, to, box)) {
            open = false;
            continue;
        }
        if (open) {
            if (n == kMaxPoints) {
                return overflow();
            }
            a[n++] = to;
        } else {
            // A new part needs its start and still room for the closing entry.
            if (parts + 1 >= kMaxPartEntries || n + 2 > kMaxPoints) {
                return overflow();
            }
            table[parts++] = static_cast<uint16_t>(n);
            a[n++] = from;
            a[n++] = to;
            open = true;
        }
        if (!toInside) {
            open = false;
        }
    }
    table[parts] = static_cast<uint16_t>(n);
    if (mode == kModeOffset && mapUnits && !MapBack(a, n)) {
        m_line = LineResult{};
        return 0;
    }
    m_line = {a, n, table, parts};
    return 1;
}

int CLineClipper::CutPolygon(const CClipShape& shape, bool mapUnits)
{
    if (mode == kModeInvalid || shape.count > kMaxPoints || (!mapUnits && mode != kModeView)) {
        return 0;
    }
    if ((mapUnits && mode != kModeView && mode != kModeOffset) || shape.count == 0) {
        return 0;
    }
    if (!PointsIntoB(shape, mapUnits)) {
        return 0;
    }
    const int32_t* box = CutBox();
    ScreenPoint* src = m_areas.pointsB;
    uint8_t* srcFlags = m_areas.flagsB;
    ScreenPoint* dst = m_areas.pointsA;
    uint8_t* dstFlags = m_areas.flagsA;
    uint32_t n = shape.count;
    for (int edge = 0; edge < 4; ++edge) {
        n = PolygonPass(src, srcFlags, n, dst, dstFlags, edge, box);
        if (n == 0) {
            m_polygon = PolygonResult{};
            return 0;
        }
        std::swap(src, dst);
        std::swap(srcFlags, dstFlags);
    }
    if (src[n - 1].x != src[0].x || src[n - 1].y != src[0].y) {
        if (n == kMaxPoints) {
            g_overflow = true;
            m_polygon = PolygonResult{};
            return 0;
        }
        src[n] = src[0];
        srcFlags[n] = 0;
        ++n;
    }
    if (mode == kModeOffset && mapUnits && !MapBack(src, n)) {
        m_polygon = PolygonResult{};
        return 0;
    }
    m_areas.parts[0] = 0;
    m_areas.parts[1] = static_cast<uint16_t>(n);
    m_polygon = {src, n - 1, srcFlags, m_areas.parts, 1};
    return 1;
}
