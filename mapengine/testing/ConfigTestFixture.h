// A device root with the services' file provider installed as the engine's file table and
// stream hooks, engine errors recorded, and the virtual file system and services torn down
// after each test.
#pragma once

#include "CCountingEnginePool.h"
#include "CContainerImageWriter.h"
#include "CFileProvider.h"
#include "CHostFileWriter.h"
#include "CVFileSystem.h"
#include "EngContainers.h"
#include "EngFileStream.h"
#include "EngHooks.h"
#include "EngMemory.h"
#include "EngServices.h"

#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace cvnConfigTesting {

inline std::vector<int>& ReportedErrors()
{
    static std::vector<int> errors;
    return errors;
}

inline int RecordError(int code, int)
{
    ReportedErrors().push_back(code);
    return code;
}

using CountingPool = cvnMapTesting::CCountingEnginePool;

class ConfigTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        CountingPool::live = 0;
        EngPoolSetCallbacks(&CountingPool::Alloc, &CountingPool::Realloc, &CountingPool::Free, &CountingPool::Size);
        ReportedErrors().clear();
        EngSetErrorCallback(&RecordError);
        IEngFileProvider* provider = EngGetServices()->FileProvider();
        ASSERT_NE(provider, nullptr);
        ASSERT_EQ(provider->GetCallbacks(&table_), 1);
        EngSetFileHooks(&table_);
        EngSetFileCallbacks(&table_);
    }
    void TearDown() override
    {
        CVFileSystem::DestroyInstance();
        EngSetFileHooks(nullptr);
        EngFreeServices();
        EngSetErrorCallback(nullptr);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(CountingPool::live, 0) << "engine pool blocks left over";
        DeviceRootTest::TearDown();
    }

    // Writes bytes below the root; returns the device path ("\SDMMC\a\b" for "SDMMC/a/b").
    std::string WriteDevice(const std::string& relative, const std::string& bytes) const
    {
        EXPECT_TRUE(cvnMapTesting::CHostFileWriter::Write(bytes, Host(relative)));
        return Device(relative);
    }
    static std::string Device(std::string relative)
    {
        std::replace(relative.begin(), relative.end(), '/', '\\');
        return "\\" + relative;
    }
    // Writes and mounts a container; the container's path is its name in virtual paths.
    std::string MountContainer(const std::string& relative, const cvnMapTesting::ContainerImage& image)
    {
        EXPECT_TRUE(cvnMapTesting::CContainerImageWriter::Write(image, Host(relative)));
        const std::string path = Device(relative);
        EXPECT_GE(EngMountContainer(path.c_str(), nullptr), 0);
        return path;
    }
    static std::string Virtual(const std::string& container, const std::string& file)
    {
        return "\\\\.\\" + container + "|" + file;
    }
    static bool FileErrorReported()
    {
        return std::count(ReportedErrors().begin(), ReportedErrors().end(), kEngErrorFile) > 0;
    }

    EngFileCallbacks table_{};
};

}  // namespace cvnConfigTesting
