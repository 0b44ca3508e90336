#include "cvnCIpcConsumerRegistry.h"

#include <new>
#include <vector>

#include "cvnShellMsgs.h"

namespace {

bool ForEveryConsumer(uint32_t code)
{
    return code >= CVN_IPC_MSG_REQUEST && code <= CVN_IPC_MSG_CONSUMER_REMOVED;
}

}  // namespace

cvnCIpcConsumerRegistry::cvnCIpcConsumerRegistry(uint32_t serviceId) : m_serviceId(serviceId)
{
    cvnOS_InitCS(&m_cs);
}

cvnCIpcConsumerRegistry::~cvnCIpcConsumerRegistry()
{
    m_lists.clear();
    m_consumers.clear();
    cvnOS_DeleteCS(&m_cs);
}

void cvnCIpcConsumerRegistry::RegisterConsumer(uint32_t code, cvnBCIpcConsumer* consumer, cvnBCIpcChannel* channel)
{
    if (!consumer || code == CVN_IPC_MSG_REQUEST)
        return;
    cvnOS_EnterCS(&m_cs);
    cvnTRefPtr<cvnCIpcConsumerList>& list = m_lists[code];
    if (!list)
        list = new (std::nothrow) cvnCIpcConsumerList;
    if (list && list->Add(consumer))
        NotifyConsumerAdded(code, channel);
    m_consumers.try_emplace(consumer, consumer);
    cvnOS_LeaveCS(&m_cs);
}

void cvnCIpcConsumerRegistry::UnregisterConsumer(cvnBCIpcConsumer* consumer, cvnBCIpcChannel* channel)
{
    if (!consumer)
        return;
    cvnTRefPtr<cvnBCIpcConsumer> held(consumer);  // alive until the registry has let go of it
    cvnOS_EnterCS(&m_cs);
    for (auto& [code, list] : m_lists) {
        if (list && list->Remove(consumer))
            NotifyConsumerRemoved(code, channel);
    }
    m_consumers.erase(consumer);
    cvnOS_LeaveCS(&m_cs);
}

void cvnCIpcConsumerRegistry::UnregisterAllConsumers(cvnBCIpcChannel* channel)
{
    cvnOS_EnterCS(&m_cs);
    while (!m_consumers.empty())
        UnregisterConsumer(m_consumers.begin()->first, channel);
    m_lists.clear();
    m_consumers.clear();
    cvnOS_LeaveCS(&m_cs);
}

void cvnCIpcConsumerRegistry::Deliver(cvn_ipc_addr_t sender, uint32_t code, uint32_t length, const void* payload)
{
    cvnOS_EnterCS(&m_cs);
    if (ForEveryConsumer(code)) {
        std::vector<cvnTRefPtr<cvnBCIpcConsumer>> round;
        round.reserve(m_consumers.size());
        for (const auto& [address, consumer] : m_consumers)
            round.push_back(consumer);
        for (const auto& consumer : round)
            consumer->OnIpcMessage(sender, code, length, payload);
    } else {
        auto it = m_lists.find(code);
        if (it != m_lists.end() && it->second) {
            const cvnTRefPtr<cvnCIpcConsumerList> list = it->second;
            list->Deliver(sender, code, length, payload);
        }
    }
    cvnOS_LeaveCS(&m_cs);
}
