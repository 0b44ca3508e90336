// The engine pool over the counting test pool for one test; the test ends with no block of
// it left.
#pragma once

#include "CCountingEnginePool.h"
#include "EngMemory.h"

#include <gtest/gtest.h>

namespace cvnAddressTesting {

class EnginePoolTest : public ::testing::Test {
protected:
    using Pool = cvnMapTesting::CCountingEnginePool;

    void SetUp() override
    {
        Pool::live = 0;
        Pool::allowance = -1;
        EngPoolSetCallbacks(&Pool::Alloc, &Pool::Realloc, &Pool::Free, &Pool::Size);
    }
    void TearDown() override
    {
        EXPECT_EQ(Pool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
};

}  // namespace cvnAddressTesting
