// The block pool: work memory for inflating compressed map blocks, a small-block pool (engine
// lock 12) over an area taken from the engine pool at start-up. What it cannot serve, and
// everything while it does not exist, goes to the engine pool.
#pragma once

#include <cstddef>

class CBlockPool {
public:
    // 1, or 0 when the area cannot be had (an existing pool is replaced).
    static int Create(size_t size);
    static void* Alloc(size_t size);
    static void Free(void* block);
    static void Destroy();
    static bool IsEnabled();
};
