// A track's elevation series, with the moving time (pauses between segments left out) and
// the speeds between points.
#pragma once

#include "CElevationSeries.h"
#include "UgdsTrackFormat.h"

#include <QVector>

class CTrackElevationSeries : public CElevationSeries {
public:
    explicit CTrackElevationSeries(QVector<TrackPoint> points);

    int GetCount() const override { return static_cast<int>(m_points.size()); }
    bool IsSegmentEnd(int index) const override;
    double GetY(int index) const override;
    bool GetSampleInfo(int index, ProfilePointInfo* info) const override;
    void OnSampleAdded(int index, float segmentDistance) override;

    // 0 outside the points.
    virtual unsigned GetTime(int index) const;
    virtual float GetSpeedAt(float x, int lower, int upper) const;
    // m/s from the point before; 0 for the first point, for an index not below the count and
    // when both times are equal.
    virtual float GetSpeed(int index) const;
    virtual int GetMovingTime(int index) const;
    virtual unsigned GetMovingTimeAt(float x, int lower, int upper) const;

private:
    QVector<TrackPoint> m_points;
    std::vector<int32_t> m_movingTimes;
    int32_t m_movingTime = 0;
};
