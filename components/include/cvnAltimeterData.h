// The barometric altimeter record (item 0x04000003): the barometric altitude and the current
// barometer reading. The largest finite double means "no value". Its byte form is empty:
// it travels between items by copy only.
#pragma once

#include <cfloat>

#include "cvnSerialObject.h"

class cvnAltimeterData_t : public cvnSerialObject {
public:
    static constexpr double kNoValue = DBL_MAX;

    int Serialize(cvnCSerialBuffer&) const override { return 0; }
    int DeSerialize(cvnCSerialBuffer&) override { return 0; }

    double altitude = kNoValue;  // metres
    double reading = kNoValue;
};
