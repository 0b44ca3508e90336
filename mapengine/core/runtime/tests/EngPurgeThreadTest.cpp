#include "EngHooks.h"
#include "EngLocks.h"
#include "EngMemory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

namespace {

// A cache of engine-pool blocks that gives blocks back when purged.
struct Cache {
    static constexpr uint32_t kAlive = 0xC0FFEE;
    uint32_t alive = kAlive;   // read first by every purge: a closed cache is a use after free
    std::mutex mutex;
    std::vector<std::pair<void*, uint32_t>> blocks;
    std::atomic<int> purges{0};

    void Add(void* block, uint32_t size)
    {
        std::lock_guard<std::mutex> lock(mutex);
        blocks.emplace_back(block, size);
    }
    uint32_t Release(uint64_t amount)
    {
        std::lock_guard<std::mutex> lock(mutex);
        uint64_t freed = 0;
        while (!blocks.empty() && freed < amount) {
            EngPoolFree(blocks.back().first);
            freed += blocks.back().second;
            blocks.pop_back();
        }
        return static_cast<uint32_t>(freed);
    }
    static uint32_t Purge(void* context, uint32_t amount)
    {
        auto* cache = static_cast<Cache*>(context);
        EXPECT_EQ(cache->alive, kAlive);
        cache->purges.fetch_add(1);
        return cache->Release(amount);
    }
};

std::atomic<int> g_outOfMemory{0};

int CountError(int code, int)
{
    if (code == kEngErrorNoMemory) {
        g_outOfMemory.fetch_add(1);
    }
    return 0;
}

constexpr size_t kAreaSize = 2 * 1024 * 1024;
alignas(16) unsigned char g_area[kAreaSize];

TEST(EngPoolThreads, AllocationWithPurgingWhileCachesComeAndGo)
{
    ASSERT_EQ(EngLocksInit(), 1);
    EngPoolConfig config{kEngModeOwnArea, g_area, g_area + kAreaSize, nullptr, nullptr, nullptr, nullptr};
    ASSERT_EQ(EngPoolSetup(&config, 384 * 1024), 1);
    EngSetErrorCallback(&CountError);

    std::atomic<int> totalPurges{0};
    auto cacheOwner = [&totalPurges](unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<uint32_t> size(32, 4096);
        // Each round holds more than the limit on its own (250 blocks of 2 KiB on average against
        // 384 KiB), so purges happen however the threads are scheduled.
        for (int round = 0; round < 60; ++round) {
            // Closing a cache deletes it right after unregistering, as the layer data does.
            auto* cache = new Cache;
            ASSERT_EQ(EngRegisterPurge(cache, &Cache::Purge), 1);
            for (int i = 0; i < 250; ++i) {
                uint32_t n = size(random);
                if (void* block = EngPoolAlloc(n, 1)) {
                    cache->Add(block, n);
                }
            }
            EngUnregisterPurge(cache);
            totalPurges += cache->purges.load();
            cache->Release(UINT64_MAX);
            cache->alive = 0;
            delete cache;
        }
    };
    auto plainUser = [](unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<uint32_t> size(1, 16384);
        for (int round = 0; round < 400; ++round) {
            void* blocks[8];
            for (void*& block : blocks) {
                block = EngPoolAlloc(size(random), 0);
            }
            for (int i = 0; i < 8; ++i) {
                if (void* resized = EngPoolRealloc(blocks[i], size(random))) {
                    blocks[i] = resized;
                }
            }
            for (void* block : blocks) {
                EngPoolFree(block);
            }
        }
    };

    std::vector<std::thread> threads;
    for (unsigned t = 0; t < 4; ++t) {
        threads.emplace_back(cacheOwner, 100 + t);
    }
    for (unsigned t = 0; t < 2; ++t) {
        threads.emplace_back(plainUser, 200 + t);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    EXPECT_GT(totalPurges.load(), 0);   // the limit was reached: caches gave memory back
    EXPECT_EQ(EngPurgeTableCount(), 0u);
    EngPurgeTableFree();   // the table itself is engine-pool memory
    EXPECT_EQ(EngPoolGetUsed(), 0u);

    EngSetErrorCallback(nullptr);
    EngMemoryShutdown();
    EngLocksFree();
    EngLocksDestroyAll();
    EngFreeServices();
}

}  // namespace
