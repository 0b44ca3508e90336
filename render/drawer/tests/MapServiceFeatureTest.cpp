// Point and line features of a real map session over layer files written by the fixture writers, read
// through the map service's own feature reader and drawn by the drawer's line routine.
#include "CBlockArena.h"
#include "CFeatureAccess.h"
#include "CFeatureHandle.h"
#include "CFeatureReader.h"
#include "CLayerState.h"
#include "CMapContext.h"
#include "CMapData.h"
#include "CMapItemList.h"
#include "CMapItemQueries.h"
#include "CMapSession.h"
#include "CPicker.h"
#include "DualCanvas.h"
#include "FeaturePicker.h"
#include "FeatureDrawingFixture.h"
#include "FeatureFacts.h"
#include "LayerQueryDoubles.h"
#include "LayerTestSupport.h"
#include "MapItemSessionDouble.h"
#include "MapSymbolSet.h"
#include "MapViewDrawer.h"
#include "SymbolClusterIndex.h"
#include "PointLineLayers.h"
#include "SessionSetup.h"
#include "cvnSkinStyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace cvnLayerQueryTesting;
using featuretest::RecordingSymbolPainter;

constexpr uint16_t kPointLayer = 0;
constexpr uint16_t kLineLayer = 1;
constexpr IntRect kView{0, 0, 200, 200};
constexpr IntRect kNoFilter{0, 0, 0, 0};

class RecordingPainter final : public Painter {
public:
    using Painter::Painter;
    int32_t Draw(const FeatureGeometry& g, const cvnSkin::StyleRecord*) override
    {
        drawn.emplace_back(g.points, g.points + g.count);
        colours.push_back(g.colour);
        return 1;
    }
    std::vector<std::vector<PainterPoint>> drawn;
    std::vector<uint32_t> colours;
};

// A point layer (item type 0) and a line layer (item type 1) over the records' grid (8..9 E,
// 45..46 N), shown on a 200 x 200 view; the drawer draws on a canvas of that size.
class MapServiceFeature : public cvnSessionTesting::PointLineLayersTest<PointKinds> {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        CBlockArena::SetupEngineArea();
        ASSERT_NO_FATAL_FAILURE(WriteLayers());

        cvnItemTesting::ListPointsAndLines(items_, kPointLayer, kLineLayer);

        cvnSessionTesting::PointAtTables(mapData_, slots_, types_, maps_, itemTypes_, defaults_);
        engineState_ = cvnSessionTesting::ReadyLayerState(mapData_, engineView_);
        ASSERT_NE(engineState_, nullptr);
        MapSessionSet set = cvnSessionTesting::SessionSetOn(node_, *engineState_, mapData_, &data_);
        set.layers = layerTable_;
        set.layerCount = 2;
        set.itemData = &items_;
        session_ = CMapSession::Open(set, {}, "Map", false);
        ASSERT_NE(session_, nullptr);
        ASSERT_TRUE(cvnSessionTesting::ShowSquare(*session_, kView));

        lineStyle_.kind = 0;
        lineStyle_.painterType = 1;
        symbols_.AllocSymbolTable(MapSymbolSet::kLine, 64);
        for (int32_t i = 0; i < 64; ++i)
            symbols_.SetSymbol(MapSymbolSet::kLine, i, &variants_);
        drawer_ = std::make_unique<MapViewDrawer>(nullptr);
        drawer_->AttachTarget(&canvas_, nullptr, &symbols_);
        painter_ = new RecordingPainter(&drawer_->Painters());
        delete drawer_->Painters().linePainters[1];
        drawer_->Painters().linePainters[1] = painter_;
        symbolPainter_ = new RecordingSymbolPainter(&drawer_->Painters());
        delete drawer_->Painters().symbolPainters[1];
        drawer_->Painters().symbolPainters[1] = symbolPainter_;
        pointStyle_.kind = 2;
        pointStyle_.painterType = 1;
        symbols_.AllocSymbolTable(MapSymbolSet::kPoint, 64);
        symbols_.AllocSymbolTable(MapSymbolSet::kPoi, 64);
        for (int32_t i = 0; i < 64; ++i) {
            symbols_.SetSymbol(MapSymbolSet::kPoint, i, &pointVariants_);
            symbols_.SetSymbol(MapSymbolSet::kPoi, i, &pointVariants_);
        }
    }
    void TearDown() override
    {
        drawer_.reset();
        if (node_->Context() != nullptr)
            node_->Context()->layerData = nullptr;  // the fixture's
        delete node_;
        engineState_.reset();
        CLineClipper::FreeSharedWorkAreas();
        ReleaseLayers();
        LayerTest::TearDown();
    }
    // Handles on the walked features of an item type.
    std::vector<std::unique_ptr<CFeatureHandle>> Handles(CFeatureAccess& access, uint16_t itemType)
    {
        std::vector<std::unique_ptr<CFeatureHandle>> out;
        CMapItemList* list = session_->GetItemList();
        CMapItemQuery* query = list->GetQueryFor({CMapItemList::kItemType, itemType, 0});
        CLayerFeatureQuery* features = query != nullptr ? query->AsLayerFeatures() : nullptr;
        if (features == nullptr || features->BeginQuery(nullptr, nullptr) == 0)
            return out;
        std::vector<CFeatureId> ids;
        while (CFeatureItem* item = features->NextFeature())
            ids.push_back(item->Feature()->id);
        for (const CFeatureId& id : ids)
            if (CFeatureHandle* handle = access.CreateFeatureHandle(id))
                out.emplace_back(handle);
        return out;
    }

    cvnItemTesting::ItemSession items_;
    LayerSlotRecord slots_[2] = {{"points", 1, 11, 0, 0, 0, 0}, {"lines", 1, 13, 0, 0, 1, 0}};
    const uint16_t typeSlots_[2] = {0, 1};
    LayerTypeRecord types_[1] = {{"all", 1, 0, 0, typeSlots_, 2}};
    LayerMapRecord maps_[1] = {{1, 0, 2, 0, {}}};
    LayerItemTypeTable itemTypes_{nullptr, 0, nullptr, 0, {{0, 0}, {0, 0}}};
    uint8_t defaults_[2] = {1, 1};
    CLayerTableEntry layerTable_[2] = {{{0, 0}, 0, 0, 11}, {{0, 0}, 0, 0, 13}};
    LayerStateMapData mapData_{};
    cvnSessionTesting::SquareStateView engineView_;
    std::unique_ptr<CLayerState> engineState_;
    CMapListNode* node_ = new CMapListNode;
    CMapSession* session_ = nullptr;

    std::vector<uint16_t> pixels_ = std::vector<uint16_t>(size_t{200} * 200);
    DualCanvas canvas_{0, pixels_.data(), 200, 200};
    MapSymbolSet symbols_{4};
    cvnSkin::LineStyle1 lineStyle_;
    const cvnSkin::StyleRecord* levels_[1] = {&lineStyle_};
    SymbolVariants variants_{levels_, 1};
    cvnSkin::SymbolStyle1 pointStyle_;
    const cvnSkin::StyleRecord* pointLevels_[1] = {&pointStyle_};
    SymbolVariants pointVariants_{pointLevels_, 1};
    std::unique_ptr<MapViewDrawer> drawer_;
    RecordingPainter* painter_ = nullptr;
    RecordingSymbolPainter* symbolPainter_ = nullptr;
};

TEST_F(MapServiceFeature, WalkedLinesAreDrawnAsTheirShapesAndSmallOnesAsOneSegment)
{
    CMapItemList* list = session_->GetItemList();
    ASSERT_EQ(list->CollectInBox(kView, 0, 0, kNoFilter), 1);
    CFeatureAccess access(list, nullptr);
    const std::vector<std::unique_ptr<CFeatureHandle>> handles = Handles(access, 1);
    ASSERT_GT(handles.size(), 5u);
    const CViewTransform transform(&session_->Projection());
    MapServiceFeatureFacts& facts = MapServiceFeatureFacts::Instance();

    for (const auto& handle : handles) {
        // No class word in these records: colour 7, the kind's type code, no own colour.
        EXPECT_EQ(facts.ColourNumber(*handle), CFeatureHandle::kNoClass);
        EXPECT_EQ(facts.TypeCode(*handle), FeatureTypeCode(13, 0xFFFF));
        EXPECT_EQ(facts.MapColour(*handle), -1);
        EXPECT_EQ(facts.IconNumber(*handle), -1);
        EXPECT_FALSE(facts.HasAnnotation(*handle));

        painter_->drawn.clear();
        drawer_->smallFeature = 0;
        ASSERT_EQ(drawer_->DrawCategory(13, *handle, transform), 1);
        ASSERT_EQ(painter_->drawn.size(), 1u);
        const std::vector<PainterPoint> full = painter_->drawn[0];
        ASSERT_GE(full.size(), 2u);
        EXPECT_EQ(painter_->colours[0], MapSymbolSet::GetMapColor(7));

        // The bounding box the label room of areas is centred in encloses the shape.
        MapBox box{};
        ASSERT_TRUE(facts.Bounds(*handle, &box));
        const ScreenPoint a = transform.GeoToView({box.minX, box.minY});
        const ScreenPoint b = transform.GeoToView({box.maxX, box.maxY});
        for (const PainterPoint& p : full) {
            EXPECT_GE(p.x, std::min(a.x, b.x) - 1);
            EXPECT_LE(p.x, std::max(a.x, b.x) + 1);
            EXPECT_GE(p.y, std::min(a.y, b.y) - 1);
            EXPECT_LE(p.y, std::max(a.y, b.y) + 1);
        }

        // As a small feature: one segment between the same two ends.
        painter_->drawn.clear();
        drawer_->smallFeature = 1;
        ASSERT_EQ(drawer_->DrawCategory(13, *handle, transform), 1);
        ASSERT_EQ(painter_->drawn.size(), 1u);
        ASSERT_EQ(painter_->drawn[0].size(), 2u);
        EXPECT_LE(std::abs(painter_->drawn[0][0].x - full.front().x), 1);
        EXPECT_LE(std::abs(painter_->drawn[0][0].y - full.front().y), 1);
        EXPECT_LE(std::abs(painter_->drawn[0][1].x - full.back().x), 1);
        EXPECT_LE(std::abs(painter_->drawn[0][1].y - full.back().y), 1);
    }
}

}  // namespace

namespace {

TEST_F(MapServiceFeature, WalkedPointsWithoutIconDrawNothingAndAreCollectedAsSpotsAtTheirPoint)
{
    CMapItemList* list = session_->GetItemList();
    ASSERT_EQ(list->CollectInBox(kView, 0, 0, kNoFilter), 1);
    CFeatureAccess access(list, nullptr);
    const std::vector<std::unique_ptr<CFeatureHandle>> handles = Handles(access, 0);
    ASSERT_GT(handles.size(), 5u);
    const CViewTransform transform(&session_->Projection());
    MapServiceFeatureFacts& facts = MapServiceFeatureFacts::Instance();
    const size_t icons = MapViewDrawer::CachedIconCount();
    for (const auto& handle : handles) {
        const CShapeSet* shapes = facts.Shapes(*handle, 3);
        ASSERT_NE(shapes, nullptr);
        ASSERT_NE(shapes->GetPointRef(), nullptr);
        const ScreenPoint at = shapes->GetPointRef()->GetPoints()->point;

        // Without a class word a point is of the icon type, and these name no icon.
        EXPECT_EQ(facts.TypeCode(*handle), 35);
        EXPECT_EQ(facts.IconNumber(*handle), -1);
        ASSERT_EQ(drawer_->DrawCategory(11, *handle, transform), 1);
        EXPECT_TRUE(symbolPainter_->at.empty());

        // As a point of interest: collected at its point for the cluster step, not drawn.
        drawer_->ResetClusterLayer();
        ASSERT_EQ(drawer_->DrawCategory(16, *handle, transform), 1);
        const auto& items = drawer_->ClusterIndex()->GetItems();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items.front().x, at.x);
        EXPECT_EQ(items.front().y, at.y);
        EXPECT_TRUE(symbolPainter_->at.empty());
    }
    EXPECT_EQ(MapViewDrawer::CachedIconCount(), icons);
}

}  // namespace

namespace {

// The map view's own picker gives each picked feature the 8-bit name of its layer class from
// the map's attribute table (none where the table names none).
TEST_F(MapServiceFeature, PickedFeaturesCarryTheNameOfTheirLayer)
{
    CAttributeTable table;
    ASSERT_TRUE(table.Allocate(2, 1));
    table.layerRecords[kPointLayer].name = "Points of interest";
    table.layerRecords[kLineLayer].name = "Roads";
    // The map's attribute table for this test only, also when an assertion ends it early.
    struct Current {
        CAttributeTable* before = CAttributeTable::Current();
        explicit Current(CAttributeTable* table) { CAttributeTable::SetCurrent(table); }
        ~Current() { CAttributeTable::SetCurrent(before); }
    } current(&table);

    const uint16_t layers[2] = {kPointLayer, kLineLayer};
    ASSERT_EQ(session_->SetVisibleLayers(layers, 2), 1);
    CPicker picker(session_);
    MapServiceFeaturePicker own(picker);
    const int32_t count = own.PickAt({100, 100}, 100);
    std::vector<std::string> named[2];
    for (int32_t i = 0; i < count; ++i) {
        PickCandidate c;
        ASSERT_TRUE(own.GetAt(i, &c));
        ASSERT_NE(c.layerName, nullptr) << i;
        named[c.category == 13 ? 1 : 0].emplace_back(c.layerName);
    }
    ASSERT_FALSE(named[0].empty());
    ASSERT_FALSE(named[1].empty());
    for (const std::string& name : named[0])
        EXPECT_EQ(name, "Points of interest");
    for (const std::string& name : named[1])
        EXPECT_EQ(name, "Roads");

    // A layer without a name in the table: none.
    table.layerRecords[kLineLayer].name = nullptr;
    ASSERT_EQ(own.PickAt({100, 100}, 100), count);
    for (int32_t i = 0; i < count; ++i) {
        PickCandidate c;
        ASSERT_TRUE(own.GetAt(i, &c));
        if (c.category == 13) {
            EXPECT_EQ(c.layerName, nullptr);
        }
    }
    own.Clear();
}

}  // namespace
