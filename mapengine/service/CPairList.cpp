#include "CPairList.h"

#include "EngMemory.h"

#include <cstring>
#include <new>

namespace {

template <class T>
T** CreateIn(T** holder)
{
    void* block = EngPoolAllocPlain(sizeof(T));
    *holder = block == nullptr ? nullptr : new (block) T;
    return holder;
}

template <class T>
void DestroyIn(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    EngPoolFree(object);
}

}  // namespace

CShapeEntryArray** CShapeEntryArray::Create(CShapeEntryArray** holder) { return CreateIn(holder); }

void CShapeEntryArray::Clear(CShapeEntryArray** holder)
{
    EngPoolFree((*holder)->entries);
    (*holder)->entries = nullptr;
    (*holder)->count = 0;
}

void CShapeEntryArray::Delete(CShapeEntryArray** holder)
{
    if (*holder == nullptr)
        return;
    Clear(holder);
    DestroyIn(*holder);
}

CPairList** CPairList::Create(CPairList** holder) { return CreateIn(holder); }

void CPairList::FreePairs(CPairList& list)
{
    EngPoolFree(list.pairs);
    list.pairs = nullptr;
    list.count = 0;
}

void CPairList::Delete(CPairList** holder)
{
    if (*holder == nullptr)
        return;
    FreePairs(**holder);
    DestroyIn(*holder);
}

bool CPairList::Assign(CPairList& target, const CPairList& source)
{
    if (&target == &source || (target.pairs == source.pairs && target.count == source.count))
        return true;
    CBytePair* copy = nullptr;
    if (source.count != 0) {
        copy = static_cast<CBytePair*>(EngPoolAllocPlain(sizeof(CBytePair) * source.count));
        if (copy == nullptr) {
            FreePairs(target);
            return false;
        }
        std::memcpy(copy, source.pairs, sizeof(CBytePair) * source.count);
    }
    FreePairs(target);
    target.pairs = copy;
    target.count = source.count;
    return true;
}

CIndexedPairTable** CIndexedPairTable::Create(CIndexedPairTable** holder) { return CreateIn(holder); }

bool CIndexedPairTable::GetEntry(CIndexedPairTable* const* holder, uint32_t index, int16_t& value, uint32_t& next,
                                 CPairList& pairs)
{
    const CIndexedPairTable& table = **holder;
    if (index >= table.count)
        return false;
    const CIndexedPairEntry& entry = table.entries[index];
    value = entry.value;
    CPairList::Assign(pairs, entry.pairs);
    next = 0;
    for (uint32_t i = 0; i < entry.pairs.count; ++i) {
        if (entry.pairs.pairs[i].first + 1u > next)
            next = entry.pairs.pairs[i].first + 1u;
    }
    return true;
}

void CIndexedPairTable::Delete(CIndexedPairTable** holder)
{
    CIndexedPairTable* table = *holder;
    if (table == nullptr)
        return;
    for (uint32_t i = 0; i < table->count; ++i)
        CPairList::FreePairs(table->entries[i].pairs);
    EngPoolFree(table->entries);
    DestroyIn(table);
}

CSegmentPairTable** CSegmentPairTable::Create(CSegmentPairTable** holder) { return CreateIn(holder); }

bool CSegmentPairTable::GetEntry(CSegmentPairTable* const* holder, uint32_t index, CRoadSegment& segment,
                                 CPairList& pairs)
{
    const CSegmentPairTable& table = **holder;
    if (index >= table.count)
        return false;
    segment = table.entries[index].segment;
    return CPairList::Assign(pairs, table.entries[index].pairs);
}

void CSegmentPairTable::Delete(CSegmentPairTable** holder)
{
    CSegmentPairTable* table = *holder;
    if (table == nullptr)
        return;
    for (uint32_t i = 0; i < table->count; ++i)
        CPairList::FreePairs(table->entries[i].pairs);
    EngPoolFree(table->entries);
    DestroyIn(table);
}
