// Symbol clusters: merging, the weakest dropped, frames kept by geographic position.
#include "SymbolClusterIndex.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <dlfcn.h>
#include <iterator>
#include <new>
#include <vector>

namespace {

// While set, plain new refuses blocks of this size and more, as a heap that ran dry would; the
// rest goes on to the definition the program would have bound without this one.
thread_local std::size_t t_refuseFrom = 0;

}  // namespace

void* operator new(std::size_t size)
{
    if (t_refuseFrom != 0 && size >= t_refuseFrom)
        throw std::bad_alloc();
    using Plain = void* (*)(std::size_t);
    static const Plain next = reinterpret_cast<Plain>(dlsym(RTLD_NEXT, "_Znwm"));
    if (next == nullptr)
        std::abort();
    return next(size);
}

namespace {

struct Symbol : ClusterSymbol {
    Symbol(uint32_t i, int32_t s = 10) : importance(i), size(s) {}
    uint32_t Importance() const override { return importance; }
    void GetSize(int32_t* w, int32_t* h) const override
    {
        *w = size;
        *h = size / 2;
    }
    uint32_t importance;
    int32_t size;
};

// lon, lat -> (lon x 10, lat x 10) plus a pan offset.
struct Projection : ClusterProjection {
    void GeoToView(double lon, double lat, int32_t* x, int32_t* y) const override
    {
        *x = static_cast<int32_t>(lon * 10) + panX;
        *y = static_cast<int32_t>(lat * 10);
    }
    int32_t panX = 0;
};

std::vector<uint32_t> RefsOf(const SymbolClusterItem& item)
{
    std::vector<uint32_t> out;
    for (const ClusterSymbol* s : item.refs)
        out.push_back(s == nullptr ? 0 : s->Importance());
    return out;
}

TEST(SymbolCluster, FifthSymbolReplacesTheWeakestOrIsDropped)
{
    SymbolClusterIndex index;
    Symbol a(50), b(20), c(70), d(40), weak(10), strong(60);
    for (Symbol* s : {&a, &b, &c, &d})
        index.AddSymbol(100, 100, s, false, nullptr);
    ASSERT_EQ(index.GetItems().size(), 1u);
    const SymbolClusterItem& item = index.GetItems().front();
    EXPECT_EQ(RefsOf(item), (std::vector<uint32_t>{50, 20, 70, 40}));
    const int32_t radius = item.radius;
    index.AddSymbol(102, 101, &weak, false, nullptr);  // the weakest itself: dropped
    EXPECT_EQ(RefsOf(item), (std::vector<uint32_t>{50, 20, 70, 40}));
    EXPECT_EQ(item.radius, radius);
    index.AddSymbol(99, 100, &strong, false, nullptr);  // takes the place of 20
    EXPECT_EQ(RefsOf(item), (std::vector<uint32_t>{50, 60, 70, 40}));
    EXPECT_EQ(item.radius, 2 * index.MaxHalfSize());
    index.AddSymbol(99, 100, &strong, false, nullptr);  // already there
    EXPECT_EQ(RefsOf(item), (std::vector<uint32_t>{50, 60, 70, 40}));

    // Equal importance: the lower address is the weaker.
    SymbolClusterIndex ties;
    std::vector<Symbol> same(5, Symbol(30));
    for (int i = 0; i < 4; ++i)
        ties.AddSymbol(10, 10, &same[static_cast<size_t>(i) + 1], false, nullptr);
    ties.AddSymbol(10, 10, &same[0], false, nullptr);  // lowest address: dropped
    EXPECT_EQ(ties.GetItems().front().refs[0], &same[1]);
    EXPECT_EQ(index.AddCount(), 7);
}

TEST(SymbolCluster, UngroupedSymbolsAndSettledItems)
{
    SymbolClusterIndex index;
    Symbol normal(5), never(10001), edge(10000);
    index.AddSymbol(50, 50, &normal, false, nullptr);
    index.AddSymbol(50, 50, &never, false, nullptr);  // above 10000: always its own item
    EXPECT_EQ(index.GetItems().size(), 2u);
    index.AddSymbol(51, 50, &edge, false, nullptr);  // 10000 is still grouped
    EXPECT_EQ(index.GetItems().size(), 2u);

    SymbolClusterIndex settled;
    Symbol first(5), later(99);
    settled.AddSymbol(50, 50, &first, false, nullptr);
    settled.GetItems().front().settled = 1;
    settled.AddSymbol(52, 50, &later, false, nullptr);  // absorbed, not stored
    EXPECT_EQ(settled.GetItems().size(), 1u);
    EXPECT_EQ(RefsOf(settled.GetItems().front()), (std::vector<uint32_t>{5, 0, 0, 0}));

    SymbolClusterIndex single;
    single.SetMaxRefs(0);
    for (int i = 0; i < 3; ++i)
        single.AddSymbol(50, 50, &first, false, nullptr);
    EXPECT_EQ(single.GetItems().size(), 3u);
}

TEST(SymbolCluster, SearchRadiusGrowsWithTheLargestSymbol)
{
    SymbolClusterIndex index;
    Symbol small(1, 2), big(1, 30);
    index.AddSymbol(0, 0, &small, false, nullptr);
    EXPECT_EQ(index.MaxHalfSize(), 4);  // 2 / 2 + 3 stays below the initial 4
    EXPECT_EQ(index.SearchRadius(), 12);
    index.AddSymbol(200, 200, &big, false, nullptr);
    EXPECT_EQ(index.MaxHalfSize(), 18);
    EXPECT_EQ(index.SearchRadius(), 54);
    index.SetMaxRefs(1);
    index.AddSymbol(400, 400, &big, false, nullptr);
    EXPECT_EQ(index.SearchRadius(), 18);
    // Within reach of the square (item radius 18 against a query of 18 around the point).
    index.AddSymbol(400 + 35, 400, &small, false, nullptr);
    EXPECT_EQ(index.GetItems().size(), 3u);
    index.AddSymbol(400 + 36, 400, &small, false, nullptr);
    EXPECT_EQ(index.GetItems().size(), 4u);
}

TEST(SymbolCluster, ItemsByPositionSurviveTheFrame)
{
    SymbolClusterIndex index;
    Projection projection;
    index.SetProjection(&projection);
    const GeoBox box{-10, 0, -20, 10};  // lon 0..10, lat 10..20
    Symbol poi(5), screen(5);
    const ClusterGeoPoint inside{5, 15}, outside{30, 15};
    index.AddSymbolAt(0, 0, &poi, true, &inside, &box);
    index.AddSymbolAt(0, 0, &poi, true, &outside, &box);
    index.AddSymbol(300, 10, &screen, false, nullptr);
    ASSERT_EQ(index.GetItems().size(), 3u);
    // Projected, below the screen item, left of the one outside on the same row.
    const SymbolClusterItem& projected = *std::next(index.GetItems().begin());
    EXPECT_EQ(projected.x, 50);
    EXPECT_EQ(projected.y, 150);
    EXPECT_EQ(index.GetItems().back().x, 300);

    projection.panX = 7;
    index.Finish();  // the screen item and the one outside the box go, the other moves
    ASSERT_EQ(index.GetItems().size(), 1u);
    EXPECT_EQ(index.GetItems().front().x, 57);
    EXPECT_EQ(index.AddCount(), 1);

    // Inside the previous box, the border included: skipped, its item was kept.
    const ClusterGeoPoint border{10, 20};
    index.AddSymbolAt(0, 0, &poi, true, &border, &box);
    index.AddSymbolAt(0, 0, &poi, true, &inside, &box);
    EXPECT_EQ(index.GetItems().size(), 1u);
    const ClusterGeoPoint beyond{10.5, 20};
    index.AddSymbolAt(0, 0, &poi, true, &beyond, &box);
    EXPECT_EQ(index.GetItems().size(), 2u);

    index.Reset();
    EXPECT_TRUE(index.GetItems().empty());
    EXPECT_EQ(index.AddCount(), 0);
}

TEST(SymbolCluster, AnItemThatCannotBeAllocatedIsLeftOut)
{
    SymbolClusterIndex index;
    Symbol a(50), b(20), never(20000);
    index.AddSymbol(100, 100, &a, false, nullptr);
    ASSERT_EQ(index.GetItems().size(), 1u);

    // Far from the first item, and one that is never grouped: both need a new item.
    t_refuseFrom = sizeof(SymbolClusterItem);
    EXPECT_EQ(index.AddSymbol(400, 400, &b, false, nullptr), 1);
    EXPECT_EQ(index.AddSymbol(100, 100, &never, false, nullptr), 1);
    t_refuseFrom = 0;
    ASSERT_EQ(index.GetItems().size(), 1u);
    EXPECT_EQ(index.AddCount(), 3);

    // The list and its buckets still serve.
    index.AddSymbol(400, 400, &b, false, nullptr);
    ASSERT_EQ(index.GetItems().size(), 2u);
    EXPECT_EQ(index.GetItems().back().y, 400);
    int32_t found = 0;
    EXPECT_TRUE(index.Query(400, 400, 5, [](SymbolClusterItem&, void* n) { ++*static_cast<int32_t*>(n); },
                            &found));
    EXPECT_EQ(found, 1);
}

TEST(SymbolCluster, QueryFindsItemsAcrossBuckets)
{
    SymbolClusterIndex index;
    index.SetMaxRefs(0);
    Symbol s(1, 2);
    for (int32_t y = -40; y < 700; y += 37)
        index.AddSymbol(100, y, &s, false, nullptr);
    index.Finish();  // screen items go: add again and query each
    for (int32_t y = -40; y < 700; y += 37)
        index.AddSymbol(100, y, &s, false, nullptr);
    int32_t found = 0;
    auto count = [](SymbolClusterItem&, void* c) { ++*static_cast<int32_t*>(c); };
    for (int32_t y = -40; y < 700; y += 37) {
        found = 0;
        EXPECT_TRUE(index.Query(100, y, 1, count, &found)) << y;
        EXPECT_EQ(found, 1) << y;
    }
    found = 0;
    EXPECT_FALSE(index.Query(300, 100, 5, count, &found));
    // Sorted by y, then x, equal positions in the order added.
    int32_t last = INT32_MIN;
    for (const SymbolClusterItem& i : index.GetItems()) {
        EXPECT_GE(i.y, last);
        last = i.y;
    }
}

}  // namespace
