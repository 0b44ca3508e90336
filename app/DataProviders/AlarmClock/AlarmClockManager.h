// The user's alarm clock: from the alarm entries of the settings it keeps the next alarm (a time
// of day, or minutes before or after sunrise or sunset at the current position), shows it when
// the application is told that an alarm time has come, and sends a device that the alarm woke
// back to suspension after 30 s unless the user took over.
//
// Nothing here hands the alarm time to the operating system; the application's SigAlarmClock()
// is the only way an alarm comes. One object, made and started by the system manager; all
// slots run in the interface thread.
#pragma once

#include "CvnDataConsumer.h"
#include "IAlarmClockSettings.h"
#include "cvnDataIDs.h"
#include "cvnHostDevice.h"

#include <QString>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IUiTimer;

class AlarmClockManager : public CvnDataConsumer {
    Q_OBJECT
public:
    static constexpr uint32_t kRetrievalStarted = CVN_ID_TRACK_RETRIEVAL_STARTED;
    static constexpr uint32_t kRetrievalFinished = CVN_ID_TRACK_RETRIEVAL_FINISHED;
    static constexpr uint32_t kMainPosition = 0x02000003;
    // The alarm entry kinds.
    static constexpr int kTimeOfDay = 0;
    static constexpr int kSunrise = 1;
    static constexpr int kSunset = 2;
    // No alarm: the minutes to it.
    static constexpr int kNever = INT_MAX;
    // An alarm signal this close to a resume (ms) means the alarm woke the device.
    static constexpr int kWokenWindowMs = 8000;
    static constexpr int kReturnToSuspendMs = 30000;
    // How long the alarm is shown (ms): until the user answers when it woke the device.
    static constexpr int kWokenDisplayMs = 144000000;
    static constexpr int kDisplayMs = 30000;
    // The fourth integer of sigSetAlarm: before any schedule, and as each schedule sets it
    // (plus 1 for an entry with a chime).
    static constexpr int kInitialFlags = 0x40B0;
    static constexpr int kScheduledFlags = 0x40AA;

    // Whole minutes to the next sunrise and sunset; equal when the sun neither rises nor sets.
    struct SunEvents {
        int toSunrise = 0;
        int toSunset = 0;
    };
    // At the position (degrees) and the UTC time.
    static SunEvents ComputeSunEvents(double longitude, double latitude, const cvnHost::SystemTime& utc);
    // The minutes from the local minute of the day to the next alarm of the enabled entries
    // (kNever for none) and that entry's index (-1 for none); sun asked once, when needed.
    static int NextAlarm(const std::vector<AlarmClockItem>& entries, int localMinutes,
                         const std::function<SunEvents()>& sun, int& index);

    AlarmClockManager();
    ~AlarmClockManager() override;

    // Subscribes and connects the shell manager's resume and suspend notices and the
    // application's SigAlarmClock() (when it has one).
    void Start(QObject* application);
    // The way back to the map screen when the user stops an alarm that woke the device; the
    // default shows the map flow alone.
    void SetMapReturn(std::function<void()> show) { m_mapReturn = std::move(show); }

    bool IsArmed() const { return m_armed; }
    // All zero when there is no alarm.
    cvnHost::SystemTime AlarmTime() const { return m_alarmTime; }
    QString AlarmName() const { return m_alarmName; }
    int NotificationFlags() const { return m_notificationFlags; }
    bool IsWokenByAlarm() const { return m_wokenByAlarm; }
    bool IsRetrievalDone() const { return m_retrievalDone; }

signals:
    void sigSetAlarm(QString title, QString text, int displayMs, int playMode, int flags, bool replace);

public slots:
    void OnDataArrived(int dataId, int index);
    void OnSystemTimeChanged();
    void OnResume(bool quiet);
    void OnPlayTimerExpired();
    void OnSuspend();
    void OnStopNotification();
    void OnAlarmArrived();

private:
    void Reschedule();
    void Notify();
    void ReturnToSuspension();
    SunEvents CurrentSunEvents() const;

    std::vector<AlarmClockItem> m_entries;
    bool m_armed = false;
    cvnHost::SystemTime m_alarmTime;
    int m_notificationFlags = kInitialFlags;
    QString m_alarmName;
    uint32_t m_resumeTick = 0;
    uint32_t m_alarmTick = 0;
    std::unique_ptr<IUiTimer> m_returnTimer;
    bool m_resumeArgument = false;
    bool m_retrievalDone = true;
    bool m_wokenByAlarm = false;
    bool m_timerExpired = false;
    std::function<void()> m_mapReturn;
};
