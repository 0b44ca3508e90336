// Scale lists: rows of steps, each row a step function from a map scale (the scale's
// denominator) to a small level number, 0 meaning "not shown". A step's level holds from its
// scale up to the next step's scale; the first step's level also below it, the last one's
// for every larger scale. The map configuration fills one row per map detail level.
//
// In snap mode (the styled formats) steps fall on the zoom levels of the list's scale table:
// a range's start moves down to the next lower zoom level and a step at exactly a scale counts
// from just above it, so that a range shows from the zoom level of its start up to and
// including the zoom level of its end. Scales compare as exact doubles.
//
// Getters take a row beyond the rows as the last row; setters fail (0) for it. Rows and steps
// live in the engine pool. One thread fills a list; reading it afterwards needs no lock.
#pragma once

#include <cstdint>

struct ScaleStep {
    double scale;
    uint8_t level;
};

// From scale, to scale and level; from = to = 0 is the empty range.
struct ScaleRange {
    double from;
    double to;
    uint8_t level;
};

class CScaleList {
public:
    static constexpr uint8_t kAnyLevel = 255;
    static constexpr uint16_t kNoStep = 0xFFFF;

    CScaleList() = default;
    ~CScaleList() { Clear(); }
    CScaleList(const CScaleList&) = delete;
    CScaleList& operator=(const CScaleList&) = delete;

    // Frees every row; no rows are left.
    void Clear();
    // Frees the steps of one row, which stays as an empty row.
    void ClearRow(uint16_t row);
    // Replaces the rows by count empty ones. 1, or 0 when memory runs out (no rows then).
    int CreateRows(uint16_t count);

    // The level in effect at scale; 0 for an empty row or a list without rows.
    uint8_t FindNearest(double scale, uint16_t row) const;
    // The start scale of the first step whose level is level (kAnyLevel: any level but 0);
    // 0.0 when there is none.
    double GetAtEx(uint16_t row, uint8_t level) const;
    // The end scale of that step: the next step's scale, or the largest scale of the scale
    // table for the last step; 0.0 when there is none.
    double GetAt(uint16_t row, uint8_t level) const;
    // The step in effect at scale found from the end: the last whose scale is below it (or
    // equal to it outside snap mode), else 0; 0 for a negative scale. kNoStep for an empty
    // row or a row beyond the rows.
    uint16_t FindStepBelow(uint16_t row, double scale) const;
    // A scale at which the row shows level: scale itself when its step has that level, else
    // upward the start of the next step with the level, downward a scale just below the end
    // of the previous one (nine tenths of the way from its start to its end). 1 and out, or
    // 0 when the row has no such step. A list without rows answers scale itself for any level
    // but 0.
    int FindScaleWithLevel(uint16_t row, double scale, uint8_t level, int upward, double& out) const;

    // With replace the row becomes the range ({0, 0} only for the empty range); otherwise
    // the row's present range (taken as level 1) and the range are merged.
    int SetRow(uint16_t row, const ScaleRange& range, int replace);
    // The row of both ranges: the other one alone when either is empty, else merged.
    int SetRowPair(uint16_t row, const ScaleRange& a, const ScaleRange& b);
    // The row becomes the step function of the two ranges: where both cover a scale the
    // higher level holds, ranges of one level that touch or overlap join, and in snap mode so
    // do ranges of one level on consecutive zoom levels.
    int MergeRanges(uint16_t row, const ScaleRange& a, const ScaleRange& b);

    // With replace: count rows, row i from ranges[i]; without: count must be the row count
    // and each row is merged with its range. Stops at the first failure (0).
    int Load(const ScaleRange* ranges, uint16_t count, int replace);
    // count rows, row i from a[i] and b[i] (SetRowPair). Stops at the first failure (0).
    int LoadPair(const ScaleRange* a, const ScaleRange* b, uint16_t count);
    // One row from "n, level below the first scale, n pairs of scale and level": the steps
    // {0, first level} and the pairs; n = 0 gives an empty row. A count beyond the pairs the
    // text holds is cut to them (a missing last level reads as 0); levels keep their low 8
    // bits. The text is split in place and left as it was. 1, or 0 when memory runs out.
    int Parse(char* text);

    uint16_t RowCount() const { return m_rowCount; }
    uint16_t StepCount(uint16_t row) const { return row < m_rowCount ? m_counts[row] : 0; }
    // The row's steps (null for an empty row or a row beyond the rows).
    const ScaleStep* Steps(uint16_t row) const { return row < m_rowCount ? m_rows[row] : nullptr; }

    int snap = 0;              // 1: steps fall on zoom levels
    uint16_t scaleTable = 0;   // the row of the scale table used in snap mode and for the top scale

private:
    // The row a getter reads, -1 when there are no rows.
    int ReadRow(uint16_t row) const { return m_rowCount == 0 ? -1 : (row < m_rowCount ? row : m_rowCount - 1); }
    int ZoomLevel(double scale) const;
    double SnapDown(double scale) const;
    double TopScale() const;
    // Whether a range starting at from needs a {0, 0} step before it.
    bool AboveLowestLevel(double from) const;
    bool ConsecutiveLevels(double end, double start) const;
    int WriteRow(uint16_t row, const ScaleStep* steps, uint32_t count);

    ScaleStep** m_rows = nullptr;
    uint16_t* m_counts = nullptr;
    uint16_t m_rowCount = 0;
};
