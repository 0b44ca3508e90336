// One copy of each distinct text, so that names read from the map databases share storage
// and compare by address.
//
// A red-black tree of nodes in a CNodeStore, ordered by strcmp (case-sensitive). Pooled texts
// never move and stay valid until Clear or destruction. No lock: pools are filled during the
// engine's start-up on one thread and only read afterwards.
#pragma once

#include <cstdint>

#include "CNodeStore.h"

class CStringPool {
public:
    static constexpr uint32_t kNodesPerPage = 20;

    // useEnginePool: pooled texts come from the engine pool (EngPoolAlloc), else from the
    // runtime heap.
    explicit CStringPool(bool useEnginePool = false) : m_useEnginePool(useEnginePool) {}
    virtual ~CStringPool();
    CStringPool(const CStringPool&) = delete;
    CStringPool& operator=(const CStringPool&) = delete;

    // The pooled copy of text, made on first sight; null for a null text or when memory runs
    // out (nothing is then kept).
    const char* Intern(const char* text);
    // The index of the node holding an equal text, or -1.
    int32_t Find(const char* text) const;
    // Frees every pooled text and the tree; the pool starts over at the next Intern.
    void Clear();

    uint32_t Count() const;

private:
    struct Tree;

    bool Insert(const char* text);

    CNodePoolLayout* m_layout = nullptr;
    Tree* m_tree = nullptr;
    bool m_useEnginePool;
};
