// Inflate: MB/s of inflated bytes for blocks of 4-64 KB read from a layer file, ours (two calls,
// work area of the layer data) against reading the same bytes and zlib's uncompress.
// ReadBlock: block look-ups of one layer from 4 threads against 1 (real time per look-up).
// FindInBox: a layer cursor's box queries over 10000 records in 100 cells (test modes 3, 0 and
// 4; warm: the cells stay cached, cold: the cache is emptied before each query) against a scan
// of all records.
#include "CBlockInflate.h"
#include "CFileProvider.h"
#include "CLayerCache.h"
#include "CLayerFileWriter.h"
#include "CLayerQuery.h"
#include "CLayerRecordRef.h"
#include "CDecoderSet.h"
#include "LayerQueryDoubles.h"
#include "CLayerShared.h"
#include "EngFileStream.h"
#include "EngMemory.h"
#include "EngServices.h"
#include "MapContainerServices.h"
#include "cvnBenchRatios.h"
#include "cvnHost.h"
#include "EngScaleToInt.h"

#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string g_root;

void* PoolAlloc(uint32_t size)
{
    return std::malloc(size);
}
void* PoolRealloc(void* block, uint32_t size)
{
    return std::realloc(block, size);
}
void PoolFree(void* block)
{
    std::free(block);
}
uint32_t PoolSize(void*)
{
    return 0;
}

void WriteFile(const std::string& relative, const std::string& content)
{
    const std::filesystem::path path = std::filesystem::path(g_root) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Map-like data: runs of a few values with noise, about 3:1 under deflate.
std::string Plain(size_t n)
{
    std::string out(n, '\0');
    uint32_t seed = static_cast<uint32_t>(n);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        out[i] = static_cast<char>((i / 5) % 4 == 0 ? (seed >> 16) & 0xFF : 'a' + (i / 23) % 7);
    }
    return out;
}

struct Block {
    std::string plain;
    CEngineStream file;
    uint32_t stored = 0;
};

std::map<int64_t, Block> g_blocks;

Block& BlockOf(int64_t size)
{
    auto found = g_blocks.find(size);
    if (found != g_blocks.end()) {
        return found->second;
    }
    Block& block = g_blocks[size];
    block.plain = Plain(static_cast<size_t>(size));
    uLongf length = compressBound(block.plain.size());
    std::string stream(length, '\0');
    compress2(reinterpret_cast<Bytef*>(stream.data()), &length, reinterpret_cast<const Bytef*>(block.plain.data()),
              block.plain.size(), 6);
    stream.resize(length);
    for (int i = 0; i < 4; ++i) {
        stream.push_back(static_cast<char>(block.plain.size() >> (8 * i) & 0xFF));
    }
    const std::string name = "SDMMC/bench/b" + std::to_string(size) + ".lay";
    WriteFile(name, stream);
    EngFileOpen(("\\SDMMC\\bench\\b" + std::to_string(size) + ".lay").c_str(), &block.file);
    EngFileMap(&block.file);
    block.stored = static_cast<uint32_t>(stream.size()) | CBlockInflate::kCompressedFlag;
    return block;
}

class HeldBlock final : public CCompressedBlock {
public:
    void Release() override {}
};

void Inflate(benchmark::State& state)
{
    Block& block = BlockOf(state.range(0));
    CLayerData data;
    data.inflateArea = CInflateWorkArea::Create();
    std::vector<uint8_t> out(block.plain.size());
    for (auto _ : state) {
        HeldBlock held;
        const int32_t n = CBlockInflate::Inflate(&held, &data, &block.file, 0, block.stored, 0, nullptr);
        if (n != static_cast<int32_t>(out.size()) ||
            CBlockInflate::Inflate(&held, &data, &block.file, 0, block.stored, static_cast<uint32_t>(n), out.data()) != n) {
            state.SkipWithError("inflate failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    CInflateWorkArea::Destroy(data.inflateArea);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void Uncompress(benchmark::State& state)
{
    Block& block = BlockOf(state.range(0));
    const uint32_t stored = block.stored & ~CBlockInflate::kCompressedFlag;
    std::vector<uint8_t> in(stored);
    std::vector<uint8_t> out(block.plain.size());
    for (auto _ : state) {
        if (EngFileReadExact(&block.file, 0, 0, static_cast<int32_t>(stored), in.data()) != static_cast<int32_t>(stored)) {
            state.SkipWithError("read failed");
            break;
        }
        uLongf length = out.size();
        if (uncompress(out.data(), &length, in.data(), stored - 4) != Z_OK) {
            state.SkipWithError("uncompress failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// ---- ReadBlock --------------------------------------------------------------------------

cvnLayerQueryTesting::Containers g_containers;
cvnLayerQueryTesting::PointKinds g_kinds;
cvnLayerQueryTesting::Walks g_walks;
CCoordScale g_scale;
CCoordSystem g_coords(1.0, &g_scale);
std::vector<CEngineStream> g_streams(3);
CLayerData g_layerData;
CLayerCache* g_cache = nullptr;

bool MakeLayer()
{
    using namespace cvnLayerQueryTesting;
    g_recordsPerCell = 100;
    EngSetMapContainerServices(&g_containers);
    EngSetRecordDecoderKinds(&g_kinds);
    EngSetCellWalkServices(&g_walks);
    g_scale.scale[0] = g_scale.scale[1] = kScale;
    g_scale.origin[0] = kWest;
    g_scale.origin[1] = kSouth;
    g_walks.coords = &g_coords;
    cvnMapTesting::LayerHeader header;
    header.recordKind = 11;
    header.box = {0, 0, kGrid * kCellSize, kGrid * kCellSize};
    header.xScale = header.yScale = kScale;
    header.xOffset = static_cast<float>(kWest);
    header.yOffset = static_cast<float>(kSouth);
    header.bounds = {static_cast<float>(kWest), static_cast<float>(kWest + 1.0), static_cast<float>(kSouth),
                     static_cast<float>(kSouth + 1.0)};
    WriteFile("SDMMC/bench/L0.lay", cvnMapTesting::CLayerFileWriter::BuildLayerFile(header, std::string(2000, 'c')));
    WriteFile("SDMMC/bench/L0.idx", cvnMapTesting::CLayerFileWriter::BuildIndexV0(100, false));
    if (!EngFileOpen("\\SDMMC\\bench\\L0.lay", &g_streams[0]) || !EngFileOpen("\\SDMMC\\bench\\L0.idx", &g_streams[1])) {
        return false;
    }
    g_layerData.streams = g_streams.data();
    g_layerData.layerCount = 1;
    g_layerData.buffers = CLayerDataBuffers::Create();
    g_layerData.decoders = CDecoderSet::Create();
    g_cache = CLayerCache::Create(1);
    const CLayerCellIndex::Range range{0, 0};
    return g_cache != nullptr && g_cache->CellIndex()->SetRanges(&range, 1, 1) &&
           g_cache->SetupLayer(&g_layerData, 0, 0);
}

void ReadBlock(benchmark::State& state)
{
    CLayerShared* record = g_cache->Layer(0);
    uint32_t cell = static_cast<uint32_t>(state.thread_index());
    for (auto _ : state) {
        CLayerBlock block;
        if (!CLayerRecordRef::ReadBlock(record, cell, &block, &g_layerData)) {
            state.SkipWithError("no block");
            break;
        }
        benchmark::DoNotOptimize(block.offset);
        cell = (cell + 7) % 100;
    }
}

std::vector<CGeoBox> QueryBoxes()
{
    // About four cells each, edges off the map units.
    std::vector<CGeoBox> boxes;
    uint32_t seed = 3;
    for (int i = 0; i < 16; ++i) {
        const double x = cvnLayerQueryTesting::kWest + (cvnLayerQueryTesting::Rand(seed) % 8500 + 0.25) * 1e-4;
        const double y = cvnLayerQueryTesting::kSouth + (cvnLayerQueryTesting::Rand(seed) % 8500 + 0.25) * 1e-4;
        boxes.push_back({x, x + 0.15, y, y + 0.15});
    }
    return boxes;
}

template <int Mode, bool Cold>
void FindInBox(benchmark::State& state)
{
    static const std::vector<CGeoBox> boxes = QueryBoxes();
    CLayerQuery query;
    if (!query.Open(0, &g_layerData)) {
        state.SkipWithError("no layer");
        return;
    }
    size_t i = 0;
    size_t found = 0;
    for (auto _ : state) {
        if (Cold) {
            state.PauseTiming();
            query.Close();
            g_cache->Purge(0xFFFFFFFFu);
            query.Open(0, &g_layerData);
            state.ResumeTiming();
        }
        query.FindInGeoBox(Mode, boxes[i++ % boxes.size()], nullptr);
        for (bool more = query.HasPosition() != 0; more; more = query.Next() != 0) {
            ++found;
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["records"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

void ScanAll(benchmark::State& state)
{
    static const std::vector<CGeoBox> boxes = QueryBoxes();
    size_t i = 0;
    size_t found = 0;
    for (auto _ : state) {
        const CGeoBox& g = boxes[i++ % boxes.size()];
        const CMapBox box{EngScaleToInt(cvnLayerQueryTesting::kWest, 1e-4, g.minX),
                          EngScaleToInt(cvnLayerQueryTesting::kSouth, 1e-4, g.minY),
                          EngScaleToInt(cvnLayerQueryTesting::kWest, 1e-4, g.maxX),
                          EngScaleToInt(cvnLayerQueryTesting::kSouth, 1e-4, g.maxY)};
        for (const cvnLayerQueryTesting::TestRecord& r : cvnLayerQueryTesting::Records()) {
            found += cvnLayerQueryTesting::Meets(r.box, box) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["records"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "cvnMapDatabaseBench.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return 1;
    }
    g_root = pattern;
    cvnHost::SetDeviceRoot(g_root);
    EngPoolSetCallbacks(&PoolAlloc, &PoolRealloc, &PoolFree, &PoolSize);
    static EngFileCallbacks table{};
    EngSetFileProviderMaker(&CFileProvider::Create);
    EngGetServices()->FileProvider()->GetCallbacks(&table);
    EngSetFileHooks(&table);
    CLayerShared::SetStartupFlag(true);
    if (!MakeLayer()) {
        std::fprintf(stderr, "layer set-up failed\n");
        return 1;
    }

    for (int64_t size : {4096, 16384, 65536}) {
        benchmark::RegisterBenchmark(("Inflate/ours/" + std::to_string(size)).c_str(), &Inflate)->Arg(size);
        benchmark::RegisterBenchmark(("Inflate/zlib/" + std::to_string(size)).c_str(), &Uncompress)->Arg(size);
    }
    benchmark::RegisterBenchmark("FindInBox/mode3/warm", &FindInBox<3, false>)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("FindInBox/mode0/warm", &FindInBox<0, false>)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("FindInBox/mode4/warm", &FindInBox<4, false>)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("FindInBox/mode3/cold", &FindInBox<3, true>)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("FindInBox/mode0/cold", &FindInBox<0, true>)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("FindInBox/mode4/cold", &FindInBox<4, true>)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("FindInBox/scan", &ScanAll)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ReadBlock/threads:1", &ReadBlock)->Threads(1)->UseRealTime();
    benchmark::RegisterBenchmark("ReadBlock/threads:4", &ReadBlock)->Threads(4)->UseRealTime();
    const int result = cvnRunBenchmarksWithRatios(
        argc, argv,
        {{"inflate 4 KB ours/zlib", "Inflate/ours/4096", "Inflate/zlib/4096"},
         {"inflate 16 KB ours/zlib", "Inflate/ours/16384", "Inflate/zlib/16384"},
         {"inflate 64 KB ours/zlib", "Inflate/ours/65536", "Inflate/zlib/65536"},
         {"find in box mode 3 warm/scan", "FindInBox/mode3/warm", "FindInBox/scan"},
         {"find in box mode 0 warm/scan", "FindInBox/mode0/warm", "FindInBox/scan"},
         {"find in box mode 4 warm/scan", "FindInBox/mode4/warm", "FindInBox/scan"},
         {"find in box mode 3 cold/scan", "FindInBox/mode3/cold", "FindInBox/scan"},
         {"find in box mode 0 cold/scan", "FindInBox/mode0/cold", "FindInBox/scan"},
         {"find in box mode 4 cold/scan", "FindInBox/mode4/cold", "FindInBox/scan"},
         {"read block 4 threads/1 (time per look-up)", "ReadBlock/threads:4", "ReadBlock/threads:1"}});
    CLayerDataBuffers::Free(g_layerData.buffers);
    CDecoderSet::Destroy(g_layerData.decoders);
    CLayerCache::Delete(g_cache);
    for (auto& [size, block] : g_blocks) {
        EngFileClose(&block.file);
    }
    EngFileClose(&g_streams[0]);
    EngFileClose(&g_streams[1]);
    std::filesystem::remove_all(g_root);
    return result;
}
