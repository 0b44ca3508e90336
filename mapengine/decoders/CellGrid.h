// Cell numbering of a layer: on level h (0 to 15) an aligned grid of 2^h x 2^h cells (code
// 2 h) and a grid shifted by half a cell of (2^h + 1)^2 cells (code 2 h + 1); levels 0 have one
// cell each. All cells share one running number: base(code) + column + width x row. Numbers
// are unsigned 32-bit (level 15's shifted grid starts past 2^31), kNoCell being 0xFFFFFFFF.
#pragma once

#include "GeoTypes.h"

#include <cstdint>

constexpr uint32_t kNoCell = 0xFFFFFFFFu;
constexpr int kCellLevels = 16;
constexpr int kCellCodes = 2 * kCellLevels;   // 0 to 31

// Grid width of a level code (1 for codes 0 and 1), 0 for a code outside 0 to 31.
uint32_t CellGridWidth(int code);
// First cell number of a code; the bases of codes 32 and 33 (the ends of level 15) pass 32
// bits, so the table is 64-bit.
uint64_t CellCodeBase(int code);

// The level of a cell number with its column, row and grid; -1 for kNoCell and for numbers
// past the last cell of level 15.
int CellLevelOf(uint32_t cellNumber, uint32_t* column, uint32_t* row, int* shifted);
// The level code (2 h + s), -1 as above.
int CellLevelCode(uint32_t cellNumber);
// kNoCell when the column or row lies outside the code's grid or the code outside 0 to 31.
uint32_t CellNumber(int64_t column, int64_t row, int code);

// The rectangle of a cell in the extent (map units): the level's cell size is the extent's
// size divided by 2^h (integer division), the shifted grid (h >= 1) moved by half a cell.
// Edges beyond the 32-bit range are held at its ends.
CMapBox CellRect(uint32_t column, uint32_t row, int level, int shifted, const CMapBox& extent);
// false for kNoCell and unknown numbers; else the cell's rectangle clipped to the extent.
bool CellBounds(uint32_t cellNumber, const CMapBox& extent, CMapBox* out);
// The cell of the shifted grid of level (the finest level of a layer) holding the point;
// kNoCell outside that grid or when the level's cells have no size. Level 0 gives cell 1.
uint32_t PointCell(GeoMapPoint point, int level, const CMapBox& extent);
