#include "CProfileSampler.h"

#include "CProfileSeries.h"

namespace {
// Steps summed over a whole view may overshoot the last x by rounding: this share of a step
// still counts as the last x (and 0 at the start).
constexpr double kRoundingShare = 1e-4;
}  // namespace

double CProfileSampler::LastX() const
{
    return m_series ? static_cast<double>(m_series->LastX()) : 0.0;
}

int CProfileSampler::Count() const
{
    return m_series ? m_series->GetCount() : 0;
}

void CProfileSampler::Init(const CProfileSeries* series, int32_t gapWidth)
{
    m_series = series;
    m_step = -1.0;
    m_position = 0.0;
    m_next = 0;
    m_endLimit = LastX();
    m_gapWidth = gapWidth;
    m_minimumSpan = kMinimumSpan;
    m_maxCount = -1;
    m_count = 0;
    m_pending = false;
    m_current = ProfileSample();
}

bool CProfileSampler::Configure(double start, double end, int32_t columns)
{
    if (!m_series || start < 0.0 || end > LastX() || end <= start || end - start < m_minimumSpan || columns < 1)
        return false;
    int lower = -1;
    int upper = -1;
    m_series->FindBrackets(static_cast<float>(start), &lower, &upper);
    const int from = lower;
    lower = upper = -1;
    m_series->FindBrackets(static_cast<float>(end), &lower, &upper);
    const int breaks = m_series->CountSegmentBreaks(from, upper);
    m_endLimit = end;
    int32_t usable = columns - breaks * m_gapWidth;
    if (usable < 1) {
        m_gapWidth = 0;
        usable = columns;
    }
    m_step = (end - start) / usable;
    Seek(start, true);
    return m_step != 0.0;
}

bool CProfileSampler::Seek(double x, bool forward)
{
    if (!m_series || Count() < 1 || x < 0.0 || x > LastX())
        return false;
    m_position = x;
    m_forward = forward;
    const float fx = static_cast<float>(x);
    int lower = -1;
    int upper = -1;
    m_series->FindBrackets(fx, &lower, &upper);
    const int count = Count();
    m_current = ProfileSample();
    if (upper < count && m_series->GetX(upper) == fx) {
        m_current.y = m_series->GetY(upper);
        m_current.from = m_current.to = upper;
        m_next = forward ? upper + 1 : upper - 1;
    } else {
        if (upper >= count)
            upper = count - 1;
        m_current.y = m_series->GetYAt(fx, lower, upper);
        m_current.from = lower;
        m_current.to = upper;
        m_next = forward ? upper : lower;
    }
    m_current.kind = ProfileSample::kOrdinary;
    m_current.x = x;
    m_pending = false;
    if (m_step > 0.0) {
        m_position += forward ? -m_step : m_step;
        m_pending = true;
    }
    return true;
}

void CProfileSampler::DropPending()
{
    if (!m_pending)
        return;
    m_position += m_forward ? m_step : -m_step;
    m_pending = false;
}

bool CProfileSampler::Advance()
{
    if (!m_series || m_step < 0.0)
        return false;
    m_pending = false;
    const double before = m_position;
    m_position += m_step;
    ++m_count;
    const double last = LastX();
    if (m_position > last && m_position - last < m_step * kRoundingShare)
        m_position = last;
    const int count = Count();
    if ((m_endLimit >= 0.0 && m_position > m_endLimit + m_step / 2) || m_position > last || m_next >= count ||
        m_next < 0 || (m_maxCount >= 0 && m_count >= m_maxCount)) {
        // A refused step leaves the walk on the last column, so that it can go on from there.
        m_position = before;
        --m_count;
        return false;
    }
    const float position = static_cast<float>(m_position);
    ProfileSample column;
    if (m_series->GetX(m_next) > position) {
        const int lower = m_next > 0 ? m_next - 1 : 0;
        column.y = m_series->GetYAt(position, lower, m_next);
        column.from = lower;
        column.to = m_next;
    } else {
        int best = m_next;
        double bestY = m_series->GetY(m_next);
        bool segmentEnd = false;
        int i = m_next;
        while (i < count && m_series->GetX(i) <= position) {
            const double y = m_series->GetY(i);
            if (y > bestY) {
                best = i;
                bestY = y;
            }
            const bool ends = m_series->IsSegmentEnd(i);
            ++i;
            if (ends) {
                segmentEnd = true;
                break;
            }
        }
        m_next = i;
        column.y = bestY;
        column.from = column.to = best;
        column.kind = segmentEnd && m_gapWidth != 0 ? ProfileSample::kSegmentEnd : ProfileSample::kOrdinary;
    }
    column.x = m_position;
    m_current = column;
    return true;
}

bool CProfileSampler::AdvanceBack()
{
    if (!m_series || m_step < 0.0)
        return false;
    m_pending = false;
    const double before = m_position;
    m_position -= m_step;
    if (m_position < 0.0 && m_position > -m_step * kRoundingShare)
        m_position = 0.0;
    const int count = Count();
    if ((m_endLimit >= 0.0 && m_position < m_endLimit) || m_position < 0.0 || m_next < 0 || m_next >= count ||
        (m_maxCount >= 0 && m_count >= m_maxCount)) {
        m_position = before;
        return false;
    }
    const float position = static_cast<float>(m_position);
    ProfileSample column;
    if (m_series->GetX(m_next) < position) {
        const int upper = m_next + 1 < count ? m_next + 1 : m_next;
        column.y = m_series->GetYAt(position, m_next, upper);
        column.from = m_next;
        column.to = upper;
    } else {
        // Mirror of the forward walk: a column never reaches back over a segment end into the
        // segment before; the column that holds a segment end closes its segment.
        const bool segmentEnd = m_series->IsSegmentEnd(m_next);
        int best = m_next;
        double bestY = m_series->GetY(m_next);
        int i = m_next;
        bool first = true;
        while (i >= 0 && m_series->GetX(i) >= position) {
            if (!first && m_series->IsSegmentEnd(i))
                break;
            first = false;
            const double y = m_series->GetY(i);
            if (y > bestY) {
                best = i;
                bestY = y;
            }
            --i;
        }
        m_next = i;
        column.y = bestY;
        column.from = column.to = best;
        column.kind = segmentEnd && m_gapWidth != 0 ? ProfileSample::kSegmentEnd : ProfileSample::kOrdinary;
    }
    column.x = m_position;
    m_current = column;
    return true;
}

bool CProfileSampler::AtEnd() const
{
    return m_position > LastX() || m_position <= 0.0 || (m_maxCount >= 0 && m_count > m_maxCount);
}
