// The sentences of coded time restrictions, character for character.
#include "TimeRestrictionText.h"

#include "CTimeRule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Text(const char* code, size_t size = 256)
{
    char out[300];
    std::memset(out, 'x', sizeof out);
    const size_t n = FormatTimeRestrictionText(code, out, size);
    EXPECT_EQ(n, std::strlen(out));
    return out;
}

TEST(TimeRestrictionText, EachKindPrintsItsSentence)
{
    struct {
        const char* code;
        const char* text;
    } const cases[] = {
        {"1NNNYNNNYNN0000000008001730", " Restricted on Monday Friday  since 08:00 to 17:30"},
        {"1YNNYNNNYNN0000000008001730", "NOT Restricted on Monday Friday  since 08:00 to 17:30"},
        {"1NNNNNNNNNN0000000008001730", " Restricted on  since 08:00 to 17:30"},
        {"1NNYNNNNNYN0000000000002359", " Restricted on Sunday Saturday  since 00:00 to 23:59"},
        {"ANN200905012009093006002000", " Restricted since 06:00 2009.5.1 to 20:00 2009.9.30"},
        {"BNN003200000060000008001800", " Restricted since 08:00 32 to 18:00 60 day of each year"},
        {"CYN000100000015000007300930", "NOT Restricted since 07:30 1 to 09:30 15 day of each month"},
        {"DNY000200010006000200002359",
         " Restricted since 00:00 2 of 1 week within month to 23:59 6 of 2 week within month"},
        {"ENN000300040005001006001200",
         " Restricted since 06:00 3 of 4 week within year to 12:00 5 of 10 week within year"},
        {"FNN000100000002000000000100", " Restricted since 00:00 1 week within month to 01:00 2 week within month"},
        {"GNN001000000020000008001800", " Restricted since 08:00 10 week within year to 18:00 20 week within year"},
        // Only the first month, and only the first day and month.
        {"HNN000300000005000008001800", " Restricted on 08:00-18:00 3 month in year"},
        {"INN001500120010000100002359", " Restricted on 00:00-23:59 15.12 each year "},
        {"XNN000300000005000008001800", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(c.code), c.text) << c.code;
    }
}

TEST(TimeRestrictionText, TheTextIsBoundedByTheCallersRoom)
{
    const char* every = "1YNYYYYYYYN0000000008001730";
    const std::string whole = Text(every);
    EXPECT_EQ(whole, "NOT Restricted on Sunday Monday Tuesday Wednesday Thursday Friday Saturday  since 08:00 to 17:30");
    EXPECT_EQ(Text(every, 10), whole.substr(0, 9));
    EXPECT_EQ(Text(every, 1), "");
    // Stray characters give stray numbers, never more text than fits.
    const CTimeRule wild(std::string(27, '~').insert(0, "A").substr(0, 27).c_str());
    char out[kTimeRestrictionTextMax + 1];
    EXPECT_LE(FormatTimeRestrictionText(wild, out, sizeof out), kTimeRestrictionTextMax);
}

}  // namespace
