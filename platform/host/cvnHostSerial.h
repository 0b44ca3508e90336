// Serial ports (termios). A device-style port name ("COM1:") maps to a host device through a
// setting: SetSerialDevice, else the environment variable CVN_SERIAL_<NAME> (for "COM1:" it is
// CVN_SERIAL_COM1), else nothing and the open fails with kErrorFileNotFound.
//
// Every wait is a poll bounded by its time-out (a read or write under no line time-out by the
// line alone) and cut short by Wake, so a silent line never holds a thread that has been asked
// to stop. On a pseudo-terminal the line settings do
// nothing and the modem lines do not exist; both are accepted, not reported.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace cvnHost {

// The device's codes: parity 0 none, 1 odd, 2 even, 3 mark, 4 space; stop bits 0 one,
// 1 one and a half (no termios form: refused), 2 two.
struct SerialSettings {
    uint32_t baudRate = 9600;
    uint8_t byteSize = 8;
    uint8_t parity = 0;
    uint8_t stopBits = 0;
};

// The line's time-outs in ms, as the device's serial driver takes them. A read ends when it has
// its count, when readInterval passes after a byte without the next one (0: unused), or when
// readTotalMultiplier * count + readTotalConstant has passed (both 0: no bound); an interval of
// kReadReturnAtOnce with no total takes what is there without waiting. A write ends when
// writeTotalMultiplier * count + writeTotalConstant has passed (both 0: no bound). Wake ends
// either early. A port opens with none set.
struct SerialTimeouts {
    static constexpr uint32_t kReadReturnAtOnce = 0xFFFFFFFF;
    uint32_t readInterval = 0;
    uint32_t readTotalMultiplier = 0;
    uint32_t readTotalConstant = 0;
    uint32_t writeTotalMultiplier = 0;
    uint32_t writeTotalConstant = 0;
};

// Empty hostPath removes the mapping.
void SetSerialDevice(std::u16string_view portName, const std::string& hostPath);
std::optional<std::string> SerialDevicePath(std::u16string_view portName);

class SerialPort {
public:
    // Opens the mapped device for reading and writing, raw. Null with the last error set.
    static std::unique_ptr<SerialPort> Open(std::u16string_view portName);
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Speed, byte size (CS5-CS8), parity (PARENB, PARODD, CMSPAR) and stop bits; raw, no
    // flow control, receiver on, DTR and RTS raised. False (kErrorInvalidParameter) for a
    // setting without a termios form; false with the system's code when the device refuses.
    bool Configure(const SerialSettings& settings);
    // False (with the system's code) when the port's descriptor is no longer valid.
    bool SetTimeouts(const SerialTimeouts& timeouts);
    SerialTimeouts Timeouts() const;
    // The line's event: true once bytes wait, false after timeoutMs or a Wake, nullopt when
    // the wait failed.
    std::optional<bool> WaitForInput(uint32_t timeoutMs);
    // Reads under the line's time-outs (SetTimeouts): the count gathered, 0 when nothing came;
    // nullopt when the line failed before a byte was read.
    std::optional<uint32_t> Read(void* buffer, uint32_t count);
    // Writes under the line's write time-out: the count written; nullopt on failure.
    std::optional<uint32_t> Write(const void* buffer, uint32_t count);
    // Waits up to timeoutMs for bytes, then reads what is there (at most count). 0 after a
    // time-out or a Wake; nullopt when the line failed (a closed pseudo-terminal master gives
    // EIO) with the last error set.
    std::optional<uint32_t> Read(void* buffer, uint32_t count, uint32_t timeoutMs);
    // Writes all bytes unless the line refuses or stays full for timeoutMs: the count written;
    // nullopt on failure.
    std::optional<uint32_t> Write(const void* buffer, uint32_t count, uint32_t timeoutMs);
    // Drops what is queued in both directions.
    bool Purge();
    // Drops received bytes not yet read; what was written still goes out.
    bool PurgeReceived();
    // Ends the current and the next wait at once (from any thread); the next wait after that
    // waits again.
    void Wake();

private:
    SerialPort(int fd, int wakeFd);
    static constexpr uint32_t kForever = 0xFFFFFFFF;
    // 1 ready, 0 timed out or woken, -1 failed; kForever waits for the line or a Wake only.
    int WaitFor(short events, uint32_t timeoutMs);
    // After a wait found the line readable: what is there, at most count; nullopt when the
    // line failed.
    std::optional<uint32_t> ReadAvailable(void* buffer, uint32_t count);
    std::optional<uint32_t> WriteWithin(const void* buffer, uint32_t count, uint32_t timeoutMs);

    int fd_;
    int wakeFd_;
    mutable std::mutex timeoutsLock_;
    SerialTimeouts timeouts_;
};

}  // namespace cvnHost
