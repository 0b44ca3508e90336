#include "CElevationSeries.h"

#include "DegreesToMicrodegrees.h"
#include "cvnGeodesy.h"

#include <cstddef>

void CElevationSeries::OnSampleAdded(int, float) {}

void CElevationSeries::Prepare()
{
    m_totalAscent = 0.0f;
    m_totalDescent = 0.0f;
    m_x.clear();
    m_segmentStarts.clear();
    const int count = GetCount();
    if (count <= 0)
        return;
    m_x.reserve(static_cast<size_t>(count));
    m_segmentStarts.push_back(0);
    m_x.push_back(0.0f);
    OnSampleAdded(0, 0.0f);
    ProfilePointInfo previous;
    GetSampleInfo(0, &previous);
    m_minimum = m_maximum = previous.elevation;
    double total = 0.0;
    for (int i = 1; i < count; ++i) {
        ProfilePointInfo point;
        GetSampleInfo(i, &point);
        const float e = point.elevation - previous.elevation;
        if (e > 0.0f)
            m_totalAscent += e;
        else
            m_totalDescent += e;
        if (point.elevation < m_minimum)
            m_minimum = point.elevation;
        if (point.elevation > m_maximum)
            m_maximum = point.elevation;
        float d = 0.0f;
        if (IsSegmentEnd(i - 1)) {
            m_segmentStarts.push_back(i);
        } else {
            const cvnMicroDegPoint a{DegreesToMicrodegrees(previous.longitude), DegreesToMicrodegrees(previous.latitude)};
            const cvnMicroDegPoint b{DegreesToMicrodegrees(point.longitude), DegreesToMicrodegrees(point.latitude)};
            d = static_cast<float>(cvnGeoInverseMicroDeg(a, b, nullptr, nullptr, 0));
            total += d;
        }
        m_x.push_back(static_cast<float>(total));
        OnSampleAdded(i, d);
        previous = point;
    }
}
