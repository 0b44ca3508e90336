// A service of the dispatcher: takes the packets whose first word is its id.
#pragma once

#include <cstdint>

#include "cvnBCIpcChannel.h"
#include "cvnBCIpcConsumer.h"
#include "cvnBCRefObject.h"
#include "cvnIpcAddr.h"

class cvnBCIpcService : public cvnBCRefObject {
public:
    virtual uint32_t GetServiceId() = 0;
    // word1 and word2: the packet's second and third words; message: its bytes from the
    // fourth word on, messageBytes of them (what was received, never more). True when the
    // packet was handled.
    virtual bool OnPacket(uint32_t word1, cvn_ipc_addr_t sender, uint32_t word2, const uint8_t* message,
                          uint32_t messageBytes) = 0;
    virtual void OnDetach() = 0;
    virtual void RegisterConsumer(uint32_t code, cvnBCIpcConsumer* consumer, cvnBCIpcChannel* channel) = 0;
    virtual void UnregisterConsumer(cvnBCIpcConsumer* consumer, cvnBCIpcChannel* channel) = 0;
    virtual void UnregisterAllConsumers(cvnBCIpcChannel* channel) = 0;
    virtual void NotifyConsumerAdded(uint32_t code, cvnBCIpcChannel* channel) = 0;
    virtual void NotifyConsumerRemoved(uint32_t code, cvnBCIpcChannel* channel) = 0;
};
