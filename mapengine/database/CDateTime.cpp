#include "CDateTime.h"

namespace {

constexpr uint32_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr uint32_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr uint32_t kSecondsPerDay = 86400;
constexpr uint32_t kMinutesPerDay = 1440;
constexpr uint32_t kHoursPerDay = 24;

bool IsLeap(uint32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Day of the year of (month, day) in year, day not bounded by the month.
uint32_t DayOfYear(uint32_t year, uint32_t month, uint32_t day)
{
    return kDaysBeforeMonth[month - 1] + (month > 2 && IsLeap(year) ? 1 : 0) + day;
}

}  // namespace

CDateTime::CDateTime(uint32_t y, uint32_t mo, uint32_t d, uint32_t h, uint32_t mi, uint32_t s)
    : year(y), month(mo), day(d), hour(h), minute(mi), second(s)
{
    if (month != 0) {
        Normalize();
    }
}

uint32_t CDateTime::DaysInYear(uint32_t y)
{
    return IsLeap(y) ? 366 : 365;
}

uint32_t CDateTime::DaysInMonth(uint32_t y, uint32_t mo)
{
    if (mo < 1 || mo > 12) {
        return 0;
    }
    return mo == 2 && IsLeap(y) ? 29 : kMonthDays[mo - 1];
}

int CDateTime::IsValid() const
{
    return year != 0 && month != 0 && day != 0 && month <= 12 && day <= DaysInMonth(year, month) && hour < 24 &&
                   minute < 60 && second < 60
               ? 1
               : 0;
}

void CDateTime::Normalize()
{
    if (month == 0) {
        return;
    }
    minute += second / 60;
    hour += minute / 60;
    day += hour / 24;
    hour %= 24;
    minute %= 60;
    second %= 60;
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
    if (IsValid()) {
        return;
    }
    day += DayOfYear(year, month, 0);
    month = 1;
    while (day > DaysInYear(year)) {
        day -= DaysInYear(year);
        ++year;
    }
    while (day > DaysInMonth(year, month)) {
        day -= DaysInMonth(year, month);
        ++month;
    }
}

uint32_t CDateTime::GetDayOfYear() const
{
    return month >= 1 && month <= 12 ? DayOfYear(year, month, day) : 0;
}

uint32_t CDateTime::GetWeekday() const
{
    const uint32_t y = year - 1;
    const uint32_t r = y % 100;
    const uint32_t c = (y - r) / 100;
    const uint32_t w0 = ((c % 4) * 5 + r / 4 + r) % 7;
    return (w0 + GetDayOfYear() + 6) % 7 + 1;   // + 6: day of year - 1, kept unsigned
}

uint32_t CDateTime::GetDayClass() const
{
    const uint32_t weekday = GetWeekday();
    return weekday <= 4 ? 0 : weekday == 5 ? 1 : 2;
}

uint8_t CDateTime::GetTableValue(const uint8_t (&table)[24]) const
{
    return hour < 24 ? table[hour] : 0;
}

CDateTime& CDateTime::Add(uint32_t& field, int32_t count, uint32_t unitsPerDay)
{
    if (month < 1 || month > 12) {
        return *this;
    }
    int64_t total = static_cast<int64_t>(field) + count;
    CDateTime stepped = *this;
    // A negative count always steps back a year first: the field alone could reach day 0,
    // which Normalize cannot borrow from.
    while (total < 0 || (count < 0 && stepped.year == year)) {
        if (stepped.year <= 1) {
            return *this;
        }
        // The span from the same calendar position a year earlier up to here: 366 days when
        // it holds a 29 February.
        const uint32_t span = DaysInYear(stepped.year - 1) - DayOfYear(stepped.year - 1, month, day) +
                              DayOfYear(stepped.year, month, day);
        total += static_cast<int64_t>(span) * unitsPerDay;
        --stepped.year;
    }
    year = stepped.year;
    field = static_cast<uint32_t>(total);
    Normalize();
    return *this;
}

CDateTime& CDateTime::AddDays(int32_t count)
{
    return Add(day, count, 1);
}

CDateTime& CDateTime::AddHours(int32_t count)
{
    return Add(hour, count, kHoursPerDay);
}

CDateTime& CDateTime::AddMinutes(int32_t count)
{
    return Add(minute, count, kMinutesPerDay);
}

CDateTime& CDateTime::AddSeconds(int32_t count)
{
    return Add(second, count, kSecondsPerDay);
}

void CDateTime::MoveToWeekday(uint32_t weekday)
{
    if (weekday < 1 || weekday > 7) {
        return;
    }
    AddDays(static_cast<int32_t>(weekday) - static_cast<int32_t>(GetWeekday()));
}

void CDateTime::FirstWeekdayOfMonth(CDateTime& result, uint32_t weekday) const
{
    if (weekday < 1 || weekday > 7 || month < 1 || month > 12) {
        return;
    }
    result = CDateTime(year, month, 1);
    int32_t d = static_cast<int32_t>(weekday) - static_cast<int32_t>(result.GetWeekday());
    if (d < 0) {
        d += 7;
    }
    result.day += static_cast<uint32_t>(d);
    result.Normalize();
}

void CDateTime::LastWeekdayOfMonth(CDateTime& result, uint32_t weekday) const
{
    if (weekday < 1 || weekday > 7 || month < 1 || month > 12) {
        return;
    }
    result = CDateTime(year, month, DaysInMonth(year, month));
    int32_t d = static_cast<int32_t>(result.GetWeekday()) - static_cast<int32_t>(weekday);
    if (d < 0) {
        d += 7;
    }
    result.day -= static_cast<uint32_t>(d);
}

int CDateTime::Compare(const CDateTime& o) const
{
    const uint32_t a[6] = {year, month, day, hour, minute, second};
    const uint32_t b[6] = {o.year, o.month, o.day, o.hour, o.minute, o.second};
    for (int i = 0; i < 6; ++i) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}
