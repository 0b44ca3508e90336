// The system-health link against a health server window in a peer program, and its fallback
// to the kernel watchdog interface.
#include "cvnWatchDog.h"

#include "cvnHost.h"
#include "cvnHostWindows.h"
#include "testing/cvnHostWindowTesting.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace cvnHost;

struct KernelRequest {
    uint32_t controlCode;
    uint32_t operation;
    cvnWatchDogKernelArgs args;
    std::u16string name;  // create only
};

std::vector<KernelRequest> g_requests;
uintptr_t g_kernelAnswer = 0;

uintptr_t RecordingKernel(uint32_t controlCode, uint32_t operation, const cvnWatchDogKernelArgs& args)
{
    KernelRequest request {controlCode, operation, args, {}};
    if (operation == CVN_WATCHDOG_CREATE)
        request.name = reinterpret_cast<const char16_t*>(args.first);
    g_requests.push_back(request);
    return g_kernelAnswer;
}

std::string Line(uint32_t message, uint64_t wParam, int64_t lParam)
{
    return std::to_string(message) + " " + std::to_string(wParam) + " " + std::to_string(lParam);
}

class WatchDog : public cvnHostTesting::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        cvnWatchDogResetForTest();
        g_requests.clear();
        g_kernelAnswer = 0;
        cvnSetWatchDogKernelCall(RecordingKernel);
    }
    void TearDown() override
    {
        cvnWatchDogResetForTest();
        WindowTest::TearDown();
    }

    std::unique_ptr<cvnHostTesting::PeerProcess> StartServer(const std::string& log, long long copyAnswer,
                                                             long long answer)
    {
        auto server = StartPeerWindow("VIGILO", log, copyAnswer, answer);
        EXPECT_NE(AwaitWindow(u"VIGILO"), 0u);
        return server;
    }
    bool LogReaches(const std::string& log, std::size_t count) const
    {
        return cvnHostTesting::Eventually([&] { return LogLines(log).size() >= count; });
    }

    const uint32_t create_ = RegisterWindowMessage(u"CreateWatchDogTimer_msg");
    const uint32_t start_ = RegisterWindowMessage(u"StartWatchDogTimer_msg");
    const uint32_t refresh_ = RegisterWindowMessage(u"RefreshWatchDogTimer");
    const uint32_t stop_ = RegisterWindowMessage(u"StopWatchDogTimer_msg");
};

TEST_F(WatchDog, CreateSendsTheDescriptionThenTheCreateMessageAndTheServerHandlesTheRest)
{
    auto app = Window::Create(ToUtf16("App" + std::to_string(::getpid())),
                              [](WindowHandle, uint32_t, WParam, LParam) { return LResult{0}; });
    ASSERT_NE(app, nullptr);
    auto server = StartServer("vigilo.log", 1, 0x5151);

    EXPECT_EQ(cvnCreateWatchDog(u"UI_WatchDog", 120000, 0, 2, 0, 0), 0x5151u);
    ASSERT_TRUE(LogReaches("vigilo.log", 2));
    // 2 x (11 + 13) bytes: period, wait, action, parameter, flags, the name and its zero, four
    // reserved bytes; sent with this program's window.
    const std::string description =
        "c0d40100" "00000000" "02000000" "00000000" "00000000"
        "55004900" "5f005700" "61007400" "63006800" "44006f00" "67000000" "00000000";
    std::vector<std::string> expected = {
        "copy " + std::to_string(app->Handle()) + " 0 48 " + description,
        Line(create_, 0, 0),
    };
    EXPECT_EQ(LogLines("vigilo.log"), expected);

    EXPECT_EQ(cvnStartWatchDog(0x5151, 7), 1);
    EXPECT_EQ(cvnRefreshWatchDog(0x5151, 0), 1);
    EXPECT_EQ(cvnStopWatchDog(0x5151, 0), 1);
    expected.push_back(Line(start_, 0x5151, 7));
    expected.push_back(Line(refresh_, 0x5151, 0));
    expected.push_back(Line(stop_, 0x5151, 0));
    ASSERT_TRUE(LogReaches("vigilo.log", 5));
    EXPECT_EQ(LogLines("vigilo.log"), expected);
    EXPECT_TRUE(g_requests.empty());
}

TEST_F(WatchDog, WithoutTheServerEveryOperationGoesToTheKernelInterface)
{
    g_kernelAnswer = 0x77;
    EXPECT_EQ(cvnCreateWatchDog(u"UI_WatchDog", 120000, 5, 2, 9, 1), 0x77u);
    ASSERT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_requests[0].controlCode, CVN_WATCHDOG_CONTROL_CODE);
    EXPECT_EQ(g_requests[0].operation, CVN_WATCHDOG_CREATE);
    EXPECT_EQ(g_requests[0].name, u"UI_WatchDog");
    EXPECT_EQ(g_requests[0].args.period, 120000u);
    EXPECT_EQ(g_requests[0].args.wait, 5u);
    EXPECT_EQ(g_requests[0].args.defaultAction, 2u);
    EXPECT_EQ(g_requests[0].args.parameter, 9u);
    EXPECT_EQ(g_requests[0].args.flags, 1u);

    struct Case {
        int (*operation)(uintptr_t, uint32_t);
        uint32_t number;
    };
    const Case cases[] = {
        {cvnStartWatchDog, CVN_WATCHDOG_START},
        {cvnRefreshWatchDog, CVN_WATCHDOG_REFRESH},
        {cvnStopWatchDog, CVN_WATCHDOG_STOP},
    };
    g_kernelAnswer = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        g_requests.clear();
        EXPECT_EQ(c.operation(0x77, 3), 9);
        ASSERT_EQ(g_requests.size(), 1u);
        EXPECT_EQ(g_requests[0].operation, c.number);
        EXPECT_EQ(g_requests[0].args.first, 0x77u);
        EXPECT_EQ(g_requests[0].args.period + g_requests[0].args.wait + g_requests[0].args.defaultAction +
                      g_requests[0].args.parameter,
                  0u);
        EXPECT_EQ(g_requests[0].args.flags, 3u);
    }

    // The host's own interface only says what it would have asked, and does nothing.
    cvnSetWatchDogKernelCall(nullptr);
    std::vector<std::string> lines;
    std::mutex mutex;
    SetDebugSink([&](std::u16string_view line) {
        std::lock_guard lock(mutex);
        lines.push_back(ToUtf8(line));
    });
    EXPECT_EQ(cvnCreateWatchDog(u"UI_WatchDog", 120000, 0, 2, 0, 0), 0u);
    EXPECT_EQ(LastError(), kErrorNotSupported);
    EXPECT_EQ(cvnRefreshWatchDog(0x77, 0), 0);
    SetDebugSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("create \"UI_WatchDog\" period 120000"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("refresh watchdog 119"), std::string::npos) << lines[1];
}

TEST_F(WatchDog, AServerThatRefusesSendsTheCallerToTheKernelInterface)
{
    auto server = StartServer("refusing.log", 0, 0);
    g_kernelAnswer = 0x66;
    EXPECT_EQ(cvnCreateWatchDog(u"W", 1000, 0, 2, 0, 0), 0x66u);
    EXPECT_EQ(cvnRefreshWatchDog(0x66, 0), 0x66);
    ASSERT_EQ(g_requests.size(), 2u);
    EXPECT_EQ(g_requests[0].operation, CVN_WATCHDOG_CREATE);
    EXPECT_EQ(g_requests[1].operation, CVN_WATCHDOG_REFRESH);
    EXPECT_EQ(g_requests[1].args.first, 0x66u);
    // Once for the create (nothing cached yet); twice for the refresh (cached, then looked up again).
    ASSERT_TRUE(LogReaches("refusing.log", 3));
    const auto lines = LogLines("refusing.log");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("copy 0 0 28 ", 0), 0u) << lines[0];  // no window of ours to send with
    EXPECT_EQ(lines[1], Line(refresh_, 0x66, 0));
    EXPECT_EQ(lines[2], Line(refresh_, 0x66, 0));
}

TEST_F(WatchDog, ARecreatedServerWindowIsFoundAgain)
{
    auto first = StartServer("first.log", 1, 1);
    EXPECT_EQ(cvnRefreshWatchDog(5, 0), 1);
    first->Kill();

    // The cached window is gone: the refresh finds the new one by its class.
    auto second = StartServer("second.log", 1, 1);
    EXPECT_EQ(cvnRefreshWatchDog(5, 2), 1);
    ASSERT_TRUE(LogReaches("second.log", 1));
    EXPECT_EQ(LogLines("second.log"), std::vector<std::string>{Line(refresh_, 5, 2)});
    EXPECT_EQ(LogLines("first.log"), std::vector<std::string>{Line(refresh_, 5, 0)});
    EXPECT_TRUE(g_requests.empty());

    // And with none left, the kernel interface gets the identifier.
    second->Kill();
    g_kernelAnswer = 4;
    EXPECT_EQ(cvnRefreshWatchDog(5, 0), 4);
    ASSERT_EQ(g_requests.size(), 1u);
    EXPECT_EQ(g_requests[0].args.first, 5u);
}

}  // namespace
