#include "CLetterRangeCache.h"


void CLetterRangeCache::Clear()
{
    for (Entry& entry : m_entries) {
        entry.key = 0xFFFFFFFFu;
        entry.filled = false;
    }
}

const CDbLetterRange* CLetterRangeCache::GetLetterIndex(const void* key)
{
    return Get(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key)));
}

const CDbLetterRange* CLetterRangeCache::Get(uint32_t key)
{
    // A plain shift rather than std::rotate: at -O3 GCC 12 loses the bound of the unrolled
    // rotate and warns of a write past m_order.
    auto moveToFront = [this](size_t at) {
        const uint8_t index = m_order[at];
        for (size_t i = at; i > 0; --i) {
            m_order[i] = m_order[i - 1];
        }
        m_order[0] = index;
    };
    for (size_t at = 0; at < kEntries; ++at) {
        Entry& entry = m_entries[m_order[at]];
        if (entry.filled && entry.key == key) {
            moveToFront(at);
            return entry.table.data();
        }
    }
    // The least recently used entry takes the key.
    moveToFront(kEntries - 1);
    Entry& entry = m_entries[m_order[0]];
    entry.filled = m_filler && m_filler(key, entry.table.data());
    entry.key = entry.filled ? key : 0xFFFFFFFFu;
    return entry.filled ? entry.table.data() : nullptr;
}
