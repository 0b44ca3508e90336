// The UTC date and time of a position solution, with its GPS week and seconds into the week.
// Byte form (21 bytes): year, month, day, hour, minute, second, milliseconds, GPS week,
// seconds of week.
#pragma once

#include <cstdint>

#include "cvnSerialFields.h"
#include "cvnSerialObject.h"

class cvnGPSTime_t : public cvnSerialObject {
public:
    static constexpr uint32_t kByteFormSize = 21;

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        return cvnWriteFields(buffer, year, month, day, hour, minute, second, milliseconds, gpsWeek, secondsOfWeek);
    }
    // -1 when the bytes end early; the fields not reached keep their values.
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        return cvnReadFields(buffer, year, month, day, hour, minute, second, milliseconds, gpsWeek, secondsOfWeek);
    }

    int16_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    int32_t milliseconds = 0;
    uint16_t gpsWeek = 0;
    double secondsOfWeek = 0.0;
};
