// Where the kanji candidates go, in units of the narrowest candidate button: the bar takes the
// leading candidates that fit into its 4 units, the matrix lays all of them out in rows of 5, and
// the matrix keys move the highlight between its cells. Pure arithmetic over the spans.
#pragma once

#include <vector>

class CvnPushButton;

struct MatrixCell {
    int row = 0;
    int column = 0;  // the unit the cell starts at, 0..4
    int span = 1;    // units, 1..5
    CvnPushButton* templateButton = nullptr;
    bool painted = false;
};

namespace KanjiMatrixLayout {

constexpr int kBarUnits = 4;
constexpr int kRowUnits = 5;

// How many of the leading candidates the bar shows: they are taken in order while they fit, and
// the first that does not ends the bar.
int BarCount(const std::vector<int>& spans);

// Cells in candidate order; a span that does not fit into its row's rest starts the next row.
std::vector<MatrixCell> LayoutCells(const std::vector<int>& spans);
// Rows the cells take (0 without cells).
int RowCount(const std::vector<MatrixCell>& cells);

// The first cell after (forward) or before start, start excluded, at this column and row; -1 at
// either end or when start is no cell.
int FindCell(const std::vector<MatrixCell>& cells, int column, int row, int start, bool forward);

enum class Move { Left, Right, Up, Down };
struct Target {
    int cell = -1;  // -1: no move
    bool wideMargin = false;
};
// Where a matrix key takes the highlight from the current cell; the rows wrap around.
Target MoveFrom(const std::vector<MatrixCell>& cells, int current, Move move);

}  // namespace KanjiMatrixLayout
