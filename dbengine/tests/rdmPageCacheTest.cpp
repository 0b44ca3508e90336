// The page cache: hash sizes and page counts, where slots lie in their pages, replacement with
// every page held, compacted pages in every form and damage, short plain pages, bounds of the
// next free slot, preallocated buffers and the caller's work area; inflated pages kept past the
// cache within their bound, and forgotten or renumbered when one database of two is closed.
#include "DbFixtures.h"
#include "DbTestFixture.h"
#include "rdmPageCache.h"
#include "rdmTaskData.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace cvnDbTesting;

namespace {

constexpr int32_t kItem = 10001;
constexpr int32_t kItemText = 1000;
constexpr int kRows = 200;   // 93 slots of 44 bytes per 4096-byte page: 3 pages

// One record type ITEM (text of 40 bytes, a number) in one data file, compacted or plain.
DbLayout Pages(std::optional<DbCompaction> compaction, int16_t pageSize = 4096, int16_t slotsPerPage = 0,
               int16_t slotSize = 0, const std::string& text = "item ")
{
    DbSchema schema;
    schema.name = "pages";
    schema.version = compaction ? "V3.10" : "V3.00";
    schema.files = {DbFileDef{.name = "pages.d00"},
                    DbFileDef{.name = "pages.d01", .pageSize = pageSize, .slotsPerPage = slotsPerPage,
                               .slotSize = slotSize, .compaction = compaction}};
    schema.records = {DbRecordDef{.name = "SYS", .file = 0, .system = true},
                      DbRecordDef{.name = "ITEM", .file = 1, .fields = {Field("TEXT", 'c', 40, 40), Field("N", 'i', 4)}}};
    DbContent content;
    content.rows.push_back(DbRow{.type = 0});
    for (int i = 0; i < kRows; ++i) {
        content.rows.push_back(DbRow{.type = 1, .values = {text + std::to_string(i), Bytes<int32_t>(i)}});
    }
    return CDbWriter::Layout(schema, content);
}

DbCompaction Compaction()
{
    DbCompaction c;
    c.indexName = "pages.x01";
    return c;
}

class DbPageCache : public DbTest {
protected:
    // The data part of the record in slot of the data file, or the status.
    int32_t Read(rdmTask task, uint32_t slot, std::string* data, int dbn = 0)
    {
        const rdmDba dba = 1u << 24 | slot;
        int32_t status = d_crset(&dba, task, dbn);
        if (status != 0) {
            return status;
        }
        char buffer[64] = {};
        status = d_recread(buffer, sizeof buffer, task, dbn);
        data->assign(buffer, 44);
        return status;
    }
    static std::string Expected(const DbLayout& layout, uint32_t slot) { return layout.RecordData(slot); }
};

TEST_F(DbPageCache, HashSizesAndPageCounts)
{
    const std::pair<int16_t, int16_t> primes[] = {{5, 5}, {8, 11}, {9, 11}, {24, 29}, {2, 3}, {100, 101}};
    for (const auto& [pages, buckets] : primes) {
        EXPECT_EQ(rdmCache::BucketCountFor(pages), buckets) << pages;
    }
    const std::string path = WriteDatabase(Pages(std::nullopt));
    const std::pair<int32_t, int16_t> counts[] = {{3, 5}, {-4, 5}, {8, 8}, {24, 24}};
    for (const auto& [asked, kept] : counts) {
        rdmTask task = OpenTask();
        ASSERT_EQ(d_setpages(asked, 0, task), 0);
        ASSERT_EQ(d_open(path.c_str(), "s", task), 0);
        int16_t pages = 0;
        EXPECT_EQ(d_internals(task, 0, 69, 0, &pages, sizeof pages), 0);
        EXPECT_EQ(pages, kept);
        EXPECT_EQ(task->cache.bucketCount, rdmCache::BucketCountFor(kept));
    }
    rdmTask task = OpenTask();
    EXPECT_EQ(d_setpages(32749, 32749, task), 0);
    EXPECT_EQ(d_setpages(32750, 8, task), kRdmBadNumber);
    EXPECT_EQ(d_setpages(8, 32750, task), kRdmBadNumber);
    ASSERT_EQ(d_open(path.c_str(), "s", task), 0);
    EXPECT_EQ(d_setpages(8, 8, task), kRdmSetPages);
    ASSERT_EQ(d_close(task), 0);
    EXPECT_EQ(d_setpages(8, 8, task), 0);
}

TEST_F(DbPageCache, SlotsLieAfterThePageHeaderInSlotOrder)
{
    DbSchema schema;
    schema.name = "slots";
    schema.files = {DbFileDef{.name = "slots.d00"},
                    DbFileDef{.name = "slots.d01", .pageSize = 512, .slotsPerPage = 10, .slotSize = 20}};
    schema.records = {DbRecordDef{.name = "SYS", .file = 0, .system = true},
                      DbRecordDef{.name = "ITEM", .file = 1, .fields = {Field("N", 'i', 4)}}};
    DbContent content;
    content.rows.push_back(DbRow{.type = 0});
    for (int i = 0; i < 25; ++i) {
        content.rows.push_back(DbRow{.type = 1, .values = {Bytes<int32_t>(i)}});
    }
    const std::string path = WriteDatabase(CDbWriter::Layout(schema, content));
    rdmTask task = OpenTask();
    ASSERT_EQ(d_open(path.c_str(), "s", task), 0);
    const struct {
        uint32_t slot;
        int32_t page;
        ptrdiff_t position;
    } cases[] = {{1, 1, 4}, {11, 2, 4}, {10, 1, 184}, {25, 3, 84}};
    for (const auto& c : cases) {
        ASSERT_EQ(rdmBeginRecordAt(0, 1, c.slot, task), 0);
        const uint8_t* slot = nullptr;
        ASSERT_EQ(rdmReadCurrent(&slot, task), 0);
        const RdmCachePage* page = rdmCache::Find(*task, 1, c.page);
        ASSERT_NE(page, nullptr) << c.slot;
        EXPECT_EQ(slot - page->buffer, c.position) << c.slot;
        int32_t n = -1;
        EXPECT_EQ(rdmReadField(1000, &n, sizeof n, task, slot), 0);
        EXPECT_EQ(n, static_cast<int32_t>(c.slot) - 1);
        EXPECT_EQ(rdmReleaseCurrent(task), 0);
        EXPECT_EQ(rdmEnd(task), 0);
    }
}

TEST_F(DbPageCache, WithEveryPageHeldNoPageCanComeIn)
{
    const DbLayout layout = Pages(std::nullopt, 512);
    const uint32_t spp = static_cast<uint32_t>(layout.TableEntry(1).slotsPerPage);
    const std::string path = WriteDatabase(layout);
    rdmTask task = OpenTask();
    ASSERT_EQ(d_setpages(5, 5, task), 0);
    ASSERT_EQ(d_open(path.c_str(), "s", task), 0);
    ASSERT_EQ(rdmBeginRecordAt(0, 1, 1, task), 0);
    std::vector<rdmDba> held;
    for (uint32_t page = 0; page < 5; ++page) {
        const rdmDba dba = 1u << 24 | (1 + spp * page);
        uint8_t* slot = nullptr;
        ASSERT_EQ(rdmCache::Slot(*task, dba, &slot, true), 0);
        held.push_back(dba);
    }
    rdmEnd(task);
    std::string data;
    EXPECT_EQ(Read(task, 1 + spp * 5, &data), kRdmPageFault);
    EXPECT_EQ(TakeReports().at(0).code, kRdmPageFault);

    ASSERT_EQ(rdmBeginRecordAt(0, 1, 1, task), 0);
    for (rdmDba dba : held) {
        EXPECT_EQ(rdmCache::ReleaseSlot(*task, dba, true), 0);
    }
    EXPECT_EQ(rdmCache::ReleaseSlot(*task, held[0], true), kRdmSystem);   // internal: hold count
    EXPECT_EQ(task->error.internal, kRdmBadHoldCount);
    rdmEnd(task);
    TakeReports();
    ASSERT_EQ(Read(task, 1 + spp * 5, &data), 0);
    EXPECT_EQ(data, layout.RecordData(1 + spp * 5));

    // A page that has left the cache cannot be released.
    for (uint32_t page = 6; page < 12; ++page) {
        ASSERT_EQ(Read(task, 1 + spp * page, &data), 0);
    }
    ASSERT_EQ(rdmBeginRecordAt(0, 1, 1, task), 0);
    EXPECT_EQ(rdmCache::ReleaseSlot(*task, held[1], false), kRdmPageFault);
    rdmEnd(task);
}

TEST_F(DbPageCache, CompactedPagesInEveryFormAndDamage)
{
    const DbLayout plain = Pages(Compaction());
    const std::string page2 = plain.PageImage(1, 2);
    std::string badCheck = CDbWriter::Deflate(page2);
    badCheck.back() = static_cast<char>(badCheck.back() ^ 0x40);
    const std::string deflated = CDbWriter::Deflate(page2);
    using Change = std::function<void(DbCompaction&)>;
    const struct {
        const char* what;
        Change change;
        uint32_t options;
        int32_t page1;       // status reading a record of page 1
        int32_t page2;       // of page 2
        uint32_t zerosFrom;  // slots of page 2 from this one read as zeros (0: none)
    } cases[] = {
        {"deflated", [](DbCompaction&) {}, 0, 0, 0, 0},
        {"stored", [](DbCompaction& c) { c.forms[2] = DbPageForm::Stored; }, 0, 0, 0, 0},
        {"missing", [](DbCompaction& c) { c.forms[2] = DbPageForm::Missing; }, 0, 0, 0, 94},
        {"missing, option 0x800", [](DbCompaction& c) { c.forms[2] = DbPageForm::Missing; }, kRdmOptMissingPageFails,
         0, kRdmReadOnly, 0},
        {"missing, lengths from positions (page 1 has no next position either)",
         [](DbCompaction& c) {
             c.forms[2] = DbPageForm::Missing;
             c.nextPosition = true;
         },
         0, kRdmSystem, kRdmMissingPage, 0},
        {"lengths from positions", [](DbCompaction& c) { c.nextPosition = true; }, 0, 0, 0, 0},
        {"stored, shorter than a page: zero-filled",
         [&](DbCompaction& c) {
             c.forms[2] = DbPageForm::Stored;
             c.rawPages[2] = page2.substr(0, 1000);
         },
         0, 0, 0, 186},
        {"stored, longer than a page",
         [&](DbCompaction& c) {
             c.forms[2] = DbPageForm::Stored;
             c.rawPages[2] = page2 + std::string(10, 'x');
         },
         0, 0, kRdmSystem, 0},
        {"twice the page plus one", [](DbCompaction& c) { c.lengths[2] = 2 * 4096 + 1; }, 0, 0, kRdmSystem, 0},
        {"length 0", [](DbCompaction& c) { c.lengths[2] = 0; }, 0, 0, kRdmSystem, 0},
        {"beyond the file", [](DbCompaction& c) { c.positions[2] = 1 << 20; }, 0, 0, kRdmSystem, 0},
        {"bad Adler-32", [&](DbCompaction& c) { c.rawPages[2] = badCheck; }, 0, 0, kRdmSystem, 0},
        {"truncated stream", [&](DbCompaction& c) { c.rawPages[2] = deflated.substr(0, deflated.size() - 6); }, 0, 0,
         kRdmSystem, 0},
        {"inflates to 4095 bytes", [&](DbCompaction& c) { c.rawPages[2] = CDbWriter::Deflate(page2.substr(0, 4095)); },
         0, 0, kRdmSystem, 0},
        {"inflates beyond the page", [&](DbCompaction& c) { c.rawPages[2] = CDbWriter::Deflate(page2 + "x"); }, 0, 0,
         kRdmSystem, 0},
        {"format 16", [](DbCompaction& c) { c.formatFlags = 0x50; }, 0, kRdmSystem, kRdmSystem, 0},
    };
    int folder = 0;
    for (const auto& c : cases) {
        DbCompaction compaction = Compaction();
        c.change(compaction);
        const DbLayout layout = Pages(compaction);
        const std::string path = WriteDatabase(layout, "c" + std::to_string(folder++));
        rdmTask task = OpenTask();
        ASSERT_EQ(d_on_opt(c.options, task), 0);
        ASSERT_EQ(d_open(path.c_str(), "s", task), 0) << c.what;
        std::string data;
        EXPECT_EQ(Read(task, 2, &data), c.page1) << c.what;
        if (c.page1 == 0) {
            EXPECT_EQ(data, Expected(layout, 2)) << c.what;
        }
        // Slot 94 opens page 2, slot 186 lies at its end (beyond a stored part of 1000 bytes).
        for (uint32_t slot : {94u, 186u}) {
            const int32_t status = Read(task, slot, &data);
            const bool zeros = c.zerosFrom != 0 && slot >= c.zerosFrom;
            EXPECT_EQ(status, c.page2) << c.what << " slot " << slot;
            if (status == 0) {
                EXPECT_EQ(data, zeros ? std::string(44, '\0') : Expected(layout, slot)) << c.what << " slot " << slot;
            }
        }
        d_close(task);
    }
}

TEST_F(DbPageCache, AShortLastPageIsZeroFilledAndReported)
{
    const DbLayout layout = Pages(std::nullopt);
    const uint32_t spp = static_cast<uint32_t>(layout.TableEntry(1).slotsPerPage);
    const uint32_t first = 2 * spp + 1;   // the first slot of page 3
    const std::string path = WriteDatabase(layout);
    // Cut page 3 a little after its fourth slot.
    std::filesystem::resize_file(Host("SDMMC/db/pages.d01"), 3 * 4096 + 4 + 4 * 50 + 10);
    rdmTask task = OpenTask();
    ASSERT_EQ(d_open(path.c_str(), "s", task), 0);
    std::string data;
    ASSERT_EQ(Read(task, first + 1, &data), 0);
    EXPECT_EQ(data, layout.RecordData(first + 1));
    std::vector<Report> reports = TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].code, kRdmReadFailed);
    // The page stays cached: no further report. The slots cut off hold zeros, which name no
    // record of this file.
    EXPECT_EQ(Read(task, first + 3, &data), 0);
    EXPECT_EQ(data, layout.RecordData(first + 3));
    EXPECT_EQ(Read(task, first + 6, &data), kRdmInvalidAddress);
    reports = TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].code, kRdmInvalidAddress);
}

TEST_F(DbPageCache, TheNextFreeSlotIsBoundedByTheFile)
{
    const struct {
        const char* what;
        uint32_t nextFree;
        int32_t status;
    } cases[] = {
        {"as written", kRows + 1, 0},
        {"the whole last page", 3 * 81 + 1, 0},   // 81 slots of 50 bytes per page
        {"beyond the file's pages", 3 * 81 + 2, kRdmSystem},
        {"beyond 24-bit slots", 0x1000001, kRdmSystem},
        {"none", 0, kRdmNotFound},
    };
    int folder = 0;
    for (const auto& c : cases) {
        const std::string path = WriteDatabase(Pages(std::nullopt), "n" + std::to_string(folder++));
        const std::string host = "SDMMC/n" + std::to_string(folder - 1) + "/pages.d01";
        std::string bytes = ReadHost(host);
        for (int i = 0; i < 4; ++i) {
            bytes[4 + i] = static_cast<char>(c.nextFree >> (8 * i));
        }
        WriteHost(host, bytes);
        rdmTask task = OpenTask();
        ASSERT_EQ(d_open(path.c_str(), "s", task), 0);
        EXPECT_EQ(d_recfrst(kItem, task, 0), c.status) << c.what;
        d_close(task);
    }
}

TEST_F(DbPageCache, PreallocatedPagesAndTheCountersOfLookups)
{
    const std::string path = WriteDatabase(Pages(std::nullopt, 2048));
    rdmTask task = OpenTask();
    ASSERT_EQ(d_on_opt(kRdmOptPreallocate, task), 0);
    ASSERT_EQ(d_open(path.c_str(), "s", task), 0);
    for (int16_t i = 0; i < task->cache.pageCount; ++i) {
        EXPECT_NE(task->cache.pages[i].buffer, nullptr);
        EXPECT_EQ(task->cache.pages[i].bufferSize, 2048);
    }
    std::string data;
    ASSERT_EQ(Read(task, 5, &data), 0);
    ASSERT_EQ(Read(task, 6, &data), 0);
    ASSERT_EQ(Read(task, 50, &data), 0);
    uint32_t lookups = 0;
    uint32_t hits = 0;
    ASSERT_EQ(d_internals(task, 0, 71, 0, &lookups, sizeof lookups), 0);
    ASSERT_EQ(d_internals(task, 0, 72, 0, &hits, sizeof hits), 0);
    EXPECT_EQ(lookups, 3u);
    EXPECT_EQ(hits, 1u);   // slot 6 shares the page of slot 5
}

TEST_F(DbPageCache, DecompressionWritesTheCallersWorkAreaOnly)
{
    const std::string path = WriteDatabase(Pages(Compaction()));
    constexpr size_t kGuard = 256;
    std::vector<uint8_t> area(kRdmWorkAreaSize + kGuard, 0xCD);
    rdmTask task = OpenTask(area.data());
    ASSERT_EQ(d_open(path.c_str(), "s", task), 0);
    std::string data;
    ASSERT_EQ(Read(task, 100, &data), 0);
    EXPECT_NE(std::count(area.begin(), area.begin() + kRdmWorkAreaSize, 0xCD), static_cast<ptrdiff_t>(kRdmWorkAreaSize));
    EXPECT_EQ(std::count(area.end() - kGuard, area.end(), 0xCD), static_cast<ptrdiff_t>(kGuard));
    d_close(task);
}

TEST_F(DbPageCache, InflatedPagesAreKeptWithinTheirBound)
{
    const DbLayout layout = Pages(Compaction(), 512);
    const uint32_t spp = static_cast<uint32_t>(layout.TableEntry(1).slotsPerPage);
    const uint32_t pages = (kRows + spp - 1) / spp;
    ASSERT_GT(pages, 8u + 5u);
    const std::string path = WriteDatabase(layout);
    rdmTask task = OpenTask();
    ASSERT_EQ(d_setpages(5, 5, task), 0);
    ASSERT_EQ(d_open(path.c_str(), "s", task), 0);
    ASSERT_GT(task->cache.kept.limit, static_cast<int32_t>(pages));   // 64 MiB of 512-byte pages
    constexpr int32_t kBound = 8;
    task->cache.kept.limit = kBound;
    const auto readPage = [&](uint32_t page) {
        const uint32_t slot = spp * (page - 1) + 1 + page % 2;   // not always the first of its page
        std::string data;
        ASSERT_EQ(Read(task, slot, &data), 0) << "page " << page;
        EXPECT_EQ(data, Expected(layout, slot)) << "page " << page;
        EXPECT_LE(task->cache.kept.count, kBound);
        EXPECT_LE(task->cache.kept.capacity, kBound);
    };

    // Eight pages fit the bound though only five fit the cache: each is inflated once.
    for (int round = 0; round < 3; ++round) {
        for (uint32_t page = 1; page <= 8; ++page) {
            readPage(page);
        }
    }
    EXPECT_EQ(task->cache.inflations, 8u);
    EXPECT_EQ(task->cache.kept.count, kBound);

    // The later pages push earlier ones out; those are inflated again when read, and read right.
    for (uint32_t page = 9; page <= pages; ++page) {
        readPage(page);
    }
    EXPECT_EQ(task->cache.inflations, pages);
    for (uint32_t page = 1; page <= pages; ++page) {
        readPage(page);
    }
    // At most the bound's pages and the cache's come back without inflating.
    EXPECT_GE(task->cache.inflations, 2 * pages - kBound - 5);
    EXPECT_LE(task->cache.inflations, 2 * pages);
    EXPECT_EQ(task->cache.kept.count, kBound);
    d_close(task);
    EXPECT_EQ(task->cache.kept.count, 0);
    EXPECT_EQ(task->cache.kept.entries, nullptr);
}

TEST_F(DbPageCache, ClosingOneOfTwoDatabasesForgetsOrRenumbersItsKeptPages)
{
    // The same files with other texts: a page kept under a wrong file number shows.
    const DbLayout first = Pages(Compaction(), 512, 0, 0, "first ");
    const DbLayout second = Pages(Compaction(), 512, 0, 0, "second ");
    const std::string paths = WriteDatabase(first, "a") + ";" + WriteDatabase(second, "b");
    const uint32_t spp = static_cast<uint32_t>(first.TableEntry(1).slotsPerPage);
    rdmTask task = OpenTask();
    ASSERT_EQ(d_setpages(5, 5, task), 0);
    ASSERT_EQ(d_open(paths.c_str(), "s", task), 0);
    const auto readPages = [&](int dbn, const DbLayout& layout) {
        for (uint32_t page = 1; page <= 8; ++page) {
            const uint32_t slot = spp * (page - 1) + 2;
            std::string data;
            ASSERT_EQ(Read(task, slot, &data, dbn), 0) << "page " << page;
            EXPECT_EQ(data, Expected(layout, slot)) << "page " << page;
        }
    };
    readPages(1, second);
    readPages(0, first);
    ASSERT_EQ(task->cache.inflations, 16u);

    // The second database's files move down to where the first one's were.
    ASSERT_EQ(d_iclose(task, 0), 0);
    readPages(0, second);
    EXPECT_EQ(task->cache.inflations, 16u);
    int kept = 0;
    for (int32_t i = 0; i < task->cache.kept.count; ++i) {
        kept += task->cache.kept.entries[i].file >= 0 ? 1 : 0;
    }
    EXPECT_EQ(kept, 8);
    d_close(task);
}

}  // namespace
