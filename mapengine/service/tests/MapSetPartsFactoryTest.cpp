// The map service's parts of a map set over road records: which kinds it makes and over what,
// the segment index the geometry follows roads across features with, and its installation.
#include "CArcDecoder.h"
#include "CConnectionFinderImpl.h"
#include "CFixtureSegmentGeometry.h"
#include "CMapContext.h"
#include "CMapSegmentIndex.h"
#include "CMapSessions.h"
#include "CMapSetPartsFactory.h"
#include "CNodeDecoder.h"
#include "CRestrictionLoader.h"
#include "CRoadPositionFinder.h"
#include "CRouteHelper.h"
#include "CSegmentAttributeReader.h"
#include "EngServices.h"
#include "EnginePoolTest.h"
#include "MapDatabaseServices.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;

constexpr uint32_t kFeatureLayer = 40;
constexpr uint32_t kSecondLayer = 41;

class MapSetParts : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        ASSERT_TRUE(CFixtureSegmentGeometry::MakeConfig(config));
        CMapRoutingRecord& r = config.records[0];
        r.groupCount = 2;
        r.groupLayers[0] = kFeatureLayer;
        r.groupLayers[1] = kSecondLayer;
        CRoutingConfig::SetCurrent(&config);
        records.scale = &config.coordScale;
        records.AddLayer(kFeatureLayer, 13, 60, 0);
        records.AddLayer(kSecondLayer, 13, 61, 0);
        // Two roads of the first layer meeting at (100, 0), one of the second passing through it.
        Add(kFeatureLayer, 1, {{0, 0}, {100, 0}});
        Add(kFeatureLayer, 2, {{100, 0}, {100, 100}, {100, 200}});
        Add(kSecondLayer, 3, {{50, -50}, {100, 0}, {150, 50}});
        EngSetRecordDecoderKinds(&records);
    }
    void TearDown() override
    {
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EnginePoolTest::TearDown();
    }
    void Add(uint32_t layer, uint32_t record, std::vector<GeoMapPoint> points)
    {
        CFixtureRoadNetwork::Feature f;
        f.layer = layer;
        f.cell = record;
        f.record = record;
        f.points = std::move(points);
        records.AddFeature(f);
    }

    CFixtureRoadNetwork records;
    CRoutingConfig config;
};

TEST_F(MapSetParts, TheMapDatabasesReadersAreMadeOverTheRecordsAndTheRestIsNot)
{
    CLayerData layerData;
    auto* context = new CMapContext;
    context->layerData = &layerData;
    auto* node = new CMapListNode;
    CMapListNode::Init(node, context, nullptr, true);
    CMapSetPartsFactory parts(&records);
    {
        CMapSet set(node, &parts);
        // A map without an open engine has no layer files to open.
        EXPECT_EQ(set.Peek(MapSetPart::kRoadLayerFiles), nullptr);
        EXPECT_FALSE(set.IsRoadLayerListLoaded());
        ASSERT_NE(set.GetRoadNetwork(), nullptr);
        EXPECT_NE(dynamic_cast<CSegmentGeometry*>(set.Peek(MapSetPart::kSegmentGeometry)), nullptr);
        EXPECT_NE(dynamic_cast<CMapSegmentIndex*>(set.Peek(MapSetPart::kSegmentIndexReader)), nullptr)
            << "the geometry follows roads across features through the index";
        EXPECT_NE(dynamic_cast<CConnectionFinderImpl*>(set.GetConnectionFinderImpl()), nullptr);
        EXPECT_NE(dynamic_cast<CRouteHelper*>(set.GetRouteHelper()), nullptr);
        EXPECT_NE(dynamic_cast<CRestrictionLoader*>(set.GetRestrictionLoader()), nullptr);
        EXPECT_NE(dynamic_cast<CRoadPositionFinder*>(set.GetRoadPositionFinder()), nullptr);
        auto* network = static_cast<CRoadNetworkPart*>(set.GetRoadNetwork());
        EXPECT_EQ(network->Network().RecordSources().access, &records);
        EXPECT_EQ(network->Network().RecordSources().layerData, &layerData);

        // No class over layer data yet.
        EXPECT_EQ(set.GetTileLoader(), nullptr);
        EXPECT_EQ(set.GetBaseTileLoader(), nullptr);
        EXPECT_EQ(set.GetLinkTable(), nullptr);
        EXPECT_EQ(set.GetLaneTable(), nullptr);
        EXPECT_EQ(set.GetCellIndex(), nullptr);
        EXPECT_EQ(set.GetLevelQuery(), nullptr);
        EXPECT_EQ(set.GetConnectionFinder(), nullptr);
        EXPECT_EQ(set.GetConnectionSession(nullptr), nullptr);
        EXPECT_EQ(set.GetTimeRules(), nullptr);
        EXPECT_EQ(set.GetRoutingLayers(), nullptr);
        EXPECT_EQ(set.HasRoutableLayers(), 0);
        EXPECT_EQ(set.GetLayerRecordReader(0, 0), nullptr);
    }
    // Without records and without layer data nothing is made.
    CMapSetPartsFactory service;
    CMapListNode* bare = new CMapListNode;
    CMapListNode::Init(bare, new CMapContext, nullptr, true);
    {
        CMapSet set(bare, &service);
        EXPECT_EQ(set.GetRoadNetwork(), nullptr);
        EXPECT_EQ(set.GetNodeDecoder(), nullptr);
    }
    delete bare;
    delete node;
}

// Every feature of the layer set's group layers with a shape point exactly at the point, with
// its group and the point's index; a point between shape points is no hit.
TEST_F(MapSetParts, TheSegmentIndexFindsTheFeaturesWithAShapePointAtThePoint)
{
    CMapSegmentIndex index(records);
    ASSERT_TRUE(index.Ready());
    struct Case {
        const char* name;
        uint32_t first, end;
        GeoMapPoint point;
        std::vector<std::vector<uint32_t>> hits;   // record, group, point index, point count
    } cases[] = {
        {"the junction in both groups", 0, 2, {100, 0}, {{1, 0, 1, 2}, {2, 0, 0, 3}, {3, 1, 1, 3}}},
        {"the first group only", 0, 1, {100, 0}, {{1, 0, 1, 2}, {2, 0, 0, 3}}},
        {"a groups end beyond the record's groups", 1, 9, {100, 0}, {{3, 1, 1, 3}}},
        {"an inner shape point", 0, 2, {100, 100}, {{2, 0, 1, 3}}},
        {"inside a box, off the shape points", 0, 2, {100, 50}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ISegmentIndex::Hit> hits{ISegmentIndex::Hit{}};
        ASSERT_EQ(index.Query(0, c.first, c.end, c.point, hits), 1);
        std::vector<std::vector<uint32_t>> seen;
        for (const ISegmentIndex::Hit& h : hits) {
            EXPECT_EQ(h.recordNumber, h.value) << "cell and record index of the fixture's feature";
            seen.push_back({h.value, h.group, static_cast<uint32_t>(h.pointIndex), h.pointCount});
        }
        EXPECT_EQ(seen, c.hits);
    }
    std::vector<ISegmentIndex::Hit> hits;
    EXPECT_EQ(index.Query(1, 0, 2, {100, 0}, hits), 0) << "no such layer set";
    CRoutingConfig::SetCurrent(nullptr);
    EXPECT_EQ(index.Query(0, 0, 2, {100, 0}, hits), 0) << "no configuration";
    CRoutingConfig::SetCurrent(&config);
}

TEST_F(MapSetParts, ARecordThatCannotBeReadFailsTheIndexQuery)
{
    CFixtureRoadNetwork::Feature broken;
    broken.layer = kFeatureLayer;
    broken.cell = 9;
    broken.record = 9;
    broken.points = {{100, 0}, {0, 100}};
    broken.broken = true;
    records.AddFeature(broken);
    CMapSegmentIndex index(records);
    std::vector<ISegmentIndex::Hit> hits;
    EXPECT_EQ(index.Query(0, 0, 2, {100, 0}, hits), 0);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(index.Query(0, 0, 2, {100, 200}, hits), 1) << "elsewhere the records read";
    EXPECT_EQ(hits.size(), 1u);
}

// The service's factory goes in only where no other is, and out only when it is the one in.
TEST_F(MapSetParts, TheServiceInstallsItsFactoryOnlyInPlaceOfNone)
{
    CMapSetPartsFactory other;
    CMapSetSessions::SetPartsFactory(&other);
    CMapSetPartsFactory::Install();
    EXPECT_EQ(CMapSetSessions::GetPartsFactory(), &other);
    CMapSetPartsFactory::Uninstall();
    EXPECT_EQ(CMapSetSessions::GetPartsFactory(), &other);
    CMapSetSessions::SetPartsFactory(nullptr);
    CMapSetPartsFactory::Install();
    EXPECT_EQ(CMapSetSessions::GetPartsFactory(), &CMapSetPartsFactory::Service());
    CMapSetPartsFactory::Uninstall();
    EXPECT_EQ(CMapSetSessions::GetPartsFactory(), nullptr);
}

}  // namespace
