// A growable array of signed 32-bit values that owns its storage (none while empty).
#pragma once

#include <cstdint>

class cvnCIntArray {
public:
    cvnCIntArray() = default;
    cvnCIntArray(const cvnCIntArray& other) { *this = other; }
    ~cvnCIntArray() { Clear(); }
    // Copies the other array (nothing for itself); out of memory leaves this one empty.
    cvnCIntArray& operator=(const cvnCIntArray& other);

    // Frees the values; count 0.
    void Clear();
    // Replaces the contents with a copy of count values. 0; -1 for a zero count or null
    // values, or when memory runs out (the array is then empty).
    int Assign(uint32_t count, const int32_t* values);
    // Adds one value at the end; when memory runs out the value is lost and the array stays
    // as it was.
    void Append(int32_t value);

    uint32_t GetCount() const { return m_count; }
    const int32_t* GetValues() const { return m_values; }

private:
    uint32_t m_count = 0;
    int32_t* m_values = nullptr;
};
