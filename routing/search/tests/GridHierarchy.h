// A grid network whose arterial sub-grids form the upper search levels, and one search over it
// set up as a calculation sets it up: each upper level lists the same roads as the base level,
// so costs add up across levels and Dijkstra over the edge-expanded base network is the
// reference. Shared by the search tests and the search benchmark.
#pragma once

#include "GridNetwork.h"
#include "ISegmentList.h"
#include "TestEvaluator.h"
#include "cvnRCContext.h"
#include "cvnRCOpenSet.h"
#include "cvnRCResultPath.h"
#include "cvnRCProfile.h"
#include "cvnRCSearch.h"
#include "cvnRCSearchStats.h"
#include "cvnRCStartCandidates.h"

#include <atomic>
#include <memory>
#include <vector>

namespace grid_hierarchy {
constexpr uint32_t kFinal = 0x80;

// Level bits of a road: 0 on every spacing^(levels-1)-th line of the grid, 1 on every
// spacing^(levels-2)-th, and so on down to levels - 1 for the rest. Level L lists, at a
// junction, the roads of levels up to L, each final there.
class LeveledGrid final : public ISuccessorSource, public IRCSegmentLevels {
public:
    LeveledGrid(GridNetwork& net, uint32_t width, uint32_t levels, uint32_t spacing)
        : m_net(net), m_width(width), m_levels(levels), m_spacing(spacing)
    {
        // Each road's level once, as a map stores it in the road's record.
        m_roadLevels.resize(net.RoadCount());
        for (uint32_t r = 0; r < net.RoadCount(); ++r) {
            m_roadLevels[r] = static_cast<uint8_t>(ComputeLevel(r));
        }
    }

    uint32_t RoadLevel(uint32_t r) const { return r < m_roadLevels.size() ? m_roadLevels[r] : ComputeLevel(r); }
    uint32_t ComputeLevel(uint32_t r) const
    {
        const GridNetwork::Road& road = m_net.RoadAt(r);
        const uint32_t ax = road.a % m_width, ay = road.a / m_width;
        const uint32_t bx = road.b % m_width, by = road.b / m_width;
        const uint32_t line = ay == by ? ay : ax;
        (void)bx;
        uint32_t step = 1;
        for (uint32_t i = 1; i < m_levels; ++i) {
            step *= m_spacing;
        }
        for (uint32_t level = 0; level + 1 < m_levels; ++level) {
            if (line % step == 0) {
                return level;
            }
            step /= m_spacing;
        }
        return m_levels - 1;
    }
    CRoadSegment Mark(CRoadSegment s) const
    {
        s.featureId.layerWord = static_cast<uint16_t>((s.featureId.layerWord & ~0x380u) |
                                                      RoadLevel(s.featureId.recordNumber) << 7);
        return s;
    }
    int EnumerateSuccessors(const CRoadSegment& node, const uint32_t (&query)[9],
                            std::vector<cvnRCSuccessor>& out) override
    {
        const uint32_t level = query[cvnRCSuccessorGenerator::kLevelSlot];
        // The base network's moves appended, then those above the level dropped in place.
        const size_t first = out.size();
        if (m_net.EnumerateSuccessors(node, query, out) == 0) {
            out.resize(first);
            return 0;
        }
        size_t kept = first;
        for (size_t i = first; i < out.size(); ++i) {
            cvnRCSuccessor& s = out[i];
            const uint32_t toLevel = RoadLevel(s.toSegment.featureId.recordNumber);
            if (toLevel > level) {
                continue;
            }
            s.toSegment.featureId.layerWord =
                static_cast<uint16_t>((s.toSegment.featureId.layerWord & ~0x380u) | toLevel << 7);
            s.nodeSegment = Mark(s.nodeSegment);
            if (level + 1 < m_levels) {
                s.toSegment.attributes |= kFinal;
            }
            if (kept != i) {
                out[kept] = s;
            }
            ++kept;
        }
        out.resize(kept);
        return 1;
    }
    uint32_t LevelIndex(const CRoadSegment& s) override { return RoadLevel(s.featureId.recordNumber); }

private:
    GridNetwork& m_net;
    uint32_t m_width;
    uint32_t m_levels;
    uint32_t m_spacing;
    std::vector<uint8_t> m_roadLevels;
};

// Every layer of the grid is a routable road layer; nothing is composite or linked.
class GridPathMap final : public IRCPathMap {
public:
    bool IsRoutableRoadLayer(uint32_t) override { return true; }
    int GetBaseSegments(const CRoadSegment&, uint32_t, std::vector<CRoadSegment>&) override { return 0; }
    int GetLinkedSegments(const CRoadSegment&, std::vector<CRoadSegment>&) override { return 1; }
    int MapToLevel(const CRoadSegment&, uint32_t, std::vector<CRoadSegment>&) override { return 0; }
    int GetSuperArcs(const CRoadSegment&, uint32_t, uint8_t, std::vector<cvnRCSuperArc>&) override { return 0; }
    bool LayerHasNodeSegments(uint32_t) override { return false; }
    uint32_t CountedLevels(const CRoadSegment&) override { return 1; }
};

class Sink final : public ISegmentList {
public:
    void Clear() override { segments.clear(); }
    uint32_t GetCount() const override { return static_cast<uint32_t>(segments.size()); }
    int Add(const CRoadSegment& s) override
    {
        segments.push_back(s);
        return 1;
    }
    const CRoadSegment* GetAtConst(uint32_t i) const override { return &segments[i]; }
    CRoadSegment* GetAt(uint32_t i) override { return &segments[i]; }
    CRoadSegment* GetData() override { return segments.data(); }

    std::vector<CRoadSegment> segments;
};

struct SearchOutcome {
    bool ok = false;
    bool fed = false;             // the route was fed in order, each segment where the last one ended
    uint64_t fedCost = 0;         // the fed route's roads and moves, with the endpoints' parts
    cvnRCSearchOutcome result;
    uint32_t startLevel = 0;
    std::vector<cvnRCWeight> weights;
    uint32_t restarts = 0;        // searches started again with the fronts held lower
    bool basePrepared = false;
    uint32_t counters[kRCSearchCounterCount] = {};
    uint64_t nodesHeld = 0;       // nodes of every work set of the search at its end
    // Nodes marked to be passed through: on levels that climb no further, and on the others.
    uint32_t passedThroughAtTop = 0;
    uint32_t passedThroughBelow = 0;
    // Nodes that were taken off an open set, and those of them given their junction marks.
    uint32_t closed = 0;
    uint32_t junctionMarked = 0;
    bool candidateMarked = false;   // the start side's candidate at its first level
};

// One search between two grid endpoints, set up as a calculation sets it up.
class GridHierarchy {
public:
    GridHierarchy(GridNetwork& net, LeveledGrid& grid, uint32_t levels, const cvnRCProfile& profile)
        : m_net(net), m_grid(grid), m_levels(levels), m_profile(profile), m_eval(profile)
    {
        m_eval.SetPenalties(GridNetwork::kFerryPenalty, GridNetwork::kTollPenalty, GridNetwork::kAccessPenalty);
        m_eval.Over(net);
    }

    SearchOutcome Run(const GridEndpoint& start, const GridEndpoint& destination, bool nonRoutable[2] = nullptr,
                      const std::atomic<uint32_t>* cancel = nullptr, bool withDestination = true)
    {
        cvnRCStartCandidates candidates[2];
        candidates[1].AppendCandidate({Node(start), 0}, 0);
        if (withDestination) {
            candidates[0].AppendCandidate({Node(destination), 0}, 0);
        }
        cvnRCSearchStats stats;
        OpenSet open[2] = {OpenSet(&stats), OpenSet(&stats)};
        cvnRCExitCounter exits[2];
        cvnRCSearchSetup s;
        cvnRCPreparationContext& c = s.context;
        c.levels = m_levels;
        for (uint32_t i = 0; i < 2; ++i) {
            c.open[i] = &open[i];
            c.candidates[i] = &candidates[i];
            c.exits[i] = &exits[i];
            c.nonRoutable[i] = nonRoutable != nullptr && nonRoutable[i];
        }
        c.distanceClass = &m_profile.classes[0];
        c.endpoints[0] = m_net.Point(destination.junction);
        c.endpoints[1] = m_net.Point(start.junction);
        c.order.mode = 2;
        c.source = m_source != nullptr ? m_source : &m_grid;
        c.segmentLevels = &m_grid;
        c.cost = &m_eval.Cost();
        c.evaluator = &m_eval.Get();
        c.stats = &stats;
        c.profileIndex = kRCQuickest;
        GridPathMap map;
        std::atomic<uint32_t> noCancel{0};
        cvnRCPathPieceServices services;
        services.unpack.network = &m_grid;
        services.unpack.map = &map;
        services.unpack.cancel = &noCancel;
        services.evaluator = &m_eval.Get();
        services.segmentLevels = &m_grid;
        services.stats = &stats;
        services.configuredLevels = m_levels;
        services.profileIndex = kRCQuickest;
        cvnRCPathPieces paths(services);
        cvnRCSearchPieces pieces(paths);
        c.walk = &pieces;
        s.pieces = &pieces;
        s.profile = &m_profile;
        s.distance = 1e9;
        s.cancel = cancel;
        cvnRCSearch search(s);
        SearchOutcome out;
        out.ok = search.Run(out.result);
        out.startLevel = search.Level(cvnRCSide::kStart);
        out.weights = search.RunWeights();
        out.restarts = search.Restarts();
        out.basePrepared = search.Front(m_levels - 1, cvnRCSide::kStart).workSet != nullptr;
        stats.GetStats(out.counters);
        if (const cvnRCWorkSet* first = search.Front(m_levels - 1, cvnRCSide::kStart).workSet.get();
            first != nullptr && first->Size() != 0) {
            out.candidateMarked = (first->Node(0)->marks & 0x80) != 0;
        }
        for (uint32_t level = 0; level < m_levels; ++level) {
            for (const cvnRCSide side : {cvnRCSide::kStart, cvnRCSide::kDestination}) {
                const cvnRCFrontLevel& f = search.Front(level, side);
                out.nodesHeld += f.workSet != nullptr ? f.workSet->Size() : 0;
                uint32_t& passed = search.LevelMap()[level] == 255 ? out.passedThroughAtTop : out.passedThroughBelow;
                for (uint32_t k = 0; f.workSet != nullptr && k < f.workSet->Size(); ++k) {
                    const cvnRCNode& n = *f.workSet->Node(k);
                    passed += (n.flags & 0x40) != 0 ? 1 : 0;
                    const bool closed = (n.flags & kRCListMask) == 1;
                    out.closed += closed ? 1 : 0;
                    out.junctionMarked += closed && (n.marks & 0x80) != 0 ? 1 : 0;
                }
            }
        }
        if (out.ok && out.result.type == cvnRCBestConnection::kConnected && out.result.pieces != kRCPieceFailed) {
            Sink sink;
            cvnRCRouteTotals totals;
            const int fed = paths.FeedRoute(search.PieceView(), sink, totals);
            std::vector<CRoadSegment> route{m_net.Away(start.road, m_net.Far(start.road, start.junction))};
            route.insert(route.end(), sink.segments.begin(), sink.segments.end());
            route.push_back(m_net.Away(destination.road, destination.junction));
            out.fed = fed == (out.result.empty ? 0 : 1) && sink.segments.size() == out.result.pieces;
            out.fedCost = static_cast<uint64_t>(start.cost) + destination.cost;
            for (size_t i = 1; i < route.size(); ++i) {
                out.fed = out.fed && route[i - 1].endBx == route[i].endAx && route[i - 1].endBy == route[i].endAy;
                out.fedCost += GridNetwork::Penalty(route[i - 1], route[i]);
                if (i + 1 < route.size()) {
                    out.fedCost += m_net.RoadAt(route[i].featureId.recordNumber).cost;
                }
            }
        }
        return out;
    }

    // The search asks this source for its moves in place of the grid (one that counts them, say).
    void AskThrough(ISuccessorSource* source) { m_source = source; }

private:
    cvnRCNode Node(const GridEndpoint& e) const
    {
        cvnRCNode n;
        n.segment = m_grid.Mark(m_net.Away(e.road, m_net.Far(e.road, e.junction)));
        n.distance = e.cost;
        n.exitKey = m_net.Key(e.road, e.junction);
        n.flags = 0;
        return n;
    }

    GridNetwork& m_net;
    LeveledGrid& m_grid;
    uint32_t m_levels;
    const cvnRCProfile& m_profile;
    TestEvaluator m_eval;
    ISuccessorSource* m_source = nullptr;
};

// Exact settings: weight 1/1, every level worked by both fronts, no limits after a connection.
inline cvnRCProfile ExactProfile(uint32_t levels)
{
    cvnRCProfile p;
    p.classes = {cvnRCDistanceClass::Default(levels)};
    for (cvnRCIteration& it : p.classes[0].iterations) {
        it.solveType = 1;
        it.weights = {cvnRCFraction::Of(1, 1)};
        it.extrasBeforeFirst = {0};
    }
    p.levelUse.assign(levels, cvnRCSearchSetUse{});
    p.changeDirectionOften = 0;
    p.bidirectionalExtraAfterConnection = 65535;
    p.oneDirectionExtraAfterConnection = 65535;
    p.minimumExtraAfterConnection = 0xFFFF;
    return p;
}

// The freeway-preferring profile's short class on three levels: exact at the top, 4/3 in the
// middle, the base level worked by one front with 4/3 then 8/3.
inline cvnRCProfile ShippedLikeProfile()
{
    cvnRCProfile p;
    cvnRCDistanceClass c = cvnRCDistanceClass::Default(3);
    const int16_t containers[3] = {0, 200, 50};
    const int16_t extras[3] = {0, 500, 400};
    for (uint32_t level = 0; level < 3; ++level) {
        cvnRCIteration& it = c.iterations[level];
        it.initialContainerSize = containers[level];
        it.extraQuantityAfterFirst = extras[level];
        it.solveType = level < 2 ? 1 : 0;
        it.weights = {level == 0 ? cvnRCFraction::Of(1, 1) : cvnRCFraction::Of(4, 3)};
        it.extrasBeforeFirst = {0};
    }
    c.iterations[2].weights.push_back(cvnRCFraction::Of(8, 3));
    c.iterations[2].extrasBeforeFirst = {200, 0};
    p.classes = {c};
    p.levelUse.assign(3, cvnRCSearchSetUse{});
    p.minimumExtraAfterConnection = 350;
    p.extraAfterConnectionPercentage = 0.1f;
    return p;
}

}   // namespace grid_hierarchy
