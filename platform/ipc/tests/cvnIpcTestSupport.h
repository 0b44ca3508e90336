// Test support of the IPC tests: names of their own for every test, a peer program started
// with fork and exec, a capture of the debug output, and a deadline that ends a blocking
// Receive so that a broken test fails instead of hanging.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cvnBCIpcConsumer.h"
#include "cvnOSAbstraction.h"

// Gives each test its own shared objects and removes them afterwards.
class cvnIpcIsolatedTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    const std::string& Prefix() const { return m_prefix; }

private:
    void UnlinkAll();
    std::string m_prefix;
};

// The test peer program, its standard input and output connected to the test.
class cvnIpcTestPeer {
public:
    // Runs the peer with the test's name prefix and these arguments (mode and its operands).
    cvnIpcTestPeer(const std::string& prefix, const std::vector<std::string>& args);
    ~cvnIpcTestPeer();  // quits it, or kills it when it does not end
    cvnIpcTestPeer(const cvnIpcTestPeer&) = delete;
    cvnIpcTestPeer& operator=(const cvnIpcTestPeer&) = delete;

    bool Running() const { return m_pid > 0; }
    // The next line the peer printed; empty on end of output or after timeoutMs.
    std::string ReadLine(int timeoutMs = 20000);
    // Reads lines until one equals line; false when the output ends or the time is up.
    bool WaitFor(const std::string& line, int timeoutMs = 20000);
    void Write(const std::string& line);
    // SIGKILL and reap.
    void Kill();
    // Asks the peer to quit; its exit status (-1 when it had to be killed).
    int Quit();

private:
    pid_t m_pid = -1;
    int m_in = -1;   // the peer's standard input
    int m_out = -1;  // the peer's standard output
    std::string m_buffer;
};

// Collects the debug output while it lives.
class cvnIpcDebugCapture {
public:
    cvnIpcDebugCapture();
    ~cvnIpcDebugCapture();
    // True once a line containing text was written.
    bool Contains(const std::string& text);
    // How many times text was written.
    size_t Count(const std::string& text);
    // Waits (bounded) for such a line.
    bool WaitFor(const std::string& text, int timeoutMs = 10000);

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::string m_text;
};

// A local event that becomes signalled after timeoutMs, to bound a blocking wait in a test.
class cvnIpcTestDeadline {
public:
    explicit cvnIpcTestDeadline(uint32_t timeoutMs);
    ~cvnIpcTestDeadline();
    cvnHANDLE Event() const { return m_event; }

private:
    cvnHANDLE m_event;
    std::mutex m_lock;
    std::condition_variable m_cancel;
    bool m_done = false;
    std::thread m_thread;
};

std::string cvnIpcHex(uint32_t value);
// Deterministic bytes for payload checks.
std::vector<uint8_t> cvnIpcPattern(uint32_t length, uint8_t seed, uint8_t first = 0);

// Collects messages from the dispatcher thread.
class cvnIpcRecordingConsumer : public cvnBCIpcConsumer {
public:
    struct Message {
        cvn_ipc_addr_t sender;
        uint32_t code;
        std::vector<uint8_t> payload;
    };
    void OnIpcMessage(cvn_ipc_addr_t sender, uint32_t code, uint32_t length, const void* payload) override
    {
        const auto* bytes = static_cast<const uint8_t*>(payload);
        std::lock_guard lock(m_lock);
        m_messages.push_back({sender, code, std::vector<uint8_t>(bytes, bytes + length)});
        m_changed.notify_all();
    }
    void OnIpcRequest(cvn_ipc_addr_t, int) override {}

    // The next message, waiting up to timeoutMs; false when none came.
    bool Next(Message* out, int timeoutMs = 20000)
    {
        std::unique_lock lock(m_lock);
        if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_read < m_messages.size(); }))
            return false;
        *out = m_messages[m_read++];
        return true;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Message> m_messages;
    size_t m_read = 0;
};
