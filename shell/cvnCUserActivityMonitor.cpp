#include "cvnCUserActivityMonitor.h"

#include "cvnHost.h"
#include "cvnHostHardware.h"

#include <deque>
#include <mutex>

namespace {
constexpr uint32_t kTickMs = 1000;
constexpr uint32_t kStopWaitMs = 1000;
}  // namespace

struct cvnCUserActivityMonitor::Core {
    cvnIShellClock* clock = nullptr;
    // Recursive: a listener's time-out may call back into the monitor.
    std::recursive_mutex lock;
    std::deque<cvnCInactivityTimer*> listeners;  // one reference each
    cvnHost::Ref<cvnHost::Event> stop;
    cvnHost::Ref<cvnHost::Event> finished;
    cvnHost::Ref<cvnHost::Event> active;
    cvnHost::Ref<cvnHost::Event> inactive;

    void ReleaseListeners()
    {
        std::deque<cvnCInactivityTimer*> gone;
        {
            std::lock_guard guard(lock);
            gone.swap(listeners);
        }
        for (cvnCInactivityTimer* timer : gone)
            timer->Release();
    }

    void Activity()
    {
        std::lock_guard guard(lock);
        for (std::size_t i = 0; i < listeners.size(); ++i)
            listeners[i]->Reset();
    }

    void Tick()
    {
        std::lock_guard guard(lock);
        for (std::size_t i = 0; i < listeners.size(); ++i)
            listeners[i]->OnInactiveTick();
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
    if (m_core->stop)
        m_core->stop->Set();
    if (!m_thread.joinable())
        return;
    cvnHost::Waitable* const finished[] = {m_core->finished.Get()};
    if (cvnHost::WaitAny(finished, kStopWaitMs) == 0) {
        m_thread.join();
        return;
    }
    // Threads are not killed; a new one gets a core of its own, this one ends with the old.
    cvnHost::DebugOutput(u"user-activity monitor: watcher did not end in time, left to end\n");
    m_thread.detach();
    auto core = std::make_shared<Core>();
    core->clock = m_core->clock;
    core->stop = cvnHost::CreateEvent(u"", true, false);
    core->active = m_core->active;
    core->inactive = m_core->inactive;
    m_core = std::move(core);
}

bool cvnCUserActivityMonitor::Start()
{
    m_core->ReleaseListeners();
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
    m_core->ReleaseListeners();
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
