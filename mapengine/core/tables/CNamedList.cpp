#include "CNamedList.h"

#include <cstring>
#include <memory>
#include <new>

#include "EngArrayHelpers.h"
#include "EngMemory.h"

static_assert(EngRefStringList<CNamedList>, "the array helpers tear the named list down");

CNamedList::~CNamedList()
{
    EngArrayDestroyRefStrings(*this);
}

void CNamedList::FreeItems(Entry* storage)
{
    EngFree(storage);
}

CNamedList::Entry* CNamedList::FindEntry(const char* name) const
{
    if (name == nullptr || *name == '\0') {
        return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (std::strcmp(items[i].name.c_str(), name) == 0) {
            return &items[i];
        }
    }
    return nullptr;
}

void* CNamedList::Find(const char* name) const
{
    const Entry* entry = FindEntry(name);
    return entry != nullptr ? entry->data : nullptr;
}

int CNamedList::Add(const char* name, void* data)
{
    if (name == nullptr || *name == '\0') {
        return 0;
    }
    CRefStrStd copy;
    if (copy.Assign(name, std::strlen(name)) == 0) {
        return 0;
    }
    if (count == capacity) {
        const uint32_t step = growthStep > 0 ? growthStep : kGrowthStep;
        const uint64_t grown = static_cast<uint64_t>(capacity) + step;
        if (grown > UINT32_MAX || grown > SIZE_MAX / sizeof(Entry)) {
            return 0;
        }
        auto* fresh = static_cast<Entry*>(EngAlloc(static_cast<size_t>(grown) * sizeof(Entry)));
        if (fresh == nullptr) {
            return 0;
        }
        for (uint32_t i = 0; i < count; ++i) {
            new (&fresh[i]) Entry{std::move(items[i].name), items[i].data};
            std::destroy_at(&items[i]);
        }
        FreeItems(items);
        items = fresh;
        capacity = static_cast<uint32_t>(grown);
    }
    new (&items[count]) Entry{std::move(copy), data};
    ++count;
    return 1;
}

int CNamedList::Set(const char* name, void* data)
{
    if (Entry* entry = FindEntry(name)) {
        entry->data = data;
        return 1;
    }
    return Add(name, data);
}

void CNamedList::Clear()
{
    for (uint32_t i = 0; i < count; ++i) {
        items[i].name.Release();
        std::destroy_at(&items[i]);
    }
    count = 0;
}
