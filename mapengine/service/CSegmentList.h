// The growable segment list, and two adapters that give the same six operations over an item
// array the caller owns (pairs of 32-bit values and triples of them).
#pragma once

#include "ISegmentList.h"

#include <cstdint>
#include <cstring>
#include <new>

// The bare array record of a growable segment list: items, capacity, count, growth step.
struct CSegmentArray {
    CRoadSegment* items = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
    uint32_t growthStep = 10;
};

class CSegmentList final : public ISegmentList {
public:
    static constexpr uint32_t kDefaultGrowthStep = 10;

    explicit CSegmentList(uint32_t growthStep = kDefaultGrowthStep) { m_array.growthStep = growthStep; }
    // Copies the items and the growth step; empty when the copy cannot be allocated.
    CSegmentList(const CSegmentList& other);
    CSegmentList& operator=(const CSegmentList&) = delete;
    ~CSegmentList() override { FreeItems(); }

    void Clear() override { FreeItems(); }
    uint32_t GetCount() const override { return m_array.count; }
    int Add(const CRoadSegment& segment) override { return AddToArray(m_array, segment); }
    const CRoadSegment* GetAtConst(uint32_t index) const override { return &m_array.items[index]; }
    CRoadSegment* GetAt(uint32_t index) override { return &m_array.items[index]; }
    CRoadSegment* GetData() override { return m_array.items; }

    // Capacity at least n; 0, nothing changed, when the array cannot be had.
    int Reserve(uint32_t n) { return Reserve(m_array, n); }
    // Count := n, new items copies of fill; 0, nothing changed, when it cannot grow.
    int Resize(uint32_t n, const CRoadSegment& fill);
    uint32_t GetCapacity() const { return m_array.capacity; }
    uint32_t GetGrowthStep() const { return m_array.growthStep; }
    // Frees the array; capacity and count 0.
    void FreeItems() { FreeItems(m_array); }

    // The list operations on an array record embedded elsewhere. A full array grows by its
    // growth step (at least one item, so a step of 0 cannot write past the end).
    static int AddToArray(CSegmentArray& array, const CRoadSegment& segment);
    static int Reserve(CSegmentArray& array, uint32_t n);
    static void FreeItems(CSegmentArray& array);

private:
    CSegmentArray m_array;
};

// The array record an adapter works on; the caller owns it and its items.
template <class Item>
struct CItemArray {
    Item* items = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
    uint32_t growthStep = 10;
};

template <class Item>
class IItemList {
public:
    virtual ~IItemList() = default;
    virtual void Clear() = 0;
    virtual uint32_t GetCount() const = 0;
    virtual int Add(const Item& item) = 0;
    virtual const Item* GetAtConst(uint32_t index) const = 0;
    virtual Item* GetAt(uint32_t index) = 0;
};

// Grows the caller's array with array-new (zero-filled); the destructor leaves it to the caller.
template <class Item>
class CItemListAdapter final : public IItemList<Item> {
public:
    explicit CItemListAdapter(CItemArray<Item>& array) : m_array(array) {}

    // Frees the caller's items.
    void Clear() override
    {
        delete[] m_array.items;
        m_array.items = nullptr;
        m_array.capacity = 0;
        m_array.count = 0;
    }
    uint32_t GetCount() const override { return m_array.count; }
    int Add(const Item& item) override
    {
        if (m_array.count >= m_array.capacity) {
            const uint32_t step = m_array.growthStep == 0 ? 1 : m_array.growthStep;
            if (m_array.capacity > UINT32_MAX - step)
                return 0;
            Item* grown = new (std::nothrow) Item[m_array.capacity + step]();
            if (grown == nullptr)
                return 0;
            if (m_array.count != 0)
                std::memcpy(grown, m_array.items, sizeof(Item) * m_array.count);
            delete[] m_array.items;
            m_array.items = grown;
            m_array.capacity += step;
        }
        m_array.items[m_array.count++] = item;
        return 1;
    }
    const Item* GetAtConst(uint32_t index) const override { return &m_array.items[index]; }
    Item* GetAt(uint32_t index) override { return &m_array.items[index]; }

private:
    CItemArray<Item>& m_array;
};

struct CPointItem {
    int32_t x = 0;
    int32_t y = 0;
};
struct CTripleItem {
    uint32_t a = 0;
    uint32_t b = 0;
    uint32_t c = 0;
};
static_assert(sizeof(CPointItem) == 8 && sizeof(CTripleItem) == 12);

using CPointListAdapter = CItemListAdapter<CPointItem>;
using CTripleListAdapter = CItemListAdapter<CTripleItem>;
