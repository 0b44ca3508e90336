// A start of the store (Init and DeInit) with 200 unchanged GPX files of 20 waypoints each in
// its waypoint folder, which it recognises by their file information alone, against a start
// with empty folders and against the first start that reads all 200 files. Ratios at the end.
#include "UgdsApi.h"
#include "UgdsPathText.h"
#include "cvnHost.h"

#include "cvnBenchRatios.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr int kFiles = 200;
constexpr int kPointsPerFile = 20;

struct Fixture {
    Fixture()
    {
        root = (std::filesystem::temp_directory_path() / ("cvnUgdsSyncBench." + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(root + "/FILES");
        for (int f = 0; f < kFiles; ++f) {
            std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"bench\" "
                               "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n";
            for (int i = 0; i < kPointsPerFile; ++i)
                text += "<wpt lat=\"48." + std::to_string(1000 + f * kPointsPerFile + i) + "\" lon=\"11.5\"><name>W" +
                        std::to_string(f) + "_" + std::to_string(i) + "</name><sym>Flag</sym></wpt>\r\n";
            std::ofstream(root + "/FILES/f" + std::to_string(f) + ".gpx", std::ios::binary) << text + "</gpx>\r\n";
        }
        cvnHost::SetDeviceRoot(root);
        paths = UgdsTesting::BuildMutablePaths(UgdsTesting::StandardPathKeys(), false);
        params.binFile = u"\\HDD\\USR\\UGDS.BIN";
        params.mutablePaths = paths.c_str();
        params.mountedStorages = 1;
    }
    ~Fixture()
    {
        cvnHost::SetDeviceRoot("");
        std::filesystem::remove_all(root);
    }
    // A fresh store; with files, the 200 copied into its waypoint folder.
    void Fresh(bool files) const
    {
        std::filesystem::remove_all(root + "/HDD");
        std::filesystem::create_directories(root + "/HDD/USR/WP");
        if (files)
            std::filesystem::copy(root + "/FILES", root + "/HDD/USR/WP");
    }
    bool Start(int expected) const
    {
        UgdsApi api;
        const bool ok = api.Create() == 1 && api.Init(params) == 1 &&
                        api.GetCount(UGDS_Object_e::Waypoint) == expected;
        api.DeInit();
        return ok;
    }
    std::string root;
    std::u16string paths;
    UgdsInitParams_t params;
};

Fixture& Data()
{
    static Fixture fixture;
    return fixture;
}

void Starts(benchmark::State& state, bool files, bool known)
{
    const Fixture& data = Data();
    data.Fresh(files);
    const int expected = files ? kFiles * kPointsPerFile : 0;
    if (!data.Start(expected))
        state.SkipWithError("the store did not start");
    for (auto _ : state) {
        if (!known) {
            state.PauseTiming();
            data.Fresh(files);
            state.ResumeTiming();
        }
        if (!data.Start(expected))
            state.SkipWithError("the store did not start with its points");
    }
}

void BM_StartUnchanged200(benchmark::State& state) { Starts(state, true, true); }
BENCHMARK(BM_StartUnchanged200)->Unit(benchmark::kMillisecond);

void BM_StartEmpty(benchmark::State& state) { Starts(state, false, true); }
BENCHMARK(BM_StartEmpty)->Unit(benchmark::kMillisecond);

void BM_FirstStart200(benchmark::State& state) { Starts(state, true, false); }
BENCHMARK(BM_FirstStart200)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv, {
        {"start with 200 unchanged files / start with empty folders", "BM_StartUnchanged200", "BM_StartEmpty"},
        {"start with 200 unchanged files / first start reading them", "BM_StartUnchanged200", "BM_FirstStart200"},
    });
}
