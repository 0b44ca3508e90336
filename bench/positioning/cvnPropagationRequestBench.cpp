// Command 0x02006001 (the propagated position into the caller's record) from a second thread
// at 60 Hz while the worker's epochs run, here simulation steps along a long road: the cost of
// a request and the share of requests that moved nothing (-1: the record unchanged), against
// copying the last matched record under the same LDP lock. Epochs every 1000 ms (the real
// rate) and back to back (the worst case for waiting behind the LDP lock).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "CCountingEnginePool.h"
#include "cvnCLDP_COM.h"
#include "cvnCLockGuard.h"
#include "cvnFakeRoutePath.h"
#include "cvnRoadNetworkFixture.h"
#include "cvnSerialRef.h"

namespace {

using Clock = std::chrono::steady_clock;

class BenchComponent : public cvnCLDP_COM {
public:
    using cvnCLDP_COM::cvnCLDP_COM;
    IMapDbSession* WorkerSession() override { return session; }
    void SetRouteSimulation(bool on) { m_routeSimulation = on; }
    IMapDbSession* session = nullptr;
};

struct Setup {
    cvnPositioningTesting::cvnRoadNetworkFixture net;
    std::unique_ptr<cvnPositioningTesting::cvnFakeRoutePath> route;
    BenchComponent component{nullptr, 2};
    std::atomic<bool> stop{false};
    std::thread epochs;

    explicit Setup(int periodMs)
    {
        cvnPositioningTesting::cvnRoadNetworkFixture::Road road;
        road.speedCategory = 4;
        for (int32_t i = 0; i <= 40; ++i)
            road.points.push_back({1000000 + i * 300, 50000});
        const uint32_t r = net.AddRoad(road);
        std::vector<CRoadSegment> segments;
        for (uint32_t e = 0; e < 40; ++e)
            segments.push_back(net.Segment(r, e));
        route = std::make_unique<cvnPositioningTesting::cvnFakeRoutePath>(net.Client(), segments);
        component.session = &net;
        component.cvnBCLDP::Init();
        component.OnItemStart(cvnBCLDP::kMMResult);
        {
            cvnCLockGuard guard(component.LdpLock());
            component.Simulator().Start(&net, route.get(), 1);
            component.SetRouteSimulation(true);
            component.SimulationStep();
        }
        epochs = std::thread([this, periodMs] {
            while (!stop.load()) {
                {
                    cvnCLockGuard guard(component.LdpLock());
                    if (component.Simulator().Finished())
                        component.Simulator().Jump(0, 0);
                    component.SimulationStep();
                }
                if (periodMs > 0) {
                    for (int i = 0; i < periodMs && !stop.load(); ++i)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                } else {
                    std::this_thread::yield();
                }
            }
        });
    }
    ~Setup()
    {
        stop = true;
        epochs.join();
    }
};

// Each request is timed alone; the thread waits for the next 60 Hz slot between requests.
void BM_PropagationRequest(benchmark::State& state)
{
    cvnMapTesting::CCountingEnginePool::Install();
    Setup setup(static_cast<int>(state.range(0)));
    PPData_t record;
    cvnCDataItem<cvnSerialRef_t> request(0x02006001, true);
    request.Record().target = &record;
    int64_t unchanged = 0;
    int64_t calls = 0;
    auto next = Clock::now();
    for (auto _ : state) {
        const PPData_t before = record;
        const auto start = Clock::now();
        setup.component.ProcessData(&request);
        const auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        ++calls;
        if (record.position.longitude == before.position.longitude && record.step == before.step)
            ++unchanged;
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    state.counters["unmoved_share"] = calls == 0 ? 0.0 : static_cast<double>(unchanged) / calls;
}

// The same lock, only the last matched record copied out.
void BM_CopyLastMatch(benchmark::State& state)
{
    cvnMapTesting::CCountingEnginePool::Install();
    Setup setup(static_cast<int>(state.range(0)));
    auto* item = static_cast<cvnCDataItem<cvnMMResult_t>*>(setup.component.GetDataObject(cvnBCLDP::kMMResult));
    cvnMMResult_t copy;
    auto next = Clock::now();
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            cvnCLockGuard guard(setup.component.LdpLock());
            item->Lock();
            copy = item->Record();
            item->Unlock();
        }
        const auto end = Clock::now();
        benchmark::DoNotOptimize(copy);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
}

BENCHMARK(BM_PropagationRequest)->Arg(1000)->Arg(0)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyLastMatch)->Arg(1000)->Arg(0)->Iterations(300)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
