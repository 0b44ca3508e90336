// Test support of the IPC tests: names of their own for every test, a peer program started
// with fork and exec, a capture of the debug output, and a deadline that ends a blocking
// Receive so that a broken test fails instead of hanging.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
