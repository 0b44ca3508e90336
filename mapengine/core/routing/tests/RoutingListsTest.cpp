#include "CIntList.h"
#include "CUShortList.h"

#include <gtest/gtest.h>

namespace {

template <typename List>
class RoutingListTest : public ::testing::Test {};

using ListTypes = ::testing::Types<CUShortList, CIntList>;
TYPED_TEST_SUITE(RoutingListTest, ListTypes);

TYPED_TEST(RoutingListTest, AddGrowsByTheStepAndKeepsValues)
{
    TypeParam list(10);
    for (uint32_t i = 0; i < 10; ++i)
        ASSERT_EQ(list.Add(static_cast<uint16_t>(i * 3)), 1);
    EXPECT_EQ(list.Capacity(), 10u);
    ASSERT_EQ(list.Add(99), 1);
    EXPECT_EQ(list.Capacity(), 20u);
    EXPECT_EQ(list.Count(), 11u);
    for (uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(list[i], i * 3);
    EXPECT_EQ(list[10], 99u);
}

TYPED_TEST(RoutingListTest, ReserveRaisesToExactlyTheCountAndNeverShrinks)
{
    TypeParam list(10);
    ASSERT_EQ(list.Add(7), 1);
    ASSERT_EQ(list.Reserve(13), 1);
    EXPECT_EQ(list.Capacity(), 13u);
    ASSERT_EQ(list.Reserve(4), 1);
    EXPECT_EQ(list.Capacity(), 13u);
    EXPECT_EQ(list.Count(), 1u);
    EXPECT_EQ(list[0], 7u);
}

}  // namespace

#include "CNamedObjectRef.h"
#include "RoutingAddressServices.h"

namespace {

struct NameTable : INameGroupTable {
    bool indexMap;
    explicit NameTable(bool hasMap) : indexMap(hasMap) {}
    bool HasIndexMap() const override { return indexMap; }
};

TEST(CNamedObjectRefTest, EmptyHoldersAnswerZero)
{
    NameTable withMap(true), withoutMap(false);
    INameGroupTable* tables[] = {&withMap, &withoutMap, nullptr};
    EXPECT_EQ(CNamedObjectRef::IsValid(&tables[0]), 1);
    EXPECT_EQ(CNamedObjectRef::IsValid(&tables[1]), 0);
    EXPECT_EQ(CNamedObjectRef::IsValid(&tables[2]), 0);
    EXPECT_EQ(CNamedObjectRef::IsValid(nullptr), 0);

    const uint32_t record[] = {0xCAFE, 2};
    const uint32_t* holders[] = {record, nullptr};
    EXPECT_EQ(CNamedObjectRef::GetFirstValue(&holders[0]), 0xCAFEu);
    EXPECT_EQ(CNamedObjectRef::GetFirstValue(&holders[1]), 0u);
}

}  // namespace
