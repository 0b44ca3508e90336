#include "cvnManeuver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::u16string Repeat(char16_t c, size_t n) { return std::u16string(n, c); }

TEST(ManeuverRecords, AssignTakesTheLargerCapacityAndCutsToTheTarget)
{
    const std::u16string long119 = Repeat(u'x', 119);
    cvnManeuver wide(120);
    wide.SetText(long119.c_str());
    wide.kind = cvnManeuver::kLoopBack;
    wide.distance = 42;
    cvnManeuver narrow(80);
    narrow.Assign(wide);
    EXPECT_EQ(narrow.Capacity(), 120);
    EXPECT_EQ(std::u16string(narrow.Text()), long119);
    EXPECT_EQ(narrow.kind, cvnManeuver::kLoopBack);
    EXPECT_EQ(narrow.distance, 42u);

    cvnManeuver small(80);
    small.SetText(Repeat(u'y', 200).c_str());   // cut at construction capacity
    EXPECT_EQ(std::u16string(small.Text()).size(), 79u);
    cvnManeuver big(120);
    big.Assign(small);
    EXPECT_EQ(big.Capacity(), 120);
    EXPECT_EQ(std::u16string(big.Text()), Repeat(u'y', 79));

    cvnManeuverList wideList(120);
    wideList.SetText(0, long119.c_str());
    wideList.first = {2, 10, 0};
    wideList.matchingState = 3;
    cvnManeuverList narrowList(80);
    narrowList.Assign(wideList);
    EXPECT_EQ(narrowList.Capacity(), 120);
    EXPECT_EQ(std::u16string(narrowList.Text(0)), long119);
    EXPECT_EQ(narrowList.first.high, 10);
    EXPECT_EQ(narrowList.matchingState, 3);
    cvnManeuverList bigList(120);
    bigList.Assign(cvnManeuverList(80));
    EXPECT_EQ(bigList.Capacity(), 120);
    EXPECT_EQ(bigList.first.parity, 3);
}

TEST(ManeuverRecords, ConstructionDefaults)
{
    const cvnManeuver m(80);
    EXPECT_EQ(m.kind, 9);
    EXPECT_EQ(m.found, 0);
    EXPECT_EQ(m.distance, 0xFFFFFFFFu);
    EXPECT_FALSE(m.segment.IsFilled());
    EXPECT_EQ(m.Text()[0], u'\0');
    cvnCSerialBuffer out;
    EXPECT_EQ(m.Serialize(out), 0);
    EXPECT_EQ(out.GetLength(), 0u);
}

TEST(ManeuverRecords, ListByteFormHoldsTheFiveTexts)
{
    cvnManeuverList list(80);
    list.SetText(0, u"A");
    list.SetText(4, u"BC");
    cvnCSerialBuffer out;
    ASSERT_EQ(list.Serialize(out), 0);
    std::vector<uint8_t> expected;
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            expected.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto unit = [&](char16_t c) {
        expected.push_back(static_cast<uint8_t>(c));
        expected.push_back(static_cast<uint8_t>(c >> 8));
    };
    word(1);
    unit(u'A');
    word(0);
    word(0);
    word(0);
    word(2);
    unit(u'B');
    unit(u'C');
    ASSERT_EQ(out.GetLength(), expected.size());
    EXPECT_EQ(std::memcmp(out.GetData(), expected.data(), expected.size()), 0);

    cvnCSerialBuffer in;
    in.Attach(expected.data(), static_cast<uint32_t>(expected.size()), 0);
    cvnManeuverList back(80);
    back.SetText(2, u"old");
    ASSERT_EQ(back.DeSerialize(in), 0);
    EXPECT_EQ(std::u16string(back.Text(0)), u"A");
    EXPECT_EQ(std::u16string(back.Text(2)), u"");
    EXPECT_EQ(std::u16string(back.Text(4)), u"BC");
}

// A record read from short texts must still take an Assign of full-length texts: every buffer
// keeps at least the record's capacity (under ASan a smaller one shows as an overflow).
TEST(ManeuverRecords, ReadTextsKeepRoomForTheCapacity)
{
    cvnManeuverList source(80);
    source.SetText(0, u"A");
    cvnCSerialBuffer bytes;
    ASSERT_EQ(source.Serialize(bytes), 0);
    cvnCSerialBuffer in;
    in.Attach(bytes.GetData(), bytes.GetLength(), 0);
    cvnManeuverList read(80);
    ASSERT_EQ(read.DeSerialize(in), 0);
    cvnManeuverList full(80);
    const std::u16string long79 = Repeat(u'z', 79);
    for (int i = 0; i < cvnManeuverList::kTexts; ++i)
        full.SetText(i, long79.c_str());
    read.Assign(full);
    for (int i = 0; i < cvnManeuverList::kTexts; ++i)
        EXPECT_EQ(std::u16string(read.Text(i)), long79);
    EXPECT_EQ(read.Capacity(), 80);
}

// A length past the bytes left (or a missing length word) leaves that text and the rest empty.
TEST(ManeuverRecords, ShortReadLeavesEmptyTexts)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> words;   // lengths and packed characters
        const char16_t* first;
    };
    const std::vector<Case> cases = {
        {"huge count", {0xFFFFFFFFu}, u""},
        {"count past the end", {1, 'A', 5}, u"A"},
        {"missing words", {1, 'A'}, u"A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> raw;
        for (size_t i = 0; i < c.words.size(); ++i) {
            // A character follows a length of 1: two bytes, not four.
            const bool isChar = i > 0 && c.words[i - 1] == 1 && c.words[i] == 'A';
            for (int b = 0; b < (isChar ? 2 : 4); ++b)
                raw.push_back(static_cast<uint8_t>(c.words[i] >> (8 * b)));
        }
        cvnCSerialBuffer in;
        in.Attach(raw.data(), static_cast<uint32_t>(raw.size()), 0);
        cvnManeuverList list(80);
        for (int i = 0; i < cvnManeuverList::kTexts; ++i)
            list.SetText(i, u"old");
        EXPECT_EQ(list.DeSerialize(in), -1);
        EXPECT_EQ(std::u16string(list.Text(0)), c.first);
        for (int i = 1; i < cvnManeuverList::kTexts; ++i)
            EXPECT_EQ(std::u16string(list.Text(i)), u"");
    }
}

}  // namespace
