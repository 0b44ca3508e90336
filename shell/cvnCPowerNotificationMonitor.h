// Receives the system's power notifications on a thread of its own, keeps the last known
// power status and reports changes to its sink. A report is forced at the start and after
// ten seconds without a notification.
#pragma once

#include "cvnIShellClock.h"
#include "cvnPowerStatus.h"

#include <memory>
#include <thread>

class cvnCPowerNotificationMonitor {
public:
    explicit cvnCPowerNotificationMonitor(cvnIShellClock& clock = cvnShellSystemClock());
    ~cvnCPowerNotificationMonitor();
    cvnCPowerNotificationMonitor(const cvnCPowerNotificationMonitor&) = delete;
    cvnCPowerNotificationMonitor& operator=(const cvnCPowerNotificationMonitor&) = delete;

    // False, with nothing left open, when the queue cannot be made; once stopped the
    // monitor does not start again.
    bool Start(BCPowerEvent* sink);
    void Stop();
    // Reads the status now and reports it forced (nothing when it cannot be read).
    void RefreshStatus();
    // Compares the record with the cached status and calls the sink; one report at a time.
    void ReportPowerInfo(const cvnPowerInfo_t& info, bool forced);

    cvnPowerStatus_t Status() const;

    struct Core;

private:
    std::shared_ptr<Core> m_core;
    std::thread m_thread;
    bool m_stopped = false;
};
