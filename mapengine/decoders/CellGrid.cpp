#include "CellGrid.h"

#include <algorithm>
#include <array>

namespace {

// Bases of codes 0 to 33: code 32 ends level 15, code 33 is one grid further.
constexpr std::array<uint64_t, kCellCodes + 2> MakeBases()
{
    std::array<uint64_t, kCellCodes + 2> bases{};
    for (int c = 0; c + 1 < static_cast<int>(bases.size()); ++c) {
        const int h = c / 2;
        const uint64_t width = c < 2 ? 1 : (uint64_t{1} << h) + static_cast<uint64_t>(c & 1);
        bases[c + 1] = bases[c] + width * width;
    }
    return bases;
}

constexpr std::array<uint64_t, kCellCodes + 2> kBases = MakeBases();

int32_t Clamp32(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Division rounding down, so that points left of or below the grid stay outside it.
int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

uint32_t CellGridWidth(int code)
{
    if (code < 0 || code >= kCellCodes) {
        return 0;
    }
    return code < 2 ? 1u : (1u << (code / 2)) + static_cast<uint32_t>(code & 1);
}

uint64_t CellCodeBase(int code)
{
    return code >= 0 && code < static_cast<int>(kBases.size()) ? kBases[code] : 0;
}

int CellLevelOf(uint32_t n, uint32_t* column, uint32_t* row, int* shifted)
{
    if (n == kNoCell || n >= kBases[kCellCodes]) {
        return -1;
    }
    int h = kCellLevels - 1;
    while (h > 0 && kBases[2 * h] > n) {
        --h;
    }
    const int s = n >= kBases[2 * h + 1] ? 1 : 0;
    const int code = 2 * h + s;
    const uint64_t offset = n - kBases[code];
    const uint32_t width = CellGridWidth(code);
    if (column != nullptr) {
        *column = static_cast<uint32_t>(offset % width);
    }
    if (row != nullptr) {
        *row = static_cast<uint32_t>(offset / width);
    }
    if (shifted != nullptr) {
        *shifted = s;
    }
    return h;
}

int CellLevelCode(uint32_t n)
{
    int shifted = 0;
    const int h = CellLevelOf(n, nullptr, nullptr, &shifted);
    return h < 0 ? -1 : 2 * h + shifted;
}

uint32_t CellNumber(int64_t column, int64_t row, int code)
{
    const uint32_t width = CellGridWidth(code);
    if (width == 0 || column < 0 || row < 0 || column >= width || row >= width) {
        return kNoCell;
    }
    return static_cast<uint32_t>(kBases[code] + static_cast<uint64_t>(column) +
                                 static_cast<uint64_t>(width) * static_cast<uint64_t>(row));
}

CMapBox CellRect(uint32_t column, uint32_t row, int level, int shifted, const CMapBox& extent)
{
    const int h = std::clamp(level, 0, kCellLevels - 1);
    const int64_t w = (static_cast<int64_t>(extent.maxX) - extent.minX) >> h;
    const int64_t t = (static_cast<int64_t>(extent.maxY) - extent.minY) >> h;
    int64_t left = extent.minX + w * column;
    int64_t bottom = extent.minY + t * row;
    if (shifted && h >= 1) {
        left -= w / 2;
        bottom -= t / 2;
    }
    return {Clamp32(left), Clamp32(bottom), Clamp32(left + w), Clamp32(bottom + t)};
}

bool CellBounds(uint32_t n, const CMapBox& extent, CMapBox* out)
{
    uint32_t column = 0, row = 0;
    int shifted = 0;
    const int h = CellLevelOf(n, &column, &row, &shifted);
    if (h < 0) {
        return false;
    }
    CMapBox r = CellRect(column, row, h, shifted, extent);
    r.minX = std::max(r.minX, extent.minX);
    r.minY = std::max(r.minY, extent.minY);
    r.maxX = std::min(r.maxX, extent.maxX);
    r.maxY = std::min(r.maxY, extent.maxY);
    *out = r;
    return true;
}

uint32_t PointCell(GeoMapPoint p, int level, const CMapBox& extent)
{
    if (level <= 0) {
        return 1;
    }
    if (level >= kCellLevels) {
        return kNoCell;
    }
    const int64_t w = (static_cast<int64_t>(extent.maxX) - extent.minX) >> level;
    const int64_t t = (static_cast<int64_t>(extent.maxY) - extent.minY) >> level;
    if (w <= 0 || t <= 0) {
        return kNoCell;
    }
    const int64_t column = FloorDiv(static_cast<int64_t>(p.x) - extent.minX + w / 2, w);
    const int64_t row = FloorDiv(static_cast<int64_t>(p.y) - extent.minY + t / 2, t);
    return CellNumber(column, row, 2 * level + 1);
}
