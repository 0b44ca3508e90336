// A whole frame of a real map view: layer files written by the fixture writers, item types with
// chosen display orders, read through the map service's frame items and drawn by the drawer onto
// an offscreen canvas. The steps come in display order; areas and lines stand where the records are.
#include "CBlockArena.h"
#include "CLayerState.h"
#include "CMapContext.h"
#include "CMapData.h"
#include "CMapItemList.h"
#include "CMapView.h"
#include "DualCanvas.h"
#include "FrameItemsDouble.h"
#include "IMapLayerCodes.h"
#include "LayerQueryDoubles.h"
#include "LayerTestSupport.h"
#include "MapItemSessionDouble.h"
#include "MapServiceFrameItems.h"
#include "MapSymbolSet.h"
#include "MapViewDrawer.h"
#include "SessionSetup.h"
#include "cvnSkinStyles.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace cvnLayerQueryTesting;

constexpr uint16_t kPointType = 0;
constexpr uint16_t kLineType = 1;
constexpr uint16_t kAreaType = 2;
constexpr int32_t kSize = 200;
constexpr IntRect kView{0, 0, kSize, kSize};
constexpr double kSpan = 0.2;
// The records of the four cells the view shows.
constexpr size_t kShownRecords = 40;
constexpr uint16_t kBackground = 0xEF7D;  // a pale grey, 5-6-5
constexpr uint16_t kLineColour = 0xF800;  // red
constexpr uint16_t kAreaColour = 0x07E0;  // green

// The records' decoders, with areas: the four corners of each record's box.
struct AreaKinds final : IRecordDecoderKinds {
    struct Area : CShapeRecordDecoder {
        GeoMapPoint storage[4];
    };
    static void AreaParse(CRecordDecoder* d)
    {
        auto* area = static_cast<Area*>(d);
        area->storage[0] = GeoMapPoint{d->box[0], d->box[1]};
        area->storage[1] = GeoMapPoint{d->box[2], d->box[1]};
        area->storage[2] = GeoMapPoint{d->box[2], d->box[3]};
        area->storage[3] = GeoMapPoint{d->box[0], d->box[3]};
        area->points = area->storage;
        area->pointCount = 4;
        area->identifier = static_cast<int32_t>(d->key.recordIndex);
        area->typeByte = static_cast<uint8_t>(d->key.recordIndex);
    }
    CRecordDecoder* Create(int kind) override
    {
        if (kind != 12)
            return points.Create(kind);
        auto* d = NewPooledDecoder<Area>();
        if (d == nullptr || !CRecordDecoder::Reset(d, 2)) {
            CRecordDecoder::Destroy(d);
            return nullptr;
        }
        CRecordDecoder::Push<CRecordDecoder::ParseOp>(d, d->parse, &AreaParse);
        d->longHeader = 0;
        d->kind = 12;
        return d;
    }
    int Rewind(CPointRecordDecoder* decoder, uint16_t capacity) override { return points.Rewind(decoder, capacity); }
    PointKinds points;
};

// Step types of the display list, as the frame numbers them.
enum Step : int32_t {
    kBase = 1, kLayer = 4, kBackgroundMarker = 10, kQueueLevel = 11, kOverlay12 = 12, kOverlay13 = 13,
    kOverlay14 = 14, kOverlay15 = 15, kOverlay16 = 16, kMarker17 = 17, kClusters = 18, kLabels = 19,
    kEnd = 23, kRasterBounds = 24, kRelief = 25
};

// The map configuration's codes of the line layer; the others have none.
class LayerCodes final : public IMapLayerCodes {
public:
    const uint16_t* GetLayerCodes(uint16_t layer, uint16_t* count) const override
    {
        *count = layer == kLineType ? 2 : 0;
        return layer == kLineType ? codes : nullptr;
    }
    const uint16_t codes[2] = {2, 12};
};

// A point, a line and an area layer (item types 0, 1, 2), each with a feature at every record of
// the records' grid (8..9 E, 45..46 N), on a 200 x 200 view of its south-west corner; the map
// data orders the item types by their display orders.
class MapServiceFrame : public cvnLayerTesting::LayerTest {
protected:
    void SetUp() override
    {
        LayerTest::SetUp();
        CBlockArena::SetupEngineArea();
        EngSetMapContainerServices(&records_);
        EngSetRecordDecoderKinds(&kinds_);
        EngSetCellWalkServices(&walks_);
        SetGridScale(scale_);
        walks_.coords = &coords_;
        std::vector<cvnLayerTesting::TestLayer> layers = {Layer(30, 0, 11), Layer(33, 0, 13), Layer(36, 0, 12)};
        for (auto& layer : layers)
            PlaceOnGrid(layer.header);
        MakeMapSet(layers);
        ASSERT_EQ(SetupAll(), 1);
        ASSERT_TRUE(CreateQueryParts(data_));

        items_.layers = {cvnItemTesting::PlainLayer(), cvnItemTesting::PlainLayer(), cvnItemTesting::PlainLayer()};
        items_.layers[kPointType].phases[1] = {0, 1};
        items_.layers[kLineType].phases[1] = {1, 1};
        items_.layers[kAreaType].phases[1] = {2, 1};
        items_.present = {true, true, true};
        items_.ordering = true;
        items_.positions = {0, 1, 2};

        savedTop_ = MapSymbolSet::GetMapColor(262);
        savedBottom_ = MapSymbolSet::GetMapColor(263);
        MapSymbolSet::SetMapColor(262, kBackground);
        MapSymbolSet::SetMapColor(263, kBackground);
        lineStyle_.kind = 0;
        lineStyle_.painterType = 3;
        lineStyle_.colour = kLineColour;
        lineStyle_.useStyleColour = 1;
        symbols_.AllocSymbolTable(MapSymbolSet::kLine, 64);
        areaStyle_.kind = 1;
        areaStyle_.painterType = 5;
        areaStyle_.colour = kAreaColour;
        areaStyle_.useStyleColour = 1;
        symbols_.AllocSymbolTable(MapSymbolSet::kArea, 64);
        for (int32_t i = 0; i < 64; ++i) {
            symbols_.SetSymbol(MapSymbolSet::kLine, i, &variants_);
            symbols_.SetSymbol(MapSymbolSet::kArea, i, &areaVariants_);
        }
    }
    void TearDown() override
    {
        drawer_.reset();
        source_.reset();
        view_.reset();
        MapSymbolSet::SetMapColor(262, savedTop_);
        MapSymbolSet::SetMapColor(263, savedBottom_);
        if (node_->Context() != nullptr)
            node_->Context()->layerData = nullptr;  // the fixture's
        delete node_;
        engineState_.reset();
        CLineClipper::FreeSharedWorkAreas();
        FreeQueryParts(data_);
        CLayerCache::Delete(cache_);
        cache_ = nullptr;
        EngSetCellWalkServices(nullptr);
        EngSetRecordDecoderKinds(nullptr);
        LayerTest::TearDown();
    }

    // The view on the map set with the item types' display orders, and a drawer on the canvas.
    void Open(uint16_t pointOrder, uint16_t lineOrder, uint16_t areaOrder)
    {
        items_.types = {cvnItemTesting::Type(11, kPointType, pointOrder),
                        cvnItemTesting::Type(13, kLineType, lineOrder),
                        cvnItemTesting::Type(12, kAreaType, areaOrder)};
        cvnSessionTesting::PointAtTables(mapData_, slots_, types_, maps_, itemTypes_, defaults_);
        engineState_ = cvnSessionTesting::ReadyLayerState(mapData_, engineView_);
        ASSERT_NE(engineState_, nullptr);
        MapSessionSet set = cvnSessionTesting::SessionSetOn(node_, *engineState_, mapData_, &data_);
        set.layers = layerTable_;
        set.layerCount = 3;
        set.itemData = &items_;
        MapViewSources sources;
        sources.layerCodes = &codes_;
        view_.reset(CMapView::Open(set, {}, "Map", false, sources));
        ASSERT_NE(view_, nullptr);
        // 0.2 degrees square: four cells of the grid, a record's box up to 10 pixels.
        const ScreenPoint screen[3] = {{0, 0}, {kSize, 0}, {0, kSize}};
        // The session's plane has the latitude negated: north at the top.
        const MapPoint map[3] = {{kWest, -(kSouth + kSpan)}, {kWest + kSpan, -(kSouth + kSpan)}, {kWest, -kSouth}};
        ASSERT_NE(view_->Session().Projection().Setup(screen, map), 0);
        view_->Session().ApplyViewRect(kView);
        view_->Session().Refresh(0);

        source_ = std::make_unique<MapServiceFrameItems>(*view_);
        drawer_ = std::make_unique<MapViewDrawer>(nullptr);
        drawer_->AttachTarget(&canvas_, view_.get(), &symbols_);
        drawer_->SetFrameItems(source_.get());
        drawer_->hook = &hook_;
    }

    // The screen point of a record's corner (i = 0 its first, 2 its second).
    ScreenPoint Corner(const TestRecord& r, int i) const
    {
        // The plane's y is minus the latitude.
        return view_->GetTransform().GeoToView({kWest + r.box[i] * kScale, -(kSouth + r.box[i + 1] * kScale)});
    }
    uint16_t Pixel(int32_t x, int32_t y) const { return pixels_[static_cast<size_t>(y) * kSize + x]; }
    uint16_t BackgroundPixel() const
    {
        std::map<uint16_t, size_t> counts;
        for (uint16_t p : pixels_)
            ++counts[p];
        return std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })
            ->first;
    }

    Containers records_;
    AreaKinds kinds_;
    Walks walks_;
    CCoordScale scale_;
    CCoordSystem coords_{1.0, &scale_};
    cvnItemTesting::ItemSession items_;
    LayerSlotRecord slots_[3] = {
        {"points", 1, 11, 0, 0, 0, 0}, {"lines", 1, 13, 0, 0, 1, 0}, {"areas", 1, 12, 0, 0, 2, 0}};
    const uint16_t typeSlots_[3] = {0, 1, 2};
    LayerTypeRecord types_[1] = {{"all", 1, 0, 0, typeSlots_, 3}};
    LayerMapRecord maps_[1] = {{1, 0, 3, 0, {}}};
    LayerItemTypeTable itemTypes_{nullptr, 0, nullptr, 0, {{0, 0}, {0, 0}}};
    uint8_t defaults_[3] = {1, 1, 1};
    CLayerTableEntry layerTable_[3] = {{{0, 0}, 0, 0, 11}, {{0, 0}, 0, 0, 13}, {{0, 0}, 0, 0, 12}};
    LayerStateMapData mapData_{};
    cvnSessionTesting::SquareStateView engineView_;
    std::unique_ptr<CLayerState> engineState_;
    CMapListNode* node_ = new CMapListNode;
    LayerCodes codes_;
    std::unique_ptr<CMapView> view_;
    std::unique_ptr<MapServiceFrameItems> source_;

    std::vector<uint16_t> pixels_ = std::vector<uint16_t>(size_t{kSize} * kSize);
    DualCanvas canvas_{0, pixels_.data(), kSize, kSize};
    MapSymbolSet symbols_{4};
    cvnSkin::LineStyle3 lineStyle_;
    const cvnSkin::StyleRecord* levels_[1] = {&lineStyle_};
    SymbolVariants variants_{levels_, 1};
    cvnSkin::AreaStyle5 areaStyle_;
    const cvnSkin::StyleRecord* areaLevels_[1] = {&areaStyle_};
    SymbolVariants areaVariants_{areaLevels_, 1};
    std::unique_ptr<MapViewDrawer> drawer_;
    frametest::Hook hook_;
    uint16_t savedTop_ = 0;
    uint16_t savedBottom_ = 0;
};

// The item types' display orders decide where their layer steps stand and where the relief goes;
// the features of each layer come in its step (12 the areas, 13 the lines, 11 the points).
TEST_F(MapServiceFrame, TheDisplayListHoldsTheLayersInDisplayOrder)
{
    // The layer frames of the three layers and the search boxes, then the overlay steps placed
    // around the background marker.
    const std::vector<int32_t> tail = {7, 7, 7, 8, 9, kRasterBounds, kOverlay13, kMarker17, kBackgroundMarker,
                                       kOverlay14, kOverlay15, kQueueLevel, kClusters, kLabels, kOverlay16, kEnd};
    struct Case {
        uint16_t pointOrder, lineOrder, areaOrder;
        std::vector<int32_t> head;
        std::vector<int32_t> layerOrder;  // feature categories, layer by layer
    };
    const Case cases[] = {
        {300, 100, 50, {kBase, kOverlay12, kLayer, kLayer, kRelief, kLayer}, {12, 13, 11}},
        {100, 300, 50, {kBase, kOverlay12, kLayer, kLayer, kRelief, kLayer}, {12, 11, 13}},
        // All below 200: the relief goes before the first item of a kind above 4.
        {150, 120, 180, {kBase, kOverlay12, kLayer, kLayer, kLayer, kRelief}, {13, 11, 12}},
        {800, 2500, 250, {kBase, kOverlay12, kRelief, kLayer, kLayer, kLayer}, {12, 11, 13}},
    };
    Open(0, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "points " << c.pointOrder << ", lines " << c.lineOrder << ", areas "
                                        << c.areaOrder);
        // The list reads the orders at every collection.
        items_.types[kPointType].ordering = c.pointOrder;
        items_.types[kLineType].ordering = c.lineOrder;
        items_.types[kAreaType].ordering = c.areaOrder;
        hook_.steps.clear();
        hook_.features.clear();
        ASSERT_EQ(drawer_->DrawFrame(1, 1, 0, 0, 0), MapViewDrawer::kFrameComplete);

        std::vector<int32_t> expected = c.head;
        expected.insert(expected.end(), tail.begin(), tail.end());
        EXPECT_EQ(hook_.steps, expected);
        std::vector<int32_t> layers;
        for (int32_t category : hook_.features)
            if (layers.empty() || layers.back() != category)
                layers.push_back(category);
        EXPECT_EQ(layers, c.layerOrder);
        EXPECT_EQ(hook_.features.size(), 3 * kShownRecords);
    }
}

// Every area and line stands where its record lies, the later layer over the earlier, and nothing
// else is drawn on the background.
TEST_F(MapServiceFrame, TheFeaturesStandWhereTheirRecordsLieInDisplayOrder)
{
    struct Case {
        uint16_t areaOrder;
        bool linesOnTop;
        const char* picture;
    };
    const Case cases[] = {{50, true, "/map_service_frame_lines_on_areas.png"},
                          {400, false, "/map_service_frame_areas_on_lines.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        Open(300, 100, c.areaOrder);
        ASSERT_EQ(drawer_->DrawFrame(1, 1, 0, 0, 0), MapViewDrawer::kFrameComplete);
        QImage(reinterpret_cast<const uchar*>(pixels_.data()), kSize, kSize, kSize * 2, QImage::Format_RGB16)
            .save(QString::fromUtf8(FRAME_PICTURE_DIR) + QString::fromUtf8(c.picture));

        const uint16_t background = BackgroundPixel();
        EXPECT_EQ(background, kBackground);
        std::vector<uint8_t> allowed(pixels_.size(), 0);
        int32_t inside = 0;
        for (const TestRecord& r : Records()) {
            const ScreenPoint a = Corner(r, 0);
            const ScreenPoint b = Corner(r, 2);
            for (int32_t y = std::min(a.y, b.y) - 1; y <= std::max(a.y, b.y) + 1; ++y)
                for (int32_t x = std::min(a.x, b.x) - 1; x <= std::max(a.x, b.x) + 1; ++x)
                    if (x >= 0 && x < kSize && y >= 0 && y < kSize)
                        allowed[static_cast<size_t>(y) * kSize + x] = 1;
            // The middle of the box's diagonal, where the line crosses its area's inside.
            if (std::abs(b.x - a.x) < 4 || std::abs(b.y - a.y) < 4 || std::min({a.x, a.y, b.x, b.y}) < 0 ||
                std::max({a.x, a.y, b.x, b.y}) >= kSize)
                continue;
            ++inside;
            const int32_t mx = (a.x + b.x) / 2;
            const int32_t my = (a.y + b.y) / 2;
            // Lines on top cross the area there; under it, the area covers all around.
            int32_t line = 0;
            int32_t area = 0;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const uint16_t p = Pixel(mx + dx, my + dy);
                    area += p == kAreaColour ? 1 : 0;
                    line += p != kAreaColour && p != background ? 1 : 0;
                }
            if (c.linesOnTop)
                EXPECT_GT(line, 0) << "record " << r.cell << "/" << r.index << " at " << mx << ", " << my;
            else
                EXPECT_EQ(area, 9) << "record " << r.cell << "/" << r.index << " at " << mx << ", " << my;
        }
        EXPECT_GT(inside, 10);
        int32_t stray = 0;
        for (size_t i = 0; i < pixels_.size(); ++i)
            if (pixels_[i] != background && allowed[i] == 0)
                ++stray;
        EXPECT_EQ(stray, 0);
        drawer_.reset();
        source_.reset();
        view_.reset();
    }
}

// A diagonal pan collects only what lies outside the moved frame, which is already on the canvas.
TEST_F(MapServiceFrame, ADiagonalPanQueriesOnlyTheUncoveredPart)
{
    Open(300, 100, 50);
    ASSERT_EQ(drawer_->DrawFrame(1, 1, 0, 0, 0), MapViewDrawer::kFrameComplete);
    const size_t whole = hook_.features.size();
    ASSERT_EQ(whole, 3 * kShownRecords);
    hook_.features.clear();
    ASSERT_EQ(drawer_->DrawFrame(1, 1, 0, 30, 40), MapViewDrawer::kFrameComplete);
    EXPECT_GT(hook_.features.size(), 0u);
    EXPECT_LT(hook_.features.size(), whole);
}

// What the map data does not hold reads as none: layers have no display category (so no layer
// is switched off, a road or a base layer) and session items no class. The class codes are the
// map configuration's.
TEST_F(MapServiceFrame, WhatTheDataDoesNotHoldReadsAsNone)
{
    Open(300, 100, 50);
    ASSERT_EQ(drawer_->DrawFrame(1, 1, 0, 0, 0), MapViewDrawer::kFrameComplete);
    const CMapItemRef* items = source_->GetItems();
    ASSERT_NE(items, nullptr);
    int32_t layers = 0;
    for (uint16_t i = 0; i < source_->GetItemCount(); ++i) {
        const CMapItemRef& item = items[i];
        FrameLayerInfo info;
        const bool isLayer = item.kind == CMapItemList::kItemType;
        EXPECT_EQ(source_->QueryMapItem(item, &info), isLayer);
        EXPECT_EQ(source_->ResolveLayerQuery(item) != nullptr, isLayer) << item.kind;
        EXPECT_EQ(source_->GetTopographyKind(item), -1);
        double limit = 0.0;
        EXPECT_FALSE(source_->GetLayerInfo(item, &limit));
        EXPECT_EQ(source_->GetSessionItemClass(item), 0);
        EXPECT_EQ(source_->GetSessionObjectCount(item), 0);
        if (!isLayer)
            continue;
        ++layers;
        EXPECT_EQ(info.category, MapServiceFrameItems::kNoCategory);
        EXPECT_STREQ(info.name, "");
        if (item.value == kLineType) {
            ASSERT_EQ(info.classCodeCount, 2);
            EXPECT_EQ(info.classCodes[0], 2);
            EXPECT_EQ(info.classCodes[1], 12);
        } else {
            EXPECT_EQ(info.classCodes, nullptr);
            EXPECT_EQ(info.classCodeCount, 0);
        }
    }
    EXPECT_EQ(layers, 3);

    // Switching every category off leaves the layers drawn, and grouping draws no road level.
    hook_.group = 1;
    drawer_->displayFlags.fill(0);
    hook_.features.clear();
    hook_.steps.clear();
    ASSERT_EQ(drawer_->DrawFrame(1, 1, 0, 0, 0), MapViewDrawer::kFrameComplete);
    EXPECT_EQ(hook_.features.size(), 3 * kShownRecords);
    EXPECT_EQ(std::count(hook_.steps.begin(), hook_.steps.end(), kLayer), 3);
    EXPECT_EQ(std::count(hook_.steps.begin(), hook_.steps.end(), kQueueLevel), 1);
}

// A layer's frame is the current point list of its kind 7 item: a closed ring at the frame's
// corners, drawn over the layers (its step comes after them).
TEST_F(MapServiceFrame, ALayerFrameIsDrawnAsItsClosedRing)
{
    // 8.05 to 8.15 E, 45.05 to 45.15 N, in micro-degrees of the session's plane (y minus the
    // latitude): pixels 50 to 150 of the view.
    const int32_t frame[8] = {8050000, -45050000, 8150000, -45050000, 8150000, -45150000, 8050000, -45150000};
    std::copy(frame, frame + 8, items_.layers[kAreaType].frame);
    Open(300, 100, 50);
    ASSERT_EQ(drawer_->DrawFrame(1, 1, 0, 0, 0), MapViewDrawer::kFrameComplete);

    const CMapItemRef* items = source_->GetItems();
    int32_t frames = 0;
    for (uint16_t i = 0; i < source_->GetItemCount(); ++i) {
        if (items[i].kind != CMapItemList::kFrame)
            continue;
        FramePointList points;
        const bool has = source_->GetSessionPoints(items[i], IFrameItemSource::kCurrent, &points);
        EXPECT_EQ(has, items[i].value == kAreaType) << items[i].value;
        if (!has)
            continue;
        ++frames;
        ASSERT_EQ(points.points.size(), 5u);
        ASSERT_EQ(points.edgeFlags.size(), 5u);
        EXPECT_EQ(points.points.front().x, points.points.back().x);
        EXPECT_EQ(points.points.front().y, points.points.back().y);
        for (const PainterPoint& p : points.points) {
            EXPECT_TRUE(std::abs(p.x - 50) <= 1 || std::abs(p.x - 150) <= 1) << p.x;
            EXPECT_TRUE(std::abs(p.y - 50) <= 1 || std::abs(p.y - 150) <= 1) << p.y;
        }
    }
    EXPECT_EQ(frames, 1);
    // The frame's area symbol fills it over the features.
    for (int32_t y = 53; y < 147; ++y)
        for (int32_t x = 53; x < 147; ++x)
            ASSERT_EQ(Pixel(x, y), kAreaColour) << x << ", " << y;
}

}  // namespace
