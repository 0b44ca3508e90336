// The accessors of the time-rule, lane and link tiles over written records, loaded through the
// map database's tile loader with the process's record kinds.
#include "CPointTileRecords.h"
#include "CRecordDecoderKinds.h"
#include "CRoutingConfig.h"
#include "CTileAccessors.h"
#include "IRoadRecordAccess.h"
#include "KindDecoderFixture.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Writer = cvnMapTesting::CRecordPayloadWriter;

constexpr uint32_t kTodLayer = 30, kLaneLayer = 31, kViewLayer = 32;
constexpr cvnMapTesting::MapPoint kCellOrigin{1000, 2000};   // the fixture cell's

class DetailTileAccessorsTest : public KindDecoderTest {
protected:
    void SetUp() override
    {
        KindDecoderTest::SetUp();
        records.cell = cell_;
        records.origin = kCellOrigin;
        config.records.resize(2);
        config.records[0].specialLayers[CMapRoutingRecord::kTodLayer] = kTodLayer;
        config.records[0].specialLayers[CMapRoutingRecord::kLaneTravLayer] = kLaneLayer;
        config.records[0].specialLayers[CMapRoutingRecord::kJunctionViewLayer] = kViewLayer;
        CRoutingConfig::SetCurrent(&config);
        EngSetRecordDecoderKinds(&kinds);
    }
    void TearDown() override
    {
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        KindDecoderTest::TearDown();
    }

    CRecordDecoderKinds kinds;
    cvnMapTesting::CPointTileRecords records;  // a damaged one fails to load
    CRoutingConfig config;
};

TEST_F(DetailTileAccessorsTest, EntryTablesOfTheTimeRuleTile)
{
    const std::string wide(29, 'w');
    std::string split(28, 's');
    split[0] = static_cast<char>(0xE5);
    records.tiles.push_back(
        {kTodLayer, {1500, 2500}, Writer::EntryTable({wide, std::string(29, 'v')}, {"\x85\x01", "\x05\x03"}, {split})});
    records.tiles.push_back({kTodLayer, {1600, 2500}, Writer::EntryTable({wide}, {}, {}).substr(0, 20)});
    {
        CEntryTableTileAccess tiles(nullptr, &records);
        EXPECT_EQ(tiles.GetWideCount(), 0);
        ASSERT_TRUE(tiles.Load(2 * 1500 + 1, 2 * 2500, 0));
        ASSERT_EQ(tiles.GetWideCount(), 2);
        EXPECT_EQ(tiles.GetWideEntry(1)[28], 'v');
        ASSERT_EQ(tiles.GetRuleCount(), 2);
        EXPECT_EQ(tiles.GetRule(0)->type, 1);
        EXPECT_EQ(tiles.GetRule(1)->second, 3);
        ASSERT_EQ(tiles.GetKeyCount(), 1);
        EXPECT_EQ(tiles.GetKeyRule(0)->low, 5);
        EXPECT_EQ(tiles.GetKeyRule(0)->high, 7);

        // A damaged tile, a point without one, a layer without the special layer, past the table.
        EXPECT_FALSE(tiles.Load(2 * 1600, 2 * 2500, 0));
        EXPECT_EQ(tiles.GetWideCount(), 0);
        EXPECT_EQ(tiles.GetKeyCount(), 0);
        EXPECT_FALSE(tiles.Load(2 * 1700, 2 * 2500, 0));
        EXPECT_FALSE(tiles.Load(2 * 1500, 2 * 2500, 1));
        EXPECT_FALSE(tiles.Load(2 * 1500, 2 * 2500, 2));
        ASSERT_TRUE(tiles.Load(2 * 1500, 2 * 2500, 0));
        EXPECT_EQ(tiles.GetRuleCount(), 2);
    }
}

TEST_F(DetailTileAccessorsTest, LaneGroupsTheirOriginsAndArmLists)
{
    using Group = Writer::Group;
    const std::vector<Group> groups{{{0, 0}, {{{1, 2}, 3, 4}}},
                                    {{0xFE, 5}, {{{4, 5}, 6, 7}, {{9, 9}, 0, 1}}},
                                    {{10, 0x80}, {}}};
    const std::vector<Writer::NibbleList> lists{{0x21, 0x1234, {1, 15, 3, 4}}, {0x22, 0x5678, {}}, {0x21, 1, {5, 6}}};
    records.tiles.push_back({kLaneLayer, {1500, 2500}, Writer::GroupPayload(groups, lists)});
    CLaneGroupTileAccess tiles(nullptr, &records);
    EXPECT_EQ(tiles.GetGroupSlots(), 0u);
    EXPECT_EQ(tiles.GetListCount(), 0);
    ASSERT_TRUE(tiles.Load(2 * 1500, 2 * 2500, 0));
    EXPECT_EQ(tiles.GetFlags(), 2);
    ASSERT_EQ(tiles.GetGroupSlots(), 3u);
    EXPECT_EQ(tiles.GetGroupZeroSize(), 1);
    EXPECT_EQ(tiles.GetGroupSize(0), 2);
    EXPECT_EQ(tiles.GetSize(1), 2);
    EXPECT_EQ(tiles.GetGroupSize(1), 0);
    EXPECT_EQ(tiles.GetGroupZeroEntry(0)->bytes[1], 2);
    EXPECT_EQ(tiles.GetGroupEntry(0, 1)->low, 1);
    EXPECT_EQ(tiles.GetEntries(1) + 1, tiles.GetGroupEntry(0, 1));

    // Header bytes are signed offsets from the tile's point.
    const GeoMapPoint origin = tiles.GetOrigin(0);
    EXPECT_EQ(origin.x, 1500);
    EXPECT_EQ(origin.y, 2500);
    EXPECT_EQ(tiles.GetGroupOrigin(0).x, origin.x - 2);
    EXPECT_EQ(tiles.GetGroupOrigin(0).y, origin.y + 5);
    EXPECT_EQ(tiles.GetOrigin(2).x, origin.x + 10);
    EXPECT_EQ(tiles.GetOrigin(2).y, origin.y - 128);

    ASSERT_EQ(tiles.GetListCount(), 3);
    EXPECT_EQ(tiles.GetListByte(1), 0x22);
    EXPECT_EQ(tiles.GetPair(0, 1)[0], 3);
    EXPECT_EQ(tiles.GetPair(0, 0)[1], 255);   // a stored 15
    uint8_t byte = 0;
    uint16_t value = 0;
    ASSERT_TRUE(tiles.GetListInfo(2, &byte, &value));
    EXPECT_EQ(byte, 0x21);
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(tiles.GetListInfo(3, &byte, &value));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(tiles.CountListsWithByte(0x21), 2u);
    EXPECT_EQ(tiles.CountListsWithByte(0x23), 0u);

    EXPECT_FALSE(tiles.Load(2 * 1501, 2 * 2500, 0));
    EXPECT_EQ(tiles.GetGroupSlots(), 0u);
    EXPECT_EQ(tiles.CountListsWithByte(0x21), 0u);
    EXPECT_FALSE(tiles.GetListInfo(0, &byte, &value));
}

TEST_F(DetailTileAccessorsTest, NamedValuesOfTheLinkTile)
{
    records.tiles.push_back(
        {kViewLayer, {1500, 2500}, Writer::NamedValues({{"\x01\x02", 0x01020304, 9, 0xABCD}, {"", 5, 0, 1}})});
    CLinkTileAccess tiles(nullptr, &records);
    EXPECT_EQ(tiles.GetCount(), 0);
    // The time-rule layer's tile is not the link layer's.
    records.tiles.push_back({kTodLayer, {1600, 2500}, Writer::NamedValues({{"x", 1, 1, 1}})});
    EXPECT_FALSE(tiles.Load(2 * 1600, 2 * 2500, 0));
    ASSERT_TRUE(tiles.Load(2 * 1500, 2 * 2500, 0));
    ASSERT_EQ(tiles.GetCount(), 2);
    EXPECT_EQ(tiles.GetAt(0)->textLength, 2);
    EXPECT_EQ(tiles.GetAt(0)->text[1], 2);
    EXPECT_EQ(tiles.GetAt(0)->value, 0x01020304u);
    EXPECT_EQ(tiles.GetAt(0)->word, 0xABCD);
    EXPECT_EQ(tiles.GetAt(1)->value, 5u);
}

}  // namespace
