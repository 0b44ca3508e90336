// A successor source that offers the same moves from every segment, for tests that hand-pick
// what a front sees.
#pragma once

#include "cvnRCSuccessor.h"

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
