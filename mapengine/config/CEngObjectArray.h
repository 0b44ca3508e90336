// A growable array of objects on the general heap (EngAlloc / EngFree) in the engine's
// {items, capacity, count, growth step} form. Growing moves the elements into the new block,
// so the element type needs a move constructor that cannot fail; copies between arrays are
// the owner's, element by element.
#pragma once

#include "EngMemory.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

template <class T>
struct CEngObjectArray {
    static constexpr uint32_t kGrowthStep = 10;

    T* items = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
    uint32_t growthStep = kGrowthStep;

    CEngObjectArray() = default;
    ~CEngObjectArray() { Clear(); }
    CEngObjectArray(const CEngObjectArray&) = delete;
    CEngObjectArray& operator=(const CEngObjectArray&) = delete;

    // An element constructed from the arguments at the end, the array grown by the growth step
    // when full; null when memory runs out (the array is then unchanged).
    template <class... Args>
    T* Append(Args&&... args)
    {
        if (count == capacity && !Grow()) {
            return nullptr;
        }
        T* element = new (&items[count]) T(std::forward<Args>(args)...);
        ++count;
        return element;
    }
    // Destroys the element at index; the later ones move down by one. Nothing outside the array.
    void RemoveAt(uint32_t index)
    {
        if (index >= count) {
            return;
        }
        std::destroy_at(&items[index]);
        for (uint32_t i = index; i + 1 < count; ++i) {
            new (&items[i]) T(std::move(items[i + 1]));
            std::destroy_at(&items[i + 1]);
        }
        --count;
    }
    // Destroys every element and frees the block; the growth step stays.
    void Clear()
    {
        if (items != nullptr) {
            std::destroy_n(items, count);
            EngFree(items);
        }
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
        const size_t room = static_cast<size_t>(capacity) + step;
        T* grown = static_cast<T*>(EngAlloc(sizeof(T) * room));
        if (grown == nullptr) {
            return 0;
        }
        for (uint32_t i = 0; i < count; ++i) {
            new (&grown[i]) T(std::move(items[i]));
            std::destroy_at(&items[i]);
        }
        EngFree(items);
        items = grown;
        capacity = static_cast<uint32_t>(room);
        return 1;
    }
};
