// A small hand-drawn road network for the path piece tests: junctions at fixed points, roads
// between them with one-way codes, speed categories and layers, composite link segments that
// stand for a run of base roads, linked segments, super arcs and a two-level split (minor
// roads below the upper level). It serves the connected-segment query (every road leaving the
// junction, in insertion order) and what the unpacking reads of the map.
#pragma once

#include "OpenTransitionMap.h"
#include "cvnRCLift.h"
#include "cvnRCPathUnpack.h"
#include "cvnRCSuccessor.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class TwoLevelNetwork final : public ISuccessorSource, public IRCPathMap, public IRCSegmentLevels,
                           public OpenTransitionMap {
public:
    static constexpr uint32_t kLinkLayer = 5;   // not routable

    struct Road {
        Road(uint32_t from, uint32_t to, uint32_t c = 100, uint32_t directionCode = CRoadSegment::kBothWays,
             bool isMinor = false)
            : a(from), b(to), cost(c), code(directionCode), minor(isMinor)
        {
        }
        uint32_t a, b;
        uint32_t cost = 100;
        uint32_t code = CRoadSegment::kBothWays;
        bool minor = false;
        uint32_t speed = 0;
        bool stretch = false;         // its length word carries the traffic-stretch flag
        std::vector<uint32_t> base;   // a composite: the base roads from a to b
        int32_t linked = -1;          // the one routable road the connection finder links
        std::vector<uint32_t> counterparts;   // its base-level roads, from counterpartStart on
        uint32_t counterpartStart = 0;
    };

    explicit TwoLevelNetwork(uint32_t junctions)
    {
        for (uint32_t j = 0; j < junctions; ++j) {
            m_points.push_back({static_cast<int32_t>(j * 1000), static_cast<int32_t>(j % 3 * 700)});
        }
    }
    uint32_t Add(const Road& r)
    {
        m_roads.push_back(r);
        return static_cast<uint32_t>(m_roads.size() - 1);
    }
    const Road& RoadAt(uint32_t r) const { return m_roads[r]; }

    // Road r travelled away from junction j.
    CRoadSegment Away(uint32_t r, uint32_t j) const
    {
        const Road& road = m_roads[r];
        CRoadSegment s;
        s.featureId.recordNumber = r;
        s.featureId.layerWord = static_cast<uint16_t>(road.speed << 10 | (road.base.empty() ? 0 : kLinkLayer));
        s.endWordA = static_cast<uint16_t>(road.a);
        s.endWordB = static_cast<uint16_t>(road.b);
        s.endAx = m_points[road.a].x * 2;
        s.endAy = m_points[road.a].y * 2;
        s.endBx = m_points[road.b].x * 2;
        s.endBy = m_points[road.b].y * 2;
        s.attributes = CRoadSegment::kFilled | road.code << 3 | CRoadSegment::kNoHeadings;
        if (!road.base.empty()) {
            s.attributes |= CRoadSegment::kSourceChainPiece << 5 | CRoadSegment::kEndANoSign;
        }
        return road.a == j ? s : s.Reversed();
    }
    uint32_t Far(uint32_t r, uint32_t j) const { return m_roads[r].a == j ? m_roads[r].b : m_roads[r].a; }
    uint32_t JunctionAt(int32_t x2, int32_t y2) const
    {
        for (uint32_t j = 0; j < m_points.size(); ++j) {
            if (m_points[j].x == CRoadSegment::Coordinate(x2) && m_points[j].y == CRoadSegment::Coordinate(y2)) {
                return j;
            }
        }
        return UINT32_MAX;
    }
    cvnRCSuccessor Move(uint32_t r, uint32_t j) const
    {
        cvnRCSuccessor s;
        s.toSegment = Away(r, j);
        s.nodeSegment = s.toSegment;
        s.lengthWord = m_roads[r].cost | (m_roads[r].stretch ? cvnRCSuccessor::kTrafficStretch : 0);
        s.costWord = m_roads[r].cost;
        s.exitKey = static_cast<uint8_t>(r);
        return s;
    }
    // A work-set node on road r arriving at the far end from junction j.
    cvnRCNode NodeOn(uint32_t r, uint32_t j, uint32_t distance = 0) const
    {
        cvnRCNode n;
        n.segment = Away(r, j);
        n.distance = distance;
        n.length = m_roads[r].cost;
        n.flags = 2;
        return n;
    }

    int EnumerateSuccessors(const CRoadSegment& node, const uint32_t (&query)[9],
                            std::vector<cvnRCSuccessor>& out) override
    {
        ++queries;
        lastQuery.assign(query, query + 9);
        const uint32_t j = JunctionAt(node.endBx, node.endBy);
        if (j == UINT32_MAX || failAt.count(j) != 0) {
            return 0;
        }
        for (uint32_t r = 0; r < m_roads.size(); ++r) {
            if ((m_roads[r].a == j || m_roads[r].b == j) && m_roads[r].base.empty()) {
                out.push_back(Move(r, j));
            }
        }
        return 1;
    }

    bool IsRoutableRoadLayer(uint32_t layer) override { return layer != kLinkLayer; }
    int GetBaseSegments(const CRoadSegment& composite, uint32_t, std::vector<CRoadSegment>& out) override
    {
        ++recordReads;
        const Road& road = m_roads[composite.featureId.recordNumber];
        if (unreadable.count(composite.featureId.recordNumber) != 0) {
            return 0;
        }
        Chain(road.base, road.a, composite.PointIndexA() != road.a, out);
        return 1;
    }
    int GetLinkedSegments(const CRoadSegment& segment, std::vector<CRoadSegment>& out) override
    {
        ++linkQueries;
        const Road& road = m_roads[segment.featureId.recordNumber];
        if (road.linked >= 0) {
            const auto r = static_cast<uint32_t>(road.linked);
            out.push_back(Away(r, segment.PointIndexA() == road.a ? m_roads[r].a : m_roads[r].b));
        }
        return 1;
    }
    int MapToLevel(const CRoadSegment& segment, uint32_t, std::vector<CRoadSegment>& out) override
    {
        // Its base-level roads in its running sense; a road without any is itself.
        const Road& road = m_roads[segment.featureId.recordNumber];
        if (road.counterparts.empty()) {
            out.push_back(segment);
        } else {
            Chain(road.counterparts, road.counterpartStart, segment.PointIndexA() != road.a, out);
        }
        return 1;
    }
    int GetSuperArcs(const CRoadSegment& from, uint32_t, uint8_t, std::vector<cvnRCSuperArc>& out) override
    {
        const uint32_t j = JunctionAt(from.endBx, from.endBy);
        for (const auto& arc : superArcs) {
            if (JunctionAt(arc.segments.front().endAx, arc.segments.front().endAy) == j) {
                out.push_back(arc);
            }
        }
        return 1;
    }
    bool LayerHasNodeSegments(uint32_t) override { return false; }
    uint32_t CountedLevels(const CRoadSegment& s) override
    {
        return m_roads[s.featureId.recordNumber].minor ? 0x2u : 0x3u;
    }
    uint32_t LevelIndex(const CRoadSegment& s) override { return m_roads[s.featureId.recordNumber].minor ? 1 : 0; }

    uint32_t queries = 0;
    uint32_t recordReads = 0;
    uint32_t linkQueries = 0;
    std::vector<uint32_t> lastQuery;
    std::set<uint32_t> failAt;
    std::set<uint32_t> unreadable;
    std::vector<cvnRCSuperArc> superArcs;

private:
    // The roads one after the other from junction j, or the whole run turned the other way.
    void Chain(const std::vector<uint32_t>& roads, uint32_t j, bool reversed, std::vector<CRoadSegment>& out) const
    {
        std::vector<CRoadSegment> list;
        for (const uint32_t r : roads) {
            list.push_back(Away(r, j));
            j = Far(r, j);
        }
        if (reversed) {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                out.push_back(it->Reversed());
            }
        } else {
            out.insert(out.end(), list.begin(), list.end());
        }
    }

    std::vector<GeoMapPoint> m_points;
    std::vector<Road> m_roads;
};

// A chain of segments runs on when each one starts where the one before ended.
inline bool Contiguous(const std::vector<CRoadSegment>& route)
{
    for (size_t i = 1; i < route.size(); ++i) {
        if (CRoadSegment::Coordinate(route[i - 1].endBx) != CRoadSegment::Coordinate(route[i].endAx) ||
            CRoadSegment::Coordinate(route[i - 1].endBy) != CRoadSegment::Coordinate(route[i].endAy)) {
            return false;
        }
    }
    return true;
}
