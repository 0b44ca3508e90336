#include "CLinkTable.h"
#include "CRoutingConfig.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// A tile of link entries and the code bytes of arcs by record number.
class FakeLinkTiles final : public ILinkTiles {
public:
    int LoadLinkTile(GeoMapPoint point, uint32_t layer) override
    {
        ++loads;
        lastPoint = point;
        lastLayer = layer;
        return tileThere ? 1 : 0;
    }
    uint32_t GetEntryCount() override { return static_cast<uint32_t>(entries.size()); }
    const CLinkEntry* GetEntry(uint32_t index) override { return &entries[index]; }
    int FindArcCodes(const CRoadSegment& segment, uint32_t level, uint8_t (&out)[2]) override
    {
        levels.push_back(level);
        const auto it = codes.find(segment.featureId.recordNumber);
        if (it == codes.end())
            return 0;
        out[0] = it->second[0];
        out[1] = it->second[1];
        return 1;
    }

    std::vector<CLinkEntry> entries;
    std::map<uint32_t, std::vector<uint8_t>> codes;
    std::vector<uint32_t> levels;
    bool tileThere = true;
    int loads = 0;
    GeoMapPoint lastPoint{0, 0};
    uint32_t lastLayer = 0;
};

CRoadSegment Segment(uint32_t record, uint16_t a, uint16_t b, uint32_t levelSlot)
{
    CRoadSegment s;
    s.featureId = {record, 0, 2};
    s.endWordA = a;
    s.endWordB = b;
    s.endBx = 2 * 300;
    s.endBy = 2 * 400 + 1;
    s.attributes = CRoadSegment::kFilled | levelSlot;
    return s;
}

class LinkTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        config.AllocMapRecords(3);
        config.records[2].mapType = CMapRoutingRecord::kDetail;
        config.records[2].routingSetCount = 2;   // last level 1
        CRoutingConfig::SetCurrent(&config);
        tiles.entries = {{twoA, 2, 100, 1, 10}, {three, 3, 200, 2, 20}, {twoB, 2, 300, 3, 30}};
        tiles.codes[50] = {5, 9};
        tiles.codes[51] = {7, 6};
    }
    void TearDown() override { CRoutingConfig::SetCurrent(nullptr); }

    const uint8_t twoA[2] = {5, 6};
    const uint8_t three[3] = {5, 7, 8};
    const uint8_t twoB[2] = {5, 7};
    CRoutingConfig config;
    FakeLinkTiles tiles;
    CLinkTable table{tiles};
};

TEST_F(LinkTableTest, FirstEntryWhoseCodesTheArcsCarry)
{
    // The first segment runs against its arc (end B below end A): its first code byte, 5; the
    // second runs with it: its first byte, 7. The two-code entry 5, 6 fails on 7, the three-code
    // one is longer than the run, 5, 7 matches.
    const CRoadSegment run[2] = {Segment(50, 4, 2, 1), Segment(51, 0, 1, 1)};
    CLink link;
    uint32_t value = 0;
    ASSERT_TRUE(table.GetLinks(run, 2, link, value));
    EXPECT_EQ(value, 300u);
    EXPECT_EQ(link.byte, 3);
    EXPECT_EQ(link.word, 30);
    EXPECT_EQ(link.segmentCount, 2u);
    EXPECT_EQ(tiles.lastPoint.x, 300);   // the first segment's end B
    EXPECT_EQ(tiles.lastPoint.y, 400);
    EXPECT_EQ(tiles.lastLayer, 2u);
    for (uint32_t level : tiles.levels)
        EXPECT_EQ(level, 1u);

    // Both the other way round: second bytes 9 and 6 match nothing.
    const CRoadSegment turned[2] = {Segment(50, 2, 4, 1), Segment(51, 1, 0, 1)};
    EXPECT_FALSE(table.GetLinks(turned, 2, link, value));
    // A segment off the last level does not match.
    const CRoadSegment low[2] = {Segment(50, 4, 2, 1), Segment(51, 0, 1, 0)};
    EXPECT_FALSE(table.GetLinks(low, 2, link, value));
}

TEST_F(LinkTableTest, ShortRunsAndMissingTiles)
{
    const CRoadSegment one[1] = {Segment(50, 4, 2, 1)};
    CLink link;
    uint32_t value = 0;
    EXPECT_FALSE(table.GetLinks(one, 1, link, value));
    EXPECT_EQ(tiles.loads, 0);
    tiles.tileThere = false;
    const CRoadSegment run[2] = {Segment(50, 4, 2, 1), Segment(51, 0, 1, 1)};
    EXPECT_FALSE(table.GetLinks(run, 2, link, value));
    EXPECT_EQ(tiles.loads, 1);
    EXPECT_TRUE(tiles.levels.empty());
}

}  // namespace
