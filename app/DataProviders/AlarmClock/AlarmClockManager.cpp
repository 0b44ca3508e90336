#include "AlarmClockManager.h"

#include "CAlarmClockSettingsImp.h"
#include "CSunMoonCalculator.h"
#include "IUnitFormatter.h"
#include "RecordingSwitches.h"
#include "SettingsAccessors.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "ShellManager.h"
#include "UIFlowMngr.h"
#include "UiClock.h"
#include "cvnCBoolData.h"
#include "cvnCManager.h"

#include <QDateTime>

#include <cstdlib>

namespace {

using SystemTime = cvnHost::SystemTime;
using SettingsSchema::CurrentSettingId;
namespace Key = SettingsSchema::Key;

const uint32_t kZoneSettings[] = {
    CurrentSettingId(Key::TIME_ZONE_AND_DST), CurrentSettingId(Key::TIME_ZONE),
    CurrentSettingId(Key::TIME_ZONE_SHIFT_A), CurrentSettingId(Key::TIME_ZONE_SHIFT_M),
    CurrentSettingId(Key::DAYLIGHT_SAVING),   CurrentSettingId(Key::DAYLIGHT_SAVING_A),
};
const uint32_t kAlarmsId = CurrentSettingId(Key::ALARM_CLOCK_SETTINGS);

constexpr int kMinutesPerDay = 1440;
constexpr int kAlarmSecond = 30;
constexpr int kPlayOnce = 1;

QList<cvnData*> ManagerItems()
{
    QList<cvnData*> items;
    items << new cvnCBoolData(AlarmClockManager::kRetrievalStarted, true)
          << new cvnCBoolData(AlarmClockManager::kRetrievalFinished, true);
    for (uint32_t id : kZoneSettings)
        items << new SettingItem(id, true);
    items << new SettingItem(kAlarmsId, true);
    return items;
}

// Minutes on the calendar, across days, months and years.
SystemTime AddMinutes(const SystemTime& time, int minutes)
{
    const QDateTime moved =
        QDateTime(QDate(time.year, time.month, time.day),
                  QTime(time.hour, time.minute, time.second, time.milliseconds), Qt::UTC)
            .addSecs(static_cast<qint64>(minutes) * 60);
    if (!moved.isValid())
        return time;
    SystemTime out;
    out.year = static_cast<uint16_t>(moved.date().year());
    out.month = static_cast<uint16_t>(moved.date().month());
    out.day = static_cast<uint16_t>(moved.date().day());
    out.dayOfWeek = static_cast<uint16_t>(moved.date().dayOfWeek() % 7);
    out.hour = static_cast<uint16_t>(moved.time().hour());
    out.minute = static_cast<uint16_t>(moved.time().minute());
    out.second = static_cast<uint16_t>(moved.time().second());
    out.milliseconds = static_cast<uint16_t>(moved.time().msec());
    return out;
}

cvnGPSTime_t ToGpsTime(const SystemTime& time)
{
    cvnGPSTime_t out;
    out.year = static_cast<int16_t>(time.year);
    out.month = static_cast<uint8_t>(time.month);
    out.day = static_cast<uint8_t>(time.day);
    out.hour = static_cast<uint8_t>(time.hour);
    out.minute = static_cast<uint8_t>(time.minute);
    out.second = static_cast<uint8_t>(time.second);
    out.milliseconds = time.milliseconds;
    return out;
}

int RoundMinutes(double minutes) { return static_cast<int>(minutes + 0.5); }

// The minutes to one event; when that event falls on another day, the answer for the same
// time tomorrow, a day later still when the sun's state differs then.
int MinutesOnTheDay(double longitude, double latitude, const SystemTime& now, bool up, int minutes, bool sunrise)
{
    if (AddMinutes(now, minutes).day == now.day)
        return minutes;
    cvnGPSTime_t tomorrow = ToGpsTime(AddMinutes(now, kMinutesPerDay));
    double toSunrise = 0.0;
    double toSunset = 0.0;
    const bool upTomorrow = IsSunUp(longitude, latitude, tomorrow, &toSunrise, &toSunset);
    int result = RoundMinutes(sunrise ? toSunrise : toSunset);
    if (upTomorrow != up)
        result += kMinutesPerDay;
    return result;
}

bool IsZoneSetting(uint32_t id)
{
    for (uint32_t zone : kZoneSettings) {
        if (zone == id)
            return true;
    }
    return false;
}

void ShowMapFlow()
{
    if (UIFlowMngr* map = ShowFlowExclusive(QStringLiteral("MapFlow"), QStringLiteral("MainMapFlow")))
        if (map->metaObject()->indexOfSlot("OnMap()") >= 0)
            QMetaObject::invokeMethod(map, "OnMap", Qt::DirectConnection);
}

}  // namespace

AlarmClockManager::SunEvents AlarmClockManager::ComputeSunEvents(double longitude, double latitude,
                                                                 const SystemTime& utc)
{
    // The UTC date as it is, west of Greenwich too: the calculator itself moves to the day
    // whose events come next. A date a day early would give yesterday's sunrise and sunset,
    // minutes off where the days lengthen or shorten quickly.
    const SystemTime now = utc;
    cvnGPSTime_t time = ToGpsTime(now);
    double toSunrise = 0.0;
    double toSunset = 0.0;
    const bool up = IsSunUp(longitude, latitude, time, &toSunrise, &toSunset);
    SunEvents events;
    events.toSunrise = MinutesOnTheDay(longitude, latitude, now, up, RoundMinutes(toSunrise), true);
    events.toSunset = MinutesOnTheDay(longitude, latitude, now, up, RoundMinutes(toSunset), false);
    return events;
}

int AlarmClockManager::NextAlarm(const std::vector<AlarmClockItem>& entries, int localMinutes,
                                 const std::function<SunEvents()>& sun, int& index)
{
    int next = kNever;
    index = -1;
    bool sunKnown = false;
    SunEvents events;
    for (size_t i = 0; i < entries.size(); ++i) {
        const AlarmClockItem& entry = entries[i];
        if (!entry.GetEnabled())
            continue;
        const int minutes = entry.GetMinutes();
        int distance = kNever;
        if (entry.GetType() == kTimeOfDay) {
            distance = minutes + (minutes > localMinutes ? 0 : kMinutesPerDay) - localMinutes;
        } else {
            if (!sunKnown) {
                events = sun();
                sunKnown = true;
            }
            // The polar day and night have neither event.
            if (events.toSunrise != events.toSunset) {
                const int event = entry.GetType() == kSunrise ? events.toSunrise : events.toSunset;
                distance = event - minutes + (event > minutes ? 0 : kMinutesPerDay);
            }
        }
        // The first of equal ones wins.
        if (distance < next) {
            next = distance;
            index = static_cast<int>(i);
        }
    }
    return next;
}

AlarmClockManager::AlarmClockManager()
    : CvnDataConsumer(ManagerItems()),
      m_resumeTick(GetUiClock().TickCount()),
      // Without an owner of the retrieval items no retrieval is ever running.
      m_retrievalDone(cvnCManager::GetComponent(CVN_ID_TRACK_RETRIEVAL_POSITION) == nullptr),
      m_mapReturn(&ShowMapFlow)
{
    GetSettingsRef();
}

AlarmClockManager::~AlarmClockManager()
{
    m_returnTimer.reset();
    UnsubscribeAll();
    ReleaseSettingsRef();
}

void AlarmClockManager::Start(QObject* application)
{
    SubscribeAll();
    ShellManager* shell = ShellManager::singleton_t::Instance();
    connect(shell, &ShellManager::SigResume, this, &AlarmClockManager::OnResume, Qt::UniqueConnection);
    connect(shell, &ShellManager::SigPrepareForSuspend, this, &AlarmClockManager::OnSuspend, Qt::UniqueConnection);
    if (application != nullptr && application->metaObject()->indexOfSignal("SigAlarmClock()") >= 0)
        connect(application, SIGNAL(SigAlarmClock()), this, SLOT(OnAlarmArrived()), Qt::UniqueConnection);
}

void AlarmClockManager::OnDataArrived(int dataId, int index)
{
    const uint32_t id = static_cast<uint32_t>(dataId);
    if (id == kAlarmsId) {
        cvnCSettingValue value;
        // A value that cannot be read keeps the entries there were.
        if (ReadSettingItem(FindData(id, index), value))
            m_entries = ParseAlarmClockText(SettingText(value));
        Reschedule();
    } else if (IsZoneSetting(id)) {
        if (m_armed)
            Reschedule();
    } else if (id == kRetrievalStarted) {
        if (m_armed)
            m_retrievalDone = false;
    } else if (id == kRetrievalFinished) {
        if (!m_armed)
            return;
        m_retrievalDone = true;
        // No power-event sink here: it never claims the wake-up.
        if (m_wokenByAlarm && m_timerExpired)
            ReturnToSuspension();
    }
}

void AlarmClockManager::OnSystemTimeChanged() { Reschedule(); }

void AlarmClockManager::OnAlarmArrived()
{
    if (!m_armed)
        return;
    m_alarmTick = GetUiClock().TickCount();
    // While suspended the alarm waits for the resume.
    if (m_resumeTick != 0)
        Notify();
}

void AlarmClockManager::OnResume(bool quiet)
{
    m_resumeArgument = quiet;
    m_resumeTick = GetUiClock().TickCount();
    if (m_alarmTick != 0)
        Notify();
}

void AlarmClockManager::OnSuspend() { m_resumeTick = 0; }

void AlarmClockManager::OnStopNotification()
{
    if (m_returnTimer)
        m_returnTimer->Stop();
    if (m_wokenByAlarm && m_mapReturn)
        m_mapReturn();
}

void AlarmClockManager::OnPlayTimerExpired()
{
    m_timerExpired = true;
    if (m_wokenByAlarm && m_retrievalDone)
        ReturnToSuspension();
}

AlarmClockManager::SunEvents AlarmClockManager::CurrentSunEvents() const
{
    // Without a position the record's default one (zeros) serves.
    const CurrentPosition position = GetCurrentPosition();
    return ComputeSunEvents(position.longitude, position.latitude, cvnHost::GetSystemTime());
}

void AlarmClockManager::Reschedule()
{
    IUnitFormatter* formatter = GetUnitFormatter();
    const SystemTime utc = cvnHost::GetSystemTime();
    SystemTime local = utc;
    if (formatter != nullptr)
        formatter->UtcToLocal(local, utc);
    int index = -1;
    const int minutes = NextAlarm(m_entries, local.hour * 60 + local.minute, [this] { return CurrentSunEvents(); }, index);
    if (index < 0) {
        m_alarmTime = SystemTime {};
    } else {
        SystemTime alarm = AddMinutes(local, minutes);
        alarm.second = kAlarmSecond;
        alarm.milliseconds = 0;
        SystemTime alarmUtc = alarm;
        if (formatter != nullptr)
            formatter->LocalToUtc(alarm, alarmUtc);
        // The device's own zone bias (0 once the start-up has set it).
        const int32_t bias = cvnHost::GetTimeZoneBias().bias;
        if (bias != 0)
            alarmUtc = AddMinutes(alarmUtc, -bias);
        const AlarmClockItem& entry = m_entries[static_cast<size_t>(index)];
        m_notificationFlags = kScheduledFlags + (entry.GetChime() > 0 ? 1 : 0);
        m_alarmName = entry.GetName().isEmpty() ? tr("Alert") : entry.GetName();
        m_alarmTime = alarmUtc;
    }
    m_armed = true;
}

void AlarmClockManager::Notify()
{
    // Unsigned ticks: the difference is taken across the wrap.
    const int64_t sinceResume = static_cast<int32_t>(m_resumeTick - m_alarmTick);
    m_wokenByAlarm = std::llabs(sinceResume) < kWokenWindowMs;
    m_timerExpired = false;

    QString date;
    QString time;
    if (IUnitFormatter* formatter = GetUnitFormatter(); formatter != nullptr && m_alarmTime.year != 0) {
        SystemTime local = m_alarmTime;
        formatter->UtcToLocal(local, m_alarmTime);
        formatter->FormatDateTime(date, time, local);
    }
    emit sigSetAlarm(m_alarmName, QStringLiteral("\n\t%1").arg(time), m_wokenByAlarm ? kWokenDisplayMs : kDisplayMs,
                     kPlayOnce, m_notificationFlags, true);

    if (m_wokenByAlarm) {
        if (!m_returnTimer) {
            m_returnTimer = GetUiClock().CreateTimer([this] {
                m_returnTimer->Stop();
                OnPlayTimerExpired();
            });
        }
        m_returnTimer->Start(kReturnToSuspendMs);
    }
    m_alarmTick = 0;
    Reschedule();
}

void AlarmClockManager::ReturnToSuspension()
{
    m_wokenByAlarm = false;
    if (!ShellManager::singleton_t::Exists())
        return;
    ShellManager* shell = ShellManager::singleton_t::Instance();
    if (m_resumeArgument)
        shell->SuspendQuiet();
    else
        shell->Suspend();
}
