#include "cvnRCTransitionEvaluator.h"

#include "CRoutingConfig.h"
#include "GeoManhattan.h"

int cvnRCTimeEstimate::EstimateTimeAt(GeoMapPoint point)
{
    if (m_hasCached && point.x == m_cached.x && point.y == m_cached.y) {
        return m_inRadius;
    }
    m_cached = point;
    m_hasCached = true;
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    const uint32_t distance =
        config == nullptr ? 0xFFFFFFFFu : GeoManhattanDistance(CManhattanTable::FromRoutingConfig(), m_origin, point);
    // An unmeasured distance is no distance: it must not read as a point within every radius.
    m_inRadius = distance != 0xFFFFFFFFu && (m_radius == kNoRadius || distance < m_radius) ? 1 : 0;
    if (m_inRadius != 0) {
        const double seconds = config->LengthToDistance(distance);
        m_current = m_departure;
        m_current.AddSeconds(seconds >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(seconds));
    }
    return m_inRadius;
}
