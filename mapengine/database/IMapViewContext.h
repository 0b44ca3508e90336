// What the map database uses of a map view of the map service: the view's transform with its
// current scale, its geographic box and its screen rectangle, its layer visibility state and
// the zoom and move operations of the view. The map service implements it for each view
// context; tests use a double.
#pragma once

#include <cstdint>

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

    // The change listener learns the box of a new selection.
    virtual void OnSelectionBox(const CGeoBox& box) = 0;
    virtual void RefreshVisibility() = 0;
    // Whether the layer visibility state shows an engine layer at the current scale.
    virtual bool IsLayerShown(uint16_t engineLayer) const = 0;
    // Divides the current scale by factor, keeping the view's centre.
    virtual void ZoomBy(double factor) = 0;
    virtual void SetCentreAndScale(GeoPoint centre, double scale) = 0;
};
