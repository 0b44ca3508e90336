// The 16.16 fixed-point arithmetic of shaded relief and the cubic B-spline weights of the
// smoothing sampler (14.18). Products are formed in 64 bits; results are cut to 32 bits.
#pragma once

#include <cstdint>

constexpr int32_t kFixOne = 0x10000;        // 1.0 in 16.16
constexpr int32_t kBSplineOne = 0x40000;    // 1.0 in 14.18
constexpr int32_t kBSplineEntries = 20000;  // entry i: x = (i - 10000) / 4096
constexpr int32_t kBSplineCentre = 10000;

int32_t EngFixMul(int32_t a, int32_t b);
// An 8-entry seed and two Newton steps; 0 gives 0x7FFFFFFF.
int32_t EngFixReciprocal(int32_t a);
int32_t EngFixDiv(int32_t a, int32_t b);
int32_t EngFixSqrt(int32_t a);
void EngFixNormalize3(int32_t vector[3]);

// x in 14.18; the uniform cubic B-spline for -2 <= x <= 2.
int32_t EngBSplineWeight(int32_t x);
// The weight for x = i / 4096, computed directly.
int32_t EngBSplineWeightAt(int32_t i);
// The table of kBSplineEntries weights, built on first use and kept to process exit; null
// when memory runs out (tried again on the next call).
const int32_t* EngGetBSplineTable();
