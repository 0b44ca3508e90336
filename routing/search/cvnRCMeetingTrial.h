// Joining the two fronts through the meeting table: a start-side and a destination-side
// connection that end at one node of the upper level, tested on the frontier nodes they came
// from in the level below. Nodes at one point join through the transition evaluation; nodes at
// different points only through a walk on the base network between them.
#pragma once

#include "cvnRCLift.h"
#include "cvnRCSegmentCost.h"
#include "cvnRCWorkSet.h"

#include <cstdint>

class IRCProgressObserver;
class cvnRCTransitionEvaluator;

// The cheapest connection the search knows; state 4 once there is one.
struct cvnRCBestConnection {
    static constexpr uint32_t kSearching = 6;
    static constexpr uint32_t kConnected = 4;

    uint32_t state = kSearching;
    uint32_t cost = kRCExcludedCost;
    uint8_t level = 0;
    uint32_t start = 0;         // meeting node in the start side's work set of level
    uint32_t destination = 0;   // and in the destination side's
};

// The base-network walk between two meeting nodes at different points. The walker keeps the
// piece of its last walk until told whether it becomes the best connection's.
class IRCBaseWalk {
public:
    virtual ~IRCBaseWalk() = default;
    // From start along first to destination; true with the cost the walk adds.
    virtual bool Walk(const cvnRCNode& start, const cvnRCNode& destination, const CRoadSegment& first,
                      uint32_t level, uint32_t& addedCost) = 0;
    // The best connection's piece: the last walk's, or none (a meeting at one point).
    virtual void AdoptLastWalk() = 0;
    virtual void ClearBestPiece() = 0;
};

struct cvnRCMeetingTrialParams {
    // The fronts' work sets at the level below that climbs to the lifted one; null when none.
    const cvnRCWorkSet* startSet = nullptr;
    const cvnRCWorkSet* destSet = nullptr;
    uint8_t lowerLevel = 0;
    cvnRCTransitionEvaluator* evaluator = nullptr;
    IRCBaseWalk* walk = nullptr;             // null: nodes at different points never meet
    IRCProgressObserver* progress = nullptr;
    cvnRCBestConnection* best = nullptr;
};

class cvnRCMeetingTrial final : public IRCMeetingSink {
public:
    explicit cvnRCMeetingTrial(const cvnRCMeetingTrialParams& params) : m_p(params) {}

    // A pair that cannot beat the best connection is dropped before anything is evaluated or
    // walked. False only when a record names a node its work set does not hold.
    bool TryMeeting(const cvnRCMeetingRecord& start, const cvnRCMeetingRecord& destination,
                    bool allowWalk) override;

private:
    cvnRCMeetingTrialParams m_p;
};
