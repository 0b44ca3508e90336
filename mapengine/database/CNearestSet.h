// The N best candidates of a search by a 32-bit distance, each point taken once.
//
// A max-heap keeps the worst candidate on top so that it is replaced cheaply; a red-black tree
// of the points offered stays for the set's life, so a point once offered is refused again even
// after its candidate was dropped. Both live in item buffers addressed by index. Candidates tied
// at the worst distance are all kept, so the set may hold more than N entries; results are
// handed out nearest first, ties in the order they were offered.
#pragma once

#include "CItemBuffer.h"
#include "CNodePoolLayout.h"
#include "CRoadPosition.h"

#include <cstdint>

class IEngAllocator;

struct CNearestKey {
    int32_t x = 0;
    int32_t y = 0;
};

// What a search offers: the candidate, its distance and one word of its own.
struct CNearestCandidate {
    CRoadPosition position;
    uint32_t distance = 0;
    uint32_t extra = 0;
};

struct CNearestEntry {
    CNearestCandidate candidate;
    uint32_t keyNumber = 0;   // insertion number of the candidate's point, from 0
    uint32_t reserved = 0;
};

// Red-black tree of points; node 0 is the sentinel (no child), real nodes count from 1.
class CNearestTree {
public:
    static constexpr uint32_t kMaxKeys = 0xFFFFFFFA;
    static constexpr uint32_t kRedBit = 0x80000000;
    static constexpr uint32_t kChildMask = 0x7FFFFFFF;
    static constexpr uint32_t kNoParent = 0xFFFFFFFF;

    struct Node {
        CNearestKey key;
        uint32_t left = 0;    // child index, colour in bit 31
        uint32_t right = 0;
        uint32_t parent = kNoParent;
    };

    // One growable page: the layout's first page of nodes, grown by its growth.
    CNearestTree(const CNodePoolLayout& layout, IEngAllocator& allocator);
    CNearestTree(const CNearestTree&) = delete;
    CNearestTree& operator=(const CNearestTree&) = delete;

    bool Valid() const { return m_valid; }
    // The key's insertion number (node index - 1), or -1.
    int64_t Find(const CNearestKey& key) const;
    // 1 when inserted; 0 when full or no node could be stored. reuseIndex, when not 0, names a
    // node already in the store that is written over.
    int Insert(const CNearestKey& key, uint32_t reuseIndex = 0);

    uint32_t KeyCount() const { return m_keyCount; }
    uint32_t Root() const { return m_root; }
    uint32_t NodeCount() const { return m_nodes.Count(); }
    const Node& NodeAt(uint32_t index) const { return *static_cast<const Node*>(m_nodes.Item(index)); }
    static bool IsRed(const Node& n) { return (n.left & kRedBit) != 0; }
    static uint32_t Left(const Node& n) { return n.left & kChildMask; }

private:
    Node& At(uint32_t index) { return *static_cast<Node*>(m_nodes.Item(index)); }
    void SetLeft(uint32_t index, uint32_t child);
    void SetRed(uint32_t index, bool red);
    bool Red(uint32_t index) { return index != 0 && IsRed(At(index)); }
    void Replace(uint32_t parent, uint32_t oldChild, uint32_t newChild);
    void RotateLeft(uint32_t x);
    void RotateRight(uint32_t x);
    void FixUp(uint32_t z);

    CItemBuffer m_nodes;
    uint32_t m_keyCount = 0;
    uint32_t m_root = 0;
    bool m_valid = false;
};

class CNearestSet {
public:
    // With a null allocator the set takes the runtime heap.
    explicit CNearestSet(uint32_t capacity, IEngAllocator* allocator = nullptr);
    CNearestSet(const CNearestSet&) = delete;
    CNearestSet& operator=(const CNearestSet&) = delete;

    bool Valid() const { return m_valid; }
    // 1 when kept or refused (same point as before, or too far); 0 on storage failure or when
    // the set is not valid.
    int Offer(const CNearestCandidate& candidate, const CNearestKey& key);
    // Entries held; may exceed the capacity while candidates tie at the worst distance.
    uint32_t GetCount() const { return m_heapCount; }
    uint32_t Capacity() const { return m_capacity; }
    // Writes the nearest min(max, held) entries ordered by (distance, key number) and answers
    // how many.
    uint32_t CopyNearest(CNearestEntry* out, uint32_t max) const;

    const CNearestTree& Tree() const { return m_tree; }
    // Heap entries 1..GetCount() in storage order.
    const CNearestEntry& EntryAt(uint32_t index) const { return Entry(index); }

private:
    CNearestEntry& Entry(uint32_t index) const { return *static_cast<CNearestEntry*>(m_heap.Item(index)); }
    int Push(const CNearestEntry& entry);
    void Pop();
    void Swap(uint32_t a, uint32_t b);

    uint32_t m_capacity;
    CNodePoolLayout m_treeLayout;   // before the tree, which reads it
    CNearestTree m_tree;
    mutable CItemBuffer m_heap;   // entry 0 is the dummy
    uint32_t m_heapCount = 0;
    bool m_valid = false;
};
