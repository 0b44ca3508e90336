// A growable array of plain values on the engine heap in the engine's {items, capacity,
// count, growth step} form. Values are moved with memcpy, so they must be trivially copyable;
// an owner of values that own memory frees that memory itself before Free.
#pragma once

#include "EngMemory.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

template <class T>
struct CEngPlainArray {
    static_assert(std::is_trivially_copyable_v<T>);
    static constexpr uint32_t kGrowthStep = 10;

    T* items = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
    uint32_t growthStep = kGrowthStep;

    // Inserts value at index (at most count; later values move up). 1, or 0 when memory runs
    // out or index is past the end (nothing changes).
    int Insert(uint32_t index, const T& value)
    {
        if (index > count || (count == capacity && !Grow())) {
            return 0;
        }
        std::memmove(items + index + 1, items + index, sizeof(T) * (count - index));
        std::memcpy(items + index, &value, sizeof(T));
        ++count;
        return 1;
    }
    int Append(const T& value) { return Insert(count, value); }
    // Takes the value at index out (later values move down); nothing outside the array.
    void RemoveAt(uint32_t index)
    {
        if (index < count) {
            std::memmove(items + index, items + index + 1, sizeof(T) * (count - index - 1));
            --count;
        }
    }
    // Gives the storage back and empties the array.
    void Free()
    {
        EngFree(items);
        items = nullptr;
        capacity = 0;
        count = 0;
    }

private:
    int Grow()
    {
        const uint32_t step = growthStep > 0 ? growthStep : 1;
        if (capacity > UINT32_MAX / sizeof(T) - step) {
            return 0;
        }
        T* grown = static_cast<T*>(EngAlloc(sizeof(T) * (static_cast<size_t>(capacity) + step)));
        if (grown == nullptr) {
            return 0;
        }
        if (count > 0) {
            std::memcpy(grown, items, sizeof(T) * count);
        }
        EngFree(items);
        items = grown;
        capacity += step;
        return 1;
    }
};
