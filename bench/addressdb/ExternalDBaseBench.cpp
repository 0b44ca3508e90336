// The address database handle's opening (task, dictionary, layouts, table walk, closing again)
// over a written database of one layer table of 10^5 streets and a zip table, without and with
// the start-up statistics that spare counting the records. A handle that does not open, or
// counts other than the statistics', fail the run.
#include "AddressDbBenchDevice.h"
#include "CAddressTableRef.h"
#include "CCountingEnginePool.h"
#include "CEngineState.h"
#include "CFastCacheCursor.h"
#include "CFastCacheEntry.h"
#include "CFastCacheWriter.h"
#include "CFileProvider.h"
#include "CLayerTableWriter.h"
#include "EngFileCallbacks.h"
#include "EngMemory.h"
#include "EngServices.h"
#include "ExternalDBase.h"
#include "IFastCacheSource.h"
#include "cvnBenchRatios.h"
#include "cvnHost.h"
#include "rdmEngDbCalls.h"
#include "rdmEngine.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace cvnAddressTesting;

namespace {

constexpr uint32_t kStreets = 100000;
constexpr uint32_t kZips = 2000;

class BenchSet final : public IFastCacheSource {
public:
    bool GetFirstEntryPath(CRefStrStd* path) override
    {
        *path = "\\SDMMC\\db\\set.img";
        return true;
    }
    uint32_t GetMapCount() override { return 1; }
    CIniFile* GetIniFile(uint32_t) override { return nullptr; }
    bool GetMapPath(uint32_t, CRefStrStd* path) override { return GetFirstEntryPath(path); }
};

struct Fixture {
    std::string path;
    CAddressTableRef tables[3];
    CExternalDbLayout layout;
    std::vector<uint8_t> area = std::vector<uint8_t>(44376);
    void* word = nullptr;
};

Fixture& TheFixture()
{
    static Fixture* fixture = [] {
        auto* f = new Fixture;
        LayerTableContents contents;
        contents.attributes = {{"ZIP_REF", 'l', 4, 4}};
        char name[32];
        for (uint32_t i = 0; i < kStreets; ++i) {
            std::snprintf(name, sizeof name, "Street %06u", i);
            contents.rows.push_back(LayerRow{contents.names.Add(name), 1, 1, 0, {CLayerTableWriter::Bytes32(i % kZips)}});
        }
        contents.zipNames.Add("Avon");
        for (uint32_t z = 0; z < kZips; ++z) {
            contents.zips.push_back(ZipRow{static_cast<int32_t>(10000 + z), 1, 0, 0});
        }
        const std::string root = std::getenv("CVN_BENCH_ROOT");
        if (!cvnDbTesting::CDbWriter::WriteToFolder(CLayerTableWriter::Build(contents), root + "/SDMMC/db")) {
            std::abort();
        }
        const auto entry = [](uint32_t count) {
            std::string bytes(CFastCacheCursor::kDatabaseRecordSize, '\0');
            std::memcpy(bytes.data(), &count, sizeof count);
            return bytes;
        };
        cvnMapTesting::CFastCacheWriter::Write(
            cvnMapTesting::CFastCacheWriter::DatabaseCache({entry(kStreets), entry(kZips)}), root + "/SDMMC/db/fast_db.dta");
        f->path = "\\SDMMC\\db\\layer";
        f->tables[0].Parse("1 1 0 0");
        f->tables[1].Parse("-1");
        f->tables[2].Parse("-1");
        f->layout = CExternalDbLayout{-1, -1, f->tables, nullptr};
        f->word = f->area.data();
        return f;
    }();
    return *fixture;
}

void Open(benchmark::State& state, bool statistics)
{
    Fixture& f = TheFixture();
    BenchSet set;
    CEngineState startup;
    if (statistics) {
        startup.LoadCacheList(set);
    }
    CNameGroupTable* const* noGroups = nullptr;
    for (auto _ : state) {
        ExternalDBase handle(f.path.c_str(), nullptr, 0, noGroups, 0, &f.layout, &f.word,
                             {.startupState = statistics ? &startup : nullptr, .pages = 64});
        if (!handle.IsValidate() || handle.LayerTable(0)->RecordCount() != kStreets ||
            handle.ZipTable(0)->RecordCount() != kZips) {
            state.SkipWithError("the handle did not open with the expected counts");
            break;
        }
        benchmark::DoNotOptimize(handle.Task());
    }
}

void BM_OpenWithoutStatistics(benchmark::State& state)
{
    Open(state, false);
}

void BM_OpenWithStatistics(benchmark::State& state)
{
    Open(state, true);
}

BENCHMARK(BM_OpenWithoutStatistics)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenWithStatistics)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    const std::string pattern = SetUpAddressDbBenchDevice("cvnExternalDBaseBench");
    if (pattern.empty()) {
        return 1;
    }
    const int result = cvnRunBenchmarksWithRatios(
        argc, argv, {{"opening without / with statistics", "BM_OpenWithoutStatistics", "BM_OpenWithStatistics"}});
    std::filesystem::remove_all(pattern);
    return result;
}
