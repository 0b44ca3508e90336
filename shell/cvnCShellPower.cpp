// The controller's power behaviour: the inactivity timers' actions, the suspend, the backlight,
// volume, battery-kind requests, the power reports with the low-battery warning and the resume.
// The timers' actions run on the activity monitor's thread, the reports and the resume on the
// power monitor's; the pop-up work goes to the GUI thread queued.
#include "cvnCShell.h"

#include "cvnKestraHW.h"
#include "cvnShellLowBatteryPopup.h"
#include "cvnShellPopupHandler.h"

#include "cvnHostShared.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>

#include <atomic>

namespace {

constexpr uint32_t kResumeGuardMs = 1000;
constexpr int kLowPercent = 20;
constexpr int kCriticalPercent = 10;
constexpr int kKnownKindDelayMs = 2000;
constexpr int kNoBatteryKind = 1000;
constexpr uint32_t kWakeupWaitMs = 100;
constexpr char16_t kWakeupEvent[] = u"Event_Active_Suspend_Wakeup";

std::atomic<cvnIShellClock*> s_testClock{nullptr};

// 1 when the platform's wake-up event exists and is signalled within 100 ms; an event this
// call had to make is not the platform's and is removed again.
uint8_t WakeupFlag()
{
    bool created = false;
    std::unique_ptr<cvnHost::NamedEvent> event = cvnHost::NamedEvent::OpenOrCreate(kWakeupEvent, true, false, &created);
    if (!event)
        return 0;
    if (created) {
        event.reset();
        cvnHost::NamedEvent::Unlink(kWakeupEvent);
        return 0;
    }
    return event->Wait(kWakeupWaitMs) == 0 ? 1 : 0;
}

}  // namespace

void cvnCShell::SetShellClockForTest(cvnIShellClock* clock)
{
    s_testClock = clock;
}

cvnIShellClock& cvnCShell::ShellClock()
{
    cvnIShellClock* clock = s_testClock.load();
    return clock ? *clock : cvnShellSystemClock();
}

// ---- Suspend ---------------------------------------------------------------------------------

bool cvnCShell::WithinResumeGuard() const
{
    const uint32_t now = static_cast<uint32_t>(ShellClock().Now());
    return now - m_lastResumeTick.load() < kResumeGuardMs;
}

void cvnCShell::GuardedSuspend()
{
    if (WithinResumeGuard())
        return;
    m_lastResumeTick = 0;
    // The prelude control call, then the forced suspend state.
    cvnHW_Suspend();
}

void cvnCShell::Suspend()
{
    // The applications are asked first; the suspend itself follows the round's acceptance.
    if (WithinResumeGuard())
        return;
    emit prepareForSuspendSignal();
}

void cvnCShell::OnSuspendAccepted()
{
    GuardedSuspend();
}

void cvnCShell::SuspendQuietly()
{
    GuardedSuspend();
}

void cvnCShell::OnSuspendTimeout()
{
    Suspend();
}

void cvnCShell::OnQuietSuspendTimeout()
{
    SuspendQuietly();
}

void cvnCShell::OnPowerOffTimeout()
{
    emit prepareForPowerOffSignal();
}

// ---- Backlight, volume, battery kind -----------------------------------------------------------

void cvnCShell::OnBacklightTimeout()
{
    if (cvnHW_IsBacklightOn())
        cvnHW_BacklightOff();
    m_ipc.SendBacklightSwitched(CVN_IPC_ADDR_ALL, false);
}

void cvnCShell::OnBacklightReset()
{
    if (!cvnHW_IsBacklightOn())
        cvnHW_BacklightOn();
    m_ipc.SendBacklightSwitched(CVN_IPC_ADDR_ALL, true);
}

void cvnCShell::SetBacklight(const cvnBacklightSetting_t* setting)
{
    if (!setting)
        return;
    QMutexLocker lock(&m_powerLock);
    if (m_backlightOn && setting->on == 0) {
        if (cvnHW_IsBacklightOn())
            cvnHW_BacklightOff();
        m_backlightOn = false;
    } else if (!m_backlightOn && setting->on != 0) {
        if (!cvnHW_IsBacklightOn())
            cvnHW_BacklightOn();
        m_backlightOn = true;
    }
    if (setting->level != m_backlightLevel) {
        cvnHW_SetBacklightLevel(setting->level);
        m_backlightLevel = setting->level;
    }
}

void cvnCShell::SetVolume(const unsigned* volume)
{
    if (!volume)
        return;
    QMutexLocker lock(&m_powerLock);
    if (*volume == m_volume)
        return;
    // Above 100 it is kept and answered, never applied.
    if (*volume <= 100)
        ApplyVolume(*volume);
    m_volume = *volume;
}

void cvnCShell::SetBatteryKind(const int* kind)
{
    if (!kind)
        return;
    QMutexLocker lock(&m_powerLock);
    m_lowBatteryDelay = kKnownKindDelayMs;
    if (m_batteryKind == kNoBatteryKind || m_batteryKind != *kind) {
        cvnHW_SetBatteryThresholds(*kind);
        m_batteryKind = *kind;
    }
}

// ---- Power reports and the low-battery warning ---------------------------------------------------

void cvnCShell::OnPowerStatusChanged(const cvnPowerStatus_t& status)
{
    m_ipc.SendPowerChange(CVN_IPC_ADDR_ALL, &status);
    bool warn = false;
    {
        QMutexLocker lock(&m_powerLock);
        const int percent = status.batteryLifePercent;
        if (status.powerSource != CVN_POWER_SOURCE_BATTERY) {
            m_lowBatteryLevel = 0;
            m_lowBatterySince.invalidate();
        } else if (percent > kLowPercent) {
            m_lowBatterySince.invalidate();
        } else if (!m_lowBatterySince.isValid()) {
            m_lowBatterySince.start();
        } else if (m_lowBatterySince.elapsed() >= m_lowBatteryDelay) {
            if (m_lowBatteryLevel == 0 && percent > kCriticalPercent) {
                m_lowBatteryLevel = 1;
                warn = true;
            } else if (percent <= kCriticalPercent && m_lowBatteryLevel != 2) {
                m_lowBatteryLevel = 2;
                warn = true;
            }
        }
    }
    if (warn)
        emit showLowBatteryScreenSignal();
}

void cvnCShell::onShowLowBatteryScreen()
{
    if (m_lowBatteryPopup)
        return;
    if (m_connectionPopup) {
        CloseConnectionPopup();
        QThread::msleep(100);
    }
    auto* popup = new (std::nothrow) LowBatteryScreen;
    if (!popup)
        return;
    m_lowBatteryPopup = popup;
    popup->setImageBkgndBrush(CaptureWindow(0, 0, 0, -1, -1));
    popup->move(0, 0);
    popup->raise();
    popup->show();
}

void cvnCShell::onLowBatteryScreenClosed()
{
    m_lowBatteryPopup = nullptr;
    if (m_lowBatteryLevel == 2)
        Suspend();
}

// ---- Resume ------------------------------------------------------------------------------------

void cvnCShell::OnResume()
{
    cvnHW_SetBacklightLevel(m_backlightLevel);
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_lowBatteryPopup)
                m_lowBatteryPopup->raise();
        },
        Qt::QueuedConnection);
    m_activityMonitor.NotifyActivity();
    {
        QMutexLocker lock(&m_powerLock);
        m_lowBatterySince.invalidate();
        m_lowBatteryLevel = 0;
    }
    cvnResumeNotice_t notice;
    notice.activeSuspendWakeup = WakeupFlag();
    m_ipc.SendResume(CVN_IPC_ADDR_ALL, &notice);
    int usb = 0;
    if (cvnHW_GetUsbHostState(&usb) && usb == 1) {
        m_usbConnected = true;
        m_ipc.SendUsbConnected(CVN_IPC_ADDR_ALL);
    } else {
        m_usbConnected = false;
        m_ipc.SendUsbDisconnected(CVN_IPC_ADDR_ALL);
    }
    CheckSdCardAfterResume();
    if (m_volume <= 100)
        ApplyVolume(m_volume);
    m_lastResumeTick = static_cast<uint32_t>(ShellClock().Now());
}
