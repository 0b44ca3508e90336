// Scores every candidate of the tree with a figure of merit, sorts them, resolves conflicts,
// decides whether to collapse the tree onto the best candidate, may correct its progress,
// prunes weak candidates and builds the Possible Path List whose head is the match of the
// fix. The turn detector and the threshold adapter feed it. Failures go to the error log.
#pragma once

#include "CMapDbClient.h"
#include "CRoadSegment.h"
#include "cvnMMMotion.h"
#include "cvnMMParams.h"
#include "cvnMMSegTree.h"

#include <cstdint>

struct cvnMMTurnDetector_t {
    static constexpr uint32_t kStraight = 0;
    static constexpr uint32_t kTurning = 1;
    static constexpr uint32_t kConfirmed = 2;

    uint32_t state = kStraight;
    uint16_t strikes = 0;
    GeoMapPoint confirmPoint{0, 0};
    int16_t distanceSum = 0;
    int16_t headingChange = 0;
    int16_t startHeading = 0;
    CRoadSegment startSegment{};   // zero when the matcher was not matched
};

struct cvnMMThresholdState_t {
    int32_t phase = 0;
    uint32_t counter0 = 0;
    int32_t sum1 = 0;
    uint32_t counter2 = 0;
    int32_t decrement = 0;
};

// The route the preference favours.
class cvnIMMRoutePath {
public:
    virtual ~cvnIMMRoutePath() = default;
    virtual bool ContainsSegment(const CRoadSegment& segment) const = 0;
};
struct cvnMMRoute_t {
    bool on = false;
    const cvnIMMRoutePath* path = nullptr;   // not owned
};

// Each matcher's own evaluation state.
struct cvnMMEvalState_t {
    int32_t previousState = 2;   // the matcher state of the previous evaluation
    int32_t alongSum = 0;        // travel since the last along-track correction
    cvnMMThresholdState_t threshold;
};

extern const uint16_t cvnMMNormalTable[300];

// kinds: 0 heading, 2 heading history, 4 distance; 0..100.
constexpr int kMMScoreHeading = 0;
constexpr int kMMScoreHistory = 2;
constexpr int kMMScoreDistance = 4;
int cvnMMScore(int kind, int32_t value, int32_t deviation, uint32_t turnState, bool lenient);

// The best candidate of this fix, or null.
SegTreeElement* cvnMMEvaluate(const cvnMMMotion_t& motion, const cvnMMParams_t& params, cvnMMSegTree_t& tree,
                              int32_t state, const cvnMMRoute_t& route, const cvnMMTurnDetector_t& turn,
                              cvnMMEvalState_t& eval, const CMapDbClient& client);
bool cvnMMShouldSnap(const cvnMMParams_t& params, const cvnMMSegTree_t& tree, int32_t state);
void SnapPosition(cvnMMSegTree_t& tree, SegTreeElement& element);
SegTreeElement* BuildPossiblePaths(cvnMMSegTree_t& tree, const cvnMMParams_t& params);
void cvnMMSortCandidates(cvnMMSortArray_t& sort);

void cvnMMTurnDetect(cvnMMTurnDetector_t& detector, int32_t state, const CRoadSegment& matched,
                     const cvnMMParams_t& params, const cvnMMMotion_t& motion, const cvnMMStepSummary_t& summary);
void cvnMMAdaptThreshold(uint8_t& accept, cvnMMThresholdState_t& adapter, int32_t state,
                         const cvnMMMotion_t& motion);
