#include "MapTrackStoreLinks.h"

#include "ActiveRouteServices.h"
#include "ICommonSettings.h"
#include "MapRouteLinks.h"
#include "MapServiceLinks.h"
#include "RouteManagerHelpers.h"
#include "RouteViewProviders.h"
#include "SettingsAccessors.h"
#include "TrackInterfaces.h"
#include "UgdsManager.h"
#include "UgdsPointRecord.h"
#include "VehicleInfoProvider.h"
#include "WaypointInterfaces.h"

#include <cmath>

namespace {

using Manager_t = UserDataObjects::UgdsManager;

// A failed start-up leaves the manager without its internal-storage path.
Manager_t* OpenManager()
{
    Manager_t* manager = Manager_t::Instance();
    return manager != nullptr && !manager->HddRoot().isEmpty() ? manager : nullptr;
}

Tracks::ITrackInfo* InfoOf(const Tracks::ITrack_Ptr& track)
{
    return dynamic_cast<Tracks::ITrackInfo*>(track.data());
}

// A track together with the store provider its reads go through: the track goes first.
struct HeldTrack {
    Tracks::ITracksDataProvider_Ptr store;
    Tracks::ITrack_Ptr track;
};

Tracks::ITrack_Ptr Holding(Tracks::ITrack_Ptr track, const Tracks::ITracksDataProvider_Ptr& store)
{
    if (!track)
        return {};
    Tracks::ITrack* raw = track.data();
    auto held = std::make_shared<HeldTrack>(HeldTrack{store, std::move(track)});
    return Tracks::ITrack_Ptr(raw, [held](Tracks::ITrack*) {});
}

// The map's quick waypoint, made by the store's waypoints manager.
class MapStoreWaypoint final : public IMapNewWaypoint {
public:
    MapStoreWaypoint(Waypoints::IWaypointsDataManagerPtr manager, Waypoints::IWaypointPtr waypoint)
        : m_manager(std::move(manager)), m_waypoint(std::move(waypoint))
    {
    }
    ~MapStoreWaypoint() override
    {
        m_waypoint.reset();
        m_manager.reset();
    }
    MapStoreWaypoint(const MapStoreWaypoint&) = delete;
    MapStoreWaypoint& operator=(const MapStoreWaypoint&) = delete;

    QString GetName() const override { return m_waypoint->GetName(); }
    bool Save() override { return m_waypoint->Save() == 0; }

private:
    Waypoints::IWaypointsDataManagerPtr m_manager;
    Waypoints::IWaypointPtr m_waypoint;
};

// The route manager's active route, for the commands that move its current point.
RouteManager::IRoutePtr ManagerActiveRoute()
{
    IRouteManagerLink* manager = GetRouteManagerLink();
    return manager != nullptr ? qSharedPointerConstCast<RouteManager::IRoute>(manager->GetActiveRoute())
                              : RouteManager::IRoutePtr();
}

}  // namespace

// ---- The tracks data provider ----

Tracks::ITrack_Ptr ProgramMapTracks::GetTrack(UserDataObjects::UdoID_t id)
{
    if (!m_store || id == 0 || OpenManager() == nullptr)
        return {};
    return Holding(m_store->EditObject(m_store->GetObject(id)), m_store);
}

bool ProgramMapTracks::IsActiveTrack(const Tracks::ITrack_Ptr& track)
{
    Tracks::ITrackInfo* info = InfoOf(track);
    return info != nullptr && info->IsActiveTrack();
}

MapTracks::ITracksDataProvider_Ptr NewProgramMapTracks()
{
    Tracks::ITracksDataProvider_Ptr store(Tracks::CreateTracksDataProvider());
    if (!store)
        return nullptr;
    return std::make_shared<ProgramMapTracks>(std::move(store));
}

// ---- The track link ----

bool ProgramMapTrackLink::ActiveTrackHasPoints()
{
    Manager_t* manager = OpenManager();
    return manager != nullptr && manager->ActiveTrackHasPoints();
}

QString ProgramMapTrackLink::TrackName(const Tracks::ITrack_Ptr& track)
{
    QString name;
    if (Tracks::ITrackInfo* info = InfoOf(track))
        info->GetName(name);
    return name;
}

void ProgramMapTrackLink::PrepareSave(const Tracks::ITrack_Ptr& track, bool flag)
{
    if (Tracks::ITrackInfo* info = InfoOf(track))
        info->FollowActiveTrack(flag);
}

bool ProgramMapTrackLink::SaveTrack(const Tracks::ITrack_Ptr& track)
{
    Tracks::ITrackInfo* info = InfoOf(track);
    if (info == nullptr || OpenManager() == nullptr)
        return false;
    if (!info->IsActiveTrack())
        return track->Save() == 1;
    const std::unique_ptr<Tracks::ITracksDataProvider> store(Tracks::CreateTracksDataProvider());
    Tracks::ITrack_Ptr copy = store ? store->CreateTrackCopy(Tracks::kActiveTrackId) : Tracks::ITrack_Ptr();
    Tracks::ITrackInfo* copied = InfoOf(copy);
    if (copied == nullptr || copy->Save() != 1)
        return false;
    m_savedFrom = track.data();
    m_savedId = copied->GetId();
    // The copy before the provider it was made by.
    copy.reset();
    return true;
}

Tracks::ITrack_Ptr ProgramMapTrackLink::FindStoredTrack(const MapTracks::ITracksDataProvider_Ptr& data,
                                                        const Tracks::ITrack_Ptr& track)
{
    Tracks::ITrackInfo* info = InfoOf(track);
    if (data == nullptr || info == nullptr)
        return {};
    if (!info->IsActiveTrack())
        return data->GetTrack(info->GetId());
    // Only the save of this very track made the stored track.
    if (m_savedFrom != track.data() || m_savedId == 0)
        return {};
    return data->GetTrack(m_savedId);
}

std::unique_ptr<IMapNewWaypoint> ProgramMapTrackLink::CreateWaypoint(double latitude, double longitude,
                                                                     double elevation)
{
    if (OpenManager() == nullptr || !std::isfinite(latitude) || !std::isfinite(longitude) ||
        std::fabs(latitude) > 90.0 || std::fabs(longitude) > 180.0)
        return nullptr;
    Waypoints::IWaypointsDataManagerPtr manager;
    Waypoints::CreateWaypointsDataManager(manager);
    if (manager.isNull())
        return nullptr;
    Waypoints::IWaypointPtr waypoint =
        manager->CreateWaypoint(latitude, longitude, std::isfinite(elevation) ? elevation : 0.0, QString());
    if (waypoint.isNull())
        return nullptr;
    return std::make_unique<MapStoreWaypoint>(std::move(manager), std::move(waypoint));
}

RouteManager::IRoutePtr ProgramMapTrackLink::TrackAsRoute(const Tracks::ITrack_Ptr& track, bool forActiveOrRetainedTrack)
{
    (void)forActiveOrRetainedTrack;
    Tracks::ITrackInfo* info = InfoOf(track);
    return info != nullptr ? info->CreateRoute(true) : RouteManager::IRoutePtr();
}

RouteManager::IRoutePtr ProgramMapTrackLink::TrackInfoAsRoute(const Tracks::ITrackInfo* track)
{
    // Making the route reads the track; it changes nothing of it.
    return track != nullptr ? const_cast<Tracks::ITrackInfo*>(track)->CreateRoute(true) : RouteManager::IRoutePtr();
}

UserDataObjects::UdoID_t ProgramMapTrackLink::TrackId(const Tracks::ITrack_Ptr& track)
{
    Tracks::ITrackInfo* info = InfoOf(track);
    return info != nullptr ? info->GetId() : 0;
}

// ---- The menu link ----

RouteManager::IRoutePtr ProgramMapMenuLink::ActiveRoute() { return ManagerActiveRoute(); }

void ProgramMapMenuLink::GotoPrevPoint()
{
    if (const RouteManager::IRoutePtr route = ManagerActiveRoute()) {
        CRouteViewProviderBase view;
        view.SetRoute(route);
        view.PreviousPoint();
    }
}

void ProgramMapMenuLink::GotoNextPoint()
{
    if (const RouteManager::IRoutePtr route = ManagerActiveRoute()) {
        CRouteViewProviderBase view;
        view.SetRoute(route);
        view.NextPoint();
    }
}

bool ProgramMapMenuLink::HasPrevPoint()
{
    const RouteManager::IRoutePtr route = ManagerActiveRoute();
    if (!route)
        return false;
    CRouteViewProviderBase view;
    view.SetRoute(route);
    return view.HasPreviousPoint();
}

bool ProgramMapMenuLink::HasNextPoint()
{
    const RouteManager::IRoutePtr route = ManagerActiveRoute();
    if (!route)
        return false;
    CRouteViewProviderBase view;
    view.SetRoute(route);
    return view.HasNextPoint();
}

bool ProgramMapMenuLink::ActiveRouteBounds(double box[4])
{
    const RouteManager::IRoutePtr route = ManagerActiveRoute();
    RouteManager::RouteCorner northWest;
    RouteManager::RouteCorner southEast;
    if (!route || !route->GetBounds(northWest, southEast))
        return false;
    const double values[4] = {northWest.longitude, northWest.latitude, southEast.longitude, southEast.latitude};
    for (double value : values)
        if (!std::isfinite(value))
            return false;
    for (int index = 0; index < 4; ++index)
        box[index] = values[index];
    return true;
}

// As the vehicle information's mode: 2 once a road route of the active trip is calculated
// (its turns known), 1 for another active route, 0 without one.
int ProgramMapMenuLink::RouteState()
{
    if (!RouteManager::HasActiveRoute())
        return 0;
    constexpr int kCalculated = VehicleInfoProvider::kTripStarted | VehicleInfoProvider::kRouteCalculated;
    ICommonSettings* settings = GetCommonSettings();
    const bool onRoad = settings == nullptr || settings->GetRoutingMethod() != 0;
    return onRoad && (GetActiveRouteServices().ActiveTripStatus() & kCalculated) == kCalculated ? 2 : 1;
}

bool ProgramMapMenuLink::CurrentRouteRefusesBacktrack()
{
    const RouteManager::IRoutePtr route = ManagerActiveRoute();
    const RouteManager::ITrackRoute* track = route ? route->AsTrackRoute() : nullptr;
    return track != nullptr && track->IsBacktrack();
}

bool ProgramMapMenuLink::ObjectExists(uint32_t id)
{
    Manager_t* manager = OpenManager();
    UgdsCellPoint point;
    return id != 0 && manager != nullptr && manager->GetObjectShortInfo(id, point);
}

std::shared_ptr<IMapViewRoute> ProgramMapMenuLink::CreateBacktrackRoute()
{
    IMapRouteLink* routes = GetMapRouteLink();
    if (routes == nullptr || !ProgramMapTrackLink().ActiveTrackHasPoints())
        return nullptr;
    RouteManager::IPointListRoute* made = RouteManager::CreateP2PRoute(UgdsIds::kActiveTrack, true);
    if (made == nullptr)
        return nullptr;
    const RouteManager::IRoutePtr route(static_cast<RouteManager::IRoute*>(made));
    return routes->DrawingOf(route);
}

std::shared_ptr<IMapViewRoute> ProgramQuickInfoRoutes::TrackRoute(uint32_t trackId)
{
    IMapRouteLink* routes = GetMapRouteLink();
    if (routes == nullptr)
        return nullptr;
    RouteManager::IPointListRoute* made = RouteManager::CreateP2PRoute(trackId, false);
    if (made == nullptr)
        return nullptr;
    const RouteManager::IRoutePtr route(static_cast<RouteManager::IRoute*>(made));
    return routes->DrawingOf(route);
}

std::shared_ptr<IMapViewRoute> ProgramQuickInfoRoutes::GotoRoute(const PointInfo& destination)
{
    IMapRouteLink* routes = GetMapRouteLink();
    if (routes == nullptr)
        return nullptr;
    RouteManager::IGotoRoute* made = RouteManager::CreateGotoRoute();
    if (made == nullptr)
        return nullptr;
    const RouteManager::IRoutePtr route(static_cast<RouteManager::IRoute*>(made));
    if (!made->SetDestination(destination))
        return nullptr;
    return routes->DrawingOf(route);
}

// ---- Installation ----

void MapTrackStoreLinks::Install() { SetMapTrackLink(&m_tracks); }

void MapTrackStoreLinks::Uninstall()
{
    if (GetMapTrackLink() == &m_tracks)
        SetMapTrackLink(nullptr);
}

void MapMenuRouteLinks::Install()
{
    SetMapMenuLink(&m_menu);
    SetMapQuickInfoRoutes(&m_quickInfoRoutes);
}

void MapMenuRouteLinks::Uninstall()
{
    if (GetMapMenuLink() == &m_menu)
        SetMapMenuLink(nullptr);
    if (GetMapQuickInfoRoutes() == &m_quickInfoRoutes)
        SetMapQuickInfoRoutes(nullptr);
}
