// The engine's allocator objects and the set of four that engine code picks from by index:
// [0] the engine pool, [1] the runtime heap, [2] configuration A (lock 4), [3] configuration B
// (lock 5). The set exists from the memory set-up to the memory shutdown.
#pragma once

#include "CSmallBlockPool.h"
#include "EngMemory.h"
#include "IEngAllocator.h"

#include <cstdint>

// EngPoolAlloc (no zeroing) / EngPoolRealloc / EngPoolFree.
class CPoolAllocator final : public IEngAllocator {
public:
    void* Alloc(uint32_t size) override;
    void* Realloc(void* block, uint32_t size) override;
    int Free(void* block) override;
    uint32_t GetUsed() override;       // engine pool bytes in use
    uint32_t GetCapacity() override;   // engine pool's own-area size
};

// malloc / realloc / free.
class CHeapAllocator final : public IEngAllocator {
public:
    void* Alloc(uint32_t size) override;
    void* Realloc(void* block, uint32_t size) override;
    int Free(void* block) override;
    uint32_t GetUsed() override { return kEngAllocatorUnknown; }
    uint32_t GetCapacity() override { return kEngAllocatorUnknown; }
};

// The caller's three functions; missing ones answer null / nothing.
class CCallbackAllocator final : public IEngAllocator {
public:
    CCallbackAllocator(EngAllocatorAllocFn allocate, EngAllocatorReallocFn resize, EngAllocatorFreeFn release,
                       void* context);
    void* Alloc(uint32_t size) override;
    void* Realloc(void* block, uint32_t size) override;
    int Free(void* block) override;
    uint32_t GetUsed() override { return kEngAllocatorUnknown; }
    uint32_t GetCapacity() override { return kEngAllocatorUnknown; }
    void* Context() const { return m_context; }

private:
    EngAllocatorAllocFn m_allocate;
    EngAllocatorReallocFn m_resize;
    EngAllocatorFreeFn m_release;
    void* m_context;
};

// A small-block pool over the caller's area; what it cannot serve goes to the engine pool,
// and blocks outside the area are resized and freed there.
class CFixedBlockAllocator final : public IEngAllocator {
public:
    CFixedBlockAllocator(void* base, uint32_t size, int lockNumber);
    ~CFixedBlockAllocator() override;
    void* Alloc(uint32_t size) override;
    void* Realloc(void* block, uint32_t size) override;
    int Free(void* block) override;
    uint32_t GetUsed() override;
    uint32_t GetCapacity() override;

private:
    CSmallBlockPool m_pool;
    uint32_t m_areaSize;
};

// Null for an unknown kind or when memory runs out.
IEngAllocator* EngCreateAllocator(const EngAllocatorConfig& config, int lockNumber);
// 1 when all four exist.
int EngCreateAllocators(const EngAllocatorConfig& configA, const EngAllocatorConfig& configB);
void EngFreeAllocators();
// Entry index of the set, null before the set-up, after the shutdown or for an index above 3.
IEngAllocator* EngAllocatorSet(unsigned index);
