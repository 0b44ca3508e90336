// The town's drawn roads as a road network: each road keeps its drawn line, with a shape point
// added wherever it crosses another road, so that the two meet there; a road is then cut at
// those junctions into pieces, one arc each. A few streets are one-way, and the cased roads
// are the faster class.
#pragma once

#include "CRecordPayloadWriter.h"
#include "TownScene.h"

#include <cstdint>
#include <vector>

namespace town {

struct StreetPiece {
    uint32_t road = 0;          // index in the scene's roads
    uint16_t firstNode = 0;     // shape point indexes of the piece's ends
    uint16_t secondNode = 0;
    uint8_t oneWay = 2;         // 0 first -> second only, 1 second -> first only, 2 both
    uint8_t speedCategory = 0;
};

struct Streets {
    // Per road of the scene, its shape in map units with the junction points added.
    std::vector<std::vector<cvnMapTesting::MapPoint>> shapes;
    std::vector<StreetPiece> pieces;   // roads in order, each from its first point to its last
};

// Speed categories of the two classes.
constexpr uint8_t kMainRoadSpeed = 3;
constexpr uint8_t kStreetSpeed = 5;

Streets BuildStreets(const Scene& scene);

}  // namespace town
