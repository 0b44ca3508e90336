// The message service (id 1): reads the message of a packet and calls its consumers, and
// announces added and removed consumers to every endpoint (messages 1001 and 1002).
//
// Packet of a message, 32-bit little-endian words: service id 1, 0, payload length + 12,
// message code, payload length, the payload, then 8 zero bytes.
#pragma once

#include <cstdint>

#include "cvnBCIpcChannel.h"
#include "cvnCIpcConsumerRegistry.h"

class cvnCIpcMessageService : public cvnCIpcConsumerRegistry {
public:
    static constexpr uint32_t kServiceId = 1;
    static constexpr uint32_t kHeaderBytes = 20;
    static constexpr uint32_t kTrailerBytes = 8;
    static constexpr uint32_t kOverhead = kHeaderBytes + kTrailerBytes;

    cvnCIpcMessageService() : cvnCIpcConsumerRegistry(kServiceId) {}

    // Builds the packet of a message and gives it to the channel's Send. False without a
    // channel, when the packet would not fit the slot, or when it cannot be made.
    static bool SendMessage(cvnBCIpcChannel* channel, cvn_ipc_addr_t destination, uint32_t code,
                            const void* payload, uint32_t length);

    // Ignores word 2 of 0; drops (and logs) a message whose payload length goes beyond the
    // bytes received.
    bool OnPacket(uint32_t word1, cvn_ipc_addr_t sender, uint32_t word2, const uint8_t* message,
                  uint32_t messageBytes) override;
    void OnDetach() override {}
    void NotifyConsumerAdded(uint32_t code, cvnBCIpcChannel* channel) override;
    void NotifyConsumerRemoved(uint32_t code, cvnBCIpcChannel* channel) override;

protected:
    ~cvnCIpcMessageService() override = default;
};
