#include "SegmentStepper.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
constexpr double kUnmeasured = -1.0;
constexpr int32_t kMinPoints = 2;
}  // namespace

double PlanarDistance(const StepPoint& p, const StepPoint& q)
{
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    return std::sqrt(dx * dx + dy * dy) * SegmentStepper::kMetresPerDegree;
}

void SegmentStepper::SetSpacing(int32_t maxPoints, double spacingMetres)
{
    m_maxPoints = maxPoints;
    m_spacingMetres = spacingMetres;
    m_spacingDegrees = spacingMetres / kMetresPerDegree;
}

void SegmentStepper::Begin(const StepPoint& from, const StepPoint& to, double startValue, double endValue,
                           bool includeEnds, double length)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    m_length = length == kUnmeasured ? std::sqrt(dx * dx + dy * dy) : length;
    // Without a spacing (or with a useless one) the division would give no count at all: the
    // ends alone are walked then. The count fits 16 bits, as the walk's callers expect.
    int32_t points = kMinPoints;
    if (m_spacingDegrees > 0.0 && std::isfinite(m_spacingDegrees) && std::isfinite(m_length)) {
        const double quotient = std::clamp(m_length / m_spacingDegrees, 0.0, static_cast<double>(INT16_MAX));
        points = static_cast<int16_t>(quotient);
    }
    points = std::max(points, kMinPoints);
    points = std::min(points, std::max(m_maxPoints, kMinPoints));
    m_points = points;
    m_from = from;
    m_to = to;
    m_step = {dx / (points - 1), dy / (points - 1)};
    m_startValue = startValue;
    m_endValue = endValue;
    m_valueStep = (endValue - startValue) / (points - 1);
    m_point = from;
    m_value = startValue;
    m_includeEnds = includeEnds;
    m_counter = 0;
}

void SegmentStepper::BeginFraction(const StepPoint& from, const StepPoint& to, bool includeEnds, double length)
{
    Begin(from, to, 0.0, 1.0, includeEnds, length);
}

bool SegmentStepper::Next()
{
    // The index of the point to yield: 0 .. n - 1 with the ends, 1 .. n - 2 without.
    const int32_t index = m_includeEnds ? m_counter : m_counter + 1;
    const int32_t last = m_includeEnds ? m_points - 1 : m_points - 2;
    if (index > last)
        return false;
    ++m_counter;
    if (index == m_points - 1) {
        m_point = m_to;
        m_value = m_endValue;
    } else {
        m_point = {m_from.x + index * m_step.x, m_from.y + index * m_step.y};
        m_value = m_startValue + index * m_valueStep;
    }
    return true;
}
