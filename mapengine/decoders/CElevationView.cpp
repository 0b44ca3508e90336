#include "CElevationView.h"

#include "CElevationLevels.h"
#include "CShadeTable.h"
#include "EngFixedMath.h"
#include "IEngAllocator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr int32_t kSamplesPerMemoryUnit = 512;   // the budget counts 1 KB = 512 samples
constexpr int64_t kFineLimit = 99999;            // squared increments that may take 6 more bits

int32_t FloorDiv(int32_t a, int32_t b)
{
    const int32_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int32_t CeilDiv(int32_t a, int32_t b)
{
    return -FloorDiv(-a, b);
}

double Cube(double u)
{
    return u > 0.0 ? u * u * u : 0.0;
}

int64_t Weight(int32_t offset, const int32_t* table)
{
    if (table != nullptr && offset >= -9999 && offset <= 9999) {
        return table[offset + kBSplineCentre];
    }
    return EngBSplineWeightAt(offset);
}

}  // namespace

double BSpline3(double t)
{
    // The last term only matters past t = 2, where without it the kernel would not vanish.
    return (Cube(t + 2.0) - 4.0 * Cube(t + 1.0) + 6.0 * Cube(t) - 4.0 * Cube(t - 1.0) + Cube(t - 2.0)) / 6.0;
}

CElevationView::CElevationView() = default;

CElevationView::~CElevationView()
{
    Close(CElevationTile::kCloseForGood);
}

int CElevationView::Open(CElevationLevels& set)
{
    levels = &set;
    window.shaded = set.shadedRelief != 0;
    IEngAllocator* allocator = set.Allocator();
    if (allocator == nullptr) {
        return 0;
    }
    const int32_t budget = std::clamp(set.memory[3], 0, 0x7FFF);
    int32_t capacity = budget * kSamplesPerMemoryUnit;
    if (window.grid == nullptr) {
        window.grid = static_cast<int16_t*>(allocator->Alloc(static_cast<uint32_t>(capacity) * 2));
    }
    if (window.shaded && window.shade == nullptr) {
        window.shade = static_cast<uint8_t*>(allocator->Alloc(static_cast<uint32_t>(capacity)));
    }
    if (window.grid == nullptr || (window.shaded && window.shade == nullptr)) {
        Close(CElevationTile::kSuspend);
        return 0;
    }
    // The tile keys (one 32-bit key per grid and decoded-stream slot) sit after the samples.
    capacity -= 2 * (std::max(set.memory[0], 1) + std::max(set.memory[1], 1));
    if (capacity < kMinCapacity) {
        Close(CElevationTile::kSuspend);
        return 0;
    }
    window.capacity = capacity;
    window.keys = reinterpret_cast<int32_t*>(window.grid + capacity);
    window.ringX = window.ringY = 0;
    window.ring = false;
    std::memset(window.grid, kElevationNoSampleByte, static_cast<size_t>(capacity) * 2);
    if (window.shaded) {
        std::memset(window.shade, 0, static_cast<size_t>(capacity));
        shader.reset(new (std::nothrow) CShadeTable(set.shadingTable != 0, allocator, set.shadeTablePath.c_str()));
    }
    clean = true;
    window.checkNoData = true;
    return window.tile.Load(set, layout, false);
}

void CElevationView::Close(int mode)
{
    if (levels == nullptr) {
        return;
    }
    if (mode == CElevationTile::kSuspend || mode == CElevationTile::kCloseForGood) {
        if (IEngAllocator* allocator = levels->Allocator()) {
            if (window.grid != nullptr) {
                allocator->Free(window.grid);
            }
            if (window.shade != nullptr) {
                allocator->Free(window.shade);
            }
        }
        window.grid = nullptr;
        window.shade = nullptr;
        window.keys = nullptr;
        window.capacity = 0;
        shader.reset();
    }
    window.tile.Close(mode);
    window.width = window.height = 0;
}

int CElevationView::LoadCaches(int /*flag*/)
{
    return levels != nullptr ? window.tile.Load(*levels, layout, false) : 0;
}

void CElevationView::ResetWindow()
{
    window.width = window.height = 0;
    window.step = 1;
}

int CElevationView::SelectCurrentLevelOfView()
{
    CElevationLevel* level = levels != nullptr ? levels->GetCurrent() : nullptr;
    if (level == nullptr || level->tileSize == 0) {
        return 0;
    }
    window.tileWidth = window.tileHeight = level->tileSize;
    return 1;
}

void CElevationView::ComputeWindow(const CellBox& cells, int32_t* step, int32_t* width, int32_t* height) const
{
    const int64_t spanX = static_cast<int64_t>(cells.x1) - cells.x0;
    const int64_t spanY = static_cast<int64_t>(cells.y1) - cells.y0;
    const int64_t capacity = std::max(window.capacity, 1);
    const uint64_t a = static_cast<uint64_t>((spanY + 2) * (spanX + 2)) / static_cast<uint64_t>(capacity);
    int64_t s = 1;
    if (a >= 2) {
        s = static_cast<int64_t>(std::sqrt(static_cast<double>(a)));
        while (static_cast<uint64_t>(s * s) < a) {
            ++s;
        }
    }
    int64_t w = 0;
    int64_t h = 0;
    for (;; ++s) {
        w = (spanX + 1) / s + kMargin;
        h = (spanY + 1) / s + kMargin;
        if (w * h <= capacity) {
            break;
        }
    }
    *step = static_cast<int32_t>(s);
    *width = static_cast<int32_t>(w);
    *height = static_cast<int32_t>(h);
}

int CElevationView::ChooseWindow(const CellBox& box, int32_t* step, int32_t* columns, int32_t* rows)
{
    if (window.grid == nullptr || box.x1 < box.x0 || box.y1 < box.y0) {
        return 0;
    }
    ComputeWindow(box, step, columns, rows);
    return 1;
}

void CElevationView::ClearWindow()
{
    std::memset(window.grid, kElevationNoSampleByte, static_cast<size_t>(window.capacity) * 2);
    if (window.shade != nullptr) {
        std::memset(window.shade, 0, static_cast<size_t>(window.capacity));
    }
    clean = true;
}

void CElevationView::PlaceCentred(const CellBox& cells, int32_t step, int32_t width, int32_t height)
{
    window.step = step;
    window.width = width;
    window.height = height;
    window.x0 = static_cast<int32_t>((static_cast<int64_t>(cells.x0) + cells.x1 - int64_t{step} * (width - 1)) / 2);
    window.y0 = static_cast<int32_t>((static_cast<int64_t>(cells.y0) + cells.y1 - int64_t{step} * (height - 1)) / 2);
    window.x1 = window.x0 + step * (width - 1);
    window.y1 = window.y0 + step * (height - 1);
    window.ringX = window.ringY = 0;
    window.ring = false;
}

int CElevationView::SelectLevelForBox(const CellParallelogram& box)
{
    int32_t step = 1, width = 0, height = 0;
    const CellBox cells = GeomBoxToCells(box);
    if (ChooseWindow(cells, &step, &width, &height) == 0) {
        return 0;
    }
    return BuildWindow(box, step, width, height);
}

int CElevationView::BuildWindow(const CellParallelogram& area, int32_t step, int32_t columns, int32_t rows)
{
    if (window.grid == nullptr || step <= 0 || columns <= 0 || rows <= 0 ||
        int64_t{columns} * rows > window.capacity) {
        return 0;
    }
    PlaceCentred(GeomBoxToCells(area), step, columns, rows);
    if (!clean) {
        ClearWindow();
    }
    fillX0 = window.x0;
    fillY0 = window.y0;
    fillX1 = window.x1;
    fillY1 = window.y1;
    CElevationLevel* level = levels->GetCurrent();
    if (level != nullptr && level->Covers(area)) {
        return Fill();
    }
    return 1;
}

int CElevationView::ScrollToBox(const CellParallelogram& box)
{
    if (window.grid == nullptr || window.width == 0) {
        return 0;
    }
    const CellBox cells = GeomBoxToCells(box);
    const int32_t s = window.step;
    const int32_t ox0 = window.x0, oy0 = window.y0, ox1 = window.x1, oy1 = window.y1;
    const bool overlap = cells.x0 <= ox1 && cells.x1 >= ox0 && cells.y0 <= oy1 && cells.y1 >= oy0;
    bool moved = false;
    auto move = [&](int32_t& lo, int32_t& hi, int32_t& ringOrigin, int32_t boxLo, int32_t boxHi) {
        int32_t n = 0;
        if (boxLo < lo) {
            n = -((lo - boxLo) / s + kScrollAhead);
        } else if (boxHi > hi) {
            n = (boxHi - hi) / s + kScrollAhead;
        }
        if (n != 0) {
            lo += n * s;
            hi += n * s;
            ringOrigin += n;
            moved = true;
        }
    };
    move(window.x0, window.x1, window.ringX, cells.x0, cells.x1);
    move(window.y0, window.y1, window.ringY, cells.y0, cells.y1);
    if (!moved) {
        return 1;
    }
    auto normalise = [](int32_t& v, int32_t size) {
        v %= size;
        if (v < 0) {
            v += size;
        }
    };
    normalise(window.ringX, window.width);
    normalise(window.ringY, window.height);
    window.ring = true;
    fillX0 = window.x0;
    fillY0 = window.y0;
    fillX1 = window.x1;
    fillY1 = window.y1;
    if (!overlap) {
        window.ringX = window.ringY = 0;
        window.ring = false;
        ClearWindow();
        return Fill();
    }
    if (window.y0 < oy0 || oy1 < window.y1) {
        fillY0 = window.y0 < oy0 ? window.y0 : oy1 + s;
        fillY1 = window.y0 < oy0 ? oy0 - s : window.y1;
        if (Fill() == 0) {
            return 0;
        }
    }
    fillY0 = std::max(oy0, window.y0);
    fillY1 = std::min(window.y1, oy1);
    if (window.x0 < ox0) {
        fillX0 = window.x0;
        fillX1 = ox0 - s;
    } else if (ox1 < window.x1) {
        fillX0 = ox1 + s;
        fillX1 = window.x1;
    } else {
        return 1;
    }
    return Fill();
}

int CElevationView::Fill()
{
    clean = false;
    if (window.tileWidth <= 0 || window.tileHeight <= 0 || fillX1 < fillX0 || fillY1 < fillY0) {
        return window.tileWidth > 0 ? 1 : 0;
    }
    // Only tiles that meet the fill box: a tile past its end would be clipped to nothing.
    const int32_t tx0 = FloorDiv(fillX0, window.tileWidth);
    const int32_t tx1 = FloorDiv(fillX1, window.tileWidth);
    const int32_t ty0 = FloorDiv(fillY0, window.tileHeight);
    const int32_t ty1 = FloorDiv(fillY1, window.tileHeight);
    const int32_t count = static_cast<int32_t>(window.tile.KeySlotCount());
    window.tile.CollectKeys(window.keys);
    auto inRange = [&](int32_t tx, int32_t ty) { return tx >= tx0 && tx <= tx1 && ty >= ty0 && ty <= ty1; };
    // Tiles still in the caches first, so that decoding the rest cannot evict them.
    for (int32_t i = 0; i < count; ++i) {
        const int32_t key = window.keys[i];
        if (key != -1 && inRange(key & 0xFFFF, key >> 16) && CopyTile(key & 0xFFFF, key >> 16) == 0) {
            return 0;
        }
    }
    for (int32_t ty = ty0; ty <= ty1; ++ty) {
        for (int32_t tx = tx0; tx <= tx1; ++tx) {
            const int32_t key = tx >= 0 && ty >= 0 ? CElevationTile::Key(tx, ty) : -2;
            if (std::find(window.keys, window.keys + count, key) != window.keys + count) {
                continue;
            }
            if (CopyTile(tx, ty) == 0) {
                return 0;
            }
        }
    }
    return 1;
}

int CElevationView::CopyTile(int32_t tx, int32_t ty)
{
    int16_t* cells = nullptr;
    uint8_t* shades = nullptr;
    const int result = window.tile.Decode(tx, ty, &cells, layout, window.shaded ? &shades : nullptr, false);
    if (result == CElevationTile::kNoLevel) {
        return 0;
    }
    const int32_t s = window.step;
    const int32_t tw = window.tileWidth;
    const int32_t th = window.tileHeight;
    // First window sample and first tile cell along one axis.
    auto first = [&](int32_t fill, int32_t origin, int32_t windowOrigin, int32_t side, int32_t* sample,
                     int32_t* local) {
        *sample = (fill - windowOrigin) / s;
        if (fill < origin) {
            const int32_t k = CeilDiv(origin - fill, s);
            *sample += k;
            *local = (fill + s * k) % side;
            if (*local < 0) {
                *local += side;
            }
        } else {
            *local = fill - origin;
        }
    };
    int32_t c0 = 0, lx0 = 0, r0 = 0, ly0 = 0;
    first(fillX0, tx * tw, window.x0, tw, &c0, &lx0);
    first(fillY0, ty * th, window.y0, th, &r0, &ly0);
    const int32_t lx1 = fillX1 - tx * tw < tw ? fillX1 - tx * tw : tw - 1;
    const int32_t ly1 = fillY1 - ty * th < th ? fillY1 - ty * th : th - 1;
    if (lx1 < lx0 || ly1 < ly0) {
        return 1;
    }
    // Never past the window, whatever the fill box says.
    const int32_t columns = std::min((lx1 - lx0) / s + 1, window.width - c0);
    const int32_t rows = std::min((ly1 - ly0) / s + 1, window.height - r0);
    if (columns <= 0 || rows <= 0 || c0 < 0 || r0 < 0) {
        return 1;
    }
    const bool decoded = result == CElevationTile::kDecoded && cells != nullptr;
    if (decoded && shades != nullptr && shader != nullptr) {
        CElevationLevel* level = levels->GetCurrent();
        const int32_t spacing = level != nullptr && static_cast<int32_t>(level->cellMetres) != 0
                                    ? static_cast<int32_t>(level->cellMetres)
                                    : 1;
        const double factor = level != nullptr ? level->shadeContrast : 1.0;
        const int32_t lastY = std::min(ly0 + (rows - 1) * s, th - 1);
        const int32_t lastX = std::min(lx0 + (columns - 1) * s, tw - 1);
        for (int32_t y = ly0; y <= lastY; ++y) {
            for (int32_t x = lx0; x <= lastX; ++x) {
                uint8_t& shade = shades[y * tw + x];
                if (shade != 0) {
                    continue;
                }
                const int32_t left = x > 0 ? x - 1 : x, right = x < tw - 1 ? x + 1 : x;
                const int32_t down = y > 0 ? y - 1 : y, up = y < th - 1 ? y + 1 : y;
                const int16_t dzx = static_cast<int16_t>(cells[y * tw + right] - cells[y * tw + left]);
                const int16_t dzy = static_cast<int16_t>(cells[up * tw + x] - cells[down * tw + x]);
                shade = shader->Lookup(static_cast<int32_t>(dzx * factor), (right - left) * spacing,
                                       static_cast<int32_t>(dzy * factor), (up - down) * spacing);
            }
        }
    }
    for (int32_t i = 0; i < rows; ++i) {
        const int32_t ly = ly0 + i * s;
        for (int32_t j = 0; j < columns; ++j) {
            const int32_t at = window.At(c0 + j, r0 + i);
            const int32_t lx = lx0 + j * s;
            window.grid[at] = decoded ? cells[ly * tw + lx] : static_cast<int16_t>(kNoDataSample);
            if (window.shade != nullptr) {
                window.shade[at] = decoded && shades != nullptr ? shades[ly * tw + lx] : 0;
            }
        }
    }
    return 1;
}

int32_t CElevationView::CellHeight(int32_t cx, int32_t cy)
{
    if (cx < 0 || cy < 0 || window.tileWidth <= 0 || window.tileHeight <= 0) {
        return kNoDataSample;
    }
    int16_t* cells = nullptr;
    const int32_t tx = cx / window.tileWidth;
    const int32_t ty = cy / window.tileHeight;
    if (window.tile.Decode(tx, ty, &cells, layout, nullptr, false) != CElevationTile::kDecoded) {
        return kNoDataSample;
    }
    const int32_t v = cells[(cy - ty * window.tileHeight) * window.tileWidth + (cx - tx * window.tileWidth)];
    return v == kNoDataSample ? v : v * levels->unitFactor;
}

int CElevationView::FetchTile(int32_t column, int32_t row, bool scratch, const int16_t** samples, bool* decoded)
{
    // The tile front end keeps the decode times itself.
    *decoded = false;
    *samples = nullptr;
    int16_t* cells = nullptr;
    const int result = window.tile.Decode(column, row, &cells, layout, nullptr, scratch);
    if (result == CElevationTile::kDecoded) {
        *samples = cells;
        return kTileAvailable;
    }
    return result == CElevationTile::kNoLevel ? kNoLevel : kTileAbsent;
}

int32_t CElevationView::Interpolate(int32_t x, int32_t y, bool highPrecision, bool cubic) const
{
    if (highPrecision) {
        x >>= 6;
        y >>= 6;
    }
    const int32_t X = x >> 12, Y = y >> 12;
    const int32_t fx = x & 0xFFF, fy = y & 0xFFF;
    const int32_t w = window.width, h = window.height;
    if (window.grid == nullptr || X < 0 || Y < 0 || X >= w || Y >= h) {
        return kNoDataHeight;
    }
    if (!cubic) {
        // The right and upper neighbours; on the last column or row only an unweighted one.
        if ((X + 1 >= w && fx != 0) || (Y + 1 >= h && fy != 0)) {
            return kNoDataHeight;
        }
        const int32_t X1 = std::min(X + 1, w - 1), Y1 = std::min(Y + 1, h - 1);
        const int64_t h00 = SampleAt(X, Y), h10 = SampleAt(X1, Y), h11 = SampleAt(X1, Y1), h01 = SampleAt(X, Y1);
        if (window.checkNoData &&
            (h00 == kNoDataSample || h10 == kNoDataSample || h11 == kNoDataSample || h01 == kNoDataSample)) {
            return kNoDataHeight;
        }
        const int64_t left = (h00 * (4096 - fy) + h01 * fy) >> 7;
        const int64_t right = (h10 * (4096 - fy) + h11 * fy) >> 7;
        return static_cast<int32_t>((left * (4096 - fx) + fx * right) >> 5);
    }
    double sum = 0.0;
    for (int32_t j = -1; j <= 2; ++j) {
        int32_t r = Y + j;
        r = r == -1 ? 0 : (r == h ? h - 1 : r);
        for (int32_t i = -1; i <= 2; ++i) {
            int32_t c = X + i;
            c = c == -1 ? 0 : (c == w ? w - 1 : c);
            if (c < 0 || r < 0 || c >= w || r >= h) {
                return kNoDataHeight;
            }
            const int32_t v = SampleAt(c, r);
            if (v == kNoDataSample) {
                return kNoDataHeight;
            }
            sum += BSpline3(i - fx / 4096.0) * BSpline3(j - fy / 4096.0) * v;
        }
    }
    return static_cast<int32_t>(sum * 4096.0);
}

void CElevationView::InterpolateShaded(int32_t x, int32_t y, bool highPrecision, bool cubic, int32_t* height,
                                       uint8_t* shade) const
{
    *height = kNoDataHeight;
    *shade = 255;
    if (highPrecision) {
        x >>= 6;
        y >>= 6;
    }
    const int32_t X = x >> 12, Y = y >> 12;
    const int32_t fx = x & 0xFFF, fy = y & 0xFFF;
    const int32_t w = window.width, h = window.height;
    if (window.grid == nullptr || window.shade == nullptr || X < 0 || Y < 0 || X >= w || Y >= h) {
        return;
    }
    auto shadeAt = [&](int32_t c, int32_t r) { return static_cast<int64_t>(window.shade[window.At(c, r)]); };
    if (!cubic) {
        if ((X + 1 >= w && fx != 0) || (Y + 1 >= h && fy != 0)) {
            return;
        }
        const int32_t X1 = std::min(X + 1, w - 1), Y1 = std::min(Y + 1, h - 1);
        const int64_t h00 = SampleAt(X, Y), h10 = SampleAt(X1, Y), h11 = SampleAt(X1, Y1), h01 = SampleAt(X, Y1);
        const int64_t s00 = shadeAt(X, Y), s10 = shadeAt(X1, Y), s11 = shadeAt(X1, Y1), s01 = shadeAt(X, Y1);
        if (window.checkNoData && (s00 == 0 || s10 == 0 || s11 == 0 || s01 == 0 || h00 == kNoDataSample ||
                                   h10 == kNoDataSample || h11 == kNoDataSample || h01 == kNoDataSample)) {
            return;
        }
        const int64_t S0 = s00 * 4096 + (s01 - s00) * fy, S1 = s10 * 4096 + (s11 - s10) * fy;
        *shade = static_cast<uint8_t>((S0 + ((fx * (S1 - S0)) >> 12)) >> 12);
        const int64_t H0 = h00 * 4096 + (h01 - h00) * fy, H1 = h10 * 4096 + (h11 - h10) * fy;
        *height = static_cast<int32_t>(H0 + ((fx * (H1 - H0)) >> 12));
        return;
    }
    const int32_t* table = EngGetBSplineTable();
    int64_t heightSum = 0;
    int64_t shadeSum = 0;
    for (int32_t i = -1; i <= 2; ++i) {
        int32_t c = X + i;
        c = c == -1 ? 0 : (c == w ? w - 1 : c);
        if (c < 0 || c >= w) {
            return;
        }
        const int64_t wx = Weight(i * 4096 - fx, table);
        int64_t H = 0;
        int64_t S = 0;
        for (int32_t j = -1; j <= 2; ++j) {
            int32_t r = Y + j;
            r = r == -1 ? 0 : (r == h ? h - 1 : r);
            if (r < 0 || r >= h) {
                return;
            }
            const int32_t v = SampleAt(c, r);
            const int64_t sh = shadeAt(c, r);
            if (v == kNoDataSample || sh == 0) {
                return;
            }
            const int64_t wy = Weight(j * 4096 - fy, table);
            // Samples enter as signed 14-bit values.
            const int64_t v14 = static_cast<int16_t>(static_cast<uint16_t>(v << 2)) >> 2;
            H += wy * v14;
            S += (wy * (sh << 18)) >> 18;
        }
        heightSum += (wx * H) >> 18;
        shadeSum += (wx * S) >> 18;
    }
    *height = static_cast<int32_t>(heightSum >> 6);
    *shade = static_cast<uint8_t>(std::clamp<int64_t>(shadeSum >> 18, 0, 255));
}

int CElevationView::SampleMesh(const CellParallelogram& box, ElevationGrid& grid, bool withCentres, bool cubic)
{
    const int32_t C = grid.nx, R = grid.ny;
    if (grid.heights == nullptr || C <= 0 || R <= 0 || window.grid == nullptr || window.width == 0) {
        return 0;
    }
    const bool shaded = window.shade != nullptr && grid.shades != nullptr;
    const int64_t s = window.step;
    const int64_t cx = C == 1 ? 1 : (C - 1) * s;
    const int64_t cy = R == 1 ? 1 : (R - 1) * s;
    int64_t dxc = box.ux / cx, dyc = box.uy / cx, dxr = box.vx / cy, dyr = box.vy / cy;
    const bool fine = dxc * dxc + dyc * dyc <= kFineLimit && dxr * dxr + dyr * dyr <= kFineLimit &&
                      std::abs(box.ux) <= 0x7FFF && std::abs(box.uy) <= 0x7FFF && std::abs(box.vx) <= 0x7FFF &&
                      std::abs(box.vy) <= 0x7FFF;
    const int32_t shift = fine ? 6 : 0;
    if (fine) {
        dxc = (int64_t{box.ux} << 6) / cx;
        dyc = (int64_t{box.uy} << 6) / cx;
        dxr = (int64_t{box.vx} << 6) / cy;
        dyr = (int64_t{box.vy} << 6) / cy;
    }
    const int64_t startX = ((int64_t{box.x} - int64_t{window.x0} * 4096) / s) << shift;
    const int64_t startY = ((int64_t{box.y} - int64_t{window.y0} * 4096) / s) << shift;
    sampledNoData = false;
    auto clip = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    int32_t n = 0;
    for (int32_t r = 0; r < R; ++r) {
        for (int32_t c = 0; c < C; ++c, ++n) {
            const int32_t x = clip(startX + c * dxc + r * dxr);
            const int32_t y = clip(startY + c * dyc + r * dyr);
            if (shaded) {
                InterpolateShaded(x, y, fine, cubic, &grid.heights[n], &grid.shades[n]);
            } else {
                grid.heights[n] = Interpolate(x, y, fine, cubic);
            }
            sampledNoData |= grid.heights[n] == kNoDataHeight;
        }
    }
    if (withCentres && C > 1 && R > 1) {
        const int64_t halfX = (dxr + dxc) / 2, halfY = (dyr + dyc) / 2;
        for (int32_t r = 1; r < R; ++r) {
            for (int32_t c = 1; c < C; ++c, ++n) {
                const int32_t x = clip(startX + halfX + (c - 1) * dxc + (r - 1) * dxr);
                const int32_t y = clip(startY + halfY + (c - 1) * dyc + (r - 1) * dyr);
                grid.heights[n] = Interpolate(x, y, fine, cubic);
                sampledNoData |= grid.heights[n] == kNoDataHeight;
            }
        }
    }
    grid.count = n;
    return 1;
}

int CElevationView::SampleGrid(const CellParallelogram& area, ElevationGrid& grid, int realCentre, int /*shading*/)
{
    return SampleMesh(area, grid, realCentre != 0, false);
}

namespace {

IElevationView* CreateView()
{
    return new (std::nothrow) CElevationView;
}

}  // namespace

void EngInstallElevationView()
{
    EngSetElevationViewFactory(&CreateView);
}
