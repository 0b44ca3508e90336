// Watches the power manager's user-activity events on a thread of its own: while the user is
// inactive each listener gets one tick a second, and the return of activity resets them all.
#pragma once

#include "cvnCInactivityTimer.h"
#include "cvnIShellClock.h"

#include <memory>
#include <thread>

class cvnCUserActivityMonitor {
public:
    explicit cvnCUserActivityMonitor(cvnIShellClock& clock = cvnShellSystemClock());
    ~cvnCUserActivityMonitor();
    cvnCUserActivityMonitor(const cvnCUserActivityMonitor&) = delete;
    cvnCUserActivityMonitor& operator=(const cvnCUserActivityMonitor&) = delete;

    // Empties the listener list and (re)starts the watcher: listeners are added afterwards.
    bool Start();
    void Stop();
    // False for no timer; else appended with one reference taken.
    bool AddListener(cvnCInactivityTimer* timer);
    void NotifyActivity();
    void NotifyInactiveTick();

    struct Core;

private:
    void StopThread();

    std::shared_ptr<Core> m_core;
    std::thread m_thread;
};
