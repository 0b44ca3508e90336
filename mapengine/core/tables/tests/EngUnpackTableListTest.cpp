// The engine's list of unpack tables: one table per file, failed loads never enter it.
#include <gtest/gtest.h>

#include "CNamedList.h"
#include "CUnpackTable.h"
#include "EngUnpackTableList.h"
#include "EnginePoolDouble.h"
#include "FakeUnpackTableRoutines.h"

namespace {

constexpr const char* kRoads = "\\\\.\\europe|roads.tbl";
constexpr const char* kAreas = "\\\\.\\europe|areas.tbl";

class EngUnpackTableListTest : public EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        FakeUnpackFiles::Reset();
        FakeUnpackFiles::files[kRoads] = {7, 300, 64, 0, 32, 0, 16};
        FakeUnpackFiles::files[kAreas] = {7, 260, 8, 0, 8, 0, 4};
        list = EngCreateUnpackTableList();
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override
    {
        EngDestroyUnpackTableList(list);
        EnginePoolTest::TearDown();
    }
    CNamedList* list = nullptr;
};

TEST_F(EngUnpackTableListTest, LayersNamingOneFileShareOneTable)
{
    int result = 0;
    CUnpackTable* roads = EngFindOrLoadUnpackTable(*list, kRoads, &result);
    ASSERT_NE(roads, nullptr);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(roads->header[1], 300u);
    EXPECT_EQ(EngFindOrLoadUnpackTable(*list, kRoads, &result), roads);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(FakeUnpackFiles::loads[kRoads], 1);

    CUnpackTable* areas = EngFindOrLoadUnpackTable(*list, kAreas);
    ASSERT_NE(areas, nullptr);
    EXPECT_NE(areas, roads);
    EXPECT_EQ(list->count, 2u);
}

TEST_F(EngUnpackTableListTest, FailedLoadsAreDestroyedAndStayOut)
{
    struct Case {
        const char* path;
        int allowance;   // engine pool allocations served during the load
        int result;
    };
    const Case cases[] = {
        {"\\\\.\\europe|missing.tbl", -1, -2},
        {"", -1, -2},
        {nullptr, -1, -2},
        {kRoads, 0, -3},
        {kRoads, 3, -3},   // three of six tables made, then no memory
        {kRoads, 5, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allowance);
        EnginePoolDouble::allowance = c.allowance;
        int result = 0;
        EXPECT_EQ(EngFindOrLoadUnpackTable(*list, c.path, &result), nullptr);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(list->count, 0u);
        EXPECT_EQ(EnginePoolDouble::live, 0);
    }
    EnginePoolDouble::allowance = -1;
    EXPECT_NE(EngFindOrLoadUnpackTable(*list, kRoads), nullptr);   // a later load still works
    EXPECT_EQ(list->count, 1u);
}

TEST_F(EngUnpackTableListTest, DestroyingFreesEveryTableAndRepeatsHarmlessly)
{
    ASSERT_NE(EngFindOrLoadUnpackTable(*list, kRoads), nullptr);
    ASSERT_NE(EngFindOrLoadUnpackTable(*list, kAreas), nullptr);
    EXPECT_EQ(EnginePoolDouble::live, 12);
    EngDestroyUnpackTableList(list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(EnginePoolDouble::live, 0);
    EngDestroyUnpackTableList(list);
    EXPECT_EQ(list, nullptr);
}

}  // namespace
