// The demo town's points of interest: fuel, food, lodging, shops, parking and a marina, set
// along the town's streets, as the town map's place layers and POI table.
#pragma once

#include "TownScene.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cvnPlaceTesting {
struct PlaceMap;
}
namespace tides {
struct HarmonicStation;
}

namespace demo {

cvnPlaceTesting::PlaceMap TownPlaces(const town::Scene& scene);

// A written place as a person finds it: its name, category code (from 1) and position.
struct TownPlace {
    std::string name;
    uint8_t category = 0;
    double longitude = 0.0;
    double latitude = 0.0;
};
std::vector<TownPlace> TownPlaceList(const town::Scene& scene);

// The marine chart's stations of the town's map (tides::kStationFileName): a tide gauge at the
// town marina and a current station in the channel off it.
std::vector<tides::HarmonicStation> TownStations(const town::Scene& scene);

}  // namespace demo
