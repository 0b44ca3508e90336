#include "CKeyTable.h"

#include "CMapRecord.h"
#include "EngBinarySearch.h"
#include "EngMemory.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr CKeyTable::Entry kFallback[] = {
    {14, 1}, {15, 2}, {16, 1}, {17, 2}, {18, 0}, {26, 0}, {30, 1}, {31, 2}, {33, 1}, {34, 2}, {35, 0}, {40, 3},
    {41, 3}, {42, 3}, {43, 3}, {44, 3}, {45, 3}, {46, 3}, {47, 3}, {48, 3}, {49, 3}, {50, 3}, {51, 3}, {64, 4},
    {66, 4}, {68, 4}, {89, 3}, {90, 3}, {91, 3}, {92, 3}, {97, 3}, {98, 3}, {99, 3}, {100, 3},
};
static_assert(sizeof kFallback / sizeof kFallback[0] == 34);

int CompareKeys(const void* a, const void* b)
{
    return static_cast<int>(static_cast<const CKeyTable::Entry*>(a)->key) -
           static_cast<int>(static_cast<const CKeyTable::Entry*>(b)->key);
}

uint16_t Search(const CKeyTable::Entry* entries, size_t count, uint16_t key)
{
    const CKeyTable::Entry probe{key, 0};
    const auto* found =
        static_cast<const CKeyTable::Entry*>(EngBinarySearch(&probe, entries, count, sizeof probe, &CompareKeys));
    return found != nullptr ? found->value : CKeyTable::kNotFound;
}

}  // namespace

int CKeyTable::Build(const CMapRecord* owner, const Entry* pairs, uint16_t count)
{
    Clear();
    int made = 1;
    if (count > 0 && pairs != nullptr) {
        m_entries = static_cast<Entry*>(EngAlloc(sizeof(Entry) * count));
        if (m_entries != nullptr) {
            std::memcpy(m_entries, pairs, sizeof(Entry) * count);
            std::qsort(m_entries, count, sizeof(Entry), &CompareKeys);
            m_count = count;
        } else {
            made = 0;
        }
    }
    m_owner = owner;
    return made;
}

void CKeyTable::Clear()
{
    EngFree(m_entries);
    m_entries = nullptr;
    m_count = 0;
    m_owner = nullptr;
}

uint16_t CKeyTable::Find(uint16_t key) const
{
    if (m_count > 0) {
        return Search(m_entries, m_count, key);
    }
    const uint16_t version = m_owner != nullptr && m_owner->parts != nullptr ? m_owner->parts->versionNumber : 0;
    if (m_owner == nullptr || version < kFirstFallbackVersion || m_owner->mapKind != kRouteMapKind) {
        return kNoTable;
    }
    return Search(kFallback, sizeof kFallback / sizeof kFallback[0], key);
}

int CNearestResult::Add(const Entry& entry)
{
    if (count >= kMaxEntries) {
        return 0;
    }
    entries[count++] = entry;
    return 1;
}

int CNearestResult::GetAt(uint16_t index, Entry* out) const
{
    if (index >= count || index >= kMaxEntries || out == nullptr) {
        return 0;
    }
    *out = entries[index];
    return 1;
}
