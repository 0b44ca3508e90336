#include "cvnCIpcConsumerList.h"

#include <algorithm>

cvnCIpcConsumerList::cvnCIpcConsumerList()
{
    cvnOS_InitCS(&m_cs);
}

cvnCIpcConsumerList::~cvnCIpcConsumerList()
{
    m_consumers.clear();
    cvnOS_DeleteCS(&m_cs);
}

bool cvnCIpcConsumerList::Add(cvnBCIpcConsumer* consumer)
{
    if (!consumer)
        return false;
    cvnOS_EnterCS(&m_cs);
    const bool present = std::any_of(m_consumers.begin(), m_consumers.end(),
                                     [consumer](const auto& held) { return held.Get() == consumer; });
    if (!present)
        m_consumers.emplace_back(consumer);
    cvnOS_LeaveCS(&m_cs);
    return !present;
}

bool cvnCIpcConsumerList::Remove(cvnBCIpcConsumer* consumer)
{
    if (!consumer)
        return false;
    cvnTRefPtr<cvnBCIpcConsumer> removed;  // released after the lock
    cvnOS_EnterCS(&m_cs);
    auto it = std::find_if(m_consumers.begin(), m_consumers.end(),
                           [consumer](const auto& held) { return held.Get() == consumer; });
    if (it != m_consumers.end()) {
        removed = std::move(*it);
        m_consumers.erase(it);
    }
    cvnOS_LeaveCS(&m_cs);
    return static_cast<bool>(removed);
}

void cvnCIpcConsumerList::Deliver(cvn_ipc_addr_t sender, uint32_t code, uint32_t length, const void* payload)
{
    cvnOS_EnterCS(&m_cs);
    const std::vector<cvnTRefPtr<cvnBCIpcConsumer>> round = m_consumers;
    for (const auto& consumer : round)
        consumer->OnIpcMessage(sender, code, length, payload);
    cvnOS_LeaveCS(&m_cs);
}
