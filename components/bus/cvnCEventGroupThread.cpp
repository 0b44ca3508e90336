#include "cvnCEventGroupThread.h"

#include <cstdio>
#include <new>

#include "cvnHost.h"
#include "bvErrorLog.h"

cvnCEventGroupThread::cvnCEventGroupThread(uint32_t stackSize, void* /*owner*/, int priority, int group,
                                           int eventCount)
{
    m_eventCount = eventCount > 0 ? eventCount : 0;
    if (m_eventCount > 0) {
        const int total = m_eventCount + kHandshakeEvents;
        m_events = new (std::nothrow) cvnHANDLE[total]();
        bool created = m_events != nullptr;
        for (int i = 0; created && i < total; ++i) {
            m_events[i] = cvnOS_CreateEvent(group, i, 0, 0);
            created = m_events[i] != nullptr;
        }
        if (!created) {
            // A group with a missing event could never be waited on; treat it as not created.
            char text[64];
            std::snprintf(text, sizeof text, "Failed to init Event Group 0x%x\n", static_cast<unsigned>(group));
            cvnHost::DebugOutput(cvnHost::ToUtf16(text));
            CloseEvents();
            return;
        }
        m_total = total;
        m_eventsReady = true;
    }
    m_thread = cvnOS_CreateThread(stackSize, &cvnCEventGroupThread::Entry, this, priority, 0);
    m_groupReady = m_eventsReady && m_thread != nullptr;
}

cvnCEventGroupThread::~cvnCEventGroupThread()
{
    Stop();
    CloseEvents();
}

void cvnCEventGroupThread::CloseEvents()
{
    if (m_events != nullptr) {
        for (int i = 0; i < m_eventCount + kHandshakeEvents; ++i) {
            if (m_events[i] != nullptr) {
                cvnOS_CloseEvent(m_events[i]);
            }
        }
        delete[] m_events;
        m_events = nullptr;
    }
    m_eventsReady = false;
    m_total = 0;
}

uint32_t cvnCEventGroupThread::Entry(void* argument)
{
    auto* self = static_cast<cvnCEventGroupThread*>(argument);
    // A worker that Start never launched (Stop only let the thread run out) runs nothing; a
    // launched one always runs, even when the stop came before it was first scheduled.
    if (self->m_launched.load(std::memory_order_acquire)) {
        self->Run();
    }
    self->m_ended.store(true, std::memory_order_release);
    return 0;
}

int cvnCEventGroupThread::Start()
{
    const int started = OnStart();
    if (started != 0) {
        return started;
    }
    if (m_thread == nullptr) {
        return -1;
    }
    if (m_started.load()) {
        return 0;
    }
    m_launched.store(true, std::memory_order_release);
    if (cvnOS_ResumeThread(m_thread) != 1) {
        m_launched.store(false, std::memory_order_release);
        return -1;
    }
    m_started.store(true);
    return 0;
}

int cvnCEventGroupThread::Wait(int& index, uint32_t timeoutMs)
{
    if (!m_groupReady) {
        return kWaitStopped;
    }
    const int request = m_eventCount;
    for (;;) {
        if (StopRequested()) {
            return kWaitStopped;
        }
        // A pending suspend parks before any other event is taken: the multiple wait answers the
        // lowest signalled index, so a command that came in meanwhile would otherwise run first.
        if (m_parkWanted.load(std::memory_order_acquire)) {
            if (!Park()) {
                return kWaitStopped;
            }
            continue;
        }
        uint32_t signalled = 0;
        const uint32_t result = cvnOS_WaitForObjects(static_cast<uint32_t>(m_total), m_events, timeoutMs, &signalled);
        if (result != CVN_WAIT_OBJECT_0) {
            return static_cast<int>(result);
        }
        if (StopRequested()) {
            return kWaitStopped;
        }
        if (static_cast<int>(signalled) != request) {
            index = static_cast<int>(signalled);
            return 0;
        }
        if (!Park()) {
            return kWaitStopped;
        }
    }
}

bool cvnCEventGroupThread::Park()
{
    const int request = m_eventCount;
    const int resume = m_eventCount + 1;
    const int ack = m_eventCount + 2;
    // A request that a Resume overtook (the suspend had timed out) parks nothing.
    if (!m_parkWanted.load(std::memory_order_acquire)) {
        return true;
    }
    cvnOS_SetEvent(m_events[ack]);
    const cvnHANDLE handshake[2] = {m_events[request], m_events[resume]};
    for (;;) {
        uint32_t signalled = 0;
        const uint32_t result = cvnOS_WaitForObjects(2, handshake, CVN_INFINITE, &signalled);
        if (StopRequested()) {
            return false;
        }
        if (result != CVN_WAIT_OBJECT_0) {
            cvnOS_Sleep(10);  // not expected with valid handles; do not spin
            continue;
        }
        if (signalled == 0) {
            cvnOS_SetEvent(m_events[ack]);  // a further suspend while parked: still parked
        } else if (!m_parkWanted.load(std::memory_order_acquire)) {
            return true;
        }
    }
}

int cvnCEventGroupThread::Signal(int index)
{
    if (!m_groupReady || index < 0 || index >= m_total) {
        return -1;
    }
    return cvnOS_SetEvent(m_events[index]) == 1 ? 0 : -1;
}

int cvnCEventGroupThread::Suspend()
{
    if (!m_groupReady) {
        return -1;
    }
    const int ack = m_eventCount + 2;
    m_parkWanted.store(true, std::memory_order_release);
    // An acknowledgement left over from an earlier, timed-out suspend must not answer this one.
    cvnOS_ResetEvent(m_events[ack]);
    if (cvnOS_SetEvent(m_events[m_eventCount]) != 1) {
        return -1;
    }
    return cvnOS_WaitForObject(m_events[ack], m_suspendTimeoutMs) == CVN_WAIT_OBJECT_0 ? 0 : -1;
}

int cvnCEventGroupThread::Resume()
{
    if (!m_groupReady) {
        return -1;
    }
    m_parkWanted.store(false, std::memory_order_release);
    return cvnOS_SetEvent(m_events[m_eventCount + 1]) == 1 ? 0 : -1;
}

int cvnCEventGroupThread::Stop()
{
    if (m_thread == nullptr) {
        return m_closeFailed ? -1 : 0;
    }
    m_stopping.store(true, std::memory_order_release);
    if (m_eventsReady) {
        cvnOS_SetEvent(m_events[m_eventCount + 1]);  // wakes a waiting or parked worker
    }
    if (!m_started.load()) {
        cvnOS_ResumeThread(m_thread);  // lets a never-started thread run out
        m_started.store(true);
    }
    uint32_t result = cvnOS_WaitForObject(m_thread, kStopWaitMs);
    if (result == CVN_WAIT_TIMEOUT) {
        bvErrorLog_Write("cvnEventGroupThread", __LINE__, "Worker did not end within 10000 ms of Stop");
        result = cvnOS_WaitForObject(m_thread, CVN_INFINITE);
    }
    while (result != CVN_WAIT_OBJECT_0 && !m_ended.load(std::memory_order_acquire)) {
        cvnOS_Sleep(1);  // a handle that cannot be waited on: watch the worker's own mark
    }
    cvnOS_JoinThread(m_thread, kStopWaitMs);
    // The handle is given up either way; the owner reports a close that failed.
    m_closeFailed = cvnOS_CloseThread(m_thread) != 1;
    m_thread = nullptr;
    return m_closeFailed ? -1 : 0;
}
