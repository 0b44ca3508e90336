// Walks over a layer's cells: the box iterator (every cell, on every grid the layer uses, whose
// rectangle meets a query rectangle, edges included) and the nearest iterator (cells of the
// finest shifted grid in rings of growing distance around a point, the point's own cell first).
//
// Cell rectangles are those of CellRect: on level h the extent's size divided by 2^h (integer
// division), the shifted grid moved by half a cell, so the iterators and CellBounds agree.
#pragma once

#include "CellGrid.h"
#include "GeoTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CCoordSystem;

// What the walks take from the layer header.
struct CCellWalkHeader {
    CMapBox extent{};
    int finestLevel = 0;          // L: codes 0 to 2 L + 1
    uint32_t firstCell = kNoCell; // kNoCell: the layer has no cells
    uint32_t lastCell = kNoCell;
    int lowestCode = 0;
    int highestCode = 0;
    bool reverse = false;         // the layer walks a point query from its finest cells down
};

class CBoxCellIterator {
public:
    // True with the first cell; false when none meets the rectangle, the layer has no cells
    // or its cells have no size.
    bool Begin(const CMapBox& rect, const CCellWalkHeader& header);
    bool Next();
    // On a reverse walk whose current level holds a single cell: from then on only the level
    // codes whose bit is set are walked. Once per walk.
    void SetLevelMask(uint32_t mask);
    // The current cell's rectangle clipped to the extent.
    bool GetCellRect(CMapBox* out) const;

    bool HasCurrent() const { return m_has; }
    bool IsReverse() const { return m_reverse; }

    uint32_t cell = kNoCell;
    int code = -1;
    uint32_t column = 0;
    uint32_t row = 0;

private:
    struct Range {
        int64_t firstColumn, firstRow, lastColumn, lastRow;
        bool Empty() const { return firstColumn > lastColumn || firstRow > lastRow; }
    };
    bool Settle(int startCode, int64_t startColumn, int64_t startRow);
    bool SettleBack(int startCode, int64_t startColumn, int64_t startRow);
    bool Take(int c, int64_t x, int64_t y);
    bool Codeless(int c) const;

    CCellWalkHeader m_header{};
    CMapBox m_rect{};
    Range m_ranges[kCellCodes]{};
    bool m_has = false;
    bool m_reverse = false;
    bool m_maskSet = false;
    uint32_t m_mask = 0;
};

// Cells nearest first, the point's own cell before all; ring counts the bands of ringWidth
// metres that hold cells, so a band without cells takes no ring. Distances are metres along
// the coordinate system's flat metric, compared as its comparable values (GeoDistanceSquared
// against GeoSquareScaled).
class CNearCellIterator {
public:
    explicit CNearCellIterator(CCoordSystem* metric) : m_metric(metric) {}

    bool Next();
    // maxDistance in metres, -1 for the farthest corner of the extent. With pause the walk
    // stops after the point's own cell until Continue.
    bool Begin(int32_t x, int32_t y, int64_t maxDistance, const CCellWalkHeader& header, bool pause);
    bool Continue();

    uint32_t cell = kNoCell;
    uint32_t ring = 0;        // 0 for the point's own cell
    uint32_t ringWidth = 0;   // metres
    bool inside = false;      // the point lies in the finest shifted grid

private:
    enum class Step : uint8_t { Up, Down, Row, Right, Left };
    struct Candidate {
        double distance;
        int32_t x;
        int32_t y;
        Step step;   // where the walk goes on from this cell
    };
    double Distance(int64_t column, int64_t row);
    void Push(int64_t column, int64_t row, Step step);
    bool Deliver();
    static bool FartherFirst(const Candidate& a, const Candidate& b);

    CCoordSystem* m_metric;
    CCellWalkHeader m_header{};
    GeoMapPoint m_point{};
    int m_code = 0;
    int64_t m_width = 0;        // cells of the grid per side
    int64_t m_centreColumn = 0;
    int64_t m_centreRow = 0;
    uint32_t m_ownCell = kNoCell;
    uint32_t m_max = 0;
    double m_maxComparable = 0.0;
    uint64_t m_band = 0;
    std::vector<Candidate> m_frontier;   // a heap, nearest on top
    bool m_pause = false;
    bool m_paused = false;
    bool m_done = true;
};
