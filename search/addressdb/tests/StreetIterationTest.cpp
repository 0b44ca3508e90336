// The address searcher's result iteration over a written street table: grouping modes against
// a brute-force grouping of the same records, the city filter, counting and stepping.
#include "AddressSearcherFixture.h"
#include "EngResultCodes.h"

#include <random>
#include <string>
#include <vector>

using namespace cvnSearcherTesting;

namespace {

// Zip/city records in city order: Avon, Bree, Cork (two zips), Dover.
class StreetIterationTest : public SearcherTest {
protected:
    void SetUp() override
    {
        SearcherTest::SetUp();
        avon_ = Zip(100, "AVON");
        bree_ = Zip(200, "BREE");
        cork_ = Zip(300, "CORK");
        cork2_ = Zip(301, "CORK");
        dover_ = Zip(400, "DOVER");
    }

    // Main St in Avon (twice), Bree and both zips of Cork; Main Ave in Bree, North Main St in
    // Dover, Maple in Cork, Elm and Oak.
    void OpenStreets()
    {
        Open({{"ELM", avon_},
              {"MAIN\x09" "AVE", bree_},
              {"MAIN\x09ST", avon_},
              {"MAIN\x09ST", avon_},
              {"MAIN\x09ST", bree_},
              {"MAIN\x09ST", cork_},
              {"MAIN\x09ST", cork2_},
              {"MAIN\x09ST\x10N", dover_},
              {"MAPLE", cork_},
              {"OAK", avon_}});
    }

    std::vector<int32_t> Results(int firstKind = CAddressSearcher::kStepNext)
    {
        std::vector<int32_t> records;
        CStreetRecordValues values;
        uint32_t code = searcher_->StepResult(firstKind, &values);
        while (code == kEngDone && records.size() < 1000) {
            records.push_back(values.record);
            code = searcher_->StepResult(CAddressSearcher::kStepNext, &values);
        }
        EXPECT_EQ(code, kEngEndOfSequence);
        return records;
    }

    uint32_t avon_ = 0, bree_ = 0, cork_ = 0, cork2_ = 0, dover_ = 0;
};

TEST_F(StreetIterationTest, ModesGroupTheRecordsOfTheRange)
{
    OpenStreets();
    const int32_t main = RecordOf("MAIN\x09ST");
    struct Case {
        const char* what;
        const char* text;
        uint32_t findFlags;
        int mode;
        bool fromFind;   // else from the first Main St record
        std::vector<int32_t> results;
    };
    const Case cases[] = {
        {"mode 0: the first record's name and place", "MA", 0, 0, false, {main, main + 1}},
        {"mode 6: one per zip/city record", "MA", 0, 6, false, {main}},
        {"mode 3: a name in three cities", "MA", 0, 3, false, {main, main + 2, main + 3}},
        {"mode 2: one per name", "MA", 0, 2, true, {RecordOf("MAIN\x09" "AVE"), main, RecordOf("MAIN\x09ST\x10N"), RecordOf("MAPLE")}},
        {"mode 1: one per base name", "MA", 0, 1, true, {RecordOf("MAIN\x09" "AVE"), RecordOf("MAPLE")}},
        {"mode 1 after a base-name find", "MAIN", CAddressSearcher::kFindByParts | CAddressSearcher::kFindBaseName, 1,
         true, {RecordOf("MAIN\x09" "AVE")}},
        {"mode 4: city and settlement", "MA", 0, 4, false, {main}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t found = searcher_->FindStreets(c.text, c.findFlags);
        ASSERT_NE(found, -1);
        ASSERT_EQ(searcher_->SetupIteration(c.mode, c.fromFind ? found : main, 0, 0, nullptr, -1), kEngDone);
        EXPECT_EQ(Results(), c.results);
    }
}

TEST_F(StreetIterationTest, ACityFilterKeepsTheStreetsOfThatCity)
{
    OpenStreets();
    const int32_t first = searcher_->FindStreets("MA", 0);
    ASSERT_EQ(searcher_->SetupIteration(2, first, 0, CAddressSearcher::kFilterCity, nullptr, static_cast<int32_t>(cork2_)),
              kEngDone);
    EXPECT_EQ(Results(), (std::vector<int32_t>{RecordOf("MAIN\x09ST", 3), RecordOf("MAPLE")}))
        << "the first record of each name in Cork, whichever zip";
    ASSERT_EQ(searcher_->SetupIteration(2, first, 0, CAddressSearcher::kFilterCity, nullptr, static_cast<int32_t>(dover_)),
              kEngDone);
    EXPECT_EQ(Results(), std::vector<int32_t>{RecordOf("MAIN\x09ST\x10N")});
    EXPECT_EQ(searcher_->SetupIteration(3, first, 0, CAddressSearcher::kFilterCity, nullptr, static_cast<int32_t>(cork_)),
              kEngNotAllowed)
        << "a city filter only in mode 2";
    // Mode 3 with a zip text: the cities of the name that the text begins.
    ASSERT_EQ(searcher_->SetupIteration(3, RecordOf("MAIN\x09ST"), 0, CAddressSearcher::kFilterZipText, "CO", -1),
              kEngDone);
    EXPECT_EQ(Results(), std::vector<int32_t>{RecordOf("MAIN\x09ST", 3)});
    EXPECT_EQ(searcher_->SetupIteration(3, RecordOf("MAIN\x09ST"), 0, CAddressSearcher::kFilterZipText, "XX", -1),
              kEngNoMatch);
}

TEST_F(StreetIterationTest, CountingStartsTheIterationAgain)
{
    OpenStreets();
    const int32_t main = RecordOf("MAIN\x09ST");
    searcher_->FindStreets("MA", 0);
    ASSERT_EQ(searcher_->SetupIteration(3, main, 0, 0, nullptr, -1), kEngDone);
    CStreetRecordValues values;
    EXPECT_EQ(searcher_->StepResult(CAddressSearcher::kStepLast, &values), kEngFailed) << "no end reached yet";
    EXPECT_EQ(searcher_->CountResults(10000), 3u);
    EXPECT_EQ(searcher_->CountResults(2), 2u);
    ASSERT_EQ(searcher_->StepResult(CAddressSearcher::kStepNext, &values), kEngDone);
    EXPECT_EQ(values.record, main) << "the first result again";
    EXPECT_EQ(values.zipRef, static_cast<int32_t>(avon_));
    EXPECT_EQ(values.fourth, -1);
    EXPECT_EQ(Results(CAddressSearcher::kStepNext), (std::vector<int32_t>{main + 2, main + 3}));
    ASSERT_EQ(searcher_->StepResult(CAddressSearcher::kStepLast, &values), kEngDone);
    EXPECT_EQ(values.record, main + 3) << "the last result found";
    ASSERT_EQ(searcher_->StepResult(CAddressSearcher::kStepCurrent, &values), kEngDone);
    EXPECT_EQ(values.record, main + 3);
    ASSERT_EQ(searcher_->StepResult(CAddressSearcher::kStepFirst, &values), kEngDone);
    EXPECT_EQ(values.record, main);
    EXPECT_EQ(searcher_->StepResult(CAddressSearcher::kStepPrevious, &values), kEngInvalidArgument);
    EXPECT_EQ(searcher_->StepResult(7, &values), kEngFailed);
    EXPECT_EQ(searcher_->StepResult(-1, &values), kEngFailed);
}

TEST_F(StreetIterationTest, SetupsTheStateCannotTakeAreRefused)
{
    OpenStreets();
    EXPECT_EQ(searcher_->SetupIteration(1, 1, 0, 0, nullptr, -1), kEngNoMatch) << "mode 1 needs a name range";
    searcher_->FindStreets("MA", 0);
    EXPECT_EQ(searcher_->SetupIteration(7, 1, 0, 0, nullptr, -1), kEngInvalidArgument);
    EXPECT_EQ(searcher_->SetupIteration(-1, 1, 0, 0, nullptr, -1), kEngInvalidArgument);
    EXPECT_EQ(searcher_->SetupIteration(3, -1, 0, 0, nullptr, -1), kEngFailed) << "no first record";
    EXPECT_EQ(searcher_->SetupIteration(2, 1, 0, CAddressSearcher::kFilterZipText, "QQ", -1), kEngFailed);
    CStreetNameParts parts;
    std::strcpy(parts.base, "MAIN");
    ASSERT_NE(searcher_->FindStreetsByParts(parts, 0), -1);
    EXPECT_EQ(searcher_->SetupIteration(2, 1, CAddressSearcher::kIterateAll, 0, nullptr, -1), kEngNotAllowed);

    // The same-name and full-name counts of a record.
    EXPECT_EQ(searcher_->CountRecordRange(RecordOf("MAIN\x09ST"), true), 5);
    EXPECT_EQ(searcher_->CountRecordRange(RecordOf("MAIN\x09ST"), false), 6);
    EXPECT_EQ(searcher_->CountRecordRange(RecordOf("OAK"), true), 1);
    EXPECT_EQ(searcher_->CountRecordRange(-1, true), 0);
}

// A first record whose name text cannot be read: the parts that mode 1 compares by are
// missing, so the start fails instead of delivering a record it cannot group.
TEST_F(StreetIterationTest, AnUnreadableFirstNameFailsTheStartOfModeOne)
{
    nameIds_["ZZZ"] = 0x00FFFF00u;   // a name record past the end of the name texts
    Open({{"ELM", avon_}, {"OAK", avon_}, {"ZZZ", bree_}});
    const int32_t unreadable = RecordOf("ZZZ");
    ASSERT_EQ(searcher_->FindStreets("", 0), 1);
    EXPECT_EQ(searcher_->SetupIteration(1, unreadable, 0, 0, nullptr, -1), kEngFailed);
    EXPECT_EQ(searcher_->SetupIteration(1, RecordOf("ELM"), 0, 0, nullptr, -1), kEngDone);
    char name[kDbNameBuffer] = {};
    EXPECT_EQ(searcher_->ReadStreetRecord(unreadable, name, nullptr), kEngNoMatch);
}

// 400 records over a few names and cities, grouped by the searcher and by a scan.
class IterationScanTest : public StreetIterationTest {
protected:
    void SetUp() override
    {
        StreetIterationTest::SetUp();
        const std::vector<std::string> names = {"ASH", "ASH\x09ST", "ASH\x09" "AVE", "BAY", "BAY\x09ST\x10N", "CEDAR",
                                                "CEDAR\x09ST"};
        const std::vector<uint32_t> zips = {avon_, bree_, cork_, cork2_, dover_};
        std::mt19937 random(87);
        std::vector<StreetRow> rows;
        for (int i = 0; i < 400; ++i) {
            rows.push_back({names[random() % names.size()], zips[random() % zips.size()]});
        }
        // Within a name, records lie in city order, as the table is sorted.
        std::stable_sort(rows.begin(), rows.end(), [](const StreetRow& a, const StreetRow& b) { return a.zipSlot < b.zipSlot; });
        Open(rows);
        city_ = {0, 1, 2, 3, 3, 4};   // zip slot -> city (the two Cork zips are one city)
    }

    static std::string Base(const std::string& name) { return name.substr(0, name.find_first_of("\x09\x10\x11")); }

    std::vector<int32_t> Scan(int mode, int32_t first) const
    {
        std::vector<int32_t> out;
        const auto& row = [&](int32_t r) -> const StreetRow& { return rows_[static_cast<size_t>(r - 1)]; };
        std::string lastBase;
        uint32_t lastCity = 99;
        for (int32_t r = first; r <= static_cast<int32_t>(rows_.size()); ++r) {
            const bool newName = r == first || row(r).name != row(r - 1).name;
            if (mode == 3 && row(r).name != row(first).name) {
                break;
            }
            const bool take = mode == 2   ? newName
                              : mode == 1 ? newName && (out.empty() || Base(row(r).name) != lastBase)
                                          : out.empty() || city_[row(r).zipSlot] != lastCity;
            if (take) {
                out.push_back(r);
                lastBase = Base(row(r).name);
                lastCity = city_[row(r).zipSlot];
            }
        }
        return out;
    }

    std::vector<uint32_t> city_;
};

TEST_F(IterationScanTest, ModesOneToThreeAgreeWithAScan)
{
    ASSERT_EQ(searcher_->FindStreets("", 0), 1);
    for (int mode = 1; mode <= 3; ++mode) {
        for (const int32_t first : {1, RecordOf("BAY"), RecordOf("CEDAR\x09ST")}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " from " << first);
            ASSERT_NE(first, -1);
            if (mode == 1 && first != 1) {
                continue;   // mode 1 walks the name range from its start
            }
            ASSERT_EQ(searcher_->SetupIteration(mode, first, 0, 0, nullptr, -1), kEngDone);
            const std::vector<int32_t> expected = Scan(mode, first);
            EXPECT_EQ(searcher_->CountResults(10000), expected.size());
            EXPECT_EQ(Results(), expected);
        }
    }
}

}  // namespace
