// Read lock and unlock of the engine's reader/writer lock against std::shared_mutex, alone and
// on 8 threads of which every twentieth operation writes (95 % reads). The ratio of the two
// is read off the lines of the same thread count.
#include <benchmark/benchmark.h>

#include <memory>
#include <shared_mutex>

#include "CRWLock.h"

namespace {

struct EngineLock {
    std::unique_ptr<IRWLock> lock{CRWLock::Create()};
    void Read() { lock->AcquireRead(); }
    void Unread() { lock->ReleaseRead(); }
    void Write() { lock->AcquireWrite(); }
    void Unwrite() { lock->ReleaseWrite(); }
};

struct StdLock {
    std::shared_mutex mutex;
    void Read() { mutex.lock_shared(); }
    void Unread() { mutex.unlock_shared(); }
    void Write() { mutex.lock(); }
    void Unwrite() { mutex.unlock(); }
};

template <class Lock>
Lock& Shared()
{
    static Lock lock;
    return lock;
}

template <class Lock>
void ReadAlone(benchmark::State& state)
{
    Lock lock;
    for (auto _ : state) {
        lock.Read();
        lock.Unread();
    }
    state.SetItemsProcessed(state.iterations());
}

template <class Lock>
void MostlyReads(benchmark::State& state)
{
    Lock& lock = Shared<Lock>();
    long value = 0;
    int step = state.thread_index();
    for (auto _ : state) {
        if (++step % 20 == 0) {
            lock.Write();
            ++value;
            lock.Unwrite();
        } else {
            lock.Read();
            benchmark::DoNotOptimize(value);
            lock.Unread();
        }
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK_TEMPLATE(ReadAlone, EngineLock);
BENCHMARK_TEMPLATE(ReadAlone, StdLock);
BENCHMARK_TEMPLATE(MostlyReads, EngineLock)->Threads(8)->UseRealTime();
BENCHMARK_TEMPLATE(MostlyReads, StdLock)->Threads(8)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
