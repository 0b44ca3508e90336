// A growable list of single engine strings in the engine's {items, capacity, count, growth
// step} form; the item storage comes from the engine heap (EngAlloc), the first count items
// are strings.
#pragma once

#include <cstdint>

#include "CRefStrStd.h"

class CRefStrList {
public:
    static constexpr int32_t kGrowthStep = 10;

    CRefStrList() = default;
    explicit CRefStrList(int32_t step) : growthStep(step) {}
    ~CRefStrList() { Clear(); }
    CRefStrList(const CRefStrList&) = delete;
    CRefStrList& operator=(const CRefStrList&) = delete;

    // Drops the share of every string and frees the storage: items null, capacity and count
    // 0. The growth step stays.
    void Clear();

    CRefStrStd* items = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
    int32_t growthStep = kGrowthStep;
};
