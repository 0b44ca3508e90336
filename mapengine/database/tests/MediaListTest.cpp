// Media lists of both file kinds: entries and their texts, the item chosen per category,
// opened items read and moved within their data, and damaged or truncated files refused.
#include "CMediaList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CMediaFileWriter.h"
#include "ConfigTestFixture.h"

using cvnMapTesting::CMediaFileWriter;
using cvnMapTesting::MediaBlock;
using cvnMapTesting::MediaList;

namespace {

class MediaLists : public cvnConfigTesting::ConfigTest {
protected:
    void TearDown() override
    {
        EngSetMediaCategory(0);
        ConfigTest::TearDown();
    }
    CImageFile Open(const std::string& bytes)
    {
        const std::string path = WriteDevice("SDMMC/media/m" + std::to_string(next_++) + ".mmf", bytes);
        CImageFile file;
        EXPECT_EQ(CImageFile::Open(file, path.c_str()), 1);
        return file;
    }
    static std::string ReadAll(CMediaItem& item)
    {
        std::string data;
        char chunk[3];
        while (uint32_t n = item.Read(chunk, sizeof chunk)) {
            data.append(chunk, n);
        }
        return data;
    }
    int next_ = 0;
};

std::vector<MediaList> TwoLists()
{
    return {{7, {{"ONE ", "first", "1"}}},
            {0x12345678, {{" ab", "picture", "picture bytes"}, {"\tx\r\n", "", "sound"}, {"wxyz", "t", ""}}}};
}

TEST_F(MediaLists, FlatListsGiveTheirEntriesWithTrimmedNames)
{
    std::vector<uint32_t> offsets;
    const CImageFile file = Open(CMediaFileWriter::BuildSimple(TwoLists(), &offsets));
    EXPECT_EQ(file.kind, kMediaKindSimple);
    const std::unique_ptr<CMediaList> list = CreateMediaList(file, offsets[1]);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetListValue(), 0x12345678u);
    ASSERT_EQ(list->GetCount(), 3u);
    const char* names[] = {"ab", "x", "wxyz"};
    const char* texts[] = {"picture", "", "t"};
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(list->GetName(i), names[i]);
        EXPECT_STREQ(list->GetText(i), texts[i]);
        EXPECT_EQ(list->GetCategory(i), 255u);
    }
    EXPECT_EQ(list->GetName(3), nullptr);
    EXPECT_EQ(list->GetText(3), nullptr);
    EXPECT_EQ(list->GetCategory(3), 255u);
    EXPECT_EQ(list->OpenItem(3), nullptr);

    std::unique_ptr<CMediaItem> item = list->OpenItem(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Name(), "ab");
    EXPECT_EQ(item->Category(), 255u);
    EXPECT_EQ(item->Size(), 13u);
    EXPECT_EQ(ReadAll(*item), "picture bytes");
    EXPECT_EQ(item->Position(), 13u);
    std::unique_ptr<CMediaItem> empty = list->OpenItem(2);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(ReadAll(*empty), "");

    const std::unique_ptr<CMediaList> first = CreateMediaList(file, offsets[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetName(0), "ONE");
    EXPECT_EQ(first->GetListValue(), 7u);
}

// The read position stays inside the item's data whichever way it is moved.
TEST_F(MediaLists, AnItemsPositionStaysInsideItsData)
{
    std::vector<uint32_t> offsets;
    const CImageFile file = Open(CMediaFileWriter::BuildSimple(TwoLists(), &offsets));
    const std::unique_ptr<CMediaList> list = CreateMediaList(file, offsets[1]);
    ASSERT_NE(list, nullptr);
    std::unique_ptr<CMediaItem> item = list->OpenItem(1);   // "sound", followed by other data
    ASSERT_NE(item, nullptr);
    struct Case {
        int origin;
        int64_t value;
        uint32_t position;
        const char* rest;
    };
    const Case cases[] = {{0, 2, 2, "und"}, {2, -1, 4, "d"}, {1, -10, 0, "sound"},
                          {0, 99, 5, ""},   {2, 3, 5, ""},   {1, 0, 5, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.origin << " " << c.value);
        // Each read runs to the end, where the next case starts.
        EXPECT_EQ(item->Seek(c.origin, c.value), c.position);
        EXPECT_EQ(ReadAll(*item), c.rest);
    }
}

std::vector<MediaBlock> Blocks()
{
    MediaBlock block;
    block.listValue = 99;
    block.groups = {
        {"LANG", 7, {{255, "any", "A"}, {3, "three", "333"}, {7, "seven", "7"}}},
        {"dflt", 7, {{7, "only seven", "S"}, {1, "one", "1"}}},
        {"none", 9, {{1, "one", "1"}, {2, "two", "2"}}},
        {"last", 0, {{255, "first any", "F"}, {255, "second any", "G"}}},
    };
    MediaBlock other;
    other.listValue = 5;
    other.groups = {{"oth", 0, {{0, "zero", "Z"}}}};
    return {other, block};
}

TEST_F(MediaLists, GroupedListsChooseTheItemOfTheCurrentCategory)
{
    const CImageFile file = Open(CMediaFileWriter::BuildGrouped(Blocks()));
    EXPECT_EQ(file.kind, kMediaKindGrouped);
    struct Case {
        uint8_t category;
        std::vector<std::string> names;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        // "none" matches neither its category, 255 nor its default 9: not listed.
        {3, {"LANG", "dflt", "last"}, {"three", "only seven", "second any"}},
        {5, {"LANG", "dflt", "last"}, {"any", "only seven", "second any"}},
        {1, {"LANG", "dflt", "none", "last"}, {"any", "one", "one", "second any"}},
        {7, {"LANG", "dflt", "last"}, {"seven", "only seven", "second any"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.category});
        EngSetMediaCategory(c.category);
        const std::unique_ptr<CMediaList> list = CreateMediaList(file, 1);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetListValue(), 99u);
        std::vector<std::string> names;
        std::vector<std::string> texts;
        for (uint32_t i = 0; i < list->GetCount(); ++i) {
            names.push_back(list->GetName(i));
            texts.push_back(list->GetText(i));
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(list->GetName(list->GetCount()), nullptr);
        EXPECT_EQ(list->GetCategory(list->GetCount()), 255u);
    }
    EngSetMediaCategory(3);
    const std::unique_ptr<CMediaList> list = CreateMediaList(file, 1);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCategory(0), 3u);
    std::unique_ptr<CMediaItem> item = list->OpenItem(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Name(), "LANG");
    EXPECT_EQ(item->Text(), "three");
    EXPECT_EQ(item->Category(), 3u);
    EXPECT_EQ(ReadAll(*item), "333");
    EXPECT_EQ(CreateMediaList(file, 2), nullptr);   // only two blocks
    const std::unique_ptr<CMediaList> other = CreateMediaList(file, 0);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->GetCount(), 1u);   // no item of category 3 or 255: the default's
    EXPECT_STREQ(other->GetText(0), "zero");
}

TEST_F(MediaLists, OnlyKindsOneAnd512Open)
{
    for (uint32_t kind : {0u, 2u, 511u, 513u}) {
        SCOPED_TRACE(kind);
        std::string bytes = CMediaFileWriter::BuildGrouped(Blocks());
        CMediaFileWriter::Put32(bytes, 0, kind);
        const std::string path = WriteDevice("SDMMC/media/k" + std::to_string(kind), bytes);
        CImageFile file;
        EXPECT_EQ(CImageFile::Open(file, path.c_str()), 0);
        EXPECT_EQ(CreateMediaList(file, 1), nullptr);
    }
    CImageFile missing;
    EXPECT_EQ(CImageFile::Open(missing, "\\SDMMC\\media\\missing"), 0);
    const std::string tiny = WriteDevice("SDMMC/media/tiny", std::string("\x01\x00", 2));
    EXPECT_EQ(CImageFile::Open(missing, tiny.c_str()), 0);
}

// Every cut of a valid file loses at least the last data, so no cut loads.
TEST_F(MediaLists, TruncatedFilesNeverLoad)
{
    std::vector<uint32_t> offsets;
    const std::string simple = CMediaFileWriter::BuildSimple(TwoLists(), &offsets);
    const std::string grouped = CMediaFileWriter::BuildGrouped(Blocks());
    EngSetMediaCategory(3);
    for (size_t cut = 4; cut < grouped.size(); ++cut) {
        SCOPED_TRACE(cut);
        if (cut < simple.size()) {
            EXPECT_EQ(CreateMediaList(Open(simple.substr(0, cut)), offsets[1]), nullptr);
        }
        EXPECT_EQ(CreateMediaList(Open(grouped.substr(0, cut)), 1), nullptr);
    }
}

TEST_F(MediaLists, CountsAndOffsetsBeyondTheFileAreRefused)
{
    std::vector<uint32_t> offsets;
    const std::string simple = CMediaFileWriter::BuildSimple(TwoLists(), &offsets);
    const uint32_t list = offsets[1];
    const uint32_t firstEntry = list + 8;
    struct Case {
        const char* name;
        size_t at;
        uint32_t value;
        bool grouped;
        uint32_t part;
    };
    const Case cases[] = {
        {"entry count", list, 0xFFFF0000u, false, list},         // count 0xFFFF in the high half
        {"data offset", firstEntry + 4, 0x7FFFFFF0u, false, list},
        {"data size", firstEntry, 0x10000u, false, list},
        {"list past the end", 0, 1, false, 0xFFFFFu},
        {"block count", 8, 0xFFFFFFFFu, true, 5},
        {"table offset", 4, 0xFFFFFFF0u, true, 1},
        {"block offset", 12 + 8 + 4, 0x00FFFFFFu, true, 1},
    };
    const std::string grouped = CMediaFileWriter::BuildGrouped(Blocks());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = c.grouped ? grouped : simple;
        CMediaFileWriter::Put32(bytes, c.at, c.value);
        if (std::string(c.name) == "list past the end") {
            bytes = simple;
        }
        EXPECT_EQ(CreateMediaList(Open(bytes), c.part), nullptr);
    }
}

}   // namespace
