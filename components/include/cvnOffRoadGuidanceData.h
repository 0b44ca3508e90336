// The off-road guidance record (item CVN_ID_P2P_GUIDANCE): guidance in a straight line to a
// chosen point or along the points of a route, as the point-to-point utility computes it.
// Distances in whole metres, bearings and tracks in whole degrees, times in seconds (-1 unknown).
//
// Assignment copies every field but the origin and the utility's own value: the published
// record never carries the origin. Byte form (83 bytes, each value in its in-memory order):
// the eight leading 32-bit values, steerLeft, desiredTrack, crossTrackError,
// distanceMadeGood, closingSpeed (distanceMadeGood first, unlike the record), targetIndex,
// targetLongitude, targetLatitude, reserved, arrived, valid, targetKind.
#pragma once

#include <cstdint>

#include "cvnSerialFields.h"
#include "cvnSerialObject.h"

class cvnOffRoadGuidanceData_t : public cvnSerialObject {
public:
    static constexpr uint32_t kByteFormSize = 83;

    cvnOffRoadGuidanceData_t() = default;
    cvnOffRoadGuidanceData_t(const cvnOffRoadGuidanceData_t& other) : cvnSerialObject(other) { Assign(other); }
    cvnOffRoadGuidanceData_t& operator=(const cvnOffRoadGuidanceData_t& other)
    {
        if (&other != this) {
            Assign(other);
        }
        return *this;
    }
    ~cvnOffRoadGuidanceData_t() override = default;

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        return cvnWriteFields(buffer, distanceToDestination, distanceToTarget, elapsedTime, timeToDestination,
                              timeToTarget, bearingToDestination, bearingToTarget, offCourseAngle, steerLeft,
                              desiredTrack, crossTrackError, distanceMadeGood, closingSpeed, targetIndex,
                              targetLongitude, targetLatitude, reserved, arrived, valid, targetKind);
    }
    // -1 when the bytes end early; the fields not reached keep their values.
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        return cvnReadFields(buffer, distanceToDestination, distanceToTarget, elapsedTime, timeToDestination,
                             timeToTarget, bearingToDestination, bearingToTarget, offCourseAngle, steerLeft,
                             desiredTrack, crossTrackError, distanceMadeGood, closingSpeed, targetIndex,
                             targetLongitude, targetLatitude, reserved, arrived, valid, targetKind);
    }

    uint32_t distanceToDestination = 0;  // to the final point: the target and the route beyond it
    uint32_t distanceToTarget = 0;
    int32_t elapsedTime = 0;  // since guidance started
    int32_t timeToDestination = -1;
    int32_t timeToTarget = -1;
    int32_t bearingToDestination = 0;
    int32_t bearingToTarget = 0;
    int32_t offCourseAngle = 0;  // between course over ground and bearing to the target, whole radians
    uint8_t steerLeft = 0;       // 1: the target lies left of the course
    int32_t desiredTrack = 0;    // course of the current leg
    uint32_t crossTrackError = 0;
    float closingSpeed = 0.0f;  // m/s towards the target, negative moving away
    int32_t distanceMadeGood = 0;  // along the current leg from its start point
    int32_t targetIndex = 0;       // 0 for a go-to
    double originLongitude = 0.0;  // degrees; never copied
    double originLatitude = 0.0;
    double utilityValue = 0.0;  // the utility's own; never copied
    double targetLongitude = 0.0;  // degrees
    double targetLatitude = 0.0;
    double reserved = 0.0;
    uint8_t arrived = 0;  // within the approach distance of the target
    uint8_t valid = 0;    // 1 while the record describes running guidance
    int32_t targetKind = 0;  // 0..4

private:
    void Assign(const cvnOffRoadGuidanceData_t& o)
    {
        distanceToDestination = o.distanceToDestination;
        distanceToTarget = o.distanceToTarget;
        elapsedTime = o.elapsedTime;
        timeToDestination = o.timeToDestination;
        timeToTarget = o.timeToTarget;
        bearingToDestination = o.bearingToDestination;
        bearingToTarget = o.bearingToTarget;
        offCourseAngle = o.offCourseAngle;
        steerLeft = o.steerLeft;
        desiredTrack = o.desiredTrack;
        crossTrackError = o.crossTrackError;
        closingSpeed = o.closingSpeed;
        distanceMadeGood = o.distanceMadeGood;
        targetIndex = o.targetIndex;
        targetLongitude = o.targetLongitude;
        targetLatitude = o.targetLatitude;
        reserved = o.reserved;
        arrived = o.arrived;
        valid = o.valid;
        targetKind = o.targetKind;
    }
};
