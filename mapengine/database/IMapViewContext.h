// What the map database uses of a map view of the map service: the view's transform with its
// current scale, its geographic box and its screen rectangle. The map service implements it
// for each view context; tests use a double.
#pragma once

#include "CProjection.h"
#include "GeoTypes.h"
#include "IntRect.h"

// The transform of a view as the map database reads it: the projection (borrowed, may be null),
// the current scale (a scale denominator, as the maps' scale limits are) and the resolution value.
struct MapViewTransform {
    const CProjection* projection = nullptr;
    double currentScale = 0.0;
    double resolution = 0.0;
};

class IMapViewContext {
public:
    virtual ~IMapViewContext() = default;

    virtual MapViewTransform Transform() const = 0;
    // The geographic box the view shows (degrees).
    virtual CGeoBox ViewBox() const = 0;
    // The view's own box: its screen rectangle in pixels.
    virtual IntRect ScreenRect() const = 0;
};
