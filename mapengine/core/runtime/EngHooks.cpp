#include "EngHooks.h"

#include "EngLocks.h"
#include "EngMemory.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {

// Written during engine creation and destruction, read from any thread.
std::atomic<EngErrorCallback> g_error{nullptr};
std::atomic<void (*)(const char*)> g_print{nullptr};
std::atomic<void (*)(uintptr_t, uintptr_t)> g_memoryReport{nullptr};
std::atomic<uint32_t (*)(uint32_t)> g_tickCount{nullptr};
std::atomic<double (*)(uint32_t)> g_toSeconds{nullptr};
std::atomic<double (*)(uint32_t, uint32_t)> g_elapsed{nullptr};
std::atomic<IEngSyncProvider*> g_syncProvider{nullptr};
std::atomic<IEngSyncProvider*> g_rwLockProvider{nullptr};

constexpr size_t kPrintfBuffer = 512;   // 511 characters and the terminator

// The database port: one registry lock.
std::mutex g_dbPortMutex;
std::atomic<int> g_dbActive{0};
std::atomic<int> g_dbSlot{-1};

}  // namespace

void EngSetErrorCallback(EngErrorCallback callback)
{
    g_error.store(callback, std::memory_order_release);
}

int EngReportError(int code)
{
    EngErrorCallback callback = g_error.load(std::memory_order_acquire);
    return callback ? callback(code, 0) : code;
}

void EngSetLogCallbacks(const EngLogCallbacks* callbacks)
{
    g_print.store(callbacks ? callbacks->print : nullptr, std::memory_order_release);
    g_memoryReport.store(callbacks ? callbacks->memoryReport : nullptr, std::memory_order_release);
}

void EngClearLogCallbacks()
{
    EngSetLogCallbacks(nullptr);
}

int EngLogPrint(const char* text)
{
    auto print = g_print.load(std::memory_order_acquire);
    if (print == nullptr) {
        return 0;
    }
    print(text);
    return 1;
}

int EngLogPrintf(const char* format, ...)
{
    auto print = g_print.load(std::memory_order_acquire);
    if (print == nullptr || format == nullptr) {
        return 0;
    }
    char buffer[kPrintfBuffer];
    va_list arguments;
    va_start(arguments, format);
    int written = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (written < 0) {
        buffer[0] = '\0';
    }
    print(buffer);
    return 1;
}

int EngReportMemory(uintptr_t a, uintptr_t b)
{
    auto report = g_memoryReport.load(std::memory_order_acquire);
    if (report == nullptr) {
        return 0;
    }
    report(a, b);
    return EngLogPrintf("cur_alloc: %ld\r\n", static_cast<long>(EngPoolGetUsed()));
}

void EngSetTimeCallbacks(const EngTimeCallbacks* callbacks)
{
    g_tickCount.store(callbacks ? callbacks->tickCount : nullptr, std::memory_order_release);
    g_toSeconds.store(callbacks ? callbacks->toSeconds : nullptr, std::memory_order_release);
    g_elapsed.store(callbacks ? callbacks->elapsed : nullptr, std::memory_order_release);
}

void EngClearTimeCallbacks()
{
    EngSetTimeCallbacks(nullptr);
}

int64_t EngTimeNow(uint32_t value)
{
    auto tickCount = g_tickCount.load(std::memory_order_acquire);
    return tickCount ? static_cast<int64_t>(tickCount(value)) : -1;
}

double EngTimeElapsed(uint32_t first, uint32_t second)
{
    auto elapsed = g_elapsed.load(std::memory_order_acquire);
    return elapsed ? elapsed(first, second) : 0.0;
}

double EngTimeToSeconds(uint32_t ticks)
{
    auto toSeconds = g_toSeconds.load(std::memory_order_acquire);
    return toSeconds ? toSeconds(ticks) : 0.0;
}

void EngSetSyncProvider(IEngSyncProvider* provider)
{
    g_syncProvider.store(provider, std::memory_order_release);
}

void EngSetRWLockProvider(IEngSyncProvider* provider)
{
    g_rwLockProvider.store(provider, std::memory_order_release);
}

void EngForgetSyncProvider(IEngSyncProvider* provider)
{
    if (provider == nullptr) {
        return;
    }
    IEngSyncProvider* expected = provider;
    g_syncProvider.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
    expected = provider;
    g_rwLockProvider.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

IEngLock* EngCreateLock()
{
    IEngSyncProvider* provider = g_syncProvider.load(std::memory_order_acquire);
    if (provider == nullptr) {
        CEngineServices* services = EngGetServices();
        provider = services ? services->SyncProvider() : nullptr;
        if (provider == nullptr) {
            return nullptr;
        }
        IEngSyncProvider* expected = nullptr;
        if (!g_syncProvider.compare_exchange_strong(expected, provider, std::memory_order_acq_rel)) {
            provider = expected;
        }
    }
    // Every provider of this system supports threads; without that no lock can be made.
    return provider->SupportsThreads() ? provider->CreateLock() : nullptr;
}

IRWLock* EngCreateRWLock()
{
    IEngSyncProvider* provider = g_rwLockProvider.load(std::memory_order_acquire);
    return provider ? provider->CreateRWLock() : nullptr;
}

int EngDbLocksInit()
{
    std::lock_guard<std::mutex> lock(g_dbPortMutex);
    if (g_dbActive.load(std::memory_order_relaxed)) {
        return 1;
    }
    int slot = EngLockCreate();
    if (slot < 0) {
        return 0;
    }
    g_dbSlot.store(slot, std::memory_order_relaxed);
    g_dbActive.store(1, std::memory_order_release);
    return 1;
}

int EngDbLockAcquire(int number)
{
    if (!g_dbActive.load(std::memory_order_acquire) || number != 0) {
        return number;
    }
    EngLockAcquire(g_dbSlot.load(std::memory_order_relaxed));
    return 0;
}

int EngDbLockRelease(int number)
{
    if (!g_dbActive.load(std::memory_order_acquire) || number != 0) {
        return number;
    }
    EngLockRelease(g_dbSlot.load(std::memory_order_relaxed));
    return 0;
}

int EngDbLocksActive()
{
    return g_dbActive.load(std::memory_order_acquire);
}

void EngDbLocksDone()
{
    std::lock_guard<std::mutex> lock(g_dbPortMutex);
    if (!g_dbActive.load(std::memory_order_relaxed)) {
        return;
    }
    g_dbActive.store(0, std::memory_order_release);
    EngLockDestroy(g_dbSlot.exchange(-1, std::memory_order_relaxed));
}

namespace {
std::atomic<EngWorkAreaRelease> g_workAreaRelease{nullptr};
}  // namespace

void EngSetWorkAreaRelease(EngWorkAreaRelease release)
{
    g_workAreaRelease.store(release);
}

void EngReleaseWorkAreas()
{
    if (EngWorkAreaRelease release = g_workAreaRelease.load()) {
        release();
    }
}
