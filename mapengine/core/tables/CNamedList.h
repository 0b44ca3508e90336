// A short list of (name, pointer) pairs searched by name, first match wins.
//
// The fields are public in the engine's plain-array form {items, capacity, count} so that
// EngArrayDestroyRefStrings can tear a list down; entry storage comes from EngAlloc. The list
// never owns what its data pointers point to.
#pragma once

#include <cstdint>

#include "CRefStrStd.h"

class CNamedList {
public:
    static constexpr uint32_t kGrowthStep = 10;

    struct Entry {
        CRefStrStd name;
        void* data;
    };

    CNamedList() = default;
    // Releases the names and the entry storage.
    ~CNamedList();
    CNamedList(const CNamedList&) = delete;
    CNamedList& operator=(const CNamedList&) = delete;

    // Appends an entry; duplicate names are allowed. 1, or 0 for a null or empty name or
    // when memory runs out.
    int Add(const char* name, void* data);
    // The data of the first entry whose name equals name (byte comparison); null when there
    // is none and for a null or empty name.
    void* Find(const char* name) const;
    // Overwrites the data of the first entry named name, or appends an entry when there is
    // none. 1, or 0 for a null or empty name or when memory runs out.
    int Set(const char* name, void* data);
    // Releases every name and sets the count to 0; the capacity remains.
    void Clear();

    // Gives entry storage back (the names must have been released).
    static void FreeItems(Entry* storage);

    Entry* items = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
    uint32_t growthStep = kGrowthStep;

private:
    Entry* FindEntry(const char* name) const;
};
