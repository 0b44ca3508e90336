// Built-in drawing classes of a map's layers, recognised by semantic type, class name and layer
// name: water, parks and roads. Layers of the open map are reached through the legend services;
// the other functions take the facts directly.
#pragma once

#include "ILegendServices.h"

#include <cstddef>
#include <cstdint>

constexpr int kLegendClassWater = 1;
constexpr int kLegendClassPark = 2;

// Road flags: kLegendRoad marks a road; the others its rank (as the draw styles read them).
constexpr uint32_t kLegendRoad = 0x04;
constexpr uint32_t kLegendRoadFreeway = 0x08;
constexpr uint32_t kLegendRoadHighway = 0x10;
constexpr uint32_t kLegendRoadMain = 0x40;
constexpr uint32_t kLegendRoadStreet = 0x80;

// kLegendClassWater, kLegendClassPark, else the road flags; 0 when no map information is open
// or the layer is unknown.
uint32_t ClassifyFeatureType(uint32_t layer);
uint32_t ClassifyFeatureType(const LegendLayerFacts& facts);

bool IsWaterFeatureType(const LegendLayerFacts& facts);
bool IsParkFeatureType(const LegendLayerFacts& facts);
// Line layers only (0 for others).
uint32_t GetRoadFlags(const LegendLayerFacts& facts);
// The first of "Hwy", "Fwy", "Highway", "Freeway", "Road", "Trail", "Street" (in that order)
// that the name contains, as its index there; -1 for none.
int RoadWordIndex(const char* name);

// Whether word occurs in text without regard to case; a blank of the word also matches the end
// of the text. Null reads as "".
bool LegendTextContainsNoCase(const char* text, const char* word);
// Whether the first count characters of a and b are equal without regard to case (all of them
// when count is not given).
bool LegendTextEqualNoCase(const char* a, const char* b, size_t count = SIZE_MAX);
