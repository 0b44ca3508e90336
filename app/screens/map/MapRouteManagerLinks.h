// The map flow's route links answered by the route manager, through the core's route helpers:
// the active route, its start and stop events, a route's box, and starting a route to an object
// once the user agreed to end the running one. Main installs them with the route manager and
// takes them back before the manager goes.
#pragma once

#include "MapObjectLinks.h"
#include "MapRouteLinks.h"

class MapRouteManagerLinks final : public IMapRouteLink, public IObjectRouteLink {
public:
    MapRouteManagerLinks() = default;
    ~MapRouteManagerLinks() override { Uninstall(); }
    MapRouteManagerLinks(const MapRouteManagerLinks&) = delete;
    MapRouteManagerLinks& operator=(const MapRouteManagerLinks&) = delete;

    void Install();
    // Removes only the links that are still this object's.
    void Uninstall();

    // IMapRouteLink
    bool HasActiveRoute() override;
    // The drawing reads the route as it is when asked: its kind, its points, the track it
    // follows and, for a route through stored points, the store's route.
    std::shared_ptr<IMapViewRoute> DrawingOf(const RouteManager::IRoutePtrConst& route) override;
    bool ConnectRouteStarted(QObject* receiver, const char* slot) override;
    bool ConnectRouteStopped(QObject* receiver, const char* slot) override;
    // The route manager's preview provider.
    std::unique_ptr<IRoutePreviewInfo> MakeRoutePreview() override;
    void SetPreviewRoute(IRoutePreviewInfo& preview, const RouteManager::IRoutePtr& route) override;
    bool PreviewBounds(IRoutePreviewInfo& preview, TMapRect& rect) override;
    bool StartPreviewedRoute(IRoutePreviewInfo& preview) override;
    bool RouteBounds(const RouteManager::IRoutePtrConst& route, TMapRect& rect) override;

    // IObjectRouteLink
    bool ConfirmCancelRoute() override;
    // A drawing that is itself a route starts as it is; else a go-to drawing becomes a go-to
    // route to its last point and a drawing along a track a route along that track. It does not
    // ask: the running route is stopped (false when it cannot be) before the new one starts.
    bool StartRouteToObject(const std::shared_ptr<IMapViewRoute>& route) override;
    void StopRoute() override;
};
