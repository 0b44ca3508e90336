#include "CStringPool.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "EngMemory.h"

namespace {

constexpr uint32_t kRed = 0x80000000u;
constexpr uint32_t kIndexMask = 0x7FFFFFFFu;
constexpr uint32_t kNoNode = 0;
// The default element of the pool's tree nodes.
const char kEmptyText[] = "";
// The node count at which insertion fails. Child indices have 31 bits, so the count stays
// below that as well.
constexpr uint32_t kCountLimit = 0xFFFFFFFAu;
constexpr uint32_t kIndexLimit = kIndexMask;

}  // namespace

struct CStringPool::Tree {
    explicit Tree(const CNodePoolLayout& layout) : store(layout) {}

    uint32_t count = 0;
    uint32_t root = kNoNode;
    CNodeStore store;

    CNodeStore::Node& At(uint32_t i) { return store[i]; }
    uint32_t Left(uint32_t i) { return At(i).left & kIndexMask; }
    uint32_t Right(uint32_t i) { return At(i).right; }
    uint32_t Parent(uint32_t i) { return At(i).parent < 0 ? kNoNode : static_cast<uint32_t>(At(i).parent); }
    bool IsRed(uint32_t i) { return i != kNoNode && (At(i).left & kRed) != 0; }
    void SetRed(uint32_t i, bool red) { At(i).left = (At(i).left & kIndexMask) | (red ? kRed : 0); }
    void SetLeft(uint32_t i, uint32_t child) { At(i).left = (At(i).left & kRed) | child; }
    void SetRight(uint32_t i, uint32_t child) { At(i).right = child; }
    void SetParent(uint32_t i, uint32_t parent)
    {
        if (i != kNoNode) {
            At(i).parent = parent == kNoNode ? -1 : static_cast<int32_t>(parent);
        }
    }

    // Puts child where node was under node's parent.
    void ReplaceChild(uint32_t node, uint32_t child)
    {
        const uint32_t parent = Parent(node);
        if (parent == kNoNode) {
            root = child;
        } else if (Left(parent) == node) {
            SetLeft(parent, child);
        } else {
            SetRight(parent, child);
        }
        SetParent(child, parent);
    }

    void RotateLeft(uint32_t x)
    {
        const uint32_t y = Right(x);
        SetRight(x, Left(y));
        SetParent(Left(y), x);
        ReplaceChild(x, y);
        SetLeft(y, x);
        SetParent(x, y);
    }

    void RotateRight(uint32_t x)
    {
        const uint32_t y = Left(x);
        SetLeft(x, Right(y));
        SetParent(Right(y), x);
        ReplaceChild(x, y);
        SetRight(y, x);
        SetParent(x, y);
    }

    void Rebalance(uint32_t node)
    {
        while (IsRed(Parent(node))) {
            uint32_t parent = Parent(node);
            const uint32_t grand = Parent(parent);
            const bool parentIsLeft = Left(grand) == parent;
            const uint32_t uncle = parentIsLeft ? Right(grand) : Left(grand);
            if (IsRed(uncle)) {
                SetRed(parent, false);
                SetRed(uncle, false);
                SetRed(grand, true);
                node = grand;
                continue;
            }
            if (parentIsLeft && node == Right(parent)) {
                RotateLeft(parent);
                node = parent;
                parent = Parent(node);
            } else if (!parentIsLeft && node == Left(parent)) {
                RotateRight(parent);
                node = parent;
                parent = Parent(node);
            }
            SetRed(parent, false);
            SetRed(grand, true);
            if (parentIsLeft) {
                RotateRight(grand);
            } else {
                RotateLeft(grand);
            }
        }
        SetRed(root, false);
    }
};

CStringPool::~CStringPool()
{
    Clear();
}

uint32_t CStringPool::Count() const
{
    return m_tree != nullptr ? m_tree->count : 0;
}

int32_t CStringPool::Find(const char* text) const
{
    if (text == nullptr || m_tree == nullptr) {
        return -1;
    }
    uint32_t i = m_tree->root;
    while (i != kNoNode) {
        const int order = std::strcmp(text, m_tree->At(i).text);
        if (order == 0) {
            return static_cast<int32_t>(i);
        }
        i = order < 0 ? m_tree->Left(i) : m_tree->Right(i);
    }
    return -1;
}

bool CStringPool::Insert(const char* text)
{
    Tree& tree = *m_tree;
    if (tree.count >= kCountLimit || tree.store.Count() > kIndexLimit) {
        return false;
    }
    uint32_t parent = kNoNode;
    bool goLeft = false;
    for (uint32_t i = tree.root; i != kNoNode;) {
        parent = i;
        goLeft = std::strcmp(text, tree.At(i).text) < 0;
        i = goLeft ? tree.Left(i) : tree.Right(i);
    }
    const CNodeStore::Node node{text, kRed | kNoNode, kNoNode,
                                parent == kNoNode ? -1 : static_cast<int32_t>(parent)};
    uint32_t index = 0;
    if (!tree.store.Append(node, index)) {
        return false;
    }
    if (parent == kNoNode) {
        tree.root = index;
    } else if (goLeft) {
        tree.SetLeft(parent, index);
    } else {
        tree.SetRight(parent, index);
    }
    tree.Rebalance(index);
    ++tree.count;
    return true;
}

const char* CStringPool::Intern(const char* text)
{
    if (text == nullptr) {
        return nullptr;
    }
    if (m_layout == nullptr) {
        void* memory = EngAlloc(sizeof(CNodePoolLayout));
        if (memory == nullptr) {
            return nullptr;
        }
        m_layout = new (memory) CNodePoolLayout(CNodePoolLayout::InitShared(kNodesPerPage, kEmptyText, 1));
    }
    if (m_tree == nullptr) {
        void* memory = EngAlloc(sizeof(Tree));
        if (memory == nullptr) {
            return nullptr;
        }
        auto* tree = new (memory) Tree(*m_layout);
        uint32_t dummy = 0;
        if (!tree->store.Append(CNodeStore::Node{nullptr, 0, 0, -1}, dummy)) {
            tree->~Tree();
            EngFree(memory);
            return nullptr;
        }
        m_tree = tree;
    }
    const int32_t found = Find(text);
    if (found >= 0) {
        return m_tree->At(static_cast<uint32_t>(found)).text;
    }
    const size_t bytes = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(m_useEnginePool ? EngPoolAlloc(bytes, 0) : std::malloc(bytes));
    if (copy == nullptr) {
        return nullptr;
    }
    std::memcpy(copy, text, bytes);
    if (!Insert(copy)) {
        if (m_useEnginePool) {
            EngPoolFree(copy);
        } else {
            std::free(copy);
        }
        return nullptr;
    }
    return copy;
}

void CStringPool::Clear()
{
    if (m_tree != nullptr) {
        for (uint32_t i = 1; i <= m_tree->count; ++i) {
            void* text = const_cast<char*>(m_tree->At(i).text);
            if (m_useEnginePool) {
                EngPoolFree(text);
            } else {
                std::free(text);
            }
        }
        m_tree->~Tree();
        EngFree(m_tree);
        m_tree = nullptr;
    }
    if (m_layout != nullptr) {
        m_layout->~CNodePoolLayout();
        EngFree(m_layout);
        m_layout = nullptr;
    }
}
