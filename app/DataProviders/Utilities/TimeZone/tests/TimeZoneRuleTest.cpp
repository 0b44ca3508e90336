// The rule words: every day selector form, dates that leave the month, and the words that name
// no date.
#include "TimeZoneRule.h"

#include "CTimeZoneFileWriter.h"

#include <gtest/gtest.h>

namespace {

using Writer = cvnProviderTesting::CTimeZoneFileWriter;
constexpr int kSunday = Writer::kSunday;

TEST(TimeZoneRule, EachSelectorFormNamesItsDay)
{
    // March 2010 begins on a Monday: its Sundays are the 7th, 14th, 21st and 28th.
    struct Case {
        const char* what;
        int month;
        int selector;
        int weekday;
        int64_t year, wantMonth, wantDay;
    };
    const Case cases[] = {
        {"last Sunday", 3, 0xFF, kSunday, 2010, 3, 28},
        {"last Sunday of December", 12, 0xFF, kSunday, 2010, 12, 26},
        {"last Sunday of December, on the 31st", 12, 0xFF, kSunday, 2017, 12, 31},
        {"last Monday of February, leap year", 2, 0xFF, 1, 2016, 2, 29},
        {"first Sunday (0x00)", 3, 0x00, kSunday, 2010, 3, 7},
        {"first Monday (0xF1), on the 1st", 3, 0xF1, 1, 2010, 3, 1},
        {"second Sunday", 3, 0xF2, kSunday, 2010, 3, 14},
        {"third Sunday", 3, 0xF3, kSunday, 2010, 3, 21},
        {"fourth Sunday", 3, 0xF4, kSunday, 2010, 3, 28},
        {"on or after 14, a Sunday", 3, 0x0E, kSunday, 2010, 3, 14},
        {"on or after 15", 3, 0x0F, kSunday, 2010, 3, 21},
        {"after 14", 3, 0x40 | 14, kSunday, 2010, 3, 21},
        {"after 15", 3, 0x40 | 15, kSunday, 2010, 3, 21},
        {"before 14 (110)", 3, 0xC0 | 14, kSunday, 2010, 3, 7},
        {"before 15 (110)", 3, 0xC0 | 15, kSunday, 2010, 3, 14},
        {"before 14 (111)", 3, 0xE0 | 14, kSunday, 2010, 3, 7},
        {"on or before 14 (001)", 3, 0x20 | 14, kSunday, 2010, 3, 14},
        {"on or before 15 (100)", 3, 0x80 | 15, kSunday, 2010, 3, 14},
        {"on or before 20 (101)", 3, 0xA0 | 20, kSunday, 2010, 3, 14},
        {"on or before 13 + 1", 3, 0x60 | 13, kSunday, 2010, 3, 14},
        {"on or before 12 + 1", 3, 0x60 | 12, kSunday, 2010, 3, 7},
        {"before 16 (0xF0 is a search form)", 3, 0xF0, kSunday, 2010, 3, 14},
        // The day count runs on past the month: day 0 is the last of February.
        {"on or before day 0", 3, 0x20, kSunday, 2010, 2, 28},
        {"on or after day 31 of April", 4, 0x1F, kSunday, 2010, 5, 2},
    };
    for (const Case& c : cases) {
        TimeZoneRule::Moment moment;
        ASSERT_TRUE(TimeZoneRule::Resolve(Writer::Rule(c.month, static_cast<uint8_t>(c.selector), c.weekday, 3),
                                          c.year, moment))
            << c.what;
        EXPECT_EQ(moment.year, c.year) << c.what;
        EXPECT_EQ(moment.month, c.wantMonth) << c.what;
        EXPECT_EQ(moment.day, c.wantDay) << c.what;
        EXPECT_EQ(moment.hour, 3) << c.what;
    }
}

TEST(TimeZoneRule, AWordOutsideTheFormsNamesNoDate)
{
    const uint32_t good = Writer::Rule(3, 0xFF, kSunday, 2);
    struct Case {
        const char* what;
        uint32_t rule;
    };
    const Case cases[] = {
        {"bit 23 clear", good & ~(1u << 23)},
        {"weekday 0, last", Writer::Rule(3, 0xFF, 0, 2)},
        {"weekday 8, second", Writer::Rule(3, 0xF2, 8, 2)},
        {"weekday 0, search forward", Writer::Rule(3, 0x0E, 0, 2)},
        {"weekday 127, search backward", Writer::Rule(3, 0x2E, 127, 2)},
        {"month 0", Writer::Rule(0, 0xFF, kSunday, 2)},
        {"month 13", Writer::Rule(13, 0xFF, kSunday, 2)},
        {"hour 24", Writer::Rule(3, 0xFF, kSunday, 24)},
    };
    TimeZoneRule::Moment moment;
    ASSERT_TRUE(TimeZoneRule::Resolve(good, 2010, moment));
    for (const Case& c : cases)
        EXPECT_FALSE(TimeZoneRule::Resolve(c.rule, 2010, moment)) << c.what;
}

TEST(TimeZoneRule, TheShiftIsBits28To30PlusOneSignedByBit31)
{
    EXPECT_EQ(TimeZoneRule::ShiftHours(Writer::EuStart()), 1);
    EXPECT_EQ(TimeZoneRule::ShiftHours(Writer::Rule(3, 0xFF, kSunday, 2, 2)), 2);
    EXPECT_EQ(TimeZoneRule::ShiftHours(Writer::Rule(3, 0xFF, kSunday, 2, 8)), 8);
    EXPECT_EQ(TimeZoneRule::ShiftHours(Writer::Rule(3, 0xFF, kSunday, 2, -1)), -1);
    EXPECT_EQ(TimeZoneRule::ShiftHours(0xF0000000u), -8);
}

}  // namespace
