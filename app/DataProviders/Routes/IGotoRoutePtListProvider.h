// What the go-to route point list shows: the saved points of the route, the one the guidance
// heads for, and the choice of another.
#pragma once

#include "RouteObjectLinks.h"

class IGotoRoutePtListProvider {
public:
    // Null for an index without a point.
    virtual GotoRouteLinks::IRoutePointPtr GetPoint(int index) = 0;
    virtual int GetPointCount() = 0;
    // As the route reports it.
    virtual int GetCurrentPointIndex() = 0;
    // The route's answer to heading for the point; 0 for an index outside the route's points.
    virtual int GoToPoint(int index) = 0;
    virtual ~IGotoRoutePtListProvider() = default;
};
