// Tear-down of the engine's plain entry arrays: {items, capacity, count}.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

// A named list whose entries carry a reference-counted name (name.Release() drops this
// entry's share and frees the text when it was the last) and whose entry storage is given
// back by List::FreeItems.
template <class List>
concept EngRefStringList = requires(List& list) {
    list.items[0].name.Release();
    List::FreeItems(list.items);
    list.capacity = 0;
    list.count = 0;
};

// Releases every entry's name, frees the entry storage and leaves the list empty.
template <EngRefStringList List>
void EngArrayDestroyRefStrings(List& list)
{
    if (list.items != nullptr) {
        for (decltype(list.count) i = 0; i < list.count; ++i) {
            list.items[i].name.Release();
        }
        List::FreeItems(list.items);
    }
    list.items = nullptr;
    list.capacity = 0;
    list.count = 0;
}

// An array of entries built in runtime-heap storage; the entry type has a virtual destructor.
template <class Array>
concept EngEntryArray = requires(Array& array) {
    std::destroy_at(&array.items[0]);
    array.capacity = 0;
    array.count = 0;
};

// Runs every entry's destructor, frees the storage with the runtime heap and empties the array.
template <EngEntryArray Array>
void EngArrayDestroyEntries(Array& array)
{
    if (array.items != nullptr) {
        for (decltype(array.count) i = 0; i < array.count; ++i) {
            std::destroy_at(&array.items[i]);
        }
        std::free(array.items);
    }
    array.items = nullptr;
    array.capacity = 0;
    array.count = 0;
}
