// The payload of the trip reset commands 0x04001001 (current trip) and 0x04001002 (odometer):
// six independent one-bit flags in bits 0..5 of one word, each a group of trip fields to clear.
// Bits 6..31 carry nothing: a copy moves the six flags alone and leaves the destination's other
// bits as they were, so whatever a sender left there never reaches the trip computer. Byte form:
// the whole word, 4 bytes.
#pragma once

#include <cstdint>

#include "cvnSerialFields.h"
#include "cvnSerialObject.h"

class NavInfoTripReset : public cvnSerialObject {
public:
    static constexpr uint32_t kByteFormSize = 4;
    static constexpr uint32_t kFlagBits = 0x3F;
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
    // A new set starts with the other bits clear.
    NavInfoTripReset(const NavInfoTripReset& other) : cvnSerialObject(other), mask(other.mask & kFlagBits) {}
    NavInfoTripReset& operator=(const NavInfoTripReset& other)
    {
        mask = (mask & ~kFlagBits) | (other.mask & kFlagBits);
        return *this;
    }

    int Serialize(cvnCSerialBuffer& buffer) const override { return cvnWriteFields(buffer, mask); }
    int DeSerialize(cvnCSerialBuffer& buffer) override { return cvnReadFields(buffer, mask); }

    uint32_t mask = 0;
};
