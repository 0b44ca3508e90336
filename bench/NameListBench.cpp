// Next letters per keystroke over 10^5 names: from the name-list file (one node per character
// typed or deleted), from the address-data fallback that counts name by name (over a sorted
// index, as the city index walks it), and from SQLite with an index on the name:
// SELECT DISTINCT upper(substr(name, n + 1, 1)) and count(*) for name LIKE prefix || '%' (the
// pattern bound whole, so that SQLite's LIKE takes the index).
// Three sets of keystrokes, apart: the empty prefix, the one-letter prefixes, and typing and
// deleting 50 names. Prints the ratios of the time per set against SQLite.
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"

#include "CNameListFile.h"
#include "CNameListSearch.h"
#include "CNameListWriter.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace cvnNameListTesting;

struct Names {
    std::vector<std::string> sorted;
    std::vector<std::vector<std::string>> sets;   // the keystrokes' prefixes, per set

    Names()
    {
        std::mt19937 random(2026);
        const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        for (int i = 0; i < 100000; ++i) {
            std::string name;
            const size_t length = 4 + random() % 10;
            for (size_t j = 0; j < length; ++j) {
                name += j > 3 && random() % 6 == 0 ? ' ' : letters[random() % (j < 3 ? 12 : 26)];
            }
            sorted.push_back(name);
        }
        std::sort(sorted.begin(), sorted.end());
        sets.push_back({""});
        std::vector<std::string> ones;
        for (char c = 'A'; c < 'A' + 12; ++c) {
            ones.emplace_back(1, c);
        }
        sets.push_back(ones);
        std::vector<std::string> session;
        for (int i = 0; i < 50; ++i) {
            const std::string& name = sorted[random() % sorted.size()];
            for (size_t n = 2; n <= std::min<size_t>(name.size(), 8); ++n) {
                session.push_back(name.substr(0, n));
            }
            for (size_t n = std::min<size_t>(name.size(), 8); n-- > 2;) {
                session.push_back(name.substr(0, n));
            }
        }
        sets.push_back(session);
    }
};

const Names& TheNames()
{
    static const Names names;
    return names;
}

// The address data's fallback over a sorted index: a prefix seek, then names while they match.
class SortedIndex final : public INameListDatabase {
public:
    explicit SortedIndex(const std::vector<std::string>& names) : m_names(names) {}
    const CDbCollation* NameCollation() override { return &m_collation; }
    const char* ContainerPath() override { return "NONE.IMG"; }
    const char* MapCode() override { return "XX"; }
    bool HasIndex() override { return true; }
    bool HasPostalIndex() override { return false; }
    void UsePostalIndex() override {}
    bool CityNames(const char* prefix, const NameSink& sink) override
    {
        const size_t n = std::strlen(prefix);
        for (auto it = std::lower_bound(m_names.begin(), m_names.end(), std::string(prefix));
             it != m_names.end() && it->compare(0, n, prefix) == 0; ++it) {
            sink(it->c_str());
        }
        return true;
    }
    bool StreetNames(uint32_t, const char*, const NameSink&) override { return false; }
    bool StreetRecords(uint32_t, const char* const[4], uint32_t, const RecordSink&) override { return false; }
    const CNameWordList* TypeWords() override { return nullptr; }

private:
    const std::vector<std::string>& m_names;
    CDbCollation m_collation{kCollationCase};
};

void BM_File(benchmark::State& state)
{
    const Names& names = TheNames();
    NameListFormat format;
    static const std::string bytes = CNameListWriter::BuildList(format, {{1, names.sorted}}).bytes;
    MountedNameLists maps("BENCH.IMG", {{"gplace.nlt", bytes}});
    CNameListFile file;
    if (file.OpenList(maps.PathOf("gplace.nlt").c_str(), 2, 1) != 3) {
        state.SkipWithError("the file did not open");
        return;
    }
    const auto& keys = names.sets[static_cast<size_t>(state.range(0))];
    CLetterList list;
    for (auto _ : state) {
        for (const auto& prefix : keys) {
            benchmark::DoNotOptimize(file.NextLetters(prefix.c_str(), list));
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * keys.size()));
}

void BM_Database(benchmark::State& state)
{
    const Names& names = TheNames();
    SortedIndex index(names.sorted);
    CNameListSearch search;
    int listState = -1;
    search.OpenByMap(1, &index, &listState);
    const auto& keys = names.sets[static_cast<size_t>(state.range(0))];
    CLetterList list;
    for (auto _ : state) {
        for (const auto& prefix : keys) {
            benchmark::DoNotOptimize(search.GetNextLetters(prefix.c_str(), list));
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * keys.size()));
}

void BM_Sqlite(benchmark::State& state)
{
    const Names& names = TheNames();
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "PRAGMA case_sensitive_like = ON; CREATE TABLE n(name TEXT); BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO n VALUES(?)", -1, &insert, nullptr);
    for (const auto& name : names.sorted) {
        sqlite3_bind_text(insert, 1, name.c_str(), -1, SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT; CREATE INDEX n_name ON n(name)", nullptr, nullptr, nullptr);
    sqlite3_stmt* next = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT DISTINCT upper(substr(name, ?2 + 1, 1)) FROM n WHERE name LIKE ?1 AND length(name) > ?2",
                       -1, &next, nullptr);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM n WHERE name LIKE ?1", -1, &count, nullptr);
    const auto& keys = names.sets[static_cast<size_t>(state.range(0))];
    // prefix || '%' bound as one text, so that the LIKE can use the index.
    std::vector<std::string> patterns;
    for (const auto& prefix : keys) {
        patterns.push_back(prefix + "%");
    }
    for (auto _ : state) {
        for (const auto& pattern : patterns) {
            const std::string prefix = pattern.substr(0, pattern.size() - 1);
            sqlite3_bind_text(next, 1, pattern.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int(next, 2, static_cast<int>(prefix.size()));
            int letters = 0;
            while (sqlite3_step(next) == SQLITE_ROW) {
                ++letters;
            }
            sqlite3_reset(next);
            sqlite3_bind_text(count, 1, pattern.c_str(), -1, SQLITE_STATIC);
            sqlite3_step(count);
            benchmark::DoNotOptimize(letters + sqlite3_column_int(count, 0));
            sqlite3_reset(count);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * keys.size()));
    sqlite3_finalize(next);
    sqlite3_finalize(count);
    sqlite3_close(db);
}

BENCHMARK(BM_File)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Database)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sqlite)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    static const char* const sets[] = {"empty prefix", "one letter", "typing and deleting"};
    static std::vector<std::string> names;
    for (int set = 0; set < 3; ++set) {
        const std::string arg = "/" + std::to_string(set);
        names.push_back(std::string("file / SQLite, ") + sets[set]);
        names.push_back("BM_File" + arg);
        names.push_back("BM_Sqlite" + arg);
        names.push_back(std::string("database / SQLite, ") + sets[set]);
        names.push_back("BM_Database" + arg);
        names.push_back("BM_Sqlite" + arg);
    }
    std::vector<cvnBenchRatio> ratios;
    for (size_t k = 0; k + 2 < names.size(); k += 3) {
        ratios.push_back({names[k].c_str(), names[k + 1].c_str(), names[k + 2].c_str()});
    }
    return cvnRunBenchmarksWithRatios(argc, argv, ratios);
}
