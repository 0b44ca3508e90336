#include "CGridProjection.h"

#include "CProjection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kMaxCell = 2147483647.0;
constexpr int64_t kScreenRound = 0x200000;
constexpr int kScreenShift = 22;

int32_t Cut32(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

}  // namespace

int32_t EngTruncClamp(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value > kMaxCell) {
        return 2147483647;
    }
    if (value < -kMaxCell) {
        return -2147483647;
    }
    return static_cast<int32_t>(value);
}

ElevationViewTransform ElevationViewTransform::FromProjection(const CProjection& projection)
{
    const AffineMatrix& f = projection.Forward();
    const AffineMatrix& i = projection.Inverse();
    ElevationViewTransform view;
    view.a = f.a;
    view.b = f.b;
    view.c = f.c;
    view.d = f.d;
    view.p = i.a;
    view.q = i.b;
    view.r = i.c;
    view.s = i.d;
    view.lon0 = i.e;
    view.lat0 = i.f;
    return view;
}

void CGridProjection::SetGrid(double originX, double originY, double dx, double dy)
{
    m_originX = originX;
    m_originY = originY;
    m_cellWidth1024 = dx * 1024.0;
    m_cellHeight1024 = dy * 1024.0;
    m_cellWidthStep = dx / 4096.0;
    m_cellHeightStep = dy / 4096.0;
}

void CGridProjection::Attach(const ElevationViewTransform* view)
{
    if (view == nullptr) {
        return;
    }
    m_view = view;
    m_a = EngTruncClamp(m_cellWidth1024 * view->a);
    m_b = EngTruncClamp(m_cellHeight1024 * view->b);
    m_c = EngTruncClamp(m_cellWidth1024 * view->c);
    m_d = EngTruncClamp(m_cellHeight1024 * view->d);
    m_refX = EngTruncClamp((view->lon0 - m_originX) / m_cellWidthStep);
    m_refY = EngTruncClamp((view->lat0 - m_originY) / m_cellHeightStep);
    m_limit = kOverflowLimit;
    if (std::abs(static_cast<int64_t>(m_a)) > m_limit || std::abs(static_cast<int64_t>(m_b)) > m_limit ||
        std::abs(static_cast<int64_t>(m_c)) > m_limit || std::abs(static_cast<int64_t>(m_d)) > m_limit) {
        m_limit = 0;
    }
}

CellPoint CGridProjection::GeoToCell(double lon, double lat) const
{
    return {EngTruncClamp((lon - m_originX) / m_cellWidthStep), EngTruncClamp((lat - m_originY) / m_cellHeightStep)};
}

CellPoint CGridProjection::GeoVectorToCell(double dlon, double dlat) const
{
    return {EngTruncClamp(dlon / m_cellWidthStep), EngTruncClamp(dlat / m_cellHeightStep)};
}

int CGridProjection::ScreenToCell(int32_t x, int32_t y, CellPoint* out) const
{
    if (m_view == nullptr || out == nullptr) {
        return 0;
    }
    const double lon = m_view->p * x + m_view->q * y + m_view->lon0;
    const double lat = m_view->r * x + m_view->s * y + m_view->lat0;
    *out = GeoToCell(lon, lat);
    return 1;
}

int CGridProjection::BoxToCells(int32_t x0, int32_t y0, int32_t x1, int32_t y1, CellParallelogram* out) const
{
    CellPoint origin;
    if (out == nullptr || ScreenToCell(x0, y0, &origin) == 0) {
        return 0;
    }
    const double w = static_cast<double>(x1) - x0;
    const double h = static_cast<double>(y1) - y0;
    const CellPoint u = GeoVectorToCell(w * m_view->p, w * m_view->r);
    const CellPoint v = GeoVectorToCell(h * m_view->q, h * m_view->s);
    *out = {origin.x, origin.y, u.x, u.y, v.x, v.y};
    return 1;
}

// Within the limit these equal the 32-bit sums; beyond it they are formed wide enough that
// no coefficient and offset can overflow them.
int32_t CGridProjection::Project(int64_t dx, int64_t dy, bool xAxis) const
{
    using Wide = __int128;
    const Wide sum = xAxis ? Wide{m_a} * dx + Wide{m_b} * dy : Wide{m_c} * dx + Wide{m_d} * dy;
    return Cut32(static_cast<int64_t>((sum + kScreenRound) >> kScreenShift));
}

int CGridProjection::CellToScreen(CellPoint cell, int32_t* x, int32_t* y) const
{
    if (m_view == nullptr || x == nullptr || y == nullptr) {
        return 0;
    }
    const int64_t dx = static_cast<int64_t>(cell.x) - m_refX;
    const int64_t dy = static_cast<int64_t>(cell.y) - m_refY;
    *x = Project(dx, dy, true);
    *y = Project(dx, dy, false);
    return 1;
}

int CGridProjection::CellVectorToScreen(int32_t vx, int32_t vy, int32_t* x, int32_t* y) const
{
    if (m_view == nullptr || x == nullptr || y == nullptr) {
        return 0;
    }
    *x = Project(vx, vy, true);
    *y = Project(vx, vy, false);
    return 1;
}

void CGridProjection::CellsToGeo(const CellParallelogram& cells, double out[6]) const
{
    const double dx = m_cellWidth1024 / 1024.0;
    const double dy = m_cellHeight1024 / 1024.0;
    out[0] = cells.x * dx / 4096.0 + m_originX;
    out[1] = cells.y * dy / 4096.0 + m_originY;
    out[2] = cells.ux * dx / 4096.0;
    out[3] = cells.uy * dy / 4096.0;
    out[4] = cells.vx * dx / 4096.0;
    out[5] = cells.vy * dy / 4096.0;
}

int32_t EngCeilCells(int32_t value)
{
    return (value >> 12) + ((value & 0xFFF) != 0 ? 1 : 0);
}

int32_t EngFeetToMetresFixed(int32_t feet)
{
    // Both factors are 0.3048 x 4096 per foot; the split keeps the product within 32 bits.
    if (feet >= 1024) {
        return static_cast<int32_t>((static_cast<int64_t>(feet) * 39950) >> 5);
    }
    return static_cast<int32_t>((static_cast<int64_t>(feet) * 639212) >> 9);
}

CellPoint EngParallelogramExtent(const CellParallelogram& cells)
{
    return {std::abs(cells.ux) + std::abs(cells.vx), std::abs(cells.uy) + std::abs(cells.vy)};
}

bool EngCellBoxesOverlap(const CellBox& a, const CellBox& b)
{
    return !(a.x1 < b.x0 || b.x1 < a.x0 || a.y1 < b.y0 || b.y1 < a.y0);
}

bool EngCellBoxInside(const CellBox& a, const CellBox& b)
{
    return !(b.x1 < a.x1 || a.x0 < b.x0 || b.y1 < a.y1 || a.y0 < b.y0);
}

CellBox GeomBoxToCells(const CellParallelogram& p)
{
    const int64_t lowX = static_cast<int64_t>(p.x) + std::min(p.ux, 0) + std::min(p.vx, 0);
    const int64_t lowY = static_cast<int64_t>(p.y) + std::min(p.uy, 0) + std::min(p.vy, 0);
    const int64_t highX = static_cast<int64_t>(p.x) + std::max(p.ux, 0) + std::max(p.vx, 0);
    const int64_t highY = static_cast<int64_t>(p.y) + std::max(p.uy, 0) + std::max(p.vy, 0);
    auto ceilCells = [](int64_t v) { return Cut32((v >> 12) + ((v & 0xFFF) != 0 ? 1 : 0)); };
    return {Cut32(lowX >> 12), Cut32(lowY >> 12), ceilCells(highX), ceilCells(highY)};
}

int32_t EngDivFine(int32_t a, int32_t d)
{
    if (a > 0x1FFFFFE || a < -0x1FFFFFE) {
        return a / d;
    }
    return ((a * 64) / d) >> 6;
}
