#include "cvnRCSearchMemory.h"
#include "cvnRCSuccessorCache.h"

#include "EngAllocators.h"

#include <algorithm>
#include <new>

bool cvnRCRangeAllocator::Advance(uint32_t size)
{
    if (size > m_limit - m_position) {
        return false;
    }
    m_position += size;
    return true;
}

void* cvnRCRangeAllocator::Take(uint32_t size)
{
    const uintptr_t at = m_position;
    return Advance(size) ? reinterpret_cast<void*>(at) : nullptr;
}

void cvnRCRangeAllocator::ExtendLimit(uintptr_t limit)
{
    m_limit = std::max(m_limit, limit);
}

bool cvnRCCacheRegion::TakePage()
{
    uintptr_t start = 0;
    uintptr_t end = 0;
    return m_manager.TakePage(start, end) && AddPage(start, end);
}

bool cvnRCCacheRegion::AddPage(uintptr_t start, uintptr_t end)
{
    if (m_start == m_end) {
        m_start = start;
        m_end = end;
        return true;
    }
    if (end != m_start) {
        return false;
    }
    m_start = start;
    return true;
}

SearchRegionManager::SearchRegionManager(uint8_t slotCount) : m_slots(slotCount, kRCNoRegion) {}

void SearchRegionManager::SetBlock(uintptr_t start, uintptr_t end)
{
    if (start == m_blockStart && end == m_blockEnd) {
        m_pages.cursor = start;
        return;
    }
    ReleaseAll();
    m_blockStart = start;
    m_blockEnd = end;
    m_pages.cursor = start;
    m_pages.top = end;
    m_pages.midpoint = start + (end - start) / 2;
}

void SearchRegionManager::ResetForSearch(uint32_t searchSets, uint32_t pairFirst, uint32_t pairSecond,
                                         uint32_t value)
{
    ReleaseAll();
    m_enabled = true;
    m_pair[0] = pairFirst;
    m_pair[1] = pairSecond;
    m_value = value;
    m_searchSets = searchSets;
    const uint64_t perSet = static_cast<uint64_t>(searchSets) * m_pages.pageSize;
    m_quotient = perSet == 0 ? 0 : static_cast<uint32_t>(((m_blockEnd - m_blockStart) / 2) / perSet);
}

cvnRCCacheRegion* SearchRegionManager::GetRegion(uint32_t slot, bool create)
{
    if (!HasBlock() || slot >= m_slots.size()) {
        return nullptr;
    }
    if (m_slots[slot] != kRCNoRegion) {
        return m_regions[m_slots[slot]].get();
    }
    if (!create || !m_enabled) {
        return nullptr;
    }
    ReleaseAll();
    if (2u * m_pages.pageSize >= m_pages.top - m_pages.cursor) {
        return nullptr;
    }
    auto* region = new (std::nothrow) cvnRCSuccessorCache(*this);
    if (region == nullptr) {
        return nullptr;
    }
    m_regions.emplace_back(region);
    m_slots[slot] = static_cast<uint16_t>(m_regions.size() - 1);
    return region;
}

bool SearchRegionManager::TakePage(uintptr_t& start, uintptr_t& end)
{
    // Written as differences: the block may end at the top of the address space.
    if (m_pages.top - m_pages.cursor <= m_pages.pageSize || m_pages.midpoint >= m_pages.top) {
        return false;
    }
    end = m_pages.top;
    start = m_pages.top - m_pages.pageSize;
    m_pages.top = start;
    return true;
}

uintptr_t SearchRegionManager::NextPage()
{
    if (m_pages.top - m_pages.cursor > m_pages.pageSize) {
        m_pages.cursor += m_pages.pageSize;
        return m_pages.cursor;
    }
    uintptr_t start = 0;
    uintptr_t end = 0;
    if (!ReleaseNewest(start, end)) {
        return 0;
    }
    m_pages.cursor = std::min(m_pages.cursor + m_pages.pageSize, end);
    m_pages.top = end;
    return m_pages.cursor;
}

bool SearchRegionManager::ReleaseNewest(uintptr_t& start, uintptr_t& end)
{
    if (m_regions.empty()) {
        return false;
    }
    m_enabled = false;
    cvnRCCacheRegion& newest = *m_regions.back();
    start = newest.Start();
    end = newest.End();
    newest.MarkSpent();
    const uint16_t index = static_cast<uint16_t>(m_regions.size() - 1);
    for (uint16_t& s : m_slots) {
        if (s == index) {
            s = kRCNoRegion;
        }
    }
    m_regions.pop_back();
    return true;
}

uint32_t SearchRegionManager::GiveToNewest()
{
    if (m_regions.empty() || m_regions.back()->Spent()) {
        return 0;
    }
    cvnRCCacheRegion& newest = *m_regions.back();
    newest.MarkSpent();
    const uint32_t wanted = std::max(1u, newest.PageCount() / 2);
    uint32_t given = 0;
    while (given < wanted && newest.TakePage()) {
        ++given;
    }
    return given;
}

void SearchRegionManager::ReleaseAll()
{
    while (!m_regions.empty()) {
        m_regions.pop_back();
    }
    std::fill(m_slots.begin(), m_slots.end(), kRCNoRegion);
    m_pages.top = m_blockEnd;
}

uint32_t SearchRegionManager::RegionUse() const
{
    uint32_t sum = 0;
    for (const auto& r : m_regions) {
        sum += r->MemoryUse();
    }
    return sum;
}

int cvnRCSearchMemory::SetupAllocator(const cvnRCMemoryRequest& request)
{
    m_allocator.reset();
    m_range = nullptr;
    switch (request.kind) {
    case cvnRCMemoryRequest::kEnginePool:
        m_allocator.reset(new (std::nothrow) CPoolAllocator());
        break;
    case cvnRCMemoryRequest::kCallbacks:
        m_ownBlock = false;
        m_allocator.reset(new (std::nothrow)
                              CCallbackAllocator(request.allocate, request.resize, request.release, request.context));
        break;
    case cvnRCMemoryRequest::kOwnBlock: {
        const uintptr_t start = (request.blockStart + 3) & ~uintptr_t{3};
        const uintptr_t end = request.blockEnd & ~uintptr_t{3};
        // A reversed or empty block would wrap the page arithmetic.
        if (request.blockStart > UINTPTR_MAX - 3 || end <= start || end - start < kRCSearchPageSize) {
            return 0;
        }
        m_ownBlock = true;
        m_range = new (std::nothrow) cvnRCRangeAllocator(start, start);
        m_allocator.reset(m_range);
        if (m_range != nullptr) {
            m_regions.SetBlock(start, end);
            GrowNodeMemory();
        }
        break;
    }
    default:
        return 0;
    }
    return m_allocator != nullptr ? 1 : 0;
}

int cvnRCSearchMemory::GrowNodeMemory()
{
    if (m_range == nullptr) {
        return 0;
    }
    const uintptr_t cursor = m_regions.NextPage();
    if (cursor == 0) {
        return 0;
    }
    m_range->ExtendLimit(cursor);
    return 1;
}

int cvnRCSearchMemory::GetMemoryUse(uint32_t& blockSize, uint32_t& used) const
{
    if (m_allocator == nullptr) {
        return 0;
    }
    if (!m_regions.HasBlock()) {
        blockSize = 0xFFFFFFFFu;
        used = 0;
        return 1;
    }
    blockSize = static_cast<uint32_t>(m_regions.BlockEnd() - m_regions.BlockStart());
    used = m_regions.RegionUse() + (m_range != nullptr ? m_range->Used() : 0);
    return 1;
}
