#include "cvnFakeReceiver.h"
#include "testing/cvnHostThreadState.h"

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

namespace {

// Written to the line's slave side behind whatever the code under test wrote: the line keeps
// the order, so once it comes out at the master all that went before has too.
constexpr char kMarker[] = "\x7f\x00" "QUIET" "\x00\x01\xfe\x02" "DRAINED" "\x00\x7f";
constexpr size_t kMarkerSize = sizeof kMarker - 1;

}  // namespace

bool FakeReceiver::WaitQuiet(uint32_t timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !cvnHostTesting::EventuallyOthersBlocked(left)) {
            return false;
        }
        std::unique_lock<std::mutex> guard(m_lock);
        const size_t seen = m_received.size();
        if (m_slaveKeep >= 0) {
            const uint32_t marker = ++m_markersSent;
            // Without blocking, so that the pump is never kept from the lock it would drain
            // a full line with.
            ::fcntl(m_slaveKeep, F_SETFL, ::fcntl(m_slaveKeep, F_GETFL) | O_NONBLOCK);
            size_t written = 0;
            while (written < kMarkerSize && m_slaveKeep >= 0) {
                const ssize_t put = ::write(m_slaveKeep, kMarker + written, kMarkerSize - written);
                if (put > 0) {
                    written += static_cast<size_t>(put);
                    continue;
                }
                if ((put < 0 && errno != EAGAIN && errno != EINTR) || std::chrono::steady_clock::now() > end) {
                    return false;
                }
                m_changed.wait_for(guard, std::chrono::milliseconds(1));  // the pump drains the line meanwhile
            }
            if (!m_changed.wait_until(guard, end, [&] { return m_markersSeen >= marker || m_slaveKeep < 0; })) {
                return false;
            }
        }
        // Nothing more came, and the fake's own answers are out: quiet. Otherwise once more,
        // since the code under test may answer those.
        if (m_received.size() == seen && m_pending.empty()) {
            return true;
        }
    }
}

void FakeReceiver::Take(const char* bytes, size_t count)
{
    m_incoming.append(bytes, count);
    for (size_t at = 0; m_markersSeen < m_markersSent;) {
        at = m_incoming.find(kMarker, at, kMarkerSize);
        if (at == std::string::npos) {
            break;
        }
        m_incoming.erase(at, kMarkerSize);
        ++m_markersSeen;
    }
    size_t hand = m_incoming.size();
    if (m_markersSeen < m_markersSent) {
        // Held back while it may be the start of the marker.
        for (size_t keep = std::min(kMarkerSize - 1, m_incoming.size()); keep > 0; --keep) {
            if (m_incoming.compare(m_incoming.size() - keep, keep, kMarker, keep) == 0) {
                hand = m_incoming.size() - keep;
                break;
            }
        }
    }
    const std::string handed = m_incoming.substr(0, hand);
    m_incoming.erase(0, hand);
    if (handed.empty()) {
        return;
    }
    m_received += handed;
    if (m_sirfOn) {
        Respond(handed.data(), handed.size());
    }
}

void FakeReceiver::Hangup()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_hungUp = true;
    if (::write(m_wake[1], "x", 1) < 0) {
        // See Play.
    }
}

std::string SirfFrame(const std::string& payload)
{
    uint32_t sum = 0;
    for (char c : payload) {
        sum += static_cast<uint8_t>(c);
    }
    sum &= 0x7FFF;
    std::string frame = "\xA0\xA2";
    frame += static_cast<char>(payload.size() >> 8);
    frame += static_cast<char>(payload.size() & 0xFF);
    frame += payload;
    frame += static_cast<char>(sum >> 8);
    frame += static_cast<char>(sum & 0xFF);
    frame += "\xB0\xB3";
    return frame;
}

std::string FakeReceiver::Sent()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_sent;
}

void FakeReceiver::EnableSirf(const SirfState& state)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_sirfOn = true;
    m_sirf = state;
    m_line.clear();
    m_binary.clear();
}

SirfState FakeReceiver::Sirf()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_sirf;
}

void FakeReceiver::Reply(const std::string& payload)
{
    if (m_sirf.answers) {
        m_pending += SirfFrame(payload);
    }
}

void FakeReceiver::Handle(const std::string& payload)
{
    const auto byte = [&](size_t i) { return i < payload.size() ? static_cast<uint8_t>(payload[i]) : uint8_t{0}; };
    const uint8_t id = byte(0);
    m_sirf.ids += static_cast<char>(id);
    if (id == 0x81) {
        m_sirf.binary = false;
        return;
    }
    Reply(std::string{'\x0B', static_cast<char>(id)});
    if (id == 0x98) {
        std::string reply(65, '\0');
        reply[0] = 19;
        reply[12] = static_cast<char>(m_sirf.trackSmoothing);
        reply[13] = static_cast<char>(m_sirf.staticNavigation);
        reply[20] = static_cast<char>(m_sirf.elevationMask >> 8);
        reply[21] = static_cast<char>(m_sirf.elevationMask & 0xFF);
        reply[22] = static_cast<char>(m_sirf.powerMask);
        Reply(reply);
    } else if (id == 0x84) {
        Reply("\x06" + m_sirf.version);
    }
    if (m_sirf.frozen) {
        return;
    }
    if (id == 0x88) {
        m_sirf.trackSmoothing = byte(13);
    } else if (id == 0x8F) {
        m_sirf.staticNavigation = byte(1);
    } else if (id == 0x8B) {
        m_sirf.elevationMask = static_cast<uint16_t>(byte(3) << 8 | byte(4));
    } else if (id == 0x8C) {
        m_sirf.powerMask = byte(2);
    }
}

void FakeReceiver::Respond(const char* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const char c = bytes[i];
        if (!m_sirf.binary) {
            if (c != '\n') {
                m_line += c;
                if (m_line.size() > 200) {
                    m_line.clear();
                }
                continue;
            }
            const std::string command = "$PSRF100,0," + std::to_string(m_sirf.baudRate) + ",8,1,0*";
            if (m_line.rfind(command, 0) == 0) {
                m_sirf.binary = true;
                m_binary.clear();
            }
            m_line.clear();
            continue;
        }
        m_binary += c;
        for (;;) {
            while (m_binary.size() >= 2 && m_binary.compare(0, 2, "\xA0\xA2") != 0) {
                m_binary.erase(0, 1);
            }
            if (m_binary.size() < 4) {
                break;
            }
            const size_t length = static_cast<size_t>(static_cast<uint8_t>(m_binary[2])) << 8 |
                                  static_cast<uint8_t>(m_binary[3]);
            if (m_binary.size() < length + 8) {
                break;
            }
            const std::string payload = m_binary.substr(4, length);
            const bool whole = SirfFrame(payload) == m_binary.substr(0, length + 8);
            m_binary.erase(0, whole ? length + 8 : 2);
            if (whole) {
                Handle(payload);
                if (!m_sirf.binary) {
                    m_line.clear();
                    break;
                }
            }
        }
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
                Take(bytes, static_cast<size_t>(got));
                m_changed.notify_all();
            }
        }
        if (sending && (fds[1].revents & POLLOUT) != 0) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_seed = m_seed * 1103515245u + 12345u;
            const size_t chunk = std::min(m_pending.size(), 1 + (m_seed >> 8) % m_maxChunk);
            const ssize_t put = ::write(m_master, m_pending.data(), chunk);
            if (put > 0) {
                m_sent.append(m_pending, 0, static_cast<size_t>(put));
                m_pending.erase(0, static_cast<size_t>(put));
                if (m_pending.empty()) {
                    m_changed.notify_all();
                }
            }
        }
    }
}

}  // namespace cvntest
