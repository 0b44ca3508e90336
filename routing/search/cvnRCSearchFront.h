// One search front at one level: takes extracted nodes, asks for their successors, refuses or
// prices each move, and admits the rest into its work set and open set as new nodes, cheaper
// replacements (reopening closed ones), or, on a road without junctions, in place of the node
// just expanded. Once a connection is known, successors that cannot beat it are dropped.
#pragma once

#include "cvnRCMeeting.h"
#include "cvnRCOpenSet.h"
#include "cvnRCSegmentCost.h"
#include "cvnRCSuccessorGenerator.h"
#include "cvnRCTransitionEvaluator.h"
#include "cvnRCWorkSet.h"

#include <cstdint>
#include <vector>

class IRCPathMap;
class cvnRCSearchMemory;
class cvnRCSearchStats;
class cvnRCTraceSink;

// Exit counting of the level run: per successor segment; -1 when the counter is not set up.
class IRCExitCounter {
public:
    virtual ~IRCExitCounter() = default;
    virtual int CountExit(const CRoadSegment& segment, uint32_t node, bool& found) = 0;
    virtual bool Complete() const = 0;
};

class IRCProgressObserver {
public:
    virtual ~IRCProgressObserver() = default;
    virtual void ReportStep(GeoMapPoint point, uint32_t distance, uint32_t direction) = 0;
    virtual void ReportConnection(GeoMapPoint point, uint32_t total, bool rejected) = 0;
};

// The request's check of the segments a route may use.
class IRCSegmentVisitor {
public:
    virtual ~IRCSegmentVisitor() = default;
    virtual int Check(const CRoadSegment& segment, uint32_t attributes) = 0;
    // Every segment of the list in order; 0 at the first one refused.
    int VisitAll(const std::vector<CRoadSegment>& segments)
    {
        for (const CRoadSegment& s : segments) {
            if (Check(s, s.attributes) == 0) {
                return 0;
            }
        }
        return 1;
    }
};

// Open paths of each kind per front: counts[front][0] type 2 ("NNNNN"), [1] type 0 ("NNNYY").
struct cvnRCPathCounts {
    uint32_t active = 0;
    uint32_t counts[2][2] = {};
};
void cvnRC_CountPathType(cvnRCPathCounts& record, const cvnRCNode& node, bool pedestrian, int delta);

struct cvnRCFrontParams {
    cvnRCWorkSet* own = nullptr;
    cvnRCWorkSet* other = nullptr;
    OpenSet* ownOpen = nullptr;
    OpenSet* otherOpen = nullptr;
    // The other open set's summary for the bound estimate; without it the estimate scans the set.
    cvnRCOpenBound* otherBound = nullptr;
    IRCExitCounter* exits = nullptr;
    cvnRCMeeting* meeting = nullptr;
    cvnRCTarget target;
    IRCProgressObserver* progress = nullptr;
    cvnRCSearchStats* stats = nullptr;
    uint32_t* bestCost = nullptr;        // MinPathLength; kRCExcludedCost for none
    uint16_t* rejected = nullptr;
    uint32_t* connectingNode = nullptr;
    uint32_t direction = 0;
    uint8_t level = 0;
    cvnRCTraceSink* trace = nullptr;
    cvnRCTransitionEvaluator* evaluator = nullptr;
    cvnRCPathCounts* counts = nullptr;
    bool passThrough = false;
    ISuccessorSource* source = nullptr;
    SearchRegionManager* regions = nullptr;
    cvnRCSearchMemory* memory = nullptr;   // grows the node pages when an insertion fails
    uint32_t profileIndex = 0;
    IRCSegmentVisitor* visitor = nullptr;
    // Reads a composite successor's base segments for the visitor; without it such a move cannot
    // be checked and is refused.
    IRCPathMap* pathMap = nullptr;
    uint32_t recordSwitch = 0;             // the router options' restriction option
    bool ferryCheck = false;
    uint32_t costLimit = 0;                // 0: none
    int32_t profileFlags = 0;              // the active profile's flag word: set, extracted nodes get junction marks
};

struct cvnRCExtracted {
    uint32_t trafficReference = 0xFFFFFFFFu;
    uint32_t key = 0;
    uint32_t polylineValue = 0xFFFFFFFFu;
    uint32_t node = 0;
};

class cvnRCSearchFront {
public:
    enum Answer : int { kExpanded = 0, kCannotExpand = 1, kDone = 2, kNoMemory = 3, kPlain = 4, kTrafficChain = 5,
                        kFerry = 6 };
    enum Admission : int { kNone = 0, kAdded = 1, kImproved = 2, kReplaced = 3 };

    explicit cvnRCSearchFront(const cvnRCFrontParams& params);

    int ProcessNode(const cvnRCExtracted& extracted, cvnRCMeeting* otherMeeting, std::vector<uint32_t>* touched);
    // A connection at node index n; records its kind. addToSkip empties and fills the skip list.
    void ConnectAt(uint32_t n, bool addToSkip);

    int LastAdmission() const { return m_admission; }
    uint32_t ConnectionKind() const { return m_connectionKind; }
    const cvnRCFrontParams& Params() const { return m_p; }
    cvnRCSuccessorGenerator& Generator() { return m_generator; }
    uint64_t BoundScans() const { return m_boundScans; }
    uint64_t BoundCalls() const { return m_boundCalls; }

    // Cost limit of MAX_FRONT_SRCH_RADIUS (0: none).
    static uint32_t CostLimit(uint16_t maxFrontRadius);

private:
    int CheckConnection(uint32_t a, bool addToSkip, uint32_t& chain, uint32_t* ferry);
    void PrepareSwitches(const cvnRCNode& n);
    void ComputeJunctionMarks(cvnRCNode& n) const;
    int ExpandNode(uint32_t n, std::vector<uint32_t>* touched);
    bool IsSkipped(const cvnRCSuccessor& s, const cvnRCNode& from);
    bool VisitSuccessor(const cvnRCSuccessor& s);
    int AdmitSuccessor(uint32_t d, const cvnRCSuccessor& s, const cvnRCStepCost& step, uint32_t v,
                       std::vector<uint32_t>* touched);
    int PlaceSuccessor(const cvnRCSuccessor& s, uint32_t cost, const cvnRCStepCost& step, bool isNew);
    int AddNode();
    int ReplaceNode();
    int Reopen(uint32_t k);
    int PushOpen(uint32_t k);

    cvnRCFrontParams m_p;
    cvnRCSuccessorGenerator m_generator;
    bool m_pedestrian;
    // Per extraction.
    bool m_allowOwn = true, m_checkConnections = true, m_countExits = true, m_twoWayPass = false,
         m_addPenalty = true, m_widenBox = false;
    bool m_connectionSeen = false;
    int m_admission = kNone;
    int32_t m_admittedIndex = -1;
    uint32_t m_connectionKind = 0;
    bool m_done = false;
    uint32_t m_successorCount = 0;
    bool m_roundabout = false;
    uint32_t m_current = 0;
    uint32_t m_snapshot = kRCExcludedCost;
    const cvnRCMeeting* m_otherMeeting = nullptr;
    std::vector<CRoadSegment> m_skip;
    std::vector<CRoadSegment> m_baseSegments;   // a composite successor's, for the visitor
    const cvnRCSuccessor* m_successors = nullptr;
    cvnRCNode m_candidate;
    cvnRCOpenEntry m_entry;
    uint64_t m_boundScans = 0;
    uint64_t m_boundCalls = 0;
};
