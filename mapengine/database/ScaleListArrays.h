// Start values of the small arrays kept beside the scale lists.
#pragma once

#include <cstdint>

struct AngleRecord {
    int32_t first;
    int32_t second;
};

struct CScaleArray {
    static constexpr double kInitialScale = 8000.0;
    // count scales of kInitialScale.
    static void Init(double* values, uint32_t count);
};

struct CAngleArray {
    // count records of zeros.
    static void Init(AngleRecord* items, uint32_t count);
};
