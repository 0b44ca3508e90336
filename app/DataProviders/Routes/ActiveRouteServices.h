// What the dashboard and map-screen providers ask of the route manager and of the route
// calculation manager: the active route's kind, state, points and origin, the trip status with
// the object that announces it, and the active route's maneuver table. Until those managers
// install theirs, no route is active, the trip status is 0 and there is no maneuver table.
#pragma once

#include "PointInfo.h"

#include <QString>

#include <cstdint>
#include <memory>

class QObject;

// The facts of the active route that the providers read.
struct ActiveRouteState {
    int kind = 0;                // the route manager's kind: 0 go-to, 1 and 2 point-to-point
    int state = 0;               // the route's state operation
    int currentPointIndex = -1;  // the point being approached; -1 for none
    int pointCount = 0;
    // Where the route starts (for a go-to route the position when it was made).
    double originLongitude = 0.0;
    double originLatitude = 0.0;
    double originThird = 0.0;
};

// One maneuver of a calculated route, as the maneuver table reads it.
struct RouteManeuverRecord {
    QString name;
    int32_t distance = 0;  // metres
    int32_t time = 0;      // seconds
    int type = 0;
    int subType = 0;
    int flag = 0;
};

// The maneuver table of one calculated route; a new route result is a new table.
class IRouteManeuverTable {
public:
    virtual ~IRouteManeuverTable() = default;
    virtual int Count() const = 0;
    // False when the record at the index cannot be read.
    virtual bool Read(int index, RouteManeuverRecord& record) const = 0;
};

class IActiveRouteServices {
public:
    virtual ~IActiveRouteServices() = default;

    // Route manager.
    virtual bool HasActiveRoute() = 0;
    // False (state untouched) when no route is active.
    virtual bool ActiveRoute(ActiveRouteState& state) = 0;
    // The index of the active route's current target; -1 for none.
    virtual int CurrentTargetIndex() = 0;
    // False when there is no active route or it has no such point.
    virtual bool RoutePoint(int index, PointInfo& point) = 0;

    // Route calculation manager: the sender of ActiveTripStatus(int) (null: none), its status
    // bits (0 an active trip started, 1 its route calculated, 2 its maneuvers available) and
    // the maneuver table of the active route (null: none).
    virtual QObject* RouteCalculationManager() = 0;
    virtual int ActiveTripStatus() = 0;
    virtual std::shared_ptr<const IRouteManeuverTable> ActiveManeuverTable() = 0;
};

// Not owned; null brings back the defaults.
void SetActiveRouteServices(IActiveRouteServices* services);
IActiveRouteServices& GetActiveRouteServices();
