// The reference ellipsoids that the datum table is built on.
#pragma once

#include <cstdint>

struct EllipsoidRecord {
    int32_t index;
    double f;  // flattening
    double a;  // semi-major axis, metres
};

inline constexpr int32_t kEllipsoidCount = 24;
inline constexpr int32_t kEllipsoidWgs84 = 22;
inline constexpr int32_t kEllipsoidUser = 23;

// In the header so that the datum table can take f and a at compile time.
// The stored value is f; 1/f is in the comment for reading.
inline constexpr EllipsoidRecord kEllipsoidTable[kEllipsoidCount] = {
    {0, 0.0033408506414970775, 6377563.396},   // 299.3249646 Airy 1830
    {1, 0.003352891869237217, 6378160.0},      // 298.25 Australian National
    {2, 0.0033427731816160996, 6377397.155},   // 299.15281285 Bessel 1841
    {3, 0.0033900753040885176, 6378206.4},     // 294.9786982 Clarke 1866
    {4, 0.003407561378699334, 6378249.145},    // 293.465 Clarke 1880
    {5, 0.003407549520011315, 6378249.2},      // 293.466021294 Clarke 1880 (IGN)
    {6, 0.003324449296662885, 6377276.34518},  // 300.8017 Everest 1830
    {7, 0.003324449296662885, 6377304.063},    // 300.8017 Everest (modified)
    {8, 0.003324449296662885, 6377298.556},    // 300.8017 Everest (1967)
    {9, 0.003352864713416298, 6378155.0},      // 298.252415613 Fischer 1960 (modified)
    {10, 0.0033272429504204687, 6377973.42},   // 300.5491378
    {11, 0.0033529237272176674, 6378160.0},    // 298.247166162 GRS 67
    {12, 0.003352810681182319, 6378137.0},     // 298.257222101 GRS 80
    {13, 0.003352329869259135, 6378200.0},     // 298.3 Helmert 1906
    {14, 0.003354406874106041, 6378270.0},     // 298.115296543 Hough
    {15, 0.0033528131778969143, 6378140.0},    // 298.257 IAG 1975
    {16, 0.003324449296662885, 6377301.242},   // 300.8017 Everest (1975)
    {17, 0.003352823584468584, 6378160.0},     // 298.256074263 Indonesian 1974
    {18, 0.003367003367003367, 6378388.0},     // 297 International 1924
    {19, 0.003352329816439993, 6378245.0},     // 298.3000047 Krassovsky
    {20, 0.0033408506414970775, 6377340.189},  // 299.3249646 Airy (modified)
    {21, 0.003352779454167505, 6378135.0},     // 298.26 WGS 72
    {22, 0.0033528106647474805, 6378137.0},    // 298.257223563 WGS 84
    {23, 0.0033528106647474805, 6378137.0},    // 298.257223563 the user datum's
};

// The record of ellipsoid `index`, or null outside 0..23.
const EllipsoidRecord* EllipsoidGetRecord(int32_t index);
