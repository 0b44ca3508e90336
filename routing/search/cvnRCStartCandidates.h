// The records a front starts from: each endpoint candidate as a node of the front's first work
// set, with the part of its segment still to travel as cost and length.
#pragma once

#include "GeoTypes.h"
#include "RouteEndpoint.h"
#include "cvnRCWorkSet.h"

#include <cstdint>
#include <vector>

class cvnRCSegmentCost;
class cvnRCTransitionEvaluator;

struct cvnRCStartCandidate {
    cvnRCNode node;
    uint16_t candidateIndex = 0;
};

constexpr uint8_t kRCTrafficValuesDiffer = 0x80;

// The road network's two traffic node values of a segment and its node flag; 0 on failure.
class IRCNodeValueSource {
public:
    virtual ~IRCNodeValueSource() = default;
    virtual int ReadNodeValues(const CRoadSegment& segment, uint32_t& first, uint32_t& second, uint32_t& flag) = 0;
};

class cvnRCStartCandidates {
public:
    static constexpr uint32_t kMaxCount = 0xFFFF;

    // Direction 0 from the start endpoint, 1 from the destination. 1, or 0 with the list empty.
    int Build(const cvnRCSegmentCost& cost, cvnRCTransitionEvaluator& evaluator, const RouteEndpoint& endpoint,
              uint32_t direction, bool traffic, IRCNodeValueSource* nodeValues);
    // A secondary-layer endpoint keeps one record per end point and word: the cheaper one.
    bool AppendCandidate(const cvnRCStartCandidate& record, uint16_t index);

    uint32_t Count() const { return static_cast<uint32_t>(m_items.size()); }
    const cvnRCStartCandidate& At(uint32_t i) const { return m_items[i]; }
    void Clear() { m_items.clear(); }
    GeoMapPoint Point() const { return m_point; }
    bool Secondary() const { return m_secondary; }

private:
    const RouteEndpoint* m_endpoint = nullptr;
    GeoMapPoint m_point{0, 0};
    bool m_secondary = false;
    std::vector<cvnRCStartCandidate> m_items;
};
