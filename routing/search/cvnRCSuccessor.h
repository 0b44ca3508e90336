// The record of one move out of a junction, as the road network's connected-segment query
// gives it and as the successor cache keeps it: copied as it is.
#pragma once

#include "CRoadSegment.h"

#include <cstdint>
#include <vector>

struct cvnRCSuccessor {
    static constexpr uint32_t kLengthMask = 0x7FFFFFFFu;
    static constexpr uint32_t kTrafficStretch = 0x80000000u;
    static constexpr uint8_t kNoKey = 255;

    uint32_t lengthWord = 0;        // bits 0-30 length, bit 31 traffic stretch
    CRoadSegment toSegment;         // leaves the junction, oriented in travel direction
    uint32_t costWord = 0;
    uint32_t restrictionMask = 0;   // of the far junction: bit k forbids entry key k next
    uint32_t trafficReference = 0;
    uint16_t trafficKey = 0;
    uint8_t exitKey = kNoKey;       // at the far junction
    uint8_t entryKey = kNoKey;      // at this junction
    CRoadSegment nodeSegment;       // what a new node for this move stores

    uint32_t Length() const { return lengthWord & kLengthMask; }
};
static_assert(sizeof(cvnRCSuccessor) == 84, "successor records are 84 bytes");

// The road network's connected-segment enumeration: every move out of the node segment's far
// end, in the network's order. The nine query words are the generator's. 0 on failure.
class ISuccessorSource {
public:
    virtual ~ISuccessorSource() = default;
    // Appends to out.
    virtual int EnumerateSuccessors(const CRoadSegment& nodeSegment, const uint32_t (&query)[9],
                                    std::vector<cvnRCSuccessor>& out) = 0;
};
