#include "CDateTime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Fields {
    uint32_t y, mo, d, h, mi, s;
};

struct Case {
    Fields value;
    uint32_t weekday;
    Fields shifted[6];   // -1 s, +1 s, -1 day, +1 day, -365 days, +365 days
};

const Case kCases[] = {
#include "data/DateTimeCases.inc"
};

CDateTime Make(const Fields& f)
{
    return CDateTime(f.y, f.mo, f.d, f.h, f.mi, f.s);
}

std::string Text(const CDateTime& t)
{
    return std::to_string(t.year) + "-" + std::to_string(t.month) + "-" + std::to_string(t.day) + " " +
           std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second);
}

TEST(DateTime, ShiftsAndWeekdaysAgreeWithReferenceCalendar)
{
    for (const Case& c : kCases) {
        const CDateTime base = Make(c.value);
        SCOPED_TRACE(Text(base));
        ASSERT_EQ(base.IsValid(), 1);
        EXPECT_EQ(base.GetWeekday(), c.weekday);
        const CDateTime expected[6] = {Make(c.shifted[0]), Make(c.shifted[1]), Make(c.shifted[2]),
                                       Make(c.shifted[3]), Make(c.shifted[4]), Make(c.shifted[5])};
        CDateTime got[6] = {base, base, base, base, base, base};
        got[0].AddSeconds(-1);
        got[1].AddSeconds(1);
        got[2].AddDays(-1);
        got[3].AddDays(1);
        got[4].AddDays(-365);
        got[5].AddDays(365);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(Text(got[i]), Text(expected[i])) << "shift " << i;
        }
        // Other units of the same negative step.
        CDateTime hours = base;
        hours.AddHours(-24);
        EXPECT_EQ(Text(hours), Text(expected[2]));
        CDateTime minutes = base;
        minutes.AddMinutes(-1440);
        EXPECT_EQ(Text(minutes), Text(expected[2]));
        EXPECT_EQ(got[0].IsBefore(base), 1);
        EXPECT_EQ(got[1].IsAfter(base), 1);
    }
}

TEST(DateTime, LeapYearsAndValidity)
{
    struct {
        uint32_t year;
        int leapDayValid;
        uint32_t days;
    } const cases[] = {{2000, 1, 366}, {2400, 1, 366}, {1900, 0, 365}, {2100, 0, 365}, {2004, 1, 366}};
    for (const auto& c : cases) {
        CDateTime leapDay;
        leapDay.year = c.year;
        leapDay.month = 2;
        leapDay.day = 29;
        EXPECT_EQ(leapDay.IsValid(), c.leapDayValid) << c.year;
        EXPECT_EQ(CDateTime::DaysInYear(c.year), c.days) << c.year;
    }
    EXPECT_EQ(CDateTime::DaysInMonth(2009, 13), 0u);
    EXPECT_EQ(CDateTime::DaysInMonth(2009, 0), 0u);
}

TEST(DateTime, WeekdaysAndDayClasses)
{
    struct {
        Fields value;
        uint32_t weekday;
        uint32_t dayClass;
    } const cases[] = {
        {{2009, 1, 1, 0, 0, 0}, 4, 0},   // Thursday
        {{2010, 1, 1, 0, 0, 0}, 5, 1},   // Friday
        {{2009, 5, 6, 0, 0, 0}, 3, 0},   // Wednesday
        {{2009, 5, 10, 0, 0, 0}, 7, 2},  // Sunday
        {{2009, 5, 9, 0, 0, 0}, 6, 2},   // Saturday
    };
    for (const auto& c : cases) {
        const CDateTime t = Make(c.value);
        EXPECT_EQ(t.GetWeekday(), c.weekday) << Text(t);
        EXPECT_EQ(t.GetDayClass(), c.dayClass) << Text(t);
    }
    uint8_t table[24] = {};
    table[17] = 42;
    EXPECT_EQ(CDateTime(2009, 5, 6, 17, 30, 0).GetTableValue(table), 42);
}

TEST(DateTime, NormalizeCarriesUpwardsOnly)
{
    struct {
        Fields raw;
        Fields normal;
    } const cases[] = {
        {{2009, 12, 32, 0, 0, 0}, {2010, 1, 1, 0, 0, 0}},
        {{2009, 13, 1, 0, 0, 0}, {2010, 1, 1, 0, 0, 0}},
        {{2009, 12, 31, 23, 59, 60}, {2010, 1, 1, 0, 0, 0}},
        {{2009, 3, 0, 0, 0, 0}, {2009, 2, 28, 0, 0, 0}},      // day 0 after January: month before
        {{2000, 1, 400, 0, 0, 0}, {2001, 2, 3, 0, 0, 0}},
        {{2009, 1, 1, 0, 0, 86400 * 3}, {2009, 1, 4, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const CDateTime t = Make(c.raw);
        EXPECT_EQ(Text(t), Text(Make(c.normal)));
    }
    // Day 0 of January cannot borrow: the value stays invalid.
    EXPECT_EQ(CDateTime(2009, 1, 0).IsValid(), 0);
    // Month 0 stands for no date: left as given.
    const CDateTime none(2009, 0, 40, 30, 0, 0);
    EXPECT_EQ(none.day, 40u);
    EXPECT_EQ(none.hour, 30u);
    EXPECT_EQ(none.IsValid(), 0);
}

TEST(DateTime, NegativeStepsAcrossLeapDays)
{
    struct {
        Fields value;
        int32_t days;
        Fields expected;
    } const cases[] = {
        {{2000, 3, 1, 0, 0, 0}, -1, {2000, 2, 29, 0, 0, 0}},
        {{2000, 2, 29, 0, 0, 0}, -1, {2000, 2, 28, 0, 0, 0}},
        {{2009, 3, 15, 0, 0, 0}, -1, {2009, 3, 14, 0, 0, 0}},
        {{2001, 3, 1, 0, 0, 0}, -365, {2000, 3, 1, 0, 0, 0}},
        {{2000, 3, 1, 0, 0, 0}, -365, {1999, 3, 2, 0, 0, 0}},
        {{2010, 1, 1, 0, 0, 0}, -800, {2007, 10, 24, 0, 0, 0}},   // beyond one year
    };
    for (const auto& c : cases) {
        CDateTime t = Make(c.value);
        t.AddDays(c.days);
        EXPECT_EQ(Text(t), Text(Make(c.expected))) << Text(Make(c.value)) << " " << c.days;
    }
    CDateTime t(2010, 1, 1);
    t.AddSeconds(-1);
    EXPECT_EQ(Text(t), Text(CDateTime(2009, 12, 31, 23, 59, 59)));
    // Nothing before year 1: unchanged.
    CDateTime early(1, 1, 1);
    early.AddDays(-1);
    EXPECT_EQ(Text(early), Text(CDateTime(1, 1, 1)));
}

TEST(DateTime, WeekdayMoves)
{
    CDateTime wednesday(2009, 5, 6, 10, 0, 0);
    CDateTime moved = wednesday;
    moved.MoveToWeekday(1);
    EXPECT_EQ(Text(moved), Text(CDateTime(2009, 5, 4, 10, 0, 0)));
    moved = wednesday;
    moved.MoveToWeekday(7);
    EXPECT_EQ(Text(moved), Text(CDateTime(2009, 5, 10, 10, 0, 0)));
    moved = wednesday;
    moved.MoveToWeekday(9);
    EXPECT_EQ(moved.Equals(wednesday), 1);

    CDateTime last;
    CDateTime(2009, 3, 10, 12, 0, 0).LastWeekdayOfMonth(last, 7);
    EXPECT_EQ(Text(last), Text(CDateTime(2009, 3, 29)));

    // Every month of a few years, every weekday: the first falls on days 1-7 of the month
    // and the last within its final seven days.
    for (uint32_t year : {2008u, 2009u, 2100u}) {
        for (uint32_t month = 1; month <= 12; ++month) {
            for (uint32_t w = 1; w <= 7; ++w) {
                CDateTime first;
                CDateTime end;
                const CDateTime in(year, month, 15, 8, 0, 0);
                in.FirstWeekdayOfMonth(first, w);
                in.LastWeekdayOfMonth(end, w);
                EXPECT_EQ(first.month, month);
                EXPECT_GE(first.day, 1u);
                EXPECT_LE(first.day, 7u);
                EXPECT_EQ(first.GetWeekday(), w);
                EXPECT_EQ(first.hour, 0u);
                EXPECT_EQ(end.month, month);
                EXPECT_GT(end.day + 7, in.DaysInMonth());
                EXPECT_EQ(end.GetWeekday(), w);
            }
        }
    }
}

TEST(DateTime, ComparisonsAreLexicographic)
{
    const CDateTime a(2009, 5, 6, 10, 0, 0);
    const CDateTime b(2009, 5, 6, 10, 0, 1);
    const CDateTime c(2008, 12, 31, 23, 59, 59);
    EXPECT_EQ(a.IsBefore(b), 1);
    EXPECT_EQ(a.IsAtOrBefore(a), 1);
    EXPECT_EQ(a.IsAtOrAfter(b), 0);
    EXPECT_EQ(c.IsBefore(a), 1);
    EXPECT_EQ(a.NotEquals(b), 1);
    EXPECT_EQ(a.Equals(CDateTime(2009, 5, 6, 10, 0, 0)), 1);
    EXPECT_EQ(b.IsAfter(a), 1);
    EXPECT_EQ(b.IsAtOrAfter(a), 1);
}

}  // namespace
