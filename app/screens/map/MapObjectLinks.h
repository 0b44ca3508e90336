// What the map flow's object commands use of areas above the map screens: the user-data store
// (room for waypoints, the geocaches and their logs, the tracks), the geocache pages, the route
// to an object and the awards. Each owner installs its link at start-up; until then the store
// has room, nothing is found or logged, no geocache page opens, no route starts and no award is
// reached. Only the operations these callers need are declared.
#pragma once

#include "SearchableObjects.h"
// The store's own tracks: a track reaches the map and goes back to the track screens as it is.
#include "TrackInterfaces.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class IMapViewRoute;

namespace UserDataObjects {
// A stored object's id: (number << 4) | the kind's bit index.
using UdoID_t = uint32_t;
}  // namespace UserDataObjects

// The map's own views of a waypoint, a geocache and the tracks provider, named apart from the
// user-data objects' full interfaces so that both can live in one program.
namespace MapWaypoints {
// The waypoint the waypoint details flow shows.
class IWaypoint {
public:
    virtual ~IWaypoint() = default;
    virtual bool HasParentGeocache() const = 0;
    virtual QString GetParentGeocacheCode() const = 0;
};
using IWaypointPtr = std::shared_ptr<IWaypoint>;
}  // namespace MapWaypoints

namespace MapGeocaches {
class IGeocache {
public:
    virtual ~IGeocache() = default;
    // Log types: 1 found, 2 not found, 8 needs maintenance, 63 a note.
    virtual void SetStatus(int logType, const QString& text) = 0;
    // False when the note was not added.
    virtual bool AddFieldNote(int noteKind, const QString& text) = 0;
    virtual bool IsFavorite() const = 0;
    virtual void SetFavorite(bool favorite) = 0;
    // 0 on success.
    virtual int Save() = 0;
};
using IGeocachePtr = std::shared_ptr<IGeocache>;
}  // namespace MapGeocaches

namespace MapTracks {
using Tracks::ITrack_Ptr;

class ITracksDataProvider {
public:
    virtual ~ITracksDataProvider() = default;
    // Null when the store has no such track.
    virtual ITrack_Ptr GetTrack(UserDataObjects::UdoID_t id) = 0;
    virtual bool IsActiveTrack(const ITrack_Ptr& track) = 0;
    // 1: the active track read again from the recording.
    virtual void UpdateActiveTrack(int mode) = 0;
};
using ITracksDataProvider_Ptr = std::shared_ptr<ITracksDataProvider>;
}  // namespace MapTracks

// The user-data store's side (waypoints, geocaches, tracks).
class IMapUserDataLink {
public:
    virtual ~IMapUserDataLink() = default;
    // kind 1: waypoints.
    virtual bool HasFreeSpace(int kind) = 0;
    virtual bool IsBelowLimit(int kind) = 0;
    // Null when the store has no such geocache.
    virtual MapGeocaches::IGeocachePtr FindGeocache(UserDataObjects::UdoID_t id) = 0;
    // The id of the geocache with this code; 0 for none.
    virtual UserDataObjects::UdoID_t FindGeocacheByCode(const QString& code) = 0;
    // The default log text of a log type.
    virtual QString GetStatusText(int logType) = 0;
    // Over a prepared track search; null when the tracks cannot be read.
    virtual MapTracks::ITracksDataProvider_Ptr CreateTracksDataProvider() = 0;
    virtual Tracks::ITracksFuncProvider_Ptr CreateTracksFuncProvider() = 0;
};

// The geocache screens' four pages of one geocache.
enum class GeocachePage { kDetails, kDescription, kLogs, kHints };
class IGeocacheScreensLink {
public:
    virtual ~IGeocacheScreensLink() = default;
    // Opens the page; its closing calls the receiver's slot (signature text). False when
    // nothing opened.
    virtual bool ShowGeocacheFlow(GeocachePage page, UserDataObjects::UdoID_t id, QObject* receiver,
                                  const char* closedSlot) = 0;
};

// The route manager's side of navigating to an object.
class IObjectRouteLink {

public:
    virtual ~IObjectRouteLink() = default;
    // True when no route is active or the user agreed to cancel it.
    virtual bool ConfirmCancelRoute() = 0;
    // Ends the current route and starts this one; false when it did not start.
    virtual bool StartRouteToObject(const std::shared_ptr<IMapViewRoute>& route) = 0;
    virtual void StopRoute() = 0;
};

// An award newly reached by a log.
struct MapAward {
    QString text;
    QString title;
    QString extraText;
};
class IMapAwardsLink {
public:
    virtual ~IMapAwardsLink() = default;
    // The awards this geocache's log reached; empty for none.
    virtual std::vector<MapAward> UpdateAwards(UserDataObjects::UdoID_t geocache) = 0;
};

// Not owned; null removes the link.
void SetMapUserDataLink(IMapUserDataLink* link);
IMapUserDataLink* GetMapUserDataLink();
void SetGeocacheScreensLink(IGeocacheScreensLink* link);
IGeocacheScreensLink* GetGeocacheScreensLink();
void SetObjectRouteLink(IObjectRouteLink* link);
IObjectRouteLink* GetObjectRouteLink();
void SetMapAwardsLink(IMapAwardsLink* link);
IMapAwardsLink* GetMapAwardsLink();

// The one-shot carriers of an object into the details flow of another area: made on the stack
// by the call that opens the flow, connected to it, emitted once.
class CPOIDetailsCreator : public QObject {
    Q_OBJECT
signals:
    void sigDoInitialize(ns_PlaceSearch::ISearchableMapObject_Ptr pMapObject);
};

class CTrackDetailsCreator : public QObject {
    Q_OBJECT
signals:
    void sigInitializeData(MapTracks::ITracksDataProvider_Ptr, Tracks::ITrack_Ptr, Tracks::ITracksFuncProvider_Ptr, bool);
};

// The track details flow ("TrackDetailsFlow"; instance "TrackDetails" for a null name) given the
// track; started when asked. Null without a data provider or a flow.
class UIFlowMngr;
UIFlowMngr* StartTrackDetailsFlow(CTrackDetailsCreator* creator, Tracks::ITrack_Ptr track,
                                  const MapTracks::ITracksDataProvider_Ptr& data,
                                  const Tracks::ITracksFuncProvider_Ptr& functions, bool refresh, bool start,
                                  const QString& instance = QString());
// The track details flow over the stored track of that id, read through the user-data link,
// started; null without the link, the track or the flow.
UIFlowMngr* StartStoredTrackDetailsFlow(UserDataObjects::UdoID_t id);
// The point-of-interest details flow ("POIDetailsFlow") given the object, not started; null
// without the flow.
UIFlowMngr* StartPOIDetailsFlow(CPOIDetailsCreator* creator, const ns_PlaceSearch::ISearchableMapObject_Ptr& object);

// The tide and current flow ("TideCurrentFlow", the place lists' instance) given a tide or
// current station's object, not started; null without the flow.
UIFlowMngr* TideStationFlowFor(const ns_PlaceSearch::ISearchableMapObject_Ptr& station);

// The argument types of the calls by signature above, known by name.
void RegisterMapObjectTypes();

Q_DECLARE_METATYPE(MapWaypoints::IWaypointPtr)
Q_DECLARE_METATYPE(Tracks::ITrack_Ptr)
Q_DECLARE_METATYPE(MapTracks::ITracksDataProvider_Ptr)
Q_DECLARE_METATYPE(Tracks::ITracksFuncProvider_Ptr)
