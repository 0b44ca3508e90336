#include "CellIterators.h"

#include "CCoordSystem.h"
#include "GeoMetric.h"

#include <algorithm>
#include <cmath>

namespace {

int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool ValidLevel(int level)
{
    return level >= 0 && level < kCellLevels;
}

}  // namespace

// ---- Box iterator -----------------------------------------------------------------------

bool CBoxCellIterator::Begin(const CMapBox& rect, const CCellWalkHeader& header)
{
    m_header = header;
    m_rect = rect;
    m_has = false;
    m_maskSet = false;
    m_mask = 0;
    cell = kNoCell;
    code = -1;
    m_reverse = header.reverse && rect.minX == rect.maxX && rect.minY == rect.maxY;
    if (!ValidLevel(header.finestLevel) || rect.minX > rect.maxX || rect.minY > rect.maxY) {
        return false;
    }
    const CMapBox& e = header.extent;
    const int64_t sizeX = static_cast<int64_t>(e.maxX) - e.minX;
    const int64_t sizeY = static_cast<int64_t>(e.maxY) - e.minY;
    const int top = 2 * header.finestLevel + 1;
    for (int c = 0; c <= top; ++c) {
        const int h = c / 2;
        const int64_t o = sizeX >> h;
        const int64_t t = sizeY >> h;
        if (o <= 0 || t <= 0) {
            return false;
        }
        // Inclusive: a cell whose edge touches the rectangle meets it.
        const bool shifted = (c & 1) != 0 && h >= 1;
        const int64_t dx = shifted ? o / 2 : 0;
        const int64_t dy = shifted ? t / 2 : 0;
        const int64_t last = static_cast<int64_t>(CellGridWidth(c)) - 1;
        Range& r = m_ranges[c];
        r.firstColumn = std::max<int64_t>(0, FloorDiv(static_cast<int64_t>(rect.minX) - e.minX + dx - 1, o));
        r.firstRow = std::max<int64_t>(0, FloorDiv(static_cast<int64_t>(rect.minY) - e.minY + dy - 1, t));
        r.lastColumn = std::min(last, FloorDiv(static_cast<int64_t>(rect.maxX) - e.minX + dx, o));
        r.lastRow = std::min(last, FloorDiv(static_cast<int64_t>(rect.maxY) - e.minY + dy, t));
    }
    if (header.firstCell == kNoCell || header.lastCell == kNoCell || header.firstCell > header.lastCell) {
        return false;
    }
    uint32_t x = 0;
    uint32_t y = 0;
    if (!m_reverse) {
        const int c = CellLevelCode(header.firstCell);
        CellLevelOf(header.firstCell, &x, &y, nullptr);
        return c >= 0 && Settle(c, x, y);
    }
    const int c = CellLevelCode(header.lastCell);
    CellLevelOf(header.lastCell, &x, &y, nullptr);
    return c >= 0 && SettleBack(c, x, y);
}

bool CBoxCellIterator::Codeless(int c) const
{
    const int top = std::min(2 * m_header.finestLevel + 1, m_header.highestCode);
    return c < std::max(0, m_header.lowestCode) || c > top || m_ranges[c].Empty();
}

bool CBoxCellIterator::Take(int c, int64_t x, int64_t y)
{
    const uint32_t n = CellNumber(x, y, c);
    const bool inside = n != kNoCell && n >= m_header.firstCell && n <= m_header.lastCell;
    m_has = inside;
    cell = inside ? n : kNoCell;
    code = inside ? c : -1;
    column = static_cast<uint32_t>(x);
    row = static_cast<uint32_t>(y);
    return inside;
}

// The first cell of the walk at or after (c, x, y), rows before columns, codes ascending.
bool CBoxCellIterator::Settle(int c, int64_t x, int64_t y)
{
    for (; c < kCellCodes; ++c, x = INT64_MIN, y = INT64_MIN) {
        if (c > 2 * m_header.finestLevel + 1 || c > m_header.highestCode) {
            break;
        }
        if (Codeless(c)) {
            continue;
        }
        const Range& r = m_ranges[c];
        if (y < r.firstRow) {
            y = r.firstRow;
            x = r.firstColumn;
        } else if (y > r.lastRow) {
            continue;
        }
        if (x < r.firstColumn) {
            x = r.firstColumn;
        } else if (x > r.lastColumn) {
            x = r.firstColumn;
            if (++y > r.lastRow) {
                continue;
            }
        }
        return Take(c, x, y);
    }
    m_has = false;
    cell = kNoCell;
    return false;
}

// The mirror image: the last cell at or before (c, x, y), codes descending past the masked.
bool CBoxCellIterator::SettleBack(int c, int64_t x, int64_t y)
{
    for (; c >= 0; --c, x = INT64_MAX, y = INT64_MAX) {
        if (c < m_header.lowestCode) {
            break;
        }
        if (Codeless(c) || (m_maskSet && (m_mask >> c & 1u) == 0)) {
            continue;
        }
        const Range& r = m_ranges[c];
        if (y > r.lastRow) {
            y = r.lastRow;
            x = r.lastColumn;
        } else if (y < r.firstRow) {
            continue;
        }
        if (x > r.lastColumn) {
            x = r.lastColumn;
        } else if (x < r.firstColumn) {
            x = r.lastColumn;
            if (--y < r.firstRow) {
                continue;
            }
        }
        return Take(c, x, y);
    }
    m_has = false;
    cell = kNoCell;
    return false;
}

bool CBoxCellIterator::Next()
{
    if (!m_has) {
        return false;
    }
    return m_reverse ? SettleBack(code, static_cast<int64_t>(column) - 1, row)
                     : Settle(code, static_cast<int64_t>(column) + 1, row);
}

void CBoxCellIterator::SetLevelMask(uint32_t mask)
{
    if (!m_reverse || m_maskSet || !m_has) {
        return;
    }
    const Range& r = m_ranges[code];
    if (r.firstColumn == r.lastColumn && r.firstRow == r.lastRow) {
        m_mask = mask;
        m_maskSet = true;
    }
}

bool CBoxCellIterator::GetCellRect(CMapBox* out) const
{
    return m_has && out != nullptr && CellBounds(cell, m_header.extent, out);
}

// ---- Nearest iterator -------------------------------------------------------------------

double CNearCellIterator::Distance(int64_t x, int64_t y)
{
    const int level = m_header.finestLevel;
    const CMapBox r = CellRect(static_cast<uint32_t>(x), static_cast<uint32_t>(y), level, 1, m_header.extent);
    const GeoMapPoint nearest{std::clamp(m_point.x, r.minX, r.maxX), std::clamp(m_point.y, r.minY, r.maxY)};
    return GeoDistanceSquared(*m_metric, m_point, nearest);
}

bool CNearCellIterator::Begin(int32_t x, int32_t y, int64_t maxDistance, const CCellWalkHeader& header, bool pause)
{
    m_header = header;
    m_point = {x, y};
    m_pause = pause;
    m_paused = false;
    m_done = true;
    m_frontier.clear();
    ring = 0;
    cell = kNoCell;
    inside = false;
    const int level = header.finestLevel;
    if (m_metric == nullptr || !ValidLevel(level)) {
        return false;
    }
    const CMapBox& e = header.extent;
    const int64_t w = (static_cast<int64_t>(e.maxX) - e.minX) >> level;
    const int64_t t = (static_cast<int64_t>(e.maxY) - e.minY) >> level;
    if (w <= 0 || t <= 0) {
        return false;
    }
    m_code = 2 * level + 1;
    m_width = CellGridWidth(m_code);
    const int64_t half = level >= 1 ? 1 : 0;
    const int64_t column = FloorDiv(static_cast<int64_t>(x) - e.minX + half * (w / 2), w);
    const int64_t row = FloorDiv(static_cast<int64_t>(y) - e.minY + half * (t / 2), t);
    inside = column >= 0 && row >= 0 && column < m_width && row < m_width;
    m_centreColumn = std::clamp<int64_t>(column, 0, m_width - 1);
    m_centreRow = std::clamp<int64_t>(row, 0, m_width - 1);

    // The search horizon: the farthest corner of the extent.
    const GeoMapPoint corners[4] = {{e.minX, e.minY}, {e.maxX, e.minY}, {e.minX, e.maxY}, {e.maxX, e.maxY}};
    uint32_t horizon = 0;
    for (const GeoMapPoint& corner : corners) {
        horizon = std::max(horizon, GeoDistanceMeters(*m_metric, m_point, corner));
    }
    ++horizon;   // metres are rounded
    m_max = maxDistance < 0 ? horizon : static_cast<uint32_t>(std::min<int64_t>(maxDistance, horizon));
    m_maxComparable = GeoSquareScaled(m_max);
    if (!inside) {
        const GeoMapPoint nearest{std::clamp(x, e.minX, e.maxX), std::clamp(y, e.minY, e.maxY)};
        if (GeoDistanceMeters(*m_metric, m_point, nearest) > m_max) {
            return false;
        }
    }
    // Ring width: the smaller side of the point's cell, moved into the extent vertically.
    CMapBox r = CellRect(static_cast<uint32_t>(m_centreColumn), static_cast<uint32_t>(m_centreRow), level, 1, e);
    if (r.minY < e.minY) {
        r.maxY = static_cast<int32_t>(std::min<int64_t>(e.maxY, static_cast<int64_t>(r.maxY) + (e.minY - r.minY)));
        r.minY = e.minY;
    } else if (r.maxY > e.maxY) {
        r.minY = static_cast<int32_t>(std::max<int64_t>(e.minY, static_cast<int64_t>(r.minY) - (r.maxY - e.maxY)));
        r.maxY = e.maxY;
    }
    const int32_t midY = static_cast<int32_t>((static_cast<int64_t>(r.minY) + r.maxY) / 2);
    const int32_t midX = static_cast<int32_t>((static_cast<int64_t>(r.minX) + r.maxX) / 2);
    const uint32_t across = GeoDistanceMeters(*m_metric, {r.minX, midY}, {r.maxX, midY});
    const uint32_t up = GeoDistanceMeters(*m_metric, {midX, r.minY}, {midX, r.maxY});
    ringWidth = std::max<uint32_t>(1, std::min(across, up));

    // The frontier starts at the point's column in the rows beside it, and in its own row on
    // both sides of its own cell (or at that column when the point is outside the grid).
    m_done = false;
    m_band = 0;
    m_ownCell = kNoCell;
    const int64_t cx = m_centreColumn;
    const int64_t cy = m_centreRow;
    Push(cx, cy + 1, Step::Up);
    Push(cx, cy - 1, Step::Down);
    if (inside) {
        m_ownCell = CellNumber(column, row, m_code);
        Push(cx + 1, cy, Step::Right);
        Push(cx - 1, cy, Step::Left);
        cell = m_ownCell;
        return true;
    }
    Push(cx, cy, Step::Row);
    return Deliver();
}

void CNearCellIterator::Push(int64_t x, int64_t y, Step step)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_width) {
        return;
    }
    const double d = Distance(x, y);
    if (d > m_maxComparable) {
        return;   // so are all the cells this one would lead to
    }
    m_frontier.push_back({d, static_cast<int32_t>(x), static_cast<int32_t>(y), step});
    std::push_heap(m_frontier.begin(), m_frontier.end(), FartherFirst);
}

bool CNearCellIterator::FartherFirst(const Candidate& a, const Candidate& b)
{
    return a.distance > b.distance;
}

// Nearest first: along a row the distance grows away from the point's column, from row to row
// away from its row, so each cell is reached from a nearer one and the frontier's nearest
// cell is the nearest one left.
bool CNearCellIterator::Deliver()
{
    if (m_done || m_frontier.empty()) {
        m_done = true;
        cell = kNoCell;
        return false;
    }
    std::pop_heap(m_frontier.begin(), m_frontier.end(), FartherFirst);
    const Candidate c = m_frontier.back();
    m_frontier.pop_back();
    switch (c.step) {
    case Step::Up:
    case Step::Down:
        Push(c.x, c.step == Step::Up ? c.y + 1 : c.y - 1, c.step);
        Push(c.x + 1, c.y, Step::Right);
        Push(c.x - 1, c.y, Step::Left);
        break;
    case Step::Row:
        Push(c.x + 1, c.y, Step::Right);
        Push(c.x - 1, c.y, Step::Left);
        break;
    case Step::Right:
        Push(c.x + 1, c.y, Step::Right);
        break;
    case Step::Left:
        Push(c.x - 1, c.y, Step::Left);
        break;
    }
    // Rings are bands of the ring width; a band without cells takes no ring.
    const auto band = static_cast<uint64_t>(std::sqrt(c.distance) / kGeoDegreesPerMetre / ringWidth);
    if (ring == 0 || band > m_band) {
        ++ring;
        m_band = band;
    }
    cell = CellNumber(c.x, c.y, m_code);
    return true;
}

bool CNearCellIterator::Next()
{
    if (m_paused) {
        return false;
    }
    if (m_pause && ring == 0 && inside && !m_done) {
        m_paused = true;
        cell = kNoCell;
        return false;
    }
    return Deliver();
}

bool CNearCellIterator::Continue()
{
    if (!m_paused) {
        return false;
    }
    m_paused = false;
    m_pause = false;
    return Deliver();
}
