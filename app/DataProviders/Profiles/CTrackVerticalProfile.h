// A track's elevation profile: distance, elevation change or total ascent, descent, moving
// time and speeds of the whole track, the visible range or the marked range.
#pragma once

#include "CTrackElevationSeries.h"
#include "CVerticalProfile.h"
#include "ITrackVerticalProfile.h"

class CTrackVerticalProfile : public CVerticalProfile, public ITrackVerticalProfile {
    Q_OBJECT
public:
    explicit CTrackVerticalProfile(const QVector<TrackPoint>& points, QObject* parent = nullptr);

    void SetMarkStart(int column) override;
    void SetMarkEnd(int column) override;
    void BuildColumns(CProfileSampler& sampler) override;
    IGraphViewData* CreateGraphTexts() override;

    void GetTimeText(QString* out) override;
    void GetSpeedText(QString* out) override;
    void GetCurrentSpeedText(QString* out) override;
    void GetTotalDescentText(QString* out) override;
    void GetTotalAscentText(QString* out) override;
    void GetElevationText(QString* out) override;
    void GetElevationLabel(QString* out) override;
    void GetNetChangeText(QString* out) override { CVerticalProfile::GetNetChangeText(out); }
    void GetDistanceText(QString* out) override { CVerticalProfile::GetDistanceText(out); }

    virtual unsigned GetMovingTimeAtColumn(int column);
    virtual int GetTimeSpan();
    virtual void UpdateAverageSpeedText();
    virtual void GetSpeedTextAt(QString* out, int column);
    virtual float GetSpeedAtColumn(int column);
    virtual float SumAscent();

    const CTrackElevationSeries* TrackSeries() const { return m_track; }
    QString NetChangeTextOfSeries() const { return m_netChangeText; }
    QString TotalDistanceTextOfSeries() const { return m_totalDistanceText; }

private:
    const CTrackElevationSeries* m_track = nullptr;
    QString m_averageSpeedText;
};

// The profile of a track's points.
ITrackVerticalProfile_Ptr CreateTrackVerticalProfile(const QVector<TrackPoint>& points);
