// The map screens' layouts, the turn and nearest-objects lists and the geocache bubble, each a
// row table read by the one builder: the tables of their records.
#pragma once

#include "LayoutKestraRows.h"

namespace cvnLayoutKestra {

// The map view, the regular map, vehicle mode and the vehicle route map.
extern const RowTable kMapViewScreenLayout;
extern const RowTable kMapRegularScreenLayout;
extern const RowTable kMapVehicleModeScreenLayout;
extern const RowTable kMapVehicleRouteScreenLayout;

// The preview, the turn list and the nearest objects.
extern const RowTable kMapPreviewScreenLayout;
extern const RowTable kTurnListScreenLayout;
extern const RowTable kNearestObjectsListScreenLayout;

// Pan, multi-point, controls and area.
extern const RowTable kMapPanScreenLayout;
extern const RowTable kMapMultiPointsScreenLayout;
extern const RowTable kMapControlsScreenLayout;
extern const RowTable kMapAreaScreenLayout;

// The geocache bubble, 222 x 75.
extern const RowTable kGeocachePopUpLayout;

}  // namespace cvnLayoutKestra
