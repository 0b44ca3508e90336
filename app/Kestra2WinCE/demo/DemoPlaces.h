// The demo town's points of interest: fuel, food, lodging, shops, parking and a marina, set
// along the town's streets, as the town map's place layers and POI table.
#pragma once

#include "CPlaceMapWriter.h"
#include "TownScene.h"

namespace demo {

cvnPlaceTesting::PlaceMap TownPlaces(const town::Scene& scene);

}  // namespace demo
