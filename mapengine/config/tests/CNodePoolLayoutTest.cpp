// The six node pool layouts and how a node number finds its page.
#include <gtest/gtest.h>

#include "CNodePoolLayout.h"

namespace {

using Kind = CNodePoolLayout::Kind;

struct Fields {
    Kind kind;
    const void* owner;
    const void* defaultElement;
    uint32_t elementValue;
    uint32_t mode;
    uint32_t powerOfTwo;
    uint32_t shift;
    uint32_t firstPageSize;
    int32_t pageSize;
    uint32_t growth;
};

void ExpectFields(const CNodePoolLayout& layout, const Fields& f)
{
    EXPECT_EQ(layout.kind, f.kind);
    EXPECT_EQ(layout.owner, f.owner);
    EXPECT_EQ(layout.defaultElement, f.defaultElement);
    EXPECT_EQ(layout.elementValue, f.elementValue);
    EXPECT_EQ(layout.mode, f.mode);
    EXPECT_EQ(layout.powerOfTwo, f.powerOfTwo);
    EXPECT_EQ(layout.shift, f.shift);
    EXPECT_EQ(layout.firstPageSize, f.firstPageSize);
    EXPECT_EQ(layout.pageSize, f.pageSize);
    EXPECT_EQ(layout.growth, f.growth);
}

TEST(CNodePoolLayout, EachConstructorSetsItsKind)
{
    int owner = 0;
    const char* const emptyText = "";
    constexpr int32_t kGrown = CNodePoolLayout::kSizedByGrowth;

    const CNodePoolLayout byOwner(&owner);
    ExpectFields(byOwner, {Kind::Owner, &owner, nullptr, 0, 1, 1, 7, 128, 128, 0});
    // The string pool's tree.
    const CNodePoolLayout shared = CNodePoolLayout::InitShared(20, &emptyText, 1);
    ExpectFields(shared, {Kind::Shared, nullptr, &emptyText, 1, 1, 0, 0, 20, 20, 0});
    // The nearest-candidate tree of capacity 50.
    const CNodePoolLayout inlined = CNodePoolLayout::InitInline(100, 50, 7);
    ExpectFields(inlined, {Kind::Inline, nullptr, &inlined.inlineDefault, 1, 0, 0, 0, 100, kGrown, 50});
    EXPECT_EQ(*static_cast<const uint32_t*>(inlined.defaultElement), 7u);
    const CNodePoolLayout owned = CNodePoolLayout::InitOwned(&owner, 300, 100);
    ExpectFields(owned, {Kind::Owned, &owner, nullptr, 0, 1, 0, 0, 300, kGrown, 100});
    const CNodePoolLayout fixedFirst = CNodePoolLayout::InitFixedFirst(64, 16, &emptyText, 3);
    ExpectFields(fixedFirst, {Kind::FixedFirst, nullptr, &emptyText, 3, 1, 0, 0, 1, 64, 16});
    const CNodePoolLayout growing = CNodePoolLayout::InitGrowing(10, 10, &emptyText, 2);
    ExpectFields(growing, {Kind::Growing, nullptr, &emptyText, 2, 1, 0, 0, 10, kGrown, 10});
}

TEST(CNodePoolLayout, NodesFindTheirPage)
{
    int owner = 0;
    const CNodePoolLayout byOwner(&owner);
    const CNodePoolLayout shared = CNodePoolLayout::InitShared(20, nullptr, 1);
    const struct {
        const CNodePoolLayout* layout;
        uint32_t node;
        uint32_t page;
        uint32_t slot;
    } cases[] = {
        {&byOwner, 300, 2, 44},
        {&byOwner, 127, 0, 127},
        {&byOwner, 128, 1, 0},
        {&shared, 300, 15, 0},
        {&shared, 59, 2, 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        uint32_t page = 99;
        uint32_t slot = 99;
        ASSERT_TRUE(c.layout->Locate(c.node, &page, &slot));
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(slot, c.slot);
    }
    // Pages of different sizes are walked by the store.
    uint32_t page = 0;
    uint32_t slot = 0;
    EXPECT_FALSE(CNodePoolLayout::InitInline(20, 10, 0).Locate(5, &page, &slot));
    EXPECT_FALSE(CNodePoolLayout::InitFixedFirst(20, 10, nullptr, 0).Locate(5, &page, &slot));
}

}  // namespace
