// Search cursors over layer tables the writer makes: several cursors on one reader keep their
// own positions, failed moves keep them, record ids resolve through search sources, and the
// feature references of a source expand only when there is one.
#include "CCountingEnginePool.h"
#include "CDbSearchCursor.h"
#include "CLayerTableWriter.h"
#include "CNameGroupTable.h"
#include "CPoiTableWriter.h"
#include "CStringPool.h"
#include "DbTestFixture.h"
#include "EngAllocators.h"
#include "EngHooks.h"
#include "EngMemory.h"
#include "MainLayRecord.h"
#include "rdmEngDbCalls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace cvnAddressTesting;

namespace {

using Pool = cvnMapTesting::CCountingEnginePool;

constexpr uint16_t kGroupColumn = 42;

// Apple (feature 11), Birch (no feature), Cedar, Elm, Oak over a layer table of their own.
class SearchCursorTest : public cvnDbTesting::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        RdmInstallEngDbCalls();
        Pool::live = 0;
        Pool::allowance = -1;
        EngPoolSetCallbacks(&Pool::Alloc, &Pool::Realloc, &Pool::Free, &Pool::Size);
        const EngAllocatorConfig pool{kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
        ASSERT_EQ(EngCreateAllocators(pool, pool), 1);
        group_.SetSingleLayer(3, kGroupColumn, 0, "Roads");
        LayerTableContents contents;
        const char* names[] = {"Apple", "Birch", "Cedar", "Elm", "Oak"};
        const int32_t features[] = {11, 0, 30, 40, 50};
        for (size_t i = 0; i < std::size(names); ++i) {
            ids_.push_back(contents.names.Add(names[i]));
            contents.rows.push_back(LayerRow{ids_.back(), features[i], static_cast<uint16_t>(features[i] != 0 ? 1 : 0), static_cast<uint8_t>(i + 1), {}});
        }
        const std::string path = WriteDatabase(CLayerTableWriter::Build(contents), "db");
        ASSERT_EQ(EngDbCalls().OpenTask(&task_, nullptr), 0);
        ASSERT_EQ(EngDbCalls().Open(path.c_str(), "s", task_), 0);
        handle_.task = task_;
        reader_ = std::make_unique<MainLayRecord>(&handle_, 0);
        reader_->Init(0, kLayerFile, kLayerRecordType, kNameIdField, kGroupField, kFeatureField, kSubValueField,
                      kMemberFile, kMemberRecordType, kLayerNameType, kLayerNameFile, nullptr);
        reader_->SetNameGroup(&group_);
        ASSERT_EQ(reader_->RecordCount(), 5u);
    }
    void TearDown() override
    {
        reader_.reset();
        if (task_ != nullptr) {
            EngDbCalls().Close(task_);
            EngDbCalls().CloseTask(task_);
        }
        EngSetDbCalls(nullptr);
        EngFreeAllocators();
        EXPECT_EQ(Pool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        DbTest::TearDown();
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
    EngDbTask task_ = nullptr;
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

    int match = 0;
    ASSERT_TRUE(a.FindString("Bir", &match, -1));
    EXPECT_EQ(NameAt(a), "Birch");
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

} // namespace
