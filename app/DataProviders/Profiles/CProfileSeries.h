// A one-dimensional series of (x, y) source samples behind a profile graph: x non-decreasing
// (distance or time), y elevation, height or speed. Subclasses load the samples; every index
// read here is bounded, so a caller's index past either end gives 0 or the nearest sample.
#pragma once

#include <cstdint>
#include <vector>

class CProfileSeries {
public:
    virtual ~CProfileSeries() = default;

    virtual int GetCount() const = 0;
    virtual bool IsValid() const { return true; }
    virtual bool IsSegmentEnd(int index) const = 0;
    // 0 outside the series.
    virtual float GetX(int index) const;
    virtual double GetY(int index) const = 0;
    // lower/upper: hints for the search, -1 for none.
    virtual double GetYAt(float x, int lower, int upper) const;
    // Binary search over x (restricted to [lower, upper] when both are given): upper is the
    // first index whose x is not below x, lower the same index on an exact hit or at the start,
    // else the one before; past the range upper is its end and lower the index before.
    virtual void FindBrackets(float x, int* lower, int* upper) const;
    // The samples strictly between a and b; last - first + 1, or -1 when there are none.
    virtual int GetInnerRange(float a, float b, int* first, int* last) const;
    virtual float GetMinimum() const { return m_minimum; }
    virtual float GetMaximum() const { return m_maximum; }
    // Segment starts s with from < s <= to; (-1, -1) counts every break.
    virtual int CountSegmentBreaks(int from, int to) const;
    virtual float GetTotalAscent() const { return 0.0f; }

    // x of the last sample, 0 for an empty series.
    float LastX() const { return m_x.empty() ? 0.0f : m_x.back(); }
    const std::vector<int32_t>& SegmentStarts() const { return m_segmentStarts; }

protected:
    bool InRange(int index) const { return index >= 0 && index < static_cast<int>(m_x.size()); }

    float m_minimum = 0.0f;
    float m_maximum = 0.0f;
    std::vector<int32_t> m_segmentStarts;
    std::vector<float> m_x;
};
