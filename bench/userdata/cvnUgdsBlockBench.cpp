// BlockGet on cached blocks (a binary search, no lock) and on blocks that must be read (an
// eviction and a read each), and a write-back flush of 256 dirty blocks (block by block, then
// the BAT, the additional header, two syncs and the header) against one write and one sync of
// the same 1 MiB. The ratio flush / plain write is printed at the end.
#include "UGDS.h"
#include "UgdsApi.h"
#include "cvnHost.h"
#include "cvnOSAbstraction.h"

#include "cvnBenchRatios.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kBlocks = 256;      // the cache's slots
constexpr uint32_t kChainBlocks = 512;  // twice as many, so that a walk through them always misses
constexpr uint32_t kBlockSize = 4096;

struct Store {
    Store()
    {
        root = (std::filesystem::temp_directory_path() / ("cvnUgdsBench." + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(root);
        cvnHost::SetDeviceRoot(root);
        UgdsSetWriteBackTiming({5, 3600 * 1000});
        UgdsInitParams_t params;
        params.binFile = u"\\HDD\\UGDS.BIN";
        api.Create();
        api.Init(params);
        UGDS& engine = *api.Engine();
        UgdsLock lock(engine.Lock());
        engine.StartSession();
        chain = static_cast<uint32_t>(engine.Blocks().FragmentedDataWrite(0, kChainBlocks * kBlockSize, 0));
        engine.SetAddU32(96, chain);
        engine.EndSession();
        engine.Blocks().FlushNow();
        for (uint32_t block = chain; blocks.size() < kChainBlocks; block = engine.Blocks().BatEntry(block))
            blocks.push_back(block);
    }
    ~Store()
    {
        api.DeInit();
        cvnHost::SetDeviceRoot("");
        std::filesystem::remove_all(root);
    }
    UgdsBlockFile& Blocks() { return api.Engine()->Blocks(); }

    std::string root;
    UgdsApi api;
    uint32_t chain = 0;
    std::vector<uint32_t> blocks;
};

Store& TheStore()
{
    static Store store;
    return store;
}

void BM_BlockGetHit(benchmark::State& state)
{
    Store& store = TheStore();
    UgdsLock lock(store.api.Engine()->Lock());
    const std::vector<uint32_t> hot(store.blocks.begin(), store.blocks.begin() + 32);
    for (uint32_t b : hot)
        store.Blocks().BlockRelease(store.Blocks().BlockGet(b));
    size_t i = 0;
    for (auto _ : state) {
        uint8_t* buffer = store.Blocks().BlockGet(hot[i++ % hot.size()]);
        benchmark::DoNotOptimize(buffer);
        store.Blocks().BlockRelease(buffer);
    }
}
BENCHMARK(BM_BlockGetHit);

void BM_BlockGetMiss(benchmark::State& state)
{
    Store& store = TheStore();
    UgdsLock lock(store.api.Engine()->Lock());
    // 512 blocks through 256 slots in turn: every request evicts and reads.
    size_t i = 0;
    for (auto _ : state) {
        uint8_t* buffer = store.Blocks().BlockGet(store.blocks[i++ % store.blocks.size()]);
        benchmark::DoNotOptimize(buffer);
        store.Blocks().BlockRelease(buffer);
    }
}
BENCHMARK(BM_BlockGetMiss);

// One session dirties 256 cached blocks; the flush writes them, then the BAT and the headers.
void BM_Flush256Dirty(benchmark::State& state)
{
    Store& store = TheStore();
    UGDS& engine = *store.api.Engine();
    for (auto _ : state) {
        state.PauseTiming();
        {
            UgdsLock lock(engine.Lock());
            engine.StartSession();
            for (uint32_t k = 0; k < kBlocks; ++k) {
                uint8_t* buffer = store.Blocks().BlockGet(store.blocks[k]);
                buffer[0]++;
                store.Blocks().BlockPut(buffer, true);
            }
            engine.SetAddU32(100, engine.AddU32(100) + 1);
            engine.EndSession();
        }
        state.ResumeTiming();
        store.Blocks().FlushNow();
    }
}

void BM_PlainWriteAndSync(benchmark::State& state)
{
    Store& store = TheStore();
    const std::u16string path = u"\\HDD\\plain.bin";
    std::vector<uint8_t> bytes(kBlocks * kBlockSize, 0x5A);
    cvnHANDLE file = cvnOS_CreateFile(path.c_str(), CVN_OPEN_WRITE | CVN_OPEN_ALWAYS);
    for (auto _ : state) {
        cvnOS_SeekFile(file, 0, 0);
        cvnOS_WriteFile(file, bytes.data(), static_cast<uint32_t>(bytes.size()));
        cvnOS_FlushFile(file);
    }
    cvnOS_CloseFile(file);
    (void)store;
}

}  // namespace

BENCHMARK(BM_Flush256Dirty)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainWriteAndSync)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv, {
        {"flush of 256 dirty blocks / one write and sync of 1 MiB", "BM_Flush256Dirty", "BM_PlainWriteAndSync"},
    });
}
