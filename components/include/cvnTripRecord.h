// The trip statistics record of the trip computer, published as the current trip (item
// 0x04000001) and the cumulative record (item 0x04000002). Speeds in m/s, distances in
// metres, durations in seconds; points in time are GPS seconds (week * 604800 + seconds of
// week), kUnset while not begun.
//
// Assignment and the byte form leave out totalAscent and totalDescent: the published copies
// keep their own, and only the cumulative file carries the computer's across a restart.
// Byte form (161 bytes): the seven leading doubles, flags, formatMarker, movingTime,
// stoppedTime, averageSpeed, netElevationChange, the nine elevation doubles, reserved.
#pragma once

#include <cstdint>

#include "cvnSerialFields.h"
#include "cvnSerialObject.h"

class cvnTripRecord : public cvnSerialObject {
public:
    static constexpr uint32_t kByteFormSize = 161;
    static constexpr uint16_t kFormatMarker = 2;
    static constexpr double kUnset = 4294967295.0;
    // flags: the current trip is paused.
    static constexpr uint16_t kFlagPaused = 0x04;

    cvnTripRecord() = default;
    cvnTripRecord(const cvnTripRecord& other) : cvnSerialObject(other) { CopyAll(other); }
    cvnTripRecord& operator=(const cvnTripRecord& other)
    {
        if (&other != this) {
            const int32_t ascent = totalAscent;
            const int32_t descent = totalDescent;
            CopyAll(other);
            totalAscent = ascent;
            totalDescent = descent;
        }
        return *this;
    }
    ~cvnTripRecord() override = default;

    // Every field, the two totals included.
    void CopyAll(const cvnTripRecord& other)
    {
        startTime = other.startTime;
        lastTime = other.lastTime;
        totalTime = other.totalTime;
        distance = other.distance;
        maxSpeed = other.maxSpeed;
        movingAverageSpeed = other.movingAverageSpeed;
        movingDistance = other.movingDistance;
        flags = other.flags;
        formatMarker = other.formatMarker;
        movingTime = other.movingTime;
        stoppedTime = other.stoppedTime;
        averageSpeed = other.averageSpeed;
        netElevationChange = other.netElevationChange;
        totalAscent = other.totalAscent;
        totalDescent = other.totalDescent;
        absoluteElevationChange = other.absoluteElevationChange;
        ascentTime = other.ascentTime;
        ascentDistance = other.ascentDistance;
        descentTime = other.descentTime;
        descentDistance = other.descentDistance;
        averageAscentSpeed = other.averageAscentSpeed;
        averageDescentSpeed = other.averageDescentSpeed;
        maxAscentSpeed = other.maxAscentSpeed;
        maxDescentSpeed = other.maxDescentSpeed;
        reserved = other.reserved;
    }

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        return cvnWriteFields(buffer, startTime, lastTime, totalTime, distance, maxSpeed, movingAverageSpeed,
                              movingDistance, flags, formatMarker, movingTime, stoppedTime, averageSpeed,
                              netElevationChange, absoluteElevationChange, ascentTime, ascentDistance, descentTime,
                              descentDistance, averageAscentSpeed, averageDescentSpeed, maxAscentSpeed, maxDescentSpeed,
                              reserved);
    }
    // -1 when the bytes end early; the fields not reached keep their values.
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        return cvnReadFields(buffer, startTime, lastTime, totalTime, distance, maxSpeed, movingAverageSpeed,
                             movingDistance, flags, formatMarker, movingTime, stoppedTime, averageSpeed,
                             netElevationChange, absoluteElevationChange, ascentTime, ascentDistance, descentTime,
                             descentDistance, averageAscentSpeed, averageDescentSpeed, maxAscentSpeed, maxDescentSpeed,
                             reserved);
    }

    double startTime = 0.0;
    double lastTime = 0.0;
    double totalTime = 0.0;
    double distance = 0.0;
    double maxSpeed = 0.0;
    double movingAverageSpeed = 0.0;
    double movingDistance = 0.0;
    uint16_t flags = 0;
    uint16_t formatMarker = kFormatMarker;
    double movingTime = 0.0;
    double stoppedTime = 0.0;
    double averageSpeed = 0.0;
    int32_t netElevationChange = 0;  // whole metres, rises positive
    int32_t totalAscent = 0;
    int32_t totalDescent = 0;
    double absoluteElevationChange = 0.0;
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
