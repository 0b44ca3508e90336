// What the map, track and recording helpers of the application core use of subsystems above
// it: the user-data manager (deleting objects, symbol pictures and the names of its icon sets),
// the route manager, the map manager's reload signals, the drawing resources' icon set names
// and symbol skin, the navigation-fields provider's wish for fast compass updates, and the
// elevation source of the open maps. Each is installed at start-up by the subsystem that
// implements it; until one is, the helpers behave as the comment of each says.
#pragma once

#include "IRoutePreviewInfo.h"

#include <QByteArray>
#include <QPixmap>
#include <QSharedPointer>
#include <QVector>

#include <cstdint>
#include <functional>
#include <memory>

class IElevationSource;
class QObject;
struct RoutePoint;

namespace RouteManager {
class IRoute;
class IGotoRoute;
class IPointListRoute;
}  // namespace RouteManager

// Until installed: deleting fails (0), symbols have no picture and no name is found.
class IUserDataStoreLink {
public:
    virtual ~IUserDataStoreLink() = default;
    // kind: the store's object kind bits; 1 on success, 0 on failure.
    virtual int DeleteObjects(uint32_t kind, const uint32_t* ids, uint32_t count) = 0;
    virtual QPixmap GetSymbolPixmap(uint32_t kind, int set, int width, int height) = 0;
    // The identifier of a named symbol in the user symbol table (0 to 5); 0 for an empty
    // name, another table or a name the table lacks. Names compare without regard to case.
    virtual uint16_t FindSymbolByName(int table, const QByteArray& name)
    {
        (void)table;
        (void)name;
        return 0;
    }
};

// Until installed: no route is active (stopping answers 1), there is no manager object to
// connect to and every factory answers null. Factories hand over a new route the caller owns
// (hold it in a RouteManager::IRoutePtr).
class IRouteManagerLink {
public:
    virtual ~IRouteManagerLink() = default;
    // 1 when no route was active, else the result of stopping it (0 on failure).
    virtual int StopActiveRoute() = 0;
    virtual bool HasActiveRoute() { return false; }
    // The sender of sigRouteStarted and sigRouteStopped; null for none.
    virtual QObject* ManagerObject() { return nullptr; }
    virtual RouteManager::IGotoRoute* CreateGotoRoute() { return nullptr; }
    virtual RouteManager::IPointListRoute* CreateP2PRoute(uint32_t trackId, bool reverse)
    {
        (void)trackId;
        (void)reverse;
        return nullptr;
    }
    // points: null lets the store build them from the track.
    virtual RouteManager::IPointListRoute* CreateTrackPreviewRoute(uint32_t trackId, const QVector<RoutePoint>* points)
    {
        (void)trackId;
        (void)points;
        return nullptr;
    }
    virtual RouteManager::IPointListRoute* CreateSavedRoute(uint32_t routeId)
    {
        (void)routeId;
        return nullptr;
    }
    // Starts guidance on the route (none is active); false when it did not start.
    virtual bool StartRoute(const QSharedPointer<RouteManager::IRoute>& route, bool addToRecent)
    {
        (void)route;
        (void)addToRecent;
        return false;
    }
    // The route being guided or held; null for none.
    virtual QSharedPointer<const RouteManager::IRoute> GetActiveRoute() { return {}; }
    // A new preview provider; null for none. The other preview calls take only one it made.
    virtual std::unique_ptr<IRoutePreviewInfo> MakeRoutePreview() { return nullptr; }
    // The provider previews the route and fills its texts.
    virtual void SetPreviewRoute(IRoutePreviewInfo& preview, const QSharedPointer<const RouteManager::IRoute>& route)
    {
        (void)preview;
        (void)route;
    }
    // The route the provider previews; null for none.
    virtual QSharedPointer<const RouteManager::IRoute> PreviewedRoute(IRoutePreviewInfo& preview)
    {
        (void)preview;
        return {};
    }
    // The previewed route started, a running one stopped first; false when it did not start.
    virtual bool StartPreviewedRoute(IRoutePreviewInfo& preview)
    {
        (void)preview;
        return false;
    }
};

// The drawing-resource tables: the name of an icon set by (name table, set) and back, in the
// store's symbol table (user-data kinds) or the application manager's drawing resources; and
// the pictures of the resource manager's current symbol table, through its pixmap cache.
// Until installed: no names, no set, no pictures.
class IIconResourcesLink {
public:
    virtual ~IIconResourcesLink() = default;
    // Empty when the table has no such set.
    virtual QByteArray SetName(bool userData, int nameTable, int set) = 0;
    // 0 when the table has no such name.
    virtual int SetOfName(bool userData, int nameTable, const QByteArray& name) = 0;
    // The icon of (table, identifier) at the size; null when there is none.
    virtual QPixmap SymbolIcon(int table, int identifier, int width, int height) = 0;
};

// Until installed: fast updates are never wanted (what the provider answers in this system).
class IFastCompassQuery {
public:
    virtual ~IFastCompassQuery() = default;
    virtual bool WantsFastCompassUpdates() = 0;
};

// Not owned; null removes the link.
void SetUserDataStoreLink(IUserDataStoreLink* link);
IUserDataStoreLink* GetUserDataStoreLink();
void SetRouteManagerLink(IRouteManagerLink* link);
IRouteManagerLink* GetRouteManagerLink();
void SetIconResourcesLink(IIconResourcesLink* link);
IIconResourcesLink* GetIconResourcesLink();
void SetFastCompassQuery(IFastCompassQuery* query);
IFastCompassQuery* GetFastCompassQuery();

// The map manager: the object whose signals MapsReloading() and MapsReloaded() announce a
// reload of the maps. Not owned; null when there is none.
void SetMapManagerObject(QObject* manager);
QObject* GetMapManagerObject();

// Obtains a map-database handle and creates the elevation source over it; null when either
// fails. Until one is installed there is no elevation source.
using ElevationSourceMaker = std::function<std::unique_ptr<IElevationSource>()>;
void SetElevationSourceMaker(ElevationSourceMaker maker);
ElevationSourceMaker GetElevationSourceMaker();
