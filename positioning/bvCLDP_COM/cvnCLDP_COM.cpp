#include "cvnCLDP_COM.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "cvnCIniFile.h"
#include "cvnCManager.h"
#include "cvnHost.h"
#include "cvnISirfEngine.h"
#include "cvnLDPGpsAtherosControl.h"
#include "cvnLDPGpsCentralityControl.h"
#include "cvnLDPGpsSirfControl.h"
#include "cvnLDPUartThread.h"
#include "cvnLDPWorker.h"

namespace {

// The one registered instance; the extended-ephemeris text path reaches the ring through it.
std::atomic<cvnCLDP_COM*> g_instance{nullptr};

constexpr size_t kSentenceBytes = cvnLDPSentenceRing::kMaxSentenceChars + 1;

bool ParseInt(const char* text, long& value)
{
    if (text == nullptr || *text == '\0') {
        return false;
    }
    while (*text == ' ' || *text == '\t') {
        ++text;
    }
    value = std::strtol(text, nullptr, 10);
    return true;
}

bool SameText(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    return *a == *b;
}

// The ini file is 8-bit text in the ANSI code page; its paths hold ASCII in practice.
std::u16string Widen(const char* text)
{
    std::u16string wide;
    for (; *text != '\0'; ++text) {
        wide += static_cast<char16_t>(static_cast<unsigned char>(*text));
    }
    return wide;
}

template <class T>
void ReadRanged(const cvnCIniFile& ini, const char* key, long low, long high, T& field)
{
    long value = 0;
    if (ParseInt(ini.GetValue("LDP", key), value) && value >= low && value <= high) {
        field = static_cast<T>(value);
    }
}

}  // namespace

cvnCLDP_COM::cvnCLDP_COM(const char16_t* iniPath, int navigationMode) : cvnBCLDP(navigationMode)
{
    m_ring.Reset();
    ReadConfiguration(iniPath);
}

cvnCLDP_COM::~cvnCLDP_COM() { Uninit(); }

int cvnCLDP_COM::RegisterInManager(const char16_t* iniPath)
{
    auto* component = new cvnCLDP_COM(iniPath, 2);
    if (cvnCManager::RegisterComponent(kComponentId, component) != 0) {
        delete component;
        return -1;
    }
    return 0;
}

void cvnCLDP_COM::ReadConfiguration(const char16_t* iniPath)
{
    m_settings = cvnLDPGpsSettings_t{};
    if (iniPath == nullptr || *iniPath == u'\0') {
        return;
    }
    cvnCIniFile ini(iniPath);
    ini.Load();
    if (ini.GetSectionCount() < 1) {
        return;
    }
    ReadMatchingSections(ini);
    m_port.chipsetKind = 0;

    const char* text = ini.GetValue("LDP", "PvtFile");
    if (std::strlen(text) >= kMinFileChars && std::strlen(text) <= kMaxFileChars) {
        m_pvtFile = Widen(text);
    }
    text = ini.GetValue("LDP", "GPSchipset");
    if (std::strlen(text) > 3) {
        m_port.chipsetKind = SameText(text, "SiRFstar") ? 1 : SameText(text, "Centrality") ? 2 : SameText(text, "Atheros") ? 3 : 0;
    }
    text = ini.GetValue("LDP", "ExternalEphemeris");
    if (std::strlen(text) > 3) {
        m_engineMode = SameText(text, "Calculated") ? 2 : SameText(text, "Downloaded") ? 3 : 1;
        m_port.engineMode = m_engineMode;
    }
    text = ini.GetValue("LDP", "COM");
    if (std::strlen(text) >= 4 && std::strlen(text) <= 5) {
        const std::u16string name = Widen(text);
        std::fill(std::begin(m_port.portName), std::end(m_port.portName), u'\0');
        std::copy(name.begin(), name.end(), m_port.portName);
    }
    text = ini.GetValue("LDP", "Params");
    if (*text != '\0') {
        char params[kMaxParamsChars + 1] = {};
        std::strncpy(params, text, kMaxParamsChars);
        long values[4] = {};
        int found = 0;
        char* cursor = params;
        for (; found < 4 && cursor != nullptr; ++found) {
            char* comma = std::strchr(cursor, ',');
            if (comma != nullptr) {
                *comma = '\0';
            }
            if (!ParseInt(cursor, values[found])) {
                break;
            }
            cursor = comma != nullptr ? comma + 1 : nullptr;
        }
        if (found == 4) {
            m_port.baudRate = static_cast<uint32_t>(values[0]);
            m_port.byteSize = static_cast<uint8_t>(values[1]);
            m_port.parity = static_cast<uint8_t>(values[2]);
            m_port.stopBits = static_cast<uint8_t>(values[3]);
        }
    }
    text = ini.GetValue("LDP", "GPSDelay");
    if (*text != '\0') {
        const double delay = std::strtod(text, nullptr);
        if (delay >= 0.0 && delay <= 3.0) {
            m_gpsDelay = static_cast<float>(delay);
        }
    }
    m_mmParams.GPSDelay = m_gpsDelay;

    cvnLDPGpsSettings_t& s = m_settings;
    ReadRanged(ini, "OutdoorElevationMaskAngle", -20, 90, s.OutdoorElevationMaskAngle);
    ReadRanged(ini, "OutdoorSNRPowerMask", 5, 50, s.OutdoorSNRPowerMask);
    ReadRanged(ini, "OutdoorUseTrackSmoothing", 0, 1, s.OutdoorUseTrackSmoothing);
    ReadRanged(ini, "OutdoorUseStaticNavigation", 0, 1, s.OutdoorUseStaticNavigation);
    ReadRanged(ini, "VehicleNavElevationMaskAngle", -20, 90, s.VehicleNavElevationMaskAngle);
    ReadRanged(ini, "VehicleNavSNRPowerMask", 5, 50, s.VehicleNavSNRPowerMask);
    ReadRanged(ini, "VehicleNavUseTrackSmoothing", 0, 1, s.VehicleNavUseTrackSmoothing);
    ReadRanged(ini, "VehicleNavUseStaticNavigation", 0, 1, s.VehicleNavUseStaticNavigation);
    ReadRanged(ini, "GpsDelayBeforeSwitchToNMEA", 0, 19000, s.GpsDelayBeforeSwitchToNMEA);
    ReadRanged(ini, "GpsDelayAfterCommand", 0, 5000, s.GpsDelayAfterCommand);
    ReadRanged(ini, "GpsDelayAfterNmeaWrite", 0, 5000, s.GpsDelayAfterNmeaWrite);
    ReadRanged(ini, "GpsDelayAfterModeSwitch", 0, 19000, s.GpsDelayAfterModeSwitch);
    ReadRanged(ini, "GpsDisableNmeaBeforeSwitch", 0, 1, s.GpsDisableNmeaBeforeSwitch);
    ReadRanged(ini, "GpsEnableVTGmessage", 0, 1, s.GpsEnableVTGmessage);
    ReadRanged(ini, "GpsAcceptNofixPosition", 0, 1, s.GpsAcceptNofixPosition);
    ReadRanged(ini, "GpsComReadBufferSize", 10, 5000, s.GpsComReadBufferSize);
    ReadRanged(ini, "GpsComReadTimeout", 0, 2000, s.GpsComReadTimeout);
    ReadRanged(ini, "GpsUseTwoPorts", 0, 1, s.GpsUseTwoPorts);
    ReadRanged(ini, "GpsNoActivityTimeout", 2000, 60000, s.GpsNoActivityTimeout);
    ReadRanged(ini, "InitDebugPvtTrace", -999999999, 999999999, m_initDebugPvtTrace);
    ReadRanged(ini, "AutoPvtCollection", -999999999, 999999999, m_autoPvtCollection);

    text = ini.GetValue("LDP", "LogFile");
    if (std::strlen(text) >= kMinFileChars && std::strlen(text) <= kMaxFileChars) {
        m_logFile = Widen(text);
        m_logRecording = m_autoPvtCollection != 0;
        m_autoPvtCollection = 0;
        m_initDebugPvtTrace = 0;
    }
}

bool cvnCLDP_COM::StartPvtRecording()
{
    if (!EnsureRecorder()) {
        return false;
    }
    const bool open = m_recorder->StartPvtRecording(m_pvtFile);
    m_recorderState.store(open ? kRecording : kRecorderIdle, std::memory_order_release);
    return open;
}

bool cvnCLDP_COM::StartLogRecording() { return EnsureRecorder() && m_recorder->StartLogRecording(m_logFile); }

int cvnCLDP_COM::Init()
{
    cvnCLDP_COM* expected = nullptr;
    if (!g_instance.compare_exchange_strong(expected, this)) {
        return -1;
    }
    m_registered = true;
    m_ring.Reset();
    if (m_initDebugPvtTrace != 0) {
        StartPvtRecording();
    }
    EnsureRecorder();
    if (!m_controller) {
        m_controller = MakeController();
    }
    if (m_controller->Open() == 0) {
        m_controller.reset();
    }
    auto* reader = new cvnLDPUartThread(*this, m_controller.get());
    if (RegisterThread(reader) != 0) {
        delete reader;
        return -1;
    }
    m_reader = reader;
    if (cvnBCLDP::Init() != 0) {
        if (m_controller) {
            m_controller->Close();
        }
        return -1;
    }
    if (m_logRecording) {
        StartLogRecording();
    } else if (m_initDebugPvtTrace == 0 && m_autoPvtCollection != 0) {
        StartPvtRecording();
    }
    return 0;
}

std::unique_ptr<cvnLDPGpsControl> cvnCLDP_COM::MakeController()
{
    cvnRecorder* recorder = m_recorder.get();
    switch (m_port.chipsetKind) {
    case 1: return std::make_unique<cvnLDPGpsSirfControl>(m_port, m_settings, m_recorderState, recorder);
    case 2: return std::make_unique<cvnLDPGpsCentralityControl>(m_port, m_settings, m_recorderState, recorder);
    case 3: return std::make_unique<cvnLDPGpsAtherosControl>(m_port, m_settings, m_recorderState, recorder);
    default: return std::make_unique<cvnLDPGpsControl>(m_port, m_settings, m_recorderState, recorder);
    }
}

void cvnCLDP_COM::StoreEngineText(const char* text)
{
    if (text == nullptr) {
        return;
    }
    const int state = m_recorderState.load(std::memory_order_acquire);
    if (state >= kReplayPvt && state <= kReplayLogLoop) {
        // A replay writes the ring from the reader thread; the ring takes one writer.
        return;
    }
    bool stored = false;
    const char* cursor = text;
    while (*cursor != '\0') {
        char* slot = m_ring.WriteSlot();
        std::memset(slot, 0, cvnLDPSentenceRing::kSlotBytes);
        size_t length = 0;
        for (; *cursor != '\0' && *cursor != '\r' && *cursor != '\n'; ++cursor) {
            if (*cursor != '\t' && *cursor != ' ' && length < cvnLDPSentenceRing::kMaxSentenceChars) {
                slot[length++] = *cursor;
            }
        }
        while (*cursor == '\r' || *cursor == '\n') {
            ++cursor;
        }
        if (length > 0 && m_ring.Commit()) {
            stored = true;
        }
    }
    if (stored) {
        SignalSentence();
    }
}

void cvnSirfEngine_OnNmeaText(const char* text)
{
    if (cvnCLDP_COM* component = g_instance.load(std::memory_order_acquire)) {
        component->StoreEngineText(text);
    }
}

void cvnCLDP_COM::StopReader()
{
    if (m_reader == nullptr) {
        return;
    }
    m_reader->Signal(cvnLDPUartThread::kStopEvent);
    if (m_controller) {
        m_controller->Wake();
    }
    UnregisterThread(m_reader);
    m_reader = nullptr;
}

int cvnCLDP_COM::OnStop()
{
    if (m_controller) {
        m_controller->Close();
    }
    if (m_recorder) {
        if (m_autoPvtCollection != 0 && m_recorderState.load() == kRecording) {
            m_recorder->StopPvtRecording();
            m_recorderState.store(kRecorderIdle);
        }
        if (m_logRecording) {
            m_recorder->StopLogRecording();
        }
    }
    return 0;
}

int cvnCLDP_COM::Uninit()
{
    m_wanted.store(0, std::memory_order_release);
    StopReader();
    if (m_controller) {
        m_controller->Close();
    }
    cvnBCLDP::Uninit();
    if (m_registered) {
        g_instance.store(nullptr);
        m_registered = false;
    }
    return 0;
}

void cvnCLDP_COM::SignalSentence()
{
    if (cvnLDPWorker* worker = Worker()) {
        worker->Signal(kWorkerSentences);
    }
}

void cvnCLDP_COM::ProcessSentences()
{
    char sentence[kSentenceBytes];
    size_t length = 0;
    while (m_ring.Take(sentence, sizeof sentence, length)) {
        if (m_recorder && m_recorder->IsPvtRecording()) {
            m_recorder->WriteRecord(static_cast<uint32_t>(length), sentence);
        }
        cvnILDPSentenceParser* parser = SentenceParser();
        if (parser == nullptr) {
            parser = &m_nmea;
        }
        if (cvnNMEA_ChecksumOk(sentence, length) && m_receiverInput.load()) {
            parser->ParseSentence(sentence, length);
        }
    }
}

void cvnCLDP_COM::Signal(int readerEvent)
{
    if (m_reader != nullptr) {
        m_reader->Signal(readerEvent);
    }
}

void cvnCLDP_COM::SetAidingData(const cvnPositionData_t& position, uint16_t week, double secondsOfWeek)
{
    if (m_controller) {
        m_controller->SetAidingData(position, week, secondsOfWeek);
    }
}

void cvnCLDP_COM::SetNavigationMode(int mode)
{
    if (mode != m_navigationMode) {
        m_navigationMode = mode;
        Signal(1);
    }
}

void cvnCLDP_COM::SetExternalEphemeris(int mode)
{
    if (mode != m_engineMode) {
        m_engineMode = mode;
        Signal(2);
    }
}

void cvnCLDP_COM::RestartReceiver(int kind) { Signal(kind == 0 ? 3 : 4); }
void cvnCLDP_COM::SetStaticNavigation(int on) { Signal(on != 0 ? 8 : 9); }
void cvnCLDP_COM::SetReceiverOption205(int on) { Signal(on != 0 ? 10 : 11); }
void cvnCLDP_COM::SetReceiverOption207(int on) { Signal(on != 0 ? 12 : 13); }
void cvnCLDP_COM::RelaxDopMask() { Signal(5); }
void cvnCLDP_COM::TightenDopMask() { Signal(6); }
void cvnCLDP_COM::ResetDopMask() { Signal(7); }

void cvnCLDP_COM::OpenLink()
{
    if (m_controller) {
        m_controller->Open();
    }
}

void cvnCLDP_COM::CloseLink()
{
    if (m_controller) {
        m_controller->Close();
    }
}
