// Elevation heights and contours over an 8 x 8-tile file of 64 x 64 samples, read through
// the tile code's stand-in (plain samples, no decoding cost beyond a copy).
#include <benchmark/benchmark.h>

#include "CContourBuilder.h"
#include "CElevationFileWriter.h"
#include "CElevationLevelSet.h"
#include "CElevationLevels.h"
#include "CElevationViewDouble.h"
#include "CFileProvider.h"
#include "CHostFileWriter.h"
#include "EngFileCallbacks.h"
#include "EngFileStream.h"
#include "EngMemory.h"
#include "EngServices.h"
#include "cvnHost.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t kPoints = 10000;
constexpr double kX0 = 8.0;
constexpr double kY0 = 46.0;
constexpr double kCell = 1.0 / 64;   // 8 x 8 tiles of 64 cells: 8 x 8 degrees
constexpr int32_t kMesh = 10;

class Setup {
public:
    Setup()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cvnElevBench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        char real[PATH_MAX];
        root_ = ::realpath(pattern.c_str(), real) != nullptr ? real : pattern;
        cvnHost::SetDeviceRoot(root_);
        EngSetFileProviderMaker(&CFileProvider::Create);
        EngGetServices()->FileProvider()->GetCallbacks(&table_);
        EngSetFileHooks(&table_);
        EngSetFileCallbacks(&table_);

        cvnMapTesting::ElevationFileDesc desc;
        desc.tileSize = 64;
        desc.tileColumns = 8;
        desc.tileRows = 8;
        desc.x0 = kX0;
        desc.y0 = kY0;
        desc.dx = desc.dy = kCell;
        desc.sample = [](int32_t c, int32_t r) {
            return static_cast<int16_t>(800 + 600 * std::sin(c / 37.0) * std::cos(r / 23.0) + c / 2);
        };
        cvnMapTesting::CHostFileWriter::Write(cvnMapTesting::CElevationFileWriter::Build(desc), root_ + "/SDMMC/e.blx");
        const int32_t one[] = {1};
        levels_.Create(1, one, one);
        levels_.Level(0)->files[0].path = "\\SDMMC\\e.blx";
        levels_.Open();
        EngSetElevationViewFactory(&cvnMapTesting::CElevationViewDouble::Create);
        set_.Open(&holder_, &levels_);
        set_.SetLevel(0);

        std::mt19937 rng(7);
        std::uniform_real_distribution<double> lon(kX0 + 0.5, kX0 + 7.5);
        std::uniform_real_distribution<double> lat(kY0 + 0.5, kY0 + 7.5);
        points_.resize(kPoints);
        for (ElevationGeoPoint& p : points_) {
            p = {lon(rng), lat(rng)};
        }

        // Ten screen units per cell, north up, the view's corner at 11 E 48 N.
        CGridProjection& grid = *levels_.Level(0)->projection;
        view_.a = kMesh / kCell;
        view_.d = -kMesh / kCell;
        view_.p = kCell / kMesh;
        view_.s = -kCell / kMesh;
        view_.lon0 = 11.0;
        view_.lat0 = 48.0;
        grid.Attach(&view_);
        builder_.SetMesh({CContourBuilder::kIdentityStep, 0}, {0, -CContourBuilder::kIdentityStep}, kMesh, 0);
        builder_.SetClip(0, 0, 240, 320);
        builder_.SetHeightStep(20 * 4096, set_);
        grid.BoxToCells(0, 0, 240, 320, &screen_);
    }
    ~Setup()
    {
        builder_.Release();
        set_.Close();
        levels_.Close();
        EngSetElevationViewFactory(nullptr);
        EngSetFileHooks(nullptr);
        EngFreeServices();
        cvnHost::SetDeviceRoot("");
        std::filesystem::remove_all(root_);
    }

    std::string root_;
    EngFileCallbacks table_{};
    CElevationLevels levels_;
    CElevationLevelSet set_;
    ElevationViewHolder holder_;
    CContourBuilder builder_{&holder_};
    ElevationViewTransform view_;
    std::vector<ElevationGeoPoint> points_;
    CellParallelogram screen_;
};

Setup& Shared()
{
    static Setup setup;
    return setup;
}

void BM_ComputePoints10k(benchmark::State& state)
{
    Setup& s = Shared();
    std::vector<int16_t> heights(kPoints);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            CElevationProfile::ComputePoints(s.set_, s.points_.data(), kPoints, heights.data(), 0));
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ComputePoints10k)->Unit(benchmark::kMillisecond);

void BM_HeightAt10k(benchmark::State& state)
{
    Setup& s = Shared();
    CGridProjection& grid = *s.levels_.Level(0)->projection;
    for (auto _ : state) {
        s.set_.SetLevel(0);
        int64_t sum = 0;
        for (const ElevationGeoPoint& p : s.points_) {
            sum += s.set_.HeightAt(grid.GeoToCell(p.lon, p.lat));
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_HeightAt10k)->Unit(benchmark::kMillisecond);

void BM_DrawContours240x320(benchmark::State& state)
{
    Setup& s = Shared();
    int64_t segments = 0;
    const ContourSink sink{&segments, [](void* user, ContourScreenPoint, ContourScreenPoint, int32_t) {
                               ++*static_cast<int64_t*>(user);
                           }};
    for (auto _ : state) {
        s.set_.SetLevel(0);
        benchmark::DoNotOptimize(s.builder_.DrawContours(s.screen_, false, sink, s.set_));
    }
    state.counters["segments/frame"] = static_cast<double>(segments) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DrawContours240x320)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
