// Allocator over one fixed area that it does not own: an 8-byte header per block, blocks in
// address order closed by an in-use sentinel at the top. The area is handed out in 1024-byte
// steps, all at set-up. Payloads are 16-byte aligned, so a request of n bytes takes
// 16 * ceil((n + 8) / 16) bytes. A pool set up with a numbered engine lock is guarded, for the
// whole of each operation, by a lock of its own in that lock's place: the pools' numbers guard
// nothing else that a pool operation meets. While the process has one thread no lock is taken.
//
// A freed block of up to 1 KiB first goes, unmerged, onto a short last-in-first-out list of its
// size, from which the next request of that size takes it back at once. Other free blocks are
// merged with their free neighbours as soon as they are freed (a flag in the next block's header
// says its neighbour in front is free; free blocks of 32 bytes or more end with their own offset)
// and kept on lists by size class: exact 16-byte classes below 1 KiB, 32 classes per power of two
// above, with bitmaps of the lists that hold blocks. A request takes a block of the smallest
// class that surely fits, else one of its own class that fits; when none does, the held-back
// blocks are merged in and the search runs again, so a request fails only when no run of free
// bytes anywhere is long enough. The topmost free block gives its front, others their tail.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// The lock of one small-block pool: not re-entrant (no pool operation calls out while it holds
// the lock), one atomic exchange to enter and a plain store to leave. A thread that finds it held
// spins for a while, then sleeps until a leaving holder wakes it. A sleeper is counted before it
// sleeps and then forces a memory barrier on every running thread of the process, so that a
// holder leaving at that moment either sees the count or has freed the lock before the sleeper
// looks; where the kernel offers no such barrier a waiter yields instead of sleeping.
class CSmallBlockPoolLock {
public:
    void Enter()
    {
        if (m_word.exchange(kHeld, std::memory_order_acquire) != kFree) {
            EnterContended();
        }
    }
    void Leave()
    {
        m_word.store(kFree, std::memory_order_release);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        if (m_sleepers.load(std::memory_order_relaxed) != 0) {
            WakeOne();
        }
    }

private:
    static constexpr uint32_t kFree = 0;
    static constexpr uint32_t kHeld = 1;
    void EnterContended();
    void WakeOne();

    std::atomic<uint32_t> m_word{kFree};
    std::atomic<uint32_t> m_sleepers{0};
};

class CSmallBlockPool {
public:
    static constexpr uint32_t kHeaderSize = 8;
    static constexpr uint32_t kAlignment = 16;
    static constexpr uint32_t kAreaStep = 1024;
    // Block size of an n-byte request.
    static constexpr uint64_t BlockSizeFor(uint64_t n) { return (n + kHeaderSize + kAlignment - 1) & ~uint64_t(kAlignment - 1); }

    CSmallBlockPool() = default;
    CSmallBlockPool(const CSmallBlockPool&) = delete;
    CSmallBlockPool& operator=(const CSmallBlockPool&) = delete;

    // Sets the pool up over [area, area + size), guarded in the place of engine lock lockNumber
    // (a negative number: never locked, for a pool of one thread), and enables it. An area of
    // 4 GiB or more is refused (0); an area too small for one block gives an enabled pool that
    // serves nothing.
    int Init(void* area, size_t size, int lockNumber);
    // Forgets the area: the pool refuses everything until the next Init.
    void Clear();

    // Null for n = 0, n of the area's size or more, a pool not enabled, or no room.
    void* Alloc(size_t n);
    // Null, pointers that are not blocks in use and the sentinel are ignored, as is everything
    // while the pool is not enabled.
    void Free(void* block);
    // Null block: an allocation. The block stays in place when it and the free block behind it
    // have room (a shrink always does); else it moves to a free block elsewhere; else to the tail
    // of the run it makes with the free blocks on both sides (the contents move down). Null on
    // failure, the block and its contents left as they were.
    void* Realloc(void* block, size_t n);
    // Size word of a block in use (header included), 0 for null.
    uint32_t GetBlockSize(const void* block) const;

    bool Contains(const void* pointer) const
    {
        auto p = reinterpret_cast<uintptr_t>(pointer);
        return p >= m_areaBegin.load(std::memory_order_acquire) && p < m_areaLimit.load(std::memory_order_acquire);
    }
    bool IsEnabled() const { return m_enabled.load(std::memory_order_acquire); }
    uint32_t BytesInUse() const { return m_bytesInUse.load(std::memory_order_relaxed); }
    // The caller's area size (limit - begin).
    uint32_t AreaSize() const
    {
        return static_cast<uint32_t>(m_areaLimit.load(std::memory_order_acquire) - m_areaBegin.load(std::memory_order_acquire));
    }

private:
    struct Header;
    class Guard;
    // Size classes: 32 lists of exact sizes below 512 bytes (16-byte steps), then 32 lists for
    // each power of two from 512 up to 2^31.
    static constexpr unsigned kSubLists = 32;
    static constexpr unsigned kClassRows = 24;
    static constexpr unsigned kLists = kSubLists * kClassRows;
    static constexpr uint32_t kNoBlock = 0xFFFFFFFFu;
    // Held-back freed blocks: one list per block size up to 1 KiB, each of at most kHeldPerSize
    // blocks, and at most a quarter of the area in all.
    static constexpr unsigned kHeldSizes = 64;
    static constexpr uint32_t kHeldPerSize = 32;

    Header* At(uint32_t offset) const;
    uint32_t OffsetOf(const void* payload) const;
    bool IsBlockInUse(const void* pointer) const;   // call under the lock
    uint32_t SizeOf(uint32_t offset) const;
    uint32_t& FreeNext(uint32_t offset) const;
    uint32_t& FreePrev(uint32_t offset) const;
    void Link(uint32_t offset, uint32_t size);     // onto its class list, footer written
    void Unlink(uint32_t offset, uint32_t size);
    void MarkFree(uint32_t offset, uint32_t size);  // a free block of that size: header, list, next's flags
    // Size of the free block at offset, 0 when the block there is in use.
    uint32_t FreeSizeAt(uint32_t offset) const;
    // The free block in front of a block with these link flags, kNoBlock when there is none.
    uint32_t FreeBlockBefore(uint32_t offset, uint32_t flags) const;
    uint32_t FindFree(uint32_t size) const;         // kNoBlock when no free block fits
    void* TakeFrom(uint32_t offset, uint32_t size); // a listed free block of at least size bytes
    void* TakeHeld(uint32_t size);                  // null when none of that size is held back
    void* Take(uint32_t size);                      // null when no free block fits
    void* AllocLocked(uint32_t size);
    void FreeLocked(uint32_t offset);
    void Release(uint32_t offset);                  // merges a block that is not counted in use
    void ReleaseHeld(unsigned list);
    bool ReleaseAllHeld();                          // whether any block was held back
    void* ReallocLocked(uint32_t offset, uint32_t size);
    void* ResizeLocked(uint32_t offset, uint32_t size);
    // Changed only under the pool's lock, so no read-modify-write is needed.
    void AddInUse(uint32_t delta) { m_bytesInUse.store(m_bytesInUse.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed); }

    // The caller's bounds, for ownership tests.
    std::atomic<uintptr_t> m_areaBegin{0};
    std::atomic<uintptr_t> m_areaLimit{0};
    // First header (the caller's begin rounded so that payloads are aligned) and the top of the
    // handed-out part, as an offset from it; the sentinel lies just below the top.
    unsigned char* m_first = nullptr;
    uint32_t m_end = 0;
    uint32_t m_sentinel = 0;
    std::atomic<bool> m_enabled{false};
    int m_lockNumber = -1;
    CSmallBlockPoolLock m_lock;
    std::atomic<uint32_t> m_bytesInUse{0};
    // Which rows have a list with blocks, which lists of each row, and each list's first block.
    uint32_t m_rowMap = 0;
    uint32_t m_listMap[kClassRows] = {};
    uint32_t m_heads[kLists] = {};
    uint32_t m_heldHeads[kHeldSizes] = {};
    uint32_t m_heldCounts[kHeldSizes] = {};
    uint32_t m_heldBytes = 0;
    uint32_t m_heldBudget = 0;
    uint64_t m_heldMap = 0;
};
