// The place index table over written address databases: counts with a terminator, place
// names of cities, alternates and settlements, finding and walking by name and by zip, the
// pure zip index, and a clone read on a second thread.
#include "CFirstEntrySource.h"
#include "CAddressDbWriter.h"
#include "CCountingEnginePool.h"
#include "CEngineState.h"
#include "CFastCacheCursor.h"
#include "CFastCacheWriter.h"
#include "CPlaceIndexTable.h"
#include "EngFileStream.h"
#include "EngHooks.h"
#include "IFastCacheSource.h"
#include "DbTestFixture.h"
#include "EngMemory.h"
#include "rdmEngDbCalls.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

using namespace cvnAddressTesting;

namespace {

constexpr uint32_t kSettlement = 0x80000000u;

std::string Words(std::initializer_list<uint32_t> words)
{
    std::string out;
    for (uint32_t word : words) {
        out.append(reinterpret_cast<const char*>(&word), sizeof word);
    }
    return out;
}

class PlaceIndexTest : public cvnDbTesting::DbTest {
protected:
    using Pool = cvnMapTesting::CCountingEnginePool;

    void SetUp() override
    {
        DbTest::SetUp();
        EngSetFileHooks(&(this->DbTest::table_));
        EngSetFileCallbacks(&(this->DbTest::table_));
        RdmInstallEngDbCalls();
        // Cursors live in the engine pool.
        Pool::Install();
    }
    void TearDown() override
    {
        table_.reset();
        EXPECT_EQ(Pool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        for (EngDbTask task : engTasks_) {
            EngDbCalls().Close(task);
            EngDbCalls().CloseTask(task);
        }
        EngSetDbCalls(nullptr);
        EngSetFileHooks(nullptr);
        DbTest::TearDown();
    }

    // Zip rows: 1 Boston/Dorchester MA 02108, 2 Chicago/Loop IL 60601, 3 Aberdeen/Ward SD 57401.
    // Places in name order: Aberdeen, Beantown (Boston's alternate), Boston, Chicago,
    // Dorchester (settlement), then the terminator; three regular index records of five.
    // With noZipRow a fourth zip index record names no zip/city row (it breaks the zip order).
    void Build(bool extended, bool pure = false, bool noZipRow = false, uint32_t terminatorValue = 4)
    {
        const uint32_t boston = contents_.names.Add("Boston\x04" "Beantown");
        const uint32_t chicago = contents_.names.Add("Chicago");
        const uint32_t aberdeen = contents_.names.Add("Aberdeen");
        const uint32_t dorchester = contents_.names.Add("Dorchester");
        const uint32_t loop = contents_.names.Add("Loop");
        const uint32_t ward = contents_.names.Add("Ward");
        const uint32_t ma = contents_.names.Add("MA");
        const uint32_t il = contents_.names.Add("IL");
        const uint32_t sd = contents_.names.Add("SD");
        indexName_ = contents_.names.Add("Main Street");
        contents_.extended = extended;
        contents_.zips = {{2108, boston, dorchester, ma}, {60601, chicago, loop, il}, {57401, aberdeen, ward, sd}};
        contents_.placeCoordinates = true;
        contents_.places = {{3, 1, 1, 10, -20},          {1u << 24 | 1, 2, 1, 30, 40}, {1, 2, 1, 31, 41},
                        {2, 3, 1, 50, 60},           {kSettlement | 1, 1, 2, 70, 80}, PlaceRow::Terminator(terminatorValue)};
        contents_.index = {{0x80000000u | 1u << 24 | 1, indexName_}, {2, 0x12}, {3, 0x13}, {4, 0x14}, {5, 0x15}};
        contents_.zipIndex = {{1, 3}, {3, 1}, {2, 4}};
        if (noZipRow) {
            contents_.zipIndex.push_back({0xFFFFFFFFu, 2});
        }
        contents_.pure = {{1, 2, 1, 31, 41}, {3, 1, 1, 10, static_cast<uint32_t>(-20)}, {2, 3, 1, 50, 60}};
        const std::string path = WriteDatabase(CAddressDbWriter::Build(contents_), extended ? "ext" : "plain");
        ASSERT_EQ(EngDbCalls().OpenTask(&task_, nullptr), 0);
        engTasks_.push_back(task_);
        ASSERT_EQ(EngDbCalls().Open(path.c_str(), "s", task_), 0);

        zips_.Bind(task_, &zipCache_);
        zips_.Init(0, kZipFile, kZipRecordType, kNameTextFile, kNameTextRecordType, extended ? 1 : 0);
        zips_.SetPlainNumber(0);
        zips_.SetCollationIndex(kCollationCompositeKey);
        numbers_.database = 0;
        numbers_.indexFile = kIndexFile;
        numbers_.indexType = kIndexRecordType;
        numbers_.placeFile = kPlaceFile;
        numbers_.placeType = kPlaceRecordType;
        numbers_.nameFile = kNameTextFile;
        numbers_.nameType = kNameTextRecordType;
        numbers_.zipFile = kZipIndexFile;
        numbers_.zipType = kZipIndexRecordType;
        numbers_.pureIndexFile = kIndexFile;
        numbers_.pureIndexType = kIndexRecordType;
        numbers_.pureFile = kPureFile;
        numbers_.pureType = kPureRecordType;
        numbers_.nameField = 2000;
        numbers_.value1Field = 2001;
        numbers_.value2Field = 2002;
        numbers_.xField = 2003;
        numbers_.yField = 2004;
        table_.emplace();
        table_->Init(numbers_, task_, &nameCache_, &zips_, true, pure);
        table_->SetCollation(kCollationNoCase);
    }

    std::string Name(uint32_t row, uint32_t index = 0)
    {
        char text[64] = {};
        return table_->GetPlaceName({row, index}, text, sizeof text, nullptr, nullptr, nullptr) ? text : "(none)";
    }

    CZipCityRecord ZipOf(uint32_t row)
    {
        CZipCityRecord record;
        EXPECT_TRUE(zips_.ReadRecord(row, record));
        return record;
    }

    AddressDbContents contents_;
    uint32_t indexName_ = 0;
    EngDbTask task_ = nullptr;
    std::vector<EngDbTask> engTasks_;
    CDbRecordCache zipCache_;
    CDbRecordCache nameCache_;
    ZipCityTbl zips_;
    CPlaceTableNumbers numbers_;
    std::optional<CPlaceIndexTable> table_;
};

TEST_F(PlaceIndexTest, ATerminatorEndsThePlacesAndTheRegularIndexRecords)
{
    Build(true);
    ASSERT_TRUE(table_->IsValid());
    EXPECT_EQ(table_->PlaceCount(), 5u);
    EXPECT_TRUE(table_->HasTerminator());
    EXPECT_EQ(table_->IndexCount(), 3u);
    EXPECT_EQ(table_->FullIndexCount(), 5u);
    EXPECT_EQ(table_->ZipIndexCount(), 3u);
    EXPECT_TRUE(table_->HasNames());
    EXPECT_TRUE(table_->HasZipIndex());

    uint32_t w0 = 0;
    uint32_t w1 = 0;
    EXPECT_TRUE(table_->ReadIndexRecord(5, &w0, &w1)) << "up to the stored count";
    EXPECT_EQ(w1, 0x15u);
    EXPECT_FALSE(table_->ReadIndexRecord(6, &w0, &w1));
    EXPECT_FALSE(table_->ReadIndexRecord(0, &w0, &w1));
    uint32_t first = 0;
    uint32_t run = 0;
    ASSERT_TRUE(table_->DecodeIndexEntry(1, &first, &run));
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(run, 2u);
    char text[32] = {};
    ASSERT_TRUE(table_->GetIndexName(1, text, sizeof text, 0));
    EXPECT_STREQ(text, "Main Street") << "bit 31: the table's own name table";
    EXPECT_FALSE(table_->GetIndexName(2, text, sizeof text, 0)) << "no layer reader for the other ids";

    CPlaceIndexRecord place;
    ASSERT_TRUE(table_->ReadPlace(6, place)) << "the terminator can be read";
    EXPECT_EQ(place.nameReference, 0xFFFFFFFFu);
    EXPECT_FALSE(place.hasPosition);
    ASSERT_TRUE(table_->ReadPlace(1, place));
    EXPECT_TRUE(place.hasPosition);
    EXPECT_DOUBLE_EQ(place.y, -20.0);
    EXPECT_FALSE(table_->ReadPlace(7, place));
}

TEST_F(PlaceIndexTest, ATerminatorNamesNoIndexRecordsBeyondTheStoredOnes)
{
    // value 1 - 1 of the terminator, capped to the five stored index records.
    for (const auto& [value, count] : {std::pair<uint32_t, uint32_t>{99, 5}, {0, 0}, {1, 0}, {6, 5}}) {
        Build(true, false, false, value);
        EXPECT_EQ(table_->IndexCount(), count) << value;
        EXPECT_EQ(table_->PlaceCount(), 5u) << value;
        table_.reset();
        EngDbCalls().Close(task_);
        EngDbCalls().CloseTask(task_);
        engTasks_.clear();
        contents_ = AddressDbContents{};
    }
}

TEST_F(PlaceIndexTest, StartUpStatisticsGiveTheCountsOneEntryPerTable)
{
    // The zip table's entry: 2 zip records (of 3 stored). The place table's: NI 2, NP 4, the
    // words from 12 on valid, NZ 1, a terminator as the last place with value 1 = 3, and one
    // name-text record.
    cvnMapTesting::CFastCacheWriter::Write(
        cvnMapTesting::CFastCacheWriter::DatabaseCache({Words({2}), Words({2, 4, 1, 1, 0xFFFFFFFFu, 3, 1})}),
        Host("SDMMC/ext/fast_db.dta"));
    cvnMapTesting::CFirstEntrySource set("\\SDMMC\\ext\\base.img", true);
    CEngineState state;
    state.LoadCacheList(set);
    state.SelectCache(0, kFastCacheDatabase);
    ASSERT_TRUE(EngFastCacheCursor.Holds(CFastCacheCursor::kDatabaseRecordSize));
    Build(true);
    EXPECT_EQ(EngFastCacheCursor.Remaining(), 0u) << "each table took its entry";
    state.ReleaseCache();

    EXPECT_EQ(zips_.RecordCount(), 2u);
    CZipCityRecord record;
    EXPECT_FALSE(zips_.ReadRecord(3, record)) << "beyond the count the statistics give";
    EXPECT_EQ(table_->PlaceCount(), 3u);
    EXPECT_TRUE(table_->HasTerminator());
    EXPECT_EQ(table_->IndexCount(), 2u);
    EXPECT_EQ(table_->FullIndexCount(), 2u);
    EXPECT_EQ(table_->ZipIndexCount(), 1u);
    uint32_t w0 = 0;
    uint32_t w1 = 0;
    EXPECT_FALSE(table_->ReadIndexRecord(3, &w0, &w1));
}

TEST_F(PlaceIndexTest, PlaceNamesOfCitiesAlternatesAndSettlements)
{
    Build(true, false, true);
    struct Case {
        uint32_t row;
        uint32_t index;
        const char* name;
        int isCity;
        uint32_t zipRow;
        int hasAlternate;
    };
    const Case cases[] = {
        {1, 0, "Aberdeen", 1, 3, 0}, {2, 0, "Beantown", 1, 1, 1}, {3, 0, "Boston", 1, 1, 0},
        {5, 0, "Dorchester", 0, 1, 0}, {1, 2, "Aberdeen", 1, 3, 0},   // zip row from zip index record 2
        {3, 1, "Boston", 1, 1, 0},
    };
    for (const Case& c : cases) {
        char text[64] = {};
        int isCity = -1;
        uint32_t zipRow = 0;
        int hasAlternate = -1;
        ASSERT_TRUE(table_->GetPlaceName({c.row, c.index}, text, sizeof text, &isCity, &zipRow, &hasAlternate)) << c.row;
        EXPECT_STREQ(text, c.name);
        EXPECT_EQ(isCity, c.isCity) << c.row;
        EXPECT_EQ(zipRow, c.zipRow) << c.row;
        EXPECT_EQ(hasAlternate, c.hasAlternate) << c.row;
    }
    EXPECT_EQ(Name(6), "(none)") << "the terminator is no place";
    EXPECT_EQ(Name(0), "(none)");
    char small[4] = {};
    ASSERT_TRUE(table_->GetPlaceName({3, 0}, small, sizeof small, nullptr, nullptr, nullptr));
    EXPECT_STREQ(small, "Bos");

    struct Zip {
        CDbKeyPosition position;
        const char* text;
    };
    const Zip zips[] = {{{3, 0}, "02108"}, {{1, 2}, "57401"}, {{1, 3}, "60601"}, {{2, 4}, nullptr}, {{6, 0}, nullptr}};
    for (const Zip& z : zips) {
        char text[16] = {};
        EXPECT_EQ(table_->GetZipText(z.position, text, sizeof text), z.text != nullptr) << z.position.index;
        if (z.text != nullptr) {
            EXPECT_STREQ(text, z.text);
        }
    }
    EXPECT_FALSE(table_->GetZipTextOfIndex(4, small, sizeof small)) << "zip/city row -1";
}

TEST_F(PlaceIndexTest, SettlementsNeedTheExtendedLayout)
{
    Build(false);
    EXPECT_EQ(Name(3), "Boston");
    EXPECT_EQ(Name(5), "(none)");
    int isCity = -1;
    EXPECT_TRUE(table_->GetPlaceName({5, 0}, nullptr, 0, &isCity, nullptr, nullptr)) << "size 0 asks only the decode";
    EXPECT_EQ(isCity, 0);
}

TEST_F(PlaceIndexTest, FindAndWalkByNameAndByZip)
{
    Build(true);
    ASSERT_TRUE(table_->UseNameCursor());
    int status = 0;
    ASSERT_TRUE(table_->Find("boston", &status));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(table_->Position().record, 3u);
    ASSERT_TRUE(table_->Next());
    EXPECT_EQ(table_->Position().record, 4u);
    uint32_t row = 0;
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    ASSERT_TRUE(table_->GetCurrent(&row, &value1, &value2));
    EXPECT_EQ(value1, 3u);
    ASSERT_TRUE(table_->Last());
    EXPECT_EQ(table_->Position().record, 5u) << "the terminator is outside the range";
    EXPECT_FALSE(table_->Next());
    EXPECT_FALSE(table_->UseZipCursor()) << "a positioned table keeps its cursor";

    table_->ClearPositioned();
    ASSERT_TRUE(table_->UseZipCursor());
    ASSERT_TRUE(table_->Find("57401", &status));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(table_->Position(), (CDbKeyPosition{1, 2}));
    ASSERT_TRUE(table_->Next());
    EXPECT_EQ(table_->Position(), (CDbKeyPosition{4, 3}));
    double x = 0;
    double y = 0;
    ASSERT_TRUE(table_->ReadPlacePosition(table_->Position(), &x, &y));
    EXPECT_DOUBLE_EQ(x, 50.0);
}

TEST_F(PlaceIndexTest, FindPlaceMatchesStateAndCity)
{
    Build(true);
    struct Case {
        const char* text;
        bool cityWanted;
        uint32_t zipRow;   // the given record
        bool exact;
        uint32_t row;      // 0: not found
    };
    const Case cases[] = {
        {"Boston", true, 1, true, 3},
        {"boston", true, 1, true, 0},       // exact asks a full compare
        {"boston", true, 1, false, 3},
        {"Boston", true, 2, true, 0},       // another state
        {"Dorchester", false, 1, true, 5},  // a settlement of the given record's city
        {"Dorchester", true, 1, true, 0},   // a city was wanted
        {"Nowhere", true, 1, true, 0},
    };
    for (const Case& c : cases) {
        CDbKeyPosition position{9, 9};
        const bool found = table_->FindPlace(c.text, c.cityWanted, ZipOf(c.zipRow), &position, false, c.exact);
        EXPECT_EQ(found, c.row != 0) << c.text << " " << c.zipRow;
        EXPECT_EQ(position.record, c.row) << c.text;
        EXPECT_FALSE(table_->IsPositioned()) << c.text;
    }
    double x = 0;
    double y = 0;
    ASSERT_TRUE(table_->FindPlacePosition("Chicago", true, ZipOf(2), false, &x, &y));
    EXPECT_DOUBLE_EQ(y, 60.0);
}

TEST_F(PlaceIndexTest, APureZipIndexGoesToItsRecords)
{
    Build(true, true);
    ASSERT_TRUE(table_->HasZipIndex());
    ASSERT_TRUE(table_->UseZipCursor());
    ASSERT_TRUE(table_->GoTo({0xFFFFFFFFu, 2}));
    EXPECT_EQ(table_->Position(), (CDbKeyPosition{2, 0}));
    char text[16] = {};
    int isCity = 0;
    uint32_t zipRow = 0;
    ASSERT_TRUE(table_->GetPlaceName(table_->Position(), text, sizeof text, &isCity, &zipRow, nullptr));
    EXPECT_STREQ(text, "57401");
    EXPECT_EQ(zipRow, 3u);
    EXPECT_EQ(isCity, 1);
    double x = 0;
    double y = 0;
    ASSERT_TRUE(table_->ReadPlacePosition(table_->Position(), &x, &y));
    EXPECT_DOUBLE_EQ(y, -20.0);
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    ASSERT_TRUE(table_->ReadPlaceValues(3, &value1, &value2));
    EXPECT_EQ(value1, 3u);

    table_->ClearPositioned();
    CDbKeyPosition position;
    ASSERT_TRUE(table_->FindPlace("60601", true, ZipOf(2), &position, true, true));
    EXPECT_EQ(position.record, 3u);
}

TEST_F(PlaceIndexTest, ACloneReadsOnASecondThread)
{
    Build(true);
    EngDbTask second = nullptr;
    ASSERT_EQ(EngDbCalls().Clone(&second, task_), 0);
    engTasks_.push_back(second);
    ZipCityTbl zips;
    zips.CloneFrom(zips_);
    CDbRecordCache zipCache;
    CDbRecordCache nameCache;
    zips.Bind(second, &zipCache);
    CPlaceIndexTable clone;
    clone.CloneFrom(*table_, second, &nameCache, &zips);
    std::string name;
    int status = 0;
    uint32_t count = 0;
    std::thread reader([&] {
        char text[32] = {};
        if (clone.UseNameCursor() && clone.Find("CHICAGO", &status) &&
            clone.GetPlaceName(clone.Position(), text, sizeof text, nullptr, nullptr, nullptr)) {
            name = text;
        }
        count = clone.PlaceCount();
    });
    reader.join();
    EXPECT_EQ(name, "Chicago");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(count, 5u);
}

}  // namespace
