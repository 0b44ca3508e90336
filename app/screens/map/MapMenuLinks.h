// What the map context menu and its commands ask of the route manager and of the user-data
// store beyond the map route link: the active route's points, moving between them and its
// bounds, the backtrack along the active track, and whether a route point's stored object still
// exists. Whether the active track holds points the menu asks the map track link. The route
// manager installs the link at start-up; until then there is no active route to read, no object
// exists and nothing is built.
#pragma once

#include "IRoute.h"

#include <cstdint>
#include <memory>

class IMapViewRoute;

class IMapMenuLink {
public:
    virtual ~IMapMenuLink() = default;
    // The active route view's route; null when none is active.
    virtual RouteManager::IRoutePtr ActiveRoute() = 0;
    // The active route's previous (next) point made the current one.
    virtual void GotoPrevPoint() = 0;
    virtual void GotoNextPoint() = 0;
    // Whether the active route view offers a point before (after) the current one; a link that
    // leaves them out offers none.
    virtual bool HasPrevPoint() { return false; }
    virtual bool HasNextPoint() { return false; }
    // West, north, east, south in degrees; false when there is no active route.
    virtual bool ActiveRouteBounds(double box[4]) = 0;
    // The vehicle side's route state: 0 none, 1, 2 (guided with its turns known).
    virtual int RouteState() = 0;
    // The current route's own answer to the backtrack entry; false without a route.
    virtual bool CurrentRouteRefusesBacktrack() = 0;
    // The store still holds the object (its short record reads).
    virtual bool ObjectExists(uint32_t id) = 0;
    // A point-to-point route along the active track, flagged as a backtrack; null when it cannot
    // be built.
    virtual std::shared_ptr<IMapViewRoute> CreateBacktrackRoute() = 0;
};

// Not owned; null removes the link.
void SetMapMenuLink(IMapMenuLink* link);
IMapMenuLink* GetMapMenuLink();
