// What the search-nearby provider uses of the subsystems above this library: the data managers
// of the user's objects (their nearest-first queries over the user geodata store, the short
// information of a point, the boxes of tracks and routes) and the place search with its worker
// thread. Both are installed at start-up by their owners; until then the provider finds no
// objects and starts no place search.
#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "UgdsObjects.h"

// The place search's holder of its objects (PlaceSearchObjects.h), which this library cannot
// include: a place found keeps the object it was read from, opaque here.
namespace ns_PlaceSearch {
class ISearchableMapObject;
using ISearchableMapObject_Ptr = QSharedPointer<ISearchableMapObject>;
}  // namespace ns_PlaceSearch

namespace SearchNearby {

// Object kinds; the numbers are part of ISearchNearby.
constexpr int kWaypoints = 0;
constexpr int kGeocaches = 1;
constexpr int kPlaces = 2;
constexpr int kTracks = 3;
constexpr int kRoutes = 4;
constexpr int kChildWaypoints = 5;
constexpr int kKindCount = 6;

// Metres; also "no further entry" and "distance unknown".
constexpr int32_t kNoDistance = 999999999;

// A data manager's result list, nearest first. It holds its identifiers: the store's own
// query result is freed before the list is handed over.
class IObjectList {
public:
    virtual ~IObjectList() = default;
    virtual int Count() const = 0;
    // The user-object id at a position; 0 outside the list.
    virtual UgdsManager::UgdsID_t ObjectId(int position) const = 0;
};

// The tracks data provider's list: each entry also says whether the list screens leave it out
// and how many points it has (a decimal text).
class ITrackList : public IObjectList {
public:
    virtual bool IsExcluded(int position) const = 0;
    virtual QString PointCountText(int position) const = 0;
};

// A box in degrees: the two corners as the data managers give them.
struct GeoBox {
    double longitude1 = 0, latitude1 = 0;
    double longitude2 = 0, latitude2 = 0;
};

// The user-data managers as one object.
class IUserDataManagers {
public:
    virtual ~IUserDataManagers() = default;
    // The waypoints, geocaches or routes data manager's query (kind 0, 5, 1 or 4); null for an
    // empty text or a failed query.
    virtual std::shared_ptr<IObjectList> Query(int kind, const QString& text) = 0;
    // The track sort-and-search provider, prepared for a search around the position: its query
    // text for the tracks data provider.
    virtual QString TrackQueryText(double longitude, double latitude) = 0;
    virtual std::shared_ptr<ITrackList> QueryTracks(const QString& text) = 0;
    // The store's short information of a point: its position words; false when unreadable.
    virtual bool GetObjectShortInfo(UgdsManager::UgdsID_t id, UgdsStorePoint_t& position) = 0;
    // The bounding boxes of a track (tracks data provider) and a route (routes data manager).
    virtual bool GetTrackBox(UgdsManager::UgdsID_t id, GeoBox& box) = 0;
    virtual bool GetRouteBox(UgdsManager::UgdsID_t id, GeoBox& box) = 0;
};

using UserDataManagersMaker = std::function<std::shared_ptr<IUserDataManagers>()>;
// The installed maker; an empty function removes it.
void SetUserDataManagersMaker(UserDataManagersMaker maker);
// A new object of the installed maker; null when none is installed.
std::shared_ptr<IUserDataManagers> MakeUserDataManagers();

// One place found, in degrees, with the place search's object it was read from (null when the
// finder has none), which its row shows. A list row carries none of the place's details: where
// the finder can look them up, details gives the object its category's list opens (null when
// the look-up finds nothing); without it the row's object is opened.
struct NearbyPlace {
    using DetailsLookUp = std::function<ns_PlaceSearch::ISearchableMapObject_Ptr()>;

    NearbyPlace() = default;
    NearbyPlace(QString name, double latitude, double longitude, ns_PlaceSearch::ISearchableMapObject_Ptr object = {},
                DetailsLookUp details = {})
        : name(std::move(name)), latitude(latitude), longitude(longitude), object(std::move(object)),
          details(std::move(details))
    {
    }

    QString name;
    double latitude = 0;
    double longitude = 0;
    ns_PlaceSearch::ISearchableMapObject_Ptr object;
    DetailsLookUp details;
};
using PlaceList = std::vector<NearbyPlace>;

// A place search around a position, the query object with its events. It searches on its own
// thread and reports only through its signals, which that thread emits: receivers in another
// thread get them queued. Deleting it stops its thread.
class INearbyPlaceSearch : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~INearbyPlaceSearch() override = default;

    virtual void Start() = 0;
    // The places found so far, nearest first; callable from any thread. Never null.
    virtual std::shared_ptr<const PlaceList> CurrentList() const = 0;

signals:
    // The radius searched so far, kilometres.
    void ListChanged(double radius);
    void ThreadStarted();
    void QueryDone();
    void QueryFailed();
    void QueryAborted();
    void ThreadStopped();
};

using PlaceSearchMaker = std::function<std::unique_ptr<INearbyPlaceSearch>(double longitude, double latitude)>;
// Installed by the place search; an empty function removes it.
void SetPlaceSearchMaker(PlaceSearchMaker maker);
// A new place search of the installed maker, not started; null when none is installed.
std::unique_ptr<INearbyPlaceSearch> MakePlaceSearch(double longitude, double latitude);

}  // namespace SearchNearby
