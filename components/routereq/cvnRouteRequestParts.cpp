#include "cvnRouteRequestParts.h"

cvnRouteLocation_t::cvnRouteLocation_t()
{
    match.distanceFromStart = kDefaultDistance;
    match.distanceToEnd = kDefaultDistance;
    match.fraction = kDefaultPosition;
    match.state = kDefaultMatchState;
}
