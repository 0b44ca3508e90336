// The application's listener of the route manager: it remembers the active route in the route
// section of the settings and resumes it after the maps were (re)loaded, converts a route that
// cannot start as it is, runs a trip recording of its own while a route is followed without the
// user's, clears backtracking when a route stops and keeps go-to destinations among the
// previous destinations of the address book. The main routine creates the one instance and
// hands it to the route manager; it holds no data.
#pragma once

#include "IRouteManagerListener.h"

class RouteStateListener final : public RouteManager::IRouteManagerListener {
public:
    // Key 0 of the route section: the type code of the remembered route.
    static constexpr int kNoRoute = 255;

    RouteManager::IRoutePtr RestoreRoute(CRouteManager* manager, int& routingMethod) override;
    void SaveRouteState(CRouteManager* manager, const RouteManager::IRoutePtrConst& route) override;
    RouteManager::IRoutePtr OnRouteStarting(CRouteManager* manager, const RouteManager::IRoutePtr& route,
                                            bool restoring) override;
    void OnRouteStarted(CRouteManager* manager, const RouteManager::IRoutePtrConst& route, bool restoring) override;
    void OnRouteStopped(CRouteManager* manager, const RouteManager::IRoutePtrConst& route, bool flag) override;
    void AddRecentDestination(const RouteManager::IRoutePtrConst& route) override;
};
