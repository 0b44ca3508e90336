// One-shot or periodic timer over the host's multimedia timer. The callback runs on the host's
// timer thread and must take its owner's locks for anything it touches.
#pragma once

#include <cstdint>

#include "cvnHost.h"

class cvnCTimer {
public:
    using Callback = cvnHost::TimerCallback;

    // A stopped timer from the run-time heap; null when no memory.
    static cvnCTimer* Create(uint32_t periodMs, bool periodic, Callback callback, uintptr_t argument);
    // 0 when started, -1 when the platform refused (the timer keeps its old state).
    static int Start(cvnCTimer* timer);
    // 0 when stopped or not running; -1 when the platform refused to kill it (it stays running).
    // Waits for a callback that is running on the timer thread, unless called from inside it.
    static int Stop(cvnCTimer* timer);
    // Stops the timer when it is running, then frees it; 0.
    static int Destroy(cvnCTimer* timer);

    uint32_t Id() const { return m_id; }
    bool IsRunning() const { return m_running != 0; }

private:
    cvnCTimer() = default;

    uint32_t m_id = 0;  // host timer id, 0 while none
    uint32_t m_periodMs = 0;
    uint8_t m_periodic = 0;
    Callback m_callback = nullptr;
    uintptr_t m_argument = 0;
    uint8_t m_running = 0;
};
