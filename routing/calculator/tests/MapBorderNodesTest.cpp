// The direct route's border nodes over chain records of a super-arc layer: the node's own cost,
// the entries between two levels at the node the start segment enters, and the refusals of
// missing, damaged or unconfigured records.
#include "MapBorderNodes.h"

#include "CCountingEnginePool.h"
#include "CFixtureRoadNetwork.h"
#include "CMapSet.h"
#include "CNodeDecoder.h"
#include "CRoutingConfig.h"
#include "ChainLayerFixture.h"
#include "EngMemory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using cvnMapTesting::CCountingEnginePool;
using chain_layer_fixture::Feature500Chain;
using chain_layer_fixture::UseApproximatedChains;
using cvnMapTesting::CFixtureRoadNetwork;

constexpr uint32_t kChains = 20;
constexpr uint16_t kWord = 1 | 2 << 7;   // map 1, level 2

class MapBorderNodesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        UseApproximatedChains(config_, kChains);
        EngSetRecordDecoderKinds(&net_);
        net_.AddLayer(kChains, 18, 50, 1);
        CFixtureRoadNetwork::Chain c = Feature500Chain(kChains, kWord);
        c.cost = 400;
        net_.AddChain(c);
        // A chain of one entry whose cost is not known, and one that fails to load.
        c.record = 2;
        c.points = {{0, 200}, {10, 200}};
        c.entries = {CChainEntry{600, 1, kWord, 0, 4}};
        c.cost = 0xFFFFFFFF;
        net_.AddChain(c);
        c.record = 3;
        c.points = {{0, 400}, {10, 400}, {20, 400}};
        c.entries = {CChainEntry{700, 1, kWord, 0, 3}, CChainEntry{700, 1, kWord, 3, 6}};
        c.broken = true;
        net_.AddChain(c);
        nodes_ = std::make_unique<CNodeDecoder>(nullptr, net_);
        border_ = std::make_unique<MapBorderNodes>(*nodes_);
    }
    void TearDown() override
    {
        border_.reset();
        nodes_.reset();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    // Entry i of chain (3, record) as a segment, turned round when reversed.
    CRoadSegment Entry(uint32_t record, uint32_t i, int reversed)
    {
        CRoadSegment s;
        EXPECT_EQ(nodes_->LoadBorderNode(3, record), 1);
        EXPECT_EQ(nodes_->GetEntrySegment(i, &s, reversed, nullptr), 1);
        return s;
    }
    static std::vector<int32_t> Starts(const std::vector<CRoadSegment>& list)
    {
        std::vector<int32_t> xs;
        for (const CRoadSegment& s : list) {
            xs.push_back(s.endAx >> 1);
        }
        return xs;
    }

    CRoutingConfig config_;
    CFixtureRoadNetwork net_;
    std::unique_ptr<CNodeDecoder> nodes_;
    std::unique_ptr<MapBorderNodes> border_;
};

TEST_F(MapBorderNodesTest, TheNodesOwnValueIsItsChainRecordsCost)
{
    struct Case {
        uint32_t id;
        uint16_t value;
        int result;
        uint32_t own;
    };
    const Case cases[] = {
        {3, 1, 1, 400u},
        {3, 2, 0, 77u},   // no cost known: the node has no value to take off
        {3, 3, 0, 77u},   // damaged record
        {3, 9, 0, 77u},   // no such record
        {4, 1, 0, 77u},   // no such cell
    };
    for (const Case& c : cases) {
        uint32_t own = 77;
        EXPECT_EQ(border_->LoadBorderNode(c.id, c.value, own), c.result) << c.id << "/" << c.value;
        EXPECT_EQ(own, c.own) << c.id << "/" << c.value;
    }
}

TEST_F(MapBorderNodesTest, WithoutASuperArcLayerNoNodeLoads)
{
    config_.approximated.superArcLayer = -1;
    uint32_t own = 77;
    EXPECT_EQ(border_->LoadBorderNode(3, 1, own), 0);
    EXPECT_EQ(own, 77u);
}

TEST_F(MapBorderNodesTest, EntriesBetweenTwoLevelsAtTheNodeTheStartEnters)
{
    struct Case {
        uint32_t from, to;
        int result;
        std::vector<int32_t> starts;
    };
    const Case cases[] = {
        {1, 2, 1, {10, 20}},
        {0, 0, 1, {0}},
        {2, 0, 1, {30, 20, 10}},   // towards a lower level: the entries turned round
        {0, 7, 0, {}},             // past the chain's entries
        {7, 1, 0, {}},
    };
    const CRoadSegment fromFirstEnd = Entry(1, 0, 0);
    const CRoadSegment fromLastEnd = Entry(1, 2, 1);
    for (const CRoadSegment& start : {fromFirstEnd, fromLastEnd}) {
        for (const Case& c : cases) {
            std::vector<CRoadSegment> out{CRoadSegment{}};
            EXPECT_EQ(border_->ListLevelSegments(start, c.from, c.to, out), c.result) << c.from << "->" << c.to;
            ASSERT_FALSE(out.empty());
            out.erase(out.begin());   // appended after what was there
            EXPECT_EQ(Starts(out), c.starts) << c.from << "->" << c.to;
        }
    }
}

TEST_F(MapBorderNodesTest, AStartThatEntersNoChainListsNothing)
{
    std::vector<CRoadSegment> out;
    // An inner entry, an end entry pointing out of its chain, and a segment that is not filled.
    EXPECT_EQ(border_->ListLevelSegments(Entry(1, 1, 0), 0, 2, out), 0);
    EXPECT_EQ(border_->ListLevelSegments(Entry(1, 0, 1), 0, 2, out), 0);
    EXPECT_EQ(border_->ListLevelSegments(CRoadSegment{}, 0, 2, out), 0);
    const CRoadSegment single = Entry(2, 0, 0);
    ASSERT_EQ(border_->ListLevelSegments(single, 0, 0, out), 1);
    out.clear();
    config_.approximated.superArcLayer = -1;
    EXPECT_EQ(border_->ListLevelSegments(single, 0, 0, out), 0);
    EXPECT_TRUE(out.empty());
}

// A map set whose only part is a chain decoder over the fixture, or one without any part.
class ChainParts final : public IMapSetParts {
public:
    ChainParts(CFixtureRoadNetwork& net, bool withChains) : m_net(net), m_withChains(withChains) {}
    CMapSetPart* Create(CMapSet&, MapSetPart kind, void*) override
    {
        return kind == MapSetPart::kNodeDecoder && m_withChains ? new CNodeDecoder(nullptr, m_net) : nullptr;
    }
    int FillLayerList(CMapSet&, MapSetPart, CLayerIdList&) override { return 0; }
    uint32_t RoutingLayerMappings() const override { return 0; }
    bool IsLoaded(const CMapSetPart&) const override { return false; }
    CDbRecordReader* GetLayerReader(CMapSet&, uint32_t) override { return nullptr; }

private:
    CFixtureRoadNetwork& m_net;
    bool m_withChains;
};

TEST_F(MapBorderNodesTest, TheMapSetsChainDecoderServesTheNodes)
{
    ChainParts parts(net_, true);
    CMapSet set(nullptr, &parts);
    CNodeDecoder* nodes = nullptr;
    CConnectionFinderImpl* finder = nullptr;
    ASSERT_TRUE(MapBorderNodes::PartsOf(set, nodes, finder));
    ASSERT_NE(nodes, nullptr);
    EXPECT_EQ(finder, nullptr);   // the set cannot make a finder without its other parts
    MapBorderNodes border(*nodes, finder);
    uint32_t own = 0;
    EXPECT_EQ(border.LoadBorderNode(3, 1, own), 1);
    EXPECT_EQ(own, 400u);

    ChainParts none(net_, false);
    CMapSet empty(nullptr, &none);
    EXPECT_FALSE(MapBorderNodes::PartsOf(empty, nodes, finder));
    EXPECT_EQ(nodes, nullptr);
}

}  // namespace
