// The map's reach into the stored tracks and the active route: the tracks data provider the map
// reads a track through, the active track's save and the quick waypoint (the track link), and
// the context menu's questions about the active route, its points and the backtrack (the menu
// link), and the routes of the quick information's "Go". A track the map gets keeps the store's provider it was read through, which its reads
// go through, for as long as anyone holds the track. Main installs the track link with the
// store and the menu link with the route manager, and removes each before its owner goes.
#pragma once

#include "MapMenuLinks.h"
#include "MapObjectLinks.h"
#include "MapTrackLinks.h"
#include "cvnMapQuickInfo.h"

// The map's view of a store tracks data provider.
class ProgramMapTracks final : public MapTracks::ITracksDataProvider {
public:
    explicit ProgramMapTracks(Tracks::ITracksDataProvider_Ptr store) : m_store(std::move(store)) {}

    // The track of that id read for editing; it holds this provider's store provider.
    Tracks::ITrack_Ptr GetTrack(UserDataObjects::UdoID_t id) override;
    bool IsActiveTrack(const Tracks::ITrack_Ptr& track) override;
    // The store reads the active track afresh at every read: nothing is kept to refresh.
    void UpdateActiveTrack(int mode) override { (void)mode; }

    const Tracks::ITracksDataProvider_Ptr& Store() const { return m_store; }

private:
    Tracks::ITracksDataProvider_Ptr m_store;
};

// A new map view over a new store provider; null when the store makes none.
MapTracks::ITracksDataProvider_Ptr NewProgramMapTracks();

class ProgramMapTrackLink final : public IMapTrackLink {
public:
    bool ActiveTrackHasPoints() override;
    QString TrackName(const Tracks::ITrack_Ptr& track) override;
    // The track stops following the recording when asked to (false), so that what is saved is
    // what the user saw.
    void PrepareSave(const Tracks::ITrack_Ptr& track, bool flag) override;
    // The active track's own record only keeps its header: a copy of it is saved as the new
    // stored track. Any other track is saved as it is.
    bool SaveTrack(const Tracks::ITrack_Ptr& track) override;
    Tracks::ITrack_Ptr FindStoredTrack(const MapTracks::ITracksDataProvider_Ptr& data,
                                       const Tracks::ITrack_Ptr& track) override;
    std::unique_ptr<IMapNewWaypoint> CreateWaypoint(double latitude, double longitude, double elevation) override;
    RouteManager::IRoutePtr TrackAsRoute(const Tracks::ITrack_Ptr& track, bool forActiveOrRetainedTrack) override;
    RouteManager::IRoutePtr TrackInfoAsRoute(const Tracks::ITrackInfo* track) override;
    UserDataObjects::UdoID_t TrackId(const Tracks::ITrack_Ptr& track) override;

private:
    // The last save of the active track: the track the map saved and the stored track it made.
    const Tracks::ITrack* m_savedFrom = nullptr;
    UserDataObjects::UdoID_t m_savedId = 0;
};

class ProgramMapMenuLink final : public IMapMenuLink {
public:
    RouteManager::IRoutePtr ActiveRoute() override;
    // The point actions follow the route view's rules: a track route steps no points.
    void GotoPrevPoint() override;
    void GotoNextPoint() override;
    bool HasPrevPoint() override;
    bool HasNextPoint() override;
    bool ActiveRouteBounds(double box[4]) override;
    // 0 without an active route; 1 with one (the turns' state stays with the vehicle side).
    int RouteState() override;
    // A backtrack is not offered again while one runs.
    bool CurrentRouteRefusesBacktrack() override;
    bool ObjectExists(uint32_t id) override;
    // Along the active track, backwards, as the route manager draws its routes.
    std::shared_ptr<IMapViewRoute> CreateBacktrackRoute() override;
};

// The quick information's "Go": the route manager's route to the picked object, as the map view
// draws the manager's routes (so that it starts as that route).
class ProgramQuickInfoRoutes final : public IMapQuickInfoRoutes {
public:
    std::shared_ptr<IMapViewRoute> TrackRoute(uint32_t trackId) override;
    std::shared_ptr<IMapViewRoute> GotoRoute(const PointInfo& destination) override;
};

// Each Install sets its link; Uninstall removes only what is still this object's.
class MapTrackStoreLinks {
public:
    MapTrackStoreLinks() = default;
    ~MapTrackStoreLinks() { Uninstall(); }
    MapTrackStoreLinks(const MapTrackStoreLinks&) = delete;
    MapTrackStoreLinks& operator=(const MapTrackStoreLinks&) = delete;

    void Install();
    void Uninstall();

private:
    ProgramMapTrackLink m_tracks;
};

class MapMenuRouteLinks {
public:
    MapMenuRouteLinks() = default;
    ~MapMenuRouteLinks() { Uninstall(); }
    MapMenuRouteLinks(const MapMenuRouteLinks&) = delete;
    MapMenuRouteLinks& operator=(const MapMenuRouteLinks&) = delete;

    void Install();
    void Uninstall();

private:
    ProgramMapMenuLink m_menu;
    ProgramQuickInfoRoutes m_quickInfoRoutes;
};
