#include "RoadNetworkTimeChecks.h"

#include "CDateTime.h"
#include "CJunctionRules.h"

bool IsPassableAt(CRoadNetwork* const* holder, const CRoadSegment& segment, const CRoadSegment& next,
                  const CDateTimePair* pair)
{
    if (holder == nullptr || *holder == nullptr)
        return false;
    // The evaluation reads a copy, so the caller's handles stay untouched.
    CDateTime time;
    const CDateTime* at = nullptr;
    if (pair != nullptr && pair->first != nullptr) {
        time = *pair->first;
        at = &time;
    }
    return (*holder)->EvaluateTurnAtEnd(segment, next, nullptr, nullptr, at) == CRoadNetwork::kTurnRestrictedFirst;
}

bool HasTimeRestrictionAt(CRoadNetwork* const* holder, const CRoadSegment& segment, const CDateTimePair* pair)
{
    if (holder == nullptr || *holder == nullptr)
        return false;
    CRoadNetwork& network = **holder;
    // The segments at end B stand for the end's node information: without it there is no arm.
    if (!network.BeginConnectedQuery(segment, 1))
        return false;
    CTimeWindow window{};
    if (pair != nullptr) {
        if (pair->first != nullptr)
            window.start = *pair->first;
        if (pair->second != nullptr)
            window.end = *pair->second;
    }
    uint32_t code = 0;
    return network.GetTimeRestriction(segment, window, code) > 0;
}
