// An extended-ephemeris engine for tests: takes the controller's records, answers on a
// thread of its own as a SiRF receiver would (acknowledgement, navigation parameters,
// version text) and hands NMEA text to the engine callback on request.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cvnISirfEngine.h"

namespace cvntest {

class FakeSirfEngine : public cvnISirfEngine {
public:
    struct Settings {
        int startResult = 0;
        bool answers = true;
        // Replies wait this long on the engine's thread.
        uint32_t replyDelayMs = 0;
        uint8_t trackSmoothing = 0;
        uint8_t staticNavigation = 0;
        uint16_t elevationMask = 0;  // tenths of a degree
        uint8_t powerMask = 0;
        std::string version = "GSW3.5.0_3.5.00.00-SDK-3EP2.01";
        // Every 100 ms a navigation message (ID 2), as a receiver in binary sends them.
        bool chatter = false;
    };

    FakeSirfEngine();
    ~FakeSirfEngine() override;

    int Start(uint32_t configuration, int portNumber, uint32_t baudRate) override;
    int Stop() override;
    int Send(uint32_t combinedId, const void* record, uint32_t length) override;

    void Configure(const Settings& settings);
    // The receiver's NMEA output, handed over on the engine's thread; returns once handed.
    void Text(const std::string& text);
    bool Running();
    // Records sent, in order: combined ID and the record's bytes.
    std::vector<std::pair<uint32_t, std::string>> Sent();
    uint32_t configuration = 0;
    int portNumber = -1;
    uint32_t baudRate = 0;

private:
    void Run();
    void Answer(std::unique_lock<std::mutex>& guard, uint32_t id, const std::string& record);

    std::mutex m_lock;
    std::condition_variable m_changed;
    Settings m_settings;
    bool m_running = false;
    bool m_stop = false;
    std::deque<std::pair<uint32_t, std::string>> m_queue;
    std::deque<std::string> m_texts;
    std::vector<std::pair<uint32_t, std::string>> m_sent;
    int m_textsHanded = 0;
    std::thread m_thread;
};

}  // namespace cvntest
