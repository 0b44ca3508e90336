#include "cvnCIpcMessageService.h"

#include <cstring>
#include <memory>
#include <new>

#include "cvnCIpcSegmentView.h"
#include "cvnIpcSupport.h"
#include "cvnShellMsgs.h"

namespace {

void PutWord(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetWord(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
           (static_cast<uint32_t>(at[3]) << 24);
}

}  // namespace

bool cvnCIpcMessageService::SendMessage(cvnBCIpcChannel* channel, cvn_ipc_addr_t destination, uint32_t code,
                                        const void* payload, uint32_t length)
{
    if (!channel || length > cvnCIpcSegmentView::kMaxPayload - kOverhead)
        return false;
    const uint32_t size = length + kOverhead;
    std::unique_ptr<uint8_t[]> packet(new (std::nothrow) uint8_t[size]());
    if (!packet)
        return false;
    PutWord(&packet[0], kServiceId);
    PutWord(&packet[8], length + 12);
    PutWord(&packet[12], code);
    PutWord(&packet[16], length);
    if (length > 0 && payload)
        std::memcpy(&packet[kHeaderBytes], payload, length);
    return channel->Send(destination, packet.get(), size);
}

bool cvnCIpcMessageService::OnPacket(uint32_t, cvn_ipc_addr_t sender, uint32_t word2, const uint8_t* message,
                                     uint32_t messageBytes)
{
    if (word2 == 0 || !message)
        return false;
    constexpr uint32_t kMessageHeader = 8;  // code and payload length
    if (messageBytes < kMessageHeader) {
        cvnIpcDebugLine("cvnIpc: message from 0x%08X dropped: %u bytes, shorter than its header", sender,
                        messageBytes);
        return false;
    }
    const uint32_t code = GetWord(message);
    const uint32_t length = GetWord(message + 4);
    if (length > messageBytes - kMessageHeader) {
        cvnIpcDebugLine("cvnIpc: message %u from 0x%08X dropped: payload length %u, %u bytes received", code, sender,
                        length, messageBytes - kMessageHeader);
        return false;
    }
    Deliver(sender, code, length, length != 0 ? message + kMessageHeader : nullptr);
    return true;
}

void cvnCIpcMessageService::NotifyConsumerAdded(uint32_t code, cvnBCIpcChannel* channel)
{
    uint8_t payload[4];
    PutWord(payload, code);
    if (channel)
        SendMessage(channel, CVN_IPC_ADDR_ALL, CVN_IPC_MSG_CONSUMER_ADDED, payload, sizeof payload);
}

void cvnCIpcMessageService::NotifyConsumerRemoved(uint32_t code, cvnBCIpcChannel* channel)
{
    uint8_t payload[4];
    PutWord(payload, code);
    if (channel)
        SendMessage(channel, CVN_IPC_ADDR_ALL, CVN_IPC_MSG_CONSUMER_REMOVED, payload, sizeof payload);
}
