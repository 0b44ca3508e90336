#include "TimeZoneRule.h"

#include "cvnGpsTime.h"

namespace TimeZoneRule {

namespace {

constexpr uint32_t kNamesDate = 1u << 23;
constexpr uint32_t kNegativeShift = 1u << 31;
constexpr int kLastWeekday = 0xFF;
constexpr int kFirstWeekday = 0x00;
constexpr int kNthWeekdayBase = 0xF0;  // 0xF1-0xF4: first to fourth

// 1 Monday ... 7 Sunday; day 0 (1970-01-01) was a Thursday.
int Weekday(int64_t dayNumber)
{
    return static_cast<int>(((dayNumber % 7 + 7) % 7 + 3) % 7 + 1);
}

int64_t DaysInMonth(int64_t year, int64_t month)
{
    const int64_t next = month == 12 ? cvnDaysFromCivil(year + 1, 1, 1) : cvnDaysFromCivil(year, month + 1, 1);
    return next - cvnDaysFromCivil(year, month, 1);
}

}  // namespace

bool Resolve(uint32_t rule, int64_t year, Moment& moment)
{
    const int hour = static_cast<int>(rule & 0xFF);
    const int selector = static_cast<int>((rule >> 8) & 0xFF);
    const int weekday = static_cast<int>((rule >> 16) & 0x7F);
    const int64_t month = (rule >> 24) & 0x0F;
    if ((rule & kNamesDate) == 0 || weekday < 1 || weekday > 7 || month < 1 || month > 12 || hour > 23)
        return false;

    const int64_t first = cvnDaysFromCivil(year, month, 1);
    const int offset = (weekday - Weekday(first) + 7) % 7;  // day 1 + offset is the first W
    int64_t day = 0;                                        // days after day 1 of the month
    if (selector == kLastWeekday) {
        day = offset + 7 * ((DaysInMonth(year, month) - offset - 1) / 7);
    } else if (selector == kFirstWeekday || (selector > kNthWeekdayBase && selector <= kNthWeekdayBase + 4)) {
        const int nth = selector == kFirstWeekday ? 1 : selector - kNthWeekdayBase;
        day = offset + 7 * (nth - 1);
    } else {
        const int form = selector >> 5;
        day = (selector & 0x1F) - 1;
        if ((form & 0b110) == 0b110)
            --day;
        else if ((form & 0b010) != 0)
            ++day;
        // Whatever the day, its weekday comes round within six steps.
        const int step = form == 0b000 || form == 0b010 ? 1 : -1;
        while (Weekday(first + day) != weekday)
            day += step;
    }
    cvnCivilFromDays(first + day, moment.year, moment.month, moment.day);
    moment.hour = hour;
    return true;
}

int ShiftHours(uint32_t startRule)
{
    const int hours = static_cast<int>((startRule >> 28) & 0x7) + 1;
    return (startRule & kNegativeShift) != 0 ? -hours : hours;
}

}  // namespace TimeZoneRule
