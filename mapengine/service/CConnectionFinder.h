// The service face of a map set's connection finder: which segments are linked to a given one
// across the layers and levels of the road network. A holder is the caller's variable holding
// the map set's finder; a null holder, or one holding nothing, answers 0.
#pragma once

#include "CRoadSegment.h"

#include <cstdint>

class CConnectionFinderImpl;
class CMapSet;
class ISegmentList;

using CConnectionFinderHolder = CConnectionFinderImpl*;

// out holds the map set's finder, made on first use; null when the map set cannot make it.
void GetConnectionFinderHolder(CConnectionFinderHolder* out, CMapSet& set);

class CConnectionFinder {
public:
    // The segments linked to a chain segment of the approximated map, appended to list (mode
    // 0) or mapped onto level mode first; 1 when every step succeeded.
    static int GetLinkedSegments(CConnectionFinderHolder* holder, const CRoadSegment& segment, uint32_t mode,
                                 ISegmentList* list);
    static int VisitLinks(CConnectionFinderHolder* holder, const CRoadSegment& segment, ISegmentList* visitor);
    // The segment's counterpart on the level, added to list.
    static int MapToLevel(CConnectionFinderHolder* holder, const CRoadSegment& segment, uint32_t level,
                          ISegmentList* list);
    // For a segment a of a non-routable layer and b of a routable one with the same ends
    // (either way round): b compared with the one segment linked to a, as
    // CRoadSegment::SameSegment; 0 otherwise.
    static int IsSameLink(const CRoadSegment& a, const CRoadSegment& b, CConnectionFinderHolder* holder);
};
