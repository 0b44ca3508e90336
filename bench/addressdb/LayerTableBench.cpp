// ns per FindKey of the layer table reader over 10^5 sorted names that the engine reads (a layer
// record and its name text per compare), against the key cursor over the same names in memory:
// the ratio is what the database reads cost a search. Then random record reads with their
// names. The reader's answers are checked against the names; a difference fails the run.
#include "AddressDbBenchDevice.h"
#include "CLayerTableWriter.h"
#include "CCountingEnginePool.h"
#include "CFileProvider.h"
#include "EngFileCallbacks.h"
#include "EngMemory.h"
#include "EngServices.h"
#include "MainLayRecord.h"
#include "cvnBenchRatios.h"
#include "cvnHost.h"
#include "rdmEngDbCalls.h"
#include "rdmEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace cvnAddressTesting;

namespace {

constexpr size_t kNames = 100000;
constexpr size_t kKeys = 4096;
constexpr int32_t kCachePages = 128;

struct Fixture {
    std::vector<std::string> names;   // sorted: slot s is names[s - 1]
    std::vector<std::string> keys;
    CLayerHandleParts handle;
    std::unique_ptr<MainLayRecord> reader;
};

std::string RandomName(std::mt19937& rng)
{
    static const char* const kParts[] = {"ber", "gen", "mill", "stra", "wald", "cha", "teau", "san", "ta",
                                         "mar", "a",   "sch",  "on",   "br",   "uck", "d",   "el"};
    std::string name;
    for (int i = 2 + static_cast<int>(rng() % 4); i > 0; --i) {
        name += kParts[rng() % std::size(kParts)];
    }
    name[0] = static_cast<char>(name[0] - 32);
    return name;
}

Fixture& TheFixture()
{
    static Fixture* fixture = [] {
        auto* f = new Fixture;
        std::mt19937 rng(102);
        const CDbCollation collation(kCollationNoCase);
        for (size_t i = 0; i < kNames; ++i) {
            f->names.push_back(RandomName(rng));
        }
        std::sort(f->names.begin(), f->names.end(), [&collation](const std::string& a, const std::string& b) {
            return collation.Compare(a.c_str(), b.c_str(), true) < 0;
        });
        for (size_t i = 0; i < kKeys; ++i) {
            f->keys.push_back(i % 2 == 0 ? f->names[rng() % kNames] : RandomName(rng));
        }
        LayerTableContents contents;
        for (const std::string& name : f->names) {
            contents.rows.push_back(LayerRow{contents.names.Add(name), 1, 1, 0, {}});
        }
        const char* root = std::getenv("CVN_BENCH_ROOT");
        if (!cvnDbTesting::CDbWriter::WriteToFolder(CLayerTableWriter::Build(contents), std::string(root) + "/SDMMC/db")) {
            std::abort();
        }
        EngDbTask task = nullptr;
        IEngDbCalls& db = EngDbCalls();
        if (db.OpenTask(&task, nullptr) != 0 || d_setpages(kCachePages, kCachePages, static_cast<rdmTask>(task)) != 0 ||
            db.Open("\\SDMMC\\db\\layer", "s", task) != 0) {
            std::abort();
        }
        f->handle.task = task;
        f->reader = std::make_unique<MainLayRecord>(&f->handle, 0);
        f->reader->Init(0, kLayerFile, kLayerRecordType, kNameIdField, kGroupField, kFeatureField, kSubValueField,
                        kMemberFile, kMemberRecordType, kLayerNameType, kLayerNameFile, nullptr);
        if (f->reader->RecordCount() != kNames) {
            std::abort();
        }
        return f;
    }();
    return *fixture;
}

class MemoryRows final : public IDbTextProvider {
public:
    explicit MemoryRows(const std::vector<std::string>& rows) : m_rows(rows) {}
    int GetText(uint32_t record, char* buffer, uint32_t size, int, int) override
    {
        const std::string& text = m_rows[record - 1];
        const size_t n = std::min<size_t>(text.size(), size - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
        return 1;
    }

private:
    const std::vector<std::string>& m_rows;
};

uint32_t Slot(MainLayRecord& reader)
{
    uint32_t slot = 0;
    reader.GetPosition(&slot, nullptr);
    return slot;
}

void BM_ReaderFindKey(benchmark::State& state)
{
    Fixture& f = TheFixture();
    MemoryRows rows(f.names);
    CDbKeyCursor check;
    check.SetProvider(&rows);
    check.SetRange(1, static_cast<uint32_t>(kNames));
    check.SetIterator(new CDbRecordRangeIterator);
    for (size_t i = 0; i < 64; ++i) {
        int a = 0;
        int b = 0;
        f.reader->ClearFound();
        if (!f.reader->FindKey(f.keys[i].c_str(), &a) || !check.Find(f.keys[i].c_str(), &b) || a != b ||
            Slot(*f.reader) != check.GetPosition().record) {
            state.SkipWithError("the reader and the cursor in memory disagree");
            return;
        }
    }
    size_t i = 0;
    for (auto _ : state) {
        int status = 0;
        f.reader->ClearFound();
        benchmark::DoNotOptimize(f.reader->FindKey(f.keys[i].c_str(), &status));
        i = (i + 1) % kKeys;
    }
}

void BM_MemoryFindKey(benchmark::State& state)
{
    Fixture& f = TheFixture();
    MemoryRows rows(f.names);
    CDbKeyCursor cursor;
    cursor.SetProvider(&rows);
    cursor.SetRange(1, static_cast<uint32_t>(kNames));
    cursor.SetIterator(new CDbRecordRangeIterator);
    size_t i = 0;
    for (auto _ : state) {
        int status = 0;
        benchmark::DoNotOptimize(cursor.Find(f.keys[i].c_str(), &status));
        i = (i + 1) % kKeys;
    }
}

void BM_ReaderReadRecord(benchmark::State& state)
{
    Fixture& f = TheFixture();
    f.reader->ClearFound();
    std::mt19937 rng(7);
    std::vector<uint32_t> slots(kKeys);
    for (uint32_t& slot : slots) {
        slot = 1 + static_cast<uint32_t>(rng() % kNames);
    }
    char buffer[MainLayRecord::kRecordBufferSize] = {};
    if (!f.reader->ReadRecord(slots[0], buffer, nullptr, false) || f.names[slots[0] - 1] != buffer) {
        state.SkipWithError("the record's name differs");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.reader->ReadRecord(slots[i], buffer, nullptr, false));
        i = (i + 1) % kKeys;
    }
}

BENCHMARK(BM_ReaderFindKey);
BENCHMARK(BM_MemoryFindKey);
BENCHMARK(BM_ReaderReadRecord);

}  // namespace

int main(int argc, char** argv)
{
    const std::string pattern = SetUpAddressDbBenchDevice("cvnLayerTableBench");
    if (pattern.empty()) {
        return 1;
    }
    const int result =
        cvnRunBenchmarksWithRatios(argc, argv, {{"reader / memory FindKey", "BM_ReaderFindKey", "BM_MemoryFindKey"}});
    std::filesystem::remove_all(pattern);
    return result;
}
