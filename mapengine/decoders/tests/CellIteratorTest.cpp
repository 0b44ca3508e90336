// The box and nearest walks over a layer's cells against a scan of every cell's rectangle.
#include "CCoordSystem.h"
#include "CellIterators.h"
#include "GeoMetric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

bool Meets(const CMapBox& a, const CMapBox& b)
{
    return a.minX <= b.maxX && a.maxX >= b.minX && a.minY <= b.maxY && a.maxY >= b.minY;
}

// An extent whose size 2^L does not divide, so that the last columns and rows fall short of
// its maximum.
CCellWalkHeader Header(int level, int lowest, int highest)
{
    CCellWalkHeader header;
    header.extent = {-1000, -500, 9001, 7003};
    header.finestLevel = level;
    header.lowestCode = lowest;
    header.highestCode = highest;
    header.firstCell = static_cast<uint32_t>(CellCodeBase(lowest));
    header.lastCell = static_cast<uint32_t>(CellCodeBase(highest + 1) - 1);
    return header;
}

CMapBox Rect(uint32_t n, const CMapBox& extent)
{
    uint32_t column = 0, row = 0;
    int shifted = 0;
    const int level = CellLevelOf(n, &column, &row, &shifted);
    return CellRect(column, row, level, shifted, extent);
}

std::vector<uint32_t> Scan(const CMapBox& rect, const CCellWalkHeader& header)
{
    std::vector<uint32_t> cells;
    for (uint32_t n = header.firstCell; n <= header.lastCell; ++n) {
        const int code = CellLevelCode(n);
        if (code >= header.lowestCode && code <= header.highestCode && Meets(Rect(n, header.extent), rect)) {
            cells.push_back(n);
        }
    }
    return cells;
}

std::vector<uint32_t> Walk(CBoxCellIterator& it, const CMapBox& rect, const CCellWalkHeader& header)
{
    std::vector<uint32_t> cells;
    for (bool more = it.Begin(rect, header); more; more = it.Next()) {
        cells.push_back(it.cell);
    }
    return cells;
}

std::vector<CMapBox> Rects(const CCellWalkHeader& header)
{
    const CMapBox& e = header.extent;
    const int32_t w = (e.maxX - e.minX) >> header.finestLevel;
    const int32_t t = (e.maxY - e.minY) >> header.finestLevel;
    std::vector<CMapBox> rects = {
        e,
        {e.minX - 5000, e.minY - 5000, e.maxX + 5000, e.maxY + 5000},   // all of it and more
        {e.minX + w, e.minY + t, e.minX + 2 * w, e.minY + 2 * t},        // on cell edges
        {e.maxX - 10, 100, e.maxX, 200},                                 // touching the maximum x
        {e.minX + 3 * w, e.minY + 5 * t, e.minX + 3 * w, e.minY + 5 * t}, // a point on a corner
        {1234, 2345, 1234, 2345},                                        // a point inside a cell
        {e.maxX + 1, 0, e.maxX + 900, 10},                               // right of the extent
        {e.minX - 900, e.minY - 900, e.minX - 1, e.minY - 1},            // below and left
        {e.maxX - 3, e.maxY - 3, e.maxX + 40, e.maxY + 40},              // the sliver past the cells
    };
    uint32_t seed = 17;
    for (int i = 0; i < 40; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int32_t x = e.minX - 500 + static_cast<int32_t>(seed >> 8 & 0x3FFF) % 11000;
        seed = seed * 1103515245u + 12345u;
        const int32_t y = e.minY - 500 + static_cast<int32_t>(seed >> 8 & 0x3FFF) % 9000;
        seed = seed * 1103515245u + 12345u;
        rects.push_back({x, y, x + static_cast<int32_t>(seed >> 8 & 0xFFF), y + static_cast<int32_t>(seed >> 20 & 0x7FF)});
    }
    return rects;
}

TEST(BoxCellIteratorTest, WalksTheCellsOfEveryLevelThatMeetTheRectangle)
{
    struct Case {
        int level, lowest, highest;
    };
    // All codes of a layer, a layer of its middle levels, one of a single level.
    for (const Case c : {Case{4, 0, 9}, Case{5, 3, 8}, Case{3, 7, 7}}) {
        const CCellWalkHeader header = Header(c.level, c.lowest, c.highest);
        size_t rectIndex = 0;
        size_t total = 0;
        for (const CMapBox& rect : Rects(header)) {
            SCOPED_TRACE("level " + std::to_string(c.level) + " rect " + std::to_string(rectIndex++));
            CBoxCellIterator it;
            const std::vector<uint32_t> walked = Walk(it, rect, header);
            ASSERT_EQ(walked, Scan(rect, header));
            total += walked.size();
        }
        EXPECT_GT(total, 100u);
    }
}

TEST(BoxCellIteratorTest, EdgesTouchingTheRectangleCountAndTheColumnPastTheExtentDoesNot)
{
    CCellWalkHeader header = Header(2, 4, 4);   // the aligned 4 x 4 grid of level 2
    header.extent = {0, 0, 4000, 4000};
    CBoxCellIterator it;
    // The corner shared by four cells finds all four.
    const std::vector<uint32_t> corner = Walk(it, {1000, 1000, 1000, 1000}, header);
    EXPECT_EQ(corner, (std::vector<uint32_t>{CellNumber(0, 0, 4), CellNumber(1, 0, 4), CellNumber(0, 1, 4),
                                            CellNumber(1, 1, 4)}));
    // Touching the extent's maximum x: the last column only.
    const std::vector<uint32_t> edge = Walk(it, {4000, 2500, 4000, 2500}, header);
    EXPECT_EQ(edge, (std::vector<uint32_t>{CellNumber(3, 2, 4)}));
    CMapBox rect;
    ASSERT_TRUE(it.Begin({4000, 2500, 4000, 2500}, header));
    ASSERT_TRUE(it.GetCellRect(&rect));
    EXPECT_EQ(rect.minX, 3000);
    EXPECT_EQ(rect.maxX, 4000);
    // Nothing for a layer without cells or cells without size.
    header.firstCell = kNoCell;
    EXPECT_FALSE(it.Begin({0, 0, 10, 10}, header));
    header = Header(2, 4, 4);
    header.extent = {0, 0, 3, 4000};
    EXPECT_FALSE(it.Begin({0, 0, 10, 10}, header));
}

TEST(BoxCellIteratorTest, ReverseWalkGoesFromTheFinestCellsDownAndSkipsMaskedLevels)
{
    CCellWalkHeader header = Header(4, 0, 9);
    header.reverse = true;
    const CMapBox point{1234, 2345, 1234, 2345};
    std::vector<uint32_t> expected = Scan(point, header);
    std::reverse(expected.begin(), expected.end());
    CBoxCellIterator it;
    std::vector<uint32_t> walked = Walk(it, point, header);
    EXPECT_TRUE(it.IsReverse());
    EXPECT_EQ(walked, expected);

    // A rectangle is walked forward even so.
    CBoxCellIterator forward;
    ASSERT_TRUE(forward.Begin({0, 0, 50, 50}, header));
    EXPECT_FALSE(forward.IsReverse());

    // The mask, set on the first (single-cell) level, keeps codes 9, 6 and 1 only.
    const uint32_t mask = 1u << 9 | 1u << 6 | 1u << 1;
    std::vector<uint32_t> masked;
    ASSERT_TRUE(it.Begin(point, header));
    it.SetLevelMask(mask);
    for (bool more = true; more; more = it.Next()) {
        masked.push_back(it.cell);
    }
    std::vector<uint32_t> kept;
    for (uint32_t n : expected) {
        if (n == expected.front() || (mask >> CellLevelCode(n) & 1u) != 0) {
            kept.push_back(n);
        }
    }
    EXPECT_EQ(masked, kept);
    EXPECT_LT(masked.size(), expected.size());
}

class NearCellIteratorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scale_.scale[0] = scale_.scale[1] = 1e-4;
        scale_.origin[0] = 10.0;
        scale_.origin[1] = 50.0;
        metric_ = CCoordSystem(1.0, &scale_);
    }
    double Comparable(GeoMapPoint p, uint32_t n, const CMapBox& extent)
    {
        const CMapBox r = Rect(n, extent);
        const GeoMapPoint nearest{std::clamp(p.x, r.minX, r.maxX), std::clamp(p.y, r.minY, r.maxY)};
        return GeoDistanceSquared(metric_, p, nearest);
    }
    CCoordScale scale_;
    CCoordSystem metric_;
};

TEST_F(NearCellIteratorTest, RingsOfGrowingDistanceHoldEveryCellWithinTheMaximumOnce)
{
    const CCellWalkHeader header = Header(4, 0, 9);
    const int code = 9;
    const CMapBox& e = header.extent;
    struct Case {
        GeoMapPoint point;
        int64_t max;
        const char* what;
    };
    const Case cases[] = {
        {{1234, 2345}, 20000, "inside"},
        {{e.minX + 625 * 4 - 312, e.minY + 468 * 3 - 234}, 15000, "on a shifted cell's corner"},
        {{4000, 3000}, -1, "to the farthest corner"},
        {{4000, 3000}, 0, "no distance"},
        {{e.maxX + 3000, 1000}, 45000, "right of the extent"},
        {{e.minX - 2000, e.minY - 2000}, 60000, "below and left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CNearCellIterator it(&metric_);
        std::vector<uint32_t> cells;
        std::vector<uint32_t> rings;
        for (bool more = it.Begin(c.point.x, c.point.y, c.max, header, false); more; more = it.Next()) {
            cells.push_back(it.cell);
            rings.push_back(it.ring);
        }
        const uint32_t max = c.max < 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(c.max);
        const double bound = c.max < 0 ? 1e300 : GeoSquareScaled(max);
        std::set<uint32_t> expected;
        for (uint32_t n = static_cast<uint32_t>(CellCodeBase(code)); n < CellCodeBase(code + 1); ++n) {
            if (Comparable(c.point, n, e) <= bound) {
                expected.insert(n);
            }
        }
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(std::set<uint32_t>(cells.begin(), cells.end()), expected);
        EXPECT_EQ(std::set<uint32_t>(cells.begin(), cells.end()).size(), cells.size()) << "each cell once";
        if (it.inside) {
            ASSERT_FALSE(cells.empty());
            uint32_t column = 0, row = 0;
            ASSERT_EQ(CellLevelOf(cells.front(), &column, &row, nullptr), 4);
            EXPECT_TRUE(Meets(Rect(cells.front(), e), {c.point.x, c.point.y, c.point.x, c.point.y}))
                << "the point's own cell first";
            EXPECT_EQ(rings.front(), 0u);
        }
        if (c.max != 0) {
            EXPECT_GT(rings.back(), 2u) << "rings of " << it.ringWidth << " m";
        }
        // No cell of a ring lies nearer than a cell of an earlier ring.
        double farthestBefore = -1.0;
        double farthestHere = -1.0;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i > 0 && rings[i] != rings[i - 1]) {
                ASSERT_GT(rings[i], rings[i - 1]);
                farthestBefore = std::max(farthestBefore, farthestHere);
            }
            const double d = Comparable(c.point, cells[i], e);
            EXPECT_GE(d, farthestBefore) << "cell " << cells[i] << " ring " << rings[i];
            farthestHere = std::max(farthestHere, d);
        }
    }
}

TEST_F(NearCellIteratorTest, AFarPointReachesAFineGridInABandOfRows)
{
    // Cells of some 7 by 6 units and a point 300 000 units left: the first ring holds a band of
    // rows one or two columns deep.
    const CCellWalkHeader header = Header(7, 0, 15);
    const GeoMapPoint point{header.extent.minX - 300000, 3000};
    // Up to some 30 km into the grid, which is some 70 km wide.
    const uint32_t max = GeoDistanceMeters(metric_, point, {header.extent.minX, point.y}) + 30000;
    CNearCellIterator it(&metric_);
    std::vector<uint32_t> cells;
    for (bool more = it.Begin(point.x, point.y, max, header, false); more && cells.size() < 100000;
         more = it.Next()) {
        cells.push_back(it.cell);
    }
    std::set<uint32_t> expected;
    for (uint32_t n = static_cast<uint32_t>(CellCodeBase(15)); n < CellCodeBase(16); ++n) {
        if (Comparable(point, n, header.extent) <= GeoSquareScaled(max)) {
            expected.insert(n);
        }
    }
    EXPECT_GT(expected.size(), 1000u);
    EXPECT_LT(expected.size(), 129u * 129u);
    EXPECT_EQ(std::set<uint32_t>(cells.begin(), cells.end()), expected);
    EXPECT_EQ(cells.size(), expected.size());
}

TEST_F(NearCellIteratorTest, RingsWithoutCellsAreSkippedInOneStep)
{
    // Flat cells: rings as wide as a cell is high, cells a hundred rings apart across.
    CCellWalkHeader header = Header(4, 0, 9);
    header.extent = {0, 0, 400000, 400};
    CNearCellIterator it(&metric_);
    std::set<uint32_t> cells;
    uint32_t rings = 0;
    for (bool more = it.Begin(1000, 100, -1, header, false); more; more = it.Next()) {
        cells.insert(it.cell);
        rings = it.ring;
    }
    EXPECT_EQ(cells.size(), 17u * 17u);
    EXPECT_LT(rings, 200u) << "rings of " << it.ringWidth << " m over some 2800 km";
}

TEST_F(NearCellIteratorTest, FarPointsGiveNoCellsAndPausedWalksWaitAfterTheOwnCell)
{
    const CCellWalkHeader header = Header(4, 0, 9);
    CNearCellIterator it(&metric_);
    EXPECT_FALSE(it.Begin(header.extent.maxX + 50000, 0, 1000, header, false)) << "farther than the maximum";

    ASSERT_TRUE(it.Begin(1234, 2345, 5000, header, true));
    const uint32_t own = it.cell;
    EXPECT_FALSE(it.Next());
    EXPECT_FALSE(it.Next()) << "paused until Continue";
    ASSERT_TRUE(it.Continue());
    EXPECT_NE(it.cell, own);
    EXPECT_EQ(it.ring, 1u);
    EXPECT_FALSE(it.Continue()) << "not paused any more";

    // Level 0: the one shifted cell holds the extent.
    const CCellWalkHeader single = Header(0, 0, 1);
    ASSERT_TRUE(it.Begin(0, 0, 100000, single, false));
    EXPECT_EQ(it.cell, 1u);
    EXPECT_FALSE(it.Next());
}

}  // namespace
