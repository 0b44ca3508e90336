// The groups of trip fields to clear, sent with the trip reset commands 0x04001001 (current
// trip) and 0x04001002 (odometer). Byte form: the mask, 4 bytes.
#pragma once

#include <cstdint>

#include "cvnSerialFields.h"
#include "cvnSerialObject.h"

class NavInfoTripReset : public cvnSerialObject {
public:
    static constexpr uint32_t kByteFormSize = 4;
    // Start and last-update time (to "not begun") and total time.
    static constexpr uint32_t kTimes = 0x01;
    static constexpr uint32_t kDistance = 0x02;
    static constexpr uint32_t kMaxSpeed = 0x04;
    // Moving average speed, moving distance, moving and stopped time, overall average speed.
    static constexpr uint32_t kMoving = 0x08;
    // Net elevation change and the ascent and descent figures.
    static constexpr uint32_t kElevation = 0x10;
    static constexpr uint32_t kTotalElevation = 0x20;
    // What the odometer reset of the user interface clears.
    static constexpr uint32_t kOdometer = 0x0F;

    NavInfoTripReset() = default;
    explicit NavInfoTripReset(uint32_t groups) : mask(groups) {}

    int Serialize(cvnCSerialBuffer& buffer) const override { return cvnWriteFields(buffer, mask); }
    int DeSerialize(cvnCSerialBuffer& buffer) override { return cvnReadFields(buffer, mask); }

    uint32_t mask = 0;
};
