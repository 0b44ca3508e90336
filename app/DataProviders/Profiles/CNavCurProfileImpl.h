// The current-speed curve of a current station over two weeks, with the direction sector at
// each turn of the current.
#pragma once

#include "CNavStationProfile.h"
#include "INavStationProfile.h"

class CNavCurProfileImpl : public CNavStationProfile, public INavCurrentProfile {
    Q_OBJECT
public:
    // A change of speed below this (m/s) is slack water.
    static constexpr double kSlackSpeed = 0.05;

    explicit CNavCurProfileImpl(INavFeatureDetailedInfo_Ptr station, const StationZoneLookup& lookup = nullptr);

    void SetDate(QDateTime requested) override { CNavStationProfile::SetDate(requested); }
    void GoToNow() override { CNavStationProfile::GoToNow(); }
    QDateTime GetDateTime() override { return SelectedTime(); }
    cvnHost::SystemTime GetCursorTime() override { return CursorTime(); }
    int Reserved() override { return 0; }
    INavCurrentProfile* GetNavProfile() override { return this; }
    bool GetColumnDateTimeTexts(int column, QString* date, QString* time) override
    {
        return ColumnDateTimeTexts(column, date, time);
    }
    bool GetColumnTime(int column, cvnHost::SystemTime* out) override { return ColumnTime(column, out); }
    void GetColumnValueText(QString* out, int column) override { ColumnValueText(out, column); }
    int GetDirectionSector(int column) override;
    float GetColumnDirection(int column) override;
    int GetNowColumn() override { return NowColumn(); }
    QString GetSelectedTimeText() override { return SelectedTimeText(); }
    void GetEdgeTimeTexts(QString* left, QString* right) override { EdgeTimeTexts(left, right); }
    void GetEdgeValueTexts(QString* left, QString* right) override { EdgeValueTexts(left, right); }
    QVector<QPoint>* GetExtrema() override { return &m_extrema; }
    void ConnectTimePeriodChanged(QObject* receiver, const char* slot) override { ConnectPeriodChanged(receiver, slot); }

protected:
    QString NotAvailable() const override { return tr("N/A"); }
    void RebuildExtrema() override;

private:
    QVector<QPoint> m_extrema;
};

INavCurrentProfile* CreateNavCurrentProfile(INavFeatureDetailedInfo_Ptr station);
