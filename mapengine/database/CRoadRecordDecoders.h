// Arc (kind 17) and chain (kind 18) records as the decoders of the kinds lay them out. The
// decoders fill these fields when they parse; this library only reads them. The map's link
// records store no lengths, costs, turn masks, flag words, end words, end marks, end codes or
// border codes: a parsed record leaves them at the values that say so (length 0, cost
// kCostUnknown, masks 0 beside arms 255, end codes flagged absent), and readers take those for
// "not known", not for what a map would have said.
#pragma once

#include "CFeatureAttributeBlock.h"
#include "CRecordDecoder.h"
#include "CTextRecordDecoder.h"
#include "GeoTypes.h"

#include <cstdint>

// A transition from an arc to the arc it continues in: at end A (the first link) or at end B.
struct CArcLink {
    uint8_t present;
    uint32_t cellNumber;       // of the linked arc
    uint16_t recordIndex;
    uint32_t length;
    uint32_t cost;
    uint32_t flag;
};

// One road segment: two ends, the road feature it belongs to and its routing values.
struct CArcRecordValues {
    // Order of turnMasks.
    enum TurnMask { kForwardMode0, kReverseMode0, kForwardMode1, kReverseMode1 };
    static constexpr uint32_t kCostUnknown = 0xFFFFFFFFu;

    GeoMapPoint endA;          // map units
    GeoMapPoint endB;
    uint32_t recordNumber;     // with value: the road feature's cell number and record index
    uint16_t value;
    uint16_t level;
    uint16_t nodeA;            // 13-bit shape point indexes, nodeA the smaller
    uint16_t nodeB;
    uint8_t oneWay;            // 0-3
    uint8_t endMask;           // bit 0 marks end B, bit 1 end A
    uint16_t endWordA;         // 0: the end has no sign block
    uint16_t endWordB;
    uint32_t length;           // 0: none stored
    uint32_t cost;             // kCostUnknown: none stored
    uint32_t flagWord;
    uint32_t turnMasks[4];     // tested only for an arm other than 255
    uint8_t armA;              // junction arm numbers, 255 none
    uint8_t armB;
    uint8_t endCodes[2];       // end A's and end B's code in the speed-limit tiles
    uint8_t endCodesAbsent;    // 1: the record stores no end codes, endCodes mean nothing
    // The attribute word bits 11-31 that the route bytes and flag byte give through the map's
    // route attribute layout, for the segment in record direction.
    uint32_t attributeFields;
    uint8_t borderCode;        // 0 none, 1 a border at end A, 2 at end B, other: at both
    uint8_t routeBytes[5];     // route bytes 1-5 of the segment's feature
    uint8_t routePresence;     // bit i: route byte i + 1 present
    uint8_t flagByte;          // levels and same-cell bits
    uint8_t flagPresent;
    CArcLink links[2];         // at end A, at end B
};

struct CArcRecordDecoder : CRecordDecoder, CArcRecordValues {
    static constexpr uint8_t kKind = 17;
    static constexpr uint8_t kNoArm = 255;
};

// One chain entry: a piece of a road feature between two points of the chain's polyline.
struct CChainEntry {
    uint32_t recordNumber;
    uint16_t value;
    uint16_t featureWord;      // bits 0-6 map index, 7-9 level, 10-15 flags
    uint16_t firstNode;        // node number in bits 0-12
    uint16_t secondNode;
};

// A super arc of the approximated map: a polyline first end, inner points, last end, cut
// into entryCount entries; entry i runs from point i to point i + 1. The decoder owns the
// arrays (entryCount - 1 inner points).
struct CChainRecordValues {
    GeoMapPoint firstEnd;      // map units
    GeoMapPoint lastEnd;
    const GeoMapPoint* innerPoints;
    const CChainEntry* entries;
    uint16_t entryCount;
    uint8_t oneWay;            // 0-3; 2 (both ways) where the record stores none
    uint32_t length;           // 0: none stored
    uint32_t cost;             // CArcRecordValues::kCostUnknown: none stored
    uint32_t flagWord;
    uint8_t armFirst;          // junction arm numbers of the two ends, 255 none
    uint8_t armLast;
    uint32_t turnMasks[4];     // at the first end and at the last end, for two modes
    uint8_t endCodes[2];       // the first end's and the last end's code, as the arcs' ends have
    uint8_t endCodesAbsent;    // 1: the record stores no end codes

    // Point i of the polyline, 0 the first end and entryCount the last.
    GeoMapPoint Point(uint32_t i) const
    {
        return i == 0 ? firstEnd : i >= entryCount ? lastEnd : innerPoints[i - 1];
    }
};

// A road feature (kind 13): its shape points (CShapeRecordDecoder) with the attribute block,
// the type information and the record's byte.
struct CRoadFeatureRecordDecoder : CShapeRecordDecoder {
    static constexpr uint8_t kKind = 13;

    CFeatureAttributeBlock block;
    uint32_t typeInfo;
    uint8_t recordByte;
};

// A speed-limit tile (kind 21), a point record: 2-byte entries of an end code and a speed byte.
struct CSpeedLimitRecordDecoder : CPointRecordDecoder {
    static constexpr uint8_t kKind = 21;

    const uint8_t* entries;
    uint16_t entryCount;
};

struct CChainRecordDecoder : CRecordDecoder, CChainRecordValues {
    static constexpr uint8_t kKind = 18;
};
