#include "CSmallBlockPool.h"

#include "EngLocks.h"

#include <algorithm>
#include <cstring>

// Word 0: offset of the next block in address order, bit 0 set while the block is in use (the
// last sentinel links back to offset 0). Word 1: the block's size while in use, 0 when free.
// Offsets are from the first header and multiples of 16.
struct CSmallBlockPool::Header {
    uint32_t link;
    uint32_t size;
};

namespace {

constexpr uint32_t kInUse = 1;
constexpr uint32_t kSentinelSize = 16;   // a header padded to keep every block aligned
constexpr uint32_t kMinBlock = 16;

uint32_t Next(uint32_t link) { return link & ~kInUse; }
bool InUse(uint32_t link) { return (link & kInUse) != 0; }

}  // namespace

inline CSmallBlockPool::Header* CSmallBlockPool::At(uint32_t offset) const
{
    return reinterpret_cast<Header*>(m_first + offset);
}

uint32_t CSmallBlockPool::OffsetOf(const void* payload) const
{
    return static_cast<uint32_t>(static_cast<const unsigned char*>(payload) - m_first) - kHeaderSize;
}

bool CSmallBlockPool::IsPayload(const void* pointer) const
{
    auto p = static_cast<const unsigned char*>(pointer);
    return m_end != 0 && p >= m_first + kHeaderSize && p < m_first + m_end &&
           (reinterpret_cast<uintptr_t>(p) & (kAlignment - 1)) == 0;
}

uint32_t CSmallBlockPool::AreaSize() const
{
    return static_cast<uint32_t>(m_areaLimit.load(std::memory_order_acquire) - m_areaBegin.load(std::memory_order_acquire));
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
    m_rover = 0;
    m_bytesInUse.store(0, std::memory_order_relaxed);
    if (steps >= kAreaStep && handedOut >= kMinBlock + kSentinelSize) {
        // One free block over the whole handed-out part, closed by the sentinel.
        m_end = handedOut;
        uint32_t sentinel = handedOut - kSentinelSize;
        *At(0) = Header{sentinel, 0};
        *At(sentinel) = Header{0 | kInUse, kSentinelSize};
    } else {
        m_end = 0;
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
    m_rover = 0;
    m_bytesInUse.store(0, std::memory_order_relaxed);
}

void* CSmallBlockPool::Alloc(size_t n)
{
    if (n == 0 || !IsEnabled() || n >= AreaSize()) {
        return nullptr;
    }
    CEngLockGuard lock(m_lockNumber);
    if (m_end == 0) {
        return nullptr;
    }
    return AllocLocked(static_cast<uint32_t>(BlockSizeFor(n)));
}

void* CSmallBlockPool::AllocLocked(uint32_t size)
{
    uint32_t start = m_rover;
    uint32_t cur = start;
    for (;;) {
        Header* h = At(cur);
        if (InUse(h->link)) {
            cur = Next(h->link);
            if (cur == start) {
                return nullptr;
            }
            continue;
        }
        // A free block: absorb the free blocks directly behind it.
        bool swallowedStart = false;
        uint32_t next = Next(h->link);
        while (next > cur && !InUse(At(next)->link)) {
            uint32_t after = Next(At(next)->link);
            if (after <= next) {
                break;   // only the sentinel links backwards, and it is in use
            }
            if (next == m_rover) {
                m_rover = cur;
            }
            if (next == start) {
                swallowedStart = true;
            }
            if (next == m_resize) {
                m_swallower = cur;
            }
            next = after;
        }
        h->link = next;
        uint32_t have = next - cur;
        if (have >= size) {
            uint32_t taken = cur;
            uint32_t rest = have - size;
            if (rest < kMinBlock) {
                size = have;
            } else if (cur == m_resize || (next == m_end - kSentinelSize && m_swallower != cur)) {
                // The block being resized keeps its place; the topmost block gives its front, the
                // rest staying free above it. A run that swallowed the resized block gives its
                // tail instead: the rest's header would land on contents not moved yet.
                *At(cur + size) = Header{next, 0};
                m_rover = cur + size;
                next = cur + size;
            } else {
                // Inside the chain: take the tail, the front stays free where it is.
                taken = next - size;
                h->link = taken;
                m_rover = cur;
            }
            *At(taken) = Header{next | kInUse, size};
            AddInUse(size);
            return m_first + taken + kHeaderSize;
        }
        if (swallowedStart) {
            return nullptr;   // this block now covers where the walk began: all was seen
        }
        cur = next;
        if (cur == start) {
            return nullptr;
        }
    }
}

void CSmallBlockPool::Free(void* block)
{
    if (block == nullptr || !IsEnabled()) {
        return;
    }
    CEngLockGuard lock(m_lockNumber);
    if (!IsPayload(block)) {
        return;
    }
    FreeLocked(OffsetOf(block));
}

void CSmallBlockPool::FreeLocked(uint32_t offset)
{
    Header* h = At(offset);
    if (!InUse(h->link) || h->size == 0) {
        return;
    }
    AddInUse(0u - h->size);
    h->link = Next(h->link);
    h->size = 0;
    if (h->link == m_rover) {
        m_rover = offset;
    }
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
    CEngLockGuard lock(m_lockNumber);
    if (!IsPayload(block)) {
        return nullptr;
    }
    uint32_t cur = OffsetOf(block);
    Header* h = At(cur);
    if (!InUse(h->link) || h->size == 0) {
        return nullptr;
    }
    const Header saved = *h;

    // The block is offered to a search that starts at it: it grows into the free blocks behind
    // it in place, or the walk goes on round the chain, where a free block in front of it may
    // swallow it and the contents move down.
    h->link = Next(saved.link);
    h->size = 0;
    m_rover = cur;
    m_resize = cur;
    m_swallower = kNoBlock;
    auto* moved = static_cast<unsigned char*>(AllocLocked(static_cast<uint32_t>(BlockSizeFor(n))));
    const uint32_t swallower = m_swallower;
    m_resize = kNoBlock;
    m_swallower = kNoBlock;
    if (moved == nullptr) {
        // Searches write no header when they fail, so relinking undoes the merges over the block.
        if (swallower != kNoBlock) {
            At(swallower)->link = cur;
        }
        *h = saved;
        m_rover = cur;
        return nullptr;
    }
    if (moved != block) {
        std::memmove(moved, block, std::min(saved.size, GetBlockSize(moved)) - kHeaderSize);
    }
    AddInUse(0u - saved.size);
    return moved;
}

uint32_t CSmallBlockPool::GetBlockSize(const void* block) const
{
    if (block == nullptr) {
        return 0;
    }
    return reinterpret_cast<const Header*>(static_cast<const unsigned char*>(block) - kHeaderSize)->size;
}
