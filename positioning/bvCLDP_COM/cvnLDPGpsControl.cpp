#include "cvnLDPGpsControl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bvErrorLog.h"
#include "cvnCLockGuard.h"
#include "cvnHost.h"

namespace {
constexpr const char* kSource = "bvCLDP_COM\\Private\\cvnLDPGpsControl";
}

cvnLDPGpsControl::cvnLDPGpsControl(const cvnLDPPortConfig_t& port, const cvnLDPGpsSettings_t& settings,
                                   const std::atomic<int>& recorderState, cvnRecorder* recorder)
    : m_port(port), m_settings(settings), m_recorderState(recorderState), m_recorder(recorder),
      m_engineMode(port.engineMode)
{
    cvnOS_InitCS(&m_portLock);
    m_info.readyWord = port.chipsetKind;
    m_info.engineMode = port.engineMode;
}

cvnLDPGpsControl::~cvnLDPGpsControl()
{
    {
        cvnCLockGuard guard(&m_portLock);
        m_serial.reset();
    }
    cvnOS_DeleteCS(&m_portLock);
}

int cvnLDPGpsControl::Open()
{
    BusyScope busy(*this);
    return InitializeCOMPort() ? 1 : 0;
}

void cvnLDPGpsControl::Close()
{
    BusyScope busy(*this);
    ClosePort();
}

bool cvnLDPGpsControl::IsOpen() const
{
    cvnCLockGuard guard(const_cast<cvnOSCriticalSection_t*>(&m_portLock));
    return m_serial != nullptr || m_engineActive;
}

std::shared_ptr<cvnHost::SerialPort> cvnLDPGpsControl::Serial()
{
    cvnCLockGuard guard(&m_portLock);
    return m_serial;
}

bool cvnLDPGpsControl::InitializeCOMPort()
{
    ClosePort();
    cvnCLockGuard guard(&m_portLock);
    cvnHost::SetLastError(cvnHost::kErrorSuccess);
    std::unique_ptr<cvnHost::SerialPort> serial = cvnHost::SerialPort::Open(m_port.portName);
    if (!serial) {
        return false;
    }
    const cvnHost::SerialSettings line{m_port.baudRate, m_port.byteSize, m_port.parity, m_port.stopBits};
    if (!serial->Configure(line)) {
        return false;
    }
    const cvnHost::SerialTimeouts timeouts{static_cast<uint32_t>(std::max(0, m_settings.GpsComReadTimeout)),
                                           kReadTotalMultiplierMs, kReadTotalConstantMs, kWriteTotalMultiplierMs,
                                           kWriteTotalConstantMs};
    if (!serial->SetTimeouts(timeouts)) {
        bvErrorLog_Write(kSource, __LINE__, "LDP: SetCommTimeouts failed ");
    }
    m_serial = std::move(serial);
    m_woken.store(false, std::memory_order_release);
    return true;
}

void cvnLDPGpsControl::ClosePort()
{
    cvnCLockGuard guard(&m_portLock);
    m_serial.reset();
}

std::optional<cvnHost::SerialTimeouts> cvnLDPGpsControl::LineTimeouts()
{
    if (const std::shared_ptr<cvnHost::SerialPort> serial = Serial()) {
        return serial->Timeouts();
    }
    return std::nullopt;
}

void cvnLDPGpsControl::Wake()
{
    m_woken.store(true, std::memory_order_release);
    if (std::shared_ptr<cvnHost::SerialPort> serial = Serial()) {
        serial->Wake();
    }
}

void cvnLDPGpsControl::PauseWakeably(uint32_t ms)
{
    constexpr uint32_t kSliceMs = 50;
    while (ms > 0 && !m_woken.load(std::memory_order_acquire)) {
        const uint32_t slice = std::min(ms, kSliceMs);
        cvnOS_Sleep(slice);
        ms -= slice;
    }
}

uint32_t cvnLDPGpsControl::Read(uint8_t* buffer, uint32_t length)
{
    if (buffer == nullptr || length == 0) {
        return 0;
    }
    std::memset(buffer, 0, length);
    const std::shared_ptr<cvnHost::SerialPort> serial = Serial();
    std::optional<uint32_t> got;
    if (serial != nullptr) {
        const std::optional<bool> event = serial->WaitForInput(kEventWaitMs);
        if (!event) {
            got = std::nullopt;
        } else if (!*event) {
            got = 0u;
        } else {
            got = serial->Read(buffer, length);
        }
    }
    if (!got) {
        PauseWakeably(kReadFailurePauseMs);
        return 0;
    }
    return *got;
}

int cvnLDPGpsControl::SetNavigationMode(int type)
{
    BusyScope busy(*this);
    m_navigationType = type;
    return 0;
}

int cvnLDPGpsControl::SetNavigationModeByProfile(int type)
{
    BusyScope busy(*this);
    int applied = 0;
    if (type == 0) {
        applied = 1;
    } else if (type == 1 || type == 2) {
        applied = ApplyNavigationProfile(type == 1 ? 0 : 1);
    } else {
        return -1;
    }
    m_navigationType = applied != 0 ? type : 0;
    m_info.confirmedProfile = m_navigationType;
    return applied != 0 ? 0 : -1;
}

int cvnLDPGpsControl::SetEngineMode(int mode)
{
    BusyScope busy(*this);
    return mode == 1 ? 1 : 0;
}

int cvnLDPGpsControl::ApplyNavigationProfile(int) { return 1; }

int cvnLDPGpsControl::SetAidingData(const cvnPositionData_t&, uint16_t, double) { return 1; }

int cvnLDPGpsControl::Restart(int)
{
    BusyScope busy(*this);
    return 1;
}

int cvnLDPGpsControl::EnableStaticNavigation(int) { return 1; }

int cvnLDPGpsControl::SwitchToNMEAMode() { return 1; }

int cvnLDPGpsControl::DetectBinarySync(uint8_t) { return 0; }

void cvnLDPGpsControl::AppendNmeaChecksum(char* text, size_t length)
{
    uint8_t sum = 0;
    for (size_t i = 1; i < length; ++i) {
        sum ^= static_cast<uint8_t>(text[i]);
    }
    std::snprintf(text + length, 6, "*%02X\r\n", sum);
}

int cvnLDPGpsControl::WriteNmeaCommand(const char* text)
{
    if (text == nullptr) {
        return 0;
    }
    const size_t length = ::strnlen(text, kMaxCommandChars + 1);
    const std::shared_ptr<cvnHost::SerialPort> serial = Serial();
    if (length > kMaxCommandChars || m_engineActive || serial == nullptr) {
        return 0;
    }
    char line[kMaxCommandChars + 6];
    std::memcpy(line, text, length);
    AppendNmeaChecksum(line, length);
    const uint32_t total = static_cast<uint32_t>(length + 5);
    std::optional<uint32_t> written;
    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        written = serial->Write(line, total);
        if (!written || *written != 0) {
            break;
        }
        cvnOS_Sleep(kWriteRetryMs);
    }
    if (!written || *written != total) {
        bvErrorLog_Write(kSource, __LINE__, "LDP: NMEA command not written");
        return 0;
    }
    cvnOS_Sleep(static_cast<uint32_t>(std::max(0, m_settings.GpsDelayAfterNmeaWrite)));
    return 1;
}
