#include "cvnFakeSirfEngine.h"

#include <chrono>
#include <cstring>

#include "cvnSirfCodec.h"

namespace cvntest {

FakeSirfEngine::FakeSirfEngine() = default;

FakeSirfEngine::~FakeSirfEngine() { Stop(); }

void FakeSirfEngine::Configure(const Settings& settings)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_settings = settings;
}

int FakeSirfEngine::Start(uint32_t config, int port, uint32_t baud)
{
    std::lock_guard<std::mutex> guard(m_lock);
    configuration = config;
    portNumber = port;
    baudRate = baud;
    if (m_settings.startResult != 0 || m_running) {
        return m_settings.startResult != 0 ? m_settings.startResult : -1;
    }
    m_running = true;
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return 0;
}

int FakeSirfEngine::Stop()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_running) {
            return 0;
        }
        m_stop = true;
        m_changed.notify_all();
    }
    m_thread.join();
    std::lock_guard<std::mutex> guard(m_lock);
    m_running = false;
    m_queue.clear();
    return 0;
}

bool FakeSirfEngine::Running()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_running;
}

int FakeSirfEngine::Send(uint32_t combinedId, const void* record, uint32_t length)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_running) {
        return -1;
    }
    std::string bytes(static_cast<const char*>(record), length);
    m_sent.emplace_back(combinedId, bytes);
    m_queue.emplace_back(combinedId, bytes);
    m_changed.notify_all();
    return 0;
}

std::vector<std::pair<uint32_t, std::string>> FakeSirfEngine::Sent()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_sent;
}

void FakeSirfEngine::Text(const std::string& text)
{
    std::unique_lock<std::mutex> guard(m_lock);
    const int target = m_textsHanded + static_cast<int>(m_texts.size()) + 1;
    m_texts.push_back(text);
    m_changed.notify_all();
    m_changed.wait(guard, [&] { return m_textsHanded >= target || m_stop || !m_running; });
}

void FakeSirfEngine::Answer(std::unique_lock<std::mutex>& guard, uint32_t id, const std::string& record)
{
    const auto byte = [&](size_t i) { return i < record.size() ? static_cast<uint8_t>(record[i]) : uint8_t{0}; };
    Settings& s = m_settings;
    if (!s.answers) {
        return;
    }
    std::vector<std::pair<uint32_t, std::string>> replies;
    replies.emplace_back(11, std::string(1, static_cast<char>(id)));
    if (id == 0x98) {
        // Message 19 is not converted: its record is the wire data after the ID (64 bytes), so
        // the offsets are the wire positions less the ID byte and the mask is big-endian.
        std::string reply(64, '\0');
        reply[11] = static_cast<char>(s.trackSmoothing);
        reply[12] = static_cast<char>(s.staticNavigation);
        reply[19] = static_cast<char>(s.elevationMask >> 8);
        reply[20] = static_cast<char>(s.elevationMask & 0xFF);
        reply[21] = static_cast<char>(s.powerMask);
        replies.emplace_back(19, reply);
    } else if (id == 0x84) {
        replies.emplace_back(6, s.version);
    } else if (id == 0x88) {
        s.trackSmoothing = byte(12);
    } else if (id == 0x8F) {
        s.staticNavigation = byte(0);
    } else if (id == 0x8B && record.size() >= 4) {
        std::memcpy(&s.elevationMask, record.data() + 2, 2);
    } else if (id == 0x8C) {
        s.powerMask = byte(1);
    }
    const uint32_t delay = s.replyDelayMs;
    for (const auto& [replyId, bytes] : replies) {
        if (delay > 0 && m_changed.wait_for(guard, std::chrono::milliseconds(delay), [&] { return m_stop; })) {
            return;
        }
        // Unlocked while the controller takes the message, as a real engine's thread would be.
        guard.unlock();
        cvnSirfEngine_OnMessage(replyId, bytes.data(), static_cast<uint32_t>(bytes.size()));
        guard.lock();
    }
}

void FakeSirfEngine::Run()
{
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        const bool woken = m_changed.wait_for(guard, std::chrono::milliseconds(100),
                                              [&] { return m_stop || !m_queue.empty() || !m_texts.empty(); });
        if (!woken) {
            if (m_settings.chatter) {
                const std::string navigation(40, '\x01');
                guard.unlock();
                cvnSirfEngine_OnMessage(2, navigation.data(), static_cast<uint32_t>(navigation.size()));
                guard.lock();
            }
            continue;
        }
        if (m_stop) {
            m_changed.notify_all();
            return;
        }
        if (!m_texts.empty()) {
            const std::string text = m_texts.front();
            m_texts.pop_front();
            guard.unlock();
            cvnSirfEngine_OnNmeaText(text.c_str());
            guard.lock();
            ++m_textsHanded;
            m_changed.notify_all();
            continue;
        }
        const auto [id, record] = m_queue.front();
        m_queue.pop_front();
        Answer(guard, id, record);
    }
}

}  // namespace cvntest
