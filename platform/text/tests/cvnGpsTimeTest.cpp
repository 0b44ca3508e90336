#include "cvnGpsTime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Expected seconds since 1970 below were computed independently with GNU date, for example
// `date -u -d "2009-05-10T12:30:15Z" +%s`, and expected texts with `date -u -d @<s> +%FT%TZ`.

namespace {

cvnTm_t Tm(int year, int month1, int day, int hour = 0, int minute = 0, int second = 0)
{
    cvnTm_t tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month1 - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return tm;
}

std::string Narrow(const char16_t* text)
{
    std::string out;
    for (; *text != 0; ++text)
        out += static_cast<char>(*text);
    return out;
}

std::string Format(uint32_t gps)
{
    char out[32];
    std::memset(out, 'x', sizeof out);
    cvnFormatGpsTimeIso(gps, out);
    EXPECT_EQ(out[20], '\0') << "exactly 20 characters";
    return out;
}

TEST(GpsTime, TimeGmAndGmTimeAgreeWithDate)
{
    struct Case {
        int year, month, day, hour, minute, second;
        cvnTime_t seconds;
        int wday, yday;
    };
    const Case cases[] = {
        {1970, 1, 1, 0, 0, 0, 0, 4, 0},
        {2000, 2, 29, 0, 0, 0, 951782400, 2, 59},
        {2009, 5, 10, 12, 30, 15, 1241958615, 0, 129},
        {1999, 12, 31, 23, 59, 59, 946684799, 5, 364},
        {2024, 2, 29, 23, 59, 59, 1709251199, 4, 59},
        {2038, 1, 19, 3, 14, 8, 2147483648, 2, 18},
        {2100, 3, 1, 0, 0, 0, 4107542400, 1, 59},
        {2106, 2, 7, 6, 28, 16, 4294967296, 0, 37},
        // Before 1970, where the leap days before the date count down.
        {1969, 12, 31, 23, 59, 59, -1, 3, 364},
        {1968, 1, 1, 0, 0, 0, -63158400, 1, 0},
        {1900, 3, 1, 0, 0, 0, -2203891200, 4, 59},
        {1600, 1, 1, 0, 0, 0, -11676096000, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day);
        const cvnTm_t tm = Tm(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(cvnTimeGm(&tm), c.seconds);

        const cvnTm_t* back = cvnGmTime(&c.seconds);
        EXPECT_EQ(back->tm_year, c.year - 1900);
        EXPECT_EQ(back->tm_mon, c.month - 1);
        EXPECT_EQ(back->tm_mday, c.day);
        EXPECT_EQ(back->tm_hour, c.hour);
        EXPECT_EQ(back->tm_min, c.minute);
        EXPECT_EQ(back->tm_sec, c.second);
        EXPECT_EQ(back->tm_wday, c.wday);
        EXPECT_EQ(back->tm_yday, c.yday);
        EXPECT_EQ(back->tm_isdst, 0);
    }
}

TEST(GpsTime, TimeGmFoldsOutOfRangeFields)
{
    const cvnTm_t thirteen = Tm(1999, 13, 1);  // month 12 of 1999: January 2000
    const cvnTm_t january = Tm(2000, 1, 1);
    EXPECT_EQ(cvnTimeGm(&thirteen), cvnTimeGm(&january));
    const cvnTm_t minusOne = Tm(2000, 0, 1);  // month -1: December 1999
    const cvnTm_t december = Tm(1999, 12, 1);
    EXPECT_EQ(cvnTimeGm(&minusOne), cvnTimeGm(&december));
    const cvnTm_t hour25 = Tm(2009, 5, 10, 25, 30, 15);
    EXPECT_EQ(cvnTimeGm(&hour25), 1242005415);  // 2009-05-11T01:30:15Z
}

TEST(GpsTime, FormatGpsTime)
{
    EXPECT_EQ(Format(0), "1980-01-06T00:00:00Z");
    EXPECT_EQ(Format(315964800), "1990-01-10T00:00:00Z");
    EXPECT_EQ(Format(925993815), "2009-05-10T12:30:15Z");
    // Past the end of unsigned 32-bit seconds since 1970 (2106-02-07T06:28:15Z).
    EXPECT_EQ(Format(4294967295u), "2116-02-12T06:28:15Z");
}

TEST(GpsTime, UnixToGpsSeconds)
{
    EXPECT_EQ(cvnUnixToGpsSeconds(1241958615), 925993815u);
    EXPECT_EQ(cvnUnixToGpsSeconds(315964801), 1u);
    EXPECT_EQ(cvnUnixToGpsSeconds(315964800), 0u) << "the epoch itself is not after it";
    EXPECT_EQ(cvnUnixToGpsSeconds(315964799), 0u);
    EXPECT_EQ(cvnUnixToGpsSeconds(-5), 0u);
    EXPECT_EQ(cvnUnixToGpsSeconds(2538895530), 2222930730u) << "2050-06-15T08:45:30Z";
    EXPECT_EQ(cvnUnixToGpsSeconds(4610932095), 4294967295u) << "2116-02-12T06:28:15Z, the last GPS second";
    EXPECT_EQ(cvnUnixToGpsSeconds(4610932096), 0u) << "beyond GPS seconds";
}

TEST(GpsTime, ParseIsoTime)
{
    struct Case {
        const char16_t* text;
        bool acceptNoZone;
        cvnTime_t seconds;  // -1: no match
    };
    const Case cases[] = {
        {u"2009-05-10T12:30:15Z", false, 1241958615},
        {u"2009-05-10t12:30:15z", false, 1241958615},
        {u"2009-05-10T12:30:15+02:00", false, 1241951415},
        {u"2009-05-10T12:30:15-04:30", false, 1241974815},
        {u"2009-05-10T12:30:15.750Z", false, 1241958615},
        {u"2009-05-10T12:30:15.750+02:00", false, 1241951415},
        {u"2009-05-10T12:30:15.", true, 1241958615},
        {u"2009-05-10T12:30:15", false, -1},
        {u"2009-05-10T12:30:15", true, 1241958615},
        {u"2009-05-10T25:30:15Z", false, 1242005415},  // hours are not range-checked
        {u"2009-13-10T12:30:15Z", false, -1},
        {u"2009-00-10T12:30:15Z", false, -1},
        {u"2009-05-32T12:30:15Z", false, -1},
        {u"2009-05-00T12:30:15Z", false, -1},
        {u"2009-05-10T12:30:15+0200", false, -1},
        {u"2009-05-10T12:30:15+2:00", false, -1},
        {u"2009-05-10T12:30:15 ", true, -1},
        {u"2009-05-10 12:30:15Z", true, -1},
        {u"2009/05/10", true, -1},
        {u"2009-5-10", true, -1},
        {u"2009-05-1", true, -1},
        {u"2009-05-10T1", true, -1},
        {u"20x9-05-10T12:30:15Z", false, -1},
        {u"200", true, -1},
        {u"", true, -1},
        // The text may stop at a separator or right after it, but not right after the second "-".
        {u"2009-05-10T12:30", true, 1241958600},
        {u"2009-05-10T12:", true, 1241956800},
        {u"2009-05-10T", true, 1241913600},
        {u"2009-05-10", true, 1241913600},
        {u"2009-05-10", false, -1},
        {u"2009-05-", true, -1},
        // A date without its day or month means the start of the month or year.
        {u"2009-05", true, 1241136000},
        {u"2009-", true, 1230768000},
        {u"2009", true, 1230768000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text) + (c.acceptNoZone ? " (no zone accepted)" : ""));
        EXPECT_EQ(cvnParseIsoTime(c.text, c.acceptNoZone), c.seconds);
    }
    EXPECT_EQ(cvnParseIsoTime(nullptr, true), -1);
}

TEST(GpsTime, ParseTimeToGpsSeconds)
{
    EXPECT_EQ(cvnParseTimeToGpsSeconds(u"2009-05-10T12:30:15Z", false), 925993815u);
    EXPECT_EQ(cvnParseTimeToGpsSeconds(u"2009-05-10T12:30:15+02:00", false), 925993815u - 7200);
    EXPECT_EQ(cvnParseTimeToGpsSeconds(u"2009-05-10T12:30:15.750Z", false), 925993815u);
    EXPECT_EQ(cvnParseTimeToGpsSeconds(u"2009-05-10T12:30:15", false), 0u);
    EXPECT_EQ(cvnParseTimeToGpsSeconds(u"2009-05-10T12:30:15", true), 925993815u);
    EXPECT_EQ(cvnParseTimeToGpsSeconds(u"1980-01-06T00:00:01Z", false), 1u);
    EXPECT_EQ(cvnParseTimeToGpsSeconds(u"1980-01-05T23:59:59Z", false), 0u);
    EXPECT_EQ(cvnParseTimeToGpsSeconds(u"2050-06-15T08:45:30Z", false), 2222930730u) << "after 2038";
    EXPECT_EQ(cvnParseTimeToGpsSeconds(u"2009-13-10T12:30:15Z", false), 0u);
    EXPECT_EQ(cvnParseTimeToGpsSeconds(u"", true), 0u);
    EXPECT_EQ(cvnParseTimeToGpsSeconds(nullptr, true), 0u);
}

TEST(GpsTime, WideToInt)
{
    EXPECT_EQ(cvnWideToInt(u""), 0);
    EXPECT_EQ(cvnWideToInt(u"0"), 0);
    EXPECT_EQ(cvnWideToInt(u"12345"), 12345);
    EXPECT_EQ(cvnWideToInt(u"007"), 7);
    EXPECT_EQ(cvnWideToInt(u"1:"), 20) << "characters are not checked: ':' counts as 10";
}

}  // namespace

TEST(GpsTime, CivilDaysAgreeWithTheBrokenDownTime)
{
    // Every 97th day over about ±2700 years, against the year loop of cvnGmTime.
    for (int64_t days = -1000000; days <= 1000000; days += 97) {
        const cvnTime_t seconds = days * 86400;
        const cvnTm_t* tm = cvnGmTime(&seconds);
        int64_t y = 0, m = 0, d = 0;
        cvnCivilFromDays(days, y, m, d);
        ASSERT_EQ(y, tm->tm_year + 1900) << days;
        ASSERT_EQ(m, tm->tm_mon + 1) << days;
        ASSERT_EQ(d, tm->tm_mday) << days;
        ASSERT_EQ(cvnDaysFromCivil(y, m, d), days);
    }
    EXPECT_EQ(cvnDaysFromCivil(1601, 1, 1), -134774);
    EXPECT_EQ(cvnDaysFromCivil(2000, 2, 29), 11016);
}
