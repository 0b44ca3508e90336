// Elevation tiles: the decode of one 128 x 128 tile (Huffman code and inverse transform) from
// the test encoder's terrain, and the view window over a 4 x 4-tile file: a full Fill (every
// tile decoded, caches too small to keep them) and bilinear mesh sampling.
#include <benchmark/benchmark.h>

#include "BlxDecoder.h"
#include "CBlxTileEncoder.h"
#include "CCountingEnginePool.h"
#include "CElevationFileWriter.h"
#include "CElevationLevels.h"
#include "CElevationView.h"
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
#include <string>
#include <vector>

namespace {

using cvnMapTesting::CBlxTileEncoder;

void BM_BlxDecodeTile(benchmark::State& state)
{
    const std::vector<uint8_t> stream = CBlxTileEncoder::EncodeStream(CBlxTileEncoder::TerrainGrid(3));
    const std::vector<uint8_t> coded = CBlxTileEncoder::HuffmanEncode(stream);
    std::vector<uint8_t> decoded(stream.size());
    std::vector<int16_t> grid(kBlxTileSamples), scratch(kBlxTileSamples);
    BlxLayout layout{};
    for (auto _ : state) {
        const uint32_t n = BlxHuffmanDecode(coded.data(), static_cast<uint32_t>(coded.size()), decoded.data(),
                                            static_cast<uint32_t>(decoded.size()));
        benchmark::DoNotOptimize(BlxDecodeTile(decoded.data(), n, grid.data(), scratch.data(), layout));
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["stored_bytes"] = static_cast<double>(coded.size());
}
BENCHMARK(BM_BlxDecodeTile)->Unit(benchmark::kMicrosecond);

class Setup {
public:
    Setup()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cvnBlxBench.XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        char real[PATH_MAX];
        root_ = ::realpath(pattern.c_str(), real) != nullptr ? real : pattern;
        cvnHost::SetDeviceRoot(root_);
        EngPoolSetCallbacks(&cvnMapTesting::CCountingEnginePool::Alloc, &cvnMapTesting::CCountingEnginePool::Realloc,
                            &cvnMapTesting::CCountingEnginePool::Free, &cvnMapTesting::CCountingEnginePool::Size);
        EngSetFileProviderMaker(&CFileProvider::Create);
        EngGetServices()->FileProvider()->GetCallbacks(&table_);
        EngSetFileHooks(&table_);
        EngSetFileCallbacks(&table_);

        cvnMapTesting::ElevationFileDesc desc;
        desc.tileSize = 128;
        desc.tileColumns = 4;
        desc.tileRows = 4;
        desc.x0 = 8.0;
        desc.y0 = 46.0;
        desc.dx = desc.dy = 1.0 / 128;
        desc.sample = [](int32_t c, int32_t r) {
            return static_cast<int16_t>(800 + 600 * std::sin(c / 37.0) * std::cos(r / 23.0) + c / 2);
        };
        desc.encodeTile = [](const std::vector<int16_t>& samples, uint16_t* intermediate) {
            const std::vector<uint8_t> stream = CBlxTileEncoder::EncodeStream(samples);
            *intermediate = static_cast<uint16_t>(stream.size());
            const std::vector<uint8_t> coded = CBlxTileEncoder::HuffmanEncode(stream);
            return std::string(coded.begin(), coded.end());
        };
        cvnMapTesting::CHostFileWriter::Write(cvnMapTesting::CElevationFileWriter::Build(desc), root_ + "/SDMMC/e.blx");
        const int32_t one[] = {1};
        levels_.Create(1, one, one);
        levels_.Level(0)->files[0].path = "\\SDMMC\\e.blx";
        levels_.Open();
        levels_.SetMemory(nullptr, 0);
        levels_.memory[0] = levels_.memory[1] = levels_.memory[2] = 1;
        levels_.memory[3] = 640;   // 327680 samples: the whole file at step 1
        levels_.SetCurrent(0);
        if (view_.Open(levels_) == 0 || view_.SelectCurrentLevel() == 0) {
            std::abort();
        }
        const CElevationFile& f = levels_.Level(0)->files[0];
        box_ = {f.firstColumn * 128 * 4096, f.firstRow * 128 * 4096, 500 * 4096, 0, 0, 500 * 4096};
    }
    ~Setup()
    {
        view_.Close(CElevationTile::kCloseForGood);
        levels_.Close();
        EngSetFileHooks(nullptr);
        EngFreeServices();
        cvnHost::SetDeviceRoot("");
        std::filesystem::remove_all(root_);
    }

    std::string root_;
    EngFileCallbacks table_{};
    CElevationLevels levels_;
    CElevationView view_;
    CellParallelogram box_;
};

Setup& Shared()
{
    static Setup setup;
    return setup;
}

void BM_WindowFill(benchmark::State& state)
{
    Setup& s = Shared();
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.view_.SelectLevelForBox(s.box_));
    }
    state.SetItemsProcessed(state.iterations() * s.view_.window.width * s.view_.window.height);
}
BENCHMARK(BM_WindowFill)->Unit(benchmark::kMillisecond);

void BM_MeshSampling(benchmark::State& state)
{
    Setup& s = Shared();
    s.view_.SelectLevelForBox(s.box_);
    constexpr int32_t kSide = 101;
    std::vector<int32_t> heights(2 * kSide * kSide);
    ElevationGrid grid;
    grid.heights = heights.data();
    grid.nx = grid.ny = kSide;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.view_.SampleMesh(s.box_, grid, true, state.range(0) != 0));
    }
    state.SetItemsProcessed(state.iterations() * grid.count);
    state.SetLabel(state.range(0) != 0 ? "cubic" : "bilinear");
}
BENCHMARK(BM_MeshSampling)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
