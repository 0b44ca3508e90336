// An engine pool over the runtime heap for tests: counts its live blocks and can be told to
// refuse allocations after a number of them.
#pragma once

#include "EngMemory.h"

#include <cstdint>
#include <cstdlib>

namespace cvnMapTesting {

struct CCountingEnginePool {
    static inline int live = 0;
    // Allocations still served; -1 serves all.
    static inline int allowance = -1;

    static constexpr size_t kHeader = 16;   // keeps payloads 16-byte aligned

    // Counts from zero, serves every allocation, and becomes the engine's pool.
    static void Install()
    {
        live = 0;
        allowance = -1;
        EngPoolSetCallbacks(&Alloc, &Realloc, &Free, &Size);
    }

    static void* Alloc(uint32_t size)
    {
        if (allowance == 0) {
            return nullptr;
        }
        if (allowance > 0) {
            --allowance;
        }
        auto* raw = static_cast<unsigned char*>(std::malloc(size + kHeader));
        if (raw == nullptr) {
            return nullptr;
        }
        *reinterpret_cast<uint32_t*>(raw) = size;
        ++live;
        return raw + kHeader;
    }
    static void* Realloc(void* block, uint32_t size)
    {
        if (block == nullptr) {
            return Alloc(size);
        }
        auto* raw = static_cast<unsigned char*>(std::realloc(static_cast<unsigned char*>(block) - kHeader, size + kHeader));
        if (raw == nullptr) {
            return nullptr;
        }
        *reinterpret_cast<uint32_t*>(raw) = size;
        return raw + kHeader;
    }
    static void Free(void* block)
    {
        if (block != nullptr) {
            --live;
            std::free(static_cast<unsigned char*>(block) - kHeader);
        }
    }
    static uint32_t Size(void* block)
    {
        return block != nullptr ? *reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(block) - kHeader) : 0;
    }
};

}  // namespace cvnMapTesting
