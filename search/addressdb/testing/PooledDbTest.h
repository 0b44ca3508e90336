// Database tests whose tables live in the engine's pooled allocators: the database calls and a
// counting pool installed for each test, the test's task closed, and every block given back by
// its end.
#pragma once

#include "CCountingEnginePool.h"
#include "DbTestFixture.h"
#include "EngAllocators.h"
#include "EngMemory.h"
#include "rdmEngDbCalls.h"

#include <gtest/gtest.h>

namespace cvnAddressTesting {

class PooledDbTest : public cvnDbTesting::DbTest {
protected:
    using Pool = cvnMapTesting::CCountingEnginePool;

    // A fixture calls it through ASSERT_NO_FATAL_FAILURE, so that it stops where this one did.
    void SetUp() override
    {
        DbTest::SetUp();
        RdmInstallEngDbCalls();
        Pool::Install();
        const EngAllocatorConfig pool{kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
        ASSERT_EQ(EngCreateAllocators(pool, pool), 1);
    }
    // Last in a fixture's TearDown, once everything it made from the pool is gone.
    void TearDown() override
    {
        if (task_ != nullptr) {
            EngDbCalls().Close(task_);
            EngDbCalls().CloseTask(task_);
        }
        EngSetDbCalls(nullptr);
        EngFreeAllocators();
        EXPECT_EQ(Pool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        DbTest::TearDown();
    }

    EngDbTask task_ = nullptr;
};

} // namespace cvnAddressTesting
