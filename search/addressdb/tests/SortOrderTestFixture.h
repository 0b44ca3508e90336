// A device root whose files the engine's file streams can read, for sort-order files written
// by a test.
#pragma once

#include "CFileProvider.h"
#include "CVFileSystem.h"
#include "EngFileStream.h"
#include "EngHooks.h"
#include "EngServices.h"

#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace cvnAddressTesting {

class SortOrderFileTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        EngSetErrorCallback(&IgnoreError);
        IEngFileProvider* provider = EngGetServices()->FileProvider();
        ASSERT_NE(provider, nullptr);
        ASSERT_EQ(provider->GetCallbacks(&table_), 1);
        EngSetFileHooks(&table_);
    }
    void TearDown() override
    {
        CVFileSystem::DestroyInstance();
        EngSetFileHooks(nullptr);
        EngFreeServices();
        EngSetErrorCallback(nullptr);
        DeviceRootTest::TearDown();
    }

    // Writes the bytes to a file of its own and answers its device path. The sort-order list
    // lives for the whole process, so every file gets a name no other test uses.
    std::string WriteSortOrder(const std::string& bytes)
    {
        static std::atomic<int> serial{0};
        const std::string name = "order" + std::to_string(serial++) + ".srt";
        WriteHost("SDMMC/maps/" + name, bytes);
        return "\\SDMMC\\maps\\" + name;
    }

    static int IgnoreError(int code, int) { return code; }

    EngFileCallbacks table_{};
};

}  // namespace cvnAddressTesting
