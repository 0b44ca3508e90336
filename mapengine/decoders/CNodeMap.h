// The memo of node lookups: per map position and feature, the search states and the values
// the map database found there, so that a repeated lookup at one node is answered from memory.
// Tree nodes come from an engine allocator object (kind 0 when none is given). One user; no lock.
#pragma once

#include "CFeatureId.h"
#include "CRoadSegment.h"

#include <cstdint>
#include <map>
#include <new>

class IEngAllocator;

// What the map database keeps of one search at a node; filled in place.
struct CNodeSearchState {
    CRoadSegment segment = CRoadSegment::Empty();
    uint32_t notComputed = 1;
};

// Compared field by field in this order; every field unsigned except x and y.
struct CNodeKey {
    int32_t x = INT32_MAX;
    int32_t y = INT32_MAX;
    uint16_t layer = 0xFFFF;
    uint16_t level = 0xFFFF;
    uint32_t recordNumber = 0xFFFFFFFFu;
    uint16_t value = 0xFFFF;

    // The key of a doubled position and a feature: layer id, level, record, element.
    static CNodeKey Of(int32_t doubledX, int32_t doubledY, const CFeatureId& id);
    auto operator<=>(const CNodeKey&) const = default;
};

struct CNodeEntry {
    CNodeSearchState states[2];   // mode 1, any other mode
    int32_t value = 0;
    int32_t secondValue = 0;
};

// A std allocator over an engine allocator object; a refused block throws, and CNodeMap turns
// that into a false Insert.
template <class T>
struct CEngStdAllocator {
    using value_type = T;
    explicit CEngStdAllocator(IEngAllocator* engine) : allocator(engine) {}
    template <class U>
    CEngStdAllocator(const CEngStdAllocator<U>& other) : allocator(other.allocator)
    {
    }
    T* allocate(size_t n);
    void deallocate(T* block, size_t n);
    template <class U>
    bool operator==(const CEngStdAllocator<U>& other) const
    {
        return allocator == other.allocator;
    }
    IEngAllocator* allocator;
};

class CNodeMap {
public:
    // allocator null: the engine's allocator of kind 0.
    explicit CNodeMap(IEngAllocator* allocator = nullptr);
    ~CNodeMap();
    CNodeMap(const CNodeMap&) = delete;
    CNodeMap& operator=(const CNodeMap&) = delete;
    // False when there is no allocator to take nodes from.
    bool IsReady() const { return m_allocator != nullptr; }

    bool Find(int32_t doubledX, int32_t doubledY, const CFeatureId& id, int32_t& value, int32_t* secondValue) const;
    // The entry's state for mode 1, else its second; null without an entry.
    CNodeSearchState* GetState(int32_t doubledX, int32_t doubledY, const CFeatureId& id, int mode);
    // Adds an entry when the key is new (an existing one keeps its values); false only when
    // no node memory was available.
    bool Insert(int32_t doubledX, int32_t doubledY, const CFeatureId& id, int32_t value, const int32_t* secondValue);
    size_t Size() const { return m_entries.size(); }
    // Keys in order, for callers that walk the memo.
    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (const auto& [key, entry] : m_entries)
            visit(key, entry);
    }

private:
    using Map = std::map<CNodeKey, CNodeEntry, std::less<CNodeKey>,
                         CEngStdAllocator<std::pair<const CNodeKey, CNodeEntry>>>;
    IEngAllocator* m_allocator;
    Map m_entries;
};
