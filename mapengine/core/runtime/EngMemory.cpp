#include "EngMemory.h"

#include "CBlockPool.h"
#include "CSmallBlockPool.h"
#include "EngAllocators.h"
#include "EngFileCallbacks.h"
#include "EngHooks.h"
#include "EngLocks.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

constexpr uint64_t kMaxAmount = 0xFFFFFFFFu;
constexpr uint32_t kEmptyRequest = 16;   // what a request for 0 bytes gets

uint32_t Clamp(uint64_t amount)
{
    return static_cast<uint32_t>(std::min(amount, kMaxAmount));
}

// Bytes of the caller's data in a small-block pool block.
uint32_t PayloadOf(const CSmallBlockPool& pool, const void* block)
{
    uint32_t size = pool.GetBlockSize(block);
    return size > CSmallBlockPool::kHeaderSize ? size - CSmallBlockPool::kHeaderSize : 0;
}

// ---- General pool ------------------------------------------------------------------------
constexpr size_t kGeneralAreaSize = 300000;
alignas(16) unsigned char g_generalArea[kGeneralAreaSize];
CSmallBlockPool g_generalPool;
std::atomic<bool> g_engineActive{false};

bool InGeneralArea(const void* pointer)
{
    auto p = reinterpret_cast<uintptr_t>(pointer);
    auto begin = reinterpret_cast<uintptr_t>(g_generalArea);
    return p >= begin && p < begin + kGeneralAreaSize;
}

// ---- Engine pool -------------------------------------------------------------------------
void* NoAlloc(uint32_t) { return nullptr; }
void* NoRealloc(void*, uint32_t) { return nullptr; }
void NoFree(void*) {}
uint32_t NoSize(void*) { return 0; }

std::atomic<uint32_t> g_limit{kEngPoolNoLimit};
std::atomic<uint32_t> g_used{0};
std::atomic<uint32_t> g_areaSize{kEngPoolNoLimit};
std::atomic<EngPoolAllocFn> g_backAlloc{&NoAlloc};
std::atomic<EngPoolReallocFn> g_backRealloc{&NoRealloc};
std::atomic<EngPoolFreeFn> g_backFree{&NoFree};
std::atomic<EngPoolSizeFn> g_backSize{&NoSize};

CSmallBlockPool g_ownPool;   // the engine pool's own area, lock 2

void* OwnAlloc(uint32_t size) { return g_ownPool.Alloc(size); }
void* OwnRealloc(void* block, uint32_t size) { return g_ownPool.Realloc(block, size); }
void OwnFree(void* block) { g_ownPool.Free(block); }
uint32_t OwnSize(void* block) { return g_ownPool.GetBlockSize(block); }

void AddUsed(uint64_t bytes)
{
    uint32_t current = g_used.load(std::memory_order_relaxed);
    while (!g_used.compare_exchange_weak(current, Clamp(current + bytes), std::memory_order_relaxed)) {
    }
}

// A limit changed while blocks were out must not make the count wrap.
void SubUsed(uint32_t bytes)
{
    uint32_t current = g_used.load(std::memory_order_relaxed);
    while (!g_used.compare_exchange_weak(current, current > bytes ? current - bytes : 0, std::memory_order_relaxed)) {
    }
}

// Called with engine lock 1 held; the callbacks run without it.
void PurgeOutsidePoolLock(uint64_t amount)
{
    EngLockLeave(kEngLockPool);
    EngPurgeCaches(Clamp(amount));
    EngLockEnter(kEngLockPool);
}

uint64_t HalfStep(uint32_t limit)
{
    return limit == kEngPoolNoLimit ? g_used.load(std::memory_order_relaxed) / 2 : limit / 2;
}

// ---- Purge table -------------------------------------------------------------------------
struct PurgeEntry {
    void* context;
    EngPurgeCallback callback;
};

// One callback running on some thread; lives on that thread's stack.
struct PurgeCall {
    void* context;
    std::thread::id thread;
    PurgeCall* next;
};

// Registration, unregistration and the purges read and change the table only under this lock,
// and none of them holds it while a callback runs or while the engine pool is entered.
std::mutex g_purgeMutex;
// Made on first use: engine code may run from static initialisers of other files.
std::condition_variable& PurgeCallEnded()
{
    static std::condition_variable ended;
    return ended;
}
PurgeEntry* g_purgeTable = nullptr;
uint16_t g_purgeCapacity = 0;
uint16_t g_purgeCount = 0;
PurgeCall* g_purgeCalls = nullptr;
constexpr uint32_t kMaxPurgeEntries = 0xFFFF;

bool CallRunningElsewhere(void* context)
{
    const std::thread::id self = std::this_thread::get_id();
    for (const PurgeCall* call = g_purgeCalls; call != nullptr; call = call->next) {
        if (call->context == context && call->thread != self) {
            return true;
        }
    }
    return false;
}

void RemoveCall(PurgeCall* done)
{
    for (PurgeCall** link = &g_purgeCalls; *link != nullptr; link = &(*link)->next) {
        if (*link == done) {
            *link = done->next;
            return;
        }
    }
}

// Grows the table to need entries; the lock is left while the engine pool is entered.
bool GrowPurgeTable(std::unique_lock<std::mutex>& lock, uint32_t need)
{
    if (need > kMaxPurgeEntries) {
        return false;
    }
    while (g_purgeCapacity < need) {
        lock.unlock();
        auto* fresh = static_cast<PurgeEntry*>(EngPoolAlloc(need * sizeof(PurgeEntry), 1));
        lock.lock();
        if (fresh == nullptr) {
            return false;
        }
        PurgeEntry* drop = fresh;
        if (g_purgeCapacity < need) {
            if (g_purgeCapacity > 0) {
                std::memcpy(fresh, g_purgeTable, g_purgeCapacity * sizeof(PurgeEntry));
            }
            drop = g_purgeTable;
            g_purgeTable = fresh;
            g_purgeCapacity = static_cast<uint16_t>(need);
        }
        if (drop != nullptr) {
            lock.unlock();
            EngPoolFree(drop);
            lock.lock();
        }
    }
    return true;
}

// ---- Hooked allocation -------------------------------------------------------------------
std::atomic<EngHookAllocFn> g_hookAlloc{nullptr};
std::atomic<EngHookReallocFn> g_hookRealloc{nullptr};
std::atomic<EngHookFreeFn> g_hookFree{nullptr};

CSmallBlockPool g_hookedPool;   // lock 3

void* HookedPoolAlloc(uint32_t size, int zero)
{
    void* block = g_hookedPool.Alloc(size != 0 ? size : kEmptyRequest);
    if (block == nullptr) {
        block = EngPoolAlloc(size, 0);
    }
    if (block != nullptr && zero) {
        std::memset(block, 0, size);
    }
    return block;
}

void* HookedPoolRealloc(void* block, uint32_t size)
{
    if (block == nullptr) {
        return HookedPoolAlloc(size, 0);
    }
    if (!g_hookedPool.Contains(block)) {
        return EngPoolRealloc(block, size);
    }
    if (void* resized = g_hookedPool.Realloc(block, size)) {
        return resized;
    }
    void* moved = EngPoolAlloc(size, 0);
    if (moved == nullptr) {
        return nullptr;
    }
    std::memcpy(moved, block, std::min(PayloadOf(g_hookedPool, block), size));
    g_hookedPool.Free(block);
    return moved;
}

void HookedPoolFree(void* block)
{
    if (g_hookedPool.Contains(block)) {
        g_hookedPool.Free(block);
    } else {
        EngPoolFree(block);
    }
}

// ---- Database allocator -----------------------------------------------------------------
void* RuntimeMalloc(size_t size) { return std::malloc(size); }
void RuntimeFree(void* block, uintptr_t) { std::free(block); }

std::atomic<EngDbMallocFn> g_dbMalloc{&RuntimeMalloc};
std::atomic<EngDbFreeFn> g_dbFree{&RuntimeFree};

CSmallBlockPool g_dbPool;   // lock 7

void* DbPoolMalloc(size_t size)
{
    void* block = g_dbPool.Alloc(size);
    return block != nullptr ? block : std::malloc(size);
}

void DbPoolFree(void* block, uintptr_t)
{
    if (g_dbPool.Contains(block)) {
        g_dbPool.Free(block);
    } else {
        std::free(block);
    }
}

// ---- File callbacks ----------------------------------------------------------------------
EngFileCallbacks g_fileCallbacks;
std::atomic<const EngFileCallbacks*> g_keptFileCallbacks{nullptr};

size_t AreaLength(void* begin, void* end)
{
    auto b = reinterpret_cast<uintptr_t>(begin);
    auto e = reinterpret_cast<uintptr_t>(end);
    return begin != nullptr && e > b ? e - b : 0;
}

}  // namespace

// ---- General allocation ------------------------------------------------------------------

void EngSetEngineActive(bool active)
{
    g_engineActive.store(active, std::memory_order_release);
}

bool EngIsEngineActive()
{
    return g_engineActive.load(std::memory_order_acquire);
}

void* EngAlloc(size_t size)
{
    if (EngIsEngineActive()) {
        if (!g_generalPool.IsEnabled()) {
            CEngLockGuard lock(kEngLockGeneralPool);
            if (!g_generalPool.IsEnabled()) {
                g_generalPool.Init(g_generalArea, kGeneralAreaSize, kEngLockGeneralPool);
            }
        }
        if (void* block = g_generalPool.Alloc(size)) {
            return block;
        }
    }
    return std::malloc(size);
}

void EngFree(void* pointer)
{
    if (pointer == nullptr) {
        return;
    }
    if (InGeneralArea(pointer)) {
        // Without an engine the area is set up afresh for the next one: nothing to give back.
        if (EngIsEngineActive()) {
            g_generalPool.Free(pointer);
        }
        return;
    }
    std::free(pointer);
}

// ---- Engine pool -------------------------------------------------------------------------

void* EngPoolAlloc(size_t size, int zero)
{
    if (size > kMaxAmount) {
        EngReportError(kEngErrorNoMemory);
        return nullptr;
    }
    const auto n = static_cast<uint32_t>(size);
    void* block;
    {
        CEngLockGuard lock(kEngLockPool);
        const uint32_t limit = g_limit.load(std::memory_order_relaxed);
        const uint64_t used = g_used.load(std::memory_order_relaxed);
        if (limit != kEngPoolNoLimit && used + n > limit) {
            PurgeOutsidePoolLock(2ull * n + used - limit);
        }
        const uint32_t request = n != 0 ? n : kEmptyRequest;
        block = g_backAlloc.load()(request);
        if (block == nullptr) {
            PurgeOutsidePoolLock(3ull * n);
            block = g_backAlloc.load()(request);
        }
        if (block == nullptr) {
            PurgeOutsidePoolLock(HalfStep(limit));
            block = g_backAlloc.load()(request);
        }
        if (block == nullptr) {
            PurgeOutsidePoolLock(kMaxAmount);
            block = g_backAlloc.load()(request);
        }
        if (block != nullptr) {
            if (zero) {
                std::memset(block, 0, n);
            }
            if (g_limit.load(std::memory_order_relaxed) != kEngPoolNoLimit) {
                AddUsed(g_backSize.load()(block));
            }
        }
    }
    // Reported after the lock is left: the host's callback may do anything.
    if (block == nullptr) {
        EngReportError(kEngErrorNoMemory);
    }
    return block;
}

void* EngPoolAllocPlain(size_t size)
{
    return EngPoolAlloc(size, 0);
}

void* EngPoolRealloc(void* block, size_t size)
{
    if (size > kMaxAmount) {
        EngReportError(kEngErrorNoMemory);
        return nullptr;
    }
    const auto n = static_cast<uint32_t>(size);
    void* resized;
    {
        CEngLockGuard lock(kEngLockPool);
        const uint32_t limit = g_limit.load(std::memory_order_relaxed);
        const bool counted = limit != kEngPoolNoLimit;
        const uint32_t old = counted && block != nullptr ? g_backSize.load()(block) : 0;
        const int64_t growth = int64_t{n} - old;
        const uint64_t used = g_used.load(std::memory_order_relaxed);
        if (counted && growth > 0 && used + uint64_t(growth) > limit) {
            PurgeOutsidePoolLock(2 * uint64_t(growth) + used - limit);
        }
        resized = g_backRealloc.load()(block, n);
        if (resized == nullptr) {
            // A shrinking resize that fails asks for everything.
            uint64_t amount = growth < 0 ? kMaxAmount : 3 * uint64_t(growth);
            PurgeOutsidePoolLock(std::max<uint64_t>(amount, n));
            resized = g_backRealloc.load()(block, n);
        }
        if (resized == nullptr) {
            PurgeOutsidePoolLock(HalfStep(limit));
            resized = g_backRealloc.load()(block, n);
        }
        if (resized == nullptr) {
            PurgeOutsidePoolLock(kMaxAmount);
            resized = g_backRealloc.load()(block, n);
        }
        if (resized != nullptr && counted) {
            AddUsed(g_backSize.load()(resized));
            SubUsed(old);
        }
    }
    if (resized == nullptr) {
        EngReportError(kEngErrorNoMemory);
    }
    return resized;
}

void EngPoolFree(void* block)
{
    if (block == nullptr) {
        return;
    }
    CEngLockGuard lock(kEngLockPool);
    if (g_limit.load(std::memory_order_relaxed) != kEngPoolNoLimit) {
        SubUsed(g_backSize.load()(block));
    }
    g_backFree.load()(block);
}

void EngPoolFreeSafe(void* block)
{
    EngPoolFree(block);
}

uint32_t EngPoolGetUsed()
{
    return g_used.load(std::memory_order_relaxed);
}

uint32_t EngPoolGetLimit()
{
    return g_areaSize.load(std::memory_order_relaxed);
}

void EngPoolSetLimit(uint32_t limit)
{
    CEngLockGuard lock(kEngLockPool);
    g_limit.store(limit, std::memory_order_relaxed);
}

void EngPoolSetAreaSize(uint32_t size)
{
    g_areaSize.store(size, std::memory_order_relaxed);
}

void EngPoolSetCallbacks(EngPoolAllocFn allocate, EngPoolReallocFn resize, EngPoolFreeFn release,
                         EngPoolSizeFn blockSize)
{
    CEngLockGuard lock(kEngLockPool);
    g_backAlloc.store(allocate ? allocate : &NoAlloc);
    g_backRealloc.store(resize ? resize : &NoRealloc);
    g_backFree.store(release ? release : &NoFree);
    g_backSize.store(blockSize ? blockSize : &NoSize);
}

int EngPoolSetup(const EngPoolConfig* config, uint32_t limit)
{
    if (config == nullptr) {
        return 0;
    }
    EngPoolSetLimit(limit);
    switch (config->mode) {
    case kEngModeCallbacks:
        EngPoolSetCallbacks(config->allocate, config->resize, config->release, config->blockSize);
        return 1;
    case kEngModeOwnArea: {
        const size_t length = AreaLength(config->areaBegin, config->areaEnd);
        if (length == 0 || !g_ownPool.Init(config->areaBegin, length, kEngLockPoolArea)) {
            return 0;
        }
        EngPoolSetAreaSize(static_cast<uint32_t>(length));
        EngPoolSetCallbacks(&OwnAlloc, &OwnRealloc, &OwnFree, &OwnSize);
        return 1;
    }
    default:
        return 0;
    }
}

// ---- Cache purging -----------------------------------------------------------------------

uint32_t EngPurgeCaches(uint32_t amount)
{
    uint64_t freed = 0;
    PurgeCall call{nullptr, std::this_thread::get_id(), nullptr};
    std::unique_lock<std::mutex> lock(g_purgeMutex);
    for (uint32_t i = 0; i < g_purgeCapacity && freed < amount; ++i) {
        const PurgeEntry entry = g_purgeTable[g_purgeCapacity - 1 - i];
        if (entry.context == nullptr) {
            continue;
        }
        // Marked as running so that unregistering the cache waits for the call to end.
        call.context = entry.context;
        call.next = g_purgeCalls;
        g_purgeCalls = &call;
        lock.unlock();
        const uint32_t got = entry.callback(entry.context, amount);
        lock.lock();
        RemoveCall(&call);
        PurgeCallEnded().notify_all();
        freed += got;
    }
    return Clamp(freed);
}

int EngRegisterPurge(void* context, EngPurgeCallback callback)
{
    if (context == nullptr || callback == nullptr) {
        return 0;
    }
    std::unique_lock<std::mutex> lock(g_purgeMutex);
    if (g_purgeCount >= kMaxPurgeEntries) {
        return 0;
    }
    ++g_purgeCount;
    for (;;) {
        if (g_purgeCapacity >= g_purgeCount) {
            for (uint32_t i = 0; i < g_purgeCapacity; ++i) {
                if (g_purgeTable[i].context == nullptr) {
                    g_purgeTable[i] = PurgeEntry{context, callback};
                    return 1;
                }
            }
        }
        // The table lacks room (or was freed meanwhile): grow it to the registered count.
        const uint32_t need = std::max<uint32_t>(g_purgeCount, g_purgeCapacity + 1u);
        if (!GrowPurgeTable(lock, need)) {
            if (g_purgeCount > 0) {
                --g_purgeCount;
            }
            return 0;
        }
    }
}

void EngUnregisterPurge(void* context)
{
    if (context == nullptr) {
        return;
    }
    std::unique_lock<std::mutex> lock(g_purgeMutex);
    for (uint32_t i = 0; i < g_purgeCapacity; ++i) {
        if (g_purgeTable[i].context == context) {
            g_purgeTable[i] = PurgeEntry{nullptr, nullptr};
            if (g_purgeCount > 0) {
                --g_purgeCount;
            }
        }
    }
    PurgeCallEnded().wait(lock, [context] { return !CallRunningElsewhere(context); });
}

int EngPurgeTableReserve(uint32_t count)
{
    std::unique_lock<std::mutex> lock(g_purgeMutex);
    return GrowPurgeTable(lock, count) ? 1 : 0;
}

void EngPurgeTableFree()
{
    PurgeEntry* table;
    {
        std::lock_guard<std::mutex> lock(g_purgeMutex);
        table = g_purgeTable;
        g_purgeTable = nullptr;
        g_purgeCapacity = 0;
        g_purgeCount = 0;
    }
    EngPoolFree(table);
}

uint32_t EngPurgeTableCount()
{
    std::lock_guard<std::mutex> lock(g_purgeMutex);
    return g_purgeCount;
}

// ---- Hooked allocation ---------------------------------------------------------------

void* EngPoolAllocZero(size_t size, int zero)
{
    EngHookAllocFn hook = g_hookAlloc.load(std::memory_order_acquire);
    if (hook == nullptr) {
        return EngPoolAlloc(size, zero);
    }
    return size > kMaxAmount ? nullptr : hook(static_cast<uint32_t>(size), zero);
}

void* EngPoolReallocHooked(void* block, size_t size)
{
    EngHookReallocFn hook = g_hookRealloc.load(std::memory_order_acquire);
    if (hook == nullptr) {
        return EngPoolRealloc(block, size);
    }
    return size > kMaxAmount ? nullptr : hook(block, static_cast<uint32_t>(size));
}

void EngPoolFreeHooked(void* block)
{
    EngHookFreeFn hook = g_hookFree.load(std::memory_order_acquire);
    if (hook == nullptr) {
        EngPoolFree(block);
    } else {
        hook(block);
    }
}

void EngSetAllocHooks(EngHookAllocFn allocate, EngHookReallocFn resize, EngHookFreeFn release)
{
    g_hookAlloc.store(allocate, std::memory_order_release);
    g_hookRealloc.store(resize, std::memory_order_release);
    g_hookFree.store(release, std::memory_order_release);
}

// ---- Database allocator --------------------------------------------------------------

void* EngDbMalloc(size_t size)
{
    return g_dbMalloc.load(std::memory_order_acquire)(size);
}

void* EngDbCalloc(size_t count, size_t size)
{
    if (size != 0 && count > SIZE_MAX / size) {
        return nullptr;
    }
    const size_t total = count * size;
    void* block = EngDbMalloc(total);
    if (block != nullptr) {
        std::memset(block, 0, total);
    }
    return block;
}

void EngDbFree(void* block, uintptr_t extra)
{
    g_dbFree.load(std::memory_order_acquire)(block, extra);
}

void EngSetDbAllocator(EngDbMallocFn allocate, EngDbFreeFn release)
{
    if (allocate == nullptr || release == nullptr) {
        return;
    }
    g_dbMalloc.store(allocate, std::memory_order_release);
    g_dbFree.store(release, std::memory_order_release);
}

// ---- Set-up and shutdown ---------------------------------------------------------------

bool EngSetupMemory(const EngMemorySection& section)
{
    bool ready = section.pool.mode != kEngModeNone;
    if (ready) {
        ready = EngPoolSetup(&section.pool, section.poolLimit) == 1;
        const EngHookConfig& hooks = section.hooks;
        if (hooks.mode == kEngModeOwnArea) {
            const size_t length = AreaLength(hooks.areaBegin, hooks.areaEnd);
            if (length != 0 && g_hookedPool.Init(hooks.areaBegin, length, kEngLockHookedPool)) {
                EngSetAllocHooks(&HookedPoolAlloc, &HookedPoolRealloc, &HookedPoolFree);
            } else {
                ready = false;
            }
        } else if (hooks.mode == kEngModeCallbacks) {
            EngSetAllocHooks(hooks.allocate, hooks.resize, hooks.release);
        }
        ready = EngCreateAllocators(section.allocatorA, section.allocatorB) == 1 && ready;
    }

    const EngDbAllocatorConfig& database = section.database;
    if (database.mode == kEngModeNone) {
        EngSetDbAllocator(&RuntimeMalloc, &RuntimeFree);
    } else if (database.mode == kEngModeCallbacks) {
        EngSetDbAllocator(database.allocate, database.release);
    } else if (database.mode == kEngModeOwnArea) {
        const size_t length = AreaLength(database.areaBegin, database.areaEnd);
        if (length != 0 && g_dbPool.Init(database.areaBegin, length, kEngLockDbPool)) {
            EngSetDbAllocator(&DbPoolMalloc, &DbPoolFree);
        } else {
            EngSetDbAllocator(&RuntimeMalloc, &RuntimeFree);
        }
    }
    return ready;
}

void EngMemoryShutdown()
{
    CBlockPool::Destroy();
    g_hookedPool.Clear();
    g_dbPool.Clear();
    g_generalPool.Clear();
    EngFreeAllocators();
    g_ownPool.Clear();
}

int EngGetMemoryStats(int kind, uint32_t* used, uint32_t* capacity)
{
    static constexpr unsigned kSetIndexOfKind[] = {0, 2, 3};
    if (kind < 0 || kind > 2) {
        return 0;
    }
    IEngAllocator* allocator = EngAllocatorSet(kSetIndexOfKind[kind]);
    if (allocator == nullptr) {
        return 0;
    }
    if (used) {
        *used = allocator->GetUsed();
    }
    if (capacity) {
        *capacity = allocator->GetCapacity();
    }
    return 1;
}

// ---- File callbacks ----------------------------------------------------------------------

void EngSetFileCallbacks(const EngFileCallbacks* table)
{
    if (table == nullptr || !table->Open || !table->Close || !table->Seek || !table->Read || !table->Exists ||
        !table->IsValidPath || !table->GetDirectory || !table->GetFileName || !table->JoinPath) {
        return;
    }
    g_fileCallbacks = *table;
    g_keptFileCallbacks.store(&g_fileCallbacks, std::memory_order_release);
}

const EngFileCallbacks* EngGetFileCallbacks()
{
    return g_keptFileCallbacks.load(std::memory_order_acquire);
}
