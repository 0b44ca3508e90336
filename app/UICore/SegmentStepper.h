// Walks a straight segment in equal steps, with a value that runs from a start to an end value
// along it: the points of a profile or of a line to sample. Metres become degrees at 111120
// metres per degree (one nautical mile per minute), without a correction for latitude.
#pragma once

#include <cstdint>

struct StepPoint {
    double x = 0.0;
    double y = 0.0;
};

// The straight distance in metres of two points given in degrees.
double PlanarDistance(const StepPoint& p, const StepPoint& q);

class SegmentStepper {
public:
    static constexpr double kMetresPerDegree = 111120.0;

    // At most maxPoints points (at least 2 are walked), spacingMetres apart.
    void SetSpacing(int32_t maxPoints, double spacingMetres);
    // length in degrees; -1.0 measures the segment. With ends the walk yields its points from
    // `from` to `to`, without them only the inner ones. Without a spacing the walk has the two
    // ends alone.
    void Begin(const StepPoint& from, const StepPoint& to, double startValue, double endValue, bool includeEnds,
               double length = -1.0);
    // Values 0 to 1.
    void BeginFraction(const StepPoint& from, const StepPoint& to, bool includeEnds, double length = -1.0);
    // False when the walk is over; otherwise the next point and value are current.
    bool Next();

    const StepPoint& Point() const { return m_point; }
    double Value() const { return m_value; }
    // The points of the walk, ends included.
    int32_t PointCount() const { return m_points; }

private:
    StepPoint m_from;
    StepPoint m_to;
    StepPoint m_step;
    double m_length = 0.0;
    double m_spacingDegrees = 0.0;
    int32_t m_points = 0;
    int32_t m_maxPoints = 2;
    double m_spacingMetres = 0.0;
    int32_t m_counter = 0;
    bool m_includeEnds = true;
    StepPoint m_point;
    double m_startValue = 0.0;
    double m_endValue = 0.0;
    double m_value = 0.0;
    double m_valueStep = 0.0;
};
