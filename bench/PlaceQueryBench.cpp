// The place-search run over a scripted engine giving 5 000 places in 4 steps: handed to the
// worker (Run(2), until its ThreadStopped) against the same run in the calling thread. Each
// reports, per run, the time to the first ListChanged and the longest hold of the list's lock.
// Prints the ratio of the worker's run to the calling thread's. The place list's own run is
// measured too: its lock is private, so the longest wait of a reader that counts the places
// all through the run (as the list screen does) stands for its longest hold.
#include "CQueryThread.h"
#include "CQuery_EventsMngrImpl.h"
#include "FakeEngineQuery.h"
#include "FakePlaceEngine.h"
#include "ItemLists.h"
#include "PlaceLists.h"
#include "ProductConfig.h"
#include "cvnBenchRatios.h"

#include <QGuiApplication>
#include <QObject>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace ns_PlaceSearch;
using ns_PlaceSearch::fakeengine::FakeEngineQuery;
using ns_PlaceSearch::fakeengine::FakeEngineStep;
using ns_PlaceSearch::fakeengine::FakePlaceEngine;

namespace {

constexpr int kPlaces = 5000;
constexpr int kSteps = 4;

void Script(FakePlaceEngine& engine)
{
    for (int s = 0; s < kSteps; ++s) {
        FakeEngineStep step;
        step.radius = 5.0 * (s + 1);
        for (int i = 0; i < kPlaces / kSteps; ++i) {
            const int n = s * (kPlaces / kSteps) + i;
            step.places.push_back({QStringLiteral("Place %1").arg(n), 0.001f * static_cast<float>(n), 11});
        }
        engine.AddStep(step);
    }
}

// When the first ListChanged with places (a radius above 0.0; a clear announces 0.0) and the
// ThreadStopped of a run came.
struct RunWatch {
    std::mutex mutex;
    std::condition_variable stopped;
    bool done = false;
    bool changed = false;
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::duration toFirstChange{};

    void Begin()
    {
        std::lock_guard lock(mutex);
        done = false;
        changed = false;
        start = std::chrono::steady_clock::now();
    }
    void Changed()
    {
        std::lock_guard lock(mutex);
        if (!changed) {
            changed = true;
            toFirstChange = std::chrono::steady_clock::now() - start;
        }
    }
    void Stopped()
    {
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        stopped.notify_all();
    }
    void WaitStopped()
    {
        std::unique_lock lock(mutex);
        stopped.wait(lock, [this] { return done; });
    }
};

void Report(benchmark::State& state, double firstChangeNs, int64_t longestHoldNs, int runs)
{
    if (runs == 0)
        return;
    state.counters["first_changed_us"] = firstChangeNs / runs / 1000.0;
    state.counters["longest_lock_hold_us"] = static_cast<double>(longestHoldNs) / 1000.0;
    state.counters["places"] = kPlaces;
}

// Feeds the watch from a run's events: its first ListChanged with places, and (on the worker)
// its ThreadStopped.
void Watch(CQuery_EventsMngrImpl* events, RunWatch& watch, bool onWorker)
{
    QObject::connect(
        events, &CQuery_EventsMngrImpl::ListChanged, events,
        [&watch](double radius) {
            if (radius > 0.0)
                watch.Changed();
        },
        Qt::DirectConnection);
    if (onWorker)
        QObject::connect(events, &CQuery_EventsMngrImpl::ThreadStopped, events, [&watch] { watch.Stopped(); },
                         Qt::DirectConnection);
}

void RunEngineQuery(benchmark::State& state, bool onWorker)
{
    ProductConfig::ResetForTest();
    CQueryThread worker;
    SetQueryWorker(onWorker ? &worker : nullptr);
    auto context = SearchContext_Ptr::create();
    context->resultLimit = kPlaces;
    double firstChange = 0.0;
    int64_t longestHold = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FakePlaceEngine engine;
        Script(engine);
        auto* query = new FakeEngineQuery(CreateQueryParams(context), engine);
        RunWatch watch;
        Watch(query->GetEventsManager(), watch, onWorker);
        state.ResumeTiming();
        watch.Begin();
        if (onWorker) {
            query->Run(CQuery::kWorkerThread, 0);
            watch.WaitStopped();
        } else {
            query->Execute(CQuery::kCallerThread);
        }
        state.PauseTiming();
        firstChange += std::chrono::duration<double, std::nano>(watch.toFirstChange).count();
        longestHold = std::max(longestHold, query->LongestLockHold());
        ++runs;
        if (query->GetCount() != kPlaces)
            state.SkipWithError("the run lost places");
        delete query;
        state.ResumeTiming();
    }
    SetQueryWorker(nullptr);
    worker.Shutdown();
    Report(state, firstChange, longestHold, runs);
}

void BM_RunQueryOnWorker(benchmark::State& state)
{
    RunEngineQuery(state, true);
}

void BM_RunQueryInCallingThread(benchmark::State& state)
{
    RunEngineQuery(state, false);
}

// The engine re-finds the nearer places in each wider step: its output holds all places up to
// the step's radius, which the transfer skips as far as the list already holds them.
void ScriptGrowing(FakePlaceEngine& engine)
{
    for (int s = 0; s < kSteps; ++s) {
        FakeEngineStep step;
        step.radius = 5.0 * (s + 1);
        for (int n = 0; n < (s + 1) * (kPlaces / kSteps); ++n)
            step.places.push_back({QStringLiteral("Place %1").arg(n), 0.001f * static_cast<float>(n), 11});
        engine.AddStep(step);
    }
}

class EnginePlaceList : public CPlaceList {
public:
    EnginePlaceList(const SSourceQueryParams& params, FakePlaceEngine& engine) : CPlaceList(params), m_engine(engine)
    {
    }
    ~EnginePlaceList() override { WaitForWorker(); }

    // All the engine's steps, each moved into the pending list and announced.
    bool SearchStep() override
    {
        while (m_engine.HasStepLeft() && IsAbortRequested() == 0) {
            if (FakePlaceEngine::IsFailure(m_engine.RunStep(EngineOutput())))
                return false;
            if (TransferResults()) {
                SetListDirty();
                NotifyListChanged(m_engine.LastRadius());
            }
        }
        return true;
    }
    void GetCountText(QString& out) override { out = QString::number(GetCount()); }
    void GetInfoText(QString& out) override { out.clear(); }
    IItemList_Ptr GetItemView(bool) override { return QSharedPointer<CObjectList>::create(); }
    IItemList_Ptr BuildItems(bool rebuild) override { return GetItemView(rebuild); }
    QList<IQuery_Ptr> CreateChildQueries(int) override { return {}; }
    void RequestAbort() override { m_abort.store(true); }
    int IsAbortRequested() override { return m_abort.load() ? 1 : 0; }
    void ClearAbortRequest() override { m_abort.store(false); }

private:
    FakePlaceEngine& m_engine;
    std::atomic<bool> m_abort{false};
};

// Counts the list's places until stopped; the longest single count is the longest wait.
class LockProbe {
public:
    explicit LockProbe(CQuery& query)
        : m_thread([this, &query] {
              while (!m_stop.load()) {
                  const auto start = std::chrono::steady_clock::now();
                  benchmark::DoNotOptimize(query.GetTotalCount());
                  const auto took = std::chrono::steady_clock::now() - start;
                  m_longest = std::max(m_longest, std::chrono::duration_cast<std::chrono::nanoseconds>(took).count());
              }
          })
    {
    }
    // Nanoseconds.
    int64_t Stop()
    {
        m_stop.store(true);
        m_thread.join();
        return m_longest;
    }

private:
    std::atomic<bool> m_stop{false};
    int64_t m_longest = 0;
    std::thread m_thread;
};

void RunPlaceList(benchmark::State& state, bool onWorker)
{
    ProductConfig::ResetForTest();
    CQueryThread worker;
    SetQueryWorker(onWorker ? &worker : nullptr);
    auto context = SearchContext_Ptr::create();
    context->resultLimit = kPlaces;
    double firstChange = 0.0;
    int64_t longestHold = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FakePlaceEngine engine;
        ScriptGrowing(engine);
        auto* list = new EnginePlaceList(SSourceQueryParams{CreateQueryParams(context), SPlaceSource{}}, engine);
        RunWatch watch;
        Watch(list->GetEventsManager(), watch, true);
        LockProbe probe(*list);
        state.ResumeTiming();
        watch.Begin();
        if (onWorker) {
            list->Run(CQuery::kWorkerThread, 0);
            watch.WaitStopped();
        } else {
            list->Execute(CQuery::kCallerThread);
        }
        state.PauseTiming();
        longestHold = std::max(longestHold, probe.Stop());
        firstChange += std::chrono::duration<double, std::nano>(watch.toFirstChange).count();
        ++runs;
        if (list->GetTotalCount() != kPlaces)
            state.SkipWithError("the run lost places");
        delete list;
        state.ResumeTiming();
    }
    SetQueryWorker(nullptr);
    worker.Shutdown();
    Report(state, firstChange, longestHold, runs);
}

void BM_PlaceListOnWorker(benchmark::State& state)
{
    RunPlaceList(state, true);
}

void BM_PlaceListInCallingThread(benchmark::State& state)
{
    RunPlaceList(state, false);
}

BENCHMARK(BM_RunQueryOnWorker)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RunQueryInCallingThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlaceListOnWorker)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlaceListInCallingThread)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    return cvnRunBenchmarksWithRatios(
        argc, argv,
        {{"worker run / calling-thread run", "BM_RunQueryOnWorker", "BM_RunQueryInCallingThread"},
         {"place list: worker run / calling-thread run", "BM_PlaceListOnWorker", "BM_PlaceListInCallingThread"}});
}
