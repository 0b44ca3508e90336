#include "CFixtureSegmentGeometry.h"
#include "CRoadNetwork.h"
#include "CRoutingLayers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;

// Row 22 (record 23) runs east into the crossing with column 30 (record 71); the tile there
// names arcs by the way they run into a point: S from the west is 0, the arcs leaving north
// are 3 (running south into their start).
class SignpostTest : public ::testing::Test {
protected:
    static constexpr uint32_t kSide = 40;
    static constexpr int32_t kSpacing = 100;

    static void SetUpTestSuite()
    {
        s_network = new CFixtureRoadNetwork;
        CFixtureSegmentGeometry::MakeGrid(*s_network, kSide, kSide, kSpacing);
    }
    static void TearDownTestSuite()
    {
        delete s_network;
        s_network = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(CFixtureSegmentGeometry::MakeConfig(config));
        CRoutingConfig::SetCurrent(&config);
        using Tile = CFixtureSegmentGeometry::SignTile;
        Tile tile;
        tile.records = {
            {{2, 3}, {{"from the east", 0, 1}}},                                             // another arc in
            {{0, 2}, {{"turn back", 0, 2}}},                                                  // S, then west
            {{0, 3, 3}, {{"North", 0, 10}, {"Ring", 0, 11}, {"Airport", 1, 12}}},             // S, T, onwards
        };
        geometry.signTiles[{30 * kSpacing, 22 * kSpacing}] = tile;
        geometry.symbols[ColumnRecord()] = 0x5A;
    }
    void TearDown() override { CRoutingConfig::SetCurrent(nullptr); }

    static uint32_t ColumnRecord() { return kSide + 30 + 1; }
    CRoadSegment S() const { return CFixtureSegmentGeometry::Segment(s_network->Features()[22], 29); }
    CRoadSegment T(uint32_t edge = 22) const
    {
        return CFixtureSegmentGeometry::Segment(s_network->Features()[kSide + 30], edge);
    }

    static inline CFixtureRoadNetwork* s_network = nullptr;
    CRoutingConfig config;
    CFixtureSegmentGeometry geometry{*s_network};
    CRoadNetwork network{geometry, &geometry};
};

TEST_F(SignpostTest, SignsOfTouchingSegmentsFollowTheirPath)
{
    CSignList list;
    ASSERT_EQ(network.GetSignposts(S(), T(), list), 1);
    ASSERT_EQ(list.GetCount(), 1u);
    const CSignEntry& e = list[0];
    ASSERT_EQ(e.path.GetCount(), 3u);
    EXPECT_EQ(e.path[0].SameSegment(S()), CRoadSegment::kSameDirection);
    EXPECT_EQ(e.path[1].SameSegment(T()), CRoadSegment::kSameDirection);
    EXPECT_EQ(e.path[2].SameSegment(T(23)), CRoadSegment::kSameDirection);
    EXPECT_EQ(e.value, 5u);   // no tile byte for key 3: T's sign nibble, the high one (A below B)
    ASSERT_EQ(e.groups.GetCount(), 2u);
    ASSERT_EQ(e.groups[0].GetCount(), 2u);
    EXPECT_STREQ(e.groups[0][1].text.c_str(), "Ring");
    EXPECT_EQ(e.groups[0][1].values[0], 11);
    EXPECT_STREQ(e.groups[1][0].text.c_str(), "Airport");

    // A copy holds its own groups and path and shares the texts.
    const CSignList copy(list);
    ASSERT_EQ(copy.GetCount(), 1u);
    EXPECT_EQ(copy[0].groups[1][0].text.c_str(), e.groups[1][0].text.c_str());
    EXPECT_NE(&copy[0].path[0], &e.path[0]);

    geometry.signTiles.begin()->second.bytes[3] = 9;
    ASSERT_EQ(network.GetSignposts(S(), T(), list), 1);
    EXPECT_EQ(list[0].value, 9u);

    // The signs for every way on from S.
    ASSERT_EQ(network.GetSegmentSignLists(S(), list), 1);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_STREQ(list[0].groups[0][0].text.c_str(), "turn back");
    EXPECT_EQ(list[0].path.GetCount(), 2u);
    EXPECT_EQ(list[1].path.GetCount(), 3u);
}

TEST_F(SignpostTest, SegmentsThatDoNotTouchHaveNoSigns)
{
    CSignList list;
    list.Add(CSignEntry{});
    EXPECT_EQ(network.GetSignposts(S(), T(10), list), 0);
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(geometry.signTileLoads, 0u);
    EXPECT_EQ(network.GetSignposts(S(), CRoadSegment{}, list), 0);

    // Touching but without a tile at the junction.
    const CRoadSegment s = CFixtureSegmentGeometry::Segment(s_network->Features()[22], 10);
    const CRoadSegment t = CFixtureSegmentGeometry::Segment(s_network->Features()[22], 11);
    EXPECT_EQ(network.GetSignposts(s, t, list), 0);
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST_F(SignpostTest, ARecordFromSAloneGivesThePlainPair)
{
    auto& tile = geometry.signTiles.begin()->second;
    tile.records.pop_back();   // S's records now lead west only
    CSignList list;
    ASSERT_EQ(network.GetSignposts(S(), T(), list), 1);
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(list[0].path.GetCount(), 2u);
    EXPECT_EQ(list[0].path[1].SameSegment(T()), CRoadSegment::kSameDirection);
    EXPECT_EQ(list[0].groups.GetCount(), 0u);
    EXPECT_EQ(list[0].value, 5u);
    tile.records.erase(tile.records.begin() + 1);   // nothing from S at all
    EXPECT_EQ(network.GetSignposts(S(), T(), list), 0);
    EXPECT_EQ(list.GetCount(), 0u);

    // The reversed segment reads the low nibble.
    EXPECT_EQ(network.GetSignNibble(T().Reversed()), 0x0A);
    EXPECT_EQ(network.GetSignNibble(S()), 0);
}

TEST_F(SignpostTest, SegmentSignsFollowTheirBlocks)
{
    using Sign = CRoadNetwork::CSegmentSign;
    Sign a;
    Sign b;
    a.first = b.first = 99;
    // Both ends without sign blocks, or no source: empty signs and nothing read.
    CRoadSegment bare = S();
    bare.attributes |= CRoadSegment::kEndANoSign | CRoadSegment::kEndBNoSign;
    EXPECT_EQ(network.GetSegmentSigns(bare, &a, &b), 1);
    EXPECT_EQ(a.first, 0u);
    EXPECT_EQ(b.first, 0u);
    CRoadSegment sourceless = S();
    sourceless.attributes &= ~0x60u;
    a.first = 99;
    EXPECT_EQ(network.GetSegmentSigns(sourceless, &a, nullptr), 1);
    EXPECT_EQ(a.first, 0u);
    EXPECT_EQ(geometry.signBlockReads, 0u);

    // S (points 29 to 30): end A's block carries sign 7 onto arc 100; end B's block is absent
    // and takes the reference point, by which arc 100 names S's arc.
    const CRoadSegment s = S();
    CArcSignBlocks own;
    own.blocks[0] = {{0, 0, 0, 0, 0, 0}, 30, {0, 0}};
    own.blocks[1] = {{7, 100, 0, 44, 0, 0}, 29, {2900, 2200}};
    own.reference = {3000, 2200};
    geometry.signBlocks[s.featureId.recordNumber] = own;
    const CRoadSegment onward = CFixtureSegmentGeometry::Segment(s_network->Features()[22], 28);
    CArcSignBlocks next;
    next.blocks[0] = {{5, 0, 0, 0, 0, 0}, 0, {3000, 2200}};
    geometry.signArcs[100] = {next, onward};
    ASSERT_EQ(network.GetSegmentSigns(s, &a, &b), 1);
    EXPECT_EQ(a.first, 7u);
    EXPECT_EQ(a.fourth, 44u);
    EXPECT_EQ(a.segment.SameSegment(onward), CRoadSegment::kReversed);   // the flag set for end A
    EXPECT_EQ(b.first, 0u);
    EXPECT_FALSE(b.segment.IsFilled());

    // The point in the continuing arc's second block: the flag cleared for end A.
    geometry.signArcs[100].first.blocks[1] = geometry.signArcs[100].first.blocks[0];
    geometry.signArcs[100].first.blocks[0] = CSignBlock{};
    ASSERT_EQ(network.GetSegmentSigns(s, &a, nullptr), 1);
    EXPECT_EQ(a.segment.SameSegment(onward), CRoadSegment::kSameDirection);
    // Neither block holds the point, the arc is missing, or S's own arc is.
    geometry.signArcs[100].first.blocks[1].point = {1, 1};
    EXPECT_EQ(network.GetSegmentSigns(s, &a, nullptr), 0);
    geometry.signArcs.clear();
    EXPECT_EQ(network.GetSegmentSigns(s, &a, nullptr), 0);
    EXPECT_EQ(network.GetSegmentSigns(s, nullptr, &b), 1);   // end B has no sign to follow
    geometry.signBlocks.clear();
    EXPECT_EQ(network.GetSegmentSigns(s, &a, &b), 0);
}

TEST(SignListTest, GrowArraysKeepTheirItemsAcrossGrowth)
{
    CTurnList turns(2);
    EXPECT_EQ(turns.Resize(3, CTurnPair{}), 1);
    EXPECT_EQ(turns.GetCapacity(), 3u);
    EXPECT_EQ(turns[2].from.attributes, CRoadSegment::kEmptyAttributes);
    CTurnPair p;
    p.from.featureId.recordNumber = 8;
    turns.Add(p);
    EXPECT_EQ(turns.GetCapacity(), 5u);
    EXPECT_EQ(turns[3].from.featureId.recordNumber, 8u);
    turns.Resize(1, CTurnPair{});
    EXPECT_EQ(turns.GetCount(), 1u);
    CShapeEntryList shapes;
    for (uint16_t i = 0; i < 11; ++i)
        ASSERT_EQ(shapes.Add(CShapeEntry{-1, i, static_cast<uint16_t>(i + 1), 3}), 1);
    EXPECT_EQ(shapes.GetCapacity(), 20u);
    EXPECT_EQ(shapes[10].start, 10);
    const CTurnList& same = turns;
    turns = same;   // assigning a list to itself keeps it
    EXPECT_EQ(turns.GetCount(), 1u);
}

}  // namespace
