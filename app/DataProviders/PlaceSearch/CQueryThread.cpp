#include "CQueryThread.h"

#include "CQuery_EventsMngrImpl.h"
#include "PlaceSearchHelper.h"
#include "ShellManager.h"

#include <atomic>
#include <cstdlib>

namespace ns_PlaceSearch {

namespace {

std::atomic<CQueryThread*> g_instance{nullptr};

void ShutdownAtExit()
{
    CQueryThread* worker = g_instance.exchange(nullptr);
    if (worker == nullptr)
        return;
    // A worker left running keeps its lock, its conditions and the helper it holds valid until
    // the process ends.
    if (worker->Shutdown())
        delete worker;
}

// Mode 2's worker until the first post makes the real one.
class DeferredWorker : public IQueryWorker {
public:
    void Post(CQuery* query, int arg) override { CQueryThread::Instance().Submit(query, arg); }
    void WaitUntilIdle() override
    {
        if (CQueryThread* worker = g_instance.load())
            worker->WaitUntilIdle();
    }
    void Withdraw(CQuery* query, bool abortRunning) override
    {
        if (CQueryThread* worker = g_instance.load())
            worker->Withdraw(query, abortRunning);
    }
};

ShellManager* CurrentShell()
{
    // Never made here: the shell manager belongs to the interface thread that makes it.
    return ShellManager::singleton_t::Exists() ? ShellManager::singleton_t::Instance() : nullptr;
}

}  // namespace

CQueryThread& CQueryThread::Instance()
{
    static CQueryThread* const worker = [] {
        // The helper is made first so that it is destroyed after the exit's shutdown.
        PlaceSearch_Helper::Instance();
        auto* made = new CQueryThread(Start::Now);
        g_instance.store(made);
        std::atexit(ShutdownAtExit);
        return made;
    }();
    return *worker;
}

void CQueryThread::Install()
{
    static DeferredWorker deferred;
    SetQueryWorker(&deferred);
}

CQueryThread::CQueryThread(Start start) : QThread(nullptr)
{
    RegisterPlaceSearchMetaTypes();
    setObjectName(QStringLiteral("PlaceSearchWorker"));
    setStackSize(kHostStackBytes);
    if (start == Start::Now)
        Begin();
}

CQueryThread::~CQueryThread()
{
    Shutdown();
    wait();
    // The loop's last touch of the members was its unlock: taking the lock once more orders it
    // before they go for the thread sanitizer too (QThread::wait orders it by Qt's own lock).
    { std::lock_guard<std::mutex> lock(m_lock); }
}

void CQueryThread::Begin()
{
    if (!isRunning() && !isFinished())
        start(QThread::LowPriority);
}

void CQueryThread::Submit(CQuery* query, int arg)
{
    if (query == nullptr)
        return;
    // Made in the caller's thread, so that its slots run there and not on the worker.
    query->GetEventsManager();
    ShellManager* shell = CurrentShell();
    std::unique_lock<std::mutex> lock(m_lock);
    CQuery* const asked = m_pending;
    if (asked != nullptr)
        asked->RequestAbort();
    while (m_busy)
        m_idle.wait(lock);
    if (m_stop)
        return;
    // Another caller may have handed over a query while this one waited.
    if (m_pending != nullptr && m_pending != asked && m_pending != query)
        m_pending->RequestAbort();
    m_pending = query;
    m_pendingArg = arg;
    m_pendingShell = shell;
    m_work.notify_all();
}

void CQueryThread::WaitIdle(bool abortPending)
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (abortPending && m_pending != nullptr)
        m_pending->RequestAbort();
    while (m_busy)
        m_idle.wait(lock);
}

void CQueryThread::WaitUntilIdle()
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_pending != nullptr) {
        m_pending->RequestAbort();
        m_pending = nullptr;
    }
    while (m_busy)
        m_idle.wait(lock);
}

void CQueryThread::Withdraw(CQuery* query, bool abortRunning)
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_pending == query)
        m_pending = nullptr;
    if (abortRunning && m_running == query)
        query->RequestAbort();
    while (m_busy && m_running == query)
        m_idle.wait(lock);
}

bool CQueryThread::IsIdle()
{
    std::unique_lock<std::mutex> lock(m_lock);
    return m_pending == nullptr && !m_busy;
}

bool CQueryThread::Shutdown()
{
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_stop = true;
        if (m_pending != nullptr) {
            m_pending->RequestAbort();
            m_pending = nullptr;
        }
        if (m_running != nullptr)
            m_running->RequestAbort();
        m_work.notify_all();
    }
    if (!isRunning() || wait(kShutdownWaitMs))
        return true;
    qWarning("place search: the worker did not end within %lu ms of its stop and is left running", kShutdownWaitMs);
    return false;
}

void CQueryThread::run()
{
    for (;;) {
        CQuery* query = nullptr;
        int arg = 0;
        QPointer<ShellManager> shell;
        {
            std::unique_lock<std::mutex> lock(m_lock);
            while (!m_stop && m_pending == nullptr)
                m_work.wait(lock);
            if (m_stop)
                return;
            query = m_pending;
            arg = m_pendingArg;
            shell = m_pendingShell;
            m_pending = nullptr;
            m_running = query;
            m_busy = true;
        }
        RunOne(query, arg, shell.data());
        {
            std::unique_lock<std::mutex> lock(m_lock);
            m_running = nullptr;
            m_busy = false;
            m_idle.notify_all();
        }
    }
}

void CQueryThread::RunOne(CQuery* query, int arg, ShellManager* shell)
{
    // Active first, then the resources, both given back by the scope in the reverse order.
    PlaceSearch_Helper::RunScope scope(query);
    CQuery_EventsMngrImpl* events = query->GetEventsManager();
    ConnectShell(shell, events);
    query->RunOnWorker(arg);
    DisconnectShell(shell, events);
}

void CQueryThread::ConnectShell(ShellManager* shell, CQuery_EventsMngrImpl* target)
{
    if (shell == nullptr)
        return;
    DisconnectShell(shell, target);
    connect(shell, &ShellManager::SigPrepareForSuspend, target, &CQuery_EventsMngrImpl::OnSuspend);
    connect(shell, &ShellManager::SigResume, target, &CQuery_EventsMngrImpl::OnResume);
    connect(shell, &ShellManager::SigPrepareForPowerOff, target, &CQuery_EventsMngrImpl::OnPowerOff);
}

void CQueryThread::DisconnectShell(ShellManager* shell, CQuery_EventsMngrImpl* target)
{
    if (shell == nullptr)
        return;
    disconnect(shell, &ShellManager::SigPrepareForPowerOff, target, &CQuery_EventsMngrImpl::OnPowerOff);
    disconnect(shell, &ShellManager::SigPrepareForSuspend, target, &CQuery_EventsMngrImpl::OnSuspend);
    disconnect(shell, &ShellManager::SigResume, target, &CQuery_EventsMngrImpl::OnResume);
}

}  // namespace ns_PlaceSearch
