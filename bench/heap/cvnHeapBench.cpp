// cvnHeap (cvnHM_malloc/cvnHM_free) against glibc (malloc/free) on the same traces:
// - random: 10^7 allocations and releases, sizes log-uniform from 8 B to 4 KiB, about 10^4 blocks
//   live, on 1 and on 8 threads (each thread its share of the blocks and of the operations);
// - realloc: four buffers grown in turn, 64 bytes at a time, up to 64 KiB;
// - the one-thread random trace again once the process has threads;
// - producer-consumer: 4 threads allocate, 4 others release what they were handed (10^7
//   operations in all, the same sizes).
// Prints ns per operation for both (the time one operation takes on its thread: wall time over
// each thread's share of the operations; with repetitions, of their median) and the speed
// of cvnHeap as a multiple of glibc's (glibc ns / cvnHeap ns: above 1 is faster).
#include <benchmark/benchmark.h>
#include "cvnBenchRatios.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cvnHeap.h"

namespace {

struct PoolHeap {
  static constexpr const char* kName = "cvnHeap";
  static void* Allocate(std::size_t n) { return cvnHM_malloc(n); }
  static void Release(void* p) { cvnHM_free(p); }
  static void* Reallocate(void* p, std::size_t n) { return cvnHM_realloc(p, n); }
};

struct GlibcHeap {
  static constexpr const char* kName = "glibc";
  static void* Allocate(std::size_t n) { return std::malloc(n); }
  static void Release(void* p) { std::free(p); }
  static void* Reallocate(void* p, std::size_t n) { return std::realloc(p, n); }
};

constexpr std::size_t kOperations = 10'000'000;  // allocations plus releases
constexpr std::size_t kLiveBlocks = 10'000;
constexpr double kMinSize = 8;
constexpr double kMaxSize = 4096;

// One thread's trace: the first blocks, then (slot to release, size to allocate in its place).
struct Trace {
  std::vector<std::uint32_t> firstSizes;
  std::vector<std::uint32_t> slots;
  std::vector<std::uint32_t> sizes;
};

Trace MakeTrace(std::uint64_t seed, std::size_t live, std::size_t steps) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> logSize(std::log(kMinSize), std::log(kMaxSize));
  std::uniform_int_distribution<std::uint32_t> slot(0, std::uint32_t(live - 1));
  Trace trace;
  // Reserved: grown step by step, the vectors of 8 threads would take areas of the heap's table
  // (beyond its chunk size every growth is an area of its own) until a later run finds it full.
  trace.firstSizes.reserve(live);
  trace.slots.reserve(steps);
  trace.sizes.reserve(steps);
  for (std::size_t i = 0; i < live; ++i) trace.firstSizes.push_back(std::uint32_t(std::exp(logSize(random))));
  for (std::size_t i = 0; i < steps; ++i) {
    trace.slots.push_back(slot(random));
    trace.sizes.push_back(std::uint32_t(std::exp(logSize(random))));
  }
  return trace;
}

void Touch(void* p) { *static_cast<volatile char*>(p) = 1; }

template <class Heap>
void RandomTrace(benchmark::State& state) {
  const std::size_t threads = std::size_t(state.threads());
  const std::size_t live = kLiveBlocks / threads;
  const std::size_t steps = kOperations / 2 / threads;
  const Trace trace = MakeTrace(1000 + std::uint64_t(state.thread_index()), live, steps);

  std::vector<void*> blocks(live);
  for (std::size_t i = 0; i < live; ++i) {
    blocks[i] = Heap::Allocate(trace.firstSizes[i]);
    Touch(blocks[i]);
  }
  for (auto _ : state) {
    for (std::size_t i = 0; i < steps; ++i) {
      void*& block = blocks[trace.slots[i]];
      Heap::Release(block);
      block = Heap::Allocate(trace.sizes[i]);
      Touch(block);
    }
  }
  for (void* p : blocks) Heap::Release(p);
  if (state.thread_index() == 0) state.counters["ops"] = double(steps * 2 * threads);
}

// One producer's blocks on their way to its consumer: a ring of fixed size, one writer, one reader.
struct Handover {
  static constexpr std::size_t kSlots = 4096;
  alignas(64) std::atomic<std::size_t> written{0};
  alignas(64) std::atomic<std::size_t> read{0};
  void* slots[kSlots];
};

Handover g_handovers[4];

void Pause(unsigned& spins) {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
  if (++spins % 256 == 0) std::this_thread::yield();
}

// Even threads produce, odd threads consume the blocks of the producer before them.
template <class Heap>
void ProducerConsumer(benchmark::State& state) {
  const std::size_t pairs = std::size_t(state.threads()) / 2;
  const std::size_t blocks = kOperations / 2 / pairs;
  Handover& handover = g_handovers[std::size_t(state.thread_index()) / 2];
  const bool producer = state.thread_index() % 2 == 0;
  const Trace trace = MakeTrace(2000 + std::uint64_t(state.thread_index()), 1, producer ? blocks : 0);
  if (producer) {  // before the loop's start, which every thread waits for
    handover.written.store(0, std::memory_order_relaxed);
    handover.read.store(0, std::memory_order_relaxed);
  }
  for (auto _ : state) {
    unsigned spins = 0;
    for (std::size_t i = 0; i < blocks; ++i) {
      if (producer) {
        void* block = Heap::Allocate(trace.sizes[i]);
        Touch(block);
        while (i - handover.read.load(std::memory_order_acquire) >= Handover::kSlots) Pause(spins);
        handover.slots[i % Handover::kSlots] = block;
        handover.written.store(i + 1, std::memory_order_release);
      } else {
        while (handover.written.load(std::memory_order_acquire) == i) Pause(spins);
        void* block = handover.slots[i % Handover::kSlots];
        handover.read.store(i + 1, std::memory_order_release);
        Touch(block);
        Heap::Release(block);
      }
    }
  }
  if (state.thread_index() == 0) state.counters["ops"] = double(blocks * 2 * pairs);
}

template <class Heap>
void ReallocChain(benchmark::State& state) {
  constexpr std::size_t kBuffers = 4;
  constexpr std::size_t kStep = 64;
  constexpr std::size_t kLargest = 64 * 1024;
  for (auto _ : state) {
    void* buffers[kBuffers] = {};
    for (std::size_t size = kStep; size <= kLargest; size += kStep) {
      for (void*& buffer : buffers) {
        buffer = Heap::Reallocate(buffer, size);
        static_cast<volatile char*>(buffer)[size - 1] = 1;
      }
    }
    for (void* buffer : buffers) Heap::Release(buffer);
  }
  state.counters["ops"] = double(kBuffers * (kLargest / kStep));
}

// Prints the usual table, then ns per operation of both heaps side by side.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (!cvnBenchIsFigureRun(run)) continue;
      auto ops = run.counters.find("ops");
      if (ops == run.counters.end() || ops->second.value <= 0) continue;
      const std::string& name = run.run_name.function_name;  // "<scenario>/<heap>"
      const std::size_t slash = name.rfind('/');
      std::string scenario = name.substr(0, slash);
      if (run.threads > 1) scenario += ", " + std::to_string(run.threads) + " threads";
      // A threaded run counts one iteration per thread, so its time per iteration is the wall
      // time over the threads. The figure is the time one operation takes on its thread: the
      // wall time over each thread's share of the operations (the "ops" of all threads).
      const double wallSeconds = run.GetAdjustedRealTime() * double(run.threads) /
                                 benchmark::GetTimeUnitMultiplier(run.time_unit);
      const double opsPerThread = ops->second.value / double(run.threads);
      m_nsPerOp[scenario][name.substr(slash + 1)] = wallSeconds * 1e9 / opsPerThread;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-34s %14s %14s %14s\n", "scenario", "cvnHeap ns/op", "glibc ns/op",
                "speed x glibc");
    for (const auto& [scenario, heaps] : m_nsPerOp) {
      auto pool = heaps.find(PoolHeap::kName);
      auto glibc = heaps.find(GlibcHeap::kName);
      if (pool == heaps.end() || glibc == heaps.end()) continue;
      std::printf("%-34s %14.1f %14.1f %14.2f\n", scenario.c_str(), pool->second, glibc->second,
                  glibc->second / pool->second);
    }
  }

 private:
  std::map<std::string, std::map<std::string, double>> m_nsPerOp;
};

template <class Heap>
void RegisterRandom(int threads, const char* scenario = "random") {
  benchmark::RegisterBenchmark((std::string(scenario) + "/" + Heap::kName).c_str(), &RandomTrace<Heap>)
      ->Threads(threads)
      ->Iterations(1)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
}

template <class Heap>
void RegisterProducerConsumer() {
  benchmark::RegisterBenchmark((std::string("producer-consumer/") + Heap::kName).c_str(),
                               &ProducerConsumer<Heap>)
      ->Threads(8)
      ->Iterations(1)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
}

template <class Heap>
void RegisterRealloc() {
  benchmark::RegisterBenchmark((std::string("realloc/") + Heap::kName).c_str(), &ReallocChain<Heap>)
      ->Repetitions(5)
      ->ReportAggregatesOnly(true)
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
  // Single-threaded runs first: both heaps skip their locks until the process starts a thread.
  RegisterRandom<PoolHeap>(1);
  RegisterRandom<GlibcHeap>(1);
  RegisterRealloc<PoolHeap>();
  RegisterRealloc<GlibcHeap>();
  RegisterRandom<PoolHeap>(8);
  RegisterRandom<GlibcHeap>(8);
  RegisterProducerConsumer<PoolHeap>();
  RegisterProducerConsumer<GlibcHeap>();
  // Once threads exist the pool locks on every operation (glibc on its arena paths), even when
  // only one thread allocates.
  RegisterRandom<PoolHeap>(1, "random, threaded process");
  RegisterRandom<GlibcHeap>(1, "random, threaded process");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
