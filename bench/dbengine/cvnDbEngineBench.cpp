// The database engine against SQLite over the same records: random record reads, scans in slot
// order and set walks, with 10^4 to 10^6 records; then page inflation against zlib's
// uncompress. Both sides use 4096-byte pages and a cache of the same number of pages, SQLite
// opened read-only with the slot as its integer key and the sets as an (owner, ord) index,
// holding its lock between statements. SQLite's pages that leave its cache come back from the
// system's file cache; the engine's compacted copies keep their inflated pages past the cache
// within the engine's own bound (64 MiB a task) rather than inflate them again.
// Every operation's result is checked against the other side's; any difference fails the run.
#include "CDbWriter.h"
#include "CFileProvider.h"
#include "EngFileCallbacks.h"
#include "EngServices.h"
#include "cvnHost.h"
#include "rdmEngine.h"
#include "rdmPort.h"

#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"
#include <sqlite3.h>
#include <zlib.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace cvnDbTesting;

namespace {

constexpr int16_t kPageSize = 4096;
constexpr int32_t kCachePages = 128;
constexpr int kMembersPerOwner = 100;
constexpr int32_t kItem = 10002;
constexpr int32_t kValue = 2000;
constexpr int32_t kGroupSet = 20000;
constexpr size_t kRandomReads = 4096;
constexpr size_t kWalks = 64;

std::atomic<bool> g_failed{false};

int32_t ValueOf(uint32_t slot)
{
    return static_cast<int32_t>((slot * 2654435761u) >> 1);
}

void Fail(benchmark::State& state, const char* what)
{
    g_failed = true;
    state.SkipWithError(what);
}

// ---- The engine's copies -------------------------------------------------------------------

DbLayout Layout(int items, bool compacted, const std::string& name)
{
    DbSchema schema;
    schema.name = name;
    schema.version = compacted ? "V3.10" : "V3.00";
    schema.files.push_back(DbFileDef{.name = name + ".d00", .pageSize = kPageSize});
    std::optional<DbCompaction> owners;
    std::optional<DbCompaction> rows;
    if (compacted) {
        owners = DbCompaction{.indexName = name + ".x01", .indexPageSize = kPageSize};
        rows = DbCompaction{.indexName = name + ".x02", .indexPageSize = kPageSize};
    }
    schema.files.push_back(DbFileDef{.name = name + ".d01", .pageSize = kPageSize, .compaction = owners});
    schema.files.push_back(DbFileDef{.name = name + ".d02", .pageSize = kPageSize, .compaction = rows});
    DbFieldDef value;
    value.name = "VALUE";
    value.type = 'l';
    value.length = 4;
    DbFieldDef text;
    text.name = "TEXT";
    text.type = 'c';
    text.length = 24;
    text.dims = {24, 0, 0};
    DbFieldDef number = value;
    number.name = "NUMBER";
    schema.records = {DbRecordDef{.name = "SYS", .file = 0, .system = true},
                      DbRecordDef{.name = "OWNER", .file = 1, .fields = {number}},
                      DbRecordDef{.name = "ITEM", .file = 2, .fields = {value, text}}};
    schema.sets = {DbSetDef{.name = "GROUP", .owner = 1, .members = {2}}};
    DbContent content;
    content.rows.push_back(DbRow{.type = 0});
    const int ownerCount = items / kMembersPerOwner;
    for (int o = 0; o < ownerCount; ++o) {
        int32_t n = o;
        content.rows.push_back(DbRow{.type = 1, .values = {std::string(reinterpret_cast<const char*>(&n), 4)}});
    }
    for (int i = 0; i < items; ++i) {
        const int32_t v = ValueOf(static_cast<uint32_t>(i + 1));
        content.rows.push_back(DbRow{.type = 2,
                                     .values = {std::string(reinterpret_cast<const char*>(&v), 4), "item " + std::to_string(i + 1)}});
        content.links.push_back(DbLink{.set = 0, .owner = static_cast<size_t>(1 + i / kMembersPerOwner),
                                       .member = content.rows.size() - 1});
    }
    return CDbWriter::Layout(schema, content);
}

struct EngineCopy {
    rdmTask task = nullptr;
    uint32_t itemFile = 0;                 // relative file number of the items
    std::vector<rdmDba> owners;            // by owner number
};

// ---- The data sets -------------------------------------------------------------------------

struct DataSet {
    int items = 0;
    EngineCopy plain;
    EngineCopy compacted;
    sqlite3* sqlite = nullptr;
    sqlite3_stmt* bySlot = nullptr;
    sqlite3_stmt* scan = nullptr;
    sqlite3_stmt* byOwner = nullptr;
    std::vector<std::string> deflatedPages;   // of the compacted items file
    std::vector<uint32_t> randomSlots;
    std::vector<int> randomOwners;
};

std::string g_root;

EngineCopy WriteEngineCopy(int items, bool compacted, std::vector<std::string>* pages)
{
    const std::string name = std::string(compacted ? "c" : "p") + std::to_string(items);
    DbLayout layout = Layout(items, compacted, name);
    if (!CDbWriter::WriteToFolder(layout, g_root + "/SDMMC/" + name)) {
        std::abort();
    }
    EngineCopy copy;
    copy.itemFile = static_cast<uint32_t>(layout.files[2].tableIndex);
    for (int o = 0; o < items / kMembersPerOwner; ++o) {
        copy.owners.push_back(layout.addresses[static_cast<size_t>(1 + o)]);
    }
    if (pages != nullptr) {
        const uint32_t count = (layout.files[2].nextFree - 1) / static_cast<uint32_t>(layout.TableEntry(2).slotsPerPage);
        for (uint32_t n = 1; n <= count && n <= 256; ++n) {
            pages->push_back(CDbWriter::Deflate(layout.PageImage(2, n)));
        }
    }
    if (d_opentask(&copy.task, nullptr) != 0 || d_setpages(kCachePages, kCachePages, copy.task) != 0 ||
        d_open(("\\SDMMC\\" + name + "\\" + name).c_str(), "s", copy.task) != 0) {
        std::fprintf(stderr, "cannot open %s\n", name.c_str());
        std::abort();
    }
    return copy;
}

void Exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", error);
        std::abort();
    }
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        std::abort();
    }
    return statement;
}

void WriteSqlite(DataSet& set)
{
    const std::string path = g_root + "/sqlite" + std::to_string(set.items) + ".db";
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        std::abort();
    }
    Exec(db, "PRAGMA page_size=4096; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
    Exec(db, "CREATE TABLE items(slot INTEGER PRIMARY KEY, value INTEGER NOT NULL, text BLOB NOT NULL,"
             " owner INTEGER NOT NULL, ord INTEGER NOT NULL)");
    Exec(db, "BEGIN");
    sqlite3_stmt* insert = Prepare(db, "INSERT INTO items VALUES(?, ?, ?, ?, ?)");
    for (int i = 0; i < set.items; ++i) {
        const std::string text = "item " + std::to_string(i + 1);
        std::string padded = text;
        padded.resize(24, '\0');
        sqlite3_bind_int64(insert, 1, i + 1);
        sqlite3_bind_int(insert, 2, ValueOf(static_cast<uint32_t>(i + 1)));
        sqlite3_bind_blob(insert, 3, padded.data(), 24, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 4, i / kMembersPerOwner);
        sqlite3_bind_int(insert, 5, i % kMembersPerOwner);
        if (sqlite3_step(insert) != SQLITE_DONE) {
            std::abort();
        }
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec(db, "COMMIT");
    Exec(db, "CREATE INDEX items_owner ON items(owner, ord)");
    sqlite3_close(db);

    if (sqlite3_open_v2(path.c_str(), &set.sqlite, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::abort();
    }
    // The lock is kept between statements, as the engine keeps its files open: a statement then
    // does not check the file for changes before it reads.
    Exec(set.sqlite, ("PRAGMA cache_size=" + std::to_string(kCachePages) + "; PRAGMA locking_mode=EXCLUSIVE").c_str());
    set.bySlot = Prepare(set.sqlite, "SELECT value FROM items WHERE slot=?");
    set.scan = Prepare(set.sqlite, "SELECT value FROM items ORDER BY slot");
    set.byOwner = Prepare(set.sqlite, "SELECT value FROM items WHERE owner=? ORDER BY ord");
}

std::map<int, std::unique_ptr<DataSet>>& DataSets()
{
    static std::map<int, std::unique_ptr<DataSet>> sets;
    return sets;
}

DataSet& Data(int items)
{
    auto& sets = DataSets();
    auto found = sets.find(items);
    if (found != sets.end()) {
        return *found->second;
    }
    auto set = std::make_unique<DataSet>();
    set->items = items;
    set->plain = WriteEngineCopy(items, false, nullptr);
    set->compacted = WriteEngineCopy(items, true, &set->deflatedPages);
    WriteSqlite(*set);
    std::mt19937 random(static_cast<uint32_t>(items));
    for (size_t i = 0; i < kRandomReads; ++i) {
        set->randomSlots.push_back(1 + random() % static_cast<uint32_t>(items));
    }
    for (size_t i = 0; i < kWalks; ++i) {
        set->randomOwners.push_back(static_cast<int>(random() % static_cast<uint32_t>(items / kMembersPerOwner)));
    }
    return *sets.emplace(items, std::move(set)).first->second;
}

// ---- Random reads ----------------------------------------------------------------------------

int64_t EngineRandom(const EngineCopy& copy, const DataSet& set)
{
    int64_t sum = 0;
    for (uint32_t slot : set.randomSlots) {
        int32_t value = 0;
        if (rdmReadRecordAt(kValue, &value, sizeof value, 0, copy.itemFile, slot, copy.task) != 0) {
            return -1;
        }
        sum += value;
    }
    return sum;
}

int64_t SqliteRandom(const DataSet& set)
{
    int64_t sum = 0;
    for (uint32_t slot : set.randomSlots) {
        sqlite3_bind_int64(set.bySlot, 1, slot);
        if (sqlite3_step(set.bySlot) != SQLITE_ROW) {
            return -1;
        }
        sum += sqlite3_column_int(set.bySlot, 0);
        sqlite3_reset(set.bySlot);
    }
    return sum;
}

int64_t ExpectedRandom(const DataSet& set)
{
    int64_t sum = 0;
    for (uint32_t slot : set.randomSlots) {
        sum += ValueOf(slot);
    }
    return sum;
}

template <int Kind>   // 0 engine plain, 1 engine compacted, 2 SQLite
void RandomReads(benchmark::State& state)
{
    const DataSet& set = Data(static_cast<int>(state.range(0)));
    const int64_t expected = ExpectedRandom(set);
    for (auto _ : state) {
        const int64_t sum = Kind == 2 ? SqliteRandom(set) : EngineRandom(Kind == 0 ? set.plain : set.compacted, set);
        if (sum != expected) {
            Fail(state, "results differ");
            break;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ops"] = static_cast<double>(kRandomReads);
}

// ---- Scans -------------------------------------------------------------------------------------

int64_t EngineScan(const EngineCopy& copy, int64_t* count)
{
    int64_t sum = 0;
    *count = 0;
    for (int32_t s = d_recfrst(kItem, copy.task, 0); s == 0; s = d_recnext(copy.task, 0)) {
        int32_t value = 0;
        if (d_crread(kValue, &value, sizeof value, copy.task, 0) != 0) {
            return -1;
        }
        sum += value;
        ++*count;
    }
    return sum;
}

int64_t SqliteScan(const DataSet& set, int64_t* count)
{
    int64_t sum = 0;
    *count = 0;
    while (sqlite3_step(set.scan) == SQLITE_ROW) {
        sum += sqlite3_column_int(set.scan, 0);
        ++*count;
    }
    sqlite3_reset(set.scan);
    return sum;
}

template <int Kind>
void Scans(benchmark::State& state)
{
    const DataSet& set = Data(static_cast<int>(state.range(0)));
    int64_t expected = 0;
    for (int i = 1; i <= set.items; ++i) {
        expected += ValueOf(static_cast<uint32_t>(i));
    }
    for (auto _ : state) {
        int64_t count = 0;
        const int64_t sum = Kind == 2 ? SqliteScan(set, &count) : EngineScan(Kind == 0 ? set.plain : set.compacted, &count);
        if (sum != expected || count != set.items) {
            Fail(state, "results differ");
            break;
        }
    }
    state.counters["ops"] = static_cast<double>(set.items);
}

// ---- Set walks ---------------------------------------------------------------------------------

int64_t EngineWalks(const EngineCopy& copy, const DataSet& set)
{
    int64_t sum = 0;
    for (int owner : set.randomOwners) {
        const rdmDba dba = copy.owners[static_cast<size_t>(owner)];
        if (d_csoset(kGroupSet, &dba, copy.task, 0) != 0) {
            return -1;
        }
        for (int32_t s = d_findfm(kGroupSet, copy.task, 0); s == 0; s = d_findnm(kGroupSet, copy.task, 0)) {
            int32_t value = 0;
            d_crread(kValue, &value, sizeof value, copy.task, 0);
            sum += value;
        }
    }
    return sum;
}

int64_t SqliteWalks(const DataSet& set)
{
    int64_t sum = 0;
    for (int owner : set.randomOwners) {
        sqlite3_bind_int(set.byOwner, 1, owner);
        while (sqlite3_step(set.byOwner) == SQLITE_ROW) {
            sum += sqlite3_column_int(set.byOwner, 0);
        }
        sqlite3_reset(set.byOwner);
    }
    return sum;
}

template <int Kind>
void Walks(benchmark::State& state)
{
    const DataSet& set = Data(static_cast<int>(state.range(0)));
    int64_t expected = 0;
    for (int owner : set.randomOwners) {
        for (int m = 0; m < kMembersPerOwner; ++m) {
            expected += ValueOf(static_cast<uint32_t>(owner * kMembersPerOwner + m + 1));
        }
    }
    for (auto _ : state) {
        const int64_t sum = Kind == 2 ? SqliteWalks(set) : EngineWalks(Kind == 0 ? set.plain : set.compacted, set);
        if (sum != expected) {
            Fail(state, "results differ");
            break;
        }
    }
    state.counters["ops"] = static_cast<double>(kWalks * kMembersPerOwner);
}

// ---- Inflation ---------------------------------------------------------------------------------

template <int Kind>   // 0 the engine's inflate from its work area, 2 zlib's uncompress
void Inflation(benchmark::State& state)
{
    const DataSet& set = Data(10000);
    std::vector<uint8_t> area(kRdmWorkAreaSize);
    std::vector<uint8_t> page(kPageSize);
    std::vector<uint8_t> first(kPageSize);
    for (auto _ : state) {
        for (const std::string& stream : set.deflatedPages) {
            const auto* source = reinterpret_cast<const uint8_t*>(stream.data());
            bool done;
            if (Kind == 0) {
                done = rdmPort::Inflate(rdmPort::kFormatDeflate, source, static_cast<uint32_t>(stream.size()), page.data(),
                                        kPageSize, area.data()) == 0;
            } else {
                uLongf length = kPageSize;
                done = uncompress(page.data(), &length, source, static_cast<uLong>(stream.size())) == Z_OK &&
                       length == static_cast<uLongf>(kPageSize);
            }
            if (!done) {
                Fail(state, "inflate failed");
                return;
            }
            benchmark::DoNotOptimize(page.data());
        }
    }
    // Both produce the same page.
    uLongf length = kPageSize;
    uncompress(first.data(), &length, reinterpret_cast<const Bytef*>(set.deflatedPages.back().data()),
               static_cast<uLong>(set.deflatedPages.back().size()));
    if (first != page) {
        Fail(state, "results differ");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(set.deflatedPages.size()) *
                            kPageSize);
    state.counters["ops"] = static_cast<double>(set.deflatedPages.size());
}

// Prints the usual table, then ns per operation of the engine's copies and SQLite side by side.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            auto ops = run.counters.find("ops");
            if (!cvnBenchIsFigureRun(run) || ops == run.counters.end() || ops->second.value <= 0) {
                continue;
            }
            std::string name = run.run_name.str();   // "<scenario>/<kind>/<records>/real_time"
            if (const size_t suffix = name.find("/real_time"); suffix != std::string::npos) {
                name.erase(suffix);
            }
            const size_t first = name.find('/');
            const size_t second = name.find('/', first + 1);
            const std::string scenario = name.substr(0, first) + (second == std::string::npos ? "" : name.substr(second));
            const std::string kind = name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
            const double seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            m_nsPerOp[scenario][kind] = seconds * 1e9 / ops->second.value;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-22s %12s %12s %12s %10s %10s\n", "scenario", "plain ns", "compact ns", "other ns",
                    "plain/oth", "comp/oth");
        for (const auto& [scenario, kinds] : m_nsPerOp) {
            const auto get = [&](const char* kind) {
                auto found = kinds.find(kind);
                return found == kinds.end() ? 0.0 : found->second;
            };
            const double plain = get("plain");
            const double compacted = get("compacted");
            const double other = get("sqlite") + get("zlib");
            std::printf("%-22s %12.1f %12.1f %12.1f %10.2f %10.2f\n", scenario.c_str(), plain, compacted, other,
                        other > 0 ? plain / other : 0.0, other > 0 ? compacted / other : 0.0);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> m_nsPerOp;
};

template <typename Fn>
void Register(const char* scenario, const char* kind, Fn fn)
{
    auto* b = benchmark::RegisterBenchmark((std::string(scenario) + "/" + kind).c_str(), fn);
    b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

}  // namespace

int main(int argc, char** argv)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "cvnDbEngineBench.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return 1;
    }
    g_root = pattern;
    cvnHost::SetDeviceRoot(g_root);
    static EngFileCallbacks table{};
    EngSetFileProviderMaker(&CFileProvider::Create);
    EngGetServices()->FileProvider()->GetCallbacks(&table);
    EngSetDbPortState(&table);

    Register("random", "plain", &RandomReads<0>);
    Register("random", "compacted", &RandomReads<1>);
    Register("random", "sqlite", &RandomReads<2>);
    Register("scan", "plain", &Scans<0>);
    Register("scan", "compacted", &Scans<1>);
    Register("scan", "sqlite", &Scans<2>);
    Register("walk", "plain", &Walks<0>);
    Register("walk", "compacted", &Walks<1>);
    Register("walk", "sqlite", &Walks<2>);
    benchmark::RegisterBenchmark("inflate/compacted", &Inflation<0>)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("inflate/zlib", &Inflation<2>)->Unit(benchmark::kMicrosecond);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    for (auto& [items, set] : DataSets()) {
        for (EngineCopy* copy : {&set->plain, &set->compacted}) {
            d_close(copy->task);
            d_closetask(copy->task);
        }
        sqlite3_finalize(set->bySlot);
        sqlite3_finalize(set->scan);
        sqlite3_finalize(set->byOwner);
        sqlite3_close(set->sqlite);
    }
    DataSets().clear();
    EngFreeServices();
    std::filesystem::remove_all(g_root);
    if (g_failed) {
        std::fprintf(stderr, "the engine and SQLite gave different results\n");
        return 1;
    }
    return 0;
}
