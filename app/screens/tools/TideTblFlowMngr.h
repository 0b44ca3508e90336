// The tide and current table flows, opened from a station's flow with the station, a table
// date and the day to show: one screen of 14 day pages around the table date, a calendar that
// picks another table date (the station flow follows it through sigChangeDate), a way back to
// today, the sun and moon for the station and back to the station's graph. The table date is
// local time, as the table data object takes it. Opened through TideTblFlowCreator and
// CurrTblFlowCreator; not persistent.
#pragma once

#include "DateTimeServices.h"
#include "SearchableObjects.h"
#include "TideTblData.h"
#include "UIFlowMngr.h"

#include <QDate>
#include <QPointer>

#include <memory>

class TideTblScreenBase;


// The system clock's present moment in local time (the unit formatter's zone).
SYSTEMTIME TideTblLocalNow();
// Whole 24-hour periods from the table date to the day, rounded toward zero.
int TideTblDayOffset(const SYSTEMTIME& tableDate, const SYSTEMTIME& day);

class TideTblFlowBase : public UIFlowMngr {
public:
    static constexpr int kDays = 14;

    ~TideTblFlowBase() override;

    // Makes the screen on the first start and shows it, its calendar's weeks starting where the
    // data object says.
    void Start() override;

    TideTblScreenBase* Screen() const { return m_screen; }
    ITideTblData* Data() const { return m_data.get(); }
    const SYSTEMTIME& TableDate() const { return m_tableDate; }
    const ns_PlaceSearch::ISearchableMapObject_Ptr& Station() const { return m_station; }

protected:
    struct MenuTexts {
        const char* context;
        const char* currentDateSlot;
        const char* viewStation;
        const char* viewStationSlot;
    };

    TideTblFlowBase(std::unique_ptr<ITideTblData> data, QWidget* parent);
    virtual TideTblScreenBase* MakeScreen() = 0;
    virtual void EmitChangeDate(const QDate& date) = 0;
    virtual MenuTexts Menu() const = 0;

    void BackClicked();
    void SetStationAndDate(const ns_PlaceSearch::ISearchableMapObject_Ptr& station, const SYSTEMTIME* tableDate,
                           const SYSTEMTIME* day);
    void ContextMenu();
    void CurrentDate();
    void ChangeDate();
    void ViewSunMoon();

private:
    std::unique_ptr<ITideTblData> m_data;
    QPointer<TideTblScreenBase> m_screen;
    SYSTEMTIME m_tableDate;
    ns_PlaceSearch::ISearchableMapObject_Ptr m_station;
};

class TideTblFlowMngr : public TideTblFlowBase {
    Q_OBJECT
public:
    explicit TideTblFlowMngr(QWidget* parent = nullptr, std::unique_ptr<ITideTblData> data = MakeTideTableData());

signals:
    void sigChangeDate(QDate date);

public slots:
    void OnTideTblBackClicked();
    void OnSetStationAndDate(ns_PlaceSearch::ISearchableMapObject_Ptr station, SYSTEMTIME* tableDate, SYSTEMTIME* day);
    void OnContextMenuClicked();
    void OnTideentDate();
    void OnChangeDate();
    void OnViewSunMoon();
    void OnViewTideents();

protected:
    TideTblScreenBase* MakeScreen() override;
    void EmitChangeDate(const QDate& date) override;
    MenuTexts Menu() const override;
};

// For the factory row "TideTblFlow".
UIFlowMngr* CreateTideTblFlow();
