// Named events: a few atomic words in a shared object file and a futex to sleep on.
// There is deliberately no lock and no process-shared condition variable inside: glibc's
// condition variable keeps a count of the waiters in each wake-up group, and a waiter that is
// killed in its wait never gives its place back, so a later signal blocks for ever. Here a
// waiter holds nothing while it sleeps; a killed one simply stops looking.
//
// Every change bumps the sequence word and wakes all sleepers, which then look again: an
// auto-reset event is taken by one compare-and-swap, so exactly one waiter gets each Set.
#include "cvnHostShared.h"

#include "cvnHost.h"
#include "cvnHostSharedObject.h"
#include "cvnHostSpin.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <new>

namespace cvnHost {
namespace {

constexpr uint32_t kForever = 0xFFFFFFFF;
constexpr uint32_t kSignalled = 0;
constexpr uint32_t kTimedOut = 258;
constexpr uint32_t kFailed = 0xFFFFFFFF;

struct EventState {
    std::atomic<uint32_t> sequence;   // the futex word: changes on every Set, Reset and Interrupt
    std::atomic<uint32_t> signalled;  // 1 while set
    std::atomic<uint32_t> sets;       // counts Sets, so a manual waiter sees a Set undone at once
    uint32_t manualReset;
    // Threads inside the futex wait, of every process: a change with none there needs no wake
    // call. A waiter killed in its wait leaves its count behind, which only costs wake calls.
    std::atomic<uint32_t> sleepers;
};
static_assert(std::atomic<uint32_t>::is_always_lock_free);

long Futex(std::atomic<uint32_t>* word, int op, uint32_t value, const timespec* deadline)
{
    // Not FUTEX_PRIVATE_FLAG: the word is shared with other processes.
    return ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), op, value, deadline, nullptr,
                     FUTEX_BITSET_MATCH_ANY);
}

class Event final : public NamedEvent {
public:
    explicit Event(std::unique_ptr<SharedObjectFile> file)
        : file_(std::move(file)), state_(static_cast<EventState*>(file_->Contents()))
    {
    }

    bool Set() override
    {
        state_->signalled.store(1);
        state_->sets.fetch_add(1);
        return Wake();
    }

    bool Reset() override
    {
        state_->signalled.store(0);
        return true;
    }

    uint32_t Wait(uint32_t timeoutMs) override
    {
        const uint64_t interrupts = interrupts_.load();
        const uint32_t sets = state_->sets.load();
        timespec deadline {};
        if (timeoutMs != kForever && timeoutMs != 0) {
            ::clock_gettime(CLOCK_MONOTONIC, &deadline);
            deadline.tv_sec += timeoutMs / 1000;
            deadline.tv_nsec += static_cast<long>(timeoutMs % 1000) * 1000000;
            if (deadline.tv_nsec >= 1000000000) {
                deadline.tv_sec += 1;
                deadline.tv_nsec -= 1000000000;
            }
        }
        bool spun = false;
        for (;;) {
            // Read the sequence before looking: a change after the look makes the futex
            // wait return at once instead of sleeping through it.
            const uint32_t sequence = state_->sequence.load();
            if (Take(sets))
                return kSignalled;
            if (interrupts_.load() != interrupts || timeoutMs == 0)
                return kTimedOut;
            // Once per wait, and only for a thread that asked for it (cvnHostSpin.h).
            if (!spun) {
                spun = true;
                if (SpinUntil([&] {
                        return state_->sequence.load(std::memory_order_acquire) != sequence ||
                               interrupts_.load(std::memory_order_relaxed) != interrupts;
                    }))
                    continue;
            }
            // Counted before the kernel compares the sequence: a change after this either sees
            // the count or is seen by the compare (both are sequentially consistent).
            state_->sleepers.fetch_add(1);
            const long rc = Futex(&state_->sequence, FUTEX_WAIT_BITSET, sequence,
                                  timeoutMs == kForever ? nullptr : &deadline);
            const int error = errno;
            state_->sleepers.fetch_sub(1);
            errno = error;
            if (rc != 0) {
                if (errno == ETIMEDOUT)
                    return Take(sets) ? kSignalled : kTimedOut;
                if (errno != EAGAIN && errno != EINTR) {
                    SetLastError(ErrorFromErrno(errno));
                    return kFailed;
                }
            }
        }
    }

    void Interrupt() override
    {
        interrupts_.fetch_add(1);
        Wake();
    }

private:
    // Takes the signal for this waiter; sets is the Set count when the wait began.
    bool Take(uint32_t sets)
    {
        if (state_->manualReset)
            return state_->signalled.load() != 0 || state_->sets.load() != sets;
        uint32_t expected = 1;
        return state_->signalled.compare_exchange_strong(expected, 0);
    }

    bool Wake()
    {
        state_->sequence.fetch_add(1);
        if (state_->sleepers.load() == 0)
            return true;
        if (Futex(&state_->sequence, FUTEX_WAKE, INT_MAX, nullptr) < 0) {
            SetLastError(ErrorFromErrno(errno));
            return false;
        }
        return true;
    }

    std::unique_ptr<SharedObjectFile> file_;
    EventState* const state_;
    std::atomic<uint64_t> interrupts_{0};  // this object's Interrupt calls
};

}  // namespace

std::unique_ptr<NamedEvent> NamedEvent::OpenOrCreate(std::u16string_view name, bool manualReset, bool initiallySet,
                                                     bool* created)
{
    auto initialise = [&](void* contents) {
        auto* state = new (contents) EventState;
        state->sequence.store(0);
        state->signalled.store(initiallySet ? 1 : 0);
        state->sets.store(0);
        state->manualReset = manualReset ? 1 : 0;
        state->sleepers.store(0);
        return true;
    };
    std::unique_ptr<SharedObjectFile> file =
        SharedObjectFile::Open(name, SharedKind::Event, sizeof(EventState), true, initialise, created);
    if (!file)
        return nullptr;
    return std::make_unique<Event>(std::move(file));
}

bool NamedEvent::Unlink(std::u16string_view name)
{
    return SharedObjectFile::Unlink(name);
}

}  // namespace cvnHost
