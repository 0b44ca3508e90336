// The tile-record cache: least-recently-used eviction that spares pinned records.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "CTileRecordCache.h"

namespace {

using Entry = CTileRecordCache::Entry;

// The raster reader's miss path: insert, fill the record, account it.
Entry* Fill(CTileRecordCache& cache, int32_t image, int32_t offset, uint32_t items)
{
    Entry* entry = cache.Insert(image, offset);
    if (entry != nullptr && items > 0) {
        EXPECT_EQ(entry->Record().Allocate(items), 1);
        cache.UpdateSize(entry);
    }
    return entry;
}

TEST(CTileRecordCacheTest, OldestReleasedRecordGoesFirst)
{
    CTileRecordCache cache;
    cache.SetLimits(CTileRecordCache::kDefaultByteLimit, 2);
    cache.Release(Fill(cache, 1, 0, 3));
    cache.Release(Fill(cache, 1, 64, 3));
    Entry* third = Fill(cache, 1, 128, 3);
    EXPECT_EQ(cache.EntryCount(), 2u);
    EXPECT_EQ(cache.Lookup(1, 0), nullptr);
    EXPECT_EQ(cache.Head(), third);
    cache.Release(third);

    // Touching the older of the two makes it the head; the other one is evicted next.
    Entry* second = cache.Lookup(1, 64);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(cache.Head(), second);
    EXPECT_EQ(second->UseCount(), 1u);
    cache.Release(second);
    cache.Release(Fill(cache, 2, 0, 0));
    EXPECT_EQ(cache.Lookup(1, 128), nullptr);
    EXPECT_NE(cache.Lookup(1, 64), nullptr);
}

TEST(CTileRecordCacheTest, PinnedRecordsSurviveAboveTheLimits)
{
    CTileRecordCache cache;
    cache.SetLimits(CTileRecordCache::kDefaultByteLimit, 1);
    std::vector<Entry*> held;
    for (int32_t i = 0; i < 4; ++i) {
        held.push_back(Fill(cache, 0, i, 10));
        ASSERT_NE(held.back(), nullptr);
    }
    EXPECT_EQ(cache.EntryCount(), 4u);   // every entry is held
    EXPECT_EQ(cache.AccountedBytes(), 4u * 232u);
    cache.Release(held[2]);
    EXPECT_EQ(cache.EntryCount(), 3u);
    EXPECT_EQ(cache.Lookup(0, 2), nullptr);
    cache.Release(held[0]);
    EXPECT_EQ(cache.EntryCount(), 2u);

    cache.SetLimits(CTileRecordCache::kDefaultByteLimit, CTileRecordCache::kNoEntryLimit);
    cache.Release(held[1]);
    cache.Release(held[1]);   // not below 0
    EXPECT_EQ(held[1]->UseCount(), 0u);
    cache.SetLimits(CTileRecordCache::kDefaultByteLimit, 1);
    EXPECT_EQ(cache.EntryCount(), 1u);
    EXPECT_EQ(cache.Head(), held[3]);
    // The destructor frees the record still held.
}

TEST(CTileRecordCacheTest, ByteAccountingOfFilledRecords)
{
    CTileRecordCache cache;
    Entry* entry = Fill(cache, 5, 5, 100);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Size(), 2032u);
    EXPECT_EQ(cache.AccountedBytes(), 2032u);
    cache.Release(entry);
    for (int32_t i = 0; i < 300; ++i) {
        cache.Release(Fill(cache, 6, i, 100));
    }
    EXPECT_EQ(cache.EntryCount(), 258u);   // 524288 / 2032
    EXPECT_EQ(cache.AccountedBytes(), 258u * 2032u);
    EXPECT_EQ(cache.Lookup(6, 41), nullptr);
    EXPECT_NE(cache.Lookup(6, 42), nullptr);

    // A count from a damaged file must not wrap the accounting.
    Entry* huge = cache.Insert(7, 0);
    ASSERT_NE(huge, nullptr);
    huge->Record().count = 0xFFFFFFFFu;
    cache.UpdateSize(huge);
    EXPECT_EQ(huge->Size(), 0xFFFFFFFFu);
    EXPECT_EQ(cache.AccountedBytes(), 0xFFFFFFFFu);
    huge->Record().count = 0;
    cache.Release(huge);
    EXPECT_EQ(cache.Lookup(7, 0), nullptr);
    EXPECT_LE(cache.AccountedBytes(), CTileRecordCache::kDefaultByteLimit);
}

TEST(CTileRecordCacheTest, InsertingAPresentKeyGivesItsEntry)
{
    CTileRecordCache cache;
    Entry* first = Fill(cache, 3, 3, 2);
    Entry* again = cache.Insert(3, 3);
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->UseCount(), 2u);
    EXPECT_EQ(first->Record().count, 2u);
    EXPECT_EQ(cache.EntryCount(), 1u);
}

// Keys at the ends of the int range, inserted and removed in random order, against a model.
TEST(CTileRecordCacheTest, TreeStaysConsistentUnderInsertAndRemove)
{
    CTileRecordCache cache;
    cache.SetLimits(0xFFFFFFFFu, 0xFFFFFFFFu);
    std::mt19937 random(11);
    const int32_t values[] = {INT_MIN, INT_MIN + 1, -1, 0, 1, INT_MAX - 1, INT_MAX};
    std::map<std::pair<int32_t, int32_t>, Entry*> model;
    for (int round = 0; round < 4000; ++round) {
        const int32_t image = random() % 3 == 0 ? values[random() % 7] : static_cast<int32_t>(random() % 40);
        const int32_t offset = random() % 2 == 0 ? values[random() % 7] : static_cast<int32_t>(random());
        const auto key = std::make_pair(image, offset);
        Entry* found = cache.Lookup(image, offset);
        ASSERT_EQ(found, model.count(key) != 0 ? model[key] : nullptr);
        if (found != nullptr) {
            cache.Release(found);
            if (random() % 2 == 0) {
                cache.Remove(found);
                model.erase(key);
            }
        } else {
            Entry* entry = cache.Insert(image, offset);
            ASSERT_NE(entry, nullptr);
            cache.Release(entry);
            model[key] = entry;
        }
    }
    ASSERT_EQ(cache.EntryCount(), model.size());
    for (const auto& [key, entry] : model) {
        ASSERT_EQ(cache.Lookup(key.first, key.second), entry);
        EXPECT_EQ(entry->GetKey().image, key.first);
        EXPECT_EQ(entry->GetKey().offset, key.second);
        cache.Release(entry);
    }
    cache.SetLimits(0, 0);
    EXPECT_EQ(cache.EntryCount(), 0u);
    EXPECT_EQ(cache.Head(), nullptr);
    EXPECT_EQ(cache.Lookup(values[0], values[0]), nullptr);
}

}  // namespace
