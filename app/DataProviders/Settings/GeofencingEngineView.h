// The geofencing settings' view over the map engine: the layers of the map set the handle lends,
// each with its geometry class and its map, and the kind of each map. The map data lists no
// area identifiers for a layer, so every layer's area list is empty and a scan counts nothing.
#pragma once

#include "GeofencingMapView.h"

// Null without a handle.
std::unique_ptr<IGeofencingMapView> OpenGeofencingEngineView(CMapHandle* handle, const GeofencingViewParams& params);
