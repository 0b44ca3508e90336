// The alarm notifier as the device starts it: each start posts one alarm message to every
// window, and it ends with 0 whether or not any window is there to hear it.
#include "cvnHost.h"
#include "cvnHostPrograms.h"
#include "cvnHostWindows.h"
#include "testing/cvnHostPeerProcess.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

class WakeAlertTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        std::filesystem::create_directories(Host("HDD/APP"));
        std::filesystem::copy_file(CVN_WAKE_ALERT, Host("HDD/APP/WakeAlert"));
    }
    static int StartAndWait()
    {
        std::shared_ptr<cvnHost::Program> program = cvnHost::StartProgram(u"\\HDD\\APP\\WakeAlert.exe", u"");
        if (!program || !program->Wait(60000))
            return -100;
        return program->ExitCode();
    }
};

TEST_F(WakeAlertTest, EachStartPostsTheAlarmToEveryWindow)
{
    struct Seen {
        cvnHost::WParam wParam;
        cvnHost::LParam lParam;
    };
    const uint32_t alarm = cvnHost::RegisterWindowMessage(u"CVN_MSG_ALARM_CLOCK_ALERTED");
    std::vector<Seen> seen[2];
    std::unique_ptr<cvnHost::Window> windows[2];
    for (int i = 0; i < 2; ++i) {
        windows[i] = cvnHost::Window::Create(i == 0 ? u"KESTRA2_APPLICATION" : u"ANOTHER_WINDOW",
                                             [&, i](cvnHost::WindowHandle, uint32_t message, cvnHost::WParam w,
                                                    cvnHost::LParam l) -> cvnHost::LResult {
                                                 if (message == alarm)
                                                     seen[i].push_back({w, l});
                                                 return 0;
                                             });
        ASSERT_NE(windows[i], nullptr);
    }
    ASSERT_EQ(StartAndWait(), 0);
    ASSERT_EQ(StartAndWait(), 0);
    ASSERT_TRUE(cvnHostTesting::Eventually([&] {
        for (auto& window : windows)
            window->Dispatch();
        return seen[0].size() >= 2 && seen[1].size() >= 2;
    }));
    for (const auto& list : seen) {
        ASSERT_EQ(list.size(), 2u);
        for (const Seen& s : list) {
            EXPECT_EQ(s.wParam, 12u);
            EXPECT_EQ(s.lParam, 30);
        }
    }
}

TEST_F(WakeAlertTest, WithoutAnyWindowItStillEndsWithZero)
{
    EXPECT_EQ(StartAndWait(), 0);
}

}  // namespace
