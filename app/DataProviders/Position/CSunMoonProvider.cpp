#include "CSunMoonProvider.h"

#include "CDateTimeSettingsImp.h"
#include "DateTimeServices.h"
#include "IUnitFormatter.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"
#include "UiClock.h"
#include "UiHelpers.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <numbers>

namespace {

const uint32_t kCalendarStartDayId = SettingsSchema::CurrentSettingId(SettingsSchema::Key::CALENDAR_START_DAY);
constexpr double kReferenceTime = 1200.0;  // 12:00 in the calculator's hours x 100 + minutes form
constexpr double kSolunarSeconds = 3600.0;
constexpr int kSolunarHourBase = -1;
constexpr int kAzimuthsOnly = 0;
constexpr int kSunday = 7;
constexpr int kMonday = 1;
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

const QString& NoEvent()
{
    static const QString text = QStringLiteral("-----");
    return text;
}

cvnGPSTime_t CalendarDate(const cvnHost::SystemTime& time)
{
    cvnGPSTime_t date;
    date.year = static_cast<int16_t>(time.year);
    date.month = static_cast<uint8_t>(time.month);
    date.day = static_cast<uint8_t>(time.day);
    return date;
}

// The calculator's fractions count from 00:00 UT of its date: a kept time of day must not be
// added to them.
cvnHost::SystemTime StartOfDay(cvnHost::SystemTime time)
{
    time.hour = 0;
    time.minute = 0;
    time.second = 0;
    time.milliseconds = 0;
    return time;
}

void Put(QString* out, const QString& text)
{
    if (out != nullptr)
        *out = text;
}

// Saves the formatter's daylight-saving shift and puts it back when the call ends, whichever
// way it ends: the formatter is shared by every screen.
class DaylightSavingScope {
public:
    explicit DaylightSavingScope(IUnitFormatter& formatter)
        : m_formatter(formatter), m_hours(formatter.daylightSavingManual), m_minutes(formatter.daylightSavingAuto)
    {
    }
    ~DaylightSavingScope()
    {
        m_formatter.daylightSavingManual = m_hours;
        m_formatter.daylightSavingAuto = m_minutes;
    }
    DaylightSavingScope(const DaylightSavingScope&) = delete;
    DaylightSavingScope& operator=(const DaylightSavingScope&) = delete;

    // The shift in force at the place on the date; without zone data the formatter's own stays.
    void ApplyAt(double latitude, double longitude, const cvnHost::SystemTime& date)
    {
        int offsetMinutes = 0;
        int dstMinutes = 0;
        if (LookupTimeZoneAt(latitude, longitude, offsetMinutes, dstMinutes, &date) == 0)
            return;
        m_formatter.daylightSavingAuto = dstMinutes;
        m_formatter.daylightSavingManual = dstMinutes / 60;
    }

private:
    IUnitFormatter& m_formatter;
    int32_t m_hours;
    int32_t m_minutes;
};

}  // namespace

CSunMoonProvider::CSunMoonProvider(QObject* parent)
    : CvnDataConsumer(MakeSettingItems({kCalendarStartDayId})),
      m_calculator(GetSunMoonServices().CreateCalculator()),
      m_formatter(GetUnitFormatter())
{
    setParent(parent);
    // The signal may be queued to a receiver in another thread.
    RegisterSignatureArgumentTypes();
    cvnPositionData_t position;
    if (GetDateTimeServices().ReadCurrentPosition(position)) {
        m_position[0] = position.longitude;
        m_position[1] = position.latitude;
        m_position[2] = position.altitude;
    }
    m_date = GetSunMoonServices().CurrentUtcTime();
    m_time = m_date;
    m_positionTimer = GetUiClock().CreateTimer([this] { onSunMoonPosTimer(); });
    SubscribeAll();
}

CSunMoonProvider::~CSunMoonProvider()
{
    UnsubscribeAll();
    m_positionTimer->Stop();
}

void CSunMoonProvider::OnDataArrived(int dataId, int index)
{
    if (static_cast<uint32_t>(dataId) != kCalendarStartDayId)
        return;
    cvnCSettingValue value;
    if (ReadSettingItem(FindData(kCalendarStartDayId, index), value))
        m_calendarStartDay = value.GetInt();
}

int CSunMoonProvider::GetFirstDayOfWeek()
{
    return m_calendarStartDay == 1 ? kSunday : kMonday;
}

void CSunMoonProvider::GetDate(SystemTime* out)
{
    if (out != nullptr)
        *out = m_date;
}

void CSunMoonProvider::SetDate(const SystemTime& date)
{
    m_date = date;
}

void CSunMoonProvider::SetDate(const QDate& date)
{
    SystemTime now = GetSunMoonServices().CurrentUtcTime();
    now.year = static_cast<uint16_t>(date.year());
    now.month = static_cast<uint16_t>(date.month());
    now.day = static_cast<uint16_t>(date.day());
    m_date = now;
}

void CSunMoonProvider::SetTime(const SystemTime& time)
{
    m_time = time;
}

void CSunMoonProvider::GetPosition(double out[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = m_position[i];
}

void CSunMoonProvider::SetPosition(const double in[3])
{
    for (int i = 0; i < 3; ++i)
        m_position[i] = in[i];
}

void CSunMoonProvider::GetDateTime(QDateTime* out)
{
    if (out == nullptr)
        return;
    SystemTime local = m_time;
    if (m_formatter != nullptr)
        m_formatter->UtcToLocal(local, m_time);
    // The fields are the device's wall time: the host's own zone must not move them.
    *out = QDateTime(QDate(local.year, local.month, local.day), QTime(local.hour, local.minute, local.second),
                     Qt::UTC);
}

SunMoonDayTimes CSunMoonProvider::DayEvents(const SystemTime& date)
{
    return m_calculator->DayEvents(m_position[0] * kRadiansPerDegree, m_position[1] * kRadiansPerDegree,
                                   CalendarDate(date), kReferenceTime);
}

cvnHost::SystemTime CSunMoonProvider::LocalTime(const SystemTime& date, double fraction)
{
    SystemTime utc = StartOfDay(date);
    AddDaysToSystemTime(utc, fraction);
    SystemTime local = utc;
    m_formatter->UtcToLocal(local, utc);
    return local;
}

QString CSunMoonProvider::TimeText(const SystemTime& date, double fraction)
{
    const SystemTime local = LocalTime(date, fraction);
    QString dateText;
    QString timeText;
    m_formatter->FormatDateTime(dateText, timeText, local);
    return timeText;
}

QString CSunMoonProvider::MoonText(const SystemTime& date, double fraction, double SunMoonDayTimes::*event,
                                   bool asIs)
{
    const int day = m_date.day;
    SystemTime eventDate = date;
    SystemTime local = LocalTime(eventDate, fraction);
    if (local.day != day && !asIs) {
        // The event fell on a neighbouring local day: take the event of the day on the other side.
        const int eventDay = local.day;
        const int difference = day - eventDay;
        int shift = difference;
        if (difference > 1 || difference < -1)
            shift = eventDay < day ? -1 : 1;  // across a month's end
        AddDaysToSystemTime(eventDate, shift);
        fraction = DayEvents(eventDate).*event;
        local = LocalTime(eventDate, fraction);
    }
    if (local.day != day)
        return NoEvent();
    return TimeText(eventDate, fraction);
}

void CSunMoonProvider::GetSunMoonTimes(QString* sunrise, QString* sunset, QString* moonrise, QString* moonset,
                                       bool asIs)
{
    if (m_formatter == nullptr) {
        for (QString* out : {sunrise, sunset, moonrise, moonset})
            Put(out, QString());
        return;
    }
    DaylightSavingScope shift(*m_formatter);
    shift.ApplyAt(m_position[1], m_position[0], m_date);
    SystemTime date = m_date;
    if (!asIs)
        m_formatter->LocalToUtc(m_date, date);
    const SunMoonDayTimes times = DayEvents(date);
    Put(sunrise, TimeText(date, times.sunrise));
    Put(sunset, TimeText(date, times.sunset));
    Put(moonrise, MoonText(date, times.moonrise, &SunMoonDayTimes::moonrise, asIs));
    Put(moonset, MoonText(date, times.moonset, &SunMoonDayTimes::moonset, asIs));
}

void CSunMoonProvider::GetFishHuntTimes(QString* best, QString* good)
{
    if (m_formatter == nullptr) {
        Put(best, QString());
        Put(good, QString());
        return;
    }
    double periods[8] = {};
    m_calculator->SolunarPeriods(m_position[0] * kRadiansPerDegree, m_position[1] * kRadiansPerDegree,
                                 CalendarDate(m_date), periods, kSolunarSeconds, kSolunarHourBase);
    DaylightSavingScope shift(*m_formatter);
    SystemTime first = StartOfDay(m_date);
    AddDaysToSystemTime(first, periods[0]);
    shift.ApplyAt(m_position[1], m_position[0], first);
    QString texts[8];
    for (int i = 0; i < 8; ++i)
        texts[i] = TimeText(m_date, periods[i]);
    const QString to = tr(" to ");
    Put(best, texts[0] + to + texts[1] + QLatin1Char('\n') + texts[2] + to + texts[3]);
    Put(good, texts[4] + to + texts[5] + QLatin1Char('\n') + texts[6] + to + texts[7]);
}

cvnSunMoonAzEl_t CSunMoonProvider::CurrentAzimuths()
{
    const SystemTime now = GetSunMoonServices().CurrentUtcTime();
    const double time = now.hour * 100.0 + now.minute + now.second / 60.0;
    // An unreadable record leaves the constructed one: no fix, at 0 N 0 E.
    cvnPositionData_t position;
    if (!GetDateTimeServices().ReadCurrentPosition(position))
        position = cvnPositionData_t();
    cvnSunMoonAzEl_t azimuths{0, 0, 0, 0};
    m_calculator->AzimuthElevation(azimuths, position.longitude * kRadiansPerDegree,
                                   position.latitude * kRadiansPerDegree, CalendarDate(now), kAzimuthsOnly, time);
    // Only the azimuths are the provider's to send.
    azimuths.sunEl = 0;
    azimuths.moonEl = 0;
    return azimuths;
}

void CSunMoonProvider::ConnectSunMoonPos(QObject* receiver, const char* member)
{
    if (receiver == nullptr || member == nullptr)
        return;
    if (!m_positionTimer->IsActive())
        m_positionTimer->Start(kPositionPeriodMs);
    if (m_receivers.contains(receiver))
        return;
    m_receivers.append(receiver);
    disconnect(this, SIGNAL(sunMoonPos(cvnSunMoonAzEl_t)), receiver, member);
    connect(this, SIGNAL(sunMoonPos(cvnSunMoonAzEl_t)), receiver, member);
    // A new receiver gets a value at once, not 20 minutes later.
    const cvnSunMoonAzEl_t azimuths = CurrentAzimuths();
    InvokeBySignature(receiver, member, Q_ARG(cvnSunMoonAzEl_t, azimuths));
}

void CSunMoonProvider::DisconnectSunMoonPos(QObject* receiver, const char* member)
{
    if (receiver != nullptr && m_receivers.removeAll(receiver) > 0 && member != nullptr)
        disconnect(this, SIGNAL(sunMoonPos(cvnSunMoonAzEl_t)), receiver, member);
    m_receivers.removeIf([](const QPointer<QObject>& entry) { return entry.isNull(); });  // deleted, never disconnected
    if (m_receivers.isEmpty() && m_positionTimer->IsActive())
        m_positionTimer->Stop();
}

bool CSunMoonProvider::IsPositionTimerActive() const
{
    return m_positionTimer->IsActive();
}

void CSunMoonProvider::onSunMoonPosTimer()
{
    emit sunMoonPos(CurrentAzimuths());
}
