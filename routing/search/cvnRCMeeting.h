// Where the two fronts of a level run meet, what the connection costs and of what kind it is,
// and the two distance estimates: the weighted one that orders an open set and the bound with
// which nodes that cannot beat the best connection are dropped.
#pragma once

#include "GeoTypes.h"
#include "cvnRCWorkSet.h"

#include <cstdint>
#include <vector>

class OpenSet;
class cvnRCTransitionEvaluator;

struct cvnRCWeight {
    uint32_t numerator = 1;
    uint32_t denominator = 1;
};

struct cvnRCTarget {
    GeoMapPoint point{0, 0};
    const cvnRCWeight* weight = nullptr;   // null: 1/1
};

struct cvnRCMeeting {
    bool ready = false;
    int32_t bestNode = -1;
    bool acceptUnparented = false;
    uint32_t direction = 0;
    cvnRCTransitionEvaluator* evaluator = nullptr;
    cvnRCWorkSet* other = nullptr;

    // Binds to the other front's work set and recomputes its box.
    void Bind(cvnRCTransitionEvaluator& e, cvnRCWorkSet& otherSet, uint32_t ownDirection);
};

// The straight (Manhattan) estimate between two map points; 0 when it cannot be measured, so
// that it never overestimates.
uint32_t cvnRC_StraightEstimate(GeoMapPoint a, GeoMapPoint b);

// Node indices of the set's nodes at the point, in the set's order.
void cvnRC_NodesAtPoint(cvnRCWorkSet& set, const cvnRCNode& at, std::vector<uint32_t>& out);

int cvnRC_FindMeeting(cvnRCMeeting& meeting, const cvnRCNode& node, uint32_t& cost, uint32_t& otherNode,
                      uint32_t& chainFlag, uint32_t* ferryFlag, std::vector<CRoadSegment>* skipList);
int cvnRC_ChainsLoop(uint32_t a, const cvnRCWorkSet& own, uint32_t b, const cvnRCWorkSet& other);
int cvnRC_ChainReachesFlagged(uint32_t node, const cvnRCWorkSet& set);
int cvnRC_ChainHasFerry(uint32_t node, const cvnRCWorkSet& set);

// cost + estimate x weight, in 64 bits and saturated one below the excluded mark.
uint32_t cvnRC_WeightedEstimate(const cvnRCTarget& target, const cvnRCNode& node);
// The remaining cost's lower estimate: over the other front's nodes at the point and its open
// entries when both are given, else the straight estimate to the target. scanned counts the
// entries looked at (for the benchmark).
uint32_t cvnRC_BoundEstimate(cvnRCWorkSet* otherSet, OpenSet* otherOpen, const cvnRCTarget& target,
                             const cvnRCNode& node, uint64_t* scanned = nullptr);
