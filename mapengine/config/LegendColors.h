// Colour names of the configuration files. A colour number is 0x00BBGGRR, or 0xFF0000nn for
// entry nn of the renderer's palette; the 4-bit colour is an index of the 4-bit display's
// palette (256 and up: the user and contour colours). Names compare exactly, with case.
#pragma once

#include <cstdint>

constexpr uint32_t kLegendColorUnknown = 0xFFFFFF;   // white
constexpr uint32_t kLegendColorEmpty = 0xFFFF;
constexpr uint16_t kLegendColor4BitUnknown = 4;
constexpr uint16_t kLegendColor4BitDefault = 7;

// Null reads as the empty name.
uint32_t LegendColorFromName(const char* name);
uint16_t LegendColor4BitFromName(const char* name);

// The colour of a feature the legend has no colour for.
uint32_t LegendFallbackColor(int flag);
