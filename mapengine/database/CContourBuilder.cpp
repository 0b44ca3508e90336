#include "CContourBuilder.h"

#include "CElevationLevelSet.h"
#include "CElevationLevels.h"
#include "IEngAllocator.h"

#include <algorithm>
#include <cstdlib>

namespace {

int32_t Cut(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b)
{
    return -FloorDiv(-a, b);
}

// The contour at or below a value, and whether the value lies on it.
int64_t ContourFloor(int64_t z)
{
    return z & ~int64_t{0xFFF};
}

CellPoint Along(CellPoint from, CellPoint to, int64_t fraction)
{
    return {Cut(from.x + (((static_cast<int64_t>(to.x) - from.x) * fraction) >> 6)),
            Cut(from.y + (((static_cast<int64_t>(to.y) - from.y) * fraction) >> 6))};
}

// ((c - z0) x 64 + (z1 - z0) / 2) / (z1 - z0): the crossing's place along an edge in 1/64.
int64_t Fraction(int64_t c, int64_t z0, int64_t z1)
{
    return ((c - z0) * 64 + (z1 - z0) / 2) / (z1 - z0);
}

}  // namespace

CContourBuilder::CContourBuilder(ElevationViewHolder* holder) : m_holder(holder) {}

CContourBuilder::~CContourBuilder()
{
    Release();
}

CElevationLevels* CContourBuilder::Levels() const
{
    return m_holder != nullptr ? m_holder->levels : nullptr;
}

CGridProjection* CContourBuilder::Projection() const
{
    CElevationLevels* levels = Levels();
    return levels != nullptr ? levels->currentProjection : nullptr;
}

void CContourBuilder::SetMesh(CellPoint stepX, CellPoint stepY, int32_t meshSpacing, int realCentre)
{
    m_stepX = stepX;
    m_stepY = stepY;
    m_meshSpacing = meshSpacing > 0 ? meshSpacing : kDefaultMeshSpacing;
    m_realCentre = realCentre;
}

void CContourBuilder::SetClip(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    m_clip[0] = x0;
    m_clip[1] = y0;
    m_clip[2] = x1;
    m_clip[3] = y1;
}

void CContourBuilder::SetCallbacks(const ContourCallbacks* callbacks)
{
    m_callbacks = callbacks != nullptr ? *callbacks : ContourCallbacks{};
}

int32_t CContourBuilder::SetHeightStep(int32_t step, CElevationLevelSet& set)
{
    int32_t lowest = 0;
    int32_t highest = 0;
    int32_t factor = 1;
    if (set.HeightRange(&lowest, &highest, &factor) == 0) {
        // The level set's defaults stand in until a level is current.
        m_base = lowest;
        m_unitFactor = factor > 0 ? factor : 1;
        return kElevationNoHeight;
    }
    if (factor <= 0) {
        factor = 1;
    }
    const int64_t s = std::max<int64_t>(step / factor, 1);
    const int64_t unit = 5 * s;
    int64_t base = FloorDiv(lowest, unit) * unit;
    if (lowest < 0 && base == lowest) {
        base -= unit;
    }
    m_step = Cut(s);
    m_base = Cut(base - s / 200);
    m_unitFactor = factor;
    return Cut(base * factor);
}

void CContourBuilder::Release()
{
    CElevationLevels* levels = Levels();
    IEngAllocator* allocator = levels != nullptr ? levels->Allocator() : nullptr;
    if (allocator != nullptr) {
        if (m_heights != nullptr && m_heights != m_work) {
            allocator->Free(m_heights);
        }
        if (m_shades != nullptr) {
            allocator->Free(m_shades);
        }
    }
    m_heights = nullptr;
    m_shades = nullptr;
    m_capacity = 0;
}

void CContourBuilder::SetWorkArea(int32_t* heights, uint32_t count)
{
    Release();   // the next grid takes the new area, and an old one is no longer used
    m_work = heights != nullptr && count != 0 ? heights : nullptr;
    m_workCount = m_work != nullptr ? count : 0;
}

int CContourBuilder::PrepareGrid(int32_t* nx, int32_t* ny, int marginKind, bool withCentres)
{
    CGridProjection* projection = Projection();
    CElevationLevels* levels = Levels();
    if (projection == nullptr || levels == nullptr || levels->Allocator() == nullptr) {
        return 0;
    }
    const int64_t g = marginKind == 1 ? (4096 / m_meshSpacing) >> 3 : (marginKind == 2 ? 512 : 0);
    const int64_t marginX = (g * (static_cast<int64_t>(m_stepY.x) + m_stepX.x)) >> 15;
    const int64_t marginY = (g * (static_cast<int64_t>(m_stepY.y) + m_stepX.y)) >> 15;

    int32_t sx = 0;
    int32_t sy = 0;
    projection->CellVectorToScreen(Cut(-marginX), Cut(-marginY), &sx, &sy);
    const int64_t a = FloorDiv(sx, m_meshSpacing);
    const int64_t b = FloorDiv(sy, m_meshSpacing);
    const CellParallelogram old = m_mesh;
    m_mesh.x = Cut(old.x + ((a * m_stepX.x + b * m_stepY.x) >> 6));
    m_mesh.y = Cut(old.y + ((a * m_stepX.y + b * m_stepY.y) >> 6));

    projection->CellVectorToScreen(Cut(static_cast<int64_t>(old.ux) + old.vx + marginX),
                                   Cut(static_cast<int64_t>(old.uy) + old.vy + marginY), &sx, &sy);
    const int64_t c = CeilDiv(sx, m_meshSpacing);
    const int64_t d = CeilDiv(sy, m_meshSpacing);
    const int64_t stepsX = c - a;
    const int64_t stepsY = d - b;
    if (stepsX < 0 || stepsY < 0 || (stepsX + 1) * (stepsY + 1) > kMaxNodes) {
        return 0;
    }
    m_mesh.ux = Cut((stepsX * m_stepX.x) >> 6);
    m_mesh.uy = Cut((stepsX * m_stepX.y) >> 6);
    m_mesh.vx = Cut((stepsY * m_stepY.x) >> 6);
    m_mesh.vy = Cut((stepsY * m_stepY.y) >> 6);
    const int64_t columns = stepsX + 1;
    const int64_t rows = stepsY + 1;
    *nx = static_cast<int32_t>(columns);
    *ny = static_cast<int32_t>(rows);

    const int64_t needed = withCentres ? 2 * columns * rows + columns + rows - 1 : (columns + 1) * (rows + 1) - 2;
    const bool wantShades = levels->shadedRelief != 0;
    if (static_cast<int64_t>(m_capacity) >= needed && m_heights != nullptr && (!wantShades || m_shades != nullptr)) {
        return 1;
    }
    Release();
    IEngAllocator* allocator = levels->Allocator();
    m_heights = m_work != nullptr && needed <= static_cast<int64_t>(m_workCount)
                    ? m_work
                    : static_cast<int32_t*>(allocator->Alloc(static_cast<uint32_t>(needed * 4)));
    if (wantShades) {
        m_shades = static_cast<uint8_t*>(allocator->Alloc(static_cast<uint32_t>(needed)));
    }
    if (m_heights == nullptr || (wantShades && m_shades == nullptr)) {
        Release();
        return 0;
    }
    m_capacity = static_cast<uint32_t>(needed);
    return 1;
}

int CContourBuilder::FillGrid(ElevationGrid& grid, bool noMargin, CElevationLevelSet& set)
{
    CElevationLevels* levels = Levels();
    int32_t nx = 0;
    int32_t ny = 0;
    if (levels == nullptr || PrepareGrid(&nx, &ny, noMargin ? 0 : 1, levels->contoursOff == 0) == 0) {
        return 0;
    }
    grid.heights = m_heights;
    grid.shades = levels->shadedRelief != 0 ? m_shades : nullptr;
    grid.nx = nx;
    grid.ny = ny;
    grid.count = nx * ny;
    return CElevationProfile::ReadArea(set, m_mesh, grid, m_realCentre, m_shading) != 0 ? 1 : 0;
}

int CContourBuilder::ReadGrid(CellParallelogram& area, ElevationGrid& grid, CElevationLevelSet& set)
{
    if (Projection() == nullptr) {
        return 0;
    }
    m_mesh = area;
    if (FillGrid(grid, false, set) == 0) {
        return 0;
    }
    area = m_mesh;
    return 1;
}

bool CContourBuilder::Cancelled() const
{
    return m_callbacks.cancel != nullptr && m_callbacks.cancel(m_callbacks.user) != 0;
}

// Reports one segment; true when the drawing is to stop.
bool CContourBuilder::Report(const ContourSink& sink, CellPoint a, CellPoint b, int32_t contour)
{
    CGridProjection* projection = Projection();
    ContourScreenPoint sa;
    ContourScreenPoint sb;
    if (projection != nullptr) {
        projection->CellToScreen(a, &sa.x, &sa.y);
        projection->CellToScreen(b, &sb.x, &sb.y);
    }
    if (sink.segment != nullptr) {
        sink.segment(sink.user, sa, sb, contour);
    }
    return Cancelled();
}

void CContourBuilder::SliceTriangle(const CellPoint p[3], const int32_t z[3], const ContourSink& sink, bool* stop)
{
    *stop = false;
    if (m_outline != 0 && Report(sink, p[1], p[1], kOutlineMark)) {
        *stop = true;
        return;
    }
    if (z[0] == z[1] && z[1] == z[2]) {
        return;
    }
    int order[3] = {0, 1, 2};
    std::stable_sort(order, order + 3, [z](int a, int b) { return z[a] < z[b]; });
    const CellPoint pl = p[order[0]];
    const CellPoint pm = p[order[1]];
    const CellPoint ph = p[order[2]];
    const int64_t zl = z[order[0]];
    const int64_t zm = z[order[1]];
    const int64_t zh = z[order[2]];

    // Lower band, between the low and the middle vertex.
    if (zl == zm) {
        if ((zl & 0xFFF) == 0 && Report(sink, pl, pm, Cut(zl >> 12))) {
            *stop = true;
            return;
        }
    } else {
        // The first contour above zl: one higher when zl lies on a contour.
        for (int64_t c = ContourFloor(zl) + 4096; c <= ContourFloor(zm); c += 4096) {
            const CellPoint onLm = Along(pl, pm, Fraction(c, zl, zm));
            const CellPoint onLh = Along(pl, ph, Fraction(c, zl, zh));
            if (Report(sink, onLm, onLh, Cut(c >> 12))) {
                *stop = true;
                return;
            }
        }
    }

    // Upper band, between the middle and the high vertex.
    int64_t last = ContourFloor(zh);
    if (last == zh) {
        if (zm == zh) {
            if (Report(sink, pm, ph, Cut(ContourFloor(zm) >> 12))) {
                *stop = true;
            }
            return;
        }
        last -= 4096;
    }
    const int64_t next = ContourFloor(zm) + 4096;
    if (zm == zh || next > last) {
        return;
    }
    for (int64_t c = next; c <= last; c += 4096) {
        const CellPoint onMh = Along(pm, ph, Fraction(c, zm, zh));
        const CellPoint onLh = Along(pl, ph, Fraction(c, zl, zh));
        if (Report(sink, onMh, onLh, Cut(c >> 12))) {
            *stop = true;
            return;
        }
    }
}

int CContourBuilder::DrawContours(const CellParallelogram& area, bool drawAll, const ContourSink& sink,
                                  CElevationLevelSet& set)
{
    if (m_callbacks.begin != nullptr) {
        m_callbacks.begin(m_callbacks.user, 0, 0);
    }
    CElevationLevels* levels = Levels();
    CGridProjection* projection = Projection();
    if (projection == nullptr || levels == nullptr || levels->contoursOff != 0) {
        return 0;
    }
    m_mesh = area;
    ElevationGrid grid;
    if (FillGrid(grid, false, set) == 0) {
        return 0;
    }
    const int32_t nx = grid.nx;
    const int32_t ny = grid.ny;
    const CellPoint keptX = m_stepX;
    const CellPoint keptY = m_stepY;
    const CellPoint sx{m_stepX.x / 64, m_stepX.y / 64};
    const CellPoint sy{m_stepY.x / 64, m_stepY.y / 64};

    // Heights to contour units: (h - base) / step with 12 fraction bits.
    const int64_t step = m_step > 0 ? m_step : kDefaultStep;
    auto convert = [this, step](int64_t h) {
        const int64_t offset = h - m_base;
        const int64_t q = offset / step;
        const int64_t r = offset % step;
        return Cut(q * 4096 + r * 4096 / step);
    };
    const int32_t noData = convert(kElevationNoHeight);
    const int32_t nodes = nx * ny;
    const int32_t quads = (nx - 1) * (ny - 1);
    int32_t* h = grid.heights;
    for (int32_t i = 0; i < nodes + (m_realCentre != 0 ? quads : 0); ++i) {
        h[i] = convert(h[i]);
    }
    int32_t* centres = h + nodes;
    if (m_realCentre == 0) {
        for (int32_t i = 0; i + 1 < ny; ++i) {
            for (int32_t j = 0; j + 1 < nx; ++j) {
                const int64_t ll = h[i * nx + j];
                const int64_t lr = h[i * nx + j + 1];
                const int64_t ul = h[(i + 1) * nx + j];
                const int64_t ur = h[(i + 1) * nx + j + 1];
                centres[i * (nx - 1) + j] = Cut(m_diagonalCentre != 0 ? (ll + ur) / 2 : ((ul + ur) / 2 + (ll + lr) / 2) / 2);
            }
        }
    }

    int64_t columnLow = 0;
    int64_t columnHigh = 0;
    int64_t rowLow = 0;
    int64_t rowHigh = 0;
    if (m_clip[2] != 0) {
        int32_t ox = 0;
        int32_t oy = 0;
        projection->CellToScreen({m_mesh.x, m_mesh.y}, &ox, &oy);
        columnLow = FloorDiv(static_cast<int64_t>(m_clip[0]) - ox, m_meshSpacing);
        columnHigh = CeilDiv(static_cast<int64_t>(m_clip[2]) - ox, m_meshSpacing);
        rowLow = FloorDiv(static_cast<int64_t>(m_clip[1]) - oy, m_meshSpacing);
        rowHigh = CeilDiv(static_cast<int64_t>(m_clip[3]) - oy, m_meshSpacing);
    }
    auto node = [&](int32_t j, int32_t i) {
        return CellPoint{Cut(m_mesh.x + static_cast<int64_t>(j) * sx.x + static_cast<int64_t>(i) * sy.x),
                         Cut(m_mesh.y + static_cast<int64_t>(j) * sx.y + static_cast<int64_t>(i) * sy.y)};
    };

    bool stop = false;
    for (int32_t i = 0; !stop && i + 1 < ny; ++i) {
        for (int32_t j = 0; !stop && j + 1 < nx; ++j) {
            const bool visible = j >= columnLow && j < columnHigh && i >= rowLow && i < rowHigh;
            if (!visible && !drawAll) {
                continue;
            }
            const int32_t z00 = h[i * nx + j];
            const int32_t z10 = h[i * nx + j + 1];
            const int32_t z01 = h[(i + 1) * nx + j];
            const int32_t z11 = h[(i + 1) * nx + j + 1];
            const CellPoint n00 = node(j, i);
            const CellPoint n10 = node(j + 1, i);
            const CellPoint n01 = node(j, i + 1);
            const CellPoint n11 = node(j + 1, i + 1);
            if (grid.mayHoldNoData != 0 && (z00 == noData || z10 == noData || z01 == noData || z11 == noData)) {
                if (m_outline != 0) {
                    stop = Report(sink, n00, n11, kOutlineMark) || Report(sink, n10, n01, kOutlineMark);
                }
                continue;
            }
            const CellPoint centre{Cut(n00.x + (static_cast<int64_t>(sx.x) + sy.x) / 2),
                                   Cut(n00.y + (static_cast<int64_t>(sx.y) + sy.y) / 2)};
            const int32_t zc = centres[i * (nx - 1) + j];
            const CellPoint triangles[4][3] = {
                {centre, n00, n10}, {centre, n00, n01}, {centre, n11, n01}, {centre, n11, n10}};
            const int32_t values[4][3] = {{zc, z00, z10}, {zc, z00, z01}, {zc, z11, z01}, {zc, z11, z10}};
            for (int t = 0; !stop && t < 4; ++t) {
                SliceTriangle(triangles[t], values[t], sink, &stop);
            }
        }
    }
    m_stepX = keptX;
    m_stepY = keptY;
    return 1;
}

int32_t CContourBuilder::HeightAt(const CellPoint* cell, CElevationLevelSet& set)
{
    CElevationLevels* levels = Levels();
    CGridProjection* projection = Projection();
    if (cell == nullptr || projection == nullptr || levels == nullptr || levels->GetCurrent() == nullptr) {
        return kElevationNoHeight;
    }
    m_mesh = {cell->x, cell->y, 0, 0, 0, 0};
    ElevationGrid grid;
    if (!levels->GetCurrent()->Covers(m_mesh) || FillGrid(grid, true, set) == 0) {
        return kElevationNoHeight;
    }
    if (grid.nx > 2 || grid.ny > 2) {
        return kElevationNoHeight;
    }
    int32_t qx = 0;
    int32_t qy = 0;
    int32_t ox = 0;
    int32_t oy = 0;
    projection->CellToScreen(*cell, &qx, &qy);
    projection->CellToScreen({m_mesh.x, m_mesh.y}, &ox, &oy);
    int64_t fx = ((static_cast<int64_t>(qx) - ox) * 64) / m_meshSpacing;
    int64_t fy = ((static_cast<int64_t>(qy) - oy) * 64) / m_meshSpacing;
    if (fx > 64 || fy > 64) {
        fx %= 64;
        fy %= 64;
    }
    const int32_t nx = grid.nx;
    const int64_t c00 = grid.heights[0];
    const int64_t c10 = grid.heights[nx - 1];
    const int64_t c01 = grid.heights[nx * (grid.ny - 1)];
    const int64_t c11 = grid.heights[nx * (grid.ny - 1) + nx - 1];
    if (c00 == kElevationNoHeight || c10 == kElevationNoHeight || c01 == kElevationNoHeight ||
        c11 == kElevationNoHeight) {
        return kElevationNoHeight;
    }
    const int64_t left = ((64 - fy) * c00 + fy * c01) >> 6;
    const int64_t right = ((64 - fy) * c10 + fy * c11) >> 6;
    return Cut(m_unitFactor * ((left * (64 - fx) + fx * right) >> 6));
}
