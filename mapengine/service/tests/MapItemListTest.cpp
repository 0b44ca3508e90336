// The map-item list over a session and map data double: the walk's kinds and their order at
// the end of the last phase, the search and filter boxes, the ordering of the collected items,
// the per-kind queries, the kind-4 walk over a feature double with its box cache, and running
// out of memory.
#include "CBlockArena.h"
#include "CFeatureHandle.h"
#include "CMapContext.h"
#include "CMapData.h"
#include "CMapItemList.h"
#include "CMapItemQueries.h"
#include "CProjection.h"
#include "EngLocks.h"
#include "EnginePoolTest.h"
#include "MapItemSessionDouble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using namespace cvnItemTesting;

constexpr IntRect kView{0, 0, 240, 320};
constexpr IntRect kNoFilterRect{0, 0, 0, 0};

class MapItemListTest : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        // Layer 0 lists item type 0 in phase 1; layer 1, an area layer, item type 1 in phase 3.
        session_.layers = {PlainLayer(), AreaLayer()};
        session_.layers[0].phases[1] = {0, 1};
        session_.layers[1].phases[3] = {1, 1};
        session_.present = {true, true};
        session_.types = {Type(11, 0, 30), Type(13, 1, 10), Type(13, 1, 20)};
        session_.positions = {0, 1, 2};
        session_.shown = {true, true, true};
        Make();
    }
    void TearDown() override
    {
        CMapItemList::Delete(list_);
        EnginePoolTest::TearDown();
    }
    void Make()
    {
        CMapItemList::Delete(list_);
        list_ = CMapItemList::Create(&session_, table_, static_cast<uint16_t>(session_.layers.size()));
        ASSERT_NE(list_, nullptr);
        list_->CreateQueries(&context_);
    }
    std::vector<std::pair<int32_t, uint16_t>> Collected() const
    {
        std::vector<std::pair<int32_t, uint16_t>> items;
        for (uint32_t i = 0; i < list_->ItemCount(); ++i)
            items.emplace_back(list_->Items()[i].kind, list_->Items()[i].value);
        return items;
    }

    CLayerTableEntry table_[2] = {{{0, 0}, 0, 0, 11}, {{0, 0}, 0, 0, 12}};
    CMapContext context_;
    ItemSession session_;
    CMapItemList* list_ = nullptr;
};

using Items = std::vector<std::pair<int32_t, uint16_t>>;
constexpr uint16_t kNone = CMapItemRef::kNoValue;

TEST_F(MapItemListTest, TheWalkYieldsEachKindInItsPhaseAndEndsByItsLastKind)
{
    ASSERT_EQ(list_->CollectInBox(kView, 0, 0, kNoFilterRect), 1);
    EXPECT_EQ(session_.propagated, 1);
    // The area layer's area in phase 0, layer 0's item type in phase 1, both frames and the
    // area layer's outline in phase 3; the walk ends on the item type of the last layer.
    EXPECT_EQ(Collected(), (Items{{1, kNone}, {3, 1}, {4, 0}, {7, 0}, {7, 1}, {6, 1}, {4, 1}}));
    EXPECT_EQ(list_->typeTwoMarked, 1);
    EXPECT_EQ(list_->plainView, 0);
    EXPECT_EQ(session_.hidden, 1);

    // Without item types after the last frame the search boxes follow.
    session_.layers[1] = PlainLayer();
    ASSERT_EQ(list_->CollectInBox(kView, 0, 0, kNoFilterRect), 1);
    EXPECT_EQ(Collected(), (Items{{1, kNone}, {4, 0}, {7, 0}, {7, 1}, {8, kNone}, {9, kNone}, {10, kNone}}));
    EXPECT_EQ(list_->plainView, 1);

    // Without layer 0 the walk skips its item type and its frame; its layer word brings it
    // back into phase 1.
    session_.layers[1] = AreaLayer();
    session_.layers[1].phases[3] = {1, 1};
    list_->includeLayer0 = 0;
    ASSERT_EQ(list_->CollectInBox(kView, 0, 0, kNoFilterRect), 1);
    EXPECT_EQ(Collected(), (Items{{1, kNone}, {3, 1}, {7, 1}, {6, 1}, {4, 1}}));
    session_.layerWord = 1;
    ASSERT_EQ(list_->CollectInBox(kView, 0, 0, kNoFilterRect), 1);
    EXPECT_EQ(Collected(), (Items{{1, kNone}, {3, 1}, {4, 0}, {7, 1}, {6, 1}, {4, 1}}));

    // A walk that ends on an outline goes on to the search boxes too.
    session_.layerWord = 0;
    session_.layers[1].phases[3] = {0, 0};
    ASSERT_EQ(list_->CollectInBox(kView, 0, 0, kNoFilterRect), 1);
    EXPECT_EQ(Collected(), (Items{{1, kNone}, {3, 1}, {7, 1}, {6, 1}, {8, kNone}, {9, kNone}, {10, kNone}}));

    // A late item type is left out once a label layer showed, unless it is of item kind 16.
    session_.layers[1].phases[3] = {1, 1};
    session_.types[1].flags = MapItemType::kFlagLate;
    ASSERT_EQ(list_->CollectInBox(kView, 0, 0, kNoFilterRect), 1);
    EXPECT_EQ(Collected(), (Items{{1, kNone}, {3, 1}, {7, 1}, {6, 1}, {4, 1}}));   // no label layer yet
    session_.layers[1].labelWord = 1;
    ASSERT_EQ(list_->CollectInBox(kView, 0, 0, kNoFilterRect), 1);
    EXPECT_EQ(list_->anyLabelLayer, 1);
    EXPECT_EQ(Collected(), (Items{{1, kNone}, {3, 1}, {7, 1}, {6, 1}}));
    session_.types[1].itemKind = 16;
    ASSERT_EQ(list_->CollectInBox(kView, 0, 0, kNoFilterRect), 1);
    EXPECT_EQ(Collected(), (Items{{1, kNone}, {3, 1}, {7, 1}, {6, 1}, {4, 1}}));
    session_.types[1] = Type(13, 1, 10);
    session_.layers[1].labelWord = 0;
    session_.layers[1].phases[3] = {0, 0};

    // A hidden item type, or one whose extent misses the search box, yields nothing.
    session_.shown[0] = false;
    session_.types[1].extent = {100.0, 110.0, 0.0, 1.0};
    session_.layers[1].phases[3] = {1, 1};
    list_->includeLayer0 = 1;
    ASSERT_EQ(list_->CollectInBox(kView, 0, 0, kNoFilterRect), 1);
    EXPECT_EQ(Collected(), (Items{{1, kNone}, {3, 1}, {7, 0}, {7, 1}, {6, 1}}));
}

TEST_F(MapItemListTest, LayerViewsFollowTheScaleAndBoxOfAnAreaLayer)
{
    EXPECT_EQ(list_->UpdateLayerViews(), 1);   // from none shown
    EXPECT_EQ(list_->UpdateLayerViews(), 0);
    const CMapItemList::LayerEntry* plain = list_->Layer(0);
    const CMapItemList::LayerEntry* area = list_->Layer(1);
    EXPECT_EQ((std::vector<int32_t>{plain->visible[0], plain->visible[1], plain->visible[2]}),
              (std::vector<int32_t>{1, 0, 0}));
    EXPECT_EQ((std::vector<int32_t>{area->visible[0], area->visible[1], area->visible[2]}),
              (std::vector<int32_t>{1, 1, 1}));
    // Past its scale range only its area shows; a layer that is not there shows nothing.
    session_.scale = 20000.0;
    session_.present[0] = false;
    EXPECT_EQ(list_->UpdateLayerViews(), 1);
    EXPECT_EQ((std::vector<int32_t>{plain->visible[0], plain->visible[1], plain->visible[2]}),
              (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ((std::vector<int32_t>{area->visible[0], area->visible[1], area->visible[2]}),
              (std::vector<int32_t>{0, 0, 1}));
    // A view inside its box does not show its edge.
    session_.scale = 5000.0;
    session_.layers[1].box = {0.0, 20.0, 40.0, 60.0};
    EXPECT_EQ(list_->UpdateLayerViews(), 1);
    EXPECT_EQ((std::vector<int32_t>{area->visible[0], area->visible[1], area->visible[2]}),
              (std::vector<int32_t>{1, 0, 1}));
    EXPECT_EQ(list_->Layer(2), nullptr);
}

TEST_F(MapItemListTest, AListWithoutLayersOrUsableSessionCollectsNothing)
{
    CMapItemList* empty = CMapItemList::Create(&session_, nullptr, 0);
    ASSERT_NE(empty, nullptr);
    empty->CreateQueries(&context_);
    EXPECT_EQ(empty->CollectInBox(kView, 0, 0, kNoFilterRect), 0);
    EXPECT_EQ(empty->ItemCount(), 0u);
    EXPECT_EQ(empty->Next(), 0);
    CMapItemList::Delete(empty);

    ASSERT_EQ(list_->CollectInBox(kView, 0, 0, kNoFilterRect), 1);
    session_.usable = false;
    EXPECT_EQ(list_->CollectInBox(kView, 0, 0, kNoFilterRect), 0);
    EXPECT_EQ(list_->ItemCount(), 0u);
    EXPECT_EQ(list_->CollectMore(), 0);
    session_.usable = true;
    list_->CreateQueries(nullptr);
    EXPECT_EQ(list_->CollectInBox(kView, 0, 0, kNoFilterRect), 0);
}

struct FilterCase {
    IntRect filter;
    IntRect filterBox;   // as the list keeps it
    IntRect rest;        // what the geographic search box encloses; all 0: nothing
};

TEST_F(MapItemListTest, TheFilterBoxIsCutFromTheGeographicSearchBox)
{
    constexpr int32_t n = CMapItemList::kNoFilter;
    const FilterCase cases[] = {
        {{300, 0, 400, 100}, {n, n, n, n}, kView},          // misses the search box
        {{240, 0, 300, 320}, {n, n, n, n}, kView},          // only touches it
        {{0, 0, 240, 320}, {0, 0, 240, 320}, {0, 0, 0, 0}}, // covers it
        {{-50, -50, 500, 500}, {0, 0, 240, 320}, {0, 0, 0, 0}},
        {{-10, -10, 250, 100}, {0, 0, 240, 100}, {0, 100, 240, 320}},   // a full width at the top
        {{100, -10, 300, 400}, {100, 0, 240, 320}, {0, 0, 100, 320}},   // a full height at the right
        {{0, 0, 100, 100}, {0, 0, 100, 100}, kView},         // a corner notch leaves the outline
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.filter.left << "," << c.filter.top << "," << c.filter.right << ","
                                        << c.filter.bottom);
        ASSERT_EQ(list_->Begin(kView, 0, 0, c.filter), 1);
        EXPECT_EQ(list_->filterBox.left, c.filterBox.left);
        EXPECT_EQ(list_->filterBox.top, c.filterBox.top);
        EXPECT_EQ(list_->filterBox.right, c.filterBox.right);
        EXPECT_EQ(list_->filterBox.bottom, c.filterBox.bottom);
        const MapBox want = c.rest.right == 0 ? MapBox{0, 0, 0, 0} : session_.projection.ScreenRectToMapBox(c.rest);
        EXPECT_NEAR(list_->geoSearchBox.minX, want.minX, 1e-9);
        EXPECT_NEAR(list_->geoSearchBox.maxX, want.maxX, 1e-9);
        EXPECT_NEAR(list_->geoSearchBox.minY, want.minY, 1e-9);
        EXPECT_NEAR(list_->geoSearchBox.maxY, want.maxY, 1e-9);
    }

    // The margin widens the box on every side, the empty one too.
    list_->margin = 0.5;
    ASSERT_EQ(list_->Begin(kView, 0, 0, kView), 1);
    EXPECT_DOUBLE_EQ(list_->geoSearchBox.minX, -0.5);
    EXPECT_DOUBLE_EQ(list_->geoSearchBox.maxY, 0.5);
}

TEST_F(MapItemListTest, AGeographicCollectionWalksTheProjectedBox)
{
    const MapBox view = session_.projection.ScreenRectToMapBox(kView);
    ASSERT_EQ(list_->CollectInGeoBox(view, 0, 0, nullptr), 1);
    const IntRect projected = session_.projection.ProjectBox(view);
    EXPECT_EQ(list_->searchBox.left, projected.left);
    EXPECT_EQ(list_->searchBox.bottom, projected.bottom);
    EXPECT_EQ(list_->filterBox.left, CMapItemList::kNoFilter);
    EXPECT_EQ(list_->ItemCount(), 7u);
    const MapBox top{view.minX - 1.0, view.maxX + 1.0, (view.minY + view.maxY) / 2, view.maxY + 1.0};
    // The northern half as the filter: a full width of the search box, cut off.
    ASSERT_EQ(list_->BeginGeo(view, 0, 0, &top), 1);
    const IntRect half = session_.projection.ProjectBox(top);
    EXPECT_EQ(list_->filterBox.left, projected.left);
    EXPECT_EQ(list_->filterBox.right, projected.right);
    EXPECT_EQ(list_->filterBox.top, std::max(half.top, projected.top));
    EXPECT_EQ(list_->filterBox.bottom, std::min(half.bottom, projected.bottom));
    EXPECT_NEAR(list_->geoSearchBox.maxY, (view.minY + view.maxY) / 2, 0.01);
}

TEST_F(MapItemListTest, ItemModeOneWidensTheSearchBoxAheadOfTheMotion)
{
    session_.mode = 1;
    list_->marginX = 20;
    list_->marginY = 30;
    ASSERT_EQ(list_->Begin(kView, 5, -5, kNoFilterRect), 1);
    EXPECT_EQ(list_->searchBox.left, -20);
    EXPECT_EQ(list_->searchBox.bottom, 350);
    EXPECT_EQ(list_->searchBox.right, 240);
    EXPECT_EQ(list_->searchBox.top, 0);
    EXPECT_EQ(list_->searchCopy.left, 0);
    // The first search box is kept until the view changes.
    EXPECT_EQ(list_->savedBox.left, -20);
    ASSERT_EQ(list_->Begin(kView, -5, 5, kNoFilterRect), 1);
    EXPECT_EQ(list_->searchBox.right, 260);
    EXPECT_EQ(list_->searchBox.top, -30);
    EXPECT_EQ(list_->savedBox.left, -20);
    list_->ClearSavedBox();
    ASSERT_EQ(list_->Begin(kView, 0, 0, kNoFilterRect), 1);
    EXPECT_EQ(list_->savedBox.left, 0);
    EXPECT_EQ(list_->savedBox.bottom, 320);
}

TEST_F(MapItemListTest, OrderingGroupsAreasPromotesLabelsAndSortsByDistance)
{
    // Areas together at the first one, followed by the elevation that came before them.
    for (const CMapItemRef& item : {CMapItemRef{1, kNone, 0}, CMapItemRef{2, 1, 0}, CMapItemRef{3, 0, 0},
                                    CMapItemRef{8, kNone, 0}, CMapItemRef{3, 1, 0}})
        ASSERT_TRUE(list_->AppendItem(item));
    list_->OrderItems();
    EXPECT_EQ(Collected(), (Items{{1, kNone}, {3, 0}, {3, 1}, {2, 1}, {8, kNone}}));

    // An elevation of layer 0 stays where it was; item types of a label layer (type 4, item
    // kind 13) come right after the last area.
    ASSERT_EQ(list_->Begin(kView, 0, 0, kNoFilterRect), 1);
    session_.layers[1].layerType = MapItemLayer::kTypeLabels;
    for (const CMapItemRef& item : {CMapItemRef{1, kNone, 0}, CMapItemRef{2, 0, 0}, CMapItemRef{4, 0, 0},
                                    CMapItemRef{3, 1, 0}, CMapItemRef{4, 2, 0}, CMapItemRef{7, 0, 0},
                                    CMapItemRef{4, 1, 0}})
        ASSERT_TRUE(list_->AppendItem(item));
    list_->OrderItems();
    EXPECT_EQ(Collected(), (Items{{1, kNone}, {2, 0}, {4, 0}, {3, 1}, {4, 2}, {4, 1}, {7, 0}}));
    EXPECT_EQ(list_->Items()[2].distance, 30);
    EXPECT_EQ(list_->Items()[4].distance, 20);

    // When the map data orders them, elevation and item types sort among their own places by
    // distance (unsigned); a late type and the label kinds keep theirs.
    ASSERT_EQ(list_->Begin(kView, 0, 0, kNoFilterRect), 1);
    session_.layers[1].layerType = 0;
    session_.ordering = true;
    session_.elevationOrdering = 25;
    session_.types.push_back(Type(12, 0, 0xFFF0));   // 3: an ordering above 32767
    session_.types.push_back(Type(16, 0, 1));        // 4: never sorted
    session_.types.push_back(Type(12, 0, 2));        // 5: late, never sorted
    session_.types[5].flags = MapItemType::kFlagLate;
    for (const CMapItemRef& item : {CMapItemRef{1, kNone, 0}, CMapItemRef{4, 3, 0}, CMapItemRef{4, 0, 0},
                                    CMapItemRef{4, 4, 0}, CMapItemRef{2, 1, 0}, CMapItemRef{4, 5, 0},
                                    CMapItemRef{4, 2, 0}})
        ASSERT_TRUE(list_->AppendItem(item));
    list_->OrderItems();
    EXPECT_EQ(Collected(), (Items{{1, kNone}, {4, 2}, {2, 1}, {4, 4}, {4, 0}, {4, 5}, {4, 3}}));
}

TEST_F(MapItemListTest, GetQueryAnswersEachKindWithItsQuery)
{
    CMapItemQuery* query = nullptr;
    const CMapItemRef noLayer{3, kNone, 0};
    EXPECT_EQ(list_->GetQuery(&query, &noLayer), 0);
    EXPECT_EQ(query, nullptr);
    for (int32_t kind : {2, 6, 7, 4}) {
        const CMapItemRef item{kind, kNone, 0};
        EXPECT_EQ(list_->GetQuery(&query, &item), 0) << kind;
    }
    const CMapItemRef outside{3, 2, 0};   // past the layers
    EXPECT_EQ(list_->GetQuery(&query, &outside), 0);
    const CMapItemRef noType{4, 3, 0};    // past the item types
    EXPECT_EQ(list_->GetQuery(&query, &noType), 0);

    for (int32_t kind : {5, 11, 0, -1}) {
        const CMapItemRef item{kind, 1, 0};
        query = list_->GetQueryFor({1, kNone, 0});
        EXPECT_EQ(list_->GetQuery(&query, &item), 1) << kind;
        EXPECT_EQ(query, nullptr) << kind;
    }

    CMapItemQuery* area = list_->GetQueryFor({3, 1, 0});
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Kind(), 3);
    EXPECT_EQ(area->layerIndex, 1);
    EXPECT_EQ(area->AsAreaLayer(), area);
    EXPECT_EQ(area->AsAreaLayerLate(), nullptr);
    EXPECT_EQ(area->AsLayerFrame(), nullptr);
    CMapItemQuery* late = list_->GetQueryFor({6, 0, 0});
    ASSERT_NE(late, nullptr);
    EXPECT_NE(late, area);
    EXPECT_EQ(late->AsAreaLayerLate(), late);
    EXPECT_EQ(late->AsAreaLayer(), nullptr);

    CMapItemQuery* features = list_->GetQueryFor({4, 2, 0});
    ASSERT_NE(features, nullptr);
    ASSERT_NE(features->AsLayerFeatures(), nullptr);
    EXPECT_EQ(features->AsLayerFeatures()->currentItemType, 2);
    EXPECT_EQ(session_.walk.opened, 2);

    const int32_t views[] = {1, 8, 9, 10};
    for (int32_t kind : views) {
        CMapItemQuery* q = list_->GetQueryFor({kind, kNone, 0});
        ASSERT_NE(q, nullptr) << kind;
        EXPECT_EQ(q->Kind(), kind);
    }
    EXPECT_NE(list_->GetQueryFor({1, kNone, 0})->AsMapItem(), nullptr);
    EXPECT_NE(list_->GetQueryFor({9, kNone, 0})->AsSearchBoxB(), nullptr);
    EXPECT_EQ(list_->GetQueryFor({9, kNone, 0})->AsSearchBox(), nullptr);
    EXPECT_NE(list_->GetQueryFor({10, kNone, 0})->AsSearchBoxC(), nullptr);

    // Without an item the walk's current one: the area of layer 1 after the map.
    ASSERT_EQ(list_->Begin(kView, 0, 0, kNoFilterRect), 1);
    ASSERT_EQ(list_->Next(), 1);
    ASSERT_EQ(list_->Next(), 1);
    ASSERT_EQ(list_->currentKind, 3);
    ASSERT_EQ(list_->GetQuery(&query, nullptr), 1);
    EXPECT_EQ(query, area);
    EXPECT_EQ(query->layerIndex, 1);
    ASSERT_EQ(list_->Next(), 1);
    ASSERT_EQ(list_->currentKind, 4);
    ASSERT_EQ(list_->GetQuery(&query, nullptr), 1);
    EXPECT_EQ(query, features);
    EXPECT_EQ(features->AsLayerFeatures()->currentItemType, 0);
    CSearchBoxQuery* box = list_->GetQueryFor({8, kNone, 0})->AsSearchBox();
    EXPECT_EQ(box->GetBox().right, 240);
    EXPECT_EQ(box->GetIncludeLayer0(), 1);
}

TEST_F(MapItemListTest, TheItemTypeWalkHandsOutTheFeaturesThatPass)
{
    std::vector<MapItemFeature>& f = session_.walk.features;
    f = {Feature(1), Feature(2), Feature(3), Feature(4, MapItemFeature::kRecordLayerLabel), Feature(5),
         Feature(6, MapItemFeature::kRecordLabel), Feature(7), Feature(8)};
    f[1].filtered = true;        // excluded by the object-type filter
    f[2].scaleAdmitted = false;  // its class does not admit the scale
    f[3].labelAccepted = false;  // a layer label the label table refuses
    f[4].layerValue = 9;
    f[4].recordKind = MapItemFeature::kRecordLayerLabel;
    f[5].labelKind = 13;         // a label of a hidden item type
    f[5].labelItemType = 1;
    f[7].drawable = false;       // ends the walk
    session_.filterOn = true;
    session_.shown[1] = false;

    ASSERT_EQ(list_->Begin(kView, 0, 0, kNoFilterRect), 1);
    CLayerFeatureQuery* query = list_->GetQueryFor({4, 0, 0})->AsLayerFeatures();
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->scaleBand, 2);   // 5000 lies in both ranges; the second wins
    EXPECT_EQ(query->isPrimary, 0);
    list_->savedBox = {1, 2, 3, 4};
    const MapBox box{9.9, 10.1, 49.9, 50.1};
    ASSERT_EQ(query->BeginQuery(&box, nullptr), 1);
    // The query's own box is the clip box while it runs.
    EXPECT_NE(list_->savedBox.left, 1);
    std::vector<uint32_t> ids;
    while (CFeatureItem* item = query->NextFeature()) {
        ids.push_back(item->Feature()->id.recordNumber);
        EXPECT_EQ(item->GetScaleBand(), 2);
        if (item->Feature()->id.recordNumber == 1) {
            EXPECT_EQ(item->typeCode, 101);
            EXPECT_EQ(item->GetLabelKind(), 7);
        }
        if (item->Feature()->id.recordNumber == 5) {
            EXPECT_EQ(item->kindValue, 9);
            EXPECT_EQ(item->GetLabelKind(), 5);
            EXPECT_EQ(item->typeCode, 0xFFFF);
        }
    }
    EXPECT_EQ(ids, (std::vector<uint32_t>{1, 5, 7}));
    EXPECT_EQ(list_->savedBox.left, 1);
    EXPECT_EQ(list_->savedBox.bottom, 4);

    // Shown, the excluded feature passes with its mark.
    session_.showExcluded = true;
    ASSERT_EQ(query->BeginQuery(&box, nullptr), 1);
    CFeatureItem* first = query->NextFeature();
    CFeatureItem* second = query->NextFeature();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first, second);   // one item, rebound
    EXPECT_EQ(second->Feature()->id.recordNumber, 2u);
    EXPECT_EQ(second->excluded, 1);
    query->EndQuery();
    EXPECT_EQ(list_->savedBox.left, 1);
    EXPECT_EQ(query->NextFeature(), nullptr);

    // A walk left running ends with the next collection: its box does not stay the saved one.
    ASSERT_EQ(query->BeginQuery(&box, nullptr), 1);
    ASSERT_NE(query->NextFeature(), nullptr);
    ASSERT_NE(list_->savedBox.left, 1);
    ASSERT_EQ(list_->Begin(kView, 0, 0, kNoFilterRect), 1);
    EXPECT_EQ(list_->savedBox.left, 1);
    EXPECT_EQ(list_->savedBox.bottom, 4);
    EXPECT_EQ(query->NextFeature(), nullptr);
    // So does one whose queries are made anew.
    query = list_->GetQueryFor({4, 0, 0})->AsLayerFeatures();
    ASSERT_EQ(query->BeginQuery(&box, nullptr), 1);
    list_->CreateQueries(&context_);
    EXPECT_EQ(list_->savedBox.left, 1);
}

TEST_F(MapItemListTest, AFeatureItemBuildsTheShapeOfItsFeature)
{
    // A point at the view's centre in a cell of micro-degree map units on layer 4.
    const ScreenPoint point{10000000, 50000000};
    CCellFrame cell;
    cell.box = {9.0, 11.0, 49.0, 51.0};
    cell.mapUnits = {1e-6, 1e-6, 0.0, 0.0};
    cell.layer = 4;
    session_.withShapes = true;
    session_.shapeRecords = {{1, ShapeFeatureRecord{11, true, kShapeGeometryPoint, &point, 1, nullptr, nullptr}}};
    MapItemFeature known = Feature(1);
    known.cell = &cell;
    MapItemFeature lost = Feature(2);   // described, but the cursor does not find it
    lost.cell = &cell;
    session_.described = {known, lost};
    Make();

    CFeatureId id;
    id.recordNumber = 3;
    EXPECT_EQ(list_->CreateFeatureItem(id), nullptr);
    id.recordNumber = 2;
    EXPECT_EQ(list_->CreateFeatureItem(id), nullptr);
    id.recordNumber = 1;
    CFeatureItem* item = list_->CreateFeatureItem(id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(session_.shapeLog.layer, 4);
    EXPECT_EQ(item->typeCode, 101);
    CShape* shape = item->BuildShape(0, true);
    ASSERT_NE(shape, nullptr);
    ASSERT_EQ(shape->parts[kShapePoint], shape);
    EXPECT_NEAR(static_cast<CPointShape*>(shape)->point.x, 120, 1);
    EXPECT_NEAR(static_cast<CPointShape*>(shape)->point.y, 160, 1);
    {
        // A handle told to own the item deletes it (the pool sees a leak otherwise).
        CFeatureHandle handle;
        handle.Bind(item, true);
        EXPECT_TRUE(handle.OwnsItem());
        EXPECT_EQ(handle.GetLabelKind(), 7);
        EXPECT_FALSE(handle.HasNoStyle());
    }

    // In a walk the item stands on each feature in turn and on none after the last.
    session_.walk.features = {known};
    ASSERT_EQ(list_->Begin(kView, 0, 0, kNoFilterRect), 1);
    CLayerFeatureQuery* query = list_->GetQueryFor({4, 0, 0})->AsLayerFeatures();
    ASSERT_EQ(query->BeginQuery(nullptr, nullptr), 1);
    CFeatureItem* walked = query->NextFeature();
    ASSERT_NE(walked, nullptr);
    EXPECT_NE(walked->BuildShape(0, false), nullptr);
    const int invalidated = session_.shapeLog.invalidated;
    EXPECT_EQ(query->NextFeature(), nullptr);
    EXPECT_GT(session_.shapeLog.invalidated, invalidated);
    EXPECT_EQ(walked->BuildShape(0, false), nullptr);
}

TEST_F(MapItemListTest, AnEmptyBoxIsNotWalkedAgainWithinItself)
{
    ASSERT_EQ(list_->Begin(kView, 0, 0, kNoFilterRect), 1);
    CLayerFeatureQuery* query = list_->GetQueryFor({4, 0, 0})->AsLayerFeatures();
    ASSERT_NE(query, nullptr);
    const MapBox wide{9.0, 11.0, 49.0, 51.0};
    const MapBox inside{9.5, 10.5, 49.5, 50.5};
    const MapBox across{10.5, 11.5, 49.5, 50.5};
    EXPECT_EQ(query->BeginQuery(&wide, nullptr), 0);
    EXPECT_EQ(session_.walk.positions, 1);
    EXPECT_EQ(query->BeginQuery(&inside, nullptr), 0);
    EXPECT_EQ(session_.walk.positions, 1);
    EXPECT_EQ(query->BeginQuery(&across, nullptr), 0);
    EXPECT_EQ(session_.walk.positions, 2);
    // Another item type keeps its own entry.
    query = list_->GetQueryFor({4, 1, 0})->AsLayerFeatures();
    EXPECT_EQ(query->BeginQuery(&inside, nullptr), 0);
    EXPECT_EQ(session_.walk.positions, 3);
}

struct CoverCase {
    std::array<int32_t, 4> box;
    bool withFilter;
    std::array<int32_t, 4> filter;
    bool covered;
};

TEST(LayerBoxCacheTest, ABoxIsCoveredInsideTheLastBoxUnlessItMeetsItsFilterUncovered)
{
    // Last box 0..100 with the filter 40..60 left out of it.
    CLayerBoxCache::Entry entry{};
    const int32_t last[4] = {0, 0, 100, 100};
    const int32_t lastFilter[4] = {40, 40, 60, 60};
    CLayerBoxCache::Update(entry, last, lastFilter);
    const CoverCase cases[] = {
        {{-1, 0, 50, 50}, false, {}, false},                // reaches outside the last box
        {{0, 0, 30, 30}, false, {}, true},                  // left of and above the filter
        {{61, 0, 100, 100}, false, {}, true},               // right of it
        {{0, 61, 100, 100}, false, {}, true},               // below it
        {{30, 30, 50, 50}, false, {}, false},               // meets it, no filter now
        {{30, 30, 50, 50}, true, {40, 40, 50, 50}, true},   // the new filter spans the overlap
        {{30, 30, 50, 50}, true, {41, 40, 50, 50}, false},  // one column short
        {{30, 30, 70, 70}, true, {40, 40, 59, 60}, false},
    };
    for (const CoverCase& c : cases)
        EXPECT_EQ(CLayerBoxCache::Covers(entry, c.box.data(), c.withFilter ? c.filter.data() : nullptr), c.covered)
            << c.box[0] << "," << c.box[1] << "," << c.box[2] << "," << c.box[3];

    // An empty last filter covers everything inside; a box inside does not replace the entry.
    const int32_t inside[4] = {10, 10, 20, 20};
    CLayerBoxCache::Update(entry, inside, nullptr);
    EXPECT_EQ(entry.queried[0], 0);
    EXPECT_EQ(entry.filter[0], 40);
    const int32_t bigger[4] = {-10, -10, 100, 100};
    CLayerBoxCache::Update(entry, bigger, nullptr);
    EXPECT_EQ(entry.covering[0], -10);
    EXPECT_TRUE(CLayerBoxCache::Covers(entry, last, nullptr));
}

TEST_F(MapItemListTest, RunningOutOfMemoryLeavesNoListOrQueriesBehind)
{
    CMapItemList::Delete(list_);
    list_ = nullptr;
    for (int allowance = 0;; ++allowance) {
        Pool::allowance = allowance;
        CMapItemList* list = CMapItemList::Create(&session_, table_, 2);
        if (list != nullptr)
            list->CreateQueries(&context_);
        const bool collected = list != nullptr && list->CollectInBox(kView, 0, 0, kNoFilterRect) == 1;
        const uint32_t count = collected ? list->ItemCount() : 0;
        // What could be kept is there, in its order.
        if (count != 0) {
            EXPECT_EQ(list->Items()[0].kind, 1) << allowance;
        }
        CMapItemList::Delete(list);
        Pool::allowance = -1;
        EXPECT_EQ(Pool::live, 0) << allowance;
        if (count == 7)
            break;
        ASSERT_LT(allowance, 100);
    }
}

// The areas and frames are cut in the engine's shared clip areas.
class MapItemClipTest : public MapItemListTest {
protected:
    void SetUp() override
    {
        ASSERT_EQ(EngLocksInit(), 1);
        CBlockArena::SetupEngineArea();
        MapItemListTest::SetUp();
    }
    void TearDown() override
    {
        MapItemListTest::TearDown();
        CLineClipper::FreeSharedWorkAreas();
        EngLocksFree();
    }
    static void ExpectWithin(const CLineClipper::PolygonResult* result, const IntRect& box, int32_t reachingRight)
    {
        ASSERT_NE(result, nullptr);
        ASSERT_GE(result->count, 4u);
        int32_t right = box.left;
        for (uint32_t i = 0; i < result->count; ++i) {
            EXPECT_GE(result->points[i].x, box.left);
            EXPECT_LE(result->points[i].x, box.right);
            EXPECT_GE(result->points[i].y, box.top);
            EXPECT_LE(result->points[i].y, box.bottom);
            right = std::max(right, result->points[i].x);
        }
        EXPECT_EQ(right, reachingRight);
    }
};

TEST_F(MapItemClipTest, AreasAndFramesAreCutToTheSavedBox)
{
    // An outline two degrees wide about the view's centre reaches past the 240-pixel view; a
    // frame of 0.1 degree lies inside it, 100 pixels either side of the centre.
    const ScreenPoint outline[] = {{9000000, 49000000}, {11000000, 49000000}, {11000000, 51000000}, {9000000, 51000000}};
    CClipShape shape;
    shape.count = 4;
    shape.points = outline;
    session_.layers[1].outline = &shape;
    const int32_t frame[8] = {9900000, 49900000, 10100000, 49900000, 10100000, 50100000, 9900000, 50100000};
    std::copy(frame, frame + 8, session_.layers[0].frame);
    ASSERT_EQ(list_->Begin(kView, 0, 0, kNoFilterRect), 1);

    CAreaLayerQuery* area = list_->GetQueryFor({3, 1, 0})->AsAreaLayer();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetOutline(), &shape);
    ExpectWithin(area->GetClippedArea(), kView, 240);
    // Only an area layer has an outline.
    area = list_->GetQueryFor({3, 0, 0})->AsAreaLayer();
    EXPECT_EQ(area->GetOutline(), nullptr);
    EXPECT_EQ(area->GetClippedArea(), nullptr);

    CLayerFrameQuery* frames = list_->GetQueryFor({7, 0, 0})->AsLayerFrame();
    ASSERT_NE(frames, nullptr);
    int32_t read[8];
    frames->GetFrame(read);
    EXPECT_TRUE(std::equal(read, read + 8, frame));
    ExpectWithin(frames->GetClippedFrame(), kView, 220);
    frames = list_->GetQueryFor({7, 1, 0})->AsLayerFrame();
    frames->GetFrame(read);
    EXPECT_EQ(read[0], 0);
    EXPECT_EQ(frames->GetClippedFrame(), nullptr);
    EXPECT_EQ(list_->ReleaseClipper(), 1);
}

}  // namespace
