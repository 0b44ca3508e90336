// Days added to a calendar time as whole seconds cut toward zero, across months, leap days and
// years, on the system time and on the position's time record.
#include "CalendarDays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

namespace {

using SystemTime = cvnHost::SystemTime;

SystemTime Time(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    SystemTime t;
    t.year = static_cast<uint16_t>(year);
    t.month = static_cast<uint16_t>(month);
    t.day = static_cast<uint16_t>(day);
    t.hour = static_cast<uint16_t>(hour);
    t.minute = static_cast<uint16_t>(minute);
    t.second = static_cast<uint16_t>(second);
    return t;
}

struct Case {
    SystemTime from;
    double days;
    SystemTime to;
    int dayOfWeek;  // -1: not moved
};

const Case kCases[] = {
    {Time(2026, 2, 28, 18), 0.5, Time(2026, 3, 1, 6), 0},            // a Sunday
    {Time(2028, 2, 28, 18), 0.5, Time(2028, 2, 29, 6), 2},           // leap year
    {Time(2027, 1, 1, 3), -0.25, Time(2026, 12, 31, 21), 4},
    {Time(2026, 6, 10, 12), 1.5 / 86400.0, Time(2026, 6, 10, 12, 0, 1), 3},   // cut to whole seconds
    {Time(2026, 6, 10, 12), -1.5 / 86400.0, Time(2026, 6, 10, 11, 59, 59), 3}, // toward zero
    {Time(2026, 6, 10, 12), std::nan(""), Time(2026, 6, 10, 12), -1},
    {Time(2026, 6, 10, 12), 1e9, Time(2026, 6, 10, 12), -1},
};

TEST(AddDaysToSystemTime, AddsWholeSecondsAcrossMonthsAndYears)
{
    for (const Case& c : kCases) {
        SystemTime t = c.from;
        t.milliseconds = 250;
        AddDaysToSystemTime(t, c.days);
        EXPECT_EQ(std::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second, t.milliseconds),
                  std::make_tuple(c.to.year, c.to.month, c.to.day, c.to.hour, c.to.minute, c.to.second,
                                  static_cast<uint16_t>(250)))
            << c.days;
        if (c.dayOfWeek >= 0) {
            EXPECT_EQ(t.dayOfWeek, c.dayOfWeek);
        }
    }
}

// The record's milliseconds count as 0 and stay; its GPS week and seconds are not touched.
TEST(AddDaysToGpsTime, AddsWholeSecondsAndLeavesTheOtherFields)
{
    for (const Case& c : kCases) {
        cvnGPSTime_t t;
        t.year = static_cast<int16_t>(c.from.year);
        t.month = static_cast<uint8_t>(c.from.month);
        t.day = static_cast<uint8_t>(c.from.day);
        t.hour = static_cast<uint8_t>(c.from.hour);
        t.minute = static_cast<uint8_t>(c.from.minute);
        t.second = static_cast<uint8_t>(c.from.second);
        t.milliseconds = 999;
        t.gpsWeek = 2400;
        t.secondsOfWeek = 12.5;
        AddDaysToGpsTime(t, c.days);
        EXPECT_EQ(std::make_tuple(int{t.year}, int{t.month}, int{t.day}, int{t.hour}, int{t.minute}, int{t.second}),
                  std::make_tuple(int{c.to.year}, int{c.to.month}, int{c.to.day}, int{c.to.hour}, int{c.to.minute},
                                  int{c.to.second}))
            << c.days;
        EXPECT_EQ(t.milliseconds, 999);
        EXPECT_EQ(t.gpsWeek, 2400);
        EXPECT_EQ(t.secondsOfWeek, 12.5);
    }
}

}  // namespace
