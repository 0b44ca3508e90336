// A road network for search tests: a grid of junctions with perturbed points, one-way roads,
// speed categories, ferries, tolls and controlled access, served as the connected-segment
// query; and the same network as an edge-expanded graph (a vertex per directed segment, an
// edge per allowed move) for Boost Graph Library's Dijkstra as the reference.
#pragma once

#include "CRoutingConfig.h"
#include "cvnRCMeeting.h"
#include "cvnRCSegmentCost.h"
#include "cvnRCSuccessor.h"
#include "OpenTransitionMap.h"
#include "cvnRCTransitionEvaluator.h"

#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <boost/property_map/property_map.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <utility>
#include <vector>

class GridNetwork final : public ISuccessorSource, public OpenTransitionMap {
public:
    static constexpr uint32_t kFerryPenalty = 300;
    static constexpr uint32_t kTollPenalty = 400;
    static constexpr uint32_t kAccessPenalty = 500;

    struct Road {
        uint32_t a, b;   // junctions; the stored orientation runs a -> b
        uint32_t cost;
        uint32_t code;   // 0 one-way a -> b, 1 one-way b -> a, 2 both
        bool ferry, toll, access, traffic;
        uint32_t speed;
    };

    // trafficEvery: one road in that many is a traffic stretch (0 none).
    GridNetwork(uint32_t width, uint32_t height, uint32_t seed, uint32_t trafficEvery = 0)
        : m_trafficEvery(trafficEvery), m_width(width), m_height(height)
    {
        std::mt19937 random(seed);
        m_points.resize(width * height);
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                m_points[y * width + x] = {static_cast<int32_t>(x * 1000 + random() % 400),
                                           static_cast<int32_t>(y * 1000 + random() % 400)};
            }
        }
        m_incident.resize(m_points.size());
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                const uint32_t j = y * width + x;
                if (x + 1 < width && random() % 20 != 0) {
                    AddRoad(j, j + 1, random);
                }
                if (y + 1 < height && random() % 20 != 0) {
                    AddRoad(j, j + width, random);
                }
            }
        }
        // Each road's place among the roads of its two junctions.
        m_keys.assign(m_roads.size(), {255, 255});
        for (uint32_t j = 0; j < m_incident.size(); ++j) {
            for (uint32_t k = 0; k < m_incident[j].size() && k < 255; ++k) {
                const uint32_t r = m_incident[j][k];
                m_keys[r][m_roads[r].a == j ? 0 : 1] = static_cast<uint8_t>(k);
            }
        }
        // Every junction's moves, made once and held side by side.
        m_first.resize(m_points.size() + 1);
        for (uint32_t j = 0; j < m_incident.size(); ++j) {
            m_first[j] = static_cast<uint32_t>(m_ends.size());
            for (const uint32_t r : m_incident[j]) {
                m_ends.push_back(MakeEnd(r, j));
            }
        }
        m_first[m_points.size()] = static_cast<uint32_t>(m_ends.size());
    }

    uint32_t JunctionCount() const { return static_cast<uint32_t>(m_points.size()); }
    uint32_t RoadCount() const { return static_cast<uint32_t>(m_roads.size()); }
    GeoMapPoint Point(uint32_t j) const { return m_points[j]; }
    const std::vector<uint32_t>& Incident(uint32_t j) const { return m_incident[j]; }
    const Road& RoadAt(uint32_t r) const { return m_roads[r]; }
    // Changes road r's direction code (0 a -> b, 1 b -> a, 2 both); build a reference after it.
    void SetCode(uint32_t r, uint32_t code)
    {
        m_roads[r].code = code;
        for (const uint32_t j : {m_roads[r].a, m_roads[r].b}) {
            m_ends[m_first[j] + Key(r, j)] = MakeEnd(r, j);
        }
    }

    // Road r as a segment leaving junction j.
    CRoadSegment Away(uint32_t r, uint32_t j) const
    {
        const Road& road = m_roads[r];
        CRoadSegment s;
        s.featureId.recordNumber = r;
        s.featureId.layerWord = static_cast<uint16_t>(road.speed << 10);
        s.endWordA = static_cast<uint16_t>((road.a & 0x1FFF) | (road.access ? 0x2000 : 0));
        s.endWordB = static_cast<uint16_t>((road.b & 0x1FFF) | (road.toll ? 0x4000 : 0));
        s.endAx = m_points[road.a].x * 2;
        s.endAy = m_points[road.a].y * 2;
        s.endBx = m_points[road.b].x * 2;
        s.endBy = m_points[road.b].y * 2;
        s.attributes = CRoadSegment::kFilled | road.code << 3 | CRoadSegment::kNoHeadings |
                       (road.ferry ? CRoadSegment::kFerry : 0u);
        return road.a == j ? s : s.Reversed();
    }
    uint32_t Far(uint32_t r, uint32_t j) const { return m_roads[r].a == j ? m_roads[r].b : m_roads[r].a; }
    // The road's key at the junction: its place among the junction's roads.
    // 255 when the road does not meet the junction.
    uint8_t Key(uint32_t r, uint32_t j) const
    {
        return m_roads[r].a == j ? m_keys[r][0] : m_roads[r].b == j ? m_keys[r][1] : 255;
    }
    cvnRCSuccessor Successor(uint32_t r, uint32_t j) const
    {
        cvnRCSuccessor s;
        s.toSegment = Away(r, j);
        s.nodeSegment = s.toSegment;
        s.lengthWord = m_roads[r].cost | (m_roads[r].traffic ? cvnRCSuccessor::kTrafficStretch : 0u);
        s.costWord = m_roads[r].cost;
        s.entryKey = Key(r, j);
        s.exitKey = Key(r, Far(r, j));
        return s;
    }

    // The junction at a point, by its grid cell (every junction lies in the first 400 units of
    // its cell); -1 for a point that is no junction.
    int32_t JunctionAt(int32_t x, int32_t y) const
    {
        if (x < 0 || y < 0) {
            return -1;
        }
        const uint32_t cx = static_cast<uint32_t>(x) / 1000;
        const uint32_t cy = static_cast<uint32_t>(y) / 1000;
        if (cx >= m_width || cy >= m_height) {
            return -1;
        }
        const uint32_t j = cy * m_width + cx;
        return m_points[j].x == x && m_points[j].y == y ? static_cast<int32_t>(j) : -1;
    }

    int EnumerateSuccessors(const CRoadSegment& node, const uint32_t (&)[9], std::vector<cvnRCSuccessor>& out) override
    {
        ++queries;
        const int32_t x = CRoadSegment::Coordinate(node.endBx);
        const int32_t y = CRoadSegment::Coordinate(node.endBy);
        if (x < 0 || y < 0 || static_cast<uint32_t>(x) / 1000 >= m_width || static_cast<uint32_t>(y) / 1000 >= m_height) {
            return 0;
        }
        const uint32_t j = static_cast<uint32_t>(y) / 1000 * m_width + static_cast<uint32_t>(x) / 1000;
        const End* end = m_ends.data() + m_first[j];
        const End* const last = m_ends.data() + m_first[j + 1];
        // A junction's moves start at its point: the first one tells whether the point is the
        // junction's, without a look at the points apart.
        const bool atJunction = end != last ? CRoadSegment::Coordinate(end->segment.endAx) == x &&
                                                  CRoadSegment::Coordinate(end->segment.endAy) == y
                                            : JunctionAt(x, y) >= 0;
        if (!atJunction) {
            return 0;
        }
        // Each record written once, whole: a resize would first fill every one with defaults.
        for (; end != last; ++end) {
            out.push_back(cvnRCSuccessor{.lengthWord = end->lengthWord,
                                         .toSegment = end->segment,
                                         .costWord = end->cost,
                                         .exitKey = end->exitKey,
                                         .entryKey = end->entryKey,
                                         .nodeSegment = end->segment});
        }
        return 1;
    }

    // The penalty of a move as the evaluator sets it on this network.
    static uint32_t Penalty(const CRoadSegment& from, const CRoadSegment& to)
    {
        if (((from.attributes ^ to.attributes) & CRoadSegment::kFerry) != 0) {
            return kFerryPenalty;
        }
        uint32_t p = 0;
        if (((from.endWordB ^ to.endWordB) & 0x4000) != 0) {
            p += kTollPenalty;
        }
        if (((from.endWordA ^ to.endWordA) & 0x2000) != 0) {
            p += kAccessPenalty;
        }
        return p;
    }

    uint64_t queries = 0;

private:
    // What a move out of a junction carries beyond the record's defaults.
    struct End {
        CRoadSegment segment;
        uint32_t lengthWord;
        uint32_t cost;
        uint8_t entryKey;
        uint8_t exitKey;
    };
    End MakeEnd(uint32_t r, uint32_t j) const
    {
        const cvnRCSuccessor s = Successor(r, j);
        return {s.toSegment, s.lengthWord, s.costWord, s.entryKey, s.exitKey};
    }

    void AddRoad(uint32_t a, uint32_t b, std::mt19937& random)
    {
        Road road{};
        road.a = a;
        road.b = b;
        road.speed = random() % 8;
        // Never below the straight measure, so the estimates stay admissible.
        const uint32_t straight = cvnRC_StraightEstimate(m_points[a], m_points[b]);
        road.cost = straight + straight * (random() % 3) / 2 + 1;
        const uint32_t kind = random() % 100;
        road.code = kind < 6 ? 0 : kind < 12 ? 1 : 2;
        road.ferry = random() % 40 == 0;
        road.toll = random() % 25 == 0;
        road.access = random() % 25 == 0;
        road.traffic = m_trafficEvery != 0 && random() % m_trafficEvery == 0;
        m_incident[a].push_back(static_cast<uint32_t>(m_roads.size()));
        m_incident[b].push_back(static_cast<uint32_t>(m_roads.size()));
        m_roads.push_back(road);
    }

    uint32_t m_trafficEvery;
    uint32_t m_width;
    uint32_t m_height;
    std::vector<GeoMapPoint> m_points;
    std::vector<Road> m_roads;
    std::vector<std::vector<uint32_t>> m_incident;
    std::vector<std::array<uint8_t, 2>> m_keys;   // per road: its key at a, at b
    std::vector<uint32_t> m_first;                 // per junction: its first move in m_ends
    std::vector<End> m_ends;
};

// Where a route starts or ends: road r, seen from the junction the front first stands at.
struct GridEndpoint {
    uint32_t road;
    uint32_t junction;   // the start candidate's node ends here
    uint32_t cost;       // the partial cost of the road
};

// An endpoint on a random road of the network, at either of its junctions.
inline GridEndpoint RandomEndpoint(const GridNetwork& net, std::mt19937& random)
{
    const uint32_t r = random() % net.RoadCount();
    const GridNetwork::Road& road = net.RoadAt(r);
    return {r, random() % 2 == 0 ? road.a : road.b, road.cost / 2};
}

// A Dijkstra distance map over a vector. A plain pointer does not serve: the compressed graph's
// own get hides the pointer form inside the algorithms.
inline auto GridDistanceMap(std::vector<uint64_t>& distance)
{
    return boost::make_iterator_property_map(distance.begin(), boost::identity_property_map());
}

// The optimum by Dijkstra over the edge-expanded graph (built once per network): a vertex per
// road and direction of travel, an edge per allowed move weighted by the next road's cost and
// the move's penalty. The start road's partial cost is added at the source, the destination
// road is joined by the move's penalty and its partial cost. The graph is held compressed, in a
// few large blocks: a list per vertex and a block per edge would not fit the test programs'
// pool for the grid of 10^5 junctions.
class GridDijkstra {
public:
    using Graph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property,
                                                     boost::property<boost::edge_weight_t, uint64_t>>;

    explicit GridDijkstra(const GridNetwork& net) : m_net(net), m_graph(Build(net)) {}

    // Road r travelled away from junction from.
    uint32_t Vertex(uint32_t r, uint32_t from) const { return Vertex(m_net, r, from); }
    static uint32_t Vertex(const GridNetwork& net, uint32_t r, uint32_t from)
    {
        return 2 * r + (net.RoadAt(r).a == from ? 0u : 1u);
    }
    const Graph& G() const { return m_graph; }

    // kRCExcludedCost when unreachable.
    // The run stops once every road into the destination's junction is settled.
    uint64_t Query(const GridEndpoint& start, const GridEndpoint& destination)
    {
        m_distance.assign(boost::num_vertices(m_graph), 0);
        const uint32_t source = Vertex(start.road, m_net.Far(start.road, start.junction));
        SettleTargets visitor;
        for (const uint32_t r : m_net.Incident(destination.junction)) {
            visitor.targets.push_back(Vertex(r, m_net.Far(r, destination.junction)));
        }
        try {
            boost::dijkstra_shortest_paths(m_graph, source,
                                           boost::distance_map(GridDistanceMap(m_distance))
                                               .distance_inf(UINT64_MAX)
                                               .distance_zero(0)
                                               .distance_compare(std::less<>())
                                               .visitor(visitor));
        } catch (const SettleTargets::Settled&) {
        }
        const CRoadSegment last = m_net.Away(destination.road, destination.junction);
        uint64_t best = UINT64_MAX;
        for (const uint32_t r : m_net.Incident(destination.junction)) {
            const uint32_t from = m_net.Far(r, destination.junction);
            const uint64_t d = m_distance[Vertex(r, from)];
            if (d != UINT64_MAX) {
                best = std::min(best, start.cost + d + GridNetwork::Penalty(m_net.Away(r, from), last) +
                                          destination.cost);
            }
        }
        return best == UINT64_MAX ? kRCExcludedCost : best;
    }

private:
    struct SettleTargets : boost::default_dijkstra_visitor {
        struct Settled {};
        std::vector<uint32_t> targets;
        template <class V, class G>
        void finish_vertex(V v, const G&)
        {
            const auto it = std::find(targets.begin(), targets.end(), static_cast<uint32_t>(v));
            if (it != targets.end()) {
                targets.erase(it);
                if (targets.empty()) {
                    throw Settled{};
                }
            }
        }
    };

    static Graph Build(const GridNetwork& net)
    {
        std::vector<std::pair<uint32_t, uint32_t>> edges;
        std::vector<uint64_t> weights;
        for (uint32_t r = 0; r < net.RoadCount(); ++r) {
            for (const uint32_t from : {net.RoadAt(r).a, net.RoadAt(r).b}) {
                const CRoadSegment x = net.Away(r, from);
                const uint32_t j = net.Far(r, from);
                for (const uint32_t next : net.Incident(j)) {
                    const CRoadSegment y = net.Away(next, j);
                    const uint32_t code = y.DirectionCode();
                    if (code != CRoadSegment::kClosed && code != CRoadSegment::kOneWayBToA) {
                        edges.emplace_back(Vertex(net, r, from), Vertex(net, next, j));
                        weights.push_back(static_cast<uint64_t>(net.RoadAt(next).cost) + GridNetwork::Penalty(x, y));
                    }
                }
            }
        }
        return Graph(boost::edges_are_unsorted_multi_pass, edges.begin(), edges.end(), weights.begin(),
                     2 * net.RoadCount());
    }

    const GridNetwork& m_net;
    Graph m_graph;
    std::vector<uint64_t> m_distance;
};
