// Marked segments (usable on foot, or set aside for through traffic) may only begin or end a
// route: the path types of a node and the tests that keep a path from entering them again.
#pragma once

#include "CRoadSegment.h"
#include "cvnRCWorkSet.h"

#include <cstdint>

inline bool cvnRC_IsMarked(const CRoadSegment& s, bool pedestrian)
{
    return pedestrian ? (s.attributes & CRoadSegment::kPedestrian) != 0 : (s.endWordA & 0x8000u) != 0;
}

// 0 "NNNYY" (g marked), 1 "NNNYYNNN" (the path left marked segments), 2 "NNNNN".
inline uint32_t cvnRC_PathType(const cvnRCNode& from, const CRoadSegment& g, bool pedestrian)
{
    if (cvnRC_IsMarked(g, pedestrian)) {
        return 0;
    }
    return cvnRC_IsMarked(from.segment, pedestrian) || (from.flags & kRCUsedMarked) != 0 ? 1 : 2;
}

inline uint32_t cvnRC_NodePathType(const cvnRCNode& node, bool pedestrian)
{
    if (cvnRC_IsMarked(node.segment, pedestrian)) {
        return 0;
    }
    return (node.flags & kRCUsedMarked) != 0 ? 1 : 2;
}

inline bool cvnRC_CanConnect(const cvnRCNode& a, const cvnRCNode& b, bool pedestrian)
{
    const uint32_t ta = cvnRC_NodePathType(a, pedestrian);
    const uint32_t tb = cvnRC_NodePathType(b, pedestrian);
    return ta == 2 || (ta == 1 && tb == 2) || (ta == 0 && tb != 1);
}

inline bool cvnRC_CanEnter(const cvnRCNode& a, const CRoadSegment& g, bool pedestrian)
{
    return !(!cvnRC_IsMarked(a.segment, pedestrian) && (a.flags & kRCUsedMarked) != 0 && cvnRC_IsMarked(g, pedestrian));
}
