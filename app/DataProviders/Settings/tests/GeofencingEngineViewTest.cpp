// The geofencing settings' view over the map engine, on a written map set (a base map of an area
// and a road layer, an add-on of one area layer) opened by the map database set: every engine
// layer with its geometry class and its map, the maps' kinds as the map list gives them, no
// area identifiers; without a handle no view opens.
#include "GeofencingEngineView.h"

#include "CCellIndexWriter.h"
#include "CIniTextWriter.h"
#include "CItemBlockWriter.h"
#include "CLayerDataServices.h"
#include "CMapData.h"
#include "CMapDbSet.h"
#include "CMapEngine.h"
#include "CMapSetListWriter.h"
#include "CMapSetWriter.h"
#include "CRecordPayloadWriter.h"
#include "CTextRecordDecoder.h"
#include "CCellWalk.h"
#include "EngineStartupServices.h"
#include "KindDecoder.h"
#include "LayerDataServices.h"
#include "MapContainerServices.h"
#include "MapDbSetTest.h"
#include "RoutingMapServices.h"
#include "CFeatureAccess.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using cvnMapTesting::CIniTextWriter;
using cvnMapTesting::CMapSetListWriter;
using cvnMapTesting::IniContent;
using cvnMapTesting::IniSection;
using cvnMapTesting::RecordBox;
using Writer = cvnMapTesting::CRecordPayloadWriter;

constexpr int32_t kSize = 1000;   // every layer's box, map units from (8 E, 47 N)
constexpr double kDegreesPerUnit = 1e-5;
constexpr uint32_t kCell = 1;

struct LayerFacts {
    const char* name;
    uint8_t kind;   // record kind: 12 areas, 13 lines
    std::vector<cvnMapTesting::MapPoint> points;
};

// Engine layers 0 and 1 are the base map's, 2 the add-on's.
const LayerFacts kLayers[] = {
    {"Areas", 12, {{100, 100}, {400, 100}, {400, 400}, {100, 400}}},
    {"Roads", 13, {{50, 50}, {950, 500}}},
    {"Lakes", 12, {{600, 600}, {900, 600}, {900, 900}}},
};

std::string Payload(const LayerFacts& facts, const RecordBox& box)
{
    if (facts.kind == 12) {
        Writer::Area area;
        area.rings = {Writer::Ring{facts.points, 0, {}}};
        area.escapes = true;
        return Writer::AreaPayload(area, box);
    }
    Writer::Line line;
    line.points = facts.points;
    line.escapes = true;
    return Writer::LinePayload(line, box);
}

cvnMapTesting::MapSetLayer BuildLayer(const LayerFacts& facts, uint16_t layerId)
{
    cvnMapTesting::BlockContent block;
    const RecordBox box = Writer::BoundingBox(facts.points);
    block.items.push_back({box, Payload(facts, box), -1});
    block.itemCount = 1;
    cvnMapTesting::MapSetLayer layer;
    layer.header.cellNumber = layerId;
    layer.header.recordKind = facts.kind;
    layer.header.unused = kCoordEscapes;
    layer.header.firstParameter = layer.header.secondParameter = kCell;
    layer.header.workSize = 1u << 16;
    layer.header.box = {0, 0, kSize, kSize};
    layer.header.xScale = layer.header.yScale = kDegreesPerUnit;
    layer.header.xOffset = 8.0f;
    layer.header.yOffset = 47.0f;
    layer.header.bounds = {8.0f, 8.01f, 47.0f, 47.01f};
    layer.cells = cvnMapTesting::CItemBlockWriter::Content(block);
    layer.index = cvnMapTesting::CCellIndexWriter::Entries(
        {{kCell, static_cast<uint32_t>(cvnMapTesting::CLayerFileWriter::kHeaderSize),
          static_cast<uint32_t>(layer.cells.size()), 0}},
        false);
    layer.cacheRecordCount = 1;
    return layer;
}

class GeofencingEngineViewTest : public cvnMapTesting::MapDbSetTest {
protected:
    void Open()
    {
        const std::string box = "8.0 8.01 47.0 47.01";
        const std::vector<IniSection> common{{"MAP_INFO", {{"BND_BOX", box}}},
                                             {"LIMITRECTANGLE", {{"BOUNDRECT", box}}},
                                             {"TRANSFORMCOORD", {{"MINMAXNATIVEZOOM", "500000 100"}}},
                                             {"COPYRIGHT", {{"1", "c"}}}};
        IniContent baseIni{{{"LAYERS", {{"NUMBER", "2"}, {"0", "Areas L0"}, {"1", "Roads L1"}}}}};
        baseIni.sections.insert(baseIni.sections.end(), common.begin(), common.end());
        IniContent extraIni{{{"LAYERS", {{"NUMBER", "1"}, {"0", "Lakes L0"}}}}};
        extraIni.sections.insert(extraIni.sections.end(), common.begin(), common.end());

        cvnMapTesting::MapSetMap base;
        base.container = "base.cvi";
        base.configName = CMapSetListWriter::kBaseMapInfo;
        base.configuration = CIniTextWriter::Build(baseIni);
        base.files = {CMapSetListWriter::LanguageList(CMapSetListWriter::kBaseMapList,
                                                      {{"40", CMapSetListWriter::kBaseMapInfo}})};
        for (uint16_t l = 0; l < 2; ++l) {
            base.layers.push_back(BuildLayer(kLayers[l], static_cast<uint16_t>(l + 1)));
            base.files.push_back({"L" + std::to_string(l) + ".clt", base.layers.back().index});
        }
        cvnMapTesting::MapSetMap extra;
        extra.container = "extra.poi";
        extra.configName = "e1.ini";
        extra.configuration = CIniTextWriter::Build(extraIni);
        extra.layers = {BuildLayer(kLayers[2], 3)};
        extra.files = {CMapSetListWriter::AddMapsText(CMapSetListWriter::ListText({"e1.ini"})),
                       {"L0.clt", extra.layers[0].index}};
        cvnMapTesting::MapSet set;
        set.folder = "SDMMC/maps";
        set.maps = {base, extra};
        cvnMapTesting::WrittenMapSet written;
        ASSERT_TRUE(cvnMapTesting::CMapSetWriter::Write(set, Host(""), &written));
        std::vector<const char*> paths;
        for (const std::string& container : written.containers)
            paths.push_back(container.c_str());
        ASSERT_EQ(dbSet_->OpenMaps(paths.data(), static_cast<uint16_t>(paths.size()), &resources_, 0), 0);
        ASSERT_EQ(CMapEngine::Instance()->MapData().layerCount, 3);
        handle_ = dbSet_->AcquireMap(3);
        ASSERT_NE(handle_, nullptr);
    }

};

TEST_F(GeofencingEngineViewTest, ListsEveryLayerWithItsClassAndMapAndNoAreas)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const std::unique_ptr<IGeofencingMapView> view = OpenGeofencingEngineView(handle_, GeofencingViewParams{});
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetLayerCount(), 3);
    struct Expected {
        int32_t geometryKind;
        uint16_t map;
    };
    const Expected expected[] = {{GeofencingLayerRecord::kAreaGeometry, 0}, {2, 0}, {GeofencingLayerRecord::kAreaGeometry, 1}};
    for (uint16_t l = 0; l < 3; ++l) {
        SCOPED_TRACE(kLayers[l].name);
        GeofencingLayerRecord layer;
        layer.count = 99;
        view->QueryLayer(l, layer);
        EXPECT_EQ(layer.geometryKind, expected[l].geometryKind);
        EXPECT_EQ(layer.mapPosition, expected[l].map);
        EXPECT_EQ(layer.count, 0);
        EXPECT_EQ(view->QueryMapKind(layer.mapPosition), CFeatureAccess::MapInfoIn(nullptr, expected[l].map).mapType);
        int32_t n = -1;
        EXPECT_EQ(view->GetAreaIdList(l, n), nullptr);
        EXPECT_EQ(n, 0);
    }
    // Beyond the layers and maps: no class, no map, kind 0.
    GeofencingLayerRecord beyond;
    view->QueryLayer(3, beyond);
    EXPECT_NE(beyond.geometryKind, GeofencingLayerRecord::kAreaGeometry);
    EXPECT_EQ(beyond.mapPosition, 0xFFFF);
    EXPECT_EQ(view->QueryMapKind(beyond.mapPosition), 0);
    EXPECT_EQ(view->QueryMapKind(7), 0);
}

TEST(GeofencingEngineViewOpen, WithoutAHandleNoViewOpens)
{
    EXPECT_EQ(OpenGeofencingEngineView(nullptr, GeofencingViewParams{}), nullptr);
}

}  // namespace
