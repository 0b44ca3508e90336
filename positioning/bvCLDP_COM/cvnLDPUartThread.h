// The receiver reader thread: the only thread that talks to the receiver. It carries out the
// component's receiver requests (numbered events), reads the port (or, in replay, the
// recorder), logs the raw bytes and cuts them into sentences in the component's ring.
//
// Every pause is a wait on its own events, so a stop or a request ends it at once; the port
// wait is bounded by the controller and woken by Uninit. A full ring makes the thread wait
// for the worker instead of dropping sentences.
#pragma once

#include <cstdint>

#include "cvnCEventGroupThread.h"
#include "cvnLDPReplayClock.h"
#include "cvnLDPSentenceRing.h"

class cvnCLDP_COM;
class cvnLDPGpsControl;

class cvnLDPUartThread : public cvnCEventGroupThread, private cvnLDPSentenceScanner::Sink {
public:
    static constexpr int kGroup = 21;
    static constexpr int kEvents = 14;
    static constexpr uint32_t kStackBytes = 64 * 1024;
    static constexpr uint32_t kMaxReadBytes = 1200;
    static constexpr uint32_t kPauseMs = 100;
    static constexpr int kStopEvent = 0;
    static constexpr int kEngineModeEvent = 2;
    // A receiver that sent a sentence this recently talks NMEA: binary frames between its
    // sentences are stray output, no sign of a receiver left in binary (two NMEA seconds).
    static constexpr uint32_t kNmeaQuietMs = 2000;

    cvnLDPUartThread(cvnCLDP_COM& owner, cvnLDPGpsControl* controller);
    ~cvnLDPUartThread() override;

    void Run() override;
    void OnResume() override;
    void OnSuspend() override;
    int OnStart() override { return 0; }

    // After every port read: a count makes the receiver active at once; silence longer than
    // GpsNoActivityTimeout makes it inactive.
    void ReportActivity(uint32_t dataRead);

private:
    enum Activity { kUnknown = 0, kActive = 1, kInactive = 2 };

    void HandleEvent(int index);
    // One pass; the pause to take before the next (0 or kPauseMs).
    uint32_t ReplayPass();
    uint32_t LivePass();
    void EndReplay();

    void OnCommitted(bool committed) override;
    void OnDiscarded() override;
    bool OnLiveByte(uint8_t byte) override;
    // A full ring holds the scan until the worker takes a sentence: the rest of the buffer
    // and of the port waits, nothing is dropped. Requests are carried out meanwhile, the
    // engine mode's after the scan; false once the thread is to stop.
    bool AwaitRoom() override;

    cvnCLDP_COM& m_owner;
    cvnLDPGpsControl* m_controller;
    cvnLDPSentenceScanner m_scanner;
    // Replayed seconds carry the device's time, not the recording's.
    cvnLDPReplayClock m_replayClock;
    uint8_t m_buffer[kMaxReadBytes + 2] = {};
    int m_activity = kUnknown;
    uint32_t m_lastDataTick = 0;
    bool m_stopSeen = false;
    bool m_sentenceSeen = false;
    uint32_t m_lastSentenceTick = 0;
};
