// One type-set holder per layer, in one block that starts with the element count.
#pragma once

#include <cstdint>

class CTypeSetHolder;

class CTypeSetVector {
public:
    // count empty slots; null when memory runs out.
    static CTypeSetVector* Create(uint32_t count);
    // Releases every holder, last slot first, then frees the vector. Null is ignored.
    static void Release(CTypeSetVector* vector);

    uint32_t Count() const { return m_count; }
    CTypeSetHolder*& operator[](uint32_t i) { return Slots()[i]; }
    CTypeSetHolder* operator[](uint32_t i) const { return Slots()[i]; }

private:
    explicit CTypeSetVector(uint32_t count) : m_count(count) {}
    CTypeSetHolder** Slots() const
    {
        return reinterpret_cast<CTypeSetHolder**>(const_cast<CTypeSetVector*>(this) + 1);
    }

    alignas(16) uint32_t m_count;
};
