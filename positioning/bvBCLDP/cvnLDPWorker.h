// The worker of the location data processing: drains the sentence ring when the reader
// signals event 3, and carries out the other numbered events under the LDP lock. It holds
// a map-database handle of its own for the thread's life.
#pragma once

#include <atomic>

#include "cvnCEventGroupThread.h"

class CMapHandle;
class cvnBCLDP;

class cvnLDPWorker : public cvnCEventGroupThread {
public:
    static constexpr int kGroup = 3;
    static constexpr int kEvents = 12;
    static constexpr uint32_t kStackBytes = 64 * 1024;
    static constexpr uint32_t kWaitMs = 2000;

    explicit cvnLDPWorker(cvnBCLDP& owner);
    ~cvnLDPWorker() override;

    void Run() override;
    void OnResume() override { m_rebind.store(true, std::memory_order_release); }
    int OnStart() override { return 0; }

    // Releases the database handle.
    void Close();
    CMapHandle* DbHandle() const { return m_dbHandle; }
    // Event-3 wake-ups taken (tests: one per committed sentence at most).
    uint32_t SentenceWakeups() const { return m_sentenceWakeups.load(std::memory_order_acquire); }

private:
    cvnBCLDP& m_owner;
    CMapHandle* m_dbHandle = nullptr;
    std::atomic<bool> m_rebind{false};
    std::atomic<uint32_t> m_sentenceWakeups{0};
};
