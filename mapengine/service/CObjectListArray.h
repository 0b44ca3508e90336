// A growable array of 16-bit value lists, the storage of the name-key entries: lists are
// added at the end and kept in place until the array grows, when each is copied over.
#pragma once

#include "CUShortArray.h"

#include <cstdint>

class CObjectListArray {
public:
    static constexpr uint32_t kGrowthStep = 10;

    CObjectListArray() = default;
    ~CObjectListArray() { Clear(); }
    CObjectListArray(const CObjectListArray&) = delete;
    CObjectListArray& operator=(const CObjectListArray&) = delete;

    // Room for count lists. 1, or 0 when memory runs out; the lists are then as they were
    // (a copy that comes out shorter than its list counts as running out).
    int Reserve(uint32_t count);
    // A new empty list at the end, growing by the growth step when full; null on no memory.
    CUShortArray* Add();
    void Clear();

    uint32_t Count() const { return m_count; }
    uint32_t Capacity() const { return m_capacity; }
    CUShortArray* At(uint32_t index) { return index < m_count ? &m_lists[index] : nullptr; }

private:
    CUShortArray* m_lists = nullptr;   // engine pool, m_capacity constructed lists
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
};
