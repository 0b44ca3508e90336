#include "ElevationLayer.h"

#include "GroundProjection.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kBaseExponentPrecision = 12;

int32_t ClampInt(int64_t v, int64_t lo, int64_t hi)
{
    return static_cast<int32_t>(std::clamp(v, lo, hi));
}

}  // namespace

namespace {

bool ChooseOnce(double factor, int32_t start, int32_t top, double r,
                const ElevationCandidate* candidates, size_t count, ElevationChoice& out)
{
    double u = std::ldexp(1.0, start) * r;
    for (size_t i = 0; i < count; ++i) {
        if (!(candidates[i].resolution * factor > u))
            continue;
        int32_t level = start;
        while (u < candidates[i].resolution * 4.0 / 7.0 && level <= top) {
            u *= 2.0;
            ++level;
        }
        out = {candidates[i].id, level};
        return true;
    }
    return false;
}

}  // namespace

bool ChooseElevationLevel(int32_t kind, double degreesPerPixel, bool perspective,
                          const ElevationCandidate* candidates, size_t count, ElevationChoice& out)
{
    static constexpr double kFactor[4] = {1.0, 1.5, 1.75, 1.75};
    static constexpr int32_t kStart[4] = {3, 2, 1, 0};
    out = ElevationChoice{};
    if (kind < 0 || kind > 3 || candidates == nullptr || !(degreesPerPixel > 0))
        return false;
    const int32_t start = kStart[kind] + (perspective ? 1 : 0);
    const int32_t top = perspective ? 6 : 5;
    if (ChooseOnce(kFactor[kind], start, top, degreesPerPixel, candidates, count, out))
        return true;
    if (kind == 0 && ChooseOnce(1.75, 1, 5, degreesPerPixel, candidates, count, out)) {
        out.level += 2;
        return true;
    }
    out = ElevationChoice{};
    return false;
}

bool ElevationLayer::BuildPalette(const ElevationRampPoint* points, size_t count)
{
    if (points == nullptr || count == 0) {
        m_rampReady = false;
        return false;
    }
    float minimum = 100.0f, maximum = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        minimum = std::min(minimum, points[i].position);
        maximum = std::max(maximum, points[i].position);
    }
    for (int32_t k = 0; k < kPaletteSize; ++k) {
        float p = static_cast<float>(32 * k) / 12160.0f * 100.0f;
        if (p <= minimum)
            p = minimum;
        else if (p >= maximum)
            p = maximum - 1.0f;
        int32_t r = 0, g = 0, b = 0;
        for (size_t i = 0; i + 1 < count; ++i) {
            const ElevationRampPoint& a = points[i];
            const ElevationRampPoint& z = points[i + 1];
            if (a.position <= p && p < z.position) {
                const float f = (p - a.position) / (z.position - a.position);
                r = static_cast<int32_t>(a.red + (z.red - a.red) * f);
                g = static_cast<int32_t>(a.green + (z.green - a.green) * f);
                b = static_cast<int32_t>(a.blue + (z.blue - a.blue) * f);
                break;
            }
        }
        m_palette[k] = static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    }
    m_rampReady = true;
    return true;
}

bool ElevationLayer::Load(const ElevationTile& tile)
{
    m_loaded = false;
    if (!m_rampReady || tile.columns < 2 || tile.rows < 2 || tile.elevations == nullptr ||
        tile.shades == nullptr || tile.scale <= 0 || tile.exponent < 0)
        return false;
    const int64_t cells = int64_t{tile.columns} * tile.rows;
    if (cells > kMaxCells || tile.elevationCount < static_cast<size_t>(cells) ||
        tile.shadeCount < static_cast<size_t>(cells))
        return false;
    int32_t halvings = 0;
    for (int32_t b = tile.scale; b > 1; b >>= 1)
        ++halvings;
    const int32_t d = kBaseExponentPrecision - halvings;
    const int32_t c = tile.exponent;
    if (c > d)
        return false;
    // The grids keep their memory: loading every frame must not grow the process.
    m_elevation.resize(static_cast<size_t>(cells));
    m_shade.resize(static_cast<size_t>(cells));
    const int64_t top = int64_t{12160} << c;
    const int64_t topValue = int64_t{12128} << c;
    for (size_t i = 0; i < static_cast<size_t>(cells); ++i) {
        const int32_t raw = tile.elevations[i];
        if (raw < kNoElevation) {
            m_elevation[i] = -1;
        } else {
            const int64_t e = (int64_t{6080} << c) + (raw >> (d - c));
            m_elevation[i] = e >= top ? static_cast<int32_t>(topValue) : static_cast<int32_t>(e);
        }
        const int32_t s = tile.shades[i];
        m_shade[i] = (s < 186 ? s + 70 : 255) << c;
    }
    m_columns = tile.columns;
    m_rows = tile.rows;
    m_exponent = c;
    m_loaded = true;
    return true;
}

template <typename Pixel>
void ElevationLayer::Walk(const ElevationTarget& t, const std::vector<int32_t>& grid,
                          bool skipThin, Pixel pixel) const
{
    const int32_t c = m_exponent;
    const int64_t cell = int64_t{1} << c;
    const int64_t ox = t.originX, oy = t.originY;
    auto first = [&](int64_t edge, int64_t origin, int32_t count) {
        return ClampInt((edge - origin) >> c, 0, count - 2);
    };
    const int32_t j0 = first(t.box.x0, ox, m_columns), j1 = first(t.box.x1, ox, m_columns);
    const int32_t i0 = first(t.box.y0, oy, m_rows), i1 = first(t.box.y1, oy, m_rows);
    const int64_t midX = (int64_t{t.box.x0} + t.box.x1) / 2;
    auto project = [&](int64_t x, int64_t y, int32_t& px, int32_t& py) {
        px = ClampInt(x, INT32_MIN, INT32_MAX);
        py = ClampInt(y, INT32_MIN, INT32_MAX);
        if (t.projection != nullptr)
            t.projection->Project(px, py, &px, &py);
    };
    for (int32_t i = i0; i <= i1; ++i) {
        const int64_t cellTop = oy + (int64_t{i} << c);
        int32_t unusedX = 0, bandTop = 0, bandBottom = 0;
        project(midX, cellTop, unusedX, bandTop);
        project(midX, cellTop + cell, unusedX, bandBottom);
        const int64_t h = int64_t{bandBottom} - bandTop;
        // The shading skips bands the tilt squeezed to nothing; the tint draws them 1 high.
        if (skipThin && h <= 0)
            continue;
        const int64_t bandH = std::max<int64_t>(h, 1);
        const int64_t yFrom = std::max<int64_t>({bandTop, t.box.y0, 0});
        const int64_t yTo = std::min<int64_t>({int64_t{bandTop} + bandH, t.box.y1, t.height});
        const int32_t midRow = ClampInt(cellTop + cell / 2, INT32_MIN, INT32_MAX);
        for (int32_t j = j0; j <= j1; ++j) {
            const int64_t L = grid[static_cast<size_t>(i) * m_columns + j];
            const int64_t M = grid[static_cast<size_t>(i + 1) * m_columns + j];
            const int64_t L2 = grid[static_cast<size_t>(i) * m_columns + j + 1];
            const int64_t M2 = grid[static_cast<size_t>(i + 1) * m_columns + j + 1];
            int32_t spanLeft = 0, spanRight = 0, unusedY = 0;
            project(ox + (int64_t{j} << c), midRow, spanLeft, unusedY);
            project(ox + (int64_t{j} << c) + cell, midRow, spanRight, unusedY);
            const int64_t span = std::max<int64_t>(int64_t{spanRight} - spanLeft, 1);
            const int64_t xFrom = std::max<int64_t>({spanLeft, t.box.x0, 0});
            const int64_t xTo = std::min<int64_t>({int64_t{spanLeft} + span, t.box.x1, t.width});
            for (int64_t y = yFrom; y < yTo; ++y) {
                const int64_t r = y - bandTop;
                const int64_t left = L + (M - L) * r / bandH;
                const int64_t right = L2 + (M2 - L2) * r / bandH;
                uint16_t* row = t.pixels + y * t.width;
                for (int64_t x = xFrom; x < xTo; ++x)
                    pixel(row[x], left + (right - left) * (x - spanLeft) / span);
            }
        }
    }
}

bool ElevationLayer::DrawTint(const ElevationTarget& target) const
{
    if (!m_loaded || target.pixels == nullptr || target.width <= 0 || target.height <= 0)
        return false;
    const int32_t shift = m_exponent + 5;
    Walk(target, m_elevation, false, [this, shift](uint16_t& p, int64_t value) {
        if (value >= 0)
            p = m_palette[std::min<int64_t>(value >> shift, kPaletteSize - 1)];
    });
    return true;
}

bool ElevationLayer::DrawShade(const ElevationTarget& target) const
{
    if (!m_loaded || target.pixels == nullptr || target.width <= 0 || target.height <= 0)
        return false;
    const int32_t shift = m_exponent + 2;
    Walk(target, m_shade, true, [shift](uint16_t& p, int64_t value) {
        const uint32_t m = static_cast<uint32_t>(value >> shift) & 0xFF;
        if (m < 63) {
            const uint32_t rb = ((p & 0xF81Fu) * m) >> 6;
            const uint32_t g = (((p & 0x07E0u) * m) >> 6) & 0x07E0u;
            p = static_cast<uint16_t>((rb & ~0x07E0u) | g);
        }
    });
    return true;
}
