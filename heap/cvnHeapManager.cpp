#include "cvnHeapManager.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Set in a thread once the key destructor gave its cache back: what it releases from then on (in
// later key destructors) goes straight to the pool, and it gets no new cache.
[[gnu::tls_model("initial-exec")]] constinit thread_local bool t_threadEnding = false;

// The calling thread's cache of the heap it used last, ahead of that heap's key (whose lookup
// costs a call on every operation). A heap is known by its serial, not its address: a test's
// heap may be made again where an ended one was.
[[gnu::tls_model("initial-exec")]] constinit thread_local cvnCHeapThreadCache* t_cache = nullptr;
[[gnu::tls_model("initial-exec")]] constinit thread_local std::uint64_t t_cacheHeap = 0;
std::atomic<std::uint64_t> g_heapSerials{0};

// Growth beyond the chunk size adds this much on top of the rounded request, bytes.
constexpr std::size_t kGrowthPage = 4096;

constexpr std::size_t RoundUp(std::size_t n, std::size_t a) { return (n + a - 1) / a * a; }

// A large block is preceded by one page that keeps the length of its mapping.
std::size_t LargeHeaderSize() noexcept { return std::size_t(getpagesize()); }

}  // namespace

cvnCHeapManager::~cvnCHeapManager() {
  if (m_keyState.load(std::memory_order_acquire) == kKeyReady) pthread_key_delete(m_key);
}

cvnCHeapManager::SystemMemory cvnCHeapManager::VirtualMemory() noexcept {
  return {&MapAnonymous, &UnmapAnonymous};
}

void* cvnCHeapManager::MapAnonymous(std::size_t bytes) noexcept {
  void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : p;
}

void cvnCHeapManager::UnmapAnonymous(void* address, std::size_t bytes) noexcept {
  munmap(address, bytes);
}

bool cvnCHeapManager::EnsurePoolLocked() noexcept {
  return m_pool != nullptr || AddHeapLocked(kFirstAreaSize) == 1;
}

int cvnCHeapManager::AddHeapLocked(std::size_t size) noexcept {
  if (m_areaCount == kMaxAreas) return 0;
  const bool first = m_pool == nullptr;
  const std::size_t least = first ? cvnTlsf::kMinPoolSize : cvnTlsf::kMinAreaSize;
  if (size < least || size >= cvnTlsf::kMaxAreaSize) return 0;

  void* area = m_memory.map(size);
  if (!area) return 0;
  bool added;
  if (first) {
    m_pool = cvnTlsf::Init(area, size);
    added = m_pool != nullptr;
  } else {
    added = cvnTlsf::AddArea(m_pool, area, size) != 0;
  }
  if (!added) {  // memory the pool cannot use (misaligned)
    m_memory.unmap(area, size);
    return 0;
  }
  m_areas[m_areaCount++] = {area, size};
  return 1;
}

// One area big enough for the request. Up to the chunk size that is the chunk size, unless the
// chunk cannot hold the rounded request and the area's own structure; beyond it, the rounded
// request plus its remainder modulo a page plus one page.
bool cvnCHeapManager::GrowLocked(std::size_t request) noexcept {
  const std::size_t rounded = cvnTlsf::RoundedSize(request);
  if (rounded == 0) return false;
  const std::size_t chunk = m_chunkSize.load(std::memory_order_relaxed);
  const std::size_t growth =
      request <= chunk
          ? std::max(chunk, RoundUp(rounded + cvnTlsf::kAreaOverhead, kGrowthPage))
          : rounded + rounded % kGrowthPage + kGrowthPage;
  if (AddHeapLocked(growth) != 1) return false;
  m_drainedSinceGrowth = false;
  return true;
}

// The cached blocks go back to the pool before it grows, unless they did so already since it last
// grew: then the caches have filled up from the pool again, the pool is too small for what the
// threads use and cache, and emptying every cache at each shortage would only repeat. Either way
// the request fails only once both were tried, and the pool grows at most once for it.
template <class Retry>
void* cvnCHeapManager::WhenShortLocked(std::size_t request, Retry retry) noexcept {
  void* p = nullptr;
  const bool mayGrow = request != 0;  // a zero-sized request never grows the pool
  const bool growFirst = mayGrow && m_drainedSinceGrowth;
  if (growFirst && GrowLocked(request)) p = retry();
  if (!p) {
    m_drainedSinceGrowth = DrainCachesLocked();
    if (m_drainedSinceGrowth) p = retry();
  }
  if (!p && mayGrow && !growFirst && GrowLocked(request)) p = retry();
  return p;
}

void* cvnCHeapManager::MallocLocked(std::size_t size) noexcept {
  void* p = cvnTlsf::Malloc(m_pool, size);
  if (!p && cvnTlsf::RoundedSize(size) != 0) {
    p = WhenShortLocked(size, [&] { return cvnTlsf::Malloc(m_pool, size); });
  }
  return p;
}

bool cvnCHeapManager::DrainCachesLocked() noexcept {
  bool drained = false;
  for (ThreadCache* cache = m_caches; cache; cache = cache->next) {
    cache->Lock().Lock();
    drained = cache->Drain(m_pool) != 0 || drained;
    cache->Lock().Unlock();
  }
  return drained;
}

void* cvnCHeapManager::Malloc(std::size_t size) noexcept {
  const int list = cvnHeapCacheLists::ForRequest(size);
  if (list >= 0) {
    if (ThreadCache* cache = ThisThreadsCache()) {
      void* p;
      void* spill;
      {
        cvnCHeapSpinGuard guard(cache->Lock());
        if ((p = cache->Pop(list))) return p;
        // The blocks other threads gave back, before the pool.
        spill = cache->TakeInbox();
        p = cache->Pop(list);
      }
      if (spill) ReleaseChain(spill);
      return p ? p : Refill(*cache, list, size);
    }
  }
  cvnCHeapLockGuard guard(m_lock);
  if (!EnsurePoolLocked()) return nullptr;
  return MallocLocked(size);
}

// The request from the pool (growing it as for any request), then a few blocks of the list's size
// for the next ones. The batch shares one hold of the lock and is carved from one free block when
// the pool has one that holds it all: taken one by one, they would often be blocks that other
// threads' caches trimmed, lying between those threads' blocks, and the threads would then share
// their cache lines.
void* cvnCHeapManager::Refill(ThreadCache& cache, int list, std::size_t size) noexcept {
  cvnCHeapLockGuard guard(m_lock);
  void* p = MallocLocked(size);
  if (!p) return nullptr;
  const std::uint32_t tag = cache.Tag();
  cvnTlsf::SetBlockTag(p, tag);
  cvnCHeapSpinGuard cacheGuard(cache.Lock());
  const std::size_t count = std::min(cache.RefillCount(list), ThreadCache::kMostRefill);
  void* run[ThreadCache::kMostRefill];
  const std::size_t carved = cvnTlsf::MallocRun(m_pool, ThreadCache::ListSize(list), count, run);
  for (std::size_t i = 0; i < carved; ++i) {
    cvnTlsf::SetBlockTag(run[i], tag);
    cache.Push(run[i], cvnTlsf::BlockSize(run[i]), list);
  }
  for (std::size_t n = carved ? 0 : count; n > 0; --n) {
    void* block = cvnTlsf::Malloc(m_pool, ThreadCache::ListSize(list));
    if (!block) break;
    cvnTlsf::SetBlockTag(block, tag);
    cache.Push(block, cvnTlsf::BlockSize(block), list);
  }
  return p;
}

void cvnCHeapManager::ReleaseChain(void* chain) noexcept {
  cvnCHeapLockGuard guard(m_lock);
  ThreadCache::ReleaseChain(m_pool, chain);
}

void cvnCHeapManager::SendAway(ThreadCache& cache, void* p, std::size_t size, std::uint32_t tag) noexcept {
  void* undelivered;
  {
    cvnCHeapSpinGuard guard(cache.Lock());
    undelivered = cache.SendAway(p, size, tag, m_inboxes[tag - 1].blocks);
  }
  if (undelivered) ReleaseChain(undelivered);
}

void cvnCHeapManager::Trim(ThreadCache& cache, int list) noexcept {
  cvnCHeapLockGuard guard(m_lock);
  cvnCHeapSpinGuard cacheGuard(cache.Lock());
  cache.Trim(m_pool, list);
}

void cvnCHeapManager::Free(void* p) noexcept {
  if (!p) return;
  const std::size_t size = cvnTlsf::BlockSize(p);
  const int list = cvnHeapCacheLists::ForBlock(size);
  if (list >= 0) {
    if (ThreadCache* cache = ThisThreadsCache()) {
      const std::uint32_t tag = cvnTlsf::BlockTag(p);
      if (tag != cache->Tag() && tag != 0 && tag <= kTaggedCaches) return SendAway(*cache, p, size, tag);
      bool within;
      {
        cvnCHeapSpinGuard guard(cache->Lock());
        within = cache->Push(p, size, list);
      }
      if (!within) Trim(*cache, list);
      return;
    }
  }
  cvnCHeapLockGuard guard(m_lock);
  if (m_pool) cvnTlsf::Free(m_pool, p);
}

void* cvnCHeapManager::Calloc(std::size_t count, std::size_t size) noexcept {
  std::size_t total;
  if (count == 0 || size == 0 || __builtin_mul_overflow(count, size, &total)) return nullptr;
  void* p = Malloc(total);
  if (p) std::memset(p, 0, total);
  return p;
}

void* cvnCHeapManager::Realloc(void* p, std::size_t size) noexcept {
  if (!p) return size ? Malloc(size) : nullptr;
  cvnCHeapLockGuard guard(m_lock);
  if (!EnsurePoolLocked()) return nullptr;
  void* q = cvnTlsf::Realloc(m_pool, p, size);
  if (!q && size != 0 && cvnTlsf::RoundedSize(size) != 0) {
    q = WhenShortLocked(size, [&] { return cvnTlsf::Realloc(m_pool, p, size); });
  }
  return q;
}

cvnCHeapThreadCache* cvnCHeapManager::ThisThreadsCache() noexcept {
  const int state = m_keyState.load(std::memory_order_acquire);
  if (state == kKeyReady) {
    if (t_cacheHeap == m_serial) return t_cache;
    if (void* cache = pthread_getspecific(m_key)) {
      t_cache = static_cast<ThreadCache*>(cache);
      t_cacheHeap = m_serial;
      return t_cache;
    }
  } else if (state == kKeyFailed) {
    return nullptr;
  }
  return NewThreadCache();
}

cvnCHeapThreadCache* cvnCHeapManager::NewThreadCache() noexcept {
  if (t_threadEnding) return nullptr;
  cvnCHeapLockGuard guard(m_lock);
  if (m_keyState.load(std::memory_order_relaxed) == kNoKey) {
    const bool made = pthread_key_create(&m_key, &ThreadEnds) == 0;
    m_serial = g_heapSerials.fetch_add(1, std::memory_order_relaxed) + 1;
    m_keyState.store(made ? kKeyReady : kKeyFailed, std::memory_order_release);
  }
  // The first area comes with the thread's first allocation, which then goes to the pool.
  if (m_keyState.load(std::memory_order_relaxed) != kKeyReady || !m_pool) return nullptr;
  // From the pool itself, without growing it for this.
  void* memory = cvnTlsf::Malloc(m_pool, sizeof(ThreadCache) + alignof(ThreadCache) - cvnTlsf::kAlign);
  if (!memory) return nullptr;
  void* place = reinterpret_cast<void*>((reinterpret_cast<std::uintptr_t>(memory) + alignof(ThreadCache) - 1) &
                                        ~std::uintptr_t{alignof(ThreadCache) - 1});
  std::uint32_t tag = 0;
  for (int w = 0; w < kTaggedCaches / 64 && tag == 0; ++w) {
    if (~m_tagsTaken[w] == 0) continue;
    const int bit = std::countr_one(m_tagsTaken[w]);
    m_tagsTaken[w] |= std::uint64_t{1} << bit;
    tag = std::uint32_t(w * 64 + bit + 1);
  }
  ThreadCache::Inbox* inbox = tag ? &m_inboxes[tag - 1].blocks : nullptr;
  // Opens the inbox again (closed when the tag's last cache ended).
  if (inbox) inbox->store(nullptr, std::memory_order_relaxed);
  auto* cache = new (place) ThreadCache(*this, tag, inbox, memory);
  if (pthread_setspecific(m_key, cache) != 0) {
    ReleaseTagLocked(tag);
    cache->~ThreadCache();
    cvnTlsf::Free(m_pool, memory);
    return nullptr;
  }
  cache->next = m_caches;
  if (m_caches) m_caches->prev = cache;
  m_caches = cache;
  t_cache = cache;
  t_cacheHeap = m_serial;
  return cache;
}

void cvnCHeapManager::ReleaseTagLocked(std::uint32_t tag) noexcept {
  if (tag == 0) return;
  m_inboxes[tag - 1].blocks.store(ThreadCache::Closed(), std::memory_order_relaxed);
  m_tagsTaken[(tag - 1) / 64] &= ~(std::uint64_t{1} << ((tag - 1) % 64));
}

void cvnCHeapManager::ReleaseCacheLocked(ThreadCache* cache) noexcept {
  // The blocks it gathered for other caches go to them, its own to the pool; its inbox closes,
  // so that what others still send it goes to the pool as well.
  if (void* undelivered = cache->FlushOutbox()) ThreadCache::ReleaseChain(m_pool, undelivered);
  cache->Drain(m_pool, true);
  ReleaseTagLocked(cache->Tag());
  if (cache->prev) {
    cache->prev->next = cache->next;
  } else {
    m_caches = cache->next;
  }
  if (cache->next) cache->next->prev = cache->prev;
  void* memory = cache->Memory();
  cache->~ThreadCache();
  cvnTlsf::Free(m_pool, memory);
}

void cvnCHeapManager::ThreadEnds(void* value) noexcept {
  t_threadEnding = true;
  auto* cache = static_cast<ThreadCache*>(value);
  if (t_cache == cache) {
    t_cache = nullptr;
    t_cacheHeap = 0;
  }
  cvnCHeapManager& heap = cache->Owner();
  cvnCHeapLockGuard guard(heap.m_lock);
  heap.ReleaseCacheLocked(cache);
}

int cvnCHeapManager::AddHeap(std::size_t size) noexcept {
  cvnCHeapLockGuard guard(m_lock);
  if (!EnsurePoolLocked()) return 0;
  return AddHeapLocked(size);
}

void cvnCHeapManager::SetHeapChunkSize(std::size_t size) noexcept {
  m_chunkSize.store(size, std::memory_order_relaxed);
}

void* cvnCHeapManager::MallocLarge(std::size_t size) noexcept {
  const std::size_t header = LargeHeaderSize();
  if (size == 0 || size > SIZE_MAX - header) return nullptr;
  const std::size_t length = header + size;
  cvnCHeapLockGuard guard(m_lock);
  void* base = m_memory.map(length);
  if (!base) return nullptr;
  *static_cast<std::size_t*>(base) = length;
  return static_cast<char*>(base) + header;
}

void cvnCHeapManager::FreeLarge(void* p) noexcept {
  if (!p) return;
  void* base = static_cast<char*>(p) - LargeHeaderSize();
  cvnCHeapLockGuard guard(m_lock);
  m_memory.unmap(base, *static_cast<std::size_t*>(base));
}

bool cvnCHeapManager::IsPoolAddress(const void* p) noexcept {
  const char* c = static_cast<const char*>(p);
  cvnCHeapLockGuard guard(m_lock);
  for (std::size_t i = 0; i < m_areaCount; ++i) {
    const char* start = static_cast<const char*>(m_areas[i].address);
    if (c >= start && c < start + m_areas[i].size) return true;
  }
  return false;
}

std::size_t cvnCHeapManager::AreaCount() noexcept {
  cvnCHeapLockGuard guard(m_lock);
  return m_areaCount;
}

const char* cvnCHeapManager::CheckPool() noexcept {
  cvnCHeapLockGuard guard(m_lock);
  if (!m_pool) return nullptr;
  if (const char* fault = cvnTlsf::Check(m_pool)) return fault;
  for (ThreadCache* cache = m_caches; cache; cache = cache->next) {
    cache->Lock().Lock();
    const char* fault = cache->Check();
    cache->Lock().Unlock();
    if (fault) return fault;
  }
  return nullptr;
}

std::size_t cvnCHeapManager::CachedSize() noexcept {
  cvnCHeapLockGuard guard(m_lock);
  std::size_t bytes = 0;
  for (ThreadCache* cache = m_caches; cache; cache = cache->next) {
    cache->Lock().Lock();
    bytes += cache->Bytes();
    cache->Lock().Unlock();
  }
  return bytes;
}

std::size_t cvnCHeapManager::FreeSize() noexcept {
  cvnCHeapLockGuard guard(m_lock);
  return (m_pool ? cvnTlsf::FreeSize(m_pool) : 0) + CachedSize();
}

void cvnCHeapManager::PrepareFork() noexcept {
  m_lock.Lock();
  for (ThreadCache* cache = m_caches; cache; cache = cache->next) cache->Lock().Lock();
}

void cvnCHeapManager::ParentAfterFork() noexcept {
  for (ThreadCache* cache = m_caches; cache; cache = cache->next) cache->Lock().Unlock();
  m_lock.Unlock();
}

void cvnCHeapManager::ChildAfterFork() noexcept {
  m_lock.Reset();
  void* own = m_keyState.load(std::memory_order_relaxed) == kKeyReady ? pthread_getspecific(m_key) : nullptr;
  for (ThreadCache* cache = m_caches; cache;) {
    ThreadCache* next = cache->next;
    cache->Lock().Reset();
    if (cache != own) ReleaseCacheLocked(cache);  // its thread is not in the child
    cache = next;
  }
}

void cvnCHeapManager::SetSystemMemory(SystemMemory memory) noexcept {
  cvnCHeapLockGuard guard(m_lock);
  m_memory = memory.map && memory.unmap ? memory : VirtualMemory();
}
