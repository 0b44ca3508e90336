// The route path as positioning reads it: the route side's path object (a route list's path)
// answers through this interface; the matcher sees it as its route path.
#pragma once

#include <cstdint>

#include "CRoadSegment.h"
#include "cvnMMEvaluation.h"

class cvnIRoutePath : public cvnIMMRoutePath {
public:
    virtual uint32_t GetSegmentCount() const = 0;
    // The road segment of route entry index (an empty segment past the end).
    virtual CRoadSegment GetSegment(uint32_t index) const = 0;
    // Metres from the start of entry index to the destination.
    virtual int32_t GetRemainingDistance(uint32_t index) const = 0;
    virtual uint32_t GetTotalLength() const = 0;
    // The path's kind flag: 1 for a pedestrian path.
    virtual int32_t GetKind() const = 0;

    // Metres of entry index on the route: its remaining distance minus the next entry's; the
    // last entry's is its remaining distance.
    int32_t GetRouteLength(uint32_t index) const
    {
        const uint32_t count = GetSegmentCount();
        if (index >= count)
            return 0;
        return index + 1 < count ? GetRemainingDistance(index) - GetRemainingDistance(index + 1)
                                 : GetRemainingDistance(index);
    }
};
