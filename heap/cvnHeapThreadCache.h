// One thread's cache of small pool blocks, in front of the heap's lock: a thread releases small
// blocks into its own lists and takes them back from there, so that most allocations of a busy
// thread touch neither the lock nor the pool's shared lists.
//
// The blocks stay used blocks of the pool while cached (the pool does not own blocks per thread,
// so a block may be released by any thread into that thread's cache). Each list has a block size
// that serves every request of the list: below 512 bytes a list per pool class, from 512 bytes
// on a list per four pool classes (fewer lists hold fewer idle bytes; a request there takes a
// block of the list's size, at most 12.5% more than the pool would round it to). The cache is
// bounded per list and in total; what goes beyond the bounds goes back to the pool, and so does
// all of it when its thread ends or when the pool runs short (before the heap adds an area).
//
// Locking: the lists are guarded by the cache's own lock, which its thread takes on every
// operation (once the process has threads). The heap's lock comes first: a thread never waits for
// the heap's lock while holding its cache's lock, and whoever drains a cache holds both.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cvnHeapLock.h"
#include "cvnTlsf.h"

class cvnCHeapManager;

namespace cvnHeapCacheLists {

// Pool classes of blocks below 4 KiB (the first six first-level classes) are cached.
inline constexpr int kCachedClasses = 6 * cvnTlsf::kSecondLevelCount;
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

class cvnCHeapThreadCache {
 public:
  static constexpr int kListCount = cvnHeapCacheLists::kListCount;
  static constexpr std::size_t kThreadBytes = cvnHeapCacheLists::kThreadBytes;

  static constexpr std::size_t ListSize(int l) { return cvnHeapCacheLists::kTable.size[l]; }
  static constexpr std::size_t Capacity(int l) { return cvnHeapCacheLists::kTable.capacity[l]; }

  explicit cvnCHeapThreadCache(cvnCHeapManager& owner) noexcept : m_owner(owner) {}
  cvnCHeapThreadCache(const cvnCHeapThreadCache&) = delete;
  cvnCHeapThreadCache& operator=(const cvnCHeapThreadCache&) = delete;

  cvnCHeapManager& Owner() const noexcept { return m_owner; }
  cvnCHeapSpinLock& Lock() noexcept { return m_lock; }

  // With the cache's lock held.
  // A block of list l, or null.
  void* Pop(int l) noexcept;
  // Puts a used block of `size` bytes (at least ListSize(l)) into list l. False when that leaves
  // the cache beyond a bound: then Trim.
  bool Push(void* payload, std::size_t size, int l) noexcept;
  // How many blocks a refill of list l adds: a quarter of its capacity, within the total.
  std::size_t RefillCount(int l) const noexcept;
  std::size_t Bytes() const noexcept { return m_bytes; }
  // Null when every list holds what it claims (used pool blocks of its size, counted).
  const char* Check() const noexcept;

  // With the heap's lock held as well: release blocks into the pool.
  // Back within the bounds after a Push to list l: the list keeps half its capacity, and halves
  // again while the cache is over its total.
  void Trim(cvnTlsfPool* pool, int l) noexcept;
  // Everything; returns the bytes given back.
  std::size_t Drain(cvnTlsfPool* pool) noexcept;

  // The heap's list of caches, changed under the heap's lock.
  cvnCHeapThreadCache* prev = nullptr;
  cvnCHeapThreadCache* next = nullptr;

 private:
  // Releases the blocks of list l behind its first (newest) `keep`; returns their bytes.
  std::size_t ReleaseBehind(cvnTlsfPool* pool, int l, std::size_t keep) noexcept;

  cvnCHeapManager& m_owner;
  cvnCHeapSpinLock m_lock;
  std::size_t m_bytes = 0;                // payload bytes of all cached blocks
  void* m_heads[kListCount] = {};         // each block's first word links the next
  std::uint16_t m_counts[kListCount] = {};
};
