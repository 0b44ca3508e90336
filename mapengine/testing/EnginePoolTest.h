// Tests over the engine pool: a counting pool installed for each test, every block given back
// by its end.
#pragma once

#include "CCountingEnginePool.h"
#include "EngMemory.h"

#include <gtest/gtest.h>

namespace cvnMapTesting {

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
        Pool::allowance = -1;
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(Pool::live, 0) << "engine pool blocks left over";
    }
};

}  // namespace cvnMapTesting
