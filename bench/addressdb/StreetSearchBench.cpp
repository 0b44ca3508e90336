// The address searcher over written street tables of 10^4 to 10^6 records: FindStreets for
// prefixes of 1 to 6 characters, CountResults(10000) over the name range of one letter, and the
// rebuild of a street's house-number state over 500 segments (with the bytes its range list
// holds). Results are checked against the sorted names; a difference fails the run.
#include "AddressDbBenchDevice.h"
#include "CAddressSearcher.h"
#include "CDbSearchCursor.h"
#include "CLayerTableWriter.h"
#include "CNameGroupTable.h"
#include "MainLayRecord.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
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
constexpr size_t kKeys = 1024;
constexpr int kStreetSegments = 500;
const char* const kStreet = "MMMAIN";

struct Table {
    std::vector<std::string> names;   // record r is names[r - 1]
    CLayerHandleParts handle;
    CNameGroupTable group;
    ZipCityTbl zip;
    CDbRecordCache zipCache;
    std::unique_ptr<MainLayRecord> reader;
    CDbSearchCursor cursor;
    OneTableAddressMap map;
    CAddressSearcher* searcher = nullptr;
    int32_t street = -1;
};

std::string RandomName(std::mt19937& rng)
{
    static const char* const kParts[] = {"BER", "GEN", "MILL", "STRA", "WALD", "CHA", "TEAU", "SAN", "TA",
                                         "MAR", "A",   "SCH",  "ON",   "BR",   "UCK", "D",   "EL"};
    std::string name;
    for (int i = 2 + static_cast<int>(rng() % 4); i > 0; --i) {
        name += kParts[rng() % std::size(kParts)];
    }
    return name;
}

uint32_t PackedRange(uint32_t first, uint32_t distance, uint32_t parity)
{
    return parity << 29 | first << 13 | distance;
}

Table& TheTable(size_t records)
{
    static std::map<size_t, Table*> tables;
    if (Table* found = tables[records]; found != nullptr) {
        return *found;
    }
    auto* t = new Table;
    std::mt19937 rng(87);
    const CDbCollation collation(kCollationNoCase);
    for (size_t i = 0; i + kStreetSegments < records; ++i) {
        t->names.push_back(RandomName(rng));
    }
    for (int s = 0; s < kStreetSegments; ++s) {
        t->names.push_back(kStreet);
    }
    std::stable_sort(t->names.begin(), t->names.end(), [&collation](const std::string& a, const std::string& b) {
        return collation.Compare(a.c_str(), b.c_str(), false) < 0;
    });
    LayerTableContents contents;
    contents.zips = {{44011, contents.zipNames.Add("AVON"), 0, contents.zipNames.Add("OH")}};
    contents.attributes = {{"Zip", 'l', 4}, {"Range", 'l', 4}};
    std::map<std::string, uint32_t> ids;
    int segment = 0;
    for (const std::string& name : t->names) {
        const auto known = ids.find(name);
        const uint32_t id = known != ids.end() ? known->second : ids[name] = contents.names.Add(name);
        const uint32_t range = name == kStreet ? PackedRange(static_cast<uint32_t>(1 + 10 * segment++), 8, 1) : 0;
        contents.rows.push_back(LayerRow{id, 10, 1, 0, {CLayerTableWriter::Bytes32(1), CLayerTableWriter::Bytes32(range)}});
    }
    const std::string folder = std::string(std::getenv("CVN_BENCH_ROOT")) + "/SDMMC/s" + std::to_string(records);
    if (!cvnDbTesting::CDbWriter::WriteToFolder(CLayerTableWriter::Build(contents), folder)) {
        std::abort();
    }
    EngDbTask task = nullptr;
    IEngDbCalls& db = EngDbCalls();
    const std::string path = "\\SDMMC\\s" + std::to_string(records) + "\\layer";
    if (db.OpenTask(&task, nullptr) != 0 || d_setpages(kCachePages, kCachePages, static_cast<rdmTask>(task)) != 0 ||
        db.Open(path.c_str(), "s", task) != 0) {
        std::abort();
    }
    t->handle.task = task;
    t->group.SetSingleLayer(3, 42, 0, "Roads");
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
    if (t->reader->RecordCount() != records) {
        std::abort();
    }
    t->cursor.Attach(t->reader.get());
    t->map.table = &t->cursor;
    CAddressSearcher::Create(&t->searcher, t->map);
    if (t->searcher == nullptr || !t->searcher->IsOpen()) {
        std::abort();
    }
    t->street = static_cast<int32_t>(std::find(t->names.begin(), t->names.end(), kStreet) - t->names.begin()) + 1;
    tables[records] = t;
    return *t;
}

void BM_FindStreets(benchmark::State& state)
{
    Table& t = TheTable(static_cast<size_t>(state.range(0)));
    const auto length = static_cast<size_t>(state.range(1));
    std::mt19937 rng(5);
    std::vector<std::string> prefixes;
    for (size_t i = 0; i < kKeys; ++i) {
        prefixes.push_back(t.names[rng() % t.names.size()].substr(0, length));
    }
    for (size_t i = 0; i < 16; ++i) {
        const int32_t first = t.searcher->FindStreets(prefixes[i].c_str(), 0);
        const auto expected = std::find_if(t.names.begin(), t.names.end(), [&](const std::string& n) {
            return n.compare(0, prefixes[i].size(), prefixes[i]) == 0;
        });
        if (first != static_cast<int32_t>(expected - t.names.begin()) + 1) {
            state.SkipWithError("the name range starts elsewhere");
            return;
        }
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(t.searcher->FindStreets(prefixes[i].c_str(), 0));
        i = (i + 1) % kKeys;
    }
}

void BM_CountResults(benchmark::State& state)
{
    Table& t = TheTable(static_cast<size_t>(state.range(0)));
    const int32_t first = t.searcher->FindStreets("B", 0);
    if (first < 1 || t.searcher->SetupIteration(2, first, 0, 0, nullptr, -1) != 0) {
        state.SkipWithError("no name range");
        return;
    }
    uint32_t results = 0;
    for (auto _ : state) {
        results = t.searcher->CountResults(10000);
        benchmark::DoNotOptimize(results);
    }
    state.counters["results"] = static_cast<double>(results);
}

void BM_RebuildHouseNumbers(benchmark::State& state)
{
    Table& t = TheTable(10000);
    // The street's records are walked within the name range, as after the street was found.
    if (t.searcher->FindStreets(kStreet, 0) != t.street) {
        state.SkipWithError("the street is not found");
        return;
    }
    CHouseNumberState& numbers = t.searcher->HouseNumbers();
    size_t sides = 0;
    size_t bytes = 0;
    bool flip = false;
    for (auto _ : state) {
        // Alternate the flags so that every target rebuilds.
        numbers.SetStreet(t.street, flip ? CAddressSearcher::kIterateSameName : 0);
        flip = !flip;
        sides = numbers.Ranges().Sides().size();
        bytes = numbers.Ranges().Sides().capacity() * sizeof(CHouseRangeSide);
    }
    if (sides != 2 * kStreetSegments) {
        state.SkipWithError(("not every segment was read: " + std::to_string(sides)).c_str());
        return;
    }
    state.counters["listBytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_FindStreets)
    ->ArgsProduct({{10000, 100000, 1000000}, {1, 2, 3, 4, 5, 6}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CountResults)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildHouseNumbers)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    const std::string pattern = SetUpAddressDbBenchDevice("cvnStreetSearchBench");
    if (pattern.empty()) {
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(pattern);
    return 0;
}
