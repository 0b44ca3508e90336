#include "CHouseNumber.h"

#include "CDbCollation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

CHouseNumber Number(const char* text)
{
    CHouseNumber number;
    number.Set(text);
    return number;
}

TEST(HouseNumberTest, TextsParseIntoTheirTrailingNumber)
{
    struct Case {
        const char* text;
        int16_t position;
        uint32_t value;
        bool odd;
    };
    const Case cases[] = {
        {"", -1, 0, false},   {"B", -1, 0, false},      {"7", 0, 7, true},       {"12B", 0, 12, false},
        {"A5", 1, 5, true},   {"12-14", 3, 14, false},  {"N 0042", 2, 42, false},
        // Only the first 12 characters count.
        {"ABCDEFGHIJKL99", -1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CHouseNumber number = Number(c.text);
        EXPECT_EQ(number.position, c.position);
        EXPECT_EQ(number.value, c.value);
        EXPECT_EQ((number.flags & kHouseNumberOdd) != 0, c.odd);
    }
    EXPECT_EQ(Number(nullptr).position, -1);
}

TEST(HouseNumberTest, NumbersOrderByPrefixThenValue)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"a12", "A13", -1}, {"B12", "A12", 1},  {"A12", "a12", 0}, {"B", "1", -1},
        {"B", "C", 0},      {"100", "99", 1},   {"12B", "12", 0},  {"B12", "A13", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        const int result = CompareHouseNumbers(Number(c.a), Number(c.b));
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
        const int reverse = CompareHouseNumbers(Number(c.b), Number(c.a));
        EXPECT_EQ((reverse > 0) - (reverse < 0), -c.sign);
    }
}

TEST(HouseNumberTest, SidesAcceptNumbersOfTheirParityBetweenTheirEnds)
{
    CHouseRangeSide side;
    side.low = Number("1");
    side.high = Number("99");
    side.flags = kHouseSideValid | kHouseSideOdd;
    EXPECT_FALSE(IsInHouseRange(side, Number("12")));
    EXPECT_TRUE(IsInHouseRange(side, Number("13")));
    EXPECT_FALSE(IsInHouseRange(side, Number("101")));
    EXPECT_FALSE(IsInHouseRange(side, Number("B")));
    side.flags |= kHouseSideMixed;
    EXPECT_TRUE(IsInHouseRange(side, Number("12")));
    side.flags = kHouseSideMixed;
    EXPECT_FALSE(IsInHouseRange(side, Number("13"))) << "not valid";
}

TEST(HouseNumberTest, DistanceToASideCountsOnlyEndsOfTheSameForm)
{
    struct Case {
        const char* low;
        const char* high;
        uint32_t flags;
        const char* number;
        uint32_t distance;
    };
    constexpr uint32_t kOdd = kHouseSideValid | kHouseSideOdd;
    constexpr uint32_t kNone = 0xFFFFFFFFu;
    const Case cases[] = {
        {"11", "49", kOdd, "13", 0},           // inside
        {"11", "49", kOdd, "14", 3},           // wrong parity: the nearer end, 11
        {"11", "49", kOdd, "60", 11},          // past the high end
        {"11", "49", kOdd, "2", 9},            // before the low end
        {"A11", "A49", kOdd, "a60", 11},       // the prefix folds
        {"A11", "A49", kOdd, "B60", kNone},    // another prefix
        {"A11", "49", kOdd, "A4", 7},          // only the low end has the number's form
        {"11", "49", kOdd, "A4", kNone},       // no end has a prefix
        {"11", "49", kOdd, "B", kNone},        // no digits
        {"11", "49", kHouseSideOdd, "13", 2},  // a side not valid holds nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.low) + "-" + c.high + " " + c.number);
        CHouseRangeSide side;
        side.low = Number(c.low);
        side.high = Number(c.high);
        side.flags = c.flags;
        EXPECT_EQ(HouseRangeDistance(side, Number(c.number)), c.distance);
    }
}

// A street's records: per record both sides as {from, to, zip, parity}.
struct SideNumbers {
    const char* from;
    const char* to;
    const char* zip;
    int32_t parity;
};

CSegmentAddress Address(const SideNumbers& first, const SideNumbers& second)
{
    CSegmentAddress address;
    const SideNumbers* sides[2] = {&first, &second};
    for (int i = 0; i < 2; ++i) {
        std::strcpy(address.sides[i].from, sides[i]->from);
        std::strcpy(address.sides[i].to, sides[i]->to);
        std::strcpy(address.sides[i].zip, sides[i]->zip);
        address.sides[i].parity = sides[i]->parity;
    }
    return address;
}

const SideNumbers kNone{"0", "0", "", 3};

class HouseRangeListTest : public ::testing::Test {
protected:
    // Every record can be placed, except those in unplaceable; calls are counted.
    CHouseRangeList::Locator Locator()
    {
        return [this](int32_t record, const CHouseNumber&) {
            ++locateCalls;
            return unplaceable.count(record) == 0;
        };
    }

    CHouseRangeList list;
    std::set<int32_t> unplaceable;
    int locateCalls = 0;
};

TEST_F(HouseRangeListTest, SidesNumberedZeroAreLeftOutAndEndsAreOrdered)
{
    ASSERT_TRUE(list.AddRecord(4, Address(kNone, kNone)));
    EXPECT_TRUE(list.Sides().empty());
    EXPECT_FALSE(list.MatchQuery(Number("5"), Locator()));
    EXPECT_TRUE(list.Candidates().empty());
    EXPECT_EQ(list.ChooseCandidate(nullptr), -1);

    ASSERT_TRUE(list.AddRecord(5, Address({"120", "100", "A", 0}, {"0", "7", "A", 1})));
    ASSERT_EQ(list.Sides().size(), 2u);
    const CHouseRangeSide& first = list.Sides()[0];
    EXPECT_STREQ(first.low.text, "100");
    EXPECT_STREQ(first.high.text, "120");
    EXPECT_EQ(first.flags, kHouseSideValid | kHouseSideFirst);
    EXPECT_EQ(first.record, 5);
    const CHouseRangeSide& second = list.Sides()[1];
    EXPECT_STREQ(second.low.text, "0");   // one end "0" still numbers the side
    EXPECT_EQ(second.flags, kHouseSideValid | kHouseSideOdd);

    // Zip texts are cut to 12 characters.
    list.Clear();
    ASSERT_TRUE(list.AddRecord(1, Address({"1", "9", "ABCDEFGHIJKLMNOP", 2}, kNone)));
    EXPECT_STREQ(list.Sides()[0].zip, "ABCDEFGHIJKL");
    EXPECT_EQ(list.Sides()[0].flags, kHouseSideValid | kHouseSideFirst | kHouseSideMixed);
}

TEST_F(HouseRangeListTest, ANumberFindsTheSidesOfItsParityAndZipCodes)
{
    // Odd side 1-99 in zip A, even side 2-98 in zip B.
    ASSERT_TRUE(list.AddRecord(1, Address({"1", "99", "A", 1}, {"2", "98", "B", 0})));
    EXPECT_FALSE(list.MatchQuery(Number("12"), Locator()));
    ASSERT_EQ(list.Candidates().size(), 1u);
    EXPECT_EQ(list.Candidates()[0], 1);

    // A second record with the same number in another zip code.
    ASSERT_TRUE(list.AddRecord(2, Address({"10", "20", "C", 0}, kNone)));
    list.MatchQuery(Number(""), Locator());   // a different text: candidates are made again
    EXPECT_TRUE(list.MatchQuery(Number("12"), Locator()));
    EXPECT_EQ(list.ZipCandidates().size(), 2u);
    EXPECT_EQ(list.ChooseCandidate("C"), 2);
    EXPECT_EQ(list.ChooseCandidate("B"), 1);
    EXPECT_EQ(list.ChooseCandidate("Z"), -1);

    // A side the number cannot be placed on is no candidate.
    unplaceable.insert(2);
    list.MatchQuery(Number("14"), Locator());
    EXPECT_EQ(list.Candidates().size(), 1u);
}

TEST_F(HouseRangeListTest, TheInnermostOfNestedRangesWins)
{
    ASSERT_TRUE(list.AddRecord(1, Address({"1", "99", "A", 1}, kNone)));
    ASSERT_TRUE(list.AddRecord(2, Address({"21", "41", "A", 1}, kNone)));
    ASSERT_TRUE(list.AddRecord(3, Address({"25", "61", "A", 1}, kNone)));   // overlaps, not nested
    EXPECT_FALSE(list.MatchQuery(Number("31"), Locator()));
    EXPECT_EQ(list.Candidates().size(), 3u);
    EXPECT_EQ(list.ChooseCandidate("A"), 1);
    EXPECT_EQ(list.ChooseCandidate(nullptr), 1);
}

TEST_F(HouseRangeListTest, TheSameTextKeepsItsCandidates)
{
    ASSERT_TRUE(list.AddRecord(1, Address({"1", "99", "A", 1}, {"2", "98", "B", 0})));
    list.MatchQuery(Number("31"), Locator());
    const int calls = locateCalls;
    EXPECT_EQ(calls, 1);
    list.MatchQuery(Number("31"), Locator());
    EXPECT_EQ(locateCalls, calls);
    EXPECT_EQ(list.Candidates().size(), 1u);
    list.MatchQuery(Number("32"), Locator());
    EXPECT_EQ(locateCalls, calls + 1);
    EXPECT_EQ(list.Candidates()[0], 1);
}

TEST(HouseNumberTextTest, TextsOrderForDisplay)
{
    const CDbCollation collation(kCollationNoCase);
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const std::string longA(60, '9');
    const std::string longB = "1" + std::string(60, '0');
    const Case cases[] = {
        {"12B", "12A", 0},       {"Main 5", "Main 12", -1}, {"100", "99", 1},    {"007", "7", 0},
        {"12", "12-14", -1},     {"B5", "A7", 1},           {"b5", "B5", 0},     {"10A", "9B", 1},
        {"Mainz 1", "Main 9", 1}, {longA.c_str(), longB.c_str(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const int result = CompareHouseNumberTexts(collation, c.a, c.b);
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
}

TEST(HouseNumberTextTest, BoundsSpanEveryNumberedEndOfTheStreet)
{
    const CDbCollation collation(kCollationNoCase);
    char smallest[kDbNameBuffer];
    char largest[kDbNameBuffer];
    CHouseNumberBounds none(collation);
    none.Add(Address(kNone, {"", "0", "", 0}));
    none.Get(smallest, largest);
    EXPECT_STREQ(smallest, "0");
    EXPECT_STREQ(largest, "0");

    CHouseNumberBounds bounds(collation);
    bounds.Add(Address({"120", "100", "A", 0}, {"0", "7", "A", 1}));
    bounds.Add(Address({"9", "121", "A", 1}, kNone));
    bounds.Get(smallest, largest);
    EXPECT_STREQ(smallest, "7");
    EXPECT_STREQ(largest, "121");

    // The largest starts at "0": a text that orders no higher than "0" never replaces it,
    // though it is still the smallest.
    CHouseNumberBounds zeros(collation);
    zeros.Add(Address({"00", "0", "A", 0}, kNone));
    zeros.Get(smallest, largest);
    EXPECT_STREQ(smallest, "00");
    EXPECT_STREQ(largest, "0");
}

}  // namespace
