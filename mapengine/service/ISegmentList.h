// The list of road segments that road-network queries append to. Callers outside the engine
// hold a list through a holder (their own ISegmentList* variable) and pass the holder's
// address to the static wrappers; only Delete accepts a holder that holds null.
//
// Indexes given to GetAt and GetAtConst are not checked: callers loop below GetCount.
// Objects made by the creation functions live in the engine pool.
#pragma once

#include "CRoadSegment.h"

#include <cstddef>
#include <cstdint>
#include <new>

class ISegmentList {
public:
    virtual ~ISegmentList() = default;
    virtual void Clear() = 0;
    virtual uint32_t GetCount() const = 0;
    // 1 when the copy was appended; 0 when memory ran out or the list is full.
    virtual int Add(const CRoadSegment& segment) = 0;
    virtual const CRoadSegment* GetAtConst(uint32_t index) const = 0;
    virtual CRoadSegment* GetAt(uint32_t index) = 0;
    virtual CRoadSegment* GetData() = 0;

    // Holder wrappers.
    // Deletes the list; the holder keeps its old address.
    static void Delete(ISegmentList** holder);
    static void Clear(ISegmentList** holder) { (*holder)->Clear(); }
    static uint32_t GetCount(ISegmentList* const* holder) { return (*holder)->GetCount(); }
    static CRoadSegment* GetAt(ISegmentList* const* holder, uint32_t index) { return (*holder)->GetAt(index); }
    // True only when Add returned exactly 1.
    static bool AddSegment(ISegmentList** holder, const CRoadSegment& segment);
    // Makes the target's records a copy of the source's. Holders of one list (the same holder
    // or two holding the same object) change nothing: clearing the target would clear the
    // source with it. A failed Add keeps the records copied so far.
    static ISegmentList** Assign(ISegmentList** target, ISegmentList* const* source);

    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block) noexcept;
    // Lists on the stack or inside other objects only.
    static void* operator new(size_t size) = delete;

protected:
    ISegmentList() = default;
    ISegmentList(const ISegmentList&) = default;
    ISegmentList& operator=(const ISegmentList&) = default;
};

// A new empty growable list (growth step 10) into the holder, null when memory runs out.
ISegmentList** CreateSegmentList(ISegmentList** holder);
// The same, then assigned from the source.
ISegmentList** CreateSegmentListCopy(ISegmentList** holder, ISegmentList* const* source);

// A list of at most 50 records for queries that return a handful; unused records hold the
// empty segment.
class CFixedSegmentList final : public ISegmentList {
public:
    static constexpr uint32_t kCapacity = 50;

    CFixedSegmentList();
    void Clear() override { m_count = 0; }
    uint32_t GetCount() const override { return m_count; }
    // 0, nothing changed, when 50 records are held.
    int Add(const CRoadSegment& segment) override;
    const CRoadSegment* GetAtConst(uint32_t index) const override { return &m_items[index]; }
    CRoadSegment* GetAt(uint32_t index) override { return &m_items[index]; }
    CRoadSegment* GetData() override { return m_items; }

private:
    CRoadSegment m_items[kCapacity];
    uint16_t m_count = 0;
};
