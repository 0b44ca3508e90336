// The text command: the record of most positioning commands (a file path, a flag, a position
// and three spare numbers), all zero when created. Byte form, 555 bytes: the 260 text units
// (520 bytes), the flag (4), longitude, latitude and altitude (8 each), the 16-bit, 32-bit and
// 8-bit numbers (2, 4, 1).
#pragma once

#include <cstddef>
#include <cstdint>

#include "cvnSerialFields.h"
#include "cvnSerialObject.h"

class cvnCommandParams_t : public cvnSerialObject {
public:
    // Text units including the terminator: a path holds at most kPathChars - 1 units.
    static constexpr size_t kPathChars = 260;
    static constexpr uint32_t kByteFormSize = 555;

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        return cvnWriteFields(buffer, path, mode, longitude, latitude, altitude, value16, value32, flag);
    }
    // -1 when the bytes end early; the field they end in and the ones after it keep their values.
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        return cvnReadFields(buffer, path, mode, longitude, latitude, altitude, value16, value32, flag);
    }

    char16_t path[kPathChars] = {};
    // The command's flag (the replay's repeat, a seek's seconds).
    int32_t mode = 0;
    double longitude = 0.0;
    double latitude = 0.0;
    double altitude = 0.0;
    uint16_t value16 = 0;
    uint32_t value32 = 0;
    uint8_t flag = 0;
};
