// What the tide and the current profiles share: two weeks of predictions around a requested
// time, shifted into the station's wall-clock time by the zone correction, the edge and cursor
// texts and the column nearest to the selected time.
#pragma once

#include "CStationSeries.h"
#include "CVerticalProfile.h"
#include "INavStationInfo.h"

#include <QDateTime>

#include <functional>

// The time-zone lookup by position: offset (daylight saving included) and shift in minutes; 1
// when the position is covered.
using StationZoneLookup =
    std::function<int(double latitude, double longitude, int& offsetMinutes, int& dstMinutes, const cvnHost::SystemTime* date)>;

class CNavStationProfile : public CVerticalProfile {
    Q_OBJECT
public:
    // Days of predictions either side of the requested time.
    static constexpr int kDaysEachSide = 7;
    static constexpr int kSampling = 100;

    IGraphViewData* CreateGraphTexts() override { return nullptr; }
    void OnViewRebuilt(int reason) override;
    // startX in seconds since 1970 (station time), as the station screens give it; the series
    // keeps its x relative to its first sample.
    void ShowFrom(double startX, double xPerPixel) override;

    void SetDate(QDateTime requested);
    void GoToNow();
    QDateTime SelectedTime() const { return m_selectedTime; }
    cvnHost::SystemTime CursorTime() const { return m_cursorTime; }
    bool ColumnTime(int column, cvnHost::SystemTime* out);
    bool ColumnDateTimeTexts(int column, QString* date, QString* time);
    void ColumnValueText(QString* out, int column);
    int NowColumn() const { return m_nowColumn; }
    QString SelectedTimeText() const { return m_selectedTimeText; }
    void EdgeTimeTexts(QString* left, QString* right) const;
    void EdgeValueTexts(QString* left, QString* right) const;
    void ConnectPeriodChanged(QObject* receiver, const char* slot);
    int ZoneCorrection() const { return m_zoneCorrection; }
    const CStationSeries* StationSeries() const { return m_station; }

signals:
    void sigTimePeriodChanged();

protected:
    // current: the current predictor and speeds; else the tide predictor and heights.
    CNavStationProfile(INavFeatureDetailedInfo_Ptr station, bool current, const StationZoneLookup& lookup,
                       const cvnHost::SystemTime* ruleDate);
    virtual QString NotAvailable() const = 0;
    virtual QString ValueText(double y) const;
    virtual void RebuildExtrema() {}

private:
    QString TimeTextOfX(double x) const;

    INavFeatureDetailedInfo_Ptr m_info;
    bool m_current = false;
    const CStationSeries* m_station = nullptr;
    QDateTime m_selectedTime;
    cvnHost::SystemTime m_cursorTime;
    QString m_selectedTimeText;
    QString m_leftTimeText;
    QString m_rightTimeText;
    QString m_leftValueText;
    QString m_rightValueText;
    int32_t m_nowColumn = -1;
    int32_t m_zoneCorrection = 0;
};

// The device's daylight-saving shift in minutes as the unit formatter keeps it: the manual
// hours when the zone mode is 1, else the automatic minutes.
int DeviceDaylightSavingMinutes();
