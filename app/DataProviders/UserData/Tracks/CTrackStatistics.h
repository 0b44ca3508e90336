// The figures of a saved track (track details) and of the active track's most recent trip run
// (the trip summary) as ready-made texts, computed once at construction.
#pragma once

#include "TrackInterfaces.h"
#include "TrackStatsAccumulator.h"

#include <QString>

#include <vector>

class UnitFormatter;

namespace Tracks {

class CTrackStatisticsImpl : public virtual ITrackStatistics {
public:
    enum Text {
        kMovingTime,
        kStoppedTime,
        kDuration,
        kAvgMovingSpeed,
        kAvgSpeed,
        kStraightLine,
        kTotalAscent,
        kTotalDescent,
        kTotalDescentAndAscent,
        kAvgAscentSpeed,
        kAvgDescentSpeed,
        kElevationChange,
        kMaxSpeed,
        kSegmentCount,
        kPointCount,
        kDistance,
        kTextCount
    };

    QString GetDistanceTraveled() override { return m_texts[kDistance]; }
    QString GetStraightLineDistance() override { return m_texts[kStraightLine]; }
    QString GetElevationChange() override { return m_texts[kElevationChange]; }
    QString GetTotalDescent() override { return m_texts[kTotalDescent]; }
    QString GetTotalAscent() override { return m_texts[kTotalAscent]; }
    QString GetTotalDescentAndAscent() override { return m_texts[kTotalDescentAndAscent]; }
    QString GetDuration() override { return m_texts[kDuration]; }
    QString GetMovingTime() override { return m_texts[kMovingTime]; }
    QString GetStoppedTime() override { return m_texts[kStoppedTime]; }
    QString GetAvgSpeed() override { return m_texts[kAvgSpeed]; }
    QString GetAvgMovingSpeed() override { return m_texts[kAvgMovingSpeed]; }
    QString GetAvgAscentSpeed() override { return m_texts[kAvgAscentSpeed]; }
    QString GetAvgDescentSpeed() override { return m_texts[kAvgDescentSpeed]; }
    QString GetPointCount() override { return m_texts[kPointCount]; }
    QString GetReservedText() override { return QStringLiteral("Not Impl"); }
    QString GetSegmentCount() override { return m_texts[kSegmentCount]; }
    QString GetMaxSpeed() override { return m_texts[kMaxSpeed]; }
    StatisticsPosition GetStartPosition() override { return m_start; }
    StatisticsPosition GetEndPosition() override { return m_end; }

    // ALTIMETER_SOURCE is "Map".
    static bool IsMapAltimeter();

protected:
    void ResetStatisticsTexts();
    void FormatStatistics(const TrackStatsAccumulator& accumulator, UnitFormatter* formatter);
    // Accumulates the points and formats them; the accumulator for the caller's own use.
    void Accumulate(const TrackPoint* points, size_t count, UnitFormatter* formatter);

    QString m_texts[kTextCount];
    StatisticsPosition m_start;
    StatisticsPosition m_end;
};

class CSavedTrackStatistics : public CTrackStatisticsImpl {
public:
    explicit CSavedTrackStatistics(const ITrackInfo_Ptr& track);
    QString GetDistanceTraveled() override { return m_lengthText; }
    QString GetPointCount() override { return m_pointCountText; }

private:
    QString m_lengthText;
    QString m_pointCountText;
};

class CTrailStatisticsImpl : public CTrackStatisticsImpl, public ITrailStatistics {
public:
    explicit CTrailStatisticsImpl(const std::vector<TrackPoint>& points);
    QString GetAvgTimeToFind() override { return m_avgTimeToFind; }

    // The run's first and last index; false when no point has the trip-run bit.
    static bool FindLastTripRun(const std::vector<TrackPoint>& points, size_t& first, size_t& last);

private:
    QString m_avgTimeToFind;
};

}  // namespace Tracks
