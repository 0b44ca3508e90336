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
    // Room for capacity strings: nothing when there is room already; else a new array with
    // the strings shared into it. 1, or 0 when memory runs out or the capacity passes
    // kMaxCapacity (the list, its capacity too, is then unchanged).
    int Reserve(uint32_t capacity);
    // Grows with shares of value (reserving first) or releases the strings beyond count; the
    // result is the reserve's (1 when shrinking). The count is unchanged when the reserve fails.
    int Resize(uint32_t count, const CRefStrStd& value);

    static constexpr uint32_t kMaxCapacity = 0x10000000u / sizeof(CRefStrStd);

    CRefStrStd* items = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
    int32_t growthStep = kGrowthStep;
};
