#include "cvnRCTransitionEvaluator.h"

#include "CRoutingConfig.h"
#include "GeoManhattan.h"
#include "cvnRCPathType.h"
#include "cvnRCSegmentCost.h"
#include "cvnRCTraceSink.h"

int cvnRCTimeEstimate::EstimateTimeAt(GeoMapPoint point)
{
    if (m_hasCached && point.x == m_cached.x && point.y == m_cached.y) {
        return m_inRadius;
    }
    m_cached = point;
    m_hasCached = true;
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    const uint32_t distance =
        config == nullptr ? 0xFFFFFFFFu : GeoManhattanDistance(CManhattanTable::FromRoutingConfig(), m_origin, point);
    // An unmeasured distance is no distance: it must not read as a point within every radius.
    m_inRadius = distance != 0xFFFFFFFFu && (m_radius == kNoRadius || distance < m_radius) ? 1 : 0;
    if (m_inRadius != 0) {
        const double seconds = config->LengthToDistance(distance);
        m_current = m_departure;
        m_current.AddSeconds(seconds >= 2147483647.0 ? 2147483647 : static_cast<int32_t>(seconds));
    }
    return m_inRadius;
}

namespace {

uint32_t SatAdd(uint32_t a, uint32_t b)
{
    const uint64_t sum = static_cast<uint64_t>(a) + b;
    return sum > kRCMaxCost ? kRCMaxCost : static_cast<uint32_t>(sum);
}

bool IsDistanceProfile(uint32_t profile)
{
    return profile == 1 || profile == 5 || profile == 8 || profile == 9;
}

constexpr uint8_t kTrafficStretchFlag = 0x80;

bool OnTrafficStretch(const cvnRCNode& node)
{
    return (node.flags & kRCTrafficStretch) != 0 && (node.flags & kTrafficStretchFlag) != 0;
}

GeoMapPoint EndPoint(const CRoadSegment& s)
{
    return {CRoadSegment::Coordinate(s.endBx), CRoadSegment::Coordinate(s.endBy)};
}

GeoMapPoint StartPoint(const CRoadSegment& s)
{
    return {CRoadSegment::Coordinate(s.endAx), CRoadSegment::Coordinate(s.endAy)};
}

constexpr uint16_t kControlledAccess = 0x2000;   // first end-node word
constexpr uint16_t kTollWay = 0x4000;            // second end-node word
constexpr uint16_t kRampBit = 0x8000;            // second end-node word

}  // namespace

cvnRCTransitionEvaluator::cvnRCTransitionEvaluator(IRCTransitionMap& map, const cvnRCSegmentCost& cost,
                                                   const cvnRCPenaltyView& penalties,
                                                   const cvnRCEvaluatorParams& params, cvnRCTraceSink* trace,
                                                   const cvnRCReferencePolyline* polyline)
    : m_map(map), m_cost(cost), m_penalties(penalties), m_params(params), m_trace(trace), m_polyline(polyline),
      m_estimate(params.departure.value_or(CDateTime()), {0, 0}, params.timeRadius),
      m_pedestrian(params.profileIndex == kPedestrianProfile),
      m_timeRulesOn(params.departure.has_value() && !m_pedestrian && params.timeRulesWanted),
      m_adjuster(params.departure.has_value() ? params.costAdjuster : nullptr)
{
    const bool trafficOn = params.departure.has_value() && !IsDistanceProfile(params.profileIndex) &&
                           params.trafficWanted && params.mapHasTiles && params.speeds != nullptr;
    if (trafficOn) {
        m_traffic = std::make_unique<cvnRCTrafficLookupState>(*params.speeds, params.trafficListener, params.speedUp,
                                                              params.freeSpeeds, params.freeSpeedCount);
    }
}

void cvnRCTransitionEvaluator::SetOrigin(GeoMapPoint origin)
{
    m_origin = origin;
    m_estimate = cvnRCTimeEstimate(m_params.departure.value_or(CDateTime()), origin, m_params.timeRadius);
}

void cvnRCTransitionEvaluator::SetThroughTrafficRule(bool ruleOn, bool startInMarkedArea)
{
    m_throughTrafficRule = ruleOn;
    m_startInMarkedArea = startInMarkedArea;
}

void cvnRCTransitionEvaluator::Trace(const char* text)
{
    if (m_trace != nullptr) {
        m_trace->Text(text);
    }
}

int cvnRCTransitionEvaluator::EstimateTimeAt(GeoMapPoint point)
{
    if (!m_params.departure.has_value()) {
        return 0;
    }
    return m_estimate.EstimateTimeAt(point);
}

void cvnRCTransitionEvaluator::ArrivalWindow(GeoMapPoint point, CDateTime (&window)[2]) const
{
    const CDateTime departure = m_params.departure.value_or(CDateTime());
    window[0] = departure;
    window[1] = departure;
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr) {
        return;
    }
    const uint32_t distance = GeoManhattanDistance(CManhattanTable::FromRoutingConfig(), m_origin, point);
    if (distance == 0xFFFFFFFFu) {
        return;
    }
    const double d = config->LengthToDistance(distance);
    const double s = d * 0.01 * m_params.tolerance;
    const auto clamp = [](double v) {
        return v >= 2147483647.0 ? 2147483647 : v <= 0.0 ? 0 : static_cast<int32_t>(v);
    };
    window[0].AddSeconds(clamp(d - s));
    window[1].AddSeconds(clamp(d + s));
}

namespace {

// Inline in Evaluate, which asks it for every move.
inline bool AllowedByMask(const cvnRCTransition& t, IRCTransitionMap& map)
{
    if (t.successor) {
        const uint32_t code = t.to.DirectionCode();
        if (code == CRoadSegment::kClosed) {
            return false;
        }
        if (code != CRoadSegment::kBothWays && code == (t.direction == 0 ? 1u : 0u)) {
            return false;
        }
    }
    if (t.from.LayerId() != t.to.LayerId() && map.IsRoutableRoadLayer(t.from.LayerId()) &&
        map.IsRoutableRoadLayer(t.to.LayerId())) {
        return true;
    }
    return !(t.entryKey != kRCNoJunctionKey && t.entryKey < 32 && (t.fromMask >> t.entryKey & 1u) != 0);
}

}  // namespace

bool cvnRCTransitionEvaluator::IsAllowedByMask(const cvnRCTransition& t)
{
    return AllowedByMask(t, m_map);
}

cvnRCTimeKind cvnRCTransitionEvaluator::TimeRuleKind(const cvnRCTransition& t, const CDateTime (*window)[2])
{
    IRCTimeRules* rules = m_map.TimeRulesFor(t.to);
    if (rules == nullptr) {
        return cvnRCTimeKind::kFree;
    }
    const bool backward = t.direction != 0;
    const uint8_t first = backward ? t.entryKey : t.fromExitKey;
    const uint8_t second = backward ? t.fromExitKey : t.entryKey;
    if (window != nullptr) {
        if (!rules->TurnRulesPass(first, second, *window)) {
            return cvnRCTimeKind::kClosed;
        }
        if (t.successor) {
            const uint32_t bit = (t.to.PointIndexA() < t.to.PointIndexB() ? 1u : 0u) ^ (backward ? 1u : 0u);
            if (!rules->DirectionRulesPass(t.to, t.entryKey, bit, *window)) {
                return cvnRCTimeKind::kClosed;
            }
        }
    }
    if (rules->HasGate(first, second)) {
        return cvnRCTimeKind::kGate;
    }
    if (rules->HasUnpenalised(t.fromExitKey, t.entryKey)) {
        return cvnRCTimeKind::kUnpenalised;
    }
    return cvnRCTimeKind::kFree;
}

int cvnRCTransitionEvaluator::EvaluateSuccessor(const cvnRCNode& from, const cvnRCSuccessor& successor,
                                                uint32_t direction, cvnRCStepCost& step, uint32_t* trafficValue,
                                                bool takeHigher)
{
    if (m_throughTrafficRule && !cvnRC_CanEnter(from, successor.toSegment, m_pedestrian)) {
        Trace("Segment skipped because of ar_traffic\n\n");
        return 0;
    }
    step.length = successor.Length();
    step.segmentCost = successor.costWord;
    cvnRCTransition t;
    t.from = from.segment;
    t.to = successor.toSegment;
    t.node = successor.nodeSegment;
    t.fromMask = from.restrictions;
    t.fromExitKey = from.exitKey;
    t.entryKey = successor.entryKey;
    t.fromLane = from.marks;
    t.direction = direction;
    t.successor = true;
    t.takeHigher = takeHigher;
    t.trafficReference = successor.trafficReference;
    t.trafficKey = successor.trafficKey;
    t.lengthFlag = (successor.lengthWord & cvnRCSuccessor::kTrafficStretch) != 0;
    t.trafficStretch = t.lengthFlag && successor.Length() != successor.costWord;
    const bool fromStretch = OnTrafficStretch(from);
    t.trafficEntry = direction == 0 ? !fromStretch && t.trafficStretch : fromStretch && !t.trafficStretch;
    t.histTraffic = (from.flags & kRCHistTraffic) != 0;
    return Evaluate(t, step, trafficValue);
}

int cvnRCTransitionEvaluator::EvaluateConnection(const cvnRCNode& node, const cvnRCNode& other, uint32_t direction,
                                                 cvnRCStepCost& step)
{
    if (m_throughTrafficRule && !cvnRC_CanConnect(node, other, m_pedestrian)) {
        if (m_trace != nullptr) {
            m_trace->Text("Connection forbidden because of ar_traff restrictions!!!").Text("\n");
            m_trace->Text(" Node: (").Signed(node.X()).Text(", ").Signed(node.Y()).Text(")").Text("\n");
        }
        return 0;
    }
    cvnRCTransition t;
    t.from = node.segment;
    t.to = other.segment.Reversed();
    t.node = t.to;
    t.fromMask = node.restrictions;
    t.fromExitKey = node.exitKey;
    t.otherMask = other.restrictions;
    t.entryKey = other.exitKey;
    t.fromLane = node.marks;
    t.otherLane = other.marks;
    t.direction = direction;
    t.successor = false;
    const bool a = OnTrafficStretch(node);
    const bool b = OnTrafficStretch(other);
    t.trafficEntry = direction == 0 ? !a && b : a && !b;
    const bool ha = (node.flags & kRCHistTraffic) != 0;
    const bool hb = (other.flags & kRCHistTraffic) != 0;
    t.histTraffic = direction == 0 ? !ha && hb : ha && !hb;
    return Evaluate(t, step, nullptr);
}

int cvnRCTransitionEvaluator::Evaluate(cvnRCTransition& t, cvnRCStepCost& step, uint32_t* trafficValue)
{
    const bool backward = t.direction != 0;
    // The from segment's end point is read only where a rule needs it: most moves need none.
    // 1. What kind of move this is.
    cvnRCTimeKind kind = cvnRCTimeKind::kFree;
    CDateTime window[2];
    bool haveWindow = false;
    if (m_pedestrian) {
        const uint32_t restriction = m_map.GetTurnRestrictionKind(t.from, t.to, t.direction, t.fromExitKey, t.entryKey);
        if (restriction == 2) {
            return 0;
        }
        kind = restriction == 1 ? cvnRCTimeKind::kGate : cvnRCTimeKind::kFree;
        if (m_startInMarkedArea && !(cvnRC_IsMarked(t.from, true) && cvnRC_IsMarked(t.to, true))) {
            return 0;
        }
    } else {
        if (!AllowedByMask(t, m_map)) {
            return 0;
        }
        if ((t.to.attributes & CRoadSegment::kTimeDay) != 0 && m_map.LayerHasLevelZero(t.to.LayerId())) {
            if (m_timeRulesOn && EstimateTimeAt(EndPoint(t.from)) != 0) {
                ArrivalWindow(EndPoint(t.from), window);
                haveWindow = true;
            }
            kind = TimeRuleKind(t, haveWindow ? &window : nullptr);
        }
    }
    // 2. Closed at the time of passing.
    if (kind == cvnRCTimeKind::kClosed) {
        Trace("Segment skipped because of ToD\n\n");
        if (m_params.timeSkipListener != nullptr && haveWindow) {
            if (backward) {
                m_params.timeSkipListener->MoveSkipped(t.from.Reversed(), t.to.Reversed(),
                                                       window);
            } else {
                m_params.timeSkipListener->MoveSkipped(t.from, t.to, window);
            }
        }
        return 0;
    }
    // 3. The caller's forbidden moves and borders.
    uint32_t borderCrossed = 0;
    if (m_cost.IsMoveForbidden(t.from, t.to, t.direction, borderCrossed) != 0) {
        Trace("Segment skipped because of seg_cost_corrector\n\n");
        return 0;
    }
    // 4. The next segment's cost.
    if (t.successor) {
        const uint32_t incoming = step.segmentCost;
        uint32_t excluded = 0;
        m_cost.GetSegmentCost(t.to, t.direction, step.length, step.segmentCost, excluded);
        const bool nodeDiffers = t.to.Compare(t.node) != CRoadSegment::kSameDirection;
        if (t.takeHigher && excluded == 0 && (t.node.attributes & CRoadSegment::kFilled) != 0) {
            uint32_t nodeCost = incoming;
            uint32_t nodeExcluded = 0;
            m_cost.GetSegmentCost(t.node, t.direction, step.length, nodeCost, nodeExcluded);
            // An excluded node segment's -1 is the dearer; one refused as a ferry keeps the
            // value that came in, and the dearer of the two stands.
            if (nodeCost > step.segmentCost) {
                step.segmentCost = nodeCost;
            }
        }
        // A segment refused as a forbidden ferry keeps its cost: the flag, not the cost, refuses it.
        const auto refused = [&] { return excluded != 0 || step.segmentCost == kRCExcludedCost; };
        if (m_traffic != nullptr && t.to.Source() == CRoadSegment::kSourceArc && !t.lengthFlag && !refused() &&
            EstimateTimeAt(EndPoint(t.from)) != 0) {
            const int changed = m_traffic->ApplyTraffic(t.node, t.trafficReference, CurrentTime(), backward,
                                                        step.segmentCost, nodeDiffers);
            if (trafficValue != nullptr) {
                *trafficValue = static_cast<uint32_t>(changed);
            }
        }
        if (m_adjuster != nullptr && !refused()) {
            EstimateTimeAt(EndPoint(t.from));
            step.segmentCost = m_adjuster->AdjustSegmentCost(t.to, step.segmentCost, CurrentTime());
        }
        if (refused()) {
            Trace("Segment skipped because of it's exclusion\n\n");
            return 0;
        }
    }
    // 5. Distance from the reference line.
    step.polylineDetail = 0;
    if (m_polyline != nullptr) {
        step.polylineValue = m_polyline->StepDetail(EndPoint(t.from), t.node, step.polylineValue, step.length,
                                                     !backward, step.polylineDetail);
    }
    // 6. Onto or off a ferry: that alone.
    if (((t.from.attributes ^ t.to.attributes) & CRoadSegment::kFerry) != 0) {
        step.penalty = Penalty(kRCPenaltyFerry);
        return 1;
    }
    // 7. The maneuver.
    uint32_t penalty = 0;
    if (kind != cvnRCTimeKind::kUnpenalised) {
        const cvnRCMove from{&t.from, t.fromExitKey, t.fromLane};
        const cvnRCMove to{&t.to, t.entryKey, t.otherLane};
        penalty = ManeuverPenalty(m_penalties, from, to, t.direction);
        if (penalty != 0 && m_adjuster != nullptr) {
            EstimateTimeAt(EndPoint(t.from));
            penalty = backward ? m_adjuster->AdjustPenalty(t.from.Reversed(), t.to.Reversed(),
                                                           penalty, CurrentTime())
                               : m_adjuster->AdjustPenalty(t.from, t.to, penalty, CurrentTime());
        }
        if (kind == cvnRCTimeKind::kGate) {
            penalty = SatAdd(penalty, Penalty(kRCPenaltyGate));
        }
    }
    // 8. Border, toll and controlled access changes.
    if (borderCrossed != 0) {
        penalty = SatAdd(penalty, Penalty(kRCPenaltyBorder));
    }
    if (((t.from.endWordB ^ t.to.endWordB) & kTollWay) != 0) {
        penalty = SatAdd(penalty, Penalty(kRCPenaltyToll));
    }
    if (((t.from.endWordA ^ t.to.endWordA) & kControlledAccess) != 0) {
        penalty = SatAdd(penalty, Penalty(kRCPenaltyControlledAccess));
    }
    // 9. Into traffic.
    if (t.trafficEntry) {
        step.penalty = SatAdd(penalty, Penalty(kRCPenaltyTrafficEntry));
        return 1;
    }
    // 10. Into historical traffic at a controlled-access entry.
    const bool condition = trafficValue == nullptr ? t.histTraffic
                           : backward              ? t.histTraffic && *trafficValue == 0
                                                   : !t.histTraffic && *trafficValue != 0;
    if (condition) {
        const CRoadSegment& a = backward ? t.to : t.from;
        const CRoadSegment& b = backward ? t.from : t.to;
        if ((a.endWordB & kRampBit) != 0 && (b.endWordA & kControlledAccess) != 0 && (b.endWordB & kRampBit) == 0) {
            penalty = SatAdd(penalty, Penalty(kRCPenaltyHistTraffic));
        }
    }
    step.penalty = penalty;
    return 1;
}

uint32_t cvnRCTransitionEvaluator::TrafficAtStart(const CRoadSegment& segment, uint32_t flag, uint32_t direction)
{
    if (m_traffic == nullptr || segment.Source() != CRoadSegment::kSourceArc || flag != 0) {
        return 0;
    }
    const GeoMapPoint point = direction == 1 ? StartPoint(segment) : EndPoint(segment);
    if (EstimateTimeAt(point) == 0) {
        return 0;
    }
    uint32_t record = 0;
    if (!m_map.TrafficRecordOf(segment, record)) {
        return 0;
    }
    uint32_t cost = 1000;
    return static_cast<uint32_t>(m_traffic->ApplyTraffic(segment, record, CurrentTime(), direction == 1, cost, false));
}
