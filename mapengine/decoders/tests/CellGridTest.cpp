// Cell numbering: bases, levels, columns and rows at the edges of every grid (level 15's
// numbers pass 2^31), cell rectangles and the cell of a point against a scan of the grid.
#include "CellGrid.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(CellGridTest, BasesFollowTheGridSizes)
{
    const uint64_t first[] = {0, 1, 2, 6, 15, 31, 56, 120, 201, 457, 746, 1770, 2859, 6955};
    for (int c = 0; c < 14; ++c) {
        EXPECT_EQ(CellCodeBase(c), first[c]) << c;
    }
    EXPECT_EQ(CellCodeBase(31), 1789635252u);
    // The end of level 15 and one grid beyond it, as 64-bit numbers.
    EXPECT_EQ(CellCodeBase(32), 1789635252ull + 32769ull * 32769ull);
    EXPECT_EQ(CellCodeBase(33), CellCodeBase(32) + 65536ull * 65536ull);
}

TEST(CellGridTest, NumbersLevelsColumnsAndRows)
{
    struct Case {
        uint32_t n;
        int level, shifted;
        uint32_t column, row;
    };
    const uint32_t b31 = 1789635252u;
    const Case cases[] = {
        {0, 0, 0, 0, 0},
        {1, 0, 1, 0, 0},
        {5, 1, 0, 1, 1},
        {6, 1, 1, 0, 0},
        {14, 1, 1, 2, 2},
        {15, 2, 0, 0, 0},
        {b31 - 1, 15, 0, 32767, 32767},
        {b31, 15, 1, 0, 0},
        {0x80000000u, 15, 1, (0x80000000u - b31) % 32769, (0x80000000u - b31) / 32769},
        {static_cast<uint32_t>(CellCodeBase(32) - 1), 15, 1, 32768, 32768},
    };
    for (const Case& c : cases) {
        uint32_t column = 99, row = 99;
        int shifted = -1;
        EXPECT_EQ(CellLevelOf(c.n, &column, &row, &shifted), c.level) << c.n;
        EXPECT_EQ(shifted, c.shifted) << c.n;
        EXPECT_EQ(column, c.column) << c.n;
        EXPECT_EQ(row, c.row) << c.n;
        EXPECT_EQ(CellLevelCode(c.n), 2 * c.level + c.shifted) << c.n;
        EXPECT_EQ(CellNumber(c.column, c.row, 2 * c.level + c.shifted), c.n) << c.n;
    }
    // No cell: the sentinel and numbers past level 15.
    for (uint32_t n : {kNoCell, static_cast<uint32_t>(CellCodeBase(32)), 0xFFFFFFFEu}) {
        EXPECT_EQ(CellLevelOf(n, nullptr, nullptr, nullptr), -1) << n;
        EXPECT_EQ(CellLevelCode(n), -1) << n;
    }
    struct Outside {
        int64_t column, row;
        int code;
        uint32_t n;
    };
    const Outside numbers[] = {
        {2, 0, 2, kNoCell}, {2, 0, 3, 8}, {0, -1, 3, kNoCell}, {1, 0, 0, kNoCell}, {0, 0, 32, kNoCell},
        {0, 0, -1, kNoCell}, {32768, 32768, 31, static_cast<uint32_t>(CellCodeBase(32) - 1)}, {32769, 0, 31, kNoCell},
    };
    for (const Outside& o : numbers) {
        EXPECT_EQ(CellNumber(o.column, o.row, o.code), o.n) << o.column << "," << o.row << " code " << o.code;
    }
}

TEST(CellGridTest, RectanglesAndBoundsInTheExtent)
{
    const CMapBox extent{-1000, 0, 1000, 4000};   // level 2 cells: 500 x 1000
    struct Case {
        uint32_t n;
        CMapBox rect;     // unclipped
        CMapBox bounds;   // clipped
    };
    const Case cases[] = {
        {0, {-1000, 0, 1000, 4000}, {-1000, 0, 1000, 4000}},
        {1, {-1000, 0, 1000, 4000}, {-1000, 0, 1000, 4000}},   // level 0's shifted grid is not moved
        {15 + 5, {-500, 1000, 0, 2000}, {-500, 1000, 0, 2000}},   // level 2, column 1, row 1
        {31, {-1250, -500, -750, 500}, {-1000, 0, -750, 500}},     // level 2 shifted, first cell
        {55, {750, 3500, 1250, 4500}, {750, 3500, 1000, 4000}},    // level 2 shifted, last cell
    };
    for (const Case& c : cases) {
        uint32_t column = 0, row = 0;
        int shifted = 0;
        const int level = CellLevelOf(c.n, &column, &row, &shifted);
        const CMapBox r = CellRect(column, row, level, shifted, extent);
        EXPECT_EQ(r.minX, c.rect.minX) << c.n;
        EXPECT_EQ(r.minY, c.rect.minY) << c.n;
        EXPECT_EQ(r.maxX, c.rect.maxX) << c.n;
        EXPECT_EQ(r.maxY, c.rect.maxY) << c.n;
        CMapBox b{};
        ASSERT_TRUE(CellBounds(c.n, extent, &b)) << c.n;
        EXPECT_EQ(b.minX, c.bounds.minX) << c.n;
        EXPECT_EQ(b.minY, c.bounds.minY) << c.n;
        EXPECT_EQ(b.maxX, c.bounds.maxX) << c.n;
        EXPECT_EQ(b.maxY, c.bounds.maxY) << c.n;
    }
    CMapBox b{};
    EXPECT_FALSE(CellBounds(kNoCell, extent, &b));
    // The widest extent: shifted edges past the 32-bit range are held at its ends.
    const CMapBox wide{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    const CMapBox r = CellRect(0, 0, 1, 1, wide);
    EXPECT_EQ(r.minX, INT32_MIN);
    EXPECT_EQ(r.minY, INT32_MIN);
}

TEST(CellGridTest, PointCellMatchesAScanOfTheShiftedGrid)
{
    const CMapBox extent{-300, 100, 500, 900};   // level 3: cells 100 x 100, shifted by 50
    const int level = 3;
    for (int32_t y = -60; y <= 960; y += 17) {
        for (int32_t x = -360; x <= 560; x += 13) {
            // The cell whose rectangle holds the point, lower edges inclusive, upper exclusive.
            uint32_t expected = kNoCell;
            for (uint32_t row = 0; row <= 8; ++row) {
                for (uint32_t column = 0; column <= 8; ++column) {
                    const CMapBox r = CellRect(column, row, level, 1, extent);
                    if (x >= r.minX && x < r.maxX && y >= r.minY && y < r.maxY) {
                        expected = CellNumber(column, row, 2 * level + 1);
                    }
                }
            }
            EXPECT_EQ(PointCell(GeoMapPoint{x, y}, level, extent), expected) << x << "," << y;
        }
    }
    EXPECT_EQ(PointCell(GeoMapPoint{12345, -5}, 0, extent), 1u);
    // Cells without size: an extent narrower than the level's grid.
    EXPECT_EQ(PointCell(GeoMapPoint{0, 0}, 4, CMapBox{0, 0, 10, 10}), kNoCell);
}

}  // namespace
