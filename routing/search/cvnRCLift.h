// Carrying a front's frontier up to the next search level: whether a node already belongs to
// the upper level, following the connections of the lower level until a node of the upper level
// is reached, and the table in which the start side notes its lifted connections for the
// destination side to meet.
#pragma once

#include "cvnRCSuccessor.h"
#include "cvnRCSuperArc.h"
#include "cvnRCWorkSet.h"

#include <cstdint>
#include <map>
#include <vector>

class IRCSegmentVisitor;
class cvnRCSearchMemory;
class cvnRCSegmentCost;
class cvnRCSuccessorGenerator;
class cvnRCTransitionEvaluator;
struct cvnRCStepCost;

// Sides count as the fronts are stored: the destination side first.
enum class cvnRCSide : uint32_t { kDestination = 0, kStart = 1 };
// Direction of travel along the moves a front takes.
enum class cvnRCDirection : uint32_t { kForward = 0, kBackward = 1 };

// A lift asks for the moves a front would take: the start side forwards, the destination side
// backwards.
constexpr cvnRCDirection cvnRC_LiftDirection(cvnRCSide side)
{
    return side == cvnRCSide::kStart ? cvnRCDirection::kForward : cvnRCDirection::kBackward;
}

// The search level of a segment: its layer's level thresholds applied to its level bits.
class IRCSegmentLevels {
public:
    virtual ~IRCSegmentLevels() = default;
    virtual uint32_t LevelIndex(const CRoadSegment& segment) = 0;
};

struct cvnRCMeetingKey {
    uint32_t record = 0;
    uint16_t value = 0;
    uint8_t layer = 0;
    uint8_t level = 0;
    uint16_t endNode = 0;
    uint32_t ascending = 0;

    static cvnRCMeetingKey Of(const CRoadSegment& segment);
    bool operator<(const cvnRCMeetingKey& other) const;
};

struct cvnRCMeetingRecord {
    uint32_t origin = 0;   // frontier node in its front's work set at the lower level
    uint32_t length = 0;   // of the lifted connection, net of what the upper level counts
    CRoadSegment entry;
};

class cvnRCMeetingTable {
public:
    void Add(const cvnRCMeetingKey& key, const cvnRCMeetingRecord& record) { m_map[key].push_back(record); }
    // Null when no start-side connection ended at the key.
    const std::vector<cvnRCMeetingRecord>* Find(const cvnRCMeetingKey& key) const;
    void Clear() { m_map.clear(); }
    size_t KeyCount() const { return m_map.size(); }

private:
    std::map<cvnRCMeetingKey, std::vector<cvnRCMeetingRecord>> m_map;
};

struct cvnRCFrontLevel;
class OpenSet;
class cvnRCSearchStats;
class cvnRCTraceSink;

// Whether a lifted node carries flag bit 5: its parent chain in its work set reaches a traffic
// stretch or ends at a node that carries the bit already.
bool cvnRC_ChainTouchesTraffic(const cvnRCWorkSet& set, uint32_t node);

// Where the destination side's lift hands each pair of connections that end at one key.
class IRCMeetingSink {
public:
    virtual ~IRCMeetingSink() = default;
    // False stops the lift.
    virtual bool TryMeeting(const cvnRCMeetingRecord& start, const cvnRCMeetingRecord& destination,
                            bool allowWalk) = 0;
};

// The road network's super arcs that start at a connect point at the segment's far end.
class IRCMappedNodeSource {
public:
    virtual ~IRCMappedNodeSource() = default;
    // Appends; false when the query fails.
    virtual bool MappedNodes(const CRoadSegment& at, uint32_t restrictionMask, uint8_t exitKey,
                             std::vector<cvnRCSuperArc>& out) = 0;
};

enum class cvnRCChainResult : uint32_t { kFailed = 0, kSkipped = 1, kReached = 2 };

// One lift from level lower (B) into level upper (L) for one side.
struct cvnRCLiftLevels {
    cvnRCSuccessorGenerator* lower = nullptr;
    cvnRCSuccessorGenerator* upper = nullptr;
    cvnRCTransitionEvaluator* evaluator = nullptr;
    IRCSegmentLevels* levels = nullptr;
    uint32_t upperLevel = 0;
    cvnRCSide side = cvnRCSide::kStart;
    // A chain that runs this many steps without reaching the upper level is given up.
    uint32_t stepLimit = 1u << 16;
    // Super arcs are taken only when a source is given (level 0 of a map with super-arc layers);
    // their chains are priced with cost, and the request's check sees those on traffic stretches.
    IRCMappedNodeSource* mapped = nullptr;
    const cvnRCSegmentCost* cost = nullptr;
    IRCSegmentVisitor* segmentCheck = nullptr;
    cvnRCSearchMemory* memory = nullptr;   // gives the upper work set another page once
};

class cvnRCChainFollower {
public:
    explicit cvnRCChainFollower(const cvnRCLiftLevels& levels) : m_l(levels) {}

    // Whether the node is one of the upper level (member) and final there: the first upper-level
    // move whose to segment is the node's own road, or the identity's when one is given, decides.
    // False too when the query fails.
    bool IsFinal(const cvnRCNode& node, const CRoadSegment* identity, bool& member);

    // Carries n along the first usable move at every junction until a final node of the upper
    // level is reached (kReached); kSkipped when the chain ends, comes back to a junction it
    // passed or runs past the step limit; kFailed on a failed query or an overflowing cost.
    cvnRCChainResult FollowChain(cvnRCNode& n, uint32_t& trafficReference, int32_t& polylineValue);

    // Carries frontier node v (origin o in the level below) along each of its lower-level moves
    // that stay on upper-level roads into the upper work set; the start side notes each lifted
    // connection in the table, the destination side meets those noted there. False when a query,
    // a cost or an insertion fails.
    bool LiftThroughConnections(const cvnRCNode& v, const CRoadSegment* identity, bool liftedTraffic, uint32_t origin,
                                int32_t polylineValue, cvnRCFrontLevel& upperSet, cvnRCMeetingTable& table,
                                IRCMeetingSink* meetings, cvnRCSearchStats* stats, cvnRCTraceSink* trace);

    // Carries frontier node v along each of its super arcs into the upper work set. An arc whose
    // moves the caller forbids, or whose chain is excluded, is passed over; false when the
    // request's check refuses a segment of a traffic arc, a cost overflows or an insertion fails.
    bool LiftMappedNodes(const cvnRCNode& v, uint32_t origin, const std::vector<cvnRCSuperArc>& list,
                         bool liftedTraffic, const CRoadSegment* identity, int32_t polylineValue,
                         cvnRCFrontLevel& upperSet, cvnRCSearchStats* stats, cvnRCTraceSink* trace);

    // Lifts the frontier (the open set's nodes over the lower work set, in heap order) into the
    // upper work set: nodes on roads below the lower level's own move up unchanged when final in
    // the upper level, the others along their connections; then, with a super-arc source, along
    // their super arcs. Stops at the first failure.
    bool LiftCandidates(const OpenSet& open, const cvnRCWorkSet& lowerSet, uint32_t lowerLevel,
                        cvnRCFrontLevel& upperSet, cvnRCMeetingTable& table, IRCMeetingSink* meetings,
                        cvnRCSearchStats* stats, cvnRCTraceSink* trace);

    // n taken over the move c at the evaluated step cost.
    static bool Extend(cvnRCNode& n, const cvnRCSuccessor& c, const cvnRCStepCost& step, uint32_t trafficValue);

private:
    uint32_t Direction() const { return static_cast<uint32_t>(cvnRC_LiftDirection(m_l.side)); }

    cvnRCLiftLevels m_l;
};
