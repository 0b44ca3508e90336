// Time-dependent questions of the road network asked through a network holder (the caller's
// variable holding the map set's road network).
#pragma once

#include "CRoadNetwork.h"

class CDateTime;

// Two date/time handles: the moment asked about and the second time of the request.
struct CDateTimePair {
    const CDateTime* first = nullptr;
    const CDateTime* second = nullptr;
};

// True when the turn from segment into next at their common end B evaluates as restricted
// by the first flag of its restriction record (CRoadNetwork::kTurnRestrictedFirst), at the
// pair's first time (none without a pair). False for an empty holder.
bool IsPassableAt(CRoadNetwork* const* holder, const CRoadSegment& segment, const CRoadSegment& next,
                  const CDateTimePair* pair);
// True when the segment's end B can be read and a time rule of its arm there matches the
// window from the pair's first to its second time (an all-zero window without a pair).
bool HasTimeRestrictionAt(CRoadNetwork* const* holder, const CRoadSegment& segment, const CDateTimePair* pair);
