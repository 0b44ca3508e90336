#include "cvnRCSearchFront.h"

#include "CRoutingConfig.h"
#include "CRoutingLayers.h"
#include "cvnRCPathType.h"
#include "cvnRCPathUnpack.h"
#include "cvnRCSearchMemory.h"
#include "cvnRCSearchStats.h"
#include "cvnRCSegmentCost.h"
#include "cvnRCTraceSink.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr uint8_t kPassThrough = 0x40;
constexpr uint8_t kExitMark = 0x40;
constexpr uint8_t kJunctionMarksDone = 0x80;
constexpr uint32_t kJunctionMarkLevels = 6;   // bits 0-5; bit 6 is the exit mark
constexpr uint8_t kTrafficDiffers = 0x80;
constexpr uint16_t kInterLevel = 0x8000;
constexpr uint16_t kRoundaboutBit = 0x4000;
constexpr uint32_t kMaxAncestors = 11;

uint32_t Saturate(uint64_t v)
{
    return v > kRCMaxCost ? kRCMaxCost : static_cast<uint32_t>(v);
}

bool HasParent(const cvnRCNode& n)
{
    return n.Parent() != kRCNoParent;
}

bool SkipListMatch(const CRoadSegment& a, const CRoadSegment& b)
{
    const bool filled = (a.attributes & CRoadSegment::kFilled) != 0 && (b.attributes & CRoadSegment::kFilled) != 0;
    return filled && a.LayerId() == b.LayerId() && a.Level() == b.Level() &&
           a.featureId.recordNumber == b.featureId.recordNumber &&
           a.featureId.elementIndex == b.featureId.elementIndex && a.PointIndexA() == b.PointIndexA() &&
           (a.PointIndexA() < a.PointIndexB()) == (b.PointIndexA() < b.PointIndexB());
}

}  // namespace

void cvnRC_CountPathType(cvnRCPathCounts& record, const cvnRCNode& node, bool pedestrian, int delta)
{
    const uint32_t type = cvnRC_NodePathType(node, pedestrian);
    if (type == 1) {
        return;
    }
    uint32_t& c = record.counts[record.active & 1][type == 2 ? 0 : 1];
    if (delta > 0) {
        ++c;
    } else if (c > 0) {
        --c;
    }
}

uint32_t cvnRCSearchFront::CostLimit(uint16_t maxFrontRadius)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (maxFrontRadius == 0 || config == nullptr) {
        return 0;
    }
    return config->DistanceToLength(static_cast<double>(maxFrontRadius) * 36.0);
}

cvnRCSearchFront::cvnRCSearchFront(const cvnRCFrontParams& params)
    : m_p(params),
      m_generator(*params.source, params.regions, params.level, true, 0, true, params.profileIndex, params.stats),
      m_pedestrian(params.profileIndex == cvnRCTransitionEvaluator::kPedestrianProfile)
{
    m_candidate.segment = CRoadSegment();
    m_candidate.distance = kRCExcludedCost;
    m_candidate.flags = 2;
}

int cvnRCSearchFront::ProcessNode(const cvnRCExtracted& extracted, cvnRCMeeting* otherMeeting,
                                  std::vector<uint32_t>* touched)
{
    const uint32_t n = extracted.node;
    if (m_p.own == nullptr || n >= m_p.own->Size()) {
        return kCannotExpand;
    }
    m_snapshot = m_p.bestCost != nullptr ? *m_p.bestCost : kRCExcludedCost;
    m_skip.clear();
    cvnRCNode& node = *m_p.own->Node(n);
    if ((node.flags & kPassThrough) != 0) {
        return kCannotExpand;
    }
    cvnRCTrace::NodeExtracted(m_p.trace, m_p.direction == 0 ? 1u : 0u, node, static_cast<int32_t>(n));
    m_roundabout = false;
    m_successorCount = 0;
    m_current = n;
    if (m_p.stats != nullptr) {
        m_p.stats->CountExpansion();
    }
    uint32_t count = 0;
    m_successors = m_generator.GetSuccessors(node.segment, m_p.direction, count, extracted.trafficReference);
    if (m_successors == nullptr) {
        return kCannotExpand;
    }
    m_successorCount = count;
    for (uint32_t i = 0; i < count; ++i) {
        if ((m_successors[i].toSegment.endWordA & kRoundaboutBit) != 0) {
            m_roundabout = true;
        }
    }
    if (m_p.profileFlags != 0 && (node.marks & kJunctionMarksDone) == 0) {
        ComputeJunctionMarks(node);
    }
    if (m_p.passThrough && count == 2) {
        node.flags |= kPassThrough;
    }
    m_otherMeeting = otherMeeting;
    m_connectionKind = 0;
    m_done = false;
    PrepareSwitches(node);
    m_entry.reference = extracted.polylineValue;
    return ExpandNode(n, touched);
}

// Bit k: more than two of the roads at the node's end belong to level k or a more important
// one, so that the maneuver penalties can tell a real junction of that level from a bend.
void cvnRCSearchFront::ComputeJunctionMarks(cvnRCNode& n) const
{
    uint8_t marks = static_cast<uint8_t>(n.marks & kExitMark);
    const uint32_t levels = std::min<uint32_t>(m_p.level + 1u, kJunctionMarkLevels);
    for (uint32_t k = 0; k < levels; ++k) {
        uint32_t count = 0;
        for (uint32_t i = 0; i < m_successorCount; ++i) {
            const CRoadSegment& s = m_successors[i].toSegment;
            count += s.Level() < CRoutingLayers::GetLevelValue(s.LayerId(), k) ? 1 : 0;
        }
        if (count > 2) {
            marks = static_cast<uint8_t>(marks | 1u << k);
        }
    }
    n.marks = static_cast<uint8_t>(marks | kJunctionMarksDone);
}

void cvnRCSearchFront::PrepareSwitches(const cvnRCNode& n)
{
    m_allowOwn = true;
    m_checkConnections = true;
    m_countExits = m_p.exits != nullptr && m_snapshot == kRCExcludedCost;
    m_twoWayPass = false;
    m_addPenalty = true;
    m_widenBox = false;
    if (m_p.passThrough) {
        if (HasParent(n) && n.Parent() < m_p.own->Size() && (m_p.own->Node(n.Parent())->flags & kPassThrough) != 0) {
            m_allowOwn = false;
            m_countExits = false;
            m_twoWayPass = m_successorCount == 2;
        }
        m_widenBox = m_otherMeeting != nullptr;
    }
    if (m_roundabout) {
        m_allowOwn = false;
    }
}

int cvnRCSearchFront::ExpandNode(uint32_t n, std::vector<uint32_t>* touched)
{
    const cvnRCNode from = *m_p.own->Node(n);
    const uint32_t polylineIn = m_entry.reference;
    if (m_p.progress != nullptr) {
        m_p.progress->ReportStep({from.X(), from.Y()}, from.distance, m_p.direction);
    }
    m_connectionSeen = false;
    if (m_checkConnections) {
        ConnectAt(n, true);
    }
    if (!(m_connectionSeen && m_twoWayPass)) {
        if (m_p.counts != nullptr) {
            cvnRC_CountPathType(*m_p.counts, from, m_pedestrian, -1);
        }
        bool exitsCounted = false;
        // Every successor is looked up in the work set (and, admitted, in the other front's):
        // their points' slots load while the first ones are priced.
        for (uint32_t i = 0; i < m_successorCount; ++i) {
            const int32_t x = CRoadSegment::Coordinate(m_successors[i].nodeSegment.endBx);
            const int32_t y = CRoadSegment::Coordinate(m_successors[i].nodeSegment.endBy);
            m_p.own->Prefetch(x, y);
            if (m_p.meeting != nullptr && m_p.meeting->other != nullptr) {
                m_p.meeting->other->Prefetch(x, y);
            }
        }
        for (uint32_t i = 0; i < m_successorCount; ++i) {
            const cvnRCSuccessor s = m_successors[i];
            m_admission = kNone;
            m_admittedIndex = -1;
            if (IsSkipped(s, from)) {
                continue;
            }
            if (s.toSegment.SameSegment(from.segment) != CRoadSegment::kDifferent && !m_allowOwn) {
                continue;
            }
            cvnRCStepCost step;
            step.blockedValue = polylineIn;
            // The index found on the reference line travels with the node.
            step.polylineValue = static_cast<int32_t>(polylineIn);
            uint32_t traffic = 0;
            if (m_p.evaluator == nullptr ||
                m_p.evaluator->EvaluateSuccessor(from, s, m_p.direction, step, &traffic, false) == 0) {
                continue;
            }
            if (m_p.counts != nullptr) {
                const uint32_t t = cvnRC_PathType(from, s.toSegment, m_pedestrian);
                const uint32_t* other = m_p.counts->counts[(m_p.direction ^ 1) & 1];
                if (other[0] == 0 && (t == 1 || (t == 0 && other[1] == 0))) {
                    cvnRCTrace::Message(m_p.trace,
                                        t == 1 ? "Segment skipped because of number of paths (type NNNNN) from another "
                                                 "front which can be connected with current (type NNNYYNNN) = 0\n\n"
                                               : "Segment skipped because of number of paths (type NNNNN or type "
                                                 "NNNYY) from another front which can be connected with current "
                                                 "(type NNNYY) = 0\n\n");
                    continue;
                }
            }
            if (!VisitSuccessor(s)) {
                return kCannotExpand;
            }
            if (m_countExits && !exitsCounted) {
                exitsCounted = true;
                bool found = false;
                if (m_p.exits->CountExit(s.toSegment, n, found) < 0) {
                    return kCannotExpand;
                }
                if (found) {
                    m_p.own->Node(n)->marks |= kExitMark;
                }
                if (m_p.exits->Complete()) {
                    m_done = true;
                }
            }
            const int r = AdmitSuccessor(from.distance, s, step, traffic, touched);
            if (r != 0) {
                return r;
            }
            if (m_widenBox && (m_admission == kAdded || m_admission == kReplaced)) {
                m_p.own->Box().Widen(CRoadSegment::Coordinate(s.nodeSegment.endBx),
                                     CRoadSegment::Coordinate(s.nodeSegment.endBy));
            }
            if (m_checkConnections && m_admission != kNone && m_admittedIndex >= 0) {
                ConnectAt(static_cast<uint32_t>(m_admittedIndex), false);
            }
        }
    }
    switch (m_connectionKind) {
    case 1:
        return kPlain;
    case 2:
        return kTrafficChain;
    case 3:
        return kFerry;
    default:
        return m_done ? kDone : kExpanded;
    }
}

bool cvnRCSearchFront::IsSkipped(const cvnRCSuccessor& s, const cvnRCNode& from)
{
    cvnRCTrace::Successor(m_p.trace, s.nodeSegment, s.restrictionMask);
    for (const CRoadSegment& k : m_skip) {
        if (SkipListMatch(s.toSegment, k)) {
            cvnRCTrace::Message(m_p.trace, "Segment skipped because its a skip_seg\n\n");
            return true;
        }
    }
    if ((s.toSegment.featureId.layerWord & kInterLevel) == 0) {
        return false;
    }
    if ((from.segment.featureId.layerWord & kInterLevel) == 0 || !HasParent(from)) {
        return false;
    }
    const int32_t sx = CRoadSegment::Coordinate(s.toSegment.endBx);
    const int32_t sy = CRoadSegment::Coordinate(s.toSegment.endBy);
    const cvnRCNode* n = &from;
    for (uint32_t step = 0; step < kMaxAncestors && HasParent(*n) && n->Parent() < m_p.own->Size(); ++step) {
        n = m_p.own->Node(n->Parent());
        if (n->X() == sx && n->Y() == sy) {
            cvnRCTrace::Message(m_p.trace, "Segment skipped because of the inter-inter loop\n\n");
            return true;
        }
        if ((n->segment.featureId.layerWord & kInterLevel) == 0) {
            break;
        }
    }
    return false;
}

bool cvnRCSearchFront::VisitSuccessor(const cvnRCSuccessor& s)
{
    if (m_p.visitor == nullptr || (s.lengthWord & cvnRCSuccessor::kTrafficStretch) == 0) {
        return true;
    }
    if (!s.toSegment.HasRestrictionRecord()) {
        return m_p.visitor->Check(s.toSegment, s.toSegment.attributes) != 0;
    }
    // A composite stands for its base segments: the visitor sees those. An unreadable or empty
    // record would let the move pass unchecked, so it is refused.
    m_baseSegments.clear();
    if (m_p.pathMap == nullptr || m_p.pathMap->GetBaseSegments(s.toSegment, m_p.recordSwitch, m_baseSegments) == 0 ||
        m_baseSegments.empty()) {
        return false;
    }
    return m_p.visitor->VisitAll(m_baseSegments) != 0;
}

int cvnRCSearchFront::AdmitSuccessor(uint32_t d, const cvnRCSuccessor& s, const cvnRCStepCost& step, uint32_t v,
                                     std::vector<uint32_t>* touched)
{
    // A cost past 32 bits ends the run: wrapped, it would price the path as nearly free.
    uint64_t sum = static_cast<uint64_t>(d) + step.segmentCost + step.polylineDetail;
    if (m_addPenalty) {
        sum += step.penalty;
    }
    if (sum > UINT32_MAX) {
        return kCannotExpand;
    }
    const uint32_t cost = Saturate(sum);
    if (m_p.costLimit != 0 && cost >= m_p.costLimit) {
        return 0;
    }
    const cvnRCNode& current = *m_p.own->Node(m_current);
    m_candidate = cvnRCNode();
    m_candidate.segment = s.nodeSegment;
    m_candidate.distance = kRCExcludedCost;
    m_candidate.restrictions = s.restrictionMask;
    m_candidate.exitKey = s.exitKey;
    uint8_t flags = 2;
    if (cvnRC_IsMarked(s.toSegment, m_pedestrian) || (current.flags & kRCUsedMarked) != 0) {
        flags |= kRCUsedMarked;
    }
    if ((s.lengthWord & cvnRCSuccessor::kTrafficStretch) != 0) {
        flags |= kRCTrafficStretch;
    }
    if (v != 0) {
        flags |= kRCHistTraffic;
    }
    m_candidate.flags = flags;
    const int32_t k = m_p.own->Find(m_candidate);
    bool isNew = true;
    if (k < 0) {
        cvnRCTrace::Message(m_p.trace, "Successor is not contained in workset\n");
    } else {
        const cvnRCNode& e = *m_p.own->Node(static_cast<uint32_t>(k));
        if (m_p.trace != nullptr) {
            m_p.trace->Text("Successor is contained in workset. Index = ").Index(k).Text("\n");
        }
        if (cost >= e.distance) {
            cvnRCTrace::Message(m_p.trace, "Successor doesn't improved \n\n");
            return 0;
        }
        m_candidate.marks = static_cast<uint8_t>(e.marks & kExitMark);
        m_candidate.flags = static_cast<uint8_t>((m_candidate.flags & ~kRCListMask) | (e.flags & kRCListMask));
        m_admittedIndex = k;
        isNew = false;
    }
    const int r = PlaceSuccessor(s, cost, step, isNew);
    if (touched != nullptr && r == 0 && m_admission != kNone && m_admittedIndex >= 0) {
        touched->push_back(static_cast<uint32_t>(m_admittedIndex));
    }
    return r;
}

int cvnRCSearchFront::PlaceSuccessor(const cvnRCSuccessor& s, uint32_t cost, const cvnRCStepCost& step, bool isNew)
{
    const int32_t existing = m_admittedIndex;
    m_candidate.distance = cost;
    m_entry.key = cvnRC_WeightedEstimate(m_p.target, m_candidate);
    m_entry.cost = s.trafficReference;
    m_entry.reference = static_cast<uint32_t>(step.polylineValue);
    if (s.Length() != s.costWord) {
        m_candidate.flags |= kTrafficDiffers;
    }
    if (m_entry.key < cost) {
        return kCannotExpand;
    }
    cvnRCTrace::Admission(m_p.trace, cost, step.penalty);
    if (m_snapshot != kRCExcludedCost) {
        ++m_boundCalls;
        const uint32_t h = m_p.otherBound != nullptr
                               ? cvnRC_TrackedBoundEstimate(m_p.other, m_p.otherBound, m_p.target, m_candidate)
                               : cvnRC_BoundEstimate(m_p.other, m_p.otherOpen, m_p.target, m_candidate, &m_boundScans);
        if (static_cast<uint64_t>(cost) + h >= m_snapshot) {
            cvnRCTrace::Message(m_p.trace, "Skipping this successor because dist+h < MinPathLen\n\n");
            m_admittedIndex = -1;
            return 0;
        }
    }
    m_candidate.marks = isNew ? 0 : static_cast<uint8_t>(m_candidate.marks & kExitMark);
    m_candidate.SetParent(m_current);
    m_candidate.flags = static_cast<uint8_t>(m_candidate.flags & ~kPassThrough);
    m_candidate.length = step.length;
    if (m_p.trace != nullptr) {
        cvnRCTrace::Angles(*m_p.trace, s.toSegment);
    }
    if (m_p.counts != nullptr) {
        cvnRC_CountPathType(*m_p.counts, m_candidate, m_pedestrian, +1);
    }
    if (!isNew) {
        return Reopen(static_cast<uint32_t>(existing));
    }
    return m_twoWayPass ? ReplaceNode() : AddNode();
}

int cvnRCSearchFront::AddNode()
{
    m_candidate.flags = static_cast<uint8_t>(m_candidate.flags & ~kRCListMask);
    const uint32_t index = m_p.own->Size();
    if (!m_p.own->Insert(m_candidate)) {
        // More memory may take the cache pages under the successor records: keep a copy.
        m_successors = m_generator.CopySuccessors(m_successors, m_successorCount);
        if (m_p.memory == nullptr || m_p.memory->GrowNodeMemory() == 0 || !m_p.own->Insert(m_candidate)) {
            return kNoMemory;
        }
    }
    // Every node point stays inside the box, or the other front's meetings would miss it.
    m_p.own->Box().Widen(m_candidate.X(), m_candidate.Y());
    m_admission = kAdded;
    m_admittedIndex = static_cast<int32_t>(index);
    if (m_p.trace != nullptr) {
        m_p.trace->Text("Index = ").Index(static_cast<int32_t>(index)).Text("\n\n");
    }
    return PushOpen(index);
}

int cvnRCSearchFront::ReplaceNode()
{
    const cvnRCNode& extracted = *m_p.own->Node(m_current);
    m_candidate.parent = extracted.parent;
    m_candidate.parentHigh = extracted.parentHigh;
    m_candidate.flags = static_cast<uint8_t>(m_candidate.flags & ~kRCListMask);
    m_candidate.length = Saturate(static_cast<uint64_t>(m_candidate.length) + extracted.length);
    m_p.own->Remove(m_current + 1);
    if (!m_p.own->Insert(m_candidate, static_cast<int32_t>(m_current + 1))) {
        return kCannotExpand;
    }
    m_p.own->Box().Widen(m_candidate.X(), m_candidate.Y());
    m_admittedIndex = static_cast<int32_t>(m_current);
    m_admission = kReplaced;
    return PushOpen(m_current);
}

int cvnRCSearchFront::Reopen(uint32_t k)
{
    const cvnRCNode& e = *m_p.own->Node(k);
    m_admission = kImproved;
    m_admittedIndex = static_cast<int32_t>(k);
    if ((e.flags & kRCListMask) != 0) {
        cvnRCTrace::Message(m_p.trace, "Moving sucessor from ClosedSet to the OpenedSet\n\n");
        m_candidate.flags = static_cast<uint8_t>(m_candidate.flags & ~kRCListMask);
        m_p.own->SetPayload(k, m_candidate);
        return PushOpen(k);
    }
    cvnRCTrace::Message(m_p.trace, "Successor is already contained in OpenedSet\n\n");
    const uint16_t slot = m_p.ownOpen->SlotOf(k);
    m_p.own->SetPayload(k, m_candidate);
    m_entry.node = k;
    m_p.ownOpen->Update(slot, m_entry);
    return 0;
}

int cvnRCSearchFront::PushOpen(uint32_t k)
{
    m_entry.node = k;
    return m_p.ownOpen->Push(k, m_entry.key, m_entry.cost, m_entry.reference) != 0 ? kNoMemory : 0;
}

void cvnRCSearchFront::ConnectAt(uint32_t n, bool addToSkip)
{
    if (m_p.meeting == nullptr) {
        return;
    }
    uint32_t chain = 0;
    uint32_t ferry = 0;
    if (CheckConnection(n, addToSkip, chain, m_p.ferryCheck ? &ferry : nullptr) == 1) {
        m_connectionKind = chain != 0 || cvnRC_ChainReachesFlagged(n, *m_p.own) != 0 ? 2u : ferry != 0 ? 3u : 1u;
    }
}

int cvnRCSearchFront::CheckConnection(uint32_t a, bool addToSkip, uint32_t& chain, uint32_t* ferry)
{
    chain = 0;
    if (ferry != nullptr) {
        *ferry = 0;
    }
    if (addToSkip) {
        m_skip.clear();
    }
    const cvnRCNode node = *m_p.own->Node(a);
    uint32_t cost = 0;
    uint32_t other = 0;
    if (m_p.meeting == nullptr ||
        cvnRC_FindMeeting(*m_p.meeting, node, cost, other, nullptr, nullptr, addToSkip ? &m_skip : nullptr) == 0) {
        return 0;
    }
    if (cvnRC_ChainsLoop(a, *m_p.own, other, *m_p.meeting->other) != 0) {
        return 0;
    }
    m_connectionSeen = true;
    const uint32_t total = Saturate(static_cast<uint64_t>(cost) + node.distance);
    const uint32_t best = m_p.bestCost != nullptr ? *m_p.bestCost : kRCExcludedCost;
    if (total < best) {
        // The other chain's flags only for a connection taken: most are too costly.
        chain = static_cast<uint32_t>(cvnRC_ChainReachesFlagged(other, *m_p.meeting->other));
        if (ferry != nullptr) {
            *ferry = static_cast<uint32_t>(cvnRC_ChainHasFerry(other, *m_p.meeting->other));
        }
        m_p.meeting->bestNode = static_cast<int32_t>(other);
        if (m_p.bestCost != nullptr) {
            *m_p.bestCost = total;
        }
        cvnRCTrace::Connection(m_p.trace, node.X(), node.Y(), total);
        if (m_p.progress != nullptr) {
            m_p.progress->ReportConnection({node.X(), node.Y()}, total, false);
        }
        if (m_p.rejected != nullptr) {
            *m_p.rejected = 0;
        }
        if (m_p.connectingNode != nullptr) {
            *m_p.connectingNode = a;
        }
        if (ferry != nullptr && *ferry == 0) {
            *ferry = static_cast<uint32_t>(cvnRC_ChainHasFerry(a, *m_p.own));
        }
        return 1;
    }
    cvnRCTrace::ConnectionTooCostly(m_p.trace, node.X(), node.Y(), total, best);
    if (m_p.progress != nullptr) {
        m_p.progress->ReportConnection({node.X(), node.Y()}, total, true);
    }
    if (m_p.rejected != nullptr) {
        ++*m_p.rejected;
    }
    return 0;
}
