// Next-fit allocator over one fixed area that it does not own: an 8-byte header per block, a
// circular chain of blocks in address order closed by an in-use sentinel, a rover where the
// next search starts, and free neighbours merged lazily by the searches that walk over them.
// The area is handed out in 1024-byte steps, all at set-up. Payloads are 16-byte aligned, so a
// request of n bytes takes 16 * ceil((n + 8) / 16) bytes. Each pool is guarded by one numbered
// engine lock, taken for the whole of each operation.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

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

    // Sets the pool up over [area, area + size), guarded by engine lock lockNumber, and enables
    // it. An area of 4 GiB or more is refused (0); an area too small for one block gives an
    // enabled pool that serves nothing.
    int Init(void* area, size_t size, int lockNumber);
    // Forgets the area: the pool refuses everything until the next Init.
    void Clear();

    // Null for n = 0, n of the area's size or more, a pool not enabled, or no room.
    void* Alloc(size_t n);
    // Null and blocks not in use are ignored, as is everything while the pool is not enabled.
    void Free(void* block);
    // Null block: an allocation. A next-fit search from the block itself: it stays in place when
    // it and the free blocks behind it have room; else the first room met going on round the
    // chain, which may be a free block in front joined with it (the contents move down). Null on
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
    uint32_t AreaSize() const;

private:
    struct Header;
    Header* At(uint32_t offset) const;
    uint32_t OffsetOf(const void* payload) const;
    bool IsPayload(const void* pointer) const;   // call under the lock
    void* AllocLocked(uint32_t size);
    void FreeLocked(uint32_t offset);
    // Changed only under the pool's lock, so no read-modify-write is needed.
    void AddInUse(uint32_t delta) { m_bytesInUse.store(m_bytesInUse.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed); }

    // The caller's bounds, for ownership tests.
    std::atomic<uintptr_t> m_areaBegin{0};
    std::atomic<uintptr_t> m_areaLimit{0};
    // First header (the caller's begin rounded so that payloads are aligned) and the top of the
    // handed-out part, as an offset from it; the last sentinel lies just below the top.
    unsigned char* m_first = nullptr;
    uint32_t m_end = 0;
    uint32_t m_rover = 0;
    static constexpr uint32_t kNoBlock = 0xFFFFFFFFu;
    // During a resize: the block being resized, and the free block whose search swallowed it.
    uint32_t m_resize = kNoBlock;
    uint32_t m_swallower = kNoBlock;
    std::atomic<bool> m_enabled{false};
    int m_lockNumber = -1;
    std::atomic<uint32_t> m_bytesInUse{0};
};
