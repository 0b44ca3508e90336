// The handle's letter-range cache: five tables kept by recent use, each filled once, and a
// failed fill that answers nothing and matches no later key.
#include "CLetterRangeCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Fills bucket 0 with (key, number of the fill) and counts the fills; keys of table 9 and of
// no table (0xFFFF) fail.
struct Filler {
    std::vector<uint32_t>* fills;
    bool operator()(uint32_t key, CDbLetterRange out[kDbLetterPositions]) const
    {
        fills->push_back(key);
        out[0] = CDbLetterRange{key, static_cast<uint32_t>(fills->size())};
        return (key & 0xFFFFu) != 9 && (key & 0xFFFFu) != 0xFFFFu;
    }
};

TEST(LetterRangeCacheTest, FiveTablesAreKeptByRecentUse)
{
    std::vector<uint32_t> fills;
    CLetterRangeCache cache(Filler{&fills});
    for (uint32_t key = 1; key <= 5; ++key) {
        const CDbLetterRange* table = cache.Get(key);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table[0].first, key);
    }
    // All five are held: no fill, and key 1 becomes the most recent.
    EXPECT_EQ(cache.Get(1)[0].last, 1u);
    EXPECT_EQ(fills.size(), 5u);

    // The sixth key takes the least recent entry: key 2's.
    EXPECT_EQ(cache.Get(6)[0].first, 6u);
    EXPECT_EQ(fills, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    for (uint32_t key : {1u, 3u, 4u, 5u, 6u}) {
        cache.Get(key);
    }
    EXPECT_EQ(fills.size(), 6u);
    cache.Get(2);
    EXPECT_EQ(fills.back(), 2u);
    EXPECT_EQ(fills.size(), 7u);

    // The whole key counts, not only its table.
    EXPECT_EQ(cache.Get(0x10001u)[0].first, 0x10001u);
    EXPECT_EQ(fills.size(), 8u);

    cache.Clear();
    cache.Get(2);
    EXPECT_EQ(fills.size(), 9u);
}

TEST(LetterRangeCacheTest, AFailedFillAnswersNothingAndMatchesNoKey)
{
    std::vector<uint32_t> fills;
    CLetterRangeCache cache(Filler{&fills});
    EXPECT_EQ(cache.Get(9), nullptr);
    EXPECT_EQ(cache.Get(9), nullptr);
    EXPECT_EQ(fills.size(), 2u);
    // A failed entry's key is -1, which must not hand out its table.
    EXPECT_EQ(cache.Get(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(cache.GetLetterIndex(CLetterRangeCache::KeyOf(3))[0].first, 3u);

    CLetterRangeCache empty;
    EXPECT_EQ(empty.Get(1), nullptr);
}

}  // namespace
