// Growable array of 32-bit values on the runtime heap.
#pragma once

#include <cstdint>

class CUIntArray {
public:
    static constexpr uint32_t kDefaultGrowthStep = 10;

    explicit CUIntArray(uint32_t growthStep = kDefaultGrowthStep) : m_growthStep(growthStep) {}
    ~CUIntArray();
    CUIntArray(const CUIntArray&) = delete;
    CUIntArray& operator=(const CUIntArray&) = delete;

    // 1, or 0 on no memory (the array is then unchanged). Grows the capacity to count when it
    // is below; never shrinks.
    int Reserve(uint32_t count);
    // 1, or 0 on no memory. Shrinking only lowers the length; growing fills the new places
    // with fill.
    int Resize(uint32_t count, uint32_t fill);

    uint32_t Length() const { return m_length; }
    uint32_t Capacity() const { return m_capacity; }
    uint32_t GrowthStep() const { return m_growthStep; }
    uint32_t* Data() { return m_values; }
    const uint32_t* Data() const { return m_values; }
    uint32_t& operator[](uint32_t i) { return m_values[i]; }
    uint32_t operator[](uint32_t i) const { return m_values[i]; }

private:
    uint32_t* m_values = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_length = 0;
    uint32_t m_growthStep;
};
