#include "CEngLogProvider.h"
#include "testing/cvnHostThreadState.h"
#include "CEngTimeProvider.h"
#include "EngHooks.h"
#include "EngLocks.h"
#include "EngMemory.h"
#include "EngServices.h"

#include "cvnHost.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<int, int>> g_reported;
std::vector<std::string> g_printed;
std::vector<std::pair<uintptr_t, uintptr_t>> g_memoryReports;

int Report(int code, int reserved)
{
    g_reported.emplace_back(code, reserved);
    return 100 + code;
}

void Print(const char* text)
{
    g_printed.emplace_back(text);
}

void MemoryReport(uintptr_t a, uintptr_t b)
{
    g_memoryReports.emplace_back(a, b);
}

// A fresh device root per test: the log file must not be shared with other runs.
class EngHooks : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        g_reported.clear();
        g_printed.clear();
        g_memoryReports.clear();
    }
    void TearDown() override
    {
        EngSetErrorCallback(nullptr);
        EngClearLogCallbacks();
        EngClearTimeCallbacks();
        DeviceRootTest::TearDown();
    }
};

TEST_F(EngHooks, ErrorCodesReachTheCallbackOrComeBackUnchanged)
{
    const int codes[] = {kEngErrorNoMemory, kEngErrorDecompress, kEngErrorBlockData, kEngErrorFile, kEngErrorRouteSetup};
    for (int code : codes) {
        EXPECT_EQ(EngReportError(code), code);
    }
    EngSetErrorCallback(&Report);
    for (int code : codes) {
        EXPECT_EQ(EngReportError(code), 100 + code);
    }
    EXPECT_EQ(g_reported, (std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
}

TEST_F(EngHooks, PrintingNeedsTheCallbackAndCutsFormattedLines)
{
    EXPECT_EQ(EngLogPrint("dropped"), 0);
    EXPECT_EQ(EngLogPrintf("%s", "dropped"), 0);
    EXPECT_EQ(EngReportMemory(1, 2), 0);

    EngLogCallbacks callbacks{&Print, &MemoryReport};
    EngSetLogCallbacks(&callbacks);
    EXPECT_EQ(EngLogPrint("plain"), 1);
    EXPECT_EQ(EngLogPrintf("n=%d", 42), 1);
    const std::string longLine(600, 'x');
    EXPECT_EQ(EngLogPrintf("%s", longLine.c_str()), 1);
    EXPECT_EQ(EngReportMemory(7, 8), 1);
    ASSERT_EQ(g_printed.size(), 4u);
    EXPECT_EQ(g_printed[0], "plain");
    EXPECT_EQ(g_printed[1], "n=42");
    EXPECT_EQ(g_printed[2], longLine.substr(0, 511));
    EXPECT_EQ(g_printed[3], "cur_alloc: " + std::to_string(EngPoolGetUsed()) + "\r\n");
    EXPECT_EQ(g_memoryReports, (std::vector<std::pair<uintptr_t, uintptr_t>>{{7, 8}}));

    // Without a memory-report callback nothing is reported or printed.
    EngLogCallbacks printOnly{&Print, nullptr};
    EngSetLogCallbacks(&printOnly);
    EXPECT_EQ(EngReportMemory(1, 2), 0);
    EXPECT_EQ(g_printed.size(), 4u);
}

TEST_F(EngHooks, TimeAnswersNeutrallyUntilTheProviderIsInstalled)
{
    EXPECT_EQ(EngTimeNow(0), -1);
    EXPECT_EQ(EngTimeElapsed(0, 1000), 0.0);
    EXPECT_EQ(EngTimeToSeconds(1500), 0.0);

    CEngTimeProvider provider;
    EngTimeCallbacks callbacks{};
    ASSERT_EQ(provider.GetCallbacks(&callbacks), 1);
    EngSetTimeCallbacks(&callbacks);
    EXPECT_GE(EngTimeNow(0), 0);
    EXPECT_DOUBLE_EQ(EngTimeToSeconds(1500), 1.5);
    EXPECT_DOUBLE_EQ(EngTimeElapsed(1000, 3500), 2.5);
    EXPECT_DOUBLE_EQ(EngTimeElapsed(0xFFFFFF00u, 0x00000100u), 0.512);   // across the counter's wrap

    EngClearTimeCallbacks();
    EXPECT_EQ(EngTimeNow(0), -1);
}

TEST_F(EngHooks, LockCreationKeepsTheServicesProviderUntilTheServicesGo)
{
    IEngLock* first = EngCreateLock();
    ASSERT_NE(first, nullptr);
    first->Enter();
    first->Enter();   // re-entrant
    first->Leave();
    first->Leave();
    delete first;

    CEngineServices* services = EngGetServices();
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(EngGetServices(), services);
    EXPECT_EQ(services->SyncProvider()->SupportsThreads(), 1);
    EngFreeServices();
    // The kept provider died with the services: the next lock comes from new ones.
    IEngLock* second = EngCreateLock();
    ASSERT_NE(second, nullptr);
    delete second;
    EXPECT_NE(EngGetServices(), nullptr);
    EXPECT_EQ(EngCreateRWLock(), nullptr);   // no reader/writer provider kept
    EngFreeServices();
}

TEST_F(EngHooks, DatabasePortUsesOneRegistryLock)
{
    EXPECT_EQ(EngDbLockAcquire(0), 0);   // not active: at once, number unchanged
    EXPECT_EQ(EngDbLockRelease(0), 0);
    EXPECT_EQ(EngDbLocksActive(), 0);
    ASSERT_EQ(EngDbLocksInit(), 1);
    EXPECT_EQ(EngDbLocksInit(), 1);
    EXPECT_EQ(EngDbLocksActive(), 1);
    EXPECT_EQ(EngLockCreate(), 1);   // the port took slot 0, and only that

    EngDbLockAcquire(0);
    std::atomic<bool> entered{false};
    std::atomic<pid_t> otherId{0};
    std::thread other([&] {
        otherId = cvnHostTesting::CurrentThreadId();
        EngDbLockAcquire(0);
        entered = true;
        EngDbLockRelease(0);
    });
    while (otherId.load() == 0)
        std::this_thread::yield();
    EXPECT_TRUE(cvnHostTesting::EventuallyBlocked(otherId.load()));
    EXPECT_FALSE(entered);
    EngDbLockRelease(0);
    other.join();
    EXPECT_TRUE(entered);

    EngDbLocksDone();
    EXPECT_EQ(EngDbLocksActive(), 0);
    EXPECT_EQ(EngLockCreate(), 0);
    EngLocksDestroyAll();
    EngFreeServices();
}

TEST_F(EngHooks, LogProviderAppendsEachLineToTheEngineLogFile)
{
    const std::filesystem::path root = root_;
    std::filesystem::create_directories(root / "SDMMC");
    std::vector<std::u16string> debugLines;
    cvnHost::SetDebugSink([&debugLines](std::u16string_view text) { debugLines.emplace_back(text); });

    CEngLogProvider provider;
    EngLogCallbacks callbacks{};
    ASSERT_EQ(provider.GetCallbacks(&callbacks), 1);
    EngSetLogCallbacks(&callbacks);
    EXPECT_EQ(EngLogPrint("first line\r\n"), 1);
    EXPECT_EQ(EngLogPrintf("second %d\r\n", 2), 1);

    std::ifstream file(root / "SDMMC" / "ZantroLog.txt", std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    EXPECT_EQ(content.str(), "first line\r\nsecond 2\r\n");
    ASSERT_EQ(debugLines.size(), 2u);
    EXPECT_EQ(debugLines[0], u"first line\r\n");

    // Without the folder the line still reaches the debug output.
    std::filesystem::remove_all(root / "SDMMC");
    cvnHost::FlushPathCache();
    EXPECT_EQ(EngLogPrint("only debug"), 1);
    EXPECT_EQ(debugLines.size(), 3u);
    cvnHost::SetDebugSink(nullptr);
}

}  // namespace
