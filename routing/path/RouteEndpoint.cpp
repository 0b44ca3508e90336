#include "RouteEndpoint.h"

#include <algorithm>
#include <cstring>

cvnRCEndpointCandidate cvnRCEndpointCandidate::Empty()
{
    cvnRCEndpointCandidate c;
    std::memset(static_cast<void*>(&c), 0, sizeof c);
    c.segment = CRoadSegment::Empty();
    c.associated = CRoadSegment::Empty();
    c.fraction = -1.0;
    c.level = 255;
    return c;
}

int RouteEndpoint::AddCandidate(const cvnRCEndpointCandidate& candidate)
{
    if (!m_candidates.empty() && (candidate.LayerId() != m_layer || candidate.secondaryLayer != m_secondary)) {
        return 0;
    }
    if (m_candidates.size() >= kMaxCandidates) {
        return 0;
    }
    m_layer = static_cast<uint16_t>(candidate.LayerId());
    m_secondary = candidate.secondaryLayer;
    m_candidates.push_back(candidate);
    return 1;
}

int RouteEndpoint::MakeRecord(EndpointRecord& record, uint32_t i) const
{
    record.valid = i < GetCandidateCount() ? 1 : 0;
    if (record.valid != 0) {
        record.candidate = m_candidates[i];
        record.requestedX = m_x;
        record.requestedY = m_y;
        record.secondaryLayer = m_candidates[i].secondaryLayer;
    }
    return static_cast<int>(record.valid);
}

int RouteEndpoint::MergeIfSame(const RouteEndpoint& other)
{
    if (m_x != other.m_x || m_y != other.m_y || m_mapX != other.m_mapX || m_mapY != other.m_mapY ||
        m_layer != other.m_layer || m_secondary != other.m_secondary) {
        return 0;
    }
    if (&other == this) {
        return 1;
    }
    for (const cvnRCEndpointCandidate& c : other.m_candidates) {
        if (AddCandidate(c) != 1) {
            return 0;
        }
    }
    return 1;
}

bool RouteStop::GetFirstPoint(double& x, double& y) const
{
    if (m_first.GetCandidateCount() == 0) {
        return false;
    }
    x = m_first.GetCandidate(0)->x;
    y = m_first.GetCandidate(0)->y;
    return true;
}

void RouteStop::SetName(const char* text)
{
    m_named = text != nullptr;
    m_name = text != nullptr ? text : "";
}

int RouteStop::MergeIfSame(const RouteStop& other)
{
    if (value != other.value || set != other.set || kind != other.kind) {
        return 0;
    }
    if (&other == this) {
        return 1;
    }
    return m_first.MergeIfSame(other.m_first) == 1 && m_second.MergeIfSame(other.m_second) == 1 ? 1 : 0;
}

void RouteStop::GetBoundingBox(double (&box)[4]) const
{
    double x = 0.0;
    double y = 0.0;
    GetPosition(x, y);
    box[0] = box[1] = x;
    box[2] = box[3] = y;
    double px = 0.0;
    double py = 0.0;
    if (set != 0 && GetFirstPoint(px, py)) {
        box[0] = std::min(box[0], px);
        box[1] = std::max(box[1], px);
        box[2] = std::min(box[2], py);
        box[3] = std::max(box[3], py);
    }
}

int RouteStopList::Append(const RouteStop& stop)
{
    if (stop.set == 0) {
        return 0;
    }
    m_stops.push_back(stop);
    return 1;
}

void RouteStopList::RemoveAt(int32_t i)
{
    if (i == -1 || (static_cast<uint32_t>(i) & (1u << 27)) != 0 || static_cast<uint32_t>(i) >= m_stops.size()) {
        return;
    }
    m_stops.erase(m_stops.begin() + i);
}
