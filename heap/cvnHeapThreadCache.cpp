#include "cvnHeapThreadCache.h"

namespace {

void*& Link(void* block) { return *static_cast<void**>(block); }

}  // namespace

void* cvnCHeapThreadCache::Pop(int l) noexcept {
  void* block = m_heads[l];
  if (!block) return nullptr;
  m_heads[l] = Link(block);
  --m_counts[l];
  m_bytes -= cvnTlsf::BlockSize(block);
  return block;
}

bool cvnCHeapThreadCache::Push(void* payload, std::size_t size, int l) noexcept {
  Link(payload) = m_heads[l];
  m_heads[l] = payload;
  ++m_counts[l];
  m_bytes += size;
  return m_counts[l] <= Capacity(l) && m_bytes <= kThreadBytes;
}

std::size_t cvnCHeapThreadCache::RefillCount(int l) const noexcept {
  const std::size_t quarter = Capacity(l) / 4;
  if (m_counts[l] >= quarter) return 0;
  // A block the pool hands out for the list's size keeps at most one least remainder beyond it.
  const std::size_t largest = ListSize(l) + cvnTlsf::kAlign;
  const std::size_t room = m_bytes < kThreadBytes ? (kThreadBytes - m_bytes) / largest : 0;
  const std::size_t wanted = quarter - m_counts[l];
  return wanted < room ? wanted : room;
}

std::size_t cvnCHeapThreadCache::ReleaseBehind(cvnTlsfPool* pool, int l, std::size_t keep) noexcept {
  void** link = &m_heads[l];
  for (std::size_t i = 0; i < keep && *link; ++i) link = &Link(*link);
  void* block = *link;
  *link = nullptr;
  std::size_t bytes = 0;
  while (block) {
    void* next = Link(block);
    bytes += cvnTlsf::BlockSize(block);
    cvnTlsf::Free(pool, block);
    --m_counts[l];
    block = next;
  }
  m_bytes -= bytes;
  return bytes;
}

void cvnCHeapThreadCache::Trim(cvnTlsfPool* pool, int l) noexcept {
  if (m_counts[l] > Capacity(l)) ReleaseBehind(pool, l, Capacity(l) / 2);
  // The cache was within its total before the Push, so emptying this list at worst gets it back.
  while (m_bytes > kThreadBytes && m_counts[l] != 0) ReleaseBehind(pool, l, m_counts[l] / 2u);
}

std::size_t cvnCHeapThreadCache::Drain(cvnTlsfPool* pool) noexcept {
  std::size_t bytes = 0;
  for (int l = 0; l < kListCount; ++l) {
    if (m_counts[l] != 0) bytes += ReleaseBehind(pool, l, 0);
  }
  return bytes;
}

const char* cvnCHeapThreadCache::Check() const noexcept {
  std::size_t bytes = 0;
  for (int l = 0; l < kListCount; ++l) {
    std::size_t count = 0;
    for (void* block = m_heads[l]; block; block = Link(block)) {
      if (++count > m_counts[l]) return "thread cache list longer than its count";
      if (reinterpret_cast<std::uintptr_t>(block) % cvnTlsf::kAlign != 0) return "misaligned cached block";
      if (cvnTlsf::BlockIsFree(block)) return "cached block is free in the pool";
      const std::size_t size = cvnTlsf::BlockSize(block);
      if (size < ListSize(l) || size >= cvnHeapCacheLists::kBlockLimit) return "cached block in the wrong list";
      bytes += size;
    }
    if (count != m_counts[l]) return "thread cache list shorter than its count";
    // One block more while its thread is on the way from Push to Trim.
    if (count > Capacity(l) + 1) return "thread cache list beyond its capacity";
  }
  if (bytes != m_bytes) return "thread cache byte count wrong";
  if (bytes > kThreadBytes + cvnHeapCacheLists::kBlockLimit) return "thread cache beyond its total";
  return nullptr;
}
