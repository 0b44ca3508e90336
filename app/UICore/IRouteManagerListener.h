// The application's say in the route manager's work: which route to resume, how the active
// route is remembered, what replaces a route about to start, and what a start or a stop does to
// recording and to the recent destinations. Start-up installs one listener before the route
// manager's Init; the manager calls it on its own thread and never owns it.
#pragma once

#include "IRoute.h"

class CRouteManager;

namespace RouteManager {

class IRouteManagerListener {
public:
    // The remembered route to resume (Init and after a map reload), null for none. routingMethod
    // comes in as -1; the routing method to apply when no route comes back, or -1 to keep it.
    virtual IRoutePtr RestoreRoute(CRouteManager* manager, int& routingMethod) = 0;
    // After starts and stops and before a map reload; a null route records that none is active.
    virtual void SaveRouteState(CRouteManager* manager, const IRoutePtrConst& route) = 0;
    // Before guidance starts: the route to start (the same or a replacement); null refuses.
    virtual IRoutePtr OnRouteStarting(CRouteManager* manager, const IRoutePtr& route, bool restoring) = 0;
    virtual void OnRouteStarted(CRouteManager* manager, const IRoutePtrConst& route, bool restoring) = 0;
    // flag: always false.
    virtual void OnRouteStopped(CRouteManager* manager, const IRoutePtrConst& route, bool flag) = 0;
    // When a go-to route starts and the caller asked for it.
    virtual void AddRecentDestination(const IRoutePtrConst& route) = 0;
    virtual ~IRouteManagerListener() = default;
};

}  // namespace RouteManager
