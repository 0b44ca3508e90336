// Growable array of fixed-size items over an engine allocator.
//
// A buffer opened with the arena flag starts in the engine's block arena and moves to
// allocator memory on its first growth. A buffer belongs to one user; it has no lock.
#pragma once

#include <cstdint>

class IEngAllocator;

class CItemBuffer {
public:
    // allocatorIndex 0-3 picks an entry of EngAllocatorSet; above 3 gives no allocator.
    CItemBuffer(bool growable, unsigned allocatorIndex);
    CItemBuffer(bool growable, IEngAllocator& allocator);
    ~CItemBuffer();
    CItemBuffer(const CItemBuffer&) = delete;
    CItemBuffer& operator=(const CItemBuffer&) = delete;

    // 1 when the buffer was obtained, 0 otherwise (also for item size 0). Capacity is
    // initialBytes / itemSize and the growth step stepBytes / itemSize, each at least 1.
    // With useArena the arena is tried first, then the allocator.
    int Open(uint32_t itemSize, uint32_t initialBytes, uint32_t stepBytes, bool useArena);

    // Makes room for n more items and counts them in. Returns the first new item, or null
    // (not growable and not forced, no allocator, no memory); on failure nothing changes.
    // When allocations fail, smaller growths are tried: halving while above twice n, then n.
    void* Grow(uint32_t n, bool force, uint32_t* newCount = nullptr);

    // Counts n more items in; grows only when the capacity is exhausted.
    void* Append(uint32_t n = 1, uint32_t* newCount = nullptr)
    {
        if (n <= m_capacity - m_count) {
            void* first = m_buffer + static_cast<uint64_t>(m_count) * m_itemSize;
            m_count += n;
            if (m_count > m_highWater) {
                m_highWater = m_count;
            }
            if (newCount != nullptr) {
                *newCount = m_count;
            }
            return first;
        }
        return Grow(n, false, newCount);
    }

    // Counts the last items out, keeping the capacity; at most the items counted in.
    void Truncate(uint32_t n) { m_count -= n < m_count ? n : m_count; }

    // Gives the buffer back to the arena or the allocator; nothing when there is none.
    void Close();

    uint32_t HighWater() const { return m_highWater; }
    uint32_t Count() const { return m_count; }
    uint32_t Capacity() const { return m_capacity; }
    uint32_t ItemSize() const { return m_itemSize; }
    uint32_t GrowthStep() const { return m_growthStep; }
    bool InArena() const { return m_inArena; }
    void* Data() const { return m_buffer; }
    void* Item(uint32_t index) const { return m_buffer + static_cast<uint64_t>(index) * m_itemSize; }

private:
    uint32_t m_highWater = 0;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    uint32_t m_itemSize = 0;
    uint8_t* m_buffer = nullptr;
    bool m_growable;
    bool m_inArena = false;
    uint32_t m_growthStep = 0;
    IEngAllocator* m_allocator;
};
