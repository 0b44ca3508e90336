// The route search's per-session state: the routing context (what a request brings for one
// calculation, and the statistics) and the router state (options, active profile, penalty
// table, forbidden moves). Both hang off the map session's routing slot, made on the first
// request and destroyed with the session. One calculation at a time per session, so nothing
// here locks; only the cancel flag may be written from another thread.
#pragma once

#include "CMapSessions.h"
#include "CRoadSegment.h"
#include "cvnRCBlockedSet.h"
#include "cvnRCManeuver.h"
#include "cvnRCProfile.h"
#include "cvnRCSearchMemory.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class cvnRCProgress;
class cvnRCTraceSink;
struct cvnRCDistanceClass;

constexpr uint32_t kRCStatisticsWords = 10;
constexpr uint32_t kRCNoAttributeAction = kRCNoAction;

// The request's traffic source: taking it takes a reference, the clean-up lets it go.
class IRCTrafficSource {
public:
    virtual ~IRCTrafficSource() = default;
    virtual void AddRef() = 0;
    virtual void Release() = 0;
};

// A forbidden move: from one segment onto another.
struct cvnRCMoveRecord {
    CRoadSegment from = CRoadSegment::Empty();
    CRoadSegment to = CRoadSegment::Empty();
};
static_assert(sizeof(cvnRCMoveRecord) == 64, "a move record is 64 bytes");

class cvnRCMoveList {
public:
    static constexpr int kNotFound = -1;
    static constexpr int kAdded = 0;
    static constexpr int kAlreadyListed = 1;
    static constexpr int kNoMemory = 2;

    // The index of the first record whose segments match (filled, same feature and
    // orientation; the from segments end, the to segments start at the same node).
    int Find(const CRoadSegment& from, const CRoadSegment& to) const;
    int AddUnique(const CRoadSegment& from, const CRoadSegment& to);
    // With reverse, the pair is turned around first (the backward front sees moves reversed).
    bool Contains(const CRoadSegment& from, const CRoadSegment& to, bool reverse) const;
    // 0 on no memory (the target unchanged).
    int CopyFrom(const cvnRCMoveList& other);
    uint16_t Count() const { return static_cast<uint16_t>(m_moves.size()); }
    const cvnRCMoveRecord& At(uint32_t index) const { return m_moves[index]; }
    void Remove(uint32_t index);

private:
    std::vector<cvnRCMoveRecord> m_moves;
};

struct cvnRCDateTime {
    int32_t year, month, day, hour, minute, second;
};

// The calculator's internal request.
struct cvnRCRequest {
    const cvnRCMoveList* forbiddenMoves = nullptr;
    cvnRCProgress* progressObserver = nullptr;
    uint32_t reserved = 0;
    const cvnRCDateTime* departure = nullptr;
    uint32_t trafficWanted = 0;
    uint32_t timeRulesWanted = 0;
    IRCTrafficSource* trafficSource = nullptr;
    void* timeSkipListener = nullptr;
    cvnRCTraceSink* traceSink = nullptr;
    // The roads to avoid: lists of segments, each with its own cost rule, and the list count.
    const cvnRCAvoidList* avoidedSegments = nullptr;
    uint16_t avoidedCount = 0;
    const void* timeAreas = nullptr;
    uint16_t timeAreaCount = 0;
    const void* searchKey = nullptr;
    uint32_t searchKeyLength = 0;
    void* costAdjuster = nullptr;
};

struct cvnRCLegResult {
    double length = -1.0;
    double time = -1.0;
    double cost = -1.0;
    int32_t status = 0;
    uint32_t extra = 0;
};

struct cvnRCContext {
    CMapSessionBase* session = nullptr;
    cvnRCProgress* progressObserver = nullptr;
    std::unique_ptr<cvnRCDateTime> departure;
    void* timeSkipListener = nullptr;
    uint32_t statistics[kRCStatisticsWords] = {};
    uint32_t trafficWanted = 0;
    uint32_t timeRulesWanted = 0;
    IRCTrafficSource* trafficSource = nullptr;
    uint32_t attributeActions[kRCAttributeCount] = {kRCNoAttributeAction, kRCNoAttributeAction,
                                                    kRCNoAttributeAction, kRCNoAttributeAction,
                                                    kRCNoAttributeAction, kRCNoAttributeAction,
                                                    kRCNoAttributeAction};

    // Adds one search's ten counters: words 4 and 7 (1-based) keep the maximum, the others sum.
    void AddStatistics(const uint32_t (&counters)[kRCStatisticsWords]);
    void ClearStatistics();
};

struct cvnRCProfileFallback {
    int32_t distanceLimitKm = -1;   // -1: none
    uint32_t substitute = 0;
};

struct cvnRCRouterOptions {
    uint32_t searchMode = 1;
    cvnRCProfileFallback fallbacks[kRCProfileCount];
    uint32_t expandToBaseLevel = 0;
    uint32_t restrictionOption = 0;
    uint32_t profileIndex = 0;
    uint32_t word = 1;
    uint16_t arrivalTolerancePercent = 0;
    int32_t timeRadius = -1;
};

struct cvnRCRouterState {
    cvnRCRouterOptions options;
    std::atomic<uint32_t> cancel{0};
    uint32_t setUp = 0;
    const cvnRCMoveList* forbiddenMoves = nullptr;
    cvnRCTraceSink* traceSink = nullptr;
    uint32_t requestWord = 0;
    BlockedSet blocked;
    const cvnRCDistanceClass* distanceClass = nullptr;
    uint32_t penalties[kRCPenaltyCount] = {};
    cvnRCPenaltyView penaltyView;
    cvnRCProfile profile;
    uint32_t borderCheck = 0;
    IManeuverPenaltyListener* penaltyListener = nullptr;
    // One cache slot per search level; a map has at most ten.
    cvnRCSearchMemory memory{kRoutingMaxSets};
    void* costAdjuster = nullptr;

    cvnRCRouterState() { penaltyView.penalties = penalties; }
    cvnRCRouterState(const cvnRCRouterState&) = delete;
    cvnRCRouterState& operator=(const cvnRCRouterState&) = delete;

    // The view of the active profile's penalty modes over the penalty table.
    void RefreshPenaltyView();
};

// The session's routing slot.
class cvnRCSessionRouting final : public CMapSessionRouting {
public:
    cvnRCContext context;
    cvnRCRouterState router;
};

// The session's routing context, made with the router state on first use; null for no session
// or no memory.
cvnRCContext* cvnRC_GetContext(CMapSessionBase* session);
// The router state beside it (the same rules).
cvnRCRouterState* cvnRC_GetRouterState(CMapSessionBase* session);
