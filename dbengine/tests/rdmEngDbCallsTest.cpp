// The map readers' database calls over the engine: a record set counted and read by slot
// through the shared cache, a clone on the same databases, unknown names and refused clones.
#include "CNameTable.h"
#include "DbFixtures.h"
#include "DbTestFixture.h"
#include "rdmEngDbCalls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace cvnDbTesting;

namespace {

constexpr int32_t kRegionType = 10001;
constexpr int16_t kRegionFile = 1;

class RdmDbCalls : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        path_ = WriteDatabase(TownsFixture::Build(false));
        RdmInstallEngDbCalls();
    }
    void TearDown() override
    {
        EngSetDbCalls(nullptr);
        DbTest::TearDown();
    }

    static bool Holds(const CDbRecordCache& cache, const std::string& text)
    {
        const std::string bytes(reinterpret_cast<const char*>(cache.bytes), sizeof cache.bytes);
        return bytes.find(text) != std::string::npos;
    }

    std::string path_;
};

TEST_F(RdmDbCalls, RecordSetsCountAndReadThroughTheEngine)
{
    IEngDbCalls& db = EngDbCalls();
    EngDbTask task = nullptr;
    ASSERT_EQ(db.OpenTask(&task, nullptr), 0);
    ASSERT_NE(task, nullptr);
    ASSERT_EQ(db.Open(path_.c_str(), "s", task), 0);
    EXPECT_EQ(db.DbNum("no such database", task), kEngDbUnknownName);

    CDbRecordCache cache;
    CNameTable regions(&cache);
    regions.Begin(0, kRegionFile, kRegionType, task, nullptr);
    EXPECT_EQ(regions.count, 3u) << "the slot of the last region";
    ASSERT_EQ(regions.ReadRecordAt(2), 1);
    EXPECT_TRUE(Holds(cache, "Region 1"));
    EXPECT_EQ(regions.ReadRecordAt(4), 0);
    ASSERT_EQ(regions.ReadRecordAt(3), 1);
    EXPECT_TRUE(Holds(cache, "Region 2"));

    uint8_t record[64] = {};
    ASSERT_EQ(db.RecFirst(kRegionType, task, 0), 0);
    ASSERT_EQ(db.RecRead(record, sizeof record, task, 0), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record)).rfind("Region 0", 0), 0u);
    EXPECT_EQ(db.RecNext(task, 0), 0);
    EXPECT_EQ(db.RecNext(task, 0), 0);
    EXPECT_NE(db.RecNext(task, 0), 0) << "three regions";

    // A clone counts and reads the same databases with its own task.
    EngDbTask clone = nullptr;
    ASSERT_EQ(db.Clone(&clone, task), 0);
    ASSERT_NE(clone, nullptr);
    CDbRecordCache cloneCache;
    CNameTable copy(&cloneCache);
    copy.Begin(0, kRegionFile, kRegionType, clone, nullptr);
    EXPECT_EQ(copy.count, 3u);
    ASSERT_EQ(copy.ReadRecordAt(1), 1);
    EXPECT_TRUE(Holds(cloneCache, "Region 0"));
    EXPECT_EQ(db.Close(clone), 0);
    EXPECT_EQ(db.CloseTask(clone), 0);

    EngDbTask refused = reinterpret_cast<EngDbTask>(1);
    EXPECT_NE(db.Clone(&refused, nullptr), 0);
    EXPECT_EQ(refused, nullptr) << "a refused clone leaves no task";
    EXPECT_NE(db.OpenTask(nullptr, nullptr), 0);

    EXPECT_EQ(db.Close(task), 0);
    EXPECT_EQ(db.CloseTask(task), 0);
}

TEST_F(RdmDbCalls, FieldsAreReadByNumberAndARecordTypeMadeCurrent)
{
    IEngDbCalls& db = EngDbCalls();
    EngDbTask task = nullptr;
    ASSERT_EQ(db.OpenTask(&task, nullptr), 0);
    ASSERT_EQ(db.Open(path_.c_str(), "s", task), 0);

    char name[64] = {};
    ASSERT_EQ(db.BeginRecordAt(0, kRegionFile, 2, task), 0);
    EXPECT_EQ(db.ReadField(kRegionName, name, sizeof name, task), 0);
    EXPECT_EQ(db.End(task), 0);
    EXPECT_EQ(std::string(name).rfind("Region 1", 0), 0u);
    ASSERT_EQ(db.BeginRecordAt(0, kRegionFile, 2, task), 0);
    EXPECT_NE(db.ReadField(kTownName, name, sizeof name, task), 0) << "a field of another record type";
    EXPECT_NE(db.End(task), 0) << "the end reports it";
    std::memset(name, 0, sizeof name);
    ASSERT_EQ(db.CrRead(kRegionName, name, sizeof name, task, 0), 0) << "the record stays current";
    EXPECT_EQ(std::string(name).rfind("Region 1", 0), 0u);
    char small[1] = {};
    EXPECT_NE(db.CrRead(kRegionName, small, sizeof small, task, 0), 0) << "a buffer shorter than the field";

    // The current record becomes its type's: a scan goes on after it.
    ASSERT_EQ(db.RecSet(kRegionType, task, 0), 0);
    ASSERT_EQ(db.RecNext(task, 0), 0);
    uint8_t record[64] = {};
    ASSERT_EQ(db.RecRead(record, sizeof record, task, 0), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record)).rfind("Region 2", 0), 0u);

    EXPECT_EQ(db.Close(task), 0);
    EXPECT_EQ(db.CloseTask(task), 0);
}

}  // namespace
