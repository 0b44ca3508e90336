// The link table over the map database's readers: a written junction-view tile (kind 24) read
// through the tile loader and the code bytes of arc records, matched as the link table's own
// tests match their hand-made tiles.
#include "CArcDecoder.h"
#include "CCountingEnginePool.h"
#include "CFixtureRoadNetwork.h"
#include "CLayerCell.h"
#include "CMapLinkTiles.h"
#include "CPointTileRecords.h"
#include "CRecordDecoderKinds.h"
#include "CRecordPayloadWriter.h"
#include "CRoutingConfig.h"
#include "EngMemory.h"
#include "IRoadRecordAccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CFixtureRoadNetwork;
using Writer = cvnMapTesting::CRecordPayloadWriter;

constexpr uint32_t kLayerSet = 2;
constexpr uint32_t kArcLayer = 50;
constexpr uint32_t kViewLayer = 32;
constexpr cvnMapTesting::MapPoint kCellOrigin{1000, 2000};

// The product's decoder of kind 24, the network fixture's arc decoders.
class CMixedKinds final : public IRecordDecoderKinds {
public:
    explicit CMixedKinds(CFixtureRoadNetwork& network) : m_network(network) {}
    CRecordDecoder* Create(int kind) override
    {
        return kind == CNamedValueDecoder::kKind ? m_kinds.Create(kind) : m_network.Create(kind);
    }
    int Rewind(CPointRecordDecoder* decoder, uint16_t capacity) override { return m_kinds.Rewind(decoder, capacity); }

private:
    CRecordDecoderKinds m_kinds;
    CFixtureRoadNetwork& m_network;
};

CRoadSegment Segment(uint32_t record, uint16_t a, uint16_t b, uint32_t levelSlot)
{
    CRoadSegment s;
    s.featureId = {record, 0, static_cast<uint16_t>(kLayerSet)};
    s.endWordA = a;
    s.endWordB = b;
    s.endBx = 2 * 300;
    s.endBy = 2 * 400 + 1;
    s.attributes = CRoadSegment::kFilled | levelSlot;
    return s;
}

class MapLinkTilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        cell_ = CLayerCell::Make(7);
        ASSERT_NE(cell_, nullptr);
        cell_->header[0] = static_cast<uint32_t>(kCellOrigin.x);
        cell_->header[1] = static_cast<uint32_t>(kCellOrigin.y);
        tiles_.cell = cell_;
        tiles_.origin = kCellOrigin;
        config_.AllocMapRecords(3);
        CMapRoutingRecord& r = config_.records[kLayerSet];
        r.mapType = CMapRoutingRecord::kDetail;
        r.routingSetCount = 2;   // last level 1
        r.rdbLayers[0] = kRoutingNoValue;
        r.rdbLayers[1] = kArcLayer;
        r.specialLayers[CMapRoutingRecord::kJunctionViewLayer] = kViewLayer;
        CRoutingConfig::SetCurrent(&config_);
        EngSetRecordDecoderKinds(&kinds_);
        network_.AddLayer(kArcLayer, 17, 70, kLayerSet);
        AddArc(50, 2, 4, {5, 9});
        AddArc(51, 0, 1, {7, 6});
        arcs_ = std::make_unique<CArcDecoder>(nullptr, network_);
        links_ = std::make_unique<CMapLinkTiles>(nullptr, &tiles_, *arcs_);
    }
    void TearDown() override
    {
        links_.reset();
        arcs_.reset();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        CLayerCell::Destroy(cell_);
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    void AddArc(uint32_t record, uint16_t nodeA, uint16_t nodeB, std::vector<uint8_t> codes, bool codesAbsent = false)
    {
        CFixtureRoadNetwork::Arc arc;
        arc.layer = kArcLayer;
        arc.record = record;
        arc.values.endA = {0, 0};
        arc.values.endB = {300, 400};
        arc.values.recordNumber = record;
        arc.values.value = 0;
        arc.values.level = 0;
        arc.values.nodeA = nodeA;
        arc.values.nodeB = nodeB;
        arc.values.oneWay = 2;
        arc.values.endCodes[0] = codes[0];
        arc.values.endCodes[1] = codes[1];
        arc.values.endCodesAbsent = codesAbsent ? 1 : 0;
        network_.AddArc(arc);
    }
    void AddTile()
    {
        tiles_.tiles.push_back({kViewLayer, {300, 400},
                                Writer::NamedValues({{"\x05\x06", 100, 1, 10},
                                                     {"\x05\x07\x08", 200, 2, 20},
                                                     {"\x05\x07", 300, 3, 30}})});
    }

    CLayerCell* cell_ = nullptr;
    cvnMapTesting::CPointTileRecords tiles_;  // of the junction-view layer
    CFixtureRoadNetwork network_;
    CMixedKinds kinds_{network_};
    CRoutingConfig config_;
    std::unique_ptr<CArcDecoder> arcs_;
    std::unique_ptr<CMapLinkTiles> links_;
};

TEST_F(MapLinkTilesTest, TheWrittenTileMatchesAsTheLinkTablesOwnTile)
{
    AddTile();
    CLinkTable table(*links_);
    // The first segment runs against its arc: code 5; the second with its own: 7. The entry
    // 5, 6 fails, 5, 7, 8 is longer than the run, 5, 7 matches.
    const CRoadSegment run[2] = {Segment(50, 4, 2, 1), Segment(51, 0, 1, 1)};
    CLink link;
    uint32_t value = 0;
    ASSERT_TRUE(table.GetLinks(run, 2, link, value));
    EXPECT_EQ(value, 300u);
    EXPECT_EQ(link.byte, 3);
    EXPECT_EQ(link.word, 30);
    EXPECT_EQ(link.segmentCount, 2u);
    ASSERT_EQ(links_->GetEntryCount(), 3u);
    EXPECT_EQ(links_->GetEntry(1)->segmentCount, 3u);
    EXPECT_EQ(links_->GetEntry(1)->codes[2], 8);
    EXPECT_EQ(links_->GetEntry(3), nullptr);

    // Both the other way round: second bytes 9 and 6 match nothing; nor does a segment off
    // the last level.
    const CRoadSegment turned[2] = {Segment(50, 2, 4, 1), Segment(51, 1, 0, 1)};
    EXPECT_FALSE(table.GetLinks(turned, 2, link, value));
    const CRoadSegment low[2] = {Segment(50, 4, 2, 1), Segment(51, 0, 1, 0)};
    EXPECT_FALSE(table.GetLinks(low, 2, link, value));
}

TEST_F(MapLinkTilesTest, ArcsAndTilesThatAreNotThere)
{
    AddTile();
    // No tile at the point, a layer without a junction-view layer: nothing loads.
    EXPECT_EQ(links_->LoadLinkTile({500, 600}, kLayerSet), 0);
    EXPECT_EQ(links_->GetEntryCount(), 0u);
    EXPECT_EQ(links_->GetEntry(0), nullptr);
    EXPECT_EQ(links_->LoadLinkTile({300, 400}, 1), 0);
    EXPECT_EQ(links_->GetEntryCount(), 0u);
    EXPECT_EQ(links_->LoadLinkTile({300, 400}, kLayerSet), 1);
    EXPECT_EQ(links_->GetEntryCount(), 3u);

    uint8_t codes[2] = {0, 0};
    ASSERT_EQ(links_->FindArcCodes(Segment(51, 0, 1, 1), 1, codes), 1);
    EXPECT_EQ(codes[0], 7);
    EXPECT_EQ(codes[1], 6);
    // Nodes that are not the arc's, a level without arcs, a feature without an arc.
    EXPECT_EQ(links_->FindArcCodes(Segment(51, 0, 2, 1), 1, codes), 0);
    EXPECT_EQ(links_->FindArcCodes(Segment(51, 0, 1, 0), 0, codes), 0);
    EXPECT_EQ(links_->FindArcCodes(Segment(52, 0, 1, 1), 1, codes), 0);
    // An arc whose record stores no codes (as the map's link records) has none to give.
    AddArc(53, 0, 1, {0, 0}, true);
    codes[0] = codes[1] = 77;
    EXPECT_EQ(links_->FindArcCodes(Segment(53, 0, 1, 1), 1, codes), 0);
    EXPECT_EQ(codes[0], 77);
    EXPECT_EQ(codes[1], 77);
    // A run whose arcs are not there matches nothing.
    CLinkTable table(*links_);
    const CRoadSegment run[2] = {Segment(52, 4, 2, 1), Segment(51, 0, 1, 1)};
    CLink link;
    uint32_t value = 0;
    EXPECT_FALSE(table.GetLinks(run, 2, link, value));
}

}  // namespace
