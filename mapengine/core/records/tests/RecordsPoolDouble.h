// An engine pool over the runtime heap that counts its live blocks.
#pragma once

#include "EngMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

struct RecordsPoolDouble {
    static inline int live = 0;
    static constexpr size_t kHeader = 16;

    static void* Alloc(uint32_t size)
    {
        auto* raw = static_cast<unsigned char*>(std::malloc(size + kHeader));
        if (raw == nullptr) {
            return nullptr;
        }
        std::memcpy(raw, &size, sizeof size);
        ++live;
        return raw + kHeader;
    }
    static void* Realloc(void* block, uint32_t size)
    {
        void* fresh = Alloc(size);
        if (fresh != nullptr && block != nullptr) {
            std::memcpy(fresh, block, std::min(size, Size(block)));
            Free(block);
        }
        return fresh;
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
        uint32_t size = 0;
        std::memcpy(&size, static_cast<unsigned char*>(block) - kHeader, sizeof size);
        return size;
    }
};

class RecordsPoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordsPoolDouble::live = 0;
        EngPoolSetCallbacks(&RecordsPoolDouble::Alloc, &RecordsPoolDouble::Realloc, &RecordsPoolDouble::Free,
                            &RecordsPoolDouble::Size);
    }
    void TearDown() override
    {
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(RecordsPoolDouble::live, 0) << "engine pool blocks left over";
    }
};
