// A 240 x 320 view over a fixture map of 10^4 text features (100 to a cell of the layer
// doubles' 10 x 10 grid): every feature of the view walked as a frame collects them, the whole
// view picked into records, and a pick at one point. Milliseconds per frame; no peer fits.
// Not run by the tests.
#include <benchmark/benchmark.h>

#include "CMapSession.h"
#include "CPicker.h"
#include "PickerFixture.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kRecordsPerCell = 100;

// The tests' picking fixture, set up once for the whole run.
class BenchFixture final : public cvnPickTesting::PickerFixture {
public:
    BenchFixture()
    {
        viewWidth_ = 240;
        viewHeight_ = 320;
    }
    bool Start()
    {
        SetUp();
        if (session_ == nullptr)
            return false;
        Show(cvnPickTesting::kTextIndex);
        return true;
    }
    void Stop() { TearDown(); }
    CMapSession* Session() const { return session_; }
    void TestBody() override {}
};

BenchFixture* g_fixture = nullptr;

// Counts what the walk meets.
class CountingVisitor final : public IFeatureVisitor {
public:
    int Visit(const CFeaturePos&, CFeatureCursor&) override
    {
        ++count;
        return 1;
    }
    int Finish() override { return static_cast<int>(count); }
    void Begin() override { count = 0; }
    uint32_t count = 0;
};

const IntRect kView{0, 0, 240, 320};

void BM_WalkViewFeatures(benchmark::State& state)
{
    CountingVisitor visitor;
    for (auto _ : state)
        benchmark::DoNotOptimize(g_fixture->Session()->EnumerateFeatures({0, 0}, &visitor, 0, &kView));
    state.counters["features"] = visitor.count;
}
BENCHMARK(BM_WalkViewFeatures)->Unit(benchmark::kMillisecond);

void BM_PickWholeView(benchmark::State& state)
{
    CPicker picker(g_fixture->Session());
    uint16_t count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(count = picker.PickInRect({120, 160}, 0, 0, 0, &kView));
    state.counters["results"] = count;
}
BENCHMARK(BM_PickWholeView)->Unit(benchmark::kMillisecond);

void BM_PickAtPoint(benchmark::State& state)
{
    CPicker picker(g_fixture->Session());
    uint16_t count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(count = picker.PickAt({120, 160}, 5, 0, 0));
    state.counters["results"] = count;
}
BENCHMARK(BM_PickAtPoint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    cvnLayerQueryTesting::g_recordsPerCell = kRecordsPerCell;
    BenchFixture fixture;
    if (!fixture.Start()) {
        std::fprintf(stderr, "the fixture map could not be set up\n");
        return EXIT_FAILURE;
    }
    g_fixture = &fixture;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_fixture = nullptr;
    fixture.Stop();
    return EXIT_SUCCESS;
}
