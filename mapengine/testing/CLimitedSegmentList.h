// A growable segment list that refuses records past a limit, as a full list does: for tests of
// what a walk or query does when its visitor stops taking segments.
#pragma once

#include "CSegmentList.h"

#include <cstdint>

class CLimitedSegmentList final : public ISegmentList {
public:
    explicit CLimitedSegmentList(uint32_t limit) : m_limit(limit) {}

    void Clear() override { m_list.Clear(); }
    uint32_t GetCount() const override { return m_list.GetCount(); }
    int Add(const CRoadSegment& segment) override { return m_list.GetCount() < m_limit ? m_list.Add(segment) : 0; }
    const CRoadSegment* GetAtConst(uint32_t index) const override { return m_list.GetAtConst(index); }
    CRoadSegment* GetAt(uint32_t index) override { return m_list.GetAt(index); }
    CRoadSegment* GetData() override { return m_list.GetData(); }

private:
    CSegmentList m_list;
    uint32_t m_limit;
};
