// A growable array of (key, value) string pairs on the engine heap, grown by a fixed step.
#pragma once

#include "CRefStrStd.h"

#include <cstdint>

class CStringPairArray {
public:
    static constexpr uint32_t kDefaultGrowthStep = 10;

    struct Pair {
        CRefStrStd key;
        CRefStrStd value;
    };

    explicit CStringPairArray(uint32_t growthStep = kDefaultGrowthStep)
        : m_growthStep(growthStep > 0 ? growthStep : 1)
    {
    }
    ~CStringPairArray();
    CStringPairArray(const CStringPairArray&) = delete;
    CStringPairArray& operator=(const CStringPairArray&) = delete;

    // Appends a copy of both texts (null reads as ""). 1, or 0 when memory runs out (the
    // array is then unchanged).
    int Add(const char* key, const char* value);
    // Releases every pair; the capacity remains.
    void RemoveAll();
    // Releases every pair and frees the storage: capacity and count 0, the growth step stays.
    void Clear();

    uint32_t GetCount() const { return m_count; }
    uint32_t GetCapacity() const { return m_capacity; }
    // No bounds check: callers check against GetCount.
    const Pair& GetAt(uint32_t index) const { return m_pairs[index]; }

private:
    int Grow();

    Pair* m_pairs = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
    uint32_t m_growthStep;
};
