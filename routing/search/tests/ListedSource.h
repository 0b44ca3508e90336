// A successor source that offers the same moves from every segment, and the hand-made segments
// it lists, for tests that hand-pick what a front sees.
#pragma once

#include "CRoadSegment.h"
#include "cvnRCSuccessor.h"

#include <cstdint>
#include <vector>

class Listed final : public ISuccessorSource {
public:
    int EnumerateSuccessors(const CRoadSegment&, const uint32_t (&)[9], std::vector<cvnRCSuccessor>& out) override
    {
        out = list;
        return 1;
    }
    std::vector<cvnRCSuccessor> list;
};

// From (x0, 0) to (x1, y1), record r, both ways.
inline CRoadSegment Seg(int32_t x0, int32_t x1, uint32_t r, int32_t y1 = 0)
{
    CRoadSegment s;
    s.featureId.recordNumber = r;
    s.endWordA = static_cast<uint16_t>(r);
    s.endWordB = static_cast<uint16_t>(r + 1);
    s.endAx = x0 * 2;
    s.endBx = x1 * 2;
    s.endBy = y1 * 2;
    s.attributes = CRoadSegment::kFilled | CRoadSegment::kBothWays << 3 | CRoadSegment::kNoHeadings;
    return s;
}
