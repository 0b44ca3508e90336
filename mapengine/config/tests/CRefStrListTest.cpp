// Clearing a list of engine strings gives back its storage and every share it held.
#include <gtest/gtest.h>

#include <new>

#include "CRefStrList.h"
#include "EngMemory.h"

namespace {

TEST(CRefStrList, ClearDropsEveryShareAndTheStorage)
{
    const CRefStrStd path("\\SDMMC\\maps\\base.img");
    CRefStrList list(4);
    list.items = static_cast<CRefStrStd*>(EngAlloc(sizeof(CRefStrStd) * 3));
    ASSERT_NE(list.items, nullptr);
    new (&list.items[0]) CRefStrStd(path);
    new (&list.items[1]) CRefStrStd("other");
    list.capacity = 3;
    list.count = 2;   // the third item was never made
    ASSERT_EQ(path.ShareCount(), 2);

    list.Clear();
    EXPECT_EQ(path.ShareCount(), 1);
    EXPECT_EQ(list.items, nullptr);
    EXPECT_EQ(list.capacity, 0u);
    EXPECT_EQ(list.count, 0u);
    EXPECT_EQ(list.growthStep, 4);
    list.Clear();   // an empty list stays empty
    EXPECT_EQ(list.items, nullptr);
    EXPECT_EQ(CRefStrList().growthStep, CRefStrList::kGrowthStep);
}

TEST(CRefStrList, ReserveAndResizeShareTheStringsAndAFailedReserveKeepsTheCapacity)
{
    const CRefStrStd first("first");
    CRefStrList list;
    ASSERT_EQ(list.Resize(3, first), 1);
    EXPECT_EQ(list.count, 3u);
    EXPECT_EQ(first.ShareCount(), 4);
    list.items[1] = "middle";

    // Growing moves the shares, it does not add any.
    ASSERT_EQ(list.Reserve(40), 1);
    EXPECT_EQ(list.capacity, 40u);
    EXPECT_EQ(first.ShareCount(), 3);
    EXPECT_STREQ(list.items[1].c_str(), "middle");
    ASSERT_EQ(list.Reserve(5), 1);
    EXPECT_EQ(list.capacity, 40u);

    // Refused: the list keeps the capacity its array has.
    EXPECT_EQ(list.Reserve(CRefStrList::kMaxCapacity + 1), 0);
    EXPECT_EQ(list.capacity, 40u);
    EXPECT_EQ(list.Resize(CRefStrList::kMaxCapacity + 1, first), 0);
    EXPECT_EQ(list.count, 3u);

    // Filled from one of its own items while the array moves.
    ASSERT_EQ(list.Resize(60, list.items[1]), 1);
    EXPECT_EQ(list.count, 60u);
    EXPECT_STREQ(list.items[59].c_str(), "middle");
    ASSERT_EQ(list.Resize(1, first), 1);
    EXPECT_EQ(list.count, 1u);
    EXPECT_EQ(first.ShareCount(), 2);
    list.Clear();
    EXPECT_EQ(first.ShareCount(), 1);
}

}  // namespace
