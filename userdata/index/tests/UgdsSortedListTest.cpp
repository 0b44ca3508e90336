// Sorted identifier lists: searches, inserts and removes with their messages, set operations
// and ordering by another list against std models.
#include "UgdsSortedList.h"
#include "cvnHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace UgdsLists;

namespace {

struct TraceCapture {
    TraceCapture() { cvnHost::SetDebugSink([this](std::u16string_view t) { text += cvnHost::ToUtf8(t); }); }
    ~TraceCapture() { cvnHost::SetDebugSink({}); }
    std::string text;
};

TEST(SortedList, SearchGivesIndexOrInsertionPoint)
{
    const uint32_t list[] = {16, 32, 48};
    struct Case {
        uint32_t value;
        int expected;
    } cases[] = {{32, 1}, {5, -1}, {40, -3}, {64, -4}, {16, 0}, {48, 2}, {17, -2}};
    for (const Case& c : cases)
        EXPECT_EQ(FindSorted(c.value, list, 3), c.expected) << c.value;
    EXPECT_EQ(FindSorted(7, list, 0), -1);

    // Every length up to 40 against lower_bound, so no step pattern skips an entry.
    for (int n = 0; n <= 40; ++n) {
        std::vector<uint32_t> v;
        for (int i = 0; i < n; ++i)
            v.push_back(static_cast<uint32_t>(10 + 3 * i));
        for (uint32_t x = 0; x < static_cast<uint32_t>(20 + 3 * n); ++x) {
            const auto it = std::lower_bound(v.begin(), v.end(), x);
            const int at = static_cast<int>(it - v.begin());
            const int expected = (it != v.end() && *it == x) ? at : -(at + 1);
            ASSERT_EQ(FindSorted(x, v.data(), n), expected) << n << " " << x;
        }
    }
}

TEST(SortedList, PairsCompareKeyFirstAndFindLastSearchesFromTheEnd)
{
    const uint32_t keys[] = {1, 1, 2, 2, 5};
    const uint32_t ids[] = {48, 64, 16, 80, 32};
    EXPECT_EQ(FindPair(2, 80, keys, ids, 5), 3);
    EXPECT_EQ(FindPair(1, 50, keys, ids, 5), -2);
    EXPECT_EQ(FindPair(2, 10, keys, ids, 5), -3);
    EXPECT_EQ(FindPair(9, 10, keys, ids, 5), -6);
    const uint32_t list[] = {5, 7, 5, 9};
    EXPECT_EQ(FindLast(5, list, 4), 2);
    EXPECT_EQ(FindLast(6, list, 4), -1);
}

TEST(SortedList, AddAndRemoveKeepOrderAndComplainOnce)
{
    TraceCapture trace;
    std::mt19937 rng(72);
    std::set<uint32_t> model;
    std::vector<uint32_t> list(400 + 1);
    int count = 0;
    for (int step = 0; step < 4000; ++step) {
        const uint32_t id = (rng() % 300) << 4;
        if (rng() % 2) {
            const bool present = model.count(id) != 0;
            const int r = EntryAddToStrip(list.data(), count, id, true);
            if (present) {
                ASSERT_EQ(r, -1);
            } else {
                model.insert(id);
                ASSERT_EQ(r, static_cast<int>(std::distance(model.begin(), model.find(id))));
                ++count;
            }
        } else {
            const auto it = model.find(id);
            const int r = RemoveFromStrip(list.data(), count, id, true);
            if (it == model.end()) {
                ASSERT_EQ(r, -1);
            } else {
                ASSERT_EQ(r, static_cast<int>(std::distance(model.begin(), it)));
                model.erase(it);
                --count;
            }
        }
        ASSERT_TRUE(std::equal(model.begin(), model.end(), list.begin(), list.begin() + count));
    }

    uint32_t small[4] = {16, 32, 48, 0};
    trace.text.clear();
    EXPECT_EQ(EntryAddToStrip(small, 3, 32, true), -1);
    EXPECT_NE(trace.text.find("EntryAddToStrip: Try to add ID 00000020 to strip"), std::string::npos);
    EXPECT_EQ(EntryAddToStrip(small, 3, 32, false), 1);
    EXPECT_EQ(RemoveFromStrip(small, 3, 40, false), 2);
    EXPECT_EQ(RemoveFromStrip(small, 3, 40, true), -1);
    EXPECT_NE(trace.text.find("Try to RemoveFromStrip absented ID 00000028"), std::string::npos);
    EXPECT_EQ(small[0], 16u);
    EXPECT_EQ(small[1], 32u);
    EXPECT_EQ(small[2], 48u);
}

using List = std::vector<uint32_t>;

TEST(SortedList, SetOperations)
{
    {
        List u = {48, 16, 64};
        List s = {16, 32, 48};
        const int n = IntersectUnsorted(u.data(), 3, s.data(), 3);
        EXPECT_EQ(List(s.begin(), s.begin() + n), (List{16, 48}));
    }
    {
        // The marking path: the unsorted list is the longer one and keeps its order.
        List u = {80, 48, 16, 64, 96};
        List s = {16, 32, 48};
        const int n = IntersectUnsorted(u.data(), 5, s.data(), 3);
        EXPECT_EQ(List(s.begin(), s.begin() + n), (List{16, 48}));
        EXPECT_EQ(u, (List{80, 48, 16, 64, 96}));
    }
    {
        List a = {16, 48}, b = {32, 48}, out(4);
        EXPECT_EQ(MergeSorted(a.data(), 2, b.data(), 2, out.data()), 3);
        EXPECT_EQ(List(out.begin(), out.begin() + 3), (List{16, 32, 48}));
        EXPECT_EQ(MergeSorted(a.data(), 0, b.data(), 2, out.data()), 2);
        EXPECT_EQ(List(out.begin(), out.begin() + 2), b);
        EXPECT_EQ(MergeSorted(a.data(), 2, b.data(), 0, out.data()), 2);
        EXPECT_EQ(List(out.begin(), out.begin() + 2), a);
    }
    {
        List a = {16, 32, 48, 64}, b = {32, 64, 80};
        EXPECT_EQ(IntersectSorted(a.data(), 4, b.data(), 3), 2);
        EXPECT_EQ(List(a.begin(), a.begin() + 2), (List{32, 64}));
    }
    {
        List r = {64, 16, 99}, s = {16, 32, 48, 64};
        const int n = RemoveListed(r.data(), 3, s.data(), 4);
        EXPECT_EQ(List(s.begin(), s.begin() + n), (List{32, 48}));
    }
    {
        List l = {64, 5, 16, 7}, s = {16, 32, 64};
        const int n = KeepUnlisted(l.data(), 4, s.data(), 3);
        EXPECT_EQ(List(l.begin(), l.begin() + n), (List{5, 7}));
    }
    {
        List a = {16, 32, 48}, b = {32, 48, 96};
        EXPECT_EQ(MarkCommon(a.data(), 3, b.data(), 3), 2);
        EXPECT_EQ(a, (List{16, 33, 49}));
    }
    {
        List l = {1, 2, 3, 4, 5};
        ReverseList(l.data(), 5);
        EXPECT_EQ(l, (List{5, 4, 3, 2, 1}));
    }
}

// Random sets on both sides of the 128 threshold, against a model; one identifier is missing
// from the order list, and the output is also the set itself.
TEST(SortedList, OrderByFollowsTheOrderListOnBothSidesOfTheThreshold)
{
    std::mt19937 rng(1972);
    for (int size : {1, 5, 127, 128, 129, 400}) {
        for (bool inPlace : {false, true}) {
            List order;
            for (uint32_t i = 1; i <= static_cast<uint32_t>(size) * 3; ++i)
                order.push_back(i << 4);
            std::shuffle(order.begin(), order.end(), rng);
            std::set<uint32_t> chosen;
            while (static_cast<int>(chosen.size()) < size)
                chosen.insert(order[rng() % order.size()]);
            List s(chosen.begin(), chosen.end());
            const uint32_t missing = s[s.size() / 2];
            order.erase(std::find(order.begin(), order.end(), missing));

            List expected;
            for (uint32_t id : order) {
                if (chosen.count(id))
                    expected.push_back(id);
            }
            List out(s.size());
            uint32_t* target = inPlace ? s.data() : out.data();
            const int n = OrderBy(order.data(), static_cast<int>(order.size()), s.data(), size, target);
            ASSERT_EQ(n, size - 1) << size;
            EXPECT_EQ(List(target, target + n), expected) << size << " " << inPlace;
        }
    }
}

}  // namespace
