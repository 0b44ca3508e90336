// The map matcher: snaps each fix to the road network. It keeps a bounded tree of candidate
// segments that follows the fixes and writes one cvnMMResult_t per fix (2 searching, 3
// matched, 4 lost). Calling order: create; per fix SetPosition then GetResult; SetRoute and
// ClearRoute when the route changes; SetOption and Reset on commands; SetDbSession when the
// worker gets its own session; destroy. No lock: the caller serialises every call.
#pragma once

#include "IMapDbSession.h"
#include "cvnMMEvaluation.h"
#include "cvnMMMotion.h"
#include "cvnMMParams.h"
#include "cvnMMResult.h"
#include "cvnMicroDegPoint.h"

#include <cstdint>

// One fix as the location processing hands it over.
struct cvnMMPosition_t {
    uint32_t satellites;
    uint32_t fixKind;   // 0 and 1 good (1 the better), 4 degraded, 5 no fix
    float time;         // seconds within the GPS week
    int32_t timeWord;   // copied into the result
    float latitude;     // degrees
    float longitude;
    float altitude;
    float heading;
    float speed;        // m/s
    float dilution2;    // above 0 and below 200: its fifth replaces the HDOP
    uint32_t horizontalError;
    uint32_t vdop;
    float hdop;
};

struct cvnMMQuality_t {
    static constexpr uint32_t kNoFix = 0;
    static constexpr uint32_t kGood = 1;
    static constexpr uint32_t kLost = 2;
    static constexpr uint32_t kDegraded = 3;

    uint32_t fixState = kNoFix;
    uint16_t quality = 0;
    uint16_t confidence = 0;
    uint16_t lowSpeedQuality = 0;
};

struct cvnMMCandidateList_t {
    uint16_t capacity;
    uint16_t pathCapacity;
    uint16_t count;
    const cvnMMSortItem_t* items;
    SegTreeElement* const* paths;
};

using cvnMMHandle = void*;

int cvnMM_Create(cvnMMHandle* handle, IMapDbSession* session, const cvnMMParams_t* params);
int cvnMM_SetDbSession(cvnMMHandle* handle, IMapDbSession* session);
int cvnMM_SetOption(cvnMMHandle* handle, uint32_t mode);
int cvnMM_Reset(cvnMMHandle* handle);
int cvnMM_SetRoute(cvnMMHandle* handle, const cvnIMMRoutePath* path);
int cvnMM_ClearRoute(cvnMMHandle* handle);
int cvnMM_SetPosition(cvnMMHandle* handle, const cvnMMPosition_t& position);
int cvnMM_GetResult(cvnMMHandle* handle, cvnMMResult_t& out);
int cvnMM_GetCandidateList(cvnMMHandle* handle, cvnMMCandidateList_t& out);
int cvnMM_Destroy(cvnMMHandle* handle);
int cvnMM_MakeRawResult(const cvnMicroDegPoint& raw, int16_t heading, cvnMMResult_t& out);

// For tests and measurements: the number of match steps and of steps run, the matcher state
// and the size of the nearby list.
struct cvnMMCounters_t {
    uint32_t matchSteps;
    uint32_t steps;
    int32_t state;
    uint32_t nearby;
};
int cvnMM_GetCounters(cvnMMHandle* handle, cvnMMCounters_t& out);
// For tests: the tuning block as the matcher holds it; null for no matcher.
const cvnMMParams_t* cvnMM_GetParams(cvnMMHandle* handle);
