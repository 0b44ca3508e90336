// Nodes of the string pool's tree, addressed by index and kept in fixed pages.
//
// The pages are sized by the owner's node pool layout: a first page, then pages of the layout's
// page size (or of its growth when later pages are sized by it). Each page is a
// non-growable item buffer: the first comes from allocator 0 of the engine's allocator set,
// later ones from allocator 1. Nodes are only appended and never move, so indices and the
// addresses of nodes stay valid until the store is emptied as a whole.
#pragma once

#include <cstdint>

#include "CNodePoolLayout.h"

class CItemBuffer;

class CNodeStore {
public:
    // left: child index in bits 0-30, colour in bit 31 (set: red); parent -1 for none.
    struct Node {
        const char* text;
        uint32_t left;
        uint32_t right;
        int32_t parent;
    };

    explicit CNodeStore(const CNodePoolLayout& layout) : m_layout(layout) {}
    ~CNodeStore() { Empty(); }
    CNodeStore(const CNodeStore&) = delete;
    CNodeStore& operator=(const CNodeStore&) = delete;

    // Stores node at the next index (the running node number). False, with nothing changed,
    // when a new page is needed and cannot be had.
    bool Append(const Node& node, uint32_t& index);

    // index must be below Count().
    Node& operator[](uint32_t index);
    const Node& operator[](uint32_t index) const;

    uint32_t Count() const { return m_count; }
    uint32_t PageCount() const { return m_pageCount; }

    // Gives every page back.
    void Empty();

private:
    bool AddPage();
    uint32_t FirstPageNodes() const;
    uint32_t LaterPageNodes() const;

    const CNodePoolLayout& m_layout;
    CItemBuffer** m_pages = nullptr;
    uint32_t m_pageCount = 0;
    uint32_t m_pageCapacity = 0;
    uint32_t m_count = 0;
};
