// Growable list of 32-bit values on the process heap (malloc / free). The routing
// configuration keeps its connection handlers in one.
#pragma once

#include <cstdint>

class CIntList {
public:
    static constexpr uint32_t kDefaultGrowthStep = 10;

    explicit CIntList(uint32_t growthStep = kDefaultGrowthStep) : m_growthStep(growthStep) {}
    CIntList(const CIntList&) = delete;
    CIntList& operator=(const CIntList&) = delete;
    ~CIntList() { Free(); }

    // 1 when the capacity is at least count or was raised to exactly count; 0 when memory
    // runs out (the list is then unchanged).
    int Reserve(uint32_t count);
    // A full list first grows by the growth step. 0 when it cannot grow (nothing appended).
    int Add(uintptr_t value);
    void Free();

    uint32_t Count() const { return m_count; }
    uint32_t Capacity() const { return m_capacity; }
    uintptr_t operator[](uint32_t i) const { return m_data[i]; }

private:
    // Values are pointer-sized on this host so that a handler's address survives.
    uintptr_t* m_data = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
    uint32_t m_growthStep;
};
