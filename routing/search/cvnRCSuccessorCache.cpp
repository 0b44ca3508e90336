#include "cvnRCSuccessorCache.h"

#include <cstring>

namespace {

uint32_t ReadSize(uintptr_t at)
{
    uint32_t size = 0;
    std::memcpy(&size, reinterpret_cast<const void*>(at), sizeof size);
    return size;
}

void WriteSize(uintptr_t at, uint32_t size)
{
    std::memcpy(reinterpret_cast<void*>(at), &size, sizeof size);
}

}  // namespace

cvnRCSuccessorCache::cvnRCSuccessorCache(SearchRegionManager& manager) : cvnRCCacheRegion(manager) {}

cvnRCSuccessorCache::cvnRCSuccessorCache(SearchRegionManager& manager, uintptr_t low, uintptr_t high)
    : cvnRCCacheRegion(manager), m_fixed(true), m_low(low), m_high(high), m_cursor(high)
{
}

cvnRCSuccessorCache::cvnRCSuccessorCache(SearchRegionManager& manager, IEngAllocator& allocator)
    : cvnRCCacheRegion(manager), m_allocator(&allocator)
{
}

cvnRCSuccessorCache::~cvnRCSuccessorCache()
{
    if (m_allocator == nullptr) {
        return;   // ring memory belongs to the search memory
    }
    for (const First& first : m_first) {
        first.ForEach([this](Header* header) { m_allocator->Free(header); });
    }
    for (Entries& entries : m_later) {
        for (auto& [key, header] : entries) {
            m_allocator->Free(header);
        }
    }
}

const cvnRCSuccessor* cvnRCSuccessorCache::Find(const CRoadSegment& nodeSegment, uint32_t direction, uint32_t& count)
{
    Header** at = m_first[direction & 1].Find(
        Packed(CRoadSegment::Coordinate(nodeSegment.endBx), CRoadSegment::Coordinate(nodeSegment.endBy)));
    if (at == nullptr) {
        return nullptr;
    }
    count = (*at)->countWord >> 1;
    return reinterpret_cast<const cvnRCSuccessor*>(reinterpret_cast<const uint8_t*>(*at) + kHeaderSize);
}

bool cvnRCSuccessorCache::Store(const cvnRCSuccessor* records, uint32_t count, uint32_t direction, GeoMapPoint point)
{
    if (count > kMaxCount || (count != 0 && records == nullptr)) {
        return false;
    }
    const uint32_t size = kHeaderSize + count * static_cast<uint32_t>(sizeof(cvnRCSuccessor));
    uint8_t* at = Allocate(size);
    if (at == nullptr) {
        return false;
    }
    Header header{};
    header.x = point.x;
    header.y = point.y;
    header.countWord = static_cast<uint16_t>(count * 2 + (direction & 1));
    std::memcpy(at, &header, sizeof header);
    if (count != 0) {
        std::memcpy(at + kHeaderSize, records, count * sizeof(cvnRCSuccessor));
    }
    // An equal key goes behind the ones there: Find keeps answering the first.
    auto* stored = reinterpret_cast<Header*>(at);
    if (!m_first[direction & 1].Insert(Packed(point.x, point.y), stored)) {
        m_later[direction & 1].emplace(Key{point.x, point.y}, stored);
    }
    return true;
}

bool cvnRCSuccessorCache::StoreEvicting(const cvnRCSuccessor* records, uint32_t count, uint32_t direction,
                                        GeoMapPoint point)
{
    while (!Store(records, count, direction, point)) {
        if (m_allocator != nullptr || !EvictOldest()) {
            return false;
        }
    }
    return true;
}

uint8_t* cvnRCSuccessorCache::Allocate(uint32_t size)
{
    if (m_allocator != nullptr) {
        return static_cast<uint8_t*>(m_allocator->Alloc(size));
    }
    uint8_t* at = RingAllocate(size);
    while (at == nullptr && !m_full && !m_fixed) {
        if (!Grow()) {
            m_full = true;
            return nullptr;
        }
        at = RingAllocate(size);
    }
    return at;
}

bool cvnRCSuccessorCache::Grow()
{
    if (!TakePage()) {
        return false;
    }
    if (m_high == 0) {
        m_high = End();
        m_cursor = m_high;
    }
    m_low = Start();
    return true;
}

uint8_t* cvnRCSuccessorCache::RingAllocate(uint32_t size)
{
    const uintptr_t b = static_cast<uintptr_t>(size) + 4;
    bool wrap = false;
    if (m_endMark != 0) {
        if (m_cursor == m_endMark) {
            return nullptr;
        }
        if (m_cursor < m_endMark && m_cursor - m_low < b) {
            // No room below: start again under the top, above the end mark.
            if (m_high - m_endMark < b) {
                return nullptr;
            }
            wrap = true;
        } else if (m_cursor > m_endMark && m_cursor - m_endMark < b) {
            return nullptr;
        }
    } else {
        if (m_high - m_low < b) {
            return nullptr;
        }
        m_cursor = m_high;
        m_endMark = m_high;
    }
    if (wrap) {
        m_wrapped = true;
        m_wrapMark = m_cursor;
        m_cursor = m_high;
    }
    WriteSize(m_cursor - 4, static_cast<uint32_t>(b));
    m_cursor -= b;
    return reinterpret_cast<uint8_t*>(m_cursor);
}

bool cvnRCSuccessorCache::EvictOldest()
{
    if (m_endMark == 0) {
        return false;
    }
    const uint32_t size = ReadSize(m_endMark - 4);
    const uintptr_t entry = m_endMark - size;
    Forget(reinterpret_cast<Header*>(entry));
    m_endMark = entry;
    if (m_wrapped && m_wrapMark >= m_endMark) {
        // The entries before the wrap are gone: the oldest now sit under the top.
        m_wrapped = false;
        m_endMark = m_high;
    }
    if (m_endMark == m_cursor) {
        m_endMark = 0;
        m_cursor = m_high;
    }
    return true;
}

void cvnRCSuccessorCache::Forget(Header* header)
{
    const uint32_t d = header->countWord & 1;
    const Key key{header->x, header->y};
    Entries& later = m_later[d];
    Header** first = m_first[d].Find(Packed(key.first, key.second));
    if (first != nullptr && *first == header) {
        // The next list stored at the point, if any, becomes the one Find answers.
        const auto next = later.lower_bound(key);   // the earliest stored of them
        if (next == later.end() || next->first != key) {
            m_first[d].Erase(first);
        } else {
            *first = next->second;
            later.erase(next);
        }
        return;
    }
    for (auto [it, end] = later.equal_range(key); it != end; ++it) {
        if (it->second == header) {
            later.erase(it);
            return;
        }
    }
}

uint32_t cvnRCSuccessorCache::UsedBytes() const
{
    if (m_endMark == 0) {
        return 0;
    }
    if (m_cursor < m_endMark) {
        return static_cast<uint32_t>(m_endMark - m_cursor);
    }
    return static_cast<uint32_t>(m_endMark + m_high - m_cursor - m_wrapMark);
}

cvnRCSuccessorCache::Header** cvnRCSuccessorCache::First::Find(uint64_t key)
{
    if (m_size == 0) {
        return nullptr;
    }
    for (size_t i = Mix(key) & m_mask;; i = (i + 1) & m_mask) {
        Slot& slot = m_slots[i];
        if (slot.header == nullptr) {
            return nullptr;
        }
        if (slot.key == key) {
            return &slot.header;
        }
    }
}

bool cvnRCSuccessorCache::First::Insert(uint64_t key, Header* header)
{
    if ((static_cast<size_t>(m_size) + 1) * 2 > m_slots.size()) {
        Rehash(m_slots.empty() ? 64 : m_slots.size() * 2);
    }
    size_t i = Mix(key) & m_mask;
    for (; m_slots[i].header != nullptr; i = (i + 1) & m_mask) {
        if (m_slots[i].key == key) {
            return false;
        }
    }
    m_slots[i] = {key, header};
    ++m_size;
    return true;
}

void cvnRCSuccessorCache::First::Erase(Header** at)
{
    size_t hole = (reinterpret_cast<uintptr_t>(at) - reinterpret_cast<uintptr_t>(m_slots.data())) / sizeof(Slot);
    // Each later slot of the run moves into the hole unless its home lies cyclically in (hole, it].
    for (size_t i = (hole + 1) & m_mask; m_slots[i].header != nullptr; i = (i + 1) & m_mask) {
        const size_t home = Mix(m_slots[i].key) & m_mask;
        if (((i - home) & m_mask) >= ((i - hole) & m_mask)) {
            m_slots[hole] = m_slots[i];
            hole = i;
        }
    }
    m_slots[hole].header = nullptr;
    --m_size;
}

void cvnRCSuccessorCache::First::Rehash(size_t slots)
{
    std::vector<Slot> old(slots, Slot{0, nullptr});
    old.swap(m_slots);
    m_mask = slots - 1;
    for (const Slot& slot : old) {
        if (slot.header != nullptr) {
            size_t i = Mix(slot.key) & m_mask;
            while (m_slots[i].header != nullptr) {
                i = (i + 1) & m_mask;
            }
            m_slots[i] = slot;
        }
    }
}
