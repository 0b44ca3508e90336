// The geofencing settings' view over the map engine, on a written map set (a base map of an area
// and a road layer, an add-on of one area layer) opened by the map database set: every engine
// layer with its geometry class and its map, the maps' kinds as the map list gives them, no
// area identifiers; without a handle no view opens.
#include "GeofencingEngineView.h"

#include "CLayerDataServices.h"
#include "CMapData.h"
#include "CMapDbSet.h"
#include "CMapEngine.h"
#include "CTextRecordDecoder.h"
#include "CTwoMapSetWriter.h"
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

// Engine layers 0 and 1 are the base map's, 2 the add-on's.
const cvnMapTesting::TwoMapLayer kLayers[] = {
    {"Areas", 12, {{0, {{100, 100}, {400, 100}, {400, 400}, {100, 400}}}}},
    {"Roads", 13, {{0, {{50, 50}, {950, 500}}}}},
    {"Lakes", 12, {{0, {{600, 600}, {900, 600}, {900, 900}}}}},
};

class GeofencingEngineViewTest : public cvnMapTesting::MapDbSetTest {
protected:
    void Open()
    {
        cvnMapTesting::TwoMapSet set;
        set.base = {kLayers[0], kLayers[1]};
        set.addOn = {kLayers[2]};
        OpenWritten(cvnMapTesting::CTwoMapSetWriter::Build(set), 3);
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
