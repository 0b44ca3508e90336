#include "cvnRCMeeting.h"

#include "CRoutingConfig.h"
#include "GeoManhattan.h"
#include "cvnRCOpenSet.h"
#include "cvnRCSegmentCost.h"
#include "cvnRCTransitionEvaluator.h"

#include <algorithm>

namespace {

constexpr uint8_t kClosedState = 1;
constexpr uint8_t kPassThrough = 0x40;
constexpr uint8_t kFlaggedChain = 0x10;
constexpr uint8_t kFlaggedRoot = 0x20;
constexpr uint16_t kInterLevel = 0x8000;
constexpr uint32_t kMaxAncestors = 11;

uint32_t Saturate(uint64_t v)
{
    return v > kRCMaxCost ? kRCMaxCost : static_cast<uint32_t>(v);
}

bool HasParent(const cvnRCNode& n)
{
    return n.Parent() != kRCNoParent;
}

bool InterLevel(const cvnRCNode& n)
{
    return (n.segment.featureId.layerWord & kInterLevel) != 0;
}

GeoMapPoint PointOf(const cvnRCNode& n)
{
    return {n.X(), n.Y()};
}

}  // namespace

void cvnRCMeeting::Bind(cvnRCTransitionEvaluator& e, cvnRCWorkSet& otherSet, uint32_t ownDirection)
{
    evaluator = &e;
    other = &otherSet;
    direction = ownDirection;
    bestNode = -1;
    otherSet.ComputeBox();
    ready = true;
}

namespace {

uint32_t Straight(const CManhattanTable& table, GeoMapPoint a, GeoMapPoint b)
{
    const uint32_t d = GeoManhattanDistance(table, a, b);
    return d == 0xFFFFFFFFu ? 0 : d;
}

}  // namespace

uint32_t cvnRC_StraightEstimate(GeoMapPoint a, GeoMapPoint b)
{
    return Straight(CManhattanTable::FromRoutingConfig(), a, b);
}

void cvnRC_NodesAtPoint(cvnRCWorkSet& set, const cvnRCNode& at, std::vector<uint32_t>& out)
{
    out.clear();
    const int32_t first = set.FindAtPoint(at);
    if (first < 0) {
        return;
    }
    // Table index = node index + 1; the records at the point follow in the set's order.
    for (int32_t t = first + 1; t > 0; t = set.NextAtPoint(t)) {
        const cvnRCNode& r = *set.Record(static_cast<uint32_t>(t));
        if (r.X() != at.X() || r.Y() != at.Y()) {
            break;
        }
        out.push_back(static_cast<uint32_t>(t - 1));
    }
}

int cvnRC_FindMeeting(cvnRCMeeting& meeting, const cvnRCNode& node, uint32_t& cost, uint32_t& otherNode,
                      uint32_t* chainFlag, uint32_t* ferryFlag, std::vector<CRoadSegment>* skipList)
{
    if (!meeting.ready || meeting.other == nullptr || meeting.evaluator == nullptr) {
        return 0;
    }
    cost = kRCExcludedCost;
    if (ferryFlag != nullptr) {
        *ferryFlag = 0;
    }
    // The other set's nodes at the point in its order, as cvnRC_NodesAtPoint lists them, read in
    // place: nothing here changes the set.
    const cvnRCWorkSet& set = *meeting.other;
    const int32_t first = meeting.other->FindAtPoint(node);
    for (int32_t t = first < 0 ? 0 : first + 1; t > 0; t = set.NextAtPoint(t)) {
        const cvnRCNode& other = *set.Record(static_cast<uint32_t>(t));
        if (other.X() != node.X() || other.Y() != node.Y()) {
            break;
        }
        const uint32_t m = static_cast<uint32_t>(t - 1);
        cvnRCStepCost step;
        if (meeting.evaluator->EvaluateConnection(node, other, meeting.direction, step) == 0) {
            continue;
        }
        const bool eligible = (other.flags & kRCListMask) == kClosedState || (other.flags & kPassThrough) != 0 ||
                              (node.flags & kPassThrough) != 0 || (meeting.acceptUnparented && !HasParent(other));
        if (!eligible) {
            continue;
        }
        if (skipList != nullptr) {
            skipList->push_back(other.segment.Reversed());
        }
        // Only the move's penalty: the other node's cost already holds its segment.
        const uint32_t total = Saturate(static_cast<uint64_t>(other.distance) + step.penalty);
        if (total < cost) {
            otherNode = m;
            cost = total;
        }
    }
    if (cost == kRCExcludedCost) {
        return 0;
    }
    // The chain walks are long: once, for the node chosen.
    if (chainFlag != nullptr) {
        *chainFlag = static_cast<uint32_t>(cvnRC_ChainReachesFlagged(otherNode, *meeting.other));
    }
    if (ferryFlag != nullptr) {
        *ferryFlag = static_cast<uint32_t>(cvnRC_ChainHasFerry(otherNode, *meeting.other));
    }
    return 1;
}

int cvnRC_ChainsLoop(uint32_t a, const cvnRCWorkSet& own, uint32_t b, const cvnRCWorkSet& other)
{
    const cvnRCNode& a0 = *own.Node(a);
    const cvnRCNode& b0 = *other.Node(b);
    if (!InterLevel(a0) || !HasParent(a0) || !InterLevel(b0) || a0.Parent() >= own.Size()) {
        return 0;
    }
    const cvnRCNode& a1 = *own.Node(a0.Parent());
    const cvnRCNode* n = &b0;
    for (uint32_t step = 0; step < kMaxAncestors && InterLevel(*n) && HasParent(*n); ++step) {
        if (n->Parent() >= other.Size()) {
            return 0;
        }
        n = other.Node(n->Parent());
        // Compared without the lowest stored bit.
        if (CRoadSegment::Coordinate(n->segment.endBx) == CRoadSegment::Coordinate(a1.segment.endBx) &&
            CRoadSegment::Coordinate(n->segment.endBy) == CRoadSegment::Coordinate(a1.segment.endBy)) {
            return 1;
        }
    }
    return 0;
}

int cvnRC_ChainReachesFlagged(uint32_t node, const cvnRCWorkSet& set)
{
    // Bounded by the set's size: a damaged parent link cannot loop for ever.
    for (uint32_t steps = 0; node < set.Size() && steps <= set.Size(); ++steps) {
        const cvnRCNode& n = *set.Node(node);
        if ((n.flags & kFlaggedChain) != 0) {
            return 1;
        }
        if (!HasParent(n)) {
            return (n.flags & kFlaggedRoot) != 0 ? 1 : 0;
        }
        node = n.Parent();
    }
    return 0;
}

int cvnRC_ChainHasFerry(uint32_t node, const cvnRCWorkSet& set)
{
    for (uint32_t steps = 0; node < set.Size() && steps <= set.Size(); ++steps) {
        const cvnRCNode& n = *set.Node(node);
        if ((n.segment.attributes & CRoadSegment::kFerry) != 0) {
            return 1;
        }
        if (!HasParent(n)) {
            return 0;
        }
        node = n.Parent();
    }
    return 0;
}

uint32_t cvnRC_WeightedEstimate(const cvnRCTarget& target, const cvnRCNode& node)
{
    const uint64_t e = cvnRC_StraightEstimate(PointOf(node), target.point);
    const uint32_t num = target.weight != nullptr ? target.weight->numerator : 1;
    const uint32_t den = target.weight != nullptr && target.weight->denominator != 0 ? target.weight->denominator : 1;
    return Saturate(e * num / den + node.distance);
}

uint32_t cvnRC_BoundEstimate(cvnRCWorkSet* otherSet, OpenSet* otherOpen, const cvnRCTarget& target,
                             const cvnRCNode& node, uint64_t* scanned)
{
    if (otherSet != nullptr && otherOpen != nullptr) {
        uint32_t r = kRCExcludedCost;
        std::vector<uint32_t> at;
        cvnRC_NodesAtPoint(*otherSet, node, at);
        for (const uint32_t k : at) {
            r = std::min(r, otherSet->Node(k)->distance);
        }
        const GeoMapPoint p = PointOf(node);
        const CManhattanTable table = CManhattanTable::FromRoutingConfig();   // once, not per entry
        for (uint32_t slot = 1; slot <= otherOpen->Size(); ++slot) {
            const cvnRCNode& o = *otherSet->Node(otherOpen->At(slot).node);
            uint64_t b = Straight(table, p, PointOf(o));
            if (o.segment.SpeedCategory() <= 1) {
                b = b * 20 / 23;   // fast roads: the straight measure may overstate their cost
            }
            r = std::min(r, Saturate(b + o.distance));
        }
        if (scanned != nullptr) {
            *scanned += otherOpen->Size() + at.size();
        }
        if (r != kRCExcludedCost) {
            return r;
        }
    }
    return cvnRC_StraightEstimate(target.point, PointOf(node));
}

namespace {

constexpr uint32_t kFastNumerator = 20;
constexpr uint32_t kFastDenominator = 23;
// Heap words: the value offset to stay positive above the node index's 24 bits. Every value lies
// within +-2^38 (costs and measures are 32-bit, the fast roads' whole form 43 times that).
constexpr int64_t kValueOffset = int64_t{1} << 39;
constexpr uint32_t kNodeBits = 24;
static_assert(kRCMaxNodes <= uint32_t{1} << kNodeBits, "every node index fits a heap word");

bool FastRoad(const cvnRCNode& n)
{
    return n.segment.SpeedCategory() <= 1;
}

int64_t CeilDiv(int64_t a, int64_t b)
{
    return a >= 0 ? (a + b - 1) / b : -((-a) / b);
}

}  // namespace

void cvnRCOpenBound::Heap::Push(uint64_t word)
{
    words.push_back(word);
    std::push_heap(words.begin(), words.end(), std::greater<>());
}

void cvnRCOpenBound::Heap::Pop()
{
    std::pop_heap(words.begin(), words.end(), std::greater<>());
    words.pop_back();
}

void cvnRCOpenBound::Attach(OpenSet& open, GeoMapPoint root, const GeoMapPoint* away)
{
    Detach();
    m_open = &open;
    m_root = root;
    m_back = away != nullptr;
    m_away = away != nullptr ? *away : GeoMapPoint{0, 0};
    m_table = CManhattanTable::FromRoutingConfig();
    open.SetFollower(this);
}

void cvnRCOpenBound::Detach()
{
    // A run made before this one was released may follow the set by now.
    if (m_open != nullptr && m_open->Follower() == this) {
        m_open->SetFollower(nullptr);
    }
    m_open = nullptr;
    m_kept = false;
    Forget();
}

void cvnRCOpenBound::Forget()
{
    for (Heap& h : m_heaps) {
        h.words.clear();
    }
    for (Known& k : m_known) {
        k.valid = false;
    }
}

void cvnRCOpenBound::Reset(uint32_t)
{
    Forget();
}

void cvnRCOpenBound::Rebuild()
{
    Forget();
    if (m_open == nullptr) {
        return;
    }
    for (uint32_t slot = 1; slot <= m_open->Size(); ++slot) {
        Take(slot, true);
    }
    // Ordered once: the least values do not depend on the heaps' inner order.
    for (Heap& h : m_heaps) {
        std::make_heap(h.words.begin(), h.words.end(), std::greater<>());
    }
}

void cvnRCOpenBound::Values(const cvnRCNode& n, bool fast, int64_t (&out)[kPerGroup]) const
{
    int64_t away = Straight(m_table, m_root, PointOf(n));
    if (fast) {
        away = (away * kFastNumerator + kFastDenominator - 1) / kFastDenominator;   // rounded up: a lower limit
    }
    const auto cost = static_cast<int64_t>(n.distance);
    out[0] = cost - away;
    out[1] = 0;
    if (m_back) {
        const int64_t back = Straight(m_table, m_away, PointOf(n));
        out[1] = fast ? kFastDenominator * cost + kFastNumerator * back : cost + back;
    }
}

void cvnRCOpenBound::Take(uint32_t slot, bool rebuilding)
{
    cvnRCWorkSet* set = m_open != nullptr ? m_open->WorkSet() : nullptr;
    if (!m_kept || set == nullptr || slot == 0 || slot > m_open->Size()) {
        return;
    }
    const uint32_t k = m_open->At(slot).node;
    const cvnRCNode* n = k < set->Size() ? set->Node(k) : nullptr;
    if (n == nullptr) {
        return;
    }
    // Entries that left the set pile up below the top: start again from the open entries once
    // they outnumber them, so the heaps stay within a few times the open set.
    if (!rebuilding &&
        m_heaps[0].words.size() + m_heaps[kPerGroup].words.size() > 4 * static_cast<size_t>(m_open->Size()) + 1024) {
        Rebuild();
        return;
    }
    const bool fast = FastRoad(*n);
    int64_t values[kPerGroup];
    Values(*n, fast, values);
    const uint32_t g = fast ? kPerGroup : 0u;
    const uint32_t used = m_back ? kPerGroup : kPerGroup - 1;
    for (uint32_t h = 0; h < used; ++h) {
        const uint64_t word = static_cast<uint64_t>(values[h] + kValueOffset) << kNodeBits | k;
        if (rebuilding) {
            m_heaps[g + h].words.push_back(word);
        } else {
            m_heaps[g + h].Push(word);
            m_known[g + h].valid = false;
        }
    }
}

bool cvnRCOpenBound::Current(uint64_t word, uint32_t h) const
{
    // A word stands for its node while the node is open, in the word's group, and would give the
    // same value now: a node changed since no longer does (or, giving the same, is as good).
    cvnRCWorkSet* set = m_open->WorkSet();
    const uint32_t node = static_cast<uint32_t>(word & ((1u << kNodeBits) - 1));
    if (set == nullptr || node >= set->Size()) {
        return false;
    }
    const cvnRCNode& n = *set->Node(node);
    const uint32_t slot = m_open->SlotOf(node);
    const bool fast = h >= kPerGroup;
    if (slot < 1 || slot > m_open->Size() || m_open->At(slot).node != node || FastRoad(n) != fast) {
        return false;
    }
    int64_t values[kPerGroup];
    Values(n, fast, values);
    return static_cast<int64_t>(word >> kNodeBits) - kValueOffset == values[h % kPerGroup];
}

bool cvnRCOpenBound::Least(uint32_t h, int64_t& out)
{
    Known& known = m_known[h];
    const cvnRCWorkSet* set = m_open->WorkSet();
    const uint64_t open = m_open->Revision();
    const uint64_t records = set != nullptr ? set->Revision() : 0;
    if (known.valid && known.open == open && known.set == records) {
        out = known.value;
        return known.held;
    }
    Heap& heap = m_heaps[h];
    while (!heap.words.empty() && !Current(heap.words.front(), h)) {
        heap.Pop();
    }
    known.valid = true;
    known.open = open;
    known.set = records;
    known.held = !heap.words.empty();
    known.value = known.held ? static_cast<int64_t>(heap.words.front() >> kNodeBits) - kValueOffset : 0;
    out = known.value;
    return known.held;
}

bool cvnRCOpenBound::Lower(GeoMapPoint p, uint32_t& out)
{
    if (m_open == nullptr) {
        return false;
    }
    if (!m_kept) {
        m_kept = true;
        Rebuild();
    }
    const int64_t toRoot = Straight(m_table, p, m_root);
    const int64_t toAway = m_back ? Straight(m_table, p, m_away) : 0;
    bool any = false;
    int64_t best = 0;
    for (uint32_t g = 0; g < 2; ++g) {
        int64_t slack = 0;
        if (!Least(kPerGroup * g, slack)) {
            continue;
        }
        const int64_t reach = g == 0 ? toRoot : toRoot * kFastNumerator / kFastDenominator;
        // Every cost is at least 0: so is the bound.
        int64_t limit = std::max<int64_t>(0, reach + slack);
        int64_t ahead = 0;
        if (m_back && Least(kPerGroup * g + 1, ahead)) {
            // b(p, O) >= b(O, away) - b(p, away) - 1 =: X, and 20 X / 23 truncated >= (20 X - 22) / 23.
            const int64_t v = g == 0 ? ahead - toAway - 1
                                     : CeilDiv(ahead - kFastNumerator * (toAway + 1) - (kFastDenominator - 1),
                                               kFastDenominator);
            limit = std::max(limit, v);
        }
        best = any ? std::min(best, limit) : limit;
        any = true;
    }
    if (!any) {
        return false;
    }
    out = best <= 0 ? 0u : Saturate(static_cast<uint64_t>(best));
    return true;
}

uint32_t cvnRC_TrackedBoundEstimate(cvnRCWorkSet* otherSet, cvnRCOpenBound* otherBound, const cvnRCTarget& target,
                                    const cvnRCNode& node)
{
    if (otherSet != nullptr && otherBound != nullptr && !otherBound->Following()) {
        return cvnRC_BoundEstimate(otherSet, otherBound->Open(), target, node);
    }
    if (otherSet != nullptr && otherBound != nullptr) {
        uint32_t r = kRCExcludedCost;
        const int32_t first = otherSet->FindAtPoint(node);
        for (int32_t t = first < 0 ? 0 : first + 1; t > 0; t = otherSet->NextAtPoint(t)) {
            const cvnRCNode& m = *otherSet->Record(static_cast<uint32_t>(t));
            if (m.X() != node.X() || m.Y() != node.Y()) {
                break;
            }
            r = std::min(r, m.distance);
        }
        uint32_t open = 0;
        if (otherBound->Lower(PointOf(node), open)) {
            r = std::min(r, open);
        }
        if (r != kRCExcludedCost) {
            return r;
        }
    }
    return cvnRC_StraightEstimate(target.point, PointOf(node));
}
