// The consumers of one message code, in the order they were added.
#pragma once

#include <cstdint>
#include <vector>

#include "cvnBCIpcConsumer.h"
#include "cvnBCRefObject.h"
#include "cvnOSAbstraction.h"
#include "cvnTRefPtr.h"

class cvnCIpcConsumerList : public cvnBCRefObject {
public:
    cvnCIpcConsumerList();

    // False for null or a consumer already in the list.
    bool Add(cvnBCIpcConsumer* consumer);
    // False for null or a consumer not in the list.
    bool Remove(cvnBCIpcConsumer* consumer);
    // OnIpcMessage of each consumer in order. A consumer may add or remove consumers from
    // inside the call: the round goes over the list as it was when it started.
    void Deliver(cvn_ipc_addr_t sender, uint32_t code, uint32_t length, const void* payload);

protected:
    ~cvnCIpcConsumerList() override;

private:
    cvnOSCriticalSection_t m_cs;
    std::vector<cvnTRefPtr<cvnBCIpcConsumer>> m_consumers;
};
