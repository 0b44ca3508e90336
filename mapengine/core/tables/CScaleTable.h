// The zoom levels of each map: per map an ascending row of scales, entry i starting level i.
//
// One table per process on the engine heap. A row that is absent, beyond the rows or loaded
// with a count of 0 uses the built-in row of 20 scales. Rows are written during start-up
// and only read afterwards, so reads take no lock.
#pragma once

#include <cstdint>

// A span of levels of one row, both ends inclusive.
struct ScaleLevelSpan {
    uint16_t row;
    uint8_t firstLevel;
    uint8_t lastLevel;
};

class CScaleTable {
public:
    static constexpr uint32_t kDefaultCount = 20;
    // The top entry of every row: no scale lies beyond it.
    static constexpr double kTopScale = 1e99;

    // The table, created empty on first call; null when memory runs out.
    static CScaleTable* GetInstance();
    // Frees the rows and the table; the next GetInstance starts afresh.
    static void Destroy();

    // 1 when count empty rows were created; 0 when rows exist already, for a count of 0 or
    // when memory runs out.
    int Allocate(uint32_t count);
    // Builds a row from a "ZOOM_TBL" value: the count N, then N - 1 ascending scales; the row
    // becomes 0, the scales, kTopScale. 1 for a row of its own. 0 when the row does not
    // exist, for the count 0 and for a value that cannot be used (no count, fewer scales
    // than the count needs, a scale that is not a number, not above the previous one or not
    // below kTopScale, no memory); the row then uses the built-in row.
    int LoadRow(uint32_t row, const char* text);

    // The level whose scale is nearest (a tie goes to the lower level), or -1 for a scale
    // beyond the top of the row.
    int FindLevel(uint32_t row, double scale) const;
    // The scale of level; the top scale for a level beyond the row or below 0.
    double GetScale(uint32_t row, int level) const;
    int GetLastLevel(uint32_t row) const;
    double GetMaxScale(uint32_t row) const;
    // Whether the level of scale in range.row, taken as 8 bits, lies within the range.
    bool IsScaleInRange(double scale, const ScaleLevelSpan& range) const;
    // The scale of the level below the scale's level; the scale itself at level 0 and beyond
    // the top of the row.
    double SnapToLowerLevel(uint32_t row, double scale) const;

    uint32_t RowCount() const { return m_rowCount; }

private:
    struct Row {
        double* entries;   // null: the built-in row
        uint32_t count;
        bool owned;
    };

    CScaleTable() = default;
    ~CScaleTable();

    // The entries of row (the built-in row when it has none) and their count (at least 2).
    const double* EntriesOf(uint32_t row, uint32_t& count) const;
    void UseDefault(Row& row);

    Row* m_rows = nullptr;
    uint32_t m_rowCount = 0;
};
