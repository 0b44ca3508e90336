// The TLSF pool (two-level segregated fit) over areas of memory handed to it.
//
// Free blocks sit in lists indexed by a first-level class (the power of two of the size) and a
// second-level class (one of 32 slices of it), with a bitmap per level, so that allocation and
// release take constant time. The pool is not thread-safe and never grows by itself: the heap
// manager serialises every call and adds areas when an allocation fails.
//
// Layout on a 64-bit host: a block header is two words (previous-physical block, size word), so
// payloads and block sizes are multiples of 16 and a free block's payload holds its two links.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

struct cvnTlsfBlock;
struct cvnTlsfAreaRecord;

namespace cvnTlsf {

inline constexpr std::size_t kAlign = 16;       // block sizes and payload addresses, bytes
inline constexpr std::size_t kHeaderSize = 16;  // previous-physical pointer + size word, bytes
inline constexpr std::size_t kMinPayload = 16;  // room for the two free-list links, bytes
inline constexpr std::size_t kMinSplit = kHeaderSize + kMinPayload;  // least remainder split off
inline constexpr int kFirstLevelCount = 24;     // first-level classes 0..23
inline constexpr int kSecondLevelCount = 32;    // second-level classes per first-level class
inline constexpr int kSecondLevelBits = 5;
inline constexpr std::size_t kSmallBlock = 128;  // sizes below it are classed linearly, bytes
inline constexpr int kFirstLevelOffset = 6;      // log2(kSmallBlock) - 1

// Every block of an area stays below 2^30 bytes, the top of first-level class 23; areas (also
// areas joined by merging) and requests of this size or more are refused.
inline constexpr std::size_t kMaxAreaSize = std::size_t{1} << 30;

// An area's own structure: the initial block (header + area record), the main block's header
// and the sentinel.
inline constexpr std::size_t kAreaOverhead = (kHeaderSize + kMinPayload) + kHeaderSize + kHeaderSize;
inline constexpr std::size_t kMinAreaSize = kAreaOverhead + kMinPayload;

// Classes, also as one flat index: first level × kSecondLevelCount + second level.
inline int Msb(std::size_t x) { return int(sizeof(x) * 8 - 1) - std::countl_zero(x); }

// Class of a free block of size r (r below kMaxAreaSize).
inline void MapInsert(std::size_t r, int& f, int& s) {
  if (r < kSmallBlock) {
    f = 0;
    s = int(r / (kSmallBlock / kSecondLevelCount));
  } else {
    const int m = Msb(r);
    f = m - kFirstLevelOffset;
    s = int(r >> (m - kSecondLevelBits)) - kSecondLevelCount;
  }
}

// Rounds r up to the start of its class, so that every block of that class or a higher one fits.
inline void MapSearch(std::size_t& r, int& f, int& s) {
  if (r >= kSmallBlock) {
    const std::size_t t = (std::size_t{1} << (Msb(r) - kSecondLevelBits)) - 1;
    r = (r + t) & ~t;
  }
  MapInsert(r, f, s);
}

// The allocation size of a request: at least the least payload, a multiple of the alignment.
inline std::size_t Adjust(std::size_t n) {
  return n < kMinPayload ? kMinPayload : (n + kAlign - 1) & ~(kAlign - 1);
}

// The smallest block size of flat class c.
constexpr std::size_t ClassStart(int c) {
  const int f = c / kSecondLevelCount;
  const int s = c % kSecondLevelCount;
  return f == 0 ? std::size_t(s) * (kSmallBlock / kSecondLevelCount)
                : std::size_t(kSecondLevelCount + s) << (f + kFirstLevelOffset - kSecondLevelBits);
}

}  // namespace cvnTlsf

// The control structure at the start of the first area.
struct cvnTlsfPool {
  std::uint32_t signature;
  cvnTlsfAreaRecord* areaHead;  // most recently added (or merged) area
  std::uint32_t firstLevelBitmap;
  std::uint32_t secondLevelBitmap[cvnTlsf::kFirstLevelCount];
  cvnTlsfBlock* heads[cvnTlsf::kFirstLevelCount][cvnTlsf::kSecondLevelCount];
};

namespace cvnTlsf {

// Least size of the first area: the control structure plus eight block headers.
inline constexpr std::size_t kMinPoolSize = sizeof(cvnTlsfPool) + 8 * kHeaderSize;

// Builds a pool in the area (or takes over the pool already built there). Null when the area is
// null, not 16-byte aligned, smaller than kMinPoolSize or not below kMaxAreaSize.
cvnTlsfPool* Init(void* area, std::size_t size) noexcept;

// Adds an area to the pool, joining it to areas that lie right in front of or behind it.
// Returns the size of the free block the area's room ends up in, 0 when the area is refused
// (null, misaligned, below kMinAreaSize, not below kMaxAreaSize, or overlapping the pool's control
// structure or one of its areas); a refused area is left untouched.
std::size_t AddArea(cvnTlsfPool* pool, void* area, std::size_t size) noexcept;

void* Malloc(cvnTlsfPool* pool, std::size_t size) noexcept;
// `count` used blocks of exactly `size` payload bytes (a multiple of kAlign, at least kMinPayload)
// that lie one behind the other, carved from one free block, into out[0..count); the last keeps
// a remainder too small to split off. Returns count, or 0 (the pool unchanged) when no free block
// holds them all.
std::size_t MallocRun(cvnTlsfPool* pool, std::size_t size, std::size_t count, void** out) noexcept;
void Free(cvnTlsfPool* pool, void* payload) noexcept;
void* Realloc(cvnTlsfPool* pool, void* payload, std::size_t size) noexcept;
void* Calloc(cvnTlsfPool* pool, std::size_t count, std::size_t size) noexcept;

// A used block carries a tag of the caller's above its size bits (0 when none): the pool ignores
// it and clears it when the block is released or reallocated. The block's owner reads it without
// the lock, like the size; it is set only with the pool's lock held, as every other store to the
// size word is.
inline constexpr int kTagShift = 32;
inline constexpr std::uint32_t kTagMask = 0xFFFF;
// The size proper in a size word: below kMaxAreaSize, without the two flag bits.
inline constexpr std::size_t kSizeBits = (kMaxAreaSize - 1) & ~std::size_t{3};

// A used block's size word, the last word of its header. Its owner may read it without the
// pool's lock: a release or split of the block in front only changes its previous-free bit, and
// those stores are atomic.
inline std::size_t UsedSizeWord(const void* payload) noexcept {
  return __atomic_load_n(static_cast<const std::size_t*>(payload) - 1, __ATOMIC_RELAXED);
}
// The payload size of a used block (see UsedSizeWord).
inline std::size_t BlockSize(const void* payload) noexcept { return UsedSizeWord(payload) & kSizeBits; }
inline std::uint32_t BlockTag(const void* payload) noexcept {
  return std::uint32_t(UsedSizeWord(payload) >> kTagShift) & kTagMask;
}
void SetBlockTag(void* payload, std::uint32_t tag) noexcept;
// True while the block is free in the pool's lists (consistency checks).
bool BlockIsFree(const void* payload) noexcept;

// The block size an allocation of the request looks for (rounded to 16, then to the start of its
// class); 0 when the request cannot be served by any area.
std::size_t RoundedSize(std::size_t request) noexcept;

// Payload bytes in the free lists (walks every list).
std::size_t FreeSize(const cvnTlsfPool* pool) noexcept;

// Walks every area and every list: bitmaps against lists, the physical chain of each area,
// previous-free bits and previous-physical pointers. Null when consistent, otherwise what is wrong.
const char* Check(const cvnTlsfPool* pool) noexcept;

}  // namespace cvnTlsf
