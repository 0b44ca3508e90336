// One thread's cache of small pool blocks, in front of the heap's lock: a thread releases small
// blocks into its own lists and takes them back from there, so that most allocations of a busy
// thread touch neither the lock nor the pool's shared lists.
//
// The blocks stay used blocks of the pool while cached. A block a cache takes from the pool carries
// the cache's tag (cvnTlsf::SetBlockTag): released by another thread, it goes back to that cache,
// in batches, through the cache's inbox (below); an untagged block, or one whose cache is gone,
// stays with the thread that releases it (or goes to the pool). Each list has a block size
// that serves every request of the list: below 512 bytes a list per pool class, from 512 bytes
// on a list per four pool classes (fewer lists hold fewer idle bytes; a request there takes a
// block of the list's size, at most 12.5% more than the pool would round it to). The cache is
// bounded per list and in total; what goes beyond the bounds goes back to the pool, and so does
// all of it when its thread ends or when the pool runs short (before the heap adds an area).
//
// Blocks released by other threads: each releasing thread gathers those of one tag in its outbox
// and pushes the whole batch onto the inbox of the tag's cache with one compare-and-swap; the
// owner takes its whole inbox with one exchange when a list runs empty, before it asks the pool.
// A pusher only ever adds to the front and the owner only ever takes everything, so no block is
// seen twice. The inbox is closed when its cache ends: a batch for it then goes to the pool.
//
// Locking: the lists and the outbox are guarded by the cache's own lock, which its thread takes on
// every operation (once the process has threads); it also holds it while taking its inbox. The
// heap's lock comes first: a thread never waits for the heap's lock while holding its cache's
// lock, and whoever drains a cache holds both.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "cvnHeapLock.h"
#include "cvnTlsf.h"

class cvnCHeapManager;

namespace cvnHeapCacheLists {

// Requests up to 4 KiB are cached: the pool classes of the first six first-level classes, and the
// class that 4 KiB itself rounds to (requests just below 4 KiB round up to it, and going past the
// cache for them took the heap's lock on every such request).
inline constexpr int kCachedClasses = 6 * cvnTlsf::kSecondLevelCount + 1;
inline constexpr std::size_t kBlockLimit = cvnTlsf::ClassStart(kCachedClasses);  // bytes
// From this first-level class on (512 bytes), one list serves this many pool classes.
inline constexpr int kGroupedFirstLevel = 3;
inline constexpr int kClassesPerList = 4;
// A list keeps at most kListScale / sqrt(block size) blocks, within [kLeastCapacity, kMostCapacity]:
// a list's refills and trims grow rarer with its capacity, its idle bytes with capacity × size.
inline constexpr std::size_t kListScale = 1024;
inline constexpr std::size_t kLeastCapacity = 4;
inline constexpr std::size_t kMostCapacity = 128;
inline constexpr std::size_t kThreadBytes = 1024 * 1024;  // most cached bytes of one thread
// Blocks of another thread's cache gathered before they go back to it.
inline constexpr std::size_t kOutboxBlocks = 32;

struct Table {
  int count = 0;                       // lists
  int ofClass[kCachedClasses] = {};    // the list that serves a request of this pool class
  std::size_t size[kCachedClasses] = {};      // each list's block size (least size in it)
  std::uint16_t capacity[kCachedClasses] = {};
};

constexpr std::size_t SquareRoot(std::size_t n) {
  std::size_t r = 0;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

constexpr Table MakeTable() {
  Table t;
  for (int c = 0; c < kCachedClasses; ++c) {
    const std::size_t start = cvnTlsf::ClassStart(c);
    const bool grouped = c / cvnTlsf::kSecondLevelCount >= kGroupedFirstLevel;
    // Only multiples of the alignment are block sizes; other classes never hold or seek one.
    const bool opens = grouped ? c % kClassesPerList == 0 : start != 0 && start % cvnTlsf::kAlign == 0;
    if (opens) ++t.count;
    const int list = t.count > 0 ? t.count - 1 : 0;
    t.ofClass[c] = list;
    // A grouped list's size is its last class's start, which fits every request of the list.
    if (opens || grouped) t.size[list] = start;
  }
  for (int l = 0; l < t.count; ++l) {
    std::size_t capacity = kListScale / SquareRoot(t.size[l]);
    if (capacity < kLeastCapacity) capacity = kLeastCapacity;
    if (capacity > kMostCapacity) capacity = kMostCapacity;
    t.capacity[l] = std::uint16_t(capacity);
  }
  return t;
}

inline constexpr Table kTable = MakeTable();
inline constexpr int kListCount = kTable.count;

// The list for a request; -1 when the request is not cached.
inline int ForRequest(std::size_t request) {
  if (request >= kBlockLimit) return -1;
  std::size_t rounded = cvnTlsf::Adjust(request);
  int f, s;
  cvnTlsf::MapSearch(rounded, f, s);
  const int c = f * cvnTlsf::kSecondLevelCount + s;
  return c < kCachedClasses ? kTable.ofClass[c] : -1;
}

// The list a used block of `size` bytes goes into: the last whose size it reaches; -1 when not
// cached.
inline int ForBlock(std::size_t size) {
  if (size >= kBlockLimit) return -1;
  int f, s;
  cvnTlsf::MapInsert(size, f, s);
  const int l = kTable.ofClass[f * cvnTlsf::kSecondLevelCount + s];
  return kTable.size[l] <= size ? l : l - 1;
}

}  // namespace cvnHeapCacheLists

// On cache lines of its own: its thread writes it on every operation, and caches and blocks of
// other threads would otherwise share its first and last lines.
class alignas(64) cvnCHeapThreadCache {
 public:
  static constexpr int kListCount = cvnHeapCacheLists::kListCount;
  static constexpr std::size_t kThreadBytes = cvnHeapCacheLists::kThreadBytes;
  static constexpr std::size_t kOutboxBlocks = cvnHeapCacheLists::kOutboxBlocks;

  // An inbox: a chain of blocks linked through their first words, or one of these.
  using Inbox = std::atomic<void*>;
  static void* Closed() noexcept { return reinterpret_cast<void*>(std::uintptr_t{1}); }
  // Puts a chain (head to tail, tail's link free) in front of the inbox; false when it is closed.
  static bool Deliver(Inbox& inbox, void* head, void* tail) noexcept;

  static constexpr std::size_t ListSize(int l) { return cvnHeapCacheLists::kTable.size[l]; }
  static constexpr std::size_t Capacity(int l) { return cvnHeapCacheLists::kTable.capacity[l]; }

  // tag 0: the cache's blocks carry none, and it has no inbox. `memory`: the pool block it lies in.
  cvnCHeapThreadCache(cvnCHeapManager& owner, std::uint32_t tag, Inbox* inbox, void* memory) noexcept
      : m_owner(owner), m_tag(tag), m_inbox(inbox), m_memory(memory) {}
  cvnCHeapThreadCache(const cvnCHeapThreadCache&) = delete;
  cvnCHeapThreadCache& operator=(const cvnCHeapThreadCache&) = delete;

  cvnCHeapManager& Owner() const noexcept { return m_owner; }
  cvnCHeapSpinLock& Lock() noexcept { return m_lock; }
  std::uint32_t Tag() const noexcept { return m_tag; }
  void* Memory() const noexcept { return m_memory; }

  // With the cache's lock held.
  // A block of list l, or null.
  void* Pop(int l) noexcept;
  // Puts a used block of `size` bytes (at least ListSize(l)) into list l. False when that leaves
  // the cache beyond a bound: then Trim.
  bool Push(void* payload, std::size_t size, int l) noexcept;
  // How many blocks a refill of list l adds: a quarter of its capacity, within the total; at
  // most kMostRefill.
  std::size_t RefillCount(int l) const noexcept;
  static constexpr std::size_t kMostRefill = cvnHeapCacheLists::kMostCapacity / 4;
  // Moves the blocks of the inbox into the lists, as far as their bounds allow; what does not fit
  // is returned as a chain (null-terminated) for the pool. Nothing when the inbox is empty.
  void* TakeInbox() noexcept;
  // Adds a block of another cache (tag) to the outbox. When the outbox held blocks of another
  // tag, or is full now, it goes to its cache first; returns the chain that could not be delivered
  // (its cache is gone), for the pool, or null.
  void* SendAway(void* payload, std::size_t size, std::uint32_t tag, Inbox& inbox) noexcept;
  // Delivers the outbox; returns what could not be delivered, as SendAway.
  void* FlushOutbox() noexcept;
  // Cached bytes: lists, outbox and inbox.
  std::size_t Bytes() const noexcept;
  // Null when every list holds what it claims (used pool blocks of its size, counted).
  const char* Check() const noexcept;

  // With the heap's lock held as well: release blocks into the pool.
  // Back within the bounds after a Push to list l: the list keeps half its capacity, and halves
  // again while the cache is over its total.
  void Trim(cvnTlsfPool* pool, int l) noexcept;
  // Everything: lists, outbox and inbox; returns the bytes given back. `close` closes the inbox
  // as well (the cache ends).
  std::size_t Drain(cvnTlsfPool* pool, bool close = false) noexcept;
  // Releases a null-terminated chain of blocks into the pool.
  static void ReleaseChain(cvnTlsfPool* pool, void* chain) noexcept;

  // The heap's list of caches, changed under the heap's lock.
  cvnCHeapThreadCache* prev = nullptr;
  cvnCHeapThreadCache* next = nullptr;

 private:
  // Releases the blocks of list l behind its first (newest) `keep`; returns their bytes.
  std::size_t ReleaseBehind(cvnTlsfPool* pool, int l, std::size_t keep) noexcept;

  cvnCHeapManager& m_owner;
  const std::uint32_t m_tag;
  Inbox* const m_inbox;
  void* const m_memory;
  cvnCHeapSpinLock m_lock;
  void* m_outHead = nullptr;  // the outbox: blocks of one other cache, newest first
  void* m_outTail = nullptr;
  Inbox* m_outInbox = nullptr;
  std::uint32_t m_outTag = 0;
  std::uint32_t m_outCount = 0;
  std::size_t m_outBytes = 0;
  std::size_t m_bytes = 0;                // payload bytes of all cached blocks
  void* m_heads[kListCount] = {};         // each block's first word links the next
  std::uint16_t m_counts[kListCount] = {};
};
