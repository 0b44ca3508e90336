#include "CTileRecordCache.h"

#include <cstddef>
#include <new>

struct CTileRecordCache::Node {
    uint8_t colour;   // 0 red, 1 black
    Node* parent;     // null for the root
    Node* left;
    Node* right;
    Key key;
    Entry* value;
};

namespace {

using Node = CTileRecordCache::Node;
using Key = CTileRecordCache::Key;

constexpr uint8_t kRed = 0;
constexpr uint8_t kBlack = 1;

// Direct comparisons: the difference of two keys' values can overflow.
bool Less(const Key& a, const Key& b)
{
    return a.image != b.image ? a.image < b.image : a.offset < b.offset;
}

bool Equal(const Key& a, const Key& b)
{
    return a.image == b.image && a.offset == b.offset;
}

bool IsBlack(const Node* node)
{
    return node == nullptr || node->colour == kBlack;
}

Node* Smallest(Node* node)
{
    while (node->left != nullptr) {
        node = node->left;
    }
    return node;
}

Node* Largest(Node* node)
{
    while (node->right != nullptr) {
        node = node->right;
    }
    return node;
}

// The tree behind the header node: header.parent is the root, header.left and header.right
// the smallest and largest node (the header itself when the tree is empty).
class Tree {
public:
    explicit Tree(Node& header) : m_header(header) {}

    Node* Root() const { return m_header.parent; }

    // The first node not below key, null when there is none.
    Node* LowerBound(const Key& key) const
    {
        Node* bound = nullptr;
        for (Node* node = Root(); node != nullptr;) {
            if (Less(node->key, key)) {
                node = node->right;
            } else {
                bound = node;
                node = node->left;
            }
        }
        return bound;
    }

    // Links a fresh red node under the place its key belongs; the caller has checked that
    // the key is absent.
    void Insert(Node* fresh)
    {
        Node* parent = nullptr;
        bool left = false;
        for (Node* node = Root(); node != nullptr;) {
            parent = node;
            left = Less(fresh->key, node->key);
            node = left ? node->left : node->right;
        }
        fresh->colour = kRed;
        fresh->parent = parent;
        fresh->left = nullptr;
        fresh->right = nullptr;
        if (parent == nullptr) {
            m_header.parent = fresh;
            m_header.left = fresh;
            m_header.right = fresh;
        } else if (left) {
            parent->left = fresh;
            if (parent == m_header.left) {
                m_header.left = fresh;
            }
        } else {
            parent->right = fresh;
            if (parent == m_header.right) {
                m_header.right = fresh;
            }
        }
        InsertFixup(fresh);
    }

    // Unlinks node from the tree; the caller frees it.
    void Erase(Node* z)
    {
        if (z == m_header.left) {
            m_header.left = z->right != nullptr ? Smallest(z->right) : (z->parent != nullptr ? z->parent : &m_header);
        }
        if (z == m_header.right) {
            m_header.right = z->left != nullptr ? Largest(z->left) : (z->parent != nullptr ? z->parent : &m_header);
        }

        uint8_t removedColour = z->colour;
        Node* x = nullptr;        // the node that moves into the removed place (may be null)
        Node* xParent = nullptr;  // its parent after the move
        if (z->left == nullptr || z->right == nullptr) {
            x = z->left != nullptr ? z->left : z->right;
            xParent = z->parent;
            Transplant(z, x);
        } else {
            Node* y = Smallest(z->right);   // z's successor takes z's place and colour
            removedColour = y->colour;
            x = y->right;
            if (y->parent == z) {
                xParent = y;
            } else {
                xParent = y->parent;
                Transplant(y, x);
                y->right = z->right;
                y->right->parent = y;
            }
            Transplant(z, y);
            y->left = z->left;
            y->left->parent = y;
            y->colour = z->colour;
        }
        if (removedColour == kBlack) {
            EraseFixup(x, xParent);
        }
    }

private:
    // Puts child (may be null) where node was.
    void Transplant(Node* node, Node* child)
    {
        if (node->parent == nullptr) {
            m_header.parent = child;
        } else if (node == node->parent->left) {
            node->parent->left = child;
        } else {
            node->parent->right = child;
        }
        if (child != nullptr) {
            child->parent = node->parent;
        }
    }

    void RotateLeft(Node* x)
    {
        Node* y = x->right;
        x->right = y->left;
        if (y->left != nullptr) {
            y->left->parent = x;
        }
        Transplant(x, y);
        y->left = x;
        x->parent = y;
    }

    void RotateRight(Node* x)
    {
        Node* y = x->left;
        x->left = y->right;
        if (y->right != nullptr) {
            y->right->parent = x;
        }
        Transplant(x, y);
        y->right = x;
        x->parent = y;
    }

    void InsertFixup(Node* node)
    {
        while (node->parent != nullptr && node->parent->colour == kRed) {
            Node* parent = node->parent;
            Node* grand = parent->parent;   // exists: a red node is never the root
            const bool parentIsLeft = parent == grand->left;
            Node* uncle = parentIsLeft ? grand->right : grand->left;
            if (!IsBlack(uncle)) {
                parent->colour = kBlack;
                uncle->colour = kBlack;
                grand->colour = kRed;
                node = grand;
                continue;
            }
            if (parentIsLeft && node == parent->right) {
                RotateLeft(parent);
                node = parent;
                parent = node->parent;
            } else if (!parentIsLeft && node == parent->left) {
                RotateRight(parent);
                node = parent;
                parent = node->parent;
            }
            parent->colour = kBlack;
            grand->colour = kRed;
            if (parentIsLeft) {
                RotateRight(grand);
            } else {
                RotateLeft(grand);
            }
        }
        Root()->colour = kBlack;
    }

    void EraseFixup(Node* x, Node* parent)
    {
        while (x != Root() && IsBlack(x)) {
            if (x == parent->left) {
                Node* w = parent->right;
                if (!IsBlack(w)) {
                    w->colour = kBlack;
                    parent->colour = kRed;
                    RotateLeft(parent);
                    w = parent->right;
                }
                if (IsBlack(w->left) && IsBlack(w->right)) {
                    w->colour = kRed;
                    x = parent;
                    parent = x->parent;
                    continue;
                }
                if (IsBlack(w->right)) {
                    w->left->colour = kBlack;
                    w->colour = kRed;
                    RotateRight(w);
                    w = parent->right;
                }
                w->colour = parent->colour;
                parent->colour = kBlack;
                w->right->colour = kBlack;
                RotateLeft(parent);
                x = Root();
            } else {
                Node* w = parent->left;
                if (!IsBlack(w)) {
                    w->colour = kBlack;
                    parent->colour = kRed;
                    RotateRight(parent);
                    w = parent->left;
                }
                if (IsBlack(w->left) && IsBlack(w->right)) {
                    w->colour = kRed;
                    x = parent;
                    parent = x->parent;
                    continue;
                }
                if (IsBlack(w->left)) {
                    w->right->colour = kBlack;
                    w->colour = kRed;
                    RotateLeft(w);
                    w = parent->left;
                }
                w->colour = parent->colour;
                parent->colour = kBlack;
                w->left->colour = kBlack;
                RotateRight(parent);
                x = Root();
            }
        }
        if (x != nullptr) {
            x->colour = kBlack;
        }
    }

    Node& m_header;
};

// Bytes accounted for a record of n items, held to 32 bits.
uint32_t AccountedSize(uint32_t n)
{
    const uint64_t bytes = static_cast<uint64_t>(n) * CTileRecordCache::kItemBytes + CTileRecordCache::kEntryBytes;
    return bytes > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(bytes);
}

uint32_t AddBytes(uint32_t total, uint32_t bytes)
{
    return bytes > UINT32_MAX - total ? UINT32_MAX : total + bytes;
}

uint32_t SubBytes(uint32_t total, uint32_t bytes)
{
    return bytes > total ? 0 : total - bytes;
}

}  // namespace

int TileRecord::Allocate(uint32_t n)
{
    Free();
    auto* newItems = new (std::nothrow) TileRecordItem[n]();
    auto* newOffsets = new (std::nothrow) uint32_t[static_cast<size_t>(n) + 1]();
    if (newItems == nullptr || newOffsets == nullptr) {
        delete[] newItems;
        delete[] newOffsets;
        return 0;
    }
    items = newItems;
    offsets = newOffsets;
    count = n;
    return 1;
}

void TileRecord::Free()
{
    delete[] items;
    delete[] offsets;
    items = nullptr;
    offsets = nullptr;
    count = 0;
}

const CTileRecordCache::Key& CTileRecordCache::Entry::GetKey() const
{
    return m_node->key;
}

CTileRecordCache::CTileRecordCache() : m_header(new (std::nothrow) Node{kRed, nullptr, nullptr, nullptr, {0, 0}, nullptr})
{
    if (m_header != nullptr) {
        m_header->left = m_header;
        m_header->right = m_header;
    }
}

CTileRecordCache::~CTileRecordCache()
{
    m_flush = 1;
    m_entryLimit = 0;
    m_byteLimit = 0;
    Trim();
    delete m_header;
}

CTileRecordCache::Node* CTileRecordCache::FindNode(int32_t image, int32_t offset) const
{
    if (m_header == nullptr) {
        return nullptr;
    }
    const Key key{image, offset};
    Node* node = Tree(*m_header).LowerBound(key);
    return node != nullptr && Equal(node->key, key) ? node : nullptr;
}

void CTileRecordCache::Unlink(Entry* entry)
{
    if (entry->m_older == entry) {
        m_head = nullptr;
    } else {
        if (entry == m_head) {
            m_head = entry->m_older;
        }
        entry->m_older->m_newer = entry->m_newer;
        entry->m_newer->m_older = entry->m_older;
    }
    entry->m_newer = nullptr;
    entry->m_older = nullptr;
}

void CTileRecordCache::MakeHead(Entry* entry)
{
    if (m_head == nullptr) {
        entry->m_newer = entry;
        entry->m_older = entry;
    } else {
        Entry* oldest = m_head->m_newer;
        entry->m_older = m_head;
        entry->m_newer = oldest;
        m_head->m_newer = entry;
        oldest->m_older = entry;
    }
    m_head = entry;
}

CTileRecordCache::Entry* CTileRecordCache::Lookup(int32_t image, int32_t offset)
{
    Entry* entry = nullptr;
    if (m_head != nullptr && Equal(m_head->GetKey(), Key{image, offset})) {
        entry = m_head;
    } else if (Node* node = FindNode(image, offset)) {
        entry = node->value;
        Unlink(entry);
        MakeHead(entry);
    }
    if (entry != nullptr) {
        ++entry->m_useCount;
    }
    return entry;
}

CTileRecordCache::Entry* CTileRecordCache::Insert(int32_t image, int32_t offset)
{
    if (m_header == nullptr) {
        return nullptr;
    }
    // Two entries under one key would leave a tree node pointing at the wrong entry.
    if (FindNode(image, offset) != nullptr) {
        return Lookup(image, offset);
    }
    auto* entry = new (std::nothrow) Entry;
    auto* node = new (std::nothrow) Node{kRed, nullptr, nullptr, nullptr, {image, offset}, entry};
    if (entry == nullptr || node == nullptr) {
        delete entry;
        delete node;
        return nullptr;
    }
    Tree(*m_header).Insert(node);
    ++m_nodeCount;
    entry->m_node = node;
    entry->m_useCount = 1;
    entry->m_size = kEntryBytes;
    MakeHead(entry);
    ++m_entryCount;
    m_bytes = AddBytes(m_bytes, kEntryBytes);
    Trim();
    return entry;
}

void CTileRecordCache::UpdateSize(Entry* entry)
{
    if (entry == nullptr) {
        return;
    }
    m_bytes = SubBytes(m_bytes, entry->m_size);
    entry->m_size = AccountedSize(entry->m_record.count);
    m_bytes = AddBytes(m_bytes, entry->m_size);
}

void CTileRecordCache::Release(Entry* entry)
{
    if (entry == nullptr) {
        return;
    }
    if (entry->m_useCount > 0) {
        --entry->m_useCount;
    }
    Trim();
}

void CTileRecordCache::Trim()
{
    // One walk from the oldest entry to the head suffices: the entries passed over are
    // pinned and stay pinned while the trim runs.
    if (m_head == nullptr || !OverLimits()) {
        return;
    }
    Entry* entry = m_head->m_newer;
    while (entry != nullptr && OverLimits()) {
        Entry* next = entry == m_head ? nullptr : entry->m_newer;
        if (m_flush != 0 || entry->m_useCount == 0) {
            Remove(entry);
        }
        entry = next;
    }
}

void CTileRecordCache::Remove(Entry* entry)
{
    if (entry == nullptr) {
        return;
    }
    Unlink(entry);
    Tree(*m_header).Erase(entry->m_node);
    delete entry->m_node;
    --m_nodeCount;
    --m_entryCount;
    m_bytes = SubBytes(m_bytes, entry->m_size);
    entry->m_record.Free();
    delete entry;
}

void CTileRecordCache::SetLimits(uint32_t byteLimit, uint32_t entryLimit)
{
    m_byteLimit = byteLimit;
    m_entryLimit = entryLimit;
    Trim();
}
