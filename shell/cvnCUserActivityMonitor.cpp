#include "cvnCUserActivityMonitor.h"

#include "cvnHost.h"
#include "cvnHostHardware.h"
#include "cvnRecursiveTimedLock.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <mutex>

namespace {
constexpr uint32_t kTickMs = 1000;
constexpr uint32_t kStopWaitMs = 1000;
}  // namespace

struct cvnCUserActivityMonitor::Core {
    cvnIShellClock* clock = nullptr;
    // Recursive: a listener's time-out may call back into the monitor. Timed: a stop takes it
    // within its bound, even while a listener's call on the watcher thread does not return.
    cvnRecursiveTimedLock lock;
    std::deque<cvnCInactivityTimer*> listeners;  // one reference each
    cvnHost::Ref<cvnHost::Event> stop;
    cvnHost::Ref<cvnHost::Event> finished;
    cvnHost::Ref<cvnHost::Event> active;
    cvnHost::Ref<cvnHost::Event> inactive;

    ~Core() { ReleaseListeners(); }

    // False when the lock was not free by the deadline: the listeners stay with this core.
    bool ReleaseListeners(std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max())
    {
        std::deque<cvnCInactivityTimer*> gone;
        {
            std::unique_lock guard(lock, std::defer_lock);
            if (deadline == std::chrono::steady_clock::time_point::max())
                guard.lock();
            else if (!guard.try_lock_until(deadline))
                return false;
            gone.swap(listeners);
        }
        for (cvnCInactivityTimer* timer : gone)
            timer->Release();
        return true;
    }

    // The call may stop the monitor, emptying the list: the timer lives until it returns.
    static void Call(cvnCInactivityTimer* timer, void (cvnCInactivityTimer::*member)())
    {
        timer->AddRef();
        (timer->*member)();
        timer->Release();
    }

    void Activity()
    {
        std::lock_guard guard(lock);
        for (std::size_t i = 0; i < listeners.size(); ++i)
            Call(listeners[i], &cvnCInactivityTimer::Reset);
    }

    void Tick()
    {
        std::lock_guard guard(lock);
        for (std::size_t i = 0; i < listeners.size(); ++i)
            Call(listeners[i], &cvnCInactivityTimer::OnInactiveTick);
    }

    static void Run(std::shared_ptr<Core> core)
    {
        // A missing event makes the wait fail at once: no ticks, no resets.
        bool awaitingActivity = false;
        for (;;) {
            cvnHost::Waitable* awaited = awaitingActivity ? core->active.Get() : core->inactive.Get();
            if (awaited == nullptr || !core->stop)
                break;
            cvnHost::Waitable* const objects[] = {core->stop.Get(), awaited};
            const uint32_t result = core->clock->WaitAny(objects, kTickMs);
            if (result == 1) {
                if (awaitingActivity) {
                    awaitingActivity = false;
                    core->Activity();
                } else {
                    awaitingActivity = true;
                }
            } else if (result == cvnHost::kWaitTimeout) {
                if (awaitingActivity)
                    core->Tick();
            } else {
                break;
            }
        }
        if (core->finished)
            core->finished->Set();
    }
};

cvnCUserActivityMonitor::cvnCUserActivityMonitor(cvnIShellClock& clock) : m_core(std::make_shared<Core>())
{
    m_core->clock = &clock;
    m_core->stop = cvnHost::CreateEvent(u"", true, false);
    m_core->active = cvnHost::OpenUserActivityEvent(cvnHost::kUserActivityActiveEvent);
    m_core->inactive = cvnHost::OpenUserActivityEvent(cvnHost::kUserActivityInactiveEvent);
}

cvnCUserActivityMonitor::~cvnCUserActivityMonitor()
{
    Stop();
}

void cvnCUserActivityMonitor::StopThread()
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStopWaitMs);
    // The stop comes first: it wakes the watcher's wait, and a watcher inside a listener's call
    // still holds the list's lock, which Stop must not wait for without bound.
    if (m_core->stop)
        m_core->stop->Set();
    bool ended = true;
    if (m_thread.joinable()) {
        if (m_thread.get_id() == std::this_thread::get_id()) {
            // A listener's call stops the monitor: the watcher ends once that call returns.
            m_thread.detach();
            ended = false;
        } else {
            cvnHost::Waitable* const finished[] = {m_core->finished.Get()};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            if (cvnHost::WaitAny(finished, static_cast<uint32_t>(std::max<int64_t>(left.count(), 0))) == 0) {
                m_thread.join();
            } else {
                // Threads are not killed.
                cvnHost::DebugOutput(u"user-activity monitor: watcher did not end in time, left to end\n");
                m_thread.detach();
                ended = false;
            }
        }
    }
    if (ended) {
        m_core->ReleaseListeners();
        return;
    }
    // A watcher left running keeps its core; listeners it still holds go with that core.
    if (!m_core->ReleaseListeners(deadline))
        cvnHost::DebugOutput(u"user-activity monitor: listeners busy, released when the watcher ends\n");
    auto core = std::make_shared<Core>();
    core->clock = m_core->clock;
    core->stop = cvnHost::CreateEvent(u"", true, false);
    core->active = m_core->active;
    core->inactive = m_core->inactive;
    m_core = std::move(core);
}

bool cvnCUserActivityMonitor::Start()
{
    StopThread();
    if (!m_core->stop)
        return false;
    m_core->stop->Reset();
    m_core->finished = cvnHost::CreateEvent(u"", true, false);
    if (!m_core->finished)
        return false;
    try {
        m_thread = std::thread(&Core::Run, m_core);
    } catch (const std::system_error&) {
        Stop();
        return false;
    }
    return true;
}

void cvnCUserActivityMonitor::Stop()
{
    StopThread();
}

bool cvnCUserActivityMonitor::AddListener(cvnCInactivityTimer* timer)
{
    if (timer == nullptr)
        return false;
    std::lock_guard guard(m_core->lock);
    timer->AddRef();
    m_core->listeners.push_back(timer);
    return true;
}

void cvnCUserActivityMonitor::NotifyActivity()
{
    m_core->Activity();
}

void cvnCUserActivityMonitor::NotifyInactiveTick()
{
    m_core->Tick();
}
