// A device root with the error log open and the debug sink recorded: for tests of what
// records and items report through the log.
#pragma once

#include <filesystem>
#include <string>

#include "bvErrorLog.h"
#include "cvnHost.h"
#include "cvnTestJournal.h"
#include "testing/cvnHostTestRoot.h"

namespace bustest {

// The texts the serial-object defaults report.
inline const std::string kNoSerialize = "Using Serialize method on derived object that has not implemented it";
inline const std::string kNoDeSerialize = "Using DeSerialize method on derived object that has not implemented it";

class ErrorLogTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        std::filesystem::create_directories(Host("Log"));
        bvErrorLog_ResetForTest();
        ASSERT_EQ(bvErrorLog_Init("\\Log\\", 0), 0);
        cvnHost::SetDebugSink([this](std::u16string_view line) { m_log.Add(cvnHost::ToUtf8(line)); });
    }
    void TearDown() override
    {
        cvnHost::SetDebugSink(nullptr);
        bvErrorLog_ResetForTest();
        DeviceRootTest::TearDown();
    }

    cvntest::Journal m_log;
};

}  // namespace bustest
