#include "CGeoSelection.h"

#include "CViewTransform.h"
#include "EngGeoHelpers.h"

#include <cmath>
#include <new>

namespace {

CCoordScale ScaleOf(const MapUnitParams& params)
{
    CCoordScale scale{};
    scale.scale[0] = params.xScale;
    scale.scale[1] = params.yScale;
    scale.origin[0] = params.xOrigin;
    scale.origin[1] = params.yOrigin;
    return scale;
}

GeoPoint ToGeo(GeoMapPoint p, const MapUnitParams& params)
{
    return {p.x * params.xScale + params.xOrigin, p.y * params.yScale + params.yOrigin};
}

bool SamePoint(GeoMapPoint a, GeoMapPoint b) { return a.x == b.x && a.y == b.y; }

}  // namespace

CGeoSelection::CGeoSelection()
{
    m_cache = new (std::nothrow) CGeoBoxCache;
    if (m_cache != nullptr && m_cache->Init() == 0) {
        delete m_cache;
        m_cache = nullptr;
    }
}

CGeoSelection::~CGeoSelection() { delete m_cache; }

void CGeoSelection::HitTestPoint(CHitResult* out, GeoPoint reference, GeoMapPoint point, const MapUnitParams& params)
{
    *out = CHitResult{};
    if (m_cache == nullptr)
        return;
    m_cache->Update2(reference);
    const GeoPoint at = ToGeo(point, params);
    out->distance = GeoSquaredDegreesToKm2(m_cache->DistanceToSegment(reference, at, at));
    out->nearest = at;
}

void CGeoSelection::HitTestLine(CHitResult* out, GeoPoint reference, const GeoMapPoint* points, uint32_t count,
                                const MapUnitParams& params)
{
    *out = CHitResult{};
    if (m_cache == nullptr || points == nullptr || count == 0)
        return;
    m_cache->SetTransform(ScaleOf(params));
    m_cache->Update2(reference);
    if (count < 2) {
        out->distance = GeoSquaredDegreesToKm2(m_cache->DistanceToSegmentMap(reference, points[0], points[0]));
        out->nearest = ToGeo(points[0], params);
        return;
    }
    double best = CHitResult::kNoArea;
    uint32_t winner = 0;
    for (uint32_t i = 0; i + 1 < count; ++i) {
        const double d = m_cache->DistanceToSegmentMap(reference, points[i], points[i + 1]);
        if (d < best) {
            best = d;
            winner = i;
        }
    }
    m_cache->SegmentClip(reference, points[winner], points[winner + 1], out->nearest);
    out->distance = GeoSquaredDegreesToKm2(best);
}

void CGeoSelection::HitTestArea(CHitResult* out, GeoPoint reference, const HitAreaShape& area,
                                const MapUnitParams& params)
{
    *out = CHitResult{};
    out->distance = CHitResult::kNoArea;
    if (m_cache == nullptr || area.points == nullptr || area.pointCount == 0)
        return;
    m_cache->SetTransform(ScaleOf(params));
    m_cache->Update2(reference);
    out->inside = m_cache->PointInPolygon(reference, area.points, area.pointCount);
    if (area.flags == nullptr || area.partStarts == nullptr)
        return;

    double best = CHitResult::kNoArea;
    uint32_t from = 0;
    uint32_t to = 0;
    bool found = false;
    auto consider = [&](uint32_t a, uint32_t b) {
        if (area.flags[a] == 0)
            return;
        const double d = m_cache->DistanceToSegmentMap(reference, area.points[a], area.points[b]);
        if (!found || d < best) {
            best = d;
            from = a;
            to = b;
            found = true;
        }
    };
    for (uint16_t part = 0; part < area.partCount; ++part) {
        const uint32_t first = area.partStarts[part];
        const uint32_t end = area.partStarts[part + 1];
        if (end > area.pointCount || end <= first)
            break;
        if (end - first == 1)
            break;
        for (uint32_t i = first; i + 1 < end; ++i)
            consider(i, i + 1);
        // A ring stored closed repeats its first point, so its closing edge is the last one
        // above; an open ring closes from its last point.
        if (end - first > 2 && !SamePoint(area.points[end - 1], area.points[first]))
            consider(end - 1, first);
    }
    if (!found)
        return;
    m_cache->SegmentClip(reference, area.points[from], area.points[to], out->nearest);
    out->distance = GeoSquaredDegreesToKm2(best);
}

// ---- Icon placement ----

namespace {

constexpr int32_t kMarginX = 4;
constexpr int32_t kMarginY = 3;
constexpr double kMinRotation = 1e-5;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr uint8_t kKeepMargins = 0x08;

struct Matrix {
    double m00, m01, m10, m11;
};

// The rotated placer's matrices for the whole-degree angle last seen.
struct CIconPlacer {
    int32_t angle = 100000000;
    Matrix topLeft{}, topRight{}, bottomRight{}, bottomLeft{};

    void Prepare(double rotationDegrees)
    {
        const auto whole = static_cast<int32_t>(rotationDegrees);
        if (whole == angle)
            return;
        angle = whole;
        const double c = std::cos(whole * kRadiansPerDegree);
        const double s = std::sin(whole * kRadiansPerDegree);
        topLeft = {c, s, -s, c};
        topRight = {-c, -s, -s, c};
        bottomRight = {-c, -s, s, -c};
        bottomLeft = {c, s, s, -c};
    }
};

CIconPlacer g_placer;

ScreenPoint Offset(ScreenPoint p, double u, double v, const Matrix& m)
{
    return {p.x + static_cast<int32_t>(u * m.m00 + v * m.m10), p.y + static_cast<int32_t>(u * m.m01 + v * m.m11)};
}

ScreenPoint Along(ScreenPoint a, ScreenPoint b, double f)
{
    return {a.x + static_cast<int32_t>((b.x - a.x) * f), a.y + static_cast<int32_t>((b.y - a.y) * f)};
}

IntRect RightBelow(ScreenPoint p, int32_t w, int32_t h) { return {p.x, p.y, p.x + w, p.y + h}; }
IntRect LeftBelow(ScreenPoint p, int32_t w, int32_t h) { return {p.x - w, p.y, p.x, p.y + h}; }
IntRect RightAbove(ScreenPoint p, int32_t w, int32_t h) { return {p.x, p.y - h, p.x + w, p.y}; }
IntRect LeftAbove(ScreenPoint p, int32_t w, int32_t h) { return {p.x - w, p.y - h, p.x, p.y}; }

bool IsCentred(uint8_t code) { return (code & ~kKeepMargins) == 0x10; }

IntRect PlaceNorthUp(const CFeatureLabelRecord& label, int32_t w, int32_t h, const CViewTransform& transform)
{
    const IntRect box = transform.MapBoxToView({label.box[0], label.box[1], label.box[2], label.box[3]});
    const int32_t L = box.left, T = box.top, R = box.right, B = box.bottom;
    const uint8_t code = label.anchorCode;
    if (IsCentred(code)) {
        const int32_t left = (R + L - w) / 2;
        const int32_t top = (B + T - h) / 2;
        return {left, top, left + w, top + h};
    }
    const bool keep = (code & kKeepMargins) != 0;
    const int32_t mx = keep ? kMarginX : 0;
    const int32_t my = keep ? kMarginY : 0;
    const int32_t k1 = (code >> 4) + 1;
    switch (code & 7) {
    case 0:
        return RightBelow({L + mx, T + my}, w, h);
    case 2:
        return LeftBelow({R - mx, T + my}, w, h);
    case 5:
        return RightAbove({L + mx, B - my}, w, h);
    case 7:
        return LeftAbove({R - mx, B - my}, w, h);
    case 1:
    case 6: {
        const int32_t anchor = L + k1 * (R - L) / 17;
        int32_t left = anchor - w * k1 / 17;
        if (left < L)
            left = L;
        else if (left + w > R)
            left = R - w;
        if ((code & 7) == 1)
            return {left, T + my, left + w, T + my + h};
        return {left, B - my - h, left + w, B - my};
    }
    default: {   // 3 and 4
        const int32_t anchor = T + k1 * (B - T) / 17;
        int32_t top = anchor - h;
        if (top < T)
            top = T;
        return (code & 7) == 3 ? IntRect{L + mx, top, L + mx + w, top + h} : IntRect{R - mx - w, top, R - mx, top + h};
    }
    }
}

IntRect PlaceRotated(const CFeatureLabelRecord& label, int32_t w, int32_t h, const CViewTransform& transform)
{
    g_placer.Prepare(transform.GetRotation());
    const GridPoint corners[4] = {{label.box[0], label.box[1]},
                                  {label.box[2], label.box[1]},
                                  {label.box[2], label.box[3]},
                                  {label.box[0], label.box[3]}};
    ScreenPoint P[4]{};
    transform.MapToViewPoints(corners, 4, P);
    const uint8_t code = label.anchorCode;
    if (IsCentred(code)) {
        const int32_t left = (P[2].x + P[0].x - w) / 2;
        const int32_t top = (P[2].y + P[0].y - h) / 2;
        return {left, top, left + w, top + h};   // its reference (0, 0) is not met
    }
    const bool keep = (code & kKeepMargins) != 0;
    const double f = static_cast<double>((code >> 4) + 1) / 17.0;
    const double g = static_cast<double>(17 - (code >> 4) - 1) / 17.0;
    ScreenPoint reference{};
    IntRect rect{};
    switch (code & 7) {
    case 0:
        reference = P[0];
        rect = RightBelow(keep ? Offset(P[0], kMarginX, kMarginY, g_placer.topLeft) : P[0], w, h);
        break;
    case 2:
        reference = P[1];
        rect = LeftBelow(keep ? Offset(P[1], kMarginX, kMarginY, g_placer.topRight) : P[1], w, h);
        break;
    case 5:
        reference = P[3];
        rect = RightAbove(keep ? Offset(P[3], kMarginX, kMarginY, g_placer.bottomLeft) : P[3], w, h);
        break;
    case 7:
        reference = P[2];
        rect = LeftAbove(keep ? Offset(P[2], kMarginX, kMarginY, g_placer.bottomRight) : P[2], w, h);
        break;
    case 1:
        reference = Along(P[0], P[1], f);
        rect = RightBelow(keep ? Offset(reference, 0, kMarginY, g_placer.topLeft) : reference, w, h);
        break;
    case 6:
        reference = Along(P[3], P[2], f);
        rect = RightAbove(keep ? Offset(reference, 0, kMarginY, g_placer.bottomLeft) : reference, w, h);
        break;
    case 3:
        reference = Along(P[3], P[0], g);
        rect = RightAbove(keep ? Offset(reference, kMarginX, 0, g_placer.bottomLeft) : reference, w, h);
        break;
    default:   // 4
        reference = Along(P[2], P[1], g);
        rect = LeftAbove(keep ? Offset(reference, kMarginX, 0, g_placer.bottomRight) : reference, w, h);
        break;
    }
    // The icon may not cover the point it stands for.
    if (reference.x >= rect.left - kMarginX && reference.x <= rect.right + kMarginX &&
        reference.y >= rect.top - kMarginY && reference.y <= rect.bottom + kMarginY) {
        if (std::abs(reference.y - rect.top) < std::abs(reference.y - rect.bottom)) {
            rect.top = reference.y + 4;
            rect.bottom = rect.top + h;
        } else {
            rect.bottom = reference.y - 3;
            rect.top = rect.bottom - h;
        }
    }
    return rect;
}

}  // namespace

IntRect PlaceIcon(const CFeatureLabelRecord& label, int32_t width, int32_t height, const CViewTransform& transform)
{
    if (std::fabs(transform.GetRotation()) >= kMinRotation)
        return PlaceRotated(label, width, height, transform);
    return PlaceNorthUp(label, width, height, transform);
}
