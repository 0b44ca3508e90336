// Connection point (kind 19), junction rule (kind 20) and lane traversal (kind 23) records as
// the decoders of the kinds lay them out, each a point record. The decoders fill these fields when they parse and own the arrays; this library
// only reads them, each list within its count.
#pragma once

#include "CRecordDecoder.h"
#include "CTextRecordDecoder.h"
#include "CTimeRule.h"
#include "GeoTypes.h"

#include <cstdint>

// The time rules of one arm: kind 0 passable forward only while the rule holds, 1 backward
// only, 3 not at all, 2 no change.
struct CJunctionTimeRule {
    uint8_t arm;
    uint32_t kind;
    uint8_t rule[CTimeRule::kLength];   // fixed bytes, no terminator
};

// A turn from one arm into another forbidden while its rule holds.
struct CTimedProhibition {
    uint8_t fromArm;
    uint8_t toArm;
    uint8_t rule[CTimeRule::kLength];
};

struct CTurnRule {
    uint8_t fromArm;
    uint8_t toArm;
    uint32_t kind;   // 0, 1, 2 or more
};

struct CJunctionRuleRecordDecoder : CPointRecordDecoder {
    static constexpr uint8_t kKind = 20;

    const CJunctionTimeRule* timeRules;
    uint16_t timeRuleCount;
    const CTimedProhibition* prohibitions;
    uint16_t prohibitionCount;
    const CTurnRule* turnRules;
    uint16_t turnRuleCount;
};

// Which lane of an arriving arm leads to which lane of a leaving one.
struct CLaneItem {
    static constexpr uint8_t kNoArm = 255;

    uint8_t fromArm;
    uint8_t toArm;     // kNoArm: none
    uint8_t fromLane;
    uint8_t toLane;
};

// A point of the junction apart from its main point, given by byte offsets from it.
struct CLaneSubJunction {
    int8_t dx;
    int8_t dy;
    uint8_t itemCount;
    const CLaneItem* items;
};

// Lane data of one arm, handed on as stored.
struct CLaneArmDescriptor {
    const uint8_t* pairs;   // pairCount byte pairs
    uint16_t value;
    uint8_t arm;
    uint8_t pairCount;
};

struct CLaneRecordDecoder : CPointRecordDecoder {
    static constexpr uint8_t kKind = 23;

    GeoMapPoint mainPoint;   // map units
    uint8_t itemCount;
    const CLaneItem* items;
    uint8_t subJunctionCount;
    const CLaneSubJunction* subJunctions;
    uint8_t descriptorCount;
    const CLaneArmDescriptor* descriptors;
};

// Where a point of interest or a route end joins the road network: a point of a chain entry,
// the record's point (map units).
struct CConnectionPointRecordDecoder : CPointRecordDecoder {
    static constexpr uint8_t kKind = 19;

    uint32_t chainCell;
    uint32_t chainRecord;
    uint16_t entryIndex;
    uint16_t node;
    float entryFraction;
    float chainFraction;
    uint8_t direction;       // 0: not for direction 0, 1: not for direction 1, else both
    uint32_t atJunction;
    uint32_t side;
    uint32_t turnMasks[2];   // for direction 1, for direction 0
};
