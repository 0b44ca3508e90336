// Walking a route path forwards from a position: the shape points ahead, in order, until a
// distance limit is passed or the destination is reached.
#pragma once

#include "GeoTypes.h"

#include <cstdint>

class CRoutePath;
class IRoutePathMap;

// Receives walked points in degrees, longitude then latitude.
class IPointSink {
public:
    virtual ~IPointSink() = default;
    virtual void AddPoint(double x, double y) = 0;
};

struct RouteWalkRequest {
    const CRoutePath* path = nullptr;
    uint32_t startSegment = 0;   // index of the path segment the walk starts on
    double startX = 0.0;         // degrees
    double startY = 0.0;
    float distanceLimit = 0.0f;  // the road network's distance units
    IRoutePathMap* session = nullptr;   // the map set whose road network is read
};

// 1 when the walk started (at least its first point reported), 0 when it could not start.
int WalkRoutePath(const RouteWalkRequest& request, IPointSink& sink);
