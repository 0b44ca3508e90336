// Where the candidates go: the bar's share of them, the matrix's cells, and where the matrix
// keys take the highlight, as tables of spans.
#include "KanjiMatrixLayout.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using KanjiMatrixLayout::Move;

TEST(KanjiBar, TakesLeadingCandidatesWhileTheyFitIntoFourUnits)
{
    const struct {
        std::vector<int> spans;
        int shown;
    } cases[] = {
        {{}, 0},
        {{1, 3, 2}, 2},        // 4 units full: the third is not shown
        {{4, 1}, 1},           // one of four fills it alone
        {{1, 1, 1, 1, 1}, 4},
        {{2, 4, 1}, 1},        // a candidate that does not fit ends the bar: the 1 after it is not tried
        {{5}, 0},              // wider than the bar
        {{3, 1, 1}, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KanjiMatrixLayout::BarCount(c.spans), c.shown) << ::testing::PrintToString(c.spans);
}

TEST(KanjiMatrix, LaysSpansOutInRowsOfFive)
{
    using Cell = std::pair<int, int>;  // row, column
    const struct {
        std::vector<int> spans;
        std::vector<Cell> cells;
    } cases[] = {
        {{2, 2, 2}, {{0, 0}, {0, 2}, {1, 0}}},
        {{5, 1}, {{0, 0}, {1, 0}}},
        {{1, 1, 1, 1, 1, 1}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 0}}},
        {{3, 2, 4, 1, 5}, {{0, 0}, {0, 3}, {1, 0}, {1, 4}, {2, 0}}},
        {{1, 1, 1, 1, 1}, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}}},  // a full last row opens none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.spans));
        const std::vector<MatrixCell> cells = KanjiMatrixLayout::LayoutCells(c.spans);
        ASSERT_EQ(cells.size(), c.cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(Cell(cells[i].row, cells[i].column), c.cells[i]) << i;
            EXPECT_EQ(cells[i].span, c.spans[i]);
        }
        EXPECT_EQ(KanjiMatrixLayout::RowCount(cells), c.cells.back().first + 1);
    }
}

TEST(KanjiMatrix, KeysMoveTheHighlightAndWrap)
{
    // Rows: 0 = cells 0..4 (one unit each), 1 = cells 5 (2 units), 6 (3 units), 2 = cell 7 (1 unit).
    const std::vector<MatrixCell> grid = KanjiMatrixLayout::LayoutCells({1, 1, 1, 1, 1, 2, 3, 1});
    const std::vector<MatrixCell> oneRow = KanjiMatrixLayout::LayoutCells({1, 2});
    const struct {
        const std::vector<MatrixCell>* cells;
        int from;
        Move move;
        int to;
        bool wide;
    } cases[] = {
        {&grid, 1, Move::Right, 2, false},
        {&grid, 4, Move::Right, 0, false},   // the row's last cell wraps to its first
        {&grid, 6, Move::Right, 5, false},
        {&grid, 7, Move::Right, -1, false},  // alone in the last row: no move
        {&grid, 0, Move::Left, 4, false},    // from the first cell to the first row's last
        {&grid, 5, Move::Left, 6, false},    // left of a row's first cell: its last cell
        {&grid, 7, Move::Left, 7, false},    // the last row's only cell: left wraps onto itself
        {&oneRow, 0, Move::Left, -1, false}, // one row: no move
        {&oneRow, 1, Move::Right, 0, false},
        {&grid, 0, Move::Down, 5, true},     // same column
        {&grid, 3, Move::Down, 5, true},     // no cell starts at column 3 below: the row's first
        {&grid, 6, Move::Down, 7, true},
        {&grid, 7, Move::Down, 0, true},     // down from the last row wraps to the first
        {&grid, 5, Move::Up, 0, false},
        {&grid, 6, Move::Up, 2, false},      // column 2 in the row above
        {&grid, 0, Move::Up, 7, true},       // up from row 0: same column in the last row
        {&grid, 2, Move::Up, 7, true},       // ... or the last row's last cell
        {&oneRow, 1, Move::Down, 1, true},
        {&grid, 8, Move::Right, -1, false},  // no such cell
        {&grid, -1, Move::Down, -1, false},
    };
    for (const auto& c : cases) {
        const KanjiMatrixLayout::Target target = KanjiMatrixLayout::MoveFrom(*c.cells, c.from, c.move);
        EXPECT_EQ(std::tie(target.cell, target.wideMargin), std::tie(c.to, c.wide))
            << "from " << c.from << " move " << int(c.move);
    }
}

}  // namespace
