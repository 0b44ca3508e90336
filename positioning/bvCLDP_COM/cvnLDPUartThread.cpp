#include "cvnLDPUartThread.h"

#include <algorithm>
#include <cstring>

#include "bvErrorLog.h"
#include "cvnCLDP_COM.h"
#include "cvnCLockGuard.h"
#include "cvnHost.h"
#include "cvnLDPGpsControl.h"
#include "cvnRecorder.h"

namespace {
constexpr const char* kSource = "bvCLDP_COM\\Private\\cvnLDPUartThread";
}

cvnLDPUartThread::cvnLDPUartThread(cvnCLDP_COM& owner, cvnLDPGpsControl* controller)
    : cvnCEventGroupThread(kStackBytes, &owner, CVN_THREAD_PRIORITY_TIME_CRITICAL, kGroup, kEvents), m_owner(owner),
      m_controller(controller), m_scanner(owner.Ring(), *this)
{
    owner.Ring().Reset();
    if (cvnRecorder* recorder = owner.Recorder()) {
        // A paced replay read gives up its wait once this thread is asked to stop or the
        // replay was left.
        recorder->SetKeepWaiting([this] {
            const int state = m_owner.RecorderState().load(std::memory_order_acquire);
            return !StopRequested() && state >= cvnBCLDP::kReplayPvt && state <= cvnBCLDP::kReplayLogLoop;
        });
    }
}

cvnLDPUartThread::~cvnLDPUartThread()
{
    Stop();
    if (cvnRecorder* recorder = m_owner.Recorder()) {
        recorder->SetKeepWaiting(nullptr);
    }
}

void cvnLDPUartThread::OnResume()
{
    m_activity = kUnknown;
    if (m_controller != nullptr) {
        m_controller->OnResume();
    }
}

void cvnLDPUartThread::OnSuspend()
{
    if (m_controller != nullptr) {
        m_controller->OnSuspend();
    }
}

void cvnLDPUartThread::ReportActivity(uint32_t dataRead)
{
    const uint32_t now = cvnHost::TickCount();
    if (dataRead != 0) {
        if (m_activity != kActive) {
            m_owner.SetReceiverActivity(1);
            m_activity = kActive;
        }
        m_lastDataTick = now;
        return;
    }
    const uint32_t timeout = static_cast<uint32_t>(std::max(0, m_owner.GpsSettings().GpsNoActivityTimeout));
    if (m_activity != kInactive && now - m_lastDataTick >= timeout) {
        m_owner.SetReceiverActivity(0);
        m_activity = kInactive;
    }
}

void cvnLDPUartThread::HandleEvent(int index)
{
    if (m_controller == nullptr) {
        return;
    }
    cvnLDPGpsControl& c = *m_controller;
    switch (index) {
    case 1:
        if (c.GetReceiverInfo().readyWord != 0) {
            c.SetNavigationMode(m_owner.NavigationMode());
            m_owner.SetReceiverInfo(c.GetReceiverInfo());
            c.ResetBinarySync(0);
        }
        break;
    case 2:
        c.SetEngineMode(m_owner.EngineMode());
        m_owner.SetReceiverInfo(c.GetReceiverInfo());
        c.ResetBinarySync(0);
        break;
    case 3:
    case 4:
        c.Restart(index == 4 ? 1 : 0);
        c.ResetBinarySync(0);
        break;
    case 5: c.RelaxDopMask(); break;
    case 6: c.TightenDopMask(); break;
    case 7: c.ResetDopMask(); break;
    case 8:
    case 9: c.EnableStaticNavigation(index == 8 ? 1 : 0); break;
    case 10:
    case 11: c.SetReceiverOption205(index == 10 ? 1 : 0); break;
    case 12:
    case 13: c.SetReceiverOption207(index == 12 ? 1 : 0); break;
    default: bvErrorLog_Write(kSource, __LINE__, "UART Thread: Case Not Handled"); break;
    }
}

void cvnLDPUartThread::Run()
{
    cvnLDPGpsSettings_t& settings = m_owner.GpsSettings();
    settings.GpsComReadBufferSize = std::min<int32_t>(settings.GpsComReadBufferSize, kMaxReadBytes);
    if (m_controller != nullptr && m_controller->GetReceiverInfo().readyWord != 0) {
        HandleEvent(1);
    }
    m_owner.Ring().Reset();
    m_scanner.Restart();
    m_sentenceSeen = false;
    uint32_t pauseMs = 0;
    m_stopSeen = false;
    for (;;) {
        // The pause is a wait on the events: a request or the stop ends it.
        int index = -1;
        const int waited = m_stopSeen ? kWaitStopped : Wait(index, pauseMs);
        if (waited == kWaitStopped || (waited == 0 && index == kStopEvent)) {
            return;
        }
        if (waited == 0) {
            HandleEvent(index);
        }
        const int state = m_owner.RecorderState().load(std::memory_order_acquire);
        pauseMs = state >= cvnBCLDP::kReplayPvt && state <= cvnBCLDP::kReplayLogLoop ? ReplayPass() : LivePass();
    }
}

void cvnLDPUartThread::EndReplay()
{
    m_owner.RecorderState().store(cvnBCLDP::kRecorderIdle, std::memory_order_release);
    if (cvnRecorder* recorder = m_owner.Recorder()) {
        recorder->ClosePvtReplay();
        recorder->CloseLogReplay();
    }
    {
        // The matcher takes no lock of its own.
        cvnCLockGuard guard(m_owner.LdpLock());
        m_owner.ResetMatcher();
    }
    m_owner.UpdateStatus(true);
}

uint32_t cvnLDPUartThread::ReplayPass()
{
    if ((m_controller != nullptr && m_controller->IsBusy()) || m_owner.ReplayPaused()) {
        return kPauseMs;
    }
    cvnRecorder* recorder = m_owner.Recorder();
    if (recorder == nullptr) {
        return kPauseMs;
    }
    const int state = m_owner.RecorderState().load(std::memory_order_acquire);
    char* text = reinterpret_cast<char*>(m_buffer);
    std::memset(m_buffer, 0, kMaxReadBytes);
    uint32_t length = 0;
    bool read = false;
    const bool pvt = recorder->IsPvtReplaying();
    const bool log = !pvt && recorder->IsLogReplaying();
    const bool noPacing = recorder->IsPvtRecording();
    if (pvt) {
        read = recorder->ReadRecord(length, text, kMaxReadBytes);
    } else if (log) {
        read = recorder->ReadLine(noPacing, length, text, kMaxReadBytes);
    } else {
        return kPauseMs;
    }
    if (!read) {
        if (state == cvnBCLDP::kReplayLogLoop && log) {
            recorder->RewindLogReplay();
            read = recorder->ReadLine(noPacing, length, text, kMaxReadBytes);
        } else if (state == cvnBCLDP::kReplayPvtLoop && pvt) {
            recorder->RewindPvtReplay();
            read = recorder->ReadRecord(length, text, kMaxReadBytes);
        }
        if (!read) {
            if (StopRequested()) {
                return 0;
            }
            EndReplay();
            return 0;
        }
    }
    if (length == 0 || text[0] != '$') {
        return 0;
    }
    m_replayClock.Restamp(text, length, cvnLDPReplayClock::DeviceNowMs());
    recorder->WriteLog(length, text);
    recorder->WriteLog(2, "\r\n");
    text[length] = '\n';
    m_scanner.Restart();
    m_scanner.Scan(m_buffer, length + 1, false);
    return 0;
}

uint32_t cvnLDPUartThread::LivePass()
{
    if (m_controller == nullptr || !m_controller->IsOpen() || m_controller->IsEngineActive() ||
        m_controller->IsBusy()) {
        return kPauseMs;
    }
    const uint32_t size = static_cast<uint32_t>(std::clamp<int32_t>(m_owner.GpsSettings().GpsComReadBufferSize, 1,
                                                                    static_cast<int32_t>(kMaxReadBytes)));
    const uint32_t got = m_controller->Read(m_buffer, size);
    ReportActivity(got);
    if (got == 0) {
        return 0;
    }
    if (cvnRecorder* recorder = m_owner.Recorder()) {
        recorder->WriteLog(got, m_buffer);
    }
    if (m_controller->IsBusy()) {
        return 0;
    }
    m_scanner.Scan(m_buffer, got, true);
    return 0;
}

void cvnLDPUartThread::OnCommitted(bool committed)
{
    m_sentenceSeen = true;
    m_lastSentenceTick = cvnHost::TickCount();
    if (committed) {
        m_owner.SignalSentence();
    }
}

bool cvnLDPUartThread::AwaitRoom()
{
    cvnLDPSentenceRing& ring = m_owner.Ring();
    bool engineRequest = false;
    while (!m_stopSeen && ring.Full()) {
        int index = -1;
        const int waited = Wait(index);
        if (waited == kWaitStopped || (waited == 0 && index == kStopEvent)) {
            m_stopSeen = true;
            break;
        }
        if (waited == 0 && index == kEngineModeEvent) {
            // The engine writes the ring itself once active: not while this scan still does.
            engineRequest = true;
        } else if (waited == 0) {
            HandleEvent(index);
        }
        // A worker that left the sentences waiting (a player owned the position) takes them
        // once it may.
        m_owner.SignalSentence();
        ring.WaitForRoom(kPauseMs);
    }
    if (engineRequest) {
        Signal(kEngineModeEvent);
    }
    return !m_stopSeen;
}

void cvnLDPUartThread::OnDiscarded()
{
    if (m_controller != nullptr) {
        m_controller->ResetBinarySync(0);
    }
}

bool cvnLDPUartThread::OnLiveByte(uint8_t byte)
{
    if (m_controller->DetectBinarySync(byte) != 0 && m_controller->GetBinarySyncState() != 1) {
        if (m_sentenceSeen && cvnHost::TickCount() - m_lastSentenceTick < kNmeaQuietMs) {
            // Switching now would purge the port and lose the rest of this second.
            m_controller->ResetBinarySync(0);
            return false;
        }
        m_controller->SwitchToNMEAMode();
        m_controller->ResetBinarySync(0);
        return true;
    }
    return false;
}
