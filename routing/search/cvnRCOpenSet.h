// A search front's open set: a binary min-heap of 16-byte entries keyed by an unsigned
// estimate, indexed by node: the set records, for every node of the bound work set, the heap
// slot that holds its entry, so a known node's entry is updated or removed in place. The slots
// are 16 bits, so a heap holds at most 65535 entries and answers "no memory" past that. They
// sit in a dense array of their own, not in the nodes' records: every step of a sift writes
// one, and two bytes a node stay in the near caches where a record would not.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class cvnRCWorkSet;

constexpr int kRCOpenSetNoMemory = 3;
constexpr uint32_t kRCOpenSetMaxEntries = 0xFFFF;
constexpr uint32_t kRCOpenSetInitialEntries = 1000;
constexpr uint16_t kRCNoHeapSlot = 0xFFFF;

struct cvnRCOpenEntry {
    uint32_t node = 0xFFFFFFFFu;   // node index in the work set
    uint32_t key = 0xFFFFFFFFu;
    uint32_t cost = 0xFFFFFFFFu;
    uint32_t reference = 0xFFFFFFFFu;
};
static_assert(sizeof(cvnRCOpenEntry) == 16, "an open-set entry is 16 bytes");

// Told of every change; the search counts with it.
class IOpenSetObserver {
public:
    virtual ~IOpenSetObserver() = default;
    virtual void Reset(uint32_t oldSize) = 0;
    virtual void Removed(uint32_t slot) = 0;
    virtual void Updated(uint32_t slot) = 0;
    virtual void Added(uint32_t slot) = 0;
};

class OpenSet {
public:
    explicit OpenSet(IOpenSetObserver* observer);

    void Bind(cvnRCWorkSet* workSet);
    // 0, or kRCOpenSetNoMemory when the heap cannot take another entry (nothing changes).
    int Push(uint32_t node, uint32_t key, uint32_t cost, uint32_t reference);
    // 0 when empty.
    int Pop(cvnRCOpenEntry& out);
    // 0 for slot 0 or past the end.
    int RemoveAt(uint32_t slot);
    // Out-of-range slots are ignored.
    void Update(uint32_t slot, const cvnRCOpenEntry& entry);

    uint32_t Size() const { return m_size; }
    const cvnRCOpenEntry& At(uint32_t slot) const { return m_entries[slot]; }
    // The slot that last held the node's entry since the set was bound, kRCNoHeapSlot for none;
    // a stale one is told apart by the entry's node.
    uint16_t SlotOf(uint32_t node) const { return node < m_slotOf.size() ? m_slotOf[node] : kRCNoHeapSlot; }
    cvnRCWorkSet* WorkSet() const { return m_workSet; }
    // A second observer told of additions, updates and resets (the bound estimate's summary);
    // null for none.
    void SetFollower(IOpenSetObserver* follower) { m_follower = follower; }
    IOpenSetObserver* Follower() const { return m_follower; }
    // Counts the changes: an answer worked out from the set holds while it stays the same.
    uint64_t Revision() const { return m_revision; }

private:
    uint32_t Key(uint32_t slot) const { return m_entries[slot].key; }
    void SetSlot(uint32_t slot);
    uint32_t SiftUp(uint32_t a);
    uint32_t SiftDown(uint32_t a);
    uint32_t Resift(uint32_t slot);

    uint32_t m_size = 0;
    uint64_t m_revision = 0;
    std::vector<cvnRCOpenEntry> m_entries;   // slot 0 the sentinel
    std::vector<uint16_t> m_slotOf;          // by node index, while a work set is bound
    IOpenSetObserver* m_observer;
    IOpenSetObserver* m_follower = nullptr;
    cvnRCWorkSet* m_workSet = nullptr;
};

// The two open sets of a search, one per front, sharing one observer.
class OpenSetPair {
public:
    // 0 when memory runs out.
    int Create(IOpenSetObserver* observer);
    void Destroy();
    OpenSet* Front(uint32_t front) const { return front < 2 ? m_sets[front].get() : nullptr; }

private:
    std::unique_ptr<OpenSet> m_sets[2];
};
