// The propagated position that command 0x02006001 fills on the sender's thread: the position
// carried forward from the last match, the raw and matched fixes it came from, and the
// propagated heading, speed and step.
// Byte form (28 + 36 + 21 = 85 bytes): position, raw latitude and longitude, raw heading,
// matched latitude and longitude, matched heading, fix type, heading, speed, step, time.
#pragma once

#include <cstdint>

#include "cvnGPSTime.h"
#include "cvnPositionData.h"
#include "cvnSerialFields.h"
#include "cvnSerialObject.h"

class PPData_t : public cvnSerialObject {
public:
    static constexpr uint32_t kByteFormSize = 85;
    static constexpr int32_t kNoFix = 5;

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        return position.Serialize(buffer) == 0 &&
                       cvnWriteFields(buffer, rawLatitude, rawLongitude, rawHeading, matchedLatitude,
                                      matchedLongitude, matchedHeading, fixType, heading, speed, step) == 0 &&
                       time.Serialize(buffer) == 0
                   ? 0
                   : -1;
    }
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        return position.DeSerialize(buffer) == 0 &&
                       cvnReadFields(buffer, rawLatitude, rawLongitude, rawHeading, matchedLatitude, matchedLongitude,
                                     matchedHeading, fixType, heading, speed, step) == 0 &&
                       time.DeSerialize(buffer) == 0
                   ? 0
                   : -1;
    }

    cvnPositionData_t position;
    int32_t rawLatitude = 0;   // micro-degrees of the last match's input
    int32_t rawLongitude = 0;
    int16_t rawHeading = 0;
    int32_t matchedLatitude = 0;   // micro-degrees of the last match's point
    int32_t matchedLongitude = 0;
    int16_t matchedHeading = 0;
    int32_t fixType = kNoFix;
    float heading = 0.0f;   // degrees, 0 to below 360
    float speed = 0.0f;     // m/s; -1 after a reset
    float step = 0.0f;      // metres of the last propagation step
    cvnGPSTime_t time;
};
