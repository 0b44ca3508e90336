// The value of the text command items the route manager side sends (a file path, a mode, a
// position, two numbers and a flag). Process-local: the path stays in the process.
#pragma once

#include <cstdint>

#include "cvnSerialObject.h"

class cvnCommandParams_t : public cvnSerialObject {
public:
    static constexpr size_t kPathChars = 260;
    int Serialize(cvnCSerialBuffer&) const override { return 0; }
    int DeSerialize(cvnCSerialBuffer&) override { return 0; }

    char16_t path[kPathChars + 1] = {};
    int32_t mode = 0;
    double longitude = 0.0;
    double latitude = 0.0;
    double altitude = 0.0;
    int16_t value16 = 0;
    int32_t value32 = 0;
    uint8_t flag = 0;
};
