// The satellite record of item 0x02000005: the satellites used in the fix and those in view
// with their details. Byte form: the two counts, as many used and in-view numbers as they
// say, then one 7-byte entry per satellite in view.
#pragma once

#include <cstdint>

#include "cvnSerialFields.h"
#include "cvnSerialObject.h"

class cvnSatelliteEntry_t : public cvnSerialObject {
public:
    static constexpr uint32_t kByteFormSize = 7;

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        return cvnWriteFields(buffer, number, azimuth, elevation, signal, used);
    }
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        return cvnReadFields(buffer, number, azimuth, elevation, signal, used);
    }

    uint8_t number = 0;     // PRN
    uint16_t azimuth = 0;   // whole degrees
    uint8_t elevation = 0;  // whole degrees above the horizon
    uint16_t signal = 0;    // dB-Hz
    uint8_t used = 0;       // 1 when in the used list
};

class cvnSatelliteInfo_t : public cvnSerialObject {
public:
    static constexpr uint8_t kMaxSatellites = 14;

    cvnSatelliteInfo_t() = default;
    cvnSatelliteInfo_t(const cvnSatelliteInfo_t& other) : cvnSerialObject() { *this = other; }
    // Counts and both lists whole, then only the details in view: the rest keep their contents.
    cvnSatelliteInfo_t& operator=(const cvnSatelliteInfo_t& other)
    {
        if (this == &other) {
            return *this;
        }
        usedCount = other.usedCount;
        inViewCount = other.inViewCount;
        for (int i = 0; i < kMaxSatellites; ++i) {
            usedList[i] = other.usedList[i];
            inViewList[i] = other.inViewList[i];
        }
        for (int i = 0; i < inViewCount && i < kMaxSatellites; ++i) {
            details[i].number = other.details[i].number;
            details[i].azimuth = other.details[i].azimuth;
            details[i].elevation = other.details[i].elevation;
            details[i].signal = other.details[i].signal;
            details[i].used = other.details[i].used;
        }
        return *this;
    }

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        if (usedCount > kMaxSatellites || inViewCount > kMaxSatellites) {
            return -1;
        }
        if (cvnWriteFields(buffer, usedCount, inViewCount) != 0 || buffer.Write(usedList, usedCount) != 0 ||
            buffer.Write(inViewList, inViewCount) != 0) {
            return -1;
        }
        for (int i = 0; i < inViewCount; ++i) {
            if (details[i].Serialize(buffer) != 0) {
                return -1;
            }
        }
        return 0;
    }
    // -1 when the bytes end early or a count exceeds 14; a count that is too large changes
    // nothing, since the lists and details after it could not be placed.
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        uint8_t used = 0;
        uint8_t inView = 0;
        if (cvnReadFields(buffer, used, inView) != 0 || used > kMaxSatellites || inView > kMaxSatellites) {
            return -1;
        }
        usedCount = used;
        inViewCount = inView;
        if (buffer.Read(usedList, usedCount) != 0 || buffer.Read(inViewList, inViewCount) != 0) {
            return -1;
        }
        for (int i = 0; i < inViewCount; ++i) {
            if (details[i].DeSerialize(buffer) != 0) {
                return -1;
            }
        }
        return 0;
    }

    uint8_t usedCount = 0;
    uint8_t inViewCount = 0;
    uint8_t usedList[kMaxSatellites] = {};    // PRNs used in the fix; 0 past the count
    uint8_t inViewList[kMaxSatellites] = {};  // PRNs in view, in the order of the details
    cvnSatelliteEntry_t details[kMaxSatellites];
};
