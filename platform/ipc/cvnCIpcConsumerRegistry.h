// The consumers of a service by message code, and the set of all its consumers. Messages
// 1000-1002 go to every consumer; other codes to the consumers of that code.
// Holds a reference to every registered consumer until it is unregistered.
#pragma once

#include <cstdint>
#include <map>

#include "cvnBCIpcService.h"
#include "cvnCIpcConsumerList.h"
#include "cvnOSAbstraction.h"
#include "cvnTRefPtr.h"

class cvnCIpcConsumerRegistry : public cvnBCIpcService {
public:
    explicit cvnCIpcConsumerRegistry(uint32_t serviceId);

    uint32_t GetServiceId() override { return m_serviceId; }
    // Code 1000 adds nothing (every consumer gets it anyway); null is ignored.
    void RegisterConsumer(uint32_t code, cvnBCIpcConsumer* consumer, cvnBCIpcChannel* channel) override;
    // Announces each code it was removed from, in ascending order.
    void UnregisterConsumer(cvnBCIpcConsumer* consumer, cvnBCIpcChannel* channel) override;
    void UnregisterAllConsumers(cvnBCIpcChannel* channel) override;
    void NotifyConsumerAdded(uint32_t, cvnBCIpcChannel*) override {}
    void NotifyConsumerRemoved(uint32_t, cvnBCIpcChannel*) override {}

    // A consumer may register or unregister consumers from inside its call: each round goes
    // over the consumers as they were when it started.
    void Deliver(cvn_ipc_addr_t sender, uint32_t code, uint32_t length, const void* payload);

protected:
    ~cvnCIpcConsumerRegistry() override;

private:
    const uint32_t m_serviceId;
    std::map<uint32_t, cvnTRefPtr<cvnCIpcConsumerList>> m_lists;
    std::map<cvnBCIpcConsumer*, cvnTRefPtr<cvnBCIpcConsumer>> m_consumers;
    cvnOSCriticalSection_t m_cs;
};
