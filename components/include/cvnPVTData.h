// Position, velocity and time of one solution: the main position feed (item 0x02000003) and
// the first part of the detailed record.
// Byte form (65 bytes): position (28), fix type, course, speed, source (4 each), time (21).
#pragma once

#include <cstdint>

#include "cvnGPSTime.h"
#include "cvnPositionData.h"
#include "cvnSerialFields.h"
#include "cvnSerialObject.h"

class cvnPVTData_t : public cvnSerialObject {
public:
    static constexpr uint32_t kByteFormSize = 65;
    // Fix types: 0 autonomous fix, 1 differential fix, 5 no fix.
    static constexpr int32_t kNoFix = 5;
    // Sources: 0 none, 1 the live receiver, 2 replay, 3 simulated or restored.
    static constexpr int32_t kSourceReceiver = 1;
    static constexpr int32_t kSourceReplay = 2;
    static constexpr int32_t kSourceRestored = 3;

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        if (position.Serialize(buffer) != 0 || cvnWriteFields(buffer, fixType, course, speed, source) != 0) {
            return -1;
        }
        return time.Serialize(buffer);
    }
    // -1 when the bytes end early; the fields not reached keep their values.
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        if (position.DeSerialize(buffer) != 0 || cvnReadFields(buffer, fixType, course, speed, source) != 0) {
            return -1;
        }
        return time.DeSerialize(buffer);
    }

    cvnPositionData_t position;
    int32_t fixType = kNoFix;
    float course = 0.0f;  // degrees true
    float speed = 0.0f;   // m/s
    cvnGPSTime_t time;
    int32_t source = 0;
};
