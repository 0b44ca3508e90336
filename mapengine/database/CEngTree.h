// The engine's ordered keyed table and growable array, used by the road-event tables. Tree
// nodes come from an engine allocator so that the many small nodes of the event tables stay
// off the process heap.
#pragma once

#include "EngMemory.h"
#include "IEngAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <type_traits>
#include <utility>

// Forwards to one engine allocator. The default binds the fourth allocator of the engine's
// set; without one (no engine) blocks come from the runtime heap.
class CAllocatorRef {
public:
    CAllocatorRef();
    explicit CAllocatorRef(IEngAllocator* allocator) : m_allocator(allocator) {}

    void* Alloc(uint32_t size);
    void Free(void* block);
    IEngAllocator* Allocator() const { return m_allocator; }

private:
    IEngAllocator* m_allocator;
};

namespace cvnEngTreeDetail {

// The node allocator of CEngTree: through the reference, or malloc/free when there is none.
// A failed allocation throws inside the tree's insert only, where InsertUnique catches it.
template <class T>
struct CNodeAllocator {
    using value_type = T;

    CAllocatorRef* ref = nullptr;

    CNodeAllocator() = default;
    explicit CNodeAllocator(CAllocatorRef* r) : ref(r) {}
    template <class U>
    CNodeAllocator(const CNodeAllocator<U>& other) : ref(other.ref) {}

    T* allocate(size_t n)
    {
        const size_t bytes = n * sizeof(T);
        void* block = nullptr;
        if (bytes <= 0xFFFFFFFFu) {
            block = ref != nullptr ? ref->Alloc(static_cast<uint32_t>(bytes)) : std::malloc(bytes);
        }
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t)
    {
        if (ref != nullptr) {
            ref->Free(block);
        } else {
            std::free(block);
        }
    }
    template <class U>
    bool operator==(const CNodeAllocator<U>& other) const { return ref == other.ref; }
};

}  // namespace cvnEngTreeDetail

// A balanced tree with unique keys. Iterators stay valid across inserts and erases of other
// elements; End() is the position "none".
template <class Key, class Value, class Less = std::less<Key>>
class CEngTree {
    using Alloc = cvnEngTreeDetail::CNodeAllocator<std::pair<const Key, Value>>;
    using Map = std::map<Key, Value, Less, Alloc>;

public:
    using iterator = typename Map::iterator;
    using const_iterator = typename Map::const_iterator;

    // Null: nodes from malloc and free.
    explicit CEngTree(CAllocatorRef* allocator = nullptr) : m_map(Less(), Alloc(allocator)) {}
    CEngTree(const CEngTree&) = delete;
    CEngTree& operator=(const CEngTree&) = delete;

    iterator Begin() { return m_map.begin(); }
    iterator End() { return m_map.end(); }
    const_iterator Begin() const { return m_map.begin(); }
    const_iterator End() const { return m_map.end(); }
    uint32_t Count() const { return static_cast<uint32_t>(m_map.size()); }
    bool Empty() const { return m_map.empty(); }

    iterator Find(const Key& key) { return m_map.find(key); }
    const_iterator Find(const Key& key) const { return m_map.find(key); }
    iterator LowerBound(const Key& key) { return m_map.lower_bound(key); }
    const_iterator LowerBound(const Key& key) const { return m_map.lower_bound(key); }

    // The element of the key; a present element keeps its value. End when the node cannot be
    // allocated (then nothing changed). inserted, when given, tells whether a node was added.
    iterator InsertUnique(const Key& key, const Value& value, bool* inserted = nullptr)
    {
        if (inserted != nullptr) {
            *inserted = false;
        }
        // Look first: the map allocates its node before it compares, and a present key must
        // be found even when memory runs out.
        iterator hint = m_map.lower_bound(key);
        if (hint != m_map.end() && !m_map.key_comp()(key, hint->first)) {
            return hint;
        }
        try {
            iterator it = m_map.emplace_hint(hint, key, value);
            if (inserted != nullptr) {
                *inserted = true;
            }
            return it;
        } catch (const std::bad_alloc&) {
            return m_map.end();
        }
    }
    // Nothing happens for an absent key.
    void EraseKey(const Key& key) { m_map.erase(key); }
    iterator Erase(iterator position) { return m_map.erase(position); }
    void Clear() { m_map.clear(); }

private:
    Map m_map;
};

// A growable array of trivially copyable items on the engine heap (EngAlloc). A failed growth
// keeps the old block, capacity and count.
template <class T>
class CEngArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    explicit CEngArray(uint32_t growStep = 10) : m_growStep(growStep) {}
    ~CEngArray() { Empty(); }
    CEngArray(const CEngArray&) = delete;
    CEngArray& operator=(const CEngArray&) = delete;

    int Reserve(uint32_t n)
    {
        if (m_capacity >= n) {
            return 1;
        }
        auto* block = static_cast<T*>(EngAlloc(static_cast<size_t>(n) * sizeof(T)));
        if (block == nullptr) {
            return 0;
        }
        if (m_count > 0) {
            std::memcpy(block, m_items, static_cast<size_t>(m_count) * sizeof(T));
        }
        EngFree(m_items);
        m_items = block;
        m_capacity = n;
        return 1;
    }
    int Append(const T& item)
    {
        if (m_count == 0xFFFFFFFFu) {
            return 0;
        }
        if (m_count >= m_capacity) {
            const uint64_t grown = static_cast<uint64_t>(m_capacity) + m_growStep;
            if (grown <= 0xFFFFFFFFu && Reserve(static_cast<uint32_t>(grown)) == 0) {
                return 0;
            }
        }
        // A grow step of 0 still grows by one item.
        if (Reserve(m_count + 1) == 0) {
            return 0;
        }
        m_items[m_count++] = item;
        return 1;
    }
    // The block goes back to the engine heap; the grow step stays.
    void Empty()
    {
        EngFree(m_items);
        m_items = nullptr;
        m_capacity = 0;
        m_count = 0;
    }

    T* Items() { return m_items; }
    const T* Items() const { return m_items; }
    T& operator[](uint32_t i) { return m_items[i]; }
    const T& operator[](uint32_t i) const { return m_items[i]; }
    uint32_t Count() const { return m_count; }
    uint32_t Capacity() const { return m_capacity; }
    uint32_t GrowStep() const { return m_growStep; }

private:
    T* m_items = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
    uint32_t m_growStep;
};
