// Cell blocks: reading a zlib block of 4 to 64 KB content with 50 to 2000 items (inflate,
// in-place expansion and index), with zlib's memory from the engine pool or from a work area,
// against zlib's own uncompress of the same stream, which only inflates. Throughput counts
// content bytes; allocations are the engine pool's per block.
#include <benchmark/benchmark.h>

#include "CBlockInflate.h"
#include "CItemBlock.h"
#include "CItemBlockWriter.h"
#include "EngMemory.h"
#include "MapDatabaseServices.h"
#include "cvnBenchRatios.h"

#include <zlib.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using cvnMapTesting::BlockContent;
using cvnMapTesting::BlockItem;
using cvnMapTesting::CItemBlockWriter;

int64_t g_allocations = 0;

void* Alloc(uint32_t size)
{
    ++g_allocations;
    return std::malloc(size);
}
void* Realloc(void* block, uint32_t size)
{
    ++g_allocations;
    return std::realloc(block, size);
}
void Free(void* block)
{
    std::free(block);
}
uint32_t Size(void*)
{
    return 0;
}

// Items of varied heads and map-like payloads filling about contentBytes.
std::string Content(uint32_t contentBytes, uint16_t items)
{
    BlockContent content;
    content.itemCount = items;
    // A packed item takes about 10 bytes besides its payload.
    const uint32_t payload = contentBytes / items > 11 ? contentBytes / items - 10 : 1;
    uint32_t seed = 7;
    for (uint16_t i = 0; i < items; ++i) {
        BlockItem item;
        seed = seed * 1103515245u + 12345u;
        item.head = {static_cast<int32_t>(seed >> 20), static_cast<int32_t>(seed >> 18 & 0xFFFF),
                     static_cast<int32_t>((seed >> 20) + (seed & 0xFF)), static_cast<int32_t>(seed >> 18 & 0xFFFF) + 9};
        for (uint32_t k = 0; k < payload; ++k) {
            seed = seed * 1103515245u + 12345u;
            item.payload.push_back(static_cast<char>(k % 4 == 0 ? seed >> 24 : (seed >> 28) + k % 3));
        }
        content.items.push_back(item);
    }
    return CItemBlockWriter::Content(content);
}

struct Pool {
    Pool() { EngPoolSetCallbacks(&Alloc, &Realloc, &Free, &Size); }
    ~Pool() { EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr); }
};

// zlib's state and window come from the layer data's work area when useArea is set.
void ReadBlocks(benchmark::State& state, bool useArea)
{
    Pool pool;
    CLayerData layerData;
    if (useArea) {
        layerData.inflateArea = CInflateWorkArea::Create();
    }
    const std::string content = Content(static_cast<uint32_t>(state.range(0)), static_cast<uint16_t>(state.range(1)));
    const std::string stored = CItemBlockWriter::Zlib(content);
    const uint32_t word = static_cast<uint32_t>(stored.size()) | CItemBlock::kCompressedFlag;
    g_allocations = 0;
    for (auto _ : state) {
        CItemBlock* block =
            CItemBlock::FromStored(reinterpret_cast<const uint8_t*>(stored.data()), word, 0, 1, nullptr, &layerData);
        if (block == nullptr) {
            state.SkipWithError("block did not read");
            break;
        }
        benchmark::DoNotOptimize(block->Item(block->itemCount));
        block->Release();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(content.size()));
    state.counters["allocations_per_block"] =
        static_cast<double>(g_allocations) / static_cast<double>(state.iterations());
    state.counters["content_bytes"] = static_cast<double>(content.size());
    CInflateWorkArea::Destroy(layerData.inflateArea);
    layerData.inflateArea = nullptr;
}

void BM_BlockRead(benchmark::State& state)
{
    ReadBlocks(state, false);
}

void BM_BlockReadWorkArea(benchmark::State& state)
{
    ReadBlocks(state, true);
}

void BM_ZlibUncompress(benchmark::State& state)
{
    const std::string content = Content(static_cast<uint32_t>(state.range(0)), static_cast<uint16_t>(state.range(1)));
    const std::string stored = CItemBlockWriter::Zlib(content);
    std::vector<Bytef> out(content.size());
    for (auto _ : state) {
        uLongf length = out.size();
        if (uncompress(out.data(), &length, reinterpret_cast<const Bytef*>(stored.data()), stored.size() - 4) != Z_OK) {
            state.SkipWithError("uncompress failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(content.size()));
}

void Sizes(benchmark::internal::Benchmark* b)
{
    b->Args({4096, 50})->Args({16384, 500})->Args({65536, 2000});
}

BENCHMARK(BM_BlockRead)->Apply(Sizes);
BENCHMARK(BM_BlockReadWorkArea)->Apply(Sizes);
BENCHMARK(BM_ZlibUncompress)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv,
                                      {{"block read / uncompress, 4 KB, 50 items", "BM_BlockRead/4096/50",
                                        "BM_ZlibUncompress/4096/50"},
                                       {"block read / uncompress, 16 KB, 500 items", "BM_BlockRead/16384/500",
                                        "BM_ZlibUncompress/16384/500"},
                                       {"block read / uncompress, 64 KB, 2000 items", "BM_BlockRead/65536/2000",
                                        "BM_ZlibUncompress/65536/2000"}});
}
