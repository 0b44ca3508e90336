#include "CSmallBlockPool.h"

#include "EngLocks.h"
#include "cvnHostAddressWait.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <thread>

// Word 0: offset of the next block in address order and flags in the low bits (bit 0 the block
// is in use, bit 1 the block in front is free, bit 2 that free block is of the minimum size and
// so has no room for its footer); the sentinel links back to offset 0. Word 1: the block's size
// while in use, 0 when free. A free block keeps its list links in its first two payload words
// and, from 32 bytes up, its own offset in its last word. Offsets are from the first header and
// multiples of 16. A held-back block keeps its header as in use, with size word 0, and links to
// the next held-back block of its size in its first payload word.
struct CSmallBlockPool::Header {
    uint32_t link;
    uint32_t size;
};

namespace {

constexpr uint32_t kInUse = 1;
constexpr uint32_t kPrevFree = 2;
constexpr uint32_t kPrevSmall = 4;
constexpr uint32_t kFlags = 15;
constexpr uint32_t kSentinelSize = 16;   // a header padded to keep every block aligned
constexpr uint32_t kMinBlock = 16;
// Below this size every class holds one size only; above it a class spans 1/32 of a power of two.
constexpr uint32_t kExactBelow = 1024;
constexpr uint32_t kRowsFrom = 512;

uint32_t Next(uint32_t link) { return link & ~kFlags; }
bool InUse(uint32_t link) { return (link & kInUse) != 0; }
// The flags a block gets when the block in front of it is a free block of that size.
uint32_t PrevFreeFlags(uint32_t size) { return kPrevFree | (size == kMinBlock ? kPrevSmall : 0); }

// Class list of a block size: row 0 holds the exact sizes below 512 bytes, row r >= 1 the sizes
// from 2^(r + 8) in 32 equal steps.
unsigned ClassOf(uint32_t size)
{
    if (size < kRowsFrom) {
        return size >> 4;
    }
    const unsigned top = 31u - static_cast<unsigned>(std::countl_zero(size));
    return (top - 8u) * 32u + ((size >> (top - 5u)) - 32u);
}

// About 25 us of pauses on a current x86: long enough that a waiter rarely has to sleep (and
// send its barrier) behind a holder that is running.
constexpr unsigned kSpins = 1000;

void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

}  // namespace

class CSmallBlockPool::Guard {
public:
    explicit Guard(CSmallBlockPool& pool) : m_pool(pool.m_lockNumber >= 0 && !EngSoleThread() ? &pool : nullptr)
    {
        if (m_pool != nullptr) {
            m_pool->m_lock.Enter();
        }
    }
    ~Guard()
    {
        if (m_pool != nullptr) {
            m_pool->m_lock.Leave();
        }
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    CSmallBlockPool* m_pool;
};

void CSmallBlockPoolLock::EnterContended()
{
    for (;;) {
        for (unsigned spins = 0; spins < kSpins; ++spins) {
            Pause();
            if (m_word.load(std::memory_order_relaxed) == kFree &&
                m_word.exchange(kHeld, std::memory_order_acquire) == kFree) {
                return;
            }
        }
        // Counted only while about to sleep or asleep, so that a leave wakes nobody needlessly.
        m_sleepers.fetch_add(1, std::memory_order_seq_cst);
        if (m_word.exchange(kHeld, std::memory_order_acquire) == kFree) {
            m_sleepers.fetch_sub(1, std::memory_order_relaxed);
            return;
        }
        // Without the barrier a holder's leave could miss the count while this thread still
        // sees the lock held, so the thread only yields then.
        if (cvnHost::ProcessMemoryBarrier()) {
            cvnHost::WaitOnAddress(m_word, kHeld);
        } else {
            std::this_thread::yield();
        }
        m_sleepers.fetch_sub(1, std::memory_order_relaxed);
    }
}

void CSmallBlockPoolLock::WakeOne()
{
    cvnHost::WakeAddress(m_word);
}

inline CSmallBlockPool::Header* CSmallBlockPool::At(uint32_t offset) const
{
    return reinterpret_cast<Header*>(m_first + offset);
}

inline uint32_t CSmallBlockPool::SizeOf(uint32_t offset) const
{
    return Next(At(offset)->link) - offset;
}

inline uint32_t& CSmallBlockPool::FreeNext(uint32_t offset) const
{
    return *reinterpret_cast<uint32_t*>(m_first + offset + kHeaderSize);
}

inline uint32_t& CSmallBlockPool::FreePrev(uint32_t offset) const
{
    return *reinterpret_cast<uint32_t*>(m_first + offset + kHeaderSize + 4);
}

inline uint32_t CSmallBlockPool::OffsetOf(const void* payload) const
{
    return static_cast<uint32_t>(static_cast<const unsigned char*>(payload) - m_first) - kHeaderSize;
}

inline bool CSmallBlockPool::IsBlockInUse(const void* pointer) const
{
    auto p = static_cast<const unsigned char*>(pointer);
    if (m_end == 0 || p < m_first + kHeaderSize || p >= m_first + m_sentinel ||
        (reinterpret_cast<uintptr_t>(p) & (kAlignment - 1)) != 0) {
        return false;
    }
    // A stale or foreign pointer rarely looks like a header whose size matches its link.
    const uint32_t offset = OffsetOf(p);
    const Header* h = At(offset);
    return InUse(h->link) && h->size != 0 && Next(h->link) > offset && Next(h->link) <= m_sentinel &&
           Next(h->link) - offset == h->size;
}


uint32_t CSmallBlockPool::FreeSizeAt(uint32_t offset) const
{
    const uint32_t link = At(offset)->link;
    // A free block always ends at a block in use at or below the sentinel; a header overwritten
    // by a caller's stray write is not followed past it.
    if (InUse(link) || Next(link) <= offset || Next(link) > m_sentinel) {
        return 0;
    }
    return Next(link) - offset;
}

uint32_t CSmallBlockPool::FreeBlockBefore(uint32_t offset, uint32_t flags) const
{
    if ((flags & kPrevFree) == 0) {
        return kNoBlock;
    }
    const uint32_t start = (flags & kPrevSmall) != 0 ? offset - kMinBlock : *reinterpret_cast<const uint32_t*>(m_first + offset - 4);
    // An end mark overwritten by a caller's stray write is not followed out of the chain.
    if (start >= offset || (start & kFlags) != 0 || At(start)->link != offset) {
        return kNoBlock;
    }
    return start;
}

void CSmallBlockPool::Link(uint32_t offset, uint32_t size)
{
    const unsigned list = ClassOf(size);
    const unsigned row = list / kSubLists;
    const uint32_t bit = uint32_t{1} << (list % kSubLists);
    const uint32_t head = (m_listMap[row] & bit) != 0 ? m_heads[list] : kNoBlock;
    FreeNext(offset) = head;
    FreePrev(offset) = kNoBlock;
    if (head != kNoBlock) {
        FreePrev(head) = offset;
    }
    m_heads[list] = offset;
    m_listMap[row] |= bit;
    m_rowMap |= uint32_t{1} << row;
    if (size > kMinBlock) {
        *reinterpret_cast<uint32_t*>(m_first + offset + size - 4) = offset;
    }
}

void CSmallBlockPool::Unlink(uint32_t offset, uint32_t size)
{
    const uint32_t next = FreeNext(offset);
    const uint32_t prev = FreePrev(offset);
    if (next != kNoBlock) {
        FreePrev(next) = prev;
    }
    if (prev != kNoBlock) {
        FreeNext(prev) = next;
        return;
    }
    const unsigned list = ClassOf(size);
    m_heads[list] = next;
    if (next == kNoBlock) {
        const unsigned row = list / kSubLists;
        m_listMap[row] &= ~(uint32_t{1} << (list % kSubLists));
        if (m_listMap[row] == 0) {
            m_rowMap &= ~(uint32_t{1} << row);
        }
    }
}

void CSmallBlockPool::MarkFree(uint32_t offset, uint32_t size)
{
    const uint32_t next = offset + size;
    *At(offset) = Header{next, 0};   // the block in front of a free block is always in use
    Link(offset, size);
    Header* after = At(next);
    after->link = (after->link & ~(kPrevFree | kPrevSmall)) | PrevFreeFlags(size);
}

uint32_t CSmallBlockPool::FindFree(uint32_t size) const
{
    // The smallest class whose every block fits: the request's own one below the exact limit,
    // else the one after it.
    uint64_t bound = size;
    if (size >= kExactBelow) {
        const unsigned top = 31u - static_cast<unsigned>(std::countl_zero(size));
        bound += (uint64_t{1} << (top - 5u)) - 1;
    }
    if (bound <= 0xFFFFFFFFu) {
        const unsigned list = ClassOf(static_cast<uint32_t>(bound));
        unsigned row = list / kSubLists;
        uint32_t lists = m_listMap[row] & (~uint32_t{0} << (list % kSubLists));
        if (lists == 0 && row + 1 < kClassRows) {
            const uint32_t rows = m_rowMap & (~uint32_t{0} << (row + 1));
            if (rows != 0) {
                row = static_cast<unsigned>(std::countr_zero(rows));
                lists = m_listMap[row];
            }
        }
        if (lists != 0) {
            return m_heads[row * kSubLists + static_cast<unsigned>(std::countr_zero(lists))];
        }
    }
    // Nothing surely fits: a block of the request's own class may still be long enough.
    const unsigned own = ClassOf(size);
    if ((m_listMap[own / kSubLists] & (uint32_t{1} << (own % kSubLists))) == 0) {
        return kNoBlock;
    }
    for (uint32_t block = m_heads[own]; block != kNoBlock; block = FreeNext(block)) {
        if (SizeOf(block) >= size) {
            return block;
        }
    }
    return kNoBlock;
}

void* CSmallBlockPool::TakeFrom(uint32_t offset, uint32_t size)
{
    Header* h = At(offset);
    const uint32_t next = Next(h->link);
    const uint32_t have = next - offset;
    const uint32_t rest = have - size;   // a multiple of 16, so 0 or a whole block
    uint32_t taken = offset;
    uint32_t takenLink = next | kInUse;
    if (rest == 0) {
        Unlink(offset, have);
        At(next)->link &= ~(kPrevFree | kPrevSmall);
        size = have;
    } else if (next == m_sentinel) {
        // The topmost block gives its front, so the area fills from the bottom.
        Unlink(offset, have);
        takenLink = (offset + size) | kInUse;
        MarkFree(offset + size, rest);
    } else {
        // Inside the area the tail is taken: the front keeps its header and, mostly, its list.
        taken = next - size;
        if (ClassOf(rest) != ClassOf(have)) {
            Unlink(offset, have);
            h->link = taken;
            Link(offset, rest);
        } else {
            h->link = taken;
            if (rest > kMinBlock) {
                *reinterpret_cast<uint32_t*>(m_first + taken - 4) = offset;
            }
        }
        At(next)->link &= ~(kPrevFree | kPrevSmall);
        takenLink |= PrevFreeFlags(rest);
    }
    *At(taken) = Header{takenLink, size};
    AddInUse(size);
    return m_first + taken + kHeaderSize;
}

int CSmallBlockPool::Init(void* area, size_t size, int lockNumber)
{
    Clear();
    if (area == nullptr || size >= (uint64_t{1} << 32)) {
        return 0;
    }
    auto begin = reinterpret_cast<uintptr_t>(area);
    uintptr_t limit = begin + size;
    // Headers sit 8 bytes below a 16-byte boundary so that every payload is aligned.
    uintptr_t first = ((begin + kHeaderSize + kAlignment - 1) & ~uintptr_t(kAlignment - 1)) - kHeaderSize;
    // The area is handed out in whole steps, less what aligning the first header cost.
    uint64_t steps = size / kAreaStep * kAreaStep;
    uint64_t usable = limit > first ? limit - first : 0;
    auto handedOut = static_cast<uint32_t>(std::min(steps, usable) & ~uint64_t(kAlignment - 1));

    m_lockNumber = lockNumber;
    m_first = reinterpret_cast<unsigned char*>(first);
    m_bytesInUse.store(0, std::memory_order_relaxed);
    if (steps >= kAreaStep && handedOut >= kMinBlock + kSentinelSize) {
        // One free block over the whole handed-out part, closed by the sentinel.
        m_end = handedOut;
        m_sentinel = handedOut - kSentinelSize;
        *At(m_sentinel) = Header{0 | kInUse, kSentinelSize};
        MarkFree(0, m_sentinel);
        m_heldBudget = m_end / 4;
    }
    m_areaBegin.store(begin, std::memory_order_release);
    m_areaLimit.store(limit, std::memory_order_release);
    m_enabled.store(true, std::memory_order_release);
    return 1;
}

void CSmallBlockPool::Clear()
{
    m_enabled.store(false, std::memory_order_release);
    m_areaBegin.store(0, std::memory_order_release);
    m_areaLimit.store(0, std::memory_order_release);
    m_first = nullptr;
    m_end = 0;
    m_sentinel = 0;
    m_bytesInUse.store(0, std::memory_order_relaxed);
    m_rowMap = 0;
    std::fill(std::begin(m_listMap), std::end(m_listMap), 0u);
    std::fill(std::begin(m_heads), std::end(m_heads), kNoBlock);
    std::fill(std::begin(m_heldHeads), std::end(m_heldHeads), kNoBlock);
    std::fill(std::begin(m_heldCounts), std::end(m_heldCounts), 0u);
    m_heldBytes = 0;
    m_heldBudget = 0;
    m_heldMap = 0;
}

void* CSmallBlockPool::Alloc(size_t n)
{
    if (n == 0 || !IsEnabled() || n >= AreaSize()) {
        return nullptr;
    }
    Guard lock(*this);
    if (m_end == 0) {
        return nullptr;
    }
    return AllocLocked(static_cast<uint32_t>(BlockSizeFor(n)));
}

void* CSmallBlockPool::TakeHeld(uint32_t size)
{
    const unsigned list = size / kMinBlock - 1;
    if (list >= kHeldSizes || m_heldCounts[list] == 0) {
        return nullptr;
    }
    const uint32_t block = m_heldHeads[list];
    m_heldHeads[list] = FreeNext(block);
    if (--m_heldCounts[list] == 0) {
        m_heldMap &= ~(uint64_t{1} << list);
    }
    m_heldBytes -= size;
    At(block)->size = size;
    AddInUse(size);
    return m_first + block + kHeaderSize;
}

void* CSmallBlockPool::Take(uint32_t size)
{
    if (void* held = TakeHeld(size)) {
        return held;
    }
    const uint32_t block = FindFree(size);
    return block != kNoBlock ? TakeFrom(block, size) : nullptr;
}

void* CSmallBlockPool::AllocLocked(uint32_t size)
{
    void* block = Take(size);
    if (block == nullptr && ReleaseAllHeld()) {
        block = Take(size);
    }
    return block;
}

void CSmallBlockPool::ReleaseHeld(unsigned list)
{
    // Oldest first, so that the merged lists hand the blocks out in the order they were freed.
    uint32_t reversed = kNoBlock;
    for (uint32_t block = m_heldHeads[list], count = m_heldCounts[list]; count != 0; --count) {
        const uint32_t next = FreeNext(block);
        FreeNext(block) = reversed;
        reversed = block;
        block = next;
    }
    m_heldBytes -= m_heldCounts[list] * ((list + 1) * kMinBlock);
    m_heldCounts[list] = 0;
    m_heldHeads[list] = kNoBlock;
    m_heldMap &= ~(uint64_t{1} << list);
    while (reversed != kNoBlock) {
        const uint32_t next = FreeNext(reversed);
        Release(reversed);
        reversed = next;
    }
}

bool CSmallBlockPool::ReleaseAllHeld()
{
    if (m_heldMap == 0) {
        return false;
    }
    while (m_heldMap != 0) {
        ReleaseHeld(static_cast<unsigned>(std::countr_zero(m_heldMap)));
    }
    return true;
}

void CSmallBlockPool::Free(void* block)
{
    if (block == nullptr || !IsEnabled()) {
        return;
    }
    // The header is fetched while the lock is being taken (for writing: the free changes it).
    __builtin_prefetch(static_cast<unsigned char*>(block) - kHeaderSize, 1);
    Guard lock(*this);
    if (!IsBlockInUse(block)) {
        return;
    }
    FreeLocked(OffsetOf(block));
}

void CSmallBlockPool::FreeLocked(uint32_t offset)
{
    Header* h = At(offset);
    const uint32_t size = h->size;
    AddInUse(0u - size);
    // Small blocks are held back unmerged, size word 0, so that a second free finds no block in
    // use and the neighbours still see one.
    const unsigned list = size / kMinBlock - 1;
    if (list < kHeldSizes && m_heldCounts[list] < kHeldPerSize && m_heldBytes + size <= m_heldBudget) {
        h->size = 0;
        FreeNext(offset) = m_heldHeads[list];
        m_heldHeads[list] = offset;
        ++m_heldCounts[list];
        m_heldBytes += size;
        m_heldMap |= uint64_t{1} << list;
        return;
    }
    Release(offset);
}

void CSmallBlockPool::Release(uint32_t offset)
{
    Header* h = At(offset);
    const uint32_t flags = h->link;
    uint32_t start = offset;
    uint32_t end = Next(flags);
    // Cleared first: a second free of this pointer finds a block not in use.
    *h = Header{end, 0};
    if (const uint32_t behind = FreeSizeAt(end)) {
        Unlink(end, behind);
        end += behind;
    }
    const uint32_t before = FreeBlockBefore(offset, flags);
    if (before != kNoBlock) {
        Unlink(before, offset - before);
        start = before;
    }
    MarkFree(start, end - start);
}

void* CSmallBlockPool::Realloc(void* block, size_t n)
{
    if (!IsEnabled() || n >= AreaSize()) {
        return nullptr;
    }
    if (block == nullptr) {
        return Alloc(n);
    }
    if (n == 0) {
        return nullptr;
    }
    Guard lock(*this);
    if (!IsBlockInUse(block)) {
        return nullptr;
    }
    return ReallocLocked(OffsetOf(block), static_cast<uint32_t>(BlockSizeFor(n)));
}

void* CSmallBlockPool::ReallocLocked(uint32_t offset, uint32_t size)
{
    // A block held back behind this one is merged in first, so that growing in place sees it.
    const uint32_t next = Next(At(offset)->link);
    const Header* behind = At(next);
    if (InUse(behind->link) && behind->size == 0) {
        ReleaseHeld(SizeOf(next) / kMinBlock - 1);
    }
    void* block = ResizeLocked(offset, size);
    if (block == nullptr && ReleaseAllHeld()) {
        block = ResizeLocked(offset, size);
    }
    return block;
}

void* CSmallBlockPool::ResizeLocked(uint32_t offset, uint32_t size)
{
    Header* h = At(offset);
    const uint32_t link = h->link;
    const uint32_t prevFlags = link & (kPrevFree | kPrevSmall);
    const uint32_t next = Next(link);
    const uint32_t old = next - offset;
    const uint32_t behind = FreeSizeAt(next);
    unsigned char* payload = m_first + offset + kHeaderSize;

    // In place: a shrink, or a growth into the free block behind.
    if (size <= old + behind) {
        if (behind != 0) {
            Unlink(next, behind);
        }
        const uint32_t end = next + behind;
        const uint32_t rest = old + behind - size;
        if (rest == 0) {
            h->link = end | kInUse | prevFlags;
            At(end)->link &= ~(kPrevFree | kPrevSmall);
        } else {
            h->link = (offset + size) | kInUse | prevFlags;
            MarkFree(offset + size, rest);
        }
        h->size = old + behind - rest;
        AddInUse(h->size - old);
        return payload;
    }

    // A free block elsewhere; the old place is then freed and merged with its neighbours.
    if (void* moved = Take(size)) {
        std::memcpy(moved, payload, old - kHeaderSize);
        FreeLocked(offset);
        return moved;
    }

    // The run with the free blocks on both sides; its tail is taken, so the new header lands
    // below the contents and they move down with an overlapping copy.
    const uint32_t start = FreeBlockBefore(offset, prevFlags);
    if (start == kNoBlock) {
        return nullptr;
    }
    const uint32_t total = (offset - start) + old + behind;
    if (total < size) {
        return nullptr;
    }
    Unlink(start, offset - start);
    if (behind != 0) {
        Unlink(next, behind);
    }
    const uint32_t end = start + total;
    const uint32_t rest = total - size;
    const uint32_t taken = end - (rest == 0 ? total : size);
    std::memmove(m_first + taken + kHeaderSize, payload, old - kHeaderSize);
    At(end)->link &= ~(kPrevFree | kPrevSmall);
    if (rest == 0) {
        *At(taken) = Header{end | kInUse, total};
    } else {
        *At(start) = Header{taken, 0};
        Link(start, rest);
        *At(taken) = Header{end | kInUse | PrevFreeFlags(rest), size};
    }
    AddInUse(At(taken)->size - old);
    return m_first + taken + kHeaderSize;
}

uint32_t CSmallBlockPool::GetBlockSize(const void* block) const
{
    if (block == nullptr) {
        return 0;
    }
    return reinterpret_cast<const Header*>(static_cast<const unsigned char*>(block) - kHeaderSize)->size;
}
