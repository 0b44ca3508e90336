// A one-level search over a grid network: the evaluator, work sets and open sets of both
// fronts, the successor caches in a block of search memory, and the fronts seeded from the
// endpoints' roads as the level preparation will seed them.
#pragma once

#include "GridNetwork.h"
#include "TestEvaluator.h"
#include "cvnRCContext.h"
#include "cvnRCLevelRun.h"
#include "cvnRCSearchStats.h"

#include <atomic>
#include <memory>
#include <vector>

// Both fronts' work sets, one node per junction and arriving road, each bound to its open set.
inline void MakeFronts(std::unique_ptr<cvnRCWorkSet> (&sets)[2], std::unique_ptr<OpenSet> (&open)[2],
                       cvnRCSearchStats& stats)
{
    cvnRCNodeOrder order;
    order.mode = 2;
    for (uint32_t i = 0; i < 2; ++i) {
        sets[i] = std::make_unique<cvnRCWorkSet>(order, cvnRCNodeAllocator{});
        open[i] = std::make_unique<OpenSet>(&stats);
        open[i]->Bind(sets[i].get());
    }
}

// The evaluator, work sets and open sets of both fronts, the grid's penalties and the successor
// caches in a block of search memory, for a one-level run between two points; a derived harness
// seeds the fronts through Push.
class LevelRunHarness {
public:
    LevelRunHarness(IRCTransitionMap& map, ISuccessorSource& source, GeoMapPoint start, GeoMapPoint destination,
                    cvnRCWeight weight, cvnRCTraceSink* trace, uint32_t kind, bool cache)
        : m_weight(weight)
    {
        m_eval.SetPenalties(GridNetwork::kFerryPenalty, GridNetwork::kTollPenalty, GridNetwork::kAccessPenalty);
        m_eval.Over(map, trace);
        MakeFronts(m_sets, m_open, m_stats);
        m_regionBlock.assign(64 * kRCSearchPageSize / 8, 0);
        const auto block = reinterpret_cast<uintptr_t>(m_regionBlock.data());
        m_regions.SetBlock(block, block + 64 * kRCSearchPageSize);
        m_regions.ResetForSearch(2, 0, 0, 0);

        m_p.kind = kind;
        m_p.sets[0] = m_sets[0].get();
        m_p.sets[1] = m_sets[1].get();
        m_p.open[0] = m_open[0].get();
        m_p.open[1] = m_open[1].get();
        m_p.endpoints[0] = start;
        m_p.endpoints[1] = destination;
        m_p.stats = &m_stats;
        m_p.afterConnection = 65535;
        m_p.weight = &m_weight;
        m_p.cancel = &m_cancel;
        m_p.front.trace = trace;
        m_p.front.evaluator = &m_eval.Get();
        m_p.front.source = &source;
        m_p.front.regions = cache ? &m_regions : nullptr;
    }
    LevelRunHarness(const LevelRunHarness&) = delete;
    LevelRunHarness& operator=(const LevelRunHarness&) = delete;

    int Run(uint32_t& cost)
    {
        cvnRCLevelRun run(m_p);
        const int r = run.Run(cost);
        m_limit = run.Limit();
        m_boundCalls = run.BoundCalls();
        m_boundScans = run.BoundScans();
        m_connection[0] = run.ConnectionNode(0);
        m_connection[1] = run.ConnectionNode(1);
        return r;
    }

    cvnRCLevelRunParams& Params() { return m_p; }
    cvnRCSearchStats& Stats() { return m_stats; }
    std::atomic<uint32_t>& Cancel() { return m_cancel; }
    uint32_t Limit() const { return m_limit; }
    uint64_t BoundCalls() const { return m_boundCalls; }
    uint64_t BoundScans() const { return m_boundScans; }
    OpenSet& Open(uint32_t i) { return *m_open[i]; }
    // Front 0 grows from the start, front 1 from the destination.
    cvnRCWorkSet& Set(uint32_t i) { return *m_sets[i]; }
    // The meeting nodes of the last run's connection, -1 without one.
    int32_t Connection(uint32_t i) const { return m_connection[i]; }

protected:
    // A seed node into the front's work set and open set, keyed towards the other endpoint.
    void Push(uint32_t front, const cvnRCNode& n)
    {
        m_sets[front]->Insert(n);
        m_sets[front]->Box().Widen(n.X(), n.Y());
        const cvnRCTarget target{front == 0 ? m_p.endpoints[1] : m_p.endpoints[0], &m_weight};
        m_open[front]->Push(m_sets[front]->Size() - 1, cvnRC_WeightedEstimate(target, n), 0xFFFFFFFFu, 0xFFFFFFFFu);
    }

private:
    cvnRCWeight m_weight;
    TestEvaluator m_eval;
    std::unique_ptr<cvnRCWorkSet> m_sets[2];
    std::unique_ptr<OpenSet> m_open[2];
    cvnRCSearchStats m_stats;
    std::vector<uint64_t> m_regionBlock;
    SearchRegionManager m_regions{2};
    std::atomic<uint32_t> m_cancel{0};
    cvnRCLevelRunParams m_p;
    uint32_t m_limit = 0;
    uint64_t m_boundCalls = 0;
    uint64_t m_boundScans = 0;
    int32_t m_connection[2] = {-1, -1};
};

class GridSearch : public LevelRunHarness {
public:
    GridSearch(GridNetwork& net, const GridEndpoint& start, const GridEndpoint& destination, cvnRCWeight weight = {1, 1},
               cvnRCTraceSink* trace = nullptr, uint32_t kind = 0, bool cache = true)
        : LevelRunHarness(net, net, net.Point(start.junction), net.Point(destination.junction), weight, trace, kind,
                          cache),
          m_net(net)
    {
        Seed(0, start);
        Seed(1, destination);
    }

private:
    void Seed(uint32_t front, const GridEndpoint& e)
    {
        cvnRCNode n;
        n.segment = m_net.Away(e.road, m_net.Far(e.road, e.junction));
        n.distance = e.cost;
        n.exitKey = m_net.Key(e.road, e.junction);
        n.flags = 0;
        Push(front, n);
    }

    GridNetwork& m_net;
};
