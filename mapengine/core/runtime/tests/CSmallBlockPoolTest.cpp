#include "CSmallBlockPool.h"

#include "EngLocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr size_t kArea = 8192;

class SmallBlockPool : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(pool.Init(area, kArea, -1), 1); }

    alignas(16) unsigned char area[kArea];
    CSmallBlockPool pool;
};

TEST_F(SmallBlockPool, BlockSizesAreWholeAlignedBlocksWithHeader)
{
    struct Case {
        size_t request;
        uint32_t block;
    };
    const Case cases[] = {{1, 16}, {8, 16}, {9, 32}, {24, 32}, {25, 48}, {1000, 1008}};
    for (const Case& c : cases) {
        void* block = pool.Alloc(c.request);
        ASSERT_NE(block, nullptr) << c.request;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u) << c.request;
        EXPECT_EQ(pool.GetBlockSize(block), c.block) << c.request;
        EXPECT_EQ(pool.BytesInUse(), c.block) << c.request;
        pool.Free(block);
        EXPECT_EQ(pool.BytesInUse(), 0u);
    }
    EXPECT_EQ(pool.GetBlockSize(nullptr), 0u);
}

TEST_F(SmallBlockPool, RefusesEmptyOversizedAndDisabledRequests)
{
    EXPECT_EQ(pool.Alloc(0), nullptr);
    EXPECT_EQ(pool.Alloc(kArea), nullptr);
    EXPECT_EQ(pool.Alloc(kArea + 1), nullptr);
    EXPECT_NE(pool.Alloc(kArea / 2), nullptr);

    pool.Clear();
    EXPECT_FALSE(pool.IsEnabled());
    EXPECT_EQ(pool.Alloc(16), nullptr);
    EXPECT_EQ(pool.Realloc(nullptr, 16), nullptr);
}

TEST_F(SmallBlockPool, UnalignedAreaStillGivesAlignedBlocksInsideIt)
{
    CSmallBlockPool odd;
    ASSERT_EQ(odd.Init(area + 3, 4000, -1), 1);
    void* block = odd.Alloc(100);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    EXPECT_TRUE(odd.Contains(block));
    EXPECT_FALSE(odd.Contains(area + 4003));
    EXPECT_FALSE(odd.Contains(area));

    CSmallBlockPool tiny;
    ASSERT_EQ(tiny.Init(area, 1000, -1), 1);   // below one area step: serves nothing
    EXPECT_EQ(tiny.Alloc(1), nullptr);
}

TEST_F(SmallBlockPool, FreedBlockIsReusedForTheSameSize)
{
    void* a = pool.Alloc(40);
    void* b = pool.Alloc(40);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    pool.Free(b);
    EXPECT_EQ(pool.Alloc(40), b);
    EXPECT_EQ(pool.GetBlockSize(a), 48u);
}

TEST_F(SmallBlockPool, NeighbouringFreeBlocksMergeForALargerRequest)
{
    std::vector<void*> blocks;
    for (int i = 0; i < 6; ++i) {
        blocks.push_back(pool.Alloc(56));   // 64-byte blocks
    }
    void* fill = pool.Alloc(kArea - 6 * 64 - 64);   // nothing left above them
    ASSERT_NE(fill, nullptr);
    ASSERT_EQ(pool.Alloc(100), nullptr);

    pool.Free(blocks[2]);
    pool.Free(blocks[3]);
    // 128 bytes only exist as the two freed neighbours together.
    void* joined = pool.Alloc(120);
    EXPECT_EQ(joined, blocks[2]);
    EXPECT_EQ(pool.GetBlockSize(joined), 128u);
}

TEST_F(SmallBlockPool, ReallocGrowsInPlaceIntoTheFreeBlockBehind)
{
    auto* a = static_cast<unsigned char*>(pool.Alloc(48));
    void* b = pool.Alloc(48);
    void* c = pool.Alloc(48);
    std::memset(a, 0x5A, 48);
    pool.Free(b);
    auto* grown = static_cast<unsigned char*>(pool.Realloc(a, 100));
    EXPECT_EQ(grown, a);
    EXPECT_EQ(pool.GetBlockSize(grown), 112u);
    EXPECT_EQ(grown[0], 0x5A);
    EXPECT_EQ(grown[47], 0x5A);
    EXPECT_EQ(pool.BytesInUse(), 112u + 64u);

    // Shrinking stays in place and gives the rest back.
    EXPECT_EQ(pool.Realloc(grown, 10), grown);
    EXPECT_EQ(pool.GetBlockSize(grown), 32u);
    EXPECT_EQ(pool.BytesInUse(), 32u + 64u);
    (void)c;
}

TEST_F(SmallBlockPool, ReallocMovesContentsWhenBoxedInAndFailsCleanly)
{
    auto* a = static_cast<unsigned char*>(pool.Alloc(48));
    void* b = pool.Alloc(48);
    for (int i = 0; i < 48; ++i) {
        a[i] = static_cast<unsigned char>(i);
    }
    auto* moved = static_cast<unsigned char*>(pool.Realloc(a, 200));
    ASSERT_NE(moved, nullptr);
    EXPECT_NE(moved, a);
    for (int i = 0; i < 48; ++i) {
        ASSERT_EQ(moved[i], i);
    }
    EXPECT_EQ(pool.BytesInUse(), 64u + pool.GetBlockSize(moved));

    // No room anywhere: the block and its contents stay as they were.
    void* rest = pool.Alloc(kArea - 64 - 64 - pool.GetBlockSize(moved) - 64);
    ASSERT_NE(rest, nullptr);
    const uint32_t used = pool.BytesInUse();
    EXPECT_EQ(pool.Realloc(moved, 2000), nullptr);
    EXPECT_EQ(pool.BytesInUse(), used);
    EXPECT_EQ(pool.GetBlockSize(moved), 208u);
    for (int i = 0; i < 48; ++i) {
        ASSERT_EQ(moved[i], i);
    }
    (void)b;
}

// Five blocks filling a 2048-byte area: A, B, C, D of 208 bytes and E of 1184 above them.
class SmallBlockRealloc : public SmallBlockPool {
protected:
    static constexpr size_t kSmallArea = 2048;
    static constexpr size_t kPayload = 200;

    void SetUp() override { Fill(); }
    void Fill()
    {
        blocks.clear();
        ASSERT_EQ(pool.Init(area, kSmallArea, -1), 1);
        for (size_t request : {kPayload, kPayload, kPayload, kPayload, size_t{1176}}) {
            blocks.push_back(static_cast<unsigned char*>(pool.Alloc(request)));
            ASSERT_NE(blocks.back(), nullptr);
        }
        ASSERT_EQ(pool.Alloc(1), nullptr);
        for (size_t i = 0; i < kPayload; ++i) {
            blocks[1][i] = static_cast<unsigned char>(i * 7 + 1);
        }
    }
    // Whether the first bytes hold B's pattern.
    static bool HoldsPattern(const unsigned char* p)
    {
        for (size_t i = 0; i < kPayload; ++i) {
            if (p[i] != static_cast<unsigned char>(i * 7 + 1)) {
                return false;
            }
        }
        return true;
    }

    std::vector<unsigned char*> blocks;   // A, B, C, D, E
};

TEST_F(SmallBlockRealloc, GrowsIntoTheFirstRoomTheWalkFromTheBlockMeets)
{
    enum { A, B, C, D, E };
    struct Case {
        const char* what;
        std::vector<int> freed;
        size_t request;
        int at;           // block whose place the result starts at, -1 for null
        ptrdiff_t shift;  // bytes from that block's payload
    };
    const Case cases[] = {
        {"free block behind", {C}, 350, B, 0},
        // 208 + 208 bytes: the request's 368 take the tail, 48 stay free at the front.
        {"free block in front", {A}, 350, A, 48},
        {"free blocks in front and behind", {A, C}, 550, A, 64},
        {"no free neighbour", {E}, 350, E, 0},
        // Going on from the block, the walk meets E before it comes round to A.
        {"in front and far behind", {A, E}, 350, E, 0},
        {"no room even joined", {A, C}, 700, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill();
        ASSERT_FALSE(HasFatalFailure());
        uint32_t inUse = pool.BytesInUse();
        for (int i : c.freed) {
            inUse -= pool.GetBlockSize(blocks[i]);
            pool.Free(blocks[i]);
        }
        ASSERT_EQ(pool.BytesInUse(), inUse);
        auto* result = static_cast<unsigned char*>(pool.Realloc(blocks[B], c.request));
        if (c.at < 0) {
            EXPECT_EQ(result, nullptr);
            EXPECT_EQ(pool.GetBlockSize(blocks[B]), 208u);
            EXPECT_EQ(pool.BytesInUse(), inUse);
            EXPECT_TRUE(HoldsPattern(blocks[B]));
            result = blocks[B];
        } else {
            ASSERT_EQ(result, blocks[c.at] + c.shift);
            EXPECT_EQ(pool.GetBlockSize(result), CSmallBlockPool::BlockSizeFor(c.request));
            EXPECT_EQ(pool.BytesInUse(), inUse - 208 + CSmallBlockPool::BlockSizeFor(c.request));
            EXPECT_TRUE(HoldsPattern(result));
        }
        // The chain is whole: with everything given back it is one block again.
        pool.Free(result);
        for (int i : {A, C, D, E}) {
            if (std::find(c.freed.begin(), c.freed.end(), i) == c.freed.end()) {
                pool.Free(blocks[i]);
            }
        }
        EXPECT_EQ(pool.BytesInUse(), 0u);
        EXPECT_NE(pool.Alloc(kSmallArea - 32 - 8), nullptr);
    }
}

TEST_F(SmallBlockRealloc, FailedJoinWithTheBlockInFrontIsUndone)
{
    pool.Free(blocks[0]);
    pool.Free(blocks[2]);
    ASSERT_EQ(pool.Realloc(blocks[1], 700), nullptr);
    // A and C are again blocks of their own on either side of B, which kept its contents.
    EXPECT_EQ(pool.Alloc(kPayload), blocks[2]);
    EXPECT_EQ(pool.Alloc(kPayload), blocks[0]);
    EXPECT_EQ(pool.Alloc(1), nullptr);
    EXPECT_TRUE(HoldsPattern(blocks[1]));
    EXPECT_EQ(pool.BytesInUse(), 4 * 208u + 1184u);
}

TEST_F(SmallBlockRealloc, JoinReachingTheTopKeepsItsFrontFree)
{
    // 1024 bytes: a free 592-byte block, B of 208 and a free 192-byte block up to the top.
    ASSERT_EQ(pool.Init(area, 1024, -1), 1);
    void* front = pool.Alloc(584);
    auto* b = static_cast<unsigned char*>(pool.Alloc(kPayload));
    void* behind = pool.Alloc(184);
    ASSERT_NE(behind, nullptr);
    ASSERT_EQ(pool.Alloc(1), nullptr);
    for (size_t i = 0; i < kPayload; ++i) {
        b[i] = static_cast<unsigned char>(i * 7 + 1);
    }
    pool.Free(front);
    pool.Free(behind);
    // 704 of the joined 992 bytes, from the tail: from the front, the free rest's header would
    // land inside B's contents before they moved.
    auto* moved = static_cast<unsigned char*>(pool.Realloc(b, 690));
    ASSERT_EQ(moved, static_cast<unsigned char*>(front) + 288);
    EXPECT_TRUE(HoldsPattern(moved));
    EXPECT_EQ(pool.Alloc(270), front);   // the 288 bytes left in front
}

TEST_F(SmallBlockPool, FragmentedChurnKeepsBlocksDisjointAndCounted)
{
    // Deterministic churn over many sizes; every block's pattern must survive the others.
    struct Live {
        unsigned char* p;
        size_t n;
        unsigned char tag;
    };
    std::vector<Live> live;
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int step = 0; step < 4000; ++step) {
        if (!live.empty() && next() % 5 == 0) {
            // Resized blocks keep what fits of their contents, wherever they end up.
            Live& l = live[next() % live.size()];
            size_t n = 1 + next() % 300;
            auto* p = static_cast<unsigned char*>(pool.Realloc(l.p, n));
            for (size_t i = 0; i < std::min(n, l.n); ++i) {
                ASSERT_EQ((p != nullptr ? p : l.p)[i], l.tag);
            }
            if (p != nullptr) {
                std::memset(p, l.tag, n);
                l = {p, n, l.tag};
            }
            continue;
        }
        if (!live.empty() && (next() % 3 == 0 || live.size() > 60)) {
            size_t index = next() % live.size();
            for (size_t i = 0; i < live[index].n; ++i) {
                ASSERT_EQ(live[index].p[i], live[index].tag);
            }
            pool.Free(live[index].p);
            live.erase(live.begin() + static_cast<long>(index));
            continue;
        }
        size_t n = 1 + next() % 200;
        auto* p = static_cast<unsigned char*>(pool.Alloc(n));
        if (p == nullptr) {
            continue;
        }
        auto tag = static_cast<unsigned char>(step);
        std::memset(p, tag, n);
        live.push_back({p, n, tag});
    }
    uint32_t expected = 0;
    for (const Live& l : live) {
        expected += pool.GetBlockSize(l.p);
    }
    EXPECT_EQ(pool.BytesInUse(), expected);
    for (const Live& l : live) {
        pool.Free(l.p);
    }
    EXPECT_EQ(pool.BytesInUse(), 0u);
    EXPECT_NE(pool.Alloc(kArea - 64), nullptr);   // everything merges back into one block
}

// A pool whose area is filled with blocks of the given payloads and one last block that takes
// all that is left, so that nothing is free; the area is a heap array of exactly its size.
class FilledPool {
public:
    FilledPool(size_t areaSize, const std::vector<size_t>& payloads)
        : m_area(std::make_unique<unsigned char[]>(areaSize))
    {
        EXPECT_EQ(pool.Init(m_area.get(), areaSize, -1), 1);
        for (size_t payload : payloads) {
            blocks.push_back(static_cast<unsigned char*>(pool.Alloc(payload)));
            EXPECT_NE(blocks.back(), nullptr) << payload;
        }
        // The largest request that still fits takes the rest.
        for (size_t n = areaSize; n > 0; --n) {
            if (void* rest = pool.Alloc(n)) {
                blocks.push_back(static_cast<unsigned char*>(rest));
                break;
            }
        }
        EXPECT_EQ(pool.Alloc(1), nullptr);
    }
    CSmallBlockPool pool;
    std::vector<unsigned char*> blocks;

private:
    std::unique_ptr<unsigned char[]> m_area;
};

TEST(SmallBlockPoolClasses, FreedBlockOfEachSizeIsFoundAgainAndNothingLarger)
{
    // Sizes around the exact classes, the blocks that are held back on free (up to 1024) and
    // the classes that span several sizes (from 1024 on, 32 or more bytes wide).
    for (uint32_t block : {16u, 32u, 496u, 512u, 1008u, 1024u, 1040u, 1056u, 2064u, 4080u, 4096u}) {
        SCOPED_TRACE(block);
        FilledPool filled(16384, {40, block - 8, 40});
        ASSERT_FALSE(::testing::Test::HasFailure());
        unsigned char* middle = filled.blocks[1];
        ASSERT_EQ(filled.pool.GetBlockSize(middle), block);
        const uint32_t inUse = filled.pool.BytesInUse();
        filled.pool.Free(middle);
        EXPECT_EQ(filled.pool.BytesInUse(), inUse - block);
        // One size step more has no room anywhere; the failure leaves the hole as it was.
        EXPECT_EQ(filled.pool.Alloc(block - 8 + 1), nullptr);
        EXPECT_EQ(filled.pool.Alloc(block - 8), middle);
        EXPECT_EQ(filled.pool.BytesInUse(), inUse);
        // A smaller request is served from the same hole too.
        filled.pool.Free(middle);
        auto* smaller = static_cast<unsigned char*>(filled.pool.Alloc(block > 16 ? block - 24 : 1));
        EXPECT_GE(smaller, middle);
        EXPECT_LT(smaller, middle + block);
    }
}

TEST(SmallBlockPoolMerging, ThreeFreedNeighboursServeTheirJointSizeInAnyOrder)
{
    // Payload sizes of the three neighbours: the smallest blocks (no room for an end mark),
    // blocks held back on free, blocks merged at once, and a mix.
    const std::vector<std::vector<size_t>> sizes = {
        {8, 8, 8}, {8, 200, 8}, {200, 8, 1500}, {1500, 8, 1500}, {1500, 2000, 1500}, {1016, 1032, 8},
    };
    const int orders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& payloads : sizes) {
        for (const auto& order : orders) {
            SCOPED_TRACE(::testing::Message() << payloads[0] << "," << payloads[1] << "," << payloads[2]
                                              << " freed " << order[0] << order[1] << order[2]);
            // A guard block in front and behind keeps the run apart from the rest.
            FilledPool filled(16384, {40, payloads[0], payloads[1], payloads[2], 40});
            ASSERT_FALSE(::testing::Test::HasFailure());
            uint32_t joint = 0;
            for (int i = 1; i <= 3; ++i) {
                joint += filled.pool.GetBlockSize(filled.blocks[i]);
            }
            const uint32_t inUse = filled.pool.BytesInUse();
            for (int i : order) {
                filled.pool.Free(filled.blocks[1 + i]);
            }
            EXPECT_EQ(filled.pool.BytesInUse(), inUse - joint);
            auto* whole = static_cast<unsigned char*>(filled.pool.Alloc(joint - 8));
            EXPECT_EQ(whole, filled.blocks[1]);
            EXPECT_EQ(filled.pool.GetBlockSize(whole), joint);
            EXPECT_EQ(filled.pool.Alloc(1), nullptr);
            if (whole != nullptr) {
                std::memset(whole, 0xA5, joint - 8);   // the guard behind must survive
            }
            EXPECT_EQ(filled.pool.GetBlockSize(filled.blocks[4]), 48u);
        }
    }
}

TEST(SmallBlockPoolBounds, LargestBlockEndsInsideTheAreaAndComesBackWhole)
{
    for (size_t areaSize : {1024u, 4096u, 5000u, 65536u}) {
        SCOPED_TRACE(areaSize);
        // The area is a heap array of exactly its size, so a block reaching past its last byte
        // is an overflow the sanitizers see.
        auto exact = std::make_unique<unsigned char[]>(areaSize);
        CSmallBlockPool pool;
        ASSERT_EQ(pool.Init(exact.get(), areaSize, -1), 1);
        size_t largest = 0;
        unsigned char* block = nullptr;
        for (size_t n = areaSize; n > 0 && block == nullptr; --n) {
            block = static_cast<unsigned char*>(pool.Alloc(n));
            largest = n;
        }
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(pool.Contains(block));
        EXPECT_LE(block + pool.GetBlockSize(block) - CSmallBlockPool::kHeaderSize, exact.get() + areaSize);
        // Of the whole 1024-byte steps little is lost: the alignment, the sentinel, a header.
        EXPECT_GE(largest + 48, areaSize / 1024 * 1024);
        std::memset(block, 0x3C, largest);
        EXPECT_EQ(pool.Alloc(1), nullptr);
        pool.Free(block);
        EXPECT_EQ(pool.BytesInUse(), 0u);
        // Freed and cut up, it merges back into the same largest block.
        std::vector<void*> chunks;
        while (void* chunk = pool.Alloc(40)) {
            chunks.push_back(chunk);
        }
        EXPECT_FALSE(chunks.empty());
        for (size_t i = 0; i < chunks.size(); i += 2) {
            pool.Free(chunks[i]);
        }
        for (size_t i = 1; i < chunks.size(); i += 2) {
            pool.Free(chunks[i]);
        }
        EXPECT_EQ(pool.Alloc(largest), block);
        EXPECT_EQ(pool.Alloc(largest + 1), nullptr);
    }
}

TEST(SmallBlockPoolBounds, UnalignedAreaKeepsItsLargestBlockInside)
{
    for (size_t skew : {1u, 3u, 8u, 15u}) {
        SCOPED_TRACE(skew);
        constexpr size_t kSize = 4096;
        auto storage = std::make_unique<unsigned char[]>(kSize + skew);
        unsigned char* area = storage.get() + skew;   // the array ends where the area does
        CSmallBlockPool pool;
        ASSERT_EQ(pool.Init(area, kSize, -1), 1);
        unsigned char* block = nullptr;
        size_t largest = kSize;
        for (; largest > 0 && block == nullptr; --largest) {
            block = static_cast<unsigned char*>(pool.Alloc(largest));
        }
        ASSERT_NE(block, nullptr);
        ++largest;
        EXPECT_GE(block, area);
        EXPECT_LE(block + largest, area + kSize);
        std::memset(block, 0x3C, largest);
    }
}

TEST(SmallBlockPoolSafety, StaleAndForeignPointersChangeNothing)
{
    alignas(16) static unsigned char area[8192];
    CSmallBlockPool pool;
    ASSERT_EQ(pool.Init(area, sizeof area, -1), 1);
    auto* small = static_cast<unsigned char*>(pool.Alloc(100));    // held back when freed
    auto* large = static_cast<unsigned char*>(pool.Alloc(3000));   // merged when freed
    auto* kept = static_cast<unsigned char*>(pool.Alloc(100));
    ASSERT_NE(kept, nullptr);
    std::memset(kept, 0x77, 100);
    pool.Free(small);
    pool.Free(large);
    const uint32_t inUse = pool.BytesInUse();
    // Second frees, a pointer into a payload, one off the alignment, one past the area, and the
    // aligned addresses at the top of the area, where the chain's closing block lies.
    std::vector<unsigned char*> bogus = {small, large, kept + 16, kept + 1, area + sizeof area};
    for (size_t below = 8; below <= 64; below += 8) {
        bogus.push_back(area + sizeof area - below);
    }
    for (unsigned char* pointer : bogus) {
        pool.Free(pointer);
        EXPECT_EQ(pool.Realloc(pointer, 50), nullptr);
        EXPECT_EQ(pool.BytesInUse(), inUse) << static_cast<const void*>(pointer);
    }
    // The free run up to the top (about 4.9 KiB, above the three blocks) is still whole.
    void* top = pool.Alloc(4000);
    EXPECT_NE(top, nullptr);
    pool.Free(top);
    // Every block is handed out once: two requests for the freed sizes do not meet.
    auto* a = static_cast<unsigned char*>(pool.Alloc(100));
    auto* b = static_cast<unsigned char*>(pool.Alloc(100));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a + 100 <= b || b + 100 <= a);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(kept[i], 0x77);
    }
}

// Four threads churn one pool of 256 KiB with blocks of up to 1500 bytes, resizing some; each
// checks that its blocks keep its tag. Returns the number of damaged bytes seen.
int ChurnFromFourThreads(CSmallBlockPool& pool)
{
    std::atomic<int> damaged{0};
    auto churn = [&pool, &damaged](unsigned seed) {
        struct Live {
            unsigned char* p;
            size_t n;
        };
        std::vector<Live> live;
        const auto tag = static_cast<unsigned char>(seed);
        for (int step = 0; step < 20000; ++step) {
            seed = seed * 1103515245u + 12345u;
            if (!live.empty() && (seed >> 16) % 2 == 0) {
                Live l = live[(seed >> 8) % live.size()];
                for (size_t i = 0; i < l.n; ++i) {
                    damaged += l.p[i] != tag;
                }
                if ((seed >> 4) % 4 == 0) {
                    size_t n = 1 + (seed >> 12) % 1500;
                    if (auto* p = static_cast<unsigned char*>(pool.Realloc(l.p, n))) {
                        std::memset(p, tag, n);
                        std::replace_if(live.begin(), live.end(), [&l](const Live& x) { return x.p == l.p; }, Live{p, n});
                    }
                    continue;
                }
                pool.Free(l.p);
                live.erase(std::find_if(live.begin(), live.end(), [&l](const Live& x) { return x.p == l.p; }));
                continue;
            }
            size_t n = 1 + (seed >> 12) % 1500;
            if (auto* p = static_cast<unsigned char*>(pool.Alloc(n))) {
                std::memset(p, tag, n);
                live.push_back({p, n});
            }
        }
        for (const Live& l : live) {
            pool.Free(l.p);
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t <= 4; ++t) {
        threads.emplace_back(churn, t * 7919u);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return damaged.load();
}

TEST(SmallBlockPoolThreads, ChurnFromSeveralThreadsUnderTheEngineLock)
{
    // With a second thread the pool takes its lock: blocks of different threads never overlap
    // and the count comes out even, whether or not the engine's numbered locks exist yet.
    for (bool engineLocks : {true, false}) {
        SCOPED_TRACE(engineLocks ? "engine locks set up" : "before the engine locks");
        if (engineLocks) {
            ASSERT_EQ(EngLocksInit(), 1);
        }
        constexpr size_t kSize = 256 * 1024;
        auto area = std::make_unique<unsigned char[]>(kSize);
        CSmallBlockPool pool;
        ASSERT_EQ(pool.Init(area.get(), kSize, kEngLockAllocatorA), 1);
        EXPECT_EQ(ChurnFromFourThreads(pool), 0);
        EXPECT_EQ(pool.BytesInUse(), 0u);
        EXPECT_NE(pool.Alloc(kSize - 64), nullptr);   // all of it merges back
        pool.Clear();
        if (engineLocks) {
            EngLocksFree();
            EngLocksDestroyAll();
        }
    }
}

TEST(SmallBlockPoolThreads, LockKeepsOthersOutAndWakesEverySleeper)
{
    // Some holders stay past the waiters' spinning phase, so the others go to sleep and must
    // each be woken by a later leave (a lost wake-up hangs the test). The
    // counter and the inside mark are plain data, so a second thread inside also shows up as a
    // race under the thread checker.
    CSmallBlockPoolLock lock;
    constexpr int kThreads = 8;
    constexpr int kEntries = 5000;
    uint64_t counter = 0;
    bool inside = false;
    std::atomic<int> overlaps{0};
    auto work = [&](int id) {
        for (int i = 0; i < kEntries; ++i) {
            lock.Enter();
            overlaps += inside ? 1 : 0;
            inside = true;
            const uint64_t seen = counter;
            if ((i + id) % 50 == 0) {
                // A long stay, well past the spinning phase: work the compiler cannot drop.
                volatile uint64_t sink = 0;
                for (int k = 0; k < 100000; ++k) {
                    sink = sink + static_cast<uint64_t>(k);
                }
            }
            counter = seen + 1;
            inside = false;
            lock.Leave();
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back(work, t);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(counter, uint64_t{kThreads} * kEntries);
}

}  // namespace
