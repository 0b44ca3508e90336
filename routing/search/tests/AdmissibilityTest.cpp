// The estimates of an exact run are admissible on the grid: for every node either front
// settled, the straight estimate toward the other endpoint never exceeds the true remaining
// cost, taken from Dijkstra runs over the edge-expanded graph (reversed for the forward front).
// A settled forward node is never cheaper than the optimum to its road either.
#include "GridConfig.h"
#include "GridNetwork.h"
#include "GridSearch.h"
#include "cvnRCLevelRun.h"
#include "cvnRCMeeting.h"

#include <boost/graph/adjacency_list.hpp>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

class GridDistances {
public:
    GridDistances(const GridNetwork& net, const GridDijkstra& forward)
        : m_net(net), m_forward(forward), m_reversed(boost::num_vertices(forward.G()) + 1)
    {
        const auto weight = boost::get(boost::edge_weight, forward.G());
        for (auto [e, end] = boost::edges(forward.G()); e != end; ++e) {
            boost::add_edge(boost::target(*e, forward.G()), boost::source(*e, forward.G()), weight[*e], m_reversed);
        }
    }

    // Optimum from the start to the end of each vertex's road.
    const std::vector<uint64_t>& From(const GridEndpoint& start)
    {
        Run(m_forward.G(), Source(start), m_from);
        for (uint64_t& d : m_from) {
            d = d == UINT64_MAX ? d : d + start.cost;
        }
        return m_from;
    }

    // Remaining cost after each vertex's road: a super-target is joined to every road that
    // arrives at the destination's junction at what finishing there costs.
    const std::vector<uint64_t>& To(const GridEndpoint& destination)
    {
        const uint32_t super = static_cast<uint32_t>(boost::num_vertices(m_reversed) - 1);
        boost::clear_out_edges(super, m_reversed);
        const CRoadSegment last = m_net.Away(destination.road, destination.junction);
        for (const uint32_t r : m_net.Incident(destination.junction)) {
            const uint32_t from = m_net.Far(r, destination.junction);
            boost::add_edge(super, m_forward.Vertex(r, from),
                            static_cast<uint64_t>(GridNetwork::Penalty(m_net.Away(r, from), last)) + destination.cost,
                            m_reversed);
        }
        Run(m_reversed, super, m_to);
        return m_to;
    }

    uint32_t Source(const GridEndpoint& start) const
    {
        return m_forward.Vertex(start.road, m_net.Far(start.road, start.junction));
    }

    // The junction at the end of a node's segment.
    uint32_t EndJunction(const cvnRCNode& n) const
    {
        const GridNetwork::Road& road = m_net.RoadAt(n.segment.featureId.recordNumber);
        const GeoMapPoint b = m_net.Point(road.b);
        return n.X() == b.x && n.Y() == b.y ? road.b : road.a;
    }

private:
    // Reversed, with a super-target that is rejoined per destination.
    using Reversed = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                           boost::property<boost::edge_weight_t, uint64_t>>;

    template <class Graph>
    static void Run(const Graph& g, uint32_t source, std::vector<uint64_t>& out)
    {
        out.assign(boost::num_vertices(g), 0);
        boost::dijkstra_shortest_paths(g, source,
                                       boost::distance_map(GridDistanceMap(out))
                                           .distance_inf(UINT64_MAX)
                                           .distance_zero(0)
                                           .distance_compare(std::less<>()));
    }

    const GridNetwork& m_net;
    const GridDijkstra& m_forward;
    Reversed m_reversed;
    std::vector<uint64_t> m_from;
    std::vector<uint64_t> m_to;
};

TEST(Admissibility, EverySettledNodeOfAnExactRun)
{
    GridConfig config;
    GridNetwork net(100, 100, 31);
    GridDijkstra reference(net);
    GridDistances distances(net, reference);
    std::mt19937 random(17);
    uint64_t checked[2] = {};
    for (uint32_t pair = 0; pair < GridPairs(15); ++pair) {
        GridEndpoint e[2];
        for (GridEndpoint& x : e) {
            const uint32_t r = random() % net.RoadCount();
            x = {r, random() % 2 == 0 ? net.RoadAt(r).a : net.RoadAt(r).b, net.RoadAt(r).cost / 2};
        }
        const std::vector<uint64_t>& from = distances.From(e[0]);
        const std::vector<uint64_t>& to = distances.To(e[1]);
        // Both measures meet the optimum at the seeds, so neither is loose.
        const uint64_t optimum = reference.Query(e[0], e[1]);
        const uint32_t seed = reference.Vertex(e[1].road, e[1].junction);
        if (optimum != kRCExcludedCost) {
            EXPECT_EQ(to[distances.Source(e[0])] + e[0].cost, optimum) << pair;
            EXPECT_EQ(from[seed] - net.RoadAt(e[1].road).cost + e[1].cost, optimum) << pair;
        }
        GridSearch search(net, e[0], e[1]);
        uint32_t cost = kRCExcludedCost;
        const int result = search.Run(cost);
        ASSERT_TRUE(result == cvnRCLevelRun::kConnected || result == cvnRCLevelRun::kNoConnection) << pair;

        const cvnRCWeight one{1, 1};
        for (uint32_t front = 0; front < 2; ++front) {
            const cvnRCWorkSet& set = *search.Params().sets[front];
            const cvnRCTarget target{net.Point(e[front ^ 1].junction), &one};
            for (uint32_t k = 0; k < set.Size(); ++k) {
                const cvnRCNode& n = *set.Node(k);
                if ((n.flags & kRCListMask) != 1 || n.distance >= kRCExcludedCost) {
                    continue;
                }
                const uint32_t r = n.segment.featureId.recordNumber;
                const uint32_t j = distances.EndJunction(n);
                const uint64_t estimate = cvnRC_WeightedEstimate(target, n) - n.distance;
                uint64_t remaining = UINT64_MAX;
                if (front == 0) {
                    // Along road r to junction j.
                    const uint32_t v = reference.Vertex(r, net.Far(r, j));
                    remaining = to[v];
                    ASSERT_NE(from[v], UINT64_MAX) << pair << " node " << k;
                    EXPECT_GE(n.distance, from[v]) << pair << " node " << k;
                } else {
                    // The route leaves junction j along road r; its cost already holds r's.
                    const uint32_t v = reference.Vertex(r, j);
                    if (v != distances.Source(e[0]) && from[v] != UINT64_MAX) {
                        remaining = from[v] - net.RoadAt(r).cost;
                    }
                }
                EXPECT_LE(estimate, remaining) << pair << " front " << front << " node " << k;
                ++checked[front];
            }
        }
    }
    EXPECT_GT(checked[0], 1000u * GridPairs(15) / 15);
    EXPECT_GT(checked[1], 1000u * GridPairs(15) / 15);
}

}  // namespace
