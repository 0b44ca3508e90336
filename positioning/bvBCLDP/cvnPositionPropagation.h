// Dead reckoning between fixes: the last matched position is carried along the shape of the
// matched road, and on into the following segment, by the distance the speed covers in the
// time since the fix. The worker feeds each match with the matcher's candidate list (Update,
// MarkFix); any thread asks for the carried position (Propagate). Callers hold the caller lock
// around each call; the worker holds the step lock while it computes and hands over a match,
// and Propagate only tries it, so a request at frame rate never waits for a match step.
#pragma once

#include <cstdint>
#include <vector>

#include "CMapDbClient.h"
#include "cvnMMResult.h"
#include "cvnMapMatcher.h"
#include "cvnOSAbstraction.h"
#include "cvnPPData.h"

class cvnIRoutePath;

class cvnPositionPropagation {
public:
    // A request more than this long after the last match moves nothing.
    static constexpr uint32_t kFollowMs = 2000;
    // A step turning further than this from the matched heading is thrown away off a route.
    static constexpr int kMaxHeadingTurn = 44;

    // The session's client converts shape points; the heading seeds the record's.
    cvnPositionPropagation(IMapDbSession* session, int32_t heading);
    ~cvnPositionPropagation();
    cvnPositionPropagation(const cvnPositionPropagation&) = delete;
    cvnPositionPropagation& operator=(const cvnPositionPropagation&) = delete;

    void Reset();
    // Kept, not owned; null clears it.
    void SetRoute(const cvnIRoutePath* path) { m_route = path; }
    // The worker's session, once it has one (the one of the constructor may be none).
    void SetDbSession(IMapDbSession* session) { m_client = CMapDbClient(session); }
    // An accepted fix or a simulation step: elapsed time counts from now.
    void MarkFix();
    // The next match (or none) with the matcher's candidates (or none) and the component's
    // hold flag. The result of the step it runs; -1 when it runs none.
    int Update(const cvnMMResult_t* match, const cvnMMCandidateList_t* candidates, uint8_t hold);
    // One step; out (may be null) gets the record. 0 or the advance result; -1 when nothing
    // moved (the record unchanged).
    int Propagate(PPData_t* out);

    // The heading between previous and current (whole degrees) on the shorter arc, 0..<360.
    static float BlendHeading(int32_t previous, int32_t current);

    cvnOSCriticalSection_t* StepLock() { return &m_stepLock; }
    cvnOSCriticalSection_t* CallerLock() { return &m_callerLock; }
    const PPData_t& Record() const { return m_record; }
    bool Following() const { return m_following; }

private:
    void TakeMatch(const cvnMMResult_t& match);
    int BuildLegLengths();
    int Advance(float distance);
    void TakeElement(const SegTreeElement& element);

    CMapDbClient m_client;
    uint32_t m_fixTick = 0;
    uint32_t m_stepTick = 0;
    uint32_t m_stepStartTick = 0;
    uint32_t m_fixRequestTick = 0;
    cvnMMResult_t m_lastMatch;
    PPData_t m_record;
    int32_t m_wholeHeading = 0;
    const cvnIRoutePath* m_route = nullptr;
    float m_lead = 0.0f;
    float m_along = 0.0f;
    int32_t m_lengthsId = -1;
    const cvnMMShapeEntry_t* m_shape = nullptr;   // the followed element's, not owned
    uint16_t m_shapeCount = 0;
    const SegTreeElement* m_next = nullptr;
    std::vector<float> m_legLengths;
    int32_t m_legIndex = -1;
    int16_t m_elementId = -2;
    bool m_following = false;
    uint8_t m_hold = 0;
    float m_travelled = 0.0f;
    float m_correction = 0.0f;
    float m_correctionStep = 0.0f;
    float m_speedFactor = 1.0f;
    int32_t m_lastElementId = -1;
    int32_t m_advanceResult = -1;
    cvnOSCriticalSection_t m_stepLock{};
    cvnOSCriticalSection_t m_callerLock{};
};
