#include "RoadNetworkTimeChecks.h"

#include "CDateTime.h"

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
