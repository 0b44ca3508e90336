#include "MapRouteManagerLinks.h"

#include "CoordinateConversions.h"
#include "CvnMapViewProvider.h"
#include "IRoutePreviewInfo.h"
#include "MapServiceLinks.h"
#include "RouteManagerHelpers.h"

#include <cmath>

namespace {

// A route for a drawing that is not one itself; null when the drawing says too little.
RouteManager::IRoutePtr RouteOfDrawing(const IMapViewRoute& drawing)
{
    uint32_t trackId = 0;
    if (drawing.FollowedTrack(trackId))
        return RouteManager::IRoutePtr(static_cast<RouteManager::IRoute*>(RouteManager::CreateP2PRoute(trackId, false)));
    if (drawing.Kind() != 0)
        return {};
    const std::vector<IMapViewRoute::StorePoint> points = drawing.PointList();
    if (points.empty())
        return {};
    RouteManager::IGotoRoute* made = RouteManager::CreateGotoRoute();
    if (made == nullptr)
        return {};
    RouteManager::IRoutePtr route(static_cast<RouteManager::IRoute*>(made));
    const UgdsStorePoint_t raw{points.back().x, points.back().y};
    PointInfo destination;
    destination.longitude = RawLongitudeToDegrees(raw);
    destination.latitude = RawLatitudeToDegrees(raw);
    if (!made->SetDestination(destination))
        return {};
    return route;
}

}  // namespace

void MapRouteManagerLinks::Install()
{
    SetMapRouteLink(this);
    SetObjectRouteLink(this);
}

void MapRouteManagerLinks::Uninstall()
{
    if (GetMapRouteLink() == this)
        SetMapRouteLink(nullptr);
    if (GetObjectRouteLink() == this)
        SetObjectRouteLink(nullptr);
}

bool MapRouteManagerLinks::HasActiveRoute() { return RouteManager::HasActiveRoute(); }

std::shared_ptr<IMapViewRoute> MapRouteManagerLinks::DrawingOf(const RouteManager::IRoutePtrConst& route)
{
    (void)route;
    return nullptr;
}

bool MapRouteManagerLinks::ConnectRouteStarted(QObject* receiver, const char* slot)
{
    return receiver != nullptr && slot != nullptr && RouteManager::ConnectRouteStarted(receiver, slot);
}

bool MapRouteManagerLinks::ConnectRouteStopped(QObject* receiver, const char* slot)
{
    return receiver != nullptr && slot != nullptr && RouteManager::ConnectRouteStopped(receiver, slot);
}

std::unique_ptr<IRoutePreviewInfo> MapRouteManagerLinks::MakeRoutePreview() { return nullptr; }

bool MapRouteManagerLinks::RouteBounds(const RouteManager::IRoutePtrConst& route, TMapRect& rect)
{
    if (route.isNull())
        return false;
    RouteManager::RouteCorner northWest;
    RouteManager::RouteCorner southEast;
    if (!route->GetBounds(northWest, southEast))
        return false;
    // A box the route cannot really have is no box.
    const double values[] = {northWest.longitude, northWest.latitude, southEast.longitude, southEast.latitude};
    for (double value : values)
        if (!std::isfinite(value))
            return false;
    if (northWest.latitude < southEast.latitude || std::fabs(northWest.latitude) > 90.0 ||
        std::fabs(southEast.latitude) > 90.0)
        return false;
    rect.west = northWest.longitude;
    rect.lat1 = northWest.latitude;
    rect.east = southEast.longitude;
    rect.lat2 = southEast.latitude;
    return true;
}

bool MapRouteManagerLinks::ConfirmCancelRoute() { return RouteManager::ConfirmCancelRoute(); }

bool MapRouteManagerLinks::StartRouteToObject(const std::shared_ptr<IMapViewRoute>& route)
{
    if (route == nullptr)
        return false;
    RouteManager::IRoutePtr started;
    if (auto* itself = dynamic_cast<RouteManager::IRoute*>(route.get()))
        // The shared drawing keeps the object; the route pointer only holds a reference to it.
        started = RouteManager::IRoutePtr(itself, [keep = route](RouteManager::IRoute*) mutable { keep.reset(); });
    else
        started = RouteOfDrawing(*route);
    if (started.isNull())
        return false;
    // The map flow asked the user already (ConfirmCancelRoute) where it had to: asking again
    // here would put the question twice.
    IRouteManagerLink* manager = GetRouteManagerLink();
    if (manager == nullptr)
        return false;
    // A route that cannot be stopped is still guiding: the new one would be refused.
    if (manager->HasActiveRoute() && manager->StopActiveRoute() == 0)
        return false;
    // A go-to destination is kept among the recent ones.
    return manager->StartRoute(started, started->GetRouteType() == RouteManager::kGotoRoute);
}

void MapRouteManagerLinks::StopRoute() { RouteManager::StopActiveRoute(); }
