// A shared, reference-counted set of 16-bit attribute types: layers with equal sets share one.
#pragma once

#include <atomic>
#include <cstdint>

#include "CUShortSortedArray.h"

class CTypeSetHolder {
public:
    // A holder with one reference owning a copy of set; null when memory runs out.
    static CTypeSetHolder* Create(const CUShortArray& set);

    // Another layer shares the set.
    void AddRef() { m_refs.fetch_add(1, std::memory_order_relaxed); }
    // Drops one reference; the last frees the set and the holder. Null is ignored.
    static void Release(CTypeSetHolder* holder);

    const CUShortSortedArray& Set() const { return *m_set; }
    int32_t RefCount() const { return m_refs.load(std::memory_order_relaxed); }

private:
    explicit CTypeSetHolder(CUShortSortedArray* set) : m_set(set) {}
    ~CTypeSetHolder() = default;

    CUShortSortedArray* m_set;
    std::atomic<int32_t> m_refs{1};
};
