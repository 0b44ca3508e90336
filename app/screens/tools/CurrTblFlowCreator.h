// The current table's launcher, as the tide table's.
#pragma once

#include "TideTblFlowCreator.h"

class CurrTblFlowCreator : public QObject {
    Q_OBJECT
public:
    explicit CurrTblFlowCreator(QObject* parent = nullptr);

    UIFlowMngr* CreateFlow(ns_PlaceSearch::ISearchableMapObject_Ptr station, SYSTEMTIME* tableDate, SYSTEMTIME* day);

signals:
    void sigSetStationAndDate(ns_PlaceSearch::ISearchableMapObject_Ptr station, SYSTEMTIME* tableDate, SYSTEMTIME* day);
};
