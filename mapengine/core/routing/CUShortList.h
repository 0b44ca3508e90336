// Growable list of 16-bit values on the process heap (malloc / free).
#pragma once

#include <cstdint>

class CUShortList {
public:
    static constexpr uint32_t kDefaultGrowthStep = 10;

    explicit CUShortList(uint32_t growthStep = kDefaultGrowthStep) : m_growthStep(growthStep) {}
    CUShortList(const CUShortList&) = delete;
    CUShortList& operator=(const CUShortList&) = delete;
    ~CUShortList() { Free(); }

    // 1 when the capacity is at least count or was raised to exactly count; 0 when memory
    // runs out (the list is then unchanged).
    int Reserve(uint32_t count);
    // A full list first grows by the growth step. 0 when it cannot grow (nothing appended).
    int Add(uint16_t value);
    // Empties the list and gives its buffer back.
    void Free();

    uint32_t Count() const { return m_count; }
    uint32_t Capacity() const { return m_capacity; }
    const uint16_t* Data() const { return m_data; }
    uint16_t operator[](uint32_t i) const { return m_data[i]; }

private:
    uint16_t* m_data = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
    uint32_t m_growthStep;
};
