// Classification of a move from one road segment to the next into the twelve maneuver kinds
// of the routing profiles (or none), and the penalty the search adds for it. The direction
// sectors, roundabout, ramp and controlled-access bits come from the segments; the profile's
// penalty modes decide when roundabouts and ramps count at all.
#pragma once

#include "CRoadSegment.h"

#include <cstdint>

// Index 12: no maneuver, no penalty.
constexpr uint32_t kRCNoManeuver = 12;
constexpr uint8_t kRCNoJunctionKey = 255;
// Level-mask bit 7: bits 0-5 name the hierarchy positions for which the move counts.
constexpr uint8_t kRCLevelMaskGiven = 0x80;
// The converted penalty table: the twelve maneuver penalties, then the seven entry penalties.
constexpr uint32_t kRCPenaltyCount = 19;

// Told of every penalty looked up (none in this system; tests and tracing).
class IManeuverPenaltyListener {
public:
    virtual ~IManeuverPenaltyListener() = default;
    virtual void OnManeuverPenalty(const CRoadSegment& from, const CRoadSegment& to, uint32_t penalty,
                                   uint32_t index) = 0;
};

struct cvnRCMove {
    const CRoadSegment* segment = nullptr;
    uint8_t key = kRCNoJunctionKey;
    uint8_t levelMask = 0;
};

struct cvnRCPenaltyView {
    const uint32_t* penalties = nullptr;   // kRCPenaltyCount entries
    int32_t profileFlags = 0;
    uint32_t rampMode = 0;                 // 1: no penalty when either is a ramp, 2: when both are
    uint32_t roundaboutMode = 0;           // the same for roundabouts
    int32_t roundaboutPenaltiesGiven = 0;
    int32_t alwaysPenaliseRoundabouts = 0;
    IManeuverPenaltyListener* listener = nullptr;
};

// Direction 0 is the forward front, 1 the backward front (which sees the moves reversed).
uint32_t ClassifyManeuver(const cvnRCMove& from, const cvnRCMove& to, uint32_t direction,
                          const cvnRCPenaltyView& view);
// The same classification taken rule by rule, in order. ClassifyManeuver decides the common
// plain move by a shorter way and must always agree with this.
uint32_t ClassifyManeuverByRules(const cvnRCMove& from, const cvnRCMove& to, uint32_t direction,
                                 const cvnRCPenaltyView& view);
uint32_t ManeuverPenalty(const cvnRCPenaltyView& view, const cvnRCMove& from, const cvnRCMove& to,
                         uint32_t direction);
// The same with the to segment turned around first.
uint32_t ManeuverPenaltyReversedTo(const cvnRCPenaltyView& view, const cvnRCMove& from, const CRoadSegment& to,
                                   uint32_t direction);

bool IsSameSegmentUTurn(const CRoadSegment& a, const CRoadSegment& b);
bool IsUTurnAtJunction(const CRoadSegment& a, const CRoadSegment& b, uint8_t keyA, uint8_t keyB);
uint32_t SectorDifference(uint32_t a, uint32_t b);
bool MovesPenalised(const CRoadSegment& from, const CRoadSegment& to, uint8_t fromMask, uint8_t toMask,
                    const cvnRCPenaltyView& view);
bool LevelMaskAllows(uint8_t mask, const CRoadSegment& a, const CRoadSegment& b);
bool LevelMaskTest(const CRoadSegment& from, const CRoadSegment& to, uint8_t fromMask, uint8_t toMask);

// Profile 0's penalty for the move (the float's bits), 0 for no maneuver. 1 always.
int cvnRC_GetTurnPenalty(const CRoadSegment& from, const CRoadSegment& to, uint32_t* penalty);
