// Road positions from a point and a segment: the fraction along the chain over the features of
// its entries (both directions), projections beyond a segment, positions at segment ends.
#include "CRoadPositionFinder.h"

#include "CChainConnections.h"
#include "CCountingEnginePool.h"
#include "CNodeDecoder.h"
#include "CRoutingConfig.h"
#include "CSegmentAttributeReader.h"
#include "EngMemory.h"
#include "JunctionFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CFixtureRoadNetwork;
using junction_fixture::JunctionFixture;

constexpr uint32_t kChains = 20;
constexpr uint32_t kFeatures = 21;
constexpr uint16_t kWord = 1 | 2 << 7;   // map 1, level 2
constexpr double kUnit = 1e-5;           // degrees per map unit

class FakeNetwork final : public IRoadNetworkGeometry {
public:
    int GetSegmentAttributeRecord(const CRoadSegment&, uint32_t& cell, uint32_t& record, uint16_t& entry,
                                  int& rev) override
    {
        cell = 3;
        record = 1;
        entry = entryIndex;
        rev = reversed;
        return hasRecord;
    }
    int GetSegmentBox(const CRoadSegment&, GeoPoint, GeoPoint& foot, uint16_t& index) override
    {
        foot = this->foot;
        index = node;
        return 1;
    }
    double GetSegmentShape(const CRoadSegment&, GeoPoint, uint16_t) override { return fraction; }

    int hasRecord = 1;
    int reversed = 0;
    uint16_t entryIndex = 1;
    uint16_t node = 2;
    GeoPoint foot{12 * kUnit, 0.0};
    double fraction = 0.6;
};

class RoadPositionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        CCoordScale scale;
        scale.scale[0] = scale.scale[1] = kUnit;
        ASSERT_EQ(config_.SetCoordScale(scale), 1);
        config_.records.resize(2);
        config_.records[1].mapType = CMapRoutingRecord::kApproximated;
        config_.records[1].groupLayers[2] = kFeatures;
        config_.approximated.set = 1;
        config_.approximated.mapIndex = 1;
        config_.approximated.superArcLayer = kChains;
        CRoutingConfig::SetCurrent(&config_);
        EngSetRecordDecoderKinds(&fixture_);
        CFixtureRoadNetwork& net = fixture_.net;
        net.scale = &config_.coordScale;
        net.AddLayer(kChains, 18, 50, 1);
        net.AddLayer(kFeatures, 13, 51, 1);
        // Entry 0 runs along feature (500, 1) from node 0 to 2, entry 1 against feature (600, 1)
        // from node 3 down to 1: the chain (0,0) (5,0) (10,0) (15,0) (20,0).
        CFixtureRoadNetwork::Feature f;
        f.layer = kFeatures;
        f.cell = 500;
        f.record = 1;
        f.points = {{0, 0}, {5, 0}, {10, 0}};
        net.AddFeature(f);
        f.cell = 600;
        f.points = {{99, 99}, {20, 0}, {15, 0}, {10, 0}};
        net.AddFeature(f);
        CFixtureRoadNetwork::Chain c;
        c.layer = kChains;
        c.cell = 3;
        c.record = 1;
        c.points = {{0, 0}, {10, 0}, {20, 0}};
        c.entries = {CChainEntry{500, 1, kWord, 0, 2}, CChainEntry{600, 1, kWord, 3, 1}};
        net.AddChain(c);
        nodes_ = std::make_unique<CNodeDecoder>(nullptr, fixture_);
        attributes_ = std::make_unique<CSegmentAttributeReader>(nullptr, fixture_);
        connections_ = std::make_unique<CChainConnections>(*nodes_, nullptr);
        finder_ = std::make_unique<CRoadPositionFinder>(nullptr, fixture_, &network_, nodes_.get(), attributes_.get(),
                                                        connections_.get());
    }
    void TearDown() override
    {
        finder_.reset();
        connections_.reset();
        attributes_.reset();
        nodes_.reset();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    static CRoadPosition At(uint16_t entry, uint16_t node)
    {
        CRoadPosition p;
        p.chainCell = 3;
        p.chainRecord = 1;
        p.entryIndex = entry;
        p.node = node;
        return p;
    }

    CRoutingConfig config_;
    JunctionFixture fixture_;
    FakeNetwork network_;
    std::unique_ptr<CNodeDecoder> nodes_;
    std::unique_ptr<CSegmentAttributeReader> attributes_;
    std::unique_ptr<CChainConnections> connections_;
    std::unique_ptr<CRoadPositionFinder> finder_;
};

TEST_F(RoadPositionTest, FractionsAlongTheChainOverItsFeatures)
{
    CRoadPosition along = At(0, 1);   // between (5,0) and (10,0) of the forward entry
    ASSERT_EQ(finder_->MeasureAlongChain(GeoPoint{7 * kUnit, 0.0}, along), 1);
    EXPECT_NEAR(along.chainFraction, 0.35, 1e-9);
    CRoadPosition against = At(1, 2);   // between feature points 3 (10,0) and 2 (15,0)
    ASSERT_EQ(finder_->MeasureAlongChain(GeoPoint{12 * kUnit, 0.0}, against), 1);
    EXPECT_NEAR(against.chainFraction, 0.6, 1e-9);
    // A node the entry does not hold, an unknown chain, a missing feature.
    CRoadPosition outside = At(1, 9);
    EXPECT_EQ(finder_->MeasureAlongChain(GeoPoint{12 * kUnit, 0.0}, outside), 0);
    CRoadPosition lost = At(0, 1);
    lost.chainRecord = 7;
    EXPECT_EQ(finder_->MeasureAlongChain(GeoPoint{7 * kUnit, 0.0}, lost), 0);
    fixture_.net.AddChain([] {
        CFixtureRoadNetwork::Chain c;
        c.layer = kChains;
        c.cell = 3;
        c.record = 2;
        c.points = {{0, 0}, {10, 0}};
        c.entries = {CChainEntry{777, 1, kWord, 0, 2}};
        return c;
    }());
    CRoadPosition noFeature = At(0, 1);
    noFeature.chainRecord = 2;
    EXPECT_EQ(finder_->MeasureAlongChain(GeoPoint{7 * kUnit, 0.0}, noFeature), 0);
}

TEST_F(RoadPositionTest, PositionsFromAPointAndASegment)
{
    CRoadPosition p;
    int flag = -1;
    ASSERT_EQ(finder_->MakePosition(GeoPoint{12 * kUnit, 3 * kUnit}, CRoadSegment{}, p, &flag), 1);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(p.entryIndex, 1);
    EXPECT_EQ(p.node, 2);
    EXPECT_DOUBLE_EQ(p.entryFraction, 0.6);
    EXPECT_NEAR(p.chainFraction, 0.6, 1e-9);
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 0);
    // Beyond the segment's ends, or no attribute record: no position.
    network_.fraction = 1.01;
    EXPECT_EQ(finder_->MakePosition(GeoPoint{0.0, 0.0}, CRoadSegment{}, p, &flag), 0);
    network_.fraction = -0.01;
    EXPECT_EQ(finder_->MakePosition(GeoPoint{0.0, 0.0}, CRoadSegment{}, p, &flag), 0);
    network_.fraction = 0.5;
    network_.hasRecord = 0;
    EXPECT_EQ(finder_->MakePosition(GeoPoint{0.0, 0.0}, CRoadSegment{}, p, &flag), 0);
    network_.hasRecord = 1;

    CRoadSegment entry;
    ASSERT_EQ(finder_->GetEntrySegment(At(1, 2), entry), 1);
    EXPECT_EQ(entry.endAx >> 1, 10);
    EXPECT_EQ(entry.endBx >> 1, 20);
}

TEST_F(RoadPositionTest, PositionsAtSegmentEnds)
{
    CRoadSegment s;
    s.endWordA = 0xE004;
    s.endWordB = 0xE007;
    s.endAx = 2 * 10 + 1;
    s.endAy = 2 * 0;
    s.endBx = 2 * 20;
    s.endBy = 2 * 0;
    struct {
        int32_t x;
        int reversed;
        double fraction;
    } const cases[] = {{10, 0, 1.0}, {20, 0, 0.0}, {10, 1, 0.0}, {20, 1, 1.0}};
    for (const auto& c : cases) {
        network_.reversed = c.reversed;
        CRoadPosition p;
        p.x = c.x;
        ASSERT_EQ(finder_->FillFromSegmentEnd(s, p), 1);
        EXPECT_EQ(p.node, 4);
        EXPECT_EQ(p.chainFraction, c.fraction) << c.x << " " << c.reversed;
        EXPECT_EQ(p.entryFraction, c.fraction);
        EXPECT_EQ(p.chainCell, 3u);
    }
}

}  // namespace
