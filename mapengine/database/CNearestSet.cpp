#include "CNearestSet.h"

#include "EngAllocators.h"

#include <utility>

namespace {

IEngAllocator& RuntimeHeap()
{
    static CHeapAllocator heap;
    return heap;
}

// Slot 0 of the heap and slots not yet written: nothing in them may pass for a candidate.
CNearestEntry DummyEntry()
{
    CNearestEntry e;
    e.candidate.position.chainFraction = -1.0;
    e.keyNumber = 0xFFFFFFFF;
    return e;
}

bool KeyLess(const CNearestKey& a, const CNearestKey& b)
{
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

}  // namespace

CNearestTree::CNearestTree(const CNodePoolLayout& layout, IEngAllocator& allocator) : m_nodes(true, allocator)
{
    const uint32_t size = sizeof(Node);
    if (m_nodes.Open(size, layout.firstPageSize * size, layout.growth * size, false) == 0) {
        return;
    }
    Node* sentinel = static_cast<Node*>(m_nodes.Append(1));
    if (sentinel == nullptr) {
        return;
    }
    *sentinel = Node{};
    m_valid = true;
}

int64_t CNearestTree::Find(const CNearestKey& key) const
{
    uint32_t index = m_root;
    while (index != 0) {
        const Node& n = NodeAt(index);
        if (key.x == n.key.x && key.y == n.key.y) {
            return static_cast<int64_t>(index) - 1;
        }
        index = KeyLess(key, n.key) ? Left(n) : n.right;
    }
    return -1;
}

void CNearestTree::SetLeft(uint32_t index, uint32_t child)
{
    Node& n = At(index);
    n.left = (n.left & kRedBit) | (child & kChildMask);
}

void CNearestTree::SetRed(uint32_t index, bool red)
{
    Node& n = At(index);
    n.left = red ? (n.left | kRedBit) : (n.left & kChildMask);
}

void CNearestTree::Replace(uint32_t parent, uint32_t oldChild, uint32_t newChild)
{
    if (parent == kNoParent) {
        m_root = newChild;
    } else if (Left(At(parent)) == oldChild) {
        SetLeft(parent, newChild);
    } else {
        At(parent).right = newChild;
    }
}

void CNearestTree::RotateLeft(uint32_t x)
{
    const uint32_t y = At(x).right;
    const uint32_t inner = Left(At(y));
    At(x).right = inner;
    if (inner != 0) {
        At(inner).parent = x;
    }
    const uint32_t parent = At(x).parent;
    At(y).parent = parent;
    Replace(parent, x, y);
    SetLeft(y, x);
    At(x).parent = y;
}

void CNearestTree::RotateRight(uint32_t x)
{
    const uint32_t y = Left(At(x));
    const uint32_t inner = At(y).right;
    SetLeft(x, inner);
    if (inner != 0) {
        At(inner).parent = x;
    }
    const uint32_t parent = At(x).parent;
    At(y).parent = parent;
    Replace(parent, x, y);
    At(y).right = x;
    At(x).parent = y;
}

void CNearestTree::FixUp(uint32_t z)
{
    while (z != m_root && Red(At(z).parent)) {
        uint32_t p = At(z).parent;
        const uint32_t g = At(p).parent;
        const bool parentIsLeft = Left(At(g)) == p;
        const uint32_t u = parentIsLeft ? At(g).right : Left(At(g));
        if (Red(u)) {
            SetRed(p, false);
            SetRed(u, false);
            SetRed(g, true);
            z = g;
            continue;
        }
        if (parentIsLeft && At(p).right == z) {
            RotateLeft(p);
            z = p;
            p = At(z).parent;
        } else if (!parentIsLeft && Left(At(p)) == z) {
            RotateRight(p);
            z = p;
            p = At(z).parent;
        }
        SetRed(p, false);
        SetRed(g, true);
        if (parentIsLeft) {
            RotateRight(g);
        } else {
            RotateLeft(g);
        }
    }
    SetRed(m_root, false);
}

int CNearestTree::Insert(const CNearestKey& key, uint32_t reuseIndex)
{
    if (!m_valid || m_keyCount >= kMaxKeys) {
        return 0;
    }
    uint32_t parent = kNoParent;
    uint32_t index = m_root;
    while (index != 0) {
        parent = index;
        const Node& n = NodeAt(index);
        index = KeyLess(key, n.key) ? Left(n) : n.right;
    }
    uint32_t z = reuseIndex;
    if (z == 0) {
        uint32_t count = 0;
        if (m_nodes.Append(1, &count) == nullptr) {
            return 0;
        }
        z = count - 1;
    } else if (z >= m_nodes.Count()) {
        return 0;
    }
    Node& node = At(z);
    node.key = key;
    node.left = kRedBit;
    node.right = 0;
    node.parent = parent;
    if (parent == kNoParent) {
        m_root = z;
    } else if (KeyLess(key, At(parent).key)) {
        SetLeft(parent, z);
    } else {
        At(parent).right = z;
    }
    FixUp(z);
    ++m_keyCount;
    return 1;
}

CNearestSet::CNearestSet(uint32_t capacity, IEngAllocator* allocator)
    : m_capacity(capacity),
      m_treeLayout(CNodePoolLayout::InitInline(2 * capacity, capacity, 0)),
      m_tree(m_treeLayout, allocator != nullptr ? *allocator : RuntimeHeap()),
      m_heap(true, allocator != nullptr ? *allocator : RuntimeHeap())
{
    // A set of no places could only ever refuse; it is treated as one without storage.
    if (capacity == 0 || !m_tree.Valid()) {
        return;
    }
    const uint32_t size = sizeof(CNearestEntry);
    if (m_heap.Open(size, capacity * size, capacity * size, false) == 0) {
        return;
    }
    void* dummy = m_heap.Append(1);
    if (dummy == nullptr) {
        return;
    }
    *static_cast<CNearestEntry*>(dummy) = DummyEntry();
    m_valid = true;
}

void CNearestSet::Swap(uint32_t a, uint32_t b)
{
    std::swap(Entry(a), Entry(b));
}

int CNearestSet::Push(const CNearestEntry& entry)
{
    // Slots freed by pops are reused; the buffer grows only past its high-water mark.
    if (m_heapCount + 1 >= m_heap.Count()) {
        void* slot = m_heap.Append(1);
        if (slot == nullptr) {
            return 0;
        }
        *static_cast<CNearestEntry*>(slot) = DummyEntry();
    }
    uint32_t i = ++m_heapCount;
    Entry(i) = entry;
    while (i > 1 && Entry(i / 2).candidate.distance < Entry(i).candidate.distance) {
        Swap(i, i / 2);
        i /= 2;
    }
    return 1;
}

void CNearestSet::Pop()
{
    if (m_heapCount == 0) {
        return;
    }
    Entry(1) = Entry(m_heapCount);
    Entry(m_heapCount) = DummyEntry();
    --m_heapCount;
    uint32_t i = 1;
    for (;;) {
        uint32_t child = 2 * i;
        if (child > m_heapCount) {
            break;
        }
        if (child + 1 <= m_heapCount &&
            Entry(child + 1).candidate.distance >= Entry(child).candidate.distance) {
            ++child;
        }
        if (Entry(i).candidate.distance >= Entry(child).candidate.distance) {
            break;
        }
        Swap(i, child);
        i = child;
    }
}

int CNearestSet::Offer(const CNearestCandidate& candidate, const CNearestKey& key)
{
    if (!m_valid) {
        return 0;
    }
    if (m_tree.Find(key) >= 0) {
        return 1;
    }
    if (m_tree.Insert(key) == 0) {
        return 0;
    }
    CNearestEntry entry;
    entry.candidate = candidate;
    entry.keyNumber = m_tree.KeyCount() - 1;
    entry.reserved = 0;
    if (m_heapCount < m_capacity) {
        return Push(entry);
    }
    const uint32_t worst = Entry(1).candidate.distance;
    if (candidate.distance > worst) {
        return 1;
    }
    if (candidate.distance < worst) {
        while (m_heapCount > 0 && Entry(1).candidate.distance == worst) {
            Pop();
        }
    }
    return Push(entry);
}

uint32_t CNearestSet::CopyNearest(CNearestEntry* out, uint32_t max) const
{
    const uint32_t n = std::min(max, m_heapCount);
    if (n == 0 || out == nullptr) {
        return 0;
    }
    // The heap's order says nothing about the nearest: pick by (distance, key number), which is
    // unique per entry, each pick the least above the one before. The set holds few entries.
    auto before = [](const CNearestEntry& a, const CNearestEntry& b) {
        return a.candidate.distance != b.candidate.distance ? a.candidate.distance < b.candidate.distance
                                                            : a.keyNumber < b.keyNumber;
    };
    const CNearestEntry* last = nullptr;
    for (uint32_t k = 0; k < n; ++k) {
        const CNearestEntry* best = nullptr;
        for (uint32_t i = 1; i <= m_heapCount; ++i) {
            const CNearestEntry& e = Entry(i);
            if ((last == nullptr || before(*last, e)) && (best == nullptr || before(e, *best))) {
                best = &e;
            }
        }
        out[k] = *best;
        last = best;
    }
    return n;
}
