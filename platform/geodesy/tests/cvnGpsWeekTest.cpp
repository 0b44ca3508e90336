#include <gtest/gtest.h>

#include "cvnGpsWeek.h"

namespace {

struct DateCase {
    int32_t year, month, day, hour;
    uint8_t minute, second;
    int16_t week;
    uint32_t seconds;
};

// Expected weeks and seconds from Python's datetime (date minus 1980-01-06 00:00:00).
const DateCase kDates[] = {
    {1980, 1, 6, 0, 0, 0, 0, 0},
    {1999, 8, 21, 23, 59, 59, 1023, 604799},  // last second before the first week rollover
    {2000, 1, 1, 0, 0, 0, 1042, 518400},
    {2003, 1, 5, 0, 0, 0, 1200, 0},
    {2008, 2, 29, 23, 59, 59, 1468, 518399},  // leap day
    {2008, 3, 1, 0, 0, 0, 1468, 518400},
    {2009, 6, 1, 12, 0, 0, 1534, 129600},
    {2009, 12, 31, 23, 59, 59, 1564, 431999},
    {2019, 4, 7, 0, 0, 0, 2048, 0},
    {2024, 12, 31, 12, 34, 56, 2347, 218096},
};

TEST(cvnDateToGpsWeek, MatchesTheCalendar)
{
    for (const DateCase& c : kDates) {
        int16_t week = -1;
        uint32_t seconds = 1;
        cvnDateToGpsWeek(c.year, c.month, c.day, c.hour, c.minute, c.second, &week, &seconds);
        EXPECT_EQ(week, c.week) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(seconds, c.seconds) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(cvnGpsWeekToSeconds(week, static_cast<int32_t>(seconds)),
                  static_cast<uint32_t>(c.week) * 604800u + c.seconds);
    }
}

TEST(cvnDateToGpsWeek, MonthOutsideTheYearCountsAtMostTwelveMonths)
{
    struct Case {
        int32_t month, day;
        int32_t sameYear, sameMonth, sameDay;
    };
    const Case cases[] = {
        {13, 1, 2010, 1, 1}, {200, 1, 2010, 1, 1}, {0, 5, 2009, 1, 5}, {-3, 5, 2009, 1, 5},
    };
    for (const Case& c : cases) {
        int16_t week = -1, expectedWeek = -2;
        uint32_t seconds = 1, expectedSeconds = 2;
        cvnDateToGpsWeek(2009, c.month, c.day, 6, 0, 0, &week, &seconds);
        cvnDateToGpsWeek(c.sameYear, c.sameMonth, c.sameDay, 6, 0, 0, &expectedWeek, &expectedSeconds);
        EXPECT_EQ(week, expectedWeek) << "month " << c.month;
        EXPECT_EQ(seconds, expectedSeconds) << "month " << c.month;
    }
}

TEST(cvnGpsWeekToSeconds, UnsignedThirtyTwoBits)
{
    EXPECT_EQ(cvnGpsWeekToSeconds(0, 0), 0u);
    EXPECT_EQ(cvnGpsWeekToSeconds(1534, 129600), 927892800u);
    // Past 2^31 seconds (the year 2048) the count goes on unsigned.
    EXPECT_EQ(cvnGpsWeekToSeconds(7100, 1), 4294080001u);
}

}  // namespace
