#include "FrameItemsDouble.h"

#include "CScaleTable.h"
#include "ContourDrawer.h"
#include "CElevationAccess.h"
#include "CElevationData.h"
#include "CElevationFileWriter.h"
#include "DualCanvas.h"
#include "ElevationDataFixture.h"
#include "LabelDrawer.h"
#include "EnginePoolTest.h"
#include "MapLabelLayout.h"
#include "MapSymbolSet.h"
#include "RecordsMapView.h"
#include "cvnSkinStyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using frametest::Drawn;

constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;
constexpr int32_t kLayer = 4;

// Counts the shapes that reach it, with their colour.
class CountingPainter final : public Painter {
public:
    using Painter::Painter;
    int32_t Draw(const FeatureGeometry& geometry, const cvnSkin::StyleRecord*) override
    {
        colours.push_back(geometry.colour);
        counts.push_back(geometry.count);
        return 1;
    }
    int32_t DrawProjected(const FeatureGeometry& geometry, const cvnSkin::StyleRecord* style) override
    {
        return Draw(geometry, style);
    }
    std::vector<uint32_t> colours;
    std::vector<uint32_t> counts;
};

// A drawer on a canvas without a map view, its items from the double, area symbols 2 and 8
// drawn by a counting painter.
class MapViewDrawerLayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        drawer_.AttachTarget(&canvas_, nullptr, &symbols_);
        drawer_.SetFrameItems(&items_);
        PainterSet& painters = drawer_.Painters();
        delete painters.areaPainters[5];
        painters.areaPainters[5] = painter_;
        area_.kind = 1;
        area_.painterType = 5;
        symbols_.AllocSymbolTable(MapSymbolSet::kArea, 10);
        symbols_.SetSymbol(MapSymbolSet::kArea, 2, &areaSymbol_);
        symbols_.SetSymbol(MapSymbolSet::kArea, 8, &areaSymbol_);
    }

    std::vector<uint16_t> pixels_ = std::vector<uint16_t>(size_t{kWidth} * kHeight, 0xFFFF);
    DualCanvas canvas_{0, pixels_.data(), kWidth, kHeight};
    MapSymbolSet symbols_{4};
    MapViewDrawer drawer_{nullptr};
    frametest::Items items_{drawer_};
    CountingPainter* painter_ = new CountingPainter(&drawer_.Painters());
    cvnSkin::AreaStyle5 area_;
    const cvnSkin::StyleRecord* areaLevels_[1] = {&area_};
    SymbolVariants areaSymbol_{areaLevels_, 1};
};

TEST_F(MapViewDrawerLayers, ALayerWhoseCategoryIsSwitchedOffIsNotQueried)
{
    frametest::Layer* layer = items_.Add(kLayer, 1, 300);
    layer->query.features.push_back(FrameFeature{});
    const CMapItemRef& item = items_.items[0];
    for (int32_t category = 0; category < MapViewDrawer::kDisplayCategories; ++category) {
        SCOPED_TRACE(category);
        layer->category = category;
        drawer_.displayFlags.fill(1);
        drawer_.displayFlags[static_cast<size_t>(category)] = 0;
        const int32_t runs = layer->query.runs;
        EXPECT_EQ(drawer_.DrawLayerStep(item), MapViewDrawer::kFrameIncomplete);
        EXPECT_EQ(layer->query.runs, runs);
        drawer_.displayFlags[static_cast<size_t>(category)] = 1;
        EXPECT_EQ(drawer_.DrawLayerStep(item), MapViewDrawer::kFrameComplete);
        EXPECT_EQ(layer->query.runs, runs + 1);
        EXPECT_EQ(layer->query.resets, layer->query.runs);
    }
    // Categories past the switches, and negative ones, are always drawn.
    drawer_.displayFlags.fill(0);
    for (int32_t category : {6, 23, -1}) {
        layer->category = category;
        EXPECT_EQ(drawer_.DrawLayerStep(item), MapViewDrawer::kFrameComplete) << category;
    }
    // An item that does not resolve draws nothing and is no failure.
    EXPECT_EQ(drawer_.DrawLayerStep(CMapItemRef{kLayer, 99, 300}), MapViewDrawer::kFrameComplete);
    EXPECT_EQ(drawer_.DrawLayerStep(CMapItemRef{3, 1, 300}), MapViewDrawer::kFrameComplete);
}

TEST_F(MapViewDrawerLayers, TheHookStopsALayerAtTheFeatureItRefuses)
{
    frametest::Layer* layer = items_.Add(kLayer, 1, 300);
    for (int32_t category : {11, 13, 12})
        layer->query.features.push_back(FrameFeature{nullptr, category});
    frametest::Hook hook;
    drawer_.hook = &hook;
    hook.refuse = 4;  // every feature is asked as step type 4
    EXPECT_EQ(drawer_.DrawLayerStep(items_.items[0]), 0);
    EXPECT_EQ(hook.features, (std::vector<int32_t>{11}));
    EXPECT_EQ(layer->query.resets, 1);
    hook.refuse = -1;
    hook.features.clear();
    EXPECT_EQ(drawer_.DrawLayerStep(items_.items[0]), MapViewDrawer::kFrameComplete);
    EXPECT_EQ(hook.features, (std::vector<int32_t>{11, 13, 12}));
    EXPECT_EQ(drawer_.smallFeature, 0);
}

TEST_F(MapViewDrawerLayers, SessionShapesOfTwoPointsOrWithoutColourAreNotDrawn)
{
    items_.sessionClass = 1;
    struct Case {
        int32_t type;
        size_t points;
        int32_t objects;
        int32_t drawn;
        int32_t colour;
        IFrameItemSource::PointList list;
    } cases[] = {
        {7, 2, 1, 0, 266, IFrameItemSource::kCurrent}, {7, 3, 1, 1, 266, IFrameItemSource::kCurrent},
        {3, 2, 1, 0, 287, IFrameItemSource::kFirst},   {3, 4, 1, 1, 287, IFrameItemSource::kFirst},
        {6, 4, 1, 1, 292, IFrameItemSource::kNext},    {6, 4, 2, 0, 292, IFrameItemSource::kNext},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 100 + static_cast<int32_t>(c.points) * 10 + c.objects);
        items_.sessionPoints.points.assign(c.points, PainterPoint{5, 5});
        items_.sessionObjects = c.objects;
        items_.lists.clear();
        painter_->colours.clear();
        const CMapItemRef item{c.type, 7, 500};
        const int32_t result = c.type == 3   ? drawer_.DrawSessionShape3(item)
                               : c.type == 6 ? drawer_.DrawSessionShape6(item)
                                             : drawer_.DrawSessionShape7(item);
        EXPECT_EQ(result, c.drawn);
        ASSERT_EQ(painter_->colours.size(), static_cast<size_t>(c.drawn));
        if (c.drawn != 0) {
            EXPECT_EQ(painter_->colours[0], MapSymbolSet::GetMapColor(c.colour));
            EXPECT_EQ(items_.lists, (std::vector<IFrameItemSource::PointList>{c.list}));
        }
    }
    // A class without an overlay colour draws nothing and reads no points.
    items_.sessionClass = 0;
    items_.lists.clear();
    items_.sessionPoints.points.assign(4, PainterPoint{5, 5});
    EXPECT_EQ(drawer_.DrawSessionShape3(CMapItemRef{3, 7, 500}), 0);
    EXPECT_TRUE(items_.lists.empty());
}

TEST_F(MapViewDrawerLayers, TwoRasterStepsDrawOnceAndSessionShapesAfterThemAreSkipped)
{
    items_.sessionPoints.points.assign(4, PainterPoint{5, 5});
    items_.Add(3, 1, 100);
    items_.Add(21, 0xFFFF, 150);  // a raster step of the map's own
    items_.Add(kLayer, 2, 2500);  // the renderer's raster step goes before it
    items_.Add(3, 3, 2600);
    drawer_.rasterMode = 1;
    frametest::Hook hook;
    drawer_.hook = &hook;
    drawer_.DrawFrame(1, 1, 0, 12, 0);
    EXPECT_EQ(std::count(hook.steps.begin(), hook.steps.end(), 21), 2);
    EXPECT_EQ(items_.drawn, (std::vector<Drawn>{{3, 1, 0}, {kLayer, 2, 0}}));
}

TEST_F(MapViewDrawerLayers, GroupedRoadLayersDrawIntoTheirLevel)
{
    items_.Add(kLayer, 1, 300, 2)->codes = {7, 12};
    items_.Add(kLayer, 2, 400, 3);
    items_.Add(kLayer, 3, 500, 2)->codes = {2};
    frametest::Hook hook;
    hook.group = 1;
    drawer_.hook = &hook;
    drawer_.DrawFrame(1, 1, 0, 0, 0);
    EXPECT_EQ(items_.drawn, (std::vector<Drawn>{{kLayer, 3, 2}, {kLayer, 1, 4}, {kLayer, 2, 0}}));
}

TEST_F(MapViewDrawerLayers, OnlyNamedRoadLayersHaveAFarLimitOfTheirOwn)
{
    const CMapItemRef item{kLayer, 1, 300};
    items_.Add(kLayer, 1, 300, 2);
    items_.layers[1].hasFarLimit = true;
    items_.layers[1].farLimit = 12.5;
    struct Case {
        const char* name;
        int32_t category;
        double limit;
    } cases[] = {
        {"Streets", 2, 12.5},       {"Minor street", 2, 12.5},  {"Forward_Roads", 2, 12.5},
        {"Backward", 2, 12.5},      {"Alternate", 2, 12.5},     {"Non_Routable_Ways", 2, 12.5},
        {"Highways", 2, 2000000.0}, {"STREETS", 2, 2000000.0},  {"Streets", 1, 2000000.0},
    };
    for (const Case& c : cases) {
        FrameLayerInfo layer;
        layer.name = c.name;
        layer.category = c.category;
        EXPECT_EQ(drawer_.LayerFarLimit(item, layer), c.limit) << c.name << " " << c.category;
    }
    // A street layer without layer information has no limit either.
    items_.layers[1].hasFarLimit = false;
    FrameLayerInfo layer;
    layer.name = "Streets";
    layer.category = 2;
    EXPECT_EQ(drawer_.LayerFarLimit(item, layer), 2000000.0);
}

// Its elevation access stands on the fixture's data rather than on a second load by the map
// engine, which these tests do not start.
class FixtureLayer final : public ElevationLayer {
public:
    using ElevationLayer::ElevationLayer;
    ~FixtureLayer() override { CElevationData::Close(data); }
    CElevationData* data = nullptr;  // handed to the first access made, which closes it

protected:
    CElevationAccess* CreateAccess(CMapView& view) override
    {
        CElevationData* handed = data;
        data = nullptr;
        return new CElevationAccess(&view.Session(), handed);
    }
};

// The drawer over a map view on written shaded-relief data at (46 N, 1 E).
class MapViewDrawerRelief : public cvnElevationTesting::ElevationDataTest, protected cvnRenderTesting::RecordsMapView {
protected:
    void SetUp() override
    {
        ElevationDataTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenView(&stateView_, kWidth, kHeight));
        // North up: the session's plane has the latitude negated.
        CProjection& projection = port_->View().Session().Projection();
        projection.SetupFromScale({kWidth / 2, kHeight / 2}, {1.0, -46.0}, 1600.0, CProjection::kPixelsPerUnit);
        projection.SetBounds({0, 0, kWidth, kHeight});

        drawer_ = std::make_unique<MapViewDrawer>(nullptr);
        drawer_->AttachTarget(&canvas_, &port_->View(), &symbols_);
        items_ = std::make_unique<frametest::Items>(*drawer_);
        drawer_->SetFrameItems(items_.get());

        auto layer = std::make_unique<FixtureLayer>(2);
        cvnMapTesting::ElevationFileDesc relief;
        relief.x0 = 0.875;
        relief.y0 = 45.875;
        relief.dx = relief.dy = 1.0 / 64;
        relief.tileColumns = relief.tileRows = 2;
        relief.sample = [](int32_t c, int32_t r) { return static_cast<int16_t>(120 * (c + r)); };
        const std::string c = Container("relief.cvi", {cvnElevationTesting::Level("r.blx", "SHADED_RELIEF")},
                                        {{"r.blx", cvnMapTesting::CElevationFileWriter::Build(relief)}});
        layer->data = Load(c);
        data_ = nullptr;  // the layer's access closes it
        ASSERT_NE(layer->data, nullptr);
        static const ElevationRampPoint kRamp[] = {{0.0f, 0, 0, 0, 0}, {100.0f, 255, 255, 255, 0}};
        ASSERT_TRUE(layer->BuildPalette(kRamp, 2));
        drawer_->SetElevationLayers(std::move(layer), nullptr);
        canvas_.highQuality = 1;  // the full frame's layer, of kind 2
    }
    void TearDown() override
    {
        items_.reset();
        drawer_.reset();
        CloseView();
        ElevationDataTest::TearDown();
    }

    cvnRenderTesting::ReliefStateView stateView_;
    std::vector<uint16_t> pixels_ = std::vector<uint16_t>(size_t{kWidth} * kHeight);
    DualCanvas canvas_{0, pixels_.data(), kWidth, kHeight};
    MapSymbolSet symbols_{4};
    std::unique_ptr<MapViewDrawer> drawer_;
    std::unique_ptr<frametest::Items> items_;
};

TEST_F(MapViewDrawerRelief, TintAndShadeFollowTheElevationModeAndTheShadeNeedsNoContours)
{
    items_->Add(2, 0, 50);
    drawer_->displayFlags[5] = 0;
    constexpr uint16_t kBlank = 0xFFDF;
    auto touched = [this] {
        return std::count_if(pixels_.begin(), pixels_.end(), [](uint16_t p) { return p != kBlank; });
    };
    struct Case {
        int32_t mode;
        bool tint, shade;
    } cases[] = {{1, true, false}, {2, false, true}, {3, true, true}, {0, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        drawer_->elevationMode = c.mode;
        std::fill(pixels_.begin(), pixels_.end(), kBlank);
        EXPECT_EQ(drawer_->DrawReliefStep(), 1);
        EXPECT_EQ(touched() > 0, c.tint);
        std::fill(pixels_.begin(), pixels_.end(), kBlank);
        EXPECT_EQ(drawer_->DrawTopographyStep(items_->items[0]), 1);
        EXPECT_EQ(touched() > 0, c.shade);
    }
    EXPECT_EQ(items_->traces, 0);
}

// The drawer over a real map view at (47 N, 8 E), for what needs the view's transform.
class MapViewDrawerOnView : public cvnMapTesting::EnginePoolTest, protected cvnRenderTesting::RecordsMapView {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(OpenView(&stateView_, kWidth, kHeight));
        port_->SetCenterAndRotation(8.0, -47.0, 5000.0, 0.0);
        drawer_ = std::make_unique<MapViewDrawer>(nullptr);
        drawer_->AttachTarget(&canvas_, &port_->View(), &symbols_);
        items_ = std::make_unique<frametest::Items>(*drawer_);
        drawer_->SetFrameItems(items_.get());
    }
    void TearDown() override
    {
        drawer_.reset();
        CloseView();
        CScaleTable::Destroy();
        EnginePoolTest::TearDown();
    }

    cvnRenderTesting::StateView stateView_;
    std::vector<uint16_t> pixels_ = std::vector<uint16_t>(size_t{kWidth} * kHeight);
    DualCanvas canvas_{0, pixels_.data(), kWidth, kHeight};
    MapSymbolSet symbols_{4};
    std::unique_ptr<MapViewDrawer> drawer_;
    std::unique_ptr<frametest::Items> items_;
};

TEST_F(MapViewDrawerOnView, TiltedStreetLayersStopAtTheirFarRow)
{
    drawer_->ApplyTilt(0.72f);
    ASSERT_EQ(drawer_->Painters().perspective, 1);
    frametest::Layer* streets = items_->Add(kLayer, 1, 300, 2);
    streets->name = "Streets";
    streets->hasFarLimit = true;
    streets->farLimit = 0.0;  // the far row is the centre's
    frametest::Layer* land = items_->Add(kLayer, 2, 400, 2);
    land->name = "Highways";
    land->hasFarLimit = true;
    land->farLimit = 0.0;

    ASSERT_EQ(drawer_->DrawLayerStep(items_->items[0]), MapViewDrawer::kFrameComplete);
    ASSERT_EQ(streets->query.runs, 1);
    EXPECT_TRUE(streets->query.boxed);
    ASSERT_EQ(drawer_->DrawLayerStep(items_->items[1]), MapViewDrawer::kFrameComplete);
    EXPECT_FALSE(land->query.boxed) << "the whole ground";

    // The street box reaches from the centre's row toward the viewer: its north short of the
    // ground's.
    const FrameRect ground = drawer_->GetFrameRect();
    const RasterViewArea all = drawer_->GetVisibleBox(ground.left, ground.top, ground.right, ground.bottom);
    EXPECT_LT(streets->query.lastBox.north, all.north);
    EXPECT_GT(streets->query.lastBox.north, all.south);

    // Flat, the far row is none: the whole frame.
    drawer_->ApplyTilt(0.0f);
    drawer_->DrawLayerStep(items_->items[0]);
    EXPECT_FALSE(streets->query.boxed);
}

TEST_F(MapViewDrawerOnView, ContoursAreLabelledEveryFifthIndexBelowLevelTen)
{
    auto* contours = dynamic_cast<ViewContourDrawer*>(drawer_->Contours());
    ASSERT_NE(contours, nullptr);
    ASSERT_NE(contours->Labels(), nullptr);
    struct Case {
        int32_t level, index, length;
        const char16_t* label;
    } cases[] = {
        {9, 10, 12, u"10"}, {10, 10, 12, nullptr}, {9, 11, 12, nullptr},
        {9, 10, 9, nullptr}, {9, -5, 12, nullptr}, {0, 0, 10, u"0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level * 10000 + c.index * 100 + c.length);
        symbols_.SetLevel(c.level);
        contours->Configure(1, nullptr, nullptr, items_.get());
        contours->DrawSegment(ScreenPoint{100, 150}, ScreenPoint{100 + c.length, 150}, c.index);
        const auto& labels = contours->Labels()->Current();
        ASSERT_EQ(labels.size(), c.label != nullptr ? 1u : 0u);
        if (c.label != nullptr) {
            EXPECT_EQ(std::u16string(labels.begin()->second->text), std::u16string(c.label));
        }
    }
    // With the label switch off nothing is placed.
    symbols_.SetLevel(9);
    contours->Configure(0, nullptr, nullptr, items_.get());
    contours->DrawSegment(ScreenPoint{100, 150}, ScreenPoint{112, 150}, 10);
    EXPECT_TRUE(contours->Labels()->Current().empty());
}

// Notes the style of every label it is handed, as it stands at that moment.
class StyleRecorder final : public LabelDrawer {
public:
    using LabelDrawer::LabelDrawer;
    int32_t Draw(LabelItem* label, const cvnSkin::StyleRecord* style) override
    {
        const auto* s = dynamic_cast<const cvnSkin::TextStyle6*>(style);
        if (s != nullptr)
            seen.push_back({s->p1, s->p2, s->p3, s->p5, s->colour, std::u16string(label->text)});
        return 0;
    }
    struct Seen {
        int32_t p1, p2, p3, p5;
        uint32_t colour;
        std::u16string text;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
};

TEST_F(MapViewDrawerOnView, ContourValuesAreDrawnInTheirOwnSmallStyleWhichIsRestoredAfterwards)
{
    cvnSkin::TextStyle6 style;
    style.kind = 6;
    style.painterType = 6;
    style.p1 = 7;
    style.p2 = 8;
    style.p3 = 9;
    style.p5 = 5;
    style.colour = 0x1234;
    const cvnSkin::StyleRecord* levels[1] = {&style};
    const SymbolVariants symbol{levels, 1};
    symbols_.AllocSymbolTable(MapSymbolSet::kLabel, 30);
    symbols_.SetSymbol(MapSymbolSet::kLabel, 21, &symbol);
    symbols_.SetLevel(9);
    PainterSet& painters = drawer_->Painters();
    auto* recorder = new StyleRecorder(&painters);
    delete painters.labelDrawers[6];
    painters.labelDrawers[6] = recorder;

    items_->Add(2, 0, 50);
    items_->topographyKind = 1;
    items_->segments = {{100, 150, 112, 150, 10}, {100, 200, 112, 200, 11}};
    for (uint8_t labels : {1, 0}) {
        SCOPED_TRACE(labels);
        drawer_->displayFlags[4] = labels;
        recorder->seen.clear();
        EXPECT_EQ(drawer_->DrawTopographyStep(items_->items[0]), 1);
        const std::vector<StyleRecorder::Seen> expected = {
            {2, 2, 9, 2, MapSymbolSet::GetMapColor(272), u"10"}};
        EXPECT_EQ(recorder->seen, labels != 0 ? expected : std::vector<StyleRecorder::Seen>{});
        EXPECT_EQ(style.p1, 7);
        EXPECT_EQ(style.p2, 8);
        EXPECT_EQ(style.p5, 5);
        EXPECT_EQ(style.colour, 0x1234u);
    }
}

TEST_F(MapViewDrawerOnView, RasterMapsAreOutlinedAsClosedRings)
{
    PainterSet& painters = drawer_->Painters();
    auto* painter = new CountingPainter(&painters);
    delete painters.areaPainters[5];
    painters.areaPainters[5] = painter;
    cvnSkin::AreaStyle5 area;
    area.kind = 1;
    area.painterType = 5;
    const cvnSkin::StyleRecord* levels[1] = {&area};
    const SymbolVariants symbol{levels, 1};
    symbols_.AllocSymbolTable(MapSymbolSet::kArea, 10);
    symbols_.SetSymbol(MapSymbolSet::kArea, 8, &symbol);

    drawer_->DrawRasterBoundaries({MapBox{7.99, 8.01, -47.01, -46.99}, MapBox{7.9, 8.0, -47.0, -46.9}});
    EXPECT_EQ(painter->counts, (std::vector<uint32_t>{5, 5}));
    EXPECT_EQ(painter->colours, (std::vector<uint32_t>(2, MapSymbolSet::GetMapColor(295))));
    drawer_->DrawRasterBoundaries({});
    EXPECT_EQ(painter->counts.size(), 2u);
}

TEST_F(MapViewDrawerOnView, TheTopographyStepTracesOnlyContourKindsWithTheSwitchOn)
{
    items_->Add(2, 0, 50);
    struct Case {
        int32_t kind;
        uint8_t flag;
        int32_t traces;
    } cases[] = {{1, 1, 1}, {3, 1, 1}, {2, 1, 0}, {-1, 1, 0}, {1, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.flag);
        items_->topographyKind = c.kind;
        items_->traces = 0;
        drawer_->displayFlags[5] = c.flag;
        drawer_->displayFlags[4] = 0;
        EXPECT_EQ(drawer_->DrawTopographyStep(items_->items[0]), 1);
        EXPECT_EQ(items_->traces, c.traces);
    }
    auto* contours = dynamic_cast<ViewContourDrawer*>(drawer_->Contours());
    EXPECT_EQ(contours->LabelsFlag(), 0);
}

}  // namespace
