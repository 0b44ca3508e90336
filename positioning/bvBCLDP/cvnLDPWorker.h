// The worker of the location data processing: drains the sentence ring when the reader
// signals event 3, steps simulation and playback on its 1000 ms timer, and carries out the
// other numbered events under the LDP lock. It holds a map-database handle of its own for
// the thread's life.
#pragma once

#include <atomic>

#include "cvnCDataItem.h"
#include "cvnCEventGroupThread.h"
#include "cvnCTimer.h"
#include "cvnLDPRecords.h"

class CMapHandle;
class cvnBCLDP;

class cvnLDPWorker : public cvnCEventGroupThread {
public:
    static constexpr int kGroup = 3;
    static constexpr int kEvents = 12;
    static constexpr uint32_t kStackBytes = 64 * 1024;
    static constexpr uint32_t kWaitMs = 2000;
    static constexpr uint32_t kTimerPeriodMs = 1000;
    static constexpr uint32_t kSimulationParamsId = 0x02005003;

    explicit cvnLDPWorker(cvnBCLDP& owner);
    ~cvnLDPWorker() override;

    void Run() override;
    void OnResume() override { m_rebind.store(true, std::memory_order_release); }
    int OnStart() override { return 0; }

    // Stops and frees the timer and releases the database handle.
    void Close();
    CMapHandle* DbHandle() const { return m_dbHandle.load(std::memory_order_acquire); }
    bool TimerRuns() const { return m_timerId.load(std::memory_order_acquire) != 0; }
    cvnCDataItem<cvnSimulationParams_t>& SimulationParams() { return m_simulationParams; }
    cvnSimulationParams_t SimulationParamsValue();
    // Event-3 wake-ups taken (tests: one per committed sentence at most).
    uint32_t SentenceWakeups() const { return m_sentenceWakeups.load(std::memory_order_acquire); }
    // Timer events taken.
    uint32_t TimerTicks() const { return m_timerTicks.load(std::memory_order_acquire); }

private:
    static void OnTimer(uint32_t timerId, uint32_t message, uintptr_t user, uintptr_t, uintptr_t);
    void HandleEvent(int index);
    void StartTimer();
    void StopTimer();
    void ReleaseHandle();

    cvnBCLDP& m_owner;
    cvnCTimer* m_timer = nullptr;
    // The callback compares ids only: the timer object may be going away on the worker.
    std::atomic<uint32_t> m_timerId{0};
    cvnCDataItem<cvnSimulationParams_t> m_simulationParams{kSimulationParamsId, true};
    // Obtained on the worker's thread, read by the component's Init on its own.
    std::atomic<CMapHandle*> m_dbHandle{nullptr};
    // Obtains the worker's handle and publishes it (null when none could be had).
    bool ObtainHandle();
    std::atomic<bool> m_rebind{false};
    std::atomic<uint32_t> m_sentenceWakeups{0};
    std::atomic<uint32_t> m_timerTicks{0};
};
