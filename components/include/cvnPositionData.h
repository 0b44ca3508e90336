// A geographic position: degrees (WGS-84) and metres, and its status word (0 no fix yet,
// 1 valid fix, 2 fix lost with the last position kept).
// Byte form (28 bytes): latitude, longitude, altitude, status; latitude first although the
// record keeps longitude first.
#pragma once

#include <cstdint>

#include "cvnSerialFields.h"
#include "cvnSerialObject.h"

class cvnPositionData_t : public cvnSerialObject {
public:
    static constexpr uint32_t kByteFormSize = 28;
    static constexpr int32_t kStatusValid = 1;

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        return cvnWriteFields(buffer, latitude, longitude, altitude, status);
    }
    // -1 when the bytes end early; the fields not reached keep their values.
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        return cvnReadFields(buffer, latitude, longitude, altitude, status);
    }

    double longitude = 0.0;
    double latitude = 0.0;
    double altitude = 0.0;
    int32_t status = 0;
};
