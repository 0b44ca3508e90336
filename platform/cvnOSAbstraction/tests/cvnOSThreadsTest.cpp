// Threads: the start gate, joining, and stopping without ever killing a running thread.
#include "cvnOSAbstraction.h"

#include "cvnHost.h"
#include "testing/cvnHostThreadState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Work {
    std::atomic<int> runs{0};
    cvnHANDLE release = nullptr;  // when set, the thread waits for this event
};

uint32_t Body(void* argument)
{
    auto* work = static_cast<Work*>(argument);
    ++work->runs;
    if (work->release)
        cvnOS_WaitForObject(work->release, CVN_INFINITE);
    return 7;
}

// Collects the debug output lines for the duration of a test.
class DebugLines {
public:
    DebugLines()
    {
        cvnHost::SetDebugSink([this](std::u16string_view line) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
        });
    }
    ~DebugLines() { cvnHost::SetDebugSink(nullptr); }
    size_t Count()
    {
        std::lock_guard lock(mutex_);
        return lines_.size();
    }

private:
    std::mutex mutex_;
    std::vector<std::u16string> lines_;
};

TEST(cvnOSThreads, SuspendedThreadRunsNothingUntilResumed)
{
    Work work;
    cvnHANDLE thread = cvnOS_CreateThread(0, Body, &work, 5, 0);
    ASSERT_NE(thread, nullptr);
    // Every other thread asleep: a suspended thread that ran anyway would have shown by now.
    ASSERT_TRUE(cvnHostTesting::EventuallyOthersBlocked());
    EXPECT_EQ(cvnOS_WaitForObject(thread, 0), CVN_WAIT_TIMEOUT);
    EXPECT_EQ(work.runs, 0);
    EXPECT_EQ(cvnOS_ResumeThread(thread), 1);
    EXPECT_EQ(cvnOS_JoinThread(thread, 10000), 0u);
    EXPECT_EQ(work.runs, 1);
    // An ended thread joins at once, even with a time-out too short for a poll.
    EXPECT_EQ(cvnOS_JoinThread(thread, 0), 0u);
    EXPECT_EQ(cvnOS_WaitForObject(thread, 0), CVN_WAIT_OBJECT_0);
    EXPECT_EQ(cvnOS_CloseThread(thread), 1);
    EXPECT_EQ(cvnOS_CloseThread(thread), 0);
}

TEST(cvnOSThreads, StartNowWithStackSizesAndPriorities)
{
    struct Case {
        uint32_t stack;
        int priority;
        bool created;
    };
    const Case cases[] = {{0, 3, true}, {16 * 1024, 0, true}, {4 * 1024 * 1024, 7, true}, {0, -1, false}, {0, 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stack " << c.stack << " priority " << c.priority);
        Work work;
        cvnHANDLE thread = cvnOS_CreateThread(c.stack, Body, &work, c.priority, 1);
        EXPECT_EQ(thread != nullptr, c.created);
        if (thread) {
            EXPECT_EQ(cvnOS_JoinThread(thread, 10000), 0u);
            EXPECT_EQ(work.runs, 1);
            EXPECT_EQ(cvnOS_CloseThread(thread), 1);
        }
    }
    EXPECT_EQ(cvnOS_CreateThread(0, nullptr, nullptr, 3, 1), nullptr);
}

TEST(cvnOSThreads, KillStopsOnlyAThreadAtItsGate)
{
    DebugLines debug;
    Work gated;
    cvnHANDLE waiting = cvnOS_CreateThread(0, Body, &gated, 3, 0);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(cvnOS_KillThread(waiting), 1);
    EXPECT_EQ(cvnOS_ResumeThread(waiting), 0);
    EXPECT_EQ(cvnOS_WaitForObject(waiting, 10000), CVN_WAIT_OBJECT_0);
    EXPECT_EQ(gated.runs, 0);
    EXPECT_EQ(cvnOS_CloseThread(waiting), 1);
    EXPECT_EQ(debug.Count(), 0u);

    Work running;
    running.release = cvnOS_CreateEvent(10, 1, 0, 1);
    cvnHANDLE busy = cvnOS_CreateThread(0, Body, &running, 3, 1);
    ASSERT_NE(busy, nullptr);
    while (running.runs == 0)
        std::this_thread::sleep_for(1ms);
    EXPECT_EQ(cvnOS_KillThread(busy), 0);
    EXPECT_EQ(debug.Count(), 1u);
    EXPECT_EQ(cvnOS_WaitForObject(busy, 0), CVN_WAIT_TIMEOUT);
    EXPECT_EQ(cvnOS_SetEvent(running.release), 1);
    EXPECT_EQ(cvnOS_JoinThread(busy, 10000), 0u);
    EXPECT_EQ(cvnOS_KillThread(busy), 1);  // it has ended
    EXPECT_EQ(cvnOS_CloseThread(busy), 1);
    EXPECT_EQ(cvnOS_CloseEvent(running.release), 1);
}

TEST(cvnOSThreads, TimedOutJoinLeavesTheThreadRunning)
{
    DebugLines debug;
    Work work;
    work.release = cvnOS_CreateEvent(10, 2, 0, 1);
    cvnHANDLE thread = cvnOS_CreateThread(0, Body, &work, 3, 1);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(cvnOS_JoinThread(thread, 20), CVN_WAIT_TIMEOUT);
    EXPECT_EQ(debug.Count(), 1u);
    EXPECT_EQ(cvnOS_SetEvent(work.release), 1);
    EXPECT_EQ(cvnOS_JoinThread(thread, 10000), 0u);
    EXPECT_EQ(work.runs, 1);
    EXPECT_EQ(cvnOS_CloseThread(thread), 1);

    // A thread that never started cannot end in time: it is stopped at its gate instead.
    Work gated;
    cvnHANDLE waiting = cvnOS_CreateThread(0, Body, &gated, 3, 0);
    EXPECT_EQ(cvnOS_JoinThread(waiting, 0), CVN_WAIT_TIMEOUT);
    EXPECT_EQ(cvnOS_ResumeThread(waiting), 0);
    EXPECT_EQ(cvnOS_CloseThread(waiting), 1);
    EXPECT_EQ(gated.runs, 0);
    EXPECT_EQ(debug.Count(), 1u);
    EXPECT_EQ(cvnOS_CloseEvent(work.release), 1);
}

struct Closing {
    cvnHANDLE release = nullptr;
    std::atomic<bool> done{false};
};

uint32_t WaitThenFinish(void* argument)
{
    auto* closing = static_cast<Closing*>(argument);
    cvnOS_WaitForObject(closing->release, CVN_INFINITE);
    closing->done = true;
    return 0;
}

TEST(cvnOSThreads, HandleClosesWhileTheThreadRuns)
{
    static Closing closing;  // outlives the thread, which is never joined here
    closing.release = cvnOS_CreateEvent(10, 3, 0, 1);
    cvnHANDLE thread = cvnOS_CreateThread(0, WaitThenFinish, &closing, 3, 1);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(cvnOS_CloseThread(thread), 1);
    EXPECT_EQ(cvnOS_ResumeThread(thread), 0);
    EXPECT_EQ(cvnOS_SetEvent(closing.release), 1);
    for (int i = 0; i < 10000 && !closing.done; ++i)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(closing.done);
    EXPECT_EQ(cvnOS_CloseEvent(closing.release), 1);
}

}  // namespace
