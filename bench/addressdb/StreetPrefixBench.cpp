// Typed street prefixes over a table of 20000 accented street names (German, French, Spanish,
// Hungarian, Icelandic words in Windows-1252) in the built-in accent-aware order: the address
// searcher's FindStreets and the count of its name range, against SQLite holding the same names
// in UTF-8 with an index under an ICU collator of primary strength, where a prefix is an index
// seek followed by a step over the rows whose first characters compare equal. The prefixes are
// typed in capitals without accents. Both sides must find the same count for prefixes of letters
// A-Z only that reach no Þ, Æ, Ð or ß (ICU weighs them otherwise and passes over
// blanks), else the run fails. Ratio: ours / SQLite. The same over the demo town's street
// table (its records' names as the demo device writes them, a few hundred): a second ratio.
#include "AddressDbBenchDevice.h"
#include "CAddressSearcher.h"
#include "CDbSearchCursor.h"
#include "CLayerTableWriter.h"
#include "CNameGroupTable.h"
#include "DemoAddresses.h"
#include "DemoRoot.h"
#include "MainLayRecord.h"
#include "TownMapSet.h"
#include "cvnBenchRatios.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace cvnAddressTesting;

namespace {

constexpr int32_t kCachePages = 128;
constexpr size_t kRecords = 20000;
constexpr size_t kPrefixes = 512;

// Windows-1252 words; \xDF ß, \xE9 é, \xF6 ö, \xE1 á, \xF1 ñ, \xDE Þ, \xE6 æ, \xF0 ð, \xFC ü.
const char* const kWords[] = {"Stra\xDF" "e", "Schlo\xDF", "M\xFChlen", "Fr\xF6" "bel", "Rue", "d'Al\xE9sia", "\xC9" "cole",
                              "C\xF4te", "Calle", "Alcal\xE1", "Espa\xF1" "a", "Ni\xF1o", "\xC1rp\xE1" "d", "utca",
                              "D\xF3zsa", "t\xE9r", "\xDE" "ing", "g\xF6tu", "\xC6gis", "A\xF0" "al", "Berg", "Wald",
                              "Markt", "Kirch", "Hafen", "Lind", "Ost", "Nord", "Saint", "Pont"};

std::string RandomName(std::mt19937& rng)
{
    std::string name;
    for (int i = 1 + static_cast<int>(rng() % 3); i > 0; --i) {
        if (!name.empty())
            name += rng() % 4 == 0 ? '-' : ' ';
        name += kWords[rng() % std::size(kWords)];
    }
    return name;
}

std::string Utf8Of(const std::string& cp1252, const CDbCollation& collation)
{
    std::u16string wide;
    for (const char c : cp1252)
        wide += static_cast<char16_t>(collation.ByteToUnicode(static_cast<uint8_t>(c)));
    std::string out;
    for (const char16_t u : wide) {
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | u >> 6);
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | u >> 12);
            out += static_cast<char>(0x80 | (u >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

// The typed form: capitals, accents dropped, through the table's own fold.
std::string Typed(const std::string& name, size_t length, const CDbCollation& collation)
{
    std::string out;
    for (size_t i = 0; i < name.size() && out.size() < length; ++i)
        out += static_cast<char>(collation.ConvertByte(static_cast<uint8_t>(name[i]), false, true));
    return out;
}

// Letters A-Z only, and not reaching a Þ, Æ, Ð or ß, which ICU does not weigh as T, A, D, S.
bool Comparable(const std::string& text)
{
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        return false;
    for (const std::string word : {"TING", "AGIS", "ADAL", "STRASE", "SCHLOS"}) {
        if (word.starts_with(text) || text.starts_with(word))
            return false;
    }
    return true;
}

UCollator* PrimaryCollator()
{
    static UCollator* collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* made = ucol_open("", &status);
        if (U_FAILURE(status))
            std::abort();
        ucol_setStrength(made, UCOL_PRIMARY);
        // Hyphens weigh as blanks here too.
        ucol_setAttribute(made, UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &status);
        return made;
    }();
    return collator;
}

int IcuCompare(void*, int aLength, const void* a, int bLength, const void* b)
{
    UErrorCode status = U_ZERO_ERROR;
    return ucol_strcollUTF8(PrimaryCollator(), static_cast<const char*>(a), aLength, static_cast<const char*>(b),
                            bLength, &status);
}

// The first n code points of a UTF-8 text, in bytes.
int PrefixBytes(const unsigned char* text, int bytes, int n)
{
    int i = 0;
    for (; i < bytes && n > 0; --n) {
        const unsigned char c = text[i];
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : 3;
    }
    return std::min(i, bytes);
}

struct Table {
    std::vector<std::string> names;   // record r is names[r - 1]
    std::vector<std::string> prefixes;
    std::vector<std::string> prefixesUtf8;
    CLayerHandleParts handle;
    CNameGroupTable group;
    ZipCityTbl zip;
    CDbRecordCache zipCache;
    std::unique_ptr<MainLayRecord> reader;
    CDbSearchCursor cursor;
    OneTableAddressMap map;
    CAddressSearcher* searcher = nullptr;
    sqlite3* db = nullptr;
    sqlite3_stmt* seek = nullptr;
};

int32_t OursCount(Table& t, const std::string& prefix)
{
    const int32_t first = t.searcher->FindStreets(prefix.c_str(), 0);
    return first < 1 ? 0 : t.searcher->CountNameRange(prefix.c_str(), false);
}

int32_t SqliteCount(Table& t, const std::string& prefix)
{
    const int chars = static_cast<int>(prefix.size());   // typed prefixes are ASCII
    sqlite3_reset(t.seek);
    sqlite3_bind_text(t.seek, 1, prefix.data(), static_cast<int>(prefix.size()), SQLITE_STATIC);
    int32_t count = 0;
    while (sqlite3_step(t.seek) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(t.seek, 0);
        const int bytes = sqlite3_column_bytes(t.seek, 0);
        if (IcuCompare(nullptr, PrefixBytes(text, bytes, chars), text, chars, prefix.data()) != 0)
            break;
        ++count;
    }
    return count;
}

// A street table of the names (Windows-1252), and the prefixes typed from them, in the
// database and SQLite file named so.
Table* MakeTable(std::vector<std::string> names, const std::string& label)
{
    auto* t = new Table;
    t->names = std::move(names);
    std::mt19937 rng(225);
    const CDbCollation collation(kCollationCompositeKey);
    std::stable_sort(t->names.begin(), t->names.end(), [&collation](const std::string& a, const std::string& b) {
        return collation.Compare(a.c_str(), b.c_str(), false) < 0;
    });
    for (size_t i = 0; i < kPrefixes; ++i) {
        const std::string& name = t->names[rng() % t->names.size()];
        t->prefixes.push_back(Typed(name, 1 + rng() % 6, collation));
    }
    LayerTableContents contents;
    contents.zips = {{44011, contents.zipNames.Add("AVON"), 0, contents.zipNames.Add("OH")}};
    contents.attributes = {{"Zip", 'l', 4}, {"Range", 'l', 4}};
    std::map<std::string, uint32_t> ids;
    for (const std::string& name : t->names) {
        const auto known = ids.find(name);
        const uint32_t id = known != ids.end() ? known->second : ids[name] = contents.names.Add(name);
        contents.rows.push_back(LayerRow{id, 10, 1, 0, {CLayerTableWriter::Bytes32(1), CLayerTableWriter::Bytes32(0)}});
    }
    contents.name = label;
    const std::string folder = std::string(std::getenv("CVN_BENCH_ROOT")) + "/SDMMC/" + label;
    if (!cvnDbTesting::CDbWriter::WriteToFolder(CLayerTableWriter::Build(contents), folder))
        std::abort();
    EngDbTask task = nullptr;
    IEngDbCalls& db = EngDbCalls();
    if (db.OpenTask(&task, nullptr) != 0 || d_setpages(kCachePages, kCachePages, static_cast<rdmTask>(task)) != 0 ||
        db.Open(("\\SDMMC\\" + label + "\\" + label).c_str(), "s", task) != 0)
        std::abort();
    t->handle.task = task;
    t->group.SetSingleLayer(3, 42, 0, "Roads");
    t->group.sortOrder = kCollationCompositeKey;
    t->reader = std::make_unique<MainLayRecord>(&t->handle, 0);
    t->reader->Init(0, kLayerFile, kLayerRecordType, kNameIdField, kGroupField, kFeatureField, kSubValueField,
                    kMemberFile, kMemberRecordType, kLayerNameType, kLayerNameFile, nullptr);
    t->zip.Bind(task, &t->zipCache);
    t->zip.Init(0, kLayerZipFile, kLayerZipType, kLayerZipNameFile, kLayerZipNameType, 1);
    t->reader->SetZipLink(&t->zip, nullptr, 0);
    t->reader->SetRangeField(1);
    const CLayerFieldDesc fields[2] = {{kGroupField + 1, 'l', 0, 4, 0, CLayerFieldDesc::kUnsigned},
                                       {kGroupField + 2, 'l', 0, 4, 0, CLayerFieldDesc::kUnsigned}};
    uint32_t count = 0;
    size_t size = 0;
    t->reader->SetFields(fields, 2, &count, &size);
    t->handle.AllocateTexts(count, size);
    t->reader->SetNameGroup(&t->group);
    t->reader->MarkAddressInfo();
    if (t->reader->RecordCount() != t->names.size())
        std::abort();
    t->cursor.Attach(t->reader.get());
    t->map.table = &t->cursor;
    CAddressSearcher::Create(&t->searcher, t->map);
    if (t->searcher == nullptr || !t->searcher->IsOpen())
        std::abort();

    // The same names in SQLite, 1024-byte pages and 128 cache pages as the table reader has.
    const std::string file = std::string(std::getenv("CVN_BENCH_ROOT")) + "/" + label + ".sqlite";
    if (sqlite3_open(file.c_str(), &t->db) != SQLITE_OK ||
        sqlite3_create_collation(t->db, "ICU", SQLITE_UTF8, nullptr, &IcuCompare) != SQLITE_OK ||
        sqlite3_exec(t->db, "PRAGMA page_size=1024; PRAGMA cache_size=128; CREATE TABLE s(name TEXT);", nullptr,
                     nullptr, nullptr) != SQLITE_OK)
        std::abort();
    sqlite3_exec(t->db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(t->db, "INSERT INTO s VALUES(?1)", -1, &insert, nullptr);
    for (const std::string& name : t->names) {
        const std::string utf8 = Utf8Of(name, collation);
        sqlite3_bind_text(insert, 1, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE)
            std::abort();
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (sqlite3_exec(t->db, "COMMIT; CREATE INDEX byname ON s(name COLLATE ICU);", nullptr, nullptr, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(t->db, "SELECT name FROM s WHERE name >= ?1 COLLATE ICU ORDER BY name COLLATE ICU", -1,
                           &t->seek, nullptr) != SQLITE_OK)
        std::abort();
    return t;
}

Table& TheTable()
{
    static Table* table = [] {
        std::mt19937 rng(225);
        std::vector<std::string> names;
        for (size_t i = 0; i < kRecords; ++i)
            names.push_back(RandomName(rng));
        return MakeTable(std::move(names), "prefix");
    }();
    return *table;
}

// The demo town's street records, one a drawn road, named as the device's map names them.
Table& TownTable()
{
    static Table* table = [] {
        std::vector<std::string> names;
        for (const demo::TownStreet& street : demo::TownStreetList(town::MakeScene(cvnDemoRoot::kTownSeed)))
            names.push_back(demo::ToMapCodePage(street.name));
        return MakeTable(std::move(names), "town");
    }();
    return *table;
}

// Both sides agree on the prefixes of plain letters before anything is timed.
bool Agree(Table& t, benchmark::State& state)
{
    for (const std::string& prefix : t.prefixes) {
        if (!Comparable(prefix))
            continue;
        const int32_t ours = OursCount(t, prefix);
        const int32_t theirs = SqliteCount(t, prefix);
        if (ours != theirs || ours == 0) {
            state.SkipWithError(("counts differ for \"" + prefix + "\": " + std::to_string(ours) + " and " +
                                 std::to_string(theirs))
                                    .c_str());
            return false;
        }
    }
    return true;
}

void RunOurs(Table& t, benchmark::State& state)
{
    if (!Agree(t, state))
        return;
    size_t i = 0;
    int64_t found = 0;
    for (auto _ : state) {
        found += OursCount(t, t.prefixes[i]);
        i = (i + 1) % t.prefixes.size();
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

void RunSqlite(Table& t, benchmark::State& state)
{
    size_t i = 0;
    int64_t found = 0;
    for (auto _ : state) {
        found += SqliteCount(t, t.prefixes[i]);
        i = (i + 1) % t.prefixes.size();
    }
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

void BM_StreetPrefix_Ours(benchmark::State& state) { RunOurs(TheTable(), state); }
void BM_StreetPrefix_SqliteIcu(benchmark::State& state) { RunSqlite(TheTable(), state); }
void BM_TownStreetPrefix_Ours(benchmark::State& state) { RunOurs(TownTable(), state); }
void BM_TownStreetPrefix_SqliteIcu(benchmark::State& state) { RunSqlite(TownTable(), state); }

BENCHMARK(BM_StreetPrefix_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StreetPrefix_SqliteIcu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TownStreetPrefix_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TownStreetPrefix_SqliteIcu)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    const std::string pattern = SetUpAddressDbBenchDevice("cvnStreetPrefixBench");
    if (pattern.empty())
        return 1;
    const int result = cvnRunBenchmarksWithRatios(
        argc, argv,
        {{"street prefix, ours / SQLite with ICU", "BM_StreetPrefix_Ours", "BM_StreetPrefix_SqliteIcu"},
         {"demo town street prefix, ours / SQLite with ICU", "BM_TownStreetPrefix_Ours", "BM_TownStreetPrefix_SqliteIcu"}});
    std::filesystem::remove_all(pattern);
    return result;
}
