// A saved route's elevation series: its own points, or points resampled along its legs with
// the map's elevations.
#pragma once

#include "CElevationSeries.h"
#include "UgdsRouteFormat.h"

#include <QVector>

class CElevationRetriever;

class CRouteElevationSeries : public CElevationSeries {
public:
    // Route points of this elevation or lower show at 0 m without map elevations.
    static constexpr float kLowestOwnElevation = -1000.0f;
    // Map heights below this are no data.
    static constexpr int kLowestMapHeight = -15999;
    // One 3000th of the route, at least 30 m; positions are queried 300 at a time.
    static constexpr double kStepShare = 0.0003333333333333333;
    static constexpr double kMinimumStep = 30.0;
    static constexpr int kBatch = 300;

    // retriever: null or not ready takes the route's own points.
    CRouteElevationSeries(const QVector<RoutePoint>& points, CElevationRetriever* retriever);

    int GetCount() const override { return static_cast<int>(m_points.size()); }
    bool IsSegmentEnd(int) const override { return false; }
    double GetY(int index) const override;
    bool GetSampleInfo(int index, ProfilePointInfo* info) const override;

    // What the resampling planned: metres between queried positions and the most parts a leg.
    double PlannedStep() const { return m_step; }
    int PlannedMaximumParts() const { return m_maxParts; }

private:
    void TakeOwnPoints(const QVector<RoutePoint>& points);
    void Resample(const QVector<RoutePoint>& points, CElevationRetriever& retriever);

    QVector<RoutePoint> m_points;
    double m_step = 0.0;
    int m_maxParts = 1;
};
