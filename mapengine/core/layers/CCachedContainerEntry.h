// Base of the container code's cached entries: an entry that loads its contents on demand,
// outside the cache lock, and unloads them when the cache drops it.
#pragma once

#include "CLayerCacheEntry.h"

#include <cstdint>

class CCachedContainerEntry : public CLayerCacheEntry {
public:
    virtual int Load(void* argument) = 0;
    virtual void Unload(int flag) = 0;
    // Clears the load result and unloads.
    void Release() override { CLayerCacheEntry::ReleaseLoaded(this); }

    uint8_t loadResult = 0;
    uint8_t busy = 0;
};
