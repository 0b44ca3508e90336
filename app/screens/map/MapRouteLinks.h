// What the map flow asks of the route manager: whether a route is active, the drawing data of
// a route it hands out, its route start and stop events, and the preview provider that the map
// preview screen reads. The route manager installs its link at start-up; until then no route
// is active, nothing is announced and there is no preview provider. A link that leaves out the
// operations with a body answers "none" to them: no box, no position, no drawing, no texts.
#pragma once

#include "IRoute.h"
#include "ScreenLinks.h"

#include <QString>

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

    // The preview provider (one that MakeRoutePreview made) takes the route and fills its texts.
    virtual void SetPreviewRoute(IRoutePreviewInfo& preview, const RouteManager::IRoutePtr& route)
    {
        (void)preview;
        (void)route;
    }
    // The box of the provider's route; false when it has none.
    virtual bool PreviewBounds(IRoutePreviewInfo& preview, TMapRect& rect)
    {
        (void)preview;
        (void)rect;
        return false;
    }
    // The provider's route started, the active one stopped first; false when it did not start.
    virtual bool StartPreviewedRoute(IRoutePreviewInfo& preview)
    {
        (void)preview;
        return false;
    }
    // The box of a route; false when it has none.
    virtual bool RouteBounds(const RouteManager::IRoutePtrConst& route, TMapRect& rect)
    {
        (void)route;
        (void)rect;
        return false;
    }
    // The route's own first test: true keeps a preview on the route's box.
    virtual bool RouteFirstTest(const RouteManager::IRoutePtrConst& route)
    {
        (void)route;
        return false;
    }
    // The position (degrees) that the route's position source reports; false when the route has
    // no source or it reports nothing.
    virtual bool RouteSourcePosition(const RouteManager::IRoutePtrConst& route, double& longitude, double& latitude)
    {
        (void)route;
        (void)longitude;
        (void)latitude;
        return false;
    }
    // What the map view draws of a stored route being edited, following its points as they are
    // added; null when there is nothing to draw.
    virtual std::shared_ptr<IMapViewRoute> DrawingOfData(const Routes::IRouteDataPtr& data)
    {
        (void)data;
        return nullptr;
    }
    // The stored route's area and perimeter as the preview shows them; false when it reports none.
    virtual bool AreaTexts(const Routes::IRouteDataPtr& data, QString& area, QString& perimeter)
    {
        (void)data;
        (void)area;
        (void)perimeter;
        return false;
    }
};

// Not owned; null removes the link.
void SetMapRouteLink(IMapRouteLink* link);
IMapRouteLink* GetMapRouteLink();
