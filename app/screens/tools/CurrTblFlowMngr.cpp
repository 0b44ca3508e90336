#include "CurrTblFlowMngr.h"

#include "CurrTblScreen.h"

#include <QCoreApplication>

#include <utility>

CurrTblFlowMngr::CurrTblFlowMngr(QWidget* parent, std::unique_ptr<ITideTblData> data)
    : TideTblFlowBase(std::move(data), parent)
{
}

TideTblScreenBase* CurrTblFlowMngr::MakeScreen()
{
    return new CurrTblScreen(this, this);
}

void CurrTblFlowMngr::EmitChangeDate(const QDate& date)
{
    emit sigChangeDate(date);
}

TideTblFlowBase::MenuTexts CurrTblFlowMngr::Menu() const
{
    return {"CurrTblFlowMngr", "1OnCurrentDate()", QT_TRANSLATE_NOOP("CurrTblFlowMngr", "View Currents"), "1OnViewCurrents()"};
}

void CurrTblFlowMngr::OnCurrTblBackClicked()
{
    BackClicked();
}

void CurrTblFlowMngr::OnSetStationAndDate(ns_PlaceSearch::ISearchableMapObject_Ptr station, SYSTEMTIME* tableDate,
                                          SYSTEMTIME* day)
{
    SetStationAndDate(station, tableDate, day);
}

void CurrTblFlowMngr::OnContextMenuClicked()
{
    ContextMenu();
}

void CurrTblFlowMngr::OnCurrentDate()
{
    CurrentDate();
}

void CurrTblFlowMngr::OnChangeDate()
{
    ChangeDate();
}

void CurrTblFlowMngr::OnViewSunMoon()
{
    ViewSunMoon();
}

void CurrTblFlowMngr::OnViewCurrents()
{
    SendBackEvent();
}

UIFlowMngr* CreateCurrTblFlow()
{
    return new CurrTblFlowMngr;
}
