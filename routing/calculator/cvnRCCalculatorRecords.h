// What a client of the route calculator hands in and gets back: the request record, the public
// router options, the calculation result, the cancel handle, the progress observer over the
// client's listener and the cost adjuster adaptor. These are the engine's own client records,
// apart from the route manager's request and result records.
#pragma once

#include "CDateTime.h"
#include "CRoadSegment.h"
#include "GeoTypes.h"
#include "cvnRCContext.h"
#include "cvnRCLevelPreparation.h"
#include "cvnRCSearchFront.h"
#include "cvnRCTransitionEvaluator.h"

#include <atomic>
#include <cstdint>

// The client's progress listener.
class IRouteProgressListener {
public:
    virtual ~IRouteProgressListener() = default;
    // The share of the way covered, in percent, and the front that moved.
    virtual void Report(float percent, uint32_t direction) = 0;
    virtual void Step(int32_t x, int32_t y, uint32_t cost, uint32_t firstValue, uint32_t direction,
                      uint32_t secondValue) = 0;
    virtual void Connection(int32_t x, int32_t y, uint32_t cost, bool rejected) = 0;
};

// The client's cost adjuster: both operations see the search's value and its date-time.
class IRouteCostAdjuster {
public:
    virtual ~IRouteCostAdjuster() = default;
    virtual uint32_t SegmentCost(const CRoadSegment& segment, uint32_t value, const CDateTime& time) = 0;
    virtual uint32_t MovePenalty(const CRoadSegment& a, const CRoadSegment& b, uint32_t value,
                                 const CDateTime& time) = 0;
};

struct cvnRCMoveListHolder {
    uint32_t reserved = 0;
    const cvnRCMoveList* list = nullptr;
};
struct cvnRCDepartureHolder {
    const cvnRCDateTime* time = nullptr;
};
struct cvnRCTraceSinkHolder {
    cvnRCTraceSink* sink = nullptr;
};

struct cvnRCRouteRequest {
    const cvnRCMoveListHolder* forbiddenMoves = nullptr;
    // Lists of segments to avoid, each with its cost rule, and how many lists.
    const cvnRCAvoidList* avoidedSegments = nullptr;
    uint16_t avoidedCount = 0;
    IRouteProgressListener* progress = nullptr;
    const cvnRCDepartureHolder* departure = nullptr;
    uint8_t trafficWanted = 0;
    uint8_t timeRulesWanted = 0;
    const cvnRCTraceSinkHolder* traceSink = nullptr;
    const void* timeAreas = nullptr;
    uint16_t timeAreaCount = 0;
    const void* searchKey = nullptr;
    uint32_t searchKeyLength = 0;
    IRouteCostAdjuster* costAdjuster = nullptr;
};

struct cvnRCRouteOptions {
    cvnRCProfileFallback fallbacks[kRCProfileCount];
    uint32_t searchMode = 1;
    uint32_t profileIndex = 0;
    uint8_t expandToBaseLevel = 0;
    uint8_t restrictionOption = 0;
    uint32_t word = 1;
    int16_t arrivalTolerancePercent = 0;
    int32_t timeRadius = -1;
};

struct cvnRCCalcResult {
    int32_t status = 2;
    double length = -1.0;
    double time = -1.0;
    double cost = -1.0;
};

// The router state's options as the public record: a flag reads 1 only when its word is 1.
void cvnRC_OptionsToPublic(const cvnRCRouterOptions& in, cvnRCRouteOptions& out);
// Defaults first, then the public record; a flag byte other than 0 is stored as 1, so that
// what the search acts on and what GetOptions reports agree.
void cvnRC_OptionsFromPublic(const cvnRCRouteOptions& in, cvnRCRouterOptions& out);

// The fallback table's small operations.
void cvnRC_ClearProfileFallbacks(cvnRCProfileFallback (&table)[kRCProfileCount]);
// Stored only when the index and the substitute are both profile indexes.
bool cvnRC_SetProfileFallback(cvnRCProfileFallback (&table)[kRCProfileCount], const cvnRCProfileFallback& fallback,
                              uint32_t index);

// Sets the router state's cancel flag; usable from any thread.
class cvnRCCancelHandle {
public:
    explicit cvnRCCancelHandle(std::atomic<uint32_t>* flag) : m_flag(flag) {}
    virtual ~cvnRCCancelHandle() = default;
    void Cancel()
    {
        if (m_flag != nullptr) {
            m_flag->store(1, std::memory_order_relaxed);
        }
    }

private:
    std::atomic<uint32_t>* m_flag;
};

// The search's progress observer: every interval-th step it moves the front's closest point
// towards the other front and reports the percent of the way covered, then passes the step on
// with the search's phase and level as its two values.
class cvnRCProgress final : public IRCProgressObserver, public IRCPhaseListener {
public:
    static constexpr uint32_t kStepInterval = 100;

    void SetListener(IRouteProgressListener* listener) { m_listener = listener; }
    IRouteProgressListener* Listener() const { return m_listener; }
    // Before a leg: the fronts' closest points start at the endpoints.
    void Begin(GeoMapPoint start, GeoMapPoint destination);
    void SetValues(uint32_t first, uint32_t second)
    {
        m_values[0] = first;
        m_values[1] = second;
    }
    float LastPercent() const { return m_lastPercent; }
    GeoMapPoint Closest(uint32_t side) const { return m_closest[side & 1u]; }
    uint32_t Total() const { return m_total; }

    void SetPhase(cvnRCSearchPhase phase, uint32_t level) override { SetValues(static_cast<uint32_t>(phase), level); }

    void ReportStep(GeoMapPoint point, uint32_t distance, uint32_t direction) override;
    void ReportConnection(GeoMapPoint point, uint32_t total, bool rejected) override;

private:
    uint32_t m_steps = 0;
    uint32_t m_interval = kStepInterval;
    uint32_t m_values[2] = {};
    uint32_t m_total = 0;
    GeoMapPoint m_closest[2] = {{0, 0}, {0, 0}};
    float m_lastPercent = 0.0f;
    IRouteProgressListener* m_listener = nullptr;
};

// The search's cost adjuster over the client's; without a client the value passes unchanged
// and a move costs nothing extra.
class cvnRCCostAdjusterAdaptor final : public IRCCostAdjuster {
public:
    void SetClient(IRouteCostAdjuster* client) { m_client = client; }
    IRouteCostAdjuster* Client() const { return m_client; }
    uint32_t AdjustSegmentCost(const CRoadSegment& segment, uint32_t cost, const CDateTime& time) override
    {
        return m_client != nullptr ? m_client->SegmentCost(segment, cost, time) : cost;
    }
    uint32_t AdjustPenalty(const CRoadSegment& from, const CRoadSegment& to, uint32_t penalty,
                           const CDateTime& time) override
    {
        return m_client != nullptr ? m_client->MovePenalty(from, to, penalty, time) : 0;
    }

private:
    IRouteCostAdjuster* m_client = nullptr;
};

// The internal request from the client's: everything cleared, then what the client gives. The
// traffic source and the time-skip listener stay null (this interface offers neither).
void cvnRC_BuildRequest(const cvnRCRouteRequest* client, cvnRCProgress& progress, cvnRCCostAdjusterAdaptor& adjuster,
                        cvnRCRequest& out);
