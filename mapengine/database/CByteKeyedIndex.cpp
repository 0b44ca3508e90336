#include "CByteKeyedIndex.h"

#include <cstring>

#include "EngMemory.h"

CByteArray::~CByteArray()
{
    EngFree(m_values);
}

int CByteArray::Reserve(uint32_t count)
{
    if (m_capacity >= count) {
        return 1;
    }
    auto* values = static_cast<uint8_t*>(EngAlloc(count));
    if (values == nullptr) {
        return 0;
    }
    if (m_length > 0) {
        std::memcpy(values, m_values, m_length);
    }
    EngFree(m_values);
    m_values = values;
    m_capacity = count;
    return 1;
}

int CByteArray::Append(uint8_t value)
{
    if (m_length == UINT32_MAX) {
        return 0;
    }
    if (m_length == m_capacity) {
        const uint64_t stepped = uint64_t{m_capacity} + (m_growthStep > 0 ? m_growthStep : 1);
        if (!Reserve(stepped > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(stepped))) {
            return 0;
        }
    }
    m_values[m_length++] = value;
    return 1;
}

void* EngByteKeyedAlloc(uint64_t bytes)
{
    if (bytes > SIZE_MAX) {
        return nullptr;
    }
    return EngAlloc(static_cast<size_t>(bytes));
}

void EngByteKeyedFree(void* block)
{
    EngFree(block);
}

int CByteKeyedEntry::CopyFrom(const CByteKeyedEntry& other)
{
    key = other.key;
    return list.Assign(other.list);
}

int CByteKeyedTreeEntry::CopyFrom(const CByteKeyedTreeEntry& other)
{
    key = other.key;
    return list.Assign(other.list) && next.Assign(other.next);
}

namespace {

template <class Table>
uint32_t FindByteKeyPos(const Table& table, uint8_t key)
{
    const uint32_t count = table.Count();
    if (count == 0) {
        return 0;
    }
    uint32_t lo = 0;
    uint32_t hi = count - 1;
    if (count >= 3) {
        while (hi - lo > 1 && table[lo].key < table[hi].key) {
            const uint32_t mid = lo + (hi - lo) / 2;
            if (key < table[mid].key) {
                hi = mid;
            } else {
                lo = mid;
            }
        }
    }
    while (lo < count && table[lo].key < key) {
        ++lo;
    }
    while (lo > 0 && key < table[lo - 1].key) {
        --lo;
    }
    return lo;
}

}   // namespace

uint32_t EngFindByteKeyPos(const CByteKeyedTable& table, uint8_t key)
{
    return FindByteKeyPos(table, key);
}

uint32_t EngFindByteKeyPos(const CByteKeyedTree& table, uint8_t key)
{
    return FindByteKeyPos(table, key);
}
