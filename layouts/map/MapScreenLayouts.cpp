// The map view, the regular map, vehicle mode and the vehicle route map.
#include "MapLayouts.h"

namespace cvnLayoutKestra {

namespace {

using namespace rows;

}  // namespace

const RowTable kMapViewScreenLayout{};
const RowTable kMapRegularScreenLayout{};
const RowTable kMapVehicleModeScreenLayout{};
const RowTable kMapVehicleRouteScreenLayout{};

}  // namespace cvnLayoutKestra
