// Segment lists whose records live in an engine item array that grows in steps of 5 items:
// the paged list of 32-byte segments behind ISegmentList, and the list of 7-byte segment
// references that keeps long paths small.
#pragma once

#include "CItemBuffer.h"
#include "CSegmentRef.h"
#include "ISegmentList.h"

#include <cstdint>

// The item array of a list and the count the list reports. The array is the store's own
// unless the creator supplied it.
class CSegmentStore {
public:
    // Allocator kinds of the two item sizes.
    static constexpr unsigned kSegmentAllocator = 1;
    static constexpr unsigned kReferenceAllocator = 2;

    // Over a new array of item size (opened with 10 items, growing by 5) from the allocator
    // kind, or over the caller's array, which is not owned and not reopened. Ready() tells
    // whether the array could be had.
    CSegmentStore(uint32_t itemSize, unsigned allocatorKind, CItemBuffer* external = nullptr);
    virtual ~CSegmentStore();
    CSegmentStore(const CSegmentStore&) = delete;
    CSegmentStore& operator=(const CSegmentStore&) = delete;

    bool Ready() const { return m_array != nullptr && m_array->Data() != nullptr; }
    uint32_t Count() const { return m_count; }
    void* Item(uint32_t index) const { return m_array->Item(index); }
    void* Data() const { return m_array->Data(); }
    // One more item copied from item; false, nothing changed, when the array cannot grow.
    bool Add(const void* item);
    void Clear();
    // Growing appends count - Count() items (force: past a fixed array's end), filled with
    // fill when it is given; shrinking drops items from the array and is false, only the
    // count set, when the array holds fewer than are to be dropped.
    bool Resize(uint32_t count, bool force, const void* fill);
    int initFlag = 0;   // reference lists: resizes fill with the empty reference

    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block) noexcept;
    static void* operator new(size_t size) = delete;

private:
    bool m_external;
    CItemBuffer* m_array;
    uint32_t m_count = 0;
};

class CRoadSegmentList final : public ISegmentList {
public:
    // The store is null when memory is short: check IsUsable before use.
    CRoadSegmentList();
    // Over the caller's array of 32-byte items (not owned).
    explicit CRoadSegmentList(CItemBuffer& external);
    ~CRoadSegmentList() override;
    CRoadSegmentList(const CRoadSegmentList&) = delete;
    CRoadSegmentList& operator=(const CRoadSegmentList&) = delete;

    bool IsUsable() const { return m_store != nullptr && m_store->Ready(); }
    void Clear() override { m_store->Clear(); }
    uint32_t GetCount() const override { return m_store->Count(); }
    int Add(const CRoadSegment& segment) override { return m_store->Add(&segment) ? 1 : 0; }
    const CRoadSegment* GetAtConst(uint32_t index) const override
    {
        return static_cast<const CRoadSegment*>(m_store->Item(index));
    }
    CRoadSegment* GetAt(uint32_t index) override { return static_cast<CRoadSegment*>(m_store->Item(index)); }
    CRoadSegment* GetData() override { return static_cast<CRoadSegment*>(m_store->Data()); }

private:
    CSegmentStore* m_store;
};

class CSegmentRefList {
public:
    // Null when memory is short.
    static CSegmentRefList* Create();
    static CSegmentRefList* CreateCopy(const CSegmentRefList& source);
    static void Destroy(CSegmentRefList* list);

    // The source's items and initFlag; false when the items cannot be had. Assigning a list
    // to itself changes nothing.
    bool Assign(const CSegmentRefList& source);
    bool Add(const CSegmentRef& reference) { return m_store->Add(&reference); }
    uint32_t GetCount() const { return m_store->Count(); }
    CSegmentRef* GetAt(uint32_t index) const { return static_cast<CSegmentRef*>(m_store->Item(index)); }
    CSegmentRef* GetData() const { return static_cast<CSegmentRef*>(m_store->Data()); }
    void Clear() { m_store->Clear(); }
    bool Resize(uint32_t count, bool grow);
    void SetInitFlag(int flag) { m_store->initFlag = flag; }
    int GetInitFlag() const { return m_store->initFlag; }

private:
    CSegmentRefList() = default;
    ~CSegmentRefList();
    CSegmentStore* m_store = nullptr;
};
