#include "cvnRCReferencePolyline.h"

#include "CRoutingConfig.h"
#include "EngGeoHelpers.h"
#include "GeoManhattan.h"
#include "GeoMetric.h"
#include "cvnRCSegmentCost.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

uint32_t ToUnsigned(double value)
{
    if (!(value > 0.0)) {
        return 0;   // negative and NaN: nothing to add
    }
    return value >= static_cast<double>(kRCMaxCost) ? kRCMaxCost : static_cast<uint32_t>(value);
}

uint32_t Manhattan(GeoMapPoint a, GeoMapPoint b)
{
    const uint32_t d = GeoManhattanDistance(CManhattanTable::FromRoutingConfig(), a, b);
    return d == 0xFFFFFFFFu ? 0 : d;
}

GeoMapPoint ToMap(const CRoutingConfig& config, GeoPoint p)
{
    GeoMapPoint out{0, 0};
    config.GeoToMapPoint(p, out);
    return out;
}

}  // namespace

cvnRCReferencePolyline::cvnRCReferencePolyline(const GeoPoint* points, uint32_t count)
    : m_points(points), m_count(points == nullptr ? 0 : count)
{
    if (m_count == 0) {
        return;
    }
    m_cumulative.assign(m_count, 0);
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    for (uint32_t i = 1; i < m_count; ++i) {
        const uint32_t step =
            config == nullptr ? 0 : Manhattan(ToMap(*config, m_points[i - 1]), ToMap(*config, m_points[i]));
        // Saturates: a long line must not wrap its far points back to near the start.
        const uint64_t sum = static_cast<uint64_t>(m_cumulative[i - 1]) + step;
        m_cumulative[i] = sum > kRCMaxCost ? kRCMaxCost : static_cast<uint32_t>(sum);
    }
}

uint32_t cvnRCReferencePolyline::DistanceBetween(uint32_t i, uint32_t j) const
{
    if (i >= m_count || j >= m_count) {
        return 0;
    }
    return m_cumulative[std::max(i, j)] - m_cumulative[std::min(i, j)];
}

double cvnRCReferencePolyline::NearestOnPart(GeoMapPoint point, uint32_t i, uint32_t j, uint32_t& index,
                                             GeoPoint& nearest) const
{
    const uint32_t lo = std::min(i, j);
    const uint32_t hi = std::min(std::max(i, j), m_count - 1);
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    GeoPoint p{0.0, 0.0};
    if (config != nullptr) {
        config->MapToGeoPoint(point, p);
    }
    CCoordSystem cs;
    GeoSetLatitudeFactor(cs, p);
    index = lo;
    if (hi == lo) {
        nearest = m_points[lo];
        const double dx = p.x - nearest.x;
        const double dy = p.y - nearest.y;
        return cs.k * dx * dx + dy * dy;
    }
    GeoPolylineDesc desc{m_points + lo, 0, hi - lo + 1, p};
    GeoNearestResult result{};
    GeoNearestOnPolylineAny(cs, desc, result);
    index = lo + std::min(result.segment, hi - lo);
    nearest = result.point;
    return result.distance;
}

int32_t cvnRCReferencePolyline::StepDetail(GeoMapPoint from, const CRoadSegment& segment, int32_t previous,
                                           uint32_t length, bool forward, uint32_t& detail) const
{
    detail = 0;
    if (m_count == 0) {
        return previous;
    }
    if (previous == kNoIndex || previous < 0) {
        return kNoIndex;
    }
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr) {
        return previous;
    }
    const uint32_t last = m_count - 1;
    const uint32_t k = std::min(static_cast<uint32_t>(previous), last);
    uint32_t a = k == 0 ? 0 : k - 1;
    uint32_t b = std::min(k + 1, last);
    if (!forward) {
        std::swap(a, b);
    }
    uint32_t index = 0;
    GeoPoint foot{};
    const uint32_t offLine = ToUnsigned(EngSqrtScaled(NearestOnPart(from, a, b, index, foot)) * 1000.0);
    const GeoMapPoint end{CRoadSegment::Coordinate(segment.endBx), CRoadSegment::Coordinate(segment.endBy)};
    const uint32_t r = Manhattan(end, ToMap(*config, foot));
    const uint64_t reach = 2ull * std::max(length, r);
    while (b != EndIndex(forward) && DistanceBetween(a, b) <= reach) {
        b = forward ? b + 1 : b - 1;
    }
    NearestOnPart(end, a, b, index, foot);
    // The end's distance enters negatively and converts to 0: only the start's distance from
    // the line is charged, times the step's length.
    const uint64_t charged = static_cast<uint64_t>(offLine) * length / 100u;
    detail = charged > kRCMaxCost ? kRCMaxCost : static_cast<uint32_t>(charged);
    return static_cast<int32_t>(index);
}
