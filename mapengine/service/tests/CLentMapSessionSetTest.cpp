// The session set of a lent map over a written map set (a base map of an area, a road and an
// icon layer, an add-on of one road layer) opened by the map database set over the production
// start-up: a slot and an item type for each engine layer, in the configuration's draw order,
// with its scale ranges, all shown; a map view on it finds every layer's features in that
// order; without a map, context or layers nothing opens.
#include "CLentMapSessionSet.h"

#include "CCellWalk.h"
#include "CLayerDataServices.h"
#include "CLayerScaleRanges.h"
#include "CLayerScaleRefs.h"
#include "CLayerState.h"
#include "CMapContext.h"
#include "CMapData.h"
#include "CMapDbSet.h"
#include "CMapEngine.h"
#include "CMapItemList.h"
#include "CMapItemQueries.h"
#include "CMapListNode.h"
#include "CMapView.h"
#include "CObjectLayerWalker.h"
#include "CTextRecordDecoder.h"
#include "CTwoMapSetWriter.h"
#include "EngineStartupServices.h"
#include "KindDecoder.h"
#include "LayerDataServices.h"
#include "MapContainerServices.h"
#include "MapDbSetTest.h"
#include "RoutingMapServices.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr IntRect kView{0, 0, 200, 200};

// Engine layers 0 to 2 are the base map's, 3 the add-on's.
const cvnMapTesting::TwoMapLayer kLayers[] = {
    {"Areas", 12, {{0, {{100, 100}, {400, 100}, {400, 400}, {100, 400}}}, {0, {{600, 600}, {900, 600}, {900, 900}}}}},
    {"Roads", 13, {{0, {{50, 50}, {950, 500}}}, {0, {{100, 900}, {800, 200}, {900, 900}}}, {0, {{500, 0}, {500, 1000}}}}},
    {"Icons", 11, {{0, {{200, 200}}}, {0, {{300, 700}}}, {0, {{700, 300}}}, {0, {{800, 800}}}}},
    {"Extra", 13, {{0, {{0, 500}, {1000, 520}}}}},
};
constexpr uint16_t kLayerCount = 4;

class LentMapSessionSetTest : public cvnMapTesting::MapDbSetTest {
protected:
    // Writes the set with the base map's ORDERDRAW (none when empty) into a folder of its own,
    // opens it and borrows its map.
    void Open(const std::string& orderDraw, const std::string& addOnBox = {})
    {
        CloseMaps();
        cvnMapTesting::TwoMapSet set;
        set.addOnBox = addOnBox;
        set.base = {kLayers[0], kLayers[1], kLayers[2]};
        set.addOn = {kLayers[3]};
        if (!orderDraw.empty())
            set.baseLayerKeys = {{"ORDERDRAW", orderDraw}};
        // Roads below 1:10^9, icons only above; their labels in two ranges.
        set.baseSections = {{"ACLV_INFO", {{"Roads", "1 1 1000000000 0"}, {"Icons", "1 0 1000000000 1"}}},
                            {"DYNA_LBLS_ACLV_INFO", {{"Roads", "3 0 1000 1 50000 2 90000 0"}}}};
        set.folder = "SDMMC/maps" + std::to_string(++opened_);
        OpenWritten(cvnMapTesting::CTwoMapSetWriter::Build(set), kLayerCount);
    }
    static CAttributeTable& Data() { return CMapEngine::Instance()->MapData(); }

    // A view on the set, as the map service opener opens one, showing the layers' box.
    static std::unique_ptr<CMapView> ShowBox(const CLentMapSessionSet& set)
    {
        // The session's plane has the latitude negated: north at the top.
        return ShowBox(set, {8.0, 8.01, -47.01, -47.0});
    }
    // The same, showing a box of the session's plane.
    static std::unique_ptr<CMapView> ShowBox(const CLentMapSessionSet& set, const MapBox& box)
    {
        std::unique_ptr<CMapView> view(CMapView::Open(set.SessionSet(), {}, "Map", false, {}));
        if (view == nullptr)
            return nullptr;
        const ScreenPoint screen[3] = {{0, 0}, {kView.right, 0}, {0, kView.bottom}};
        const MapPoint map[3] = {{box.minX, box.minY}, {box.maxX, box.minY}, {box.minX, box.maxY}};
        if (view->Session().Projection().Setup(screen, map) == 0)
            return nullptr;
        view->Session().ApplyViewRect(kView);
        view->Session().Refresh(0);
        return view;
    }

    int opened_ = 0;
};

// Slot, item type and engine layer share their number; the display orders follow the draw
// order, map by map, a layer it leaves out (a short ORDERDRAW reads layer 0 for the rest) after
// the others of its map; a map record per map; every slot is switched on.
TEST_F(LentMapSessionSetTest, EachLayerHasASlotAndAnItemTypeInDrawOrder)
{
    struct Case {
        const char* orderDraw;
        uint16_t displayOrders[kLayerCount];
    };
    const Case cases[] = {
        {"", {100, 200, 300, 400}},
        {"1 2 0", {300, 100, 200, 400}},
        {"2", {200, 300, 100, 400}},   // 2, 0, 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ORDERDRAW \"" << c.orderDraw << "\"");
        ASSERT_NO_FATAL_FAILURE(Open(c.orderDraw));
        const CLentMapSessionSet lent(handle_);
        ASSERT_TRUE(lent.IsReady());
        const MapSessionSet& set = lent.SessionSet();
        EXPECT_EQ(set.map, reinterpret_cast<CMapListNode*>(handle_));
        EXPECT_EQ(set.layers, Data().layerTable);
        ASSERT_EQ(set.layerCount, kLayerCount);
        ASSERT_NE(set.mapData, nullptr);
        ASSERT_EQ(set.mapData->slotCount, kLayerCount);
        ASSERT_NE(set.itemData, nullptr);
        ASSERT_EQ(set.itemData->ItemTypeCount(), kLayerCount);
        EXPECT_TRUE(set.itemData->OrderingFlag());
        for (uint16_t l = 0; l < kLayerCount; ++l) {
            SCOPED_TRACE(kLayers[l].name);
            const LayerSlotRecord& slot = set.mapData->slots[l];
            EXPECT_STREQ(slot.name, kLayers[l].name);
            EXPECT_EQ(slot.kind, kLayers[l].kind);
            EXPECT_EQ(slot.itemType, l);
            EXPECT_EQ(set.mapData->defaults[l], 1);
            const MapItemType* type = set.itemData->ItemType(l);
            ASSERT_NE(type, nullptr);
            EXPECT_EQ(type->layer, l);
            EXPECT_EQ(type->itemKind, kLayers[l].kind);
            EXPECT_EQ(type->ordering, c.displayOrders[l]);
            // The layer lists its item type for the walk.
            const MapItemLayer* layer = set.itemData->ItemLayer(l);
            ASSERT_NE(layer, nullptr);
            EXPECT_EQ(layer->phases[1].start, l);
            EXPECT_EQ(layer->phases[1].count, 1);
            EXPECT_EQ(set.itemData->ItemTypeAt(layer->phases[1].start), l);
        }
        EXPECT_EQ(set.itemData->ItemType(kLayerCount), nullptr);
        EXPECT_EQ(set.itemData->ItemLayer(kLayerCount), nullptr);
        // A map record per map over its own layers.
        ASSERT_EQ(set.mapData->mapCount, 2);
        EXPECT_EQ(set.mapData->maps[0].firstSlot, 0);
        EXPECT_EQ(set.mapData->maps[0].slotCount, 3);
        EXPECT_EQ(set.mapData->maps[1].firstSlot, 3);
        EXPECT_EQ(set.mapData->maps[1].slotCount, 1);
        // The pattern state, over the map's layer view, has its slots switched on from the
        // defaults, as has every session's.
        EXPECT_EQ(set.mapData->dataSession, reinterpret_cast<CMapListNode*>(handle_)->Context()->layerData);
        for (uint16_t l = 0; l < kLayerCount; ++l)
            EXPECT_TRUE(set.layerState->IsSlotVisible(l)) << kLayers[l].name;
        CMapSession* session = CMapSession::Open(set, {}, "Map", false);
        ASSERT_NE(session, nullptr);
        for (uint16_t l = 0; l < kLayerCount; ++l)
            EXPECT_TRUE(session->GetLayerState()->IsSlotVisible(l)) << kLayers[l].name;
        delete session;
    }
}

// The slots' visibility lists are the configuration's layer lists: at the view's scale the
// roads lie in their range and the icons outside theirs, a layer without a list everywhere;
// the item types' two scale ranges are the layer's label ranges; a view's layer access reads
// their display ranges.
TEST_F(LentMapSessionSetTest, SlotsAndItemTypesCarryTheConfiguredScaleRanges)
{
    ASSERT_NO_FATAL_FAILURE(Open(""));
    const CLentMapSessionSet lent(handle_);
    ASSERT_TRUE(lent.IsReady());
    const MapSessionSet& set = lent.SessionSet();
    CLayerScaleRanges* ranges = Data().configLists.scaleRanges;
    ASSERT_NE(ranges, nullptr);
    ASSERT_NE(set.mapData->visibility, nullptr);
    for (uint16_t l = 0; l < kLayerCount; ++l)
        EXPECT_EQ(set.mapData->visibility[l], ranges->LayerList(l)) << kLayers[l].name;

    std::unique_ptr<CMapView> view = ShowBox(lent);
    ASSERT_NE(view, nullptr);
    const double scale = view->Session().CurrentScale();
    ASSERT_GT(scale, 0.0);
    ASSERT_LT(scale, 1e9);
    CLayerState* state = view->Session().GetLayerState();
    ASSERT_NE(state, nullptr);
    state->UpdateScaleEnabling();
    const uint8_t enabled[kLayerCount] = {1, 1, 0, 1};
    for (uint16_t l = 0; l < kLayerCount; ++l)
        EXPECT_EQ(state->enabled[l], enabled[l]) << kLayers[l].name;

    // The view's layer access reads the same records: each slot's display range.
    for (uint16_t l = 0; l < kLayerCount; ++l) {
        LayerScaleRangeSet configured{};
        ASSERT_EQ(ranges->GetRanges(l, configured, 0), 1) << kLayers[l].name;
        double from = -1.0;
        double to = -1.0;
        ASSERT_EQ(view->GetLayerAccess().GetLayerInfo(l, &from, &to), 1) << kLayers[l].name;
        EXPECT_EQ(from, configured.visible.from) << kLayers[l].name;
        EXPECT_EQ(to, configured.visible.to) << kLayers[l].name;
    }
    EXPECT_EQ(view->GetLayerAccess().GetLayerInfo(kLayerCount, nullptr, nullptr), 0) << "past the slots";

    struct Case {
        uint16_t itemType;
        double ranges[4];
    };
    const Case cases[] = {
        {1, {1000, 50000, 50000, 90000}},
        {0, {0, 0, 0, 0}},
        {kLayerCount, {0, 0, 0, 0}},   // past the layers
    };
    for (const Case& c : cases) {
        double got[4] = {-1, -1, -1, -1};
        set.itemData->ItemTypeScaleRanges(c.itemType, got);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(got[i], c.ranges[i]) << "item type " << c.itemType << ", value " << i;
    }
}

// A session's object walker takes the levels of detail of a layer from the configuration's
// resolution lists of 3D-building layers: a layer without them has none.
TEST_F(LentMapSessionSetTest, ObjectDetailLevelsComeFromTheBuildingResolutionLists)
{
    ASSERT_NO_FATAL_FAILURE(Open(""));
    const CLentMapSessionSet lent(handle_);
    ASSERT_TRUE(lent.IsReady());
    CLayerScaleRefs* refs = Data().configLists.buildingScales;
    ASSERT_NE(refs, nullptr);
    ASSERT_EQ(refs->Block(0), nullptr);
    std::unique_ptr<CMapSession> session(CMapSession::Open(lent.SessionSet(), {}, "Map", false));
    ASSERT_NE(session, nullptr);
    CObjectLayerWalker* walker = session->GetObjectWalker();
    ASSERT_NE(walker, nullptr);
    ASSERT_EQ(walker->SetObjectMode(1), 1);
    EXPECT_EQ(walker->GetDetailLevel(0), CObjectLayerWalker::kNoDetail);   // "Areas", kind 12

    // Lists without rows hold every scale: the first of the four answers.
    ASSERT_NE(refs->MakeBlock(0), nullptr);
    EXPECT_EQ(walker->GetDetailLevel(0), 0);
    EXPECT_EQ(walker->GetDetailLevel(1), CObjectLayerWalker::kNoDetail);   // "Roads", kind 13
    ASSERT_EQ(walker->SetObjectMode(0), 1);
    EXPECT_EQ(walker->GetDetailLevel(0), CObjectLayerWalker::kNoDetail);
}

// A view opened on the set collects an item for each layer, in draw order with its display
// order, and each finds its layer's features, on the first session's plain copy and on a
// second one's own copy alike.
TEST_F(LentMapSessionSetTest, AViewOnTheSetFindsEveryLayersFeaturesInDrawOrder)
{
    ASSERT_NO_FATAL_FAILURE(Open("1 2 0"));
    const CLentMapSessionSet lent(handle_);
    ASSERT_TRUE(lent.IsReady());
    std::unique_ptr<CMapView> first = ShowBox(lent);
    ASSERT_NE(first, nullptr);
    std::unique_ptr<CMapView> second = ShowBox(lent);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->Session().HasOwnCopy());
    const uint16_t drawn[kLayerCount] = {1, 2, 0, 3};
    for (CMapView* view : {first.get(), second.get()}) {
        SCOPED_TRACE(view->Session().HasOwnCopy() ? "own copy" : "plain copy");
        ASSERT_EQ(view->GetFeatureAccess().CollectItemsInBox(kView, 0, nullptr), 1);
        CMapItemList* list = view->Session().GetItemList();
        ASSERT_NE(list, nullptr);
        std::vector<CMapItemRef> layers;
        for (uint32_t i = 0; i < list->ItemCount(); ++i)
            if (list->Items()[i].kind == CMapItemList::kItemType)
                layers.push_back(list->Items()[i]);
        ASSERT_EQ(layers.size(), kLayerCount);
        for (uint16_t k = 0; k < kLayerCount; ++k) {
            const uint16_t l = drawn[k];
            SCOPED_TRACE(kLayers[l].name);
            EXPECT_EQ(layers[k].value, l);
            EXPECT_EQ(static_cast<uint16_t>(layers[k].distance), (k + 1) * CLentMapSessionSet::kDisplayOrderStep);
            CMapItemQuery* query = list->GetQueryFor(layers[k]);
            CLayerFeatureQuery* features = query != nullptr ? query->AsLayerFeatures() : nullptr;
            ASSERT_NE(features, nullptr);
            // In the session's plane, as the view's: the latitudes negated.
            const MapBox box{8.0, 8.01, -47.01, -47.0};
            size_t found = 0;
            if (features->BeginQuery(&box, nullptr) != 0)
                while (features->NextFeature() != nullptr)
                    ++found;
            features->EndQuery();
            EXPECT_EQ(found, kLayers[l].features.size());
        }
    }
}

// A view pans no further than the map data's box, the union of the maps' boxes: from the base
// map's box it goes up to the add-on's east and south edges and not at all past the west and
// north edges it already shows. Shown whole, the extent is that box, the detailed extent the
// base map's.
TEST_F(LentMapSessionSetTest, AViewPansWithinTheMapsBox)
{
    // The add-on reaches 0.01 degrees further east and south: 200 pixels at the view's scale.
    ASSERT_NO_FATAL_FAILURE(Open("", "8.0 8.02 46.99 47.01"));
    const CLentMapSessionSet lent(handle_);
    ASSERT_TRUE(lent.IsReady());
    struct Case {
        ScreenPoint drag;
        ScreenPoint applied;
    };
    // The view moves against the drag: a drag to the left and up shows what lies east and south.
    const Case cases[] = {
        {{-1000, 0}, {-200, 0}}, {{1000, 0}, {0, 0}},     {{0, -1000}, {0, -200}},
        {{0, 1000}, {0, 0}},     {{-50, -60}, {-50, -60}}, {{1000, -1000}, {0, -200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag.x << ", " << c.drag.y);
        std::unique_ptr<CMapView> view = ShowBox(lent);
        ASSERT_NE(view, nullptr);
        ScreenPoint applied{-1, -1};
        view->GetViewControl().PanBy(&applied, c.drag.x, c.drag.y, nullptr);
        EXPECT_NEAR(applied.x, c.applied.x, 1);
        EXPECT_NEAR(applied.y, c.applied.y, 1);
    }

    struct Shown {
        int which;
        MapBox box;   // in the session's plane
    };
    const Shown shown[] = {{0, {8.0, 8.02, -47.01, -46.99}}, {1, {8.0, 8.01, -47.01, -47.0}}};
    for (const Shown& c : shown) {
        SCOPED_TRACE(testing::Message() << "extent " << c.which);
        std::unique_ptr<CMapView> view = ShowBox(lent);
        ASSERT_NE(view, nullptr);
        view->Session().ShowMapExtent(kView, c.which);
        const MapBox& box = view->Session().GeoBox();
        EXPECT_NEAR(box.minX, c.box.minX, 1e-9);
        EXPECT_NEAR(box.maxX, c.box.maxX, 1e-9);
        EXPECT_NEAR(box.minY, c.box.minY, 1e-9);
        EXPECT_NEAR(box.maxY, c.box.maxY, 1e-9);
    }
}

// Without a lent map, its context or a layer there is no set: no session or view opens on it.
TEST_F(LentMapSessionSetTest, WithoutMapContextOrLayersNothingOpens)
{
    ASSERT_NO_FATAL_FAILURE(Open(""));
    CAttributeTable noLayers;
    auto* bare = new CMapListNode;
    auto* withContext = new CMapListNode;
    CMapListNode::Init(withContext, new CMapContext, nullptr, true);
    struct Case {
        const char* name;
        std::unique_ptr<CLentMapSessionSet> set;
    };
    Case cases[4];
    cases[0] = {"no handle", std::make_unique<CLentMapSessionSet>(static_cast<CMapHandle*>(nullptr))};
    cases[1] = {"no context", std::make_unique<CLentMapSessionSet>(bare, Data())};
    cases[2] = {"no layers", std::make_unique<CLentMapSessionSet>(withContext, noLayers)};
    // The same map data with its layers: the lent map alone makes the difference.
    cases[3] = {"no map", std::make_unique<CLentMapSessionSet>(nullptr, Data())};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.set->IsReady());
        EXPECT_EQ(CMapSession::Open(c.set->SessionSet(), {}, "Map", false), nullptr);
        EXPECT_EQ(CMapView::Open(c.set->SessionSet(), {}, "Map", false, {}), nullptr);
    }
    // The engine's layers over a context do make one.
    EXPECT_TRUE(CLentMapSessionSet(withContext, Data()).IsReady());
    delete withContext;
    delete bare;
}

}  // namespace
