// Growable array of 16-bit values in engine memory (EngAlloc / EngFree).
#pragma once

#include <cstdint>

class CUShortArray {
public:
    static constexpr uint32_t kDefaultGrowthStep = 10;

    explicit CUShortArray(uint32_t growthStep = kDefaultGrowthStep) : m_growthStep(growthStep) {}
    // An array with other's growth step and values; empty when memory runs out.
    CUShortArray(const CUShortArray& other);
    // Takes other's values; other is left empty with its growth step.
    CUShortArray(CUShortArray&& other) noexcept;
    CUShortArray& operator=(const CUShortArray&) = delete;
    ~CUShortArray();

    // 1, or 0 on no memory (the array is then unchanged). Grows the capacity to count when it
    // is below; never shrinks.
    int Reserve(uint32_t count);
    // 1, or 0 on no memory. A full array first grows by its growth step.
    int Append(uint16_t value);
    // 1, or 0 on no memory or an index past the 32-bit range. Afterwards the array holds
    // max(length, index) + 1 values: the values from index on move up by one, places between
    // the old end and index are 0, and value is at index.
    int InsertAt(uint16_t value, uint32_t index);
    // Copies other's values and growth step; nothing when other is this array. 1, or 0 on no
    // memory (the array is then unchanged).
    int Assign(const CUShortArray& other);
    // No values; the room stays.
    void Clear() { m_length = 0; }
    // Adds count values of 0 at the end. 1, or 0 on no memory (the array is then unchanged).
    int Grow(uint32_t count);
    // Exactly count values: added places hold fill, a shorter array keeps its room. 1, or 0
    // on no memory (the array is then unchanged).
    int Resize(uint32_t count, uint16_t fill);
    // Puts value after every value not greater than it, so equal values keep insertion order.
    // 1, or 0 on no memory (the array is then unchanged).
    int InsertSorted(uint16_t value);

    uint32_t Length() const { return m_length; }
    uint32_t Capacity() const { return m_capacity; }
    uint32_t GrowthStep() const { return m_growthStep; }
    const uint16_t* Data() const { return m_values; }
    uint16_t operator[](uint32_t i) const { return m_values[i]; }
    uint16_t& operator[](uint32_t i) { return m_values[i]; }

private:
    // Room for at least count values, adding at least one growth step when it must grow.
    int GrowFor(uint32_t count);

    uint16_t* m_values = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_length = 0;
    uint32_t m_growthStep;
};
