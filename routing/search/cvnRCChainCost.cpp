#include "cvnRCChainCost.h"

#include "cvnRCLevelSeeding.h"
#include "cvnRCPathType.h"
#include "cvnRCSuccessorGenerator.h"
#include "cvnRCTransitionEvaluator.h"

namespace {

constexpr uint32_t kNoLevel = 255;
constexpr uint32_t kNoTrafficReference = 0xFFFFFFFFu;   // what the seeded open set gives a root
constexpr uint8_t kUnlisted = 2;
constexpr uint8_t kTrafficDiffers = 0x80;

const cvnRCFrontLevel* FrontAt(const cvnRCSearchResult& result, uint32_t level, cvnRCSide side)
{
    const uint64_t i = 2 * static_cast<uint64_t>(level) + static_cast<uint32_t>(side);
    if (result.fronts == nullptr || i >= result.frontCount || result.fronts[i].workSet == nullptr) {
        return nullptr;
    }
    return &result.fronts[i];
}

// The node a move leaves behind it, with the bits the evaluator reads of its from node, as the
// front sets them when it admits the move.
cvnRCNode NodeAfter(const cvnRCNode& from, const cvnRCSuccessor& s, uint32_t trafficValue, bool pedestrian)
{
    cvnRCNode n;
    n.segment = s.nodeSegment;
    n.restrictions = s.restrictionMask;
    n.exitKey = s.exitKey;
    n.length = s.Length();
    uint8_t flags = kUnlisted;
    if (cvnRC_IsMarked(s.toSegment, pedestrian) || (from.flags & kRCUsedMarked) != 0) {
        flags |= kRCUsedMarked;
    }
    if ((s.lengthWord & cvnRCSuccessor::kTrafficStretch) != 0) {
        flags |= kRCTrafficStretch;
    }
    if (trafficValue != 0) {
        flags |= kRCHistTraffic;
    }
    if (s.Length() != s.costWord) {
        flags |= kTrafficDiffers;
    }
    n.flags = flags;
    return n;
}

}   // namespace

bool cvnRCChainCost::NodeCost(const cvnRCSearchResult& result, uint32_t firstLevel, uint32_t level, cvnRCSide side,
                              uint32_t node, uint64_t& cost)
{
    cost = 0;
    uint64_t total = 0;
    for (uint32_t hops = 0; hops < result.levels; ++hops) {
        const cvnRCFrontLevel* f = FrontAt(result, level, side);
        if (f == nullptr || node >= f->workSet->Size()) {
            return false;
        }
        const cvnRCWorkSet& set = *f->workSet;
        // A chain has at most as many links as the set has nodes: more means the links loop.
        m_chain.clear();
        for (uint32_t k = node;;) {
            m_chain.push_back(k);
            const uint32_t parent = set.Node(k)->Parent();
            if (parent == kRCNoParent) {
                break;
            }
            if (parent >= set.Size() || m_chain.size() > set.Size()) {
                return false;
            }
            k = parent;
        }
        const uint32_t root = m_chain.back();
        const auto origin = f->origins.find(root);
        if (origin == f->origins.end()) {
            return false;
        }
        uint32_t reference = kNoTrafficReference;
        int32_t polyline = origin->second.polylineValue;
        for (size_t j = m_chain.size() - 1; j > 0; --j) {
            uint64_t link = 0;
            if (!PriceLink(level, side, *set.Node(m_chain[j]), *set.Node(m_chain[j - 1]), reference, polyline, link)) {
                return false;
            }
            total += link;
        }
        const uint32_t rootCost = set.Node(root)->distance;
        total += rootCost;
        if (level == firstLevel) {
            cost = total;
            return true;
        }
        // The lift added rootCost - originCost to the origin, whose level was finished before
        // the lift and has kept its costs since.
        const uint32_t below = cvnRC_LevelBelow(result.levelMap, result.levels, level);
        const cvnRCFrontLevel* lower = below == kNoLevel ? nullptr : FrontAt(result, below, side);
        if (lower == nullptr || origin->second.origin >= lower->workSet->Size()) {
            return false;
        }
        const uint32_t originCost = lower->workSet->Node(origin->second.origin)->distance;
        if (rootCost < originCost) {
            return false;
        }
        total -= originCost;
        level = below;
        node = origin->second.origin;
    }
    return false;
}

bool cvnRCChainCost::PriceLink(uint32_t level, cvnRCSide side, const cvnRCNode& parent, const cvnRCNode& child,
                               uint32_t& trafficReference, int32_t& polylineValue, uint64_t& cost)
{
    cost = 0;
    const uint32_t direction = static_cast<uint32_t>(cvnRC_LiftDirection(side));
    cvnRCSuccessorGenerator generator(m_source, nullptr, level, false, 0, false, m_profileIndex, nullptr);
    const bool pedestrian = m_evaluator.Pedestrian();
    cvnRCNode from = parent;
    for (uint32_t steps = 0; steps < kStepLimit; ++steps) {
        uint32_t count = 0;
        const cvnRCSuccessor* list = generator.GetSuccessors(from.segment, direction, count, trafficReference);
        if (list == nullptr) {
            return false;
        }
        const cvnRCSuccessor* move = nullptr;
        for (uint32_t i = 0; i < count && move == nullptr; ++i) {
            if (list[i].nodeSegment.SameSegment(child.segment) == CRoadSegment::kSameDirection) {
                move = &list[i];
            }
        }
        const bool reached = move != nullptr;
        // A node put in place of the one it came from (a road without junctions) links to that
        // node's parent: the moves between follow the one road that is not the own one.
        for (uint32_t i = 0; i < count && !reached; ++i) {
            if (list[i].toSegment.SameSegment(from.segment) != CRoadSegment::kDifferent) {
                continue;
            }
            if (move != nullptr) {
                return false;
            }
            move = &list[i];
        }
        if (move == nullptr) {
            return false;
        }
        const cvnRCSuccessor s = *move;
        cvnRCStepCost step;
        step.blockedValue = static_cast<uint32_t>(polylineValue);
        step.polylineValue = polylineValue;
        uint32_t trafficValue = 0;
        if (m_evaluator.EvaluateSuccessor(from, s, direction, step, &trafficValue, false) == 0) {
            return false;
        }
        cost += static_cast<uint64_t>(step.segmentCost) + step.polylineDetail + step.penalty;
        trafficReference = s.trafficReference;
        polylineValue = step.polylineValue;
        if (reached) {
            return true;
        }
        from = NodeAfter(from, s, trafficValue, pedestrian);
    }
    return false;
}
