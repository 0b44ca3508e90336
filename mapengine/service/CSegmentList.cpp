#include "CSegmentList.h"

#include "EngMemory.h"

#include <cstring>

namespace {

void CopyItems(CRoadSegment* to, const CRoadSegment* from, uint32_t count)
{
    if (count != 0)
        std::memcpy(static_cast<void*>(to), from, sizeof(CRoadSegment) * count);
}

}  // namespace

void* ISegmentList::operator new(size_t size, const std::nothrow_t&) noexcept { return EngPoolAllocPlain(size); }

void ISegmentList::operator delete(void* block) noexcept { EngPoolFree(block); }

void ISegmentList::Delete(ISegmentList** holder)
{
    if (*holder != nullptr)
        delete *holder;
}

bool ISegmentList::AddSegment(ISegmentList** holder, const CRoadSegment& segment)
{
    return (*holder)->Add(segment) == 1;
}

ISegmentList** ISegmentList::Assign(ISegmentList** target, ISegmentList* const* source)
{
    ISegmentList* to = *target;
    const ISegmentList* from = *source;
    if (to == from)
        return target;
    to->Clear();
    for (uint32_t i = 0; i < from->GetCount(); ++i) {
        if (to->Add(*from->GetAtConst(i)) != 1)
            break;
    }
    return target;
}

ISegmentList** CreateSegmentList(ISegmentList** holder)
{
    *holder = new (std::nothrow) CSegmentList(CSegmentList::kDefaultGrowthStep);
    return holder;
}

ISegmentList** CreateSegmentListCopy(ISegmentList** holder, ISegmentList* const* source)
{
    CreateSegmentList(holder);
    if (*holder != nullptr)
        ISegmentList::Assign(holder, source);
    return holder;
}

CFixedSegmentList::CFixedSegmentList()
{
    const CRoadSegment empty = CRoadSegment::Empty();
    for (CRoadSegment& s : m_items)
        s = empty;
}

int CFixedSegmentList::Add(const CRoadSegment& segment)
{
    if (m_count >= kCapacity)
        return 0;
    m_items[m_count++] = segment;
    return 1;
}

CSegmentList::CSegmentList(const CSegmentList& other) : ISegmentList(other)
{
    m_array.growthStep = other.m_array.growthStep;
    if (Reserve(other.m_array.count)) {
        CopyItems(m_array.items, other.m_array.items, other.m_array.count);
        m_array.count = other.m_array.count;
    }
}

int CSegmentList::Resize(uint32_t n, const CRoadSegment& fill)
{
    if (n > m_array.count) {
        if (!Reserve(n))
            return 0;
        for (uint32_t i = m_array.count; i < n; ++i)
            m_array.items[i] = fill;
    }
    m_array.count = n;
    return 1;
}

int CSegmentList::AddToArray(CSegmentArray& array, const CRoadSegment& segment)
{
    if (array.count >= array.capacity) {
        const uint32_t step = array.growthStep == 0 ? 1 : array.growthStep;
        if (array.capacity > UINT32_MAX - step || !Reserve(array, array.capacity + step))
            return 0;
    }
    array.items[array.count++] = segment;
    return 1;
}

int CSegmentList::Reserve(CSegmentArray& array, uint32_t n)
{
    if (array.capacity >= n)
        return 1;
    auto* items = static_cast<CRoadSegment*>(EngPoolAllocPlain(sizeof(CRoadSegment) * static_cast<size_t>(n)));
    if (items == nullptr)
        return 0;
    CopyItems(items, array.items, array.count);
    EngPoolFree(array.items);
    array.items = items;
    array.capacity = n;
    return 1;
}

void CSegmentList::FreeItems(CSegmentArray& array)
{
    EngPoolFree(array.items);
    array.items = nullptr;
    array.capacity = 0;
    array.count = 0;
}
