// What the geofencing settings read of the loaded maps: a map view of their own, opened on the
// thread's map-database handle for one scan, with per layer its geometry, its map's kind, a
// count and the area identifiers it holds. The program installs the opener over the map
// service; until then no view opens and a scan finds no areas.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class CMapHandle;

struct GeofencingLayerRecord {
    static constexpr int32_t kAreaGeometry = 1;

    int32_t geometryKind = 0;
    uint16_t mapPosition = 0;
    int32_t count = 0;
};

class IGeofencingMapView {
public:
    // The maps whose areas can be geofenced.
    static constexpr int32_t kDetailedMapKind = 2;

    virtual ~IGeofencingMapView() = default;
    // Layers are asked for at 0 .. count - 1.
    virtual uint16_t GetLayerCount() = 0;
    virtual void QueryLayer(uint16_t layer, GeofencingLayerRecord& out) = 0;
    virtual int32_t QueryMapKind(uint16_t mapPosition) = 0;
    // The layer's area identifiers and their number; null and 0 when it has none.
    virtual const uint16_t* GetAreaIdList(uint16_t layer, int32_t& count) = 0;
};

struct GeofencingViewParams {
    double first = 62.0;
    double second = 62.0;
    const char* clientName = "Geofencing UI";
    int32_t flags = 1;
};

// Null when the view cannot be opened.
using GeofencingMapViewOpener =
    std::function<std::unique_ptr<IGeofencingMapView>(CMapHandle* handle, const GeofencingViewParams& params)>;
void SetGeofencingMapViewOpener(GeofencingMapViewOpener opener);
std::unique_ptr<IGeofencingMapView> OpenGeofencingMapView(CMapHandle* handle, const GeofencingViewParams& params);

// The calling thread's map-database handle: 0, or -1 before the map database has started.
// The platform manager's unless a test installs its own; null restores it.
using MapDbHandleSource = std::function<int(CMapHandle*& handle)>;
void SetGeofencingDbHandleSource(MapDbHandleSource source);
int ObtainGeofencingDbHandle(CMapHandle*& handle);
