// Walks a profile series one pixel column at a time: each column takes the largest y of the
// source samples it covers, or the interpolated y where it covers none. A value used during
// one rebuild of the view.
#pragma once

#include "VerticalProfileTypes.h"

#include <cstdint>

class CProfileSeries;

class CProfileSampler {
public:
    // Smallest x range a view may be configured for.
    static constexpr double kMinimumSpan = 1.0;

    void Init(const CProfileSeries* series, int32_t gapWidth);
    // A view of columns pixels from start to end, gaps of the segment breaks included; false
    // for a range outside the series or narrower than the minimum span.
    bool Configure(double start, double end, int32_t columns);
    // Puts the current column at x; with a step set the walk is left one step before x, so that
    // the next advance in that direction lands on x again.
    bool Seek(double x, bool forward);
    bool Advance();
    bool AdvanceBack();
    bool AtEnd() const;
    // Undoes the step a Seek left pending, so that the next advance goes past x.
    void DropPending();

    const ProfileSample& Current() const { return m_current; }
    double Position() const { return m_position; }
    double Step() const { return m_step; }
    bool Pending() const { return m_pending; }
    int32_t GapWidth() const { return m_gapWidth; }

    void SetStep(double step) { m_step = step; }
    void SetEndLimit(double limit) { m_endLimit = limit; }
    void SetMaximumCount(int32_t count) { m_maxCount = count; }
    void ResetCount() { m_count = 0; }
    void ClearPending() { m_pending = false; }

private:
    double LastX() const;
    int Count() const;

    const CProfileSeries* m_series = nullptr;
    double m_step = -1.0;
    double m_position = 0.0;
    int32_t m_next = 0;
    double m_endLimit = -1.0;
    int32_t m_gapWidth = 0;
    double m_minimumSpan = kMinimumSpan;
    int32_t m_maxCount = -1;
    int32_t m_count = 0;
    bool m_pending = false;
    bool m_forward = true;
    ProfileSample m_current;
};
