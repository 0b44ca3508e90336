// Threads that start behind a gate and are never killed.
// A thread is created at once but holds before its entry until Resume; one that is stopped
// at the gate never runs its entry. Once past the gate it runs to its own end: the layer
// only waits for it. Its object is signalled when it ends.
#pragma once

#include "cvnHostWait.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace cvnHost {

class Thread final : public Waitable {
public:
    static constexpr ObjectKind kKind = ObjectKind::Thread;
    static constexpr uint32_t kStillActive = 259;
    using Entry = uint32_t (*)(void* argument);

    // Held at its gate. A stack size of 0 keeps the system's default; a smaller one than the
    // host needs is raised to kMinStack (the device reserved stacks of a few ten KiB for
    // 32-bit frames). Null and the last error when the system refuses a thread.
    static Ref<Thread> Create(uint32_t stackSize, Entry entry, void* argument);
    static constexpr uint32_t kMinStack = 1024 * 1024;

    Thread(Entry entry, void* argument);

    // Opens the gate; true also when it was open. False for a thread stopped at its gate.
    bool Resume();

    enum class Stop { NeverRan, Ended, Running };
    // Stops a thread that has not passed its gate (NeverRan: its entry will never run).
    // A thread past the gate is left alone: Ended or Running.
    Stop StopBeforeStart();

    // kStillActive until the entry returned (and for a thread stopped at its gate).
    uint32_t ExitCode() const { return exitCode_.load(std::memory_order_acquire); }
    bool Ended() const { return ended_.load(std::memory_order_acquire); }
    // Recorded only; the host schedules every thread alike.
    int Priority() const { return priority_.load(std::memory_order_relaxed); }
    void SetPriority(int priority) { priority_.store(priority, std::memory_order_relaxed); }

    // Nobody can open the gate once the handle is closed: the thread is let go.
    void OnHandleClosed() override;

private:
    enum class Gate { Closed, Open, Stopped };
    static void* Run(void* self);

    const Entry entry_;
    void* const argument_;
    std::mutex gateMutex_;
    std::condition_variable gateOpened_;
    Gate gate_ = Gate::Closed;
    std::atomic<uint32_t> exitCode_{kStillActive};
    std::atomic<bool> ended_{false};
    std::atomic<int> priority_{3};
};

}  // namespace cvnHost
