#include "cvnHeapThreadCache.h"

namespace {

void*& Link(void* block) { return *static_cast<void**>(block); }

std::size_t ChainBytes(void* chain) noexcept {
  std::size_t bytes = 0;
  for (; chain; chain = Link(chain)) bytes += cvnTlsf::BlockSize(chain);
  return bytes;
}

}  // namespace

bool cvnCHeapThreadCache::Deliver(Inbox& inbox, void* head, void* tail) noexcept {
  void* front = inbox.load(std::memory_order_relaxed);
  do {
    if (front == Closed()) return false;
    Link(tail) = front;
  } while (!inbox.compare_exchange_weak(front, head, std::memory_order_release, std::memory_order_relaxed));
  return true;
}

void* cvnCHeapThreadCache::TakeInbox() noexcept {
  if (!m_inbox) return nullptr;
  void* front = m_inbox->load(std::memory_order_relaxed);
  if (!front || front == Closed()) return nullptr;
  void* block = m_inbox->exchange(nullptr, std::memory_order_acquire);
  void* spill = nullptr;
  while (block) {
    void* next = Link(block);
    const std::size_t size = cvnTlsf::BlockSize(block);
    const int l = cvnHeapCacheLists::ForBlock(size);
    if (m_counts[l] < Capacity(l) && m_bytes + size <= kThreadBytes) {
      Push(block, size, l);
    } else {
      Link(block) = spill;
      spill = block;
    }
    block = next;
  }
  return spill;
}

void* cvnCHeapThreadCache::SendAway(void* payload, std::size_t size, std::uint32_t tag, Inbox& inbox) noexcept {
  void* undelivered = m_outCount != 0 && m_outTag != tag ? FlushOutbox() : nullptr;
  if (m_outCount == 0) {
    m_outTail = payload;
    m_outTag = tag;
    m_outInbox = &inbox;
  }
  Link(payload) = m_outHead;
  m_outHead = payload;
  ++m_outCount;
  m_outBytes += size;
  if (m_outCount < kOutboxBlocks) return undelivered;
  void* more = FlushOutbox();
  if (!undelivered) return more;
  if (more) {  // both chains for the pool: join them
    void* last = more;
    while (Link(last)) last = Link(last);
    Link(last) = undelivered;
  }
  return more ? more : undelivered;
}

void* cvnCHeapThreadCache::FlushOutbox() noexcept {
  if (m_outCount == 0) return nullptr;
  void* head = m_outHead;
  void* tail = m_outTail;
  const bool delivered = Deliver(*m_outInbox, head, tail);
  if (!delivered) Link(tail) = nullptr;
  m_outHead = m_outTail = nullptr;
  m_outInbox = nullptr;
  m_outTag = 0;
  m_outCount = 0;
  m_outBytes = 0;
  return delivered ? nullptr : head;
}

std::size_t cvnCHeapThreadCache::Bytes() const noexcept {
  std::size_t bytes = m_bytes + m_outBytes;
  if (m_inbox) {
    void* front = m_inbox->load(std::memory_order_acquire);
    if (front != Closed()) bytes += ChainBytes(front);
  }
  return bytes;
}

void cvnCHeapThreadCache::ReleaseChain(cvnTlsfPool* pool, void* chain) noexcept {
  while (chain) {
    void* next = Link(chain);
    cvnTlsf::Free(pool, chain);
    chain = next;
  }
}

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

std::size_t cvnCHeapThreadCache::Drain(cvnTlsfPool* pool, bool close) noexcept {
  std::size_t bytes = 0;
  for (int l = 0; l < kListCount; ++l) {
    if (m_counts[l] != 0) bytes += ReleaseBehind(pool, l, 0);
  }
  if (m_outCount != 0) {
    // To the pool, not to their cache: a drain wants the memory back now.
    Link(m_outTail) = nullptr;
    bytes += m_outBytes;
    ReleaseChain(pool, m_outHead);
    m_outHead = m_outTail = nullptr;
    m_outInbox = nullptr;
    m_outTag = 0;
    m_outCount = 0;
    m_outBytes = 0;
  }
  if (m_inbox) {
    void* chain = m_inbox->exchange(close ? Closed() : nullptr, std::memory_order_acquire);
    if (chain != Closed()) {
      bytes += ChainBytes(chain);
      ReleaseChain(pool, chain);
    }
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
  std::size_t outCount = 0, outBytes = 0;
  for (void* block = m_outHead; block; block = Link(block)) {
    if (++outCount > m_outCount) return "outbox longer than its count";
    if (cvnTlsf::BlockIsFree(block)) return "outbox block is free in the pool";
    if (cvnTlsf::BlockTag(block) != m_outTag || m_outTag == m_tag) return "outbox block of the wrong cache";
    if (!Link(block) && block != m_outTail) return "outbox tail wrong";
    outBytes += cvnTlsf::BlockSize(block);
  }
  if (outCount != m_outCount || outBytes != m_outBytes) return "outbox count wrong";
  if (m_outCount > kOutboxBlocks) return "outbox beyond its bound";
  if (bytes > kThreadBytes + cvnHeapCacheLists::kBlockLimit) return "thread cache beyond its total";
  return nullptr;
}
