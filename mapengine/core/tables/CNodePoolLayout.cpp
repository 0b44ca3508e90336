#include "CNodePoolLayout.h"

CNodePoolLayout::CNodePoolLayout(Kind kind, void* owner, const void* defaultElement, uint32_t value,
                                 uint32_t firstPage, int32_t pageSize, uint32_t growth, uint32_t inlineValue)
    : kind(kind),
      owner(owner),
      defaultElement(kind == Kind::Inline ? &inlineDefault : defaultElement),
      elementValue(value),
      mode(kind == Kind::Inline ? 0 : 1),
      powerOfTwo(0),
      shift(0),
      firstPageSize(firstPage),
      pageSize(pageSize),
      growth(growth),
      inlineDefault(inlineValue)
{
}

CNodePoolLayout::CNodePoolLayout(void* owner)
    : CNodePoolLayout(Kind::Owner, owner, nullptr, 0, 1u << kOwnerPageShift, 1 << kOwnerPageShift, 0)
{
    powerOfTwo = 1;
    shift = kOwnerPageShift;
}

CNodePoolLayout CNodePoolLayout::InitShared(uint32_t pageSize, const void* defaultElement, uint32_t value)
{
    return CNodePoolLayout(Kind::Shared, nullptr, defaultElement, value, pageSize, static_cast<int32_t>(pageSize), 0);
}

CNodePoolLayout CNodePoolLayout::InitInline(uint32_t firstPage, uint32_t growth, uint32_t defaultValue)
{
    return CNodePoolLayout(Kind::Inline, nullptr, nullptr, 1, firstPage, kSizedByGrowth, growth, defaultValue);
}

CNodePoolLayout CNodePoolLayout::InitOwned(void* owner, uint32_t firstPage, uint32_t growth)
{
    return CNodePoolLayout(Kind::Owned, owner, nullptr, 0, firstPage, kSizedByGrowth, growth);
}

CNodePoolLayout CNodePoolLayout::InitFixedFirst(uint32_t pageSize, uint32_t growth, const void* defaultElement,
                                                uint32_t value)
{
    return CNodePoolLayout(Kind::FixedFirst, nullptr, defaultElement, value, 1, static_cast<int32_t>(pageSize),
                           growth);
}

CNodePoolLayout CNodePoolLayout::InitGrowing(uint32_t firstPage, uint32_t growth, const void* defaultElement,
                                             uint32_t value)
{
    return CNodePoolLayout(Kind::Growing, nullptr, defaultElement, value, firstPage, kSizedByGrowth, growth);
}

bool CNodePoolLayout::Locate(uint32_t node, uint32_t* page, uint32_t* slot) const
{
    if (powerOfTwo != 0) {
        *page = node >> shift;
        *slot = node & ((1u << shift) - 1);
        return true;
    }
    if (pageSize > 0 && firstPageSize == static_cast<uint32_t>(pageSize)) {
        *page = node / firstPageSize;
        *slot = node % firstPageSize;
        return true;
    }
    return false;
}
