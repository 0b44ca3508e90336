// The map engine's time-restriction switch: nonzero makes a route calculation with a
// departure time check first that its endpoints can be used at that time. Off by default; the
// route calculator's client sets it, the calculation only reads it.
#pragma once

#include <atomic>
#include <cstdint>

inline std::atomic<uint32_t> EngTimeRestrictionSwitch{0};
