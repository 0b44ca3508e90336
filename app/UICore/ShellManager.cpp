#include "ShellManager.h"

#include <algorithm>
#include <cstring>

void ShellManager::SetSender(Sender sender)
{
    std::lock_guard<std::mutex> lock(m_senderLock);
    m_sender = std::move(sender);
}

bool ShellManager::SendNmeaText(const char* text, int length)
{
    if (text == nullptr || length <= 0)
        return false;
    unsigned char payload[kNmeaPayloadBytes] = {};
    const uint32_t count = std::min(static_cast<uint32_t>(length), kNmeaTextBytes);
    std::memcpy(payload, &count, 4);
    std::memcpy(payload + 4, text, count);
    std::lock_guard<std::mutex> lock(m_senderLock);
    return m_sender && m_sender(kNmeaMessage, payload, kNmeaPayloadBytes);
}
