// Search memory. A calculation may bring a block of its own: the work sets' node pages then
// grow upward from its bottom while the successor caches take pages downward from its top;
// when the bottom runs out, the newest cache region is given up and its pages go to the
// nodes. Otherwise the engine pool or the caller's callbacks serve the nodes and no block is
// managed. Addresses are uintptr_t; nothing else keeps them.
#pragma once

#include "IEngAllocator.h"
#include "EngMemory.h"

#include <cstdint>
#include <memory>
#include <vector>

constexpr uint32_t kRCSearchPageSize = 0x8000;   // bytes
constexpr uint16_t kRCNoRegion = 0xFFFF;

// Hands memory out upward from the start of a range, up to a limit that only grows.
class cvnRCRangeAllocator final : public IEngAllocator {
public:
    cvnRCRangeAllocator(uintptr_t start, uintptr_t limit) : m_start(start), m_position(start), m_limit(limit) {}
    bool Advance(uint32_t size);
    // The position before the step, or null when size does not fit.
    void* Take(uint32_t size);
    bool Contains(uintptr_t address) const { return address >= m_start && address < m_limit; }
    uint32_t Used() const { return static_cast<uint32_t>(m_position - m_start); }
    uint32_t Size() const { return static_cast<uint32_t>(m_limit - m_start); }
    void ExtendLimit(uintptr_t limit);

    // Blocks are kept until the range is dropped: nothing is resized or freed one by one.
    void* Alloc(uint32_t size) override { return Take(size); }
    void* Realloc(void*, uint32_t) override { return nullptr; }
    int Free(void*) override { return 1; }
    uint32_t GetUsed() override { return Used(); }
    uint32_t GetCapacity() override { return Size(); }

private:
    uintptr_t m_start;
    uintptr_t m_position;
    uintptr_t m_limit;
};

class SearchRegionManager;

// The pages of one level's successor cache, taken from the top of the block: [start, end).
class cvnRCCacheRegion {
public:
    explicit cvnRCCacheRegion(SearchRegionManager& manager) : m_manager(manager) {}
    virtual ~cvnRCCacheRegion() = default;

    // One more page below the list (or the first); false when the block has none to give.
    bool TakePage();
    // Joins a page when it lies right below the list, or starts the list; false otherwise.
    bool AddPage(uintptr_t start, uintptr_t end);
    uintptr_t Start() const { return m_start; }
    uintptr_t End() const { return m_end; }
    uint32_t PageCount() const { return static_cast<uint32_t>((m_end - m_start) / kRCSearchPageSize); }
    virtual uint32_t MemoryUse() const { return static_cast<uint32_t>(m_end - m_start); }
    bool Spent() const { return m_spent; }
    void MarkSpent() { m_spent = true; }

private:
    SearchRegionManager& m_manager;
    uintptr_t m_start = 0;
    uintptr_t m_end = 0;
    bool m_spent = false;
};

struct RegionAllocator {
    uintptr_t cursor = 0;   // top of the bottom side
    uintptr_t top = 0;      // bottom of the region side
    uint32_t pageSize = kRCSearchPageSize;
    uintptr_t midpoint = 0;
};

class SearchRegionManager {
public:
    explicit SearchRegionManager(uint8_t slotCount);
    ~SearchRegionManager() { ReleaseAll(); }
    SearchRegionManager(const SearchRegionManager&) = delete;
    SearchRegionManager& operator=(const SearchRegionManager&) = delete;

    // The same block again only rewinds the cursor.
    void SetBlock(uintptr_t start, uintptr_t end);
    void ResetForSearch(uint32_t searchSets, uint32_t pairFirst, uint32_t pairSecond, uint32_t value);
    cvnRCCacheRegion* GetRegion(uint32_t slot, bool create);
    // A page off the top: false when it would meet the cursor or pass the midpoint.
    bool TakePage(uintptr_t& start, uintptr_t& end);
    // The next page for the bottom side: the new cursor, 0 when none is left.
    uintptr_t NextPage();
    // The newest region's pages; false without regions. No region is made until the next reset.
    bool ReleaseNewest(uintptr_t& start, uintptr_t& end);
    uint32_t GiveToNewest();
    void ReleaseAll();

    bool HasBlock() const { return m_blockEnd != 0; }
    uintptr_t BlockStart() const { return m_blockStart; }
    uintptr_t BlockEnd() const { return m_blockEnd; }
    const RegionAllocator& Pages() const { return m_pages; }
    bool Enabled() const { return m_enabled; }
    uint16_t RegionCount() const { return static_cast<uint16_t>(m_regions.size()); }
    uint32_t RegionUse() const;
    uint32_t Quotient() const { return m_quotient; }

private:
    std::vector<std::unique_ptr<cvnRCCacheRegion>> m_regions;
    std::vector<uint16_t> m_slots;
    uintptr_t m_blockStart = 0;
    uintptr_t m_blockEnd = 0;
    RegionAllocator m_pages;
    bool m_enabled = true;
    uint32_t m_pair[2] = {};
    uint32_t m_value = 0;
    uint32_t m_searchSets = 0;
    uint32_t m_quotient = 0;
};

// The calculation's memory request.
struct cvnRCMemoryRequest {
    static constexpr uint32_t kOwnBlock = 0;
    static constexpr uint32_t kCallbacks = 1;
    static constexpr uint32_t kEnginePool = 2;

    uint32_t kind = kEnginePool;
    uintptr_t blockStart = 0;
    uintptr_t blockEnd = 0;
    EngAllocatorAllocFn allocate = nullptr;
    EngAllocatorReallocFn resize = nullptr;
    EngAllocatorFreeFn release = nullptr;
    void* context = nullptr;
};

// The router state's search memory.
class cvnRCSearchMemory {
public:
    explicit cvnRCSearchMemory(uint8_t levelCount) : m_regions(levelCount) {}

    // 1, or 0 for an unknown kind or a block too small for one page (no allocator then).
    int SetupAllocator(const cvnRCMemoryRequest& request);
    // 1 when the node allocator got another page of the block.
    int GrowNodeMemory();
    // 0 without an allocator. Without a block the size is -1 and nothing is counted used.
    int GetMemoryUse(uint32_t& blockSize, uint32_t& used) const;

    IEngAllocator* Allocator() const { return m_allocator.get(); }
    bool OwnBlock() const { return m_ownBlock; }
    SearchRegionManager& Regions() { return m_regions; }

private:
    std::unique_ptr<IEngAllocator> m_allocator;
    cvnRCRangeAllocator* m_range = nullptr;   // m_allocator for an own block
    bool m_ownBlock = false;
    SearchRegionManager m_regions;
};
