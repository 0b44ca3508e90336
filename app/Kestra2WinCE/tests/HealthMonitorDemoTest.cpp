// The demo device's health monitor in a program of its own: the walk runs the whole application
// inside its test program, and what that leaves behind in the process is none of the monitor's.
#include "cvnHost.h"
#include "cvnHostInputHooks.h"
#include "cvnHostPrograms.h"
#include "cvnHostWindows.h"
#include "testing/cvnHostChildProcess.h"
#include "testing/cvnHostPeerProcess.h"
#include "testing/cvnHostTestRoot.h"

#include <signal.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class HealthMonitorDemoTest : public cvnHostTesting::DeviceRootTest {};

// The health monitor of the demo device, as the run command starts it: F3, F4, F3 from the
// device's keys ask for a report and a screen shot below \HDD\DumpFiles\, so do the report's
// taps; a stop request ends it as a close of its window does, with its reset log closed and the
// fault watch started; and the next start keeps the captures in the round-robin folder.
TEST_F(HealthMonitorDemoTest, TheHealthMonitorAnswersTheDeviceKeys)
{
    const int written = cvnHostTesting::RunToEnd(
        CVN_WRITE_DEMO_ROOT, {root_, LAYOUT_KESTRA, "--program", VIGILO_PROGRAM, "--program", FAULTWATCH_PROGRAM});
    ASSERT_EQ(written, 0);
    const std::string windows = cvnHost::WindowRuntimeFolder();
    std::shared_ptr<cvnHost::Program> vigilo = cvnHost::StartProgram(u"\\HDD\\APP\\System\\Vigilo", u"");
    ASSERT_TRUE(vigilo);
    ASSERT_TRUE(cvnHostTesting::Eventually([] { return cvnHost::FindWindow(u"VIGILO") != 0; }));
    // The monitor hooks the keys after its window is up: the first key goes once a hook hears it.
    ASSERT_TRUE(cvnHostTesting::Eventually([] {
        return cvnHost::NotifyInputHooks(cvnHost::kKeyboardHook, cvnHost::kKeyDownMessage, 0x72u) != 0;
    }));
    cvnHost::NotifyInputHooks(cvnHost::kKeyboardHook, cvnHost::kKeyUpMessage, 0x72u);
    for (const uint32_t key : {0x73u, 0x72u}) {  // as scripts/device.sh key F3, F4, F3
        cvnHost::NotifyInputHooks(cvnHost::kKeyboardHook, cvnHost::kKeyDownMessage, key);
        cvnHost::NotifyInputHooks(cvnHost::kKeyboardHook, cvnHost::kKeyUpMessage, key);
    }
    EXPECT_TRUE(cvnHostTesting::Eventually([&] {
        return ReadHost("HDD/DumpFiles/ScreenShot.bmp").size() == 230454u &&
               ReadHost("HDD/DumpFiles/VGReport.txt").find("Total Starts:") != std::string::npos;
    }));
    // The report's taps, as scripts/device.sh tap gives them: a second report, the first kept.
    for (const auto& [x, y] : {std::pair {10, 10}, {12, 9}, {240, 10}, {238, 12}, {10, 10}, {240, 10}})
        cvnHost::SimulateTap(x, y);
    EXPECT_TRUE(cvnHostTesting::Eventually([&] {
        return ReadHost("HDD/DumpFiles/VGReport0.txt").find("Total Starts:") != std::string::npos &&
               ReadHost("HDD/DumpFiles/VGReport.txt").find("Total Work Time:") != std::string::npos &&
               ReadHost("HDD/App/System/VGLog.txt").rfind("CreateSystemReport done.") !=
                   ReadHost("HDD/App/System/VGLog.txt").find("CreateSystemReport done.");
    }));
    ::kill(pid_t(vigilo->ProcessId()), SIGTERM);
    ASSERT_TRUE(vigilo->Wait(20000));
    EXPECT_EQ(vigilo->ExitCode(), 0);
    const std::string log = ReadHost("HDD/App/System/VGLog.txt");
    EXPECT_NE(log.find("CreateSystemReport done.\r\n"), std::string::npos);
    EXPECT_NE(log.find("DUMP_CREATOR started."), std::string::npos);
    EXPECT_NE(log.find("Vigilo exit.\r\n"), std::string::npos);
    EXPECT_EQ(ReadHost("HDD/App/System/ResetLog.bin").substr(12, 4), std::string(4, '\0'));  // closed
    // The next start moves the captures into the round-robin folder's first entry.
    vigilo = cvnHost::StartProgram(u"\\HDD\\APP\\System\\Vigilo", u"");
    ASSERT_TRUE(vigilo);
    EXPECT_TRUE(cvnHostTesting::Eventually([&] {
        return ReadHost("HDD/DumpFiles.RoundRobin/00000001/ScreenShot.bmp").size() == 230454u &&
               ExistsHost("HDD/DumpFiles.RoundRobin/00000001/VGReport0.txt") && !ExistsHost("HDD/DumpFiles/VGReport.txt");
    }));
    ::kill(pid_t(vigilo->ProcessId()), SIGTERM);
    ASSERT_TRUE(vigilo->Wait(20000));
    std::error_code ignored;
    std::filesystem::remove_all(windows, ignored);
}

}  // namespace
