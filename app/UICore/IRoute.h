// The route interfaces by which the application handles a route (active, previewed or about to
// start), and the shared pointers that carry routes between flows and through signals. The route
// manager's route objects implement them. The operations added after the first users came have
// harmless defaults, so that doubles which need only a few of them stay small.
#pragma once

#include "PointInfo.h"
#include "UgdsObjects.h"

#include <QDateTime>
#include <QMetaType>
#include <QSharedPointer>
#include <QVector>

class QObject;
struct RoutePoint;

namespace RouteManager {

class IGotoRoute;
class IPointListRoute;
class IRoute;
class IRouteGuidance;
class ITrackRoute;

// Longitude and latitude in degrees, elevation in metres; -1024/-1024 is unset.
struct RoutePosition {
    double longitude = -1024.0;
    double latitude = -1024.0;
    double elevation = 0.0;
    bool IsSet() const { return !(longitude == -1024.0 && latitude == -1024.0); }
};

// A corner of a route's bounds.
struct RouteCorner {
    double longitude = 0.0;
    double latitude = 0.0;
};

// Copies share the route; it goes with the last pointer.
using IRoutePtr = QSharedPointer<IRoute>;
using IRoutePtrConst = QSharedPointer<const IRoute>;

// The type codes of GetRouteType.
constexpr int kGotoRoute = 0;      // one destination
constexpr int kSavedRoute = 1;     // the points of a stored route
constexpr int kTrackRoute = 2;     // along the active or a stored track

class IRoute {
public:
    virtual ~IRoute() = default;

    // A go-to route has 1.
    virtual int GetPointCount() const = 0;
    virtual int GetRouteType() const = 0;
    // Into and back from a section of the saved settings (always the route section).
    virtual bool SaveState(int section) const = 0;
    virtual bool RestoreState(int section) = 0;
    // Guidance along this route is running.
    virtual bool IsStarted() const { return false; }
    // False when the index is out of range.
    virtual bool GetPoint(int index, PointInfo& point) const = 0;
    // The route as each kind; null when it is not of that kind.
    virtual const IGotoRoute* AsGotoRoute() const { return nullptr; }
    virtual IGotoRoute* AsGotoRoute() { return nullptr; }
    virtual const IPointListRoute* AsPointListRoute() const { return nullptr; }
    virtual IPointListRoute* AsPointListRoute() { return nullptr; }
    virtual const ITrackRoute* AsTrackRoute() const { return nullptr; }
    virtual ITrackRoute* AsTrackRoute() { return nullptr; }
    // Null for a route that cannot be started itself.
    virtual IRouteGuidance* GetGuidance() const { return nullptr; }
    // The point being navigated to; a go-to route answers 0 while started, -1 otherwise.
    virtual int GetCurrentPointIndex() const = 0;
    // Where guidance was started.
    virtual RoutePosition GetStartPosition() const { return {}; }
    // North-west and south-east corners; false when they cannot be told.
    virtual bool GetBounds(RouteCorner& northWest, RouteCorner& southEast) const
    {
        (void)northWest;
        (void)southEast;
        return false;
    }
    // Metres.
    virtual double GetLength() const { return 0.0; }
    // The last point's elevation minus the first's, metres.
    virtual double GetElevationChange() const { return 0.0; }
    // sigCurPointModified() to the receiver's slot, once; false for a route without it.
    virtual bool ConnectCurrentPointModified(QObject* receiver, const char* slot) const
    {
        (void)receiver;
        (void)slot;
        return false;
    }
    virtual QDateTime GetStartTime() const { return {}; }
};

// A route to one destination.
class IGotoRoute : public virtual IRoute {
public:
    // Accepted only while guidance is not running.
    virtual bool SetDestination(const PointInfo& destination) = 0;
    virtual const PointInfo* GetDestination() const = 0;
};

// Starting and stopping guidance; each answers true on success.
class IRouteGuidance {
public:
    virtual bool Start() = 0;
    // Start again after a restore, keeping the stored start position and start time.
    virtual bool Resume() = 0;
    virtual bool Stop() = 0;
    virtual ~IRouteGuidance() = default;
};

// The point-list view of stored routes and track routes.
class IPointListRoute : public virtual IRoute {
public:
    // The stored route whose points are followed (for a track route, the temporary route
    // built from its track).
    virtual UgdsManager::UgdsID_t GetRouteId() const = 0;
    // False when first is not below the point count; otherwise all points of the route.
    virtual bool ReadPoints(QVector<RoutePoint>& points, int first) const
    {
        (void)points;
        (void)first;
        return false;
    }
    virtual bool PreviousPoint() { return false; }
    virtual bool NextPoint() { return false; }
    virtual bool SetCurrentPoint(int index) = 0;
    // True for a route that must be converted before it can be started.
    virtual bool NeedsConversion() const = 0;
    // A new startable route built from this one; null when it cannot be built.
    virtual IRoutePtr Convert() = 0;
};

// A route along the active or a stored track.
class ITrackRoute : public virtual IRoute {
public:
    virtual UgdsManager::UgdsID_t GetTrack() const = 0;
    // Along the active track in reverse order.
    virtual bool IsBacktrack() const = 0;
};

}  // namespace RouteManager

Q_DECLARE_METATYPE(RouteManager::IRoutePtrConst)
