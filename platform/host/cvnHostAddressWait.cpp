#include "cvnHostAddressWait.h"

#include <linux/futex.h>
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace cvnHost {
namespace {

static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free,
              "the kernel waits on the atomic's own 32 bits");

uint32_t* WordOf(const std::atomic<uint32_t>& word)
{
    return const_cast<uint32_t*>(reinterpret_cast<const uint32_t*>(&word));
}

}  // namespace

void WaitOnAddress(const std::atomic<uint32_t>& word, uint32_t expected)
{
    // EAGAIN (the word changed) and EINTR both end the wait; the caller tests again.
    ::syscall(SYS_futex, WordOf(word), FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr, 0);
}

void WakeAddress(const std::atomic<uint32_t>& word)
{
    ::syscall(SYS_futex, WordOf(word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

bool ProcessMemoryBarrier()
{
    // The expedited barrier needs the process registered once; a kernel without it refuses both.
    static const bool registered = ::syscall(SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
    return registered && ::syscall(SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) == 0;
}

}  // namespace cvnHost
