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

}  // namespace
