// A device root with the engine's file provider installed as the streams' hooks, the engine
// errors recorded, and the virtual file system and the services torn down after each test.
#pragma once

#include "CContainerImageWriter.h"
#include "CFileProvider.h"
#include "CVFileSystem.h"
#include "EngFileStream.h"
#include "EngHooks.h"
#include "EngServices.h"

#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cvnFilesTesting {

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

class FilesTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        ReportedErrors().clear();
        EngSetErrorCallback(&RecordError);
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

    // Writes a container below the root; returns its device path ("\SDMMC\maps\<name>").
    std::string WriteContainer(const std::string& name, const cvnMapTesting::ContainerImage& image) const
    {
        EXPECT_TRUE(cvnMapTesting::CContainerImageWriter::Write(image, Host("SDMMC/maps/" + name)));
        return "\\SDMMC\\maps\\" + name;
    }
    static std::string Virtual(const std::string& container, const std::string& file)
    {
        return "\\\\.\\" + container + "|" + file;
    }

    EngFileCallbacks table_{};
};

}  // namespace cvnFilesTesting
