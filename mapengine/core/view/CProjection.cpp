#include "CProjection.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <numbers>

#include "CosOfWholeDegrees.h"
#include "EngScaleToInt.h"
#include "FixedGridStep.h"
#include "FixedPoint.h"
#include "FixedPointMath.h"

namespace {

// Terms at or below this magnitude count as zero.
constexpr double kEpsilon = 1e-15;
// The mean scale measure is rounded to 1/kScaleRounding map units (0: unrounded).
constexpr double kScaleRounding = 1000000.0;
// Pixel results stay within this range.
constexpr double kPixelMin = -2147483647.0;
constexpr double kPixelMax = 2147483646.0;
constexpr double kRadiansToDegrees = 57.29577951308232;

// Fast path: grid steps below this need a divisor, and are too coarse for the fixed
// form below this mean scale.
constexpr double kMinGridStep = 1e-5;
constexpr double kMinScaleForDivisor = 200.0;
constexpr int kMaxShift = 20;
// Both paths agree when they differ by less than this many pixels.
constexpr int64_t kFastPathTolerance = 5;

// Half away from zero, clamped. Branch-free: this runs once per coordinate of every point.
inline int32_t RoundToPixel(double v)
{
    // NaN fails the first test and takes the upper bound rather than an undefined conversion.
    v = v < kPixelMax ? v : kPixelMax;
    v = v > kPixelMin ? v : kPixelMin;
    return static_cast<int32_t>(v + std::copysign(0.5, v));
}

// Toward zero, clamped like RoundToPixel.
inline int32_t TruncToPixel(double v)
{
    if (v >= kPixelMax)
        return static_cast<int32_t>(kPixelMax);
    if (v <= kPixelMin)
        return static_cast<int32_t>(kPixelMin);
    if (v != v)
        return 0;
    return static_cast<int32_t>(v);
}

// Grid distance as an unsigned 32-bit count, saturating.
inline uint32_t ToGridCount(double v)
{
    if (!(v >= 0.0))
        return 0;
    if (v >= 4294967295.0)
        return UINT32_MAX;
    return static_cast<uint32_t>(v);
}

MapBox Enclose(const double xs[4], const double ys[4])
{
    MapBox box{xs[0], xs[0], ys[0], ys[0]};
    for (int i = 1; i < 4; ++i) {
        box.minX = std::min(box.minX, xs[i]);
        box.maxX = std::max(box.maxX, xs[i]);
        box.minY = std::min(box.minY, ys[i]);
        box.maxY = std::max(box.maxY, ys[i]);
    }
    return box;
}

MapBox Enclose(const MapPoint p[], int count)
{
    MapBox box{p[0].x, p[0].x, p[0].y, p[0].y};
    for (int i = 1; i < count; ++i) {
        box.minX = std::min(box.minX, p[i].x);
        box.maxX = std::max(box.maxX, p[i].x);
        box.minY = std::min(box.minY, p[i].y);
        box.maxY = std::max(box.maxY, p[i].y);
    }
    return box;
}

IntRect EncloseRect(const ScreenPoint p[4])
{
    IntRect r{p[0].x, p[0].y, p[0].x, p[0].y};
    for (int i = 1; i < 4; ++i) {
        r.left = std::min(r.left, p[i].x);
        r.top = std::min(r.top, p[i].y);
        r.right = std::max(r.right, p[i].x);
        r.bottom = std::max(r.bottom, p[i].y);
    }
    return r;
}

} // namespace

CProjection::CProjection()
{
    UpdateInverse();
}

void CProjection::CopyFrom(const CProjection& source)
{
    *this = source;
}

CProjection& CProjection::Assign(const CProjection& source)
{
    if (this != &source)
        *this = source;
    return *this;
}

// ---- Matrix ---------------------------------------------------------------------------

int CProjection::SetMatrix(const AffineMatrix& matrix, int which)
{
    if (which == kForward) {
        m_forward = matrix;
        return UpdateInverse();
    }
    if (which == kInverse) {
        m_inverse = matrix;
        return UpdateForward();
    }
    m_valid = 0;
    return 0;
}

int CProjection::UpdateInverse()
{
    m_valid = 0;
    m_rotated = 1;
    if (InvertAffine(m_forward, &m_inverse, 1)) {
        AnalyseMatrix();
        m_valid = 1;
    }
    UpdateFastPath();
    return m_valid;
}

int CProjection::UpdateForward()
{
    m_valid = 0;
    m_rotated = 1;
    if (InvertAffine(m_inverse, &m_forward, 1)) {
        AnalyseMatrix();
        m_valid = 1;
    }
    UpdateFastPath();
    return m_valid;
}

void CProjection::AnalyseMatrix()
{
    const double a = m_forward.a;
    const double b = m_forward.b;
    const double c = m_forward.c;
    const double d = m_forward.d;
    const bool noCrossTerms = std::fabs(b) <= kEpsilon && std::fabs(c) <= kEpsilon;

    if (noCrossTerms && a >= 0.0 && d >= 0.0) {
        m_rotated = 0;
        m_deviceFactor = std::sqrt(std::fabs(a * d));
    } else {
        m_rotated = 1;
        m_deviceFactor = std::sqrt(std::fabs(a * d - b * c));
    }

    if (noCrossTerms || (std::fabs(a) <= kEpsilon && std::fabs(d) <= kEpsilon)) {
        m_axisAligned = 1;
        m_rotCos = m_rotSin = m_rotSin2 = m_rotCos2 = 0.0;
    } else {
        m_axisAligned = 0;
        const double n = 1.0 / std::sqrt(a * a + c * c);
        m_rotCos = std::fabs(a * n);
        m_rotSin = std::fabs(c * n);
        m_rotSin2 = 2.0 * m_rotSin * m_rotCos;
        m_rotCos2 = m_rotCos * m_rotCos - m_rotSin * m_rotSin;
    }
    UpdateScale();
}

void CProjection::UpdateScale()
{
    double vx;
    double vy;
    if (m_rotated) {
        vx = std::sqrt(m_inverse.a * m_inverse.a + m_inverse.c * m_inverse.c);
        vy = std::sqrt(m_inverse.b * m_inverse.b + m_inverse.d * m_inverse.d);
    } else {
        vx = std::fabs(m_inverse.a);
        vy = std::fabs(m_inverse.d);
    }
    m_xScale = m_unitFactor * m_xUnitFactor * vx;
    m_yScale = m_unitFactor * m_yUnitFactor * vy;
    m_meanScale = (m_xScale + m_yScale) / 2.0;
    if constexpr (kScaleRounding != 0.0)
        m_meanScale = std::floor(m_meanScale * kScaleRounding + 0.5) / kScaleRounding;
}

void CProjection::SetUnitFactors(double xFactor, double yFactor, double commonFactor)
{
    m_xUnitFactor = xFactor;
    m_yUnitFactor = yFactor;
    m_unitFactor = commonFactor;
}

// ---- Setups ---------------------------------------------------------------------------

int CProjection::SetupFromScale(ScreenPoint screen, MapPoint map, double scale, int mode)
{
    m_valid = 0;
    m_rotated = 1;
    if (!(std::fabs(scale) > kEpsilon))
        return 0;
    if (mode == kUnitsPerPixel)
        scale = 1.0 / scale;
    else if (mode != kPixelsPerUnit)
        return 0;
    const AffineMatrix m{scale, 0.0, screen.x - scale * map.x, 0.0, scale, screen.y - scale * map.y};
    return SetMatrix(m, kForward);
}

int CProjection::SetupFromTwoPoints(ScreenPoint screen1, ScreenPoint screen2, MapPoint map1, MapPoint map2)
{
    m_valid = 0;
    m_rotated = 1;
    if (screen1.x == screen2.x && screen1.y == screen2.y)
        return 0;
    if (std::fabs(map1.x - map2.x) <= kEpsilon && std::fabs(map1.y - map2.y) <= kEpsilon)
        return 0;
    const double w = static_cast<double>(screen2.x) - screen1.x;
    const double s = static_cast<double>(screen2.y) - screen1.y;
    const double t = map2.x - map1.x;
    const double z = map2.y - map1.y;
    const double n = 1.0 / (t * t + z * z);
    const double k = (z * s + t * w) * n;
    const double o = (t * s - z * w) * n;
    const AffineMatrix m{k, -o, screen1.x - (k * map1.x - o * map1.y), o, k, screen1.y - (k * map1.y + o * map1.x)};
    return SetMatrix(m, kForward);
}

int CProjection::Setup(const ScreenPoint screen[3], const MapPoint map[3])
{
    m_valid = 0;
    m_rotated = 1;
    const double x1 = map[0].x, y1 = map[0].y;
    const double x2 = map[1].x, y2 = map[1].y;
    const double x3 = map[2].x, y3 = map[2].y;
    const double det = (y3 - y1) * (x2 - x1) - (x3 - x1) * (y2 - y1);
    if (!(std::fabs(det) > kEpsilon))
        return 0;
    const double X1 = screen[0].x, X2 = screen[1].x, X3 = screen[2].x;
    const double Y1 = screen[0].y, Y2 = screen[1].y, Y3 = screen[2].y;
    AffineMatrix m;
    m.a = ((X2 - X1) * (y3 - y1) - (X3 - X1) * (y2 - y1)) / det;
    m.b = ((X3 - X1) * (x2 - x1) - (X2 - X1) * (x3 - x1)) / det;
    m.e = X1 - m.a * x1 - m.b * y1;
    m.c = ((Y2 - Y1) * (y3 - y1) - (Y3 - Y1) * (y2 - y1)) / det;
    m.d = ((Y3 - Y1) * (x2 - x1) - (Y2 - Y1) * (x3 - x1)) / det;
    m.f = Y1 - m.c * x1 - m.d * y1;
    return SetMatrix(m, kForward);
}

int CProjection::SetupFromPoints(const ScreenPoint* screen, const MapPoint* map, std::size_t count)
{
    if (count == 0)
        return m_valid;
    if (count == 1)
        return SetupFromScale(screen[0], map[0], 1.0, kPixelsPerUnit);
    if (count == 2)
        return SetupFromTwoPoints(screen[0], screen[1], map[0], map[1]);
    if (count == 3)
        return Setup(screen, map);

    m_valid = 0;
    m_rotated = 1;
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    double sX = 0, sY = 0, sXx = 0, sXy = 0, sYx = 0, sYy = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = map[i].x, y = map[i].y;
        const double X = screen[i].x, Y = screen[i].y;
        sx += x;
        sy += y;
        sxx += x * x;
        syy += y * y;
        sxy += x * y;
        sX += X;
        sY += Y;
        sXx += X * x;
        sXy += X * y;
        sYx += Y * x;
        sYy += Y * y;
    }
    const double n = static_cast<double>(count);
    const double cxx = sxx - sx * sx / n;
    const double cyy = syy - sy * sy / n;
    const double cxy = sxy - sx * sy / n;
    const double det = cxx * cyy - cxy * cxy;
    if (!(det > kEpsilon))
        return 0;
    const double cXx = sXx - sX * sx / n;
    const double cXy = sXy - sX * sy / n;
    const double cYx = sYx - sY * sx / n;
    const double cYy = sYy - sY * sy / n;
    AffineMatrix m;
    m.a = (cXx * cyy - cXy * cxy) / det;
    m.b = (cXy * cxx - cXx * cxy) / det;
    m.e = (sX - m.a * sx - m.b * sy) / n;
    m.c = (cYx * cyy - cYy * cxy) / det;
    m.d = (cYy * cxx - cYx * cxy) / det;
    m.f = (sY - m.c * sx - m.d * sy) / n;
    return SetMatrix(m, kForward);
}

// ---- Projection -----------------------------------------------------------------------

ExactScreenPoint CProjection::ProjectExact(MapPoint p) const
{
    if (!m_valid)
        return {0.0, 0.0};
    const AffineMatrix& m = m_forward;
    if (m_rotated)
        return {m.a * p.x + m.b * p.y + m.e, m.c * p.x + m.d * p.y + m.f};
    return {m.a * p.x + m.e, m.d * p.y + m.f};
}

ScreenPoint CProjection::ApplyAffine(MapPoint p) const
{
    if (!m_valid)
        return {0, 0};
    const ExactScreenPoint s = ProjectExact(p);
    return {RoundToPixel(s.x), RoundToPixel(s.y)};
}

MapPoint CProjection::UnprojectExact(ExactScreenPoint p) const
{
    if (!m_valid)
        return {0.0, 0.0};
    const AffineMatrix& m = m_inverse;
    if (m_rotated)
        return {m.a * p.x + m.b * p.y + m.e, m.c * p.x + m.d * p.y + m.f};
    return {m.a * p.x + m.e, m.d * p.y + m.f};
}

MapPoint CProjection::Unproject(ScreenPoint p) const
{
    return UnprojectExact({static_cast<double>(p.x), static_cast<double>(p.y)});
}

int CProjection::MapToScreenPoints(const MapPoint* map, std::size_t count, ScreenPoint* out) const
{
    if (!m_valid) {
        std::fill(out, out + count, ScreenPoint{0, 0});
        return 0;
    }
    const AffineMatrix m = m_forward;
    if (m_rotated) {
        for (std::size_t i = 0; i < count; ++i) {
            const double x = map[i].x, y = map[i].y;
            out[i] = {RoundToPixel(m.a * x + m.b * y + m.e), RoundToPixel(m.c * x + m.d * y + m.f)};
        }
    } else {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = {RoundToPixel(m.a * map[i].x + m.e), RoundToPixel(m.d * map[i].y + m.f)};
    }
    return 1;
}

int CProjection::ScreenToMapPoints(const ScreenPoint* screen, std::size_t count, MapPoint* out) const
{
    if (!m_valid) {
        std::fill(out, out + count, MapPoint{0.0, 0.0});
        return 0;
    }
    const AffineMatrix m = m_inverse;
    if (m_rotated) {
        for (std::size_t i = 0; i < count; ++i) {
            const double x = screen[i].x, y = screen[i].y;
            out[i] = {m.a * x + m.b * y + m.e, m.c * x + m.d * y + m.f};
        }
    } else {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = {m.a * screen[i].x + m.e, m.d * screen[i].y + m.f};
    }
    return 1;
}

// ---- Boxes ----------------------------------------------------------------------------

IntRect CProjection::ProjectBox(const MapBox& box) const
{
    if (!m_valid)
        return {0, 0, 0, 0};
    const ScreenPoint corners[4] = {ApplyAffine({box.minX, box.minY}), ApplyAffine({box.maxX, box.minY}),
                                    ApplyAffine({box.minX, box.maxY}), ApplyAffine({box.maxX, box.maxY})};
    return EncloseRect(corners);
}

MapBox CProjection::MapBoxToScreenBox(const MapBox& box) const
{
    if (!m_valid)
        return {0.0, 0.0, 0.0, 0.0};
    const ExactScreenPoint p[4] = {ProjectExact({box.minX, box.minY}), ProjectExact({box.maxX, box.minY}),
                                   ProjectExact({box.minX, box.maxY}), ProjectExact({box.maxX, box.maxY})};
    const double xs[4] = {p[0].x, p[1].x, p[2].x, p[3].x};
    const double ys[4] = {p[0].y, p[1].y, p[2].y, p[3].y};
    return Enclose(xs, ys);
}

MapBox CProjection::ScreenRectToMapBox(const IntRect& r) const
{
    if (!m_valid)
        return {0.0, 0.0, 0.0, 0.0};
    const MapPoint p[4] = {Unproject({r.left, r.top}), Unproject({r.right, r.top}), Unproject({r.left, r.bottom}),
                           Unproject({r.right, r.bottom})};
    return Enclose(p, 4);
}

int CProjection::ScreenRectToMapBoxes(const IntRect& r, MapBox* outer, MapBox* inner, int* axisAligned) const
{
    if (!m_valid) {
        if (outer)
            *outer = {0.0, 0.0, 0.0, 0.0};
        if (inner)
            *inner = {0.0, 0.0, 0.0, 0.0};
        if (axisAligned)
            *axisAligned = 0;
        return 0;
    }
    const MapBox whole = ScreenRectToMapBox(r);
    if (outer)
        *outer = whole;
    if (axisAligned)
        *axisAligned = m_axisAligned;
    if (!inner)
        return 1;
    if (m_axisAligned) {
        *inner = whole;
        return 1;
    }

    // The largest rectangle with the map's axes that fits the screen rectangle touches
    // its edges; three of its corners are enough for the enclosing box.
    const double w = static_cast<double>(r.right) - r.left;
    const double hgt = static_cast<double>(r.bottom) - r.top;
    const double xc = (static_cast<double>(r.left) + r.right) / 2.0;
    const double yc = (static_cast<double>(r.top) + r.bottom) / 2.0;
    const double cs = m_rotCos, sn = m_rotSin, s2 = m_rotSin2, c2 = m_rotCos2;
    double h, hx, hy;
    if (w / hgt <= s2) {
        h = w / (2.0 * sn);
        hx = w / 2.0;
        hy = w / (2.0 * s2);
    } else if (hgt / w <= s2) {
        h = hgt / (2.0 * cs);
        hx = hgt / (2.0 * s2);
        hy = hgt / 2.0;
    } else {
        // A square view turned by 45 degrees makes both the numerator and c2 vanish; the
        // quotient is then hgt / (cs + sn) exactly, and that form does not divide 0 by 0.
        h = w == hgt ? hgt / (cs + sn) : (cs * hgt - sn * w) / c2;
        hx = w / 2.0;
        hy = hgt / 2.0;
    }
    // The construction above leans the rectangle for a first column in the first or third
    // quadrant; in the second or fourth the map's axes lean the other way, so mirror it
    // about the vertical centre line or the box would reach outside the view.
    const double side = (m_forward.a * m_forward.c < 0.0) ? -1.0 : 1.0;
    const ExactScreenPoint p1{xc + side * (-hx + sn * h), yc - hy};
    const ExactScreenPoint p2{xc + side * hx, yc + hy - cs * h};
    const ExactScreenPoint p3{xc - side * hx, yc - hy + cs * h};
    const MapPoint m[3] = {UnprojectExact(p1), UnprojectExact(p2), UnprojectExact(p3)};
    *inner = Enclose(m, 3);
    return 1;
}

void CProjection::SetBounds(const IntRect& rect)
{
    m_screenRect = rect;
    m_visibleBox = ScreenRectToMapBox(rect);
}

void CProjection::SetView(const MapBox& box, const IntRect& rect)
{
    if (std::memcmp(&box, &m_visibleBox, sizeof box) == 0 && std::memcmp(&rect, &m_screenRect, sizeof rect) == 0)
        return;
    m_visibleBox = box;
    m_screenRect = rect;
    UpdateFastPath();
}

void CProjection::ViewBoxToGeoBox(const IntRect& r, ViewFrame* frame) const
{
    frame->topLeft = Unproject({r.left, r.top});
    frame->topRight = Unproject({r.right, r.top});
    frame->bottomLeft = Unproject({r.left, r.bottom});
}

// ---- View manipulation ----------------------------------------------------------------

void CProjection::ShiftScreen(int32_t dx, int32_t dy)
{
    m_forward.e += dx;
    m_forward.f += dy;
    UpdateInverse();
}

void CProjection::Offset(double dx, double dy)
{
    m_inverse.e += dx;
    m_inverse.f += dy;
    UpdateForward();
}

void CProjection::Unoffset(double dx, double dy)
{
    m_inverse.e -= dx;
    m_inverse.f -= dy;
    UpdateForward();
}

void CProjection::Zoom(double factor)
{
    if (std::fabs(factor) < kEpsilon)
        return;
    m_forward.a *= factor;
    m_forward.b *= factor;
    m_forward.c *= factor;
    m_forward.d *= factor;
    m_forward.e *= factor;
    m_forward.f *= factor;
    UpdateInverse();
}

int CProjection::SetScale(double meanScale)
{
    // Without a current scale the ratio is undefined.
    if (!m_valid || m_meanScale == 0.0)
        return 0;
    const double k = meanScale / m_meanScale;
    m_inverse.a *= k;
    m_inverse.b *= k;
    m_inverse.c *= k;
    m_inverse.d *= k;
    return UpdateForward();
}

void CProjection::RotateAbout(ExactScreenPoint p, double angle)
{
    const double cs = std::cos(angle);
    const double sn = std::sin(angle);
    AffineMatrix& m = m_forward;
    const double e = m.e - p.x;
    const double f = m.f - p.y;
    m.e = e * cs - f * sn + p.x;
    m.f = e * sn + f * cs + p.y;
    const double a = m.a, b = m.b, c = m.c, d = m.d;
    m.a = a * cs - c * sn;
    m.b = b * cs - d * sn;
    m.c = c * cs + a * sn;
    m.d = d * cs + b * sn;
    UpdateInverse();
}

int CProjection::LatitudeCosAt(ScreenPoint p, double* cosine) const
{
    if (!m_valid) {
        if (cosine)
            *cosine = 0.0;
        return 0;
    }
    const MapPoint m = Unproject(p);
    const int32_t row = TruncToPixel(p.y - p.y * m.y / 90.0);
    const double c = CosOfWholeDegrees(Unproject({p.x, row}).y);
    if (cosine)
        *cosine = c;
    return 1;
}

int CProjection::ApplyLatitudeAspect(const IntRect& r, double* cosine)
{
    if (!m_valid)
        return m_valid;
    const double sx0 = (static_cast<double>(r.left) + r.right) / 2.0;
    const double sy0 = (static_cast<double>(r.top) + r.bottom) / 2.0;
    ViewFrame frame;
    ViewBoxToGeoBox(r, &frame);
    const double x0 = (frame.topRight.x + frame.bottomLeft.x) / 2.0;
    const double y0 = (frame.topRight.y + frame.bottomLeft.y) / 2.0;
    const double g = CosOfWholeDegrees(Unproject({TruncToPixel(sx0), TruncToPixel(sy0 - y0 * sy0 / 90.0)}).y);

    const double a = m_forward.a, b = m_forward.b, c = m_forward.c, d = m_forward.d;
    const double xf = m_xUnitFactor, yf = m_yUnitFactor;
    double na, nb, nc, nd;
    if (!m_rotated) {
        const double l = std::fabs(a) * std::fabs(d) / (xf * std::fabs(d) + yf * std::fabs(a));
        const double k = std::fabs(((yf * g + xf) / g) * l);
        nd = d < 0.0 ? -k : k;
        na = a < 0.0 ? -std::fabs(g * k) : std::fabs(g * k);
        nb = nc = 0.0;
    } else {
        // A mirrored view (negative determinant) keeps its mirror: without the handedness
        // the cosine and sine estimates cancel to 0 and the matrix collapses.
        const double hand = (a * d - b * c) < 0.0 ? -1.0 : 1.0;
        const double sx = std::sqrt(a * a + c * c);
        const double sy = std::sqrt(b * b + d * d);
        const double ct = (hand * d / sy + a / sx) / 2.0;
        const double st = (c / sx - hand * b / sy) / 2.0;
        const double a1 = std::sqrt(ct * ct / (g * g) + st * st);
        const double a2 = std::sqrt(st * st / (g * g) + ct * ct);
        const double b1 = std::sqrt(ct * ct / (sx * sx) + st * st / (sy * sy));
        const double b2 = std::sqrt(st * st / (sx * sx) + ct * ct / (sy * sy));
        const double k = (yf * a2 + xf * a1) / (xf * b1 + yf * b2);
        na = g * k * ct;
        nb = -hand * k * st;
        nc = g * k * st;
        nd = hand * k * ct;
    }
    m_forward = {na, nb, sx0 - (na * x0 + nb * y0), nc, nd, sy0 - (nc * x0 + nd * y0)};
    UpdateInverse();
    if (cosine)
        *cosine = g;
    return m_valid;
}

int CProjection::FitBox(const IntRect& r, const MapBox& box, ViewFrame* frame, double step) const
{
    if (!m_valid)
        return 0;
    const double wr = static_cast<double>(r.right) - r.left;
    const double hr = static_cast<double>(r.bottom) - r.top;
    // An empty rectangle has no ratio; a step of 1 or less has no power that grows.
    if (!(wr > 0.0 && hr > 0.0))
        return 0;
    const bool stepped = step != 0.0;
    if (stepped && !(step > 1.0))
        return 0;

    ViewFrame f;
    ViewBoxToGeoBox(r, &f);
    const double dx = (box.minX + box.maxX) / 2.0 - (f.topRight.x + f.bottomLeft.x) / 2.0;
    const double dy = (box.minY + box.maxY) / 2.0 - (f.topRight.y + f.bottomLeft.y) / 2.0;
    for (MapPoint* p : {&f.topLeft, &f.topRight, &f.bottomLeft}) {
        p->x += dx;
        p->y += dy;
    }

    const MapBox s = MapBoxToScreenBox(box);
    const double rw = s.maxX - s.minX;
    const double vh = s.maxY - s.minY;
    double ratio = std::max(rw / wr, vh / hr);
    if (rw < wr && vh < hr) {
        if (rw <= kEpsilon && vh <= kEpsilon) {
            *frame = f;
            return 1;
        }
        if (stepped) {
            const double q = std::log(ratio) / std::log(step);
            const double whole = std::floor(-q);
            if (!(whole >= 0.0 && whole <= 4294967295.0))
                return 0;
            ratio = std::pow(step, -static_cast<double>(static_cast<uint32_t>(whole)));
        }
    } else if (stepped) {
        const double q = std::log(ratio) / std::log(step);
        const double whole = std::ceil(q);
        if (!(whole >= 0.0 && whole <= 4294967295.0))
            return 0;
        ratio = std::pow(step, static_cast<double>(static_cast<uint32_t>(whole)));
    }
    if (!std::isfinite(ratio))
        return 0;
    f.ScaleAboutCentre(ratio);
    *frame = f;
    return 1;
}

// ---- Measures -------------------------------------------------------------------------

double CProjection::GetRotationDegrees() const
{
    if (!m_valid || !m_rotated)
        return 0.0;
    const double a = m_forward.a, c = m_forward.c;
    const double n = 1.0 / std::sqrt(a * a + c * c);
    const double w = std::clamp(a * n, -1.0, 1.0);
    double t = std::acos(w);
    if (c * n < 0.0)
        t = 2.0 * std::numbers::pi - t;
    const double degrees = t * kRadiansToDegrees;
    return std::fabs(degrees - 360.0) < 0.001 ? 0.0 : degrees;
}

int CProjection::ScreenAngle(double v, double* out) const
{
    if (!m_valid) {
        *out = 0.0;
        return 0;
    }
    const AffineMatrix& m = m_forward;
    double s = m.b * std::sin(v) + m.a * std::cos(v);
    double t = m.d * std::sin(v) + m.c * std::cos(v);
    if (m_deviceFactor < 1.0) {
        s /= m_deviceFactor;
        t /= m_deviceFactor;
    }
    const double n = std::sqrt(s * s + t * t);
    *out = std::atan2(t / n, s / n);
    return 1;
}

MapPoint CProjection::ScreenDeltaToMap(ScreenPoint v) const
{
    if (!m_valid)
        return {0.0, 0.0};
    const AffineMatrix& m = m_inverse;
    return {-(m.a * v.x + m.b * v.y), -(m.c * v.x + m.d * v.y)};
}

ScreenPoint CProjection::MapDeltaToScreen(MapPoint v) const
{
    if (!m_valid)
        return {0, 0};
    const AffineMatrix& m = m_forward;
    return {-TruncToPixel(m.a * v.x + m.b * v.y), -TruncToPixel(m.c * v.x + m.d * v.y)};
}

MapPoint CProjection::PixelsToMapLength(int32_t x, int32_t y) const
{
    if (!m_valid)
        return {0.0, 0.0};
    return {x / m_deviceFactor, y / m_deviceFactor};
}

ScreenPoint CProjection::MapLengthToPixels(double x, double y) const
{
    if (!m_valid)
        return {0, 0};
    return {TruncToPixel(std::floor(m_deviceFactor * x)), TruncToPixel(std::floor(m_deviceFactor * y))};
}

// ---- Fixed-point grid path ------------------------------------------------------------

int CProjection::SetGrid(const GridDefinition& grid, const MapBox& extent)
{
    if (std::memcmp(&grid, &m_grid, sizeof grid) == 0 && std::memcmp(&extent, &m_extent, sizeof extent) == 0)
        return 1;
    // Grid definitions come from map files; a step of 0, a negative or a NaN step would
    // end in a zero divisor or an undefined conversion.
    const auto usable = [](double step) { return step > 0.0 && std::isfinite(step); };
    if (!usable(grid.xStep) || !usable(grid.yStep))
        return 0;
    m_grid = grid;
    m_extent = extent;
    UpdateFastPath();
    return 1;
}

void CProjection::UpdateFastPath()
{
    m_precisionLow = 0;
    m_gridDivisor = 1;
    BuildFastPath();
    const double minStep = std::min(m_grid.xStep, m_grid.yStep);
    if (minStep >= kMinGridStep)
        return;
    if (m_meanScale < kMinScaleForDivisor) {
        m_precisionLow = 1;
        return;
    }
    const double divisor = std::ceil(kMinGridStep / minStep);
    // A divisor beyond 32 bits means a grid far finer than the fixed form can follow.
    if (!(divisor <= static_cast<double>(std::numeric_limits<int32_t>::max()))) {
        m_precisionLow = 1;
        return;
    }
    m_gridDivisor = static_cast<int>(divisor);
    BuildFastPath();
}

void CProjection::BuildFastPath()
{
    const AffineMatrix& m = m_forward;
    const double cx = (m_visibleBox.minX + m_visibleBox.maxX) / 2.0;
    const double cy = (m_visibleBox.minY + m_visibleBox.maxY) / 2.0;
    m_dividedStepX = m_gridDivisor * m_grid.xStep;
    m_dividedStepY = m_gridDivisor * m_grid.yStep;
    const double sx = m_dividedStepX;
    const double sy = m_dividedStepY;

    m_centreGridX = EngScaleToInt(m_grid.xOrigin, sx, cx);
    m_centreGridY = EngScaleToInt(m_grid.yOrigin, sy, cy);
    m_centreMapX = m_centreGridX * sx + m_grid.xOrigin;
    m_centreMapY = m_centreGridY * sy + m_grid.yOrigin;
    const double x0 = m.a * m_centreMapX + m.b * m_centreMapY + m.e;
    const double y0 = m.c * m_centreMapX + m.d * m_centreMapY + m.f;

    const double ka = sx * m.a;
    const double kb = sy * m.b;
    const double kc = sx * m.c;
    const double kd = sy * m.d;

    const int k = std::min({LeadingZeroBits(x0), LeadingZeroBits(y0), LeadingZeroBits(ka), LeadingZeroBits(kb),
                            LeadingZeroBits(kc), LeadingZeroBits(kd)});
    m_shift = 0;
    m_fixXdx = m_fixYdy = m_fixXdy = m_fixYdx = 0;
    m_signXdx = m_signYdy = m_signXdy = m_signYdx = 1;
    if (k > 0) {
        const int first = k < 22 ? k - 1 : kMaxShift;
        const double rx = 1.0 / sx;
        const double ry = 1.0 / sy;
        const uint32_t n = std::max({ToGridCount(std::fabs(m_centreMapX - m_extent.minX) * rx),
                                     ToGridCount(std::fabs(m_centreMapX - m_extent.maxX) * rx),
                                     ToGridCount(std::fabs(m_centreMapY - m_extent.minY) * ry),
                                     ToGridCount(std::fabs(m_centreMapY - m_extent.maxY) * ry)});
        for (int s = first; s >= 0; --s) {
            const uint8_t bits = static_cast<uint8_t>(s);
            const uint32_t mask = (1u << s) - 1u;
            const double scale = static_cast<double>(1u << s);
            FixedPoint fa, fd, fb, fc;
            FixedPoint::FromDouble(fa, ka, scale, mask, bits);
            FixedPoint::FromDouble(fd, kd, scale, mask, bits);
            FixedPoint::FromDouble(fb, kb, scale, mask, bits);
            FixedPoint::FromDouble(fc, kc, scale, mask, bits);
            if (FixedMulOverflows(fa, n) || FixedMulOverflows(fd, n) || FixedMulOverflows(fb, n) ||
                FixedMulOverflows(fc, n))
                continue;
            const auto coefficient = [s](const FixedPoint& v) { return (v.integerPart << s) + v.fraction; };
            const auto sign = [](const FixedPoint& v) { return v.sign < 0 ? -1 : 1; };
            m_shift = bits;
            m_fixXdx = coefficient(fa);
            m_fixYdy = coefficient(fd);
            m_fixXdy = coefficient(fb);
            m_fixYdx = coefficient(fc);
            m_signXdx = sign(fa);
            m_signYdy = sign(fd);
            m_signXdy = sign(fb);
            m_signYdx = sign(fc);
            break;
        }
    }

    m_centrePixelX = TruncToPixel(x0 + 0.5);
    m_centrePixelY = TruncToPixel(y0 + 0.5);
    m_ka = ka;
    m_kb = kb;
    m_kc = kc;
    m_kd = kd;
    m_gridOriginX = m.a * m_grid.xOrigin + m.b * m_grid.yOrigin + m.e;
    m_gridOriginY = m.c * m_grid.xOrigin + m.d * m_grid.yOrigin + m.f;
}

FixedGridStep CProjection::FastStep() const
{
    FixedGridStep t;
    t.centreX = static_cast<uint32_t>(m_centrePixelX);
    t.centreY = static_cast<uint32_t>(m_centrePixelY);
    t.gridX0 = static_cast<uint32_t>(m_centreGridX);
    t.gridY0 = static_cast<uint32_t>(m_centreGridY);
    t.xdx = m_fixXdx;
    t.ydy = m_fixYdy;
    t.xdy = m_fixXdy;
    t.ydx = m_fixYdx;
    t.xdxNeg = FixedGridSignMask(m_signXdx);
    t.ydyNeg = FixedGridSignMask(m_signYdy);
    t.xdyNeg = FixedGridSignMask(m_signXdy);
    t.ydxNeg = FixedGridSignMask(m_signYdx);
    t.shift = m_shift;
    t.divisor = m_gridDivisor;
    t.rotated = m_rotated != 0;
    return t;
}

ScreenPoint CProjection::GridToScreenFast(int32_t gx, int32_t gy) const
{
    return FastStep().Evaluate(gx, gy);
}

ScreenPoint CProjection::GridToScreen(int32_t gx, int32_t gy) const
{
    if (m_gridDivisor != 1) {
        gx /= m_gridDivisor;
        gy /= m_gridDivisor;
    }
    double x = gx * m_ka + m_gridOriginX;
    double y = gy * m_kd + m_gridOriginY;
    if (m_rotated) {
        x += gy * m_kb;
        y += gx * m_kc;
    }
    return {RoundToPixel(x), RoundToPixel(y)};
}

int CProjection::GridToScreenPoints(const GridPoint* grid, std::size_t count, ScreenPoint* out) const
{
    if (!m_valid) {
        std::fill(out, out + count, ScreenPoint{0, 0});
        return 0;
    }
    if (IsFastPathUsable()) {
        const FixedGridStep t = FastStep();
        for (std::size_t i = 0; i < count; ++i)
            out[i] = t.Evaluate(grid[i].x, grid[i].y);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = GridToScreen(grid[i].x, grid[i].y);
    }
    return 1;
}

IntRect CProjection::GridRectToScreenRect(const IntRect& g) const
{
    const GridPoint corners[4] = {{g.left, g.top}, {g.right, g.top}, {g.left, g.bottom}, {g.right, g.bottom}};
    ScreenPoint p[4];
    if (!GridToScreenPoints(corners, 4, p))
        return {0, 0, 0, 0};
    return EncloseRect(p);
}

int CProjection::CheckFastPathAt(ScreenPoint screen) const
{
    if (!m_valid)
        return 0;
    const MapPoint m = Unproject(screen);
    const int32_t gx = EngScaleToInt(m_grid.xOrigin, m_grid.xStep, m.x);
    const int32_t gy = EngScaleToInt(m_grid.yOrigin, m_grid.yStep, m.y);
    const ScreenPoint exact = ApplyAffine({gx * m_grid.xStep + m_grid.xOrigin, gy * m_grid.yStep + m_grid.yOrigin});
    const ScreenPoint fast = GridToScreenFast(gx, gy);
    const int64_t dx = static_cast<int64_t>(exact.x) - fast.x;
    const int64_t dy = static_cast<int64_t>(exact.y) - fast.y;
    return std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy) < kFastPathTolerance ? 1 : 0;
}

int CProjection::CheckFastPath() const
{
    return CheckFastPathAt({m_screenRect.left, m_screenRect.top}) &&
                   CheckFastPathAt({m_screenRect.right, m_screenRect.bottom})
               ? 1
               : 0;
}
