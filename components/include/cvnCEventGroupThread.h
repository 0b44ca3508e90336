// Worker-thread base of the engine components: one thread and a group of numbered
// auto-reset events. Events 0..n-1 are the worker's own; n, n+1 and n+2 carry the suspend
// handshake (request, resume, acknowledgement), so that a suspended worker parks at its next
// Wait and carries on after Resume.
//
// Stopping is cooperative: Stop asks the worker to end and waits for it; a worker is never
// terminated from outside. Once Stop was called, Wait returns kWaitStopped at once and Run
// must return. A derived worker calls Stop in its own destructor, before its members go.
#pragma once

#include <atomic>
#include <cstdint>

#include "cvnOSAbstraction.h"

class cvnCEventGroupThread {
public:
    static constexpr int kHandshakeEvents = 3;
    static constexpr uint32_t kSuspendAckTimeoutMs = 60000;
    static constexpr uint32_t kStopWaitMs = 10000;
    // Wait's result when the group is not ready or the worker is being stopped.
    static constexpr int kWaitStopped = -1;

    // The owner is for the derived worker; the base keeps nothing of it. Creates the events
    // (group number, indexes 0..n+2) and the thread, suspended. When an event cannot be
    // created the group is not ready and no thread exists; with 0 events the group is not
    // ready but the thread is created.
    cvnCEventGroupThread(uint32_t stackSize, void* owner, int priority, int group, int eventCount);
    virtual ~cvnCEventGroupThread();
    cvnCEventGroupThread(const cvnCEventGroupThread&) = delete;
    cvnCEventGroupThread& operator=(const cvnCEventGroupThread&) = delete;

    // The thread body.
    virtual void Run() = 0;
    // Called by the component before the thread is resumed / suspended.
    virtual void OnResume() = 0;
    virtual void OnSuspend() {}
    // Called by Start before the thread first runs; non-zero stops the start.
    virtual int OnStart() = 0;

    // OnStart, then lets the thread run: 0; OnStart's non-zero result; -1 when there is no
    // thread or it cannot be resumed.
    int Start();
    // Waits for any event of the group. 0 with the index of the signalled event; the wait's
    // result (CVN_WAIT_TIMEOUT, ...) otherwise; kWaitStopped when the group is not ready or
    // Stop was called. A suspend request parks the worker here until Resume; the time-out
    // then starts again.
    int Wait(int& index, uint32_t timeoutMs);
    int Wait(int& index) { return Wait(index, 0); }  // a poll
    // Sets event index (0..n+2); -1 when the group is not ready, the index is out of range
    // or setting failed.
    int Signal(int index);
    // Asks the worker to park and waits for its acknowledgement: 0, or -1 when the request
    // cannot be made or no acknowledgement came in time. The request stays pending after a
    // time-out, so the worker still parks at its next Wait (until Resume).
    int Suspend();
    // Lets a parked worker go on: 0, -1 when the group is not ready or setting failed.
    int Resume();
    // Asks the worker to end and waits until it has; after kStopWaitMs it logs that the
    // worker is late and keeps waiting. Then closes the thread's handle: 0, or -1 when that
    // close failed. Later calls do nothing and give the same answer.
    int Stop();

    // What an index from Wait's group is: the suspend request (index n), one of the worker's
    // own events (0..n-1). Both false while the group is not ready.
    bool IsSuspendRequest(int index) const { return m_groupReady && index == m_eventCount; }
    bool IsUserEvent(int index) const
    {
        return m_groupReady && static_cast<uint32_t>(index) < static_cast<uint32_t>(m_eventCount);
    }

    bool StopRequested() const { return m_stopping.load(std::memory_order_acquire); }
    bool IsGroupReady() const { return m_groupReady; }
    int GetEventCount() const { return m_eventCount; }
    // The thread's priority as given at creation; -1 without a thread.
    int GetPriority() const { return cvnOS_GetThreadPriority(m_thread); }

protected:
    // How long Suspend waits for the acknowledgement (kSuspendAckTimeoutMs by default).
    void SetSuspendTimeout(uint32_t ms) { m_suspendTimeoutMs = ms; }

private:
    static uint32_t Entry(void* argument);
    void CloseEvents();
    // The worker's side of the handshake; false when Stop was called meanwhile.
    bool Park();

    cvnHANDLE m_thread = nullptr;
    cvnHANDLE* m_events = nullptr;
    int m_eventCount = 0;  // n, the worker's own events
    int m_total = 0;       // n + 3 once the events exist
    bool m_eventsReady = false;
    bool m_groupReady = false;
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_launched{false};  // resumed by Start, not only by Stop
    uint32_t m_suspendTimeoutMs = kSuspendAckTimeoutMs;
    // Set by Suspend, cleared by Resume: whether a parked worker has to stay parked.
    std::atomic<bool> m_parkWanted{false};
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_ended{false};
    bool m_closeFailed = false;
};
