// An engine pool over the runtime heap that counts its live blocks.
#pragma once

#include "CCountingEnginePool.h"
#include "EngMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

using RecordsPoolDouble = cvnMapTesting::CCountingEnginePool;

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
