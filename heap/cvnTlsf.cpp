#include "cvnTlsf.h"

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>

// A block: header (previous-physical pointer, size word), then the payload. The links are only
// meaningful while the block is free; a used block's payload is the caller's.
struct cvnTlsfBlock {
  cvnTlsfBlock* prevPhys;  // valid only while the previous physical block is free
  std::size_t sizeWord;    // tag << kTagShift | payload size | kFreeBit | kPrevFreeBit
  cvnTlsfBlock* prevFree;
  cvnTlsfBlock* nextFree;
};

// The payload of an area's initial block.
struct cvnTlsfAreaRecord {
  cvnTlsfBlock* end;  // the area's sentinel
  cvnTlsfAreaRecord* next;
};

namespace cvnTlsf {
namespace {

using Block = cvnTlsfBlock;
using AreaRecord = cvnTlsfAreaRecord;

constexpr std::uint32_t kSignature = 0x2A59FA59;
constexpr std::size_t kFreeBit = 1;
constexpr std::size_t kPrevFreeBit = 2;
constexpr std::size_t kFlagBits = kFreeBit | kPrevFreeBit;
constexpr std::size_t kTagBits = std::size_t{kTagMask} << kTagShift;
static_assert((std::size_t{1} << kTagShift) >= kMaxAreaSize);
static_assert(kSizeBits == ((kMaxAreaSize - 1) & ~kFlagBits));
static_assert(offsetof(Block, sizeWord) + sizeof(std::size_t) == kHeaderSize);  // UsedSizeWord

static_assert(sizeof(Block) == kHeaderSize + kMinPayload);
static_assert(sizeof(AreaRecord) == kMinPayload);
static_assert(kMinSplit == sizeof(Block));

constexpr std::size_t RoundUp(std::size_t n, std::size_t a) { return (n + a - 1) & ~(a - 1); }
constexpr std::size_t RoundDown(std::size_t n, std::size_t a) { return n & ~(a - 1); }

inline std::size_t SizeOf(const Block* b) { return b->sizeWord & kSizeBits; }
inline bool IsFree(const Block* b) { return (b->sizeWord & kFreeBit) != 0; }
inline bool IsPrevFree(const Block* b) { return (b->sizeWord & kPrevFreeBit) != 0; }

inline char* Bytes(Block* b) { return reinterpret_cast<char*>(b); }
inline void* Payload(Block* b) { return Bytes(b) + kHeaderSize; }
inline Block* FromPayload(void* p) { return reinterpret_cast<Block*>(static_cast<char*>(p) - kHeaderSize); }
inline Block* BlockAt(void* p) { return static_cast<Block*>(p); }
inline Block* NextPhys(Block* b) { return BlockAt(Bytes(b) + kHeaderSize + SizeOf(b)); }
inline AreaRecord* RecordOf(Block* initial) { return static_cast<AreaRecord*>(Payload(initial)); }
inline Block* InitialOf(AreaRecord* r) { return FromPayload(r); }

inline int Lsb(std::uint32_t x) { return std::countr_zero(x); }

// A used block's size word is read by its owner without the lock (BlockSize) while the release
// or split of the block in front sets or clears its previous-free bit under the lock; only the
// lock holder writes it, so a relaxed load and store suffice.
inline std::size_t LoadSizeWord(const Block* b) {
  return std::atomic_ref<std::size_t>(const_cast<Block*>(b)->sizeWord).load(std::memory_order_relaxed);
}
inline void SetPrevFree(Block* b) {
  std::atomic_ref<std::size_t>(b->sizeWord).store(LoadSizeWord(b) | kPrevFreeBit, std::memory_order_relaxed);
}
inline void ClearPrevFree(Block* b) {
  std::atomic_ref<std::size_t>(b->sizeWord).store(LoadSizeWord(b) & ~kPrevFreeBit, std::memory_order_relaxed);
}

void Insert(cvnTlsfPool* pool, Block* b) {
  int f, s;
  MapInsert(SizeOf(b), f, s);
  Block* head = pool->heads[f][s];
  b->prevFree = nullptr;
  b->nextFree = head;
  if (head) head->prevFree = b;
  pool->heads[f][s] = b;
  pool->secondLevelBitmap[f] |= 1u << s;
  pool->firstLevelBitmap |= 1u << f;
}

void Remove(cvnTlsfPool* pool, Block* b) {
  int f, s;
  MapInsert(SizeOf(b), f, s);
  Block* prev = b->prevFree;
  Block* next = b->nextFree;
  if (next) next->prevFree = prev;
  if (prev) {
    prev->nextFree = next;
  } else {
    pool->heads[f][s] = next;
    if (!next) {
      pool->secondLevelBitmap[f] &= ~(1u << s);
      if (!pool->secondLevelBitmap[f]) pool->firstLevelBitmap &= ~(1u << f);
    }
  }
  b->prevFree = nullptr;
  b->nextFree = nullptr;
}

// Head of the first non-empty list of class (f, s) or above; f and s become its class.
Block* FindSuitable(cvnTlsfPool* pool, int& f, int& s) {
  std::uint32_t second = pool->secondLevelBitmap[f] & (~0u << s);
  if (!second) {
    const std::uint32_t first = pool->firstLevelBitmap & (~0u << (f + 1));
    if (!first) return nullptr;
    f = Lsb(first);
    second = pool->secondLevelBitmap[f];
  }
  s = Lsb(second);
  return pool->heads[f][s];
}

// Turns the used block b into a block of `size` and a free tail of `remainder` - header bytes;
// next is the block physically behind the tail.
void SplitTail(cvnTlsfPool* pool, Block* b, std::size_t size, std::size_t remainder, Block* next) {
  Block* tail = BlockAt(Bytes(b) + kHeaderSize + size);
  tail->sizeWord = (remainder - kHeaderSize) | kFreeBit;
  next->prevPhys = tail;
  SetPrevFree(next);
  Insert(pool, tail);
  b->sizeWord = size | (b->sizeWord & kPrevFreeBit);
}

// Releases a used block into the lists, joining it with free neighbours; returns the free block.
Block* Release(cvnTlsfPool* pool, Block* b) {
  b->sizeWord |= kFreeBit;
  Block* next = NextPhys(b);
  if (IsFree(next)) {
    Remove(pool, next);
    b->sizeWord += SizeOf(next) + kHeaderSize;
  }
  if (IsPrevFree(b)) {
    Block* prev = b->prevPhys;
    Remove(pool, prev);
    prev->sizeWord += SizeOf(b) + kHeaderSize;
    b = prev;
  }
  Insert(pool, b);
  next = NextPhys(b);
  SetPrevFree(next);
  next->prevPhys = b;
  return b;
}

// Lays out initial block, main block (used) and sentinel over [start, start + size); size is a
// multiple of kAlign and at least kMinAreaSize. Returns the main block.
Block* BuildArea(char* start, std::size_t size) {
  Block* initial = BlockAt(start);
  Block* main = BlockAt(start + kHeaderSize + kMinPayload);
  Block* sentinel = BlockAt(start + size - kHeaderSize);
  initial->prevPhys = nullptr;
  initial->sizeWord = kMinPayload;
  RecordOf(initial)->end = sentinel;
  RecordOf(initial)->next = nullptr;
  main->prevPhys = nullptr;
  main->sizeWord = size - kAreaOverhead;
  sentinel->prevPhys = main;
  sentinel->sizeWord = kPrevFreeBit;
  return main;
}

// Bytes from an area's initial block to the end of its sentinel.
std::size_t Span(Block* initial, Block* sentinel) {
  return std::size_t(Bytes(sentinel) + kHeaderSize - Bytes(initial));
}

// Offset of the first area's initial block: the control structure lies in front of it.
constexpr std::size_t kControlSize = RoundUp(sizeof(cvnTlsfPool), kAlign);

// True when [start, start + size) shares a byte with the control structure or an area of the
// pool. Building over such memory would wreck the pool (an area added twice links its record
// to itself, and the next walk of the area list never ends).
bool OverlapsPool(cvnTlsfPool* pool, const char* start, std::size_t size) {
  const char* end = start + size;
  const char* control = reinterpret_cast<const char*>(pool);
  if (start < control + kControlSize && control < end) return true;
  for (AreaRecord* r = pool->areaHead; r; r = r->next) {
    const char* first = Bytes(InitialOf(r));
    const char* last = Bytes(r->end) + kHeaderSize;
    if (start < last && first < end) return true;
  }
  return false;
}

}  // namespace

cvnTlsfPool* Init(void* area, std::size_t size) noexcept {
  if (!area || size < kMinPoolSize || size >= kMaxAreaSize ||
      reinterpret_cast<std::uintptr_t>(area) % kAlign != 0) {
    return nullptr;
  }
  auto* pool = static_cast<cvnTlsfPool*>(area);
  if (pool->signature == kSignature) return pool;

  std::memset(pool, 0, sizeof(*pool));
  pool->signature = kSignature;
  char* start = static_cast<char*>(area) + kControlSize;
  Block* main = BuildArea(start, RoundDown(size - kControlSize, kAlign));
  pool->areaHead = RecordOf(BlockAt(start));
  Release(pool, main);
  return pool;
}

std::size_t AddArea(cvnTlsfPool* pool, void* area, std::size_t size) noexcept {
  size = RoundDown(size, kAlign);
  if (!pool || !area || reinterpret_cast<std::uintptr_t>(area) % kAlign != 0 ||
      size < kMinAreaSize || size >= kMaxAreaSize) {
    return 0;
  }
  char* start = static_cast<char*>(area);
  if (OverlapsPool(pool, start, size)) return 0;
  std::memset(area, 0, size);
  Block* initial = BlockAt(start);
  Block* main = BuildArea(start, size);
  Block* sentinel = RecordOf(initial)->end;

  // Join areas that touch this one. After a merge the walk goes on with the area that followed,
  // so an area that fills a gap joins both neighbours. A join that would let a block reach
  // kMaxAreaSize is not made: the areas then stay apart.
  AreaRecord** link = &pool->areaHead;
  while (AreaRecord* e = *link) {
    Block* eInitial = InitialOf(e);
    Block* eSentinel = e->end;
    if (Bytes(eInitial) == Bytes(sentinel) + kHeaderSize && Span(initial, eSentinel) < kMaxAreaSize) {
      // e lies right behind: the main block grows over our sentinel and e's initial block.
      *link = e->next;
      main->sizeWord += SizeOf(eInitial) + 2 * kHeaderSize;
      NextPhys(main)->prevPhys = main;
      sentinel = eSentinel;
      continue;
    }
    if (Bytes(eSentinel) + kHeaderSize == Bytes(initial) && Span(eInitial, sentinel) < kMaxAreaSize) {
      // e lies right in front: its sentinel becomes the main block, over our initial block.
      *link = e->next;
      eSentinel->sizeWord += SizeOf(initial) + SizeOf(main) + 2 * kHeaderSize;
      main = eSentinel;
      NextPhys(main)->prevPhys = main;
      initial = eInitial;
      continue;
    }
    link = &e->next;
  }

  AreaRecord* record = RecordOf(initial);
  record->end = sentinel;
  record->next = pool->areaHead;
  pool->areaHead = record;
  return SizeOf(Release(pool, main));
}

void* Malloc(cvnTlsfPool* pool, std::size_t request) noexcept {
  if (request >= kMaxAreaSize) return nullptr;
  std::size_t size = Adjust(request);
  int f, s;
  MapSearch(size, f, s);
  if (f >= kFirstLevelCount) return nullptr;
  Block* b = FindSuitable(pool, f, s);
  if (!b) return nullptr;

  // Take the head of list (f, s).
  Block* next = b->nextFree;
  pool->heads[f][s] = next;
  if (next) {
    next->prevFree = nullptr;
  } else {
    pool->secondLevelBitmap[f] &= ~(1u << s);
    if (!pool->secondLevelBitmap[f]) pool->firstLevelBitmap &= ~(1u << f);
  }
  b->prevFree = nullptr;
  b->nextFree = nullptr;

  const std::size_t remainder = SizeOf(b) - size;
  Block* behind = NextPhys(b);
  if (remainder >= kMinSplit) {
    SplitTail(pool, b, size, remainder, behind);
  } else {
    b->sizeWord &= ~kFreeBit;
    ClearPrevFree(behind);
  }
  return Payload(b);
}

std::size_t MallocRun(cvnTlsfPool* pool, std::size_t size, std::size_t count, void** out) noexcept {
  if (count == 0 || size < kMinPayload || size % kAlign != 0) return 0;
  const std::size_t stride = kHeaderSize + size;
  if (count > kMaxAreaSize / stride) return 0;
  const std::size_t total = count * stride - kHeaderSize;
  std::size_t rounded = total;
  int f, s;
  MapSearch(rounded, f, s);
  if (f >= kFirstLevelCount) return 0;
  Block* b = FindSuitable(pool, f, s);
  if (!b) return 0;
  Remove(pool, b);

  // Split at the run's own size, not at its class rounding: the run needs no more.
  const std::size_t remainder = SizeOf(b) - total;
  Block* behind = NextPhys(b);
  if (remainder >= kMinSplit) {
    SplitTail(pool, b, total, remainder, behind);
  } else {
    b->sizeWord &= ~kFreeBit;
    ClearPrevFree(behind);
  }
  const std::size_t last = SizeOf(b) - (count - 1) * stride;
  b->sizeWord = (count == 1 ? last : size) | (b->sizeWord & kPrevFreeBit);
  out[0] = Payload(b);
  for (std::size_t i = 1; i < count; ++i) {
    Block* next = BlockAt(Bytes(b) + stride);
    next->prevPhys = b;
    next->sizeWord = i + 1 == count ? last : size;
    out[i] = Payload(next);
    b = next;
  }
  return count;
}

// A block that comes back to the pool loses its tag: a free block has none, and neither has a
// block the pool hands out.
inline void ClearTag(Block* b) {
  std::atomic_ref<std::size_t>(b->sizeWord).store(LoadSizeWord(b) & ~kTagBits, std::memory_order_relaxed);
}

void Free(cvnTlsfPool* pool, void* payload) noexcept {
  if (!payload) return;
  Block* b = FromPayload(payload);
  ClearTag(b);
  Release(pool, b);
}

void* Realloc(cvnTlsfPool* pool, void* payload, std::size_t request) noexcept {
  if (!payload) return request ? Malloc(pool, request) : nullptr;
  if (request == 0) {
    Free(pool, payload);
    return nullptr;
  }
  if (request >= kMaxAreaSize) return nullptr;

  const std::size_t size = Adjust(request);
  Block* b = FromPayload(payload);
  ClearTag(b);
  std::size_t current = SizeOf(b);
  Block* next = NextPhys(b);

  if (size <= current) {
    if (IsFree(next)) {
      // The free neighbour joins the slack; a free block holds at least kMinPayload, so the
      // slack then always reaches kMinSplit and is split off below.
      Remove(pool, next);
      current += SizeOf(next) + kHeaderSize;
      next = NextPhys(next);
    }
    const std::size_t remainder = current - size;
    if (remainder >= kMinSplit) SplitTail(pool, b, size, remainder, next);
    return payload;
  }

  if (IsFree(next) && size <= current + SizeOf(next)) {
    Remove(pool, next);
    b->sizeWord += SizeOf(next) + kHeaderSize;
    next = NextPhys(b);
    next->prevPhys = b;
    ClearPrevFree(next);
    const std::size_t remainder = SizeOf(b) - size;
    if (remainder >= kMinSplit) SplitTail(pool, b, size, remainder, next);
    return payload;
  }

  void* moved = Malloc(pool, request);
  if (!moved) return nullptr;
  std::memcpy(moved, payload, current < request ? current : request);
  Free(pool, payload);
  return moved;
}

void* Calloc(cvnTlsfPool* pool, std::size_t count, std::size_t size) noexcept {
  std::size_t total;
  if (count == 0 || size == 0 || __builtin_mul_overflow(count, size, &total)) return nullptr;
  void* p = Malloc(pool, total);
  if (p) std::memset(p, 0, total);
  return p;
}

void SetBlockTag(void* payload, std::uint32_t tag) noexcept {
  Block* b = FromPayload(payload);
  const std::size_t word = (LoadSizeWord(b) & ~kTagBits) | std::size_t(tag & kTagMask) << kTagShift;
  std::atomic_ref<std::size_t>(b->sizeWord).store(word, std::memory_order_relaxed);
}

bool BlockIsFree(const void* payload) noexcept {
  return IsFree(FromPayload(const_cast<void*>(payload)));
}

std::size_t RoundedSize(std::size_t request) noexcept {
  if (request >= kMaxAreaSize) return 0;
  std::size_t size = Adjust(request);
  int f, s;
  MapSearch(size, f, s);
  return f < kFirstLevelCount ? size : 0;
}

std::size_t FreeSize(const cvnTlsfPool* pool) noexcept {
  std::size_t bytes = 0;
  for (int f = 0; f < kFirstLevelCount; ++f) {
    for (int s = 0; s < kSecondLevelCount; ++s) {
      for (const Block* b = pool->heads[f][s]; b; b = b->nextFree) bytes += SizeOf(b);
    }
  }
  return bytes;
}

const char* Check(const cvnTlsfPool* constPool) noexcept {
  auto* pool = const_cast<cvnTlsfPool*>(constPool);
  if (!pool || pool->signature != kSignature) return "no pool signature";

  std::size_t freeBlocks = 0;
  for (AreaRecord* r = pool->areaHead; r; r = r->next) {
    Block* b = InitialOf(r);
    if (b->sizeWord != kMinPayload) return "initial block of an area damaged";
    Block* sentinel = r->end;
    Block* prev = nullptr;
    bool prevFree = false;
    for (;;) {
      if (reinterpret_cast<std::uintptr_t>(b) % kAlign != 0) return "misaligned block";
      if (b > sentinel) return "block runs past its area's sentinel";
      if (IsPrevFree(b) != prevFree) return "previous-free bit disagrees with the previous block";
      if (prevFree && b->prevPhys != prev) return "previous-physical pointer wrong";
      if (b == sentinel) {
        if (SizeOf(b) != 0 || IsFree(b)) return "sentinel damaged";
        break;
      }
      if (IsFree(b)) {
        if (prevFree) return "two free blocks side by side";
        if (b->sizeWord & kTagBits) return "free block with a tag";
        if (SizeOf(b) < kMinPayload) return "free block below the least payload";
        ++freeBlocks;
      }
      prevFree = IsFree(b);
      prev = b;
      b = NextPhys(b);
    }
  }

  std::size_t listed = 0;
  for (int f = 0; f < kFirstLevelCount; ++f) {
    for (int s = 0; s < kSecondLevelCount; ++s) {
      Block* head = pool->heads[f][s];
      const bool listBit = ((pool->secondLevelBitmap[f] >> s) & 1u) != 0;
      if ((head != nullptr) != listBit) {
        return "second-level bit disagrees with its list";
      }
      Block* prev = nullptr;
      for (Block* b = head; b; prev = b, b = b->nextFree) {
        if (++listed > freeBlocks) return "free lists hold more blocks than the areas";
        if (b->prevFree != prev) return "free-list back link wrong";
        if (!IsFree(b)) return "used block in a free list";
        int bf, bs;
        MapInsert(SizeOf(b), bf, bs);
        if (bf != f || bs != s) return "free block in the wrong list";
        Block* next = NextPhys(b);
        if (!IsPrevFree(next) || next->prevPhys != b) return "listed block is not a block of an area";
      }
    }
    const bool classBit = ((pool->firstLevelBitmap >> f) & 1u) != 0;
    if ((pool->secondLevelBitmap[f] != 0) != classBit) {
      return "first-level bit disagrees with its second-level word";
    }
  }
  if (pool->firstLevelBitmap >> kFirstLevelCount) return "first-level bit beyond the last class";
  if (listed != freeBlocks) return "free block missing from the lists";
  return nullptr;
}

}  // namespace cvnTlsf
