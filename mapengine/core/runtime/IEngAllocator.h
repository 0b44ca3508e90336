// An engine allocator object: the memory route that item buffers and streams are given.
#pragma once

#include <cstdint>

// GetUsed / GetCapacity answer this when the route keeps no count.
constexpr uint32_t kEngAllocatorUnknown = 0xFFFFFFFFu;

class IEngAllocator {
public:
    virtual ~IEngAllocator() = default;
    virtual void* Alloc(uint32_t size) = 0;
    virtual void* Realloc(void* block, uint32_t size) = 0;
    virtual int Free(void* block) = 0;   // 1
    virtual uint32_t GetUsed() = 0;
    virtual uint32_t GetCapacity() = 0;
    // Raises the limit of an allocator whose limit can move (the arena); the others have
    // nothing to raise. Every allocator answers itself.
    virtual IEngAllocator* Extend(uint32_t /*limit*/) { return this; }
};
