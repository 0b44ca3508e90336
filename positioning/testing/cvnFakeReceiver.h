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
    // Waits until Received holds at least count bytes.
    bool WaitReceived(size_t count, uint32_t timeoutMs);
    // Closes the master: the slave's reads fail with EIO from then on.
    void Hangup();

private:
    void Pump();

    int m_master = -1;
    int m_slaveKeep = -1;
    int m_wake[2] = {-1, -1};
    std::string m_slavePath;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::string m_pending;
    std::string m_received;
    uint32_t m_seed = 1;
    size_t m_maxChunk = 64;
    bool m_stop = false;
    bool m_hungUp = false;
    std::thread m_pump;
};

}  // namespace cvntest
