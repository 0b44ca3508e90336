// The place search's one worker thread: it holds at most one waiting query, runs one query at a
// time at low priority and frames each run with ThreadStarted() and ThreadStopped(). While a
// query runs, the shell's suspend and power-off abort it and a resume waits for its end.
//
// The worker never owns a query. Lock order: the helper's resource lock, then its active-query
// lock, then whatever the run takes; the worker's own lock is never held while asking for any
// of them, and under it a query is only asked to abort.
#pragma once

#include "PlaceSearchQuery.h"

#include <QPointer>
#include <QThread>

#include <condition_variable>
#include <mutex>

class ShellManager;

namespace ns_PlaceSearch {

class CQueryThread : public QThread, public IQueryWorker {
public:
    // The device runs the worker on 64 KB. On the host the thread-local storage of the program
    // alone takes about 67 KB of a thread's stack, and the destination search's POI, group,
    // detail and near searches over a written map ran in under 48 KB of stack with ASan; four
    // times their sum leaves room for the list queries that call them.
    static constexpr uint kDeviceStackBytes = 65536;
    static constexpr uint kHostStackBytes = 512 * 1024;
    // How long the exit waits for a run that was asked to abort.
    static constexpr unsigned long kShutdownWaitMs = 1000;

    enum class Start { Now, Later };

    // The process's worker, made (and started) on the first call; shut down at program exit.
    static CQueryThread& Instance();
    // Makes run mode 2 go to Instance(), made when the first query is posted.
    static void Install();

    // Later: the loop begins only at Begin(), so that what waits before the first take can be
    // seen.
    explicit CQueryThread(Start start = Start::Now);
    // Shutdown(), then waits for the thread to end: never delete a worker whose run is deaf.
    ~CQueryThread() override;
    CQueryThread(const CQueryThread&) = delete;
    CQueryThread& operator=(const CQueryThread&) = delete;

    void Begin();

    // Blocks while another query runs; then the query, with the argument of its run, becomes
    // the pending one. A query it replaces is asked to abort and never runs.
    void Submit(CQuery* query, int arg = 0);
    // Asks the pending query to abort when abortPending is set (it stays pending), then waits
    // until no query runs.
    void WaitIdle(bool abortPending);

    // The seam of the query base: Post is Submit. WaitUntilIdle asks the pending query to abort
    // and withdraws it (a query being destroyed is never taken afterwards), then waits for the
    // running one.
    void Post(CQuery* query, int arg) override { Submit(query, arg); }
    void WaitUntilIdle() override;
    void Withdraw(CQuery* query, bool abortRunning) override;

    // Nothing pending and nothing running.
    bool IsIdle();

    // Asks the running and the pending query to abort, drops the pending one and waits up to
    // kShutdownWaitMs for the loop to end. False when it is still running: it is logged and
    // left running, never terminated.
    bool Shutdown();

protected:
    void run() override;

private:
    void RunOne(CQuery* query, int arg, ShellManager* shell);
    static void ConnectShell(ShellManager* shell, CQuery_EventsMngrImpl* target);
    static void DisconnectShell(ShellManager* shell, CQuery_EventsMngrImpl* target);

    // Guards every field below; never held while a helper lock is asked for. The standard
    // lock and conditions, not Qt's: the thread sanitizer cannot see into Qt's waits.
    std::mutex m_lock;
    std::condition_variable m_work;
    std::condition_variable m_idle;
    CQuery* m_pending = nullptr;
    int m_pendingArg = 0;
    QPointer<ShellManager> m_pendingShell;
    CQuery* m_running = nullptr;
    bool m_busy = false;
    bool m_stop = false;
};

}  // namespace ns_PlaceSearch
