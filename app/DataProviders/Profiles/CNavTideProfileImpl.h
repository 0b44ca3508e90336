// The tide-height curve of a tide station over two weeks.
#pragma once

#include "CNavStationProfile.h"
#include "INavStationProfile.h"

class CNavTideProfileImpl : public CNavStationProfile, public INavTideProfile {
    Q_OBJECT
public:
    // lookup: null uses the time-zone data file.
    explicit CNavTideProfileImpl(INavFeatureDetailedInfo_Ptr station, const StationZoneLookup& lookup = nullptr);

    void SetDate(QDateTime requested) override { CNavStationProfile::SetDate(requested); }
    void GoToNow() override { CNavStationProfile::GoToNow(); }
    QDateTime GetDateTime() override { return SelectedTime(); }
    cvnHost::SystemTime GetCursorTime() override { return CursorTime(); }
    int Reserved() override { return 0; }
    INavTideProfile* GetNavProfile() override { return this; }
    bool GetColumnDateTimeTexts(int column, QString* date, QString* time) override
    {
        return ColumnDateTimeTexts(column, date, time);
    }
    bool GetColumnTime(int column, cvnHost::SystemTime* out) override { return ColumnTime(column, out); }
    void GetColumnValueText(QString* out, int column) override { ColumnValueText(out, column); }
    bool IsFalling(int column) override;
    int GetNowColumn() override { return NowColumn(); }
    QString GetSelectedTimeText() override { return SelectedTimeText(); }
    void GetEdgeTimeTexts(QString* left, QString* right) override { EdgeTimeTexts(left, right); }
    void GetEdgeValueTexts(QString* left, QString* right) override { EdgeValueTexts(left, right); }
    void ConnectTimePeriodChanged(QObject* receiver, const char* slot) override { ConnectPeriodChanged(receiver, slot); }

protected:
    QString NotAvailable() const override { return tr("N/A"); }
};

INavTideProfile* CreateNavTideProfile(INavFeatureDetailedInfo_Ptr station);
