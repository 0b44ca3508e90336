// An engine pool over the runtime heap that counts its live blocks and can be told to fail,
// with the engine's allocator set on top of it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "EngAllocators.h"
#include "EngMemory.h"

struct EnginePoolDouble {
    static inline int live = 0;
    // Allocations still served; -1 serves all.
    static inline int allowance = -1;

    static constexpr size_t kHeader = 16;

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

class EnginePoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnginePoolDouble::live = 0;
        EnginePoolDouble::allowance = -1;
        EngPoolSetCallbacks(&EnginePoolDouble::Alloc, &EnginePoolDouble::Realloc, &EnginePoolDouble::Free,
                            &EnginePoolDouble::Size);
        const EngAllocatorConfig pool{kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
        ASSERT_EQ(EngCreateAllocators(pool, pool), 1);
    }
    void TearDown() override
    {
        EngFreeAllocators();
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(EnginePoolDouble::live, 0) << "engine pool blocks left over";
    }
};
