// Distances between store points and to stored objects, and the list of map points ordered by
// their distance from a reference point that the nearest-first queries use.
#pragma once

#include "UgdsObjects.h"

#include <cstdint>
#include <vector>

class UGDS;

namespace UgdsNearest {
// Types of cell points a distance sort takes: one byte per bit index of the kinds.
using Inclusion = uint8_t[16];
// Candidate lists up to this size are measured one by one rather than through the cells.
constexpr int kDirectLimit = 128;
}  // namespace UgdsNearest

// Metres between two store points, truncated.
uint32_t UGDS_StoreDistance(uint32_t lon1, uint32_t lat1, uint32_t lon2, uint32_t lat2);
// Metres from a store point to a point object or to the centre of a shape's box; -1 for none.
int64_t CalculateDistanceToObject(UGDS& engine, UgdsManager::UgdsID_t id, uint32_t lon, uint32_t lat);
// Metres from a store point to the nearest point of a cell's rectangle, never more than the
// distance to any point inside it.
uint32_t UGDS_CellDistanceBound(uint32_t lon, uint32_t lat, uint32_t xmin, uint32_t ymin, uint32_t xmax,
                                uint32_t ymax);

// Appends to out the identifiers of the included map points nearest first: the candidates
// (ascending) when given, else every included point. The number placed, or -1 (last error 5
// when memory fails). The placement callback (init word 39) is asked after each cell and
// ends the walk when it returns 0.
int CP_PrepareCPListByNearest(UGDS& engine, uint32_t lon, uint32_t lat, std::vector<uint32_t>& out,
                              const uint32_t* candidates, int count, const UgdsNearest::Inclusion& flags);
