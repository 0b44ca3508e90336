// The layer table reader over layer tables the writer makes and the engine reads: records by
// slot, names by id and by record, member runs, the record of a map feature, the key cursor
// (also over 10^5 names), empty and table mode, and the record texts of attribute fields.
#include "CAddressRange.h"
#include "CBitTable.h"
#include "CCountingEnginePool.h"
#include "CDbSearchCursor.h"
#include "CEngineState.h"
#include "CFastCacheCursor.h"
#include "CFastCacheWriter.h"
#include "CLetterRangeSourceDouble.h"
#include "CLayerTableWriter.h"
#include "CNameGroupTable.h"
#include "CNameList.h"
#include "CPoiTableWriter.h"
#include "CStringPool.h"
#include "DbTestFixture.h"
#include "EngAllocators.h"
#include "EngHooks.h"
#include "EngMemory.h"
#include "IFastCacheSource.h"
#include "MainLayRecord.h"
#include "rdmEngDbCalls.h"
#include "PooledDbTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace cvnAddressTesting;

namespace {

using Pool = cvnMapTesting::CCountingEnginePool;
using cvnDbTesting::DbLayout;

constexpr uint16_t kGroupColumn = 42;
constexpr uint32_t kState = uint32_t{kGroupColumn} << 16;

class LayerTableTest : public cvnAddressTesting::PooledDbTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PooledDbTest::SetUp());
        group_.SetSingleLayer(3, kGroupColumn, 0, "Roads");
        group_.mapNumber = 7;
    }
    void TearDown() override
    {
        readers_.clear();
        for (EngDbTask task : engTasks_) {
            EngDbCalls().Close(task);
            EngDbCalls().CloseTask(task);
        }
        engTasks_.clear();
        PooledDbTest::TearDown();
    }

    EngDbTask Open(const DbLayout& layout, const std::string& folder)
    {
        const std::string path = WriteDatabase(layout, folder);
        EngDbTask task = nullptr;
        EXPECT_EQ(EngDbCalls().OpenTask(&task, nullptr), 0);
        engTasks_.push_back(task);
        EXPECT_EQ(EngDbCalls().Open(path.c_str(), "s", task), 0);
        return task;
    }

    // The layer table of the contents as the handle sets it up, on a handle of its own.
    MainLayRecord& Build(const LayerTableContents& contents, const std::string& folder = "db", uint16_t ownIndex = 0)
    {
        handle_.task = Open(CLayerTableWriter::Build(contents), folder);
        auto reader = std::make_unique<MainLayRecord>(&handle_, ownIndex);
        reader->Init(0, kLayerFile, kLayerRecordType, kNameIdField, kGroupField, kFeatureField, kSubValueField,
                     kMemberFile, kMemberRecordType, kLayerNameType, kLayerNameFile, nullptr);
        readers_.push_back(std::move(reader));
        return *readers_.back();
    }

    // A layer name and its row.
    uint32_t Row(LayerTableContents& contents, const std::string& name, int32_t feature, uint16_t sub,
                 uint8_t group = 0, std::vector<std::string> fields = {})
    {
        const uint32_t id = contents.names.Add(name);
        contents.rows.push_back(LayerRow{id, feature, sub, group, std::move(fields)});
        return id;
    }

    static std::string Name(MainLayRecord& reader, uint32_t id, bool format = true, size_t room = 101,
                            bool* ok = nullptr)
    {
        std::string buffer(room + 8, '\x7F');
        const bool read = reader.ReadName(id, buffer.data(), room, format);
        if (ok != nullptr) {
            *ok = read;
        }
        return buffer.c_str();
    }

    CNameGroupTable group_;
    CLayerHandleParts handle_;
    std::vector<std::unique_ptr<MainLayRecord>> readers_;
    std::vector<EngDbTask> engTasks_;
};

// Apple (one feature), Birch (none), Cedar (a run of 3 from member slot 16), Elm (feature 40,
// sub-value 0), a composite name, then two records of one name for the same feature.
class LayerRecordsTest : public LayerTableTest {
protected:
    void SetUp() override
    {
        LayerTableTest::SetUp();
        Row(contents_, "Apple", 11, 1, 1);
        Row(contents_, "Birch", 0, 0, 2);
        Row(contents_, "Cedar", static_cast<int32_t>(kLayerMemberRun | 16u), 3, 3);
        Row(contents_, "Elm", 40, 0, 4);
        composite_ = Row(contents_, std::string("Main\x09St\x10N"), 50, 1, 5);
        for (int m = 1; m <= 20; ++m) {
            contents_.members.emplace_back(500 + m, static_cast<uint16_t>(m));
        }
        contents_.names.PadTo(247);
        lastByte_ = contents_.names.Add("Z");   // offset 247: top byte 0xF7
    }

    LayerTableContents contents_;
    uint32_t composite_ = 0;
    uint32_t lastByte_ = 0;
};

TEST_F(LayerRecordsTest, RecordsBySlotGiveNamesGroupsAndPositions)
{
    MainLayRecord& reader = Build(contents_);
    reader.SetNameGroup(&group_);
    ASSERT_TRUE(reader.IsValid());
    ASSERT_EQ(reader.RecordCount(), 5u);

    struct Case {
        uint32_t slot;
        const char* name;
        uint8_t group;
        uint16_t references;
        int32_t feature;
        uint16_t sub;
    };
    const Case cases[] = {
        {1, "Apple", 1, 1, 11, 1},
        {2, "Birch", 2, 0, 0, 0},
        {3, "Cedar", 3, 3, static_cast<int32_t>(kLayerMemberRun | 16u), 3},
        {4, "Elm", 4, 1, 40, 0},
    };
    for (const Case& c : cases) {
        CLayerPosition position;
        ASSERT_TRUE(reader.ReadPosition(c.slot, &position)) << c.slot;
        EXPECT_EQ(position.groupCode, c.group) << c.slot;
        EXPECT_EQ(position.referenceCount, c.references) << c.slot;
        EXPECT_EQ(position.featureValue, c.feature) << c.slot;
        EXPECT_EQ(position.subValue, c.sub) << c.slot;
        EXPECT_EQ(position.mapIndex, 7) << c.slot;
        EXPECT_EQ(position.groupValue, kGroupColumn) << c.slot;

        char buffer[MainLayRecord::kRecordBufferSize] = {};
        std::vector<CDbRowItem> references;
        ASSERT_TRUE(reader.ReadRecord(c.slot, buffer, &references, false)) << c.slot;
        EXPECT_STREQ(buffer, c.name);
        EXPECT_EQ(static_cast<uint8_t>(buffer[100]), c.group);
        EXPECT_EQ(static_cast<uint8_t>(buffer[101]), 255);
        EXPECT_EQ(references.size(), c.references) << c.slot;
    }

    for (uint32_t slot : {0u, 6u, 0xFFFFFFu}) {
        CLayerPosition position;
        EXPECT_FALSE(reader.ReadPosition(slot, &position)) << slot;
        EXPECT_EQ(position.nameId, 0xFFFFFFFFu) << "failure values";
        EXPECT_EQ(position.featureValue, -1);
        uint32_t id = 0;
        EXPECT_FALSE(reader.ReadNameIdAt(slot, &id)) << slot;
    }
}

TEST_F(LayerRecordsTest, AMemberRunGivesItsReferencesInOrder)
{
    MainLayRecord& reader = Build(contents_);
    reader.SetNameGroup(&group_);
    char buffer[MainLayRecord::kRecordBufferSize] = {};
    std::vector<CDbRowItem> references;
    ASSERT_TRUE(reader.ReadRecord(3, buffer, &references, false));
    ASSERT_EQ(references.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(references[i].value, static_cast<int32_t>(516 + i)) << "member slots 16, 17, 18";
        EXPECT_EQ(references[i].value2, 16 + i);
        EXPECT_EQ(references[i].mapIndex, 7);
        EXPECT_EQ(references[i].valueColumn, kGroupColumn);
    }
    EXPECT_EQ(reader.LastReference().value, 516);

    // A stored reference expands alike; none, or a run past the member file, gives nothing.
    std::vector<CDbRowItem> expanded;
    EXPECT_TRUE(reader.ExpandFeatureRef(CDbRowItem{0, 9, static_cast<int32_t>(kLayerMemberRun | 19u), 2}, expanded));
    ASSERT_EQ(expanded.size(), 2u);
    EXPECT_EQ(expanded[1].value, 520);
    EXPECT_EQ(expanded[1].valueColumn, 9);
    const CDbRowItem refused[] = {
        {0, 0, 0, 0},
        {0, 0, static_cast<int32_t>(kLayerMemberRun | 19u), 3},         // runs off the last member
        {0, 0, static_cast<int32_t>(kLayerMemberRun | 0x01000000u), 1},  // beyond a slot's 24 bits
        {0, 0, static_cast<int32_t>(kLayerMemberRun), 1},                // slot 0
    };
    for (const CDbRowItem& item : refused) {
        EXPECT_FALSE(reader.ExpandFeatureRef(item, expanded)) << item.value;
        EXPECT_TRUE(expanded.empty());
    }
    EXPECT_TRUE(reader.ExpandFeatureRef(CDbRowItem{0, 9, 40, 0}, expanded)) << "feature with sub-value 0";
    ASSERT_EQ(expanded.size(), 1u);
    EXPECT_EQ(expanded[0].mapIndex, 7);

    CDbRowItemArray items;
    EXPECT_TRUE(reader.AppendRowItems(3, buffer, items));
    EXPECT_TRUE(reader.AppendRowItems(2, buffer, items)) << "a record without feature appends nothing";
    EXPECT_EQ(items.Count(), 3u);
}

TEST_F(LayerRecordsTest, IdsNameRecordsOrTexts)
{
    MainLayRecord& reader = Build(contents_);
    reader.SetNameGroup(&group_);
    bool ok = false;
    EXPECT_EQ(Name(reader, kLayerRecordIdTag | 5u), std::string("Main\x09St\x10N")) << "0xF8 with slot 5";
    EXPECT_EQ(Name(reader, kLayerRecordIdTag | 2u), "Birch");
    EXPECT_EQ((lastByte_ >> 24), 0xF7u);
    EXPECT_EQ(Name(reader, lastByte_, true, 101, &ok), "Z") << "0xF7 is a name id";
    EXPECT_TRUE(ok);
    Name(reader, 0xF9000001u, true, 101, &ok);
    EXPECT_FALSE(ok) << "above 0xF8 the name table refuses it";
    Name(reader, kLayerRecordIdTag | 9u, true, 101, &ok);
    EXPECT_FALSE(ok) << "no slot 9";
    EXPECT_EQ(Name(reader, kLayerRecordIdTag | 1u, true, 4), "App") << "cut to the room";

    char base[101] = {};
    ASSERT_TRUE(reader.ReadBaseName(composite_, base, sizeof base));
    EXPECT_STREQ(base, "Main") << "a 9 and a 16: cut at the 9";
    ASSERT_TRUE(reader.ReadBaseName(kLayerRecordIdTag | 5u, base, sizeof base));
    EXPECT_STREQ(base, "Main");

    // Names from the map features are not read by name id.
    group_.noNames = 1;
    Name(reader, composite_, true, 101, &ok);
    EXPECT_FALSE(ok);
}

TEST_F(LayerRecordsTest, ReadsThatMoveThroughFeaturesAreRefusedWhileTheCursorIsActive)
{
    MainLayRecord& reader = Build(contents_);
    reader.SetNameGroup(&group_);
    int status = 0;
    ASSERT_TRUE(reader.FindKey("cedar", &status));
    EXPECT_EQ(status, kDbFindExact);
    uint32_t slot = 0;
    ASSERT_TRUE(reader.GetPosition(&slot, nullptr));
    EXPECT_EQ(slot, 3u);
    char buffer[MainLayRecord::kRecordBufferSize] = {};
    uint32_t found = 0;
    ASSERT_TRUE(reader.ReadFoundRecord(buffer, &found, false, true));
    EXPECT_STREQ(buffer, "Cedar");

    CLayerPosition position;
    std::vector<CDbRowItem> references;
    uint16_t value = 0;
    uint16_t second = 0;
    EXPECT_FALSE(reader.ReadPosition(1, &position));
    EXPECT_FALSE(reader.ReadRecord(1, buffer, &references, false));
    EXPECT_FALSE(reader.ReadGroup(1, buffer, &value, &second));
    EXPECT_FALSE(reader.ExpandFeatureRef(CDbRowItem{0, 0, 11, 1}, references));
    uint32_t id = 0;
    uint8_t code = 0;
    EXPECT_TRUE(reader.ReadRecordById(1, &id, &code)) << "name ids are read while active";
    EXPECT_EQ(code, 1);

    ASSERT_TRUE(reader.Next());
    ASSERT_TRUE(reader.GetPosition(&slot, nullptr));
    EXPECT_EQ(slot, 4u);
    reader.ClearFound();
    EXPECT_FALSE(reader.GetPosition(&slot, nullptr));
    EXPECT_FALSE(reader.ReadFoundRecord(buffer, &found, false, true));
    EXPECT_TRUE(reader.ReadPosition(1, &position));
    ASSERT_TRUE(reader.ReadGroup(1, buffer, &value, &second));
    EXPECT_STREQ(buffer, "Apple");
    EXPECT_EQ(second, 1) << "the code itself beyond the group's items";

    EXPECT_TRUE(reader.Last());
    ASSERT_TRUE(reader.GetPosition(&slot, nullptr));
    EXPECT_EQ(slot, 5u);
    EXPECT_FALSE(reader.Next());
}

TEST_F(LayerRecordsTest, EmptyModeIsValidAndReadsNothing)
{
    MainLayRecord& reader = Build(contents_);
    reader.InitEmpty();
    EXPECT_TRUE(reader.IsValid());
    char buffer[MainLayRecord::kRecordBufferSize] = {};
    uint32_t id = 0;
    CLayerPosition position;
    std::vector<CDbRowItem> references;
    EXPECT_FALSE(reader.ReadRecordById(1, &id, nullptr));
    EXPECT_FALSE(reader.ReadPosition(1, &position));
    EXPECT_FALSE(reader.ReadRecord(1, buffer, &references, false));
    EXPECT_FALSE(reader.ReadName(kLayerRecordIdTag | 1u, buffer, 100, true));
    EXPECT_FALSE(reader.ReadName(composite_, buffer, 100, true));
    EXPECT_FALSE(reader.ReadRawName(composite_, buffer, 100));
    EXPECT_FALSE(reader.ExpandFeatureRef(CDbRowItem{0, 0, 11, 1}, references));
    EXPECT_FALSE(reader.FindKey("Apple", nullptr));
    EXPECT_FALSE(reader.First());

    // A table that names no files is not valid.
    MainLayRecord unset(&handle_, 1);
    EXPECT_FALSE(unset.IsValid());
}

TEST_F(LayerRecordsTest, NamesFromTheMapFeaturesComeFromTheMapSession)
{
    struct Session final : ILayerFeatureNames {
        bool ReadFeatureName(uint32_t mapAndGroup, int32_t feature, uint16_t sub, char* out, size_t room) override
        {
            asked.push_back({mapAndGroup, feature, sub});
            std::snprintf(out, room, "Feature %d", feature);
            return true;
        }
        struct Ask {
            uint32_t mapAndGroup;
            int32_t feature;
            uint16_t sub;
        };
        std::vector<Ask> asked;
    } session;
    handle_.featureNames = &session;
    MainLayRecord& reader = Build(contents_);
    group_.noNames = 1;
    reader.SetNameGroup(&group_);
    char buffer[MainLayRecord::kRecordBufferSize] = {};
    ASSERT_TRUE(reader.ReadRecord(4, buffer, nullptr, false));
    EXPECT_STREQ(buffer, "Feature 40");
    ASSERT_EQ(session.asked.size(), 1u);
    EXPECT_EQ(session.asked[0].mapAndGroup, uint32_t{7} << 16 | kGroupColumn);
    EXPECT_EQ(session.asked[0].sub, 0);
}

TEST_F(LayerRecordsTest, CountsComeFromTheStartupCacheEntryByEntry)
{
    class OneMapSet final : public IFastCacheSource {
    public:
        bool GetFirstEntryPath(CRefStrStd* path) override
        {
            *path = "\\SDMMC\\ext\\base.img";
            return true;
        }
        uint32_t GetMapCount() override { return 1; }
        CIniFile* GetIniFile(uint32_t) override { return nullptr; }
        bool GetMapPath(uint32_t, CRefStrStd* path) override { return GetFirstEntryPath(path); }
    } set;
    std::string counted(CFastCacheCursor::kDatabaseRecordSize, '\0');
    counted[0] = 4;
    const std::string skipped(CFastCacheCursor::kDatabaseRecordSize, '\0');
    cvnMapTesting::CFastCacheWriter::Write(cvnMapTesting::CFastCacheWriter::DatabaseCache({counted, skipped}),
                                           Host("SDMMC/ext/fast_db.dta"));
    CEngineState state;
    state.LoadCacheList(set);
    state.SelectCache(0, kFastCacheDatabase);
    ASSERT_TRUE(EngFastCacheCursor.Holds(CFastCacheCursor::kDatabaseRecordSize));
    MainLayRecord& reader = Build(contents_);
    EXPECT_EQ(reader.RecordCount(), 4u) << "the entry's count, not the database's";
    MainLayRecord help(&handle_, 1);
    help.InitEmpty();
    EXPECT_EQ(EngFastCacheCursor.Remaining(), 0u) << "the empty table takes its entry too";
    MainLayRecord third(&handle_, 2);
    third.Init(0, kLayerFile, kLayerRecordType, kNameIdField, kGroupField, kFeatureField, kSubValueField, kMemberFile,
               kMemberRecordType, kLayerNameType, kLayerNameFile, nullptr);
    state.ReleaseCache();
    EXPECT_EQ(third.RecordCount(), 5u) << "without entries the database counts";

    int status = 0;
    ASSERT_TRUE(reader.FindKey("Main", &status));
    EXPECT_EQ(status, kDbFindPastEnd) << "the cursor's range ends at the counted record";
    CLayerPosition position;
    reader.ClearFound();
    EXPECT_FALSE(reader.ReadPosition(5, &position));
}

TEST_F(LayerRecordsTest, TheCursorTakesTheLetterRangesOfItsOwnIndex)
{
    CLetterRangeSourceDouble letters;
    letters.tableKey = reinterpret_cast<const void*>(uintptr_t{3});
    // Deliberately wrong for the test: the rows of "c" said to be 4 and 5, where Cedar is 3.
    letters.table[CDbCollation(kCollationNoCase).GetLetterIndex('c')] = {4, 5};
    handle_.letterRanges = &letters;
    MainLayRecord& reader = Build(contents_, "db", 3);
    int status = 0;
    ASSERT_TRUE(reader.FindKey("cedar", &status));
    uint32_t slot = 0;
    ASSERT_TRUE(reader.GetPosition(&slot, nullptr));
    EXPECT_EQ(slot, 4u) << "searched within the letter's rows";
    EXPECT_EQ(status, kDbFindAfter);
    EXPECT_GT(letters.calls, 0);
}

TEST_F(LayerRecordsTest, AClonedReaderReadsOnItsOwnTask)
{
    MainLayRecord& reader = Build(contents_);
    reader.SetNameGroup(&group_);
    CLayerHandleParts second;
    ASSERT_EQ(EngDbCalls().Clone(&second.task, handle_.task), 0);
    engTasks_.insert(engTasks_.begin(), second.task);   // closed before its source
    MainLayRecord copy(&second, 0);
    ASSERT_TRUE(copy.CloneFrom(reader, &second, nullptr, nullptr, nullptr));
    EXPECT_EQ(copy.RecordCount(), 5u) << "the count is copied, not read";
    EXPECT_EQ(copy.NameGroup(), &group_);
    EXPECT_EQ(Name(copy, kLayerRecordIdTag | 3u), "Cedar");
    int status = 0;
    ASSERT_TRUE(copy.FindKey("ELM", &status));
    uint32_t slot = 0;
    ASSERT_TRUE(copy.GetPosition(&slot, nullptr));
    EXPECT_EQ(slot, 4u);
    copy.ClearFound();
    std::vector<CDbRowItem> references;
    char buffer[MainLayRecord::kRecordBufferSize] = {};
    ASSERT_TRUE(copy.ReadRecord(3, buffer, &references, false));
    EXPECT_EQ(references.size(), 3u);
    EXPECT_FALSE(reader.IsCursorActive()) << "the source's cursor did not move";
}

// ---- The record of a map feature ----

class FeatureRecordTest : public LayerTableTest {
protected:
    void SetUp() override
    {
        LayerTableTest::SetUp();
        contents_.attributes = {{"ZIP", 'l', 4}};
        contents_.zips = {{12345, contents_.zipNames.Add("Springfield"), 0, 0}};
        Row(contents_, "Ash", 9, 9, 0, {CLayerTableWriter::Bytes32(1)});
        oak_ = contents_.names.Add("Oak");
        // Three records of one name: a flagged run holding the feature, the feature itself, an
        // unflagged run of one.
        contents_.rows.push_back(LayerRow{oak_, static_cast<int32_t>(kLayerMemberRun | 1u), 2, 0,
                                          {CLayerTableWriter::Bytes32(0x80000001u)}});
        contents_.rows.push_back(LayerRow{oak_, 77, 2, 0, {CLayerTableWriter::Bytes32(1)}});
        contents_.rows.push_back(LayerRow{oak_, static_cast<int32_t>(kLayerMemberRun | 3u), 1, 0,
                                          {CLayerTableWriter::Bytes32(1)}});
        Row(contents_, "Pine", 77, 2, 0, {CLayerTableWriter::Bytes32(1)});
        contents_.members = {{60, 1}, {77, 2}, {61, 1}};
    }

    MainLayRecord& BuildWithZip()
    {
        MainLayRecord& reader = Build(contents_);
        zip_.Bind(handle_.task, &zipCache_);
        zip_.Init(0, kLayerZipFile, kLayerZipType, kLayerZipNameFile, kLayerZipNameType, 1);
        EXPECT_TRUE(reader.SetZipLink(&zip_, nullptr, 0));
        const CLayerFieldDesc field{kGroupField + 1, 'l', 0, 4, 0, CLayerFieldDesc::kUnsigned};
        uint32_t count = 0;
        size_t size = 0;
        EXPECT_EQ(reader.SetFields(&field, 1, &count, &size), &zip_);
        handle_.AllocateTexts(count, size);
        reader.SetNameGroup(&group_);
        return reader;
    }

    LayerTableContents contents_;
    uint32_t oak_ = 0;
    ZipCityTbl zip_;
    CDbRecordCache zipCache_;
};

TEST_F(FeatureRecordTest, TheRecordOfAFeatureIsTheFirstOfItsNameWhoseZipIsNotFlagged)
{
    MainLayRecord& reader = BuildWithZip();
    struct Case {
        uint32_t id;
        uint32_t state;
        int32_t feature;
        uint16_t sub;
        bool found;
        uint32_t slot;
    };
    const Case cases[] = {
        {oak_, kState, 77, 2, true, 3},              // slot 2's run holds it too, but is flagged
        {oak_, kState, 61, 1, true, 4},              // in a member run
        {oak_, kState, 60, 1, false, 0},             // only in the flagged record
        {oak_, kState, 77, 3, false, 0},
        {oak_, uint32_t{9} << 16, 77, 2, false, 0},  // another state
        {kLayerRecordIdTag | 4u, 0, 0, 0, true, 4},  // a record id names its slot
    };
    for (const Case& c : cases) {
        uint32_t slot = 0;
        EXPECT_EQ(reader.FindFeatureRecord(c.id, c.state, c.feature, c.sub, &slot), c.found) << c.feature << "/" << c.sub;
        if (c.found) {
            EXPECT_EQ(slot, c.slot) << c.feature << "/" << c.sub;
        }
    }
    EXPECT_TRUE(reader.IsZipFlagged(2));
    EXPECT_FALSE(reader.IsZipFlagged(3));
}

// ---- The key cursor over many names ----

TEST_F(LayerTableTest, FindKeyOverAHundredThousandNamesAgreesWithAScan)
{
    std::mt19937 random(84);
    std::uniform_int_distribution<int> letter(0, 51);
    std::uniform_int_distribution<int> length(1, 7);
    std::vector<std::string> names(100000);
    for (std::string& name : names) {
        const int n = length(random);
        for (int i = 0; i < n; ++i) {
            const int l = letter(random);
            name.push_back(static_cast<char>(l < 26 ? 'a' + l : 'A' + l - 26));
        }
    }
    const CDbCollation collation(kCollationNoCase);
    std::stable_sort(names.begin(), names.end(),
                     [&](const std::string& a, const std::string& b) { return collation.Compare(a.c_str(), b.c_str(), true) < 0; });
    LayerTableContents contents;
    for (const std::string& name : names) {
        contents.rows.push_back(LayerRow{contents.names.Add(name), 1, 1, 0, {}});
    }
    MainLayRecord& reader = Build(contents);
    ASSERT_EQ(reader.RecordCount(), names.size());

    std::vector<std::string> keys = {"", "a", "zzzzzzzz", "ZZZZZZZZ", names.front(), names.back(), names[50000]};
    for (int i = 0; i < 30; ++i) {
        keys.push_back(names[static_cast<size_t>(random() % names.size())]);
        std::string probe;
        for (int k = length(random); k > 0; --k) {
            probe.push_back(static_cast<char>('a' + letter(random) % 26));
        }
        keys.push_back(probe);
    }
    for (const std::string& key : keys) {
        size_t expected = names.size();
        for (size_t r = 0; r < names.size(); ++r) {
            if (collation.Compare(names[r].c_str(), key.c_str(), true) >= 0) {
                expected = r;
                break;
            }
        }
        int status = 0;
        reader.ClearFound();
        ASSERT_TRUE(reader.FindKey(key.c_str(), &status)) << key;
        uint32_t slot = 0;
        ASSERT_TRUE(reader.GetPosition(&slot, nullptr)) << key;
        if (expected == names.size()) {
            EXPECT_EQ(status, kDbFindPastEnd) << key;
            EXPECT_EQ(slot, names.size()) << key;
            continue;
        }
        const bool exact = collation.Compare(names[expected].c_str(), key.c_str(), true) == 0;
        EXPECT_EQ(status, exact ? kDbFindExact : kDbFindAfter) << key;
        EXPECT_EQ(slot, expected + 1) << key;
    }
}

// ---- Key searches and the names they keep ----

// The text a key search compares: up to the byte 3, at most 99 bytes.
std::string SearchedText(const std::string& name)
{
    return name.substr(0, std::min<size_t>(name.find('\x03'), 99));
}

// Names of every kind a search meets: short ones and long ones (longer than what a search keeps
// of a text, longer than what it compares), some with a byte 1 or 3 inside, accented, a fifth
// repeated; sorted as the searches compare them.
std::vector<std::string> GeneratedNames(const CDbCollation& collation, size_t count, uint32_t seed)
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -\xE9\xC9\xDF";
    std::mt19937 random(seed);
    std::vector<std::string> names;
    while (names.size() < count) {
        if (!names.empty() && random() % 5 == 0) {
            names.push_back(names[random() % names.size()]);
            continue;
        }
        const size_t length = random() % 16 == 0 ? 50 + random() % 80 : 1 + random() % 12;
        std::string name;
        for (size_t i = 0; i < length; ++i) {
            name += kChars[random() % (sizeof kChars - 1)];
        }
        if (random() % 10 == 0) {
            name.insert(random() % (name.size() + 1), 1, random() % 2 == 0 ? '\x01' : '\x03');
        }
        names.push_back(name);
    }
    std::stable_sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        return collation.Compare(SearchedText(a).c_str(), SearchedText(b).c_str(), true) < 0;
    });
    return names;
}

// First slot whose searched text is not below the key; count + 1 when none.
uint32_t LowerSlot(const std::vector<std::string>& texts, const CDbCollation& collation, const std::string& key)
{
    for (size_t r = 0; r < texts.size(); ++r) {
        if (collation.Compare(texts[r].c_str(), key.c_str(), true) >= 0) {
            return static_cast<uint32_t>(r + 1);
        }
    }
    return static_cast<uint32_t>(texts.size() + 1);
}

// The run a name range takes, from its definition over the searched texts.
CLayerNameRun ScannedRun(const std::vector<std::string>& texts, const CDbCollation& collation,
                         const std::string& text, int kind)
{
    const auto count = static_cast<uint32_t>(texts.size());
    CLayerNameRun run;
    const uint32_t first = LowerSlot(texts, collation, text);
    if (first > count) {
        return run;
    }
    uint32_t last = first - 1;
    if (kind == kNameRangeExact) {
        while (last < count && collation.Compare(texts[last].c_str(), text.c_str(), true) == 0) {
            ++last;
        }
    } else {
        std::string upper = text;
        if (kind == kNameRangeBelowMark) {
            upper += '\x13';
        } else {
            if (upper.empty()) {
                return run;
            }
            uint32_t code = static_cast<uint8_t>(upper.back());
            uint32_t next = code;
            if (collation.PrimaryTable() != nullptr) {
                collation.NextWeightChar(code, &next);
            } else {
                code = collation.Mode() == kCollationNoCase && code >= 'a' && code <= 'z' ? code - 32 : code;
                next = code + 1;
            }
            if (next == code || next > 0xFF) {
                return run;
            }
            upper.back() = static_cast<char>(next);
        }
        last = LowerSlot(texts, collation, upper) - 1;
    }
    if (last >= first) {
        run = CLayerNameRun{first, last};
    }
    return run;
}

// Readers over generated names of each collation, with and without letter ranges, searched
// again and again: each search ends where the key cursor over the same reads through the
// engine ends, each name range is the one its definition gives, and every name read afterwards
// is the one a reader that never searched reads.
TEST_F(LayerTableTest, SearchesAndNameReadsAgreeWithTheEngineInEveryCollation)
{
    constexpr size_t kNames = 6000;
    for (const uint16_t index : {kCollationCase, kCollationNoCase, kCollationCompositeKey}) {
        SCOPED_TRACE(GetCollationName(index));
        const CDbCollation collation(index);
        const std::vector<std::string> names = GeneratedNames(collation, kNames, 205u + index);
        std::vector<std::string> texts;
        uint32_t words[kDbLetterPositions] = {};
        for (const std::string& name : names) {
            texts.push_back(SearchedText(name));
            uint32_t& word = words[collation.GetLetterIndex(static_cast<uint8_t>(texts.back()[0]))];
            word = word == 0 ? static_cast<uint32_t>(texts.size()) : word;
        }
        CLetterRangeSourceDouble letters;
        letters.tableKey = reinterpret_cast<const void*>(uintptr_t{1});
        DbReadLetterRanges(words, 1, kNames, letters.table.data());
        handle_.letterRanges = &letters;
        group_.sortOrder = index;

        LayerTableContents contents;
        for (const std::string& name : names) {
            contents.rows.push_back(LayerRow{contents.names.Add(name), 1, 1, 0, {}});
        }
        MainLayRecord& whole = Build(contents, "names" + std::to_string(index), 0);
        auto add = [&](uint16_t ownIndex) -> MainLayRecord& {
            readers_.push_back(std::make_unique<MainLayRecord>(&handle_, ownIndex));
            readers_.back()->Init(0, kLayerFile, kLayerRecordType, kNameIdField, kGroupField, kFeatureField,
                                  kSubValueField, kMemberFile, kMemberRecordType, kLayerNameType, kLayerNameFile,
                                  nullptr);
            readers_.back()->SetNameGroup(&group_);
            return *readers_.back();
        };
        whole.SetNameGroup(&group_);
        MainLayRecord& lettered = add(1);
        MainLayRecord& engine = add(2);   // never searched: every read goes to the engine
        ASSERT_EQ(whole.RecordCount(), kNames);

        std::mt19937 random(index);
        std::vector<std::string> probes = {"", "\x01", "\xFF\xFF", std::string(120, 'm'), names[7] + "\x03tail"};
        for (int i = 0; i < 100; ++i) {
            const std::string& name = texts[random() % kNames];
            probes.push_back(name);
            probes.push_back(name.substr(0, 1 + random() % 6));
            std::string other;
            for (size_t k = 1 + random() % 8; k > 0; --k) {
                other += static_cast<char>('a' + random() % 26);
            }
            probes.push_back(other);
        }
        for (MainLayRecord* reader : {&whole, &lettered}) {
            SCOPED_TRACE(reader == &whole ? "whole range" : "letter ranges");
            CDbKeyCursor plain;
            plain.SetProvider(&engine, 0);
            plain.SetCollation(collation);
            plain.SetIterator(new CDbRecordRangeIterator());
            plain.SetRange(1, kNames);
            plain.SetLetterRanges(&letters, reinterpret_cast<const void*>(uintptr_t{reader->OwnIndex()}));
            for (int pass = 0; pass < 2; ++pass) {
                for (const std::string& probe : probes) {
                    for (const int backward : {0, 1}) {
                        reader->SetBackward(backward);
                        plain.SetBackward(backward);
                        int status = 0;
                        int expectedStatus = 0;
                        reader->ClearFound();
                        const bool found = reader->FindKey(probe.c_str(), &status);
                        const bool expected = plain.Find(probe.c_str(), &expectedStatus) != 0;
                        uint32_t slot = 0;
                        reader->GetPosition(&slot, nullptr);
                        ASSERT_EQ(found, expected) << probe << " backward " << backward;
                        EXPECT_EQ(status, expectedStatus) << probe << " backward " << backward;
                        EXPECT_EQ(slot, plain.GetPosition().record) << probe << " backward " << backward;
                    }
                    reader->SetBackward(0);
                    reader->ClearFound();
                    // In byte order the lower-case names lie behind Z, outside their letters'
                    // rows: there the letter ranges give other runs than the definition.
                    if (probe.size() > 60 || (reader == &lettered && index == kCollationCase)) {
                        continue;
                    }
                    for (const int kind : {kNameRangeExact, kNameRangeBelowMark, kNameRangeNextWeight}) {
                        CLayerNameRun run;
                        reader->FindNameRange(probe.c_str(), kind, &run);
                        const CLayerNameRun scanned = ScannedRun(texts, collation, probe, kind);
                        EXPECT_EQ(run.first, scanned.first) << probe << " kind " << kind;
                        EXPECT_EQ(run.last, scanned.last) << probe << " kind " << kind;
                    }
                }
            }
            EXPECT_GT(reader->SearchNames().KeptCount(), 0u);
            EXPECT_LE(reader->SearchNames().Capacity(), 4096u);
        }

        // Every read of a name by slot, as the searched reader answers it and as the engine does.
        struct Read {
            size_t room;
            int way;   // 0 formatted, 1 unformatted, 2 raw, 3 the cursor's text (mode 0), 4 mode 1
        };
        const Read reads[] = {{101, 0}, {101, 1}, {101, 2}, {100, 3}, {100, 4}, {20, 0}, {56, 1}, {57, 1},
                              {58, 2}, {3, 2},   {1, 0}};
        auto read = [](MainLayRecord& reader, uint32_t slot, const Read& r, bool* ok) {
            std::string buffer(r.room + 8, '\x7F');
            switch (r.way) {
            case 0:
            case 1:
                *ok = reader.ReadNameByNumber(slot, buffer.data(), r.room, r.way == 0);
                break;
            case 2:
                *ok = reader.ReadRawNameByNumber(slot, buffer.data(), r.room);
                break;
            default:
                *ok = reader.GetText(slot, buffer.data(), static_cast<uint32_t>(r.room), 0, r.way - 3) != 0;
                break;
            }
            return buffer.substr(0, buffer.find('\0'));
        };
        for (MainLayRecord* reader : {&whole, &lettered}) {
            for (uint32_t slot = 1; slot <= kNames; ++slot) {
                for (const Read& r : reads) {
                    bool ok = false;
                    bool expectedOk = false;
                    const std::string text = read(*reader, slot, r, &ok);
                    const std::string expected = read(engine, slot, r, &expectedOk);
                    ASSERT_EQ(ok, expectedOk) << "slot " << slot << " room " << r.room << " way " << r.way;
                    ASSERT_EQ(text, expected) << "slot " << slot << " room " << r.room << " way " << r.way;
                }
            }
        }
        EXPECT_EQ(engine.SearchNames().KeptCount(), 0u);
        handle_.letterRanges = nullptr;
        readers_.clear();
    }
}

// ---- Record texts ----

// The additional-fields table: items decoded from a value, each with a text and a label.
class AddFieldsDouble final : public ILayerAddFields {
public:
    bool ReadAllFields(uint32_t) override { return false; }
    uint32_t SlotCount() const override { return 0; }
    const CAddressFieldSlot* Slot(uint32_t) const override { return nullptr; }
    void ClearItems() override { items.clear(); }
    bool DecodeItems(uint32_t value) override
    {
        decoded.push_back(value);
        for (uint32_t i = 0; i < count; ++i) {
            items.push_back({"item" + std::to_string(i) + "=" + std::to_string(value), "Label " + std::to_string(i)});
        }
        return true;
    }
    uint32_t ItemCount() const override { return static_cast<uint32_t>(items.size()); }
    const char* ItemText(uint32_t i) const override { return i < items.size() ? items[i].first.c_str() : nullptr; }
    const char* ItemLabel(uint32_t i) const override { return i < items.size() ? items[i].second.c_str() : nullptr; }

    uint32_t count = 3;
    std::vector<std::pair<std::string, std::string>> items;
    std::vector<uint32_t> decoded;
};

// Packed house numbers: first number, distance, parity (both sides by parity).
uint32_t PackedRange(uint32_t first, uint32_t distance, uint32_t parity)
{
    return parity << 29 | first << 13 | distance;
}

constexpr uint16_t kUnsigned = CLayerFieldDesc::kUnsigned;

class RecordTextsTest : public LayerTableTest {
protected:
    void SetUp() override
    {
        LayerTableTest::SetUp();
        contents_.zips = {{12345, contents_.zipNames.Add("Springfield"), contents_.zipNames.Add("Oakdale"),
                           contents_.zipNames.Add("IL")}};
    }

    // The reader over the contents with the fields (numbers from 4) and links the test gives;
    // the handle's text slots as SetFields asks.
    struct Layout {
        std::vector<CLayerFieldDesc> fields{};
        bool zip = false;
        uint16_t zipField = MainLayRecord::kNoIndex;
        uint16_t rangeField = MainLayRecord::kNoIndex;
        ILayerAddFields* addFields = nullptr;
        uint16_t addField = MainLayRecord::kNoIndex;
    };
    MainLayRecord& BuildWith(const Layout& layout)
    {
        contents_.attributes.clear();
        std::vector<CLayerFieldDesc> fields = layout.fields;
        for (size_t i = 0; i < fields.size(); ++i) {
            fields[i].number = kGroupField + 1 + static_cast<int32_t>(i);
            contents_.attributes.push_back({'F' + std::to_string(i), fields[i].type, static_cast<int16_t>(fields[i].length)});
        }
        MainLayRecord& reader = Build(contents_);
        zip_.Bind(handle_.task, &zipCache_);
        zip_.Init(0, kLayerZipFile, kLayerZipType, kLayerZipNameFile, kLayerZipNameType, contents_.extended ? 1 : 0);
        if (layout.zip) {
            EXPECT_TRUE(reader.SetZipLink(&zip_, nullptr, layout.zipField));
        }
        if (layout.addFields != nullptr) {
            EXPECT_TRUE(reader.SetAddFieldsLink(layout.addFields, layout.addField));
        }
        if (layout.rangeField != MainLayRecord::kNoIndex) {
            EXPECT_TRUE(reader.SetRangeField(layout.rangeField));
        }
        uint32_t count = 0;
        size_t size = 0;
        reader.SetFields(fields.data(), static_cast<uint32_t>(fields.size()), &count, &size);
        handle_.AllocateTexts(count, size);
        reader.SetNameGroup(&group_);
        reader.MarkAddressInfo();
        return reader;
    }

    static std::vector<std::string> Texts(const MainLayRecord& reader)
    {
        std::vector<std::string> out;
        for (uint32_t p = 0; p < reader.GetViewCount(); ++p) {
            const char* text = reader.GetFieldText(p);
            out.push_back(text != nullptr ? text : "(null)");
        }
        return out;
    }

    bool Read(MainLayRecord& reader, uint32_t slot)
    {
        char buffer[MainLayRecord::kRecordBufferSize] = {};
        return reader.ReadRecord(slot, buffer, nullptr, true);
    }

    LayerTableContents contents_;
    ZipCityTbl zip_;
    CDbRecordCache zipCache_;
};

TEST_F(RecordTextsTest, AZipReferenceBecomesItsPlaceTexts)
{
    Row(contents_, "Ash", 1, 1, 0, {CLayerTableWriter::Bytes32(0x80000001u), "Corner shop"});
    Row(contents_, "Birch", 1, 1, 0, {CLayerTableWriter::Bytes32(7), "No zip"});
    MainLayRecord& reader = BuildWith({.fields = {{0, 'l', 0, 4, 0, kUnsigned}, {0, 'c', 0, 20, 0, 0}}, .zip = true, .zipField = 0});
    ASSERT_EQ(reader.GetLogicalFieldCount(), 5u);
    ASSERT_TRUE(Read(reader, 1));
    EXPECT_EQ(Texts(reader), (std::vector<std::string>{"12345", "Springfield", "Oakdale", "IL", "Corner shop"}))
        << "bit 31 of the reference is no part of the slot";
    EXPECT_EQ(reader.GetFieldText(5), nullptr);
    ASSERT_TRUE(Read(reader, 2)) << "a zip record that cannot be read leaves its texts empty";
    EXPECT_EQ(Texts(reader), (std::vector<std::string>{"", "", "", "", "No zip"}));
}

TEST_F(RecordTextsTest, AZipFieldThatIsNoNumberIsDroppedWithItsTable)
{
    Row(contents_, "Ash", 1, 1, 0, {"Z-1"});
    MainLayRecord& reader = BuildWith({.fields = {{0, 'c', 0, 8, 0, kUnsigned}}, .zip = true, .zipField = 0});
    EXPECT_EQ(reader.ZipTable(), nullptr);
    EXPECT_EQ(reader.ZipField(), MainLayRecord::kNoIndex);
    ASSERT_TRUE(Read(reader, 1));
    EXPECT_EQ(Texts(reader), (std::vector<std::string>{"Z-1"}));
}

TEST_F(RecordTextsTest, NumbersAreWrittenByTypeAndLargeOnesAreCutToTheirSlot)
{
    const double large = 1e300;
    Row(contents_, "Ash", 1, 1, 0,
        {"abc", CLayerTableWriter::BytesDouble(large), CLayerTableWriter::Bytes16(65535), CLayerTableWriter::Bytes16(65535),
         CLayerTableWriter::Bytes32(static_cast<uint32_t>(-5)), [] {
             const float f = 2.5f;
             std::string bytes(4, '\0');
             std::memcpy(bytes.data(), &f, 4);
             return bytes;
         }()});
    MainLayRecord& reader = BuildWith({.fields = {{0, 'c', 0, 3, 0, 0},
                                                  {0, 'F', 0, 8, 0, 0},
                                                  {0, 's', 0, 2, 0, kUnsigned},
                                                  {0, 's', 0, 2, 0, 0},
                                                  {0, 'i', 0, 4, 0, 0},
                                                  {0, 'f', 0, 4, 0, 0}}});
    EXPECT_EQ(reader.Field(0)->stride, 8) << "the double is aligned to 8";
    EXPECT_EQ(reader.Field(3)->stride, 2) << "the integer after it is aligned already";
    ASSERT_EQ(handle_.textSize, 108u) << "the longest field plus 100";
    ASSERT_TRUE(Read(reader, 1));
    char full[400] = {};
    std::snprintf(full, sizeof full, "%f", large);
    ASSERT_GT(std::strlen(full), handle_.textSize);
    const std::vector<std::string> texts = Texts(reader);
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0], "abc");
    EXPECT_EQ(texts[1], std::string(full, handle_.textSize - 1)) << "cut within the slot";
    EXPECT_EQ(texts[2], "65535");
    EXPECT_EQ(texts[3], "-1");
    EXPECT_EQ(texts[4], "-5");
    EXPECT_EQ(texts[5], "2.500000");
}

TEST_F(RecordTextsTest, ARangeFieldBeyondTheStoredFieldsIsDropped)
{
    // Two stored fields and a zip expansion make five positions; field 2 is still no field.
    Row(contents_, "Ash", 1, 1, 0, {CLayerTableWriter::Bytes32(1), CLayerTableWriter::Bytes32(2)});
    const CLayerFieldDesc word{0, 'l', 0, 4, 0, kUnsigned};
    MainLayRecord& reader = BuildWith({.fields = {word, word}, .zip = true, .zipField = 0, .rangeField = 2});
    EXPECT_EQ(reader.RangeField(), MainLayRecord::kNoIndex);
    EXPECT_EQ(reader.GetLogicalFieldCount(), 5u);
    ASSERT_TRUE(Read(reader, 1));
    EXPECT_EQ(Texts(reader), (std::vector<std::string>{"12345", "Springfield", "Oakdale", "IL", "2"}));
}

TEST_F(RecordTextsTest, ZipRangeAndAdditionalFieldsShareTheLogicalView)
{
    AddFieldsDouble items;
    items.count = 2;
    Row(contents_, "Ash", 1, 1, 0,
        {CLayerTableWriter::Bytes32(1), CLayerTableWriter::Bytes32(PackedRange(10, 5, kParityEven)),
         CLayerTableWriter::Bytes32(7), "Corner"});
    const CLayerFieldDesc word{0, 'l', 0, 4, 0, kUnsigned};
    MainLayRecord& reader =
        BuildWith({.fields = {word, word, word, {0, 'c', 0, 8, 0, 0}}, .zip = true, .zipField = 0, .rangeField = 1,
                   .addFields = &items, .addField = 2});
    ASSERT_EQ(reader.GetLogicalFieldCount(), 16u);
    EXPECT_EQ(reader.GetTextsBeforeAddFields(), 12u) << "3 for the zip and 9 for the range";
    ASSERT_TRUE(Read(reader, 1));
    ASSERT_EQ(reader.GetViewCount(), 17u);
    const std::vector<std::string> texts = Texts(reader);
    EXPECT_EQ(texts[0], "12345");
    EXPECT_EQ(texts[4], "Even");
    EXPECT_EQ(texts[5], "10");
    EXPECT_EQ(texts[9], "15");
    EXPECT_EQ(texts[14], "item0=7");
    EXPECT_EQ(texts[15], "item1=7");
    EXPECT_EQ(texts[16], "Corner");
    EXPECT_STREQ(reader.GetFieldLabel(15), "Label 1");
    EXPECT_STREQ(reader.GetDisplayText(14), "item0=7");
    EXPECT_EQ(reader.GetDisplayText(17), nullptr);
}

TEST_F(RecordTextsTest, NumberFormatsCarriedByTheNameShapeTheNumberTexts)
{
    Row(contents_, "Ash\x02No.%", 1, 1, 0, {CLayerTableWriter::Bytes32(1), CLayerTableWriter::Bytes32(PackedRange(10, 5, kParityEven))});
    const CLayerFieldDesc word{0, 'l', 0, 4, 0, kUnsigned};
    MainLayRecord& reader = BuildWith({.fields = {word, word}, .zip = true, .zipField = 0, .rangeField = 1});
    char buffer[MainLayRecord::kRecordBufferSize] = {};
    ASSERT_TRUE(reader.ReadRecord(1, buffer, nullptr, true));
    EXPECT_STREQ(buffer, "Ash") << "the formats are cut from a formatted name";
    EXPECT_STREQ(reader.GetFieldText(5), "No.10");
    EXPECT_STREQ(reader.GetFieldText(9), "No.15");
    char raw[101] = {};
    ASSERT_TRUE(reader.ReadRawName(kLayerRecordIdTag | 1u, raw, sizeof raw));
    EXPECT_STREQ(raw, "Ash\x02No.%");
}

TEST_F(RecordTextsTest, ASearchOverKeptNamesLeavesTheFormatsOfItsLastName)
{
    for (const char* name : {"Ash\x02" "A%", "Birch\x02" "B%", "Cedar\x02" "C%", "Dogwood\x02" "D%"}) {
        Row(contents_, name, 1, 1, 0,
            {CLayerTableWriter::Bytes32(1), CLayerTableWriter::Bytes32(PackedRange(10, 5, kParityEven))});
    }
    const CLayerFieldDesc word{0, 'l', 0, 4, 0, kUnsigned};
    MainLayRecord& reader = BuildWith({.fields = {word, word}, .zip = true, .zipField = 0, .rangeField = 1});
    ASSERT_NE(reader.Range(), nullptr);
    int status = 0;
    ASSERT_TRUE(reader.FindKey("Birch", &status));
    const std::string searched = reader.Range()->SideFormatText(0);
    EXPECT_EQ(searched, "B%");
    reader.ClearFound();
    char buffer[MainLayRecord::kRecordBufferSize] = {};
    ASSERT_TRUE(reader.ReadRecord(4, buffer, nullptr, true));
    ASSERT_STREQ(reader.Range()->SideFormatText(0), "D%");
    // The second search reads only kept names; the last one still gives its formats.
    ASSERT_TRUE(reader.FindKey("Birch", &status));
    EXPECT_EQ(reader.Range()->SideFormatText(0), searched);
}

TEST_F(RecordTextsTest, NumbersShorterThanTheirTypeAreNeverRead)
{
    // The dictionary's lengths are outside input: a double of 4 bytes, a zip word of 2.
    Row(contents_, "Ash", 1, 1, 0, {"ab", "cdef"});
    MainLayRecord& reader = BuildWith({.fields = {{0, 'l', 0, 2, 0, kUnsigned}, {0, 'F', 0, 4, 0, 0}}, .zip = true, .zipField = 0});
    EXPECT_EQ(reader.ZipTable(), nullptr) << "a zip reference that does not fit its field is dropped";
    EXPECT_FALSE(Read(reader, 1));
}

TEST_F(RecordTextsTest, AFieldOfAnUnknownTypeFailsTheConversion)
{
    Row(contents_, "Ash", 1, 1, 0, {"ab", "cd"});
    MainLayRecord& reader = BuildWith({.fields = {{0, 'c', 0, 2, 0, 0}, {0, 'x', 0, 2, 0, 0}}});
    EXPECT_FALSE(Read(reader, 1));
    EXPECT_EQ(reader.GetFieldText(0), std::string("ab")) << "the slots written so far keep their texts";
}

TEST_F(RecordTextsTest, AdditionalFieldsTakeThePlaceOfTheirField)
{
    CNameList registry;
    ASSERT_TRUE(group_.ParseAddFields("3 !Alpha! !Beta! !Gamma!", registry));
    handle_.fieldNames = &registry;
    AddFieldsDouble items;
    std::vector<std::string> values;
    for (uint32_t v : {1u, 2u, 99u, 4u, 5u}) {
        values.push_back(CLayerTableWriter::Bytes32(v));
    }
    Row(contents_, "Ash", 1, 1, 0, values);
    const CLayerFieldDesc word{0, 'l', 0, 4, 0, kUnsigned};
    MainLayRecord& reader = BuildWith({.fields = {word, word, word, word, word}, .addFields = &items, .addField = 2});
    ASSERT_TRUE(Read(reader, 1));
    EXPECT_EQ(items.decoded, std::vector<uint32_t>{99});
    EXPECT_EQ(Texts(reader), (std::vector<std::string>{"1", "2", "item0=99", "item1=99", "item2=99", "4", "5"}));
    EXPECT_STREQ(reader.GetFieldLabel(0), "Alpha");
    EXPECT_STREQ(reader.GetFieldLabel(1), "Beta");
    EXPECT_STREQ(reader.GetFieldLabel(3), "Label 1");
    EXPECT_EQ(reader.GetFieldLabel(6), nullptr) << "beyond the group's list";
    EXPECT_EQ(reader.GetTextsBeforeAddFields(), 0u);

    // A signed field cannot hold the reference: it is dropped and shows its number.
    AddFieldsDouble unused;
    contents_.rows.clear();
    contents_.names = CNameTextWriter();
    Row(contents_, "Ash", 1, 1, 0, values);
    CLayerFieldDesc signedWord = word;
    signedWord.flags = 0;
    MainLayRecord& plain = BuildWith({.fields = {word, word, signedWord, word, word}, .addFields = &unused, .addField = 2});
    EXPECT_EQ(plain.AddFieldsTable(), nullptr);
}

// The field names the text records show: the items' labels in the place of their field, and
// behind them the group's names of the fields they stand for, not of the view position.
TEST_F(RecordTextsTest, FieldNamesFollowTheSlotBehindTheItems)
{
    CNameList registry;
    ASSERT_TRUE(group_.ParseAddFields("5 !Alpha! !Beta! !Gamma! !Delta! !Epsilon!", registry));
    handle_.fieldNames = &registry;
    AddFieldsDouble items;
    std::vector<std::string> values;
    for (uint32_t v : {1u, 2u, 99u, 4u, 5u}) {
        values.push_back(CLayerTableWriter::Bytes32(v));
    }
    const uint32_t ash = Row(contents_, "Ash", 1, 1, 0, values);
    const CLayerFieldDesc word{0, 'l', 0, 4, 0, kUnsigned};
    MainLayRecord& reader = BuildWith({.fields = {word, word, word, word, word}, .addFields = &items, .addField = 2});
    ASSERT_TRUE(Read(reader, 1));
    ASSERT_EQ(reader.GetReaderFieldCount(), 7u) << "five fields, one of them three items";

    struct Case {
        uint32_t position;
        bool item;
        uint32_t mapped;
        const char* name;
    };
    const Case cases[] = {
        {0, false, 0, "Alpha"},    {1, false, 1, "Beta"},      {2, true, 0, "Label 0"}, {4, true, 2, "Label 2"},
        {5, false, 3, "Delta"},    {6, false, 4, "Epsilon"},   {7, false, 5, nullptr},  // beyond the group's list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        uint32_t position = c.position;
        EXPECT_EQ(reader.MapExtraFieldIndex(&position), c.item);
        EXPECT_EQ(position, c.mapped);
        const char* name = reader.GetReaderFieldName(c.position);
        EXPECT_STREQ(name != nullptr ? name : "(null)", c.name != nullptr ? c.name : "(null)");
        const char* label = reader.GetFieldLabel(c.position);
        EXPECT_STREQ(label != nullptr ? label : "(null)", c.name != nullptr ? c.name : "(null)")
            << "the label of the text shown there";
    }

    // The id field of the record at the group position.
    reader.SetGroupPosition(1);
    EXPECT_EQ(reader.ReadIdField(), ash);
    EXPECT_TRUE(reader.MakeSlotCurrent(1));
    for (uint32_t slot : {0u, 2u}) {
        reader.SetGroupPosition(slot);
        EXPECT_EQ(reader.ReadIdField(), 0u) << slot;
        EXPECT_FALSE(reader.MakeSlotCurrent(slot)) << slot;
    }
    char text[8] = "abc";
    EXPECT_FALSE(reader.ReadTableName(nullptr, 1, text, sizeof text));
    EXPECT_STREQ(text, "");

    // Without additional fields a position is its slot.
    RecordTextsTest::Layout plain{.fields = {word, word}};
    contents_.rows.clear();
    contents_.names = CNameTextWriter();
    Row(contents_, "Ash", 1, 1, 0, {values[0], values[1]});
    MainLayRecord& simple = BuildWith(plain);
    uint32_t position = 1;
    EXPECT_FALSE(simple.MapExtraFieldIndex(&position));
    EXPECT_EQ(position, 1u);
    EXPECT_STREQ(simple.GetReaderFieldName(1), "Beta");
    EXPECT_EQ(simple.GetReaderFieldCount(), 2u);
}

TEST_F(RecordTextsTest, EqualSidesAndPlacesShowOnceUnderTheirLabels)
{
    Row(contents_, "Ash", 1, 1, 0, {CLayerTableWriter::Bytes32(1), CLayerTableWriter::Bytes32(PackedRange(1, 8, kParityMixed))});
    Row(contents_, "Birch", 1, 1, 0, {CLayerTableWriter::Bytes32(1), CLayerTableWriter::Bytes32(PackedRange(10, 4, kParityEven))});
    Row(contents_, "Cedar", 1, 1, 0, {CLayerTableWriter::Bytes32(1), CLayerTableWriter::Bytes32(0xFFFFFFFFu)});
    const CLayerFieldDesc word{0, 'l', 0, 4, 0, kUnsigned};
    MainLayRecord& reader = BuildWith({.fields = {word, word}, .zip = true, .zipField = 0, .rangeField = 1});
    ASSERT_EQ(reader.GetLogicalFieldCount(), 14u) << "2 fields, 3 more for the zip, 9 for the range";
    ASSERT_EQ(reader.TextPosition(1), 4u);
    EXPECT_EQ(group_.addressInfo, 1);

    ASSERT_TRUE(Read(reader, 1));
    const std::vector<std::string> texts = Texts(reader);
    ASSERT_EQ(texts.size(), 14u);
    EXPECT_EQ(texts[5], "1");
    EXPECT_EQ(texts[6], "9");
    EXPECT_EQ(texts[11], "Springfield") << "the range's place is the record's own";
    struct Label {
        uint32_t position;
        const char* label;
        bool shown;
    };
    const Label labels[] = {
        {0, "ZipCode", true}, {1, "City", true}, {2, "Settlement", true}, {3, "State", true},
        {4, nullptr, false},  {5, "From Address", true}, {6, "To Address", true}, {7, nullptr, false},
        {8, nullptr, false},  {9, nullptr, false}, {10, nullptr, false}, {11, nullptr, false},
        {12, nullptr, false}, {13, nullptr, false},
    };
    for (const Label& l : labels) {
        const char* label = reader.GetFieldLabel(l.position);
        EXPECT_EQ(label != nullptr ? std::string(label) : std::string("(null)"),
                  l.label != nullptr ? std::string(l.label) : std::string("(null)"))
            << l.position;
        EXPECT_EQ(reader.GetDisplayText(l.position) != nullptr, l.shown) << l.position;
    }
    EXPECT_EQ(reader.LowTextIndex(), 5u) << "equal numbers: the earlier position";
    EXPECT_EQ(reader.HighTextIndex(), 6u);

    // Two different sides are both shown.
    ASSERT_TRUE(Read(reader, 2));
    EXPECT_FALSE(reader.RangeSidesEqual());
    EXPECT_NE(reader.GetDisplayText(8), nullptr);
    EXPECT_EQ(reader.GetFieldLabel(5), nullptr);

    // A stored -1 is the value 0.
    ASSERT_TRUE(Read(reader, 3));
    ASSERT_NE(reader.Range(), nullptr);
    EXPECT_EQ(reader.Range()->GetSide(0).first, 0);
    EXPECT_EQ(reader.Range()->GetSide(1).last, 0);
}

TEST_F(RecordTextsTest, TheFieldTableRewritesAndHidesTexts)
{
    Row(contents_, "Ash", 1, 1, 0, {CLayerTableWriter::Bytes32(2), CLayerTableWriter::Bytes32(3)});
    const char* const names[] = {"One", "Two", "Three"};
    const StateNameTable states{1, 3, names};
    const uint16_t counts[] = {2};
    CBitTable table(counts, 1, &states);
    ASSERT_EQ(table.SetInterpreter(0, 0, CBitTable::kStateInterpreter), 1);
    ASSERT_EQ(table.SetFlag(0, 1, 0), 1);
    handle_.fieldTable = &table;
    const CLayerFieldDesc word{0, 'l', 0, 4, 0, kUnsigned};
    MainLayRecord& reader = BuildWith({.fields = {word, word}});
    ASSERT_TRUE(Read(reader, 1));
    EXPECT_EQ(Texts(reader), (std::vector<std::string>{"Two", "3"}));
    EXPECT_TRUE(reader.IsFieldShown(0));
    EXPECT_FALSE(reader.IsFieldShown(1));
}

// ---- Street groups and house numbers ----

class StreetTest : public RecordTextsTest {
protected:
    const CLayerFieldDesc word_{0, 'l', 0, 4, 0, kUnsigned};
};

TEST_F(StreetTest, APlainRangePlacesNumbersBetweenItsEnds)
{
    Row(contents_, "Ash", 1, 1, 0, {CLayerTableWriter::Bytes32(20), CLayerTableWriter::Bytes32(10)});
    Row(contents_, "Birch", 1, 1, 0, {CLayerTableWriter::Bytes32(0), CLayerTableWriter::Bytes32(0)});
    MainLayRecord& reader = BuildWith({.fields = {word_, word_}});
    reader.SetSimpleAddressFields(0, 1);
    group_.addressInfo = 1;
    ASSERT_TRUE(Read(reader, 1));
    reader.ComputeNumberIndexes();
    EXPECT_EQ(reader.LowTextIndex(), 1) << "the to-field holds the smaller number";
    EXPECT_EQ(reader.HighTextIndex(), 0);
    EXPECT_FALSE(reader.HasNoNumbers());

    struct Case {
        const char* number;
        bool inside;
        double fraction;
        const char* text;
        int kind;
    };
    const Case cases[] = {
        {"15", true, 0.5, "15", 2},
        {"25", false, 0.0, "20", 2},   // clamped to the from end
        {"5", false, 1.0, "10", 2},
        {"20", true, 0.0, "20", 2},
        {"1a", false, 0.0, "20", 3},   // a letter: refused
        {"", false, 0.0, "20", 3},
    };
    for (const Case& c : cases) {
        int kind = -1;
        double fraction = -1.0;
        char text[16] = {};
        EXPECT_EQ(reader.LocateNumber(c.number, &kind, &fraction, text, sizeof text), c.inside) << c.number;
        EXPECT_DOUBLE_EQ(fraction, c.fraction) << c.number;
        EXPECT_STREQ(text, c.text) << c.number;
        EXPECT_EQ(kind, c.kind) << c.number;
    }

    ASSERT_TRUE(Read(reader, 2));
    EXPECT_TRUE(reader.HasNoNumbers()) << "both numbers 0";
    group_.addressInfo = 0;
    EXPECT_TRUE(reader.HasNoNumbers()) << "no numbers without the address information";
    reader.ComputeNumberIndexes();
    EXPECT_EQ(reader.LowTextIndex(), MainLayRecord::kNoIndex);
}

TEST_F(StreetTest, UndefinedSidesPointBothIndexesAtTheFirstNumber)
{
    Row(contents_, "Ash", 1, 1, 0, {CLayerTableWriter::Bytes32(1), CLayerTableWriter::Bytes32(PackedRange(5, 9, kParityUndefined))});
    MainLayRecord& reader = BuildWith({.fields = {word_, word_}, .zip = true, .zipField = 0, .rangeField = 1});
    ASSERT_TRUE(Read(reader, 1));
    EXPECT_EQ(reader.LowTextIndex(), 5);
    EXPECT_EQ(reader.HighTextIndex(), 5);
}

TEST_F(StreetTest, SideRecordsAndPlacesOfARecord)
{
    contents_.zips.push_back(
        {54321, contents_.zipNames.Add("Shelbyville"), contents_.zipNames.Add("East"), contents_.zipNames.Add("OH")});
    contents_.zips.push_back({777, contents_.zipNames.Add("Ogdenville"), 0, 0});
    Row(contents_, "Ash", 1, 1, 0, {CLayerTableWriter::Bytes32(0x80000002u), CLayerTableWriter::Bytes32(PackedRange(10, 5, kParityEven))});
    Row(contents_, "Birch", 1, 1, 0, {CLayerTableWriter::Bytes32(3), CLayerTableWriter::Bytes32(0)});
    MainLayRecord& reader = BuildWith({.fields = {word_, word_}, .zip = true, .zipField = 0, .rangeField = 1});
    ASSERT_TRUE(Read(reader, 1));
    CLayerSide one;
    CLayerSide two;
    int second = 0;
    ASSERT_TRUE(reader.GetSideRecords(&one, &two, &second, false));
    EXPECT_EQ(second, 1);
    EXPECT_STREQ(one.first, "10");
    EXPECT_STREQ(one.second, "14");
    EXPECT_STREQ(two.first, "11");
    EXPECT_STREQ(two.second, "15");
    EXPECT_EQ(one.parity, kParityEven);
    EXPECT_EQ(two.parity, kParityOdd);
    EXPECT_STREQ(one.zip, "54321");
    EXPECT_STREQ(one.city, "Shelbyville");
    EXPECT_STREQ(one.settlement, "East");
    EXPECT_STREQ(one.state, "OH");
    EXPECT_STREQ(two.city, "Shelbyville") << "the range's place";

    uint32_t zipSlot = 0;
    uint32_t placeSlot = 0;
    int flag = 0;
    ASSERT_TRUE(reader.ReadZipRefAt(1, &zipSlot, &placeSlot, &flag));
    EXPECT_EQ(zipSlot, 2u);
    EXPECT_EQ(placeSlot, 2u) << "a packed range lies in the record's own place";
    EXPECT_EQ(flag, 1);
    CZipPlaceFields place;
    CZipPlaceFields rangePlace;
    ASSERT_TRUE(reader.ReadPlaceFields(1, &place, &rangePlace));
    EXPECT_EQ(place.zip, 54321);
    EXPECT_EQ(rangePlace.city, place.city);
    ASSERT_TRUE(reader.ReadPlaceFields(2, &place, nullptr));
    EXPECT_EQ(place.zip, 777);
    EXPECT_EQ(place.settlement, 0xFFFFFFFFu) << "0 is none";
    EXPECT_EQ(place.state, 0xFFFFFFFFu);
    EXPECT_FALSE(reader.ReadPlaceFields(3, &place, nullptr));
    EXPECT_EQ(place.city, 0xFFFFFFFFu);

    // Without the address information only a forced read gives the record's place.
    group_.addressInfo = 0;
    EXPECT_FALSE(reader.GetSideRecords(&one, &two, &second, false));
    ASSERT_TRUE(reader.GetSideRecords(&one, &two, &second, true));
    EXPECT_EQ(second, 0);
    EXPECT_STREQ(one.city, "Shelbyville");
}

// A search cursor's record detail: owned copies of both sides that outlive the next read, and
// the place of a requested number.
TEST_F(StreetTest, RecordDetailsCopyBothSidesAndPlaceARequestedNumber)
{
    contents_.zips.push_back(
        {54321, contents_.zipNames.Add("Shelbyville"), contents_.zipNames.Add("East"), contents_.zipNames.Add("OH")});
    Row(contents_, "Ash", 1, 1, 0, {CLayerTableWriter::Bytes32(0x80000002u), CLayerTableWriter::Bytes32(PackedRange(10, 5, kParityEven))});
    Row(contents_, "Birch", 1, 1, 0, {CLayerTableWriter::Bytes32(1), CLayerTableWriter::Bytes32(PackedRange(20, 3, kParityOdd))});
    MainLayRecord& reader = BuildWith({.fields = {word_, word_}, .zip = true, .zipField = 0, .rangeField = 1});
    CDbSearchCursor cursor;
    cursor.Attach(&reader);

    EXPECT_TRUE(cursor.ReadRecordDetail(99, nullptr, nullptr)) << "nothing asked: no read";
    CRecordDetail detail;
    EXPECT_FALSE(cursor.ReadRecordDetail(3, &detail, nullptr)) << "no record 3";
    CHouseNumberRequest request;
    request.text = "12";
    ASSERT_TRUE(cursor.ReadRecordDetail(1, &detail, &request));
    EXPECT_EQ(detail.hasSecondSide, 1);
    EXPECT_FALSE(detail.hasNoNumbers);
    EXPECT_EQ(request.result, 1);
    EXPECT_EQ(request.kind, 0) << "on the first side";
    EXPECT_GT(request.fraction, 0.0);
    EXPECT_LT(request.fraction, 1.0);

    // The reader's texts change with the next record; the copies do not.
    CHouseNumberRequest none;
    none.kind = -1;
    none.fraction = 5.0;
    CRecordDetail other;
    ASSERT_TRUE(cursor.ReadRecordDetail(2, &other, &none));
    EXPECT_EQ(none.kind, 3) << "no text: nothing located";
    EXPECT_EQ(none.result, 0);
    EXPECT_EQ(none.fraction, 0.0);
    const CAddressSideInfo& one = detail.sides[0];
    const CAddressSideInfo& two = detail.sides[1];
    EXPECT_STREQ(one.Get(CAddressSideInfo::kFirst), "10");
    EXPECT_STREQ(one.Get(CAddressSideInfo::kSecond), "14");
    EXPECT_STREQ(two.Get(CAddressSideInfo::kFirst), "11");
    EXPECT_STREQ(one.Get(CAddressSideInfo::kZip), "54321");
    EXPECT_STREQ(one.Get(CAddressSideInfo::kCity), "Shelbyville");
    EXPECT_STREQ(one.Get(CAddressSideInfo::kSettlement), "East");
    EXPECT_EQ(one.Parity(), kParityEven);
    EXPECT_EQ(two.Parity(), kParityOdd);
    EXPECT_EQ(one.SubRanges().size(), 1u);
    EXPECT_STREQ(other.sides[0].Get(CAddressSideInfo::kFirst), "21") << "an odd side from 20";
    EXPECT_STREQ(other.sides[0].Get(CAddressSideInfo::kCity), "Springfield");

    // Without address information only a forced detail reads the place; a refill drops the
    // old texts.
    group_.addressInfo = 0;
    EXPECT_FALSE(cursor.ReadRecordDetail(1, &other, nullptr));
    other.force = true;
    ASSERT_TRUE(cursor.ReadRecordDetail(1, &other, nullptr));
    EXPECT_EQ(other.hasSecondSide, 0);
    EXPECT_STREQ(other.sides[0].Get(CAddressSideInfo::kCity), "Shelbyville");
    EXPECT_EQ(other.sides[0].Get(CAddressSideInfo::kFirst), nullptr);
    other.sides[0].Clear();
    EXPECT_EQ(other.sides[0].Get(CAddressSideInfo::kCity), nullptr);
    EXPECT_TRUE(other.sides[0].SubRanges().empty());
}

// The map data's feature points: each call is kept, the point is {fraction, feature value}.
struct FeaturePoints final : IFeaturePointSource {
    bool PointAtFraction(const CDbRowItem& reference, double fraction, GeoPoint* out) override
    {
        calls.push_back({reference.value, fraction});
        *out = GeoPoint{fraction, static_cast<double>(reference.value)};
        return answer;
    }
    bool answer = true;
    std::vector<std::pair<int32_t, double>> calls;
};

// A record's place on the map: the point at the number's fraction of its first feature, the
// middle of the feature when asked for the whole or when the record has no numbers.
TEST_F(StreetTest, FeatureLocationsLieAtTheNumbersFractionOfTheFirstFeature)
{
    Row(contents_, "Ash", 7, 1, 0, {CLayerTableWriter::Bytes32(1), CLayerTableWriter::Bytes32(PackedRange(10, 5, kParityEven))});
    Row(contents_, "Birch", 0, 0, 0, {CLayerTableWriter::Bytes32(1), CLayerTableWriter::Bytes32(PackedRange(10, 5, kParityEven))});
    Row(contents_, "Cedar", 9, 1, 0, {CLayerTableWriter::Bytes32(1), CLayerTableWriter::Bytes32(0)});
    MainLayRecord& reader = BuildWith({.fields = {word_, word_}, .zip = true, .zipField = 0, .rangeField = 1});
    CDbSearchCursor cursor;
    cursor.Attach(&reader);

    struct Case {
        const char* what;
        CFeatureLocationRequest request;
        bool withText;
        bool result;
        int kind;
        int located;
        std::vector<std::pair<int32_t, double>> calls;
    };
    const Case cases[] = {
        {"first side", {"12", 1, false}, false, true, 0, 1, {{7, 0.5}}},
        {"second side", {"15", 1, false}, false, true, 1, 1, {{7, 1.0}}},
        {"not on the street", {"99", 1, false}, false, false, 2, 0, {}},
        {"not found, with a text: the nearest end", {"99", 1, false}, true, false, 1, 0, {{7, 1.0}}},
        {"no number for a numbered street", {nullptr, 1, false}, false, false, 2, 0, {}},
        {"the whole feature", {"12", 1, true}, false, true, 2, 0, {{7, 0.5}}},
        {"no feature", {"12", 2, false}, false, false, 2, 0, {}},
        {"no record", {"12", 4, false}, false, false, 2, 0, {}},
        {"a street without numbers", {nullptr, 3, false}, false, true, 2, 1, {{9, 0.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FeaturePoints map;
        CFeatureLocation location;
        char text[kDbNameBuffer] = "x";
        EXPECT_EQ(cursor.GetFeatureLocation(map, c.request, &location, c.withText ? text : nullptr), c.result);
        EXPECT_EQ(location.kind, c.kind);
        EXPECT_EQ(location.located, c.located);
        EXPECT_EQ(map.calls, c.calls);
        if (!map.calls.empty()) {
            EXPECT_EQ(location.reference.value, map.calls[0].first);
            EXPECT_EQ(location.point.x, map.calls[0].second);
        }
    }
    FeaturePoints failing;
    failing.answer = false;
    CFeatureLocation location;
    EXPECT_FALSE(cursor.GetFeatureLocation(failing, {"12", 1, false}, &location, nullptr)) << "no point, no location";
    EXPECT_FALSE(cursor.GetFeatureLocation(failing, {nullptr, 1, true}, &location, nullptr));
}

TEST_F(StreetTest, AStreetThroughTwelveCitiesCountsEleven)
{
    contents_.zips.clear();
    const uint32_t main = contents_.names.Add("Main");
    for (uint32_t c = 1; c <= 12; ++c) {
        contents_.zips.push_back({static_cast<int32_t>(1000 + c), contents_.zipNames.Add("City " + std::to_string(c)), 0, 0});
        contents_.rows.push_back(LayerRow{main, 1, 1, 0, {CLayerTableWriter::Bytes32(c)}});
    }
    contents_.rows.push_back(LayerRow{main, 1, 1, 0, {CLayerTableWriter::Bytes32(12)}});   // the same city again
    Row(contents_, "Oak", 1, 1, 0, {CLayerTableWriter::Bytes32(1)});
    MainLayRecord& reader = BuildWith({.fields = {word_}, .zip = true, .zipField = 0});

    reader.SetGroupPosition(1);
    EXPECT_EQ(reader.CountCities(false), 11u) << "the count stops above 10";
    EXPECT_EQ(reader.GroupPosition(), 1u) << "the walk puts the position back";
    reader.SetGroupPosition(13);
    EXPECT_EQ(reader.CountCities(true), 11u);
    reader.SetGroupPosition(11);
    EXPECT_EQ(reader.CountCities(false), 2u) << "cities 11 and 12, 12 twice, then another name";
    reader.SetGroupPosition(14);
    EXPECT_EQ(reader.CountCities(false), 1u);

    uint32_t city = 0;
    int32_t zip = 0;
    reader.SetGroupPosition(3);
    ASSERT_TRUE(reader.ReadGroupPlace(&city, &zip, nullptr));
    EXPECT_EQ(zip, 1003);
    CLayerGroupState state;
    EXPECT_FALSE(reader.IsSameGroup(state, kGroupNameCity)) << "a fresh state differs";
    EXPECT_TRUE(reader.IsSameGroup(state, kGroupNameCity));
    reader.SetGroupPosition(4);
    EXPECT_TRUE(reader.IsSameGroup(state, kGroupName));
    EXPECT_FALSE(reader.IsSameGroup(state, kGroupNameCity)) << "another city";
}

TEST_F(StreetTest, HouseNumbersAreFoundOnTheSegmentThatHoldsThem)
{
    const uint32_t main = contents_.names.Add("Main");
    auto segment = [&](int32_t feature, uint32_t range) {
        contents_.rows.push_back(LayerRow{main, feature, 1, 0, {CLayerTableWriter::Bytes32(1), CLayerTableWriter::Bytes32(range)}});
    };
    segment(71, PackedRange(1, 8, kParityMixed));            // 1-9 on both sides
    segment(72, PackedRange(100, 99, kParityEven));          // 100-198 and 101-199
    segment(73, PackedRange(20, 6, kParityEven) | 1u << 12); // 20-14 and 21-15, descending
    segment(74, 0);                                          // no numbers
    Row(contents_, "Oak", 75, 1, 0, {CLayerTableWriter::Bytes32(1), CLayerTableWriter::Bytes32(PackedRange(1000, 8, kParityMixed))});
    MainLayRecord& reader = BuildWith({.fields = {word_, word_}, .zip = true, .zipField = 0, .rangeField = 1});

    struct Case {
        const char* number;
        bool any;
        bool found;
        double fraction;
        int32_t feature;
    };
    const Case cases[] = {
        {"105", false, true, 5.0 / 99.0, 72},
        {"3", false, true, 2.0 / 8.0, 71},
        {"15", false, true, 1.0 - 2.0 / 8.0, 73},   // reversed
        {"", false, true, 0.5, 71},                  // no number: the first record
        {"150", true, true, 0.5, 71},
        {"500", false, false, 0.5, 0},
        {"1004", false, false, 0.5, 0},              // another street's number
    };
    for (const Case& c : cases) {
        reader.SetGroupPosition(1);
        double fraction = -1.0;
        CDbRowItem reference;
        EXPECT_EQ(reader.LocateHouseNumber(c.number, false, c.any, &fraction, &reference, false, false), c.found) << c.number;
        EXPECT_DOUBLE_EQ(fraction, c.fraction) << c.number;
        if (c.found) {
            EXPECT_EQ(reference.value, c.feature) << c.number;
        }
        EXPECT_EQ(reader.GroupPosition(), 1u);
    }

    CLayerStreetRange range;
    reader.SetGroupPosition(1);
    ASSERT_TRUE(reader.GetStreetRange(&range, false, true, false, false));
    EXPECT_EQ(range.numbers[0], 1u);
    EXPECT_EQ(range.numbers[1], 198u);
    EXPECT_EQ(range.numbers[2], 1u);
    EXPECT_EQ(range.numbers[3], 199u);
    EXPECT_EQ(range.numbers[4], 1u);
    EXPECT_EQ(range.numbers[5], 199u);
    CLayerStreetRange backward;
    reader.SetGroupPosition(4);
    ASSERT_TRUE(reader.GetStreetRange(&backward, true, false, false, false));
    EXPECT_EQ(backward.numbers[5], 199u) << "the same street walked backwards";
    CLayerStreetRange other;
    reader.SetGroupPosition(5);
    ASSERT_TRUE(reader.GetStreetRange(&other, false, false, false, false));
    EXPECT_EQ(other.numbers[4], 1000u);
    EXPECT_EQ(other.numbers[5], 1008u);
}

TEST(UnionNumberRangeTest, PairsTakeNumbersInOrderAndWiden)
{
    uint32_t numbers[4] = {};
    UnionNumberRange(numbers, 30, 10, false);
    EXPECT_EQ(numbers[0], 10u);
    EXPECT_EQ(numbers[1], 30u);
    UnionNumberRange(numbers, 5, 0, false);
    EXPECT_EQ(numbers[0], 10u) << "a number 0 changes nothing";
    UnionNumberRange(numbers, 40, 20, false);
    EXPECT_EQ(numbers[1], 40u);
    UnionNumberRange(numbers, 7, 9, true);
    EXPECT_EQ(numbers[2], 7u);
    EXPECT_EQ(numbers[3], 9u);
    EXPECT_EQ(numbers[0], 10u);
}

// ---- Table mode ----

TEST_F(LayerTableTest, ThePoiTableIsReadThroughItsDictionaryTable)
{
    PoiTableContents poi;
    const uint32_t cafe = CPoiTableWriter::RowNameId(poi.texts.Add("Cafe\x09" "8-4"));
    const uint32_t deli = CPoiTableWriter::RowNameId(poi.texts.Add("Deli"));
    poi.rows = {PoiRow{cafe, 31, 4, 1, 1}, PoiRow{deli, 32, 5, 1, 0}};
    PoiField food{.name = "FOOD", .type = 1, .firstRow = 1, .lastRow = 2};
    food.common = {{"NAME", 0}};
    food.subFields = {PoiSubField{.type = 1, .name = "CAFE", .values = {{"HOURS", 1}}}};
    poi.fields = {food};
    handle_.task = Open(CPoiTableWriter::Build(poi), "poi");
    CStringPool names;
    handle_.table.pool = &names;
    MainLayRecord reader(&handle_, 2);
    const int32_t files[kDbTableParts] = {0, 1, 2, 3, 4};
    const int32_t types[kDbTableParts] = {10000, 10001, 10002, 10003, 10004};
    const int32_t sets[kDbTableSets] = {20000, 20001, 20002};
    ASSERT_EQ(reader.InitTable(0, files, types, sets), 1);
    reader.SetNameGroup(&group_);
    EXPECT_TRUE(reader.IsValid());
    char buffer[MainLayRecord::kRecordBufferSize] = {};
    std::vector<CDbRowItem> references;
    ASSERT_TRUE(reader.ReadRecord(2, buffer, &references, false));
    EXPECT_STREQ(buffer, "Deli");
    ASSERT_EQ(references.size(), 1u);
    EXPECT_EQ(references[0].value, 32);
    int status = 0;
    ASSERT_TRUE(reader.FindKey("cafe", &status));
    uint32_t row = 0;
    ASSERT_TRUE(reader.GetPosition(&row, nullptr));
    EXPECT_EQ(row, 1u);
    EXPECT_TRUE(reader.Next());
    EXPECT_EQ(Name(reader, kLayerRecordIdTag | 1u), "Cafe");
    EXPECT_STREQ(reader.GetFieldLabel(0), "FOOD") << "the table's field names label its positions";

    // The row's name parts go to the field table like the texts of other layers.
    const uint16_t counts[] = {2};
    const char* const states[] = {"Ohio"};
    const StateNameTable stateNames{1, 1, states};
    CBitTable table(counts, 1, &stateNames);
    ASSERT_EQ(table.SetFlag(0, 0, 0), 1);
    handle_.fieldTable = &table;
    handle_.table.partBuffers.assign(4, std::vector<char>(CDbTableHandleParts::kPartBufferSize, '\0'));
    reader.ClearFound();
    ASSERT_TRUE(reader.ReadRecord(1, buffer, &references, true));
    ASSERT_GE(reader.Table()->PartCount(), 1u);
    EXPECT_STREQ(reader.GetFieldText(0), "Cafe");
    EXPECT_STREQ(reader.GetFieldText(1), "8-4");
    EXPECT_FALSE(reader.IsFieldShown(0));
    EXPECT_TRUE(reader.IsFieldShown(1));

    // A clone reads the same table on its own task; an empty table clones empty.
    CLayerHandleParts second;
    second.table.pool = &names;
    ASSERT_EQ(EngDbCalls().Clone(&second.task, handle_.task), 0);
    engTasks_.insert(engTasks_.begin(), second.task);
    MainLayRecord copy(&second, 2);
    ASSERT_TRUE(copy.CloneFrom(reader, &second, nullptr, nullptr, nullptr));
    ASSERT_NE(copy.Table(), nullptr);
    EXPECT_EQ(Name(copy, kLayerRecordIdTag | 2u), "Deli");
    MainLayRecord help(&handle_, 3);
    help.InitEmpty();
    MainLayRecord helpCopy(&second, 3);
    EXPECT_TRUE(helpCopy.CloneFrom(help, &second, nullptr, nullptr, nullptr));
    EXPECT_TRUE(helpCopy.IsEmptyMode());
}

}  // namespace
