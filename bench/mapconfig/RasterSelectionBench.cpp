// The raster image selection over ten regions, a view of 100 tiles of the chosen region with
// gaps that further regions fill, against a brute-force overlap test of every tile of every
// image with the view. The "ratio" line is the selection's time over the brute force's.
#include <benchmark/benchmark.h>

#include "CCountingEnginePool.h"
#include "CFileProvider.h"
#include "CHostFileWriter.h"
#include "CRasterImageWriter.h"
#include "CRasterSelection.h"
#include "CRegionIndex.h"
#include "CVFileSystem.h"
#include "EngFileStream.h"
#include "EngHooks.h"
#include "EngMemory.h"
#include "EngServices.h"
#include "RmpTileList.h"
#include "cvnBenchRatios.h"
#include "cvnHost.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRegions = 10;
constexpr double kTile = 0.5;
const MapBox kView{0.0, 5.0, 0.0, 5.0};   // 10 x 10 tiles of 0.5 degrees

struct Fixture {
    Fixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cvnRasterBench.XXXXXX").string();
        char real[PATH_MAX];
        if (::mkdtemp(pattern.data()) == nullptr || ::realpath(pattern.c_str(), real) == nullptr) {
            std::abort();
        }
        root = real;
        cvnHost::SetDeviceRoot(root);
        EngPoolSetCallbacks(&cvnMapTesting::CCountingEnginePool::Alloc, &cvnMapTesting::CCountingEnginePool::Realloc,
                            &cvnMapTesting::CCountingEnginePool::Free, &cvnMapTesting::CCountingEnginePool::Size);
        IEngFileProvider* provider = EngGetServices()->FileProvider();
        if (provider == nullptr || provider->GetCallbacks(&table) != 1) {
            std::abort();
        }
        EngSetFileHooks(&table);
        EngSetFileCallbacks(&table);
        // Each region's image is shifted a little further and misses a few tiles, so that the
        // chosen region leaves gaps for the others.
        for (int r = 0; r < kRegions; ++r) {
            cvnMapTesting::RasterImage image;
            image.pixelsX = image.pixelsY = static_cast<uint16_t>(256 + 8 * r);
            image.tileWidth = image.tileHeight = kTile;
            image.minX = -0.3 * r;
            image.maxX = image.minX + 6.0;
            image.minY = -0.2 * r;
            image.maxY = image.minY + 6.0;
            const auto c0 = static_cast<int32_t>(std::floor((image.minX + 180.0) / kTile));
            const auto c1 = static_cast<int32_t>(std::ceil((image.maxX + 180.0) / kTile));
            const auto r0 = static_cast<int32_t>(std::floor((image.minY + 90.0) / kTile));
            const auto r1 = static_cast<int32_t>(std::ceil((image.maxY + 90.0) / kTile));
            for (int32_t c = c0; c < c1; ++c) {
                for (int32_t w = r0; w < r1; ++w) {
                    if ((c * 7 + w * 3 + r) % 11 != 0) {
                        image.tiles.push_back({c, w, "tile data"});
                        boxes.push_back({(c * kTile) - 180.0, (c + 1) * kTile - 180.0, (w * kTile) - 90.0,
                                         (w + 1) * kTile - 90.0});
                    }
                }
            }
            const std::string name = "raster/r" + std::to_string(r);
            if (!cvnMapTesting::CRasterImageWriter::Write(image, root + "/" + name + ".tlm")) {
                std::abort();
            }
            const std::string device = "\\raster\\r" + std::to_string(r);
            if (CRegionIndex::GetInstance()->AddImage(device.c_str(), -1.0, -1.0) < 0) {
                std::abort();
            }
        }
        if (CRegionIndex::GetInstance()->GetCount() != kRegions) {
            std::abort();
        }
    }
    ~Fixture()
    {
        CRegionIndex::DestroyInstance();
        CVFileSystem::DestroyInstance();
        cvnHost::SetDeviceRoot("");
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::string root;
    EngFileCallbacks table{};
    std::vector<MapBox> boxes;   // every tile of every image
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

void BM_SelectImagesInRegion(benchmark::State& state)
{
    Shared();
    const RmpResolution requested{kTile / 256, kTile / 256};
    size_t tiles = 0;
    for (auto _ : state) {
        RmpTileList out;
        RmpSelectImagesInRegion(kView, requested, 1000.0, &out, 1);
        tiles = out.GetCount();
        benchmark::DoNotOptimize(tiles);
    }
    state.counters["tiles"] = static_cast<double>(tiles);
}
BENCHMARK(BM_SelectImagesInRegion);

void BM_BruteForceOverlap(benchmark::State& state)
{
    const Fixture& fixture = Shared();
    size_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const MapBox& box : fixture.boxes) {
            hits += static_cast<size_t>(CRegionIndex::BoxesOverlap(box, kView));
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["tiles"] = static_cast<double>(hits);
}
BENCHMARK(BM_BruteForceOverlap);

}   // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv, {{"ratio", "BM_SelectImagesInRegion", "BM_BruteForceOverlap"}});
}
