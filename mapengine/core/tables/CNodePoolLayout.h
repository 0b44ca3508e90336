// The page layout of a paged node store: how many nodes its first and later pages hold, how a
// node number splits into page and slot, and the element a new node is set from. The store's
// owner makes one with a constructor below and keeps it for the store's life; the store reads
// the fields.
#pragma once

#include <cstdint>

class CNodePoolLayout {
public:
    enum class Kind { Owner, Shared, Inline, Owned, FixedFirst, Growing };

    static constexpr int32_t kSizedByGrowth = -1;   // page size: later pages grow by growth
    static constexpr uint32_t kOwnerPageShift = 7;  // the owner kind's pages hold 128 nodes

    // Pages of 128 nodes, a node number split by shift and mask; no default element.
    explicit CNodePoolLayout(void* owner);
    // Pages of pageSize nodes, new nodes set from defaultElement.
    static CNodePoolLayout InitShared(uint32_t pageSize, const void* defaultElement, uint32_t value);
    // A first page of firstPage nodes, later ones by growth; new nodes set from the layout's
    // own copy of defaultValue.
    static CNodePoolLayout InitInline(uint32_t firstPage, uint32_t growth, uint32_t defaultValue);
    static CNodePoolLayout InitOwned(void* owner, uint32_t firstPage, uint32_t growth);
    // A first page of one node, then pages of pageSize.
    static CNodePoolLayout InitFixedFirst(uint32_t pageSize, uint32_t growth, const void* defaultElement,
                                          uint32_t value);
    static CNodePoolLayout InitGrowing(uint32_t firstPage, uint32_t growth, const void* defaultElement,
                                       uint32_t value);

    // The inline kind points into itself, so a layout stays where it was made.
    CNodePoolLayout(const CNodePoolLayout&) = delete;
    CNodePoolLayout& operator=(const CNodePoolLayout&) = delete;

    // Page and slot of a node when all pages hold the same number of nodes (by shift and mask
    // when that is a power of two, else by division); false when pages differ in size.
    bool Locate(uint32_t node, uint32_t* page, uint32_t* slot) const;

    Kind kind;
    void* owner;                  // not owned; null for the kinds without owner
    const void* defaultElement;
    uint32_t elementValue;
    uint32_t mode;                // 0 for the inline kind, 1 for the others
    uint32_t powerOfTwo;          // pages hold 2^shift nodes
    uint32_t shift;
    uint32_t firstPageSize;
    int32_t pageSize;             // kSizedByGrowth when later pages grow by growth
    uint32_t growth;
    uint32_t inlineDefault;       // the inline kind's default element

private:
    CNodePoolLayout(Kind kind, void* owner, const void* defaultElement, uint32_t value, uint32_t firstPage,
                    int32_t pageSize, uint32_t growth, uint32_t inlineValue = 0);
};
