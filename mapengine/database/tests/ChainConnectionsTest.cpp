// From road positions on chain entries to the chain's ends: leave directions, entry counts at
// entry ends, the listings with their cut first segment and summary, and the entry runs.
#include "CChainConnections.h"

#include "CCountingEnginePool.h"
#include "CLimitedSegmentList.h"
#include "CRoutingConfig.h"
#include "CSegmentList.h"
#include "ChainLayerFixture.h"
#include "EngMemory.h"
#include "JunctionFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CFixtureRoadNetwork;
using chain_layer_fixture::Feature500Chain;
using chain_layer_fixture::UseApproximatedChains;
using junction_fixture::JunctionFixture;

constexpr uint32_t kChains = 20;
constexpr uint16_t kWord = 1 | 2 << 7;   // map 1, level 2

class ChainConnectionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        UseApproximatedChains(config_, kChains);
        EngSetRecordDecoderKinds(&fixture_);
        fixture_.net.AddLayer(kChains, 18, 50, 1);
        CFixtureRoadNetwork::Chain c = Feature500Chain(kChains, kWord);
        fixture_.net.AddChain(c);
        JunctionFixture::ChainExtra& extra = fixture_.chainExtras[{3, 1}];
        extra.armFirst = 3;
        extra.armLast = 255;
        extra.length = 1000;
        extra.cost = 400;
        extra.flagWord = 1;
        for (uint32_t i = 0; i < 4; ++i) {
            extra.turnMasks[i] = 0x100 + i;
        }
        // A chain of one entry.
        c.record = 2;
        c.points = {{0, 200}, {10, 200}};
        c.entries = {CChainEntry{600, 1, kWord, 0, 4}};
        fixture_.net.AddChain(c);
        fixture_.chainExtras[{3, 2}].cost = 0xFFFFFFFF;
        nodes_ = std::make_unique<CNodeDecoder>(nullptr, fixture_);
        chains_ = std::make_unique<CChainConnections>(*nodes_, nullptr);
    }
    void TearDown() override
    {
        chains_.reset();
        nodes_.reset();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    static CRoadPosition Position(int32_t x, int32_t y, uint16_t entry, double entryFraction, double chainFraction,
                                  uint32_t record = 1)
    {
        CRoadPosition p;
        p.x = x;
        p.y = y;
        p.chainCell = 3;
        p.chainRecord = record;
        p.entryIndex = entry;
        p.node = 3;
        p.entryFraction = entryFraction;
        p.chainFraction = chainFraction;
        return p;
    }
    // First end x of each segment, halved.
    static std::vector<int32_t> Starts(const ISegmentList& list)
    {
        std::vector<int32_t> xs;
        for (uint32_t i = 0; i < list.GetCount(); ++i) {
            xs.push_back(list.GetAtConst(i)->endAx >> 1);
        }
        return xs;
    }

    CRoutingConfig config_;
    JunctionFixture fixture_;
    std::unique_ptr<CNodeDecoder> nodes_;
    std::unique_ptr<CChainConnections> chains_;
};

TEST_F(ChainConnectionsTest, PositionsOnEntryEndsCountTheirEntryTowardsThatEnd)
{
    ASSERT_EQ(nodes_->LoadBorderNode(3, 1), 1);
    struct {
        const char* what;
        CRoadPosition p;
        uint32_t toFirst;
        uint32_t toLast;
    } const cases[] = {
        {"inside entry 1", Position(15, 0, 1, 0.5, 0.5), 2, 2},
        {"end of entry 0", Position(10, 0, 0, 1.0, 0.33), 1, 2},
        {"start of entry 1", Position(10, 0, 1, 0.0, 0.33), 1, 2},
        {"the chain's first end", Position(0, 0, 0, 0.0, 0.0), 0, 3},
        {"the chain's last end", Position(30, 0, 2, 1.0, 1.0), 3, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chains_->EntriesToEnd(c.p, 1, 3), c.toFirst) << c.what;
        EXPECT_EQ(chains_->EntriesToEnd(c.p, 0, 3), c.toLast) << c.what;
    }
}

TEST_F(ChainConnectionsTest, ListingsToEitherEnd)
{
    ASSERT_EQ(nodes_->LoadBorderNode(3, 1), 1);
    CSegmentList list;
    CWalkSummary summary;
    // Inside entry 1, a quarter along the chain: the first segment starts at the position.
    const CRoadPosition inside = Position(15, 0, 1, 0.5, 0.25);
    ASSERT_EQ(chains_->ListToEnd(inside, 0, 1, 0, list, summary), 1);
    EXPECT_EQ(Starts(list), (std::vector<int32_t>{15, 20}));
    const CRoadSegment& cut = *list.GetAtConst(0);
    EXPECT_EQ(cut.endWordA & 0x1FFF, 3);
    EXPECT_NE(cut.attributes & (1u << 10), 0u);
    EXPECT_EQ(cut.attributes & (1u << 7), 0u);
    EXPECT_EQ(cut.featureId.layerWord & (1u << 13), 0u);
    EXPECT_EQ(list.GetAtConst(1)->attributes & (1u << 10), 0u);
    EXPECT_EQ(summary.length, 750u);
    EXPECT_EQ(summary.cost, 300u);
    EXPECT_EQ(summary.farArm, 255);
    EXPECT_EQ(summary.leaveMask, 0x102u);   // mode 0 towards the last end: forward mode 1
    EXPECT_EQ(summary.flag, 1u);
    EXPECT_EQ(summary.entryArm, 1);          // side 0 going towards the last end
    // Towards the first end: entries 1 and 0 turned round.
    ASSERT_EQ(chains_->ListToEnd(inside, 1, 0, 0, list, summary), 1);
    EXPECT_EQ(Starts(list), (std::vector<int32_t>{15, 10}));
    EXPECT_EQ(list.GetAtConst(1)->endBx >> 1, 0);
    EXPECT_EQ(summary.length, 250u);
    EXPECT_EQ(summary.farArm, 3);
    EXPECT_EQ(summary.leaveMask, 0x101u);   // mode 1 towards the first end: reverse mode 0
    // On an entry's end nothing is cut.
    ASSERT_EQ(chains_->ListToEnd(Position(10, 0, 0, 1.0, 0.33), 0, 1, 0, list, summary), 1);
    EXPECT_EQ(Starts(list), (std::vector<int32_t>{10, 20}));
    EXPECT_EQ(list.GetAtConst(0)->attributes & (1u << 10), 0u);
    // The side's bit of the mask refuses the listing.
    EXPECT_EQ(chains_->ListToEnd(inside, 0, 1, 0x2, list, summary), 0);
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST_F(ChainConnectionsTest, AChainOfOneEntryListsItOnceEitherWay)
{
    // Distances for the chain that stores no length.
    CCoordScale scale;
    scale.scale[0] = scale.scale[1] = 1e-5;
    ASSERT_EQ(config_.SetCoordScale(scale), 1);
    config_.settings.cosLatTable = {4096};
    config_.settings.cosLatTableSize = 1;
    ASSERT_EQ(nodes_->LoadBorderNode(3, 2), 1);
    const CRoadPosition p = Position(4, 200, 0, 0.4, 0.4, 2);
    CSegmentList list;
    CWalkSummary summary;
    ASSERT_EQ(chains_->ListToEnd(p, 0, 1, 0, list, summary), 1);
    EXPECT_EQ(Starts(list), (std::vector<int32_t>{4}));
    EXPECT_EQ(list.GetAtConst(0)->endBx >> 1, 10);
    EXPECT_EQ(summary.cost, 0xFFFFFFFFu);   // unknown stays unknown
    EXPECT_GT(summary.length, 0u);          // none stored: the distance along its points
    ASSERT_EQ(chains_->ListToEnd(p, 0, 0, 0, list, summary), 1);
    EXPECT_EQ(Starts(list), (std::vector<int32_t>{4}));
    EXPECT_EQ(list.GetAtConst(0)->endBx >> 1, 0);
}

TEST_F(ChainConnectionsTest, LeaveDirections)
{
    ASSERT_EQ(nodes_->LoadBorderNode(3, 1), 1);
    CChainRecordValues chain = *nodes_->Decoder();
    struct {
        const char* what;
        uint8_t oneWay;
        int mode;
        uint32_t atJunction;
        int32_t x;
        uint32_t turnMask;
        int backward;
        int forward;
    } const cases[] = {
        {"code 0, mode 0", 0, 0, 0, 15, 0, 1, 0},
        {"code 0, mode 1", 0, 1, 0, 15, 0, 0, 1},
        {"code 1, mode 0", 1, 0, 0, 15, 0, 0, 1},
        {"code 2", 2, 0, 0, 15, 0, 1, 1},
        {"code 3 blocks both", 3, 1, 0, 15, 0, 0, 0},
        {"first end, arm 3 free", 2, 0, 1, 0, 0, 0, 1},
        {"first end, arm 3 masked", 2, 0, 1, 0, 0x8, 0, 0},
        {"first end, code 0 needs mode", 0, 0, 1, 0, 0, 0, 0},
        {"last end, arm 255 ignores the mask", 2, 0, 1, 30, 0xFFFFFFFF, 1, 0},
        {"last end, code 1 needs mode", 1, 1, 1, 30, 0, 1, 0},
        {"last end, code 3", 3, 0, 1, 30, 0, 0, 0},
    };
    for (const auto& c : cases) {
        chain.oneWay = c.oneWay;
        CRoadPosition p = Position(c.x, 0, 0, 0.5, 0.5);
        p.atJunction = c.atJunction;
        p.turnMask = c.turnMask;
        int backward = -1;
        int forward = -1;
        CChainConnections::LeaveDirections(chain, p, c.mode, backward, forward);
        EXPECT_EQ(backward, c.backward) << c.what;
        EXPECT_EQ(forward, c.forward) << c.what;
    }
}

TEST_F(ChainConnectionsTest, ConnectionsAndEntryRuns)
{
    CSegmentList first;
    CSegmentList second;
    CWalkResult collector(first, second);
    ASSERT_EQ(chains_->QueryConnections(Position(15, 0, 1, 0.5, 0.5), 0, 0, collector), 1);
    ASSERT_EQ(collector.Count(), 2);
    EXPECT_EQ(collector.Summary(0).direction, 0u);
    EXPECT_EQ(Starts(first), (std::vector<int32_t>{15, 10}));
    EXPECT_EQ(collector.Summary(1).direction, 1u);
    EXPECT_EQ(Starts(second), (std::vector<int32_t>{15, 20}));
    CRoadPosition lost = Position(15, 0, 1, 0.5, 0.5);
    lost.chainRecord = 9;
    EXPECT_EQ(chains_->QueryConnections(lost, 0, 0, collector), 0);

    CConnectionQuery& q = chains_->Query();
    ASSERT_EQ(q.Begin(3, 1), 1);
    EXPECT_EQ(q.GetCount(), 3u);
    CSegmentList list;
    EXPECT_EQ(q.Run(1, CConnectionQuery::kLast, 1, list), 2u);
    EXPECT_EQ(Starts(list), (std::vector<int32_t>{10, 20}));
    list.Clear();
    EXPECT_EQ(q.Run(CConnectionQuery::kLast, 0, 0, list), 3u);
    EXPECT_EQ(Starts(list), (std::vector<int32_t>{30, 20, 10}));
    list.Clear();
    EXPECT_EQ(q.Run(2, 1, 1, list), 0u);   // an inverted or outside range lists nothing
    EXPECT_EQ(q.Run(0, 7, 1, list), 0u);
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(q.ListAll(1, list), 1);
    EXPECT_EQ(Starts(list), (std::vector<int32_t>{0, 10, 20}));
    list.Clear();
    q.atFirstEnd = 1;
    EXPECT_EQ(q.ListAll(1, list), 1);
    EXPECT_EQ(Starts(list), (std::vector<int32_t>{30, 20, 10}));
    CLimitedSegmentList full(1);
    EXPECT_EQ(q.ListAll(1, full), 0);
}

}  // namespace
