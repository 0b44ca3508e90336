#include "KanjiMatrixLayout.h"

namespace KanjiMatrixLayout {

int BarCount(const std::vector<int>& spans)
{
    int sum = 0;
    int count = 0;
    for (int span : spans) {
        if (sum > kBarUnits || span > kBarUnits - sum)
            break;
        sum += span;
        ++count;
    }
    return count;
}

std::vector<MatrixCell> LayoutCells(const std::vector<int>& spans)
{
    std::vector<MatrixCell> cells;
    int row = 0;
    int column = 0;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        const int span = spans[i];
        if (column + span > kRowUnits) {
            ++row;
            column = 0;
        }
        cells.push_back({row, column, span, nullptr, false});
        column += span;
        if (column >= kRowUnits && i + 1 < spans.size()) {
            ++row;
            column = 0;
        }
    }
    return cells;
}

int RowCount(const std::vector<MatrixCell>& cells)
{
    return cells.empty() ? 0 : cells.back().row + 1;
}

int FindCell(const std::vector<MatrixCell>& cells, int column, int row, int start, bool forward)
{
    const int count = int(cells.size());
    if (start < 0 || start >= count)
        return -1;
    for (int i = forward ? start + 1 : start - 1; i >= 0 && i < count; i += forward ? 1 : -1) {
        if (cells[i].row == row && cells[i].column == column)
            return i;
    }
    return -1;
}

namespace {

Target Sideways(const std::vector<MatrixCell>& cells, int current, bool right)
{
    const int last = int(cells.size()) - 1;
    const int row = cells[current].row;
    if (!right && current == 0) {
        const int nextRow = FindCell(cells, 0, row + 1, 0, true);
        return {nextRow < 0 ? -1 : nextRow - 1, false};
    }
    if (right && current == last)
        return {FindCell(cells, 0, row, last, false), false};
    const int target = right ? current + 1 : current - 1;
    if (cells[target].row == row)
        return {target, false};
    if (right)
        return {FindCell(cells, 0, row, current, false), false};
    const int nextRow = FindCell(cells, 0, row + 1, current, true);
    return {nextRow < 0 ? last : nextRow - 1, false};
}

Target Vertically(const std::vector<MatrixCell>& cells, int current, bool down)
{
    const int count = int(cells.size());
    const int lastRow = cells.back().row;
    const int row = cells[current].row;
    const int column = cells[current].column;
    int targetRow = down ? row + 1 : row - 1;
    int from = down ? current + 1 : current - 1;
    bool wrappedUp = false;
    if (down && row == lastRow) {
        targetRow = 0;
        from = 0;
    } else if (!down && row == 0) {
        targetRow = lastRow;
        from = count - 1;
        wrappedUp = true;
    }
    int fallback = -1;
    for (int i = from; i >= 0 && i < count; i += down ? 1 : -1) {
        if (cells[i].row == targetRow) {
            fallback = i;
            break;
        }
    }
    if (fallback < 0)
        return {};
    const int same = cells[fallback].column == column ? fallback : FindCell(cells, column, targetRow, fallback, down);
    return {same >= 0 ? same : fallback, down || wrappedUp};
}

}  // namespace

Target MoveFrom(const std::vector<MatrixCell>& cells, int current, Move move)
{
    if (current < 0 || current >= int(cells.size()))
        return {};
    switch (move) {
    case Move::Left:
        return Sideways(cells, current, false);
    case Move::Right:
        return Sideways(cells, current, true);
    case Move::Up:
        return Vertically(cells, current, false);
    case Move::Down:
        return Vertically(cells, current, true);
    }
    return {};
}

}  // namespace KanjiMatrixLayout
