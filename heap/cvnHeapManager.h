// A heap (the library keeps one per process): the TLSF pool behind one lock, grown by whole
// areas of system memory (at most 32), with large blocks handed out straight from the system
// outside the pool. In front of the lock each thread has a cache of blocks up to 4 KiB (at most
// 1 MiB, cvnHeapThreadCache.h); a block released by another thread goes back to the cache it came
// from, in batches. The cached blocks go back to the pool when their thread ends, and before the
// heap adds an area because the pool ran short.
//
// The state needs no construction (constant-initialised): the pool comes to life on the first
// allocation, and its areas are never given back, because other libraries still allocate before
// our constructors run and free after our destructors ran. The process's heap is never destroyed;
// destroying another (a test's) only forgets its threads' caches.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "cvnHeapLock.h"
#include "cvnHeapThreadCache.h"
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
  // Caches whose blocks carry a tag (the cache of a thread beyond them takes untagged blocks).
  static constexpr int kTaggedCaches = 256;

  static SystemMemory VirtualMemory() noexcept;  // anonymous private mappings

  constexpr cvnCHeapManager() = default;
  constexpr explicit cvnCHeapManager(SystemMemory memory) : m_memory(memory) {}
  ~cvnCHeapManager();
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
  // Null when the pool (cvnTlsf::Check) and every thread cache are consistent.
  const char* CheckPool() noexcept;
  void SetSystemMemory(SystemMemory memory) noexcept;
  // Payload bytes free for allocation: the pool's free blocks and the blocks in thread caches.
  std::size_t FreeSize() noexcept;
  // Payload bytes in thread caches: their lists, the blocks they gathered for other caches, and
  // the blocks on their way back to them.
  std::size_t CachedSize() noexcept;

  // fork: the lock and every cache's lock are held across it, so that the child never inherits
  // a half-done operation. The child gives the caches of the threads it does not have back to
  // the pool.
  void PrepareFork() noexcept;
  void ParentAfterFork() noexcept;
  void ChildAfterFork() noexcept;

 private:
  using ThreadCache = cvnCHeapThreadCache;

  struct Area {
    void* address;
    std::size_t size;
  };

  enum KeyState : int { kNoKey, kKeyReady, kKeyFailed };

  static void* MapAnonymous(std::size_t bytes) noexcept;
  static void UnmapAnonymous(void* address, std::size_t bytes) noexcept;
  static void ThreadEnds(void* cache) noexcept;  // key destructor

  bool EnsurePoolLocked() noexcept;
  int AddHeapLocked(std::size_t size) noexcept;
  bool GrowLocked(std::size_t request) noexcept;
  // The pool, then the pool after every cache was given back, then once more after growing.
  void* MallocLocked(std::size_t size) noexcept;
  bool DrainCachesLocked() noexcept;  // true when any block went back
  // A request the pool could not serve: the cached blocks back to the pool, and growth; retry()
  // asks the pool again.
  template <class Retry>
  void* WhenShortLocked(std::size_t request, Retry retry) noexcept;

  // The calling thread's cache, made on first use; null when the thread has none and gets none
  // (it is ending, the pool does not exist yet or has no room for one).
  ThreadCache* ThisThreadsCache() noexcept;
  ThreadCache* NewThreadCache() noexcept;
  void ReleaseCacheLocked(ThreadCache* cache) noexcept;  // drained, unlinked, its memory freed
  void ReleaseTagLocked(std::uint32_t tag) noexcept;       // its inbox closed
  void* Refill(ThreadCache& cache, int list, std::size_t size) noexcept;
  void Trim(ThreadCache& cache, int list) noexcept;
  // A block of another cache's tag released by this thread.
  void SendAway(ThreadCache& cache, void* p, std::size_t size, std::uint32_t tag) noexcept;
  // Blocks taken from an inbox beyond the lists' bounds, or not deliverable: to the pool.
  void ReleaseChain(void* chain) noexcept;

  // One inbox per tag, on a cache line of its own: releasing threads push onto it.
  struct alignas(64) TagInbox {
    ThreadCache::Inbox blocks{nullptr};
  };

  cvnCHeapLock m_lock;
  SystemMemory m_memory{&MapAnonymous, &UnmapAnonymous};
  cvnTlsfPool* m_pool = nullptr;  // control structure in the first area
  Area m_areas[kMaxAreas] = {};
  std::size_t m_areaCount = 0;
  std::atomic<std::size_t> m_chunkSize{kDefaultChunkSize};
  std::atomic<int> m_keyState{kNoKey};  // set once, under the lock
  pthread_key_t m_key{};                // each thread's cache
  std::uint64_t m_serial = 0;           // this heap among all, set with the key (never 0 then)
  ThreadCache* m_caches = nullptr;      // every thread's cache, under the lock
  bool m_drainedSinceGrowth = false;    // the caches gave blocks back since the pool last grew
  TagInbox m_inboxes[kTaggedCaches];    // tag t's at t - 1
  std::uint64_t m_tagsTaken[kTaggedCaches / 64] = {};  // under the lock
};
