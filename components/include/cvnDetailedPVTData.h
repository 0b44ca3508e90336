// The detailed record of one processed fix (item 0x02000004): the solution with its fix
// dimension, dilutions of precision, quality and error estimate.
// Byte form (102 bytes): fixDimension (3), pvt (65), the six floats, fixType, fixQuality,
// horizontalError, satellitesUsed.
#pragma once

#include <cstdint>

#include "cvnPVTData.h"
#include "cvnSerialFields.h"
#include "cvnSerialObject.h"

class cvnDetailedPVTData_t : public cvnSerialObject {
public:
    static constexpr uint32_t kByteFormSize = 102;
    static constexpr uint8_t kQualityUnknown = 255;

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        if (cvnWriteFields(buffer, fixDimension) != 0 || pvt.Serialize(buffer) != 0) {
            return -1;
        }
        return cvnWriteFields(buffer, reserved0, reserved1, vdop, hdop, reserved2, pdop, fixType, fixQuality,
                              horizontalError, satellitesUsed);
    }
    // -1 when the bytes end early; the fields not reached keep their values. The text keeps
    // its terminating zero whatever the bytes held.
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        const int read = cvnReadFields(buffer, fixDimension) != 0 || pvt.DeSerialize(buffer) != 0
                             ? -1
                             : cvnReadFields(buffer, reserved0, reserved1, vdop, hdop, reserved2, pdop, fixType,
                                             fixQuality, horizontalError, satellitesUsed);
        fixDimension[2] = '\0';
        return read;
    }

    char fixDimension[3] = {'N', 'A', '\0'};  // "NA", "2D" or "3D"
    cvnPVTData_t pvt;
    float reserved0 = 0.0f;
    float reserved1 = 0.0f;
    float vdop = 0.0f;
    float hdop = 0.0f;
    float reserved2 = 0.0f;
    float pdop = 0.0f;
    int32_t fixType = cvnPVTData_t::kNoFix;  // a copy of the solution's fix type
    uint8_t fixQuality = 0;                  // 0..100, 255 unknown
    float horizontalError = 0.0f;            // metres
    uint8_t satellitesUsed = 0;
};
