#include "cvnRCStartCandidates.h"

#include "cvnRCPathType.h"
#include "cvnRCSegmentCost.h"
#include "cvnRCTransitionEvaluator.h"

namespace {

uint32_t Clamp(int64_t v)
{
    return v < 0 ? 0u : v > kRCMaxCost ? kRCMaxCost : static_cast<uint32_t>(v);
}

}  // namespace

int cvnRCStartCandidates::Build(const cvnRCSegmentCost& cost, cvnRCTransitionEvaluator& evaluator,
                                const RouteEndpoint& endpoint, uint32_t direction, bool traffic,
                                IRCNodeValueSource* nodeValues)
{
    m_items.clear();
    m_endpoint = &endpoint;
    m_point = {endpoint.GetMapX(), endpoint.GetMapY()};
    m_secondary = endpoint.IsSecondaryLayer() != 0;
    const uint32_t count = endpoint.GetCandidateCount();
    for (uint32_t i = 0; i < count; ++i) {
        const cvnRCEndpointCandidate& c = *endpoint.GetCandidate(i);
        const CRoadSegment& s = c.associated;
        uint32_t length = c.startDistance;
        uint32_t value = c.startDistanceCopy;
        uint32_t excluded = 0;
        uint32_t nodeFlag = 0;
        uint8_t flags = 2;   // never listed
        if (traffic && s.Source() == CRoadSegment::kSourceArc) {
            uint32_t first = 0;
            uint32_t second = 0;
            if (nodeValues == nullptr || nodeValues->ReadNodeValues(s, first, second, nodeFlag) == 0) {
                m_items.clear();
                return 0;
            }
            if (first != second) {
                flags |= kRCTrafficValuesDiffer;
                double f = c.fraction;
                if (s.PointIndexA() < s.PointIndexB()) {
                    f = 1.0 - f;
                }
                const auto scaledFirst = static_cast<int64_t>(first * f);
                const auto scaledSecond = static_cast<int64_t>(second * f);
                // The difference may be negative: the sum is clamped, never wrapped.
                value = Clamp(static_cast<int64_t>(value) + scaledSecond - scaledFirst);
            }
        }
        cost.GetSegmentCost(s, direction, length, value, excluded);
        if (excluded != 0) {
            continue;
        }
        if (m_secondary) {
            value = Clamp(static_cast<int64_t>(value) + c.positionDistance);
            length = Clamp(static_cast<int64_t>(length) + c.positionDistance);
        }
        cvnRCStartCandidate r;
        r.node.segment = s;
        r.node.distance = value;
        r.node.length = length;
        r.node.restrictions = c.word;
        r.node.exitKey = c.byte;
        if (cvnRC_IsMarked(s, evaluator.Pedestrian())) {
            flags |= kRCUsedMarked;
        }
        if (nodeFlag != 0) {
            flags |= kRCTrafficStretch;
        }
        if (evaluator.TrafficAtStart(s, nodeFlag, direction) != 0) {
            flags |= kRCHistTraffic;
        }
        r.node.flags = flags;
        if (!AppendCandidate(r, static_cast<uint16_t>(i))) {
            m_items.clear();
            return 0;
        }
    }
    return 1;
}

bool cvnRCStartCandidates::AppendCandidate(const cvnRCStartCandidate& record, uint16_t index)
{
    if (m_secondary && m_endpoint != nullptr && index < m_endpoint->GetCandidateCount()) {
        const cvnRCEndpointCandidate& mine = *m_endpoint->GetCandidate(index);
        for (cvnRCStartCandidate& held : m_items) {
            const cvnRCEndpointCandidate& other = *m_endpoint->GetCandidate(held.candidateIndex);
            if (held.node.X() == record.node.X() && held.node.Y() == record.node.Y() && other.word == mine.word) {
                if (mine.startDistanceCopy < other.startDistanceCopy) {
                    held = record;
                    held.candidateIndex = index;
                }
                return true;
            }
        }
    }
    if (m_items.size() >= kMaxCount) {
        return false;
    }
    m_items.push_back(record);
    m_items.back().candidateIndex = index;
    return true;
}
