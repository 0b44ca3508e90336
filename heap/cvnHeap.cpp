#include "cvnHeap.h"

#include <pthread.h>

#include "cvnHeapManager.h"

namespace {

// Constant-initialised and never destroyed: usable by the first allocation of any library and
// by the last release after exit handlers ran.
union ProcessHeap {
  constexpr ProcessHeap() : heap() {}
  ~ProcessHeap() {}
  cvnCHeapManager heap;
};
constinit ProcessHeap g_process;
constinit cvnCHeapManager& g_heap = g_process.heap;

void PrepareFork() { g_heap.PrepareFork(); }
void ParentAfterFork() { g_heap.ParentAfterFork(); }
void ChildAfterFork() { g_heap.ChildAfterFork(); }

__attribute__((constructor)) void RegisterForkHandlers() {
  pthread_atfork(&PrepareFork, &ParentAfterFork, &ChildAfterFork);
}

}  // namespace

extern "C" {

void* cvnHM_malloc(std::size_t size) noexcept { return g_heap.Malloc(size); }
void cvnHM_free(void* p) noexcept { g_heap.Free(p); }
void* cvnHM_calloc(std::size_t count, std::size_t size) noexcept { return g_heap.Calloc(count, size); }
void* cvnHM_realloc(void* p, std::size_t size) noexcept { return g_heap.Realloc(p, size); }

int cvnHM_AddHeap(std::size_t size) noexcept { return g_heap.AddHeap(size); }
void cvnHM_SetHeapChunkSize(std::size_t size) noexcept { g_heap.SetHeapChunkSize(size); }

std::size_t cvnHM_GetFreeSize() noexcept { return 0; }
std::size_t cvnHM_GetTotalSize() noexcept __attribute__((alias("cvnHM_GetFreeSize")));
std::size_t cvnHM_GetUsedSize() noexcept __attribute__((alias("cvnHM_GetFreeSize")));

void* cvnHM_mallocLarge(std::size_t size) noexcept { return g_heap.MallocLarge(size); }
void cvnHM_freeLarge(void* p) noexcept { g_heap.FreeLarge(p); }

bool cvnHM_IsPoolAddress(const void* p) noexcept { return g_heap.IsPoolAddress(p); }
const char* cvnHM_CheckPool() noexcept { return g_heap.CheckPool(); }
void cvnHM_SetSystemMemory(void* (*map)(std::size_t), void (*unmap)(void*, std::size_t)) noexcept {
  g_heap.SetSystemMemory({map, unmap});
}

}  // extern "C"
