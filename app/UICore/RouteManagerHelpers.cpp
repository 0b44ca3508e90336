#include "RouteManagerHelpers.h"

#include "MapServiceLinks.h"

#include <QObject>

namespace RouteManager {

namespace {

const char* StartedSignal() { return SIGNAL(sigRouteStarted(RouteManager::IRoutePtrConst)); }
const char* StoppedSignal() { return SIGNAL(sigRouteStopped(RouteManager::IRoutePtrConst)); }

QObject* Manager()
{
    IRouteManagerLink* link = GetRouteManagerLink();
    return link != nullptr ? link->ManagerObject() : nullptr;
}

bool Connect(const char* signal, QObject* receiver, const char* slot)
{
    QObject* manager = Manager();
    if (manager == nullptr || receiver == nullptr || slot == nullptr)
        return false;
    return static_cast<bool>(QObject::connect(manager, signal, receiver, slot));
}

}  // namespace

bool ConnectRouteStarted(QObject* receiver, const char* slot) { return Connect(StartedSignal(), receiver, slot); }

bool ConnectRouteStopped(QObject* receiver, const char* slot) { return Connect(StoppedSignal(), receiver, slot); }

bool DisconnectRouteSignals(QObject* receiver)
{
    QObject* manager = Manager();
    if (manager == nullptr || receiver == nullptr)
        return false;
    const bool started = QObject::disconnect(manager, StartedSignal(), receiver, nullptr);
    const bool stopped = QObject::disconnect(manager, StoppedSignal(), receiver, nullptr);
    return started && stopped;
}

bool StopActiveRoute()
{
    IRouteManagerLink* link = GetRouteManagerLink();
    return link == nullptr || link->StopActiveRoute() != 0;
}

bool HasActiveRoute()
{
    IRouteManagerLink* link = GetRouteManagerLink();
    return link != nullptr && link->HasActiveRoute();
}

IGotoRoute* CreateGotoRoute()
{
    IRouteManagerLink* link = GetRouteManagerLink();
    return link != nullptr ? link->CreateGotoRoute() : nullptr;
}

IPointListRoute* CreateP2PRoute(uint32_t trackId, bool reverse)
{
    IRouteManagerLink* link = GetRouteManagerLink();
    return link != nullptr ? link->CreateP2PRoute(trackId, reverse) : nullptr;
}

IPointListRoute* CreateTrackPreviewRoute(uint32_t trackId, const QVector<RoutePoint>* points)
{
    IRouteManagerLink* link = GetRouteManagerLink();
    return link != nullptr ? link->CreateTrackPreviewRoute(trackId, points) : nullptr;
}

IPointListRoute* CreateSavedRoute(uint32_t routeId)
{
    IRouteManagerLink* link = GetRouteManagerLink();
    return link != nullptr ? link->CreateSavedRoute(routeId) : nullptr;
}

}  // namespace RouteManager
