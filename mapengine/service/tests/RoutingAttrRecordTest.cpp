// The routing kind records filled from their decoders: owned copies of every array, the
// entry-table rule bytes referenced in place, and the extension's part of the multi-link.
#include "CRoutingAttrRecord.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(RoutingKindRecordTest, AWordListKeepsEveryEntryPast255)
{
    std::vector<uint8_t> words(2 * 300);
    for (size_t i = 0; i < words.size(); ++i) {
        words[i] = static_cast<uint8_t>(i);
    }
    CWordListDecoder decoder{};
    decoder.entries = words.data();
    decoder.entryCount = 300;
    CWordListRecord record;
    ASSERT_EQ(record.Fill(decoder), 1);
    ASSERT_EQ(record.count, 300);
    words[599] = 0;
    EXPECT_EQ(record.entries[599], static_cast<uint8_t>(599));

    decoder.entries = nullptr;   // a failed allocation in the decoder: empty
    ASSERT_EQ(record.Fill(decoder), 1);
    EXPECT_EQ(record.count, 0);
    EXPECT_EQ(record.entries, nullptr);
}

TEST(RoutingKindRecordTest, NamedValuesOwnTheirTexts)
{
    uint8_t text[] = {'P', 'a', 'r', 'k'};
    CNamedValue values[] = {{4, text, 7, 1, 2}, {0, nullptr, 8, 3, 4}};
    CNamedValueDecoder decoder{};
    decoder.entries = values;
    decoder.entryCount = 2;
    CNamedValueRecord record;
    ASSERT_EQ(record.Fill(decoder), 1);
    text[0] = 'X';
    ASSERT_EQ(record.count, 2);
    ASSERT_EQ(record.entries[0].textLength, 4);
    EXPECT_EQ(std::memcmp(record.entries[0].text, "Park", 4), 0);
    EXPECT_EQ(record.entries[0].value, 7u);
    EXPECT_EQ(record.entries[1].text, nullptr);
    EXPECT_EQ(record.entries[1].word, 4);
    record.Reset();
    EXPECT_EQ(record.count, 0);
}

TEST(RoutingKindRecordTest, GroupsAndListsAreCopied)
{
    CGroupEntry main[] = {{{1, 2}, 3, 4}};
    CGroupEntry sub[] = {{{5, 6}, 7, 8}, {{9, 10}, 255, 0}};
    CEntryGroup groups[] = {{{0, 0}, 1, main}, {{0xFE, 0x02}, 2, sub}};
    uint8_t nibbles[] = {1, 255, 3};
    CNibbleList lists[] = {{4, 500, 3, nibbles}};
    CGroupDecoder decoder{};
    decoder.groups = groups;
    decoder.groupCount = 1;
    decoder.lists = lists;
    decoder.listCount = 1;
    CGroupRecord record;
    ASSERT_EQ(record.Fill(decoder), 1);
    ASSERT_EQ(record.groupCount, 1);
    EXPECT_EQ(record.groups[0].count, 1);
    EXPECT_EQ(record.groups[1].header[0], 0xFE);
    ASSERT_EQ(record.groups[1].count, 2);
    EXPECT_EQ(record.groups[1].entries[1].high, 255);
    ASSERT_EQ(record.listCount, 1);
    nibbles[1] = 0;
    EXPECT_EQ(record.lists[0].values[1], 255);
    EXPECT_EQ(record.lists[0].value, 500);
}

TEST(RoutingKindRecordTest, EntryTablesReferenceTheirRulesInTheDecoder)
{
    uint8_t wide[2 * CEntryTableDecoder::kWideBytes] = {};
    wide[0] = 0x11;
    wide[1] = 0x22;
    wide[CEntryTableDecoder::kWideBytes] = 0x33;
    CSplitEntry split[1] = {};
    split[0].low = 0x1F;
    split[0].high = 0x5;
    CFlagEntry flags[] = {{1, 2, 3}};
    CEntryTableDecoder decoder{};
    decoder.wideEntries = wide;
    decoder.wideCount = 2;
    decoder.splitEntries = split;
    decoder.splitCount = 1;
    decoder.flagEntries = flags;
    decoder.flagCount = 1;
    CEntryTableRecord record;
    ASSERT_EQ(record.Fill(decoder), 1);
    ASSERT_EQ(record.wideCount, 2);
    EXPECT_EQ(record.wide[0].leading[1], 0x22);
    EXPECT_EQ(record.wide[0].rules, wide + 2);
    EXPECT_EQ(record.wide[1].leading[0], 0x33);
    ASSERT_EQ(record.splitCount, 1);
    EXPECT_EQ(record.split[0].byte, 0xBF);
    EXPECT_EQ(record.split[0].rules, split[0].bytes);
    ASSERT_EQ(record.flagCount, 1);
    flags[0].second = 0;
    EXPECT_EQ(record.flags[0].second, 3);

    // Tables the decoder could not allocate are empty, whatever their counts.
    decoder.wideEntries = nullptr;
    decoder.splitEntries = nullptr;
    decoder.flagEntries = nullptr;
    ASSERT_EQ(record.Fill(decoder), 1);
    EXPECT_EQ(record.wideCount + record.splitCount + record.flagCount, 0);
}

class CountingExtension final : public IRecordExtension {
public:
    int FillMultiLink(CMultiLinkRecord& record) override
    {
        ++multiLinks;
        for (uint16_t i = 0; i < record.subRecordCount; ++i) {
            record.linkEntries[i].bytes[0] = static_cast<uint8_t>(i + 1);
        }
        return succeed;
    }
    int ConvertLinkLength(CLinkLengthRecord& record) override
    {
        record.distance = 12.5;
        return succeed;
    }
    int ParseEntryRules(CEntryTableRecord&) override { return succeed; }
    int FillLineAttributes(CLineAttrRecord&) override { return succeed; }
    int FillLineSegments(CLineSegmentRecord& record) override { return succeed && record.Allocate(3, 8); }
    int succeed = 1;
    int multiLinks = 0;
};

TEST(RoutingKindRecordTest, AMultiLinkCopiesItsInnerPointsAndTakesItsLinkEntriesFromTheExtension)
{
    GeoMapPoint inner[] = {{1, 2}, {3, 4}};
    CMultiLinkRecordDecoder decoder{};
    decoder.subRecordCount = 3;
    decoder.innerPoints = inner;
    decoder.entryCount = 3;
    CMultiLinkRecord record;
    ASSERT_EQ(record.Fill(decoder, nullptr), 1);
    ASSERT_NE(record.innerPoints, nullptr);
    inner[1].x = 0;
    EXPECT_EQ(record.innerPoints[1].x, 3);
    EXPECT_EQ(record.linkEntries, nullptr);   // no extension: no entries, still filled

    CountingExtension extension;
    ASSERT_EQ(record.Fill(decoder, &extension), 1);
    ASSERT_NE(record.linkEntries, nullptr);
    EXPECT_EQ(record.linkEntries[2].bytes[0], 3);

    extension.succeed = 0;
    EXPECT_EQ(record.Fill(decoder, &extension), 0);
    EXPECT_EQ(record.linkEntries, nullptr);
    EXPECT_EQ(record.innerPoints, nullptr);

    // A chain holding fewer entries than sub-records gives no inner points to read past.
    decoder.entryCount = 1;
    ASSERT_EQ(record.Fill(decoder, nullptr), 1);
    EXPECT_EQ(record.innerPoints, nullptr);
    EXPECT_EQ(record.subRecordCount, 3);
}

TEST(RoutingKindRecordTest, TheLinkHeadKeepsTheShortValueAsTwoBytes)
{
    CLinkRecordDecoder decoder{};
    decoder.ends.linkId = 42;
    decoder.classCode = 5;
    decoder.firstNode = 100;
    decoder.secondNode = 200;
    decoder.shortValue = 0xBEEF;
    decoder.longValue = 0x01020304u;
    CLinkLengthRecord record;
    record.Fill(decoder);
    EXPECT_EQ(record.ends.linkId, 42u);
    EXPECT_EQ(record.classCode, 5);
    EXPECT_EQ(record.secondNode, 200);
    EXPECT_EQ(record.shortValue[0], 0xEF);
    EXPECT_EQ(record.shortValue[1], 0xBE);
    EXPECT_EQ(record.distance, -1.0);
}

}  // namespace
