// The trip statistics record of the trip computer, published as the current trip (item
// 0x04000001) and the odometer (item 0x04000002). Speeds in m/s, distances in metres,
// durations in seconds; points in time are GPS seconds (week * 604800 + seconds of week).
//
// Byte form (161 bytes): the seven leading doubles, stateFlags, formatMarker, movingTime,
// stoppedTime, averageSpeed, elevationChange, the nine elevation doubles, reserved.
#pragma once

#include <cstdint>

#include "cvnSerialFields.h"
#include "cvnSerialObject.h"

class NavInfoTripData : public cvnSerialObject {
public:
    static constexpr uint32_t kByteFormSize = 161;
    static constexpr int16_t kFormatMarker = 2;
    // The time the trip computer's reset gives: not begun.
    static constexpr double kNotStarted = 4294967295.0;
    // stateFlags: the current trip is paused.
    static constexpr int16_t kFlagPaused = 0x04;

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        return cvnWriteFields(buffer, startTime, lastUpdateTime, totalTime, distance, maxSpeed, averageMovingSpeed,
                              movingDistance, stateFlags, formatMarker, movingTime, stoppedTime, averageSpeed,
                              elevationChange, totalElevationChange, ascentTime, ascentDistance, descentTime,
                              descentDistance, averageAscentSpeed, averageDescentSpeed, maxAscentSpeed, maxDescentSpeed,
                              reserved);
    }
    // -1 when the bytes end early; the fields not reached keep their values.
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        return cvnReadFields(buffer, startTime, lastUpdateTime, totalTime, distance, maxSpeed, averageMovingSpeed,
                             movingDistance, stateFlags, formatMarker, movingTime, stoppedTime, averageSpeed,
                             elevationChange, totalElevationChange, ascentTime, ascentDistance, descentTime,
                             descentDistance, averageAscentSpeed, averageDescentSpeed, maxAscentSpeed, maxDescentSpeed,
                             reserved);
    }

    double startTime = 0.0;
    double lastUpdateTime = 0.0;
    double totalTime = 0.0;
    double distance = 0.0;
    double maxSpeed = 0.0;
    double averageMovingSpeed = 0.0;
    double movingDistance = 0.0;
    int16_t stateFlags = 0;
    int16_t formatMarker = kFormatMarker;
    double movingTime = 0.0;
    double stoppedTime = 0.0;
    double averageSpeed = 0.0;
    int32_t elevationChange = 0;  // whole metres, rises positive
    double totalElevationChange = 0.0;
    double ascentTime = 0.0;
    double ascentDistance = 0.0;
    double descentTime = 0.0;
    double descentDistance = 0.0;
    double averageAscentSpeed = 0.0;
    double averageDescentSpeed = 0.0;
    double maxAscentSpeed = 0.0;
    double maxDescentSpeed = 0.0;
    uint8_t reserved = 0;
};
