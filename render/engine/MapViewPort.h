// What the view geometry uses of the map service's view (its view control and transform) and of
// the per-view drawer. These are seams: the map service's CMapView and the drawer stand behind
// them once they exist; the calls keep the map service's names. View-plane points are
// (longitude, minus latitude) in degrees; screen points are bitmap pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SymbolVariants.h"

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
    virtual double GetRotation() const = 0;

    // The view itself.
    virtual void SetViewRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
    virtual void SetUnitType(int32_t unitSystem) = 0;
    // Elevation part: the flag selects the engine's second elevation unit.
    virtual void SetElevationUnits(bool flag) = 0;
    // The elevation under a screen point; false where there is none.
    virtual bool GetElevationAt(int32_t x, int32_t y, double* elevation) = 0;
    // Picker: the nearest feature within the square of the half-size around a view-plane point;
    // with text, its describing text (its extended record's, else its name) in UTF-16.
    virtual bool DescribeAt(double x, double y, double halfSize, int32_t mode, int32_t flags,
                            std::u16string* text = nullptr) = 0;
    // The view control's stored value.
    virtual void SetUserPosition(double value) = 0;
};

// Opens a map view on the engine's map session with an extent, a client name and flags.
class IMapViewOpener {
public:
    virtual ~IMapViewOpener() = default;
    virtual std::unique_ptr<IMapViewPort> Open(double extent1, double extent2, const char* name, int32_t flags) = 0;
    // The map service's process-wide drawing parameters.
    virtual void SetDrawParams(double a, double b, double c, double d, int32_t e, int32_t f, uint32_t options) = 0;
};

class DualCanvas;
class IMapItemList;
class DrawStepHook;
// The overlay items are the item bases'; pick results are the drawer's records (PickResults.h).
class MapDrawItem;
using MapOverlayItem = MapDrawItem;
struct PickResults;
struct PositionRecord;

// A symbol as the symbol set keeps it; the elevation ramp is one too, an entry per level.
using MapSymbol = SymbolVariants;
using ElevationRamp = SymbolVariants;

// The symbol set: symbol arrays, colours and class overrides.
class IMapSymbolSet {
public:
    virtual ~IMapSymbolSet() = default;
    virtual int32_t GetLevel() const = 0;
    virtual void SetLevel(int32_t level) = 0;
    virtual void SetRedrawRequest(int32_t value) = 0;
    virtual void AllocSymbolTable(int32_t table, int32_t count) = 0;
    virtual const MapSymbol* SetSymbol(int32_t table, int32_t entry, const MapSymbol* symbol) = 0;
    virtual const ElevationRamp* SetElevationRamp(const ElevationRamp* ramp) = 0;
    virtual void SetOverlayFlag(int32_t index, uint8_t value) = 0;
    virtual void ClassifyLayers(int32_t kind, int32_t value) = 0;
};

// The per-view drawer as the engine drives it.
class IViewDrawer {
public:
    virtual ~IViewDrawer() = default;
    // Sets up the projection for the tilt (radians) and turns the perspective display on above 0.1.
    virtual void ApplyTilt(float tilt) = 0;
    virtual const PerspectiveProjection& Projection() const = 0;
    // The zoom level the symbol set last drew.
    virtual int32_t SymbolLevel() const = 0;
    // Canvas, map view and symbol set, attached again whenever one of them changes.
    virtual void AttachTarget(DualCanvas* canvas, IMapViewPort* view, IMapSymbolSet* symbols) = 0;
};

// The rest of what the frame drawing and the facade use of the drawer.
class IMapViewDrawer : public IViewDrawer {
public:
    virtual bool IsPerspective() const = 0;
    // Full, labels, flags and the pan offset that moves the saved background; answers 2 when
    // every layer finished.
    virtual int32_t DrawFrame(int32_t full, int32_t labels, int32_t flags, int32_t dx, int32_t dy) = 0;
    virtual void SelectZoomLevel(int32_t level) = 0;
    virtual void SetHomePosition(const PositionRecord& position) = 0;
    // The six display flags and the background flag.
    virtual void SetDisplaySwitches(const uint8_t switches[7]) = 0;
    virtual void SetBackgroundBuffer(void* memory, int32_t size) = 0;
    // The deferred-draw queue's arena; none takes it back.
    virtual void SetQueueArena(void* memory, int32_t size) = 0;
    virtual void ResetClusterLayer() = 0;
    virtual void SetDrawHook(DrawStepHook* hook) = 0;
    virtual bool HasDrawHook() const = 0;
    // The hook's frame callback with the pending pan offset and the status record's copy of it.
    virtual int32_t CallFrameHook(int32_t panX, int32_t panY, const uint8_t status[4], const int32_t pan[2]) = 0;
    // North, west, south, east of the last frame built.
    virtual void GetVisibleArea(double out[4]) const = 0;
    virtual void AddOverlayItem(MapOverlayItem* item, int32_t list) = 0;
    virtual void RemoveOverlayItem(MapOverlayItem* item, int32_t list) = 0;
    // Appends the ids of the item's records near the screen point; nonzero when it found one.
    virtual int32_t HitTestOverlayItem(MapOverlayItem* item, int32_t x, int32_t y, int32_t tolerance,
                                       std::vector<int32_t>* ids) = 0;
    virtual void SetQueryMode(int32_t value) = 0;
    virtual int32_t PickFeatures(int32_t x, int32_t y, PickResults* results, int32_t pointsOnly) = 0;
    virtual void SetElevationMode(int32_t mode) = 0;
    virtual void RebuildElevationPalettes() = 0;
    virtual void ClearHighlights() = 0;
    virtual void AddHighlight(int32_t a, int32_t b, int32_t c) = 0;
};

// What the engine is built with beside the provider's arguments: the makers of the drawer and the
// symbol set, the process-wide colour table and tile cache.
class IMapDrawServices {
public:
    virtual ~IMapDrawServices() = default;
    virtual std::unique_ptr<IMapViewDrawer> CreateDrawer(IMapItemList* mapList) = 0;
    virtual std::unique_ptr<IMapSymbolSet> CreateSymbolSet(uint16_t classCount) = 0;
    virtual bool SetMapColor(int32_t index, uint16_t colour) = 0;
    virtual int32_t SetTileCacheMemory(void* memory, int32_t size) = 0;
};

class ILayerItems;

// The map service's side: the view opener and a layer reference for the item switches. Not owned.
struct MapDrawParts {
    IMapViewOpener* opener = nullptr;
    IMapDrawServices* services = nullptr;
    ILayerItems* layerItems = nullptr;
};

// A map service layer reference (binds to one layer object's item table) and the map list of the
// open map set with its maps' layer objects.
class ILayerItems {
public:
    virtual ~ILayerItems() = default;
    virtual bool Bind(void* layerObject) = 0;
    virtual int32_t GetItemCount() = 0;
    virtual int32_t GetItemCountAt(int32_t item) = 0;
    virtual uint16_t GetItemId(int32_t item) = 0;
    virtual uint16_t GetSubItemId(int32_t item, int32_t subItem) = 0;
    virtual void SetItemVisible(int32_t item, bool visible) = 0;
    virtual void SetSubItemVisible(int32_t item, int32_t subItem, bool visible) = 0;
};

class IMapItemList {
public:
    virtual ~IMapItemList() = default;
    // Map items (feature classes) of the map context.
    virtual uint16_t GetItemCount() = 0;
    virtual int32_t GetCount() = 0;
    virtual int32_t GetObjectCount(int32_t map) = 0;
    virtual void* GetObject(int32_t map, int32_t index) = 0;
};
