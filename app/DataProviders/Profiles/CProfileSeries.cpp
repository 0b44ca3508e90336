#include "CProfileSeries.h"

#include <algorithm>
#include <utility>

float CProfileSeries::GetX(int index) const
{
    return InRange(index) ? m_x[static_cast<size_t>(index)] : 0.0f;
}

double CProfileSeries::GetYAt(float x, int lower, int upper) const
{
    const int count = GetCount();
    if (count <= 0)
        return 0.0;
    FindBrackets(x, &lower, &upper);
    lower = std::clamp(lower, 0, count - 1);
    upper = std::clamp(upper, 0, count - 1);
    if (lower == upper)
        return GetY(lower);
    const float x0 = GetX(lower);
    const float x1 = GetX(upper);
    if (x1 == x0)
        return GetY(lower);
    const float f = (x - x0) / (x1 - x0);
    const double y0 = GetY(lower);
    return y0 + (GetY(upper) - y0) * static_cast<double>(f);
}

void CProfileSeries::FindBrackets(float x, int* lower, int* upper) const
{
    const int count = static_cast<int>(m_x.size());
    int begin = 0;
    int end = count;
    if (*lower >= 0 && *upper >= 0) {
        if (*lower > *upper)
            std::swap(*lower, *upper);
        if (*lower == *upper && *upper < count)
            return;
        begin = std::min(*lower, count);
        end = std::min(*upper + 1, count);
    }
    const auto first = m_x.begin() + begin;
    const auto it = std::lower_bound(first, m_x.begin() + end, x, [](float a, float b) { return a < b; });
    const int index = static_cast<int>(it - m_x.begin());
    if (index >= end) {
        *upper = end;
        *lower = end - 1;
        return;
    }
    *upper = index;
    *lower = (m_x[static_cast<size_t>(index)] == x || index == 0) ? index : index - 1;
}

int CProfileSeries::GetInnerRange(float a, float b, int* first, int* last) const
{
    int lower = -1;
    int upper = -1;
    FindBrackets(a, &lower, &upper);
    *first = (InRange(upper) && m_x[static_cast<size_t>(upper)] == a) ? upper + 1 : upper;
    lower = -1;
    upper = -1;
    FindBrackets(b, &lower, &upper);
    *last = (InRange(upper) && m_x[static_cast<size_t>(upper)] == b) ? upper - 1 : lower;
    if (*first > *last || *first < 0 || !InRange(*first) || !InRange(*last))
        return -1;
    return *last - *first + 1;
}

int CProfileSeries::CountSegmentBreaks(int from, int to) const
{
    if (m_segmentStarts.size() <= 1)
        return 0;
    if (from == -1 && to == -1)
        return static_cast<int>(m_segmentStarts.size()) - 1;
    const auto begin = m_segmentStarts.begin() + 1;
    const auto lo = std::upper_bound(begin, m_segmentStarts.end(), from);
    const auto hi = std::upper_bound(begin, m_segmentStarts.end(), to);
    return hi > lo ? static_cast<int>(hi - lo) : 0;
}
