#include "UgdsHeap.h"

#include "UgdsTrace.h"

#include <algorithm>
#include <cstring>
#include <new>

int UgdsHeap::Init(uint32_t size)
{
    initialised_ = false;
    UGDS_Trace("UGDS-Heap initialized. (%i bytes).", static_cast<int>(size));
    initialised_ = true;
    return 1;
}

void* UgdsHeap::Alloc(size_t bytes)
{
    return new (std::nothrow) uint8_t[bytes == 0 ? 1 : bytes];
}

void UgdsHeap::Free(void* block)
{
    delete[] static_cast<uint8_t*>(block);
}

void* UgdsHeap::Grow(void* block, size_t newSize, size_t keep)
{
    void* fresh = Alloc(newSize);
    if (!fresh)
        return nullptr;
    if (block)
        std::memcpy(fresh, block, std::min(newSize, keep));
    Free(block);
    return fresh;
}

bool UgdsGrowBuffer::Grow(size_t bytes, size_t keep)
{
    if (capacity >= bytes)
        return true;
    void* fresh = UgdsHeap::Grow(data, bytes, std::min(keep, capacity));
    if (!fresh)
        return false;
    data = static_cast<uint8_t*>(fresh);
    capacity = bytes;
    return true;
}

uint8_t* UgdsGrowBuffer::Get(size_t bytes)
{
    if (!Grow(bytes, used))
        return nullptr;
    used = bytes;
    return data;
}
