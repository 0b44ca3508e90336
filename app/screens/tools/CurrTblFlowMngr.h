// The current table flow: the tide table's twin over a current station's table.
#pragma once

#include "TideTblFlowMngr.h"

class CurrTblFlowMngr : public TideTblFlowBase {
    Q_OBJECT
public:
    explicit CurrTblFlowMngr(QWidget* parent = nullptr, std::unique_ptr<ITideTblData> data = MakeCurrentTableData());

signals:
    void sigChangeDate(QDate date);

public slots:
    void OnCurrTblBackClicked();
    void OnSetStationAndDate(ns_PlaceSearch::ISearchableMapObject_Ptr station, SYSTEMTIME* tableDate, SYSTEMTIME* day);
    void OnContextMenuClicked();
    void OnCurrentDate();
    void OnChangeDate();
    void OnViewSunMoon();
    void OnViewCurrents();

protected:
    TideTblScreenBase* MakeScreen() override;
    void EmitChangeDate(const QDate& date) override;
    MenuTexts Menu() const override;
};

// For the factory row "CurrTblFlow".
UIFlowMngr* CreateCurrTblFlow();
