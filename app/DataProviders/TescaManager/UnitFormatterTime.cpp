// The date and time half of the unit formatter. The device clock runs in UTC; local time adds
// the offset of the user's zone mode. Arithmetic goes through the 100-nanosecond count since
// 1601-01-01, as the device's own time records do.
#include "UnitFormatter.h"

#include "cvnGpsTime.h"
#include "cvnHostDevice.h"

#include <cstdint>

namespace {

using SystemTime = cvnHost::SystemTime;

constexpr int64_t kTicksPerMillisecond = 10000;
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr int64_t kSecondsPerDay = 86400;
constexpr int kFirstYear = 1601;
constexpr int kLastYear = 30827;
// Texts as long as this or longer are not ISO times; they parse as empty.
constexpr qsizetype kIsoTextLimit = 60;

const int64_t kEpoch1601 = cvnDaysFromCivil(kFirstYear, 1, 1);

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

bool IsValidDate(const SystemTime& t)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (t.year < kFirstYear || t.year > kLastYear || t.month < 1 || t.month > 12 || t.day < 1)
        return false;
    const int days = kDays[t.month - 1] + (t.month == 2 && IsLeap(t.year) ? 1 : 0);
    return t.day <= days && t.hour < 24 && t.minute < 60 && t.second < 60 && t.milliseconds < 1000;
}

int64_t ToTicks(const SystemTime& t)
{
    const int64_t days = cvnDaysFromCivil(t.year, t.month, t.day) - kEpoch1601;
    const int64_t seconds = days * kSecondsPerDay + t.hour * 3600 + t.minute * 60 + t.second;
    return seconds * kTicksPerSecond + t.milliseconds * kTicksPerMillisecond;
}

// False (the time left as it was) for a count outside the years the record can hold.
bool FromTicks(int64_t ticks, SystemTime& t)
{
    if (ticks < 0)
        return false;
    const int64_t days = ticks / (kSecondsPerDay * kTicksPerSecond);
    int64_t rest = ticks % (kSecondsPerDay * kTicksPerSecond);
    int64_t y = 0;
    int64_t m = 0;
    int64_t d = 0;
    cvnCivilFromDays(days + kEpoch1601, y, m, d);
    if (y > kLastYear)
        return false;
    t.year = static_cast<uint16_t>(y);
    t.month = static_cast<uint16_t>(m);
    t.day = static_cast<uint16_t>(d);
    // 1601-01-01 was a Monday.
    t.dayOfWeek = static_cast<uint16_t>((days + 1) % 7);
    t.hour = static_cast<uint16_t>(rest / (3600 * kTicksPerSecond));
    rest %= 3600 * kTicksPerSecond;
    t.minute = static_cast<uint16_t>(rest / kTicksPerMinute);
    rest %= kTicksPerMinute;
    t.second = static_cast<uint16_t>(rest / kTicksPerSecond);
    t.milliseconds = static_cast<uint16_t>((rest % kTicksPerSecond) / kTicksPerMillisecond);
    return true;
}

// Moves a valid time by whole minutes; an invalid one, or a result outside the record's
// years, stays as it is.
void AddMinutes(SystemTime& t, int64_t minutes)
{
    if (!IsValidDate(t))
        return;
    FromTicks(ToTicks(t) + minutes * kTicksPerMinute, t);
}

// The pattern "%hu-%hu-%huT%hu:%hu:%f%c%u:%u" read with C-locale numbers whatever the
// process's locale; each conversion that does not match ends the scan.
class IsoScanner {
public:
    explicit IsoScanner(const QString& text) : m_text(text) {}

    bool Unsigned(uint32_t& out)
    {
        SkipSpaces();
        qsizetype i = m_at;
        bool negative = false;
        if (i < m_text.size() && (m_text.at(i) == QLatin1Char('+') || m_text.at(i) == QLatin1Char('-'))) {
            negative = m_text.at(i) == QLatin1Char('-');
            ++i;
        }
        const qsizetype digits = i;
        uint32_t value = 0;
        for (; i < m_text.size() && IsDigit(m_text.at(i)); ++i)
            value = value * 10u + static_cast<uint32_t>(m_text.at(i).unicode() - '0');
        if (i == digits)
            return false;
        m_at = i;
        out = negative ? 0u - value : value;
        return true;
    }
    bool Short(uint16_t& out)
    {
        uint32_t value = 0;
        if (!Unsigned(value))
            return false;
        out = static_cast<uint16_t>(value);
        return true;
    }
    bool Float(float& out)
    {
        SkipSpaces();
        qsizetype i = m_at;
        QString number;
        if (i < m_text.size() && (m_text.at(i) == QLatin1Char('+') || m_text.at(i) == QLatin1Char('-')))
            number += m_text.at(i++);
        bool any = false;
        for (; i < m_text.size() && IsDigit(m_text.at(i)); ++i, any = true)
            number += m_text.at(i);
        if (i < m_text.size() && m_text.at(i) == QLatin1Char('.')) {
            number += m_text.at(i++);
            for (; i < m_text.size() && IsDigit(m_text.at(i)); ++i, any = true)
                number += m_text.at(i);
        }
        if (!any)
            return false;
        bool ok = false;
        const float value = number.toFloat(&ok);
        if (!ok)
            return false;
        m_at = i;
        out = value;
        return true;
    }
    bool Char(char16_t& out)
    {
        if (m_at >= m_text.size())
            return false;
        out = m_text.at(m_at++).unicode();
        return true;
    }
    bool Literal(char c)
    {
        if (m_at >= m_text.size() || m_text.at(m_at) != QLatin1Char(c))
            return false;
        ++m_at;
        return true;
    }

private:
    static bool IsDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }
    void SkipSpaces()
    {
        while (m_at < m_text.size() && m_text.at(m_at).isSpace())
            ++m_at;
    }

    const QString& m_text;
    qsizetype m_at = 0;
};

}  // namespace

int UnitFormatter::DeviceOffsetMinutes() const
{
    if (m_timeZoneMode.load() == 1)
        return m_timeZoneShiftManual.load() + daylightSavingManual * 60;
    return m_timeZoneShiftAuto.load() + daylightSavingAuto;
}

void UnitFormatter::UtcToLocal(SystemTime& local, const SystemTime& utc)
{
    local = utc;
    AddMinutes(local, DeviceOffsetMinutes());
}

void UnitFormatter::LocalToUtc(const SystemTime& local, SystemTime& utc)
{
    utc = local;
    AddMinutes(utc, -static_cast<int64_t>(DeviceOffsetMinutes()));
}

void UnitFormatter::AddToTime(SystemTime& time, int days, int hours, int minutes)
{
    AddMinutes(time, static_cast<int64_t>(days) * 1440 + static_cast<int64_t>(hours) * 60 + minutes);
}

QString UnitFormatter::DateText(const SystemTime& t) const
{
    const int year = t.year % 100;
    switch (m_dateFormat.load()) {
    case 1: return QString::asprintf("%02i-%02i-%02i", int(t.day), int(t.month), year);
    case 2: return QString::asprintf("%02i-%02i-%02i", year, int(t.month), int(t.day));
    default: return QString::asprintf("%02i/%02i/%02i", int(t.month), int(t.day), year);
    }
}

QString UnitFormatter::TimeText(const SystemTime& t) const
{
    if (m_timeFormat.load() != 0)
        return QString::asprintf("%02i:%02i", int(t.hour), int(t.minute));
    const int hour = t.hour % 12 == 0 ? 12 : t.hour % 12;
    return QString::asprintf(t.hour >= 12 && t.hour <= 23 ? "%02i:%02i pm" : "%02i:%02i am", hour, int(t.minute));
}

void UnitFormatter::FormatDateTime(QString& date, QString& time, const SystemTime& t)
{
    date = DateText(t);
    time = TimeText(t);
}

void UnitFormatter::FormatNow(QString& date, QString& time)
{
    SystemTime local;
    UtcToLocal(local, cvnHost::GetSystemTime());
    FormatDateTime(date, time, local);
}

QString UnitFormatter::FormatIsoNow()
{
    const SystemTime t = cvnHost::GetSystemTime();
    return QString::asprintf("%04i-%02i-%02iT%02i:%02i:%02iZ", int(t.year), int(t.month), int(t.day), int(t.hour),
                             int(t.minute), int(t.second));
}

bool UnitFormatter::ParseIsoTime(const QString& text, SystemTime& local)
{
    if (text.isNull())
        return false;
    ParseIsoToLocal(text, local);
    return true;
}

char16_t UnitFormatter::ParseIsoToLocal(const QString& text, SystemTime& local)
{
    local = SystemTime{};
    const QString input = text.size() < kIsoTextLimit ? text : QString();
    IsoScanner scan(input);
    float seconds = 0.0f;
    char16_t designator = 0;
    uint32_t offsetHours = 0;
    uint32_t offsetMinutes = 0;
    SystemTime parsed{};
    // Each step runs only when the ones before it matched.
    (void)(scan.Short(parsed.year) && scan.Literal('-') && scan.Short(parsed.month) && scan.Literal('-') &&
           scan.Short(parsed.day) && scan.Literal('T') && scan.Short(parsed.hour) && scan.Literal(':') &&
           scan.Short(parsed.minute) && scan.Literal(':') && scan.Float(seconds) && scan.Char(designator) &&
           scan.Unsigned(offsetHours) && scan.Literal(':') && scan.Unsigned(offsetMinutes));
    parsed.second = seconds > 0.0f && seconds < 65536.0f ? static_cast<uint16_t>(seconds) : 0;
    int64_t offset = static_cast<int64_t>(offsetHours) * 60 + offsetMinutes;
    if (designator != u'+')
        offset = -offset;
    local = parsed;
    AddMinutes(local, -offset + DeviceOffsetMinutes());
    return designator;
}

QString UnitFormatter::FormatIsoTime(const QString& isoText)
{
    SystemTime t;
    char16_t designator = u'Z';
    if (isoText.isNull())
        t = cvnHost::GetSystemTime();
    else
        designator = ParseIsoToLocal(isoText, t);
    if (designator == 0)
        return QStringLiteral("%1  --:--").arg(DateText(t));
    return QStringLiteral("%1  %2").arg(DateText(t), TimeText(t));
}

namespace {

// "%+i" for whole hours, else "%+i:%02i"; the sign is the shift's, so -30 reads -0:30.
QString ShiftText(int shift)
{
    const QChar sign = shift < 0 ? QLatin1Char('-') : QLatin1Char('+');
    const long long magnitude = shift < 0 ? -static_cast<long long>(shift) : shift;
    const long long hours = magnitude / 60;
    const long long minutes = magnitude % 60;
    if (minutes == 0)
        return QStringLiteral("%1%2").arg(sign).arg(hours);
    return QStringLiteral("%1%2:%3").arg(sign).arg(hours).arg(minutes, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString UnitFormatter::FormatTimeZoneOffset()
{
    return ShiftText(m_timeZoneMode.load() == 1 ? m_timeZoneShiftManual.load() : m_timeZoneShiftAuto.load());
}

QString UnitFormatter::FormatTimeZoneShift() { return ShiftText(DeviceOffsetMinutes()); }

QString UnitFormatter::FormatDuration(unsigned seconds)
{
    const QString s = UnitTexts::Translated("s");
    const QString m = UnitTexts::Translated("m");
    if (seconds < 60)
        return QStringLiteral("%1%2").arg(seconds).arg(s);
    if (seconds < 3600)
        return QStringLiteral("%1%2 %3%4").arg(seconds / 60).arg(m).arg(seconds % 60).arg(s);
    if (seconds < 86400) {
        const unsigned minutes = seconds / 60 + (seconds % 60 >= 30 ? 1 : 0);
        return QStringLiteral("%1%2 %3%4")
            .arg(minutes / 60)
            .arg(UnitTexts::Translated("h"))
            .arg(minutes % 60)
            .arg(m);
    }
    return QStringLiteral("%1 %2").arg(QString::number(seconds / 86400.0, 'f', 1), UnitTexts::Translated("d"));
}
