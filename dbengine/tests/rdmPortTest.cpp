// The engine port: its memory kinds, path splitting, system error texts, page decompression
// from the work area alone, and the start and stop of the engine with its registry lock.
#include "CDbWriter.h"
#include "DbTestFixture.h"
#include "EngLocks.h"
#include "EngMemory.h"
#include "rdmPort.h"
#include "rdmTaskData.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using cvnDbTesting::CDbWriter;

namespace {

// The database allocator, counting what passes through it.
std::atomic<int> g_allocations{0};
void* CountingMalloc(size_t size)
{
    ++g_allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void CountingFree(void* block, uintptr_t)
{
    std::free(block);
}

TEST(DbPortMemory, KindsGiveBlocksCopiesOrNothing)
{
    auto* plain = static_cast<uint8_t*>(rdmAlloc(16, 0, kRdmAllocPlain, nullptr));
    ASSERT_NE(plain, nullptr);
    rdmFree(plain);

    auto* zeroed = static_cast<uint8_t*>(rdmAlloc(32, 0, kRdmAllocZeroed, nullptr));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(std::count(zeroed, zeroed + 32, 0), 32);
    rdmFree(zeroed);

    auto* text = static_cast<char*>(rdmAlloc(99, 0, kRdmAllocText, "abc"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::memcmp(text, "abc", 4), 0);
    rdmFree(text);

    const char source[] = {1, 2, 0, 4};
    auto* copy = static_cast<char*>(rdmAlloc(4, 0, kRdmAllocCopy, source));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::memcmp(copy, source, 4), 0);
    rdmFree(copy);

    EXPECT_EQ(rdmAlloc(8, 0, 5, nullptr), nullptr);
    EXPECT_EQ(rdmAlloc(8, 0, kRdmAllocText, nullptr), nullptr);
    rdmFree(nullptr);
}

TEST(DbPortPaths, SplitAtTheLastBackslashElseTheLastColon)
{
    struct Case {
        const char* path;
        const char* directory;   // null: none
        const char* name;
    };
    const Case cases[] = {
        {"\\SDMMC\\db\\towns", "\\SDMMC\\db\\", "towns"},
        {"\\dir\\sub:name", "\\dir\\", "sub:name"},   // a colon after the last backslash stays in the name
        {"C:towns", "C:", "towns"},
        {"towns", nullptr, "towns"},
        {"\\dir\\", "\\dir\\", "\\dir\\"},            // nothing after the separator: the whole path
    };
    for (const Case& c : cases) {
        char* directory = nullptr;
        char* name = nullptr;
        ASSERT_TRUE(rdmPort::SplitPath(c.path, &directory, &name)) << c.path;
        if (c.directory == nullptr) {
            EXPECT_EQ(directory, nullptr) << c.path;
        } else {
            ASSERT_NE(directory, nullptr) << c.path;
            EXPECT_STREQ(directory, c.directory);
        }
        EXPECT_STREQ(name, c.name);
        rdmFree(directory);
        rdmFree(name);
    }
    EXPECT_STREQ(rdmPort::FilePart("\\a\\b"), "b");
    EXPECT_STREQ(rdmPort::FilePart("a:b\\c"), "c");
    EXPECT_STREQ(rdmPort::FilePart("c:x"), "x");
    EXPECT_STREQ(rdmPort::FilePart("plain"), "plain");

    char path[24];
    ASSERT_TRUE(rdmPort::DictionaryPath("\\SDMMC\\db\\towns", path, sizeof path));
    EXPECT_STREQ(path, "\\SDMMC\\db\\towns.dbd");
    EXPECT_FALSE(rdmPort::DictionaryPath("\\SDMMC\\db\\towns.longer", path, sizeof path));
}

TEST(DbPortErrors, SystemErrorTextsOfTheRuntimeLibrary)
{
    const std::pair<int32_t, const char*> cases[] = {
        {0, "No error"},          {1, "Operation not permitted"}, {2, "No such file or directory"},
        {15, "Unknown error"},    {22, "Invalid argument"},       {42, "Illegal byte sequence"},
        {43, "Unknown error"},    {-1, "Unknown error"},
    };
    for (const auto& [number, text] : cases) {
        EXPECT_STREQ(rdmPort::SystemErrorText(number), text) << number;
    }
}

class DbPortInflate : public ::testing::Test {
protected:
    static constexpr uint32_t kPage = 4096;
    static constexpr size_t kGuard = 64;

    void SetUp() override
    {
        EngSetDbAllocator(&CountingMalloc, &CountingFree);
        area_.assign(kRdmWorkAreaSize + kGuard + 3, 0xCD);
        for (uint32_t i = 0; i < kPage; ++i) {
            plain_.push_back(static_cast<char>((i * 7) ^ (i >> 5)));
        }
    }

    // Inflates into a page from a work area that starts at an odd address.
    int32_t Inflate(int format, const std::string& stream)
    {
        page_.assign(kPage, 0);
        return rdmPort::Inflate(format, reinterpret_cast<const uint8_t*>(stream.data()),
                                static_cast<uint32_t>(stream.size()), page_.data(), kPage, area_.data() + 3);
    }
    bool GuardIntact() const
    {
        return std::all_of(area_.end() - kGuard, area_.end(), [](uint8_t b) { return b == 0xCD; });
    }

    std::string plain_;
    std::vector<uint8_t> area_;
    std::vector<uint8_t> page_;
};

TEST_F(DbPortInflate, OnePageExactlyFromTheWorkAreaAlone)
{
    const int before = g_allocations.load();
    ASSERT_EQ(Inflate(rdmPort::kFormatDeflate, CDbWriter::Deflate(plain_)), 0);
    EXPECT_EQ(std::string(page_.begin(), page_.end()), plain_);
    EXPECT_EQ(g_allocations.load(), before);
    EXPECT_TRUE(GuardIntact());
}

TEST_F(DbPortInflate, AnythingButOnePageOfAGoodStreamFails)
{
    std::string badCheck = CDbWriter::Deflate(plain_);
    badCheck.back() = static_cast<char>(badCheck.back() ^ 1);
    const std::string full = CDbWriter::Deflate(plain_);
    const struct {
        const char* what;
        int format;
        std::string stream;
    } cases[] = {
        {"one byte short", rdmPort::kFormatDeflate, CDbWriter::Deflate(plain_.substr(1))},
        {"one byte long", rdmPort::kFormatDeflate, CDbWriter::Deflate(plain_ + "x")},
        {"bad Adler-32", rdmPort::kFormatDeflate, badCheck},
        {"truncated", rdmPort::kFormatDeflate, full.substr(0, full.size() - 5)},
        {"not zlib", rdmPort::kFormatDeflate, plain_},
        {"format 16", rdmPort::kFormatUnsupported, full},
    };
    const int before = g_allocations.load();
    for (const auto& c : cases) {
        EXPECT_EQ(Inflate(c.format, c.stream), kRdmSystem) << c.what;
        EXPECT_TRUE(GuardIntact()) << c.what;
    }
    EXPECT_EQ(g_allocations.load(), before);
    uint8_t page[8];
    EXPECT_EQ(rdmPort::Inflate(rdmPort::kFormatDeflate, nullptr, 0, page, 8, area_.data()), kRdmInvalidPointer);
    EXPECT_EQ(rdmPort::Inflate(rdmPort::kFormatDeflate, page, 8, nullptr, 8, area_.data()), kRdmInvalidPointer);
}

class DbPortStart : public cvnDbTesting::DbTest {};

TEST_F(DbPortStart, TheFirstTaskStartsTheEngineAndTheLastStopsIt)
{
    ASSERT_EQ(rdmPort::EngineStarts(), 0);
    EXPECT_EQ(rdmPort::RegistryLock(), -1);
    rdmTask first = OpenTask();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(rdmPort::EngineStarts(), 1);
    EXPECT_GE(rdmPort::RegistryLock(), 0);
    EXPECT_TRUE(rdmPort::PortHoldsGlobalLock());
    rdmTask second = OpenTask();
    EXPECT_EQ(rdmPort::EngineStarts(), 2);
    EXPECT_EQ(rdmTasks::LiveTasks(), 2);

    Forget(second);
    EXPECT_EQ(d_closetask(second), 0);
    EXPECT_EQ(rdmPort::EngineStarts(), 1);
    EXPECT_GE(rdmPort::RegistryLock(), 0);
    Forget(first);
    EXPECT_EQ(d_closetask(first), 0);
    EXPECT_EQ(rdmPort::EngineStarts(), 0);
    EXPECT_EQ(rdmPort::RegistryLock(), -1);
    EXPECT_FALSE(rdmPort::PortHoldsGlobalLock());
}

TEST_F(DbPortStart, AFullLockRegistryLeavesTheTasksWorking)
{
    std::vector<int> taken;
    for (int slot = EngLockCreate(); slot >= 0; slot = EngLockCreate()) {
        taken.push_back(slot);
    }
    rdmTask task = OpenTask();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(rdmPort::RegistryLock(), -1);
    EXPECT_EQ(rdmTasks::LiveTasks(), 1);
    Forget(task);
    EXPECT_EQ(d_closetask(task), 0);
    EXPECT_EQ(rdmPort::EngineStarts(), 0);
    for (int slot : taken) {
        EngLockDestroy(slot);
    }
}

}  // namespace
