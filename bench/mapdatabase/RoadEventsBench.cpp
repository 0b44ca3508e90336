// Road-event costs and tables. EvalWhole/EvalParts ask for one segment of a record that holds
// the entries of n events spread over 64 segments; AddEvent stores (and removes again) an
// event of 1000 items; the keyed tree and std::map run the same trace of inserts, finds and
// erases.
#include "CAttributeTables.h"
#include "CEngSyncProvider.h"
#include "CEngTree.h"
#include "CRWLock.h"
#include "EngHooks.h"
#include "EngServices.h"
#include "RoadEventAllocator.h"
#include "RoadEventScale.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <vector>

namespace {

const CTestCostScale g_scale;

void FillTable(CSegmentCostTables& tables, int events)
{
    std::mt19937 rng(7);
    for (int e = 0; e < events; ++e) {
        CEventItem item;
        item.record = 1;
        item.segmentKey = static_cast<uint16_t>(rng() % 64);
        if (e % 2 == 1) {
            item.totalLength = 1000;
            item.partLength = 100 + rng() % 800;
        }
        tables.AddEventItems(&item, 1, {1, 1.0f + static_cast<float>(rng() % 100) / 50.0f}, static_cast<uint32_t>(e + 1));
    }
}

void BM_EvalWhole(benchmark::State& state)
{
    CAllocatorRef ref(nullptr);
    CSegmentCostTables tables(&ref, 1, 1, g_scale);
    FillTable(tables, static_cast<int>(state.range(0)));
    CSegmentValueTable empty(&ref);
    const CSegmentValueTable* table = tables.FindValueTable(0, 0, 1);
    if (table == nullptr) {
        table = &empty;
    }
    uint16_t key = 0;
    for (auto _ : state) {
        uint32_t out = 0;
        int found = 0;
        benchmark::DoNotOptimize(table->EvalWhole(key, 1000, 2, &out, &found, nullptr, g_scale));
        benchmark::DoNotOptimize(out);
        key = static_cast<uint16_t>((key + 1) % 64);
    }
}
BENCHMARK(BM_EvalWhole)->Arg(0)->Arg(100)->Arg(10000);

void BM_EvalParts(benchmark::State& state)
{
    CAllocatorRef ref(nullptr);
    CSegmentCostTables tables(&ref, 1, 1, g_scale);
    FillTable(tables, static_cast<int>(state.range(0)));
    CSegmentValueTable empty(&ref);
    const CSegmentValueTable* table = tables.FindValueTable(0, 0, 1);
    if (table == nullptr) {
        table = &empty;
    }
    uint16_t key = 0;
    for (auto _ : state) {
        uint32_t out = 0;
        int found = 0;
        benchmark::DoNotOptimize(table->EvalParts(key, 1000, &out, &found, nullptr));
        benchmark::DoNotOptimize(out);
        key = static_cast<uint16_t>((key + 1) % 64);
    }
}
BENCHMARK(BM_EvalParts)->Arg(0)->Arg(100)->Arg(10000);

void BM_AddEvent1000Items(benchmark::State& state)
{
    CEngSyncProvider provider;
    EngSetRWLockProvider(&provider);
    CRWLock::Install();
    {
        CAttributeTables tables(g_scale, 4, 2, {2, 2, 2, 2});
        std::vector<CEventItem> items(1000);
        std::vector<CSpanItem> spans(1000);
        for (uint32_t i = 0; i < items.size(); ++i) {
            items[i].record = i / 10;
            items[i].segmentKey = static_cast<uint16_t>(i % 10);
            items[i].layerRow = static_cast<uint8_t>(i % 4);
            spans[i] = {i / 10, static_cast<uint16_t>(i % 10), static_cast<uint8_t>(i % 4), 0, 0, 5, 0};
        }
        const CLocationRef locations[2] = {};
        for (auto _ : state) {
            for (CEventItem& item : items) {
                item.pending = 1;
            }
            benchmark::DoNotOptimize(tables.AddEvent(items.data(), 1000, spans.data(), 1000, {1, 2.0f}, {9, 1},
                                                     CEventBox{}, locations));
            state.PauseTiming();
            tables.RemoveEvent(9);
            state.ResumeTiming();
        }
    }
    EngSetRWLockMaker(nullptr);
    EngSetRWLockProvider(nullptr);
}
BENCHMARK(BM_AddEvent1000Items)->Unit(benchmark::kMicrosecond);

std::vector<uint32_t> KeyTrace()
{
    std::mt19937 rng(11);
    std::vector<uint32_t> keys(20000);
    for (uint32_t& k : keys) {
        k = rng() % 5000;
    }
    return keys;
}

void BM_TraceEngTree(benchmark::State& state)
{
    const std::vector<uint32_t> keys = KeyTrace();
    CCountingAllocator heap;
    CAllocatorRef ref(&heap);
    for (auto _ : state) {
        CEngTree<uint32_t, uint32_t> tree(&ref);
        for (size_t i = 0; i < keys.size(); ++i) {
            switch (i % 3) {
            case 0: tree.InsertUnique(keys[i], static_cast<uint32_t>(i)); break;
            case 1: benchmark::DoNotOptimize(tree.Find(keys[i])); break;
            default: tree.EraseKey(keys[i]); break;
            }
        }
    }
}
BENCHMARK(BM_TraceEngTree)->Unit(benchmark::kMicrosecond);

void BM_TraceStdMap(benchmark::State& state)
{
    const std::vector<uint32_t> keys = KeyTrace();
    for (auto _ : state) {
        std::map<uint32_t, uint32_t> tree;
        for (size_t i = 0; i < keys.size(); ++i) {
            switch (i % 3) {
            case 0: tree.emplace(keys[i], static_cast<uint32_t>(i)); break;
            case 1: benchmark::DoNotOptimize(tree.find(keys[i])); break;
            default: tree.erase(keys[i]); break;
            }
        }
    }
}
BENCHMARK(BM_TraceStdMap)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
