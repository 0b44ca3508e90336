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

// Python's datetime over 1900-2100, the table the calendar value itself is tested with.
const Case kCases[] = {
#include "data/DateTimeCases.inc"
};

std::string Text(CDateTime* const* h)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", CDateTime::GetYear(h), CDateTime::GetMonth(h),
                  CDateTime::GetDay(h), CDateTime::GetHour(h), CDateTime::GetMinute(h), CDateTime::GetSecond(h));
    return text;
}

std::string Text(const Fields& f)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", f.y, f.mo, f.d, f.h, f.mi, f.s);
    return text;
}

// A handle that frees its value at the end of the block.
struct Handle {
    Handle(uint32_t y, uint32_t mo, uint32_t d, uint32_t h = 0, uint32_t mi = 0, uint32_t s = 0)
    {
        CDateTime::Create(&value, y, mo, d, h, mi, s);
    }
    explicit Handle(const Fields& f) : Handle(f.y, f.mo, f.d, f.h, f.mi, f.s) {}
    ~Handle() { CDateTime::Delete(&value); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    CDateTime* value = nullptr;
};

TEST(DateTimeHandles, AgreeWithTheDateCommand)
{
    // date -u -d '2009-01-31 23:59:59 UTC + 1 second' '+%F %T': 2009-02-01 00:00:00
    Handle leap(2009, 1, 31, 23, 59, 60);
    EXPECT_EQ(Text(&leap.value), "2009-02-01 00:00:00");
    Handle second(2009, 1, 31, 23, 59, 59);
    CDateTime::AddSeconds(&second.value, 1);
    EXPECT_EQ(Text(&second.value), "2009-02-01 00:00:00");
    // date -d 2009-01-01 +%u: 4; date -d 2001-01-01 +%u: 1; date -d 2026-12-19 +%u: 6
    const Handle thursday(2009, 1, 1), monday(2001, 1, 1), saturday(2026, 12, 19);
    EXPECT_EQ(CDateTime::GetWeekday(&thursday.value), 4);
    EXPECT_EQ(CDateTime::GetWeekday(&monday.value), 1);
    EXPECT_EQ(CDateTime::GetWeekday(&saturday.value), 6);
    // date -u -d '2008-02-28 23:00:00 UTC + 25 hours': 2008-03-01 00:00:00
    Handle hours(2008, 2, 28, 23);
    EXPECT_EQ(Text(CDateTime::AddHours(&hours.value, 25)), "2008-03-01 00:00:00");
    // date -u -d '2100-02-28 12:00:00 UTC + 1 day': 2100-03-01 12:00:00
    Handle days(2100, 2, 28, 12);
    EXPECT_EQ(Text(CDateTime::AddDays(&days.value, 1)), "2100-03-01 12:00:00");
    // date -u -d '2000-03-01 00:00:00 UTC - 1 minute': 2000-02-29 23:59:00
    Handle minutes(2000, 3, 1);
    EXPECT_EQ(Text(CDateTime::AddMinutes(&minutes.value, -1)), "2000-02-29 23:59:00");
}

TEST(DateTimeHandles, ShiftsAgreeWithPythonsCalendar)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(Text(c.value));
        Handle base(c.value);
        ASSERT_EQ(CDateTime::IsValid(&base.value), 1);
        EXPECT_EQ(CDateTime::GetWeekday(&base.value), c.weekday);
        const struct {
            CDateTime** (*add)(CDateTime**, int32_t);
            int32_t count;
        } shifts[6] = {{CDateTime::AddSeconds, -1}, {CDateTime::AddSeconds, 1}, {CDateTime::AddDays, -1},
                       {CDateTime::AddDays, 1},     {CDateTime::AddDays, -365}, {CDateTime::AddDays, 365}};
        for (int i = 0; i < 6; ++i) {
            CDateTime* shifted = nullptr;
            CDateTime::CopyNew(&shifted, &base.value);
            ASSERT_NE(shifted, nullptr);
            EXPECT_EQ(Text(shifts[i].add(&shifted, shifts[i].count)), Text(c.shifted[i])) << i;
            EXPECT_EQ(CDateTime::Less(&shifted, &base.value), shifts[i].count < 0 ? 1 : 0);
            EXPECT_EQ(CDateTime::GreaterOrEqual(&shifted, &base.value), shifts[i].count < 0 ? 0 : 1);
            CDateTime::Delete(&shifted);
        }
    }
}

TEST(DateTimeHandles, AssignAndCopyBetweenHoldersOfOneValue)
{
    Handle a(2009, 3, 1);
    // The same holder, and two holders of one value: the value stays and stays readable.
    CDateTime* const before = a.value;
    EXPECT_EQ(CDateTime::Assign(&a.value, &a.value), &a.value);
    CDateTime* alias = a.value;
    EXPECT_EQ(CDateTime::Assign(&alias, &a.value), &alias);
    EXPECT_EQ(CDateTime::Assign(&a.value, &alias), &a.value);
    EXPECT_EQ(a.value, before);
    EXPECT_EQ(alias, before);
    EXPECT_EQ(Text(&a.value), "2009-03-01 00:00:00");
    EXPECT_EQ(CDateTime::CopyNew(&a.value, &a.value), &a.value);
    EXPECT_EQ(a.value, before);

    // Between different values: a fresh copy of the low 16 bits, normalised, the old freed.
    Handle b(2010, 5, 6, 7, 8, 9);
    CDateTime::SetDay(&b.value, 0x10000 + 31);
    CDateTime::SetHour(&b.value, 24);
    EXPECT_EQ(CDateTime::GetDay(&b.value), 31);
    EXPECT_EQ(CDateTime::IsValid(&b.value), 0);   // set without normalising
    CDateTime::Assign(&a.value, &b.value);
    EXPECT_NE(a.value, b.value);
    EXPECT_EQ(Text(&a.value), "2010-06-01 00:08:09");
    CDateTime* copy = nullptr;
    CDateTime::CopyNew(&copy, &b.value);
    EXPECT_EQ(Text(&copy), "2010-06-01 00:08:09");
    CDateTime::Delete(&copy);

    // An unset value (month 0) is copied as it is.
    Handle unset(2010, 0, 40);
    CDateTime::Assign(&a.value, &unset.value);
    EXPECT_EQ(Text(&a.value), "2010-00-40 00:00:00");
}

TEST(DateTimeHandles, ComparisonsSettersAndWeekdays)
{
    Handle march(2009, 3, 1);
    Handle feb(2009, 2, 28, 23, 59, 59);
    EXPECT_EQ(CDateTime::Less(&march.value, &feb.value), 0);
    EXPECT_EQ(CDateTime::Greater(&march.value, &feb.value), 1);
    EXPECT_EQ(CDateTime::NotEqual(&march.value, &feb.value), 1);
    EXPECT_EQ(CDateTime::LessOrEqual(&feb.value, &march.value), 1);
    EXPECT_EQ(CDateTime::Equal(&feb.value, &feb.value), 1);
    CDateTime::AddSeconds(&feb.value, 1);
    EXPECT_EQ(CDateTime::Equal(&feb.value, &march.value), 1);

    // 2009-01-01 is a Thursday: Monday of that week is 2008-12-29, Sunday 2009-01-04.
    Handle week(2009, 1, 1, 10);
    CDateTime::SetWeekday(&week.value, 1);
    EXPECT_EQ(Text(&week.value), "2008-12-29 10:00:00");
    CDateTime::SetWeekday(&week.value, 7);
    EXPECT_EQ(Text(&week.value), "2009-01-04 10:00:00");
    for (uint32_t bad : {0u, 8u}) {
        CDateTime::SetWeekday(&week.value, bad);
        EXPECT_EQ(Text(&week.value), "2009-01-04 10:00:00");
    }
    CDateTime::SetYear(CDateTime::SetMonth(&week.value, 2), 2012);
    CDateTime::SetMinute(CDateTime::SetSecond(&week.value, 5), 6);
    EXPECT_EQ(Text(&week.value), "2012-02-04 10:06:05");
}

}  // namespace
