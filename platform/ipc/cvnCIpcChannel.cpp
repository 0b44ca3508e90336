#include "cvnCIpcChannel.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "cvnHostSpin.h"
#include "cvnIpcSupport.h"

namespace {

constexpr uint32_t kSenderStack = 4096;
constexpr uint32_t kReceiverStack = 4096;
constexpr uint32_t kThreadWaitMs = 500;      // each thread looks at its stop at least this often
constexpr uint32_t kIncomingPushMs = 10;     // a full incoming queue drops the packet after this
constexpr uint32_t kOutgoingPopMs = 10;
constexpr uint32_t kStopStepMs = 10;         // Close wakes the threads' waits this often

}  // namespace

cvnCIpcChannel::cvnCIpcChannel()
    : m_stopEvent(cvnIpcCreateLocalEvent(true, false)),
      m_outgoing(kQueueCapacity),
      m_incoming(kQueueCapacity),
      m_receiveBuffer(new (std::nothrow) uint8_t[kMaxPacket]),
      m_memoryA(cvnIpcObjectName(CVN_IPC_SH_KEY)),
      m_memoryB(cvnIpcObjectName(CVN_IPC_SH_KEY))
{
}

cvnCIpcChannel::~cvnCIpcChannel()
{
    Close();
    if (m_stopEvent)
        cvnOS_CloseEvent(m_stopEvent);
    delete[] m_receiveBuffer;
}

bool cvnCIpcChannel::Open()
{
    if (m_stop.Raised())
        return false;
    if (m_senderThread)
        return true;
    const bool ready = m_stopEvent && m_receiveBuffer && m_outgoing.IsValid() && m_incoming.IsValid() &&
                       m_slot.IsValid() && m_memoryA.HasLock() && m_memoryB.HasLock();
    if (!ready || !(m_memoryA.Attach() || m_memoryA.Create()) || !m_memoryB.Attach()) {
        Close();
        return false;
    }
    m_senderThread = cvnOS_CreateThread(kSenderStack, SenderEntry, this, CVN_THREAD_PRIORITY_NORMAL, 1);
    if (m_senderThread)
        m_receiverThread = cvnOS_CreateThread(kReceiverStack, ReceiverEntry, this, CVN_THREAD_PRIORITY_NORMAL, 1);
    if (!m_senderThread || !m_receiverThread) {
        Close();
        return false;
    }
    return true;
}

void cvnCIpcChannel::BeginClose()
{
    m_stop.RaiseIn(kCloseLimitMs);
}

void cvnCIpcChannel::Close()
{
    m_stop.Raise();
    if (m_stopEvent)
        cvnOS_SetEvent(m_stopEvent);
    {
        // A caller's post in progress ends without waiting for anything; none starts after it.
        const std::lock_guard posting(m_postNow);
    }
    StopThread(m_senderThread);
    StopThread(m_receiverThread);
    DropUnposted();
    m_memoryA.Detach();
    m_memoryB.Detach();
}

void cvnCIpcChannel::DropUnposted()
{
    cvnTRefPtr<cvnCIpcPacket> packet;
    while (m_outgoing.Pop(0, &packet)) {
        LogDropped(*packet, "posted");
        m_unposted.fetch_sub(1, std::memory_order_acq_rel);
    }
}

void cvnCIpcChannel::LogDropped(const cvnCIpcPacket& packet, const char* notYet)
{
    cvnIpcDebugLine("cvnIpc: packet of %u bytes to 0x%08X dropped: the channel closed before it was %s",
                    packet.Length(), packet.Destination(), notYet);
}

void cvnCIpcChannel::StopThread(cvnHANDLE& thread)
{
    if (!thread)
        return;
    // Every wait of the threads is bounded and looks at the stop; waking them each step only
    // saves the rest of the wait they are in.
    do {
        m_slot.Interrupt();
    } while (cvnOS_WaitForObject(thread, kStopStepMs) == CVN_WAIT_TIMEOUT);
    cvnOS_CloseThread(thread);
    thread = nullptr;
}

bool cvnCIpcChannel::Bind(cvn_ipc_addr_t address)
{
    if (!m_memoryA.IsAttached() || !m_memoryB.IsAttached())
        return false;
    if (!m_slot.Bind(m_memoryA, address))
        return false;
    m_nodeIndex.store(cvnIpcNodeIndex(address), std::memory_order_release);
    m_localAddress.store(address, std::memory_order_release);
    return true;
}

void cvnCIpcChannel::Unbind(cvn_ipc_addr_t address)
{
    if (!m_memoryB.IsAttached())
        return;
    if (m_stop.Raised()) {
        while (m_unposted.load(std::memory_order_acquire) > 0 && !m_stop.Stopped())
            cvnOS_WaitForObject(m_stopEvent, m_stop.Bound(kStopStepMs));
    }
    if (!m_slot.Unbind(m_memoryB, address, &m_stop))
        cvnIpcDebugLine("cvnIpc: 0x%08X not unbound: the segment's lock was not free before the channel closed",
                        address);
}

bool cvnCIpcChannel::Send(cvn_ipc_addr_t destination, const void* bytes, uint32_t length)
{
    if (length > kMaxPacket)
        return false;
    if (PostNow(destination, bytes, length))
        return true;
    cvnTRefPtr<cvnCIpcPacket> packet(cvnCIpcPacket::Create(bytes, length, GetLocalAddress(), destination));
    if (!packet)
        return false;
    if (!m_stop.Stopped()) {
        m_unposted.fetch_add(1, std::memory_order_acq_rel);
        if (m_outgoing.Push(packet.Get(), m_stop.Bound(CVN_INFINITE), m_stopEvent))
            return true;
        m_unposted.fetch_sub(1, std::memory_order_acq_rel);
    }
    if (m_stop.Raised())
        LogDropped(*packet, "queued");
    return false;
}

bool cvnCIpcChannel::Receive(void* buffer, uint32_t size, uint32_t* length, cvn_ipc_addr_t* sender, cvnHANDLE wake)
{
    if (!buffer && size != 0)
        return false;
    cvnTRefPtr<cvnCIpcPacket> packet;
    if (!m_incoming.Pop(CVN_INFINITE, &packet, m_stopEvent, wake))
        return false;
    const uint32_t copied = std::min(packet->Length(), size);
    if (copied != 0)
        std::memcpy(buffer, packet->Bytes(), copied);
    if (length)
        *length = copied;
    if (sender)
        *sender = packet->Source();
    return true;
}

uint16_t cvnCIpcChannel::GetMissedCount()
{
    return m_slot.MissedCount(m_memoryA, GetLocalAddress());
}

uint64_t cvnCIpcChannel::GetAverageDeliveryTime()
{
    return m_slot.AverageDeliveryTime(m_memoryA);
}

uint32_t cvnCIpcChannel::SenderEntry(void* self)
{
    static_cast<cvnCIpcChannel*>(self)->SenderThread();
    return 0;
}

uint32_t cvnCIpcChannel::ReceiverEntry(void* self)
{
    static_cast<cvnCIpcChannel*>(self)->ReceiverThread();
    return 0;
}

void cvnCIpcChannel::SenderThread()
{
    const cvnHost::WaitSpinScope spin(kHandOverSpinUs);
    cvnHANDLE handles[2] = {m_stopEvent, m_outgoing.NotEmptyEvent()};
    for (;;) {
        uint32_t index = 0;
        const uint32_t result = cvnOS_WaitForObjects(2, handles, m_stop.Bound(kThreadWaitMs), &index);
        if (m_stop.Stopped() || result == CVN_WAIT_FAILED)
            return;  // Close drops what is left
        if (result != CVN_WAIT_OBJECT_0 || index == 0)
            continue;
        cvnTRefPtr<cvnCIpcPacket> packet;
        if (!m_outgoing.Pop(kOutgoingPopMs, &packet))
            continue;
        // A failed post loses the packet; while closing that is most likely the deadline.
        if (!PostToSlot(packet->Destination(), packet->Bytes(), packet->Length()) && m_stop.Raised())
            LogDropped(*packet, "posted");
        m_unposted.fetch_sub(1, std::memory_order_acq_rel);
    }
}

void cvnCIpcChannel::ReceiverThread()
{
    const cvnHost::WaitSpinScope spin(kHandOverSpinUs);
    while (!m_stop.Stopped()) {
        const uint32_t result = m_slot.WaitForPacket(kThreadWaitMs);
        if (m_stop.Stopped())
            return;
        if (result == CVN_WAIT_TIMEOUT)
            continue;
        if (result != CVN_WAIT_OBJECT_0 || m_nodeIndex.load(std::memory_order_acquire) < 0) {
            // Not bound yet (or the event failed): nothing to acknowledge with; don't spin.
            cvnOS_WaitForObject(m_stopEvent, cvnCIpcSlot::kTakeWaitMs);
            continue;
        }
        uint32_t length = 0;
        cvn_ipc_addr_t sender = 0;
        if (!TakeFromSlot(m_receiveBuffer, kMaxPacket, &length, &sender))
            continue;
        cvnTRefPtr<cvnCIpcPacket> packet(cvnCIpcPacket::Create(m_receiveBuffer, length, sender, GetLocalAddress()));
        if (packet)
            m_incoming.Push(packet.Get(), kIncomingPushMs, m_stopEvent);  // full for 10 ms: dropped
    }
}

bool cvnCIpcChannel::PostNow(cvn_ipc_addr_t destination, const void* bytes, uint32_t length)
{
    // Behind a queued packet it would overtake it.
    if (!bytes || length == 0 || m_stop.Raised() || m_unposted.load(std::memory_order_acquire) != 0 ||
        m_nodeIndex.load(std::memory_order_acquire) < 0)
        return false;
    const std::unique_lock posting(m_postNow, std::try_to_lock);
    if (!posting || m_stop.Raised() || !m_memoryB.IsAttached())
        return false;
    // A refused post loses the packet, as it would on the sender thread.
    bool posted = false;
    return m_slot.TryPost(m_memoryB, GetLocalAddress(), destination, bytes, length, &posted);
}

bool cvnCIpcChannel::PostToSlot(cvn_ipc_addr_t destination, const void* bytes, uint32_t length)
{
    return m_slot.Post(m_memoryB, GetLocalAddress(), destination, bytes, length, &m_stop);
}

bool cvnCIpcChannel::TakeFromSlot(void* buffer, uint32_t size, uint32_t* length, cvn_ipc_addr_t* sender)
{
    return m_slot.Take(m_memoryA, GetLocalAddress(), buffer, size, length, sender, &m_stop);
}
