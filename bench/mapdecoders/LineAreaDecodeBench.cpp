// Line and area records: decoding a cell's worth of records (1000 lines or areas of 8 to 200
// points, 8-bit and 16-bit delta runs) one after the other through one decoder, with the points
// in the reader's shared buffer or in a pool block per record. Points counts every decoded
// point, an area's closing and return points included.
#include <benchmark/benchmark.h>

#include "CLayerCell.h"
#include "CRecordPayloadWriter.h"
#include "EngMemory.h"
#include "LineAreaDecoders.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using cvnMapTesting::MapPoint;
using Writer = cvnMapTesting::CRecordPayloadWriter;

void* Alloc(uint32_t size)
{
    return std::malloc(size);
}
void* Realloc(void* block, uint32_t size)
{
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

struct Pool {
    Pool() { EngPoolSetCallbacks(&Alloc, &Realloc, &Free, &Size); }
    ~Pool() { EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr); }
};

// A walk of n points with steps up to step units.
std::vector<MapPoint> Walk(uint32_t& seed, uint32_t n, int step)
{
    std::vector<MapPoint> points{{10000, 10000}};
    for (uint32_t i = 1; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int dx = static_cast<int>(seed >> 16) % (2 * step + 1) - step;
        const int dy = static_cast<int>(seed >> 8 & 0xFFFF) % (2 * step + 1) - step;
        points.push_back({points.back().x + dx, points.back().y + dy});
    }
    return points;
}

struct Records {
    std::vector<std::string> records;
    int64_t points = 0;   // decoded per pass
};

Records Make(bool areas, int step, uint32_t pointsPerRecord)
{
    Records out;
    uint32_t seed = 11;
    for (int i = 0; i < 1000; ++i) {
        std::vector<MapPoint> walk = Walk(seed, pointsPerRecord, step);
        const cvnMapTesting::RecordBox box = Writer::BoundingBox(walk);
        std::string payload;
        if (areas) {
            // Two rings: the walk's first 3/4 and the rest.
            Writer::Area area;
            const auto cut = walk.begin() + walk.size() * 3 / 4;
            area.rings = {{{walk.begin(), cut}, 0, {}}, {{cut, walk.end()}, 0, {}}};
            area.code = Writer::PlainCode(0x1234, 4);
            payload = Writer::AreaPayload(area, box);
            out.points += static_cast<int64_t>(walk.size()) + 2;
        } else {
            Writer::Line line;
            line.points = walk;
            line.code = Writer::PlainCode(0x1234, 4);
            payload = Writer::LinePayload(line, box);
            out.points += static_cast<int64_t>(walk.size());
        }
        out.records.push_back(Writer::Frame(box, payload));
    }
    return out;
}

template <class Decoder>
void Decode(benchmark::State& state, Decoder* (*create)(), bool areas, bool shared)
{
    Pool pool;
    CLayerCell* cell = CLayerCell::Make(1);
    const Records records = Make(areas, static_cast<int>(state.range(0)), static_cast<uint32_t>(state.range(1)));
    Decoder* d = create();
    static uint8_t buffer[64 * 1024];
    CDecodeContext context;
    context.buffer = buffer;
    context.capacity = sizeof buffer;
    d->context = shared ? &context : nullptr;
    d->scale.scale[0] = d->scale.scale[1] = 1e-5;
    for (auto _ : state) {
        for (const std::string& r : records.records) {
            CRecordDecoder::LoadRecord(d, reinterpret_cast<const uint8_t*>(r.data()), static_cast<uint32_t>(r.size()),
                                       CFeaturePos{0, 1, 1, 1}, cell);
            if (d->state != CRecordDecoder::kStateParsed) {
                state.SkipWithError("a record did not decode");
                break;
            }
            benchmark::DoNotOptimize(d->points);
        }
    }
    state.counters["points/s"] =
        benchmark::Counter(static_cast<double>(records.points * static_cast<int64_t>(state.iterations())),
                           benchmark::Counter::kIsRate);
    CRecordDecoder::Destroy(d);
    CLayerCell::Destroy(cell);
}

void BM_LineDecode(benchmark::State& state)
{
    Decode(state, &CreateLineDecoder, false, true);
}
void BM_LineDecodePoolPoints(benchmark::State& state)
{
    Decode(state, &CreateLineDecoder, false, false);
}
void BM_AreaDecode(benchmark::State& state)
{
    Decode(state, &CreateAreaDecoder, true, true);
}
void BM_AreaDecodePoolPoints(benchmark::State& state)
{
    Decode(state, &CreateAreaDecoder, true, false);
}

// (largest step, points per record): 8-bit runs of short and long features, 16-bit runs.
void Shapes(benchmark::internal::Benchmark* b)
{
    b->Args({100, 8})->Args({100, 200})->Args({20000, 200});
}
BENCHMARK(BM_LineDecode)->Apply(Shapes);
BENCHMARK(BM_LineDecodePoolPoints)->Apply(Shapes);
BENCHMARK(BM_AreaDecode)->Apply(Shapes);
BENCHMARK(BM_AreaDecodePoolPoints)->Apply(Shapes);

}  // namespace

BENCHMARK_MAIN();
