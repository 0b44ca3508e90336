// Time rules at an instant and over an interval: the cases that fix their windows, and the
// weekday-of-month and weekday-of-year kinds against a reference calendar (dateutil's rrule,
// written once by data/gen_timerule_cases.py).
#include "CTimeRule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

#include "data/TimeRuleCases.inc"

struct MonthCase {
    uint32_t year, month;
    uint32_t first[7];   // day of the first Monday ... Sunday
    uint32_t last[7];
};
const MonthCase kMonths[] = {TIME_RULE_MONTHS};

struct YearCase {
    uint32_t year, weekday, n, month, day;   // weekday 1 Monday ... 7 Sunday
};
const YearCase kYears[] = {TIME_RULE_YEARS};

// head: kind, negation, month-end flag; values: positions 3-18; window: HHMM HHMM.
CTimeRule Rule(const std::string& head, const std::string& values, const std::string& window)
{
    const std::string text = head + values + window;
    EXPECT_EQ(text.size(), CTimeRule::kLength) << text;
    return CTimeRule(text.c_str());
}

std::string Four(uint32_t v)
{
    char b[8];
    std::snprintf(b, sizeof b, "%04u", v);
    return b;
}

// Weekday codes count from Sunday = 1.
uint32_t CodeOf(uint32_t mondayFirst)
{
    return mondayFirst % 7 + 1;
}

CDateTime At(uint32_t y, uint32_t mo, uint32_t d, uint32_t h = 0, uint32_t mi = 0)
{
    return CDateTime(y, mo, d, h, mi);
}

struct Case {
    const char* what;
    CTimeRule rule;
    CDateTime start;
    CDateTime end;   // equal to start: an instant
    int expected;
};

TEST(TimeRule, CasesThatFixTheWindows)
{
    const CTimeRule mondayNot = Rule("1YN", "NYNNNNNN00000000", "08001800");
    const CTimeRule noDays = Rule("1NN", "NNNNNNNN00000000", "00002359");
    const CTimeRule june = Rule("ANN", "2009060120090630", "08001800");
    const CTimeRule juneNot = Rule("AYN", "2009060120090630", "08001800");
    const CTimeRule week2 = Rule("FNN", "0002000000020000", "00002359");
    const CTimeRule firstMonday = Rule("DNN", "0002000100000000", "00002359");
    const CTimeRule lastMonday = Rule("DNY", "0002000100000000", "00002359");
    const CTimeRule spring = Rule("HNN", "0003000000050000", "00002359");
    const CTimeRule night = Rule("CNN", "0001000000310000", "22000600");
    const CTimeRule overNewYear = Rule("INN", "0015001200150001", "00002359");
    const CTimeRule firstDays = Rule("BNN", "0001000000030000", "00002359");
    const CTimeRule firstDaysNot = Rule("BYN", "0001000000030000", "00002359");
    const CTimeRule monthStart = Rule("CNN", "0001000000030000", "00002359");
    const CTimeRule weekOfYear = Rule("GNN", "0003000000050000", "00002359");
    const CTimeRule weekOfYearNot = Rule("GYN", "0003000000050000", "00002359");
    const CTimeRule weekOfMonthNot = Rule("FYN", "0001000000050000", "00002359");
    const CTimeRule empty;
    CTimeRule emptyNegated = empty;
    emptyNegated.text[1] = 'Y';

    const CDateTime mon = At(2009, 6, 1);   // a Monday
    const Case cases[] = {
        {"empty at an instant", empty, mon, mon, 0},
        {"empty over an interval", empty, mon, At(2009, 6, 2), 0},
        {"empty negated", emptyNegated, mon, mon, 0},
        {"empty negated over an interval", emptyNegated, mon, At(2009, 6, 2), 0},
        {"negated weekly, Monday evening", mondayNot, At(2009, 6, 1, 19, 30), At(2009, 6, 1, 19, 30), 1},
        {"negated weekly, Monday noon", mondayNot, At(2009, 6, 1, 12), At(2009, 6, 1, 12), 0},
        {"negated weekly, unflagged Tuesday", mondayNot, At(2009, 6, 2, 19, 30), At(2009, 6, 2, 19, 30), 0},
        {"negated weekly over Monday evening", mondayNot, At(2009, 6, 1, 19), At(2009, 6, 1, 20), 1},
        {"negated weekly within the window", mondayNot, At(2009, 6, 1, 9), At(2009, 6, 1, 10), 0},
        {"weekly over seven days", noDays, At(2009, 6, 3, 5), At(2009, 6, 10, 5), 1},
        {"weekly over six days", noDays, At(2009, 6, 3, 5), At(2009, 6, 9, 5), 0},
        {"date range, last day in the window", june, At(2009, 6, 30, 12), At(2009, 6, 30, 12), 1},
        {"date range, last day after the window", june, At(2009, 6, 30, 19), At(2009, 6, 30, 19), 0},
        {"date range, the day after", june, At(2009, 7, 1), At(2009, 7, 1), 0},
        {"date range over one evening", june, At(2009, 6, 15, 19), At(2009, 6, 15, 21), 1},
        {"date range, later instant first", june, At(2009, 6, 15, 21), At(2009, 6, 15, 19), 1},
        {"negated range inside", juneNot, At(2009, 6, 10), At(2009, 6, 20), 0},
        {"negated range past its end", juneNot, At(2009, 6, 25, 12), At(2009, 7, 1, 12), 1},
        {"negated range from before it", juneNot, At(2009, 5, 31, 12), At(2009, 6, 15, 12), 1},
        {"negated range across it", juneNot, At(2009, 5, 31, 12), At(2009, 7, 1, 12), 0},
        {"negated range after it", juneNot, At(2009, 7, 2), At(2009, 7, 3), 1},
        {"week of the month, 7 March", week2, At(2009, 3, 7, 12), At(2009, 3, 7, 12), 1},
        {"week of the month, 6 March", week2, At(2009, 3, 6, 12), At(2009, 3, 6, 12), 0},
        {"first Monday, day 1", firstMonday, At(2009, 6, 1, 12), At(2009, 6, 1, 12), 1},
        {"first Monday, day 8", firstMonday, At(2009, 6, 8, 12), At(2009, 6, 8, 12), 0},
        {"last Monday", lastMonday, At(2009, 6, 29, 12), At(2009, 6, 29, 12), 1},
        {"last Monday, a week before", lastMonday, At(2009, 6, 22, 12), At(2009, 6, 22, 12), 0},
        {"months at an instant", spring, At(2009, 4, 10, 12), At(2009, 4, 10, 12), 1},
        {"months over an interval: the first month only", spring, At(2009, 4, 10, 12), At(2009, 4, 12, 12), 0},
        {"months over an interval in the first month", spring, At(2009, 3, 10, 12), At(2009, 3, 12, 12), 1},
        {"a window over midnight at an instant", night, At(2009, 6, 5, 23), At(2009, 6, 5, 23), 0},
        {"day and month over New Year, December", overNewYear, At(2009, 12, 20, 12), At(2009, 12, 20, 12), 0},
        {"day and month over New Year, January", overNewYear, At(2010, 1, 5, 12), At(2010, 1, 5, 12), 0},
        {"days of the year into the next year", firstDays, At(2009, 12, 31, 12), At(2010, 1, 2), 1},
        {"days of the year over more than a year", firstDays, At(2009, 4, 1), At(2010, 4, 2), 1},
        {"negated, over more than a year", firstDaysNot, At(2009, 4, 1), At(2010, 4, 2), 1},
        {"days of the year outside", firstDays, At(2009, 4, 1), At(2009, 4, 2), 0},
        {"days of the month into January", monthStart, At(2009, 12, 30, 12), At(2010, 1, 2), 1},
        {"days of the month into the next month", monthStart, At(2009, 5, 30, 12), At(2009, 6, 2), 1},
        {"days of the month outside", monthStart, At(2009, 5, 10), At(2009, 5, 12), 0},
        {"week of the year at an instant", weekOfYear, At(2009, 1, 20), At(2009, 1, 20), 0},
        {"week of the year negated at an instant", weekOfYearNot, At(2009, 1, 20), At(2009, 1, 20), 0},
        {"week of the year over an interval: as months", weekOfYear, At(2009, 3, 10), At(2009, 3, 11), 1},
        {"week of the month negated over an interval", weekOfMonthNot, At(2009, 3, 10), At(2009, 3, 11), 0},
        {"weekday of the month over an interval", firstMonday, At(2009, 6, 1, 1), At(2009, 6, 1, 2), 0},
        {"unknown kind", Rule("XNN", "0001000000310000", "00002359"), mon, mon, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rule.Matches(c.start, c.end), c.expected) << c.what;
    }
}

TEST(TimeRule, FieldsAreFixedBytesTakenArithmetically)
{
    // 27 bytes of a record, no terminator, and the next record's bytes right behind them.
    const char bytes[] = "ANN2009060120090630080018009NN";
    const CTimeRule rule = CTimeRule::FromBytes(reinterpret_cast<const uint8_t*>(bytes));
    EXPECT_EQ(rule.Number(19, 4), 800u);
    EXPECT_EQ(rule.Number(23, 4), 1800u);
    EXPECT_EQ(rule.MatchesAt(At(2009, 6, 30, 18)), 1);
    // Characters are not validated: ':' is one past '9'.
    const CTimeRule odd = Rule("CNN", "000:000000310000", "00002359");
    EXPECT_EQ(odd.Number(3, 4), 10u);
    EXPECT_EQ(odd.MatchesAt(At(2009, 6, 10)), 1);
    EXPECT_EQ(odd.MatchesAt(At(2009, 6, 9)), 0);
    CDateTime date;
    CTimeRule::ParseDate(date, "20090231");
    EXPECT_EQ(date.month, 3u);
    EXPECT_EQ(date.day, 3u);
    CTimeRule::ParseDate(date, "20090031");
    EXPECT_EQ(date.month, 0u);
    EXPECT_EQ(date.day, 31u);
}

TEST(TimeRule, WeekdaysOfTheMonthAgreeWithTheReferenceCalendar)
{
    for (const MonthCase& m : kMonths) {
        const CDateTime mid = At(m.year, m.month, 15);
        const uint32_t days = CDateTime::DaysInMonth(m.year, m.month);
        for (uint32_t w = 1; w <= 7; ++w) {
            SCOPED_TRACE(std::to_string(m.year) + "-" + std::to_string(m.month) + " weekday " + std::to_string(w));
            CDateTime first;
            CDateTime last;
            mid.FirstWeekdayOfMonth(first, w);
            mid.LastWeekdayOfMonth(last, w);
            ASSERT_EQ(first.day, m.first[w - 1]);
            ASSERT_EQ(last.day, m.last[w - 1]);
            for (uint32_t n = 1; n <= 5; ++n) {
                const std::string values = Four(CodeOf(w)) + Four(n) + "00000000";
                const CTimeRule fromStart = Rule("DNN", values, "00002359");
                const CTimeRule fromEnd = Rule("DNY", values, "00002359");
                const CTimeRule fromStartNot = Rule("DYN", values, "00002359");
                for (uint32_t d = 1; d <= days; ++d) {
                    const CDateTime t = At(m.year, m.month, d, 12);
                    const int onStart = d == m.first[w - 1] + 7 * (n - 1) ? 1 : 0;
                    const int onEnd = d + 7 * (n - 1) == m.last[w - 1] ? 1 : 0;
                    ASSERT_EQ(fromStart.MatchesAt(t), onStart) << "day " << d << " week " << n;
                    ASSERT_EQ(fromEnd.MatchesAt(t), onEnd) << "day " << d << " week " << n << " from the end";
                    ASSERT_EQ(fromStartNot.MatchesAt(t), 1 - onStart) << "day " << d << " week " << n;
                }
            }
        }
    }
}

TEST(TimeRule, WeekdaysOfTheYearAgreeWithTheReferenceCalendar)
{
    for (const YearCase& c : kYears) {
        SCOPED_TRACE(std::to_string(c.year) + " weekday " + std::to_string(c.weekday) + " #" + std::to_string(c.n));
        CDateTime nth;
        CTimeRule::NthWeekdayOfYear(nth, c.year, c.weekday, c.n);
        ASSERT_EQ(nth.month, c.month);
        ASSERT_EQ(nth.day, c.day);
        // From that weekday to the same one: that day only.
        const std::string values = Four(CodeOf(c.weekday)) + Four(c.n) + Four(CodeOf(c.weekday)) + Four(c.n);
        const CTimeRule rule = Rule("ENN", values, "00002359");
        CDateTime day = At(c.year, c.month, c.day, 12);
        EXPECT_EQ(rule.MatchesAt(day), 1);
        CDateTime before = day;
        before.AddDays(-1);
        CDateTime after = day;
        after.AddDays(1);
        EXPECT_EQ(rule.MatchesAt(before), 0);
        EXPECT_EQ(rule.MatchesAt(after), 0);
        EXPECT_EQ(rule.MatchesDuring(At(c.year, c.month, c.day, 10), At(c.year, c.month, c.day, 11)), 1);
        EXPECT_EQ(rule.MatchesDuring(before, At(before.year, before.month, before.day, 13)), 0);
    }
}

TEST(TimeRule, HelpersOfTheWindows)
{
    int overlap = 0;
    int contained = 0;
    const CDateTime s = At(2009, 6, 1);
    const CDateTime e = At(2009, 6, 30);
    // A window whose end precedes its start meets only an interval that reaches its start.
    CTimeRule::WindowOverlap(At(2009, 7, 1), At(2009, 7, 2), e, s, overlap, contained);
    EXPECT_EQ(overlap, 0);
    CTimeRule::WindowOverlap(At(2009, 6, 29), At(2009, 7, 2), e, s, overlap, contained);
    EXPECT_EQ(overlap, 1);
    CTimeRule::WindowOverlap(s, s, s, e, overlap, contained);
    EXPECT_EQ(overlap, 1);
    EXPECT_EQ(contained, 1);
    char out[7];
    CTimeRule::RotateWeekdays("SMTWHFA", At(2009, 6, 3), out);   // a Wednesday
    EXPECT_EQ(std::string(out, 7), "WHFASMT");
    EXPECT_EQ(CTimeRule::WeekdayOfCode(0), 7u);
    EXPECT_EQ(CTimeRule::WeekdayOfCode(1), 7u);
    EXPECT_EQ(CTimeRule::WeekdayOfCode(2), 1u);
    EXPECT_EQ(CTimeRule::WeekdayOfCode(7), 6u);
}

}  // namespace
