// Search cursors over layer tables the writer makes: several cursors on one reader keep their
// own positions, failed moves keep them, record ids resolve through search sources, the
// feature references of a source expand only when there is one, a POI table's fields are
// listed; key ranges are bounded by text against a scan, and range cursors narrow by type.
#include "CCountingEnginePool.h"
#include "CDbSearchCursor.h"
#include "CKeyRangeSearch.h"
#include "CLayerTableWriter.h"
#include "CNameGroupTable.h"
#include "CPoiTableWriter.h"
#include "CSearchCursorAttrTable.h"
#include "CSortOrderFileWriter.h"
#include "CStringPool.h"
#include "DbSortOrders.h"
#include "DbTestFixture.h"
#include "EngAllocators.h"
#include "EngFileStream.h"
#include "EngHooks.h"
#include "EngMemory.h"
#include "MainLayRecord.h"
#include "rdmEngDbCalls.h"
#include "PooledDbTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace cvnAddressTesting;

namespace {

using Pool = cvnMapTesting::CCountingEnginePool;

constexpr uint16_t kGroupColumn = 42;

// Apple (feature 11), Birch (no feature), Cedar, Elm, Oak over a layer table of their own.
class SearchCursorTest : public cvnAddressTesting::PooledDbTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PooledDbTest::SetUp());
        group_.SetSingleLayer(3, kGroupColumn, 0, "Roads");
        LayerTableContents contents;
        const std::vector<std::string> names = Names();
        for (size_t i = 0; i < names.size(); ++i) {
            const int32_t feature = i == 1 ? 0 : static_cast<int32_t>(i == 0 ? 11 : 10 * (i + 1));
            ids_.push_back(contents.names.Add(names[i]));
            contents.rows.push_back(
                LayerRow{ids_.back(), feature, static_cast<uint16_t>(feature != 0 ? 1 : 0), static_cast<uint8_t>(i + 1), {}});
        }
        const std::string path = WriteDatabase(CLayerTableWriter::Build(contents), "db");
        ASSERT_EQ(EngDbCalls().OpenTask(&task_, nullptr), 0);
        ASSERT_EQ(EngDbCalls().Open(path.c_str(), "s", task_), 0);
        handle_.task = task_;
        reader_ = std::make_unique<MainLayRecord>(&handle_, 0);
        reader_->Init(0, kLayerFile, kLayerRecordType, kNameIdField, kGroupField, kFeatureField, kSubValueField,
                      kMemberFile, kMemberRecordType, kLayerNameType, kLayerNameFile, nullptr);
        reader_->SetNameGroup(&group_);
        ASSERT_EQ(reader_->RecordCount(), names.size());
    }
    virtual std::vector<std::string> Names() const { return {"Apple", "Birch", "Cedar", "Elm", "Oak"}; }
    void TearDown() override
    {
        reader_.reset();
        PooledDbTest::TearDown();
    }

    std::string NameAt(CDbSearchCursor& cursor)
    {
        CSearchSource source;
        char text[101] = {};
        if (!cursor.ReadPositionRecord(cursor.CurrentKey().record, &source) ||
            !cursor.ReadFieldText(source.nameId, text, sizeof text, 1)) {
            return "?";
        }
        return text;
    }

    CNameGroupTable group_;
    CLayerHandleParts handle_;
    std::unique_ptr<MainLayRecord> reader_;
    std::vector<uint32_t> ids_;
};

TEST_F(SearchCursorTest, EachCursorStepsFromItsOwnPositionOnASharedReader)
{
    CDbSearchCursor a;
    CDbSearchCursor b;
    a.Attach(reader_.get());
    b.Attach(reader_.get());
    ASSERT_TRUE(a.IsValid());
    EXPECT_EQ(a.CurrentKey(), (CDbKeyPosition{0, 0})) << "unpositioned after attaching";
    EXPECT_FALSE(a.IsPositioned());

    int match = 0;
    ASSERT_TRUE(a.FindString("Bir", &match, -1));
    EXPECT_EQ(NameAt(a), "Birch");
    EXPECT_TRUE(a.IsPositioned());
    EXPECT_FALSE(b.IsPositioned()) << "another cursor's move";
    ASSERT_TRUE(b.FindString("Oak", &match, -1));
    EXPECT_EQ(match, 1);
    EXPECT_FALSE(reader_->IsCursorActive()) << "every move releases the reader";

    ASSERT_TRUE(a.Next());
    EXPECT_EQ(NameAt(a), "Cedar") << "a steps from its own key, not from b's";
    ASSERT_TRUE(b.Prev());
    EXPECT_EQ(NameAt(b), "Elm");
    ASSERT_TRUE(a.Prev());
    EXPECT_EQ(NameAt(a), "Birch");

    const CDbKeyPosition elm = b.CurrentKey();
    ASSERT_TRUE(a.GotoKey(elm, -1));
    EXPECT_EQ(NameAt(a), "Elm");
    EXPECT_EQ(a.KeyIndex(), -1);
}

TEST_F(SearchCursorTest, FailedMovesKeepTheKeyAndReleaseTheReader)
{
    CDbSearchCursor cursor;
    cursor.Attach(reader_.get());
    ASSERT_TRUE(cursor.Last(-1));
    const CDbKeyPosition last = cursor.CurrentKey();
    EXPECT_EQ(NameAt(cursor), "Oak");
    EXPECT_FALSE(cursor.Next()) << "no key after the last";
    EXPECT_EQ(cursor.CurrentKey(), last);
    EXPECT_FALSE(reader_->IsCursorActive());
    EXPECT_TRUE(cursor.IsPositioned()) << "still on the last key";

    ASSERT_TRUE(cursor.First(-1));
    const CDbKeyPosition first = cursor.CurrentKey();
    EXPECT_FALSE(cursor.Prev());
    EXPECT_EQ(cursor.CurrentKey(), first);
    EXPECT_FALSE(reader_->IsCursorActive());
    EXPECT_TRUE(cursor.Next()) << "and it steps on from where it stayed";
    EXPECT_EQ(NameAt(cursor), "Birch");

    CDbSearchCursor detached;
    int match = 0;
    EXPECT_FALSE(detached.IsValid());
    EXPECT_FALSE(detached.First(-1));
    EXPECT_FALSE(detached.FindString("A", &match, -1));
    EXPECT_FALSE(detached.Next());
    EXPECT_EQ(detached.GetRecordCount(), 0u);
    EXPECT_FALSE(detached.IsPositioned());
    cursor.Attach(reader_.get());
    EXPECT_FALSE(cursor.IsPositioned()) << "attaching again resets it";
}

TEST_F(SearchCursorTest, RecordIdsResolveToTheNameIdsOfTheirSources)
{
    CDbSearchCursor cursor;
    cursor.Attach(reader_.get());
    ASSERT_EQ(cursor.GetRecordCount(), 5u);
    struct Case {
        uint32_t id;
        bool ok;
        uint32_t resolved;
    };
    const Case cases[] = {
        {kLayerRecordIdTag | 5u, true, ids_[4]},
        {kLayerRecordIdTag | 1u, true, ids_[0]},
        {ids_[2], true, ids_[2]},                  // not a record id: unchanged
        {0xF9000002u, true, 0xF9000002u},
        {kLayerRecordIdTag | 6u, false, 0},        // past the record count
        {kLayerRecordIdTag | 0x00FFFFFFu, false, 0},
    };
    for (const Case& c : cases) {
        uint32_t out = 0;
        EXPECT_EQ(cursor.ResolveRecordId(c.id, &out), c.ok) << std::hex << c.id;
        if (c.ok) {
            EXPECT_EQ(out, c.resolved) << std::hex << c.id;
        }
    }
    char text[8] = {};
    EXPECT_TRUE(cursor.ReadFieldText(kLayerRecordIdTag | 3u, text, 4, 1));
    EXPECT_STREQ(text, "Ced") << "cut to the room";
}

TEST_F(SearchCursorTest, SearchSourcesExpandTheirReferencesOnlyWhenTheyHaveOne)
{
    CDbSearchCursor cursor;
    cursor.Attach(reader_.get());
    CSearchSource source;
    ASSERT_TRUE(cursor.ReadPositionRecord(1, &source));
    EXPECT_EQ(source.nameId, ids_[0]);
    EXPECT_EQ(source.record, 1u);
    EXPECT_EQ(source.groupCode, 1u);
    EXPECT_FALSE(source.HasReaderTable());
    EXPECT_EQ(source.GetNameGroupTable(), &group_);
    ASSERT_EQ(source.referenceCount, 1u);
    EXPECT_EQ(source.GetFeatureRef(0).value, 11);
    EXPECT_EQ(source.loaded, 1);
    EXPECT_EQ(source.GetFeatureRef(1).value, CSearchSource::EmptyRef().value) << "past the count";

    ASSERT_TRUE(cursor.ReadPositionRecord(2, &source));
    EXPECT_EQ(source.nameId, ids_[1]);
    EXPECT_EQ(source.loaded, 0) << "cleared by the read";
    const CDbRowItem& none = source.GetFeatureRef(0);
    EXPECT_EQ(&none, &CSearchSource::EmptyRef()) << "no feature: the shared empty entry";
    EXPECT_EQ(none.mapIndex, 0xFFFF);
    EXPECT_EQ(none.value, -1);

    EXPECT_FALSE(cursor.ReadPositionRecord(6, &source));
    EXPECT_EQ(source.valid, 0);
    EXPECT_EQ(source.nameId, 0xFFFFFFFFu);
    EXPECT_EQ(&source.GetFeatureRef(0), &CSearchSource::EmptyRef());
    EXPECT_FALSE(cursor.RecordToFeature(7, &source));
}

} // namespace

namespace {

// Without their place index table or place-group database, the two place cursors refuse
// every move and give the empty values, and a failed move keeps the key.
TEST_F(SearchCursorTest, PlaceCursorsWithoutTheirSourceGiveEmptyValues)
{
    CDbSearchCursor cursor;
    cursor.Attach(reader_.get());
    EXPECT_EQ(cursor.PlaceCursor(), nullptr) << "the reader has no place index table";
    CDbPlaceTableCursor places(reader_.get());
    CDbZipCursor zips(nullptr);
    CDbCursor* const both[] = {&places, &zips};
    for (CDbCursor* c : both) {
        int match = 0;
        EXPECT_FALSE(c->IsValid());
        EXPECT_FALSE(c->First(-1));
        EXPECT_FALSE(c->Last(-1));
        EXPECT_FALSE(c->Next());
        EXPECT_FALSE(c->Prev());
        EXPECT_FALSE(c->FindString("A", &match, -1));
        EXPECT_FALSE(c->GotoKey(CDbKeyPosition{3, 4}, -1));
        EXPECT_EQ(c->CurrentKey(), (CDbKeyPosition{0, 0}));
        EXPECT_EQ(c->KeyIndex(), -1);
        EXPECT_TRUE(c->IsReady());
    }
    uint32_t v1 = 7;
    EXPECT_FALSE(places.ReadPlaceValues(&v1, nullptr, 0, 0));
    EXPECT_EQ(v1, 7u) << "written only on success";
    EXPECT_FALSE(places.HasNames());
    EXPECT_FALSE(places.UseNameCursor());
    EXPECT_FALSE(places.IsZipMode());
    EXPECT_FALSE(places.UsesPureZipIndex());
    EXPECT_FALSE(places.HasCoordinates());

    char text[8] = "xxxxxxx";
    int isCity = 0;
    uint32_t zipRow = 0;
    int alternate = 0;
    EXPECT_FALSE(zips.GetPlaceName(text, sizeof text, &isCity, &zipRow, &alternate, CDbKeyPosition{}));
    EXPECT_STREQ(text, "") << "an empty text";
    EXPECT_EQ(zips.FindStateNumber("Ohio"), 0xFFFF);
    EXPECT_EQ(zips.GetStateCount(), 0u);
    const CPlaceGroupStateList::Entry entry = zips.GetStateEntry(0);
    EXPECT_TRUE(entry.name.empty());
    EXPECT_EQ(entry.number, 0xFFFF);
    EXPECT_FALSE(zips.UseZipCursor());
    EXPECT_FALSE(zips.HasZipIndex());
}

} // namespace

namespace {

// A POI table: FOOD (rows 1-2, display name "Food and drink", sub-fields BAR with one value
// entry and CAFE with three, in type order) and FUEL (row 3, no sub-fields).
class SearchCursorFieldsTest : public SearchCursorTest {
protected:
    void SetUp() override
    {
        SearchCursorTest::SetUp();
        PoiTableContents poi;
        const uint32_t cafe = CPoiTableWriter::RowNameId(poi.texts.Add("Cafe"));
        const uint32_t deli = CPoiTableWriter::RowNameId(poi.texts.Add("Deli"));
        const uint32_t pump = CPoiTableWriter::RowNameId(poi.texts.Add("Pump"));
        const uint32_t display = poi.texts.Add("Food and drink");
        poi.rows = {PoiRow{cafe, 31, 4, 1, 1}, PoiRow{deli, 32, 5, 1, 0}, PoiRow{pump, 33, 6, 2, 0}};
        PoiField food{.name = "FOOD", .type = 7, .displayNameId = display, .firstRow = 1, .lastRow = 2};
        food.subFields = {PoiSubField{.type = 9, .name = "CAFE", .values = {{"CAFE", 0}, {"HOURS", 1}, {"PHONE", 1}}},
                          PoiSubField{.type = 4, .name = "BAR", .values = {{"BAR", 0}}}};
        PoiField fuel{.name = "FUEL", .type = 3, .firstRow = 3, .lastRow = 3};
        poi.fields = {food, fuel};
        const std::string path = WriteDatabase(CPoiTableWriter::Build(poi), "poi");
        ASSERT_EQ(EngDbCalls().OpenTask(&poiTask_, nullptr), 0);
        ASSERT_EQ(EngDbCalls().Open(path.c_str(), "s", poiTask_), 0);
        poiHandle_.task = poiTask_;
        pool_ = std::make_unique<CStringPool>();
        poiHandle_.table.pool = pool_.get();
        poiReader_ = std::make_unique<MainLayRecord>(&poiHandle_, 1);
        const int32_t files[kDbTableParts] = {0, 1, 2, 3, 4};
        const int32_t types[kDbTableParts] = {10000, 10001, 10002, 10003, 10004};
        const int32_t sets[kDbTableSets] = {20000, 20001, 20002};
        ASSERT_EQ(poiReader_->InitTable(0, files, types, sets), 1);
        poiReader_->SetNameGroup(&poiGroup_);
        cursor_.Attach(poiReader_.get());
        ASSERT_TRUE(cursor_.HasTable());
    }
    void TearDown() override
    {
        cursor_.Attach(nullptr);
        poiReader_.reset();
        if (poiTask_ != nullptr) {
            EngDbCalls().Close(poiTask_);
            EngDbCalls().CloseTask(poiTask_);
        }
        pool_.reset();
        SearchCursorTest::TearDown();
    }

    std::string Name(uint32_t field, int32_t sub, size_t size = 32, bool display = false)
    {
        std::string buffer(size + 4, '\x7F');
        if (display) {
            cursor_.GetFieldNameText(buffer.data(), size, field, sub);
        } else {
            cursor_.GetFieldName(buffer.data(), size, field, sub);
        }
        return buffer.c_str();
    }

    std::unique_ptr<CStringPool> pool_;
    CNameGroupTable poiGroup_;
    CLayerHandleParts poiHandle_;
    EngDbTask poiTask_ = nullptr;
    std::unique_ptr<MainLayRecord> poiReader_;
    CDbSearchCursor cursor_;
};

TEST_F(SearchCursorFieldsTest, FieldsAndSubFieldsWithinTheDescriptionAndEmptyValuesOutside)
{
    ASSERT_EQ(cursor_.GetFieldCount(), 2u);
    EXPECT_EQ(cursor_.GetRecordCount(), 3u);
    struct Case {
        uint32_t number;
        int32_t index;
    };
    for (const Case& c : {Case{0, -1}, Case{1, 0}, Case{2, 1}, Case{3, -1}, Case{0xFFFFFFFFu, -1}}) {
        EXPECT_EQ(cursor_.FieldNumberToIndex(c.number), c.index) << c.number;
    }
    EXPECT_EQ(cursor_.SubFieldNumberToIndex(1, 2), 1);
    EXPECT_EQ(cursor_.SubFieldNumberToIndex(1, 3), -1);
    EXPECT_EQ(cursor_.SubFieldNumberToIndex(1, 0), -1);
    EXPECT_EQ(cursor_.SubFieldNumberToIndex(2, 1), -1) << "FUEL has no sub-fields";
    EXPECT_EQ(cursor_.SubFieldNumberToIndex(3, 1), -1);

    EXPECT_EQ(cursor_.GetFieldType(0), 7u);
    EXPECT_EQ(cursor_.GetFieldType(1), 3u);
    EXPECT_EQ(cursor_.GetFieldType(2), 255u);
    EXPECT_EQ(cursor_.GetSubFieldCount(0), 2u);
    EXPECT_EQ(cursor_.GetSubFieldCount(1), 0u);
    EXPECT_EQ(cursor_.GetSubFieldCount(5), 0u);
    EXPECT_EQ(cursor_.GetSubFieldType(0, 0), 4u);
    EXPECT_EQ(cursor_.GetSubFieldType(0, 1), 9u);
    EXPECT_EQ(cursor_.GetSubFieldType(0, 2), 255u);
    EXPECT_EQ(cursor_.GetSubFieldType(2, 0), 255u);
    EXPECT_EQ(cursor_.GetFieldFirstRecord(0), 1u);
    EXPECT_EQ(cursor_.GetFieldLastRecord(0), 2u);
    EXPECT_EQ(cursor_.GetFieldFirstRecord(1), 3u);
    EXPECT_EQ(cursor_.GetFieldLastRecord(2), 0u);

    EXPECT_EQ(Name(0, -1), "FOOD");
    EXPECT_EQ(Name(0, -1, 3), "FO") << "cut to size - 1";
    EXPECT_EQ(Name(0, -1, 1), "") << "size 1: an empty text";
    EXPECT_EQ(Name(0, 1), "CAFE") << "the sub-field's value text";
    EXPECT_EQ(Name(0, 2), "") << "beyond the sub-fields";
    EXPECT_EQ(Name(4, -1), "");
    EXPECT_EQ(Name(0, -1, 32, true), "Food and drink");
    EXPECT_EQ(Name(1, -1, 32, true), "FUEL") << "no display name: its own";
    EXPECT_EQ(Name(0, 0, 32, true), "BAR");
    EXPECT_STREQ(cursor_.GetSubFieldValue(0, -1), "FOOD");
    EXPECT_STREQ(cursor_.GetSubFieldValue(0, 0), "BAR");
    EXPECT_EQ(cursor_.GetSubFieldValue(0, 2), nullptr);

    EXPECT_EQ(cursor_.GetFieldValueType(0, -1), 0xFFFF) << "no diversity table";
    EXPECT_EQ(cursor_.GetTableState(), 0);
    poiGroup_.noNames = 1;
    EXPECT_EQ(cursor_.GetTableState(), 1);
}

TEST_F(SearchCursorFieldsTest, ATableCursorFindsRowsByName)
{
    EXPECT_TRUE(cursor_.IsValid()) << "valid before any field was asked for";
    // Each field of a POI table is a key of its own; FUEL sorts before FOOD by type.
    int match = 0;
    ASSERT_TRUE(cursor_.FindString("Deli", &match, 1));
    EXPECT_EQ(match, 1);
    EXPECT_EQ(cursor_.KeyIndex(), 1);
    CSearchSource source;
    ASSERT_TRUE(cursor_.ReadPositionRecord(cursor_.CurrentKey().record, &source));
    EXPECT_TRUE(source.HasReaderTable());
    char text[16] = {};
    ASSERT_TRUE(cursor_.ReadFieldText(source.nameId, text, sizeof text, 0));
    EXPECT_STREQ(text, "Deli");
    EXPECT_FALSE(poiReader_->IsCursorActive());
    ASSERT_TRUE(cursor_.Prev()) << "within its own key";
    ASSERT_TRUE(cursor_.ReadPositionRecord(cursor_.CurrentKey().record, &source));
    ASSERT_TRUE(cursor_.ReadFieldText(source.nameId, text, sizeof text, 0));
    EXPECT_STREQ(text, "Cafe");
}

TEST_F(SearchCursorFieldsTest, SubFieldValuesSkipTheFirstEntry)
{
    std::vector<CSubFieldValue> values{CSubFieldValue{}};
    ASSERT_TRUE(cursor_.CollectSubFieldValues(0, 1, values));
    ASSERT_EQ(values.size(), 2u);
    EXPECT_STREQ(values[0].value, "HOURS");
    EXPECT_EQ(values[0].entry, 0u);
    EXPECT_STREQ(values[1].value, "PHONE");
    EXPECT_EQ(values[1].entry, 1u);
    EXPECT_FALSE(cursor_.CollectSubFieldValues(0, 0, values)) << "one value entry";
    EXPECT_TRUE(values.empty());
    values.emplace_back();
    EXPECT_FALSE(cursor_.CollectSubFieldValues(3, 0, values));
    EXPECT_TRUE(values.empty());
}

TEST_F(SearchCursorFieldsTest, AReaderInTableModeNamesTheTablesFields)
{
    ASSERT_EQ(poiReader_->GetReaderFieldCount(), 2u);
    EXPECT_STREQ(poiReader_->GetReaderFieldName(0), "FOOD");
    EXPECT_STREQ(poiReader_->GetReaderFieldName(1), "FUEL");
    EXPECT_EQ(poiReader_->GetReaderFieldName(2), nullptr);
    EXPECT_EQ(poiReader_->ReadIdField(), 0u) << "no id field in table mode";
    const uint32_t display = CDbTable::GetRecordType(poiReader_->Table(), 0)->displayNameId;
    char text[32] = {};
    ASSERT_TRUE(poiReader_->ReadTableName(poiReader_->Table(), display, text, sizeof text));
    EXPECT_STREQ(text, "Food and drink");
    char cut[5] = {};
    ASSERT_TRUE(poiReader_->ReadTableName(poiReader_->Table(), display, cut, sizeof cut));
    EXPECT_STREQ(cut, "Food");
}

TEST_F(SearchCursorFieldsTest, AReaderWithoutATableHasNoFields)
{
    CDbSearchCursor direct;
    direct.Attach(reader_.get());
    EXPECT_FALSE(direct.HasTable());
    EXPECT_EQ(direct.GetFieldCount(), 0u);
    EXPECT_EQ(direct.GetFieldType(0), 255u);
    EXPECT_EQ(direct.GetSubFieldType(0, 0), 255u);
    EXPECT_EQ(direct.GetFieldValueType(0, -1), 0xFFFF);
    EXPECT_EQ(direct.FieldNumberToIndex(1), -1);
    EXPECT_EQ(direct.GetTableState(), 3);
    char text[4] = "abc";
    direct.GetFieldName(text, sizeof text, 0, -1);
    EXPECT_STREQ(text, "");
    std::vector<CSubFieldValue> values;
    EXPECT_FALSE(direct.CollectSubFieldValues(0, 0, values));
}

// A map view's layer reference reads the POI table's fields through the cursor.
TEST_F(SearchCursorFieldsTest, ALayerReferenceReadsTheFieldsOfATableCursor)
{
    struct OneTable final : ILayerAttrTables {
        uint32_t TableCount() override { return 2; }
        ILayerAttrTable* Table(uint32_t index) override { return index == 0 ? bare : index == 1 ? poi : nullptr; }
        int32_t TableOfType(uint32_t type) override { return type == 5 ? 0 : type == 6 ? 1 : -1; }
        ILayerAttrTable* bare = nullptr;
        ILayerAttrTable* poi = nullptr;
    };
    struct Types final : ILayerTypeProvider {
        int GetLayerTypes(void*, LayerTypeList* out) override
        {
            out->count = 2;
            out->types = types;
            return 1;
        }
        const uint16_t types[2] = {5, 6};
    };
    CDbSearchCursor direct;
    direct.Attach(reader_.get());   // no table: not usable
    CSearchCursorAttrTable bare(&direct);
    CSearchCursorAttrTable poi(&cursor_);
    EXPECT_FALSE(bare.IsUsable());
    EXPECT_TRUE(poi.IsUsable());
    EXPECT_FALSE(CSearchCursorAttrTable(nullptr).IsUsable());
    OneTable tables;
    tables.bare = &bare;
    tables.poi = &poi;
    Types object;
    CLayerRef ref(nullptr, &tables);
    ref.Bind(&object, nullptr);
    ASSERT_EQ(ref.TableIndex(), 1);
    ASSERT_NE(ref.Codec().GetCollation(), nullptr);
    EXPECT_EQ(ref.Codec().GetCodePage(), CDbCollationCodePage(cursor_.GetKeyCollation(-1)).CodePage());

    EXPECT_EQ(ref.GetItemCount(), 2u);
    EXPECT_EQ(ref.GetItemCountAt(0), 2u);
    LayerFieldInfo info;
    ASSERT_EQ(ref.GetItemName(0, &info), 1);
    EXPECT_STREQ(info.name, "FOOD");
    EXPECT_EQ(info.type, 7);
    EXPECT_EQ(info.valueType, 0xFFFF);   // no diversity table
    ASSERT_EQ(ref.GetItemNameAt(0, 1, &info), 1);
    EXPECT_STREQ(info.name, "CAFE");
    EXPECT_EQ(info.type, 9);
    ASSERT_EQ(ref.GetItemName(4, &info), 1);
    EXPECT_STREQ(info.name, "");
    EXPECT_EQ(info.type, 255);
    EXPECT_FALSE(ref.IsFieldEnabled(0));   // no session, no filter
}

} // namespace

namespace {

// 300 sorted names over the letters a-d (many shared prefixes and repeats), searched by the
// bound searches against a scan of the same records.
class KeyRangeTest : public SearchCursorTest {
protected:
    std::vector<std::string> Names() const override
    {
        std::mt19937 random(86);
        std::vector<std::string> names;
        for (int i = 0; i < 300; ++i) {
            std::string name;
            const int length = 1 + static_cast<int>(random() % 4);
            for (int c = 0; c < length; ++c) {
                name += static_cast<char>('b' + random() % 4);
            }
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Prefix order of record r against the key, as the comparator must see it.
    int Scan(const std::vector<std::string>& names, int32_t r, const std::string& key) const
    {
        const std::string head = names[static_cast<size_t>(r - 1)].substr(0, key.size());
        return head < key ? -1 : (head == key ? 0 : 1);
    }
};

TEST_F(KeyRangeTest, BoundsAgreeWithAScanForKeysBeforeInsideAndAfter)
{
    const std::vector<std::string> names = Names();
    CDbSearchCursor cursor;
    cursor.Attach(reader_.get());
    CFieldPrefixComparator prefix(cursor, cursor.GetKeyCollation(-1));
    std::mt19937 random(7);
    std::vector<std::string> keys = {"a", "aaa", "e", "f", "eee", "b", "bb", "bcd", "c", "dd", "ddd", "eb"};
    for (int i = 0; i < 40; ++i) {
        const std::string& name = names[random() % names.size()];
        keys.push_back(name.substr(0, 1 + random() % name.size()));
    }
    const int32_t count = static_cast<int32_t>(names.size());
    int checked = 0;
    for (int round = 0; round < 60; ++round) {
        int32_t first = 1 + static_cast<int32_t>(random() % count);
        int32_t last = 1 + static_cast<int32_t>(random() % count);
        if (first > last) {
            std::swap(first, last);
        }
        if (round == 0) {
            first = 1;
            last = count;
        }
        for (const std::string& key : keys) {
            int32_t lower = -1;
            int32_t upper = -1;
            for (int32_t r = first; r <= last; ++r) {
                const int order = Scan(names, r, key);
                if (order >= 0 && lower < 0) {
                    lower = r;
                }
                if (order <= 0) {
                    upper = r;
                }
            }
            int code = -1;
            int32_t out = 0;
            ASSERT_TRUE(LowerBound(key.c_str(), first, last, prefix, &code, &out)) << key;
            if (lower < 0) {
                EXPECT_EQ(code, kBoundPastEnd) << key << " " << first << "-" << last;
                EXPECT_EQ(out, last + 1);
            } else {
                EXPECT_EQ(out, lower) << key << " " << first << "-" << last;
                EXPECT_EQ(code, Scan(names, lower, key) == 0 ? kBoundExact : kBoundNearest) << key;
            }
            // The upper bound fails when every record orders before the key (the lower bound
            // said past the end) or after it; a step back from the first record after the key
            // is the nearest neighbour, not compared again.
            const bool allBefore = Scan(names, last, key) < 0;
            const bool upperFound = UpperBound(key.c_str(), first, last, prefix, &code, &out);
            EXPECT_EQ(upperFound, upper >= 0 && !allBefore) << key << " " << first << "-" << last;
            if (upperFound) {
                EXPECT_EQ(out, upper) << key << " " << first << "-" << last;
                EXPECT_EQ(code, upper == last ? kBoundExact : kBoundNearest) << key;
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 3000);

    int code = -1;
    int32_t out = 0;
    ASSERT_TRUE(LowerBound("", 5, 9, prefix, &code, &out));
    EXPECT_EQ(code, kBoundNearest);
    EXPECT_EQ(out, 5) << "an empty key keeps the range";
    ASSERT_TRUE(UpperBound(nullptr, 5, 9, prefix, &code, &out));
    EXPECT_EQ(out, 9);
    ASSERT_TRUE(LowerBound("b", -1, 9, prefix, &code, &out));
    EXPECT_EQ(out, 1) << "-1 is record 1";
    EXPECT_FALSE(UpperBound("a", -1, count, prefix, &code, &out)) << "a key before the first record";
    EXPECT_EQ(out, -1);
    EXPECT_EQ(code, kBoundNothing);
    EXPECT_FALSE(LowerBound("c", 1, count + 1, prefix, &code, &out)) << "an unreadable record fails";
}

TEST_F(KeyRangeTest, RangeCursorsNarrowByTypeAndSkipWhatTheyAlreadyHold)
{
    const std::vector<std::string> names = Names();
    const int32_t count = static_cast<int32_t>(names.size());
    CDbSearchCursor cursor;
    cursor.Attach(reader_.get());
    CKeyRangeCursor range(cursor);
    EXPECT_FALSE(range.ContainsRecord(1));
    EXPECT_FALSE(range.IsInRange(ids_[0]));

    // Type 1, empty text: the given range, with all name ids.
    ASSERT_TRUE(range.SetRange(10, 20, 1, ""));
    EXPECT_EQ(range.First(), 10);
    EXPECT_EQ(range.Last(), 20);
    EXPECT_EQ(range.FirstNameId(), 0u);
    EXPECT_EQ(range.LastNameId(), 0xFFFFFFFFu);
    EXPECT_TRUE(range.ContainsRecord(20));
    EXPECT_FALSE(range.ContainsRecord(21));

    // Type 1 with a text: from the key found to the last record the text begins.
    const auto firstWith = [&](const std::string& p) {
        return static_cast<int32_t>(std::find_if(names.begin(), names.end(), [&](const std::string& n) {
                                        return n.compare(0, p.size(), p) == 0;
                                    }) - names.begin()) + 1;
    };
    const auto lastWith = [&](const std::string& p) {
        int32_t last = -1;
        for (int32_t r = 1; r <= count; ++r) {
            if (names[static_cast<size_t>(r - 1)].compare(0, p.size(), p) == 0) {
                last = r;
            }
        }
        return last;
    };
    ASSERT_TRUE(range.SetRange(1, -1, 1, "cd"));
    EXPECT_EQ(range.First(), firstWith("cd"));
    EXPECT_EQ(range.Last(), lastWith("cd"));
    EXPECT_EQ(range.FirstNameId(), ids_[static_cast<size_t>(range.First() - 1)]);
    EXPECT_EQ(range.LastNameId(), ids_[static_cast<size_t>(range.Last() - 1)]);
    EXPECT_STREQ(range.Text(), "cd");

    // Type 2: a prefix inside the range.
    ASSERT_TRUE(range.SetRange(1, -1, 2, "db"));
    EXPECT_EQ(range.First(), firstWith("db"));
    EXPECT_EQ(range.Last(), lastWith("db"));

    // Type 3: the records equal to the first; asked again it returns at once, whatever the last.
    const int32_t start = firstWith("e");
    ASSERT_TRUE(range.SetRange(start, -1, 3, nullptr));
    int32_t equal = start;
    while (equal < count && names[static_cast<size_t>(equal)] == names[static_cast<size_t>(start - 1)]) {
        ++equal;
    }
    EXPECT_EQ(range.First(), start);
    EXPECT_EQ(range.Last(), equal);
    ASSERT_TRUE(range.SetRange(start, start, 3, nullptr));
    EXPECT_EQ(range.Last(), equal) << "the range held is kept";
    EXPECT_FALSE(range.SetRange(-1, -1, 4, "x"));
    EXPECT_EQ(range.Type(), 3) << "a refused type stores nothing";

    // A text that no record begins: empty, and the cursor is reset.
    EXPECT_FALSE(range.SetRange(1, -1, 2, "bz"));
    EXPECT_EQ(range.Type(), 0);
    EXPECT_EQ(range.First(), -1);
    EXPECT_FALSE(range.ContainsRecord(1));
}

// Name ids of a range as a type-1 search leaves them, set directly: the top byte counts only
// between ids of equal low bits.
class HeldIds final : public CKeyRangeCursor {
public:
    HeldIds(CDbSearchCursor& cursor, uint32_t first, uint32_t last) : CKeyRangeCursor(cursor)
    {
        m_first = 1;
        m_last = 1;
        m_firstId = first;
        m_lastId = last;
    }
};

TEST_F(KeyRangeTest, NameIdsOrderByTheirLowBitsFirst)
{
    CDbSearchCursor cursor;
    cursor.Attach(reader_.get());
    HeldIds range(cursor, 0x02000004u, 0x01000009u);
    struct Case {
        uint32_t id;
        bool inside;
    };
    const Case cases[] = {
        {0x01000005u, true},   // low bits 5 come after 4 whatever the top byte
        {0x02000004u, true},  {0x01000004u, false},   // equal low bits: the top byte decides
        {0x01000009u, true},  {0x02000009u, false},
        {0x00000003u, false}, {0xF800000Au, false},  {0x00000006u, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(range.IsInRange(c.id), c.inside) << std::hex << c.id;
    }
    range.Reset();
    EXPECT_FALSE(range.IsInRange(0x01000005u)) << "no range";
}

} // namespace

namespace {

// Names in UTF-8 under a sort order of code page 65001, where É is two bytes but one
// character: Bac, Eau, Église, Égout, Étang, Ouest.
class Utf8KeyRangeTest : public SearchCursorTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SearchCursorTest::SetUp());
        Utf8SortOrder order;
        order.flags = 0x8000 | 0x4000;
        order.codes = {0x0000, 'B', 'E', 'O', 'a', 'c', 'e', 'g', 'i', 'l', 'n', 'o', 's', 't', 'u', 0x00C9};
        order.primary = {0, 20, 40, 90, 10, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 45};
        WriteHost("SDMMC/maps/keyrange-utf8.srt", order.Pack());
        EngSetFileHooks(&table_);
        collation_ = LoadSortOrder("\\SDMMC\\maps\\keyrange-utf8.srt");
        EngSetFileHooks(nullptr);
        ASSERT_NE(collation_, kDbNoCollation);
        ASSERT_TRUE(CDbCollation(collation_).IsUtf8());
        group_.sortOrder = collation_;
        reader_->SetNameGroup(&group_);
    }
    std::vector<std::string> Names() const override
    {
        return {"Bac", "Eau", "\xC3\x89glise", "\xC3\x89gout", "\xC3\x89tang", "Ouest"};
    }

    uint16_t collation_ = 0;
};

TEST_F(Utf8KeyRangeTest, PrefixKeysCountCharactersNotBytes)
{
    const CDbCollation utf8(collation_);
    const CDbCollation plain(kCollationCompositeKey);
    struct Count {
        const CDbCollation& collation;
        const char* key;
        size_t chars;
    };
    const Count counts[] = {
        {utf8, "\xC3\x89", 1},   {utf8, "\xC3\x89gl", 3},  {utf8, "Eau", 3},
        {utf8, "\xE2\x82\xAC", 1},  // three bytes
        {utf8, "E\xC3", 1},       // a sequence cut short ends the key
        {utf8, "", 0},             {plain, "\xC9gl", 3},    {plain, "\xC3\x89", 2},
    };
    for (const Count& c : counts) {
        EXPECT_EQ(KeyCharCount(c.collation, c.key), c.chars) << c.key;
    }
    EXPECT_EQ(KeyCharCount(utf8, nullptr), 0u);

    CDbSearchCursor cursor;
    cursor.Attach(reader_.get());
    ASSERT_TRUE(cursor.GetKeyCollation(-1).IsUtf8());
    CFieldPrefixComparator prefix(cursor, cursor.GetKeyCollation(-1));
    struct Case {
        const char* key;
        int32_t first;
        int32_t last;
    };
    const Case cases[] = {
        {"\xC3\x89", 3, 5}, {"\xC3\x89g", 3, 4}, {"\xC3\x89go", 4, 4}, {"\xC3\x89t", 5, 5},
        {"E", 2, 2},        {"Eau", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        int code = -1;
        int32_t out = 0;
        ASSERT_TRUE(LowerBound(c.key, 1, 6, prefix, &code, &out));
        EXPECT_EQ(out, c.first);
        EXPECT_EQ(code, kBoundExact);
        ASSERT_TRUE(UpperBound(c.key, 1, 6, prefix, &code, &out));
        EXPECT_EQ(out, c.last);
        for (const int type : {1, 2}) {
            CKeyRangeCursor range(cursor);
            ASSERT_TRUE(range.SetRange(1, -1, type, c.key)) << "type " << type;
            EXPECT_EQ(range.First(), c.first) << "type " << type;
            EXPECT_EQ(range.Last(), c.last) << "type " << type;
        }
    }
}

} // namespace
