// The time provider: the system tick counter in milliseconds and its conversions to seconds.
#pragma once

#include "EngServices.h"

class CEngTimeProvider final : public IEngTimeProvider {
public:
    int GetCallbacks(EngTimeCallbacks* callbacks) override;

    static uint32_t TickCount(uint32_t unused);
    static double ToSeconds(uint32_t ticks);                 // ticks * 0.001
    static double Elapsed(uint32_t first, uint32_t second);  // across a wrap of the counter too
};
