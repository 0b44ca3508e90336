#include "cvnGpsTime.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kDaysPer400Years = 146097;
constexpr int32_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr int32_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr double kMaxGpsSeconds = 4294967295.0;
constexpr size_t kIsoTextBytes = 21;  // "YYYY-MM-DDThh:mm:ssZ" and its terminator

int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool IsLeapYear(int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

void BreakDown(int64_t seconds, cvnTm_t* out)
{
    int64_t days = FloorDiv(seconds, kSecondsPerDay);
    const int64_t rest = seconds - days * kSecondsPerDay;
    out->tm_hour = static_cast<int32_t>(rest / 3600);
    out->tm_min = static_cast<int32_t>(rest % 3600 / 60);
    out->tm_sec = static_cast<int32_t>(rest % 60);
    out->tm_wday = static_cast<int32_t>(days + 4 - FloorDiv(days + 4, 7) * 7);  // 1970-01-01 was a Thursday

    // Whole 400-year cycles first, so that the year loop below stays short.
    const int64_t cycles = FloorDiv(days, kDaysPer400Years);
    days -= cycles * kDaysPer400Years;
    int64_t year = 1970 + 400 * cycles;
    for (;;) {
        const int64_t length = IsLeapYear(year) ? 366 : 365;
        if (days < length)
            break;
        days -= length;
        ++year;
    }
    out->tm_year = static_cast<int32_t>(year - 1900);
    out->tm_yday = static_cast<int32_t>(days);

    int32_t month = 0;
    for (; month < 11; ++month) {
        const int32_t length = kMonthDays[month] + ((month == 1 && IsLeapYear(year)) ? 1 : 0);
        if (days < length)
            break;
        days -= length;
    }
    out->tm_mon = month;
    out->tm_mday = static_cast<int32_t>(days) + 1;
    out->tm_isdst = 0;
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Reads two ASCII digits at text[at]; text[at - 1] is known not to be the terminator.
bool ReadTwoDigits(const char16_t* text, int at, int32_t* value)
{
    if (!IsDigit(text[at]) || !IsDigit(text[at + 1]))
        return false;
    *value = (text[at] - u'0') * 10 + (text[at + 1] - u'0');
    return true;
}

}  // namespace

int64_t cvnDaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * kDaysPer400Years + doe - 719468;
}

void cvnCivilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / kDaysPer400Years;
    const int64_t doe = z - era * kDaysPer400Years;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

cvnTm_t* cvnGmTime(const cvnTime_t* seconds)
{
    static cvnTm_t shared;
    if (seconds != nullptr)
        BreakDown(*seconds, &shared);
    return &shared;
}

cvnTime_t cvnTimeGm(const cvnTm_t* time)
{
    if (time == nullptr)
        return 0;
    int64_t year = static_cast<int64_t>(time->tm_year) + 1900 + time->tm_mon / 12;
    int32_t month = time->tm_mon % 12;
    if (month < 0) {
        month += 12;
        --year;
    }
    const int64_t y = month < 2 ? year - 1 : year;
    // Floor divisions keep the leap-day count right for years before 1968 as well.
    const int64_t days = (year - 1970) * 365 + kDaysBeforeMonth[month] + time->tm_mday - 1 + FloorDiv(y - 1968, 4) -
                         FloorDiv(y - 1900, 100) + FloorDiv(y - 1600, 400);
    return ((days * 24 + time->tm_hour) * 60 + time->tm_min) * 60 + time->tm_sec;
}

void cvnFormatGpsTimeIso(uint32_t gpsSeconds, char* out)
{
    if (out == nullptr)
        return;
    // In 64 bits: GPS seconds reach 2116, past the end of 32-bit seconds since 1970.
    cvnTm_t tm;
    BreakDown(static_cast<int64_t>(gpsSeconds) + kGpsEpochUnixSeconds, &tm);
    // GPS seconds span the years 1980 to 2116, so the text is always 20 characters.
    char text[64];
    std::snprintf(text, sizeof text, "%04i-%02i-%02iT%02i:%02i:%02iZ", static_cast<int>(tm.tm_year + 1900),
                  static_cast<int>(tm.tm_mon + 1), static_cast<int>(tm.tm_mday), static_cast<int>(tm.tm_hour),
                  static_cast<int>(tm.tm_min), static_cast<int>(tm.tm_sec));
    std::memcpy(out, text, kIsoTextBytes);
}

uint32_t cvnUnixToGpsSeconds(cvnTime_t seconds)
{
    const double gps = static_cast<double>(seconds) - static_cast<double>(kGpsEpochUnixSeconds);
    if (gps > 0.0 && gps <= kMaxGpsSeconds)
        return static_cast<uint32_t>(gps);
    return 0;
}

cvnTime_t cvnParseIsoTime(const char16_t* text, bool acceptNoZone)
{
    if (text == nullptr)
        return -1;
    for (int i = 0; i < 4; ++i) {
        if (!IsDigit(text[i]))
            return -1;
    }
    cvnTm_t tm{};
    // A text that stops after the year or the month means the start of that year or month.
    int32_t month = 1;
    tm.tm_mday = 1;
    const int32_t year = (text[0] - u'0') * 1000 + (text[1] - u'0') * 100 + (text[2] - u'0') * 10 + (text[3] - u'0');

    // Fields by fixed position: separator position, the separators allowed there, field start.
    // The text may end at a separator or right after it, except after the second "-".
    struct Field {
        int separatorAt;
        const char16_t* separators;
        bool mayEndAfterSeparator;
        int32_t* value;
    };
    const Field fields[] = {
        {4, u"-", true, &month},       {7, u"-", false, &tm.tm_mday}, {10, u"Tt", true, &tm.tm_hour},
        {13, u":", true, &tm.tm_min}, {16, u":", true, &tm.tm_sec},
    };

    bool ended = false;
    for (const Field& field : fields) {
        const char16_t separator = text[field.separatorAt];
        if (separator == 0) {
            ended = true;
            break;
        }
        bool allowed = false;
        for (const char16_t* s = field.separators; *s != 0; ++s)
            allowed = allowed || *s == separator;
        if (!allowed)
            return -1;
        if (text[field.separatorAt + 1] == 0) {
            if (!field.mayEndAfterSeparator)
                return -1;
            ended = true;
            break;
        }
        if (!ReadTwoDigits(text, field.separatorAt + 1, field.value))
            return -1;
    }
    if (month < 1 || month > 12 || tm.tm_mday < 1 || tm.tm_mday > 31)
        return -1;

    int64_t offset = 0;
    bool zoned = false;
    if (!ended) {
        int at = 19;
        if (text[at] == u'.') {
            ++at;
            while (IsDigit(text[at]))
                ++at;
        }
        const char16_t designator = text[at];
        if (designator == u'Z' || designator == u'z') {
            zoned = true;
        } else if (designator == u'+' || designator == u'-') {
            int32_t hours = 0;
            int32_t minutes = 0;
            if (!ReadTwoDigits(text, at + 1, &hours) || text[at + 3] != u':' || !ReadTwoDigits(text, at + 4, &minutes))
                return -1;
            offset = static_cast<int64_t>(hours) * 3600 + minutes * 60;
            if (designator == u'-')
                offset = -offset;
            zoned = true;
        } else if (designator != 0) {
            return -1;
        }
    }
    if (!zoned && !acceptNoZone)
        return -1;

    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    return cvnTimeGm(&tm) - offset;
}

uint32_t cvnParseTimeToGpsSeconds(const char16_t* text, bool acceptNoZone)
{
    if (text == nullptr || text[0] == 0)
        return 0;
    const cvnTime_t seconds = cvnParseIsoTime(text, acceptNoZone);
    if (seconds == -1)
        return 0;
    return cvnUnixToGpsSeconds(seconds);
}

int32_t cvnWideToInt(const char16_t* text)
{
    if (text == nullptr)
        return 0;
    // Unsigned, so that a long text wraps instead of overflowing.
    uint32_t value = 0;
    for (; *text != 0; ++text)
        value = value * 10 + static_cast<uint32_t>(*text - 48);
    return static_cast<int32_t>(value);
}
