#include "TideTblFlowCreator.h"

#include "UIFlowMngr.h"

UIFlowMngr* LaunchTideTblFlow(QObject* creator, const QString& type, const QString& instance,
                              const std::function<void()>& emitOnce)
{
    // Started first: the screen exists before the data arrives.
    UIFlowMngr* flow = GetOrCreateFlow(type, instance, true);
    if (flow == nullptr)
        return nullptr;
    const QMetaObject::Connection connection = QObject::connect(
        creator, SIGNAL(sigSetStationAndDate(ns_PlaceSearch::ISearchableMapObject_Ptr,SYSTEMTIME*,SYSTEMTIME*)), flow,
        SLOT(OnSetStationAndDate(ns_PlaceSearch::ISearchableMapObject_Ptr,SYSTEMTIME*,SYSTEMTIME*)),
        Qt::DirectConnection);
    emitOnce();
    QObject::disconnect(connection);
    return flow;
}

TideTblFlowCreator::TideTblFlowCreator(QObject* parent) : QObject(parent) {}

UIFlowMngr* TideTblFlowCreator::CreateFlow(ns_PlaceSearch::ISearchableMapObject_Ptr station, SYSTEMTIME* tableDate,
                                           SYSTEMTIME* day)
{
    return LaunchTideTblFlow(this, QStringLiteral("TideTblFlow"), QStringLiteral("MainTideTblFlow"),
                             [&] { emit sigSetStationAndDate(station, tableDate, day); });
}
