// The transition evaluator's time estimate: when the search would pass a point, taken as the
// departure plus the straight (Manhattan) measure from the route's origin read as travel time.
// Beyond the time radius no time-dependent rule applies, so no time is estimated there.
#pragma once

#include "CDateTime.h"
#include "GeoTypes.h"
#include "cvnRCManeuver.h"
#include "cvnRCReferencePolyline.h"
#include "cvnRCSuccessor.h"
#include "cvnRCTrafficLookup.h"
#include "cvnRCWorkSet.h"

#include <cstdint>
#include <memory>
#include <optional>

class cvnRCTimeEstimate {
public:
    static constexpr uint32_t kNoRadius = 0xFFFFFFFFu;

    cvnRCTimeEstimate(const CDateTime& departure, GeoMapPoint origin, uint32_t radius = kNoRadius)
        : m_departure(departure), m_current(departure), m_origin(origin), m_radius(radius)
    {
    }

    // 1 when the point lies within the radius; the current time is then the estimate there.
    // Outside, or where the distance cannot be measured (no routing configuration), 0 and the
    // current time stays. The last point is remembered, so asking again costs nothing.
    int EstimateTimeAt(GeoMapPoint point);
    const CDateTime& CurrentTime() const { return m_current; }
    int PointInRadius() const { return m_inRadius; }

private:
    CDateTime m_departure;
    CDateTime m_current;
    GeoMapPoint m_origin;
    uint32_t m_radius;
    GeoMapPoint m_cached{0, 0};
    bool m_hasCached = false;
    int m_inRadius = 0;
};

// ---------------------------------------------------------------------------------------------
// The transition evaluator: whether a move from one segment to the next is allowed (map turn
// restrictions, time-of-day rules at the estimated arrival, marked areas, forbidden moves,
// exclusions) and what it costs (next segment's cost, the move's penalties). Sums are taken in
// 64 bits and saturate one below the excluded mark, so a costly move never comes out cheap.

class cvnRCSegmentCost;
class cvnRCTraceSink;

enum class cvnRCTimeKind : uint32_t { kFree, kClosed, kGate, kUnpenalised };

// The time rules of the tile that holds a segment, for its layer.
class IRCTimeRules {
public:
    virtual ~IRCTimeRules() = default;
    // Every turn rule of the pair passes in the window.
    virtual bool TurnRulesPass(uint8_t exitKey, uint8_t entryKey, const CDateTime (&window)[2]) = 0;
    virtual bool DirectionRulesPass(const CRoadSegment& segment, uint8_t entryKey, uint32_t directionBit,
                                    const CDateTime (&window)[2]) = 0;
    virtual bool HasGate(uint8_t exitKey, uint8_t entryKey) = 0;
    virtual bool HasUnpenalised(uint8_t exitKey, uint8_t entryKey) = 0;
};

// What the evaluator reads of the map.
class IRCTransitionMap {
public:
    virtual ~IRCTransitionMap() = default;
    // 0 none, 1 conditional (gate), 2 forbidden; the keys are written when known.
    virtual uint32_t GetTurnRestrictionKind(const CRoadSegment& from, const CRoadSegment& to, uint32_t direction,
                                            uint8_t& exitKey, uint8_t& entryKey) = 0;
    virtual bool IsRoutableRoadLayer(uint32_t layerId) = 0;
    virtual bool LayerHasLevelZero(uint32_t layerId) = 0;
    // The rules around the segment's first point; null when the tile cannot be loaded.
    virtual IRCTimeRules* TimeRulesFor(const CRoadSegment& segment) = 0;
    // The segment's traffic record (for the start candidates); false when none.
    virtual bool TrafficRecordOf(const CRoadSegment& segment, uint32_t& record) = 0;
};

class IRCTimeSkipListener {
public:
    virtual ~IRCTimeSkipListener() = default;
    virtual void MoveSkipped(const CRoadSegment& from, const CRoadSegment& to, const CDateTime (&window)[2]) = 0;
};

class IRCCostAdjuster {
public:
    virtual ~IRCCostAdjuster() = default;
    virtual uint32_t AdjustSegmentCost(const CRoadSegment& segment, uint32_t cost, const CDateTime& time) = 0;
    virtual uint32_t AdjustPenalty(const CRoadSegment& from, const CRoadSegment& to, uint32_t penalty,
                                   const CDateTime& time) = 0;
};

struct cvnRCTransition {
    CRoadSegment from;
    CRoadSegment to;
    CRoadSegment node;
    uint32_t fromMask = 0;
    uint8_t fromExitKey = kRCNoJunctionKey;
    uint32_t otherMask = 0;
    uint8_t entryKey = kRCNoJunctionKey;
    uint8_t fromLane = 0;
    uint8_t otherLane = 0;
    uint32_t direction = 0;
    bool successor = true;
    bool takeHigher = false;
    uint32_t trafficReference = 0;
    uint16_t trafficKey = 0;
    bool trafficStretch = false;
    bool lengthFlag = false;   // the successor's length word has its top bit: its cost holds traffic already
    bool histTraffic = false;
    bool trafficEntry = false;
};

struct cvnRCStepCost {
    uint32_t length = 0;
    uint32_t segmentCost = 0;   // in: the successor's cost word; out: its search cost
    uint32_t penalty = 0;
    uint32_t blockedValue = 0;
    int32_t polylineValue = cvnRCReferencePolyline::kNoIndex;   // in: the from node's; out: the step's
    uint32_t polylineDetail = 0;
};

struct cvnRCEvaluatorParams {
    bool trafficWanted = false;
    bool timeRulesWanted = false;
    std::optional<CDateTime> departure;
    uint32_t profileIndex = 0;
    bool mapHasTiles = false;
    uint16_t tolerance = 0;                    // arrival tolerance, percent
    uint32_t timeRadius = cvnRCTimeEstimate::kNoRadius;   // stored length units
    uint32_t speedUp = 0;
    IHourlySpeedSource* speeds = nullptr;
    ITrafficLookupListener* trafficListener = nullptr;
    IRCTimeSkipListener* timeSkipListener = nullptr;
    IRCCostAdjuster* costAdjuster = nullptr;
    const int16_t* freeSpeeds = nullptr;       // null: the routing layers' table
    uint32_t freeSpeedCount = 0;
};

// Penalty table positions after the twelve maneuvers.
enum : uint32_t {
    kRCPenaltyGate = 12,
    kRCPenaltyBorder,
    kRCPenaltyFerry,
    kRCPenaltyToll,
    kRCPenaltyControlledAccess,
    kRCPenaltyTrafficEntry,
    kRCPenaltyHistTraffic,
};

class cvnRCTransitionEvaluator {
public:
    static constexpr uint32_t kPedestrianProfile = 8;

    cvnRCTransitionEvaluator(IRCTransitionMap& map, const cvnRCSegmentCost& cost, const cvnRCPenaltyView& penalties,
                             const cvnRCEvaluatorParams& params, cvnRCTraceSink* trace,
                             const cvnRCReferencePolyline* polyline);

    void SetOrigin(GeoMapPoint origin);
    void SetThroughTrafficRule(bool ruleOn, bool startInMarkedArea);
    // The line a search follows while it runs; the search puts the previous one back at its end.
    void SetPolyline(const cvnRCReferencePolyline* polyline) { m_polyline = polyline; }
    const cvnRCReferencePolyline* Polyline() const { return m_polyline; }

    int EvaluateSuccessor(const cvnRCNode& from, const cvnRCSuccessor& successor, uint32_t direction,
                          cvnRCStepCost& step, uint32_t* trafficValue, bool takeHigher);
    int EvaluateConnection(const cvnRCNode& node, const cvnRCNode& other, uint32_t direction, cvnRCStepCost& step);
    int Evaluate(cvnRCTransition& t, cvnRCStepCost& step, uint32_t* trafficValue);

    int EstimateTimeAt(GeoMapPoint point);
    void ArrivalWindow(GeoMapPoint point, CDateTime (&window)[2]) const;
    cvnRCTimeKind TimeRuleKind(const cvnRCTransition& t, const CDateTime (*window)[2]);
    bool IsAllowedByMask(const cvnRCTransition& t);
    uint32_t TrafficAtStart(const CRoadSegment& segment, uint32_t flag, uint32_t direction);

    bool TimeRulesOn() const { return m_timeRulesOn; }
    bool TrafficOn() const { return m_traffic != nullptr; }
    bool Pedestrian() const { return m_pedestrian; }
    const CDateTime& CurrentTime() const { return m_estimate.CurrentTime(); }

private:
    void Trace(const char* text);
    uint32_t Penalty(uint32_t index) const { return m_penalties.penalties == nullptr ? 0 : m_penalties.penalties[index]; }

    IRCTransitionMap& m_map;
    const cvnRCSegmentCost& m_cost;
    cvnRCPenaltyView m_penalties;
    cvnRCEvaluatorParams m_params;
    cvnRCTraceSink* m_trace;
    const cvnRCReferencePolyline* m_polyline;
    GeoMapPoint m_origin{0, 0};
    cvnRCTimeEstimate m_estimate;
    bool m_pedestrian;
    bool m_timeRulesOn;
    bool m_throughTrafficRule = true;
    bool m_startInMarkedArea = false;
    std::unique_ptr<cvnRCTrafficLookupState> m_traffic;
    IRCCostAdjuster* m_adjuster;
};
