// The route request record of the route manager: identifying words, the body, the options and
// the calculation result. Copies are deep: stop texts and arrays are copied, and the result's
// items are shared through holders of the copy's own.
#pragma once

#include <cstdint>

#include "cvnRCResult.h"
#include "cvnRouteRequestParts.h"

class cvnRouteRequest {
public:
    static constexpr int kWords = 3;

    uint32_t words[kWords] = {};
    cvnRouteRequestBody_t body;
    cvnRouteOptions_t options;
    cvnRCResult result;
};
