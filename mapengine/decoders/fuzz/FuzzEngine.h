// What the decoders' fuzzers share: a check that stops the run, and an engine that allocates
// from the C heap (so the sanitizer sees every block) and reports no errors.
#pragma once

#include "EngMemory.h"
#include "EngHooks.h"

#include <cstdint>
#include <cstdlib>

namespace cvnFuzzEngine {

inline void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

inline void QuietHeapEngine()
{
    EngSetErrorCallback([](int, int) { return 0; });
    EngPoolSetCallbacks([](uint32_t size) { return std::malloc(size); },
                        [](void* block, uint32_t size) { return std::realloc(block, size); },
                        [](void* block) { std::free(block); }, [](void*) -> uint32_t { return 0; });
}

}  // namespace cvnFuzzEngine
