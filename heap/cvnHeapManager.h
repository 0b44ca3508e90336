// A heap (the library keeps one per process): the TLSF pool behind one lock, grown by whole
// areas of system memory (at most 32), with large blocks handed out straight from the system
// outside the pool.
//
// The state needs no construction (constant-initialised, trivially destructible): the pool comes
// to life on the first allocation, and its areas are never given back, because other libraries
// still allocate before our constructors run and free after our destructors ran.
#pragma once

#include <atomic>
#include <cstddef>

#include "cvnHeapLock.h"
#include "cvnTlsf.h"

class cvnCHeapManager {
 public:
  // Where areas and large blocks come from. map returns null when the system refuses; tests put
  // their own functions here to simulate refusal or to hand out neighbouring ranges.
  struct SystemMemory {
    void* (*map)(std::size_t bytes);
    void (*unmap)(void* address, std::size_t bytes);
  };

  static constexpr std::size_t kMaxAreas = 32;
  static constexpr std::size_t kFirstAreaSize = 0x200000;     // bytes
  static constexpr std::size_t kDefaultChunkSize = 0x200000;  // growth for small requests, bytes

  static SystemMemory VirtualMemory() noexcept;  // anonymous private mappings

  constexpr cvnCHeapManager() = default;
  constexpr explicit cvnCHeapManager(SystemMemory memory) : m_memory(memory) {}
  cvnCHeapManager(const cvnCHeapManager&) = delete;
  cvnCHeapManager& operator=(const cvnCHeapManager&) = delete;

  void* Malloc(std::size_t size) noexcept;
  void Free(void* p) noexcept;
  void* Calloc(std::size_t count, std::size_t size) noexcept;
  void* Realloc(void* p, std::size_t size) noexcept;

  // 1 when an area of `size` bytes was added, 0 when refused (table full, size unusable,
  // system memory refused).
  int AddHeap(std::size_t size) noexcept;
  // Applies to the next growth; read without the lock.
  void SetHeapChunkSize(std::size_t size) noexcept;

  // A block of exactly `size` bytes mapped for itself, page-aligned; null on failure.
  void* MallocLarge(std::size_t size) noexcept;
  void FreeLarge(void* p) noexcept;

  bool IsPoolAddress(const void* p) noexcept;
  std::size_t AreaCount() noexcept;
  const char* CheckPool() noexcept;  // null when consistent (cvnTlsf::Check)
  void SetSystemMemory(SystemMemory memory) noexcept;

  // fork: the lock is held across it, so that the child never inherits a half-done operation.
  void PrepareFork() noexcept { m_lock.Lock(); }
  void ParentAfterFork() noexcept { m_lock.Unlock(); }
  void ChildAfterFork() noexcept { m_lock.Reset(); }

 private:
  struct Area {
    void* address;
    std::size_t size;
  };

  static void* MapAnonymous(std::size_t bytes) noexcept;
  static void UnmapAnonymous(void* address, std::size_t bytes) noexcept;

  bool EnsurePoolLocked() noexcept;
  int AddHeapLocked(std::size_t size) noexcept;
  bool GrowLocked(std::size_t request) noexcept;

  cvnCHeapLock m_lock;
  SystemMemory m_memory{&MapAnonymous, &UnmapAnonymous};
  cvnTlsfPool* m_pool = nullptr;  // control structure in the first area
  Area m_areas[kMaxAreas] = {};
  std::size_t m_areaCount = 0;
  std::atomic<std::size_t> m_chunkSize{kDefaultChunkSize};
};
