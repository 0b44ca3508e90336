// The geofence alarm's view over the map engine: a map view of its own on a session over the
// lent map's session set. Its layers are the engine's, each with its geometry class, its map's
// type and the feature type codes the engine collected for it; an area is identified by its
// cell, engine layer and record in the cell (the three words the map view highlights it by),
// and its distance test is the engine's area hit test, whose record is the nearest point of
// the area's border (longitude and latitude as doubles, four 32-bit words).
//
// The handle must outlive the view. The view belongs to the thread that opened it.
#pragma once

#include "IGeofenceMapView.h"

#include <memory>

// Null without a handle or when the map set lends nothing a session can be opened on.
std::unique_ptr<IGeofenceMapView> OpenGeofenceEngineView(CMapHandle* handle, const GeofenceViewParams& params);
