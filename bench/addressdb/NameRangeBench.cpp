// ns per name-range lookup of the layer table reader (FindNameRange kinds 0-2, and FindKey) over
// written tables of 10^4 and 10^5 street records (10^6 too with CVN_BENCH_MILLION=1; names of
// 5-40 characters, a fifth of them repeated), against SQLite holding the same names in the
// same order with an index in the matching collation: BINARY for CASE, NOCASE for NO_CASE and
// a registered collation over the same compare for COMPOSITE_KEY. Kind 1 is a range up to the
// text with character 19 appended, kind 2 a prefix range up to the text with its last
// character raised (not for COMPOSITE_KEY: SQLite has no upper bound for the next primary
// weight). Both sides use 1024-byte pages and 128 cache pages. The first and last record of
// every probe must agree, else the run fails.
#include "AddressDbBenchDevice.h"
#include "CCountingEnginePool.h"
#include "CDbCollation.h"
#include "CFileProvider.h"
#include "CLayerTableWriter.h"
#include "CNameGroupTable.h"
#include "EngFileCallbacks.h"
#include "EngMemory.h"
#include "EngServices.h"
#include "MainLayRecord.h"
#include "cvnBenchRatios.h"
#include "cvnHost.h"
#include "rdmEngDbCalls.h"
#include "rdmEngine.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace cvnAddressTesting;

namespace {

constexpr int32_t kCachePages = 128;
constexpr size_t kProbes = 256;
constexpr uint32_t kNone = CLayerNameRun::kNone;

struct Collation {
    const char* name;
    uint16_t index;
    const char* sqlite;
};
constexpr Collation kCollations[] = {
    {"CASE", kCollationCase, "BINARY"},
    {"NO_CASE", kCollationNoCase, "NOCASE"},
    {"COMPOSITE_KEY", kCollationCompositeKey, "COMPOSITE"},
};

int CompositeCompare(void*, int aLength, const void* a, int bLength, const void* b)
{
    static const CDbCollation collation(kCollationCompositeKey);
    const std::string left(static_cast<const char*>(a), static_cast<size_t>(aLength));
    const std::string right(static_cast<const char*>(b), static_cast<size_t>(bLength));
    return collation.Compare(left.c_str(), right.c_str(), true);
}

struct Table {
    Collation collation;
    std::vector<std::string> names;   // slot s is names[s - 1]
    std::vector<std::string> probes[7];   // by prefix length 1-6; [0] whole names for FindKey
    CLayerHandleParts handle;
    CNameGroupTable group;
    std::unique_ptr<MainLayRecord> reader;
    sqlite3* db = nullptr;
    sqlite3_stmt* range[2][2] = {};   // [exact or range][first or last]
    sqlite3_stmt* key = nullptr;
};

std::string RandomName(std::mt19937& rng)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
    const size_t length = 5 + rng() % 36;
    std::string name;
    for (size_t i = 0; i < length; ++i) {
        name += kLetters[rng() % (i == 0 ? 52 : sizeof kLetters - 1)];
    }
    return name;
}

void Check(int status, sqlite3* db)
{
    if (status != SQLITE_OK && status != SQLITE_DONE && status != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

sqlite3_stmt* Prepare(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), db);
    return statement;
}

std::map<std::pair<int, size_t>, Table*>& Tables()
{
    static std::map<std::pair<int, size_t>, Table*> tables;
    return tables;
}

Table& TheTable(int c, size_t count)
{
    Table*& slot = Tables()[{c, count}];
    if (slot != nullptr) {
        return *slot;
    }
    auto* t = new Table;
    slot = t;
    t->collation = kCollations[c];
    std::mt19937 rng(static_cast<uint32_t>(count + 17 * c));
    for (size_t i = 0; i < count; ++i) {
        t->names.push_back(i > 0 && rng() % 5 == 0 ? t->names[rng() % i] : RandomName(rng));
    }
    const CDbCollation order(t->collation.index);
    std::stable_sort(t->names.begin(), t->names.end(), [&order](const std::string& a, const std::string& b) {
        return order.Compare(a.c_str(), b.c_str(), true) < 0;
    });
    for (size_t length = 1; length <= 6; ++length) {
        for (size_t p = 0; p < kProbes; ++p) {
            std::string text = t->names[rng() % count].substr(0, length);
            if (p % 5 == 0) {
                text.back() = static_cast<char>('a' + rng() % 26);   // often absent
            }
            t->probes[length].push_back(text);
        }
    }
    for (size_t p = 0; p < kProbes; ++p) {
        t->probes[0].push_back(p % 2 == 0 ? t->names[rng() % count] : RandomName(rng));
    }

    const std::string folder = std::string(std::getenv("CVN_BENCH_ROOT")) + "/SDMMC/" + t->collation.name +
                               std::to_string(count);
    LayerTableContents contents;
    for (const std::string& name : t->names) {
        contents.rows.push_back(LayerRow{contents.names.Add(name), 1, 1, 0, {}});
    }
    if (!cvnDbTesting::CDbWriter::WriteToFolder(CLayerTableWriter::Build(contents), folder)) {
        std::abort();
    }
    EngDbTask task = nullptr;
    IEngDbCalls& db = EngDbCalls();
    const std::string path = std::string("\\SDMMC\\") + t->collation.name + std::to_string(count) + "\\layer";
    if (db.OpenTask(&task, nullptr) != 0 || db.SetPages(kCachePages, kCachePages, task) != 0 ||
        db.Open(path.c_str(), "s", task) != 0) {
        std::abort();
    }
    t->handle.task = task;
    t->reader = std::make_unique<MainLayRecord>(&t->handle, 0);
    t->reader->Init(0, kLayerFile, kLayerRecordType, kNameIdField, kGroupField, kFeatureField, kSubValueField,
                    kMemberFile, kMemberRecordType, kLayerNameType, kLayerNameFile, nullptr);
    t->group.sortOrder = t->collation.index;
    t->reader->SetNameGroup(&t->group);
    if (t->reader->RecordCount() != count) {
        std::abort();
    }

    Check(sqlite3_open((folder + "/names.sqlite").c_str(), &t->db), t->db);
    Check(sqlite3_create_collation(t->db, "COMPOSITE", SQLITE_UTF8, nullptr, &CompositeCompare), t->db);
    Check(sqlite3_exec(t->db, "PRAGMA page_size=1024; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;", nullptr,
                       nullptr, nullptr),
          t->db);
    Check(sqlite3_exec(t->db, ("PRAGMA cache_size=" + std::to_string(kCachePages)).c_str(), nullptr, nullptr, nullptr),
          t->db);
    Check(sqlite3_exec(t->db,
                       ("CREATE TABLE streets(name TEXT COLLATE " + std::string(t->collation.sqlite) +
                        "); BEGIN;")
                           .c_str(),
                       nullptr, nullptr, nullptr),
          t->db);
    sqlite3_stmt* insert = Prepare(t->db, "INSERT INTO streets(rowid, name) VALUES(?1, ?2)");
    for (size_t i = 0; i < count; ++i) {
        sqlite3_bind_int64(insert, 1, static_cast<sqlite3_int64>(i + 1));
        sqlite3_bind_text(insert, 2, t->names[i].c_str(), -1, SQLITE_STATIC);
        Check(sqlite3_step(insert), t->db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Check(sqlite3_exec(t->db, "COMMIT; CREATE INDEX names ON streets(name);", nullptr, nullptr, nullptr), t->db);
    // Ties in the index come in row order: the first and the last of equal names.
    const std::string first = " ORDER BY name, rowid LIMIT 1";
    const std::string last = " ORDER BY name DESC, rowid DESC LIMIT 1";
    const std::string exact = "SELECT rowid FROM streets WHERE name = ?1";
    const std::string ranged = "SELECT rowid FROM streets WHERE name >= ?1 AND name < ?2";
    t->range[0][0] = Prepare(t->db, exact + first);
    t->range[0][1] = Prepare(t->db, exact + last);
    t->range[1][0] = Prepare(t->db, ranged + first);
    t->range[1][1] = Prepare(t->db, ranged + last);
    t->key = Prepare(t->db, "SELECT rowid FROM streets WHERE name >= ?1" + first);
    return *t;
}

uint32_t Row(sqlite3_stmt* statement)
{
    const uint32_t row = sqlite3_step(statement) == SQLITE_ROW ? static_cast<uint32_t>(sqlite3_column_int64(statement, 0))
                                                               : kNone;
    sqlite3_reset(statement);
    return row;
}

// The upper bound of a kind as SQLite compares: character 19 appended, or the last character
// raised in the collation's own case.
std::string UpperBound(const Table& t, const std::string& text, int kind)
{
    if (kind == kNameRangeBelowMark) {
        return text + "\x13";
    }
    std::string bound = text;
    char& last = bound.back();
    if (t.collation.index == kCollationNoCase) {
        last = static_cast<char>(std::tolower(static_cast<unsigned char>(last)));
    }
    last = static_cast<char>(last + 1);
    return bound;
}

CLayerNameRun SqliteRange(Table& t, const std::string& text, int kind)
{
    CLayerNameRun run;
    const int ranged = kind == kNameRangeExact ? 0 : 1;
    const std::string bound = UpperBound(t, text, kind);
    for (int end = 0; end < 2; ++end) {
        sqlite3_stmt* statement = t.range[ranged][end];
        sqlite3_bind_text(statement, 1, text.c_str(), -1, SQLITE_STATIC);
        if (ranged != 0) {
            sqlite3_bind_text(statement, 2, bound.c_str(), -1, SQLITE_STATIC);
        }
        (end == 0 ? run.first : run.last) = Row(statement);
    }
    return run;
}

CLayerNameRun ReaderRange(Table& t, const std::string& text, int kind)
{
    CLayerNameRun run;
    t.reader->FindNameRange(text.c_str(), kind, &run);
    return run;
}

uint32_t ReaderKey(Table& t, const std::string& text)
{
    int status = 0;
    uint32_t slot = 0;
    t.reader->ClearFound();
    if (!t.reader->FindKey(text.c_str(), &status) || status == kDbFindPastEnd) {
        return kNone;
    }
    t.reader->GetPosition(&slot, nullptr);
    return slot;
}

uint32_t SqliteKey(Table& t, const std::string& text)
{
    sqlite3_bind_text(t.key, 1, text.c_str(), -1, SQLITE_STATIC);
    return Row(t.key);
}

// Every probe of the benchmark gives the same records on both sides.
bool Agree(Table& t, int kind, size_t length)
{
    for (const std::string& text : t.probes[length]) {
        if (kind < 0) {
            if (ReaderKey(t, text) != SqliteKey(t, text)) {
                std::fprintf(stderr, "FindKey \"%s\": %u against %u\n", text.c_str(), ReaderKey(t, text),
                             SqliteKey(t, text));
                return false;
            }
            continue;
        }
        const CLayerNameRun a = ReaderRange(t, text, kind);
        const CLayerNameRun b = SqliteRange(t, text, kind);
        if (a.first != b.first || a.last != b.last) {
            std::fprintf(stderr, "%s kind %d \"%s\": %u-%u against %u-%u\n", t.collation.name, kind, text.c_str(),
                         a.first, a.last, b.first, b.last);
            return false;
        }
    }
    return true;
}

void Run(benchmark::State& state, int c, size_t count, int kind, size_t length, bool sqlite)
{
    Table& t = TheTable(c, count);
    if (!Agree(t, kind, length)) {
        state.SkipWithError("the reader and SQLite give different records");
        return;
    }
    const std::vector<std::string>& probes = t.probes[length];
    size_t i = 0;
    for (auto _ : state) {
        const std::string& text = probes[i];
        if (kind < 0) {
            benchmark::DoNotOptimize(sqlite ? SqliteKey(t, text) : ReaderKey(t, text));
        } else {
            benchmark::DoNotOptimize(sqlite ? SqliteRange(t, text, kind) : ReaderRange(t, text, kind));
        }
        i = (i + 1) % probes.size();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string pattern = SetUpAddressDbBenchDevice("cvnNameRangeBench");
    if (pattern.empty()) {
        return 1;
    }

    std::vector<size_t> sizes = {10000, 100000};
    if (const char* million = std::getenv("CVN_BENCH_MILLION"); million != nullptr && million[0] == '1') {
        sizes.push_back(1000000);
    }
    std::deque<std::string> names;
    std::vector<cvnBenchRatio> ratios;
    for (int c = 0; c < static_cast<int>(std::size(kCollations)); ++c) {
        for (const size_t count : sizes) {
            for (int kind = -1; kind <= kNameRangeNextWeight; ++kind) {
                if (kind == kNameRangeNextWeight && kCollations[c].index == kCollationCompositeKey) {
                    continue;
                }
                for (size_t length = kind < 0 ? 0 : 1; length <= (kind < 0 ? 0u : 6u); ++length) {
                    const std::string what = std::string(kCollations[c].name) + "/" + std::to_string(count) + "/" +
                                             (kind < 0 ? "key" : 'k' + std::to_string(kind) + "/L" +
                                                                     std::to_string(length));
                    const std::string& reader = names.emplace_back("Reader/" + what);
                    const std::string& sqlite = names.emplace_back("Sqlite/" + what);
                    const std::string& label = names.emplace_back("reader / SQLite " + what);
                    benchmark::RegisterBenchmark(reader.c_str(), [=](benchmark::State& s) {
                        Run(s, c, count, kind, length, false);
                    })->MinTime(0.05);
                    benchmark::RegisterBenchmark(sqlite.c_str(), [=](benchmark::State& s) {
                        Run(s, c, count, kind, length, true);
                    })->MinTime(0.05);
                    ratios.push_back({label.c_str(), reader.c_str(), sqlite.c_str()});
                }
            }
        }
    }
    const int result = cvnRunBenchmarksWithRatios(argc, argv, ratios);
    std::filesystem::remove_all(pattern);
    return result;
}
