// What the map flow's track saving and quick waypoints use of the user-data store beyond the
// object link (room, limits and the tracks data provider come from there): whether the active
// track holds points, the operations of a track around its save, the stored track a save made,
// and a new waypoint at a position. The store installs the link at start-up; until then the
// active track is empty (a save stores nothing), no stored track is found and no waypoint is
// made; a track is not converted to a route and has no store id.
#pragma once

#include "IRoute.h"
#include "MapObjectLinks.h"

#include <QString>

#include <memory>

namespace Tracks {
class ITrackInfo;
}  // namespace Tracks

// A waypoint the store has just made, not yet saved.
class IMapNewWaypoint {
public:
    virtual ~IMapNewWaypoint() = default;
    // The store's default name for it.
    virtual QString GetName() const = 0;
    // False when the store did not keep it.
    virtual bool Save() = 0;
};

class IMapTrackLink {
public:
    virtual ~IMapTrackLink() = default;
    virtual bool ActiveTrackHasPoints() = 0;
    virtual QString TrackName(const Tracks::ITrack_Ptr& track) = 0;
    // The track's step before its save; the map passes false.
    virtual void PrepareSave(const Tracks::ITrack_Ptr& track, bool flag) = 0;
    // The track's points stored as a new saved track; false when nothing was stored.
    virtual bool SaveTrack(const Tracks::ITrack_Ptr& track) = 0;
    // The stored track that saving this one made, through the provider; null when there is none.
    virtual Tracks::ITrack_Ptr FindStoredTrack(const MapTracks::ITracksDataProvider_Ptr& data,
                                               const Tracks::ITrack_Ptr& track) = 0;
    // A waypoint at the position (degrees, metres) under the store's default name; null when
    // none was made.
    virtual std::unique_ptr<IMapNewWaypoint> CreateWaypoint(double latitude, double longitude, double elevation) = 0;

    // The track taken as a route by its own conversion (the flag: the active or retained track);
    // null when it cannot be converted. A link that leaves these out converts nothing.
    virtual RouteManager::IRoutePtr TrackAsRoute(const Tracks::ITrack_Ptr& track, bool forActiveOrRetainedTrack)
    {
        (void)track;
        (void)forActiveOrRetainedTrack;
        return nullptr;
    }
    virtual RouteManager::IRoutePtr TrackInfoAsRoute(const Tracks::ITrackInfo* track)
    {
        (void)track;
        return nullptr;
    }
    // The track's store id; 0 for none.
    virtual UserDataObjects::UdoID_t TrackId(const Tracks::ITrack_Ptr& track)
    {
        (void)track;
        return 0;
    }
};

// Not owned; null removes the link.
void SetMapTrackLink(IMapTrackLink* link);
IMapTrackLink* GetMapTrackLink();
