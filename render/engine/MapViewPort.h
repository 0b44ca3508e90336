// What the view geometry uses of the map service's view (its view control and transform) and of
// the per-view drawer. These are seams: the map service's CMapView and the drawer stand behind
// them once they exist; the calls keep the map service's names. View-plane points are
// (longitude, minus latitude) in degrees; screen points are bitmap pixels.
#pragma once

#include <cstdint>
#include <memory>

class PerspectiveProjection;

class IMapViewPort {
public:
    virtual ~IMapViewPort() = default;

    // View control.
    virtual void SetCenter(double x, double y, int32_t zoomLevel, double rotationDegrees) = 0;
    virtual void SetCenterAndRotation(double x, double y, double scale, double rotationDegrees) = 0;
    // Moves the view by a pixel offset and reports the offset it applied.
    virtual void PanBy(int32_t dx, int32_t dy, int32_t* appliedX, int32_t* appliedY) = 0;
    virtual void SetScreenOffset(double value) = 0;
    virtual void SetScreenSize(double value) = 0;
    virtual void SetDataFlag(int32_t value) = 0;
    // Fits the box (x1, x2, y1, y2) into the view.
    virtual void SetProjectionBox(double x1, double x2, double y1, double y2) = 0;
    virtual void GetCenter(double* x, double* y) const = 0;

    // Transform.
    virtual void GeoToView(double x, double y, int32_t* sx, int32_t* sy) const = 0;
    virtual void ScreenToPlane(int32_t sx, int32_t sy, double* x, double* y) const = 0;
    virtual double GetScale() const = 0;

    // The view itself.
    virtual void SetViewRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void SetUnitType(int32_t unitSystem) = 0;
    // Elevation part: true for the second unit (feet).
    virtual void SetElevationUnits(bool second) = 0;
};

// Opens a map view on the engine's map session with an extent, a client name and flags.
class IMapViewOpener {
public:
    virtual ~IMapViewOpener() = default;
    virtual std::unique_ptr<IMapViewPort> Open(double extent1, double extent2, const char* name, int32_t flags) = 0;
};

// The drawer's part in the view geometry.
class IViewDrawer {
public:
    virtual ~IViewDrawer() = default;
    // Sets up the projection for the tilt (radians) and turns the perspective display on above 0.1.
    virtual void ApplyTilt(float tilt) = 0;
    virtual const PerspectiveProjection& Projection() const = 0;
    // The zoom level the symbol set last drew.
    virtual int32_t SymbolLevel() const = 0;
    // Canvas, map view and symbol set are attached again after the map view changed.
    virtual void AttachTarget(IMapViewPort& view) = 0;
};
