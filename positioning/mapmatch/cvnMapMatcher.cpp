#include "cvnMapMatcher.h"

#include "CMapDbClient.h"
#include "cvnGeoFlat.h"
#include "cvnGeodesy.h"
#include "cvnMMSegMatchedPositions.h"
#include "cvnRoadQueries.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>

namespace {

constexpr float kWeekSeconds = 604800.0f;

struct Matcher {
    cvnMMParams_t params{};
    cvnMMPosition_t position{};
    cvnMMMotion_t motion;
    uint32_t mode = MM_Vehicle;
    uint32_t previousMode = MM_Vehicle;
    cvnMMResult_t result;
    std::unique_ptr<CMapDbClient> client;
    bool stepDone = true;   // the first SetPosition runs no step
    int lastCode = 0;
    cvnMMRoute_t route;
    int32_t state = kMMStateNoPosition;
    float previousTime = -1.0f;
    bool onFlagged = false;
    uint32_t matchSteps = 0;
    uint32_t steps = 0;
    cvnMMStepSummary_t summary;
    cvnMMQuality_t quality;
    cvnMMTurnDetector_t turn;
    cvnMMSegTree_t tree;
    int32_t leadHeading = -999;
    cvnMMEvalState_t eval;
    int32_t failures = 0;
    // Kept per matcher, so that two matchers in one process stay independent.
    float headingFilter = 0.0f;
    int32_t remainder = 0;
    cvnMMGrowState_t grow;
};

Matcher* Get(cvnMMHandle* handle) { return handle == nullptr ? nullptr : static_cast<Matcher*>(*handle); }

bool Bound(const Matcher& m) { return m.client && m.client->IsBound(); }

void ClearCandidates(Matcher& m)
{
    cvnMMPruneTree(m.tree, true);
    if (m.tree.sort.paths != nullptr)
        std::fill(m.tree.sort.paths, m.tree.sort.paths + m.tree.sort.pathCapacity, nullptr);
    m.tree.sort.count = 0;
}

void Restart(Matcher& m)
{
    ClearCandidates(m);
    m.state = kMMStateSearching;
    m.failures = 0;
    cvnMMFreeNearbySegList(m.tree);
}

cvnMicroDegPoint MicroDeg(double latitude, double longitude)
{
    return {static_cast<int32_t>(std::lround(longitude * 1e6)), static_cast<int32_t>(std::lround(latitude * 1e6))};
}

cvnMicroDegPoint MicroDeg(const Matcher& m, const GeoMapPoint& point)
{
    cvnMicroDegPoint out{0, 0};
    if (m.client)
        cvnMapPointToMicroDeg(*m.client, point, out);
    return out;
}

void UpdateQuality(Matcher& m)
{
    const cvnMMPosition_t& p = m.position;
    cvnMMQuality_t& q = m.quality;
    if (p.fixKind == 0 || p.fixKind == 1) {
        float u = p.dilution2 > 0.0f && p.dilution2 < 200.0f ? p.dilution2 / 5.0f : p.hdop;
        u = std::clamp(u, 1.0f, 100.0f);
        uint32_t quality = static_cast<uint32_t>(100.0 - 30.0 * std::log10(u));
        uint32_t low = static_cast<uint32_t>(100.0 - 40.0 * std::log10(u));
        if (p.fixKind == 1) {
            quality = std::min<uint32_t>(quality + 5, 100);
            low = std::min<uint32_t>(low + 5, 100);
        }
        if (p.speed < 1.5f) {
            const uint32_t loss = static_cast<uint32_t>((1.5f - p.speed) * 10.0f);
            low = low > loss ? low - loss : 0;
        }
        q.quality = static_cast<uint16_t>(quality);
        q.lowSpeedQuality = static_cast<uint16_t>(low);
        q.confidence = q.quality;
    } else if (p.fixKind == 5) {
        q.quality = q.confidence = q.lowSpeedQuality = 0;
    } else if (p.fixKind == 4) {
        for (uint16_t* v : {&q.quality, &q.confidence, &q.lowSpeedQuality})
            *v = *v < 2 ? 0 : static_cast<uint16_t>(*v - 1);
    }
    const bool good = p.fixKind == 0 || p.fixKind == 1;
    switch (q.fixState) {
    case cvnMMQuality_t::kNoFix:
        if (good && p.latitude != 0.0f && p.longitude != 0.0f)
            q.fixState = cvnMMQuality_t::kGood;
        break;
    case cvnMMQuality_t::kLost:
        if (good)
            q.fixState = cvnMMQuality_t::kGood;
        break;
    case cvnMMQuality_t::kDegraded:
        if (good)
            q.fixState = cvnMMQuality_t::kGood;
        else if (p.fixKind == 5)
            q.fixState = cvnMMQuality_t::kLost;
        break;
    default:
        if (p.fixKind == 4)
            q.fixState = cvnMMQuality_t::kDegraded;
        else if (p.fixKind == 5)
            q.fixState = cvnMMQuality_t::kLost;
        break;
    }
    q.quality = std::min<uint16_t>(q.quality, 100);
    q.confidence = std::min<uint16_t>(q.confidence, 100);
    q.lowSpeedQuality = std::min<uint16_t>(q.lowSpeedQuality, 100);
}

void Lead(Matcher& m)
{
    if (m.state != kMMStateMatched) {
        m.leadHeading = -999;
        return;
    }
    cvnMMPosition_t& p = m.position;
    const cvnMMParams_t& t = m.params;
    const int32_t h = static_cast<int32_t>(p.heading);
    if (m.leadHeading == -999)
        m.leadHeading = h;
    int32_t change = std::abs((h - m.leadHeading) % 360);
    if (change > 180)
        change = std::abs(change - 360);
    if (p.speed > float(t.LeadMinSpeed) && uint32_t(change) < t.LeadMaxHeadingChange) {
        float factor = t.GPSDelay;
        if (p.speed < float(t.LeadFullSpeed))
            factor *= 1.0f - (float(t.LeadFullSpeed) - p.speed) / float(t.LeadFullSpeed);
        const int32_t lead = static_cast<int32_t>((1.0f - 0.1f * float(change)) * std::trunc(p.speed * factor));
        if (lead > 0) {
            cvnMicroDegPoint moved{0, 0};
            cvnGeoOffsetFlat(MicroDeg(p.latitude, p.longitude), m.result.heading,
                             static_cast<int16_t>(std::min(lead, 32767)), moved);
            p.latitude = static_cast<float>(moved.y / 1e6);
            p.longitude = static_cast<float>(moved.x / 1e6);
        }
    }
    m.leadHeading = h;
}

int16_t FilterHeading(Matcher& m, float heading, float speed, float timeStep)
{
    if (timeStep > 30.0f)
        m.headingFilter = heading;
    const float w = speed <= 1.0f ? 0.0f : (speed > 2.0f ? 1.0f : speed - 1.0f);
    float& s = m.headingFilter;
    if (s - heading > 180.0f)
        s = (1.0f - w) * s + w * (heading + 360.0f);
    else if (s - heading < -180.0f)
        s = (1.0f - w) * (s + 360.0f) + w * heading;
    else
        s = (1.0f - w) * s + w * heading;
    if (s > 360.0f)
        s -= 360.0f;
    return static_cast<int16_t>(s);
}

// Fills the motion; whether a match step is due.
bool PrepareMotion(Matcher& m)
{
    const cvnMMPosition_t& p = m.position;
    if (m.quality.fixState == cvnMMQuality_t::kLost) {
        m.state = kMMStateLost;
        return false;
    }
    if (m.quality.fixState == cvnMMQuality_t::kNoFix) {
        m.state = kMMStateNoPosition;
        return false;
    }
    cvnMMMotion_t& mo = m.motion;
    float step = 1.0f;
    if (m.previousTime >= 0.0f && p.time >= 0.0f) {
        float now = p.time;
        if (now < m.previousTime)
            now += kWeekSeconds;   // the week rolled over
        step = now - m.previousTime;
        if (step > 5.0f)
            step = 1.0f;
    }
    mo.timeStep = step;
    if (p.latitude != 0.0f && p.longitude != 0.0f)
        cvnMicroDegToMapPoint(*m.client, MicroDeg(p.latitude, p.longitude), mo.point);
    mo.time = p.time;
    mo.quality = static_cast<int16_t>(m.quality.quality);
    mo.lowSpeedQuality = static_cast<int16_t>(m.quality.lowSpeedQuality);
    mo.confidence = static_cast<int16_t>(m.quality.confidence);
    mo.speed = static_cast<int16_t>(p.speed + 0.5f);
    mo.mode = m.mode;
    mo.heading = m.mode == MM_Pedestrian || m.mode == MM_PointToPoint ? static_cast<int16_t>(p.heading)
                                                                       : FilterHeading(m, p.heading, p.speed, step);
    int16_t n = static_cast<int16_t>(p.speed * step * 20.0f + 0.5f);
    if (n < 0)
        n = 0;
    if (n != 0) {
        n = static_cast<int16_t>(n + m.remainder);
        m.remainder = n % 20;
    }
    mo.stepDistance = static_cast<int16_t>(n / 20);
    mo.headingChange = cvnAngleDiff(m.summary.heading, mo.heading);
    mo.twoStepDistance = static_cast<int16_t>(mo.stepDistance + m.summary.stepDistance);
    if (std::fabs(float(mo.speed) - float(m.summary.speed)) > step * 75.0f)
        return false;   // not a plausible change of speed
    if (m.mode == MM_Pedestrian || mo.stepDistance != 0)
        return true;
    if (m.state != kMMStateNoPosition && cvnMapDistance(*m.client, m.summary.point, mo.point) != 0)
        return true;
    return m.state == kMMStateNoPosition || m.state == kMMStateLost;
}

void FillConfidence(Matcher& m)
{
    cvnMMResult_t& r = m.result;
    const uint32_t kind = m.position.fixKind;
    const uint16_t c = m.quality.confidence;
    if (c > 75 && kind == 1)
        r.confidence = cvnMMResult_t::kSimulatedConfidence;
    else if (r.state == 0)
        r.confidence = cvnMMResult_t::kNoConfidence;
    else if (c > 75 && kind == 4)
        r.confidence = 75;
    else
        r.confidence = static_cast<uint8_t>(c);
    const bool better = kind == 1;
    if (r.confidence == cvnMMResult_t::kNoConfidence)
        r.qualityClass = 0;
    else if (c > 75)
        r.qualityClass = better ? 8 : 7;
    else if (c > 50)
        r.qualityClass = better ? 6 : 5;
    else if (c > 25)
        r.qualityClass = better ? 4 : 3;
    else
        r.qualityClass = better ? 2 : 1;
    r.inputTimeWord = static_cast<int16_t>(m.position.timeWord);
    r.inputTime = m.position.time;
    r.inputAltitude = m.position.altitude;
}

void FillRaw(Matcher& m)
{
    cvnMMResult_t& r = m.result;
    const cvnMicroDegPoint raw = MicroDeg(m.position.latitude, m.position.longitude);
    r.segment = CRoadSegment{};
    r.routeSegment = CRoadSegment{};
    r.fraction = 0;
    r.projectedLongitude = r.projectedLatitude = 0;
    r.matchedLongitude = raw.x;
    r.matchedLatitude = raw.y;
    r.rawLongitude = raw.x;
    r.rawLatitude = raw.y;
    r.heading = r.rawHeading = static_cast<int16_t>(m.position.heading);
    r.stepDistance = r.speed = static_cast<int16_t>(m.position.speed);
    r.state = kMMStateSearching;
}

void FillMatched(Matcher& m, const SegTreeElement& e)
{
    cvnMMResult_t& r = m.result;
    const int32_t length = std::max<int32_t>(e.length, 0);
    // Progress held to the segment: an overshot or not yet reached candidate must not give a
    // fraction past 255 or a negative distance.
    const int32_t progress = std::clamp<int32_t>(e.progress, 0, length);
    r.segment = e.segment;
    r.endPoint[0] = e.endPoint.x;
    r.endPoint[1] = e.endPoint.y;
    r.distanceToEnd = length - progress;
    r.distanceFromStart = progress;
    r.routeSegment = e.segment;
    r.fraction = static_cast<uint8_t>(int64_t(progress) * 255 / std::max<int32_t>(length, 1));
    const cvnMicroDegPoint p = MicroDeg(m, e.currentPoint);
    r.projectedLongitude = r.matchedLongitude = p.x;
    r.projectedLatitude = r.matchedLatitude = p.y;
    r.heading = e.currentHeading;
    r.stepDistance = m.motion.stepDistance;
    r.speed = m.motion.speed;
    r.state = kMMStateMatched;
}

void FillUnmatched(Matcher& m)
{
    cvnMMResult_t& r = m.result;
    r.segment = CRoadSegment{};
    const cvnMicroDegPoint p = MicroDeg(m, m.motion.point);
    r.matchedLongitude = p.x;
    r.matchedLatitude = p.y;
    r.heading = m.motion.heading;
    r.stepDistance = m.motion.stepDistance;
    r.speed = m.motion.speed;
    r.state = kMMStateSearching;
}

void SaveSummary(Matcher& m)
{
    cvnMMStepSummary_t& s = m.summary;
    s.point = m.motion.point;
    s.heading = m.motion.heading;
    s.time = m.motion.time;
    const bool none = s.point.x == 0 && s.point.y == 0;
    s.speed = none ? 0 : m.motion.speed;
    s.stepDistance = none ? 0 : m.motion.stepDistance;
}

void DisplacementFloor(Matcher& m)
{
    const cvnMMResult_t& r = m.result;
    double bearing = 0.0;
    const double d = cvnGeoInverse(r.matchedLatitude / 1e6, r.matchedLongitude / 1e6, m.position.latitude,
                                   m.position.longitude, &bearing, nullptr, 0);
    const int16_t e = cvnAngleDiff(r.heading, static_cast<int16_t>(bearing));
    if (e > 80 || !(d >= 3.0))
        return;
    const int32_t floor = std::abs(static_cast<int32_t>(std::cos(e * M_PI / 180.0) * d));
    if (m.motion.stepDistance < floor)
        m.motion.stepDistance = static_cast<int16_t>(std::min(floor, 32767));
}

int MatchStep(Matcher& m)
{
    UpdateQuality(m);
    ++m.steps;
    if (!Bound(m) || m.mode == MM_Off || m.mode == MM_PointToPoint) {
        FillRaw(m);
        FillConfidence(m);
        return 0;
    }
    Lead(m);
    if (!PrepareMotion(m)) {
        if (m.result.state == kMMStateNoPosition) {
            m.result.stepDistance = m.result.speed = 0;
            m.result.state = kMMStateSearching;
        }
    } else {
        ++m.matchSteps;
        const CMapDbClient& client = *m.client;
        cvnMMSortArray_t& sort = m.tree.sort;
        if (m.state == kMMStateMatched && sort.paths != nullptr && sort.count != 0 && sort.paths[0] != nullptr &&
            sort.paths[0]->distanceToPosition > 50)
            Restart(m);
        cvnMMTurnDetect(m.turn, m.state, m.result.segment, m.params, m.motion, m.summary);
        cvnMMAdaptThreshold(m.params.AcceptFomPercent, m.eval.threshold, m.state, m.motion);
        if (m.result.state != kMMStateNoPosition)
            DisplacementFloor(m);
        cvnMMGrowTree(m.state, m.motion, m.params, m.tree, m.grow, client);
        cvnMMDeadReckon(m.tree, m.motion, client);
        SegTreeElement* best = cvnMMEvaluate(m.motion, m.params, m.tree, m.state, m.route, m.turn, m.eval, client);
        if (best != nullptr) {
            m.state = kMMStateMatched;
            m.failures = 0;
            FillMatched(m, *best);
        } else {
            m.state = kMMStateSearching;
            if (++m.failures > 2) {
                ClearCandidates(m);
                m.failures = 0;
                cvnMMFreeNearbySegList(m.tree);
            }
            FillUnmatched(m);
        }
        SaveSummary(m);
        if (best == nullptr) {
            m.onFlagged = false;
        } else if ((best->segment.endWordA & 0x4000) != 0) {
            m.onFlagged = true;
        } else if (m.onFlagged) {
            Restart(m);
            m.onFlagged = false;
        }
    }
    if ((m.mode == MM_Vehicle && m.result.state == kMMStateMatched && m.position.speed < 1.2f) ||
        m.position.speed == 0.0f)
        m.result.speed = 0;
    FillConfidence(m);
    return 0;
}

}  // namespace

int cvnMM_Create(cvnMMHandle* handle, IMapDbSession* session, const cvnMMParams_t* params)
{
    if (handle == nullptr)
        return -1;
    auto* m = new (std::nothrow) Matcher;
    *handle = m;
    if (m == nullptr)
        return -1;
    if (params != nullptr)
        m->params = *params;
    else
        cvnMM_SetDefaults(m->params);
    if (session != nullptr) {
        m->client.reset(new (std::nothrow) CMapDbClient(session));
        if (m->client && !m->client->IsBound())
            m->client.reset();
    }
    // Without the pool every step fills unmatched results.
    cvnMMTreeInit(m->tree, m->params.NodePoolSize);
    return 0;
}

int cvnMM_SetDbSession(cvnMMHandle* handle, IMapDbSession* session)
{
    Matcher* m = Get(handle);
    if (m == nullptr)
        return -1;
    Restart(*m);
    m->client.reset();
    if (session == nullptr)
        return -1;
    m->client.reset(new (std::nothrow) CMapDbClient(session));
    if (m->client && m->client->IsBound())
        return 0;
    m->client.reset();
    return -1;
}

int cvnMM_SetOption(cvnMMHandle* handle, uint32_t mode)
{
    Matcher* m = Get(handle);
    if (m == nullptr || mode >= cvnMMParams_t::kModeRecords - 1)
        return -1;
    m->previousMode = m->mode;
    m->mode = mode;
    if (mode == MM_Off || mode == MM_PointToPoint)
        m->route = cvnMMRoute_t{};
    cvnMMPruneTree(m->tree, false);
    const cvnMMModeParams_t& r = m->params.Modes[mode];
    m->params.DistBetweenSegSearch = static_cast<uint16_t>(r.DistBetweenSegSearch);
    m->params.SegSearchDist = static_cast<uint16_t>(r.SegSearchDist);
    m->params.MinSegmentFom = static_cast<uint16_t>(r.MinSegmentFom);
    m->params.HeadingDeviation = r.HeadingDeviation;
    return 0;
}

int cvnMM_Reset(cvnMMHandle* handle)
{
    Matcher* m = Get(handle);
    if (m == nullptr)
        return -1;
    Restart(*m);
    return 0;
}

int cvnMM_SetRoute(cvnMMHandle* handle, const cvnIMMRoutePath* path)
{
    Matcher* m = Get(handle);
    if (m == nullptr)
        return -1;
    if (m->mode == MM_Off || m->mode == MM_PointToPoint) {
        m->route = cvnMMRoute_t{};
        return 0;
    }
    m->route = cvnMMRoute_t{true, path};
    for (int16_t i = 0; m->tree.pool != nullptr && i < m->tree.capacity; ++i)
        m->tree.pool[i].onRoute = 0;
    return 0;
}

int cvnMM_ClearRoute(cvnMMHandle* handle)
{
    Matcher* m = Get(handle);
    if (m == nullptr)
        return -1;
    m->route = cvnMMRoute_t{};
    return 0;
}

int cvnMM_SetPosition(cvnMMHandle* handle, const cvnMMPosition_t& position)
{
    Matcher* m = Get(handle);
    if (m == nullptr)
        return -1;
    if (!m->stepDone) {
        m->lastCode = MatchStep(*m);
        m->previousTime = m->position.time;
    }
    m->stepDone = false;
    m->position = position;
    return 0;
}

int cvnMM_GetResult(cvnMMHandle* handle, cvnMMResult_t& out)
{
    Matcher* m = Get(handle);
    if (m == nullptr)
        return -1;
    if (!m->stepDone) {
        m->lastCode = MatchStep(*m);
        m->previousTime = m->position.time;
        m->stepDone = true;
    }
    out = m->result;
    return 0;
}

int cvnMM_GetCandidateList(cvnMMHandle* handle, cvnMMCandidateList_t& out)
{
    Matcher* m = Get(handle);
    if (m == nullptr || m->tree.pool == nullptr || m->tree.sort.items == nullptr || m->tree.sort.paths == nullptr)
        return -1;
    out = cvnMMCandidateList_t{m->tree.sort.capacity, m->tree.sort.pathCapacity, m->tree.sort.count,
                               m->tree.sort.items, m->tree.sort.paths};
    return 0;
}

int cvnMM_Destroy(cvnMMHandle* handle)
{
    Matcher* m = Get(handle);
    if (m == nullptr)
        return -1;
    cvnMMTreeFree(m->tree);
    delete m;
    *handle = nullptr;
    return 0;
}

int cvnMM_MakeRawResult(const cvnMicroDegPoint& raw, int16_t heading, cvnMMResult_t& out)
{
    out.segment = CRoadSegment{};
    out.distanceToEnd = 0;
    out.routeSegment = CRoadSegment{};
    out.fraction = 0;
    out.projectedLongitude = out.projectedLatitude = 0;
    out.matchedLongitude = raw.x;
    out.matchedLatitude = raw.y;
    out.rawLongitude = raw.x;
    out.rawLatitude = raw.y;
    out.rawHeading = out.heading = heading;
    out.inputTime = 0.0f;
    out.inputAltitude = 0.0f;
    out.stepDistance = out.speed = 0;
    out.state = kMMStateSearching;
    out.confidence = cvnMMResult_t::kNoConfidence;
    return 0;
}

int cvnMM_GetCounters(cvnMMHandle* handle, cvnMMCounters_t& out)
{
    Matcher* m = Get(handle);
    if (m == nullptr)
        return -1;
    out = cvnMMCounters_t{m->matchSteps, m->steps, m->state, m->tree.nearby.Count()};
    return 0;
}

const cvnMMParams_t* cvnMM_GetParams(cvnMMHandle* handle)
{
    const Matcher* m = Get(handle);
    return m == nullptr ? nullptr : &m->params;
}
