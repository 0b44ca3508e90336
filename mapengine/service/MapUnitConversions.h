// Conversions between the road network's map units and stored lengths and the degrees and
// metres of positioning and routing; the routing configuration's members do the work
// (CRoutingConfig.h), this adds what has no configuration behind it.
#pragma once

#include <cstdint>

// (end - start) brought into 0..359 degrees.
uint16_t AngleDifference(uint16_t start, uint16_t end);
