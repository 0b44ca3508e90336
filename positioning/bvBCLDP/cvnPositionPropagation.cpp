#include "cvnPositionPropagation.h"

#include <cmath>

#include "cvnGeoFlat.h"
#include "cvnGeodesy.h"
#include "cvnHost.h"
#include "cvnRoadQueries.h"

namespace {

constexpr float kMinStep = 0.1f;          // metres: shorter requests move nothing
constexpr float kCorrectionLimit = 3.0f;  // metres
constexpr double kStandingRadius = 200.0; // metres

int16_t WholeDegrees(float heading)
{
    return static_cast<int16_t>(static_cast<int32_t>(heading));
}

}  // namespace

cvnPositionPropagation::cvnPositionPropagation(IMapDbSession* session, int32_t heading)
    : m_client(session), m_wholeHeading(heading)
{
    cvnOS_InitCS(&m_stepLock);
    cvnOS_InitCS(&m_callerLock);
    m_record.heading = static_cast<float>(heading);
    m_legLengths.reserve(128);
    Reset();
}

cvnPositionPropagation::~cvnPositionPropagation()
{
    cvnOS_DeleteCS(&m_callerLock);
    cvnOS_DeleteCS(&m_stepLock);
}

void cvnPositionPropagation::Reset()
{
    m_elementId = -2;
    m_route = nullptr;
    m_lead = 0.0f;
    m_along = 0.0f;
    m_lengthsId = -1;
    m_legLengths.clear();
    m_record.speed = -1.0f;
    m_legIndex = -1;
}

void cvnPositionPropagation::MarkFix()
{
    m_fixRequestTick = cvnHost::TickCount();
    m_fixTick = 0;
}

float cvnPositionPropagation::BlendHeading(int32_t previous, int32_t current)
{
    const int16_t d = cvnAngleDiff(static_cast<int16_t>(previous), static_cast<int16_t>(current));
    float r = static_cast<float>(current) - d / 2.0f;
    if (cvnAngleDiff(static_cast<int16_t>(previous), static_cast<int16_t>(std::lround(r))) > d)
        r = static_cast<float>(current) + d / 2.0f;
    if (r < 0.0f)
        r += 360.0f;
    else if (r >= 360.0f)
        r -= 360.0f;
    return r;
}

void cvnPositionPropagation::TakeMatch(const cvnMMResult_t& match)
{
    m_lastMatch = match;
    m_record.position.longitude = match.matchedLongitude * 0.000001;
    m_record.position.latitude = match.matchedLatitude * 0.000001;
    m_record.heading = match.heading;
    m_record.speed = match.speed;
}

void cvnPositionPropagation::TakeElement(const SegTreeElement& element)
{
    m_elementId = element.id;
    m_shape = element.shape;
    m_shapeCount = element.shapeCount;
}

int cvnPositionPropagation::BuildLegLengths()
{
    if (m_lengthsId == m_elementId)
        return 0;
    if (m_shape == nullptr || m_shapeCount < 2) {
        m_shape = nullptr;
        m_lengthsId = -1;
        return -1;
    }
    m_legLengths.clear();
    m_lengthsId = m_elementId;
    for (uint16_t i = 0; i + 1 < m_shapeCount; ++i)
        m_legLengths.push_back(static_cast<float>(std::abs(m_shape[i + 1].cumulative - m_shape[i].cumulative)));
    return 0;
}

int cvnPositionPropagation::Update(const cvnMMResult_t* match, const cvnMMCandidateList_t* candidates, uint8_t hold)
{
    m_hold = hold;
    const SegTreeElement* element = nullptr;
    if (candidates == nullptr || candidates->count == 0 || candidates->items == nullptr ||
        candidates->items[0].element == nullptr) {
        m_shapeCount = 0;
        m_elementId = 0;
        m_shape = nullptr;
    } else {
        element = candidates->items[0].element;
    }
    if (match == nullptr || match->state == 4) {
        m_fixTick = 0;
        m_stepStartTick = 0;
        return -1;
    }
    m_fixTick = cvnHost::TickCount();
    if (m_fixRequestTick > 0) {
        m_stepStartTick = m_fixRequestTick;
    } else {
        m_stepStartTick = m_fixTick;
        m_stepTick = 0;
    }
    m_record.rawLatitude = match->rawLatitude;
    m_record.rawLongitude = match->rawLongitude;
    m_record.rawHeading = match->rawHeading;
    m_record.matchedLatitude = match->matchedLatitude;
    m_record.matchedLongitude = match->matchedLongitude;
    m_record.matchedHeading = match->heading;

    if (hold == 1 || match->state == 0) {
        TakeMatch(*match);
        m_speedFactor = 1.0f;
        m_fixTick = 0;
        m_stepStartTick = 0;
        return -1;
    }

    const double savedLongitude = m_record.position.longitude;
    const double savedLatitude = m_record.position.latitude;
    const bool unchanged = match->matchedLatitude == m_lastMatch.matchedLatitude &&
                           match->matchedLongitude == m_lastMatch.matchedLongitude;
    bool standing = unchanged;
    if (!standing && m_record.speed >= 0.0f && match->speed < 1) {
        const cvnMicroDegPoint from{m_lastMatch.matchedLongitude, m_lastMatch.matchedLatitude};
        const cvnMicroDegPoint to{match->matchedLongitude, match->matchedLatitude};
        standing = cvnGeoInverseMicroDeg(from, to, nullptr, nullptr, 0) < kStandingRadius;
    }
    if (standing) {
        m_speedFactor = 1.0f;
        m_record.speed = 0.0f;
    } else {
        m_speedFactor = m_record.speed > match->speed && m_record.speed > 0.0f ? match->speed / m_record.speed : 1.0f;
        TakeMatch(*match);
    }

    if (match->state == 2 || match->speed == 0 || element == nullptr || element->shape == nullptr ||
        element->shapeCount < 2)
        return -1;

    const SegTreeElement* next = element->firstChild;
    if (m_route != nullptr) {
        while (next != nullptr && next->onRoute != 2)
            next = next->nextSibling;
    }
    if (next != nullptr && (next->shape == nullptr || next->life != SegTreeElement::kLive || next->shapeCount < 2))
        next = nullptr;
    m_next = next;
    const bool sameElement = element->id == m_lastElementId;
    if (sameElement && next == nullptr && !m_following) {
        m_fixTick = 0;
        m_stepStartTick = 0;
        return -1;
    }
    m_following = true;

    TakeElement(*element);
    if (BuildLegLengths() != 0)
        return -1;

    const float p = static_cast<float>(element->progress);
    if (!sameElement || m_lastElementId == -1)
        m_lead = p < 0.0f ? 0.0f : p;
    else if (p > m_lead)
        m_lead = p;

    m_correction = static_cast<float>(static_cast<int32_t>(m_travelled) - match->stepDistance);
    if (savedLongitude != 0.0 && savedLatitude != 0.0) {
        if (std::fabs(m_correction) < kCorrectionLimit) {
            m_record.position.longitude = savedLongitude;
            m_record.position.latitude = savedLatitude;
            m_record.heading = static_cast<float>(m_wholeHeading);
        }
        if (sameElement && m_correction > 0.0f) {
            m_correctionStep = m_correction * 0.25f;
            m_lead += m_correction;
        } else {
            m_correction = 0.0f;
            m_correctionStep = 0.0f;
        }
    } else {
        m_correction = 0.0f;
        m_correctionStep = 0.0f;
    }

    m_travelled = 0.0f;
    m_lastElementId = m_elementId;
    m_legIndex = 0;
    m_along = m_lead;
    if (m_legLengths.empty()) {
        m_legIndex = element->legIndex;
    } else {
        // Legs of no length (shape points that share a distance) are stepped over.
        float rest = m_lead;
        for (size_t leg = 0; rest > 0.0f && leg < m_legLengths.size(); ++leg) {
            if (m_legLengths[leg] <= 0.0f)
                continue;
            m_legIndex = static_cast<int32_t>(leg);
            m_along = rest;
            rest -= m_legLengths[leg];
        }
    }
    m_stepTick = m_stepStartTick = m_fixTick;
    m_advanceResult = 0;
    return Propagate(nullptr);
}

int cvnPositionPropagation::Propagate(PPData_t* out)
{
    m_record.heading = BlendHeading(m_wholeHeading, WholeDegrees(m_record.heading));
    if (out != nullptr)
        *out = m_record;
    const PPData_t kept = m_record;
    m_wholeHeading = static_cast<int32_t>(m_record.heading + 0.5f);
    if (m_hold == 1)
        return 0;

    const uint32_t now = cvnHost::TickCount();
    // Measured at this request, so a request long after the match moves nothing.
    if (m_fixTick == 0 || !m_following || now - m_fixTick > kFollowMs)
        return -1;
    const float elapsed = static_cast<float>(now - m_stepStartTick) * 0.001f;
    m_stepTick = now;
    float distance = elapsed * (m_speedFactor * m_record.speed);
    if (out != nullptr && distance < kMinStep)
        return -1;
    if (m_correction > 0.0f)
        distance -= m_correctionStep;
    const float step = distance < kMinStep ? 0.0f : distance;
    m_record.step = step;
    m_correction = m_correction > m_correctionStep ? m_correction - m_correctionStep : 0.0f;

    if (cvnOS_TryEnterCS(&m_stepLock) != 0)
        return -1;
    if (m_advanceResult == 0)
        m_advanceResult = Advance(step);
    cvnOS_LeaveCS(&m_stepLock);

    if (m_route != nullptr ||
        cvnAngleDiff(WholeDegrees(m_record.heading), m_lastMatch.heading) <= kMaxHeadingTurn) {
        m_record.heading = BlendHeading(m_wholeHeading, WholeDegrees(m_record.heading));
    } else {
        m_record = kept;
    }
    if (m_record.position.latitude != kept.position.latitude ||
        m_record.position.longitude != kept.position.longitude) {
        m_travelled += step;
        m_stepStartTick = m_stepTick;
    }
    if (out != nullptr)
        *out = m_record;
    m_wholeHeading = static_cast<int32_t>(m_record.heading + 0.5f);
    return m_advanceResult;
}

int cvnPositionPropagation::Advance(float distance)
{
    if (m_shape == nullptr || m_legLengths.empty())
        return -1;
    float rest = m_along + distance;
    int32_t leg = m_legIndex < 0 ? 0 : m_legIndex;
    for (;;) {
        const int32_t legs = static_cast<int32_t>(m_legLengths.size());
        // Legs of no length are stepped over: interpolating on one divides by 0.
        while (leg < legs && (m_legLengths[leg] <= 0.0f || rest > m_legLengths[leg])) {
            if (m_legLengths[leg] > 0.0f)
                rest -= m_legLengths[leg];
            ++leg;
        }
        if (leg < legs) {
            m_along = rest;
            m_legIndex = leg;
            break;
        }
        // Past the end of the shape: on into the next element while a fix is being followed.
        bool taken = false;
        if (m_fixTick != 0 && m_next != nullptr) {
            const SegTreeElement* next = m_next;
            m_next = nullptr;
            TakeElement(*next);
            if (BuildLegLengths() == 0) {
                m_lastElementId = next->id;
                m_lead = static_cast<float>(next->progress);
                m_along = 0.0f;
                m_legIndex = 0;
                leg = 0;
                taken = true;
            }
        }
        if (!taken) {
            m_following = false;
            m_along = rest;
            m_legIndex = leg;
            return -1;
        }
    }
    if (!m_following || m_shape == nullptr)
        return -1;

    cvnMicroDegPoint a{0, 0};
    cvnMicroDegPoint b{0, 0};
    const GeoMapPoint& from = m_shape[m_legIndex].point;
    const GeoMapPoint& to = m_shape[m_legIndex + 1].point;
    if (cvnMapPointToMicroDeg(m_client, from, a) != 0 || cvnMapPointToMicroDeg(m_client, to, b) != 0)
        return -1;
    const float length = m_legLengths[m_legIndex];
    float fraction = length > 0.0f ? m_along / length : 0.0f;
    fraction = fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
    const double longitude = a.x + (static_cast<double>(b.x) - a.x) * fraction;
    const double latitude = a.y + (static_cast<double>(b.y) - a.y) * fraction;
    m_record.heading = cvnMapBearing(m_client, from, to);
    m_record.position.longitude = static_cast<int32_t>(longitude) * 0.000001;
    m_record.position.latitude = static_cast<int32_t>(latitude) * 0.000001;
    return 0;
}
