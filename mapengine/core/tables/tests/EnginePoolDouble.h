// An engine pool over the runtime heap that counts its live blocks and can be told to fail,
// with the engine's allocator set on top of it.
#pragma once

#include "CCountingEnginePool.h"
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "EngAllocators.h"
#include "EngMemory.h"

using EnginePoolDouble = cvnMapTesting::CCountingEnginePool;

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
