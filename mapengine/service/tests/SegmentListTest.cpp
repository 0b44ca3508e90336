#include "CPairList.h"
#include "CSegmentList.h"
#include "EnginePoolTest.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using SegmentListTest = cvnMapTesting::EnginePoolTest;

CRoadSegment Numbered(uint32_t n)
{
    CRoadSegment s;
    s.featureId = {n, static_cast<uint16_t>(n & 0xFFFF), 3};
    s.endWordA = 1;
    s.endWordB = 2;
    s.attributes = CRoadSegment::kFilled | (n & 7);
    return s;
}

bool SameBytes(const CRoadSegment& a, const CRoadSegment& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Records 0 .. n-1 of a list, checked against Numbered.
void ExpectNumbered(ISegmentList* const* holder, uint32_t n, uint32_t first = 0)
{
    ASSERT_EQ(ISegmentList::GetCount(holder), n);
    for (uint32_t i = 0; i < n; ++i)
        ASSERT_TRUE(SameBytes(*ISegmentList::GetAt(holder, i), Numbered(first + i))) << i;
}

TEST_F(SegmentListTest, FixedListHoldsFiftyRecords)
{
    CFixedSegmentList fixed;
    const CRoadSegment empty = CRoadSegment::Empty();
    EXPECT_EQ(fixed.GetAt(49)->featureId.recordNumber, 0xFFFFFFFFu);
    EXPECT_TRUE(SameBytes(*fixed.GetAtConst(0), empty));
    ISegmentList* holder = &fixed;
    for (uint32_t i = 0; i < 50; ++i)
        ASSERT_TRUE(ISegmentList::AddSegment(&holder, Numbered(i)));
    EXPECT_FALSE(ISegmentList::AddSegment(&holder, Numbered(50)));
    EXPECT_EQ(fixed.Add(Numbered(50)), 0);
    ExpectNumbered(&holder, 50);
    ISegmentList::Clear(&holder);
    EXPECT_EQ(fixed.GetCount(), 0u);
    EXPECT_EQ(fixed.GetData(), fixed.GetAt(0));
}

TEST_F(SegmentListTest, GrowableListGrowsByItsStep)
{
    ISegmentList* holder = nullptr;
    ASSERT_EQ(CreateSegmentList(&holder), &holder);
    ASSERT_NE(holder, nullptr);
    auto* list = static_cast<CSegmentList*>(holder);
    EXPECT_EQ(list->GetGrowthStep(), 10u);
    EXPECT_EQ(list->GetCapacity(), 0u);
    for (uint32_t i = 0; i < 10; ++i)
        ASSERT_TRUE(ISegmentList::AddSegment(&holder, Numbered(i)));
    EXPECT_EQ(list->GetCapacity(), 10u);
    ASSERT_TRUE(ISegmentList::AddSegment(&holder, Numbered(10)));
    EXPECT_EQ(list->GetCapacity(), 20u);
    ExpectNumbered(&holder, 11);

    // No memory: Add, Reserve and Resize leave array, capacity and count as they were.
    for (uint32_t i = 11; i < 20; ++i)
        list->Add(Numbered(i));
    const CRoadSegment* items = list->GetData();
    Pool::allowance = 0;
    EXPECT_FALSE(ISegmentList::AddSegment(&holder, Numbered(20)));
    EXPECT_EQ(list->Reserve(100), 0);
    EXPECT_EQ(list->Resize(30, Numbered(99)), 0);
    EXPECT_EQ(list->GetData(), items);
    EXPECT_EQ(list->GetCapacity(), 20u);
    ExpectNumbered(&holder, 20);
    EXPECT_EQ(list->Reserve(20), 1);   // already there: nothing to allocate
    Pool::allowance = -1;

    ASSERT_EQ(list->Resize(23, Numbered(99)), 1);
    EXPECT_TRUE(SameBytes(*list->GetAt(22), Numbered(99)));
    ASSERT_EQ(list->Resize(5, Numbered(99)), 1);
    ExpectNumbered(&holder, 5);

    const CSegmentList copy(*list);
    EXPECT_EQ(copy.GetGrowthStep(), 10u);
    EXPECT_EQ(copy.GetCount(), 5u);
    EXPECT_NE(copy.GetAtConst(0), list->GetAt(0));
    EXPECT_TRUE(SameBytes(*copy.GetAtConst(4), Numbered(4)));

    // A step of 0 still grows one item at a time.
    CSegmentArray bare;
    bare.growthStep = 0;
    for (uint32_t i = 0; i < 3; ++i)
        ASSERT_EQ(CSegmentList::AddToArray(bare, Numbered(i)), 1);
    EXPECT_EQ(bare.capacity, 3u);
    CSegmentList::FreeItems(bare);

    ISegmentList::Delete(&holder);
}

TEST_F(SegmentListTest, AssignCopiesAndNeverClearsItsOwnSource)
{
    ISegmentList* a = nullptr;
    ISegmentList* b = nullptr;
    CreateSegmentList(&a);
    CreateSegmentList(&b);
    for (uint32_t i = 0; i < 7; ++i)
        ISegmentList::AddSegment(&a, Numbered(i));

    // The same holder, and two holders of one list: both unchanged.
    EXPECT_EQ(ISegmentList::Assign(&a, &a), &a);
    ExpectNumbered(&a, 7);
    ISegmentList* alias = a;
    EXPECT_EQ(ISegmentList::Assign(&alias, &a), &alias);
    ExpectNumbered(&a, 7);
    EXPECT_EQ(ISegmentList::Assign(&a, &alias), &a);
    ExpectNumbered(&a, 7);

    ISegmentList::AddSegment(&b, Numbered(40));
    ISegmentList::Assign(&b, &a);
    ExpectNumbered(&b, 7);
    EXPECT_NE(ISegmentList::GetAt(&b, 0), ISegmentList::GetAt(&a, 0));

    ISegmentList* copy = nullptr;
    ASSERT_EQ(CreateSegmentListCopy(&copy, &a), &copy);
    ExpectNumbered(&copy, 7);

    // An empty source empties the target.
    ISegmentList* empty = nullptr;
    CreateSegmentList(&empty);
    ISegmentList::Assign(&b, &empty);
    EXPECT_EQ(ISegmentList::GetCount(&b), 0u);

    // A target that fills up keeps what it took.
    for (uint32_t i = 7; i < 60; ++i)
        ISegmentList::AddSegment(&a, Numbered(i));
    CFixedSegmentList fixed;
    ISegmentList* fixedHolder = &fixed;
    ISegmentList::Assign(&fixedHolder, &a);
    ExpectNumbered(&fixedHolder, 50);

    for (ISegmentList** h : {&a, &b, &copy, &empty})
        ISegmentList::Delete(h);
}

TEST_F(SegmentListTest, HoldersWithoutMemoryOrList)
{
    ISegmentList* holder = reinterpret_cast<ISegmentList*>(0x10);
    Pool::allowance = 0;
    EXPECT_EQ(CreateSegmentList(&holder), &holder);
    EXPECT_EQ(holder, nullptr);
    ISegmentList* source = nullptr;
    EXPECT_EQ(CreateSegmentListCopy(&holder, &source), &holder);   // not read: no list was made
    EXPECT_EQ(holder, nullptr);
    Pool::allowance = -1;
    ISegmentList::Delete(&holder);   // null: nothing

    CreateSegmentList(&holder);
    ISegmentList* const kept = holder;
    ISegmentList::Delete(&holder);
    EXPECT_EQ(holder, kept);   // the holder keeps its old address
}

TEST_F(SegmentListTest, AdaptersGrowTheCallersArray)
{
    CItemArray<CPointItem> points;
    points.growthStep = 2;
    {
        CPointListAdapter adapter(points);
        for (int32_t i = 0; i < 5; ++i)
            ASSERT_EQ(adapter.Add({i, -i}), 1);
        EXPECT_EQ(adapter.GetCount(), 5u);
        EXPECT_EQ(adapter.GetAt(4)->y, -4);
        EXPECT_EQ(points.capacity, 6u);
        EXPECT_EQ(points.items[5].x, 0);   // zero-filled
    }
    // The adapter is gone, the array stays the caller's.
    ASSERT_NE(points.items, nullptr);
    EXPECT_EQ(points.items[3].x, 3);
    CItemArray<CTripleItem> triples;
    CTripleListAdapter tripleAdapter(triples);
    tripleAdapter.Add({1, 2, 3});
    EXPECT_EQ(tripleAdapter.GetAtConst(0)->c, 3u);
    tripleAdapter.Clear();
    EXPECT_EQ(triples.items, nullptr);
    EXPECT_EQ(triples.capacity, 0u);
    CPointListAdapter(points).Clear();
}

TEST_F(SegmentListTest, PairListsAndTheirTables)
{
    CIndexedPairTable* table = nullptr;
    CIndexedPairTable::Create(&table);
    ASSERT_NE(table, nullptr);
    table->entries = static_cast<CIndexedPairEntry*>(EngPoolAlloc(2 * sizeof(CIndexedPairEntry), 1));
    table->count = 2;
    CPairList& pairs = table->entries[0].pairs;
    pairs.pairs = static_cast<CBytePair*>(EngPoolAllocPlain(3 * sizeof(CBytePair)));
    pairs.count = 3;
    pairs.pairs[0] = {0, 9};
    pairs.pairs[1] = {3, 8};
    pairs.pairs[2] = {1, 7};
    table->entries[0].value = -12;

    CPairList out;
    int16_t value = 0;
    uint32_t next = 99;
    ASSERT_TRUE(CIndexedPairTable::GetEntry(&table, 0, value, next, out));
    EXPECT_EQ(value, -12);
    EXPECT_EQ(next, 4u);
    ASSERT_EQ(out.count, 3);
    EXPECT_NE(out.pairs, pairs.pairs);
    EXPECT_EQ(out.pairs[1].second, 8);
    ASSERT_TRUE(CIndexedPairTable::GetEntry(&table, 1, value, next, out));
    EXPECT_EQ(next, 0u);
    EXPECT_EQ(out.count, 0);
    EXPECT_FALSE(CIndexedPairTable::GetEntry(&table, 2, value, next, out));

    // A list assigned to itself keeps its pairs.
    CPairList* list = &pairs;
    EXPECT_TRUE(CPairList::Assign(pairs, *list));
    EXPECT_EQ(pairs.count, 3);
    EXPECT_EQ(pairs.pairs[2].first, 1);
    CBytePair pair{};
    CPairList::GetAt(&list, pair, 1);
    EXPECT_EQ(pair.first, 3);
    CPairList::FreePairs(out);
    CIndexedPairTable::Delete(&table);

    CSegmentPairTable* segments = nullptr;
    CSegmentPairTable::Create(&segments);
    EXPECT_EQ(CSegmentPairTable::GetKind(&segments), 0);
    EXPECT_EQ(CSegmentPairTable::GetCount(&segments), 0);
    CRoadSegment s;
    EXPECT_FALSE(CSegmentPairTable::GetEntry(&segments, 0, s, out));
    CSegmentPairTable::Delete(&segments);

    CShapeEntryArray* shapes = nullptr;
    CShapeEntryArray::Create(&shapes);
    EXPECT_EQ(CShapeEntryArray::GetCount(&shapes), 0);
    CShapeEntryArray::Delete(&shapes);
    CPairList* none = nullptr;
    CPairList::Delete(&none);
}

}  // namespace
