#include "CRouteElevationSeries.h"

#include "CElevationRetriever.h"
#include "CoordinateConversions.h"
#include "SegmentStepper.h"
#include "UgdsApi.h"

#include <algorithm>
#include <vector>

namespace {

struct QueuedPosition {
    StepPoint position;  // x longitude, y latitude (degrees)
    bool routePoint = false;
    RoutePoint record;
};

StepPoint PositionOf(const RoutePoint& p)
{
    const UgdsStorePoint_t raw{p.lon, p.lat};
    return {RawLongitudeToDegrees(raw), RawLatitudeToDegrees(raw)};
}

}  // namespace

CRouteElevationSeries::CRouteElevationSeries(const QVector<RoutePoint>& points, CElevationRetriever* retriever)
{
    if (retriever && retriever->IsReady() && !points.isEmpty())
        Resample(points, *retriever);
    else
        TakeOwnPoints(points);
    Prepare();
}

double CRouteElevationSeries::GetY(int index) const
{
    return index >= 0 && index < m_points.size() ? ElevationOfWord(m_points[index].ele) : 0.0;
}

bool CRouteElevationSeries::GetSampleInfo(int index, ProfilePointInfo* info) const
{
    if (!info || index < 0 || index >= m_points.size())
        return false;
    const StepPoint p = PositionOf(m_points[index]);
    info->longitude = p.x;
    info->latitude = p.y;
    info->elevation = ElevationOfWord(m_points[index].ele);
    info->segmentEnd = 0;
    return true;
}

void CRouteElevationSeries::TakeOwnPoints(const QVector<RoutePoint>& points)
{
    m_points = points;
    for (RoutePoint& p : m_points) {
        if (ElevationOfWord(p.ele) < kLowestOwnElevation)
            p.ele &= 0xFF;
    }
}

void CRouteElevationSeries::Resample(const QVector<RoutePoint>& points, CElevationRetriever& retriever)
{
    const int count = static_cast<int>(points.size());
    double total = 0.0;
    double longest = 0.0;
    for (int i = 1; i < count; ++i) {
        const double d = PlanarDistance(PositionOf(points[i - 1]), PositionOf(points[i]));
        total += d;
        longest = std::max(longest, d);
    }
    m_step = 0.0;
    m_maxParts = 1;
    if (count >= 2 && total > 0.0) {
        m_step = std::max(total * kStepShare, kMinimumStep);
        m_maxParts = static_cast<int>(longest / m_step);
    }
    SegmentStepper stepper;
    stepper.SetSpacing(m_maxParts, m_step);

    std::vector<QueuedPosition> queue;
    queue.reserve(kBatch);
    std::vector<double> coordinates;
    std::vector<int16_t> heights;
    auto resolve = [&]() {
        if (queue.empty())
            return;
        coordinates.clear();
        for (const QueuedPosition& q : queue) {
            coordinates.push_back(q.position.x);
            coordinates.push_back(-q.position.y);
        }
        heights.assign(queue.size(), 0);
        // A failed query leaves every position of the batch without elevation data.
        const bool answered =
            retriever.GetElevations(coordinates.data(), static_cast<int32_t>(queue.size()), heights.data());
        for (size_t i = 0; i < queue.size(); ++i) {
            const QueuedPosition& q = queue[i];
            const int h = heights[i];
            if (answered && h >= kLowestMapHeight) {
                RoutePoint r;
                UgdsStorePoint_t store;
                r.lat = UgdsApi::LatToStoreUnits(store, q.position.y);
                r.lon = UgdsApi::LonToStoreUnits(store, q.position.x);
                r.ele = static_cast<int32_t>(static_cast<uint32_t>(h * 256) << 8);
                m_points.append(r);
            } else if (q.routePoint) {
                RoutePoint r = q.record;
                r.ele = 0;
                m_points.append(r);
            }
        }
        queue.clear();
    };
    auto push = [&](const QueuedPosition& q) {
        queue.push_back(q);
        if (static_cast<int>(queue.size()) >= kBatch)
            resolve();
    };

    push({PositionOf(points[0]), true, points[0]});
    for (int i = 1; i < count; ++i) {
        stepper.BeginFraction(PositionOf(points[i - 1]), PositionOf(points[i]), false);
        while (stepper.Next())
            push({stepper.Point(), false, RoutePoint()});
        push({PositionOf(points[i]), true, points[i]});
    }
    resolve();
}
