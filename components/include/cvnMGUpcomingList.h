// The connection paths through the next fork of a controlled-access road, as the maneuver
// generator hands them to the location data processing (item 0x0200000F): for each path its
// road segments, the label groups of its signs and the exit names found along it. Plain
// values; copies are deep.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CRoadSegment.h"

struct cvnMGLabel {
    std::u16string text;
    std::u16string second;   // stays empty
    uint32_t value = 1;
    int16_t firstValue = -1;
    int16_t secondValue = 5;
};

// The name parts prefix, base, type and suffix of a road met along the path, with the name's
// two values.
struct cvnMGExitName {
    std::u16string parts[4];
    int16_t firstValue = 0;
    int16_t secondValue = 0;
};

struct cvnMGUpcomingPath {
    std::vector<cvnMGExitName> exitNames;
    std::vector<std::vector<cvnMGLabel>> labelGroups;
    std::vector<CRoadSegment> segments;
    int16_t reference = 0;
    int16_t secondValue = 0;
    int16_t previousReference = 0;   // reference - 1, 0 for 0
};

struct cvnMGUpcomingList {
    std::vector<cvnMGUpcomingPath> paths;
    int16_t value = -1;
};
