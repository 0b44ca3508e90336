#include "cvnRCResultPath.h"

#include "ISegmentList.h"
#include "cvnRCPathType.h"
#include "cvnRCSearchFront.h"
#include "cvnRCSegmentCost.h"
#include "cvnRCSuccessorGenerator.h"
#include "cvnRCTransitionEvaluator.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace {

constexpr uint32_t kNoLevel = 255;
constexpr uint8_t kExpanded = 0x40;      // flags bit 6: set by front expansion
constexpr uint8_t kJunctionMarked = 0x80;
constexpr uint32_t kMaxMaskLevels = 8;
// A junction counts at a level when more than this many of its segments belong to it.
constexpr uint32_t kLevelJunction = 2;

bool SamePoint(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    return CRoadSegment::Coordinate(ax) == CRoadSegment::Coordinate(bx) &&
           CRoadSegment::Coordinate(ay) == CRoadSegment::Coordinate(by);
}

uint16_t NodeA(const CRoadSegment& s) { return static_cast<uint16_t>(s.PointIndexA()); }
uint16_t NodeB(const CRoadSegment& s) { return static_cast<uint16_t>(s.PointIndexB()); }

// The first step leaves along the meeting record's segment: same feature and far node.
bool IsFirstSegment(const CRoadSegment& to, const CRoadSegment& first)
{
    return to.SameId(first) && NodeB(to) == NodeB(first);
}

// The road the walk came along, seen the other way.
bool IsTurnBack(const CRoadSegment& to, const CRoadSegment& own)
{
    return to.SameId(own) && NodeA(to) == NodeB(own) && (NodeA(to) < NodeB(to)) != (NodeA(own) < NodeB(own));
}

using DirectedKey = std::tuple<uint32_t, uint16_t, uint16_t, uint16_t, uint16_t>;
DirectedKey KeyOf(const CRoadSegment& s)
{
    return {s.featureId.recordNumber, s.featureId.elementIndex, static_cast<uint16_t>(s.featureId.layerWord & 0x3FF),
            NodeA(s), NodeB(s)};
}

}   // namespace

uint32_t cvnRC_LevelBelow(const uint8_t* levelMap, uint32_t levels, uint32_t level)
{
    if (levelMap == nullptr) {
        return kNoLevel;
    }
    for (uint32_t i = levels; i-- > level + 1;) {
        if (levelMap[i] == level) {
            return i;
        }
    }
    return kNoLevel;
}

void cvnRC_AppendPiece(cvnRCPathPiece& piece, const cvnRCPathPiece& other, bool reversed)
{
    if (reversed) {
        piece.segments.insert(piece.segments.end(), other.segments.rbegin(), other.segments.rend());
    } else {
        piece.segments.insert(piece.segments.end(), other.segments.begin(), other.segments.end());
    }
    piece.length += other.length;
    piece.time += other.time;
}

cvnRCPathPiece& cvnRCPathPieces::Piece(uint32_t level, cvnRCSide side)
{
    const size_t i = 2 * static_cast<size_t>(level) + static_cast<uint32_t>(side);
    if (m_pieces.size() <= i) {
        m_pieces.resize(i + 1);
    }
    return m_pieces[i];
}

cvnRCFrontLevel* cvnRCPathPieces::Front(const cvnRCSearchResult& result, uint32_t level, cvnRCSide side) const
{
    const uint64_t i = 2 * static_cast<uint64_t>(level) + static_cast<uint32_t>(side);
    return result.fronts != nullptr && i < result.frontCount ? &result.fronts[i] : nullptr;
}

uint32_t cvnRCPathPieces::CollectPieces(const cvnRCSearchResult& result)
{
    uint32_t startIndex = result.meetStart;
    uint32_t destIndex = result.meetDest;
    const uint32_t a = BuildLevelPiece(result, result.meetLevel, cvnRCSide::kStart, startIndex, result.bestPiece);
    if (a == kRCPieceFailed) {
        return kRCPieceFailed;
    }
    const uint32_t b = BuildLevelPiece(result, result.meetLevel, cvnRCSide::kDestination, destIndex, nullptr);
    if (b == kRCPieceFailed) {
        return kRCPieceFailed;
    }
    uint64_t total = static_cast<uint64_t>(a) + b;
    const uint32_t below = cvnRC_LevelBelow(result.levelMap, result.levels, result.meetLevel);
    if (below != kNoLevel) {
        for (uint32_t i = below; i < result.levels; ++i) {
            const uint32_t s = BuildLevelPiece(result, i, cvnRCSide::kStart, startIndex, nullptr);
            if (s == kRCPieceFailed) {
                return kRCPieceFailed;
            }
            const uint32_t d = BuildLevelPiece(result, i, cvnRCSide::kDestination, destIndex, nullptr);
            if (d == kRCPieceFailed) {
                return kRCPieceFailed;
            }
            total += static_cast<uint64_t>(s) + d;
        }
    }
    // The count travels as a 16-bit word beside the failure mark.
    return total >= kRCPieceFailed ? kRCPieceFailed : static_cast<uint32_t>(total);
}

uint32_t cvnRCPathPieces::BuildLevelPiece(const cvnRCSearchResult& result, uint32_t level, cvnRCSide side,
                                          uint32_t& index, const cvnRCPathPiece* extra)
{
    // A piece of an earlier collection never stays behind.
    cvnRCPathPiece& piece = Piece(level, side);
    piece.Clear();
    cvnRCFrontLevel* front = Front(result, level, side);
    if (front == nullptr || front->workSet == nullptr || front->workSet->Size() == 0) {
        return 0;
    }
    const cvnRCWorkSet& set = *front->workSet;
    uint32_t count = 0;
    uint32_t root = index;
    if (cvnRC_CountChainSegments(m_s.unpack, set, index, count, root) == 0) {
        return kRCPieceFailed;
    }
    cvnRCPathPiece below;
    uint32_t origin = root;
    if (!AppendBelow(result, level, side, root, below, origin)) {
        return kRCPieceFailed;
    }
    const bool start = side == cvnRCSide::kStart;
    piece.segments.reserve(static_cast<size_t>(below.Count()) + (extra != nullptr ? extra->Count() : 0) + count);
    if (extra != nullptr && !extra->segments.empty()) {
        cvnRC_AppendPiece(piece, *extra, start);
    }
    if (count > 0 && cvnRC_UnpackChain(m_s.unpack, set, index, piece, level, !start) == 0) {
        return kRCPieceFailed;
    }
    cvnRC_AppendPiece(piece, below, false);
    index = origin;
    return piece.Count();
}

bool cvnRCPathPieces::AppendBelow(const cvnRCSearchResult& result, uint32_t level, cvnRCSide side, uint32_t node,
                                  cvnRCPathPiece& piece, uint32_t& origin)
{
    origin = node;
    if (level + 1 >= result.levels) {
        return true;
    }
    const cvnRCFrontLevel* front = Front(result, level, side);
    if (front == nullptr || front->workSet == nullptr || node >= front->workSet->Size()) {
        return false;
    }
    const auto it = front->origins.find(node);
    if (it == front->origins.end()) {
        return false;
    }
    origin = it->second.origin;
    if (!it->second.mapped) {
        return true;
    }
    const uint32_t belowLevel = cvnRC_LevelBelow(result.levelMap, result.levels, level);
    const cvnRCFrontLevel* lower = belowLevel == kNoLevel ? nullptr : Front(result, belowLevel, side);
    if (lower == nullptr || lower->workSet == nullptr || origin >= lower->workSet->Size()) {
        return false;
    }
    const cvnRCNode& n = *front->workSet->Node(node);
    const cvnRCNode& p = *lower->workSet->Node(origin);
    const bool start = side == cvnRCSide::kStart;
    IRCPathMap* map = m_s.unpack.map;
    if (map == nullptr || map->IsRoutableRoadLayer(n.segment.LayerId())) {
        cvnRC_AppendSegmentWithTotals(piece, start ? n.segment : n.segment.Reversed(), n.length);
        return cvnRC_WalkToPoint(m_s.unpack, p, n.segment, !start, belowLevel, piece) != 0;
    }
    // A super arc's end: the arc from p that ends on n's segment.
    std::vector<cvnRCSuperArc> arcs;
    if (map->GetSuperArcs(p.segment, p.restrictions, p.exitKey, arcs) == 0) {
        return false;
    }
    for (const cvnRCSuperArc& arc : arcs) {
        if (!arc.segments.empty() && arc.segments.back().SameSegment(n.segment) == CRoadSegment::kSameDirection) {
            return AppendSegmentList(arc.segments, arc.length, start, piece);
        }
    }
    return false;
}

bool cvnRCPathPieces::AppendSegmentList(const std::vector<CRoadSegment>& list, uint32_t firstLength, bool forward,
                                        cvnRCPathPiece& piece)
{
    IRCPathMap* map = m_s.unpack.map;
    std::vector<CRoadSegment> linked;
    std::vector<CRoadSegment> base;
    uint32_t length = 0;
    const auto append = [&](const CRoadSegment& s) { cvnRC_AppendSegmentWithTotals(piece, s, length); };
    for (size_t i = list.size(); i-- > 0;) {
        // The list's length goes with the first segment taken, to all it expands into.
        length = i + 1 == list.size() ? firstLength : 0;
        CRoadSegment s = list[i];
        if (!forward) {
            s.Reverse();
        }
        linked.clear();
        const bool secondary = map != nullptr && !map->IsRoutableRoadLayer(s.LayerId());
        if (m_s.unpack.recordSwitch == 0 || !secondary || map->GetLinkedSegments(s, linked) == 0 ||
            linked.size() != 1) {
            append(s);
            continue;
        }
        if (i != 0) {
            append(linked.front());
            continue;
        }
        // The list's first segment: its base counterparts up to the point where the list begins.
        base.clear();
        if (m_s.configuredLevels == 0 || map->MapToLevel(linked.front(), m_s.configuredLevels - 1, base) == 0) {
            return false;
        }
        if (forward) {
            for (size_t j = base.size(); j-- > 0;) {
                append(base[j]);
                if (SamePoint(base[j].endAx, base[j].endAy, list[i].endAx, list[i].endAy)) {
                    break;
                }
            }
        } else {
            for (const CRoadSegment& b : base) {
                append(b);
                if (SamePoint(b.endBx, b.endBy, s.endBx, s.endBy)) {
                    break;
                }
            }
        }
    }
    return true;
}

bool cvnRCPathPieces::WalkBetween(const cvnRCNode& start, const cvnRCNode& destination, const CRoadSegment& first,
                                  uint32_t level, cvnRCPathPiece& piece, uint32_t& addedCost)
{
    piece.Clear();
    addedCost = 0;
    IRCPathMap* map = m_s.unpack.map;
    if (m_s.unpack.network == nullptr || m_s.evaluator == nullptr || map == nullptr ||
        !map->IsRoutableRoadLayer(first.LayerId())) {
        return false;
    }
    cvnRCSuccessorGenerator generator(*m_s.unpack.network, nullptr, level, false, 0, false, m_s.profileIndex,
                                      m_s.stats);
    const bool pedestrian = m_s.evaluator->Pedestrian();
    const uint32_t maskLevels = m_s.configuredLevels < kMaxMaskLevels ? m_s.configuredLevels : kMaxMaskLevels;
    std::vector<uint32_t> perLevel(m_s.configuredLevels, 0);
    cvnRCNode current = start;
    cvnRCNode next;
    next.flags = 2;
    uint64_t added = 0;
    std::set<DirectedKey> taken;
    const auto fail = [&piece] {
        piece.Clear();
        return false;
    };
    for (uint32_t steps = 0;; ++steps) {
        if (steps >= m_s.unpack.stepLimit) {
            return fail();
        }
        uint32_t count = 0;
        const cvnRCSuccessor* list = generator.GetSuccessors(current.segment, 0, count, 0xFFFFFFFFu);
        if (list == nullptr) {
            return fail();
        }
        uint32_t marks = (current.marks & kExpanded) | kJunctionMarked;
        if (m_s.countLevels) {
            std::fill(perLevel.begin(), perLevel.end(), 0u);
            for (uint32_t i = 0; i < count; ++i) {
                const uint32_t counted = map->CountedLevels(list[i].toSegment);
                for (uint32_t j = 0; j < perLevel.size() && j < 32; ++j) {
                    perLevel[j] += (counted >> j) & 1u;
                }
            }
            for (uint32_t j = 0; j < maskLevels; ++j) {
                marks |= perLevel[j] > kLevelJunction ? 1u << j : 0u;
            }
        }
        current.flags = static_cast<uint8_t>(current.flags & ~kExpanded);
        current.marks = static_cast<uint8_t>(marks);
        const cvnRCSuccessor* c = nullptr;
        for (uint32_t i = 0; i < count && c == nullptr; ++i) {
            const CRoadSegment& to = list[i].toSegment;
            if (steps == 0 ? IsFirstSegment(to, first)
                           : !IsTurnBack(to, current.segment) &&
                                 (m_s.segmentLevels == nullptr || m_s.segmentLevels->LevelIndex(to) <= level)) {
                c = &list[i];
            }
        }
        if (c == nullptr) {
            return fail();
        }
        const bool stretch = (c->lengthWord & cvnRCSuccessor::kTrafficStretch) != 0;
        const bool refused = stretch && m_s.segmentCheck != nullptr &&
                             m_s.segmentCheck->Check(c->toSegment, c->toSegment.attributes) == 0;
        cvnRCStepCost step;
        uint32_t trafficValue = 0;
        if (m_s.evaluator->EvaluateSuccessor(current, *c, 0, step, &trafficValue, false) == 0 || refused) {
            return fail();
        }
        next.segment = c->toSegment;
        next.restrictions = c->restrictionMask;
        next.exitKey = c->exitKey;
        if (cvnRC_IsMarked(current.segment, pedestrian)) {
            next.flags |= kRCUsedMarked;
        }
        if (stretch) {
            next.flags |= kRCTrafficStretch;
        }
        if (trafficValue != 0) {
            next.flags |= kRCHistTraffic;
        }
        cvnRC_AppendSegmentWithTotals(piece, c->toSegment, step.length);
        added += static_cast<uint64_t>(step.segmentCost) + step.penalty;
        if (SamePoint(next.segment.endBx, next.segment.endBy, destination.segment.endBx, destination.segment.endBy)) {
            cvnRCStepCost join;
            if (m_s.evaluator->EvaluateConnection(next, destination, 0, join) == 0) {
                return fail();
            }
            added += join.penalty;
            if (added > kRCMaxCost) {
                return fail();
            }
            addedCost = static_cast<uint32_t>(added);
            return true;
        }
        // The first usable move may lead round a ring that never passes D's point.
        if (!taken.insert(KeyOf(next.segment)).second) {
            return fail();
        }
        current = next;
    }
}

int cvnRCPathPieces::FeedRoute(const cvnRCSearchResult& result, ISegmentList& sink, cvnRCRouteTotals& totals)
{
    if (result.resultEmpty) {
        return 0;
    }
    const auto feed = [&](const cvnRCPathPiece& piece, bool reversed) {
        totals.length += piece.length;
        totals.time += piece.time;
        const size_t n = piece.segments.size();
        for (size_t i = 0; i < n; ++i) {
            if (sink.Add(piece.segments[reversed ? n - 1 - i : i]) == 0) {
                return false;
            }
        }
        return true;
    };
    bool ok = true;
    for (uint32_t level = result.levels; ok && level-- > result.meetLevel + 1;) {
        ok = feed(Piece(level, cvnRCSide::kStart), true);
    }
    ok = ok && feed(Piece(result.meetLevel, cvnRCSide::kStart), true) &&
         feed(Piece(result.meetLevel, cvnRCSide::kDestination), false);
    for (uint32_t level = result.meetLevel + 1; ok && level < result.levels; ++level) {
        ok = feed(Piece(level, cvnRCSide::kDestination), false);
    }
    totals.cancelled = m_s.unpack.cancel != nullptr && m_s.unpack.cancel->load(std::memory_order_relaxed) != 0;
    return ok ? 1 : 0;
}
