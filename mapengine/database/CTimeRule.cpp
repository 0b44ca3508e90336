#include "CTimeRule.h"

#include <cstring>

namespace {

constexpr size_t kStart = 3;       // first value, four digits (or a date of eight)
constexpr size_t kStart2 = 7;      // second start value
constexpr size_t kEnd = 11;
constexpr size_t kEnd2 = 15;
constexpr size_t kDailyStart = 19;
constexpr size_t kDailyEnd = 23;
constexpr int32_t kDaysInWeek = 7;

CDateTime Midnight(const CDateTime& t)
{
    CDateTime d = t;
    d.hour = 0;
    d.minute = 0;
    d.second = 0;
    return d;
}

CDateTime PlusDays(CDateTime t, uint32_t days)
{
    t.AddDays(static_cast<int32_t>(days));
    return t;
}

}  // namespace

CTimeRule::CTimeRule(const char* text_)
{
    if (text_ != nullptr) {
        for (size_t i = 0; i < kLength && text_[i] != '\0'; ++i) {
            text[i] = text_[i];
        }
    }
}

CTimeRule CTimeRule::FromBytes(const uint8_t* bytes)
{
    CTimeRule rule;
    std::memcpy(rule.text, bytes, kLength);
    return rule;
}

uint32_t CTimeRule::Number(size_t pos, size_t count) const
{
    int64_t value = 0;
    for (size_t i = 0; i < count && pos + i < kLength; ++i) {
        value = value * 10 + (static_cast<int>(text[pos + i]) - '0');
    }
    return static_cast<uint32_t>(value);
}

uint32_t CTimeRule::WeekdayOfCode(uint32_t code)
{
    return code <= 1 ? 7 : code - 1;
}

void CTimeRule::ParseDate(CDateTime& out, const char* digits)
{
    CTimeRule run;
    std::memcpy(run.text, digits, 8);
    out = CDateTime();
    out.year = run.Number(0, 4);
    out.month = run.Number(4, 2);
    out.day = run.Number(6, 2);
    if (out.month != 0) {
        out.Normalize();
    }
}

int CTimeRule::InDailyWindow(const CDateTime& instant) const
{
    const uint32_t t = instant.hour * 100 + instant.minute;
    return Number(kDailyStart, 4) <= t && t <= Number(kDailyEnd, 4) ? 1 : 0;
}

void CTimeRule::WindowOverlap(const CDateTime& lo, const CDateTime& hi, const CDateTime& s, const CDateTime& e,
                              int& overlap, int& contained)
{
    if (lo.IsBefore(s) && s.IsAtOrBefore(hi)) {
        overlap = 1;
        contained = hi.IsAfter(e);
    } else if (s.IsAtOrBefore(lo) && lo.IsAtOrBefore(e)) {
        overlap = 1;
        contained = hi.IsAtOrBefore(e);
    } else {
        overlap = 0;
        contained = 1;
    }
}

void CTimeRule::RotateWeekdays(const char* flags, const CDateTime& date, char* out)
{
    const uint32_t k = date.GetWeekday() % 7;   // Sunday (7) first
    for (uint32_t i = 0; i < 7; ++i) {
        out[i] = flags[(k + i) % 7];
    }
}

void CTimeRule::NthWeekdayOfYear(CDateTime& out, uint32_t year, uint32_t weekday, uint32_t n)
{
    out = CDateTime(year, 1, 1);
    const int32_t ahead = ((static_cast<int32_t>(weekday) - static_cast<int32_t>(out.GetWeekday())) % 7 + 7) % 7;
    out.AddDays(ahead + kDaysInWeek * (static_cast<int32_t>(n) - 1));
}

CDateTime CTimeRule::WithStartTime(CDateTime day) const
{
    day.AddHours(static_cast<int32_t>(StartHour()));
    day.AddMinutes(static_cast<int32_t>(StartMinute()));
    return day;
}

CDateTime CTimeRule::WithEndTime(CDateTime day) const
{
    day.AddHours(static_cast<int32_t>(EndHour()));
    day.AddMinutes(static_cast<int32_t>(EndMinute()));
    return day;
}

int CTimeRule::BaseAt(const CDateTime& t) const
{
    const int window = InDailyWindow(t);
    switch (Kind()) {
    case 'A': {
        CDateTime start;
        CDateTime end;
        ParseDate(start, text + kStart);
        ParseDate(end, text + kEnd);
        end.AddDays(1);
        return start.IsAtOrBefore(t) && t.IsBefore(end) && window;
    }
    case 'B': {
        const uint32_t day = t.GetDayOfYear();
        return Number(kStart, 4) <= day && day <= Number(kEnd, 4) && window;
    }
    case 'C':
        return Number(kStart, 4) <= t.day && t.day <= Number(kEnd, 4) && window;
    case 'D': {
        const uint32_t weekday = WeekdayOfCode(Number(kStart, 4));
        const uint32_t weeks = 7 * (Number(kStart2, 4) - 1);
        CDateTime found;
        if (!FromMonthEnd()) {
            t.FirstWeekdayOfMonth(found, weekday);
            return found.day + weeks == t.day && window;
        }
        t.LastWeekdayOfMonth(found, weekday);
        return found.day - weeks == t.day && window;
    }
    case 'E': {
        const CDateTime newYear(t.year, 1, 1);
        CDateTime start;
        CDateTime end;
        newYear.FirstWeekdayOfMonth(start, WeekdayOfCode(Number(kStart, 4)));
        start.AddDays(kDaysInWeek * (static_cast<int32_t>(Number(kStart2, 4)) - 1));
        newYear.FirstWeekdayOfMonth(end, WeekdayOfCode(Number(kEnd, 4)));
        end.AddDays(kDaysInWeek * (static_cast<int32_t>(Number(kEnd2, 4)) - 1) + 1);
        return start.IsAtOrBefore(t) && t.IsBefore(end) && window;
    }
    case 'F': {
        const uint32_t week = t.day / 7 + 1;
        return Number(kStart, 4) <= week && week <= Number(kEnd, 4) && window;
    }
    case 'H':
        return Number(kStart, 4) <= t.month && t.month <= Number(kEnd, 4) && window;
    case 'I': {
        const CDateTime start(t.year, Number(kStart2, 4), Number(kStart, 4));
        CDateTime end(start.year, Number(kEnd2, 4), Number(kEnd, 4));
        end.AddDays(1);
        return start.IsAtOrBefore(t) && t.IsBefore(end) && window;
    }
    default:
        return 0;
    }
}

int CTimeRule::MatchesAt(const CDateTime& t) const
{
    switch (Kind()) {
    case '1': {
        const uint32_t sundayFirst = t.GetWeekday() % 7;
        if (text[kStart + sundayFirst] != 'Y') {
            return 0;
        }
        return (InDailyWindow(t) != 0) != Negated() ? 1 : 0;
    }
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'E':
    case 'F':
    case 'H':
    case 'I':
        return (BaseAt(t) != 0) != Negated() ? 1 : 0;
    default:
        // Empty, 'G' (no week-of-year evaluation at an instant) and unknown kinds never hold.
        return 0;
    }
}

int CTimeRule::WindowResult(int overlap, int contained) const
{
    if (!Negated()) {
        return overlap;
    }
    return overlap && contained ? 0 : 1;
}

int CTimeRule::DuringWindow(const CDateTime& lo, const CDateTime& hi) const
{
    const char kind = Kind();
    CDateTime s;
    CDateTime e;
    if (kind == 'A') {
        ParseDate(s, text + kStart);
        ParseDate(e, text + kEnd);
        s = WithStartTime(s);
        e = WithEndTime(e);
        int overlap = 0;
        int contained = 0;
        WindowOverlap(lo, hi, s, e, overlap, contained);
        return WindowResult(overlap, contained);
    }
    const bool monthly = kind == 'C';
    const uint32_t span = monthly ? lo.DaysInMonth() : lo.DaysInYear();
    if (!hi.IsBefore(PlusDays(lo, span))) {
        return 1;
    }
    switch (kind) {
    case 'B': {
        const CDateTime newYear(lo.year, 1, 1);
        s = WithStartTime(PlusDays(newYear, Number(kStart, 4) - 1));
        e = WithEndTime(PlusDays(newYear, Number(kEnd, 4) - 1));
        break;
    }
    case 'C':
        s = WithStartTime(CDateTime(lo.year, lo.month, Number(kStart, 4)));
        e = WithEndTime(CDateTime(lo.year, lo.month, Number(kEnd, 4)));
        break;
    case 'E':
        NthWeekdayOfYear(s, lo.year, WeekdayOfCode(Number(kStart, 4)), Number(kStart2, 4));
        NthWeekdayOfYear(e, lo.year, WeekdayOfCode(Number(kEnd, 4)), Number(kEnd2, 4));
        s = WithStartTime(s);
        e = WithEndTime(e);
        break;
    case 'G':   // as 'H', its first week number taken as the month
    case 'H': {
        const uint32_t month = Number(kStart, 4);
        s = WithStartTime(CDateTime(lo.year, month, 1));
        e = WithEndTime(CDateTime(lo.year, month, CDateTime::DaysInMonth(lo.year, month)));
        break;
    }
    case 'I':
        s = WithStartTime(CDateTime(lo.year, Number(kStart2, 4), Number(kStart, 4)));
        e = WithEndTime(CDateTime(lo.year, Number(kEnd2, 4), Number(kEnd, 4)));
        break;
    default:
        return 0;
    }
    int overlap = 0;
    int contained = 0;
    WindowOverlap(lo, hi, s, e, overlap, contained);
    if (overlap == 0) {
        // An interval over the year's (or month's) end: the same window in hi's year (month).
        bool again = false;
        if (monthly) {
            if (hi.year != lo.year || hi.month != lo.month) {
                // December into January: the window moves into January of hi's year, not back
                // to January of lo's year, where it could never meet the interval.
                s.year = hi.year;
                e.year = hi.year;
                s.month = hi.month;
                e.month = hi.month;
                again = true;
            }
        } else if (hi.year != lo.year) {
            s.year = hi.year;
            e.year = hi.year;
            again = true;
        }
        if (again) {
            WindowOverlap(lo, hi, s, e, overlap, contained);
        }
    }
    return WindowResult(overlap, contained);
}

int CTimeRule::DuringWeekly(const CDateTime& lo, const CDateTime& hi) const
{
    if (!hi.IsBefore(PlusDays(lo, kDaysInWeek))) {
        return 1;
    }
    char flags[7];
    RotateWeekdays(text + kStart, lo, flags);
    const CDateTime first = Midnight(lo);
    for (uint32_t i = 0; i < 7; ++i) {
        if (flags[i] != 'Y') {
            continue;
        }
        const CDateTime m = PlusDays(first, i);
        const CDateTime next = PlusDays(m, 1);
        const CDateTime s = WithStartTime(m);
        const CDateTime e = WithEndTime(m);
        int overlap = 0;
        int contained = 0;
        if (!Negated()) {
            WindowOverlap(lo, hi, s, e, overlap, contained);
            if (overlap) {
                return 1;
            }
            continue;
        }
        WindowOverlap(lo, hi, m, s, overlap, contained);
        if (overlap) {
            return 1;
        }
        WindowOverlap(lo, hi, e, next, overlap, contained);
        if (overlap) {
            return 1;
        }
    }
    return 0;
}

int CTimeRule::MatchesDuring(const CDateTime& a, const CDateTime& b) const
{
    const CDateTime& lo = a.IsAfter(b) ? b : a;
    const CDateTime& hi = a.IsAfter(b) ? a : b;
    switch (Kind()) {
    case '1':
        return DuringWeekly(lo, hi);
    case 'A':
    case 'B':
    case 'C':
    case 'E':
    case 'G':
    case 'H':
    case 'I':
        return DuringWindow(lo, hi);
    default:
        // Empty, 'D' and 'F' (no window over an interval) and unknown kinds never hold.
        return 0;
    }
}

int CTimeRule::Matches(const CDateTime& start, const CDateTime& end) const
{
    return start.Equals(end) ? MatchesAt(start) : MatchesDuring(start, end);
}
