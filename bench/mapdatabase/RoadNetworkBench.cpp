// Expansion from segment ends at the junctions of a grid road network (3 to 6 arms), handed out
// with NextEntry, against walking an adjacency list built from the same network; and the hit
// rate of the feature cache on the trace of a breadth-first search over the network.
#include "CCountingEnginePool.h"
#include "CFixtureRoadNetwork.h"
#include "CRoutingConfig.h"
#include "CSegmentAttributeReader.h"
#include "CSegmentGeometry.h"
#include "EngMemory.h"
#include "cvnBenchRatios.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

namespace {

using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CFixtureRoadNetwork;

constexpr uint32_t kFeatures = 40;
constexpr uint32_t kArcs = 50;
constexpr int32_t kGrid = 24;      // junctions per side
constexpr int32_t kSpacing = 1000;

uint64_t PointKey(GeoMapPoint p)
{
    return static_cast<uint64_t>(static_cast<uint32_t>(p.x)) << 32 | static_cast<uint32_t>(p.y);
}

// Hashed access to the fixture's arcs and features: the fixture's own scans are linear.
class IndexedAccess final : public IRoadRecordAccess {
public:
    void Build(CFixtureRoadNetwork& net, const std::vector<CFixtureRoadNetwork::Feature>& features)
    {
        m_net = &net;
        for (const CFixtureRoadNetwork::Arc& a : net.Arcs()) {
            const uint64_t id = Id(a.cell, a.record);
            m_arcs[id] = a.values;
            m_atPoint[PointKey(a.values.endA)].push_back(CFeaturePos{0, 70, a.cell, a.record});
            m_atPoint[PointKey(a.values.endB)].push_back(CFeaturePos{0, 70, a.cell, a.record});
        }
        for (const CFixtureRoadNetwork::Feature& f : features) {
            m_features[Id(f.cell, f.record)] = f;
        }
    }
    int FindAtPoint(uint32_t, GeoMapPoint p, std::vector<CFeaturePos>& out) override
    {
        auto found = m_atPoint.find(PointKey(p));
        if (found == m_atPoint.end()) {
            out.clear();
        } else {
            out = found->second;
        }
        return 1;
    }
    int FindInGeoBox(uint32_t, const CGeoBox&, std::vector<CFeaturePos>& out) override
    {
        out.clear();
        return 1;
    }
    void Load(CRecordDecoder* d, const CFeaturePos& pos) override
    {
        ++loads;
        d->key = pos;
        d->failed = 1;
        const uint64_t id = Id(pos.cellNumber, pos.recordIndex);
        if (auto* arc = dynamic_cast<CArcRecordDecoder*>(d)) {
            auto found = m_arcs.find(id);
            if (found != m_arcs.end() && pos.layerId == 70) {
                static_cast<CArcRecordValues&>(*arc) = found->second;
                d->failed = 0;
                d->state = CRecordDecoder::kStateParsed;
            }
        } else if (auto* feature = dynamic_cast<CRoadFeatureRecordDecoder*>(d)) {
            auto found = m_features.find(id);
            if (found != m_features.end() && pos.layerId == 60) {
                feature->points = found->second.points.data();
                feature->pointCount = static_cast<uint16_t>(found->second.points.size());
                feature->block = found->second.block;
                d->failed = 0;
                d->state = CRecordDecoder::kStateParsed;
            }
        }
    }
    int GetLayerInfo(uint32_t layer, uint8_t* kind, uint16_t* layerId, uint16_t* mapIndex) override
    {
        return m_net->GetLayerInfo(layer, kind, layerId, mapIndex);
    }
    int loads = 0;

private:
    static uint64_t Id(uint32_t cell, uint32_t record) { return static_cast<uint64_t>(cell) << 32 | record; }

    CFixtureRoadNetwork* m_net = nullptr;
    std::unordered_map<uint64_t, CArcRecordValues> m_arcs;
    std::unordered_map<uint64_t, std::vector<CFeaturePos>> m_atPoint;
    std::unordered_map<uint64_t, CFixtureRoadNetwork::Feature> m_features;
};

struct Network {
    CRoutingConfig config;
    CFixtureRoadNetwork net;
    IndexedAccess access;
    std::vector<CFixtureRoadNetwork::Feature> features;
    std::unique_ptr<CSegmentAttributeReader> cache;
    std::unique_ptr<CSegmentGeometry> geometry;
    std::vector<CRoadSegment> starts;   // one arriving segment per junction with 3 to 6 arms
    std::map<uint64_t, std::vector<CArcInfo>> adjacency;   // by junction point
};

Network* g_net = nullptr;

// A grid: every junction joins its four neighbours (arms 0 east, 1 north, 2 west, 3 south);
// every third column also joins its north-east neighbour (arm 4 there, 5 at the other end),
// so that inner junctions have 4 to 6 arms and border ones 2 or 3.
void Build(Network& n)
{
    n.config.settings.routingSetCount = 1;
    n.config.records.resize(1);
    CMapRoutingRecord& r = n.config.records[0];
    r.mapType = CMapRoutingRecord::kDetail;
    r.ResetDirections();
    r.routingSetCount = 1;
    r.routingSets[0] = 1;
    r.groupLayers[0] = kFeatures;
    r.rdbLayers[0] = kArcs;
    CRoutingConfig::SetCurrent(&n.config);
    EngSetRecordDecoderKinds(&n.net);
    n.net.AddLayer(kFeatures, 13, 60, 0);
    n.net.AddLayer(kArcs, 17, 70, 0);
    uint32_t record = 1;
    auto link = [&](int32_t i, int32_t j, int32_t di, int32_t dj, uint8_t armA, uint8_t armB) {
        const GeoMapPoint a{i * kSpacing, j * kSpacing};
        const GeoMapPoint b{(i + di) * kSpacing, (j + dj) * kSpacing};
        CFixtureRoadNetwork::Feature f;
        f.layer = kFeatures;
        f.cell = 1;
        f.record = record;
        f.points = {a, {(a.x + b.x) / 2, (a.y + b.y) / 2}, b};
        f.block.presence = 1;
        n.features.push_back(f);
        n.net.AddFeature(f);
        CFixtureRoadNetwork::Arc arc;
        arc.layer = kArcs;
        arc.cell = 1;
        arc.record = record;
        arc.values.endA = a;
        arc.values.endB = b;
        arc.values.recordNumber = 1;
        arc.values.value = static_cast<uint16_t>(record);
        arc.values.nodeA = 0;
        arc.values.nodeB = 2;
        arc.values.oneWay = 2;
        arc.values.length = kSpacing;
        arc.values.cost = 10 * kSpacing;
        arc.values.armA = armA;
        arc.values.armB = armB;
        n.net.AddArc(arc);
        ++record;
    };
    for (int32_t i = 0; i < kGrid; ++i) {
        for (int32_t j = 0; j < kGrid; ++j) {
            if (i + 1 < kGrid) {
                link(i, j, 1, 0, 0, 2);
            }
            if (j + 1 < kGrid) {
                link(i, j, 0, 1, 1, 3);
            }
            if (i % 3 == 0 && i + 1 < kGrid && j + 1 < kGrid) {
                link(i, j, 1, 1, 4, 5);
            }
        }
    }
    n.access.Build(n.net, n.features);
    n.cache = std::make_unique<CSegmentAttributeReader>(nullptr, n.access);
    n.geometry = std::make_unique<CSegmentGeometry>(nullptr, n.access, *n.cache, nullptr, nullptr);
    // Arriving segments: each arc turned round ends at its end A.
    std::map<uint64_t, int> arms;
    for (const CFixtureRoadNetwork::Arc& a : n.net.Arcs()) {
        ++arms[PointKey(a.values.endA)];
        ++arms[PointKey(a.values.endB)];
    }
    std::set<uint64_t> started;
    CArcDecoder& arcs = n.geometry->Arcs();
    for (const CFixtureRoadNetwork::Arc& a : n.net.Arcs()) {
        const uint64_t at = PointKey(a.values.endA);
        if (arms[at] < 3 || !started.insert(at).second) {
            continue;
        }
        arcs.LoadByAddress(0, 0, a.cell, a.record);
        CRoadSegment s;
        arcs.DecodeSegment(0, 1, &s);
        n.starts.push_back(s);
    }
    // The adjacency list: per junction the arcs leaving it, as the expansion decodes them.
    for (const CFixtureRoadNetwork::Arc& a : n.net.Arcs()) {
        arcs.LoadByAddress(0, 0, a.cell, a.record);
        CArcInfo forward;
        CArcInfo back;
        arcs.DecodeArcInfo(0, 0, 1, &forward);
        arcs.DecodeArcInfo(0, 1, 1, &back);
        n.adjacency[PointKey(a.values.endA)].push_back(forward);
        n.adjacency[PointKey(a.values.endB)].push_back(back);
    }
}

void Expand(benchmark::State& state)
{
    Network& n = *g_net;
    CSegmentGeometry::Request request;
    CSegmentGeometry::TurnInfo turn;
    size_t i = 0;
    uint64_t handed = 0;
    for (auto _ : state) {
        const CRoadSegment& s = n.starts[i++ % n.starts.size()];
        n.geometry->ExpandFromSegment(s, request, &turn, nullptr);
        CExpansionEntry e;
        while (n.geometry->NextEntry(&e)) {
            benchmark::DoNotOptimize(e);
            ++handed;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["entries/expansion"] = static_cast<double>(handed) / static_cast<double>(state.iterations());
}

void Adjacency(benchmark::State& state)
{
    Network& n = *g_net;
    size_t i = 0;
    uint64_t handed = 0;
    for (auto _ : state) {
        const CRoadSegment& s = n.starts[i++ % n.starts.size()];
        const auto& list = n.adjacency[PointKey(GeoMapPoint{s.endBx >> 1, s.endBy >> 1})];
        for (const CArcInfo& info : list) {
            CExpansionEntry e;
            e.info = info;
            e.second = info.segment;
            benchmark::DoNotOptimize(e);
            ++handed;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["entries/expansion"] = static_cast<double>(handed) / static_cast<double>(state.iterations());
}

// The features a breadth-first search asks for, in order: each expanded segment's feature.
std::vector<CFeatureKey> RecordTrace(Network& n)
{
    std::vector<CFeatureKey> trace;
    std::set<uint64_t> seen;
    std::deque<CRoadSegment> open{n.starts.front()};
    CSegmentGeometry::Request request;
    CSegmentGeometry::TurnInfo turn;
    while (!open.empty() && trace.size() < 20000) {
        const CRoadSegment s = open.front();
        open.pop_front();
        if (!seen.insert(PointKey(GeoMapPoint{s.endBx >> 1, s.endBy >> 1})).second) {
            continue;
        }
        n.geometry->ExpandFromSegment(s, request, &turn, nullptr);
        CExpansionEntry e;
        while (n.geometry->NextEntry(&e)) {
            CFeatureKey key;
            key.recordNumber = e.info.segment.featureId.recordNumber;
            key.value = e.info.segment.featureId.elementIndex;
            key.mapIndex = 0;
            key.level = 0;
            trace.push_back(key);
            open.push_back(e.info.segment);
        }
    }
    return trace;
}

void CacheHitRate(benchmark::State& state)
{
    Network& n = *g_net;
    static const std::vector<CFeatureKey> trace = RecordTrace(n);
    uint64_t hits = 0;
    uint64_t asked = 0;
    for (auto _ : state) {
        CSegmentAttributeReader cache(nullptr, n.access);
        for (const CFeatureKey& key : trace) {
            hits += cache.Holds(key) ? 1 : 0;
            CSegmentAttributeRecord record;
            cache.GetRecord(key, &record);
            benchmark::DoNotOptimize(record);
        }
        asked += trace.size();
    }
    state.counters["hit rate"] = asked != 0 ? static_cast<double>(hits) / static_cast<double>(asked) : 0.0;
    state.counters["trace length"] = static_cast<double>(trace.size());
}

}  // namespace

int main(int argc, char** argv)
{
    EngPoolSetCallbacks(&CCountingEnginePool::Alloc, &CCountingEnginePool::Realloc, &CCountingEnginePool::Free,
                        &CCountingEnginePool::Size);
    auto network = std::make_unique<Network>();
    Build(*network);
    g_net = network.get();
    std::printf("junctions expanded: %zu, arcs: %zu\n", network->starts.size(), network->net.Arcs().size());
    benchmark::RegisterBenchmark("Expand/ours", &Expand);
    benchmark::RegisterBenchmark("Expand/adjacency", &Adjacency);
    benchmark::RegisterBenchmark("FeatureCache/bfsTrace", &CacheHitRate)->Unit(benchmark::kMicrosecond);
    const int result = cvnRunBenchmarksWithRatios(argc, argv, {{"expansion ours/adjacency list", "Expand/ours", "Expand/adjacency"}});
    network->geometry.reset();
    network->cache.reset();
    EngSetRecordDecoderKinds(nullptr);
    CRoutingConfig::SetCurrent(nullptr);
    network.reset();
    EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    return result;
}
