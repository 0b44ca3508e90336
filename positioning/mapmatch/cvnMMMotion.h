// The motion state a match step hands to the tree modules, rebuilt from each accepted fix, and
// the matcher's states.
#pragma once

#include "GeoTypes.h"
#include "cvnMMParams.h"

#include <cstdint>

struct cvnMMMotion_t {
    GeoMapPoint point{0, 0};        // map units
    int16_t quality = 0;            // 0..100
    float timeStep = 1.0f;          // seconds
    float time = 0.0f;
    int16_t speed = 0;              // m/s, rounded
    int16_t heading = 0;            // degrees, filtered outside modes 2 and 5
    int16_t stepDistance = 0;       // metres this step
    int16_t lowSpeedQuality = 0;
    int16_t confidence = 0;
    int16_t headingChange = 0;      // since the previous step
    int16_t twoStepDistance = 0;    // this and the previous step
    uint32_t mode = MM_Vehicle;
};

constexpr int32_t kMMStateNoPosition = 0;
constexpr int32_t kMMStateSearching = 2;
constexpr int32_t kMMStateMatched = 3;
constexpr int32_t kMMStateLost = 4;

// What the previous step left: its point, heading, speed, step distance and time.
struct cvnMMStepSummary_t {
    GeoMapPoint point{0, 0};
    int16_t heading = 0;
    int16_t speed = 0;
    int16_t stepDistance = 0;
    float time = 0.0f;
};
