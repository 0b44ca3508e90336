// The part of the maneuver record (item 0x03000009) that the navigation fields read: the time
// and distance to the next maneuver point and to the end of the road route. The map manager
// owns the full record; no component publishes the item yet, so its subscription fails quietly.
#pragma once

#include <cstdint>

#include "cvnSerialObject.h"

class ManeuverData : public cvnSerialObject {
public:
    static constexpr uint32_t kDataId = 0x03000009;

    // Travels by copy only.
    int Serialize(cvnCSerialBuffer&) const override { return 0; }
    int DeSerialize(cvnCSerialBuffer&) override { return 0; }

    int32_t timeToNext = -1;      // seconds, -1 none
    uint32_t distanceToNext = 0;  // metres
    int32_t timeToEnd = -1;       // seconds, -1 none
    uint32_t distanceToEnd = 0;   // metres
};
