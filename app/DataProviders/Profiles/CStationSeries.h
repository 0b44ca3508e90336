// The series of a tide or current station: one predicted value at equal time steps. x is kept
// relative to the first sample's time t0 (seconds since 1970, as a double): a float holds
// seconds since 1970 only to 128 s, so t0 is added back in double wherever a time is formed.
#pragma once

#include "CProfileSeries.h"
#include "INavStationInfo.h"

#include <vector>

class CStationSeries : public CProfileSeries {
public:
    // Knots to metres per second.
    static constexpr double kMetresPerSecondPerKnot = 0.5144444444444445;

    // current: speeds are converted to m/s and directions kept. A NaN empties the series.
    CStationSeries(std::vector<StationPrediction> records, double t0, double step, bool current);

    int GetCount() const override { return static_cast<int>(m_records.size()); }
    bool IsSegmentEnd(int) const override { return false; }
    double GetY(int index) const override;
    virtual std::vector<int32_t> GetSegmentStarts() const { return m_segmentStarts; }
    // 0 outside the records.
    double GetDirection(int index) const;

    double StartTime() const { return m_t0; }
    // Seconds since 1970 of a relative x.
    double TimeOf(double x) const { return m_t0 + x; }

private:
    std::vector<StationPrediction> m_records;
    double m_t0 = 0.0;
};
