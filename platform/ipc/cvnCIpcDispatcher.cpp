#include "cvnCIpcDispatcher.h"

#include "cvnCIpcChannel.h"
#include "cvnCIpcSegmentView.h"
#include "cvnHostSpin.h"
#include "cvnIpcSupport.h"

namespace {

constexpr uint32_t kThreadStack = 2048;  // the host raises it well above the receive buffer
constexpr uint32_t kIdleWaitMs = 10;     // after a packet no service took
constexpr uint32_t kReceiveBuffer = cvnCIpcSegmentView::kMaxPayload;

uint32_t Word(const uint8_t* bytes, uint32_t index)
{
    const uint8_t* p = bytes + 4 * index;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

cvnCIpcDispatcher::cvnCIpcDispatcher(cvnBCIpcChannel* channel)
    : m_channel(channel), m_stopEvent(cvnIpcCreateLocalEvent(true, false))
{
    cvnOS_InitCS(&m_cs);
}

cvnCIpcDispatcher::~cvnCIpcDispatcher()
{
    // The thread first: it uses the channel and the services.
    Stop();
    m_channel.Reset();
    cvnOS_EnterCS(&m_cs);
    for (auto& [id, service] : m_services)
        service->OnDetach();
    m_services.clear();
    cvnOS_LeaveCS(&m_cs);
    if (m_stopEvent)
        cvnOS_CloseEvent(m_stopEvent);
    cvnOS_DeleteCS(&m_cs);
}

bool cvnCIpcDispatcher::RegisterService(cvnBCIpcService* service)
{
    if (!service)
        return false;
    cvnOS_EnterCS(&m_cs);
    const bool added = m_services.try_emplace(service->GetServiceId(), service).second;
    cvnOS_LeaveCS(&m_cs);
    return added;
}

bool cvnCIpcDispatcher::UnregisterService(uint32_t serviceId)
{
    cvnTRefPtr<cvnBCIpcService> removed;  // released after the lock
    cvnOS_EnterCS(&m_cs);
    auto it = m_services.find(serviceId);
    if (it != m_services.end()) {
        removed = std::move(it->second);
        m_services.erase(it);
    }
    cvnOS_LeaveCS(&m_cs);
    return static_cast<bool>(removed);
}

bool cvnCIpcDispatcher::Start()
{
    if (m_thread)
        return true;
    if (!m_stopEvent)
        return false;
    cvnOS_ResetEvent(m_stopEvent);
    m_thread = cvnOS_CreateThread(kThreadStack, ThreadEntry, this, CVN_THREAD_PRIORITY_NORMAL, 1);
    return m_thread != nullptr;
}

void cvnCIpcDispatcher::Stop()
{
    if (!m_thread)
        return;
    cvnOS_SetEvent(m_stopEvent);
    cvnOS_WaitForObject(m_thread, CVN_INFINITE);
    cvnOS_CloseThread(m_thread);
    m_thread = nullptr;
}

uint32_t cvnCIpcDispatcher::ThreadEntry(void* self)
{
    static_cast<cvnCIpcDispatcher*>(self)->Run();
    return 0;
}

void cvnCIpcDispatcher::Run()
{
    uint8_t buffer[kReceiveBuffer];  // the host gives every thread a stack far above this
    for (;;) {
        uint32_t wait = kIdleWaitMs;
        uint32_t length = 0;
        cvn_ipc_addr_t sender = 0;
        bool received = false;
        if (m_channel) {
            // The spin covers the wait for the next packet only, not what the consumers wait for.
            const cvnHost::WaitSpinScope spin(cvnCIpcChannel::kHandOverSpinUs);
            received = m_channel->Receive(buffer, kReceiveBuffer, &length, &sender, m_stopEvent);
        }
        if (received && length != 0 && Dispatch(buffer, length, sender))
            wait = 0;
        if (cvnOS_WaitForObject(m_stopEvent, wait) == CVN_WAIT_OBJECT_0)
            return;
    }
}

bool cvnCIpcDispatcher::Dispatch(const uint8_t* packet, uint32_t length, cvn_ipc_addr_t sender)
{
    if (length < kHeaderBytes) {
        cvnIpcDebugLine("cvnIpc: packet of %u bytes from 0x%08X dropped: shorter than its header", length, sender);
        return false;
    }
    cvnOS_EnterCS(&m_cs);
    bool handled = false;
    auto it = m_services.find(Word(packet, 0));
    if (it != m_services.end())
        handled = it->second->OnPacket(Word(packet, 1), sender, Word(packet, 2), packet + kServiceWords,
                                       length - kServiceWords);
    cvnOS_LeaveCS(&m_cs);
    return handled;
}
