// The self-described POI table over databases the writer makes and the engine reads: the
// dictionary with its fields, sub-fields and value lists, names across text records, multi-part
// names, rows found by name and values, field cursors, and the field list of the start-up cache.
#include "CFirstEntrySource.h"
#include "CCountingEnginePool.h"
#include "CDbTable.h"
#include "CEngineState.h"
#include "CFastCacheCursor.h"
#include "CFastCacheWriter.h"
#include "CFieldDiversityTable.h"
#include "CNameGroupTable.h"
#include "CPoiTableWriter.h"
#include "CSemanticTypeTable.h"
#include "CStringPool.h"
#include "DbTestFixture.h"
#include "EngAllocators.h"
#include "EngHooks.h"
#include "EngMemory.h"
#include "IFastCacheSource.h"
#include "rdmEngDbCalls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

using namespace cvnAddressTesting;

namespace {

using Pool = cvnMapTesting::CCountingEnginePool;

// The counting pool, one call at a time, for tests whose threads allocate at once.
struct SerialPool {
    static inline std::mutex mutex;
    static void* Alloc(uint32_t size)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return Pool::Alloc(size);
    }
    static void* Realloc(void* block, uint32_t size)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return Pool::Realloc(block, size);
    }
    static void Free(void* block)
    {
        std::lock_guard<std::mutex> lock(mutex);
        Pool::Free(block);
    }
    static uint32_t Size(void* block)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return Pool::Size(block);
    }
};

// Stands in for the main-layer record reader: a row's name as the key cursor compares it.
class RowNames final : public IDbTextProvider {
public:
    int GetText(uint32_t record, char* buffer, uint32_t size, int, int) override
    {
        CDbRowInfo info;
        return table != nullptr && table->ReadRowInfo(record, &info) && table->ReadText(info.nameId, buffer, size, 1, 0, 0);
    }
    CDbTable* table = nullptr;
};

constexpr int32_t kFiles[kDbTableParts] = {0, 1, 2, 3, 4};
constexpr int32_t kTypes[kDbTableParts] = {10000, 10001, 10002, 10003, 10004};
constexpr int32_t kSets[kDbTableSets] = {20000, 20001, 20002};
constexpr uint32_t kAnyGroup = uint32_t{CNameGroupTable::kNone} << 16;

// Food (type 2, rows 1-5), Fuel (type 1, rows 6-9) and a field without a valid range (type 3).
// Food's sub-fields: Cafe (type 2) with the common value and two flagged ones, Bar (type 1).
class DbTableTest : public cvnDbTesting::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        RdmInstallEngDbCalls();
        Pool::Install();
        // Field names and values are pooled texts.
        const EngAllocatorConfig pool{kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
        ASSERT_EQ(EngCreateAllocators(pool, pool), 1);
        pool_ = std::make_unique<CStringPool>();

        auto row = [this](const std::string& text, uint8_t field, uint8_t sub, int32_t value = 0, bool terminate = true) {
            const uint32_t id = CPoiTableWriter::RowNameId(contents_.texts.Add(text, terminate));
            contents_.rows.push_back(PoiRow{id, value, 7, field, sub});
            return id;
        };
        row("Apple", 2, 1);
        row("Bistro\x09" "9-5\x09" "555", 2, 2);
        row("Cafe Nero\x07", 2, 2, 0, false);
        longPart_ = std::string(300, 'x');
        row("Long\x09" + longPart_ + "\x09" "555", 2, 2);
        zed_ = row("Zed", 2, 1);
        row("Alpha", 1, 0);
        beta_ = row("Beta", 1, 0, 1);
        contents_.rows.push_back(PoiRow{beta_, 2, 7, 1, 0});
        row("Gamma\x01Old", 1, 0);
        fieldName_ = contents_.texts.Add("Food and drink");
        contents_.texts.PadTo(247);
        wrap_ = contents_.texts.Add("Wrapped");

        PoiField food{.name = "FOOD", .type = 2, .displayNameId = fieldName_, .firstRow = 1, .lastRow = 5};
        food.common = {{"NAME", 0}};
        food.subFields = {PoiSubField{.type = 2, .name = "CAFE", .values = {{"HOURS", 1}, {"PHONE", 1}}},
                          PoiSubField{.type = 1, .name = "BAR", .values = {{"HAPPY", 1}}}};
        PoiField fuel{.name = "FUEL", .type = 1, .firstRow = 6, .lastRow = 9};
        fuel.letters[11] = 6;
        fuel.letters[12] = 7;
        fuel.letters[17] = 9;
        food.letters[3] = 4;
        food.letters[4] = 2;   // does not rise
        PoiField broken{.name = "BROKEN", .type = 3, .firstRow = 11, .lastRow = 10};
        contents_.fields = {food, fuel, broken};
        groups_.sortOrder = kCollationNoCase;
    }
    void TearDown() override
    {
        table_.reset();
        for (EngDbTask task : engTasks_) {
            EngDbCalls().Close(task);
            EngDbCalls().CloseTask(task);
        }
        engTasks_.clear();
        EngSetDbCalls(nullptr);
        pool_.reset();
        EngFreeAllocators();
        EXPECT_EQ(Pool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        DbTest::TearDown();
    }

    void Build()
    {
        const std::string path = WriteDatabase(CPoiTableWriter::Build(contents_));
        EngDbTask task = nullptr;
        ASSERT_EQ(EngDbCalls().OpenTask(&task, nullptr), 0);
        engTasks_.push_back(task);
        ASSERT_EQ(EngDbCalls().Open(path.c_str(), "s", task), 0);
        handle_.task = task;
        handle_.pool = pool_.get();
        table_ = std::make_unique<CDbTable>(&names_, &handle_, 0);
        names_.table = table_.get();
        ASSERT_EQ(table_->Open(kFiles, kTypes, kSets, nullptr), 1);
        table_->SetNameGroupTable(&groups_);
    }

    std::string Text(uint32_t id, int zeroBased = 1, uint32_t size = 100, int cut = 0, int* ok = nullptr)
    {
        std::string buffer(size + 4, '\x7F');
        const int read = table_->ReadText(id, buffer.data(), size, zeroBased, 0, cut);
        if (ok != nullptr) {
            *ok = read;
        }
        return buffer.c_str();
    }

    PoiTableContents contents_;
    std::string longPart_;
    uint32_t zed_ = 0;
    uint32_t beta_ = 0;
    uint32_t fieldName_ = 0;
    uint32_t wrap_ = 0;
    std::unique_ptr<CStringPool> pool_;
    CNameGroupTable groups_;
    CDbTableHandleParts handle_;
    RowNames names_;
    std::unique_ptr<CDbTable> table_;
    std::vector<EngDbTask> engTasks_;
};

TEST_F(DbTableTest, DictionaryGivesFieldsSortedByTypeWithTheirSubFieldsAndValues)
{
    Build();
    EXPECT_FALSE(table_->IsLoaded());
    ASSERT_EQ(table_->EnsureLoaded(), 1);
    ASSERT_EQ(table_->FieldCount(), 3u);
    const char* names[] = {"FUEL", "FOOD", "BROKEN"};
    for (uint32_t i = 0; i < 3; ++i) {
        const CDbFieldSlot* slot = table_->Slot(i);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->typeCode, i + 1) << "field number n is slot n - 1";
        EXPECT_STREQ(slot->descriptor->name, names[i]);
        EXPECT_EQ(slot->collation, kCollationNoCase) << "the name group's sort order";
    }
    const CDbFieldDesc& food = *table_->Slot(1)->descriptor;
    EXPECT_EQ(food.firstRow, 1u);
    EXPECT_EQ(food.lastRow, 5u);
    EXPECT_EQ(food.displayNameId, fieldName_);
    ASSERT_EQ(food.subFields.size(), 2u);
    EXPECT_EQ(food.subFields[0].typeCode, 1) << "sub-fields sorted by type";
    const CDbSubFieldDesc& cafe = food.subFields[1];
    ASSERT_EQ(cafe.values.size(), 3u);
    EXPECT_EQ(cafe.commonCount, 1u);
    EXPECT_STREQ(cafe.values[0]->text, "NAME") << "common values first";
    EXPECT_STREQ(cafe.values[1]->text, "HOURS");
    EXPECT_EQ(cafe.values[2]->flag, 1);
    EXPECT_EQ(table_->Description()->largestValueList, 3u);
    EXPECT_EQ(handle_.partBuffers.size(), 3u);
    EXPECT_EQ(table_->Description()->rowCount, 9u);

    uint8_t record[CDbTableHandleParts::kSubFieldRecordSize];
    ASSERT_EQ(table_->ReadSubFieldRecord(cafe, record), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(record + 164), "CAFE");
    EXPECT_EQ(handle_.subFieldAddress, cafe.address) << "kept in the one-record cache";

    // The record types are the stored field order; null beyond the count.
    const CDbFieldDesc* first = CDbTable::GetRecordType(table_.get(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->name, "FOOD");
    EXPECT_NE(CDbTable::GetRecordType(table_.get(), 2), nullptr);
    EXPECT_EQ(CDbTable::GetRecordType(table_.get(), 3), nullptr);
    EXPECT_EQ(CDbTable::GetRecordType(nullptr, 0), nullptr);
}

TEST_F(DbTableTest, NamesAreReadAcrossRecordsWithinTheirBounds)
{
    Build();
    ASSERT_EQ(wrap_ >> 24, 247u);
    struct Case {
        const char* what;
        uint32_t id;
        int zeroBased;
        uint32_t size;
        int cut;
        bool ok;
        std::string text;
    };
    const uint32_t wrapRow = CPoiTableWriter::RowNameId(wrap_);
    const Case cases[] = {
        {"zero-based row id", zed_, 1, 100, 0, true, "Zed"},
        {"one-based display id", fieldName_, 0, 100, 0, true, "Food and drink"},
        {"offset 247 runs on", wrapRow, 1, 100, 0, true, "Wrapped"},
        {"cut to the room", wrapRow, 1, 4, 0, true, "Wra"},
        {"offset 248 refused", (wrapRow & 0xFFFFFFu) | 248u << 24, 1, 100, 0, false, ""},
        {"0xF8... is no id", 0xF8000005u, 1, 100, 0, false, ""},
        {"0xF9... is no id", 0xF9000001u, 1, 100, 0, false, ""},
        {"0xF7... beyond the records", 0xF7000000u | 0x7FFFu, 1, 100, 0, false, ""},
        {"one-based record 0", 0, 0, 100, 0, false, ""},
        {"cut at the last 0x01", CPoiTableWriter::RowNameId(contents_.texts.IdAt(0)) + 0, 1, 100, 1, true, "Apple"},
    };
    for (const Case& c : cases) {
        int ok = -1;
        EXPECT_EQ(Text(c.id, c.zeroBased, c.size, c.cut, &ok), c.text) << c.what;
        EXPECT_EQ(ok, c.ok ? 1 : 0) << c.what;
    }
    char buffer[104] = {};
    ASSERT_EQ(table_->ReadRow(9, buffer, nullptr, nullptr, 0), 1);
    EXPECT_STREQ(buffer, "Gamma") << "a row's name is cut at its 0x01";
    EXPECT_EQ(buffer[101], 1);
    EXPECT_EQ(buffer[100], 0);
}

TEST_F(DbTableTest, MultiPartNamesFillTheFlaggedParts)
{
    Build();
    struct Case {
        uint32_t row;
        std::string parts[3];
    };
    const Case cases[] = {
        {2, {"Bistro", "9-5", "555"}},
        {3, {"Cafe Nero", "", ""}},                                    // terminator 7 ends the list
        {4, {"Long", longPart_.substr(0, CDbTable::kPartRoom), "555"}},   // cut, consumed whole
    };
    for (const Case& c : cases) {
        char buffer[104] = {};
        CDbRowItem* item = nullptr;
        uint32_t count = 0;
        ASSERT_EQ(table_->ReadRow(c.row, buffer, &item, &count, 1), 1) << c.row;
        std::unique_ptr<CDbRowItem> owned(item);
        ASSERT_EQ(count, 1u);
        EXPECT_EQ(item->value2, 7);
        EXPECT_EQ(item->mapIndex, groups_.mapNumber);
        ASSERT_EQ(table_->PartCount(), 3u) << c.row;
        for (uint32_t p = 0; p < 3; ++p) {
            EXPECT_EQ(table_->GetPartText(p), c.parts[p]) << c.row << " part " << p;
        }
        EXPECT_EQ(table_->GetPartText(3), nullptr);
    }

    // Names that come from the map features: no text of its own, the flagged parts read from
    // the start of the stored text.
    groups_.noNames = 1;
    char buffer[104] = {};
    ASSERT_EQ(table_->ReadRow(2, buffer, nullptr, nullptr, 1), 1);
    EXPECT_STREQ(buffer, "");
    EXPECT_STREQ(table_->GetPartText(0), "");
    EXPECT_STREQ(table_->GetPartText(1), "Bistro");
    EXPECT_STREQ(table_->GetPartText(2), "9-5");
}

TEST_F(DbTableTest, RowsAreFoundByNameAndValuesInTheirField)
{
    Build();
    struct Case {
        const char* what;
        const char* text;
        uint32_t nameId;
        uint32_t groupKey;
        int32_t value;
        uint8_t field;
        uint8_t sub;
        uint32_t row;   // 0: not found
    };
    const Case cases[] = {
        {"second of equal names by value", "Beta", beta_, kAnyGroup, 2, 0xFF, 0xFF, 8},
        {"first of equal names", "Beta", beta_, kAnyGroup, 1, 1, 0xFF, 7},
        {"field 255 goes on past the first field", "Zed", zed_, kAnyGroup, 0, 0xFF, 0xFF, 5},
        {"not in the field asked", "Zed", zed_, kAnyGroup, 0, 1, 0xFF, 0},
        {"sub-field must match", "Zed", zed_, kAnyGroup, 0, 2, 2, 0},
        {"sub-field matches", "Zed", zed_, kAnyGroup, 0, 2, 1, 5},
        {"group key of another column", "Zed", zed_, 0x00010000u, 0, 0xFF, 0xFF, 0},
        {"no cursor without a row range", "Zed", zed_, kAnyGroup, 0, 3, 0xFF, 0},
        {"field number beyond the fields", "Zed", zed_, kAnyGroup, 0, 4, 0xFF, 0},
    };
    for (const Case& c : cases) {
        uint32_t row = 0;
        const int found = table_->FindRow(c.text, c.nameId, c.groupKey, c.value, 7, &row, c.field, c.sub);
        EXPECT_EQ(found, c.row != 0 ? 1 : 0) << c.what;
        if (c.row != 0) {
            EXPECT_EQ(row, c.row) << c.what;
        }
    }
    uint32_t row = 0;
    EXPECT_EQ(table_->FindRowByNameId(beta_, kAnyGroup, 2, 0x10007, &row, 1, 0xFF), 1) << "value2's low half";
    EXPECT_EQ(row, 8u);
}

TEST_F(DbTableTest, FieldCursorsSeekWithinTheirField)
{
    Build();
    uint32_t row = 0;
    EXPECT_EQ(table_->GetSeekPosition(&row, nullptr), 0) << "nothing sought yet";
    ASSERT_EQ(table_->SeekFirst(0), 1);
    ASSERT_EQ(table_->GetSeekPosition(&row, nullptr), 1);
    EXPECT_EQ(row, 6u);
    ASSERT_EQ(table_->SeekLast(1), 1);
    ASSERT_EQ(table_->GetSeekPosition(&row, nullptr), 1);
    EXPECT_EQ(row, 5u);
    int status = 0;
    ASSERT_NE(table_->Seek(0, "beta", &status), 0);
    EXPECT_EQ(status, kDbFindExact);
    char buffer[104] = {};
    ASSERT_EQ(table_->ReadSeekRow(buffer, &row, 0), 1);
    EXPECT_EQ(row, 7u);
    EXPECT_STREQ(buffer, "Beta");
    EXPECT_EQ(table_->Seek(2, "Zed", &status), 0) << "a field without a valid range";
    EXPECT_EQ(table_->GetSeekPosition(&row, nullptr), 0) << "the failed seek clears the mark";
    EXPECT_EQ(table_->GetFieldCursor(2), nullptr);
    EXPECT_EQ(table_->SetPrimaryOnly(0, 2), 1) << "no cursor";
    EXPECT_EQ(table_->SetBackward(1, 2), 0);

    ASSERT_EQ(table_->SeekTo(8, 0), 1);
    ASSERT_EQ(table_->GetSeekPosition(&row, nullptr), 1);
    EXPECT_EQ(row, 8u);
    EXPECT_EQ(table_->SeekTo(3, 0), 0) << "a row outside the field";
    EXPECT_EQ(table_->GetSeekPosition(&row, nullptr), 0) << "the failed move clears the mark";
    EXPECT_EQ(table_->GetFieldCollation(-1).Mode(), CDbCollation(kCollationNoCase).Mode());
    EXPECT_EQ(table_->SetPrimaryOnly(0, 0), 1);
    EXPECT_EQ(table_->SetPrimaryOnly(1, 0), 0) << "the old value";

    // A name group attached later gives the bound field its collation too.
    CNameGroupTable caseGroup;
    caseGroup.sortOrder = kCollationCase;
    table_->SetNameGroupTable(&caseGroup);
    ASSERT_NE(table_->GetFieldCursor(0), nullptr);
    EXPECT_EQ(table_->GetFieldCursor(0)->Collation().Mode(), CDbCollation(kCollationCase).Mode());
    status = 0;
    table_->Seek(0, "beta", &status);
    EXPECT_NE(status, kDbFindExact) << "case now counts";
    table_->SetNameGroupTable(&groups_);
}

TEST_F(DbTableTest, LetterRangesComeFromTheFieldRecord)
{
    Build();
    ASSERT_EQ(table_->EnsureLoaded(), 1);
    uint32_t before = 0;
    ASSERT_EQ(EngDbCalls().CrGet(&before, handle_.task, 0), 0);
    CDbLetterRange ranges[kDbLetterPositions];
    ASSERT_EQ(table_->GetLetterRanges(0, ranges), 1);
    for (size_t k = 0; k < kDbLetterPositions; ++k) {
        const CDbLetterRange expected = k == 11 ? CDbLetterRange{6, 6}
                                        : k == 12 ? CDbLetterRange{7, 8}
                                        : k == 17 ? CDbLetterRange{9, 9}
                                                  : CDbLetterRange{0, 0};
        EXPECT_EQ(ranges[k].first, expected.first) << k;
        EXPECT_EQ(ranges[k].last, expected.last) << k;
    }
    uint32_t after = 0;
    ASSERT_EQ(EngDbCalls().CrGet(&after, handle_.task, 0), 0);
    EXPECT_EQ(after, before) << "the current record is restored";

    // Food came first before sorting; its index does not rise, so every bucket is the field.
    ASSERT_EQ(table_->GetLetterRangesByKey(ranges, 0u << 16 | 5), 1);
    EXPECT_EQ(ranges[0].first, 1u);
    EXPECT_EQ(ranges[38].last, 5u);
    EXPECT_EQ(table_->GetLetterRanges(3, ranges), 0);
    EXPECT_EQ(table_->GetLetterRangesByKey(ranges, 7u << 16), 0);
}

TEST(LetterRanges, IndexesAreDecodedWithinTheRecordRange)
{
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, uint32_t>> words;
        uint32_t lowest;
        uint32_t highest;
        std::vector<std::pair<size_t, CDbLetterRange>> ranges;   // the others: fallback
        CDbLetterRange fallback;
    };
    const Case cases[] = {
        {"rising words", {{0, 3}, {5, 8}, {38, 10}}, 3, 12, {{0, {3, 7}}, {5, {8, 9}}, {38, {10, 12}}}, {0, 0}},
        {"a word below the range", {{0, 2}, {5, 8}}, 3, 12, {}, {3, 12}},
        {"a word above the range", {{0, 3}, {5, 13}}, 3, 12, {}, {3, 12}},
        {"equal words", {{1, 5}, {2, 5}}, 3, 12, {}, {3, 12}},
        {"highest below lowest", {}, 12, 3, {}, {12, 3}},
        {"no words", {}, 3, 12, {}, {0, 0}},
    };
    for (const Case& c : cases) {
        uint32_t words[kDbLetterPositions] = {};
        for (const auto& [k, w] : c.words) {
            words[k] = w;
        }
        CDbLetterRange out[kDbLetterPositions];
        DbReadLetterRanges(words, c.lowest, c.highest, out);
        for (size_t k = 0; k < kDbLetterPositions; ++k) {
            CDbLetterRange expected = c.fallback;
            for (const auto& [at, range] : c.ranges) {
                if (at == k) {
                    expected = range;
                }
            }
            EXPECT_EQ(out[k].first, expected.first) << c.what << " " << k;
            EXPECT_EQ(out[k].last, expected.last) << c.what << " " << k;
        }
    }
}

TEST_F(DbTableTest, RowItemsGrowByTheirStep)
{
    Build();
    groups_.mapNumber = 4;
    CDbRowItemArray items(2);
    char buffer[104] = {};
    for (uint32_t row : {6u, 7u, 8u}) {
        ASSERT_EQ(table_->ReadRowItem(row, buffer, items), 1) << row;
    }
    EXPECT_EQ(table_->ReadRowItem(10, buffer, items), 0) << "beyond the rows";
    ASSERT_EQ(items.Count(), 3u);
    EXPECT_EQ(items.Capacity(), 4u);
    EXPECT_EQ(items.At(1)->value, 1);
    EXPECT_EQ(items.At(2)->value, 2);
    EXPECT_EQ(items.At(2)->mapIndex, 4);
    EXPECT_EQ(items.At(2)->value2, 7);
    EXPECT_EQ(items.At(3), nullptr);
}

TEST_F(DbTableTest, StartupCacheGivesTheFieldListBeforeTheDictionary)
{
    // Two records: this table's entry (N = 2) of three fields, then an empty entry.
    std::string entry(2 * CDbTable::kStartupRecordSize, '\0');
    entry[0] = 2;
    entry[4] = 3;
    entry[8] = 9;
    const char* names[] = {"FOOD", "FUEL", "BROKEN"};
    const uint8_t types[] = {2, 1, 3};
    for (size_t i = 0; i < 3; ++i) {
        const size_t at = 24 + 40 * i;
        entry[at] = static_cast<char>(i == 0 ? 2 : 0);
        entry[at + 4] = static_cast<char>(types[i]);
        std::memcpy(entry.data() + at + 5, names[i], std::strlen(names[i]));
    }
    std::string empty(CDbTable::kStartupRecordSize, '\0');
    cvnMapTesting::CFastCacheWriter::Write(
        cvnMapTesting::CFastCacheWriter::DatabaseCache({entry.substr(0, 164), entry.substr(164), empty}),
        Host("SDMMC/ext/fast_db.dta"));
    cvnMapTesting::CFirstEntrySource set("\\SDMMC\\ext\\base.img", true);
    CEngineState state;
    state.LoadCacheList(set);
    state.SelectCache(0, kFastCacheDatabase);
    ASSERT_TRUE(EngFastCacheCursor.Holds(CFastCacheCursor::kDatabaseRecordSize));
    Build();
    EXPECT_EQ(EngFastCacheCursor.Remaining(), CDbTable::kStartupRecordSize) << "the entry's two records taken";
    CDbTable second(&names_, &handle_, 0);
    second.Open(kFiles, kTypes, kSets, nullptr);
    EXPECT_EQ(EngFastCacheCursor.Remaining(), 0u) << "an empty entry takes one record";
    EXPECT_EQ(second.FieldCount(), 0u);
    state.ReleaseCache();

    ASSERT_FALSE(table_->IsLoaded());
    ASSERT_EQ(table_->FieldCount(), 3u);
    EXPECT_STREQ(table_->Slot(2)->descriptor->name, "BROKEN");
    EXPECT_EQ(table_->Slot(2)->typeCode, 3);
    EXPECT_EQ(table_->Slot(0)->descriptor->subFieldCount, 2u);
    EXPECT_EQ(table_->Description()->rowCount, 9u);

    ASSERT_EQ(table_->EnsureLoaded(), 1) << "the dictionary is still read";
    EXPECT_EQ(table_->Slot(0)->typeCode, 1);
    EXPECT_STREQ(table_->Slot(0)->descriptor->name, "FUEL");
    EXPECT_EQ(Text(zed_), "Zed");
}

TEST_F(DbTableTest, ClonesShareTheDescriptionAcrossThreads)
{
    Build();
    EngDbTask cloneTask = nullptr;
    ASSERT_EQ(EngDbCalls().Clone(&cloneTask, handle_.task), 0);
    engTasks_.insert(engTasks_.begin(), cloneTask);
    CDbTableHandleParts cloneHandle;
    cloneHandle.task = cloneTask;
    cloneHandle.isClone = 1;
    cloneHandle.pool = pool_.get();
    RowNames cloneNames;
    CDbTable clone(&cloneNames, &cloneHandle, 0);
    cloneNames.table = &clone;
    ASSERT_EQ(clone.CloneFrom(*table_, &cloneHandle, nullptr), 1);
    EXPECT_EQ(clone.Description(), table_->Description());
    ASSERT_EQ(table_->EnsureLoaded(), 1);

    std::string fromClone;
    uint32_t row = 0;
    std::thread other([&] {
        fromClone = [&] {
            char buffer[104] = {};
            return clone.ReadRow(5, buffer, nullptr, nullptr, 0) ? std::string(buffer) : std::string("failed");
        }();
        int status = 0;
        if (clone.Seek(0, "Gamma", &status)) {
            clone.GetSeekPosition(&row, nullptr);
        }
    });
    EXPECT_EQ(Text(zed_), "Zed");
    other.join();
    EXPECT_EQ(fromClone, "Zed");
    EXPECT_EQ(row, 9u);
    clone.Close();
    EXPECT_NE(table_->Description(), nullptr) << "a clone leaves the shared description";
    EXPECT_EQ(Text(beta_), "Beta");
}

TEST_F(DbTableTest, TheSharedDictionaryIsReadOnceWhenTwoThreadsLoadAtOnce)
{
    // Lock 0 of the database port guards the read.
    ASSERT_EQ(EngDbLocksInit(), 1);
    struct LocksDone {
        ~LocksDone() { EngDbLocksDone(); }
    } locksDone;
    // Both threads create their key cursors at once.
    EngPoolSetCallbacks(&SerialPool::Alloc, &SerialPool::Realloc, &SerialPool::Free, &SerialPool::Size);
    Build();
    EngDbTask cloneTask = nullptr;
    ASSERT_EQ(EngDbCalls().Clone(&cloneTask, handle_.task), 0);
    engTasks_.insert(engTasks_.begin(), cloneTask);
    CDbTableHandleParts cloneHandle;
    cloneHandle.task = cloneTask;
    cloneHandle.isClone = 1;
    cloneHandle.pool = pool_.get();
    CDbTable clone(&names_, &cloneHandle, 0);
    ASSERT_EQ(clone.CloneFrom(*table_, &cloneHandle, nullptr), 1);
    ASSERT_EQ(table_->Description()->dictionaryRead.load(), 0);

    int cloneLoaded = 0;
    std::thread other([&] { cloneLoaded = clone.EnsureLoaded(); });
    const int loaded = table_->EnsureLoaded();
    other.join();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(cloneLoaded, 1);
    ASSERT_EQ(clone.FieldCount(), 3u);
    EXPECT_EQ(clone.Slot(1)->descriptor, table_->Slot(1)->descriptor);
    EXPECT_EQ(clone.Slot(1)->descriptor->subFields[1].values.size(), 3u) << "value lists read once, not twice";
    EXPECT_EQ(table_->Description()->largestValueList, 3u);
    clone.Close();
}

// The engine's calls with one kind of call made to fail from its n-th use on, once.
class FailingCalls final : public IEngDbCalls {
public:
    enum Kind { kFindNm, kRecRead };

    explicit FailingCalls(IEngDbCalls& real) : m_real(real) {}

    int32_t OpenTask(EngDbTask* task, void* context) override { return m_real.OpenTask(task, context); }
    int32_t CloseTask(EngDbTask task) override { return m_real.CloseTask(task); }
    int32_t Open(const char* names, const char* mode, EngDbTask task) override { return m_real.Open(names, mode, task); }
    int32_t Close(EngDbTask task) override { return m_real.Close(task); }
    int32_t Clone(EngDbTask* task, EngDbTask source) override { return m_real.Clone(task, source); }
    int32_t DbNum(const char* name, EngDbTask task) override { return m_real.DbNum(name, task); }
    int32_t SetDb(int32_t database, EngDbTask task) override { return m_real.SetDb(database, task); }
    int32_t Internals(EngDbTask task, int32_t topic, int32_t item, int32_t database, void* buffer, size_t size) override
    {
        return m_real.Internals(task, topic, item, database, buffer, size);
    }
    int32_t RecFirst(int32_t type, EngDbTask task, int32_t database) override { return m_real.RecFirst(type, task, database); }
    int32_t RecLast(int32_t type, EngDbTask task, int32_t database) override { return m_real.RecLast(type, task, database); }
    int32_t RecNext(EngDbTask task, int32_t database) override { return m_real.RecNext(task, database); }
    int32_t RecRead(void* buffer, size_t size, EngDbTask task, int32_t database) override
    {
        return Fails(kRecRead) ? -1 : m_real.RecRead(buffer, size, task, database);
    }
    int32_t CrGet(uint32_t* address, EngDbTask task, int32_t database) override { return m_real.CrGet(address, task, database); }
    int32_t CrSet(uint32_t address, EngDbTask task, int32_t database) override { return m_real.CrSet(address, task, database); }
    int32_t SetOr(int32_t set, EngDbTask task, int32_t database) override { return m_real.SetOr(set, task, database); }
    int32_t Members(int32_t set, int32_t* count, EngDbTask task, int32_t database) override
    {
        return m_real.Members(set, count, task, database);
    }
    int32_t FindFm(int32_t set, EngDbTask task, int32_t database) override { return m_real.FindFm(set, task, database); }
    int32_t FindNm(int32_t set, EngDbTask task, int32_t database) override
    {
        return Fails(kFindNm) ? -1 : m_real.FindNm(set, task, database);
    }
    int32_t BeginRecordAt(int32_t database, uint32_t file, uint32_t slot, EngDbTask task) override
    {
        return m_real.BeginRecordAt(database, file, slot, task);
    }
    int32_t ReadRecord(void* buffer, size_t size, EngDbTask task) override { return m_real.ReadRecord(buffer, size, task); }
    int32_t End(EngDbTask task) override { return m_real.End(task); }

    Kind kind = kFindNm;
    int failAt = 0;   // 0: never

private:
    bool Fails(Kind k)
    {
        if (k != kind || failAt == 0) {
            return false;
        }
        if (--failAt == 0) {
            return true;
        }
        return false;
    }
    IEngDbCalls& m_real;
};

TEST_F(DbTableTest, AFailedDictionaryReadIsRetriedOnTheNextLoad)
{
    Build();
    FailingCalls calls(EngDbCalls());
    struct Case {
        FailingCalls::Kind kind;
        int failAt;
    };
    for (const Case c : {Case{FailingCalls::kFindNm, 1}, Case{FailingCalls::kFindNm, 4}, Case{FailingCalls::kRecRead, 3}}) {
        CDbTable table(&names_, &handle_, 0);
        ASSERT_EQ(table.Open(kFiles, kTypes, kSets, nullptr), 1);
        calls.kind = c.kind;
        calls.failAt = c.failAt;
        EngSetDbCalls(&calls);
        EXPECT_EQ(table.EnsureLoaded(), 0) << c.failAt;
        EXPECT_EQ(table.Description()->dictionaryRead.load(), 0);
        char buffer[104] = {};
        EXPECT_EQ(table.ReadRow(5, buffer, nullptr, nullptr, 0), 1) << "the failure was once; the read is retried";
        EXPECT_STREQ(buffer, "Zed");
        EXPECT_EQ(table.FieldCount(), 3u);
        EXPECT_EQ(table.Slot(1)->descriptor->subFields.size(), 2u);
        RdmInstallEngDbCalls();
    }
}

// ---- Field diversity ----

class OneDictionary final : public IDbDictionaryTables {
public:
    CDbTable* FindDictionaryTable(uint16_t mapIndex) override { return mapIndex == map ? table : nullptr; }
    CDbTable* table = nullptr;
    uint16_t map = 3;
};

class FieldDiversityTest : public DbTableTest {
protected:
    void SetUp() override
    {
        DbTableTest::SetUp();
        Build();
        tables_.table = table_.get();
        types_.SetTable(kTypes, 3, CFieldDiversityTable::kSemanticNameTable);
        config_.table = kNames;
        config_.count = 2;
        config_.defaultCode = 22;
        config_.defaultSemanticCode = 1;
        config_.semanticTypes = &types_;
    }

    static constexpr SemanticTypeEntry kTypes[] = {{"cafe", {}, 40}, {"fuel", {}, 30}, {"restaurant", {}, 50}};
    static constexpr CFieldDiversityName kNames[] = {{"Cafe", 7}, {"Fuel", 3}};
    CSemanticTypeTable types_;
    CFieldDiversityNames config_;
    OneDictionary tables_;
};

// Fields by slot: 1 Fuel (no sub-fields), 2 Food (two), 3 Broken (none): five slots in all.
TEST_F(FieldDiversityTest, TriplesAssignFieldsAndSubFieldsWithinTheTable)
{
    CFieldDiversityTable diversity;
    EXPECT_EQ(diversity.GetItemCount(), 0u);
    EXPECT_EQ(diversity.GetSemanticCode(1, 0), CFieldDiversityTable::kNone) << "not loaded";
    ASSERT_EQ(diversity.Load(3, &tables_, "6 2 -1 restaurant 2 2 cafe 9 0 fuel 1 0 fuel 2 5 cafe 3 0 cafe", true, config_), 1);
    ASSERT_EQ(diversity.SubFieldCount(2), 2u);
    EXPECT_EQ(diversity.GetItemCount(), 4u) << "the default item and one per accepted triple";

    struct Case {
        uint32_t field;
        uint32_t sub;
        uint16_t item;
        uint16_t semantic;
    };
    const Case cases[] = {
        {2, 0, 1, 50}, {2, 1, 1, 50},   // -1: the field and all its sub-fields
        {2, 2, 2, 40},                  // a later triple overrides one sub-field
        {2, 3, 1, 50},                  // above S(f): the field's own entry
        {1, 0, 3, 30}, {1, 1, 3, 30},
        {3, 0, 0, 1},                   // the sixth triple is past the slot count
        {0, 0, 0xFFFF, 0xFFFF}, {4, 0, 0xFFFF, 0xFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(diversity.GetItemIndex(c.field, c.sub), c.item) << c.field << "/" << c.sub;
        EXPECT_EQ(diversity.GetSemanticCode(c.field, c.sub), c.semantic) << c.field << "/" << c.sub;
    }
    ASSERT_NE(diversity.GetItem(2), nullptr);
    EXPECT_EQ(diversity.GetItem(2)->categoryCode, 7);
    EXPECT_EQ(diversity.GetItem(2)->field, 2);
    EXPECT_EQ(diversity.GetItem(1)->categoryCode, 22) << "a name the table lacks";
    EXPECT_EQ(diversity.GetItem(0)->field, 255);
    EXPECT_EQ(diversity.GetItem(6), nullptr);

    std::vector<CFieldDiversityEntry> list = {{9, 9}};
    diversity.FindFieldsOfSemanticCode(50, list);
    EXPECT_EQ(list, (std::vector<CFieldDiversityEntry>{{2, 255}, {2, 1}}));
    diversity.FindFieldsOfSemanticName("CAFE", list);
    EXPECT_EQ(list, (std::vector<CFieldDiversityEntry>{{2, 2}}));
    diversity.FindFieldsOfSemanticCode(1, list);
    EXPECT_EQ(list, (std::vector<CFieldDiversityEntry>{{3, 255}}));

    ASSERT_EQ(diversity.Load(3, &tables_, "1 1 0 cafe", true, config_), 1) << "loaded once";
    EXPECT_EQ(diversity.GetSemanticCode(1, 0), 30);
}

TEST_F(FieldDiversityTest, PairsAssignWholeFieldsAndRefusalsLeaveItUnloaded)
{
    config_.keepText = true;
    CFieldDiversityTable pairs;
    ASSERT_EQ(pairs.Load(3, &tables_, "3 2 cafe 7 fuel 1 fuel", false, config_), 1);
    EXPECT_EQ(pairs.Text(), "3 2 cafe 7 fuel 1 fuel");
    EXPECT_EQ(pairs.SubFieldCount(2), 0u) << "sub-fields not used";
    EXPECT_EQ(pairs.GetItemIndex(2, 1), 1u);
    EXPECT_EQ(pairs.GetSemanticCode(2, 2), 40);
    EXPECT_EQ(pairs.GetItemIndex(1, 0), 2u);
    EXPECT_EQ(pairs.GetItemCount(), 3u);
    EXPECT_EQ(pairs.FindCode("fUEL"), 3);
    EXPECT_EQ(pairs.FindCode("Bar"), 22);

    CFieldDiversityTable refused;
    EXPECT_EQ(refused.Load(3, nullptr, "1 1 cafe", false, config_), 0) << "no handle";
    EXPECT_EQ(refused.Load(4, &tables_, "1 1 cafe", false, config_), 0) << "no table of the map";
    EXPECT_EQ(refused.IsLoaded(), 0);
    EXPECT_EQ(refused.GetItem(0), nullptr);
    EXPECT_EQ(refused.GetItemIndex(1, 0), CFieldDiversityTable::kNone);
}

}  // namespace
