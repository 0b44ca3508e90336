#include "CFixtureSegmentGeometry.h"
#include "CRoadNetwork.h"
#include "CRoutingLayers.h"

#include <gtest/gtest.h>

namespace {

using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;

// A 40 x 40 grid; the junction is the crossing of row 22 (record 23) and column 30 (record 71).
class TurnEvaluationTest : public ::testing::Test {
protected:
    static constexpr uint32_t kSide = 40;
    static constexpr uint32_t kRow = 22;
    static constexpr uint32_t kColumn = 30;

    static void SetUpTestSuite()
    {
        s_network = new CFixtureRoadNetwork;
        CFixtureSegmentGeometry::MakeGrid(*s_network, kSide, kSide, 100);
    }
    static void TearDownTestSuite()
    {
        delete s_network;
        s_network = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(CFixtureSegmentGeometry::MakeConfig(config));
        config.AllocMapRecords(2);   // a second detailed layer
        for (CMapRoutingRecord& r : config.records) {
            r.mapType = CMapRoutingRecord::kDetail;
            r.routingSetCount = 2;
        }
        CRoutingConfig::SetCurrent(&config);
    }
    void TearDown() override { CRoutingConfig::SetCurrent(nullptr); }

    static CRoadSegment WithCode(CRoadSegment s, uint32_t code)
    {
        s.attributes = (s.attributes & ~0x18u) | code << 3;
        return s;
    }
    // Row 22 from column 29 into the junction; column 30 leaving it northwards (key byte of
    // its reverse: 3, south).
    CRoadSegment S(uint32_t code = CRoadSegment::kBothWays) const
    {
        return WithCode(CFixtureSegmentGeometry::Segment(s_network->Features()[kRow], kColumn - 1), code);
    }
    CRoadSegment T(uint32_t code = CRoadSegment::kBothWays) const
    {
        return WithCode(CFixtureSegmentGeometry::Segment(s_network->Features()[kSide + kColumn], kRow), code);
    }
    void MaskAtJunction(uint32_t mask)
    {
        const CRoadSegment s = S();
        geometry.turnMasks[{s.featureId.recordNumber, s.PointIndexA(), s.PointIndexB(), 1}] = mask;
    }

    static inline CFixtureRoadNetwork* s_network = nullptr;
    CRoutingConfig config;
    CFixtureSegmentGeometry geometry{*s_network};
    CRoadNetwork network{geometry, &geometry};
};

TEST_F(TurnEvaluationTest, ResultsOfTheTurnTable)
{
    using N = CRoadNetwork;
    constexpr uint32_t kAB = CRoadSegment::kOneWayAToB, kBA = CRoadSegment::kOneWayBToA,
                       kBoth = CRoadSegment::kBothWays, kClosed = CRoadSegment::kClosed;
    struct Case {
        const char* name;
        uint32_t codeS, codeT;
        bool reversed;
        uint32_t mask;       // turn mask of S's junction end
        int keyOfT;          // -1: read; else given
        bool tod;            // the layer has a time-of-day layer
        CRestrictionFlags restriction;
        int result;
    } const cases[] = {
        {"open both ways", kBoth, kBoth, false, 0, -1, false, {}, N::kTurnAllowed},
        {"one-way along, then against", kAB, kBA, false, 0, -1, false, {}, N::kTurnOneWay},
        {"closed", kClosed, kBoth, false, 0, -1, false, {}, N::kTurnOneWay},
        {"one-way and masked", kAB, kBA, false, 1u << 3, -1, false, {}, N::kTurnMaskedAndOneWay},
        {"masked", kBoth, kAB, false, 1u << 3, -1, false, {}, N::kTurnMasked},
        {"another arc masked", kBoth, kBoth, false, 1u << 2, -1, false, {}, N::kTurnAllowed},
        {"key byte 255 never masked", kBoth, kBoth, false, 0xFFFFFFFFu, 255, false, {}, N::kTurnAllowed},
        {"key bytes past bit 31", kBoth, kBoth, false, 0xFFFFFFFFu, 40, false, {}, N::kTurnAllowed},
        {"given key byte", kBoth, kBoth, false, 1u << 7, 7, false, {}, N::kTurnMasked},
        {"reversed senses", kBA, kBA, true, 0, -1, false, {}, N::kTurnAllowed},
        {"reversed against", kAB, kBA, true, 0, -1, false, {}, N::kTurnOneWay},
        {"time of day, no record flag", kBoth, kBoth, false, 0, -1, true, {}, N::kTurnAllowed},
        {"first flag", kBoth, kBoth, false, 0, -1, true, {true, true, false}, N::kTurnRestrictedFirst},
        {"second flag", kBoth, kBoth, false, 0, -1, true, {false, true, true}, N::kTurnRestrictedSecond},
        {"one-way before the record", kAB, kBA, false, 0, -1, true, {true, false, false}, N::kTurnOneWay},
        {"mask before the record", kBoth, kBoth, false, 1u << 3, -1, true, {true, false, false}, N::kTurnMasked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        geometry.turnMasks.clear();
        geometry.restrictions.clear();
        MaskAtJunction(c.mask);
        config.records[0].specialLayers[CMapRoutingRecord::kTodLayer] = c.tod ? 7 : -1;
        const CRoadSegment s = S(c.codeS);
        const CRoadSegment t = T(c.codeT);
        geometry.restrictions[{s.featureId.recordNumber, t.featureId.recordNumber}] = c.restriction;
        const uint8_t key = static_cast<uint8_t>(c.keyOfT);
        EXPECT_EQ(network.EvaluateTurn(s, t, c.reversed, nullptr, c.keyOfT < 0 ? nullptr : &key, nullptr), c.result);
    }
}

TEST_F(TurnEvaluationTest, JunctionWordsAndWhereTheyComeFrom)
{
    MaskAtJunction(1u << 3);
    EXPECT_EQ(network.EvaluateTurn(CRoadSegment{}, T(), false, nullptr, nullptr, nullptr), CRoadNetwork::kTurnUnknown);
    EXPECT_EQ(network.EvaluateTurn(S(), CRoadSegment{}, false, nullptr, nullptr, nullptr), CRoadNetwork::kTurnUnknown);

    // Given words are not read again.
    const uint32_t reads = geometry.junctionReads;
    const CJunctionWords words{0, 0};
    const uint8_t key = 3;
    EXPECT_EQ(network.EvaluateTurn(S(), T(), false, &words, &key, nullptr), CRoadNetwork::kTurnAllowed);
    EXPECT_EQ(geometry.junctionReads, reads);

    // Unreadable junction data.
    geometry.failJunctions = true;
    EXPECT_EQ(network.EvaluateTurn(S(), T(), false, nullptr, nullptr, nullptr), CRoadNetwork::kTurnUnknown);
    geometry.failJunctions = false;

    // Segments without a source, and chain pieces but the last, have no junction words.
    CRoadSegment sourceless = S();
    sourceless.attributes &= ~0x60u;
    EXPECT_EQ(network.EvaluateTurn(sourceless, T(), false, nullptr, nullptr, nullptr), CRoadNetwork::kTurnAllowed);
    CRoadSegment piece = S();
    piece.attributes = (piece.attributes & ~0x60u) | CRoadSegment::kSourceChainPiece << 5;
    EXPECT_EQ(network.EvaluateTurn(piece, T(), false, nullptr, nullptr, nullptr), CRoadNetwork::kTurnAllowed);
    piece.attributes |= CRoadSegment::kEndANoSign;   // the chain's last piece: its node record's words
    EXPECT_EQ(network.EvaluateTurn(piece, T(), false, nullptr, nullptr, nullptr), CRoadNetwork::kTurnMasked);

    // Between two detailed layers the mask is not applied.
    CRoadSegment otherLayer = T();
    otherLayer.featureId.layerWord |= 1;
    EXPECT_EQ(network.EvaluateTurn(S(), otherLayer, false, nullptr, nullptr, nullptr), CRoadNetwork::kTurnAllowed);
    config.records[1].mapType = CMapRoutingRecord::kApproximated;
    EXPECT_EQ(network.EvaluateTurn(S(), otherLayer, false, nullptr, nullptr, nullptr), CRoadNetwork::kTurnMasked);
}

TEST_F(TurnEvaluationTest, TurnsAtEndsAndRestrictionKinds)
{
    MaskAtJunction(1u << 3);
    // T given ending at the junction: taken the other way round.
    const CRoadSegment intoJunction = T().Reversed();
    EXPECT_EQ(network.EvaluateTurnAtEnd(S(), intoJunction, nullptr, nullptr, nullptr), CRoadNetwork::kTurnMasked);
    const uint8_t sign[5] = {0, 0, 0, 0, 9};   // fifth byte: T's key byte
    EXPECT_EQ(network.EvaluateTurnAtEnd(S(), intoJunction, nullptr, sign, nullptr), CRoadNetwork::kTurnAllowed);
    // Ends B apart: 1, and nothing read.
    const uint32_t reads = geometry.junctionReads;
    EXPECT_EQ(network.EvaluateTurnAtEnd(S(), T(), nullptr, nullptr, nullptr), CRoadNetwork::kTurnNotMeeting);
    EXPECT_EQ(geometry.junctionReads, reads);
    EXPECT_EQ(network.EvaluateTurnAtEnd(S(), CRoadSegment{}, nullptr, nullptr, nullptr), CRoadNetwork::kTurnUnknown);

    const CRoadSegment s = S();
    const CRoadSegment t = T();
    geometry.restrictions[{s.featureId.recordNumber, t.featureId.recordNumber}] = {false, true, true};
    EXPECT_EQ(network.GetTurnRestrictionKind(s, t, nullptr), 0);   // no time-of-day layer
    config.records[0].specialLayers[CMapRoutingRecord::kTodLayer] = 7;
    EXPECT_EQ(network.GetTurnRestrictionKind(s, t, nullptr), 2);
    geometry.restrictions[{s.featureId.recordNumber, t.featureId.recordNumber}] = {true, true, false};
    EXPECT_EQ(network.GetTurnRestrictionKind(s, t, nullptr), 1);
    geometry.restrictions.clear();
    EXPECT_EQ(network.GetTurnRestrictionKind(s, t, nullptr), 0);
}

TEST_F(TurnEvaluationTest, TurnPairsAtTheJunction)
{
    // Keys name arcs by the way they run into the junction: 0 from the west, 2 from the east,
    // 3 from the north.
    const GeoMapPoint junction{CRoadSegment::Coordinate(S().endBx), CRoadSegment::Coordinate(S().endBy)};
    geometry.keyPairs[{junction.x, junction.y}] = {{0, 3}, {2, 0}};
    CTurnList list;
    EXPECT_EQ(network.GetNodeTurnPairs(S(), list), 0);   // no time-of-day layer
    config.records[0].specialLayers[CMapRoutingRecord::kTodLayer] = 7;
    ASSERT_EQ(network.GetNodeTurnPairs(S(), list), 1);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list[0].from.SameSegment(S()), CRoadSegment::kSameDirection);
    EXPECT_EQ(list[0].to.SameSegment(T()), CRoadSegment::kSameDirection);   // leaving north
    const CRoadSegment fromEast = CFixtureSegmentGeometry::Segment(s_network->Features()[kRow], kColumn).Reversed();
    EXPECT_EQ(list[1].from.SameSegment(fromEast), CRoadSegment::kSameDirection);
    EXPECT_EQ(list[1].to.SameSegment(S()), CRoadSegment::kReversed);        // leaving west
    for (uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(CRoadSegment::Coordinate(list[i].from.endBx), junction.x);
        EXPECT_EQ(CRoadSegment::Coordinate(list[i].to.endAy), junction.y);
    }

    // A pair naming no arc leaves its slot empty: not every pair is complete.
    geometry.keyPairs[{junction.x, junction.y}] = {{0, 3}, {9, 0}};
    EXPECT_EQ(network.GetNodeTurnPairs(S(), list), 0);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_TRUE(list[0].to.IsFilled());
    EXPECT_FALSE(list[1].from.IsFilled());
    EXPECT_EQ(list[1].from.attributes, CRoadSegment::kEmptyAttributes);
    geometry.keyPairs.clear();
    EXPECT_EQ(network.GetNodeTurnPairs(S(), list), 0);
}

}  // namespace
