// Degrees to and from the integer coordinate forms of the engine (micro-degrees) and of the
// user geodata store (raw words, longitude first). The raw factors are the store's own,
// slightly above 360 / 2^32 and 360 / 2^31, so that positions read back as they were kept.
#pragma once

#include "DegreesToMicrodegrees.h"
#include "UgdsObjects.h"

// Degrees per raw unit of the store's latitude and longitude words.
constexpr double kDegreesPerRawLatitude = 8.381903172319932e-08;
constexpr double kDegreesPerRawLongitude = 1.6763806344639864e-07;

// 90 - raw latitude x kDegreesPerRawLatitude.
double RawLatitudeToDegrees(const UgdsStorePoint_t& raw);
// Raw longitude x kDegreesPerRawLongitude - 180.
double RawLongitudeToDegrees(const UgdsStorePoint_t& raw);
