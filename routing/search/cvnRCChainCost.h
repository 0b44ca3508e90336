// What a front's final parent chain costs, every move priced again the way the front priced it.
// A node reopened more cheaply keeps its table slot and takes the cheaper payload, while the
// nodes expanded from it keep the costs they got before: their stored costs then overstate the
// chains that now run through it, and so does a connection totalled from them. The hand-over
// reports the chains' own cost instead.
#pragma once

#include "cvnRCLift.h"
#include "cvnRCResultPath.h"

#include <cstdint>
#include <vector>

class cvnRCTransitionEvaluator;

class cvnRCChainCost {
public:
    // Nothing is counted: the pricing is no part of the search's work.
    cvnRCChainCost(ISuccessorSource& source, cvnRCTransitionEvaluator& evaluator, uint32_t profileIndex)
        : m_source(source), m_evaluator(evaluator), m_profileIndex(profileIndex)
    {
    }

    // The cost of the node's chain down through the levels to the side's first level: a root
    // there keeps its own cost, a lifted root adds what its lift added to its origin's chain,
    // and every move inside a level is priced again from its parent. False when a link is
    // damaged or a move cannot be found or priced again.
    bool NodeCost(const cvnRCSearchResult& result, uint32_t firstLevel, uint32_t level, cvnRCSide side,
                  uint32_t node, uint64_t& cost);

    // The move (or, on a road without junctions, the run of moves) from parent to child at the
    // level. trafficReference and polylineValue come in as the parent's and go out as the child's.
    bool PriceLink(uint32_t level, cvnRCSide side, const cvnRCNode& parent, const cvnRCNode& child,
                   uint32_t& trafficReference, int32_t& polylineValue, uint64_t& cost);

    // Steps of a run of moves along a road without junctions before the pricing gives up.
    static constexpr uint32_t kStepLimit = 1u << 16;

private:
    ISuccessorSource& m_source;
    cvnRCTransitionEvaluator& m_evaluator;
    uint32_t m_profileIndex;
    std::vector<uint32_t> m_chain;
};
