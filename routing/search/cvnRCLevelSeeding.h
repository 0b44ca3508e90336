// What a front starts a level with: its work set filled from the endpoint candidates or the
// lifted frontier, each node's origin in the level below, the open set seeded with weighted
// estimates, and the connections that both fronts' work sets already make at one point.
#pragma once

#include "cvnRCMeeting.h"
#include "cvnRCWorkSet.h"

#include <cstdint>
#include <map>
#include <memory>

class IRCProgressObserver;
class OpenSet;
class cvnRCSearchMemory;
class cvnRCSearchStats;
class cvnRCTraceSink;
class cvnRCTransitionEvaluator;

// Where a node of a level came from: an endpoint candidate at the first level, else its node in
// the level below; the frontier node's road when it was carried along connections or a super arc.
struct cvnRCNodeOrigin {
    uint32_t origin = 0;
    CRoadSegment identity;
    bool mapped = false;
    int32_t polylineValue = -1;
};

// Flag bit 5: the lifted node's chain in the level below touched a traffic stretch.
constexpr uint8_t kRCLiftedTraffic = 0x20;

struct cvnRCFrontLevel {
    std::map<uint32_t, cvnRCNodeOrigin> origins;
    std::unique_ptr<cvnRCWorkSet> workSet;
};

// Puts n into the level's work set, or lowers the node already there; a node that is not cheaper
// leaves the set as it was. A refused insertion is tried once more after the search memory gave
// the nodes another page. False when the set refuses the node.
bool cvnRC_AddToWorkSet(cvnRCFrontLevel& level, const cvnRCNode& n, const cvnRCNodeOrigin& origin, bool liftedTraffic,
                        cvnRCSearchStats* stats, cvnRCTraceSink* trace, cvnRCSearchMemory* memory = nullptr);

// Binds and empties the open set, then pushes every node of the work set with its distance plus
// the weighted estimate to the target. False when a node has no origin or the open set is full.
bool cvnRC_SeedOpenSet(cvnRCFrontLevel& level, OpenSet& open, const cvnRCTarget& target);

// New keys for the still open nodes after the weight changed.
void cvnRC_Reestimate(cvnRCFrontLevel& level, OpenSet& open, const cvnRCTarget& target);

// The cheapest pair of a start-side and a destination-side node at one point below bound; an
// equal cost keeps the pair found first. Each accepted pair is reported, as rejected when it
// does not lower the bound.
struct cvnRCLevelConnection {
    bool found = false;
    uint32_t cost = 0;
    uint32_t start = 0;
    uint32_t destination = 0;
};
cvnRCLevelConnection cvnRC_ConnectInLevel(cvnRCWorkSet& startSet, cvnRCWorkSet& destSet,
                                          cvnRCTransitionEvaluator& evaluator, uint32_t bound,
                                          cvnRCSearchStats* stats, IRCProgressObserver* progress = nullptr);
