// The heap library's exports. Every module linking libcvnHeap.so allocates from one process-wide
// TLSF pool: through these functions and through the global operators new and delete, which the
// library defines (unless built with CVN_HEAP_REPLACE_OPERATORS off).
#pragma once

#include <cstddef>

extern "C" {

// Null when even the one retry after growing the pool fails.
void* cvnHM_malloc(std::size_t size) noexcept;
void cvnHM_free(void* p) noexcept;  // null does nothing
// Zeroed count × size bytes; null for a zero count or size, an overflowing product, or no memory.
void* cvnHM_calloc(std::size_t count, std::size_t size) noexcept;
// A failed reallocation leaves the block as it was; size 0 releases the block and returns null.
void* cvnHM_realloc(void* p, std::size_t size) noexcept;

// Adds an area of `size` bytes to the pool: 1 when added, 0 when refused (32 areas exist,
// the size cannot hold an area or is 1 GiB or more, or the system refuses the memory).
int cvnHM_AddHeap(std::size_t size) noexcept;
// The size of the area added when an allocation up to this size fails; 0x200000 until changed.
void cvnHM_SetHeapChunkSize(std::size_t size) noexcept;

// The pool keeps no statistics: all three always return 0.
std::size_t cvnHM_GetFreeSize() noexcept;
std::size_t cvnHM_GetTotalSize() noexcept;
std::size_t cvnHM_GetUsedSize() noexcept;

// A block of `size` bytes of its own from the system's virtual memory, outside the pool; null on
// failure. Give it back with cvnHM_freeLarge only.
void* cvnHM_mallocLarge(std::size_t size) noexcept;
void cvnHM_freeLarge(void* p) noexcept;  // null does nothing

// Test support.
// True when p lies inside one of the pool's areas.
bool cvnHM_IsPoolAddress(const void* p) noexcept;
// Consistency walk of the pool: null when consistent, otherwise what is wrong.
const char* cvnHM_CheckPool() noexcept;
// Replaces the source of areas and large blocks (both null: the system's virtual memory again).
void cvnHM_SetSystemMemory(void* (*map)(std::size_t bytes),
                           void (*unmap)(void* address, std::size_t bytes)) noexcept;

}  // extern "C"
