// Successor lists by junction point and front direction, kept in a ring in the search
// memory's cache pages (or, for a seeding phase, in an allocator's blocks). When the ring is
// full the oldest lists go first; a list larger than the whole ring is never kept.
#pragma once

#include "GeoTypes.h"
#include "IEngAllocator.h"
#include "cvnRCSearchMemory.h"
#include "cvnRCSuccessor.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class cvnRCSuccessorCache final : public cvnRCCacheRegion {
public:
    static constexpr uint32_t kHeaderSize = 32;
    static constexpr uint32_t kMaxCount = 0x7FFF;   // the count word keeps count x 2 + direction

    // Over the region manager's pages, taking a page whenever the ring runs out.
    explicit cvnRCSuccessorCache(SearchRegionManager& manager);
    // Over a fixed ring [low, high) that grows no further (tests, fixed buffers).
    cvnRCSuccessorCache(SearchRegionManager& manager, uintptr_t low, uintptr_t high);
    // Over an allocator: nothing is evicted; every entry is released at teardown.
    cvnRCSuccessorCache(SearchRegionManager& manager, IEngAllocator& allocator);
    ~cvnRCSuccessorCache() override;
    cvnRCSuccessorCache(const cvnRCSuccessorCache&) = delete;
    cvnRCSuccessorCache& operator=(const cvnRCSuccessorCache&) = delete;

    // The list stored at the node segment's far end for the direction (0 forward, 1 backward).
    const cvnRCSuccessor* Find(const CRoadSegment& nodeSegment, uint32_t direction, uint32_t& count);
    bool Store(const cvnRCSuccessor* records, uint32_t count, uint32_t direction, GeoMapPoint point);
    bool StoreEvicting(const cvnRCSuccessor* records, uint32_t count, uint32_t direction, GeoMapPoint point);
    uint32_t Count(uint32_t direction) const
    {
        return static_cast<uint32_t>(m_first[direction & 1].Size() + m_later[direction & 1].size());
    }
    // Bytes of live lists in the ring; the region still counts all its pages as used.
    uint32_t UsedBytes() const;
    bool Full() const { return m_full; }

private:
    struct Header {
        int32_t x;
        int32_t y;
        uint16_t countWord;
        uint8_t reserved[kHeaderSize - 10];
    };
    static_assert(sizeof(Header) == kHeaderSize, "the entry header is 32 bytes");
    using Key = std::pair<int32_t, int32_t>;
    using Entries = std::multimap<Key, Header*>;
    // The first list stored at each point: open addressing with linear probes, no tombstones
    // (a removal shifts the probe run back), at most half full.
    class First {
    public:
        Header** Find(uint64_t key);
        // False, and nothing changed, when the key is held.
        bool Insert(uint64_t key, Header* header);
        void Erase(Header** at);
        uint32_t Size() const { return m_size; }
        template <class F>
        void ForEach(F f) const
        {
            for (const Slot& slot : m_slots) {
                if (slot.header != nullptr) {
                    f(slot.header);
                }
            }
        }

    private:
        struct Slot {
            uint64_t key;
            Header* header;   // null: free
        };
        static uint64_t Mix(uint64_t k)
        {
            k ^= k >> 30;
            k *= 0xBF58476D1CE4E5B9ull;
            k ^= k >> 27;
            k *= 0x94D049BB133111EBull;
            return k ^ (k >> 31);
        }
        void Rehash(size_t slots);

        std::vector<Slot> m_slots;
        size_t m_mask = 0;
        uint32_t m_size = 0;
    };
    static uint64_t Packed(int32_t x, int32_t y)
    {
        return static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32 | static_cast<uint32_t>(y);
    }
    void Forget(Header* header);

    uint8_t* Allocate(uint32_t size);
    uint8_t* RingAllocate(uint32_t size);
    bool EvictOldest();
    bool Grow();

    IEngAllocator* m_allocator = nullptr;
    bool m_fixed = false;
    bool m_full = false;
    // Per direction: the first list stored at each point, hashed; the rare later ones stored at
    // a point already held wait behind it in store order.
    First m_first[2];
    Entries m_later[2];
    // The ring: entries go downwards, each followed by its size word (entry size + 4).
    uintptr_t m_low = 0;
    uintptr_t m_high = 0;
    uintptr_t m_cursor = 0;
    uintptr_t m_endMark = 0;    // end of the oldest live entry; 0 when empty
    bool m_wrapped = false;
    uintptr_t m_wrapMark = 0;
};
