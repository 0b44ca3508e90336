// One geofence event (the value of item 0x07000005): what kind of crossing, the map area it
// concerns and its name. The geofence logic fills the integers; their meaning is its own and
// its consumers'. The byte form is empty: the record travels between items by copy only.
#pragma once

#include <cstdint>

#include "cvnSerialObject.h"

class cvnAlarmEvent_t : public cvnSerialObject {
public:
    // Code units of the name, terminator included.
    static constexpr int kNameLength = 64;

    cvnAlarmEvent_t() = default;
    cvnAlarmEvent_t(const cvnAlarmEvent_t& other) : cvnSerialObject(other) { CopyFields(other); }
    cvnAlarmEvent_t& operator=(const cvnAlarmEvent_t& other)
    {
        if (this != &other) {
            CopyFields(other);
        }
        return *this;
    }
    ~cvnAlarmEvent_t() override = default;

    // Both write and read nothing: 0.
    int Serialize(cvnCSerialBuffer&) const override { return 0; }
    int DeSerialize(cvnCSerialBuffer&) override { return 0; }

    // Sets the name from a zero-terminated text (null: empty), cut to kNameLength - 1 units.
    void SetName(const char16_t* text)
    {
        int i = 0;
        for (; text != nullptr && i < kNameLength - 1 && text[i] != 0; ++i) {
            name[i] = text[i];
        }
        for (; i < kNameLength; ++i) {
            name[i] = 0;
        }
    }

    int32_t type = 0;
    int32_t featureId[3] = {0, 0, 0};
    int32_t hitTest[4] = {0, 0, 0, 0};
    char16_t name[kNameLength] = {};
    int32_t distance = 0;  // metres
    int32_t count = 1;
    uint8_t inside = 0;  // 1: the position is inside the area

private:
    void CopyFields(const cvnAlarmEvent_t& other)
    {
        type = other.type;
        for (int i = 0; i < 3; ++i) {
            featureId[i] = other.featureId[i];
        }
        for (int i = 0; i < 4; ++i) {
            hitTest[i] = other.hitTest[i];
        }
        // The source's name may fill its array without a terminator: the copy always has one.
        SetName(other.name);
        distance = other.distance;
        count = other.count;
        inside = other.inside;
    }
};
