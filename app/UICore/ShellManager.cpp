#include "ShellManager.h"

#include "ProductConfig.h"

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

bool ShellManager::SendLanguage(const QString& language)
{
    char payload[kLanguageBytes] = {};
    const QByteArray text = language.toLocal8Bit().left(kLanguageBytes - 1);
    std::memcpy(payload, text.constData(), static_cast<size_t>(text.size()));
    std::lock_guard<std::mutex> lock(m_senderLock);
    return m_sender && m_sender(kLanguageMessage, payload, kLanguageBytes);
}

bool ShellManager::SendValue(int value)
{
    if (ProductConfig::GetModelKind() == 0)
        return false;
    const int32_t payload = value;
    std::lock_guard<std::mutex> lock(m_senderLock);
    return m_sender && m_sender(kKeyBeepMessage, &payload, sizeof payload);
}
