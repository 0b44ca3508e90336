#include "cvnFakeReceiver.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace cvntest {

FakeReceiver::FakeReceiver()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 || ::pipe2(m_wake, O_CLOEXEC) != 0) {
        if (m_master >= 0) {
            ::close(m_master);
        }
        m_master = -1;
        return;
    }
    m_slavePath = ::ptsname(m_master);
    // Held open so the line is raw before the code under test opens it and so that the
    // master reads no hang-up while the port is closed and opened again.
    m_slaveKeep = ::open(m_slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios line{};
    if (m_slaveKeep >= 0 && ::tcgetattr(m_slaveKeep, &line) == 0) {
        ::cfmakeraw(&line);
        ::tcsetattr(m_slaveKeep, TCSANOW, &line);
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_pump = std::thread([this] { Pump(); });
}

FakeReceiver::~FakeReceiver()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    if (m_wake[1] >= 0 && ::write(m_wake[1], "x", 1) < 0) {
        // The pump sees m_stop at its next wake-up anyway.
    }
    if (m_pump.joinable()) {
        m_pump.join();
    }
    for (int fd : {m_master, m_slaveKeep, m_wake[0], m_wake[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void FakeReceiver::Play(const std::string& bytes, uint32_t seed, size_t maxChunk)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_pending += bytes;
        m_seed = seed == 0 ? 1 : seed;
        m_maxChunk = std::max<size_t>(1, maxChunk);
    }
    if (::write(m_wake[1], "x", 1) < 0) {
        // A full pipe already wakes the pump.
    }
}

bool FakeReceiver::WaitPlayed(uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] { return m_pending.empty(); });
}

std::string FakeReceiver::Received()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_received;
}

bool FakeReceiver::WaitReceived(size_t count, uint32_t timeoutMs)
{
    std::unique_lock<std::mutex> guard(m_lock);
    return m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_received.size() >= count; });
}

void FakeReceiver::Hangup()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_hungUp = true;
    if (::write(m_wake[1], "x", 1) < 0) {
        // See Play.
    }
}

void FakeReceiver::Pump()
{
    for (;;) {
        bool sending = false;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_stop) {
                return;
            }
            if (m_hungUp && m_master >= 0) {
                // The slave keeper goes too, or the line would never hang up.
                ::close(m_master);
                m_master = -1;
                if (m_slaveKeep >= 0) {
                    ::close(m_slaveKeep);
                    m_slaveKeep = -1;
                }
                m_pending.clear();
                m_changed.notify_all();
            }
            sending = !m_pending.empty();
        }
        pollfd fds[2] = {{m_wake[0], POLLIN, 0}, {m_master, static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0}};
        const int ready = ::poll(fds, m_master >= 0 ? 2 : 1, 50);
        if (ready < 0 && errno != EINTR) {
            return;
        }
        if ((fds[0].revents & POLLIN) != 0) {
            char drain[64];
            if (::read(m_wake[0], drain, sizeof drain) < 0) {
                // Nothing to drain.
            }
        }
        if (m_master < 0) {
            continue;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            char bytes[512];
            const ssize_t got = ::read(m_master, bytes, sizeof bytes);
            if (got > 0) {
                std::lock_guard<std::mutex> guard(m_lock);
                m_received.append(bytes, static_cast<size_t>(got));
                m_changed.notify_all();
            }
        }
        if (sending && (fds[1].revents & POLLOUT) != 0) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_seed = m_seed * 1103515245u + 12345u;
            const size_t chunk = std::min(m_pending.size(), 1 + (m_seed >> 8) % m_maxChunk);
            const ssize_t put = ::write(m_master, m_pending.data(), chunk);
            if (put > 0) {
                m_pending.erase(0, static_cast<size_t>(put));
                if (m_pending.empty()) {
                    m_changed.notify_all();
                }
            }
        }
    }
}

}  // namespace cvntest
