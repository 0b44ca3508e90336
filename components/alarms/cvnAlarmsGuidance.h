// The point-to-point guidance record as the alarms component reads it (item 0x1C000024).
// The record belongs to the map view side; until its header exists, the fields it declares
// are repeated here in their order, without a byte form (the alarms component only copies
// it between items).
#pragma once

#if __has_include("cvnOffRoadGuidanceData.h")
#include "cvnOffRoadGuidanceData.h"
#else

#include <cstdint>

#include "cvnSerialObject.h"

class cvnOffRoadGuidanceData_t : public cvnSerialObject {
public:
    int32_t distanceToDestination = 0;  // metres
    int32_t distanceToTarget = 0;       // metres
    int32_t elapsedTime = 0;            // seconds
    int32_t timeToDestination = -1;     // seconds, -1 none
    int32_t timeToTarget = -1;          // seconds, -1 none
    int32_t bearingToDestination = 0;   // degrees
    int32_t bearingToTarget = 0;        // degrees
    int32_t turnAngle = 0;
    uint8_t steerSide = 0;  // 1 left
    int32_t desiredTrack = 0;     // degrees
    int32_t crossTrackError = 0;  // metres
    float closingSpeed = 0.0f;    // m/s
    int32_t turnValue = 0;
    int32_t targetIndex = 0;
    double reserved[3] = {0.0, 0.0, 0.0};
    double targetPosition[3] = {0.0, 0.0, 0.0};  // longitude, latitude (degrees), third value
    uint8_t arrived = 0;
    uint8_t active = 0;  // 1 while a guidance runs
    int32_t targetKind = 0;
};

#endif

// Whether the record describes a running guidance: only then are its alarms checked.
inline bool cvnAlarmsGuidanceActive(const cvnOffRoadGuidanceData_t& guidance) { return guidance.active != 0; }
