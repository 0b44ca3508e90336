// The application's way to the route manager for code that cannot link it: the route signals,
// the active route's state, stopping it and the route factories, all over the route-manager
// link (MapServiceLinks.h). Without an installed link no route is active and nothing is made.
#pragma once

#include "IRoute.h"

#include <QVector>

#include <cstdint>

class QObject;

namespace RouteManager {

// slot: a SLOT() signature taking RouteManager::IRoutePtrConst; false when there is no manager
// or the connection failed.
bool ConnectRouteStarted(QObject* receiver, const char* slot);
bool ConnectRouteStopped(QObject* receiver, const char* slot);
// Both route signals from every slot of the receiver; true when both had been connected.
bool DisconnectRouteSignals(QObject* receiver);
bool StopActiveRoute();
bool HasActiveRoute();
// New routes the caller owns (null when they cannot be made).
IGotoRoute* CreateGotoRoute();
IPointListRoute* CreateP2PRoute(uint32_t trackId, bool reverse);
IPointListRoute* CreateTrackPreviewRoute(uint32_t trackId, const QVector<RoutePoint>* points = nullptr);
IPointListRoute* CreateSavedRoute(uint32_t routeId);

}  // namespace RouteManager
