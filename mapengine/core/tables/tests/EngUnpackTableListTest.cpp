// The engine's list of unpack tables: one table per file, failed loads never enter it.
#include <gtest/gtest.h>

#include <string>

#include "CNamedList.h"
#include "CUnpackTable.h"
#include "CUnpackTableWriter.h"
#include "ConfigTestFixture.h"
#include "EngUnpackTableList.h"

using cvnMapTesting::CUnpackTableWriter;

namespace {

class EngUnpackTableListTest : public cvnConfigTesting::ConfigTest {
protected:
    using Pool = cvnConfigTesting::CountingPool;

    void SetUp() override
    {
        ConfigTest::SetUp();
        Pool::allowance = -1;
        roads_ = WriteDevice("SDMMC/maps/roads.tbl",
                             CUnpackTableWriter::ForSample("ROAD 1, ROAD 2", {"ROAD"}).Image().Build());
        areas_ = WriteDevice("SDMMC/maps/areas.tbl", CUnpackTableWriter::ForSample("lake", {}).Image().Build());
        list = EngCreateUnpackTableList();
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override
    {
        EngDestroyUnpackTableList(list);
        Pool::allowance = -1;
        ConfigTest::TearDown();
    }

    std::string roads_;
    std::string areas_;
    CNamedList* list = nullptr;
};

TEST_F(EngUnpackTableListTest, LayersNamingOneFileShareOneTable)
{
    int result = 0;
    CUnpackTable* roads = EngFindOrLoadUnpackTable(*list, roads_.c_str(), &result);
    ASSERT_NE(roads, nullptr);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(roads->header[CUnpackTable::kSymbolCount], 258u);
    // The file is read once: the listed table answers even when the file has gone bad.
    WriteDevice("SDMMC/maps/roads.tbl", "damaged");
    EXPECT_EQ(EngFindOrLoadUnpackTable(*list, roads_.c_str(), &result), roads);
    EXPECT_EQ(result, 1);

    CUnpackTable* areas = EngFindOrLoadUnpackTable(*list, areas_.c_str());
    ASSERT_NE(areas, nullptr);
    EXPECT_NE(areas, roads);
    EXPECT_EQ(list->count, 2u);
}

TEST_F(EngUnpackTableListTest, FailedLoadsAreDestroyedAndStayOut)
{
    const std::string missing = Device("SDMMC/maps/missing.tbl");
    const std::string damaged = WriteDevice("SDMMC/maps/damaged.tbl", "short");
    struct Case {
        const char* path;
        int allowance;   // engine pool allocations served during the load
        int result;
    };
    const Case cases[] = {
        {missing.c_str(), -1, -2},
        {damaged.c_str(), -1, -2},
        {"", -1, -2},
        {nullptr, -1, -2},
        {roads_.c_str(), 0, -3},
        {roads_.c_str(), 3, -3},   // three of six arrays made, then no memory
        {roads_.c_str(), 5, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allowance);
        Pool::allowance = c.allowance;
        int result = 0;
        EXPECT_EQ(EngFindOrLoadUnpackTable(*list, c.path, &result), nullptr);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(list->count, 0u);
        EXPECT_EQ(Pool::live, 0);
    }
    Pool::allowance = -1;
    EXPECT_NE(EngFindOrLoadUnpackTable(*list, roads_.c_str()), nullptr);   // a later load still works
    EXPECT_EQ(list->count, 1u);
}

TEST_F(EngUnpackTableListTest, DestroyingFreesEveryTableAndRepeatsHarmlessly)
{
    ASSERT_NE(EngFindOrLoadUnpackTable(*list, roads_.c_str()), nullptr);
    ASSERT_NE(EngFindOrLoadUnpackTable(*list, areas_.c_str()), nullptr);
    EXPECT_EQ(Pool::live, 12);
    EngDestroyUnpackTableList(list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(Pool::live, 0);
    EngDestroyUnpackTableList(list);
    EXPECT_EQ(list, nullptr);
}

}  // namespace
