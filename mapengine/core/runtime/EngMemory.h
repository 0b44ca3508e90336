// Engine memory: every allocation of the map engine goes through these routes so that the
// application decides where engine memory lives.
//  - EngAlloc / EngFree: general and short-lived objects (general pool, else the runtime heap).
//  - EngPoolAlloc / EngPoolFree: map data, cells, buffers. A counted pool with a limit; when an
//    allocation would pass the limit or fails, the registered caches are asked to give memory
//    back (newest registration first) and the allocation is retried. A final failure is
//    reported as engine error 0 through the error hook.
//  - The hooked routes (record buffers, decoders) and the database allocator.
// Every function is safe to call from several threads once the engine locks exist; nothing
// throws, every allocation returns null on failure.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- General allocation ----------------------------------------------------------------
void* EngAlloc(size_t size);
void EngFree(void* pointer);

// Whether an engine object exists; engine creation sets it, destruction clears it. While set,
// EngAlloc serves requests from the general pool first.
void EngSetEngineActive(bool active);
bool EngIsEngineActive();

// ---- Engine pool -----------------------------------------------------------------------
// A limit of this value means no accounting and no purging before an allocation.
constexpr uint32_t kEngPoolNoLimit = 0xFFFFFFFFu;

using EngPoolAllocFn = void* (*)(uint32_t size);
using EngPoolReallocFn = void* (*)(void* block, uint32_t size);
using EngPoolFreeFn = void (*)(void* block);
using EngPoolSizeFn = uint32_t (*)(void* block);

// zero != 0 clears the first size bytes. A size of 0 gives a block of 16 bytes.
void* EngPoolAlloc(size_t size, int zero);
void* EngPoolAllocPlain(size_t size);
void* EngPoolRealloc(void* block, size_t size);
void EngPoolFree(void* block);       // null is ignored
void EngPoolFreeSafe(void* block);   // the same operation

uint32_t EngPoolGetUsed();
// The size of the pool's own area; kEngPoolNoLimit until one is installed.
uint32_t EngPoolGetLimit();
void EngPoolSetLimit(uint32_t limit);
void EngPoolSetAreaSize(uint32_t size);
// Installs the back end. Missing functions make the back end answer null / nothing / 0.
void EngPoolSetCallbacks(EngPoolAllocFn allocate, EngPoolReallocFn resize, EngPoolFreeFn release,
                         EngPoolSizeFn blockSize);

// Engine pool modes of the start parameters.
constexpr uint32_t kEngModeOwnArea = 0;
constexpr uint32_t kEngModeCallbacks = 1;
constexpr uint32_t kEngModeNone = 2;   // database allocator: the runtime heap

struct EngPoolConfig {
    uint32_t mode;
    void* areaBegin;
    void* areaEnd;
    EngPoolAllocFn allocate;
    EngPoolReallocFn resize;
    EngPoolFreeFn release;
    EngPoolSizeFn blockSize;
};

// Records the limit, then installs the caller's callbacks (mode 1) or a small-block pool over
// the caller's area (mode 0, engine lock 2). 1, or 0 when the configuration cannot be used.
int EngPoolSetup(const EngPoolConfig* config, uint32_t limit);

// ---- Cache purging -----------------------------------------------------------------------
// Called as callback(context, amount); returns the bytes it freed. It runs without the engine
// pool's lock, so it may take its own locks and free through EngPoolFree.
using EngPurgeCallback = uint32_t (*)(void* context, uint32_t amount);

// Asks the registered caches, newest first, until amount bytes were freed; returns the bytes
// freed (at most 0xFFFFFFFF). The engine pool calls it after leaving engine lock 1; other
// callers must not hold that lock either.
uint32_t EngPurgeCaches(uint32_t amount);
// 1, or 0 for a null context, a full table or no memory for the table.
int EngRegisterPurge(void* context, EngPurgeCallback callback);
// Removes every registration of context. When it returns, no callback for context is running
// on another thread, so the caller may destroy the cache.
void EngUnregisterPurge(void* context);
// 1 when the table holds at least count entries (grown from the engine pool when needed).
int EngPurgeTableReserve(uint32_t count);
void EngPurgeTableFree();
uint32_t EngPurgeTableCount();

// ---- Hooked allocation ---------------------------------------------------------------
using EngHookAllocFn = void* (*)(uint32_t size, int zero);
using EngHookReallocFn = void* (*)(void* block, uint32_t size);
using EngHookFreeFn = void (*)(void* block);

void* EngPoolAllocZero(size_t size, int zero);
void* EngPoolReallocHooked(void* block, size_t size);
void EngPoolFreeHooked(void* block);
// A null callback makes the engine pool serve that operation.
void EngSetAllocHooks(EngHookAllocFn allocate, EngHookReallocFn resize, EngHookFreeFn release);

// ---- Database allocator --------------------------------------------------------------
using EngDbMallocFn = void* (*)(size_t size);
using EngDbFreeFn = void (*)(void* block, uintptr_t extra);

void* EngDbMalloc(size_t size);
void* EngDbCalloc(size_t count, size_t size);   // null when count * size overflows
void EngDbFree(void* block, uintptr_t extra);
// Ignored unless both are set.
void EngSetDbAllocator(EngDbMallocFn allocate, EngDbFreeFn release);

// ---- Start parameters and set-up -------------------------------------------------------
// Allocator configuration: kind 0 a fixed area, 1 the caller's callbacks, 2 the engine pool.
constexpr uint32_t kEngAllocatorFixedArea = 0;
constexpr uint32_t kEngAllocatorCallbacks = 1;
constexpr uint32_t kEngAllocatorPool = 2;

using EngAllocatorAllocFn = void* (*)(uint32_t size);
using EngAllocatorReallocFn = void* (*)(void* block, uint32_t size);
using EngAllocatorFreeFn = void (*)(void* block);

struct EngAllocatorConfig {
    uint32_t kind;
    void* areaBase;
    uint32_t areaSize;
    EngAllocatorAllocFn allocate;
    EngAllocatorReallocFn resize;
    EngAllocatorFreeFn release;
    void* context;   // carried along with the callbacks, not passed to them
};

struct EngHookConfig {
    uint32_t mode;
    void* areaBegin;
    void* areaEnd;
    EngHookAllocFn allocate;
    EngHookReallocFn resize;
    EngHookFreeFn release;
};

struct EngDbAllocatorConfig {
    uint32_t mode;   // 0 own area, 1 caller's pair, 2 runtime heap
    void* areaBegin;
    void* areaEnd;
    EngDbMallocFn allocate;
    uintptr_t unused;
    EngDbFreeFn release;
};

// The memory section of the engine's start parameters.
struct EngMemorySection {
    uint32_t poolLimit;
    EngPoolConfig pool;
    EngAllocatorConfig allocatorA;
    EngHookConfig hooks;
    uintptr_t unused;
    EngAllocatorConfig allocatorB;
    EngDbAllocatorConfig database;
};

// The memory set-up of engine creation: true, or false when the engine pool's mode is 2
// (the database allocator is installed all the same).
bool EngSetupMemory(const EngMemorySection& section);
// Engine destruction, after every map and cache is gone.
void EngMemoryShutdown();

// kind 0 the pool allocator, 1 allocator A, 2 allocator B. 1, or 0 without allocators or for
// another kind.
int EngGetMemoryStats(int kind, uint32_t* used, uint32_t* capacity);

// ---- File callbacks ---------------------------------------------------------------------
struct EngFileCallbacks;
// Kept only when the entries the engine needs are all set; the table is copied.
void EngSetFileCallbacks(const EngFileCallbacks* table);
// Null until a table was kept.
const EngFileCallbacks* EngGetFileCallbacks();
