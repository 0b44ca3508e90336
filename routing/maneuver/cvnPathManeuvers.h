// The maneuvers of a calculated path, made by the maneuver generator: at each junction the
// path passes the generator describes the road the path goes on along, and a maneuver is made
// there unless the path keeps the same street straight on (or the junction leaves no other way).
// Around a roundabout only its entry is a maneuver.
#pragma once

#include "CRoadSegment.h"

#include <cstdint>
#include <string>
#include <vector>

class cvnManeuverGenerator;

struct cvnPathManeuver {
    enum Kind { kTurn = 0, kRoundabout = 1, kRamp = 2, kFerry = 3 };
    uint32_t segment = 0;        // the path's first segment after the junction
    double headingChange = 0.0;  // degrees onto it, clockwise positive
    Kind kind = kTurn;
    std::u16string road;         // the generator's name of the road gone on along
};

// Below this turn, degrees, the path goes straight on.
constexpr double kMGStraightBelow = 30.0;

// turns[i] is the heading change at the junction before path[i] (turns[0] unused); the two
// lists are of one length. -1, out cleared, when the generator cannot describe the path.
int cvnMG_MakePathManeuvers(cvnManeuverGenerator& generator, const std::vector<CRoadSegment>& path,
                            const std::vector<double>& turns, std::vector<cvnPathManeuver>& out);
