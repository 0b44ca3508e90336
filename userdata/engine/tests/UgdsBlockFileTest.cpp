// UGDS.BIN as the block file creates, validates and rebuilds it; the cache, the chains and the
// write-back thread.
#include "UgdsBlockFileChecker.h"
#include "UgdsTestStore.h"
#include "testing/cvnHostPeerProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace UgdsTesting;
using namespace UgdsFormat;
using Kind = cvnHost::FileOperation::Kind;

namespace {

std::string Shell(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

class BlockFileTest : public StoreTest {
protected:
    void Reopen()
    {
        api_.DeInit();
        ASSERT_TRUE(Open());
    }
    int32_t NewChain(uint32_t bytes)
    {
        return Blocks().FragmentedDataWrite(0, bytes, kBatEnd);
    }
};

TEST_F(BlockFileTest, NewFileHas257BlocksReservedThenFree)
{
    params_.batEntries = 0x40000;  // as the application passes it
    ASSERT_TRUE(Open());
    EXPECT_TRUE(Engine().Flags() & UGDS::kFlagCreated);
    api_.DeInit();
    EXPECT_EQ(std::filesystem::file_size(Host(kBinHost)), (257u + 3) * 4096)
        << "257 blocks, the two cells and the cell table";
    const std::string dump = Shell("od -A d -t x4 -j 4096 -N 1040 '" + Host(kBinHost) + "'");
    // Entries 0..256 "SRV|"; 257 and 258 are the cells ("CEL|"), 259 the cell table (0).
    EXPECT_NE(dump.find("0004096 7c565253 7c565253 7c565253 7c565253"), std::string::npos) << dump;
    EXPECT_NE(dump.find("0005120 7c565253 7c4c4543 7c4c4543 00000000"), std::string::npos) << dump;
    const std::string tail = Shell("od -A d -t x4 -j 5136 -N 16 '" + Host(kBinHost) + "'");
    EXPECT_NE(tail.find("5f5f5f5f 5f5f5f5f 5f5f5f5f 5f5f5f5f"), std::string::npos) << tail;
    EXPECT_EQ(CheckBlockFile(Host(kBinHost), {}).verdict, Verdict::Sound);
}

TEST_F(BlockFileTest, ACleanFileIsOpenedAsItIs)
{
    ASSERT_TRUE(Open());
    Reopen();
    EXPECT_FALSE(Engine().Flags() & UGDS::kFlagCreated);
    EXPECT_EQ(api_.GetLastError(), UGDS_OK);
}

// Each damage makes the store throw the file away and build a new one (flag bit 1).
TEST_F(BlockFileTest, DamagedOrForeignFilesAreRebuilt)
{
    auto patch = [](const std::string& path, size_t offset, uint32_t value) {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(offset));
        file.write(reinterpret_cast<const char*>(&value), 4);
    };
    struct Case {
        const char* what;
        std::function<void(const std::string&, UgdsInitParams_t&)> damage;
    };
    const Case cases[] = {
        {"one byte more", [](const std::string& f, UgdsInitParams_t&) { std::ofstream(f, std::ios::app) << 'x'; }},
        {"one byte less",
         [](const std::string& f, UgdsInitParams_t&) { std::filesystem::resize_file(f, std::filesystem::file_size(f) - 1); }},
        {"mark set", [&](const std::string& f, UgdsInitParams_t&) { patch(f, 36, kFlagModified); }},
        {"other client word 0", [](const std::string&, UgdsInitParams_t& p) { p.clientWord0 = 2; }},
        {"other client word 1", [](const std::string&, UgdsInitParams_t& p) { p.clientWord1 = 80; }},
        {"other block size", [](const std::string&, UgdsInitParams_t& p) { p.blockSize = 2048; }},
        {"other BAT capacity", [](const std::string&, UgdsInitParams_t& p) { p.batEntries = 0x8000; }},
        {"additional header signature", [&](const std::string& f, UgdsInitParams_t&) { patch(f, 48, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        params_ = UgdsInitParams_t{};
        params_.binFile = kBinPath;
        ASSERT_TRUE(Open());
        api_.DeInit();
        c.damage(Host(kBinHost), params_);
        ASSERT_TRUE(Open());
        EXPECT_TRUE(Engine().Flags() & UGDS::kFlagCreated);
        EXPECT_EQ(api_.GetLastError(), UGDS_OK);
        api_.DeInit();
        EXPECT_EQ(CheckBlockFile(Host(kBinHost), {}).verdict, Verdict::Sound);
        std::filesystem::remove(Host(kBinHost));
    }
}

TEST_F(BlockFileTest, AllSlotsInUseGive22)
{
    params_.cacheSlots = 8;
    ASSERT_TRUE(Open());
    UgdsLock lock(Engine().Lock());
    Engine().StartSession();
    const int32_t chain = NewChain(9 * 4096);
    ASSERT_GT(chain, 0);
    std::vector<uint8_t*> held;
    for (uint32_t i = 0; i < 8; ++i)
        held.push_back(Blocks().BlockGetByOffsetF(static_cast<uint32_t>(chain), i * 4096));
    for (uint8_t* block : held)
        ASSERT_NE(block, nullptr);
    EXPECT_EQ(Blocks().BlockGetByOffsetF(static_cast<uint32_t>(chain), 8 * 4096), nullptr);
    EXPECT_EQ(api_.GetLastError(), UGDS_ERR_INCONSISTENT);
    Blocks().BlockRelease(held[3]);
    EXPECT_NE(Blocks().BlockGetByOffsetF(static_cast<uint32_t>(chain), 8 * 4096), nullptr) << "a slot came free";
    Engine().EndSession();
}

TEST_F(BlockFileTest, DirtyEvictionIsWrittenFirst)
{
    params_.cacheSlots = 8;
    ASSERT_TRUE(Open());
    UgdsLock lock(Engine().Lock());
    Engine().StartSession();
    const int32_t chain = NewChain(9 * 4096);
    // Every slot dirty: the ninth block can only come in after one of them is written.
    for (uint32_t i = 0; i < 8; ++i) {
        uint8_t* block = Blocks().BlockGetByOffsetF(static_cast<uint32_t>(chain), i * 4096);
        ASSERT_NE(block, nullptr);
        std::memset(block, 0xA0 + static_cast<int>(i), 4096);
        Blocks().BlockPut(block, true);
    }
    FileRecorder recorder("UGDS.BIN");
    ASSERT_NE(Blocks().BlockGetByOffsetF(static_cast<uint32_t>(chain), 8 * 4096), nullptr);
    const auto ops = recorder.Operations();
    ASSERT_EQ(ops.size(), 1u);
    ASSERT_EQ(ops[0].bytes, 4096u);
    const std::string file = ReadHost(kBinHost);
    uint32_t block = static_cast<uint32_t>(chain);
    for (uint32_t i = 0; i < 8; ++i, block = Blocks().BatEntry(block)) {
        if (ops[0].offset == static_cast<uint64_t>(block) * 4096) {
            EXPECT_EQ(static_cast<uint8_t>(file[ops[0].offset]), 0xA0 + i);
            EXPECT_EQ(static_cast<uint8_t>(file[ops[0].offset + 4095]), 0xA0 + i);
        }
    }
    Engine().EndSession();
}

// The slot a missing block is loaded into, against the rule written plainly (every score
// divided out): equal scores, scores of 0, empty and busy slots, dirty ones only, counts and
// ages at their ends, and a clock that passed slots' load clocks by nearly 2^31.
TEST(BlockSlotChoice, LowestScoringFreeSlotCleanFirstAsThePlainRuleChooses)
{
    using Slot = UgdsBlockFile::Slot;
    const auto plain = [](const std::vector<Slot>& slots, int32_t clock) {
        int clean = -1, dirty = -1;
        uint64_t cleanScore = 0, dirtyScore = 0;
        for (size_t i = 0; i < slots.size(); ++i) {
            if (slots[i].uses != 0)
                continue;
            const uint32_t age = std::max<uint32_t>(1, static_cast<uint32_t>(clock - slots[i].loadClock));
            const uint64_t score = static_cast<uint64_t>(slots[i].hits) * 65536 / age;
            int& best = slots[i].puts == 0 ? clean : dirty;
            uint64_t& bestScore = slots[i].puts == 0 ? cleanScore : dirtyScore;
            if (best < 0 || score < bestScore) {
                best = static_cast<int>(i);
                bestScore = score;
            }
        }
        return clean >= 0 ? std::pair{clean, false} : std::pair{dirty, dirty >= 0};
    };
    const auto check = [&](const std::vector<Slot>& slots, int32_t clock, const std::string& what) {
        const UgdsBlockFile::SlotChoice got = UgdsBlockFile::ChooseSlot(slots.data(), slots.size(), clock);
        const auto expected = plain(slots, clock);
        EXPECT_EQ(got.slot, expected.first) << what;
        EXPECT_EQ(got.dirty, expected.second) << what;
    };
    // Written out: {hits, age, uses, puts} a slot, at clock 1000.
    struct Fixed {
        const char* what;
        std::vector<std::array<uint32_t, 4>> slots;
        int slot;
        bool dirty;
    };
    const Fixed fixed[] = {
        {"lowest score", {{10, 5, 0, 0}, {3, 5, 0, 0}, {7, 5, 0, 0}}, 1, false},
        {"equal scores: the first", {{4, 2, 0, 0}, {2, 1, 0, 0}, {8, 4, 0, 0}}, 0, false},
        {"equal once divided: the first", {{1, 200, 0, 0}, {3, 601, 0, 0}}, 0, false},  // 327.68, 327.13
        {"unused slots score 0", {{5, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}}, 1, false},
        {"busy ones are passed", {{0, 1, 1, 0}, {9, 1, 0, 0}, {0, 9, 2, 0}}, 1, false},
        {"a clean one before any dirty", {{0, 9, 0, 1}, {50, 1, 0, 0}}, 1, false},
        {"only dirty ones", {{6, 1, 0, 1}, {6, 2, 0, 1}, {1, 1, 1, 0}}, 1, true},
        {"a dirty 0 does not end the search", {{0, 1, 0, 1}, {9, 3, 0, 0}}, 1, false},
        {"all busy", {{1, 1, 1, 0}, {1, 1, 3, 1}}, -1, false},
        {"age 0 counts as 1", {{1, 0, 0, 0}, {1, 1, 0, 0}}, 0, false},
        {"most hits, oldest", {{0xFFFFFFFFu, 999, 0, 0}, {0xFFFFFFFEu, 999, 0, 0}}, 1, false},
    };
    for (const Fixed& f : fixed) {
        std::vector<Slot> slots;
        for (const auto& [hits, age, uses, puts] : f.slots)
            slots.push_back(Slot{0, static_cast<int32_t>(1000 - age), hits, uses, puts, nullptr});
        const UgdsBlockFile::SlotChoice got = UgdsBlockFile::ChooseSlot(slots.data(), slots.size(), 1000);
        EXPECT_EQ(got.slot, f.slot) << f.what;
        EXPECT_EQ(got.dirty, f.dirty) << f.what;
        check(slots, 1000, f.what);
    }
    // Random caches of every size up to the largest, their values drawn from narrow ranges (so
    // that scores are often equal) and from the whole range.
    std::mt19937 random(129);
    for (int round = 0; round < 4000; ++round) {
        const size_t count = 1 + random() % UgdsBlockFile::kMaxCacheSlots;
        const bool narrow = round % 2 == 0;
        const int32_t clock = narrow ? static_cast<int32_t>(300 + random() % 64)
                                     : static_cast<int32_t>(random() % static_cast<uint32_t>(INT32_MAX));
        std::vector<Slot> slots(count);
        for (Slot& slot : slots) {
            slot.hits = narrow ? random() % 6 : (random() % 4 == 0 ? random() % 3 : static_cast<uint32_t>(random()));
            slot.loadClock = clock - static_cast<int32_t>(narrow ? random() % 8 : random() % (static_cast<uint32_t>(clock) + 1u));
            slot.uses = random() % 5 == 0 ? 1 + random() % 3 : 0;
            slot.puts = random() % (round % 3 + 2) == 0 ? 0 : 1 + random() % 2;
        }
        check(slots, clock, "round " + std::to_string(round));
    }
}

TEST_F(BlockFileTest, ChainsSizeFreeAndReportCycles)
{
    ASSERT_TRUE(Open());
    UgdsLock lock(Engine().Lock());
    Engine().StartSession();
    const int32_t chain = NewChain(3 * 4096);
    ASSERT_GT(chain, 0);
    const uint32_t second = Blocks().BatEntry(static_cast<uint32_t>(chain));
    const uint32_t third = Blocks().BatEntry(second);
    EXPECT_EQ(Blocks().BatEntry(third), kBatEnd);
    // 4097 bytes keep two blocks: the second ends the chain, the third is free.
    EXPECT_EQ(Blocks().FragmentedDataWrite(static_cast<uint32_t>(chain), 4097, kBatEnd), chain);
    EXPECT_EQ(Blocks().BatEntry(second), kBatEnd);
    EXPECT_EQ(Blocks().BatEntry(third), kBatFree);
    // Growing again reuses the free block.
    EXPECT_EQ(Blocks().FragmentedDataWrite(static_cast<uint32_t>(chain), 3 * 4096, kBatEnd), chain);
    EXPECT_EQ(Blocks().BatEntry(second), third);

    std::u16string seen;
    cvnHost::SetDebugSink([&](std::u16string_view text) { seen += text; });
    Blocks().SetBatEntryForTest(third, static_cast<uint32_t>(chain));  // a cycle
    EXPECT_EQ(Blocks().ChainFree(static_cast<uint32_t>(chain)), 0u);
    cvnHost::SetDebugSink({});
    EXPECT_EQ(api_.GetLastError(), UGDS_ERR_INCONSISTENT);
    EXPECT_NE(seen.find(u"BAT corrupted - Wrong chain found (cycled or wrong-finished)!"), std::u16string::npos);
    Engine().EndSession();
}

TEST_F(BlockFileTest, LookupsByOffsetFollowTheChainAsItChanges)
{
    ASSERT_TRUE(Open());
    UgdsLock lock(Engine().Lock());
    Engine().StartSession();
    const uint32_t a = static_cast<uint32_t>(NewChain(6 * 4096));
    uint32_t b = static_cast<uint32_t>(NewChain(4 * 4096));
    ASSERT_TRUE(a > 0 && b > 0);
    // The block hops links from first, by the table; a lookup gives its buffer.
    const auto nth = [&](uint32_t first, uint32_t hops) {
        uint32_t block = first;
        while (hops-- > 0)
            block = Blocks().BatEntry(block);
        return block;
    };
    const auto expectAt = [&](uint32_t first, uint32_t hop) {
        SCOPED_TRACE(testing::Message() << "chain " << first << ", block " << hop);
        uint8_t* got = Blocks().BlockGetByOffsetF(first, hop * 4096 + 5);
        uint8_t* want = Blocks().BlockGet(nth(first, hop));
        ASSERT_NE(got, nullptr);
        ASSERT_NE(want, nullptr);
        EXPECT_EQ(got, want + 5);
        Blocks().BlockRelease(want);
        Blocks().BlockRelease(got - 5);
    };
    for (uint32_t hop = 0; hop < 6; ++hop)  // ascending, the two chains in turn
        for (const uint32_t first : {a, b})
            expectAt(first, first == a ? hop : hop % 4);
    for (uint32_t hop = 6; hop-- > 0;)
        expectAt(a, hop);
    for (const uint32_t hop : {1u, 4u, 2u, 5u, 0u, 3u})
        expectAt(a, hop);

    // Cut behind a walk, its blocks taken by another chain, then grown into other blocks.
    expectAt(a, 2);
    ASSERT_EQ(Blocks().FragmentedDataWrite(a, 2 * 4096, kBatEnd), static_cast<int32_t>(a));
    EXPECT_EQ(Blocks().BlockGetByOffsetF(a, 3 * 4096), nullptr);
    EXPECT_EQ(api_.GetLastError(), UGDS_ERR_INCONSISTENT);
    Engine().SetError(UGDS_OK);
    ASSERT_EQ(Blocks().ChainFree(b), 4u);
    b = static_cast<uint32_t>(NewChain(8 * 4096));
    ASSERT_EQ(Blocks().FragmentedDataWrite(a, 6 * 4096, kBatEnd), static_cast<int32_t>(a));
    for (const uint32_t hop : {3u, 5u, 0u, 1u, 2u, 4u})
        expectAt(a, hop);
    for (uint32_t hop = 0; hop < 8; ++hop)
        expectAt(b, hop);
    // A link changed under a walk.
    expectAt(a, 3);
    Blocks().SetBatEntryForTest(nth(a, 1), kBatEnd);
    EXPECT_EQ(Blocks().BlockGetByOffsetF(a, 4 * 4096), nullptr);
    Engine().EndSession();
}

TEST_F(BlockFileTest, ChainWritesReachCachedCopiesOfTheirBlocks)
{
    // A block cached and changed, then written through its chain: freed and taken by a new
    // chain, or still dirty in its own. Reads and the file after a flush see the new bytes.
    for (const bool freed : {true, false}) {
        SCOPED_TRACE(freed ? "freed and reused" : "dirty");
        ASSERT_TRUE(Open());
        {
            UgdsLock lock(Engine().Lock());
            Engine().StartSession();
            int32_t chain = NewChain(2 * 4096);
            ASSERT_GT(chain, 0);
            const uint32_t second = Blocks().BatEntry(static_cast<uint32_t>(chain));
            uint8_t* block = Blocks().BlockGet(second);
            ASSERT_NE(block, nullptr);
            std::memset(block, 0x11, 4096);
            ASSERT_EQ(Blocks().BlockPut(block, true), 1);
            if (freed) {
                ASSERT_EQ(Blocks().ChainFree(static_cast<uint32_t>(chain)), 2u);
                chain = NewChain(2 * 4096);
                ASSERT_EQ(Blocks().BatEntry(static_cast<uint32_t>(chain)), second);
            }
            std::vector<uint8_t> data(4096 + 100);
            for (size_t i = 0; i < data.size(); ++i)
                data[i] = static_cast<uint8_t>(i * 7 + 3);
            ASSERT_EQ(Blocks().WriteBinPart(data.data(), static_cast<uint32_t>(data.size()), static_cast<uint32_t>(chain)), 1);
            std::vector<uint8_t> back(data.size());
            ASSERT_EQ(Blocks().ChainRead(back.data(), static_cast<uint32_t>(back.size()), static_cast<uint32_t>(chain)), 1);
            EXPECT_TRUE(back == data);
            block = Blocks().BlockGet(second);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(std::memcmp(block, data.data() + 4096, 100), 0);
            Blocks().BlockRelease(block);
            EXPECT_EQ(Engine().EndSession(), 1);
            ASSERT_TRUE(Blocks().FlushNow());
            const std::string file = ReadHost(kBinHost);
            ASSERT_GE(file.size(), (static_cast<size_t>(second) + 1) * 4096);
            EXPECT_EQ(std::memcmp(file.data() + static_cast<size_t>(second) * 4096, data.data() + 4096, 100), 0);
        }
        api_.DeInit();
    }
}

TEST_F(BlockFileTest, GrownBlocksReadBackTheirLastWrittenBytes)
{
    // Blocks the file just grew by hold fill bytes; once anything reaches them on disk (a dirty
    // block poured off, a chain write, a write that failed halfway), a later load shows it.
    struct Case {
        const char* name;
        std::function<void(UgdsBlockFile&, uint32_t chain, std::vector<std::vector<uint8_t>>& expected)> change;
    };
    const Case cases[] = {
        {"poured off while every slot is dirty",
         [](UgdsBlockFile& blocks, uint32_t chain, std::vector<std::vector<uint8_t>>& expected) {
             for (uint32_t i = 0; i < expected.size(); ++i) {
                 uint8_t* block = blocks.BlockGetByOffsetF(chain, i * 4096);
                 ASSERT_NE(block, nullptr);
                 std::memset(block, 0x40 + static_cast<int>(i), 4096);
                 expected[i].assign(4096, static_cast<uint8_t>(0x40 + i));
                 ASSERT_EQ(blocks.BlockPut(block, true), 1);
             }
         }},
        {"written through the chain, not cached",
         [](UgdsBlockFile& blocks, uint32_t chain, std::vector<std::vector<uint8_t>>& expected) {
             std::vector<uint8_t> data(3 * 4096 + 10);
             for (size_t i = 0; i < data.size(); ++i)
                 data[i] = static_cast<uint8_t>(i * 13 + 5);
             ASSERT_EQ(blocks.WriteBinPart(data.data(), static_cast<uint32_t>(data.size()), chain), 1);
             for (size_t i = 0; i < data.size(); ++i)
                 expected[i / 4096][i % 4096] = data[i];
         }},
        {"a chain write failing after 100 bytes",
         [](UgdsBlockFile& blocks, uint32_t chain, std::vector<std::vector<uint8_t>>& expected) {
             const std::vector<uint8_t> data(4096, 0x77);
             {
                 FileRecorder recorder("UGDS.BIN");
                 recorder.FailWrite(1, 100, cvnHost::kErrorDiskFull);
                 EXPECT_EQ(blocks.WriteBinPart(data.data(), 4096, chain), 0);
             }
             std::memset(expected[0].data(), 0x77, 100);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        params_.cacheSlots = 8;
        ASSERT_TRUE(Open());
        {
            UgdsLock lock(Engine().Lock());
            Engine().StartSession();
            const int32_t chain = NewChain(12 * 4096);
            ASSERT_GT(chain, 0);
            std::vector<std::vector<uint8_t>> expected(12, std::vector<uint8_t>(4096, kFillByte));
            c.change(Blocks(), static_cast<uint32_t>(chain), expected);
            // Twelve blocks through eight slots: each is loaded again from the file at least once.
            for (int round = 0; round < 2; ++round) {
                for (uint32_t i = 0; i < expected.size(); ++i) {
                    uint8_t* block = Blocks().BlockGetByOffsetF(static_cast<uint32_t>(chain), i * 4096);
                    ASSERT_NE(block, nullptr) << i;
                    EXPECT_EQ(std::memcmp(block, expected[i].data(), 4096), 0) << "block " << i << " round " << round;
                    Blocks().BlockRelease(block);
                }
            }
            EXPECT_EQ(Engine().EndSession(), 1);
        }
        api_.DeInit();
    }
}

TEST_F(BlockFileTest, FullBatGives7AndLeavesTheFile)
{
    params_.blockSize = 512;
    params_.batEntries = 512;
    ASSERT_TRUE(Open());
    UgdsLock lock(Engine().Lock());
    Engine().StartSession();
    uint32_t allocated = 0;
    while (NewChain(512) > 0)
        ++allocated;
    EXPECT_EQ(api_.GetLastError(), UGDS_ERR_STORE_FULL);
    EXPECT_EQ(Blocks().TotalBlocks(), 512u);
    EXPECT_EQ(std::filesystem::file_size(Host(kBinHost)), 512u * 512);
    EXPECT_EQ(NewChain(512), -1);
    EXPECT_EQ(std::filesystem::file_size(Host(kBinHost)), 512u * 512);
    EXPECT_GT(allocated, 400u);
    Engine().EndSession();
}

int storageFullCalls = 0;
void CountStorageFull(void*)
{
    ++storageFullCalls;
}

TEST_F(BlockFileTest, DiskFullWhileGrowingCallsTheStorageFullCallbackOnce)
{
    storageFullCalls = 0;
    params_.storageFull = &CountStorageFull;
    ASSERT_TRUE(Open());
    const uint32_t total = Blocks().TotalBlocks();
    const auto size = std::filesystem::file_size(Host(kBinHost));
    UgdsLock lock(Engine().Lock());
    Engine().StartSession();
    {
        FileRecorder recorder("UGDS.BIN");
        recorder.FailWrite(1, 100, cvnHost::kErrorDiskFull);
        EXPECT_EQ(NewChain(4096), -1);
    }
    EXPECT_EQ(storageFullCalls, 1);
    EXPECT_EQ(api_.GetLastError(), UGDS_ERR_STORE_FULL);
    EXPECT_EQ(Blocks().TotalBlocks(), total);
    EXPECT_EQ(std::filesystem::file_size(Host(kBinHost)), size) << "the partial block is cut off again";
    EXPECT_GT(NewChain(4096), 0) << "the next growth works";
    EXPECT_EQ(storageFullCalls, 1);
    Engine().EndSession();
}

// The monotonic clock, counting its reads: the write-back thread reads it at each wake-up
// while changes wait.
std::atomic<uint32_t> g_clockReads{0};
uint32_t CountedClock()
{
    ++g_clockReads;
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

TEST_F(BlockFileTest, WriteBackWaitsThenWritesInOrderWithBarriers)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Blocks().FlushNow());  // the new file's cells
    FileRecorder recorder("UGDS.BIN");
    int32_t chain = 0;
    {
        UgdsLock lock(Engine().Lock());
        Engine().StartSession();
        chain = NewChain(2 * 4096);
        uint8_t* block = Blocks().BlockGetByOffsetF(static_cast<uint32_t>(chain), 4096);
        std::memset(block, 0x5A, 4096);
        Blocks().BlockPut(block, true);
        Engine().SetAddU32(kAddActiveTrackStats, 77);
        Engine().EndSession();
    }
    // The session start wrote the mark at once and synced; the rest waits for the delay.
    auto ops = recorder.Operations();
    ASSERT_GE(ops.size(), 2u);
    EXPECT_TRUE(ops[0].kind == Kind::Write && ops[0].offset == 0 && ops[0].bytes == kHeaderSize);
    EXPECT_EQ(ops[1].kind, Kind::Sync);
    for (const cvnHost::FileOperation& op : ops)
        EXPECT_TRUE(op.kind != Kind::Write || op.offset == 0 || op.offset >= 20u * 4096) << "only the mark and growth";
    recorder.Clear();
    g_clockReads = 0;
    cvnHost::SetTickSource(&CountedClock);
    EXPECT_TRUE(cvnHostTesting::Eventually([] { return g_clockReads.load() >= 20; }));  // twenty wake-ups
    cvnHost::SetTickSource(nullptr);
    EXPECT_TRUE(recorder.Operations().empty());
    EXPECT_EQ(CheckBlockFile(Host(kBinHost), {}).verdict, Verdict::Rejected) << "marked while not written";

    ASSERT_TRUE(Blocks().FlushNow());
    ops = recorder.Operations();
    std::vector<std::string> order;
    for (const cvnHost::FileOperation& op : ops) {
        if (op.kind == Kind::Sync)
            order.push_back("sync");
        else if (op.offset == 0 && op.bytes == kHeaderSize)
            order.push_back("header");
        else if (op.offset == kAddHeaderOffset)
            order.push_back("additional");
        else if (op.offset == 4096)
            order.push_back("bat");
        else
            order.push_back("block");
    }
    // Blocks first (the dirty block), then the queue from the top: BAT (slot 2) before the
    // additional header (slot 1); then the barrier, the clean header and its sync.
    std::vector<std::string> expectedOrder = {"block", "bat", "additional", "sync", "header", "sync"};
    EXPECT_EQ(order, expectedOrder);
    const CheckResult check = CheckBlockFile(Host(kBinHost), {});
    EXPECT_EQ(check.verdict, Verdict::Broken) << "the test chain is not in the checker's list: " << check.problem;
    EXPECT_EQ(CheckBlockFile(Host(kBinHost), {{static_cast<uint32_t>(chain), 2 * 4096}}).verdict, Verdict::Sound);
    EXPECT_EQ(check.image.Add(kAddActiveTrackStats), 77u);
    EXPECT_EQ(static_cast<uint8_t>(check.image.bytes[static_cast<size_t>(chain) * 4096 + 4096 * 0]), 1u)
        << "an untouched new block keeps the fill bytes";
}

TEST_F(BlockFileTest, ShortDelayWritesWithoutBeingAsked)
{
    ASSERT_TRUE(Open());
    UgdsSetWriteBackTiming({2, 20});
    EXPECT_TRUE(cvnHostTesting::Eventually(
        [&] { return CheckBlockFile(Host(kBinHost), {}).verdict == Verdict::Sound; }));
}

TEST_F(BlockFileTest, DeInitRightAfterASessionLeavesACleanFile)
{
    ASSERT_TRUE(Open());
    int32_t chain = 0;
    {
        UgdsLock lock(Engine().Lock());
        Engine().StartSession();
        chain = NewChain(5000);
        Engine().SetAddU32(kAddActiveTrackStats, static_cast<uint32_t>(chain));
        Engine().EndSession();
    }
    api_.DeInit();
    const CheckResult check = CheckBlockFile(Host(kBinHost), {{static_cast<uint32_t>(chain), 5000}});
    EXPECT_EQ(check.verdict, Verdict::Sound) << check.problem;
    EXPECT_EQ(check.image.Add(kAddActiveTrackStats), static_cast<uint32_t>(chain));
}

TEST_F(BlockFileTest, AFailedWriteKeepsTheMarkSoTheFileIsRebuilt)
{
    ASSERT_TRUE(Open());
    ASSERT_TRUE(Blocks().FlushNow());
    {
        UgdsLock lock(Engine().Lock());
        Engine().StartSession();
        NewChain(100);
        Engine().EndSession();
    }
    {
        FileRecorder recorder("UGDS.BIN");
        recorder.FailAllWrites(cvnHost::kErrorIoDevice);
        Blocks().FlushNow();
    }
    EXPECT_EQ(api_.GetLastError(), UGDS_ERR_IO);
    EXPECT_EQ(CheckBlockFile(Host(kBinHost), {}).verdict, Verdict::Rejected);
}

}  // namespace
