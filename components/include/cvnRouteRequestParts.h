// The location, body and option parts of a route request.
#pragma once

#include <cstdint>
#include <vector>

#include "cvnCIntArray.h"
#include "cvnMMResult.h"
#include "cvnRouteStop.h"

// Where a route starts: a map-matching result and the stop's description.
class cvnRouteLocation_t {
public:
    // Defaults in the map-matching result of a new location.
    static constexpr int32_t kDefaultDistance = 10;
    static constexpr uint8_t kDefaultPosition = 0x80;
    static constexpr int32_t kDefaultMatchState = cvnMMResult_t::kUnmatched;

    cvnRouteLocation_t();

    cvnMMResult_t match;
    cvnStopInfo_t stop;
};

class cvnRouteRequestBody_t {
public:
    static constexpr int32_t kDefaultValue = 500;

    uint32_t count = 0;
    cvnRouteLocation_t location;
    cvnStopInfo_t secondStop;
    uint8_t flag = 0;
    int32_t value = kDefaultValue;
    cvnRouteStopArray stops;
};

class cvnRouteOptions_t {
public:
    static constexpr int kValues = 6;
    static constexpr int kFlags = 4;

    uint16_t valueCount = 1;  // of the values that follow
    int32_t values[kValues] = {16, 0, 0, 0, 0, 0};
    cvnCIntArray integers;
    uint8_t flags[kFlags] = {};
    std::vector<int32_t> firstList;
    std::vector<int32_t> secondList;
};
