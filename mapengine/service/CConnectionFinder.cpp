#include "CConnectionFinder.h"

#include "CConnectionFinderImpl.h"
#include "CMapSet.h"
#include "CRoutingConfig.h"
#include "CRoutingLayers.h"
#include "CSegmentList.h"

namespace {

CConnectionFinderImpl* Finder(CConnectionFinderHolder* holder)
{
    return holder != nullptr ? *holder : nullptr;
}

// A layer whose routing record (the layer id's low seven bits) is not of a detailed map; a
// layer without a record, or without a configuration, counts as non-routable.
// The end coordinates carry a flag in bit 0.
bool SameEnd(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    return (ax & ~1) == (bx & ~1) && (ay & ~1) == (by & ~1);
}

}  // namespace

void GetConnectionFinderHolder(CConnectionFinderHolder* out, CMapSet& set)
{
    if (out != nullptr) {
        // The map set's finder slot holds only the finder.
        *out = static_cast<CConnectionFinderImpl*>(set.GetConnectionFinderImpl());
    }
}

int CConnectionFinder::GetLinkedSegments(CConnectionFinderHolder* holder, const CRoadSegment& segment, uint32_t mode,
                                         ISegmentList* list)
{
    CConnectionFinderImpl* finder = Finder(holder);
    return finder != nullptr && list != nullptr ? finder->GetLinkedSegments(segment, mode, *list) : 0;
}

int CConnectionFinder::VisitLinks(CConnectionFinderHolder* holder, const CRoadSegment& segment, ISegmentList* visitor)
{
    CConnectionFinderImpl* finder = Finder(holder);
    return finder != nullptr && visitor != nullptr ? finder->VisitLinks(segment, *visitor) : 0;
}

int CConnectionFinder::MapToLevel(CConnectionFinderHolder* holder, const CRoadSegment& segment, uint32_t level,
                                  ISegmentList* list)
{
    CConnectionFinderImpl* finder = Finder(holder);
    return finder != nullptr && list != nullptr ? finder->MapToLevel(segment, level, *list) : 0;
}

int CConnectionFinder::IsSameLink(const CRoadSegment& a, const CRoadSegment& b, CConnectionFinderHolder* holder)
{
    if (!CRoutingLayers::IsNonRoutable(a) || CRoutingLayers::IsNonRoutable(b)) {
        return 0;
    }
    const bool straight = SameEnd(a.endAx, a.endAy, b.endAx, b.endAy) && SameEnd(a.endBx, a.endBy, b.endBx, b.endBy);
    const bool crossed = SameEnd(a.endAx, a.endAy, b.endBx, b.endBy) && SameEnd(a.endBx, a.endBy, b.endAx, b.endAy);
    if (!straight && !crossed) {
        return 0;
    }
    CSegmentList linked;
    if (!GetLinkedSegments(holder, a, b.attributes & 7u, &linked) || linked.GetCount() != 1) {
        return 0;
    }
    return b.SameSegment(*linked.GetAtConst(0));
}
