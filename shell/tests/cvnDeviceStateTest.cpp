// The simulated device for a person: the state file at the device root, the tool that changes
// it and the running program that follows it.
#include "cvnKestraHW.h"

#include "cvnHostDeviceState.h"
#include "cvnHostHardware.h"
#include "testing/cvnHostPeerProcess.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using cvnHostTesting::Eventually;

TEST(DeviceStateFileText, ReadsWhatItWritesAndSkipsWhatItCannotUse)
{
    // One folder per process: two runs of the program side by side share the temporary folder.
    const std::string root =
        std::filesystem::temp_directory_path() / ("cvnDeviceStateText." + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    cvnHost::DeviceStateFile state;
    state.battery = 37;
    state.ac = true;
    state.suspended = true;
    ASSERT_TRUE(cvnHost::WriteDeviceStateFile(root, state));
    const std::optional<cvnHost::DeviceStateFile> read = cvnHost::ReadDeviceStateFile(root);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->battery, 37);
    EXPECT_TRUE(read->ac);
    EXPECT_FALSE(read->usb);
    EXPECT_TRUE(read->suspended);

    std::ofstream(root + "/" + cvnHost::kDeviceStateFile, std::ios::binary)
        << "battery 101\nac maybe\nnoise\r\nusb plugged\r\nbattery -3\nbattery 12x\n";
    const std::optional<cvnHost::DeviceStateFile> odd = cvnHost::ReadDeviceStateFile(root);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->battery, 80);
    EXPECT_FALSE(odd->ac);
    EXPECT_TRUE(odd->usb);
    std::filesystem::remove_all(root);
    EXPECT_FALSE(cvnHost::ReadDeviceStateFile(root));
}

class DeviceStateTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        cvnHost::ResetSimulatedDevice();
        cvnHost::ClearDeviceRequests();
        ::setenv(cvnHost::kDeviceRootVariable, root_.c_str(), 1);
    }
    void TearDown() override
    {
        cvnHost::CloseDeviceStateFile();
        cvnHost::UnlinkUserInput();
        ::unsetenv(cvnHost::kDeviceRootVariable);
        cvnHost::ResetSimulatedDevice();
        DeviceRootTest::TearDown();
    }

    static int Tool(std::vector<std::string> args)
    {
        cvnHostTesting::PeerProcess tool(CVN_DEVICE_TOOL, std::move(args));
        return tool.Wait();
    }
};

TEST_F(DeviceStateTest, ToolChangesWhatTheProgramSees)
{
    ASSERT_TRUE(cvnHost::OpenDeviceStateFile());
    EXPECT_EQ(ReadHost(cvnHost::kDeviceStateFile), "battery 80\nac off\nusb unplugged\nsuspended no\nf3 released\n");
    std::shared_ptr<cvnHost::PowerQueue> queue = cvnHost::PowerQueue::Open(cvnHost::kPowerNotifyPowerInfo, 10, 256);
    ASSERT_TRUE(queue);

    EXPECT_EQ(Tool({"battery", "40"}), 0);
    EXPECT_TRUE(Eventually([] { return cvnHost::GetPowerStatus()->batteryLifePercent == 40; }));
    uint8_t message[256];
    EXPECT_TRUE(Eventually([&] { return queue->Read(message, sizeof message).has_value(); }));

    EXPECT_EQ(Tool({"ac", "on"}), 0);
    EXPECT_TRUE(Eventually([] { return cvnHost::GetPowerStatus()->acLineStatus == cvnHost::kAcLineOnline; }));
    EXPECT_EQ(Tool({"ac", "off"}), 0);
    EXPECT_EQ(Tool({"usb", "plug"}), 0);
    // USB power is external power, and a host is linked.
    EXPECT_TRUE(Eventually([] {
        int state = 0;
        return cvnHW_GetUsbHostState(&state) == 1 && state == 1;
    }));
    EXPECT_EQ(Tool({"usb", "unplug"}), 0);
    EXPECT_TRUE(Eventually([] { return cvnHost::GetPowerStatus()->acLineStatus == cvnHost::kAcLineOffline; }));

    // F3 held down is the key state the program reads, until it is released.
    EXPECT_EQ(Tool({"key", "F3", "hold"}), 0);
    EXPECT_TRUE(Eventually([] { return cvnHost::KeyHeld(0x72); }));
    EXPECT_EQ(Tool({"key", "F3", "release"}), 0);
    EXPECT_TRUE(Eventually([] { return !cvnHost::KeyHeld(0x72); }));

    for (const std::vector<std::string>& wrong :
         {std::vector<std::string>{"battery", "101"}, {"battery", "x"}, {"ac", "maybe"}, {"key", "F9"},
          {"key", "F4", "hold"}, {"key", "F3", "press"}, {"fly"}})
        EXPECT_EQ(Tool(wrong), 2) << wrong[0];
    EXPECT_EQ(Tool({"status"}), 0);
}

TEST_F(DeviceStateTest, SdCardComesAndGoesWithItsFiles)
{
    EXPECT_EQ(Tool({"sd", "insert"}), 0);
    ASSERT_TRUE(ExistsHost("SDMMC"));
    WriteHost("SDMMC/Tracks/a.gpx", "track");
    EXPECT_EQ(Tool({"sd", "remove"}), 0);
    EXPECT_FALSE(ExistsHost("SDMMC"));
    EXPECT_EQ(Tool({"sd", "insert"}), 0);
    EXPECT_EQ(ReadHost("SDMMC/Tracks/a.gpx"), "track");
}

TEST_F(DeviceStateTest, SuspendedDeviceSleepsUntilTheButton)
{
    ASSERT_TRUE(cvnHost::OpenDeviceStateFile());
    std::shared_ptr<cvnHost::PowerQueue> queue = cvnHost::PowerQueue::Open(cvnHost::kPowerNotifyResume, 10, 256);
    ASSERT_TRUE(queue);
    std::atomic<bool> resumed{false};
    std::thread suspend([&] {
        cvnHW_ForceSuspend();
        resumed = true;
    });
    EXPECT_TRUE(Eventually([&] {
        const std::optional<cvnHost::DeviceStateFile> state = cvnHost::ReadDeviceStateFile(root_);
        return state && state->suspended;
    }));
    EXPECT_FALSE(resumed.load());
    EXPECT_EQ(Tool({"button"}), 0);
    suspend.join();
    EXPECT_TRUE(resumed.load());
    uint8_t message[256];
    const std::optional<std::size_t> size = queue->Read(message, sizeof message);
    ASSERT_TRUE(size);
    EXPECT_EQ(message[0], cvnHost::kPowerNotifyResume);
    // Awake, the button goes to the shell's window, and there is none here.
    EXPECT_EQ(Tool({"button"}), 1);
}

TEST_F(DeviceStateTest, QuietSecondsMakeTheUserInactiveAndInputActive)
{
    cvnHost::Ref<cvnHost::Event> active = cvnHost::OpenUserActivityEvent(cvnHost::kUserActivityActiveEvent);
    cvnHost::Ref<cvnHost::Event> inactive = cvnHost::OpenUserActivityEvent(cvnHost::kUserActivityInactiveEvent);
    ASSERT_TRUE(active && inactive);
    EXPECT_FALSE(cvnHost::OpenUserActivityEvent(u"PowerManager/Other"));
    auto isSet = [](const cvnHost::Ref<cvnHost::Event>& event) {
        cvnHost::Waitable* const wait[] = {event.Get()};
        return cvnHost::WaitAny(wait, 0) == 0;
    };
    cvnHost::UnlinkUserInput();
    // No input reported yet: nothing to count from.
    cvnHost::CheckUserQuiet(0);
    EXPECT_TRUE(isSet(active));
    EXPECT_FALSE(cvnHost::MsSinceUserInput());

    cvnHost::ReportUserInput();
    cvnHost::CheckUserQuiet(60000);
    EXPECT_TRUE(isSet(active));
    EXPECT_FALSE(isSet(inactive));
    cvnHost::CheckUserQuiet(0);
    EXPECT_FALSE(isSet(active));
    EXPECT_TRUE(isSet(inactive));
    cvnHost::ReportUserInput();
    EXPECT_TRUE(isSet(active));
    EXPECT_FALSE(isSet(inactive));
    // Every program of the root reads the same record.
    EXPECT_TRUE(cvnHost::MsSinceUserInput());
    cvnHost::UnlinkUserInput();
    EXPECT_FALSE(cvnHost::MsSinceUserInput());
    cvnHost::UnlinkUserInput();
}

}  // namespace

namespace {

// In a child process, which the first request ends: its requests after a reset or power-off
// are recorded, and only the first prints its line and stops the program.
int EndingRequestsInAChild(const std::string& root, const std::vector<uint32_t>& states)
{
    const pid_t child = ::fork();
    if (child == 0) {
        static std::atomic<int> lines{0};
        ::signal(SIGTERM, SIG_IGN);  // the stop request is seen by its count below
        cvnHost::SetDebugSink([](std::u16string_view text) {
            if (text.find(u"(recorded)") != std::u16string_view::npos)
                ++lines;
        });
        ::setenv(cvnHost::kDeviceRootVariable, root.c_str(), 1);
        if (!cvnHost::OpenDeviceStateFile())
            ::_exit(100);
        cvnHost::ClearDeviceRequests();
        for (uint32_t state : states)
            cvnHost::RequestPowerState({state, cvnHost::kPowerForce});
        const int recorded = static_cast<int>(cvnHost::DeviceRequests().size());
        ::_exit(lines.load() * 10 + recorded);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST_F(DeviceStateTest, OnlyTheFirstEndingRequestPrintsItsLine)
{
    constexpr uint32_t kReset = cvnHost::kPowerStateReset;
    constexpr uint32_t kOff = 0x00020000;
    // lines × 10 + requests recorded
    EXPECT_EQ(EndingRequestsInAChild(root_, {kReset}), 11);
    EXPECT_EQ(EndingRequestsInAChild(root_, {kReset, kReset}), 12);
    EXPECT_EQ(EndingRequestsInAChild(root_, {kOff, kReset, kOff}), 13);
}
