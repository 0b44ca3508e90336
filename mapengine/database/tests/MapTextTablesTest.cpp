// A lent map's text tables: the entries' strings released by the share rules, readers made once
// per item, the cell-index view, and the tables going with the map's context.
#include "CMapContext.h"
#include "CMapTextTables.h"
#include "EngMemory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TextEntry, ClearDropsOnlyItsOwnSharesAndFreesTheBuffer)
{
    CRefStr kept("Main St");
    CTextEntry entry;
    ASSERT_EQ(entry.first.AssignShared(kept), 1);
    ASSERT_EQ(kept.ShareCount(), 2);
    entry.second = "Elm Rd";
    ASSERT_NE(entry.second.LockBuffer(), nullptr);
    ASSERT_EQ(entry.second.ShareCount(), CRefStr::kNeverShared);
    entry.buffer = static_cast<char*>(EngAlloc(64));
    ASSERT_NE(entry.buffer, nullptr);
    entry.used = 10;
    entry.room = 64;

    CTextEntry::Clear(&entry);
    // The shared string lives on in its other holder; the locked one is gone (ASan: no leak).
    EXPECT_EQ(kept.ShareCount(), 1);
    EXPECT_STREQ(kept.c_str(), "Main St");
    EXPECT_TRUE(entry.first.IsEmpty());
    EXPECT_TRUE(entry.second.IsEmpty());
    EXPECT_EQ(entry.buffer, nullptr);
    EXPECT_EQ(entry.used, 0u);
    EXPECT_EQ(entry.room, 0u);
    CTextEntry::Clear(&entry);   // a cleared entry clears again
    CTextEntry::Clear(nullptr);
}

TEST(TextReader, KeepsItsValuesAndItsDestructorReleasesEveryEntry)
{
    const int source = 7;
    CRefStr shared("Oak Ave");
    CTextReader* reader = CTextReader::Create(&source, 11, 22);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->Value(), 11u);
    EXPECT_EQ(reader->Value2(), 22u);
    EXPECT_EQ(reader->Table().Source(), &source);
    // Enough entries to move the array several times: the shares move with them.
    for (int i = 0; i < 40; ++i) {
        CTextEntry* entry = reader->Table().Append();
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(entry->first.AssignShared(shared), 1);
        entry->buffer = static_cast<char*>(EngAlloc(8));
        entry->used = static_cast<uint32_t>(i);
    }
    ASSERT_EQ(reader->Table().GetCount(), 40u);
    EXPECT_EQ(reader->Table().GetAt(39)->used, 39u);
    EXPECT_EQ(reader->Table().GetAt(40), nullptr);
    EXPECT_EQ(shared.ShareCount(), 41);
    delete reader;
    EXPECT_EQ(shared.ShareCount(), 1);
    EXPECT_STREQ(shared.c_str(), "Oak Ave");
}

TEST(MapTextTables, TheCellIndexCountsListsAndFindsValuesOfTheListedRecords)
{
    CMapTextTables tables;
    const uint16_t first[] = {4, 9};
    const uint16_t second[] = {300};
    const int recordA = 1;
    const int recordB = 2;
    ASSERT_TRUE(tables.Add(5, 0, &recordA, first, 2));
    ASSERT_TRUE(tables.Add(8, 3, &recordB, second, 1));
    ASSERT_TRUE(tables.Add(12, 1, nullptr, nullptr, 6));   // no value list: counts as empty

    const CCellIndex index(&tables);
    EXPECT_EQ(index.GetCount(), 3);
    ASSERT_NE(index.GetAt(1), nullptr);
    EXPECT_EQ(index.GetAt(1)->item, 8);
    EXPECT_EQ(index.GetAt(1)->subEntry, 3);
    EXPECT_EQ(index.GetAt(3), nullptr);
    for (uint16_t value : {4, 9, 300})
        EXPECT_EQ(index.Contains(value), 1) << value;
    for (uint16_t value : {0, 5, 301})
        EXPECT_EQ(index.Contains(value), 0) << value;

    // The count is 16 bits: the list stops short of wrapping it.
    CMapTextTables full;
    for (uint32_t i = 0; i < 0xFFFFu; ++i)
        ASSERT_TRUE(full.Add(static_cast<uint16_t>(i), 0, nullptr, nullptr, 0)) << i;
    EXPECT_FALSE(full.Add(1, 0, nullptr, nullptr, 0));
    EXPECT_EQ(CCellIndex(&full).GetCount(), 0xFFFF);
    EXPECT_EQ(CCellIndex(&full).GetAt(0xFFFE)->item, 0xFFFE);

    const CCellIndex none(nullptr);
    EXPECT_EQ(none.GetCount(), 0);
    EXPECT_EQ(none.GetAt(0), nullptr);
    EXPECT_EQ(none.Contains(4), 0);
}

TEST(MapTextTables, AnItemsReaderIsMadeOnceOverItsRecord)
{
    CMapTextTables tables;
    const int record = 3;
    ASSERT_TRUE(tables.Add(5, 2, &record, nullptr, 0));
    CTextReader* reader = tables.GetById(5);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(tables.GetById(5), reader);
    EXPECT_EQ(reader->Table().Source(), &record);
    EXPECT_EQ(reader->Value(), 5u);
    EXPECT_EQ(reader->Value2(), 2u);
    EXPECT_EQ(tables.GetById(6), nullptr);
    // The tables delete the reader (ASan: no leak).
}

TEST(MapTextTables, TheListHangsOnTheLentMapAndGoesWithItsContext)
{
    EXPECT_EQ(CMapTextTables::Of(nullptr), nullptr);
    auto* node = new CMapListNode();
    EXPECT_EQ(CMapTextTables::Of(node), nullptr);   // no context yet

    CMapListNode::Init(node, new CMapContext, nullptr, true);
    CMapTextTables* tables = CMapTextTables::Of(node);
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(CMapTextTables::Of(node), tables);
    const int record = 1;
    ASSERT_TRUE(tables->Add(1, 0, &record, nullptr, 0));
    ASSERT_NE(tables->GetById(1), nullptr);

    // A new context: what was listed belonged to the old one.
    CMapListNode::Attach(node, new CMapContext, true);
    EXPECT_EQ(node->TextTables(), nullptr);
    CMapTextTables* renewed = CMapTextTables::Of(node);
    ASSERT_NE(renewed, nullptr);
    EXPECT_EQ(renewed->GetCount(), 0);
    delete node;   // deletes the renewed list (ASan: no leak)
}

// A map's item table: per item its sub-entries, each with whether its cursor holds a record
// and the record it gives (none: no record).
class FixtureItems final : public IMapTextItemSource {
public:
    struct Sub {
        bool positioned;
        const CMapTextRecord* record;
    };
    std::vector<std::vector<Sub>> items;
    std::vector<const void*> descriptions;
    mutable int scans = 0;

    uint16_t ItemCount() const override { return static_cast<uint16_t>(items.size()); }
    uint16_t SubEntryCount(uint16_t item) const override { return static_cast<uint16_t>(items.at(item).size()); }
    bool GetSubEntry(uint16_t item, uint16_t sub, CMapTextRecord* out) const override
    {
        const CMapTextRecord* record = items.at(item).at(sub).record;
        if (record == nullptr)
            return false;
        *out = *record;
        return true;
    }
    bool IsPositioned(uint16_t item, uint16_t sub) const override
    {
        ++scans;
        return items.at(item).at(sub).positioned;
    }
    const void* Description(uint32_t index) const override
    {
        return index < descriptions.size() ? descriptions[index] : nullptr;
    }
};

TEST(MapTextTables, TheMapsItemTableGivesEachItemItsFirstSubEntryWhoseCursorHoldsARecord)
{
    const int recordA = 1, recordB = 2, recordC = 3, recordD = 4;
    const int descriptionA = 10, descriptionC = 30;
    const uint16_t valuesA[] = {7, 70};
    const uint16_t valuesC[] = {300};
    const CMapTextRecord a{&recordA, valuesA, 2, 0};
    const CMapTextRecord b{&recordB, nullptr, 4, 5};   // its description lies beyond the table
    const CMapTextRecord c{&recordC, valuesC, 1, 1};
    const CMapTextRecord d{&recordD, nullptr, 0, 0};
    FixtureItems items;
    items.descriptions = {&descriptionA, &descriptionC};
    items.items = {
        {{false, &d}, {true, &a}, {true, &d}},   // item 0: the first positioned sub-entry, 1
        {{false, &d}},                           // item 1: no cursor holds a record, left out
        {{true, &b}},                            // item 2
        {},                                      // item 3: no sub-entries
        {{true, nullptr}, {true, &c}},           // item 4: a sub-entry without record is passed
    };
    CMapTextTables tables(&items);
    ASSERT_EQ(tables.GetCount(), 3);
    const struct {
        uint16_t item, subEntry;
        const void* record;
    } listed[] = {{0, 1, &recordA}, {2, 0, &recordB}, {4, 1, &recordC}};
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(tables.GetAt(i), nullptr);
        EXPECT_EQ(tables.GetAt(i)->item, listed[i].item);
        EXPECT_EQ(tables.GetAt(i)->subEntry, listed[i].subEntry);
        EXPECT_EQ(tables.GetRecord(i), listed[i].record);
    }
    EXPECT_EQ(tables.GetRecord(3), nullptr);
    EXPECT_EQ(CCellIndex(&tables).Contains(70), 1);
    EXPECT_EQ(CCellIndex(&tables).Contains(300), 1);
    EXPECT_EQ(CCellIndex(&tables).Contains(4), 0) << "a record without value list holds none";

    // Readers are made once, over the record's description, with the item and sub-entry.
    CTextReader* first = tables.GetById(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tables.GetByIndex(0), first);
    EXPECT_EQ(tables.GetById(0), first);
    EXPECT_EQ(first->Table().Source(), &descriptionA);
    EXPECT_EQ(first->Value(), 0u);
    EXPECT_EQ(first->Value2(), 1u);
    CTextReader* byIndex = tables.GetByIndex(2);
    ASSERT_NE(byIndex, nullptr);
    EXPECT_EQ(tables.GetById(4), byIndex);
    EXPECT_EQ(byIndex->Table().Source(), &descriptionC);
    CTextReader* beyond = tables.GetById(2);
    ASSERT_NE(beyond, nullptr) << "a reader without description";
    EXPECT_EQ(beyond->Table().Source(), nullptr);
    EXPECT_EQ(tables.GetByIndex(3), nullptr);
    EXPECT_EQ(tables.GetById(1), nullptr) << "not listed";
    EXPECT_EQ(tables.GetById(5), nullptr) << "at the item limit";

    const FixtureItems empty;
    EXPECT_EQ(CMapTextTables(&empty).GetCount(), 0);
    EXPECT_EQ(CMapTextTables(nullptr).GetCount(), 0);
    EXPECT_EQ(CMapTextTables(nullptr).GetById(0), nullptr);
}

// With the maker installed a lent map gets a new index each time it takes a context, and
// loses it with the context.
TEST(MapTextTables, ALentMapMakesItsIndexWhenItTakesAContext)
{
    CMapTextTables::InstallMaker();
    auto* node = new CMapListNode();
    CMapListNode::Init(node, new CMapContext, nullptr, true);
    auto* made = dynamic_cast<CMapTextTables*>(node->TextTables());
    ASSERT_NE(made, nullptr) << "made at initialisation";
    const int record = 1;
    ASSERT_TRUE(made->Add(1, 0, &record, nullptr, 0));
    CMapListNode::Attach(node, new CMapContext, true);
    auto* renewed = dynamic_cast<CMapTextTables*>(node->TextTables());
    ASSERT_NE(renewed, nullptr) << "a new index for the new context";
    EXPECT_EQ(renewed->GetCount(), 0);
    node->ReleaseContext();
    EXPECT_EQ(node->TextTables(), nullptr);
    CMapListNode::Attach(node, nullptr, true);
    EXPECT_EQ(node->TextTables(), nullptr) << "no context, no index";
    CMapTextTables::UninstallMaker();
    EXPECT_EQ(CMapListNode::GetTextTablesMaker(), nullptr);
    CMapListNode::Attach(node, new CMapContext, true);
    EXPECT_EQ(node->TextTables(), nullptr);
    delete node;
}

}  // namespace
