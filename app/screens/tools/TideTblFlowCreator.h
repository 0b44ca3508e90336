// The launchers of the tide and current tables: made on the caller's stack, CreateFlow finds
// or makes the flow (started, so that its screen exists), hands it the station, the table date
// and the day to show through the one signal, connected directly and emitted once (the two
// pointers are valid only during the emission), and returns it.
#pragma once

#include "DateTimeServices.h"
#include "SearchableObjects.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class UIFlowMngr;

class TideTblFlowCreator : public QObject {
    Q_OBJECT
public:
    explicit TideTblFlowCreator(QObject* parent = nullptr);

    // Null when no flow could be made.
    UIFlowMngr* CreateFlow(ns_PlaceSearch::ISearchableMapObject_Ptr station, SYSTEMTIME* tableDate, SYSTEMTIME* day);

signals:
    void sigSetStationAndDate(ns_PlaceSearch::ISearchableMapObject_Ptr station, SYSTEMTIME* tableDate, SYSTEMTIME* day);
};

// The same for either table: the flow of the type under the instance name, started, the
// creator's signal connected to its slot "OnSetStationAndDate(...)" for the one emission.
UIFlowMngr* LaunchTideTblFlow(QObject* creator, const QString& type, const QString& instance,
                              const std::function<void()>& emitOnce);
