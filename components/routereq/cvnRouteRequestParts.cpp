#include "cvnRouteRequestParts.h"

cvnRouteLocation_t::cvnRouteLocation_t()
{
    match.remainingDistance = kDefaultDistance;
    match.progress = kDefaultDistance;
    match.positionWord = (match.positionWord & ~0xFFu) | kDefaultPosition;
    match.matchState = kDefaultMatchState;
}
