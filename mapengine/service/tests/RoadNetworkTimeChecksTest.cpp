#include "CDateTime.h"
#include "CFixtureSegmentGeometry.h"
#include "RoadNetworkTimeChecks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;

// The grid's junction data, recording the time each restriction read was given.
class CTimedJunctions final : public IJunctionData {
public:
    explicit CTimedJunctions(CFixtureSegmentGeometry& inner) : m_inner(inner) {}
    std::vector<const CDateTime*> times;
    std::vector<CDateTime> values;

    int GetJunctionWords(const CRoadSegment& s, int end, uint32_t level, CJunctionWords& out) override
    {
        return m_inner.GetJunctionWords(s, end, level, out);
    }
    int GetKeyByte(const CRoadSegment& s, uint32_t level, uint8_t& key) override
    {
        return m_inner.GetKeyByte(s, level, key);
    }
    int GetRestriction(const CRoadSegment& from, const CRoadSegment& to, const CDateTime* time,
                       CRestrictionFlags& out) override
    {
        times.push_back(time);
        if (time != nullptr)
            values.push_back(*time);
        return m_inner.GetRestriction(from, to, time, out);
    }
    int LoadSignTile(GeoMapPoint p, uint32_t layer) override { return m_inner.LoadSignTile(p, layer); }
    uint32_t GetSignRecordCount() override { return m_inner.GetSignRecordCount(); }
    const CSignRecord* GetSignRecord(uint32_t i) override { return m_inner.GetSignRecord(i); }
    uint8_t GetTileByte(uint32_t at) override { return m_inner.GetTileByte(at); }
    int FindArcLeaving(GeoMapPoint p, uint32_t layer, uint8_t key, uint32_t level, CRoadSegment& out) override
    {
        return m_inner.FindArcLeaving(p, layer, key, level, out);
    }
    int GetKeyPairs(GeoMapPoint j, uint32_t layer, uint8_t (*pairs)[2], uint32_t room, uint32_t& count) override
    {
        return m_inner.GetKeyPairs(j, layer, pairs, room, count);
    }
    int BeginArcsAt(GeoMapPoint j, uint32_t layer, uint32_t level) override
    {
        return m_inner.BeginArcsAt(j, layer, level);
    }
    int NextArcAt(CRoadSegment& arc, uint8_t& key) override { return m_inner.NextArcAt(arc, key); }
    int GetSignBlocks(const CRoadSegment& s, CArcSignBlocks& out) override { return m_inner.GetSignBlocks(s, out); }
    int LoadSignArc(const CSignBlock& block, uint32_t layer, uint32_t slot, CArcSignBlocks& out) override
    {
        return m_inner.LoadSignArc(block, layer, slot, out);
    }
    int DecodeSignArc(bool flag, CRoadSegment& out) override { return m_inner.DecodeSignArc(flag, out); }
    int GetSymbolByte(const CRoadSegment& s, uint8_t& symbol) override { return m_inner.GetSymbolByte(s, symbol); }

private:
    CFixtureSegmentGeometry& m_inner;
};

// A 6 x 6 grid; row 2 (record 3) runs east into the crossing with column 3 (record 10).
class RoadNetworkTimeChecksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CFixtureSegmentGeometry::MakeGrid(fixture, 6, 6, 100);
        ASSERT_TRUE(CFixtureSegmentGeometry::MakeConfig(config));
        config.records[0].specialLayers[CMapRoutingRecord::kTodLayer] = 7;
        CRoutingConfig::SetCurrent(&config);
    }
    void TearDown() override { CRoutingConfig::SetCurrent(nullptr); }

    CRoadSegment Into() const { return CFixtureSegmentGeometry::Segment(fixture.Features()[2], 2); }
    // Column 3 from the north down into the crossing: both end B there.
    CRoadSegment FromNorth() const { return CFixtureSegmentGeometry::Segment(fixture.Features()[9], 2).Reversed(); }

    CFixtureRoadNetwork fixture;
    CFixtureSegmentGeometry geometry{fixture};
    CTimedJunctions junctions{geometry};
    CRoutingConfig config;
    CRoadNetwork network{geometry, &junctions};
    CRoadNetwork* holder = &network;
};

TEST_F(RoadNetworkTimeChecksTest, PassableAtIsTheFirstRestrictionFlagAtTheFirstTime)
{
    const CRoadSegment s = Into();
    const CRoadSegment t = FromNorth();
    ASSERT_EQ(CRoadSegment::Coordinate(s.endBx), CRoadSegment::Coordinate(t.endBx));
    struct Case {
        CRestrictionFlags flags;
        bool expected;
    };
    const Case cases[] = {
        {{true, false, false}, true},
        {{true, true, true}, true},
        {{false, true, false}, false},
        {{false, false, false}, false},
    };
    const CDateTime first(2026, 5, 4, 17, 30, 0);
    const CDateTime second(2026, 5, 4, 18, 0, 0);
    const CDateTimePair pair{&first, &second};
    for (const Case& c : cases) {
        geometry.restrictions[{s.featureId.recordNumber, t.featureId.recordNumber}] = c.flags;
        EXPECT_EQ(IsPassableAt(&holder, s, t, &pair), c.expected);
        EXPECT_EQ(IsPassableAt(&holder, s, t, nullptr), c.expected);
    }
    // The restriction was read at the first time of the pair, and at none without a pair.
    ASSERT_EQ(junctions.times.size(), 8u);
    EXPECT_EQ(junctions.times[1], nullptr);
    ASSERT_FALSE(junctions.values.empty());
    EXPECT_EQ(junctions.values[0].hour, 17u);
    EXPECT_EQ(junctions.values[0].minute, 30u);

    // Segments that do not meet, an unfilled one, an empty holder.
    geometry.restrictions[{s.featureId.recordNumber, t.featureId.recordNumber}] = {true, false, false};
    EXPECT_FALSE(IsPassableAt(&holder, s, t.Reversed(), &pair));
    EXPECT_FALSE(IsPassableAt(&holder, CRoadSegment{}, t, &pair));
    CRoadNetwork* none = nullptr;
    EXPECT_FALSE(IsPassableAt(&none, s, t, &pair));
    EXPECT_FALSE(IsPassableAt(nullptr, s, t, &pair));
}

}  // namespace
