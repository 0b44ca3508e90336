// What the geofence alarm reads of the loaded maps: a map view of its own, opened on the
// alarms worker's map-database handle, with per layer its kind, its map's level and the
// feature type codes it holds, the area features inside a rectangle, the distance of a
// position to an area and the area's name. The program installs the opener over the map
// service; until then no view opens and the alarm finds no areas.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CMapHandle;

// One area feature as a search finds it.
struct GeofenceFeature {
    uint32_t id[3] = {0, 0, 0};         // identity of the area
    uint32_t reference[3] = {0, 0, 0};  // what the name and the distance test are read with
    int16_t typeCode = 0;
};

// The distance test's answer.
struct GeofenceHit {
    double squaredDistance = 0.0;  // square kilometres
    bool inside = false;
    int32_t record[4] = {0, 0, 0, 0};
};

class IGeofenceMapView {
public:
    static constexpr int32_t kAreaLayerKind = 1;
    static constexpr int32_t kDetailMapLevel = 2;

    virtual ~IGeofenceMapView() = default;
    // Layers are asked for at 0 .. count - 1.
    virtual uint16_t GetLayerCount() = 0;
    virtual int32_t GetLayerKind(uint16_t layer) = 0;
    virtual int32_t GetLayerLevel(uint16_t layer) = 0;
    // The layer's feature type codes and their number; null and 0 when it has none.
    virtual const int16_t* GetLayerTypeCodes(uint16_t layer, int32_t& count) = 0;
    // Calls visit for every feature of the layer that meets the rectangle, in the map
    // engine's plane (x the longitude, y minus the latitude, degrees).
    virtual void ForEachFeature(uint16_t layer, double xMin, double xMax, double yMin, double yMax,
                                const std::function<void(const GeofenceFeature&)>& visit) = 0;
    // False when the area's shape cannot be read.
    virtual bool HitTest(const GeofenceFeature& feature, double longitude, double latitude, GeofenceHit& out) = 0;
    // Empty when the map gives the area no name.
    virtual std::u16string GetName(const GeofenceFeature& feature) = 0;
};

struct GeofenceViewParams {
    double first = 62.0;
    double second = 62.0;
    const char* clientName = "Geofencing";
    int32_t flags = 1;
};

// Null when the view cannot be opened.
using GeofenceMapViewOpener =
    std::function<std::unique_ptr<IGeofenceMapView>(CMapHandle* handle, const GeofenceViewParams& params)>;
// Called at start-up (and by tests) before the alarms component runs; null removes it.
void SetGeofenceMapViewOpener(GeofenceMapViewOpener opener);
std::unique_ptr<IGeofenceMapView> OpenGeofenceMapView(CMapHandle* handle, const GeofenceViewParams& params);
