// A session's plane is the drawing's view plane: x the longitude, y minus the latitude, so that
// with screen y growing downwards north is up. Layer data keeps latitudes; every crossing between
// the two goes through these.
#pragma once

#include "GeoTypes.h"
#include "MapBox.h"

#include <cstdint>

// The same box on the other side: its latitudes negated, south and north swapped.
inline CGeoBox FlipLatitudes(const CGeoBox& box) { return {box.minX, box.maxX, -box.maxY, -box.minY}; }
inline MapBox FlipLatitudes(const MapBox& box) { return {box.minX, box.maxX, -box.maxY, -box.minY}; }

// A map-unit y the other way round; the most negative value has no opposite and stays at the edge.
inline int32_t FlipMapUnitY(int32_t y) { return y == INT32_MIN ? INT32_MAX : -y; }
