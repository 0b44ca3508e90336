// The power-notification and user-activity monitors on the simulated device, with a clock
// the test steps.
#include "cvnCInactivityTimer.h"
#include "cvnCPowerNotificationMonitor.h"
#include "cvnCUserActivityMonitor.h"

#include "cvnHostHardware.h"
#include "testing/cvnCTestShellClock.h"
#include "testing/cvnHostPeerProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using cvnHostTesting::Eventually;

class RecordingSink : public BCPowerEvent {
public:
    void OnPowerStatusChanged(const cvnPowerStatus_t& status) override
    {
        Add("status " + std::to_string(status.powerSource) + " " + std::to_string(status.batteryLifePercent) + " " +
            std::to_string(status.batteryFlag));
    }
    void OnResume() override { Add("resume"); }
    void OnPowerSourceChanged(bool onBattery) override { Add(onBattery ? "battery" : "external"); }

    std::vector<std::string> Events()
    {
        std::lock_guard lock(m_mutex);
        return m_events;
    }
    std::size_t Count()
    {
        std::lock_guard lock(m_mutex);
        return m_events.size();
    }

private:
    void Add(std::string event)
    {
        std::lock_guard lock(m_mutex);
        m_events.push_back(std::move(event));
    }
    std::mutex m_mutex;
    std::vector<std::string> m_events;
};

class MonitorTest : public ::testing::Test {
protected:
    void SetUp() override { cvnHost::ResetSimulatedDevice(); }
    void TearDown() override { cvnHost::ResetSimulatedDevice(); }

    // Waits until the monitor's thread waits (again), after entered waits had begun.
    bool AwaitWaiting(uint64_t entered)
    {
        return Eventually([&] { return m_clock.Entered() > entered && m_clock.Blocked() == 1; });
    }
    // Steps the clock once the thread waits, and waits for it to wait again.
    bool Step(uint64_t ms)
    {
        const uint64_t entered = m_clock.Entered();
        m_clock.Advance(ms);
        return AwaitWaiting(entered);
    }

    cvnCTestShellClock m_clock;
};

cvnHost::PowerStatus Status(uint8_t ac, uint8_t percent, uint8_t flag = 1)
{
    cvnHost::PowerStatus status;
    status.acLineStatus = ac;
    status.batteryLifePercent = percent;
    status.batteryFlag = flag;
    return status;
}

cvnPowerInfo_t Info(uint8_t ac, uint8_t percent, uint8_t flag = 1)
{
    cvnPowerInfo_t info;
    info.acLineStatus = ac;
    info.batteryLifePercent = percent;
    info.batteryFlag = flag;
    return info;
}

TEST_F(MonitorTest, PowerMonitorReportsSourceThenStatusFirst)
{
    RecordingSink sink;
    cvnCPowerNotificationMonitor monitor(m_clock);
    EXPECT_EQ(monitor.Status().powerSource, 10);
    EXPECT_EQ(monitor.Status().batteryLifePercent, 255);
    ASSERT_TRUE(monitor.Start(&sink));
    EXPECT_EQ(sink.Events(), (std::vector<std::string>{"battery", "status 1 80 1"}));
    // Started once only.
    EXPECT_FALSE(monitor.Start(&sink));
}

TEST_F(MonitorTest, PowerReportsCompareWithTheCache)
{
    RecordingSink sink;
    cvnCPowerNotificationMonitor monitor(m_clock);
    ASSERT_TRUE(monitor.Start(&sink));
    const std::size_t first = sink.Count();
    const struct {
        cvnPowerInfo_t info;
        bool forced;
        std::vector<std::string> events;
    } cases[] = {
        {Info(cvnHost::kAcLineUnknown, 50), true, {}},  // unknown AC status: ignored even forced
        {Info(2, 50), false, {}},                       // backup power: ignored
        {Info(0, 80, 4), false, {}},                    // the flag alone changes nothing
        {Info(0, 80, 4), true, {"status 1 80 4"}},
        {Info(0, 70), false, {"status 1 70 1"}},        // the percent alone: status only
        {Info(1, 70), false, {"external", "status 0 70 1"}},
        {Info(0, 70), false, {"battery", "status 1 70 1"}},
    };
    std::size_t seen = first;
    for (const auto& c : cases) {
        monitor.ReportPowerInfo(c.info, c.forced);
        const std::vector<std::string> events = sink.Events();
        EXPECT_EQ(std::vector<std::string>(events.begin() + seen, events.end()), c.events)
            << int(c.info.acLineStatus) << " " << int(c.info.batteryLifePercent);
        seen = events.size();
    }
}

TEST_F(MonitorTest, PowerNotificationsReachTheSinkFromTheThread)
{
    RecordingSink sink;
    cvnCPowerNotificationMonitor monitor(m_clock);
    ASSERT_TRUE(monitor.Start(&sink));
    cvnHost::SetPowerStatus(Status(0, 60));
    ASSERT_TRUE(Eventually([&] { return sink.Count() == 3; }));
    cvnHost::SetPowerStatus(Status(1, 60));
    ASSERT_TRUE(Eventually([&] { return sink.Count() == 5; }));
    cvnHost::NotifyResume();
    ASSERT_TRUE(Eventually([&] { return sink.Count() == 6; }));
    EXPECT_EQ(sink.Events(), (std::vector<std::string>{"battery", "status 1 80 1", "status 1 60 1", "external",
                                                        "status 0 60 1", "resume"}));
    EXPECT_EQ(monitor.Status().powerSource, 0);
}

TEST_F(MonitorTest, FifthSilentWaitForcesAReport)
{
    RecordingSink sink;
    cvnCPowerNotificationMonitor monitor(m_clock);
    ASSERT_TRUE(monitor.Start(&sink));
    ASSERT_TRUE(AwaitWaiting(0));
    for (int wait = 1; wait <= 4; ++wait) {
        ASSERT_TRUE(Step(2000)) << wait;
        EXPECT_EQ(sink.Count(), 2u) << wait;
    }
    ASSERT_TRUE(Step(2000));
    EXPECT_EQ(sink.Events().back(), "status 1 80 1");
    EXPECT_EQ(sink.Count(), 3u);

    // A notification starts the count again.
    cvnHost::SetPowerStatus(Status(0, 75));
    ASSERT_TRUE(Eventually([&] { return sink.Count() == 4; }));
    ASSERT_TRUE(Eventually([&] { return m_clock.Blocked() == 1; }));
    for (int wait = 1; wait <= 4; ++wait)
        ASSERT_TRUE(Step(2000));
    EXPECT_EQ(sink.Count(), 4u);
    ASSERT_TRUE(Step(2000));
    EXPECT_EQ(sink.Count(), 5u);

    // An unreadable status skips the forced report.
    cvnHost::SetPowerStatusReadable(false);
    for (int wait = 1; wait <= 5; ++wait)
        ASSERT_TRUE(Step(2000));
    EXPECT_EQ(sink.Count(), 5u);
}

TEST_F(MonitorTest, PowerMonitorStartFailures)
{
    RecordingSink sink;
    {
        cvnHost::SetPowerQueuesRefused(true);
        cvnCPowerNotificationMonitor monitor(m_clock);
        EXPECT_FALSE(monitor.Start(&sink));
        cvnHost::SetPowerQueuesRefused(false);
    }
    EXPECT_EQ(sink.Count(), 0u);
    {
        // An unreadable status only skips the first report.
        cvnHost::SetPowerStatusReadable(false);
        cvnCPowerNotificationMonitor monitor(m_clock);
        EXPECT_TRUE(monitor.Start(&sink));
        EXPECT_EQ(sink.Count(), 0u);
        cvnHost::SetPowerStatusReadable(true);
        cvnHost::SetPowerStatus(Status(0, 50));
        ASSERT_TRUE(Eventually([&] { return sink.Count() == 2; }));
        monitor.Stop();
        // Stopped: nothing more reaches the sink.
        cvnHost::SetPowerStatus(Status(1, 40));
        monitor.RefreshStatus();
        EXPECT_EQ(sink.Count(), 2u);
    }
}

// Counts calls that overlap another call.
class OverlapSink : public BCPowerEvent {
public:
    void OnPowerStatusChanged(const cvnPowerStatus_t&) override { Enter(); }
    void OnResume() override { Enter(); }
    void OnPowerSourceChanged(bool) override { Enter(); }
    std::atomic<int> overlaps{0};
    std::atomic<int> calls{0};

private:
    void Enter()
    {
        if (m_inside.fetch_add(1) != 0)
            ++overlaps;
        ++calls;
        std::this_thread::yield();
        m_inside.fetch_sub(1);
    }
    std::atomic<int> m_inside{0};
};

TEST_F(MonitorTest, ReportsFromSeveralThreadsRunOneAtATime)
{
    OverlapSink sink;
    cvnCPowerNotificationMonitor monitor(m_clock);
    ASSERT_TRUE(monitor.Start(&sink));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i)
                monitor.ReportPowerInfo(Info(static_cast<uint8_t>((i + t) % 2), static_cast<uint8_t>(i % 100)), true);
        });
    for (int i = 0; i < 50; ++i)
        cvnHost::SetPowerStatus(Status(static_cast<uint8_t>(i % 2), static_cast<uint8_t>(i)));
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_GE(sink.calls.load(), 1200);
    EXPECT_EQ(sink.overlaps.load(), 0);
}

// A sink whose resume blocks until the test lets it go.
class BlockingSink : public RecordingSink {
public:
    void OnResume() override
    {
        entered = true;
        Eventually([&] { return released.load(); });
        RecordingSink::OnResume();
    }
    std::atomic<bool> entered{false};
    std::atomic<bool> released{false};
};

TEST_F(MonitorTest, StopDoesNotWaitForAStuckSink)
{
    BlockingSink sink;
    {
        cvnCPowerNotificationMonitor monitor(m_clock);
        ASSERT_TRUE(monitor.Start(&sink));
        cvnHost::NotifyResume();
        ASSERT_TRUE(Eventually([&] { return sink.entered.load(); }));
        // The reader thread is left to end on its own; the sink hears nothing new.
        monitor.Stop();
        EXPECT_EQ(sink.Count(), 2u);  // Stop returned with the resume still in the sink
        sink.released = true;
        ASSERT_TRUE(Eventually([&] { return sink.Count() == 3; }));
        monitor.ReportPowerInfo(Info(1, 10), true);
        monitor.RefreshStatus();
    }
    EXPECT_EQ(sink.Events(), (std::vector<std::string>{"battery", "status 1 80 1", "resume"}));
    // The detached thread has let go of the sink before the sink goes.
    ASSERT_TRUE(Eventually([&] { return m_clock.Blocked() == 0; }));
}

// A timer that counts its time-outs and resets.
class CountingTimer : public cvnCInactivityTimer {
public:
    void OnTimeout() override { ++timeouts; }
    void Reset() override
    {
        cvnCInactivityTimer::Reset();
        ++resets;
    }
    std::atomic<int> timeouts{0};
    std::atomic<int> resets{0};
};

// Held by the test and by the monitor; the last release deletes it.
struct Held {
    Held() : timer(new CountingTimer) { timer->AddRef(); }
    ~Held() { timer->Release(); }
    CountingTimer* operator->() const { return timer; }
    CountingTimer* timer;
};

TEST(InactivityTimer, CountsDownInactiveSeconds)
{
    const struct {
        int timeout;
        bool repeat;
        bool stopped;
        int ticks;
        int timeouts;
    } cases[] = {
        {0, false, false, 10, 0},  // no timeout: never fires
        {3, false, false, 2, 0},  {3, false, false, 3, 1},
        {3, false, false, 9, 1},  // stays fired until reset
        {3, true, false, 9, 3},   // repeating
        {3, false, true, 9, 0},   // stopped: ticks ignored
    };
    for (const auto& c : cases) {
        Held held;
        held->SetTimeout(c.timeout);
        held->SetRepeat(c.repeat);
        if (c.stopped)
            held->Stop();
        for (int i = 0; i < c.ticks; ++i)
            held->OnInactiveTick();
        EXPECT_EQ(held->timeouts.load(), c.timeouts) << c.timeout << " " << c.ticks << " " << c.repeat;
    }

    // Stopping keeps the count; starting again begins from the full time.
    Held held;
    held->SetTimeout(5);
    held->OnInactiveTick();
    held->Stop();
    EXPECT_EQ(held->Remaining(), 4);
    EXPECT_FALSE(held->IsEnabled());
    held->Start();
    EXPECT_EQ(held->Remaining(), 5);
}

TEST(InactivityTimer, ShellTimerCallsTheControllersMembers)
{
    int timeouts = 0;
    int resets = 0;
    auto* timer = new cvnCShellInactivityTimer([&] { ++timeouts; }, [&] { ++resets; });
    timer->AddRef();
    timer->SetTimeout(1);
    EXPECT_EQ(resets, 1);
    timer->OnInactiveTick();
    EXPECT_EQ(timeouts, 1);
    timer->Release();

    // Without a reset member only the count is reset.
    auto* plain = new cvnCShellInactivityTimer([&] { ++timeouts; });
    plain->AddRef();
    plain->SetTimeout(2);
    EXPECT_EQ(plain->Remaining(), 2);
    plain->Release();
}

TEST_F(MonitorTest, ActivityMonitorTicksWhileInactiveAndResetsOnActivity)
{
    cvnCUserActivityMonitor monitor(m_clock);
    Held never, three, five;
    ASSERT_TRUE(monitor.Start());
    never->SetTimeout(0);
    three->SetTimeout(3);
    five->SetTimeout(5);
    ASSERT_TRUE(monitor.AddListener(never.timer));
    ASSERT_TRUE(monitor.AddListener(three.timer));
    ASSERT_TRUE(monitor.AddListener(five.timer));
    EXPECT_FALSE(monitor.AddListener(nullptr));
    ASSERT_TRUE(AwaitWaiting(0));

    // While the user is active the seconds pass without ticks.
    ASSERT_TRUE(Step(1000));
    EXPECT_EQ(three->Remaining(), 3);

    uint64_t entered = m_clock.Entered();
    cvnHost::SetUserActive(false);
    ASSERT_TRUE(AwaitWaiting(entered));
    ASSERT_TRUE(Step(1000));
    ASSERT_TRUE(Step(1000));
    EXPECT_EQ(five->Remaining(), 3);

    // Activity after two inactive seconds resets every listener.
    const int resets = five->resets.load();
    entered = m_clock.Entered();
    cvnHost::SetUserActive(true);
    ASSERT_TRUE(AwaitWaiting(entered));
    EXPECT_EQ(five->resets.load(), resets + 1);
    EXPECT_EQ(five->Remaining(), 5);

    entered = m_clock.Entered();
    cvnHost::SetUserActive(false);
    ASSERT_TRUE(AwaitWaiting(entered));
    for (int second = 1; second <= 4; ++second)
        ASSERT_TRUE(Step(1000));
    EXPECT_EQ(three->timeouts.load(), 1);
    EXPECT_EQ(five->timeouts.load(), 0);
    ASSERT_TRUE(Step(1000));
    EXPECT_EQ(five->timeouts.load(), 1);
    for (int second = 1; second <= 3; ++second)
        ASSERT_TRUE(Step(1000));
    EXPECT_EQ(three->timeouts.load(), 1);
    EXPECT_EQ(never->timeouts.load(), 0);
}

TEST_F(MonitorTest, ListenerAddedBeforeStartIsLost)
{
    cvnCUserActivityMonitor monitor(m_clock);
    Held early;
    early->SetTimeout(1);
    ASSERT_TRUE(monitor.AddListener(early.timer));
    ASSERT_TRUE(monitor.Start());
    monitor.NotifyInactiveTick();
    EXPECT_EQ(early->timeouts.load(), 0);

    // Start released the monitor's reference: the test's is the last one.
    Held late;
    late->SetTimeout(1);
    ASSERT_TRUE(monitor.AddListener(late.timer));
    monitor.NotifyInactiveTick();
    EXPECT_EQ(late->timeouts.load(), 1);
    monitor.Stop();
    monitor.NotifyInactiveTick();
    late->SetTimeout(1);
    monitor.NotifyInactiveTick();
    EXPECT_EQ(late->timeouts.load(), 1);
}

TEST_F(MonitorTest, ActivityMonitorRestartsAndStopsPromptly)
{
    cvnCUserActivityMonitor monitor(m_clock);
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(monitor.Start());
        Held held;
        held->SetTimeout(1);
        ASSERT_TRUE(monitor.AddListener(held.timer));
        const uint64_t entered = m_clock.Entered();
        ASSERT_TRUE(Eventually([&] { return m_clock.Entered() > entered || m_clock.Blocked() == 1; }));
        monitor.NotifyActivity();
        EXPECT_GE(held->resets.load(), 2);
    }
    monitor.Stop();
    EXPECT_TRUE(Eventually([&] { return m_clock.Blocked() == 0; }));
}

// A listener whose time-out runs what the case gives, on the watcher thread.
class CallingTimer : public cvnCInactivityTimer {
public:
    void OnTimeout() override
    {
        entered = true;
        if (onTimeout)
            onTimeout();
    }
    int References() const { return m_refs.load(); }
    std::function<void()> onTimeout;
    std::atomic<bool> entered{false};
};

TEST_F(MonitorTest, ActivityMonitorStopsWithinItsBoundWhereverTheWatcherIs)
{
    enum Where { Waiting, InsideTimeout, TimeoutStops };
    const struct {
        const char* name;
        Where where;
    } cases[] = {
        {"waiting for the user's activity", Waiting},
        {"inside a listener's time-out that does not return", InsideTimeout},
        {"a listener's time-out stops the monitor", TimeoutStops},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cvnHost::ResetSimulatedDevice();
        cvnCUserActivityMonitor monitor(m_clock);
        ASSERT_TRUE(monitor.Start());
        auto* timer = new CallingTimer;
        timer->AddRef();
        timer->SetTimeout(1);
        std::mutex gate;
        std::unique_lock closed(gate);
        if (c.where == InsideTimeout)
            timer->onTimeout = [&] { std::lock_guard wait(gate); };
        else if (c.where == TimeoutStops)
            timer->onTimeout = [&] { monitor.Stop(); };
        ASSERT_TRUE(monitor.AddListener(timer));
        uint64_t entered = m_clock.Entered();
        ASSERT_TRUE(AwaitWaiting(0));
        if (c.where != Waiting) {
            entered = m_clock.Entered();
            cvnHost::SetUserActive(false);
            ASSERT_TRUE(AwaitWaiting(entered));
            m_clock.Advance(1000);
            ASSERT_TRUE(Eventually([&] { return timer->entered.load(); }));
        }

        if (c.where != TimeoutStops) {
            std::atomic<bool> stopped{false};
            std::thread stopper([&] {
                monitor.Stop();
                stopped = true;
            });
            EXPECT_TRUE(Eventually([&] { return stopped.load(); }));
            closed.unlock();
            stopper.join();
        }
        // The watcher ends and lets go of the listener: the test's reference is the last.
        EXPECT_TRUE(Eventually([&] { return timer->References() == 1 && m_clock.Blocked() == 0; }));
        timer->SetTimeout(1);
        monitor.NotifyInactiveTick();
        EXPECT_EQ(timer->Remaining(), 1);
        timer->Release();
    }
}

}  // namespace
