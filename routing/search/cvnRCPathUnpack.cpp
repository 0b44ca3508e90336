#include "cvnRCPathUnpack.h"

#include "CRoutingConfig.h"

#include <set>
#include <tuple>

namespace {

constexpr double kHoursPerSecondKmh = 0.2777777777777778;   // 1 / 3.6

bool SamePoint(int32_t ax, int32_t ay, int32_t bx, int32_t by)
{
    return CRoadSegment::Coordinate(ax) == CRoadSegment::Coordinate(bx) &&
           CRoadSegment::Coordinate(ay) == CRoadSegment::Coordinate(by);
}

bool Cancelled(const cvnRCUnpackContext& c)
{
    return c.cancel != nullptr && c.cancel->load(std::memory_order_relaxed) != 0;
}

// The road the walk stands on, in either direction: never a continuation of itself.
bool SameRoad(const CRoadSegment& a, const CRoadSegment& b)
{
    return a.SameSegment(b) != CRoadSegment::kDifferent;
}

// Travelled against its stored sense on the start side, along it on the destination side.
bool Passable(const CRoadSegment& s, bool forward)
{
    const uint32_t code = s.DirectionCode();
    return code == CRoadSegment::kBothWays ||
           (forward ? code == CRoadSegment::kOneWayAToB : code == CRoadSegment::kOneWayBToA);
}

using DirectedKey = std::tuple<uint32_t, uint16_t, uint16_t, uint16_t, uint16_t>;
DirectedKey KeyOf(const CRoadSegment& s)
{
    return {s.featureId.recordNumber, s.featureId.elementIndex, static_cast<uint16_t>(s.featureId.layerWord & 0x3FF),
            static_cast<uint16_t>(s.PointIndexA()), static_cast<uint16_t>(s.PointIndexB())};
}

}   // namespace

void cvnRC_AppendSegment(cvnRCPathPiece& piece, const CRoadSegment& segment)
{
    piece.segments.push_back(segment);
}

void cvnRC_AppendSegmentWithTotals(cvnRCPathPiece& piece, const CRoadSegment& segment, uint32_t length)
{
    piece.segments.push_back(segment);
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr) {
        return;
    }
    const double distance = config->LengthToDistance(length);
    const uint32_t category = segment.SpeedCategory();
    const double speed = category < kRoutingMaxCategories ? config->settings.speeds[category] : 0.0;
    piece.length += distance;
    piece.time += speed * distance * kHoursPerSecondKmh;
}

bool cvnRC_IsComposite(const CRoadSegment& segment, IRCPathMap& map)
{
    return segment.HasRestrictionRecord() && !map.IsRoutableRoadLayer(segment.LayerId());
}

int cvnRC_CountChainSegments(const cvnRCUnpackContext& context, const cvnRCWorkSet& set, uint32_t node,
                             uint32_t& count, uint32_t& root)
{
    count = 0;
    root = node;
    if (node >= set.Size()) {
        return 0;
    }
    std::vector<CRoadSegment> base;
    // A chain has at most as many links as the set has nodes: more means the links loop.
    for (uint32_t k = node, links = 0;; ++links) {
        const cvnRCNode& n = *set.Node(k);
        if (n.Parent() == kRCNoParent) {
            return 1;
        }
        if (n.Parent() >= set.Size() || links >= set.Size()) {
            return 0;
        }
        root = n.Parent();
        if (context.map != nullptr && cvnRC_IsComposite(n.segment, *context.map)) {
            base.clear();
            if (context.map->GetBaseSegments(n.segment, context.recordSwitch, base) == 0) {
                return 0;
            }
            count += static_cast<uint32_t>(base.size());
        } else {
            ++count;
        }
        k = n.Parent();
    }
}

int cvnRC_UnpackChain(const cvnRCUnpackContext& context, const cvnRCWorkSet& set, uint32_t node,
                      cvnRCPathPiece& piece, uint32_t callerValue, bool forward)
{
    if (set.Size() == 0 || node >= set.Size()) {
        return 0;
    }
    std::vector<CRoadSegment> list;
    for (uint32_t k = node, links = 0;; ++links) {
        if (Cancelled(context)) {
            return 0;
        }
        const cvnRCNode& n = *set.Node(k);
        if (n.Parent() == kRCNoParent) {
            return 1;
        }
        if (n.Parent() >= set.Size() || links >= set.Size()) {
            return 0;
        }
        const cvnRCNode& p = *set.Node(n.Parent());
        CRoadSegment connect = n.segment;
        list.clear();
        if (context.map != nullptr && cvnRC_IsComposite(n.segment, *context.map)) {
            if (context.map->GetBaseSegments(n.segment, context.recordSwitch, list) == 0 || list.empty()) {
                return 0;
            }
            for (size_t i = list.size(); i-- > 0;) {
                CRoadSegment s = list[i];
                if (forward) {
                    s.Reverse();
                }
                cvnRC_AppendSegmentWithTotals(piece, s, i + 1 == list.size() ? n.length : 0);
            }
            connect = list.front();
        } else {
            CRoadSegment s = n.segment;
            if (context.recordSwitch != 0 && context.map != nullptr &&
                context.map->GetLinkedSegments(n.segment, list) != 0 && list.size() == 1) {
                s = list.front();
            }
            if (forward) {
                s.Reverse();
            }
            cvnRC_AppendSegmentWithTotals(piece, s, n.length);
        }
        if (!SamePoint(p.segment.endBx, p.segment.endBy, connect.endAx, connect.endAy) &&
            cvnRC_WalkToPoint(context, p, connect, forward, callerValue, piece) == 0) {
            return 0;
        }
        k = n.Parent();
    }
}

int cvnRC_WalkToPoint(const cvnRCUnpackContext& context, const cvnRCNode& parent, const CRoadSegment& segment,
                      bool forward, uint32_t callerValue, cvnRCPathPiece& piece)
{
    if (context.network == nullptr) {
        return 0;
    }
    const bool nodeSegments = context.map != nullptr && context.map->LayerHasNodeSegments(parent.segment.LayerId());
    const uint32_t query[9] = {forward ? 1u : 0u, 0, 1, 0, nodeSegments ? 1u : 3u, 2, callerValue, 1, 0xFFFFFFFFu};
    CRoadSegment current = segment.Reversed();
    // Unique continuations round a ring never reach the point: a segment taken twice, or too
    // many, ends the walk.
    std::set<DirectedKey> taken;
    std::vector<cvnRCSuccessor> connected;
    for (uint32_t steps = 0; !SamePoint(current.endBx, current.endBy, parent.segment.endBx, parent.segment.endBy);) {
        connected.clear();
        if (context.network->EnumerateSuccessors(current, query, connected) == 0) {
            return 0;
        }
        const CRoadSegment* next = nullptr;
        for (const cvnRCSuccessor& c : connected) {
            if (SameRoad(c.toSegment, current)) {
                continue;
            }
            if (!context.pedestrian && !(Passable(current, forward) && Passable(c.toSegment, forward))) {
                continue;
            }
            if (next != nullptr) {
                return 0;
            }
            next = &c.toSegment;
        }
        if (next == nullptr) {
            return 0;
        }
        current = *next;
        cvnRC_AppendSegmentWithTotals(piece, forward ? current : current.Reversed(), 0);
        if (++steps > context.stepLimit || !taken.insert(KeyOf(current)).second) {
            return 0;
        }
    }
    return 1;
}
