// The lists in which the road network hands out signposts and turn pairs: growable arrays on
// the run-time heap whose capacity changes only once the larger array was obtained. Copies
// are deep (sign texts shared); a copy that cannot be allocated is empty.
#pragma once

#include "CPairList.h"
#include "CRefStrStd.h"
#include "CRoadSegment.h"

#include <cstdint>
#include <new>

template <class T>
class CGrowArray {
public:
    CGrowArray() = default;
    explicit CGrowArray(uint32_t growthStep) : m_step(growthStep == 0 ? 1 : growthStep) {}
    CGrowArray(const CGrowArray& other) : m_step(other.m_step) { CopyFrom(other); }
    CGrowArray& operator=(const CGrowArray& other)
    {
        if (this != &other) {
            Clear();
            m_step = other.m_step;
            CopyFrom(other);
        }
        return *this;
    }
    ~CGrowArray() { Clear(); }

    // 0, nothing changed, when the array cannot be had.
    int Reserve(uint32_t n)
    {
        if (n <= m_capacity)
            return 1;
        T* items = new (std::nothrow) T[n];
        if (items == nullptr)
            return 0;
        for (uint32_t i = 0; i < m_count; ++i)
            items[i] = m_items[i];
        delete[] m_items;
        m_items = items;
        m_capacity = n;
        return 1;
    }
    int Add(const T& item)
    {
        if (m_count == m_capacity && (m_capacity > UINT32_MAX - m_step || !Reserve(m_capacity + m_step)))
            return 0;
        m_items[m_count++] = item;
        return 1;
    }
    int Resize(uint32_t n, const T& fill)
    {
        if (n > m_count) {
            if (!Reserve(n))
                return 0;
            for (uint32_t i = m_count; i < n; ++i)
                m_items[i] = fill;
        }
        m_count = n;
        return 1;
    }
    void Clear()
    {
        delete[] m_items;
        m_items = nullptr;
        m_capacity = 0;
        m_count = 0;
    }
    uint32_t GetCount() const { return m_count; }
    uint32_t GetCapacity() const { return m_capacity; }
    T& operator[](uint32_t i) { return m_items[i]; }
    const T& operator[](uint32_t i) const { return m_items[i]; }
    T* Last() { return m_count == 0 ? nullptr : &m_items[m_count - 1]; }

private:
    void CopyFrom(const CGrowArray& other)
    {
        if (other.m_count == 0 || !Reserve(other.m_count))
            return;
        for (uint32_t i = 0; i < other.m_count; ++i)
            m_items[i] = other.m_items[i];
        m_count = other.m_count;
    }

    T* m_items = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
    uint32_t m_step = 10;
};

struct CSignText {
    CRefStrStd text;
    int32_t values[3] = {};
    uint16_t number = 0;
};

struct CSignEntry {
    CGrowArray<CGrowArray<CSignText>> groups;
    CGrowArray<CRoadSegment> path;   // starting with the segment asked about
    uint32_t value = 0;
};

using CSignList = CGrowArray<CSignEntry>;

struct CTurnPair {
    CRoadSegment from = CRoadSegment::Empty();
    CRoadSegment to = CRoadSegment::Empty();
};

using CTurnList = CGrowArray<CTurnPair>;

// Shape entries of segments (growth step 10).
using CShapeEntryList = CGrowArray<CShapeEntry>;
