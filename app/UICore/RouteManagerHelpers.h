// The application's way to the route manager for code that cannot link it: the route signals,
// the active route's state, stopping it and the route factories, all over the route-manager
// link (MapServiceLinks.h). Without an installed link no route is active and nothing is made.
#pragma once

#include "IRoute.h"

#include <QVector>

#include <cstdint>
#include <functional>

class QObject;
class QString;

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

// The modal question box (text, title, button flags, time-out in ms; true when accepted),
// installed by the program; without it a question is never accepted.
using ModalQuestion = std::function<bool(const QString& text, const QString& title, unsigned int flags, int timeoutMs)>;
void SetModalQuestion(ModalQuestion question);

// True when no route is active; else asks "Cancel current route and start new one?" and answers
// whether the user accepted.
bool ConfirmCancelRoute();
// Stops the active route once the user agreed (ConfirmCancelRoute) and starts the given one;
// mode 1 keeps a go-to destination among the recent destinations. False for a null route, a
// declined question or a route that did not start.
bool StartRouteToObject(const IRoutePtr& route, int mode);

}  // namespace RouteManager
