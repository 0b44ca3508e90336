// A GPS receiver on a pseudo-terminal: the code under test opens the slave side as its serial
// port; the fake plays byte streams into the master in random chunks and records everything
// the code sends to it. One thread of its own moves the bytes both ways.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace cvntest {

// What a SiRF receiver holds and how it answers. Binary after "$PSRF100,0,<baud>,8,1,0",
// NMEA again after message 0x81; in binary every command but 0x81 is acknowledged (message
// 11), 0x98 gets message 19 with these settings, 0x84 message 6 with the version text, and
// the mask, smoothing and static-navigation commands change the settings.
struct SirfState {
    uint32_t baudRate = 9600;
    bool binary = false;
    bool answers = true;
    // Settings commands are acknowledged but change nothing.
    bool frozen = false;
    uint8_t trackSmoothing = 0;
    uint8_t staticNavigation = 0;
    uint16_t elevationMask = 0;  // tenths of a degree
    uint8_t powerMask = 0;
    std::string version = "GSW3.2.4_3.1.00.12-SDK003P1.00a";
    // Message IDs received in binary, in order.
    std::string ids;
};

// A SiRF frame around the payload (message ID first).
std::string SirfFrame(const std::string& payload);

class FakeReceiver {
public:
    FakeReceiver();
    ~FakeReceiver();
    FakeReceiver(const FakeReceiver&) = delete;
    FakeReceiver& operator=(const FakeReceiver&) = delete;

    bool Ready() const { return m_master >= 0; }
    // Host path of the slave side, for cvnHost::SetSerialDevice.
    const std::string& DevicePath() const { return m_slavePath; }

    // Queues bytes to send in chunks of 1 to maxChunk bytes, sizes drawn from the seed.
    void Play(const std::string& bytes, uint32_t seed, size_t maxChunk = 64);
    // Waits until everything queued has been written to the line (false after timeoutMs).
    bool WaitPlayed(uint32_t timeoutMs);
    // What the code under test wrote so far.
    std::string Received();
    // Waits until everything the code under test was going to write has arrived: its threads
    // all sleep, a marker written behind their bytes on the line has come through, and nothing
    // more came meanwhile (false after timeoutMs).
    bool WaitQuiet(uint32_t timeoutMs);
    // Waits until Received holds at least count bytes.
    bool WaitReceived(size_t count, uint32_t timeoutMs);
    // Closes the master: the slave's reads fail with EIO from then on.
    void Hangup();
    // Everything the fake wrote to the line so far.
    std::string Sent();

    // Answers as a SiRF receiver from now on.
    void EnableSirf(const SirfState& state);
    SirfState Sirf();

private:
    void Pump();
    // Under m_lock: what was read, markers taken out.
    void Take(const char* bytes, size_t count);
    // Under m_lock: what the SiRF receiver makes of bytes it received.
    void Respond(const char* bytes, size_t count);
    void Handle(const std::string& payload);
    void Reply(const std::string& payload);

    int m_master = -1;
    int m_slaveKeep = -1;
    int m_wake[2] = {-1, -1};
    std::string m_slavePath;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::string m_pending;
    std::string m_received;
    std::string m_sent;
    bool m_sirfOn = false;
    SirfState m_sirf;
    std::string m_line;
    std::string m_binary;
    uint32_t m_seed = 1;
    size_t m_maxChunk = 64;
    bool m_stop = false;
    bool m_hungUp = false;
    // Markers sent through the line by WaitQuiet, and those that came out at the master.
    uint32_t m_markersSent = 0;
    uint32_t m_markersSeen = 0;
    std::string m_incoming;  // read, not yet handed on: a marker may begin in it
    std::thread m_pump;
};

}  // namespace cvntest
