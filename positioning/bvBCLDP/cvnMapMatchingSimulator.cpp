#include "cvnMapMatchingSimulator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "CRoutingLayers.h"
#include "bvErrorLog.h"
#include "cvnGeodesy.h"
#include "cvnLDPRoutePath.h"

namespace {

constexpr const char* kSource = "bvBCLDP\\Private\\cvnMapMatchingSimulator";

void ClearElement(SegTreeElement& e)
{
    std::memset(static_cast<void*>(&e), 0, sizeof e);
    e.id = -1;
}

}  // namespace

cvnMapMatchingSimulator::cvnMapMatchingSimulator(float timeStep, float speedFactor)
    : m_timeStep(timeStep), m_speedFactor(speedFactor > 0.0f ? speedFactor : 1.0f)
{
    m_view.capacity = kElements;
    m_view.pathCapacity = kElements;
    m_view.items = new (std::nothrow) cvnMMSortItem_t[kElements]();
    m_view.paths = new (std::nothrow) SegTreeElement*[kElements]();
    m_elementsA = new (std::nothrow) SegTreeElement[kElements];
    m_elementsB = new (std::nothrow) SegTreeElement[kElements];
    if (m_view.items == nullptr || m_view.paths == nullptr || m_elementsA == nullptr || m_elementsB == nullptr) {
        bvErrorLog_Write(kSource, __LINE__, "Memory Allocation Failed");
        return;
    }
    for (uint16_t i = 0; i < kElements; ++i) {
        ClearElement(m_elementsA[i]);
        ClearElement(m_elementsB[i]);
    }
    m_view.items[0].element = &m_elementsA[0];
}

cvnMapMatchingSimulator::~cvnMapMatchingSimulator()
{
    DropShapePoints();
    delete[] m_elementsA;
    delete[] m_elementsB;
    delete[] m_view.items;
    delete[] m_view.paths;
}

void cvnMapMatchingSimulator::FreeShapePoints(SegTreeElement* element)
{
    if (element == nullptr) {
        bvErrorLog_Write(kSource, __LINE__, "NULL node passed to FreeShapePoints");
        return;
    }
    delete[] element->shape;
    element->shape = nullptr;
    element->shapeCount = 0;
}

void cvnMapMatchingSimulator::DropShapePoints()
{
    if (m_elementsA != nullptr && m_elementsB != nullptr) {
        FreeShapePoints(&m_elementsA[0]);
        FreeShapePoints(&m_elementsB[0]);
        m_elementsA[0].firstChild = nullptr;
    }
    if (m_view.paths != nullptr)
        std::fill(m_view.paths, m_view.paths + kElements, nullptr);
    m_shapeList.shape.Free();
    m_legLengths.clear();
    m_loadedIndex = -1;
}

int cvnMapMatchingSimulator::Start(IMapDbSession* mapSet, const cvnIRoutePath* route, int32_t routeNumber)
{
    if (mapSet == nullptr)
        return -1;
    if (route == nullptr) {
        Stop();
        return 0;
    }
    m_stopped = false;
    if (m_route != nullptr && routeNumber != m_routeNumber)
        Stop();
    m_routeNumber = routeNumber;
    m_route = route;
    m_routeLength = static_cast<float>(route->GetTotalLength());
    m_segmentCount = static_cast<int32_t>(route->GetSegmentCount());
    m_client = std::make_unique<CMapDbClient>(mapSet);
    m_finished = false;
    return m_client->IsBound() ? 0 : -1;
}

void cvnMapMatchingSimulator::Stop()
{
    m_route = nullptr;
    m_stopped = false;
    m_distance = 0.0f;
    m_index = 0;
    m_progress = 0.0f;
    m_firstSegment = true;
    m_segmentCount = 0;
    m_routeLength = 0.0f;
    m_finished = true;
    m_loadedIndex = -1;
    m_legLengths.clear();
    m_stepDone = false;
    m_elapsed = 0.0f;
    m_stepDistance = 0.0f;
}

void cvnMapMatchingSimulator::SetSpeedFactor(float factor)
{
    if (factor > 0.0f && std::isfinite(factor))
        m_speedFactor = factor;
}

float cvnMapMatchingSimulator::SegmentSpeed(int32_t index) const
{
    float speed = kPedestrianSpeed;
    if (m_route != nullptr && m_route->GetKind() != 1) {
        const uint32_t kmh = CRoutingLayers::GetSpeed(m_route->GetSegment(static_cast<uint32_t>(index)));
        // Without a speed (outside the table) the vehicle walks rather than standing forever.
        if (kmh > 0)
            speed = static_cast<float>(kmh) * kKmhToMs;
    }
    return speed * m_speedFactor;
}

float cvnMapMatchingSimulator::RouteLength(int32_t index) const
{
    return m_route == nullptr ? 0.0f : static_cast<float>(m_route->GetRouteLength(static_cast<uint32_t>(index)));
}

float cvnMapMatchingSimulator::FullLength(int32_t index) const
{
    if (m_route == nullptr || m_client == nullptr)
        return 0.0f;
    return static_cast<float>(cvnGetSegmentLength(m_route->GetSegment(static_cast<uint32_t>(index)), *m_client));
}

int cvnMapMatchingSimulator::Step()
{
    if (m_route == nullptr || m_segmentCount == 0)
        return -1;
    if (m_finished) {
        m_stepDistance = 0.0f;
        return static_cast<int>(m_distance);
    }
    float t = m_timeStep;
    m_stepDistance = 0.0f;
    float v = SegmentSpeed(m_index);
    while (t > 0.0001f) {
        const float length = RouteLength(m_index);
        float rem = length - m_progress;
        if (m_firstSegment) {
            const float full = FullLength(m_index);
            m_progress = full - length - v * t;
            if (m_progress < 0.0f) {
                m_progress = 0.0f;
                rem = full;
            } else {
                rem = length;
            }
            m_firstSegment = false;
        }
        const float tseg = rem / v;
        if (tseg < t) {
            if (m_index >= m_segmentCount - 1) {
                m_distance = m_routeLength + 0.5f;
                m_progress = length;
                m_elapsed += tseg;
                m_stepDistance += rem;
                m_finished = true;
                t = 0.0f;
            } else {
                ++m_index;
                v = SegmentSpeed(m_index);
                m_distance += rem;
                m_progress = 0.0f;
                m_elapsed += tseg;
                m_stepDistance += rem;
                t -= tseg;
            }
        } else {
            const float d = v * t;
            m_distance += d;
            m_progress += d;
            m_elapsed += t;
            m_stepDistance += d;
            t = 0.0f;
        }
    }
    m_progress = std::max(m_progress, 0.0f);
    m_elapsed = std::max(m_elapsed, 0.0f);
    return static_cast<int>(m_distance);
}

int cvnMapMatchingSimulator::MoveBy(int32_t delta)
{
    float rest = static_cast<float>(delta);
    float v = SegmentSpeed(m_index);
    if (rest > 0.0f) {
        for (;;) {
            const float length = RouteLength(m_index);
            float rem = length - m_progress;
            if (m_firstSegment) {
                const float full = FullLength(m_index);
                if (m_progress == 0.0f)
                    m_progress = std::max(full - length, 0.0f);
                rem = full - m_progress;
                m_firstSegment = false;
            }
            if (rem >= rest) {
                m_distance += rest;
                m_progress += rest;
                m_elapsed += rest / v;
                break;
            }
            if (m_index >= m_segmentCount - 1) {
                m_distance = m_routeLength;
                m_progress = length;
                m_elapsed += rem / v;
                break;
            }
            m_elapsed += rem / v;
            ++m_index;
            v = SegmentSpeed(m_index);
            m_progress = 0.0f;
            m_distance += rem;
            rest -= rem;
        }
    } else {
        while (rest < 0.0f) {
            if (m_progress + rest >= 0.0f) {
                m_distance += rest;
                m_progress += rest;
                m_elapsed += rest / v;
                break;
            }
            if (m_index == 0) {
                m_distance = 0.0f;
                m_progress = 0.0f;
                break;
            }
            m_distance -= m_progress;
            rest += m_progress;
            m_elapsed -= m_progress / v;
            --m_index;
            v = SegmentSpeed(m_index);
            m_progress = RouteLength(m_index);
        }
    }
    m_distance = std::max(m_distance, 0.0f);
    m_elapsed = std::max(m_elapsed, 0.0f);
    return static_cast<int>(m_distance);
}

int cvnMapMatchingSimulator::Jump(int32_t value, int kind)
{
    if (m_route == nullptr)
        return -1;
    float target = m_distance;
    if (kind == 0)
        target = static_cast<float>(value);
    else if (kind == 1)
        target = m_distance + static_cast<float>(value);
    else if (kind == 2)
        target = m_routeLength + static_cast<float>(value);
    target = std::clamp(target, 0.0f, m_routeLength);
    const int32_t delta = static_cast<int32_t>(target - m_distance);
    if (delta != 0) {
        // A jump back from the end drives again.
        m_finished = false;
        MoveBy(delta);
    }
    m_stepDone = true;
    m_stepDistance = 0.0f;
    return static_cast<int>(m_distance);
}

int cvnMapMatchingSimulator::GetSimulatedResult(cvnMMResult_t& out)
{
    if (m_stopped || m_client == nullptr || m_route == nullptr || m_segmentCount == 0)
        return -1;
    const int distance = m_stepDone ? static_cast<int>(m_distance) : Step();
    if (GetLocalMMResult(out) != 0) {
        bvErrorLog_Write(kSource, __LINE__, "Simulation: GetLocalMMResult FAILED");
        return -1;
    }
    m_stepDone = false;
    return distance;
}

int cvnMapMatchingSimulator::GetCandidateList(cvnMMCandidateList_t& out) const
{
    if (m_view.items == nullptr || m_view.paths == nullptr || m_elementsA == nullptr)
        return -1;
    out = cvnMMCandidateList_t{m_view.capacity, m_view.pathCapacity, m_view.count, m_view.items, m_view.paths};
    return 0;
}

int cvnMapMatchingSimulator::LoadElement(SegTreeElement* element, int32_t index)
{
    FreeShapePoints(element);
    if (element == nullptr || m_client == nullptr)
        return -1;
    const CRoadSegment segment = m_route->GetSegment(static_cast<uint32_t>(index));
    const int read = cvnGetSegmentShape(segment, m_shapeList, *m_client);
    if (read != 0)
        return read;
    ClearElement(*element);
    element->segment = segment;
    CRoadSegment::GetStartPoint(element->startPoint, segment);
    CRoadSegment::GetEndPoint(element->endPoint, segment);
    element->endKey = element->endPoint;
    element->life = SegTreeElement::kLive;
    element->onRoute = 2;
    element->overshoot = 0;
    element->id = static_cast<int16_t>(index);
    element->legIndex = static_cast<int16_t>(m_shapeList.index);
    const uint16_t n = m_shapeList.shape.count;
    element->shape = new (std::nothrow) cvnMMShapeEntry_t[n];
    if (element->shape == nullptr)
        return 0;
    cvnMMFillShapeTable(*element, m_shapeList.shape.points, n, *m_client);
    return 0;
}

int cvnMapMatchingSimulator::GetLocalMMResult(cvnMMResult_t& out)
{
    if (m_route == nullptr || m_elementsA == nullptr || m_elementsB == nullptr)
        return -1;
    const CRoadSegment segment = m_route->GetSegment(static_cast<uint32_t>(m_index));
    SegTreeElement& a = m_elementsA[0];
    SegTreeElement& b = m_elementsB[0];
    if (m_loadedIndex != m_index) {
        std::fill(m_view.paths, m_view.paths + kElements, nullptr);
        LoadElement(&a, m_index);
        a.firstChild = nullptr;
        // Element A is the candidate only while a segment follows it: on the last one the
        // list is empty and the position moves with each step alone.
        const bool followed = m_index + 1 < m_segmentCount;
        m_view.count = followed ? 1 : 0;
        if (followed && LoadElement(&b, m_index + 1) == 0) {
            m_view.paths[0] = &b;
            a.firstChild = &b;
            b.overshoot = 1;
        } else {
            FreeShapePoints(&b);
        }
        m_view.items[0].element = &a;
        if (cvnGetSegmentShape(segment, m_shapeList, *m_client) != 0)
            return -1;
        m_legLengths.clear();
        const CShapeBuffer& shape = m_shapeList.shape;
        for (uint16_t i = 0; i + 1 < shape.count; ++i) {
            cvnMicroDegPoint p{0, 0};
            cvnMicroDegPoint q{0, 0};
            cvnMapPointToMicroDeg(*m_client, shape.points[i], p);
            cvnMapPointToMicroDeg(*m_client, shape.points[i + 1], q);
            m_legLengths.push_back(static_cast<float>(cvnGeoInverseMicroDeg(p, q, nullptr, nullptr, 0)));
        }
        m_loadedIndex = m_index;
    }

    const CShapeBuffer& shape = m_shapeList.shape;
    if (shape.count == 0)
        return -1;
    const int32_t legs = static_cast<int32_t>(m_legLengths.size());
    float left = m_progress;
    int32_t leg = 0;
    while (leg < legs - 1 && left > 0.0f && left > m_legLengths[leg]) {
        left -= m_legLengths[leg];
        ++leg;
    }
    // A leg of no length (points closer than half a metre) has no direction: the next one.
    while (leg < legs - 1 && m_legLengths[leg] <= 0.0f) {
        ++leg;
        left = 0.0f;
    }
    cvnMicroDegPoint point{0, 0};
    int16_t heading = 0;
    if (legs == 0) {
        cvnMapPointToMicroDeg(*m_client, shape.points[0], point);
    } else {
        const GeoMapPoint& from = shape.points[leg];
        const GeoMapPoint& to = shape.points[leg + 1];
        heading = cvnMapBearing(*m_client, from, to);
        cvnMicroDegPoint p{0, 0};
        cvnMicroDegPoint q{0, 0};
        cvnMapPointToMicroDeg(*m_client, from, p);
        cvnMapPointToMicroDeg(*m_client, to, q);
        const float length = m_legLengths[leg];
        if (left >= length) {
            point = q;
        } else {
            const double f = length > 0.0f ? left / length : 0.0;
            point.x = static_cast<int32_t>(p.x + (static_cast<double>(q.x) - p.x) * f);
            point.y = static_cast<int32_t>(p.y + (static_cast<double>(q.y) - p.y) * f);
        }
    }

    const float full = FullLength(m_index);
    const bool ends = m_index == 0 || m_index == m_segmentCount - 1;
    out.segment = segment;
    out.routeSegment = segment;
    CRoadSegment::GetEndPoint(out.endPoint, segment);
    out.distanceToEnd = static_cast<int32_t>((ends ? full : RouteLength(m_index)) - m_progress);
    out.distanceFromStart = static_cast<int32_t>(m_progress);
    out.fraction = full > 0.0f ? static_cast<uint8_t>(std::clamp((full - m_progress) * 255.0f / full, 0.0f, 255.0f))
                               : uint8_t(0);
    out.matchedLongitude = out.projectedLongitude = point.x;
    out.matchedLatitude = out.projectedLatitude = point.y;
    out.inputAltitude = 0.0f;
    out.inputTimeWord = 0;
    out.inputTime = m_elapsed;
    out.rawLatitude = point.y;
    out.rawLongitude = point.x;
    out.rawHeading = heading;
    out.state = cvnMMResult_t::kMatched;
    out.spareByte = 0;
    out.stepDistance = static_cast<int16_t>(m_stepDistance);
    out.speed = m_finished ? int16_t(0) : static_cast<int16_t>(SegmentSpeed(m_index));
    out.heading = heading;
    out.confidence = cvnMMResult_t::kSimulatedConfidence;
    a.progress = static_cast<int32_t>(m_progress);
    return 0;
}
