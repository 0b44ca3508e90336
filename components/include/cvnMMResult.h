// The map-matching result of one fix (item 0x02000007): the matched segment with its end
// point and the distances along it, the segment as the route side sees it, the matched and
// raw positions, and the match figures. A new result is empty (both segments empty, every
// other field 0).
// Byte form (133 bytes, no padding): segment (32), endPoint (8), distanceFromStart,
// distanceToEnd, routeSegment (32), fraction (1), projected, matched (4 each), inputAltitude,
// inputTimeWord (2), inputTime, raw latitude and longitude (4 each), rawHeading (2), state,
// spareByte (1), stepDistance, speed, heading (2 each), confidence (1), qualityClass.
#pragma once

#include <cstdint>

#include "CRoadSegment.h"
#include "cvnSerialFields.h"
#include "cvnSerialObject.h"

class cvnMMResult_t : public cvnSerialObject {
public:
    static constexpr uint32_t kByteFormSize = 133;
    static constexpr int32_t kNoResult = 0;
    static constexpr int32_t kUnmatched = 2;
    static constexpr int32_t kMatched = 3;
    static constexpr uint8_t kSimulatedConfidence = 101;
    static constexpr uint8_t kNoConfidence = 255;

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        return cvnWriteFields(buffer, segment, endPoint, distanceFromStart, distanceToEnd, routeSegment, fraction,
                              projectedLongitude, projectedLatitude, matchedLongitude, matchedLatitude, inputAltitude,
                              inputTimeWord, inputTime, rawLatitude, rawLongitude, rawHeading, state, spareByte,
                              stepDistance, speed, heading, confidence, qualityClass);
    }
    // -1 when the bytes end early; the fields not reached keep their values.
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        return cvnReadFields(buffer, segment, endPoint, distanceFromStart, distanceToEnd, routeSegment, fraction,
                             projectedLongitude, projectedLatitude, matchedLongitude, matchedLatitude, inputAltitude,
                             inputTimeWord, inputTime, rawLatitude, rawLongitude, rawHeading, state, spareByte,
                             stepDistance, speed, heading, confidence, qualityClass);
    }

    CRoadSegment segment;             // the segment the position is matched to
    int32_t endPoint[2] = {0, 0};     // map point (x, y) of the segment's end
    int32_t distanceFromStart = 0;    // metres, never negative
    int32_t distanceToEnd = 0;        // metres
    CRoadSegment routeSegment;        // the segment as the route side sees it
    uint8_t fraction = 0;             // position along the segment, 255ths
    int32_t projectedLongitude = 0;   // micro-degrees of the point projected onto the segment
    int32_t projectedLatitude = 0;
    int32_t matchedLongitude = 0;     // micro-degrees of the result position
    int32_t matchedLatitude = 0;
    float inputAltitude = 0.0f;       // metres
    int16_t inputTimeWord = 0;        // GPS week of the input's time record
    float inputTime = 0.0f;           // seconds of the week of the input
    int32_t rawLatitude = 0;          // micro-degrees of the unmatched input
    int32_t rawLongitude = 0;
    int16_t rawHeading = 0;           // whole degrees
    int32_t state = kNoResult;        // 0 none yet, 2 not on a road, 3 matched (propagation also meets 4)
    uint8_t spareByte = 0;            // cleared by an unmatched result
    int16_t stepDistance = 0;         // metres
    int16_t speed = 0;                // m/s, whole units
    int16_t heading = 0;              // whole degrees
    uint8_t confidence = 0;           // 0..100, 101 simulated, 255 none
    int32_t qualityClass = 0;         // 0..8
};

// The record of item 0x02000007: the result itself, with its byte form.
using cvnMMResultHolder_t = cvnMMResult_t;
