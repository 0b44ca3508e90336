#include "cvnRCOpenSet.h"

#include "cvnRCWorkSet.h"

#include <new>

OpenSet::OpenSet(IOpenSetObserver* observer) : m_observer(observer)
{
    m_entries.reserve(kRCOpenSetInitialEntries);
    m_entries.push_back(cvnRCOpenEntry{});
}

void OpenSet::Bind(cvnRCWorkSet* workSet)
{
    m_workSet = workSet;
    ++m_revision;
    if (m_observer != nullptr) {
        m_observer->Reset(m_size);
    }
    if (m_follower != nullptr) {
        m_follower->Reset(m_size);
    }
    m_size = 0;
    m_entries.resize(1);
    m_slotOf.clear();
}

// Inline: the sifts call it at every level.
inline void OpenSet::SetSlot(uint32_t slot)
{
    const uint32_t node = m_entries[slot].node;
    if (node < m_slotOf.size()) {
        m_slotOf[node] = static_cast<uint16_t>(slot);
        // The record shows it too, for whoever holds only the node.
        if (cvnRCNode* n = m_workSet->Node(node)) {
            n->heapSlot = static_cast<uint16_t>(slot);
        }
    }
}

// Both sifts move a hole instead of swapping: the same final slots, half the writes.
uint32_t OpenSet::SiftUp(uint32_t a)
{
    const cvnRCOpenEntry moving = m_entries[a];
    while (a > 1 && moving.key < Key(a / 2)) {
        m_entries[a] = m_entries[a / 2];
        SetSlot(a);
        a /= 2;
    }
    m_entries[a] = moving;
    SetSlot(a);
    return a;
}

uint32_t OpenSet::SiftDown(uint32_t a)
{
    const cvnRCOpenEntry moving = m_entries[a];
    for (;;) {
        const uint32_t left = 2 * a;
        if (left > m_size) {
            break;
        }
        // Which child is smaller is a coin toss a branch would mispredict half the time: added
        // as a number instead. Equal keys take the right child.
        uint32_t child = left;
        if (left < m_size) {
            child += static_cast<uint32_t>(!(Key(left) < Key(left + 1)));
        }
        if (!(Key(child) < moving.key)) {
            break;
        }
        m_entries[a] = m_entries[child];
        SetSlot(a);
        a = child;
    }
    m_entries[a] = moving;
    SetSlot(a);
    return a;
}

uint32_t OpenSet::Resift(uint32_t slot)
{
    return slot < 2 || Key(slot / 2) < Key(slot) ? SiftDown(slot) : SiftUp(slot);
}

int OpenSet::Push(uint32_t node, uint32_t key, uint32_t cost, uint32_t reference)
{
    if (m_size >= kRCOpenSetMaxEntries) {
        return kRCOpenSetNoMemory;
    }
    try {
        // Nodes of the bound work set only (past its table there is no node to ask for a slot).
        if (m_workSet != nullptr && node >= m_slotOf.size() && m_workSet->Node(node) != nullptr) {
            if (node == m_slotOf.size()) {
                m_slotOf.push_back(kRCNoHeapSlot);   // the usual case, a node just added
            } else {
                m_slotOf.resize(node + 1, kRCNoHeapSlot);
            }
        }
        m_entries.push_back({node, key, cost, reference});
    } catch (const std::bad_alloc&) {
        return kRCOpenSetNoMemory;
    }
    ++m_size;
    ++m_revision;
    SetSlot(m_size);
    const uint32_t slot = SiftUp(m_size);
    if (m_observer != nullptr) {
        m_observer->Added(slot);
    }
    if (m_follower != nullptr) {
        m_follower->Added(slot);
    }
    return 0;
}

int OpenSet::Pop(cvnRCOpenEntry& out)
{
    if (m_size == 0) {
        return 0;
    }
    out = m_entries[1];
    ++m_revision;
    if (m_size > 1) {
        m_entries[1] = m_entries[m_size];
    }
    SetSlot(1);
    --m_size;
    m_entries.pop_back();
    // The last entry taken leaves no root to sift: slot 1 is gone with it.
    const uint32_t slot = m_size > 0 ? SiftDown(1) : 1;
    if (m_observer != nullptr) {
        m_observer->Removed(slot);
    }
    return 1;
}

int OpenSet::RemoveAt(uint32_t slot)
{
    if (slot == 0 || slot > m_size) {
        return 0;
    }
    const bool last = slot == m_size;
    ++m_revision;
    if (!last) {
        m_entries[slot] = m_entries[m_size];
        SetSlot(slot);
    }
    --m_size;
    m_entries.pop_back();
    uint32_t final = slot;
    if (!last && m_size > 0) {
        final = Resift(slot);
    }
    if (m_observer != nullptr) {
        m_observer->Removed(final);
    }
    return 1;
}

void OpenSet::Update(uint32_t slot, const cvnRCOpenEntry& entry)
{
    if (slot == 0 || slot > m_size) {
        return;
    }
    m_entries[slot] = entry;
    ++m_revision;
    SetSlot(slot);
    const uint32_t final = Resift(slot);
    if (m_observer != nullptr) {
        m_observer->Updated(final);
    }
    if (m_follower != nullptr) {
        m_follower->Updated(final);
    }
}

int OpenSetPair::Create(IOpenSetObserver* observer)
{
    Destroy();
    for (auto& set : m_sets) {
        try {
            set.reset(new (std::nothrow) OpenSet(observer));
        } catch (const std::bad_alloc&) {
            return 0;   // the first entries could not be reserved
        }
    }
    return 1;
}

void OpenSetPair::Destroy()
{
    for (auto& set : m_sets) {
        set.reset();
    }
}
