// A seeded town of fixture roads for whole-route checks, and Boost Graph Library's Dijkstra over
// the same roads as the map's road network reads them back.
//
// The town is a grid of junctions moved a little from their places: each row and column is cut
// into road features of one to five blocks (so most junctions lie inside a feature's shape),
// about a tenth of the blocks missing; diagonals bent by a shape point in each block's middle
// run through a few junctions; one road in seven is one-way; every fourth row and
// column is of the faster class; a few turns are forbidden; a small grid lies apart, joined to
// nothing. The fixture takes a road's one-way code from its record number (every seventh is
// one-way against its drawing); its speed category is written into the road's arcs, and the
// records are picked to be that category modulo 8 as well.
#pragma once

#include "CFixtureRoadNetwork.h"
#include "CFixtureSegmentGeometry.h"
#include "CRoadNetwork.h"
#include "CalculatorRoutingService.h"
#include "cvnRCNetworkSuccessors.h"

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace roadtown {

// The town's one map, lent to the routing service as the program's map source lends its maps.
class TownMapSource final : public RouteCalculation::IRoutingMapSource {
public:
    explicit TownMapSource(CMapListNode* map) : m_map(map) {}
    CMapListNode* Obtain() override { return m_map; }
    void Release(CMapListNode*) override {}
    bool HasRoutingData() override { return true; }

private:
    CMapListNode* m_map;
};

using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;

constexpr uint32_t kSlowCategory = 5;
constexpr uint32_t kFastCategory = 3;

inline bool OneWayRecord(uint32_t record) { return record % 7 == 0; }
inline uint32_t CategoryOf(uint32_t record) { return record % 8; }

// A directed shape edge: record and the point indexes it runs from and to.
using EdgeKey = std::tuple<uint32_t, uint32_t, uint32_t>;
inline EdgeKey KeyOf(const CRoadSegment& s)
{
    return {s.featureId.recordNumber, s.PointIndexA(), s.PointIndexB()};
}

struct Town {
    static constexpr int kSide = 18;
    static constexpr int32_t kSpacing = 400;   // map units, about 440 m
    static constexpr int kIslandSide = 3;
    static constexpr int32_t kOrigin = 1000;   // north and east of 0/0, where the fixture maps lie

    std::vector<CFixtureRoadNetwork::Feature> features;
    std::set<uint32_t> island;        // records of the island's roads
    std::set<std::pair<EdgeKey, EdgeKey>> forbidden;   // (arriving, leaving) moves

    explicit Town(uint32_t seed)
    {
        std::mt19937 random(seed);
        std::vector<GeoMapPoint> junctions(kSide * kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                junctions[y * kSide + x] = {kOrigin + x * kSpacing + static_cast<int32_t>(random() % 81) - 40,
                                            kOrigin + y * kSpacing + static_cast<int32_t>(random() % 81) - 40};
            }
        }
        const auto at = [&](int x, int y) { return junctions[y * kSide + x]; };
        // Rows, then columns: runs of present blocks cut into features of one to five blocks.
        for (int line = 0; line < 2 * kSide; ++line) {
            const bool row = line < kSide;
            const int fixed = row ? line : line - kSide;
            const bool fast = fixed % 4 == 2;
            std::vector<GeoMapPoint> points;
            int blocks = 0;
            int wanted = 1 + static_cast<int>(random() % 5);
            const auto flush = [&] {
                if (blocks > 0)
                    Add(points, fast, random);
                points.clear();
                blocks = 0;
                wanted = 1 + static_cast<int>(random() % 5);
            };
            for (int i = 0; i + 1 < kSide; ++i) {
                const GeoMapPoint a = row ? at(i, fixed) : at(fixed, i);
                const GeoMapPoint b = row ? at(i + 1, fixed) : at(fixed, i + 1);
                if (random() % 10 == 0) {
                    flush();
                    continue;
                }
                if (points.empty())
                    points.push_back(a);
                points.push_back(b);
                if (++blocks == wanted)
                    flush();
            }
            flush();
        }
        // Diagonals through two or three junctions each.
        for (int d = 0; d < 8; ++d) {
            const int x = static_cast<int>(random() % (kSide - 3));
            const int y = static_cast<int>(random() % (kSide - 3));
            const int length = 2 + static_cast<int>(random() % 2);
            std::vector<GeoMapPoint> points{at(x, y)};
            for (int k = 1; k <= length; ++k) {
                points.push_back(Bend(at(x + k - 1, y + k - 1), at(x + k, y + k), random));
                points.push_back(at(x + k, y + k));
            }
            Add(points, false, random);
        }
        // The island, east of the town.
        const int32_t east = kOrigin + kSide * kSpacing + 3000;
        for (int line = 0; line < 2 * kIslandSide; ++line) {
            std::vector<GeoMapPoint> points;
            for (int i = 0; i < kIslandSide; ++i) {
                const int32_t c = (line % kIslandSide) * kSpacing;
                const int32_t v = i * kSpacing;
                points.push_back(line < kIslandSide ? GeoMapPoint{east + v, kOrigin + c}
                                                    : GeoMapPoint{east + c, kOrigin + v});
            }
            island.insert(Add(points, false, random, false));
        }
        ForbidTurns(random);
    }

    const CFixtureRoadNetwork::Feature* Find(uint32_t record) const
    {
        for (const auto& f : features) {
            if (f.record == record)
                return &f;
        }
        return nullptr;
    }

    void Draw(CFixtureRoadNetwork& network, CFixtureSegmentGeometry& junctions) const
    {
        for (const auto& f : features)
            network.AddFeature(f);
        // The masks as the junction data holds them: bit k of the arriving segment's mask at its
        // end B forbids the road whose key byte, seen into the junction, is k.
        for (const auto& [from, to] : forbidden) {
            const auto& [toRecord, toA, toB] = to;
            const CFixtureRoadNetwork::Feature* f = Find(toRecord);
            CRoadSegment t = CFixtureSegmentGeometry::Segment(*f, std::min(toA, toB));
            if (t.PointIndexA() != toA)
                t.Reverse();
            uint8_t key = 0;
            CFixtureSegmentGeometry::KeyByte(t.Reversed(), key);
            const auto& [record, a, b] = from;
            junctions.turnMasks[{record, a, b, 1}] |= 1u << key;
        }
    }

private:
    template <typename Random>
    static GeoMapPoint Bend(GeoMapPoint a, GeoMapPoint b, Random& random)
    {
        // Off the straight line, across it, by up to a tenth of the block.
        const int32_t dx = b.x - a.x;
        const int32_t dy = b.y - a.y;
        const double off = (static_cast<int32_t>(random() % 81) - 40) / 400.0;
        return {(a.x + b.x) / 2 - static_cast<int32_t>(std::lround(dy * off)),
                (a.y + b.y) / 2 + static_cast<int32_t>(std::lround(dx * off))};
    }

    // A record of the class, one-way in one case of seven.
    template <typename Random>
    uint32_t Add(const std::vector<GeoMapPoint>& points, bool fast, Random& random, bool mayBeOneWay = true)
    {
        const bool oneWay = mayBeOneWay && random() % 7 == 0;
        const uint32_t category = fast ? kFastCategory : kSlowCategory;
        uint32_t& next = m_next[{category, oneWay}];
        if (next == 0)
            next = category;
        while (OneWayRecord(next) != oneWay || next == 0)
            next += 8;
        CFixtureRoadNetwork::Feature f;
        f.record = next;
        f.points = points;
        f.speedCategory = static_cast<uint8_t>(category);
        features.push_back(f);
        next += 8;
        return f.record;
    }

    // At a few junctions where four roads meet in four compass ways, one turn is forbidden.
    template <typename Random>
    void ForbidTurns(Random& random)
    {
        std::map<std::pair<int32_t, int32_t>, std::vector<CRoadSegment>> leaving;
        for (const auto& f : features) {
            for (uint32_t e = 0; e + 1 < f.points.size(); ++e) {
                const CRoadSegment s = CFixtureSegmentGeometry::Segment(f, e);
                leaving[{f.points[e].x, f.points[e].y}].push_back(s);
                leaving[{f.points[e + 1].x, f.points[e + 1].y}].push_back(s.Reversed());
            }
        }
        std::vector<std::vector<CRoadSegment>> crossings;
        for (auto& [point, roads] : leaving) {
            std::set<uint8_t> keys;
            for (const CRoadSegment& r : roads) {
                uint8_t k = 0;
                CFixtureSegmentGeometry::KeyByte(r, k);
                keys.insert(k);
            }
            if (roads.size() == 4 && keys.size() == 4 && island.count(roads[0].featureId.recordNumber) == 0)
                crossings.push_back(roads);
        }
        for (int n = 0; n < 12 && !crossings.empty(); ++n) {
            const std::vector<CRoadSegment>& roads = crossings[random() % crossings.size()];
            const CRoadSegment& in = roads[random() % 4];
            const CRoadSegment& out = roads[random() % 4];
            if (in.SameSegment(out) == CRoadSegment::kDifferent)
                forbidden.insert({KeyOf(in.Reversed()), KeyOf(out)});
        }
    }

    std::map<std::pair<uint32_t, bool>, uint32_t> m_next;
};

// Dijkstra over the directed segments of the road network: a vertex per segment and way it may
// be driven, an edge per move at a junction (the way back included) that no turn mask forbids,
// weighted by the next segment's move cost, or for a distance profile that cost scaled by the
// speed-class table (the length only where the map's speeds match the table: the fixture's
// slower classes run at half those speeds, so its distance profile still favours the fast class).
class Reference {
public:
    // The distance profiles' cost of a move: its travel time scaled by the speed class.
    static uint64_t DistanceCost(const CRoadSegment& s, uint32_t time)
    {
        static constexpr uint32_t kNumerator[8] = {13, 23, 19, 4, 3, 2, 1, 1};
        static constexpr uint32_t kDenominator[8] = {10, 20, 20, 5, 5, 5, 5, 10};
        const uint32_t c = s.SpeedCategory();
        return uint64_t{time} * kNumerator[c] / kDenominator[c];
    }

    using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                        boost::property<boost::edge_weight_t, uint64_t>>;

    Reference(const Town& town, CRoadNetwork& network, bool byLength, bool withMasks) : m_moves(network)
    {
        for (const auto& f : town.features) {
            for (uint32_t e = 0; e + 1 < f.points.size(); ++e) {
                const CRoadSegment s = CFixtureSegmentGeometry::Segment(f, e);
                for (const CRoadSegment& way : {s, s.Reversed()}) {
                    const uint32_t code = way.DirectionCode();
                    cvnRCSuccessor move;
                    bool travelled = false;
                    if ((code == CRoadSegment::kBothWays || code == CRoadSegment::kOneWayAToB) &&
                        m_moves.MakeMove(way, move, travelled) && travelled) {
                        const uint32_t v = static_cast<uint32_t>(m_cost.size());
                        m_vertex[KeyOf(way)] = v;
                        m_segments.push_back(way);
                        m_cost.push_back(byLength ? DistanceCost(way, move.costWord) : move.costWord);
                        m_time.push_back(move.costWord);
                    }
                }
            }
        }
        m_graph.emplace(m_segments.size() + 1);
        for (uint32_t u = 0; u < m_segments.size(); ++u) {
            const CRoadSegment& s = m_segments[u];
            std::vector<CRoadSegment> next{s.Reversed()};
            CRoadSegment c;
            if (network.BeginConnectedQuery(s, 1)) {
                while (network.NextConnected(c))
                    next.push_back(c);
            }
            for (const CRoadSegment& t : next) {
                const auto it = m_vertex.find(KeyOf(t));
                if (it == m_vertex.end() || (withMasks && town.forbidden.count({KeyOf(s), KeyOf(t)}) != 0))
                    continue;
                boost::add_edge(u, it->second, m_cost[it->second], *m_graph);
            }
        }
    }

    // An endpoint's share of its segment (in the moves' time cost, as the endpoint search gives
    // it) in this reference's measure.
    uint64_t Share(const CRoadSegment& s, uint64_t timeShare) const
    {
        const auto it = m_vertex.find(KeyOf(s));
        if (it == m_vertex.end() || m_time[it->second] == 0)
            return timeShare;
        return static_cast<uint64_t>(std::llround(double(timeShare) * m_cost[it->second] / m_time[it->second]));
    }

    // What driving the whole segment costs; UINT64_MAX when it cannot be driven that way.
    uint64_t Cost(const CRoadSegment& s) const
    {
        const auto it = m_vertex.find(KeyOf(s));
        return it == m_vertex.end() ? UINT64_MAX : m_cost[it->second];
    }

    // The cheapest route from any start (segment and what is left of it) onto any destination
    // segment (and the part of it driven); UINT64_MAX when none is joined.
    uint64_t Optimum(const std::vector<std::pair<CRoadSegment, uint64_t>>& starts,
                     const std::vector<std::pair<CRoadSegment, uint64_t>>& destinations)
    {
        // The extra vertex is the source, joined to the starts for this query alone.
        Graph& g = *m_graph;
        const uint32_t source = static_cast<uint32_t>(m_segments.size());
        boost::clear_out_edges(source, g);
        for (const auto& [s, share] : starts) {
            const auto it = m_vertex.find(KeyOf(s));
            if (it != m_vertex.end())
                boost::add_edge(source, it->second, share, g);
        }
        std::vector<uint64_t> distance(boost::num_vertices(g));
        boost::dijkstra_shortest_paths(
            g, source,
            boost::distance_map(boost::make_iterator_property_map(distance.begin(), boost::get(boost::vertex_index, g)))
                .distance_inf(UINT64_MAX)
                .distance_zero(uint64_t{0})
                .distance_compare(std::less<>())
                .distance_combine([](uint64_t a, uint64_t b) { return a == UINT64_MAX ? a : a + b; }));
        uint64_t best = UINT64_MAX;
        for (const auto& [d, share] : destinations) {
            const auto it = m_vertex.find(KeyOf(d));
            if (it == m_vertex.end() || distance[it->second] == UINT64_MAX)
                continue;
            // Arrived at the segment's far end less what of it is not driven.
            const uint64_t whole = m_cost[it->second];
            const uint64_t reached = distance[it->second];
            bool isStart = false;
            for (const auto& [s, startShare] : starts) {
                // A route that starts on the destination segment itself is left to the calculator.
                isStart = isStart || KeyOf(s) == KeyOf(d);
            }
            if (!isStart && reached >= whole)
                best = std::min(best, reached - whole + share);
        }
        return best;
    }

private:
    cvnRCNetworkSuccessors m_moves;
    std::map<EdgeKey, uint32_t> m_vertex;
    std::vector<CRoadSegment> m_segments;
    std::vector<uint64_t> m_cost;
    std::vector<uint64_t> m_time;   // the moves' time cost, whatever the measure
    std::optional<Graph> m_graph;   // made in place: a copy of the graph warns
};

// The town and pairs the tests and the benchmark share.
constexpr uint32_t kSeed = 20270102;
constexpr int kPairs = 40;
constexpr double kDegrees = CFixtureSegmentGeometry::kDegreesPerUnit;

// Where a route is asked from and to: the middle of a shape edge of a road.
struct Pair {
    GeoPoint from;
    GeoPoint to;
    bool island;   // one end on the island: no route
};

inline GeoPoint MidEdge(const CFixtureRoadNetwork::Feature& f, uint32_t e)
{
    return {(f.points[e].x + f.points[e + 1].x) * 0.5 * kDegrees, (f.points[e].y + f.points[e + 1].y) * 0.5 * kDegrees};
}

inline std::vector<Pair> MakePairs(const Town& town)
{
    std::mt19937 random(kSeed + 1);
    std::vector<const CFixtureRoadNetwork::Feature*> inTown;
    std::vector<const CFixtureRoadNetwork::Feature*> onIsland;
    for (const auto& f : town.features)
        (town.island.count(f.record) != 0 ? onIsland : inTown).push_back(&f);
    const auto pick = [&](const std::vector<const CFixtureRoadNetwork::Feature*>& from) {
        const CFixtureRoadNetwork::Feature* f = from[random() % from.size()];
        return std::make_pair(f, MidEdge(*f, static_cast<uint32_t>(random() % (f->points.size() - 1))));
    };
    std::vector<Pair> pairs;
    while (pairs.size() < kPairs) {
        const bool island = pairs.size() % 10 == 9;
        const auto a = pick(inTown);
        const auto b = pick(island ? onIsland : inTown);
        if (a.first == b.first)
            continue;
        pairs.push_back(pairs.size() % 20 == 19 ? Pair{b.second, a.second, island} : Pair{a.second, b.second, island});
    }
    return pairs;
}

}  // namespace roadtown
