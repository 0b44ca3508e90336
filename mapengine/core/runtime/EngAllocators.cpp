#include "EngAllocators.h"

#include "EngLocks.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr unsigned kSetSize = 4;
std::atomic<IEngAllocator*> g_set[kSetSize];

}  // namespace

void* CPoolAllocator::Alloc(uint32_t size)
{
    return EngPoolAlloc(size, 0);
}

void* CPoolAllocator::Realloc(void* block, uint32_t size)
{
    return EngPoolRealloc(block, size);
}

int CPoolAllocator::Free(void* block)
{
    EngPoolFree(block);
    return 1;
}

uint32_t CPoolAllocator::GetUsed()
{
    return EngPoolGetUsed();
}

uint32_t CPoolAllocator::GetCapacity()
{
    return EngPoolGetLimit();
}

void* CHeapAllocator::Alloc(uint32_t size)
{
    return std::malloc(size);
}

void* CHeapAllocator::Realloc(void* block, uint32_t size)
{
    return std::realloc(block, size);
}

int CHeapAllocator::Free(void* block)
{
    std::free(block);
    return 1;
}

CCallbackAllocator::CCallbackAllocator(EngAllocatorAllocFn allocate, EngAllocatorReallocFn resize,
                                       EngAllocatorFreeFn release, void* context)
    : m_allocate(allocate), m_resize(resize), m_release(release), m_context(context)
{
}

void* CCallbackAllocator::Alloc(uint32_t size)
{
    return m_allocate ? m_allocate(size) : nullptr;
}

void* CCallbackAllocator::Realloc(void* block, uint32_t size)
{
    return m_resize ? m_resize(block, size) : nullptr;
}

int CCallbackAllocator::Free(void* block)
{
    if (m_release) {
        m_release(block);
    }
    return 1;
}

CFixedBlockAllocator::CFixedBlockAllocator(void* base, uint32_t size, int lockNumber) : m_areaSize(size)
{
    if (base != nullptr && size != 0) {
        m_pool.Init(base, size, lockNumber);
    }
}

CFixedBlockAllocator::~CFixedBlockAllocator()
{
    m_pool.Clear();
}

void* CFixedBlockAllocator::Alloc(uint32_t size)
{
    void* block = m_pool.Alloc(size);
    return block != nullptr ? block : EngPoolAlloc(size, 0);
}

void* CFixedBlockAllocator::Realloc(void* block, uint32_t size)
{
    if (block == nullptr) {
        return Alloc(size);
    }
    if (!m_pool.Contains(block)) {
        return EngPoolRealloc(block, size);
    }
    if (void* resized = m_pool.Realloc(block, size)) {
        return resized;
    }
    void* moved = EngPoolAlloc(size, 0);
    if (moved == nullptr) {
        return nullptr;
    }
    const uint32_t payload = m_pool.GetBlockSize(block) - CSmallBlockPool::kHeaderSize;
    std::memcpy(moved, block, std::min(payload, size));
    m_pool.Free(block);
    return moved;
}

int CFixedBlockAllocator::Free(void* block)
{
    if (m_pool.Contains(block)) {
        m_pool.Free(block);
    } else {
        EngPoolFree(block);
    }
    return 1;
}

uint32_t CFixedBlockAllocator::GetUsed()
{
    return m_pool.BytesInUse();
}

uint32_t CFixedBlockAllocator::GetCapacity()
{
    return m_areaSize;
}

IEngAllocator* EngCreateAllocator(const EngAllocatorConfig& config, int lockNumber)
{
    switch (config.kind) {
    case kEngAllocatorFixedArea:
        return new (std::nothrow) CFixedBlockAllocator(config.areaBase, config.areaSize, lockNumber);
    case kEngAllocatorCallbacks:
        return new (std::nothrow) CCallbackAllocator(config.allocate, config.resize, config.release, config.context);
    case kEngAllocatorPool:
        return new (std::nothrow) CPoolAllocator;
    default:
        return nullptr;
    }
}

int EngCreateAllocators(const EngAllocatorConfig& configA, const EngAllocatorConfig& configB)
{
    EngFreeAllocators();
    IEngAllocator* made[kSetSize] = {
        new (std::nothrow) CPoolAllocator,
        new (std::nothrow) CHeapAllocator,
        EngCreateAllocator(configA, kEngLockAllocatorA),
        EngCreateAllocator(configB, kEngLockAllocatorB),
    };
    if (std::find(std::begin(made), std::end(made), nullptr) != std::end(made)) {
        for (IEngAllocator* allocator : made) {
            delete allocator;
        }
        return 0;
    }
    for (unsigned i = 0; i < kSetSize; ++i) {
        g_set[i].store(made[i], std::memory_order_release);
    }
    return 1;
}

void EngFreeAllocators()
{
    for (auto& entry : g_set) {
        delete entry.exchange(nullptr, std::memory_order_acq_rel);
    }
}

IEngAllocator* EngAllocatorSet(unsigned index)
{
    return index < kSetSize ? g_set[index].load(std::memory_order_acquire) : nullptr;
}
