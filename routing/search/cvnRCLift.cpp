#include "cvnRCLift.h"

#include "cvnRCLevelSeeding.h"
#include "cvnRCOpenSet.h"
#include "cvnRCPathType.h"
#include "cvnRCSearchFront.h"
#include "cvnRCSegmentCost.h"
#include "cvnRCSuccessorGenerator.h"
#include "cvnRCTraceSink.h"
#include "cvnRCTransitionEvaluator.h"

#include <set>
#include <tuple>

namespace {

constexpr uint8_t kCostDiffers = 0x80;
constexpr uint32_t kFinalBit = 0x80;   // attribute bit of an upper-level road that ends a lift
constexpr uint32_t kSaturated = 0xFFFFFFFEu;

uint16_t NodeA(const CRoadSegment& s) { return static_cast<uint16_t>(s.endWordA & 0x1FFF); }
uint16_t NodeB(const CRoadSegment& s) { return static_cast<uint16_t>(s.endWordB & 0x1FFF); }

// The road the node came along, seen the other way: a chain never turns back on it.
bool IsTurnBack(const CRoadSegment& to, const CRoadSegment& own)
{
    return to.SameId(own) && NodeA(to) == NodeB(own) &&
           (NodeA(to) < NodeB(to)) != (NodeA(own) < NodeB(own));
}

}   // namespace

cvnRCMeetingKey cvnRCMeetingKey::Of(const CRoadSegment& segment)
{
    cvnRCMeetingKey k;
    k.record = segment.featureId.recordNumber;
    k.value = segment.featureId.elementIndex;
    k.layer = static_cast<uint8_t>(segment.LayerId());
    k.level = static_cast<uint8_t>(segment.Level());
    k.endNode = NodeB(segment);
    k.ascending = NodeA(segment) < NodeB(segment) ? 1 : 0;
    return k;
}

bool cvnRCMeetingKey::operator<(const cvnRCMeetingKey& o) const
{
    return std::tie(layer, level, record, value, endNode, ascending) <
           std::tie(o.layer, o.level, o.record, o.value, o.endNode, o.ascending);
}

const std::vector<cvnRCMeetingRecord>* cvnRCMeetingTable::Find(const cvnRCMeetingKey& key) const
{
    const auto it = m_map.find(key);
    return it == m_map.end() ? nullptr : &it->second;
}

bool cvnRCChainFollower::IsFinal(const cvnRCNode& node, const CRoadSegment* identity, bool& member)
{
    member = false;
    uint32_t count = 0;
    const cvnRCSuccessor* list = m_l.upper->GetSuccessors(node.segment, Direction(), count, 0);
    if (list == nullptr) {
        return false;
    }
    const CRoadSegment& own = identity != nullptr ? *identity : node.segment;
    for (uint32_t i = 0; i < count; ++i) {
        if (list[i].toSegment.SameId(own)) {
            member = true;
            return (list[i].toSegment.attributes & kFinalBit) != 0;
        }
    }
    return false;
}

bool cvnRCChainFollower::Extend(cvnRCNode& n, const cvnRCSuccessor& c, const cvnRCStepCost& step,
                                uint32_t trafficValue)
{
    const uint64_t d = static_cast<uint64_t>(n.distance) + step.segmentCost + step.penalty + step.polylineDetail;
    n.distance = d > kSaturated ? kSaturated : static_cast<uint32_t>(d);
    n.restrictions = c.restrictionMask;
    n.exitKey = c.exitKey;
    n.segment = c.nodeSegment;
    const uint64_t length = static_cast<uint64_t>(n.length) + c.Length();
    n.length = length > kSaturated ? kSaturated : static_cast<uint32_t>(length);
    if ((c.lengthWord & cvnRCSuccessor::kTrafficStretch) != 0) {
        n.flags |= kRCTrafficStretch;
    }
    if (trafficValue != 0) {
        n.flags |= kRCHistTraffic;
    }
    if (c.costWord != c.Length()) {
        n.flags |= kCostDiffers;
    }
    return d <= kSaturated;
}

cvnRCChainResult cvnRCChainFollower::FollowChain(cvnRCNode& n, uint32_t& trafficReference, int32_t& polylineValue)
{
    // Map data may lead the first usable move round a loop without a final node: a junction
    // passed twice on the same road, or too many steps, ends the chain.
    std::set<std::tuple<uint32_t, uint16_t, uint16_t, uint16_t, uint16_t>> passed;
    const auto pass = [&passed](const CRoadSegment& s) {
        return passed
            .emplace(s.featureId.recordNumber, s.featureId.elementIndex,
                     static_cast<uint16_t>(s.featureId.layerWord & 0x3FF), NodeA(s), NodeB(s))
            .second;
    };
    pass(n.segment);
    bool detour = false;
    uint32_t steps = 0;
    for (;;) {
        bool member = false;
        if (IsFinal(n, nullptr, member)) {
            return cvnRCChainResult::kReached;
        }
        uint32_t count = 0;
        const cvnRCSuccessor* list = !member || detour
                                         ? m_l.lower->GetSuccessors(n.segment, Direction(), count, trafficReference)
                                         : m_l.upper->GetSuccessors(n.segment, Direction(), count, 0);
        if (list == nullptr) {
            return cvnRCChainResult::kFailed;
        }
        const cvnRCSuccessor* taken = nullptr;
        cvnRCStepCost step;
        uint32_t trafficValue = 0;
        for (uint32_t i = 0; i < count && taken == nullptr; ++i) {
            const cvnRCSuccessor& c = list[i];
            if (IsTurnBack(c.toSegment, n.segment) || m_l.levels->LevelIndex(c.toSegment) > m_l.upperLevel) {
                continue;
            }
            step = cvnRCStepCost();
            step.polylineValue = polylineValue;
            trafficValue = 0;
            if (m_l.evaluator->EvaluateSuccessor(n, c, Direction(), step, &trafficValue, member) != 0) {
                taken = &c;
            }
        }
        if (taken == nullptr) {
            return cvnRCChainResult::kSkipped;
        }
        const bool oneSegment = taken->toSegment.SameSegment(taken->nodeSegment) == CRoadSegment::kSameDirection;
        const bool plain = (taken->lengthWord & cvnRCSuccessor::kTrafficStretch) == 0 && trafficValue == 0;
        if (!member || detour || oneSegment || plain) {
            const uint32_t reference = taken->trafficReference;
            if (!Extend(n, *taken, step, trafficValue)) {
                return cvnRCChainResult::kFailed;
            }
            trafficReference = reference;
            polylineValue = step.polylineValue;
            if (++steps >= m_l.stepLimit || !pass(n.segment)) {
                return cvnRCChainResult::kSkipped;
            }
        } else {
            // A longer traffic connection of the upper level: walk it on the lower level instead.
            detour = true;
        }
        if (member && !detour) {
            return cvnRCChainResult::kReached;
        }
    }
}

bool cvnRCChainFollower::LiftThroughConnections(const cvnRCNode& v, const CRoadSegment* identity, bool liftedTraffic,
                                                uint32_t origin, int32_t polylineValue, cvnRCFrontLevel& upperSet,
                                                cvnRCMeetingTable& table, IRCMeetingSink* meetings,
                                                cvnRCSearchStats* stats, cvnRCTraceSink* trace)
{
    uint32_t count = 0;
    const cvnRCSuccessor* list = m_l.lower->GetSuccessors(v.segment, Direction(), count, 0);
    if (list == nullptr) {
        return false;
    }
    // Following the chains asks the same generator again: keep the moves apart.
    std::vector<cvnRCSuccessor> moves;
    for (uint32_t i = 0; i < count; ++i) {
        if (m_l.levels->LevelIndex(list[i].toSegment) <= m_l.upperLevel) {
            moves.push_back(list[i]);
        }
    }
    for (const cvnRCSuccessor& c : moves) {
        cvnRCStepCost step;
        step.polylineValue = polylineValue;
        uint32_t trafficValue = 0;
        if (m_l.evaluator->EvaluateSuccessor(v, c, Direction(), step, &trafficValue, false) == 0) {
            continue;
        }
        cvnRCNode n;
        n.distance = v.distance;
        n.exitKey = 255;
        n.flags = (v.flags & kRCUsedMarked) != 0 ? 6 : 2;
        if (!Extend(n, c, step, trafficValue)) {
            return false;
        }
        uint32_t reference = c.trafficReference;
        int32_t chainPolyline = step.polylineValue;
        const cvnRCChainResult r = FollowChain(n, reference, chainPolyline);
        if (r == cvnRCChainResult::kFailed) {
            return false;
        }
        if (r == cvnRCChainResult::kSkipped) {
            continue;
        }
        if (cvnRC_IsMarked(n.segment, m_l.evaluator->Pedestrian())) {
            n.flags |= kRCUsedMarked;
        }
        if (trace != nullptr) {
            trace->Text("(").Signed(n.X()).Text(", ").Signed(n.Y()).Text("). Restrictions = ");
            trace->Unsigned(n.restrictions).Text("\n").Text("Distance = ");
            trace->Unsigned(n.distance).Text("\n");
        }
        const cvnRCNodeOrigin from{origin, identity != nullptr ? *identity : CRoadSegment(), identity != nullptr,
                                   chainPolyline};
        if (!cvnRC_AddToWorkSet(upperSet, n, from, liftedTraffic || (n.flags & kRCTrafficStretch) != 0, stats,
                                trace, m_l.memory)) {
            return false;
        }
        cvnRCMeetingRecord record{origin, n.length, c.toSegment};
        if (m_l.side == cvnRCSide::kStart) {
            table.Add(cvnRCMeetingKey::Of(n.segment), record);
            continue;
        }
        uint32_t upperCount = 0;
        const cvnRCSuccessor* upper = m_l.upper->GetSuccessors(n.segment, Direction(), upperCount, reference);
        if (upper == nullptr) {
            return false;
        }
        const cvnRCSuccessor* own = nullptr;
        for (uint32_t i = 0; i < upperCount && own == nullptr; ++i) {
            if (upper[i].toSegment.SameId(n.segment)) {
                own = &upper[i];
            }
        }
        if (own == nullptr) {
            continue;
        }
        record.length = own->Length() > n.length ? own->Length() - n.length : 0;
        const std::vector<cvnRCMeetingRecord>* starts = table.Find(cvnRCMeetingKey::Of(own->nodeSegment));
        if (starts == nullptr || meetings == nullptr) {
            continue;
        }
        for (const cvnRCMeetingRecord& s : *starts) {
            if (!meetings->TryMeeting(s, record, s.length >= record.length)) {
                return false;
            }
        }
    }
    return true;
}

bool cvnRCChainFollower::LiftMappedNodes(const cvnRCNode& v, uint32_t origin, const std::vector<cvnRCSuperArc>& list,
                                         bool liftedTraffic, const CRoadSegment* identity, int32_t polylineValue,
                                         cvnRCFrontLevel& upperSet, cvnRCSearchStats* stats, cvnRCTraceSink* trace)
{
    cvnRCTrace::MappedCount(trace, static_cast<uint16_t>(list.size()));
    for (size_t i = 0; i < list.size(); ++i) {
        const cvnRCSuperArc& arc = list[i];
        cvnRCTrace::MappedNode(trace, static_cast<uint16_t>(i));
        if (arc.segments.empty()) {
            continue;
        }
        if (m_l.segmentCheck != nullptr && arc.topFlag) {
            for (const CRoadSegment& s : arc.segments) {
                if (m_l.segmentCheck->Check(s, s.attributes) == 0) {
                    return false;
                }
            }
        }
        cvnRCSuccessor c;
        c.lengthWord = (arc.length & cvnRCSuccessor::kLengthMask) | (arc.topFlag ? cvnRCSuccessor::kTrafficStretch : 0u);
        c.costWord = arc.cost;
        c.trafficReference = arc.trafficReference;
        c.trafficKey = arc.trafficKey;
        c.toSegment = arc.segments.front();
        c.nodeSegment = arc.segments.back();
        c.restrictionMask = arc.restrictionMask;
        c.exitKey = arc.exitKey;
        cvnRCStepCost step;
        step.polylineValue = polylineValue;
        uint32_t trafficValue = 0;
        if (m_l.evaluator->EvaluateSuccessor(v, c, Direction(), step, &trafficValue, false) == 0) {
            continue;
        }
        // The arc's inner moves: a forbidden one passes the whole arc over.
        bool forbidden = false;
        uint32_t chainCost = arc.cost;
        uint32_t excluded = 0;
        if (m_l.cost != nullptr) {
            const CRoadSegment* from = &v.segment;
            for (const CRoadSegment& s : arc.segments) {
                uint32_t border = 0;
                if (m_l.cost->IsMoveForbidden(*from, s, Direction(), border) != 0) {
                    forbidden = true;
                    break;
                }
                from = &s;
            }
            if (forbidden) {
                continue;
            }
            m_l.cost->GetPiecesCost(arc.segments.data(), static_cast<uint32_t>(arc.segments.size()), Direction(),
                                    arc.length, chainCost, excluded);
        }
        if (excluded != 0 || chainCost == kRCExcludedCost) {
            cvnRCTrace::MappedNodeExcluded(trace);
            continue;
        }
        cvnRCNode n;
        n.segment = arc.segments.back();
        n.restrictions = arc.restrictionMask;
        n.exitKey = arc.exitKey;
        n.length = arc.length & cvnRCSuccessor::kLengthMask;
        n.flags = 2;
        if (cvnRC_IsMarked(n.segment, m_l.evaluator->Pedestrian()) || (v.flags & kRCUsedMarked) != 0) {
            n.flags |= kRCUsedMarked;
        }
        if (arc.topFlag) {
            n.flags |= kRCTrafficStretch;
        }
        if (trafficValue != 0) {
            n.flags |= kRCHistTraffic;
        }
        if (arc.cost != n.length) {
            n.flags |= kCostDiffers;
        }
        const uint64_t d = static_cast<uint64_t>(chainCost) + v.distance + step.polylineDetail + step.penalty;
        if (d > kSaturated) {
            return false;
        }
        n.distance = static_cast<uint32_t>(d);
        cvnRCTrace::LiftedNode(trace, n);
        const cvnRCNodeOrigin from{origin, identity != nullptr ? *identity : CRoadSegment(), identity != nullptr,
                                   step.polylineValue};
        if (!cvnRC_AddToWorkSet(upperSet, n, from, arc.topFlag || liftedTraffic, stats, trace, m_l.memory)) {
            return false;
        }
    }
    return true;
}

bool cvnRC_ChainTouchesTraffic(const cvnRCWorkSet& set, uint32_t node)
{
    // Bounded by the set's size: a damaged parent link cannot loop.
    for (uint32_t k = node, steps = 0; k < set.Size() && steps <= set.Size(); ++steps) {
        const cvnRCNode& n = *set.Node(k);
        if ((n.flags & kRCTrafficStretch) != 0) {
            return true;
        }
        if (n.Parent() == kRCNoParent) {
            return (n.flags & kRCLiftedTraffic) != 0;
        }
        k = n.Parent();
    }
    return false;
}

bool cvnRCChainFollower::LiftCandidates(const OpenSet& open, const cvnRCWorkSet& lowerSet, uint32_t lowerLevel,
                                        cvnRCFrontLevel& upperSet, cvnRCMeetingTable& table,
                                        IRCMeetingSink* meetings, cvnRCSearchStats* stats, cvnRCTraceSink* trace)
{
    uint16_t candidate = 0;
    for (uint32_t slot = 1; slot <= open.Size(); ++slot) {
        const cvnRCOpenEntry& entry = open.At(slot);
        const cvnRCNode* v = lowerSet.Node(entry.node);
        if (v == nullptr || entry.node >= lowerSet.Size()) {
            return false;
        }
        if (m_l.levels->LevelIndex(v->segment) >= lowerLevel) {
            continue;
        }
        cvnRCTrace::LiftCandidate(trace, candidate++, *v);
        const bool traffic = cvnRC_ChainTouchesTraffic(lowerSet, entry.node);
        const int32_t polyline = static_cast<int32_t>(entry.reference);
        bool member = false;
        const bool ok = IsFinal(*v, &v->segment, member)
                            ? cvnRC_AddToWorkSet(upperSet, *v, {entry.node, CRoadSegment(), false, polyline}, traffic,
                                                 stats, trace, m_l.memory)
                            : LiftThroughConnections(*v, &v->segment, traffic, entry.node, polyline, upperSet, table,
                                                     meetings, stats, trace);
        if (!ok) {
            return false;
        }
        if (m_l.mapped == nullptr) {
            continue;
        }
        std::vector<cvnRCSuperArc> arcs;
        if (!m_l.mapped->MappedNodes(v->segment, v->restrictions, v->exitKey, arcs)) {
            return false;
        }
        if (!arcs.empty() &&
            !LiftMappedNodes(*v, entry.node, arcs, traffic, &v->segment, polyline, upperSet, stats, trace)) {
            return false;
        }
    }
    return true;
}
