// The records of the point-to-point guidance component's commands and its current-leg item.
// Positions in degrees (64-bit floats), distances in metres. Byte forms: the fields in order,
// each in its in-memory byte order.
#pragma once

#include <cstdint>

#include "cvnSerialFields.h"
#include "cvnSerialObject.h"

// Start of guidance to one point (command 0x1C000056).
class cvnP2PGoToParams_t : public cvnSerialObject {
public:
    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        return cvnWriteFields(buffer, originLatitude, originLongitude, destinationLatitude, destinationLongitude,
                              targetKind);
    }
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        return cvnReadFields(buffer, originLatitude, originLongitude, destinationLatitude, destinationLongitude,
                             targetKind);
    }

    double originLatitude = 0.0;
    double originLongitude = 0.0;
    double destinationLatitude = 0.0;
    double destinationLongitude = 0.0;
    int32_t targetKind = 2;  // 0..4
};

// Start of guidance along a stored route (command 0x1C000057); the next-leg and
// previous-leg commands carry it with every field zero.
class cvnP2PRouteParams_t : public cvnSerialObject {
public:
    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        return cvnWriteFields(buffer, latitude, longitude, routeId, firstLeg);
    }
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        return cvnReadFields(buffer, latitude, longitude, routeId, firstLeg);
    }

    double latitude = 0.0;  // the position at the start
    double longitude = 0.0;
    uint16_t routeId = 0;   // in the user geodata store
    int32_t firstLeg = 0;   // index of the first target point; -1 the point nearest the position
};

// The route point guidance heads for (item 0x1C000026, command 0x1C000059).
class cvnP2PLegData_t : public cvnSerialObject {
public:
    static constexpr uint32_t kByteFormSize = 8;

    int Serialize(cvnCSerialBuffer& buffer) const override { return cvnWriteFields(buffer, legIndex, extraDistance); }
    int DeSerialize(cvnCSerialBuffer& buffer) override { return cvnReadFields(buffer, legIndex, extraDistance); }

    int32_t legIndex = 0;
    int32_t extraDistance = 0;  // added to the remaining route length
};
