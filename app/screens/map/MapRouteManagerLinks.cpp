#include "MapRouteManagerLinks.h"

#include "CoordinateConversions.h"
#include "CvnMapViewProvider.h"
#include "IRoutePreviewInfo.h"
#include "MapRouteLayers.h"
#include "MapServiceLinks.h"
#include "RouteManagerHelpers.h"

#include <cmath>
#include <utility>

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

// What the map view draws of one of the manager's routes. Kinds are the route types.
class ManagerRouteDrawing final : public IMapViewRoute, public IMapRouteLayerSource {
public:
    explicit ManagerRouteDrawing(RouteManager::IRoutePtrConst route) : m_route(std::move(route)) {}

    int Kind() const override { return m_route->GetRouteType(); }
    bool FollowedTrack(uint32_t& trackId) const override
    {
        const RouteManager::ITrackRoute* track = m_route->AsTrackRoute();
        if (track == nullptr)
            return false;
        trackId = track->GetTrack();
        return true;
    }
    std::vector<StorePoint> PointList() const override
    {
        std::vector<StorePoint> points;
        const int count = m_route->GetPointCount();
        points.reserve(count > 0 ? static_cast<size_t>(count) : 0u);
        for (int index = 0; index < count; ++index) {
            PointInfo point;
            if (m_route->GetPoint(index, point))
                points.push_back(StorePointOf(point.longitude, point.latitude));
        }
        return points;
    }
    bool StartPosition(double& longitude, double& latitude) const override
    {
        const RouteManager::RoutePosition start = m_route->GetStartPosition();
        if (!start.IsSet())
            return false;
        longitude = start.longitude;
        latitude = start.latitude;
        return true;
    }
    bool Destination(double& longitude, double& latitude) const override
    {
        const RouteManager::IGotoRoute* goTo = m_route->AsGotoRoute();
        const PointInfo* destination = goTo != nullptr ? goTo->GetDestination() : nullptr;
        if (destination == nullptr)
            return false;
        longitude = destination->longitude;
        latitude = destination->latitude;
        return true;
    }
    // A stored route is read from the store; a route along a track holds its points itself.
    bool SavedData(uint32_t& storeId, bool& inMemoryOnly) const override
    {
        if (m_route->AsTrackRoute() != nullptr) {
            storeId = 0;
            inMemoryOnly = true;
            return true;
        }
        const RouteManager::IPointListRoute* list = m_route->AsPointListRoute();
        if (list == nullptr)
            return false;
        storeId = list->GetRouteId();
        inMemoryOnly = storeId == 0;
        return true;
    }

    const RouteManager::IRoutePtrConst& Route() const { return m_route; }

private:
    RouteManager::IRoutePtrConst m_route;
};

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
    RouteManager::IRoutePtrConst drawn = route;
    if (drawn.isNull())
        if (IRouteManagerLink* manager = GetRouteManagerLink())
            drawn = manager->GetActiveRoute();
    if (drawn.isNull())
        return nullptr;
    return std::make_shared<ManagerRouteDrawing>(std::move(drawn));
}

bool MapRouteManagerLinks::ConnectRouteStarted(QObject* receiver, const char* slot)
{
    return receiver != nullptr && slot != nullptr && RouteManager::ConnectRouteStarted(receiver, slot);
}

bool MapRouteManagerLinks::ConnectRouteStopped(QObject* receiver, const char* slot)
{
    return receiver != nullptr && slot != nullptr && RouteManager::ConnectRouteStopped(receiver, slot);
}

std::unique_ptr<IRoutePreviewInfo> MapRouteManagerLinks::MakeRoutePreview()
{
    IRouteManagerLink* manager = GetRouteManagerLink();
    return manager != nullptr ? manager->MakeRoutePreview() : nullptr;
}

void MapRouteManagerLinks::SetPreviewRoute(IRoutePreviewInfo& preview, const RouteManager::IRoutePtr& route)
{
    if (IRouteManagerLink* manager = GetRouteManagerLink())
        manager->SetPreviewRoute(preview, route);
}

bool MapRouteManagerLinks::PreviewBounds(IRoutePreviewInfo& preview, TMapRect& rect)
{
    IRouteManagerLink* manager = GetRouteManagerLink();
    return manager != nullptr && RouteBounds(manager->PreviewedRoute(preview), rect);
}

bool MapRouteManagerLinks::StartPreviewedRoute(IRoutePreviewInfo& preview)
{
    IRouteManagerLink* manager = GetRouteManagerLink();
    return manager != nullptr && manager->StartPreviewedRoute(preview);
}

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
    if (auto* ours = dynamic_cast<ManagerRouteDrawing*>(route.get()))
        // One of the manager's routes as drawn: the route itself starts.
        started = qSharedPointerConstCast<RouteManager::IRoute>(ours->Route());
    else if (auto* itself = dynamic_cast<RouteManager::IRoute*>(route.get()))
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
