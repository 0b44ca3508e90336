// The small-block pool (as the engine uses it, behind a numbered engine lock, and without the
// locks of early start-up) against glibc malloc and cvnHeap on one fragmented trace:
// - 3000 live blocks, sizes log-uniform from 8 B to 1 KiB (the engine's small objects);
// - every other block is released first, so the area is a sieve of holes;
// - then 10^6 steps, each releasing a random live block and allocating a new random size in
//   its place.
// Prints ns per step (one release plus one allocation), and after the table each heap's speed
// against glibc's on the same trace (glibc's time over the heap's: above 1 is faster).
// While a process has one thread the pool skips its lock, as glibc does; the runs "beside a
// thread" keep a second thread parked for their whole run, so both pay for their locks. They are
// registered last: from the first of them on the process is no longer single-threaded.
#include <benchmark/benchmark.h>

#include "CSmallBlockPool.h"
#include "EngLocks.h"
#include "cvnBenchRatios.h"
#include "cvnHeap.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <future>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr size_t kLive = 3000;
constexpr size_t kSteps = 1'000'000;
constexpr double kMinSize = 8;
constexpr double kMaxSize = 1024;
constexpr size_t kPoolArea = 4 * 1024 * 1024;

struct Trace {
    std::vector<uint32_t> first;
    std::vector<uint32_t> slots;
    std::vector<uint32_t> sizes;
};

const Trace& TheTrace()
{
    static const Trace trace = [] {
        std::mt19937_64 random(4113);
        std::uniform_real_distribution<double> logSize(std::log(kMinSize), std::log(kMaxSize));
        std::uniform_int_distribution<uint32_t> slot(0, uint32_t(kLive - 1));
        Trace t;
        for (size_t i = 0; i < kLive; ++i) {
            t.first.push_back(uint32_t(std::exp(logSize(random))));
        }
        for (size_t i = 0; i < kSteps; ++i) {
            t.slots.push_back(slot(random));
            t.sizes.push_back(uint32_t(std::exp(logSize(random))));
        }
        return t;
    }();
    return trace;
}

void Touch(void* p)
{
    if (p != nullptr) {
        *static_cast<volatile char*>(p) = 1;
    }
}

template <class Heap>
void Fragmented(benchmark::State& state)
{
    const Trace& trace = TheTrace();
    Heap heap;
    std::vector<void*> blocks(kLive);
    for (size_t i = 0; i < kLive; ++i) {
        blocks[i] = heap.Allocate(trace.first[i]);
        Touch(blocks[i]);
    }
    for (size_t i = 0; i < kLive; i += 2) {
        heap.Release(blocks[i]);
        blocks[i] = nullptr;
    }
    size_t failed = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < kSteps; ++i) {
            void*& block = blocks[trace.slots[i]];
            heap.Release(block);
            block = heap.Allocate(trace.sizes[i]);
            failed += block == nullptr;
            Touch(block);
        }
    }
    for (void* block : blocks) {
        heap.Release(block);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kSteps));
    state.counters["ns/step"] = benchmark::Counter(double(state.iterations()) * double(kSteps),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["failed"] = double(failed);
}

struct PoolHeap {
    explicit PoolHeap(bool locked) : m_locked(locked)
    {
        if (m_locked) {
            EngLocksInit();
        }
        m_area = static_cast<unsigned char*>(std::malloc(kPoolArea));
        m_pool.Init(m_area, kPoolArea, kEngLockPoolArea);
    }
    ~PoolHeap()
    {
        m_pool.Clear();
        std::free(m_area);
        if (m_locked) {
            EngLocksFree();
            EngLocksDestroyAll();
        }
    }
    void* Allocate(size_t n) { return m_pool.Alloc(n); }
    void Release(void* p) { m_pool.Free(p); }

    bool m_locked;
    unsigned char* m_area;
    CSmallBlockPool m_pool;
};

struct LockedPool : PoolHeap {
    LockedPool() : PoolHeap(true) {}
};
struct UnlockedPool : PoolHeap {
    UnlockedPool() : PoolHeap(false) {}
};
struct Glibc {
    void* Allocate(size_t n) { return std::malloc(n); }
    void Release(void* p) { std::free(p); }
};
struct CvnHeap {
    void* Allocate(size_t n) { return cvnHM_malloc(n); }
    void Release(void* p) { cvnHM_free(p); }
};

// A heap used while a second thread of the process waits for the run's end.
template <class Heap>
struct BesideAThread : Heap {
    BesideAThread() : m_thread([done = m_done.get_future()] { done.wait(); }) {}
    ~BesideAThread()
    {
        m_done.set_value();
        m_thread.join();
    }

    std::promise<void> m_done;
    std::thread m_thread;
};

template <class Heap>
void FragmentedBesideAThread(benchmark::State& state)
{
    Fragmented<BesideAThread<Heap>>(state);
}

BENCHMARK_TEMPLATE(Fragmented, LockedPool)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Fragmented, UnlockedPool)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Fragmented, Glibc)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(Fragmented, CvnHeap)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(FragmentedBesideAThread, LockedPool)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(FragmentedBesideAThread, Glibc)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return cvnRunBenchmarksWithRatios(argc, argv, {
        {"pool with engine locks set up, one thread, speed vs glibc", "Fragmented<Glibc>", "Fragmented<LockedPool>"},
        {"pool without engine locks, speed vs glibc", "Fragmented<Glibc>", "Fragmented<UnlockedPool>"},
        {"cvnHeap, speed vs glibc", "Fragmented<Glibc>", "Fragmented<CvnHeap>"},
        {"pool beside a thread, speed vs glibc beside a thread", "FragmentedBesideAThread<Glibc>",
         "FragmentedBesideAThread<LockedPool>"},
    });
}
