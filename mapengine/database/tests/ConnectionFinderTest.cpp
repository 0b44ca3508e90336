// Segments between the levels of a detailed map and the detailed arcs of chain entries.
#include "CConnectionFinderImpl.h"

#include "ArcFixture.h"
#include "CCountingEnginePool.h"
#include "CLevelQuery.h"
#include "CRoutingConfig.h"
#include "CSegmentAttributeReader.h"
#include "CMapListNode.h"
#include "CSegmentList.h"
#include "CTrafficDbSet.h"
#include "EngMemory.h"
#include "JunctionFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using arc_fixture::AddArc;
using arc_fixture::LoadArc;
using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CFixtureRoadNetwork;
using junction_fixture::JunctionFixture;

constexpr uint32_t kCoarse = 10;    // level 0 and the first group layer of map 0
constexpr uint32_t kFine = 11;      // level 1
constexpr uint32_t kChains = 20;    // super arcs of map 1
constexpr uint32_t kApproxFeatures = 21;   // road features of map 1
constexpr uint32_t kFeature = 7001;
// A(0,0) - B(100,0) - C(200,0) - D(300,0): level 0 holds A-D, level 1 A-B, B-C, C-D.
constexpr GeoMapPoint kA{0, 0};
constexpr GeoMapPoint kB{100, 0};
constexpr GeoMapPoint kC{200, 0};
constexpr GeoMapPoint kD{300, 0};
// A chain P0 - P1 - P2 and one of a single entry Q0 - Q1.
constexpr GeoMapPoint kP0{0, 500};
constexpr GeoMapPoint kP1{100, 500};
constexpr GeoMapPoint kP2{200, 500};
constexpr GeoMapPoint kQ0{0, 800};
constexpr GeoMapPoint kQ1{100, 800};

// The segment index of the approximated map: one feature record along the chain P0-P1-P2.
class ApproxIndex final : public ILevelQuerySources {
public:
    int BeginIndex(const uint16_t*, uint32_t, GeoMapPoint p) override
    {
        m_point = GeoMapPoint{p.x >> 1, p.y >> 1};
        m_done = false;
        ++begun;
        return 1;
    }
    int NextIndexRecord(CIndexedFeature& out) override
    {
        if (m_done) {
            return 0;
        }
        m_done = true;
        for (uint32_t i = 0; i < 3; ++i) {
            if (points[i].x == m_point.x && points[i].y == m_point.y) {
                out = CIndexedFeature{points, 3, CFeaturePos{1, 52, 900, 1}, i, &block, 900, 1};
                return 1;
            }
        }
        return 0;
    }
    void CloseIndex() override { ++closed; }
    int LevelOfLayer(uint16_t, uint16_t, uint32_t&) override { return 0; }
    int QueryLayerBox(uint16_t, uint32_t, const CFeaturePos&, uint8_t, ISegmentList&) override { return 0; }

    GeoMapPoint points[3] = {kP0, kP1, kP2};
    CFeatureAttributeBlock block;
    int begun = 0;
    int closed = 0;

private:
    GeoMapPoint m_point{0, 0};
    bool m_done = true;
};

class ConnectionFinderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        config_.records.resize(2);
        CMapRoutingRecord& detail = config_.records[0];
        detail.mapType = CMapRoutingRecord::kDetail;
        detail.routingSetCount = 2;
        detail.routingSets[0] = 1;
        detail.routingSets[1] = 1;
        detail.rdbLayers[0] = kCoarse;
        detail.rdbLayers[1] = kFine;
        detail.groupCount = 1;
        detail.groupLayers[0] = kCoarse;
        config_.records[1].mapType = CMapRoutingRecord::kApproximated;
        config_.approximated.set = 1;
        config_.approximated.mapIndex = 1;
        config_.approximated.superArcLayer = kChains;
        CRoutingConfig::SetCurrent(&config_);
        EngSetRecordDecoderKinds(&fixture_);
        CFixtureRoadNetwork& net = fixture_.net;
        net.AddLayer(kCoarse, 17, 40, 0);
        net.AddLayer(kFine, 17, 41, 0);
        net.AddLayer(kChains, 18, 50, 1);
        AddArc(fixture_.net, kCoarse, 1, kA, kD, kFeature, 0, 9);
        AddArc(fixture_.net, kFine, 1, kA, kB, kFeature, 0, 2);
        AddArc(fixture_.net, kFine, 2, kB, kC, kFeature, 2, 5);
        AddArc(fixture_.net, kFine, 3, kC, kD, kFeature, 5, 9);
        // Arcs at the chains: X and Y run along P0-P1, Z against it, W along P1-P2, V along Q0-Q1.
        AddArc(fixture_.net, kCoarse, 10, kP0, kP1, 8001, 0, 1, {1, 2});   // X: end codes not the chain's
        AddArc(fixture_.net, kCoarse, 11, kP0, kP1, 8002, 0, 1, {7, 3});   // Y: its first end code is the chain's
        AddArc(fixture_.net, kCoarse, 12, kP1, kP0, 8003, 0, 1, {0, 9});   // Z: opposite, not matching
        AddArc(fixture_.net, kCoarse, 13, kP1, kP2, 8004, 0, 1, {4, 8});   // W: ends at the chain's last end
        AddArc(fixture_.net, kCoarse, 14, kQ0, kQ1, 8005, 0, 1, {5, 6});   // V
        CFixtureRoadNetwork::Chain chain;
        chain.layer = kChains;
        chain.cell = 2;
        chain.record = 1;
        chain.points = {kP0, kP1, kP2};
        chain.entries = {CChainEntry{900, 1, 1, 0, 1}, CChainEntry{900, 1, 1, 1, 2}};
        net.AddChain(chain);
        fixture_.chainExtras[{2, 1}].endCodes = {7, 8};
        chain.record = 2;
        chain.points = {kQ0, kQ1};
        chain.entries = {CChainEntry{901, 1, 1, 0, 1}};
        net.AddChain(chain);
        fixture_.chainExtras[{2, 2}].endCodes = {5, 6};
        chain.record = 3;
        chain.points = {kP0, kP1, kP2, {300, 500}};
        chain.entries = {CChainEntry{902, 1, 1, 0, 1}, CChainEntry{902, 1, 1, 1, 2}, CChainEntry{902, 1, 1, 2, 3}};
        net.AddChain(chain);
        fixture_.chainExtras[{2, 3}].endCodes = {7, 8};
        arcs_ = std::make_unique<CArcDecoder>(nullptr, fixture_);
        nodes_ = std::make_unique<CNodeDecoder>(nullptr, fixture_);
        finder_ = std::make_unique<CConnectionFinderImpl>(*arcs_, *nodes_, nullptr, fixture_);
    }
    void TearDown() override
    {
        finder_.reset();
        nodes_.reset();
        arcs_.reset();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    static std::vector<std::pair<int32_t, int32_t>> EndsOf(const ISegmentList& list)
    {
        std::vector<std::pair<int32_t, int32_t>> ends;
        for (uint32_t i = 0; i < list.GetCount(); ++i) {
            ends.push_back({list.GetAtConst(i)->endAx >> 1, list.GetAtConst(i)->endBx >> 1});
        }
        return ends;
    }

    CRoutingConfig config_;
    JunctionFixture fixture_;
    std::unique_ptr<CArcDecoder> arcs_;
    std::unique_ptr<CNodeDecoder> nodes_;
    std::unique_ptr<CConnectionFinderImpl> finder_;
};

using Ends = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(ConnectionFinderTest, SegmentsMoveBetweenLevels)
{
    struct {
        const char* what;
        uint32_t level;
        uint32_t record;
        int reversed;
        uint32_t toLevel;
        Ends expected;
    } const cases[] = {
        {"already on the level", 0, 1, 0, 0, {{0, 300}}},
        {"coarse into its fine arcs", 0, 1, 0, 1, {{0, 100}, {100, 200}, {200, 300}}},
        {"coarse reversed into fine arcs", 0, 1, 1, 1, {{300, 200}, {200, 100}, {100, 0}}},
        {"fine into the coarse arc", 1, 2, 0, 0, {{0, 300}}},
        {"fine reversed into the coarse arc", 1, 2, 1, 0, {{300, 0}}},
        {"first fine arc into the coarse arc", 1, 1, 0, 0, {{0, 300}}},
    };
    for (const auto& c : cases) {
        CSegmentList list;
        ASSERT_EQ(finder_->MapToLevel(LoadArc(*arcs_, c.level, c.record, c.reversed), c.toLevel, list), 1) << c.what;
        EXPECT_EQ(EndsOf(list), c.expected) << c.what;
    }
    // Beyond the routing sets, a feature level not below the set's value, an approximated map.
    CSegmentList list;
    EXPECT_EQ(finder_->MapToLevel(LoadArc(*arcs_, 0, 1, 0), 2, list), 0);
    CRoadSegment high = LoadArc(*arcs_, 0, 1, 0);
    high.featureId.layerWord = static_cast<uint16_t>((high.featureId.layerWord & ~0x380) | 1 << 7);
    EXPECT_EQ(finder_->MapToLevel(high, 1, list), 0);
    CRoadSegment approx = LoadArc(*arcs_, 0, 1, 0);
    approx.featureId.layerWord = static_cast<uint16_t>((approx.featureId.layerWord & ~0x7F) | 1);
    EXPECT_EQ(finder_->MapToLevel(approx, 0, list), 0);
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST_F(ConnectionFinderTest, ArcsOfAChainEntryPreferThoseMatchingTheChainEnd)
{
    ASSERT_EQ(nodes_->LoadBorderNode(2, 1), 1);
    CSegmentList visitor;
    visitor.Add(CRoadSegment{});   // cleared first
    ASSERT_EQ(finder_->CollectArcsAtChainEntry(*nodes_, 0, 0, visitor), 1);
    ASSERT_EQ(visitor.GetCount(), 1u);
    EXPECT_EQ(visitor.GetAtConst(0)->featureId.recordNumber, 8002u);   // X dropped, Z skipped
    // Reversed: the same arcs turned round.
    ASSERT_EQ(finder_->CollectArcsAtChainEntry(*nodes_, 0, 1, visitor), 1);
    EXPECT_EQ(visitor.GetAtConst(0)->endAx >> 1, kP1.x);
    // The last entry: W runs to the chain's last end with its code.
    ASSERT_EQ(finder_->CollectArcsAtChainEntry(*nodes_, 1, 0, visitor), 1);
    EXPECT_EQ(visitor.GetAtConst(0)->featureId.recordNumber, 8004u);
    EXPECT_EQ(finder_->CollectArcsAtChainEntry(*nodes_, 2, 0, visitor), 0);   // no such entry
}

TEST_F(ConnectionFinderTest, ChainEndMatching)
{
    struct {
        const char* what;
        uint32_t chainRecord;
        uint32_t entry;
        uint32_t arcRecord;
        int matches;
    } const cases[] = {
        {"first entry, arc from the first end, its first code", 1, 0, 11, 1},
        {"first entry, other codes", 1, 0, 10, 0},
        {"first entry, arc towards the first end: its last code", 1, 0, 12, 0},
        {"last entry, arc to the last end, its last code", 1, 1, 13, 1},
        {"an inner entry", 3, 1, 13, 0},
        {"one entry: both ends by the first point", 2, 0, 14, 1},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(nodes_->LoadBorderNode(2, c.chainRecord), 1) << c.what;
        ASSERT_EQ(arcs_->LoadByAddress(0, 0, 1, c.arcRecord), 1) << c.what;
        EXPECT_EQ(CConnectionFinderImpl::ArcMatchesChainEnd(*nodes_, c.entry, *arcs_), c.matches) << c.what;
    }
    // Z with the chain's first code at its far end matches when taken from the first end.
    fixture_.net.Arcs()[6].values.endCodes[1] = 7;
    arcs_ = std::make_unique<CArcDecoder>(nullptr, fixture_);
    ASSERT_EQ(nodes_->LoadBorderNode(2, 1), 1);
    ASSERT_EQ(arcs_->LoadByAddress(0, 0, 1, 12), 1);
    EXPECT_EQ(CConnectionFinderImpl::ArcMatchesChainEnd(*nodes_, 0, *arcs_), 1);
}

TEST_F(ConnectionFinderTest, LinkedSegmentsOfAChainSegment)
{
    // Feature 900 of the approximated map, its chain reference to entry 0 of chain (2, 1).
    config_.records[1].groupLayers[0] = kApproxFeatures;
    fixture_.net.AddLayer(kApproxFeatures, 13, 52, 1);
    CFixtureRoadNetwork::Feature f;
    f.layer = kApproxFeatures;
    f.cell = 900;
    f.record = 1;
    f.points = {kP0, kP1, kP2};
    const uint8_t ref[8] = {2, 0, 0, 0, 1, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        f.block.data[i] = ref[i];
    }
    f.block.data[CFeatureAttributeBlock::kLengthByte] = 8;
    f.block.presence = 1;
    fixture_.net.AddFeature(f);
    CSegmentAttributeReader attributes(nullptr, fixture_);
    CConnectionFinderImpl finder(*arcs_, *nodes_, &attributes, fixture_);
    CRoadSegment chainSegment;
    chainSegment.featureId = CFeatureId{900, 1, 1};
    chainSegment.endWordA = 0;
    chainSegment.endWordB = 1;
    chainSegment.endAx = 2 * kP0.x;
    chainSegment.endAy = 2 * kP0.y;
    chainSegment.endBx = 2 * kP1.x;
    chainSegment.endBy = 2 * kP1.y;
    chainSegment.attributes = CRoadSegment::kFilled;
    CSegmentList list;
    ASSERT_EQ(finder.GetLinkedSegments(chainSegment, 0, list), 1);
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list.GetAtConst(0)->featureId.recordNumber, 8002u);
    EXPECT_EQ(list.GetAtConst(0)->endAx >> 1, kP0.x);
    // Against the entry's direction the arc comes turned round.
    std::swap(chainSegment.endWordA, chainSegment.endWordB);
    std::swap(chainSegment.endAx, chainSegment.endBx);
    std::swap(chainSegment.endAy, chainSegment.endBy);
    list.Clear();
    ASSERT_EQ(finder.GetLinkedSegments(chainSegment, 0, list), 1);
    EXPECT_EQ(list.GetAtConst(0)->endAx >> 1, kP1.x);

    // A segment of a detailed map: nothing, the list untouched.
    list.Clear();
    list.Add(LoadArc(*arcs_, 0, 1, 0));
    EXPECT_EQ(finder.GetLinkedSegments(LoadArc(*arcs_, 0, 1, 0), 0, list), 0);
    EXPECT_EQ(list.GetCount(), 1u);
}

}  // namespace

namespace {

TEST_F(ConnectionFinderTest, LinksOfADetailedSegmentToTheChainEntriesItRunsAlong)
{
    config_.records[1].groupCount = 1;
    config_.records[1].groupLayers[0] = kApproxFeatures;
    ApproxIndex index;
    const uint8_t ref[8] = {2, 0, 0, 0, 1, 0, 0, 0};   // chain (2, 1), entry 0
    for (int i = 0; i < 8; ++i) {
        index.block.data[i] = ref[i];
    }
    index.block.data[CFeatureAttributeBlock::kLengthByte] = 8;
    index.block.presence = 1;
    CSegmentList visitor;
    EXPECT_EQ(finder_->VisitLinks(LoadArc(*arcs_, 0, 11, 0), visitor), 0);   // no segment index
    finder_->SetSegmentIndex(&index);
    ASSERT_EQ(finder_->VisitLinks(LoadArc(*arcs_, 0, 11, 0), visitor), 1);
    ASSERT_EQ(visitor.GetCount(), 1u);
    const CRoadSegment& entry = *visitor.GetAtConst(0);
    EXPECT_EQ(entry.featureId.recordNumber, 900u);
    EXPECT_EQ(entry.endAx >> 1, kP0.x);
    EXPECT_EQ(entry.endBx >> 1, kP1.x);
    EXPECT_EQ(index.begun, index.closed);
    // Along the entry the other way round: the entry turned to start where the segment does.
    visitor.Clear();
    ASSERT_EQ(finder_->VisitLinks(LoadArc(*arcs_, 0, 11, 1), visitor), 1);
    EXPECT_EQ(visitor.GetAtConst(0)->endAx >> 1, kP1.x);
    // A segment whose end the feature does not hold links nothing.
    visitor.Clear();
    EXPECT_EQ(finder_->VisitLinks(LoadArc(*arcs_, 0, 1, 0), visitor), 0);
    EXPECT_EQ(visitor.GetCount(), 0u);
}

// An object made with new while an engine exists takes the block the engine heap just freed.
template <class T, class Make>
bool MadeOnEngineHeap(Make make)
{
    void* probe = EngAlloc(sizeof(T));
    EngFree(probe);
    T* made = make();
    const bool same = made != nullptr && static_cast<void*>(made) == probe;
    delete made;
    return same;
}

TEST_F(ConnectionFinderTest, TheEngineObjectsMadeWithNewLiveOnTheEngineHeap)
{
    EngSetEngineActive(true);
    EXPECT_TRUE(MadeOnEngineHeap<CConnectionFinderImpl>(
        [&] { return new CConnectionFinderImpl(*arcs_, *nodes_, nullptr, fixture_); }));
    EXPECT_TRUE(MadeOnEngineHeap<CTrafficDbSet>([] { return new CTrafficDbSet(2); }));
    EXPECT_TRUE(MadeOnEngineHeap<CMapListNode>([] { return new CMapListNode; }));
    EngSetEngineActive(false);
}

}  // namespace
