#include "cvnHostSerial.h"

#include "cvnHost.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace cvnHost {
namespace {

std::mutex g_mapLock;
std::map<std::string, std::string>& Mappings()
{
    static std::map<std::string, std::string> mappings;
    return mappings;
}

// "COM1:" -> "COM1": upper case, letters and digits only, so it can name a variable.
std::string PortKey(std::u16string_view portName)
{
    std::string key;
    for (char16_t c : portName) {
        if (c < 0x80 && std::isalnum(static_cast<unsigned char>(c))) {
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return key;
}

std::optional<speed_t> SpeedCode(uint32_t baud)
{
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 921600: return B921600;
    default: return std::nullopt;
    }
}

std::optional<tcflag_t> SizeFlag(uint8_t byteSize)
{
    switch (byteSize) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    case 8: return CS8;
    default: return std::nullopt;
    }
}

std::optional<tcflag_t> ParityFlags(uint8_t parity)
{
    switch (parity) {
    case 0: return tcflag_t{0};
    case 1: return tcflag_t{PARENB | PARODD};
    case 2: return tcflag_t{PARENB};
    case 3: return tcflag_t{PARENB | PARODD | CMSPAR};
    case 4: return tcflag_t{PARENB | CMSPAR};
    default: return std::nullopt;
    }
}

using Clock = std::chrono::steady_clock;

Clock::time_point Deadline(uint32_t timeoutMs) { return Clock::now() + std::chrono::milliseconds(timeoutMs); }

uint32_t Remaining(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<uint32_t>(left) : 0;
}

}  // namespace

void SetSerialDevice(std::u16string_view portName, const std::string& hostPath)
{
    std::lock_guard<std::mutex> guard(g_mapLock);
    if (hostPath.empty()) {
        Mappings().erase(PortKey(portName));
    } else {
        Mappings()[PortKey(portName)] = hostPath;
    }
}

std::optional<std::string> SerialDevicePath(std::u16string_view portName)
{
    const std::string key = PortKey(portName);
    if (key.empty()) {
        return std::nullopt;
    }
    {
        std::lock_guard<std::mutex> guard(g_mapLock);
        const auto found = Mappings().find(key);
        if (found != Mappings().end()) {
            return found->second;
        }
    }
    const std::string variable = "CVN_SERIAL_" + key;
    const char* value = std::getenv(variable.c_str());
    if (value != nullptr && *value != '\0') {
        return std::string(value);
    }
    return std::nullopt;
}

std::unique_ptr<SerialPort> SerialPort::Open(std::u16string_view portName)
{
    const std::optional<std::string> path = SerialDevicePath(portName);
    if (!path) {
        SetLastError(kErrorFileNotFound);
        return nullptr;
    }
    const int fd = ::open(path->c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        SetLastError(ErrorFromErrno(errno));
        return nullptr;
    }
    if (::isatty(fd) == 0) {
        ::close(fd);
        SetLastError(kErrorInvalidParameter);
        return nullptr;
    }
    const int wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd < 0) {
        SetLastError(ErrorFromErrno(errno));
        ::close(fd);
        return nullptr;
    }
    SetLastError(kErrorSuccess);
    return std::unique_ptr<SerialPort>(new SerialPort(fd, wakeFd));
}

SerialPort::SerialPort(int fd, int wakeFd) : fd_(fd), wakeFd_(wakeFd) {}

SerialPort::~SerialPort()
{
    ::close(fd_);
    ::close(wakeFd_);
}

bool SerialPort::Configure(const SerialSettings& settings)
{
    const auto speed = SpeedCode(settings.baudRate);
    const auto size = SizeFlag(settings.byteSize);
    const auto parity = ParityFlags(settings.parity);
    if (!speed || !size || !parity || (settings.stopBits != 0 && settings.stopBits != 2)) {
        SetLastError(kErrorInvalidParameter);
        return false;
    }
    termios line{};
    if (::tcgetattr(fd_, &line) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    ::cfmakeraw(&line);
    line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    line.c_cflag |= *size | *parity | CREAD | CLOCAL;
    if (settings.stopBits == 2) {
        line.c_cflag |= CSTOPB;
    }
    line.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    if (settings.parity != 0) {
        line.c_iflag |= INPCK;
    }
    line.c_cc[VMIN] = 0;
    line.c_cc[VTIME] = 0;
    ::cfsetispeed(&line, *speed);
    ::cfsetospeed(&line, *speed);
    if (::tcsetattr(fd_, TCSANOW, &line) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    // A pseudo-terminal has no modem lines: the ioctl fails there and that is fine.
    int lines = TIOCM_DTR | TIOCM_RTS;
    (void)::ioctl(fd_, TIOCMBIS, &lines);
    SetLastError(kErrorSuccess);
    return true;
}

int SerialPort::WaitFor(short events, uint32_t timeoutMs)
{
    pollfd fds[2] = {{fd_, events, 0}, {wakeFd_, POLLIN, 0}};
    const auto deadline = Deadline(timeoutMs == kForever ? 0 : timeoutMs);
    for (;;) {
        const int ready = ::poll(fds, 2, timeoutMs == kForever ? -1 : static_cast<int>(Remaining(deadline)));
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            SetLastError(ErrorFromErrno(errno));
            return -1;
        }
        if (ready == 0) {
            return 0;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            uint64_t count = 0;
            if (::read(wakeFd_, &count, sizeof count) < 0) {
                // Already drained by another wait: nothing to take.
            }
            return 0;
        }
        // POLLHUP and POLLERR are reported by the read or write that follows.
        return 1;
    }
}

std::optional<uint32_t> SerialPort::ReadAvailable(void* buffer, uint32_t count)
{
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, count);
        if (got >= 0) {
            if (got == 0) {
                // Readable but at its end: the other side is gone.
                SetLastError(kErrorIoDevice);
                return std::nullopt;
            }
            return static_cast<uint32_t>(got);
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN) {
            return 0u;
        }
        SetLastError(ErrorFromErrno(errno));
        return std::nullopt;
    }
}

std::optional<uint32_t> SerialPort::Read(void* buffer, uint32_t count, uint32_t timeoutMs)
{
    if (count == 0) {
        return 0u;
    }
    const int ready = WaitFor(POLLIN, timeoutMs == kForever ? kForever - 1 : timeoutMs);
    if (ready < 0) {
        return std::nullopt;
    }
    if (ready == 0) {
        return 0u;
    }
    return ReadAvailable(buffer, count);
}

bool SerialPort::SetTimeouts(const SerialTimeouts& timeouts)
{
    if (::fcntl(fd_, F_GETFD) < 0) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    std::lock_guard<std::mutex> guard(timeoutsLock_);
    timeouts_ = timeouts;
    return true;
}

SerialTimeouts SerialPort::Timeouts() const
{
    std::lock_guard<std::mutex> guard(timeoutsLock_);
    return timeouts_;
}

std::optional<bool> SerialPort::WaitForInput(uint32_t timeoutMs)
{
    const int ready = WaitFor(POLLIN, timeoutMs == kForever ? kForever - 1 : timeoutMs);
    if (ready < 0) {
        return std::nullopt;
    }
    return ready == 1;
}

std::optional<uint32_t> SerialPort::Read(void* buffer, uint32_t count)
{
    if (count == 0) {
        return 0u;
    }
    const SerialTimeouts timeouts = Timeouts();
    auto* bytes = static_cast<uint8_t*>(buffer);
    const uint64_t totalMs = uint64_t{timeouts.readTotalMultiplier} * count + timeouts.readTotalConstant;
    if (timeouts.readInterval == SerialTimeouts::kReadReturnAtOnce && totalMs == 0) {
        // A raw line reads 0 when empty: only a readable one is read.
        const int ready = WaitFor(POLLIN, 0);
        if (ready <= 0) {
            return ready < 0 ? std::nullopt : std::optional<uint32_t>(0u);
        }
        return ReadAvailable(bytes, count);
    }
    const bool bounded = totalMs != 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(bounded ? totalMs : 0);
    uint32_t got = 0;
    while (got < count) {
        uint32_t wait = kForever;
        if (bounded) {
            wait = Remaining(deadline);
            if (wait == 0) {
                break;
            }
        }
        if (got > 0 && timeouts.readInterval != 0) {
            wait = std::min(wait, timeouts.readInterval);
        }
        const int ready = WaitFor(POLLIN, wait);
        if (ready == 0) {
            break;
        }
        const std::optional<uint32_t> more = ready < 0 ? std::nullopt : ReadAvailable(bytes + got, count - got);
        if (!more) {
            // What came before the failure is the caller's; the next read reports it.
            return got > 0 ? std::optional<uint32_t>(got) : std::nullopt;
        }
        got += *more;
    }
    return got;
}

std::optional<uint32_t> SerialPort::Write(const void* buffer, uint32_t count, uint32_t timeoutMs)
{
    return WriteWithin(buffer, count, timeoutMs == kForever ? kForever - 1 : timeoutMs);
}

std::optional<uint32_t> SerialPort::Write(const void* buffer, uint32_t count)
{
    const SerialTimeouts timeouts = Timeouts();
    const uint64_t totalMs = uint64_t{timeouts.writeTotalMultiplier} * count + timeouts.writeTotalConstant;
    return WriteWithin(buffer, count,
                       totalMs == 0 ? kForever : static_cast<uint32_t>(std::min<uint64_t>(totalMs, kForever - 1)));
}

std::optional<uint32_t> SerialPort::WriteWithin(const void* buffer, uint32_t count, uint32_t timeoutMs)
{
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    uint32_t written = 0;
    const auto deadline = Deadline(timeoutMs == kForever ? 0 : timeoutMs);
    while (written < count) {
        const ssize_t put = ::write(fd_, bytes + written, count - written);
        if (put > 0) {
            written += static_cast<uint32_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0 && errno != EAGAIN) {
            SetLastError(ErrorFromErrno(errno));
            return std::nullopt;
        }
        const int ready = WaitFor(POLLOUT, timeoutMs == kForever ? kForever : Remaining(deadline));
        if (ready < 0) {
            return std::nullopt;
        }
        if (ready == 0) {
            break;
        }
    }
    return written;
}

bool SerialPort::PurgeReceived()
{
    if (::tcflush(fd_, TCIFLUSH) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    return true;
}

bool SerialPort::Purge()
{
    if (::tcflush(fd_, TCIOFLUSH) != 0) {
        SetLastError(ErrorFromErrno(errno));
        return false;
    }
    return true;
}

void SerialPort::Wake()
{
    const uint64_t one = 1;
    if (::write(wakeFd_, &one, sizeof one) < 0) {
        // The counter is full: a wake is pending anyway.
    }
}

}  // namespace cvnHost
