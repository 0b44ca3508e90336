// The engine's binary search against the standard library's on random sorted tables, and the
// comparison counts of the smallest tables.
#include "EngBinarySearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <random>
#include <vector>

namespace {

int g_compares = 0;

int CompareInt(const void* key, const void* element)
{
    ++g_compares;
    const int32_t a = *static_cast<const int32_t*>(key);
    const int32_t b = *static_cast<const int32_t*>(element);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Elements of three bytes, compared by their first byte: the element size is honoured.
struct Triple {
    uint8_t key;
    uint8_t payload[2];
};

int CompareTriple(const void* key, const void* element)
{
    const uint8_t a = *static_cast<const uint8_t*>(key);
    const uint8_t b = static_cast<const Triple*>(element)->key;
    return a - b;
}

TEST(EngBinarySearch, FindsWhatEqualRangeFindsOnRandomSortedTables)
{
    std::mt19937 random(20240515);
    for (int round = 0; round < 400; ++round) {
        // Sizes 0 to 40 with few distinct values, so duplicates are common.
        const size_t size = random() % 41;
        std::vector<int32_t> table(size);
        for (int32_t& v : table) {
            v = static_cast<int32_t>(random() % 25) - 12;
        }
        std::sort(table.begin(), table.end());
        for (int32_t key = -14; key <= 14; ++key) {
            SCOPED_TRACE(::testing::Message() << "round " << round << " size " << size << " key " << key);
            g_compares = 0;
            const auto* found =
                static_cast<const int32_t*>(EngBinarySearch(&key, table.data(), table.size(), sizeof(int32_t), &CompareInt));
            const auto [first, last] = std::equal_range(table.begin(), table.end(), key);
            if (first == last) {
                EXPECT_EQ(found, nullptr);
            } else {
                ASSERT_NE(found, nullptr);
                EXPECT_GE(found, table.data() + (first - table.begin()));
                EXPECT_LT(found, table.data() + (last - table.begin()));
            }
            // Each probe halves what is left: at most one comparison per bit of the size.
            EXPECT_LE(g_compares, static_cast<int>(std::bit_width(size)));
        }
    }
}

TEST(EngBinarySearch, OneElementIsComparedOnceAndNoElementNever)
{
    const int32_t one[] = {7};
    for (const int32_t key : {6, 7, 8}) {
        g_compares = 0;
        const void* found = EngBinarySearch(&key, one, 1, sizeof(int32_t), &CompareInt);
        EXPECT_EQ(found, key == 7 ? static_cast<const void*>(one) : nullptr);
        EXPECT_EQ(g_compares, 1);
    }
    const int32_t key = 7;
    g_compares = 0;
    EXPECT_EQ(EngBinarySearch(&key, one, 0, sizeof(int32_t), &CompareInt), nullptr);
    EXPECT_EQ(EngBinarySearch(&key, nullptr, 5, sizeof(int32_t), &CompareInt), nullptr);
    EXPECT_EQ(g_compares, 0);

    const Triple triples[] = {{1, {0, 0}}, {4, {1, 1}}, {9, {2, 2}}, {200, {3, 3}}};
    for (const Triple& t : triples) {
        const auto* found = static_cast<const Triple*>(EngBinarySearch(&t.key, triples, 4, sizeof(Triple), &CompareTriple));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found, &t);
    }
    const uint8_t absent = 5;
    EXPECT_EQ(EngBinarySearch(&absent, triples, 4, sizeof(Triple), &CompareTriple), nullptr);
}

TEST(EngBinarySearch, DoublesCompareExactly)
{
    EXPECT_EQ(EngDoubleEqual(18500.0, 0.9 * 20000 + 0.1 * 5000), 1);
    EXPECT_EQ(EngDoubleEqual(0.1 + 0.2, 0.3), 0);
    EXPECT_EQ(EngDoubleEqual(0.0, -0.0), 1);
}

}  // namespace
