// What the map flow asks of the route manager: whether a route is active, the drawing data of
// a route it hands out, its route start and stop events, and the preview provider that the map
// preview screen reads. The route manager installs its link at start-up; until then no route
// is active, nothing is announced and there is no preview provider.
#pragma once

#include "IRoute.h"

#include <memory>

class IMapViewRoute;
class IRoutePreviewInfo;
class QObject;

class IMapRouteLink {
public:
    virtual ~IMapRouteLink() = default;
    virtual bool HasActiveRoute() = 0;
    // What the map view draws of the route; a null route gives the active route's. Null when
    // there is nothing to draw.
    virtual std::shared_ptr<IMapViewRoute> DrawingOf(const RouteManager::IRoutePtrConst& route) = 0;
    // The slots take (const RouteManager::IRoutePtrConst&); false when nothing was connected.
    virtual bool ConnectRouteStarted(QObject* receiver, const char* slot) = 0;
    virtual bool ConnectRouteStopped(QObject* receiver, const char* slot) = 0;
    // A new preview provider for one map flow; null for none.
    virtual std::unique_ptr<IRoutePreviewInfo> MakeRoutePreview() = 0;
};

// Not owned; null removes the link.
void SetMapRouteLink(IMapRouteLink* link);
IMapRouteLink* GetMapRouteLink();
