#include "EngAllocators.h"
#include "EngHooks.h"
#include "EngMemory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A back end that fails a scripted number of times and knows each block's size.
struct ScriptedBackEnd {
    static inline int failures = 0;
    static inline std::vector<uint32_t> requests;

    static void* Alloc(uint32_t size)
    {
        requests.push_back(size);
        if (failures > 0) {
            --failures;
            return nullptr;
        }
        auto* raw = static_cast<uint32_t*>(std::malloc(size + 16));
        raw[0] = size;
        return reinterpret_cast<unsigned char*>(raw) + 16;
    }
    static void* Realloc(void* block, uint32_t size)
    {
        requests.push_back(size);
        if (failures > 0) {
            --failures;
            return nullptr;
        }
        void* raw = std::realloc(block ? static_cast<unsigned char*>(block) - 16 : nullptr, size + 16);
        static_cast<uint32_t*>(raw)[0] = size;
        return static_cast<unsigned char*>(raw) + 16;
    }
    static void Free(void* block) { std::free(static_cast<unsigned char*>(block) - 16); }
    static uint32_t Size(void* block) { return block ? *reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(block) - 16) : 0; }
};

struct PurgeCall {
    char cache;
    uint32_t amount;
    bool operator==(const PurgeCall&) const = default;
};

std::vector<PurgeCall> g_calls;
std::vector<int> g_errors;

// A registered cache that answers every purge with a fixed number of bytes.
struct FakeCache {
    char name;
    uint32_t gives;
};

uint32_t PurgeFake(void* context, uint32_t amount)
{
    auto* cache = static_cast<FakeCache*>(context);
    g_calls.push_back({cache->name, amount});
    return cache->gives;
}

int RecordError(int code, int)
{
    g_errors.push_back(code);
    return 0;
}

class EngPool : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptedBackEnd::failures = 0;
        ScriptedBackEnd::requests.clear();
        g_calls.clear();
        g_errors.clear();
        EngPoolSetCallbacks(&ScriptedBackEnd::Alloc, &ScriptedBackEnd::Realloc, &ScriptedBackEnd::Free,
                            &ScriptedBackEnd::Size);
        EngPoolSetLimit(kEngPoolNoLimit);
        EngSetErrorCallback(&RecordError);
    }
    void TearDown() override
    {
        for (FakeCache& cache : caches) {
            EngUnregisterPurge(&cache);
        }
        EngPurgeTableFree();
        EngSetErrorCallback(nullptr);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        EngPoolSetLimit(kEngPoolNoLimit);
    }
    // Registers caches A, B, C (C newest) giving the bytes listed.
    void RegisterCaches(uint32_t a, uint32_t b, uint32_t c)
    {
        caches = {{'A', a}, {'B', b}, {'C', c}};
        for (FakeCache& cache : caches) {
            ASSERT_EQ(EngRegisterPurge(&cache, &PurgeFake), 1);
        }
    }

    std::vector<FakeCache> caches;
};

TEST_F(EngPool, FailedAllocationPurgesHarderEachRetryNewestCacheFirst)
{
    struct Case {
        const char* what;
        uint32_t limit;
        int failures;
        uint32_t cGives;
        std::vector<PurgeCall> calls;
        bool served;
    };
    const uint32_t all = 0xFFFFFFFF;
    const std::vector<Case> cases = {
        {"one failure, nothing freed", 1000, 1, 0, {{'C', 300}, {'B', 300}, {'A', 300}}, true},
        {"the newest cache frees enough", 1000, 1, 300, {{'C', 300}}, true},
        {"two failures purge half the limit", 1000, 2, 0,
         {{'C', 300}, {'B', 300}, {'A', 300}, {'C', 500}, {'B', 500}, {'A', 500}}, true},
        {"without a limit half of nothing asks no cache", kEngPoolNoLimit, 2, 0,
         {{'C', 300}, {'B', 300}, {'A', 300}}, true},
        {"nothing helps", 1000, 4, 0,
         {{'C', 300}, {'B', 300}, {'A', 300}, {'C', 500}, {'B', 500}, {'A', 500}, {'C', all}, {'B', all},
          {'A', all}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        RegisterCaches(0, 0, c.cGives);
        EngPoolSetLimit(c.limit);
        ScriptedBackEnd::failures = c.failures;
        void* block = EngPoolAlloc(100, 0);
        EXPECT_EQ(g_calls, c.calls);
        EXPECT_EQ(block != nullptr, c.served);
        EXPECT_EQ(g_errors, c.served ? std::vector<int>{} : std::vector<int>{kEngErrorNoMemory});
        EngPoolFree(block);
        TearDown();
    }
}

TEST_F(EngPool, AllocationPastTheLimitPurgesTwiceTheShortfallFirst)
{
    RegisterCaches(0, 0, 0);
    EngPoolSetLimit(1000);
    void* first = EngPoolAlloc(950, 0);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(EngPoolGetUsed(), 950u);

    void* second = EngPoolAlloc(100, 1);   // 2 * 100 + 950 - 1000
    EXPECT_EQ(g_calls, (std::vector<PurgeCall>{{'C', 150}, {'B', 150}, {'A', 150}}));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(second)[99], 0);
    EXPECT_EQ(EngPoolGetUsed(), 1050u);

    EngPoolFree(first);
    EngPoolFree(second);
    EXPECT_EQ(EngPoolGetUsed(), 0u);
}

TEST_F(EngPool, WithoutLimitNothingIsCountedAndEmptyRequestsGetSixteenBytes)
{
    RegisterCaches(0, 0, 0);
    ScriptedBackEnd::requests.clear();   // the purge table's own memory
    void* block = EngPoolAlloc(0, 1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(ScriptedBackEnd::requests, std::vector<uint32_t>{16});
    EXPECT_EQ(EngPoolGetUsed(), 0u);
    EXPECT_TRUE(g_calls.empty());
    EngPoolFree(block);
    EngPoolFree(nullptr);
}

TEST_F(EngPool, FailedResizePurgesByGrowthAndAShrinkAsksForEverything)
{
    struct Case {
        const char* what;
        uint32_t to;
        uint32_t firstAmount;
    };
    const Case cases[] = {
        {"growth 200: three times the growth", 300, 600},
        {"growth 10: the new size is larger", 110, 110},
        {"shrink", 50, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        RegisterCaches(0, 0, 0);
        EngPoolSetLimit(100000);
        auto* block = static_cast<unsigned char*>(EngPoolAlloc(100, 0));
        std::memset(block, 7, 100);
        ScriptedBackEnd::failures = 1;
        auto* resized = static_cast<unsigned char*>(EngPoolRealloc(block, c.to));
        ASSERT_NE(resized, nullptr);
        ASSERT_FALSE(g_calls.empty());
        EXPECT_EQ(g_calls.front().amount, c.firstAmount);
        EXPECT_EQ(resized[c.to < 100 ? c.to - 1 : 99], 7);
        EXPECT_EQ(EngPoolGetUsed(), c.to);
        EngPoolFree(resized);
        EXPECT_EQ(EngPoolGetUsed(), 0u);
        TearDown();
    }
}

TEST_F(EngPool, PurgeTableKeepsRegistrationsAcrossGrowthAndDropsUnregistered)
{
    std::vector<FakeCache> many;
    for (int i = 0; i < 20; ++i) {
        many.push_back({static_cast<char>('a' + i), 0});
    }
    for (FakeCache& cache : many) {
        ASSERT_EQ(EngRegisterPurge(&cache, &PurgeFake), 1);
    }
    EXPECT_EQ(EngPurgeTableCount(), 20u);
    EXPECT_EQ(EngRegisterPurge(nullptr, &PurgeFake), 0);

    // Registered twice: unregistering removes both.
    ASSERT_EQ(EngRegisterPurge(&many[5], &PurgeFake), 1);
    EngUnregisterPurge(&many[5]);
    EngUnregisterPurge(&many[0]);
    EXPECT_EQ(EngPurgeTableCount(), 18u);

    EngPurgeCaches(1);
    std::string order;
    for (const PurgeCall& call : g_calls) {
        order += call.cache;
    }
    EXPECT_EQ(order, "tsrqponmlkjihgedcb");   // newest first; a and f are gone
    for (FakeCache& cache : many) {
        EngUnregisterPurge(&cache);
    }
    EXPECT_EQ(EngPurgeTableCount(), 0u);
}

TEST(EngAlloc, GeneralPoolServesWhileAnEngineExists)
{
    void* heapBlock = EngAlloc(64);   // no engine: the runtime heap
    ASSERT_NE(heapBlock, nullptr);

    EngSetEngineActive(true);
    void* pooled = EngAlloc(64);
    void* large = EngAlloc(400000);   // more than the pool's area
    ASSERT_NE(pooled, nullptr);
    ASSERT_NE(large, nullptr);
    std::memset(pooled, 1, 64);
    std::memset(large, 1, 400000);
    EngFree(pooled);
    EXPECT_EQ(EngAlloc(64), pooled);   // the pool reuses its block

    EngSetEngineActive(false);
    EngMemoryShutdown();
    EngFree(pooled);   // the engine is gone: dropped
    EngFree(large);
    EngFree(heapBlock);
    EngFree(nullptr);
}

// The memory section with the engine pool, the hooked pool and the database pool in own areas.
struct OwnAreas {
    alignas(16) unsigned char pool[64 * 1024];
    alignas(16) unsigned char hooked[8 * 1024];
    alignas(16) unsigned char database[8 * 1024];
    alignas(16) unsigned char fixedA[4 * 1024];

    EngMemorySection Section(uint32_t poolMode)
    {
        EngMemorySection s{};
        s.poolLimit = 32 * 1024;
        s.pool = {poolMode, pool, pool + sizeof pool, nullptr, nullptr, nullptr, nullptr};
        s.allocatorA = {kEngAllocatorFixedArea, fixedA, sizeof fixedA, nullptr, nullptr, nullptr, nullptr};
        s.hooks = {kEngModeOwnArea, hooked, hooked + sizeof hooked, nullptr, nullptr, nullptr};
        s.allocatorB = {kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
        s.database = {kEngModeOwnArea, database, database + sizeof database, nullptr, 0, nullptr};
        return s;
    }
    bool InDatabase(const void* p) const { return p >= database && p < database + sizeof database; }
};

TEST(EngSetupMemory, OwnAreasServeEachRouteWithFallbacks)
{
    static OwnAreas areas;
    ASSERT_TRUE(EngSetupMemory(areas.Section(kEngModeOwnArea)));
    EXPECT_EQ(EngPoolGetLimit(), sizeof areas.pool);

    void* counted = EngPoolAlloc(1000, 0);
    EXPECT_GE(EngPoolGetUsed(), 1000u);
    auto* hooked = static_cast<unsigned char*>(EngPoolAllocZero(100, 1));
    ASSERT_NE(hooked, nullptr);
    EXPECT_EQ(hooked[99], 0);
    // Too big for the hooked pool: the engine pool takes it, and gives it back.
    void* hookedLarge = EngPoolAllocZero(10000, 0);
    ASSERT_NE(hookedLarge, nullptr);
    hooked = static_cast<unsigned char*>(EngPoolReallocHooked(hooked, 20000));
    ASSERT_NE(hooked, nullptr);
    EXPECT_EQ(hooked[99], 0);

    void* db = EngDbCalloc(10, 10);
    EXPECT_TRUE(areas.InDatabase(db));
    EXPECT_EQ(EngDbCalloc(SIZE_MAX / 2, 4), nullptr);

    uint32_t used = 0;
    uint32_t capacity = 0;
    IEngAllocator* a = EngAllocatorSet(2);
    ASSERT_NE(a, nullptr);
    void* inA = a->Alloc(100);
    void* overA = a->Alloc(5000);   // larger than area A: the engine pool
    ASSERT_NE(overA, nullptr);
    EXPECT_EQ(EngGetMemoryStats(1, &used, &capacity), 1);
    EXPECT_EQ(used, 112u);
    EXPECT_EQ(capacity, sizeof areas.fixedA);
    EXPECT_EQ(EngGetMemoryStats(0, &used, &capacity), 1);
    EXPECT_EQ(capacity, sizeof areas.pool);
    EXPECT_EQ(EngGetMemoryStats(3, &used, &capacity), 0);
    inA = a->Realloc(inA, 3000);   // grows within area A
    ASSERT_NE(inA, nullptr);

    a->Free(inA);
    a->Free(overA);
    EngDbFree(db, 0);
    EngPoolFreeHooked(hooked);
    EngPoolFreeHooked(hookedLarge);
    EngPoolFree(counted);
    EXPECT_EQ(EngPoolGetUsed(), 0u);
    EngMemoryShutdown();
    EXPECT_EQ(EngAllocatorSet(0), nullptr);
    EXPECT_EQ(EngGetMemoryStats(0, &used, &capacity), 0);
}

TEST(EngSetupMemory, PoolModeNoneFailsButInstallsTheDatabaseAllocator)
{
    static OwnAreas areas;
    EXPECT_FALSE(EngSetupMemory(areas.Section(kEngModeNone)));
    EXPECT_EQ(EngAllocatorSet(0), nullptr);
    void* db = EngDbMalloc(64);
    EXPECT_TRUE(areas.InDatabase(db));
    EngDbFree(db, 0);
    EngMemoryShutdown();
}

}  // namespace
