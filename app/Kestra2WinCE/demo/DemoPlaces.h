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
// The town's chains, group n + 1 the chain at n: the POI configuration lists each under the
// categories and subcategories of its places, and names it.
const std::vector<std::string>& TownChains();

// A written place as a person finds it: its name, category code (from 1), position and chain
// (its place group, from 1; 0 none); for the places of fuel, food and lodging within the
// town's box their "Phone" and "Address" parts (the house number on the street the place lies
// on), empty for the others.
struct TownPlace {
    std::string name;
    uint8_t category = 0;
    double longitude = 0.0;
    double latitude = 0.0;
    uint16_t group = 0;
    std::string phone;
    std::string houseNumber;
};
std::vector<TownPlace> TownPlaceList(const town::Scene& scene);

// The marine chart's stations of the town's map (tides::kStationFileName): a tide gauge at the
// town marina and a current station in the channel off it.
std::vector<tides::HarmonicStation> TownStations(const town::Scene& scene);

}  // namespace demo
