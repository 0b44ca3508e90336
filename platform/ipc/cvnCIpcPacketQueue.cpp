#include "cvnCIpcPacketQueue.h"

#include "cvnHost.h"
#include "cvnIpcSupport.h"

cvnCIpcPacketQueue::cvnCIpcPacketQueue(uint32_t capacity)
    : m_ring(capacity, nullptr),
      m_notEmpty(cvnIpcCreateLocalEvent(true, false)),
      m_hasRoom(cvnIpcCreateLocalEvent(true, capacity > 0))
{
    cvnOS_InitCS(&m_cs);
}

cvnCIpcPacketQueue::~cvnCIpcPacketQueue()
{
    for (; m_count > 0; --m_count) {
        m_ring[m_head]->Release();
        m_head = (m_head + 1) % static_cast<uint32_t>(m_ring.size());
    }
    if (m_notEmpty)
        cvnOS_CloseEvent(m_notEmpty);
    if (m_hasRoom)
        cvnOS_CloseEvent(m_hasRoom);
    cvnOS_DeleteCS(&m_cs);
}

bool cvnCIpcPacketQueue::WaitFor(cvnHANDLE first, cvnHANDLE wakeA, cvnHANDLE wakeB, uint32_t timeoutMs)
{
    cvnHANDLE handles[3] = {first};
    uint32_t count = 1;
    if (wakeA)
        handles[count++] = wakeA;
    if (wakeB)
        handles[count++] = wakeB;
    uint32_t index = 0;
    return cvnOS_WaitForObjects(count, handles, timeoutMs, &index) == CVN_WAIT_OBJECT_0 && index == 0;
}

bool cvnCIpcPacketQueue::Push(cvnCIpcPacket* packet, uint32_t timeoutMs, cvnHANDLE wake)
{
    if (!packet || !IsValid())
        return false;
    const uint32_t start = cvnHost::TickCount();
    for (;;) {
        cvnOS_EnterCS(&m_cs);
        if (m_count < m_ring.size()) {
            packet->AddRef();
            m_ring[(m_head + m_count) % m_ring.size()] = packet;
            ++m_count;
            if (m_count == m_ring.size())
                cvnOS_ResetEvent(m_hasRoom);
            if (m_count == 1)
                cvnOS_SetEvent(m_notEmpty);
            cvnOS_LeaveCS(&m_cs);
            return true;
        }
        cvnOS_LeaveCS(&m_cs);

        uint32_t wait = timeoutMs;
        if (timeoutMs != CVN_INFINITE) {
            const uint32_t spent = cvnHost::TickCount() - start;
            wait = spent < timeoutMs ? timeoutMs - spent : 0;
        }
        // Another pusher may take the place first: then wait again for the rest of the time.
        if (!WaitFor(m_hasRoom, wake, nullptr, wait))
            return false;
    }
}

bool cvnCIpcPacketQueue::Pop(uint32_t timeoutMs, cvnTRefPtr<cvnCIpcPacket>* out, cvnHANDLE wakeA, cvnHANDLE wakeB)
{
    if (!out)
        return false;
    out->Reset();
    if (!IsValid())
        return false;
    if (timeoutMs != 0 && !WaitFor(m_notEmpty, wakeA, wakeB, timeoutMs))
        return false;

    cvnOS_EnterCS(&m_cs);
    if (m_count == 0) {
        cvnOS_LeaveCS(&m_cs);
        return false;
    }
    cvnCIpcPacket* packet = m_ring[m_head];
    m_ring[m_head] = nullptr;
    m_head = (m_head + 1) % static_cast<uint32_t>(m_ring.size());
    --m_count;
    cvnOS_SetEvent(m_hasRoom);
    if (m_count == 0)
        cvnOS_ResetEvent(m_notEmpty);
    cvnOS_LeaveCS(&m_cs);

    *out = packet;       // the pointer's own reference
    packet->Release();   // the queue's
    return true;
}

uint32_t cvnCIpcPacketQueue::Count()
{
    cvnOS_EnterCS(&m_cs);
    const uint32_t count = m_count;
    cvnOS_LeaveCS(&m_cs);
    return count;
}
