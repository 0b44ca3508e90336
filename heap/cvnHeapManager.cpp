#include "cvnHeapManager.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace {

// Growth beyond the chunk size adds this much on top of the rounded request, bytes.
constexpr std::size_t kGrowthPage = 4096;

constexpr std::size_t RoundUp(std::size_t n, std::size_t a) { return (n + a - 1) / a * a; }

// A large block is preceded by one page that keeps the length of its mapping.
std::size_t LargeHeaderSize() noexcept { return std::size_t(getpagesize()); }

}  // namespace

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
  return AddHeapLocked(growth) == 1;
}

void* cvnCHeapManager::Malloc(std::size_t size) noexcept {
  cvnCHeapLockGuard guard(m_lock);
  if (!EnsurePoolLocked()) return nullptr;
  void* p = cvnTlsf::Malloc(m_pool, size);
  if (!p && size != 0 && GrowLocked(size)) p = cvnTlsf::Malloc(m_pool, size);
  return p;
}

void cvnCHeapManager::Free(void* p) noexcept {
  if (!p) return;
  cvnCHeapLockGuard guard(m_lock);
  if (m_pool) cvnTlsf::Free(m_pool, p);
}

void* cvnCHeapManager::Calloc(std::size_t count, std::size_t size) noexcept {
  std::size_t total;
  if (count == 0 || size == 0 || __builtin_mul_overflow(count, size, &total)) return nullptr;
  cvnCHeapLockGuard guard(m_lock);
  if (!EnsurePoolLocked()) return nullptr;
  void* p = cvnTlsf::Calloc(m_pool, count, size);
  if (!p && GrowLocked(total)) p = cvnTlsf::Calloc(m_pool, count, size);
  return p;
}

void* cvnCHeapManager::Realloc(void* p, std::size_t size) noexcept {
  if (!p && size == 0) return nullptr;
  cvnCHeapLockGuard guard(m_lock);
  if (!EnsurePoolLocked()) return nullptr;
  void* q = cvnTlsf::Realloc(m_pool, p, size);
  if (!q && size != 0 && GrowLocked(size)) q = cvnTlsf::Realloc(m_pool, p, size);
  return q;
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
  return m_pool ? cvnTlsf::Check(m_pool) : nullptr;
}

void cvnCHeapManager::SetSystemMemory(SystemMemory memory) noexcept {
  cvnCHeapLockGuard guard(m_lock);
  m_memory = memory.map && memory.unmap ? memory : VirtualMemory();
}
