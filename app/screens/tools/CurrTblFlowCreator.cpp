#include "CurrTblFlowCreator.h"

CurrTblFlowCreator::CurrTblFlowCreator(QObject* parent) : QObject(parent) {}

UIFlowMngr* CurrTblFlowCreator::CreateFlow(ns_PlaceSearch::ISearchableMapObject_Ptr station, SYSTEMTIME* tableDate,
                                           SYSTEMTIME* day)
{
    return LaunchTideTblFlow(this, QStringLiteral("CurrTblFlow"), QStringLiteral("MainCurrTblFlow"),
                             [&] { emit sigSetStationAndDate(station, tableDate, day); });
}
