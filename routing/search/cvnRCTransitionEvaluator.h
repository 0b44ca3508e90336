// The transition evaluator's time estimate: when the search would pass a point, taken as the
// departure plus the straight (Manhattan) measure from the route's origin read as travel time.
// Beyond the time radius no time-dependent rule applies, so no time is estimated there.
#pragma once

#include "CDateTime.h"
#include "GeoTypes.h"

#include <cstdint>

class cvnRCTimeEstimate {
public:
    static constexpr uint32_t kNoRadius = 0xFFFFFFFFu;

    cvnRCTimeEstimate(const CDateTime& departure, GeoMapPoint origin, uint32_t radius = kNoRadius)
        : m_departure(departure), m_current(departure), m_origin(origin), m_radius(radius)
    {
    }

    // 1 when the point lies within the radius; the current time is then the estimate there.
    // Outside, or where the distance cannot be measured (no routing configuration), 0 and the
    // current time stays. The last point is remembered, so asking again costs nothing.
    int EstimateTimeAt(GeoMapPoint point);
    const CDateTime& CurrentTime() const { return m_current; }
    int PointInRadius() const { return m_inRadius; }

private:
    CDateTime m_departure;
    CDateTime m_current;
    GeoMapPoint m_origin;
    uint32_t m_radius;
    GeoMapPoint m_cached{0, 0};
    bool m_hasCached = false;
    int m_inRadius = 0;
};
