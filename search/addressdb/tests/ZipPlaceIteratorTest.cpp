// The places of a zip range over a zip/city table the writer makes and the engine reads.
#include "CAddressDbWriter.h"
#include "CZipPlaceIterator.h"
#include "DbTestFixture.h"
#include "EngResultCodes.h"
#include "ZipCityTbl.h"
#include "rdmEngDbCalls.h"

#include <gtest/gtest.h>

#include <vector>

using namespace cvnAddressTesting;

namespace {

class ZipPlaceIteratorTest : public cvnDbTesting::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        RdmInstallEngDbCalls();
    }
    void TearDown() override
    {
        if (task_ != nullptr) {
            EngDbCalls().Close(task_);
            EngDbCalls().CloseTask(task_);
        }
        EngSetDbCalls(nullptr);
        DbTest::TearDown();
    }

    // Records 1-3: one city and state in three zip numbers; 4: the same city in another
    // settlement; 5: another city.
    void Open()
    {
        const uint32_t city = contents_.names.Add("Avon");
        const uint32_t other = contents_.names.Add("Bree");
        const uint32_t settlement = contents_.names.Add("Lea");
        const uint32_t state = contents_.names.Add("OH");
        contents_.zips = {{44011, city, 0, state},
                          {44012, city, 0, state},
                          {44013, city, 0, state},
                          {44013, city, settlement, state},
                          {44014, other, 0, state}};
        contents_.extended = true;
        const std::string path = WriteDatabase(CAddressDbWriter::Build(contents_), "db");
        ASSERT_EQ(EngDbCalls().OpenTask(&task_, nullptr), 0);
        ASSERT_EQ(EngDbCalls().Open(path.c_str(), "s", task_), 0);
        table_.Bind(task_, &cache_);
        table_.Init(0, kZipFile, kZipRecordType, kNameTextFile, kNameTextRecordType, 1);
        ASSERT_TRUE(table_.IsValid());
    }

    std::vector<int32_t> Places(CZipPlaceIterator& places, bool ignoreZip, bool ignoreSettlement)
    {
        std::vector<int32_t> records;
        CZipPlace place;
        uint32_t code = kEngDone;
        while ((code = places.Next(&place, ignoreZip, ignoreSettlement)) == kEngDone && records.size() < 10) {
            records.push_back(place.record);
        }
        EXPECT_EQ(code, kEngEndOfSequence);
        return records;
    }

    AddressDbContents contents_;
    EngDbTask task_ = nullptr;
    CDbRecordCache cache_;
    ZipCityTbl table_;
};

TEST_F(ZipPlaceIteratorTest, RepeatsOfThePlaceAreSteppedOverAsAsked)
{
    Open();
    CZipPlaceIterator places(table_);
    struct Case {
        bool ignoreZip;
        bool ignoreSettlement;
        std::vector<int32_t> records;
    };
    const Case cases[] = {
        {false, false, {1, 2, 3, 4, 5}},
        {true, false, {1, 4, 5}},
        {true, true, {1, 5}},
        {false, true, {1, 2, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ignoreZip << c.ignoreSettlement);
        ASSERT_EQ(places.Start(1, 5), kEngDone);
        EXPECT_EQ(Places(places, c.ignoreZip, c.ignoreSettlement), c.records);
    }

    // A settlement read as 0 is none; the fields are the record's.
    ASSERT_EQ(places.Start(3, 4), kEngDone);
    CZipPlace place;
    ASSERT_EQ(places.Next(&place, false, false), kEngDone);
    EXPECT_EQ(place.zip, 44013);
    EXPECT_EQ(place.settlement, -1);
    ASSERT_EQ(places.Next(&place, false, false), kEngDone);
    EXPECT_NE(place.settlement, -1);
    EXPECT_EQ(places.Next(&place, false, false), kEngEndOfSequence);
    EXPECT_EQ(places.Steps(), 2u);
}

TEST_F(ZipPlaceIteratorTest, RangesBeyondTheTableFail)
{
    Open();
    CZipPlaceIterator places(table_);
    CZipPlace place;
    EXPECT_EQ(places.Next(&place, false, false), kEngEndOfSequence) << "never started";
    EXPECT_EQ(places.Start(0, 3), kEngFailed);
    EXPECT_EQ(places.Start(4, 3), kEngFailed);
    EXPECT_EQ(places.Start(6, 7), kEngFailed);
    // The last record's neighbour cannot be read: the step fails and can be asked again.
    ASSERT_EQ(places.Start(5, 6), kEngDone);
    ASSERT_EQ(places.Next(&place, false, false), kEngDone);
    EXPECT_EQ(places.Next(&place, false, false), kEngFailed);
    EXPECT_EQ(places.SetPlace(6), kEngFailed);
    EXPECT_EQ(places.SetPlace(2), kEngDone);
}

}  // namespace
