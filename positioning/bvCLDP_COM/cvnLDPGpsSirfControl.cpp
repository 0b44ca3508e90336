#include "cvnLDPGpsSirfControl.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "bvErrorLog.h"
#include "cvnCLockGuard.h"
#include "cvnISirfEngine.h"
#include "cvnSirfCodec.h"

namespace {

constexpr const char* kSource = "bvCLDP_COM\\Private\\cvnLDPGpsSirfControl";
constexpr int kMessageEventGroup = 1;
constexpr int kMessageEventIndex = 0;
constexpr size_t kMaxEngineRecord = 400;
constexpr size_t kLongFrame = 400;
constexpr uint32_t kEngineSliceMs = 100;

// The one SiRF controller of the process, for the engine's callbacks.
std::atomic<cvnLDPGpsSirfControl*> g_sirf{nullptr};

bool Contains(const uint8_t* bytes, size_t count, const char* text)
{
    const size_t length = std::strlen(text);
    if (count < length) {
        return false;
    }
    for (size_t i = 0; i + length <= count; ++i) {
        if (std::memcmp(bytes + i, text, length) == 0) {
            return true;
        }
    }
    return false;
}

// The receivers' stop-bit count for the device's stop-bits code (0 one, 2 two).
int StopBitCount(uint8_t code) { return code == 2 ? 2 : 1; }

}  // namespace

void cvnSirfEngine_OnMessage(uint32_t combinedId, const void* record, uint32_t length)
{
    if (cvnLDPGpsSirfControl* control = g_sirf.load(std::memory_order_acquire)) {
        control->OnEngineMessage(combinedId, record, length);
    }
}

cvnLDPGpsSirfControl::cvnLDPGpsSirfControl(const cvnLDPPortConfig_t& port, const cvnLDPGpsSettings_t& settings,
                                           const std::atomic<int>& recorderState, cvnRecorder* recorder)
    : cvnLDPGpsControl(port, settings, recorderState, recorder)
{
    cvnOS_InitCS(&m_engineLock);
    m_messageEvent = cvnOS_CreateEvent(kMessageEventGroup, kMessageEventIndex, 0, 1);
    g_sirf.store(this, std::memory_order_release);
}

cvnLDPGpsSirfControl::~cvnLDPGpsSirfControl()
{
    if (m_engineActive) {
        cvnSirfEngine_Get().Stop();
        m_engineActive = false;
    }
    cvnLDPGpsSirfControl* self = this;
    g_sirf.compare_exchange_strong(self, nullptr);
    if (m_messageEvent != nullptr) {
        cvnOS_CloseEvent(m_messageEvent);
    }
    cvnOS_DeleteCS(&m_engineLock);
}

cvnLDPGpsSirfControl::Profile cvnLDPGpsSirfControl::ProfileOf(int profile) const
{
    const cvnLDPGpsSettings_t& s = m_settings;
    if (profile == 1) {
        return {s.OutdoorElevationMaskAngle, s.OutdoorSNRPowerMask, s.OutdoorUseTrackSmoothing,
                s.OutdoorUseStaticNavigation};
    }
    return {s.VehicleNavElevationMaskAngle, s.VehicleNavSNRPowerMask, s.VehicleNavUseTrackSmoothing,
            s.VehicleNavUseStaticNavigation};
}

void cvnLDPGpsSirfControl::Sleep(int32_t ms)
{
    if (ms > 0) {
        PauseWakeably(static_cast<uint32_t>(ms));
    }
}

void cvnLDPGpsSirfControl::PurgePort()
{
    if (std::shared_ptr<cvnHost::SerialPort> serial = Serial()) {
        // The receive side only: the command just written must still reach the receiver.
        serial->PurgeReceived();
    }
}

void cvnLDPGpsSirfControl::ClearReader() { m_reader.Clear(); }

// --- Binary exchange ---------------------------------------------------------------------

int cvnLDPGpsSirfControl::WriteBinMsg(uint8_t* frame)
{
    const size_t length = static_cast<size_t>(frame[2]) << 8 | frame[3];
    const uint16_t sum = cvnSirf::Checksum(frame + 4, length);
    frame[4 + length] = static_cast<uint8_t>(sum >> 8);
    frame[5 + length] = static_cast<uint8_t>(sum);
    bool sent = false;
    if (ThroughEngine()) {
        uint32_t id = 0;
        uint8_t record[cvnSirf::kMaxDecodePayload];
        size_t recordLength = 0;
        sent = cvnSirf::DecodeSirfMessage(frame + 4, length, id, record, sizeof record, recordLength) == 0 &&
               cvnSirfEngine_Get().Send(id, record, static_cast<uint32_t>(recordLength)) == 0;
        return sent ? 1 : 0;
    }
    const std::shared_ptr<cvnHost::SerialPort> serial = Serial();
    if (serial == nullptr) {
        return 0;
    }
    const uint32_t total = static_cast<uint32_t>(length + cvnSirf::kFramingBytes);
    const std::optional<uint32_t> written = serial->Write(frame, total);
    if (!written || *written != total) {
        return 0;
    }
    Sleep(m_settings.GpsDelayAfterCommand);
    return 1;
}

int cvnLDPGpsSirfControl::SendMessage(const uint8_t* payload, size_t length)
{
    uint8_t frame[cvnSirf::kMaxPayload + cvnSirf::kFramingBytes];
    if (cvnSirf::BuildFrame(payload, length, frame, sizeof frame) == 0) {
        return 0;
    }
    return WriteBinMsg(frame);
}

void cvnLDPGpsSirfControl::Await(uint32_t combinedId)
{
    cvnCLockGuard guard(&m_engineLock);
    m_awaited = combinedId;
    m_engineHeld = false;
    cvnOS_ResetEvent(m_messageEvent);
}

const uint8_t* cvnLDPGpsSirfControl::View() const
{
    return ThroughEngine() ? m_engineFrame + 2 : m_reader.Stored();
}

cvnLDPGpsSirfControl::Got cvnLDPGpsSirfControl::ReadMessage()
{
    if (ThroughEngine()) {
        bool signalled = false;
        for (int wait = 0; wait < kEngineWaits && !signalled && !m_woken.load(std::memory_order_acquire); ++wait) {
            // One second in slices, so that a stop request ends the wait soon.
            for (uint32_t waited = 0; waited < kEngineWaitMs && !m_woken.load(std::memory_order_acquire);
                 waited += kEngineSliceMs) {
                if (cvnOS_WaitForObject(m_messageEvent, kEngineSliceMs) == CVN_WAIT_OBJECT_0) {
                    signalled = true;
                    break;
                }
            }
        }
        {
            cvnCLockGuard guard(&m_engineLock);
            m_awaited = 0;
        }
        if (signalled) {
            m_talksBinary = true;
            return Got::kMessage;
        }
        m_reader.ClearFrame();
        return Got::kQuiet;
    }
    int chunks = 0;
    for (;;) {
        if (m_reader.Remaining() == 0) {
            if (chunks == kChunksPerMessage || m_woken.load(std::memory_order_acquire)) {
                return Got::kQuiet;
            }
            const std::shared_ptr<cvnHost::SerialPort> serial = Serial();
            if (serial == nullptr) {
                return Got::kQuiet;
            }
            uint8_t chunk[cvnSirf::FrameAssembler::kChunkBytes];
            const std::optional<uint32_t> got = serial->Read(chunk, sizeof chunk, kPortWaitMs);
            if (!got || *got == 0) {
                return Got::kQuiet;
            }
            ++chunks;
            if (Contains(chunk, *got, "$GPGGA,") || Contains(chunk, *got, "$GPRMC,")) {
                // The receiver talks NMEA; no reply is coming in this chunk or after it.
                return Got::kQuiet;
            }
            m_reader.Load(chunk, *got);
        }
        bool startSeen = false;
        const bool complete = m_reader.Examine(startSeen);
        if (startSeen) {
            m_talksBinary = true;
        }
        if (complete) {
            return Got::kMessage;
        }
        if (!m_reader.FrameOpen()) {
            return Got::kNoFrame;
        }
    }
}

int cvnLDPGpsSirfControl::ReadBinaryMessage() { return ReadMessage() == Got::kMessage ? 1 : 0; }

int cvnLDPGpsSirfControl::WaitForMessage(uint8_t id, int messages)
{
    if (ThroughEngine()) {
        return ReadMessage() == Got::kMessage && View()[2] == id ? 1 : 0;
    }
    for (int i = 0; i < messages; ++i) {
        const Got got = ReadMessage();
        if (got == Got::kQuiet) {
            return 0;
        }
        if (got == Got::kMessage && View()[2] == id) {
            return 1;
        }
    }
    return 0;
}

int cvnLDPGpsSirfControl::WaitForAck(uint8_t id)
{
    if (ThroughEngine()) {
        return ReadBinaryMessage();
    }
    for (int i = 0; i < kAckMessages; ++i) {
        const Got got = ReadMessage();
        if (got == Got::kQuiet) {
            return 0;
        }
        const uint8_t* view = View();
        const size_t length = static_cast<size_t>(view[0]) << 8 | view[1];
        if (got == Got::kMessage && view[2] == 11 && length >= 2 && view[3] == id) {
            return 1;
        }
    }
    return 0;
}

void cvnLDPGpsSirfControl::OnEngineMessage(uint32_t combinedId, const void* record, uint32_t length)
{
    if (combinedId > 256 || length > kMaxEngineRecord || (record == nullptr && length != 0)) {
        return;
    }
    cvnCLockGuard guard(&m_engineLock);
    if (m_awaited == 0 || m_engineHeld || (m_awaited != kAnyMessage && combinedId != m_awaited)) {
        return;
    }
    size_t frameLength = 0;
    // Bounded by the buffer: a record too long for it is refused, never written past it.
    const int result = cvnSirf::EncodeSirfMessage(combinedId, static_cast<const uint8_t*>(record), length,
                                                  m_engineFrame, sizeof m_engineFrame, frameLength);
    if (result == cvnSirf::kErrorLength || (result == 0 && frameLength >= kLongFrame)) {
        bvErrorLog_Write(kSource, __LINE__, "SiRF CLM bin message is too long");
        return;
    }
    if (result != 0) {
        bvErrorLog_Write(kSource, __LINE__, "Error reading SiRF CLM bin message");
        return;
    }
    m_engineHeld = true;
    cvnOS_SetEvent(m_messageEvent);
}

// --- NMEA side ---------------------------------------------------------------------------

int cvnLDPGpsSirfControl::WriteNmeaCommand(const char* text)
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
    const std::optional<uint32_t> written = serial->Write(line, total);
    if (!written || *written != total) {
        return 0;
    }
    Sleep(m_settings.GpsDelayAfterNmeaWrite);
    return 1;
}

int cvnLDPGpsSirfControl::SetNmeaMessages(bool on)
{
    if (on && !m_nmeaOn) {
        int result = WriteNmeaCommand("$PSRF103,00,00,01,01");
        result = WriteNmeaCommand("$PSRF103,02,00,01,01");
        result = WriteNmeaCommand("$PSRF103,03,00,01,01");
        result = WriteNmeaCommand("$PSRF103,04,00,01,01");
        if (m_settings.GpsEnableVTGmessage != 0) {
            result = WriteNmeaCommand("$PSRF103,05,00,01,01");
        }
        m_nmeaOn = true;
        return result;
    }
    if (!on && m_nmeaOn) {
        int result = WriteNmeaCommand("$PSRF103,00,00,00,01");
        result = WriteNmeaCommand("$PSRF103,02,00,00,01");
        result = WriteNmeaCommand("$PSRF103,03,00,00,01");
        result = WriteNmeaCommand("$PSRF103,04,00,00,01");
        result = WriteNmeaCommand("$PSRF103,05,00,00,01");
        m_nmeaOn = false;
        return result;
    }
    return 1;
}

int cvnLDPGpsSirfControl::SwitchToBinaryMode(bool disableNmeaFirst)
{
    BusyScope busy(*this);
    if (m_settings.GpsUseTwoPorts > 0) {
        return 0;
    }
    if (ThroughEngine()) {
        return 1;
    }
    if (disableNmeaFirst && m_settings.GpsDisableNmeaBeforeSwitch != 0) {
        SetNmeaMessages(false);
    }
    Sleep(m_settings.GpsDelayBeforeSwitchToNMEA);
    // Receivers read data bits, stop bits, parity in this order.
    char text[64];
    std::snprintf(text, sizeof text, "$PSRF100,0,%u,%u,%d,%u", static_cast<unsigned>(m_port.baudRate),
                  static_cast<unsigned>(m_port.byteSize), StopBitCount(m_port.stopBits),
                  static_cast<unsigned>(m_port.parity));
    if (WriteNmeaCommand(text) == 0) {
        return 0;
    }
    const int32_t after = std::max<int32_t>(0, m_settings.GpsDelayAfterModeSwitch);
    Sleep(after / 2);
    PurgePort();
    Sleep(after - after / 2);
    ClearReader();
    return 1;
}

int cvnLDPGpsSirfControl::SwitchToNMEAMode()
{
    BusyScope busy(*this);
    if (ThroughEngine()) {
        return 1;
    }
    Sleep(m_settings.GpsDelayBeforeSwitchToNMEA);
    const uint8_t vtg = m_settings.GpsEnableVTGmessage != 0 ? 1 : 0;
    const uint32_t baud = m_port.baudRate;
    const uint8_t payload[] = {0x81, 2, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, vtg, 1, 0, 1, 0, 1, 0, 1, 0, 1,
                               static_cast<uint8_t>(baud >> 8), static_cast<uint8_t>(baud)};
    if (SendMessage(payload, sizeof payload) == 0) {
        return 0;
    }
    const int32_t after = std::max<int32_t>(0, m_settings.GpsDelayAfterModeSwitch);
    Sleep(after / 2);
    PurgePort();
    Sleep(after - after / 2);
    if (m_settings.GpsDisableNmeaBeforeSwitch != 0) {
        SetNmeaMessages(true);
    }
    ClearReader();
    m_talksBinary = false;
    return 1;
}

// --- Settings ----------------------------------------------------------------------------

int cvnLDPGpsSirfControl::CheckGpsSettings(int profile)
{
    BusyScope busy(*this);
    const Profile p = ProfileOf(profile);
    for (int attempt = 0; attempt < 2; ++attempt) {
        Await(19);
        const uint8_t poll[] = {0x98, 0};
        if (SendMessage(poll, sizeof poll) == 0 || WaitForMessage(19, kReplyMessages) == 0) {
            continue;
        }
        const uint8_t* view = View();
        const size_t length = static_cast<size_t>(view[0]) << 8 | view[1];
        const uint16_t elevation = static_cast<uint16_t>(p.elevation * 10);
        const bool same = length > 22 && view[2 + 13] == static_cast<uint8_t>(p.staticNavigation) &&
                          view[2 + 12] == static_cast<uint8_t>(p.smoothing) &&
                          view[2 + 20] == static_cast<uint8_t>(elevation >> 8) &&
                          view[2 + 21] == static_cast<uint8_t>(elevation) &&
                          view[2 + 22] == static_cast<uint8_t>(p.snr);
        if (!same) {
            return 0;
        }
        m_info.confirmedProfile = profile == 1 ? 2 : 1;
        return 1;
    }
    return 0;
}

int cvnLDPGpsSirfControl::ChangeElevationMaskAngle(int degrees)
{
    BusyScope busy(*this);
    if (static_cast<unsigned>(degrees) > 90) {
        return 0;
    }
    const uint16_t tenths = static_cast<uint16_t>(degrees * 10);
    const uint8_t payload[] = {0x8B, 0x00, 0x32, static_cast<uint8_t>(tenths >> 8), static_cast<uint8_t>(tenths)};
    return SendMessage(payload, sizeof payload);
}

int cvnLDPGpsSirfControl::ChangeSNRMaskValue(int value)
{
    BusyScope busy(*this);
    if (value < 5 || value > 50) {
        return 0;
    }
    const uint8_t payload[] = {0x8C, 28, static_cast<uint8_t>(value)};
    return SendMessage(payload, sizeof payload);
}

int cvnLDPGpsSirfControl::EnableTrackSmoothing(int on)
{
    BusyScope busy(*this);
    const uint8_t payload[] = {0x88, 0, 0, 4, 0, 0, 0, 0, 2, 0, 0, 0, 0, static_cast<uint8_t>(on != 0 ? 1 : 0)};
    return SendMessage(payload, sizeof payload);
}

int cvnLDPGpsSirfControl::SwitchOnSBAS()
{
    BusyScope busy(*this);
    const uint8_t payload[] = {0x85, 1, 0, 0, 0, 0, 0};
    return SendMessage(payload, sizeof payload);
}

int cvnLDPGpsSirfControl::EnableStaticNavigation(int on)
{
    BusyScope busy(*this);
    bool switched = false;
    if (!m_talksBinary) {
        if (SwitchToBinaryMode(true) == 0 && SwitchToBinaryMode(true) == 0) {
            return 0;
        }
        switched = true;
        Sleep(m_settings.GpsDelayBeforeSwitchToNMEA);
    }
    const uint8_t payload[] = {0x8F, static_cast<uint8_t>(on != 0 ? 1 : 0)};
    const int sent = SendMessage(payload, sizeof payload);
    if (switched && SwitchToNMEAMode() == 0) {
        SwitchToNMEAMode();
    }
    return sent;
}

int cvnLDPGpsSirfControl::ApplyNavigationProfile(int profile)
{
    BusyScope busy(*this);
    m_reader.ClearFrame();
    if (m_settings.GpsUseTwoPorts > 0) {
        m_nmeaOn = false;
        SetNmeaMessages(true);
        return 1;
    }
    Sleep(m_settings.GpsDelayBeforeSwitchToNMEA);
    Await(kAnyMessage);
    m_talksBinary = ReadBinaryMessage() != 0;
    if (!m_talksBinary) {
        SwitchToBinaryMode(true);
    }
    bool everBinary = m_talksBinary;
    int result = CheckGpsSettings(profile);
    everBinary = everBinary || m_talksBinary;
    const Profile p = ProfileOf(profile);
    for (int attempt = 0; result == 0 && attempt < 2; ++attempt) {
        m_info.confirmedProfile = 0;
        if (!m_talksBinary && SwitchToBinaryMode(true) == 0) {
            continue;
        }
        ChangeElevationMaskAngle(p.elevation);
        ChangeSNRMaskValue(p.snr);
        EnableTrackSmoothing(p.smoothing);
        EnableStaticNavigation(p.staticNavigation);
        SwitchOnSBAS();
        result = CheckGpsSettings(profile);
        everBinary = everBinary || m_talksBinary;
    }
    if (!everBinary) {
        result = 0;
    } else if (m_info.firmware[0] == '\0') {
        GetSirfReceiverInfo();
    }
    if (m_talksBinary && m_engineMode == 1) {
        // Back to NMEA whatever the outcome: a receiver left in binary sends no fixes.
        const int back = SwitchToNMEAMode();
        result = result != 0 && back != 0 ? 1 : 0;
    } else if (!m_talksBinary && m_engineMode == 1 && m_settings.GpsDisableNmeaBeforeSwitch != 0) {
        SetNmeaMessages(true);
    }
    return result;
}

int cvnLDPGpsSirfControl::SetNavigationMode(int type)
{
    BusyScope busy(*this);
    if (type == 0) {
        m_navigationType = 0;
        return 0;
    }
    if (type != 1 && type != 2) {
        return -1;
    }
    if (ApplyNavigationProfile(type == 1 ? 0 : 1) != 0) {
        m_navigationType = type;
        return 0;
    }
    m_navigationType = 0;
    return -1;
}

int cvnLDPGpsSirfControl::GetSirfReceiverInfo()
{
    BusyScope busy(*this);
    for (int attempt = 0; attempt < 2; ++attempt) {
        Await(6);
        const uint8_t poll[] = {0x84, 0};
        if (SendMessage(poll, sizeof poll) == 0) {
            break;
        }
        if (WaitForMessage(6, kReplyMessages) == 0) {
            continue;
        }
        const uint8_t* view = View();
        const size_t length = static_cast<size_t>(view[0]) << 8 | view[1];
        const size_t chars = std::min(length > 0 ? length - 1 : 0, kFirmwareMaxChars);
        size_t n = 0;
        for (; n < chars && view[3 + n] != 0; ++n) {
            m_info.firmware[n] = static_cast<char>(view[3 + n]);
        }
        m_info.firmware[n] = '\0';
        if (n > 0) {
            return 1;
        }
    }
    std::snprintf(m_info.firmware, sizeof m_info.firmware, "%s", "Not obtained");
    return 0;
}

// --- Restart and DOP mask ----------------------------------------------------------------

int cvnLDPGpsSirfControl::ColdRestart(int factory)
{
    BusyScope busy(*this);
    Sleep(m_settings.GpsDelayBeforeSwitchToNMEA);
    uint8_t payload[25] = {0x80};
    payload[24] = static_cast<uint8_t>(factory != 0 ? 8 : 4);
    const int sent = SendMessage(payload, sizeof payload);
    Sleep(m_settings.GpsDelayBeforeSwitchToNMEA);
    return sent;
}

int cvnLDPGpsSirfControl::Restart(int factory)
{
    BusyScope busy(*this);
    Sleep(m_settings.GpsDelayBeforeSwitchToNMEA);
    Await(kAnyMessage);
    if (ReadBinaryMessage() == 0 && SwitchToBinaryMode(true) == 0) {
        return 0;
    }
    if (ColdRestart(factory) == 0) {
        return 0;
    }
    if (m_navigationType == 0) {
        return SwitchToNMEAMode();
    }
    if (factory == 0 && CheckGpsSettings(m_navigationType == 2 ? 1 : 0) != 0) {
        return m_engineMode == 1 ? SwitchToNMEAMode() : 1;
    }
    return SetNavigationMode(m_navigationType) == 0 ? 1 : 0;
}

int cvnLDPGpsSirfControl::ChangeDOPMaskValue(int value)
{
    BusyScope busy(*this);
    if (value < 1 || value > 11) {
        return 0;
    }
    const bool off = value == 11;
    const uint8_t threshold = static_cast<uint8_t>(off ? 0 : value);
    const uint8_t payload[] = {0x89, static_cast<uint8_t>(off ? 4 : 0), threshold, threshold, threshold};
    Await(11);
    if (SendMessage(payload, sizeof payload) == 0 || WaitForAck(0x89) == 0) {
        return 0;
    }
    m_dopMask = value;
    return 1;
}

int cvnLDPGpsSirfControl::SetDopMask(int value)
{
    BusyScope busy(*this);
    Sleep(m_settings.GpsDelayBeforeSwitchToNMEA);
    Await(kAnyMessage);
    m_talksBinary = ReadBinaryMessage() != 0;
    if (!m_talksBinary && SwitchToBinaryMode(true) == 0 && SwitchToBinaryMode(true) == 0) {
        return 0;
    }
    int result = ChangeDOPMaskValue(value);
    if (result == 0) {
        result = ChangeDOPMaskValue(value);
    }
    if (m_engineMode == 1 && SwitchToNMEAMode() == 0) {
        SwitchToNMEAMode();
    }
    return result;
}

int cvnLDPGpsSirfControl::RelaxDopMask()
{
    if (m_dopMask >= 1 && m_dopMask <= 9) {
        m_dopMask = std::min(m_dopMask + 3, 10);
        SetDopMask(m_dopMask);
    }
    return m_dopMask;
}

int cvnLDPGpsSirfControl::TightenDopMask()
{
    m_dopMask = 5;
    SetDopMask(5);
    return m_dopMask;
}

int cvnLDPGpsSirfControl::ResetDopMask()
{
    m_dopMask = 10;
    SetDopMask(10);
    return m_dopMask;
}

void cvnLDPGpsSirfControl::SetReceiverOption205(int on)
{
    BusyScope busy(*this);
    if (!ThroughEngine()) {
        WriteNmeaCommand(on != 0 ? "$PSRF205,1" : "$PSRF205,0");
    }
}

void cvnLDPGpsSirfControl::SetReceiverOption207(int on)
{
    BusyScope busy(*this);
    WriteNmeaCommand(on != 0 ? "$PSRF207,0" : "$PSRF207,1");
}

void cvnLDPGpsSirfControl::ResetBinarySync(int state)
{
    m_binarySync = state;
    m_window = 0;
}

int cvnLDPGpsSirfControl::DetectBinarySync(uint8_t byte)
{
    m_window = m_window << 8 | byte;
    if (m_window == 0xB0B3A0A2u) {
        m_binarySync = 2;
        return 1;
    }
    return 0;
}

// --- Opening, engine ---------------------------------------------------------------------

int cvnLDPGpsSirfControl::StartEngine()
{
    BusyScope busy(*this);
    if (m_engineActive) {
        return 1;
    }
    if (InitializeCOMPort()) {
        // The receiver must be left talking binary, and the port free for the engine.
        Await(kAnyMessage);
        if (ReadBinaryMessage() != 0 || SwitchToBinaryMode(false) != 0) {
            ClosePort();
        }
    }
    if (Serial() != nullptr) {
        return 0;
    }
    int portNumber = 0;
    for (size_t i = 3; i < std::size(m_port.portName) && m_port.portName[i] >= u'0' && m_port.portName[i] <= u'9';
         ++i) {
        portNumber = portNumber * 10 + (m_port.portName[i] - u'0');
    }
    if (cvnSirfEngine_Get().Start(cvnISirfEngine::kConfigurationWord, portNumber, m_port.baudRate) != 0) {
        return 0;
    }
    cvnCLockGuard guard(&m_portLock);
    m_engineActive = true;
    return 1;
}

int cvnLDPGpsSirfControl::Open()
{
    if (IsOpen()) {
        return 1;
    }
    BusyScope busy(*this);
    int opened = 0;
    if (m_engineMode == 2) {
        opened = StartEngine();
    } else if (m_engineMode == 1) {
        opened = InitializeCOMPort() ? 1 : 0;
    }
    if (opened != 0) {
        m_info.readyWord = 1;
    }
    return opened;
}

void cvnLDPGpsSirfControl::Close()
{
    BusyScope busy(*this);
    if (!IsOpen()) {
        return;
    }
    if (m_engineActive) {
        if (cvnSirfEngine_Get().Stop() == 0) {
            cvnCLockGuard guard(&m_portLock);
            m_engineActive = false;
        }
        return;
    }
    ClosePort();
}

int cvnLDPGpsSirfControl::SetEngineMode(int mode)
{
    BusyScope busy(*this);
    if (mode == m_engineMode) {
        return IsOpen() ? 1 : Open();
    }
    int result = 0;
    if (mode == 1) {
        Close();
        m_engineMode = 1;
        if (InitializeCOMPort()) {
            result = 1;
            SwitchToNMEAMode();
        }
    } else if (mode == 2) {
        Close();
        m_engineMode = 2;
        result = StartEngine();
    }
    if (result != 0) {
        m_info.engineMode = mode;
    }
    return result;
}
