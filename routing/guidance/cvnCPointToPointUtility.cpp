#include "IPointToPointProcess.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

#include "DegreesToMicrodegrees.h"
#include "UgdsApi.h"
#include "UgdsRouteFormat.h"
#include "cvnGeodesy.h"
#include "cvnHost.h"

namespace {

constexpr uint32_t kUnknown = 0xFFFFFFFFu;
constexpr double kEarthRadius = 6366707.02;  // metres
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerRawLatitude = 8.381903172319932e-08;
constexpr double kDegreesPerRawLongitude = 1.6763806344639864e-07;
constexpr double kMetresPerDegree = 111120.0;
constexpr double kMinimumApproach = 30.0;       // metres: the narrowest corridor
constexpr float kMovingSpeed = 0.5f;            // m/s
constexpr float kFastSpeed = 8.3f;              // m/s: the tighter off-course limit on route 24
constexpr int32_t kCandidateRadius = 20000;     // metres
constexpr int32_t kRelocationGain = 10;         // metres a candidate must have come nearer
constexpr uint32_t kLookAhead = 15;             // points
constexpr uint32_t kBackwardWindow = 101;       // points behind the target

std::mutex g_instanceLock;
cvnCPointToPointUtility* g_instance = nullptr;

bool InDegreeRange(double value) { return value >= -180.0 && value <= 180.0; }

cvnMicroDegPoint MicroPoint(double longitude, double latitude)
{
    return {DegreesToMicrodegrees(longitude), DegreesToMicrodegrees(latitude)};
}

// Metres and initial bearing [0, 360) from a to b.
double Inverse(const cvnMicroDegPoint& a, const cvnMicroDegPoint& b, double* bearing = nullptr)
{
    double course = 0.0;
    const double metres = cvnGeoInverseMicroDeg(a, b, &course, nullptr, 0);
    if (bearing != nullptr)
        *bearing = course;
    return metres;
}

// Truncated to whole units; what does not fit (or is not a number) saturates.
uint32_t TruncateUnsigned(double value)
{
    if (!(value >= 0.0))
        return 0;
    if (value >= 4294967295.0)
        return kUnknown;
    return static_cast<uint32_t>(value);
}
int32_t TruncateSigned(double value)
{
    if (!(value > -2147483648.0))
        return value != value ? 0 : INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}
// A time in seconds: 0xFFFFFFFF when it does not fit 32 bits or is not finite.
uint32_t Seconds(float value)
{
    const double v = value;
    if (!std::isfinite(v) || v >= 4294967295.0)
        return kUnknown;
    return v <= 0.0 ? 0 : static_cast<uint32_t>(v);
}
// Rounded half away from zero: 359.5 gives 360.
int32_t RoundBearing(double degrees) { return static_cast<int32_t>(degrees >= 0.0 ? degrees + 0.5 : degrees - 0.5); }

int32_t Clamp32(int64_t value)
{
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

}  // namespace

cvnCPointToPointUtility* cvnCPointToPointUtility::GetInstance()
{
    std::lock_guard<std::mutex> guard(g_instanceLock);
    if (g_instance == nullptr) {
        g_instance = new (std::nothrow) cvnCPointToPointUtility;
        if (g_instance != nullptr)
            SetProcessInterface(g_instance);
    }
    return g_instance;
}

cvnCPointToPointUtility* cvnCPointToPointUtility::ExistingInstance()
{
    std::lock_guard<std::mutex> guard(g_instanceLock);
    return g_instance;
}

void cvnCPointToPointUtility::Initialize(UgdsApi* store) { m_store = store; }

void cvnCPointToPointUtility::Terminate()
{
    cvnCPointToPointUtility* instance = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_instanceLock);
        instance = g_instance;
        g_instance = nullptr;
        if (instance != nullptr) {
            IPointToPointProcess* expected = instance;
            Slot().compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
        }
    }
    delete instance;
}

cvnCPointToPointUtility::~cvnCPointToPointUtility() = default;

void cvnCPointToPointUtility::Reset()
{
    const double originLongitude = m_data.originLongitude;
    const double originLatitude = m_data.originLatitude;
    m_data = cvnOffRoadGuidanceData_t();
    m_data.distanceToDestination = 0;
    m_data.distanceToTarget = kUnknown;
    m_data.timeToDestination = static_cast<int32_t>(kUnknown);
    m_data.timeToTarget = static_cast<int32_t>(kUnknown);
    m_data.originLongitude = originLongitude;
    m_data.originLatitude = originLatitude;
    m_routeId = 0;
    m_nextIndex = 0;
    m_lastIndex = 0;
    m_remainingAfterNext = 0;
    m_advancePending = 0;
    m_targetPrepared = 0;
    m_arrivedAtNext = 0;
    m_destinationLatched = 0;
    m_singlePoint = 0;
    m_nearestPending = 0;
    m_dataCurrent = 0;
    m_autoLegSwitch = 1;
    m_startTick = cvnHost::TickCount();
}

int cvnCPointToPointUtility::ReadPoints(int32_t first, int32_t count, RoutePoint* buffer) const
{
    if (m_store == nullptr)
        return 0;
    if (m_reader != nullptr)
        return m_reader->ReadRoutePoints(m_routeId, first, count, buffer);
    return m_store->RTE_ReadRoutePoints(m_routeId, first, 0, count, buffer, 0);
}

bool cvnCPointToPointUtility::ReadPoint(uint32_t index, cvnMicroDegPoint& point, uint16_t* type,
                                        double* degrees) const
{
    if (index > static_cast<uint32_t>(INT32_MAX))
        return false;
    RoutePoint record;
    if (ReadPoints(static_cast<int32_t>(index), 1, &record) != 1)
        return false;
    const double latitude = 90.0 - record.lat * kDegreesPerRawLatitude;
    const double longitude = record.lon * kDegreesPerRawLongitude - 180.0;
    point = MicroPoint(longitude, latitude);
    if (type != nullptr)
        *type = record.type;
    if (degrees != nullptr) {
        degrees[0] = longitude;
        degrees[1] = latitude;
    }
    return true;
}

cvnMicroDegPoint cvnCPointToPointUtility::StartPoint() const
{
    return MicroPoint(m_data.originLongitude, m_data.originLatitude);
}

cvnMicroDegPoint cvnCPointToPointUtility::PositionPoint() const
{
    return MicroPoint(m_position.pvt.position.longitude, m_position.pvt.position.latitude);
}

void cvnCPointToPointUtility::SetPrevious()
{
    if (m_singlePoint == 0 && m_nextIndex > 0 && ReadPoint(m_nextIndex - 1, m_previous))
        return;
    m_previous = StartPoint();
}

int32_t cvnCPointToPointUtility::RouteLength(uint32_t from, uint32_t to) const
{
    cvnMicroDegPoint before{0, 0};
    if (!ReadPoint(from, before))
        return 0;
    double sum = 0.0;
    for (uint32_t i = from + 1; i <= to && i > from; ++i) {
        cvnMicroDegPoint point{0, 0};
        if (!ReadPoint(i, point))
            break;
        sum = std::trunc(sum + Inverse(before, point));
        before = point;
    }
    return TruncateSigned(sum);
}

int32_t cvnCPointToPointUtility::NearestPoint(uint32_t from, uint32_t to, const cvnMicroDegPoint& at) const
{
    cvnMicroDegPoint point{0, 0};
    if (!ReadPoint(from, point))
        return -1;
    uint32_t best = TruncateUnsigned(Inverse(at, point));
    int32_t result = -1;
    for (uint32_t i = from + 1; i <= to && i > from; ++i) {
        if (!ReadPoint(i, point))
            break;
        const uint32_t d = TruncateUnsigned(Inverse(at, point));
        if (d < best) {
            best = d;
            result = static_cast<int32_t>(i);
        }
    }
    return result;
}

int cvnCPointToPointUtility::UpdatePosition(const cvnDetailedPVTData_t& position)
{
    const cvnPositionData_t& given = position.pvt.position;
    if (m_active == 0 || !InDegreeRange(given.latitude) || !InDegreeRange(given.longitude)) {
        m_data.valid = 0;
        return -1;
    }
    const cvnPositionData_t& stored = m_position.pvt.position;
    if ((given.latitude != stored.latitude && given.longitude != stored.longitude) ||
        position.pvt.speed >= kMovingSpeed) {
        m_position = position;
        m_dataCurrent = 0;
    } else {
        m_offCourseCount = 0;
        m_dataCurrent = 1;
    }
    if (m_nearestPending != 0 && m_position.pvt.position.status == cvnPositionData_t::kStatusValid) {
        const int32_t nearest = NearestPoint(0, m_lastIndex, PositionPoint());
        if (nearest > 0 && m_nextIndex != static_cast<uint32_t>(nearest) + 1) {
            m_nextIndex = static_cast<uint32_t>(nearest);
            m_advancePending = 1;
            Step();
        }
        m_nearestPending = 0;
    }
    return 0;
}

int cvnCPointToPointUtility::StartGoTo(double originLatitude, double originLongitude, double destinationLatitude,
                                       double destinationLongitude, int32_t targetKind)
{
    // Coordinates beyond the degree range have no micro-degree form.
    if (m_active != 0 || !InDegreeRange(originLatitude) || !InDegreeRange(originLongitude) ||
        !InDegreeRange(destinationLatitude) || !InDegreeRange(destinationLongitude)) {
        m_data.valid = 0;
        return -1;
    }
    Reset();
    m_data.originLongitude = originLongitude;
    m_data.originLatitude = originLatitude;
    m_active = 1;
    m_singlePoint = 1;
    m_data.targetKind = targetKind;
    m_data.targetLongitude = destinationLongitude;
    m_data.targetLatitude = destinationLatitude;
    m_destination = MicroPoint(destinationLongitude, destinationLatitude);
    m_next = m_destination;
    m_remainingAfterNext = 0;
    m_previous = StartPoint();
    m_data.valid = 1;
    m_data.targetIndex = static_cast<int32_t>(m_nextIndex);
    return 0;
}

int cvnCPointToPointUtility::StartRouteGuidance(double latitude, double longitude, uint16_t routeId, int32_t firstLeg)
{
    m_data.targetIndex = static_cast<int32_t>(m_nextIndex);
    m_data.valid = 0;
    if (m_store == nullptr || m_active != 0 || !InDegreeRange(latitude) || !InDegreeRange(longitude) || firstLeg < -1)
        return -1;
    const uint16_t heldRoute = m_routeId;
    m_routeId = routeId;
    const int32_t count = ReadPoints(0, 0, nullptr);
    if (count <= 0) {
        m_routeId = heldRoute;
        return -1;
    }
    const uint32_t last = static_cast<uint32_t>(count - 1);
    cvnMicroDegPoint destination{0, 0};
    if (!ReadPoint(last, destination) || (firstLeg >= 0 && static_cast<uint32_t>(firstLeg) > last)) {
        m_routeId = heldRoute;
        return -1;
    }
    m_reservedRoute = routeId == kReservedRoute ? 1 : 0;
    Reset();
    m_data.originLongitude = longitude;
    m_data.originLatitude = latitude;
    m_routeId = routeId;
    m_lastIndex = last;
    m_destination = destination;
    if (firstLeg == -1) {
        const int32_t nearest = NearestPoint(0, m_lastIndex, StartPoint());
        m_nextIndex = nearest < 0 ? 0 : static_cast<uint32_t>(nearest);
        m_nearestPending = 1;
    } else {
        m_nextIndex = static_cast<uint32_t>(firstLeg);
    }
    m_active = 1;
    // A start point that cannot be read fails the start with guidance already active (and not
    // valid): the caller stops it before it starts again.
    cvnMicroDegPoint start{0, 0};
    if (!ReadPoint(m_nextIndex, start))
        return -1;
    m_remainingAfterNext = RouteLength(m_nextIndex, m_lastIndex);
    SetPrevious();
    m_data.valid = 1;
    m_data.targetIndex = static_cast<int32_t>(m_nextIndex);
    m_candidateCapacity = kCandidateCapacity;
    if (!m_forwardList)
        m_forwardList.reset(new (std::nothrow) Candidate[kCandidateCapacity]);
    if (!m_backwardList)
        m_backwardList.reset(new (std::nothrow) Candidate[kCandidateCapacity]);
    m_forwardCount = 0;
    m_backwardCount = 0;
    return 0;
}

int cvnCPointToPointUtility::Stop()
{
    m_data.valid = 0;
    if (m_active == 0)
        return -1;
    m_active = 0;
    return 0;
}

int cvnCPointToPointUtility::SetParameters(const uint32_t* words)
{
    if (words == nullptr)
        return -1;
    for (int i = 0; i < 4; ++i)
        m_parameters[i] = words[i];
    return 0;
}

int cvnCPointToPointUtility::GetGuidanceData(cvnOffRoadGuidanceData_t& out, int compute)
{
    if (compute == 0) {
        out = m_data;
        return 2;
    }
    if (m_active == 0)
        return -1;
    if (m_dataCurrent != 0) {
        out = m_data;
        return 2;
    }
    if (Step() != 0) {
        m_dataCurrent = 0;
        return -1;
    }
    m_dataCurrent = 1;
    out = m_data;
    return 0;
}

int cvnCPointToPointUtility::SetCurrentLeg(int32_t leg, int32_t extraDistance)
{
    if (m_singlePoint != 0 || leg < 0 || static_cast<uint32_t>(leg) > m_lastIndex)
        return 0;
    m_advancePending = 0;
    m_autoLegSwitch = 0;
    m_targetPrepared = 0;
    m_nextIndex = static_cast<uint32_t>(leg);
    m_remainingAfterNext = Clamp32(static_cast<int64_t>(RouteLength(m_nextIndex, m_lastIndex)) + extraDistance);
    SetPrevious();
    m_dataCurrent = 0;
    m_data.targetIndex = static_cast<int32_t>(m_nextIndex);
    return 1;
}

int cvnCPointToPointUtility::NextLeg()
{
    if (m_singlePoint != 0 || m_nextIndex >= m_lastIndex)
        return 0;
    m_autoLegSwitch = 0;
    m_dataCurrent = 0;
    m_advancePending = 1;
    m_data.targetIndex = static_cast<int32_t>(m_nextIndex + 1);
    return 1;
}

int cvnCPointToPointUtility::PreviousLeg()
{
    if (m_singlePoint != 0 || m_nextIndex == 0)
        return 0;
    --m_nextIndex;
    m_advancePending = 0;
    m_targetPrepared = 0;
    m_autoLegSwitch = 0;
    m_dataCurrent = 0;
    SetPrevious();
    m_data.targetIndex = static_cast<int32_t>(m_nextIndex);
    return 1;
}

bool cvnCPointToPointUtility::BuildCorridor()
{
    Corridor& c = m_corridor;
    const double lon0 = m_position.pvt.position.longitude;
    const double lat0 = m_position.pvt.position.latitude;
    const double lon1 = m_next.x * kCvnDegreesPerMicroDegree;
    const double lat1 = m_next.y * kCvnDegreesPerMicroDegree;
    const double lon2 = m_afterNext.x * kCvnDegreesPerMicroDegree;
    const double lat2 = m_afterNext.y * kCvnDegreesPerMicroDegree;
    const double length = std::sqrt((lon1 - lon0) * (lon1 - lon0) + (lat1 - lat0) * (lat1 - lat0));
    if (c.approachRadius <= 0.0 || length == 0.0)
        return false;
    c.originLongitude = lon0;
    c.originLatitude = lat0;
    c.legLength = length;
    c.unitNormalX = -(lon1 - lon0) / length;
    c.unitNormalY = (lat1 - lat0) / length;
    c.halfWidthAtNext = c.approachRadius * std::cos(lat0 * kPi / 180.0) / kMetresPerDegree;
    c.halfWidthAtOrigin = 0.1 * length;
    if (c.halfWidthAtOrigin < c.halfWidthAtNext)
        c.halfWidthAtOrigin = c.halfWidthAtNext;
    c.flare = (c.halfWidthAtOrigin - c.halfWidthAtNext) / length;
    const double nextLeg = std::sqrt((lon2 - lon1) * (lon2 - lon1) + (lat2 - lat1) * (lat2 - lat1));
    c.nextLegSlope = nextLeg != 0.0 && lon2 - lon1 != 0.0 ? (lat2 - lat1) / (lon2 - lon1) : 0.0;
    return true;
}

// Bit 0 outside, bit 1 beyond the next point, bit 2 past the turn onto the next leg, bit 3
// behind the origin.
uint32_t cvnCPointToPointUtility::Classify(double longitude, double latitude) const
{
    const Corridor& c = m_corridor;
    const double dx = longitude - c.originLongitude;
    const double dy = latitude - c.originLatitude;
    const double cross = c.unitNormalY * dx + c.unitNormalX * dy;
    const double along = c.unitNormalY * dy - c.unitNormalX * dx;
    uint32_t bits = 0;
    if (along > c.legLength)
        bits |= 3;
    else if (along < 0.0)
        bits |= 9;
    if (std::fabs(cross) > std::fabs((c.legLength - along) * c.flare + c.halfWidthAtNext))
        bits |= 1;
    if (std::fabs(c.nextLegSlope) < 0.577 && along > c.legLength + c.nextLegSlope * cross)
        bits |= 4;
    return bits;
}

void cvnCPointToPointUtility::CollectCandidates(const cvnMicroDegPoint& at)
{
    // Each list holds at most candidateCapacity pairs, whatever the window covers.
    m_forwardCount = 0;
    if (m_forwardList && m_nextIndex + 1 < m_lastIndex) {
        const uint64_t end = std::min<uint64_t>(static_cast<uint64_t>(m_nextIndex) + kCandidateCapacity, m_lastIndex);
        for (uint64_t i = m_nextIndex; i <= end && m_forwardCount < m_candidateCapacity; ++i) {
            cvnMicroDegPoint point{0, 0};
            if (!ReadPoint(static_cast<uint32_t>(i), point))
                break;
            const double d = Inverse(at, point);
            if (d < kCandidateRadius)
                m_forwardList[m_forwardCount++] = {static_cast<int32_t>(i), TruncateSigned(d)};
        }
    }
    if (m_nextIndex > 0) {
        m_backwardCount = 0;
        if (!m_backwardList)
            return;
        const int64_t low = std::max<int64_t>(static_cast<int64_t>(m_nextIndex) - kBackwardWindow, 1);
        for (int64_t i = static_cast<int64_t>(m_nextIndex) - 1; i >= low && m_backwardCount < m_candidateCapacity;
             --i) {
            cvnMicroDegPoint point{0, 0};
            if (!ReadPoint(static_cast<uint32_t>(i), point))
                break;
            const double d = Inverse(at, point);
            if (d < kCandidateRadius)
                m_backwardList[m_backwardCount++] = {static_cast<int32_t>(i), TruncateSigned(d)};
        }
    }
}

int32_t cvnCPointToPointUtility::Relocate(const cvnMicroDegPoint& at) const
{
    if (m_autoLegSwitch == 0 || !m_forwardList || m_forwardCount == 0)
        return -1;
    if (m_nextIndex + 1 >= m_lastIndex)
        return static_cast<int32_t>(m_lastIndex);
    auto best = [&](const Candidate* list, uint32_t count) {
        int32_t winner = -1;
        int32_t nearest = INT32_MAX;
        for (uint32_t k = 0; k < count; ++k) {
            cvnMicroDegPoint point{0, 0};
            // A failed read ends the scan: the candidates measured so far decide.
            if (!ReadPoint(static_cast<uint32_t>(list[k].index), point))
                break;
            const int32_t now = TruncateSigned(Inverse(at, point));
            if (static_cast<int64_t>(list[k].distance) - now >= kRelocationGain && now < nearest) {
                nearest = now;
                winner = list[k].index;
            }
        }
        return winner;
    };
    const int32_t forward = best(m_forwardList.get(), m_forwardCount);
    if (forward >= 0 || !m_backwardList)
        return forward;
    return best(m_backwardList.get(), m_backwardCount);
}

int cvnCPointToPointUtility::Step()
{
    const cvnPositionData_t& here = m_position.pvt.position;
    if (here.latitude == 0.0 && here.longitude == 0.0)
        return -1;
    if (m_singlePoint == 0 && m_lastIndex == 0)
        return 0;

    const uint32_t now = cvnHost::TickCount();
    if (m_startTick != 0) {
        m_data.elapsedTime = static_cast<int32_t>((now - m_startTick) / 1000);
    } else {
        m_startTick = now;
        m_data.elapsedTime = 0;
    }

    if (m_singlePoint == 0) {
        if (m_advancePending != 0 || m_targetPrepared == 0) {
            if (m_nextIndex < m_lastIndex && m_advancePending != 0) {
                const uint32_t old = m_nextIndex++;
                if (m_data.targetIndex == static_cast<int32_t>(old))
                    m_previous = m_next;
                else
                    SetPrevious();
            }
            m_offCourseCount = 0;
            uint16_t type = 0;
            cvnMicroDegPoint target{0, 0};
            double degrees[2] = {0.0, 0.0};
            if (!ReadPoint(m_nextIndex, target, &type, degrees)) {
                m_data.valid = 0;
                return -1;
            }
            if (m_reservedRoute != 0) {
                m_data.targetKind = m_nextIndex == m_lastIndex ? 4 : 3;
            } else {
                const uint16_t kind = type & 0xF;
                m_data.targetKind = kind == 8 ? 0 : kind == 9 ? 1 : 2;
            }
            m_next = target;
            // The record carries the point as stored, not its micro-degree rounding.
            m_data.targetLongitude = degrees[0];
            m_data.targetLatitude = degrees[1];
            m_data.targetIndex = static_cast<int32_t>(m_nextIndex);
            m_data.distanceToTarget = kUnknown;
            if (m_nextIndex >= m_lastIndex || !ReadPoint(m_nextIndex + 1, m_afterNext)) {
                m_afterNext = m_next;
                m_remainingAfterNext = 0;
            } else {
                m_remainingAfterNext = RouteLength(m_nextIndex, m_lastIndex);
            }
            m_corridor.approachRadius = std::max<double>(m_parameters[2], kMinimumApproach);
            m_corridorValid = BuildCorridor() ? 1 : 0;
            m_advancePending = 0;
            m_targetPrepared = 1;
        }
    } else if (m_targetPrepared == 0) {
        m_targetPrepared = 1;
    }

    const uint32_t prevDistance = m_data.distanceToTarget;
    const cvnMicroDegPoint at = PositionPoint();
    double bearing = 0.0;
    m_data.distanceToTarget = TruncateUnsigned(Inverse(at, m_next, &bearing));
    m_data.bearingToTarget = RoundBearing(bearing);

    double legBearing = 0.0;
    const float legLength = static_cast<float>(Inverse(m_previous, m_next, &legBearing));
    m_data.desiredTrack = static_cast<int32_t>(legBearing);

    double towardsHere = 0.0;
    double towardsPrevious = 0.0;
    Inverse(m_next, at, &towardsHere);
    Inverse(m_next, m_previous, &towardsPrevious);
    {
        const float d = static_cast<float>(m_data.distanceToTarget);
        const float thetaC = static_cast<float>(towardsHere * kPi / 180.0);
        const float thetaP = static_cast<float>(towardsPrevious * kPi / 180.0);
        const float r = static_cast<float>(kEarthRadius);
        float s = std::sin(d / r) * std::fabs(std::sin(thetaC - thetaP));
        s = std::min(1.0f, std::max(-1.0f, s));
        const float track = static_cast<float>(kEarthRadius * std::asin(s));
        m_data.crossTrackError = TruncateUnsigned(track);
    }

    const float afterNextDistance = static_cast<float>(Inverse(at, m_afterNext));
    double destinationBearing = 0.0;
    Inverse(at, m_destination, &destinationBearing);
    m_data.bearingToDestination = RoundBearing(destinationBearing);
    m_data.distanceToDestination =
        m_data.distanceToTarget + static_cast<uint32_t>(m_remainingAfterNext > 0 ? m_remainingAfterNext : 0);

    {
        const double angle = (m_data.desiredTrack - m_data.bearingToTarget) * kPi / 180.0;
        const double covered = std::fabs(std::trunc(m_data.distanceToTarget * std::cos(angle)));
        m_data.distanceMadeGood = Clamp32(static_cast<int64_t>(TruncateSigned(legLength)) - TruncateSigned(covered));
    }

    {
        // A course from the receiver is outside input: anything not a sane angle counts as north.
        const float course = m_position.pvt.course;
        const int32_t heading = std::isfinite(course) && std::fabs(course) < 3600.0f ? static_cast<int32_t>(course) : 0;
        double delta = (m_data.bearingToTarget - heading) * kPi / 180.0;
        while (delta > kPi)
            delta -= 2.0 * kPi;
        while (delta <= -kPi)
            delta += 2.0 * kPi;
        const float angle = static_cast<float>(delta);
        m_data.steerLeft = angle < 0.0f ? 1 : 0;
        m_data.offCourseAngle = static_cast<int32_t>(std::fabs(angle));
        const float vmg = std::cos(std::fabs(angle)) * m_position.pvt.speed;
        m_data.closingSpeed = vmg;
        if (vmg > 0.0f) {
            m_data.timeToTarget = static_cast<int32_t>(Seconds(static_cast<float>(m_data.distanceToTarget) / vmg));
            m_data.timeToDestination =
                static_cast<int32_t>(Seconds(static_cast<float>(m_data.distanceToDestination) / vmg));
        } else if (vmg < 0.0f) {
            m_data.timeToTarget = static_cast<int32_t>(kUnknown);
            m_data.timeToDestination = static_cast<int32_t>(kUnknown);
        }
    }

    const uint32_t approach = m_parameters[2];
    m_arrivedAtNext = prevDistance <= approach ? 1 : 0;
    if (m_arrivedAtNext != 0)
        m_autoLegSwitch = 1;

    if (m_singlePoint != 0) {
        if (m_arrivedAtNext != 0 && m_destinationLatched == 0) {
            m_destinationLatched = 1;
            m_arrivedAtNext = 0;
        }
        m_data.arrived = m_arrivedAtNext;
        return 0;
    }

    const float speed = m_position.pvt.speed;
    m_advancePending = 0;
    if (m_arrivedAtNext != 0) {
        m_advancePending = 1;
    } else if (m_autoLegSwitch != 0 && speed >= kMovingSpeed && m_corridorValid != 0) {
        const uint32_t bits = Classify(here.longitude, here.latitude);
        if ((bits & 1) == 0) {
            m_offCourseCount = 0;
        } else {
            bool found = false;
            const uint64_t end = std::min<uint64_t>(static_cast<uint64_t>(m_nextIndex) + kLookAhead, m_lastIndex);
            for (uint64_t i = static_cast<uint64_t>(m_nextIndex) + 1; i <= end; ++i) {
                cvnMicroDegPoint point{0, 0};
                if (!ReadPoint(static_cast<uint32_t>(i), point))
                    break;
                if (TruncateUnsigned(Inverse(at, point)) <= approach) {
                    m_nextIndex = static_cast<uint32_t>(i);
                    m_advancePending = 1;
                    found = true;
                    break;
                }
            }
            if (!found) {
                if ((bits & 0xE) != 0 || prevDistance < m_data.distanceToTarget) {
                    const int32_t before = m_offCourseCount++;
                    if (before <= 0)
                        CollectCandidates(at);
                } else {
                    m_offCourseCount = 0;
                }
                const int32_t limit = m_reservedRoute != 0 && speed > kFastSpeed ? 2 : 5;
                if (m_offCourseCount > limit) {
                    m_offCourseCount = limit;
                    if (m_reservedRoute != 0) {
                        const int32_t index = Relocate(at);
                        if (index > 0 && static_cast<uint32_t>(index) != m_nextIndex) {
                            m_nextIndex = static_cast<uint32_t>(index) - 1;
                            m_advancePending = 1;
                        }
                    } else if (m_refNext <= static_cast<int32_t>(m_data.distanceToTarget) &&
                               static_cast<float>(m_refAfterNext) > afterNextDistance) {
                        m_advancePending = 1;
                    }
                }
            }
        }
    }

    if (m_offCourseCount <= 0) {
        m_refAfterNext = TruncateSigned(afterNextDistance);
        m_refNext = static_cast<int32_t>(m_data.distanceToTarget);
    }
    if (m_nextIndex >= m_lastIndex && m_destinationLatched == 0 && m_arrivedAtNext != 0) {
        m_data.valid = 0;
        m_destinationLatched = 1;
        m_arrivedAtNext = 0;
    }
    m_data.arrived = m_arrivedAtNext;
    return 0;
}
