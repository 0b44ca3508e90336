// The demo town's addresses: its named streets in three cities with postal codes, each street
// with a range of odd house numbers, written as the town map's street table, its zip table with
// the cities' place index, the name lists of cities and of each city's streets, and the
// configuration that makes the roads layer the map's address layer.
#pragma once

#include "TownScene.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cvnMapTesting {
struct MapSetMap;
}
namespace cvnPlaceTesting {
struct PlaceMap;
}

namespace demo {

struct TownCity {
    const char* name;   // UTF-8
    int32_t zip;
};
// West, middle and east of the town.
const std::vector<TownCity>& TownCities();

// A street record as a person finds it: the drawn road's name (UTF-8), its city, its road
// (index in the roads stage) and its house numbers.
struct TownStreet {
    std::string name;
    size_t city = 0;
    size_t road = 0;
    uint32_t firstNumber = 1;
    uint32_t lastNumber = 1;
};
std::vector<TownStreet> TownStreetList(const town::Scene& scene);

// The text in the map's code page (1252); characters outside it become '?'.
std::string ToMapCodePage(const std::string& utf8);

// Makes the town map (written with its places, CPlaceMapWriter::AddTo) the map of its country's
// addresses: the map's database becomes the POI table, the street table of the roads layer and
// the zip table; the roads layer's group carries address information. False when the map's
// configuration lacks a section the data needs.
bool AddTownAddresses(const town::Scene& scene, const cvnPlaceTesting::PlaceMap& places,
                      cvnMapTesting::MapSetMap& map);

}  // namespace demo
