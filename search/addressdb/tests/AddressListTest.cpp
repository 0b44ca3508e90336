// The list window over a cursor of sorted keys, and the streets of a place from a written
// place index table: ranges by place and text, the name-part filter, groups of one name, runs
// of records and the house numbers of a group.
#include "AddressSearcherFixture.h"
#include "CAddressListWindow.h"
#include "CKeyRangeSearch.h"
#include "CSortOrderFileWriter.h"
#include "DbSortOrders.h"
#include "EngFileStream.h"
#include "EngResultCodes.h"

#include <string>
#include <vector>

using namespace cvnSearcherTesting;

namespace {

// Sorted keys; the key position's record is the entry index (from 1).
class FakeKeyCursor final : public CDbCursor {
public:
    explicit FakeKeyCursor(std::vector<std::string> keys) : keys(std::move(keys)) {}
    bool IsValid() const override { return valid; }
    bool GotoKey(const CDbKeyPosition& position, int32_t) override { return At(position.record); }
    bool FindString(const char* text, int* match, int32_t) override
    {
        for (uint32_t i = 0; i < keys.size(); ++i) {
            if (keys[i] >= text) {
                *match = keys[i] == text ? 1 : 2;
                return At(i + 1);
            }
        }
        return false;
    }
    bool First(int32_t) override { return At(1); }
    bool Last(int32_t) override { return At(static_cast<uint32_t>(keys.size())); }
    bool Next() override { return At(m_position.record + 1); }
    bool Prev() override { return At(m_position.record - 1); }

    bool At(uint32_t index)
    {
        if (index < 1 || index > keys.size()) {
            return false;
        }
        m_position = {index, 0};
        return true;
    }

    std::vector<std::string> keys;
    bool valid = true;
};

class KeyWindow final : public CAddressListWindow {
public:
    explicit KeyWindow(FakeKeyCursor& cursor) : CAddressListWindow(&cursor), m_keys(cursor) {}
    std::string Loaded() const { return m_entry; }
    std::vector<uint32_t> loads;
    bool failLoads = false;

protected:
    bool CheckMatchEnd() override
    {
        const std::string text = m_text;
        for (uint32_t i = m_firstMatch; i <= m_end; ++i) {
            if (m_keys.keys[i - 1].compare(0, text.size(), text) == 0) {
                m_lastMatch = i;
            }
        }
        return m_lastMatch != kNoIndex;
    }
    uint32_t KeyToIndex(const CDbKeyPosition& key) override { return key.record; }
    bool SelectEntry(uint32_t index, int) override { return m_keys.At(index); }
    uint32_t LoadEntry(uint32_t index, int, int, char*) override
    {
        loads.push_back(index);
        if (failLoads || !SelectEntry(index, 0)) {
            return kEngFailed;
        }
        std::snprintf(m_entry, sizeof m_entry, "%s", m_keys.keys[index - 1].c_str());
        return 0;
    }

private:
    FakeKeyCursor& m_keys;
};

TEST(AddressListWindowTest, MovesStayWithinTheMatchingEntries)
{
    FakeKeyCursor cursor({"ALDER", "ASH", "ASPEN", "BIRCH", "CEDAR"});
    KeyWindow window(cursor);
    uint32_t count = 0;
    ASSERT_EQ(window.Start("AS", &count), kEngDone);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(window.EndIndex(), 5u);
    uint32_t index = 0;
    ASSERT_EQ(window.Move(CAddressListWindow::kMoveNext, &index, 1), kEngDone);
    EXPECT_EQ(index, 2u) << "the first move gives the first match itself";
    EXPECT_EQ(window.Loaded(), "ASH");
    ASSERT_EQ(window.Move(CAddressListWindow::kMoveNext, &index, 1), kEngDone);
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(window.Move(CAddressListWindow::kMoveNext, &index, 1), kEngEndOfSequence);
    EXPECT_EQ(window.CurrentIndex(), 4u) << "one past the last match";
    EXPECT_EQ(window.Move(CAddressListWindow::kMoveCurrent, &index, 1), kEngNoMatch);
    ASSERT_EQ(window.Move(CAddressListWindow::kMoveFirst, &index, 1), kEngDone);
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(window.Move(CAddressListWindow::kMovePrevious, &index, 1), kEngNoMatch);
    EXPECT_EQ(window.CurrentIndex(), 1u) << "one below the first match";
    ASSERT_EQ(window.Move(CAddressListWindow::kMoveLast, &index, 1), kEngDone);
    EXPECT_EQ(index, 3u);
    ASSERT_EQ(window.Move(CAddressListWindow::kMoveCurrent, &index, 1), kEngDone);
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(window.Move(7, &index, 1), kEngNotAllowed);
    window.failLoads = true;
    EXPECT_EQ(window.Move(CAddressListWindow::kMoveFirst, &index, 1), kEngEndOfSequence) << "a failed load";

    ASSERT_EQ(window.Start(nullptr, &count), kEngDone);
    EXPECT_EQ(count, 5u) << "no text matches every entry";
    EXPECT_EQ(window.Start("D", &count), kEngNoMatch);
    EXPECT_EQ(window.Start("AZ", &count), kEngNoMatch) << "found a key after it, but none begins with it";
    cursor.valid = false;
    for (int kind = 0; kind <= 7; ++kind) {
        EXPECT_EQ(window.Move(kind, &index, 1), kEngInvalidArgument) << kind;
    }
    EXPECT_EQ(window.Start("A", &count), kEngInvalidArgument);
}

// Streets Ash (1-2), Birch (3), Elm Ave (4), Elm St (5, 6) and Oak (7). Place 1 (Avon) holds
// the entries of Ash, Elm Ave and both runs of Elm St; place 2 (Bree) those of Birch and Oak;
// place 3 none.
class NameIteratorTest : public SearcherTest {
protected:
    void SetUp() override
    {
        SearcherTest::SetUp();
        withPlaces_ = true;
        places_.extended = false;
        const uint32_t avon = places_.names.Add("AVON");
        const uint32_t bree = places_.names.Add("BREE");
        const uint32_t cork = places_.names.Add("CORK");
        ashName_ = places_.names.Add("ASH");
        const uint32_t elmAve = places_.names.Add("ELM\x09" "AVE");
        const uint32_t elmSt = places_.names.Add("ELM\x09ST");
        const uint32_t birch = places_.names.Add("BIRCH");
        const uint32_t oak = places_.names.Add("OAK");
        places_.zips = {{1, avon, 0, 0}, {2, bree, 0, 0}, {3, cork, 0, 0}};
        places_.places = {{1, 1, 4, 0, 0}, {2, 5, 2, 0, 0}, {3, 0xFFFFFFFFu, 0, 0, 0}, {0xFFFFFFFFu, 7, 6, 0, 0}};
        constexpr uint32_t kOwn = 0x80000000u;
        constexpr uint32_t kTwo = 1u << 24;
        places_.index = {{kOwn | kTwo | 1, ashName_}, {kOwn | 4, elmAve}, {kOwn | 5, elmSt}, {kOwn | 6, elmSt},
                         {kOwn | 3, birch},           {kOwn | 7, oak},
                         {kOwn | kTwo | 1, ashName_}, {kOwn | 3, birch},  {kOwn | 4, elmAve}, {kOwn | 5, elmSt},
                         {kOwn | 6, elmSt},           {kOwn | 7, oak}};
        const uint32_t a = Zip(100, "AVON");
        Open({{"ASH", a},
              {"ASH", a},
              {"BIRCH", a},
              {"ELM\x09" "AVE", a},
              {"ELM\x09ST", a, PackedRange(1, 8, kBothOdd)},
              {"ELM\x09ST", a, PackedRange(11, 8, kBothOdd)},
              {"OAK", a}});
        names_ = searcher_->GetNameIterator();
        ASSERT_NE(names_, nullptr);
    }

    static CStreetNameParts Parts(const char* base, const char* type = "")
    {
        CStreetNameParts parts;
        std::strcpy(parts.base, base);
        std::strcpy(parts.type, type);
        return parts;
    }

    CAddressNameIterator* names_ = nullptr;
    uint32_t ashName_ = 0;
};

TEST_F(NameIteratorTest, RangesComeFromThePlaceAndItsText)
{
    EXPECT_TRUE(names_->IsValid());
    struct Case {
        uint32_t flags;
        const char* text;
        uint32_t code;
        uint32_t first;
        uint32_t count;
    };
    const Case cases[] = {
        {1, "", kEngDone, 1, 4},
        {1, "EL", kEngDone, 2, 3},
        {1, "ELM\x09S", kEngDone, 3, 2},
        {1, "ZZ", kEngFailed, CAddressNameIterator::kNoEntry, 0},
        {2, nullptr, kEngDone, 5, 2},
        {CAddressNameIterator::kZipOrder | 2, nullptr, kEngDone, 5, 2},   // no zip index: the rows stay
        {0x40000000u | 2, "O", kEngDone, 6, 1},
        {3, "", 2, CAddressNameIterator::kNoEntry, 0},   // a place whose range starts at -1
        {0x1FFFFFFFu, "", kEngFailed, CAddressNameIterator::kNoEntry, 0},   // row -1
        {9, "", kEngFailed, CAddressNameIterator::kNoEntry, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << " " << (c.text != nullptr ? c.text : "(null)"));
        const uint32_t code = names_->SelectRange(c.flags, c.text);
        EXPECT_EQ(code, c.code);
        if (code != kEngFailed) {
            EXPECT_EQ(names_->FirstEntry(), c.first);
            EXPECT_EQ(names_->GetCount(), c.count);
        }
    }
}

TEST_F(NameIteratorTest, StartFiltersTheEntriesByTheSearchedParts)
{
    int32_t record = -1;
    uint32_t count = 0;
    ASSERT_EQ(names_->Start(1, Parts("ELM", "ST"), 0, 0), kEngDone);
    ASSERT_EQ(names_->Next(1, &record, &count), kEngDone);
    EXPECT_EQ(record, RecordOf("ELM\x09ST")) << "Elm Ave does not fit the type";
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(names_->Next(1, &record, &count), kEngEndOfSequence) << "the second run is of the same name";

    ASSERT_EQ(names_->Start(1, Parts("ELM"), 0, 0), kEngDone);
    std::vector<int32_t> records;
    while (names_->Next(1, &record, &count) == kEngDone) {
        records.push_back(record);
    }
    EXPECT_EQ(records, (std::vector<int32_t>{RecordOf("ELM\x09" "AVE"), RecordOf("ELM\x09ST")}));

    EXPECT_EQ(names_->Start(1, Parts("ELM", "RD"), 0, 0), 2u) << "entries, none of the type";
    EXPECT_EQ(names_->Start(1, Parts("ZZ"), 0, 0), kEngFailed);
    EXPECT_EQ(names_->Start(3, Parts(""), 0, 0), 2u);
    // A scan limit of one gives up at the first name that does not fit.
    EXPECT_EQ(names_->Start(1, Parts("ELM", "ST"), 0, 1), 2u);
}

TEST_F(NameIteratorTest, GroupsJoinTheEntriesOfOneName)
{
    ASSERT_EQ(names_->SelectRange(1, nullptr), kEngDone);
    std::vector<std::pair<uint32_t, uint32_t>> groups;
    std::vector<std::string> texts;
    CNameEntryGroup group;
    char text[kDbNameBuffer] = {};
    while (names_->NextGroup(1, &group, text, 0) == kEngDone) {
        groups.emplace_back(group.first, group.count);
        texts.push_back(text);
    }
    EXPECT_EQ(groups, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 1}, {2, 1}, {3, 2}}));
    EXPECT_EQ(texts, (std::vector<std::string>{"ASH", "ELM\x09" "AVE", "ELM\x09ST"}));

    CRecordRun runs[2];
    uint32_t count = 0;
    EXPECT_EQ(names_->GetEntryRuns({3, 2}, runs, 2, &count), 0);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(runs[1], (CRecordRun{RecordOf("ELM\x09ST", 1), 1}));
    EXPECT_EQ(names_->GetEntryRuns({3, 2}, runs, 1, &count), 1) << "more entries than room";
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(names_->GetEntryRuns({40, 1}, runs, 2, &count), -1);
    EXPECT_EQ(names_->SumEntryCounts({1, 2}), 3u);
    EXPECT_EQ(names_->SumEntryCounts({40, 1}), 0u);
    ASSERT_EQ(names_->ReadEntryText(1, text), kEngDone);
    EXPECT_STREQ(text, "ASH");
    EXPECT_EQ(names_->ReadEntryText(40, text), kEngFailed);
}

TEST_F(NameIteratorTest, ItemNamesComeFromTheCodeTable)
{
    char out[kCodeTextRoom];
    EXPECT_EQ(names_->ReadEntryItemName(1, out), kEngInvalidArgument) << "no code table";

    FakeCodeTable table;
    CDbTextTableHandle handle;
    handle.table = &table;
    map_.codeTable = &handle;
    CAddressSearcher* searcher = nullptr;
    CAddressSearcher::Create(&searcher, map_);
    ASSERT_NE(searcher, nullptr);
    char key[9];
    std::snprintf(key, sizeof key, "%08X", ashName_);
    table.keys[key] = 5;
    table.texts[5] = std::string(500, 'n');
    CAddressNameIterator* names = searcher->GetNameIterator();
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(names->ReadEntryItemName(1, out), kEngDone);
    EXPECT_EQ(std::strlen(out), kCodeTextRoom - 1) << "cut to leave the terminator";
    EXPECT_EQ(names->ReadEntryItemName(2, out), kEngEndOfSequence) << "an item without a name";
    EXPECT_EQ(names->ReadEntryItemName(40, out), kEngFailed);
    CAddressSearcher::Destroy(&searcher);
}

TEST_F(NameIteratorTest, HouseNumbersOfAGroupReadItsRunsOnce)
{
    const CNameEntryGroup elmSt{3, 2};
    char low[kDbNameBuffer] = {};
    char high[kDbNameBuffer] = {};
    ASSERT_EQ(names_->GetNumberBounds(elmSt, low, high), kEngDone);
    EXPECT_STREQ(low, "1");
    EXPECT_STREQ(high, "19");
    EXPECT_EQ(names_->HasNumber(elmSt, "13"), 2);
    EXPECT_EQ(names_->HasNumber(elmSt, "99"), 0);
    CHousePosition position;
    int32_t record = -1;
    CHouseLookupResult result;
    ASSERT_EQ(names_->FindHouseNumber(elmSt, "13", &position, &record, &result), kEngDone);
    EXPECT_EQ(record, RecordOf("ELM\x09ST", 1));
    EXPECT_STREQ(result.low, "11");
    EXPECT_EQ(names_->RunReads(), 1u) << "the same group reads its runs once";
    CHouseLocation out[2];
    uint32_t count = 0;
    EXPECT_EQ(names_->ListNumberRanges(elmSt, 2, out, &count), kEngDone);
    EXPECT_EQ(count, 1u) << "one name and place";
    EXPECT_EQ(names_->GetNumberBounds({40, 1}, low, high), kEngFailed);
    EXPECT_EQ(names_->HasNumber({40, 1}, "13"), 0);
}

// Streets in UTF-8 under a sort order of code page 65001, where the two bytes of É make one
// character: EAU (1), ÉCOLE (2), ÉGLISE (3), ÉTANG (4), all in place 1 (Avon). Their zip/city
// records, under the same order, are those of Avon, Evry, Épinal and Évian in turn.
class Utf8NameIteratorTest : public SearcherTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SearcherTest::SetUp());
        Utf8SortOrder order;
        order.flags = 0x8000 | 0x4000;
        order.codes = {0x0000, 'A', 'C', 'E', 'G', 'I', 'L', 'N', 'O', 'P', 'R', 'S', 'T', 'U', 'V', 'Y', 0x00C9};
        order.primary = {0, 10, 30, 40, 50, 60, 70, 80, 90, 92, 94, 100, 110, 120, 130, 140, 45};
        WriteHost("SDMMC/maps/iterator-utf8.srt", order.Pack());
        EngSetFileHooks(&table_);
        const uint16_t collation = LoadSortOrder("\\SDMMC\\maps\\iterator-utf8.srt");
        EngSetFileHooks(nullptr);
        ASSERT_NE(collation, kDbNoCollation);
        ASSERT_TRUE(CDbCollation(collation).IsUtf8());
        group_.sortOrder = collation;
        withPlaces_ = true;
        places_.extended = false;
        const uint32_t avon = places_.names.Add("AVON");
        const char* const streets[] = {"EAU", "\xC3\x89" "COLE", "\xC3\x89" "GLISE", "\xC3\x89" "TANG"};
        places_.zips = {{1, avon, 0, 0}};
        places_.places = {{1, 1, 4, 0, 0}, {0xFFFFFFFFu, 5, 4, 0, 0}};
        constexpr uint32_t kOwn = 0x80000000u;
        std::vector<StreetRow> rows;
        const uint32_t zips[] = {Zip(100, "AVON"), Zip(200, "EVRY"), Zip(300, "\xC3\x89PINAL"),
                                 Zip(400, "\xC3\x89VIAN")};
        for (uint32_t twice = 0; twice < 2; ++twice) {
            for (uint32_t i = 0; i < 4; ++i) {
                const uint32_t name = places_.names.Add(streets[i]);
                places_.index.push_back({kOwn | (i + 1), name});
                if (twice == 0) {
                    rows.push_back({streets[i], zips[i]});
                }
            }
        }
        Open(rows);
        zip_.SetCollationIndex(collation);
        ASSERT_TRUE(searcher_->Table()->GetZipCollation().IsUtf8());
        names_ = searcher_->GetNameIterator();
        ASSERT_NE(names_, nullptr);
        ASSERT_TRUE(searcher_->Table()->GetKeyCollation(-1).IsUtf8());
    }

    CAddressNameIterator* names_ = nullptr;
};

TEST_F(Utf8NameIteratorTest, PrefixesCountCharactersNotBytes)
{
    struct Case {
        const char* text;
        uint32_t first;
        uint32_t count;
    };
    const Case cases[] = {
        {"\xC3\x89", 2, 3}, {"\xC3\x89G", 3, 1}, {"\xC3\x89T", 4, 1}, {"E", 1, 1}, {"EAU", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(names_->SelectRange(1, c.text), kEngDone);
        EXPECT_EQ(names_->FirstEntry(), c.first);
        EXPECT_EQ(names_->GetCount(), c.count);
    }
}

// The city prefixes of the range cursor: type 4 over the streets by their linked city, type 5
// over the zip/city records themselves.
TEST_F(Utf8NameIteratorTest, CityPrefixesCountCharactersNotBytes)
{
    struct Case {
        const char* text;
        int32_t first;
        int32_t last;
    };
    const Case cases[] = {
        {"\xC3\x89", 3, 4}, {"\xC3\x89V", 4, 4}, {"\xC3\x89P", 3, 3}, {"E", 2, 2}, {"AV", 1, 1},
    };
    for (const int type : {4, 5}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << type << " " << c.text);
            CKeyRangeCursor range(*searcher_->Table());
            ASSERT_TRUE(range.SetRange(1, 4, type, c.text));
            EXPECT_EQ(range.First(), c.first);
            EXPECT_EQ(range.Last(), c.last);
        }
    }
}

}  // namespace
