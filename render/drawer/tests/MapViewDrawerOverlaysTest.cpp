// User overlay items drawn and hit-tested by the map view drawer over a real map view.
#include "DrawerViewTest.h"

#include "MapLabelLayout.h"
#include "SymbolClusterIndex.h"
#include "cvnSkinStyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace drawertest;

// An overlay item of any kind that hands out scripted records and notes what the drawer asked.
template <class Base, class Part>
class ScriptedItem : public Base {
public:
    template <class... Args>
    explicit ScriptedItem(Args... args) : Base(args...) {}

    int32_t GetBox(double out[4]) const override { return Copy(box, out); }
    int32_t GetReferenceBox(double out[4]) const override { return Copy(reference, out); }
    int32_t Prepare(const double area[4], int32_t zoom, const int32_t home[6]) override
    {
        prepared.push_back({area[0], area[1], area[2], area[3]});
        zoomLevel = zoom;
        homeWords.assign(home, home + 6);
        next = 0;
        return prepareAnswer;
    }
    void Finish() override { ++finished; }
    int32_t Next(OverlayPart* part) override
    {
        if (next >= records.size())
            return 0;
        records[next++](static_cast<Part&>(*part));
        return 1;
    }

    std::vector<std::function<void(Part&)>> records;
    std::vector<std::array<double, 4>> prepared;
    std::vector<double> box, reference;
    std::vector<int32_t> homeWords;
    int32_t prepareAnswer = 1;
    int32_t zoomLevel = -1;
    int32_t finished = 0;

private:
    static int32_t Copy(const std::vector<double>& from, double out[4])
    {
        if (from.size() != 4)
            return 0;
        std::copy(from.begin(), from.end(), out);
        return 1;
    }
    size_t next = 0;
};

using LineItem = ScriptedItem<MapDrawStyledItem, OverlayPartC>;
using AreaItem = ScriptedItem<MapDrawAreaItem, OverlayPartD>;
using PointItem = ScriptedItem<MapDrawPointItem, OverlayPartA>;
using ArrowItem = ScriptedItem<MapDrawSymbolItem, OverlayPartB>;

// A symbol with its own image, so the canvas tells which symbol was drawn where.
struct TestSymbol {
    explicit TestSymbol(int32_t importance, uint16_t size = 8)
    {
        image.width = image.height = size;
        image.pixels = pixels.data();
        style.kind = 2;
        style.painterType = 1;  // centred
        style.value = importance;
        style.image = &image;
    }
    std::vector<uint16_t> pixels = std::vector<uint16_t>(64 * 64);
    MapImage image;
    cvnSkin::SymbolStyle1 style;
    // As the cluster index holds it.
    MapViewDrawer::SpotSymbol grouped{&style};
};

// The line and area painters of types 1 and 5 write down what reaches them.
class MapViewDrawerOverlays : public DrawerViewTest {
protected:
    void SetUp() override
    {
        DrawerViewTest::SetUp();
        if (drawer_ == nullptr)
            return;
        logs_.SwapIn(drawer_->Painters());
    }
    void TearDown() override
    {
        if (drawer_ != nullptr)
            logs_.GiveBack(drawer_->Painters());
        DrawerViewTest::TearDown();
    }

    GeometryLog& lines() { return *static_cast<GeometryLog*>(drawer_->Painters().linePainters[1]); }
    GeometryLog& areas() { return *static_cast<GeometryLog*>(drawer_->Painters().areaPainters[5]); }
    int32_t Draw(MapDrawItem& item)
    {
        CViewTransform copy(view());
        return drawer().DrawOverlayItem(&item, copy);
    }

    GeometryLogs logs_;
};

TEST_F(MapViewDrawerOverlays, ListsTakeOnlyTheirNumbersAndRemoveEveryOccurrence)
{
    LineItem a(MapDrawKindItem::kProjected);
    LineItem b(MapDrawKindItem::kProjected);
    drawer().AddOverlayItem(&a, 17);
    drawer().AddOverlayItem(&a, 11);
    for (int32_t list = 12; list <= 16; ++list)
        EXPECT_TRUE(drawer().OverlayList(list).empty()) << list;

    drawer().AddOverlayItem(&a, 14);
    drawer().AddOverlayItem(&b, 14);
    drawer().AddOverlayItem(&a, 14);
    EXPECT_EQ(drawer().OverlayList(14), (std::vector<MapDrawItem*>{&a, &b, &a}));
    drawer().RemoveOverlayItem(&a, 15);
    drawer().RemoveOverlayItem(&a, 20);
    EXPECT_EQ(drawer().OverlayList(14).size(), 3u);
    drawer().RemoveOverlayItem(&a, 14);
    EXPECT_EQ(drawer().OverlayList(14), (std::vector<MapDrawItem*>{&b}));
}

TEST_F(MapViewDrawerOverlays, AnItemIsPreparedWithTheVisibleAreaZoomAndHomeAndFinishedOnceDrawn)
{
    drawer().homePosition = {1, 2, 3, 4, 5, 6};
    symbols_.SetLevel(7);
    const RasterViewArea area = drawer().VisibleArea();

    struct Case {
        const char* what;
        uint8_t format;
        int32_t prepareAnswer;
        int32_t result;
        int32_t finished;
    } cases[] = {
        {"drawn", MapDrawKindItem::kProjected, 1, 1, 1},
        {"Prepare declines", MapDrawKindItem::kProjected, 0, 0, 0},
        {"format out of range", 3, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LineItem item(c.format);
        item.prepareAnswer = c.prepareAnswer;
        EXPECT_EQ(Draw(item), c.result);
        EXPECT_EQ(item.finished, c.finished);
        if (c.format < 3) {
            ASSERT_EQ(item.prepared.size(), 1u);
            EXPECT_EQ(item.prepared[0], (std::array<double, 4>{area.west, area.north, area.east, area.south}));
            EXPECT_EQ(item.zoomLevel, 7);
            EXPECT_EQ(item.homeWords, (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
        } else {
            EXPECT_TRUE(item.prepared.empty());
        }
    }
}

TEST_F(MapViewDrawerOverlays, ALineRecordDrawsWithTheStyleOfTheZoomLevel)
{
    cvnSkin::LineStyle1 styles[3];
    for (auto& s : styles)
        s.painterType = 1;
    const cvnSkin::StyleRecord* levels[3] = {&styles[0], &styles[1], &styles[2]};
    const MapPoint a = PlaneAt(10, 20);
    const MapPoint b = PlaneAt(100, 200);
    const double plane[4] = {a.x, a.y, b.x, b.y};
    // The same points as geographic coordinates: y is the latitude.
    const double geo[4] = {a.x, -a.y, b.x, -b.y};

    struct Case {
        int32_t zoom;
        uint8_t format;
        const cvnSkin::StyleRecord* drawn;
    } cases[] = {
        {5, MapDrawKindItem::kProjected, &styles[2]},
        {1, MapDrawKindItem::kGeographic, &styles[0]},
        {2, MapDrawKindItem::kProjected, &styles[1]},
        {0, MapDrawKindItem::kProjected, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        lines().calls.clear();
        symbols_.SetLevel(c.zoom);
        LineItem item(c.format);
        item.records.push_back([&](OverlayPartC& part) {
            part.points = c.format == MapDrawKindItem::kGeographic ? geo : plane;
            part.count = 2;
            part.styles = SymbolVariants{levels, 3};
            part.blob.Assign(3, "ab", 2);
        });
        EXPECT_EQ(Draw(item), 1);
        if (c.drawn == nullptr) {
            EXPECT_TRUE(lines().calls.empty());
            continue;
        }
        ASSERT_EQ(lines().calls.size(), 1u);
        const GeometryLog::Call& call = lines().calls[0];
        EXPECT_EQ(call.style, c.drawn);
        ASSERT_EQ(call.points.size(), 2u);
        EXPECT_EQ(call.points[0].x, 10);
        EXPECT_EQ(call.points[0].y, 20);
        EXPECT_EQ(call.points[1].x, 100);
        EXPECT_EQ(call.points[1].y, 200);
        EXPECT_EQ(call.blob, &drawer().PartReader(MapDrawKindItem::kStyled).blob);
        EXPECT_EQ(call.edgeFlags, nullptr);
    }
}

TEST_F(MapViewDrawerOverlays, AnAreaRecordNeedsAnAreaStyleAndKeepsItsEdgeFlags)
{
    cvnSkin::AreaStyle5 fill;
    fill.kind = 1;
    fill.painterType = 5;
    cvnSkin::LineStyle1 line;
    line.painterType = 1;
    const uint8_t flags[3] = {1, 0, 1};
    const MapPoint p[3] = {PlaneAt(0, 0), PlaneAt(50, 0), PlaneAt(0, 50)};
    const double points[6] = {p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y};

    for (const cvnSkin::StyleRecord* style : {static_cast<const cvnSkin::StyleRecord*>(&fill),
                                              static_cast<const cvnSkin::StyleRecord*>(&line)}) {
        const cvnSkin::StyleRecord* levels[1] = {style};
        AreaItem item(MapDrawKindItem::kProjected);
        item.records.push_back([&](OverlayPartD& part) {
            part.points = points;
            part.count = 3;
            part.styles = SymbolVariants{levels, 1};
            part.edgeFlags = flags;
        });
        EXPECT_EQ(Draw(item), 1);
    }
    ASSERT_EQ(areas().calls.size(), 1u) << "the line style draws nothing";
    EXPECT_EQ(areas().calls[0].style, &fill);
    EXPECT_EQ(areas().calls[0].points.size(), 3u);
    EXPECT_EQ(areas().calls[0].edgeFlags, flags);
    EXPECT_EQ(areas().calls[0].blob, nullptr);
    EXPECT_TRUE(lines().calls.empty());
}

TEST_F(MapViewDrawerOverlays, AnArrowTurnsToItsHeadingUnlessWithinFourDegreesOfTheMap)
{
    // A filled arrow tip 100 pixels above the record's point at (120, 160).
    const OverlayShapePoint shape[3] = {{0, -100, 0}, {-5, 0, 0}, {5, 0, 0}};
    const MapPoint at = PlaneAt(120, 160);
    struct Case {
        int32_t heading;
        double mapRotation;
        int32_t tipX, tipY;  // relative to the record's point, within a pixel
        bool exact;
    } cases[] = {
        {90, 0.0, 100, 0, false},  // turned by 270 degrees
        {2, 0.0, 3, -99, false},   // a difference of 358 turns it
        {0, 0.0, 0, -100, true},
        {358, 0.0, 0, -100, true},  // a difference of 2 does not
        {90, 90.0, 0, 100, false},  // on a map turned by 90 degrees
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading << " on " << c.mapRotation);
        port_->SetCenterAndRotation(8.0, -47.0, 5000.0, c.mapRotation);
        const MapPoint point = c.mapRotation == 0.0 ? at : PlaneAt(120, 160);
        const ScreenPoint screen = view().GeoToView(point);
        canvas_.fills.clear();
        ArrowItem item(MapDrawKindItem::kProjected);
        item.records.push_back([&](OverlayPartB& part) {
            part.point[0] = point.x;
            part.point[1] = point.y;
            part.heading = c.heading;
            part.shape = shape;
            part.shapeCount = 3;
            part.colour = 0xF800;
            part.fill = 1;
        });
        EXPECT_EQ(Draw(item), 1);
        ASSERT_EQ(canvas_.fills.size(), 1u);
        ASSERT_EQ(canvas_.fills[0].size(), 6u);
        const int32_t tipX = canvas_.fills[0][0] - screen.x;
        const int32_t tipY = canvas_.fills[0][1] - screen.y;
        if (c.exact) {
            EXPECT_EQ(tipX, c.tipX);
            EXPECT_EQ(tipY, c.tipY);
            EXPECT_EQ(canvas_.fills[0][2] - screen.x, -5);
        } else {
            EXPECT_LE(std::abs(tipX - c.tipX), 1) << tipX;
            EXPECT_LE(std::abs(tipY - c.tipY), 1) << tipY;
        }
    }
}

TEST_F(MapViewDrawerOverlays, AWideOutlineGetsRoundJointsAndStaysOpen)
{
    const OverlayShapePoint shape[3] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    const MapPoint at = PlaneAt(50, 60);
    struct Case {
        int32_t width;
        std::vector<std::string> calls;
    } cases[] = {
        {3, {"wide 50,60,60,60,3 #31", "dot 60,60,3 #31", "wide 60,60,60,70,3 #31", "dot 60,70,3 #31"}},
        {1, {"wide 50,60,60,60,1 #31", "wide 60,60,60,70,1 #31"}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        canvas_.calls.clear();
        ArrowItem item(MapDrawKindItem::kProjected);
        item.records.push_back([&](OverlayPartB& part) {
            part.point[0] = at.x;
            part.point[1] = at.y;
            part.shape = shape;
            part.shapeCount = 3;
            part.colour = 31;
            part.lineWidth = c.width;
        });
        EXPECT_EQ(Draw(item), 1);
        EXPECT_EQ(canvas_.calls, c.calls);
    }
}

TEST_F(MapViewDrawerOverlays, AShapePointAtHeightZeroProjectsAsTheGround)
{
    drawer().ApplyTilt(0.72f);
    const PerspectiveProjection& p = drawer().Projection();
    for (int32_t y = 0; y <= kHeight; y += 40) {
        for (int32_t x = -40; x <= kWidth + 40; x += 40) {
            int32_t gx = 0, gy = 0, hx = 0, hy = 0;
            p.Project(x, y, &gx, &gy);
            MapViewDrawer::ProjectAtHeight(p, x, y, 0, &hx, &hy);
            EXPECT_EQ(hx, gx) << x << "," << y;
            EXPECT_EQ(hy, gy) << x << "," << y;
        }
    }
}

TEST_F(MapViewDrawerOverlays, SymbolGroupsPlaceUpToFourSymbolsByImportance)
{
    TestSymbol s5(5), s9(9), s7(7), s3(3), alone(10001);
    struct Case {
        const char* what;
        std::vector<const TestSymbol*> refs;
        // (symbol, x, y) of each symbol drawn, the image's top left for an 8 x 8 image
        std::vector<std::tuple<const TestSymbol*, int32_t, int32_t>> drawn;
    } cases[] = {
        {"one", {&s5}, {{&s5, 96, 96}}},
        {"the more important on the left", {&s5, &s9}, {{&s9, 90, 96}, {&s5, 102, 96}}},
        {"three", {&s5, &s9, &s7}, {{&s9, 96, 90}, {&s7, 90, 102}, {&s5, 102, 102}}},
        {"four", {&s3, &s5, &s9, &s7}, {{&s9, 90, 90}, {&s7, 102, 90}, {&s5, 90, 102}, {&s3, 102, 102}}},
        {"a first symbol above 10000 shows alone", {&alone, &s9}, {{&alone, 96, 96}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SymbolClusterIndex index;
        SymbolClusterItem group;
        group.x = group.y = 100;
        group.byGeo = 1;
        for (size_t i = 0; i < c.refs.size(); ++i)
            group.refs[i] = &c.refs[i]->grouped;
        index.GetItems().push_back(group);
        SymbolClusterItem empty;  // no symbol: nothing to draw
        index.GetItems().push_back(empty);
        canvas_.images.clear();
        drawer().DrawPointGroups(index);
        ASSERT_EQ(canvas_.images.size(), c.drawn.size());
        for (size_t i = 0; i < c.drawn.size(); ++i) {
            EXPECT_EQ(canvas_.images[i].image, &std::get<0>(c.drawn[i])->image) << i;
            EXPECT_EQ(canvas_.images[i].x, std::get<1>(c.drawn[i])) << i;
            EXPECT_EQ(canvas_.images[i].y, std::get<2>(c.drawn[i])) << i;
        }
        EXPECT_EQ(index.GetItems().front().settled, 1);
    }
}

TEST_F(MapViewDrawerOverlays, PointRecordsGoToTheItemsOwnIndexAndAreDrawnAtItsEnd)
{
    TestSymbol symbol(5);
    const cvnSkin::StyleRecord* levels[1] = {&symbol.style};
    const MapPoint far = PlaneAt(30, 40);
    const MapPoint near = PlaneAt(200, 250);
    auto record = [&](MapPoint at, int32_t id) {
        return [&levels, at, id](OverlayPartA& part) {
            part.point[0] = at.x;
            part.point[1] = at.y;
            part.id = id;
            part.styles = SymbolVariants{levels, 1};
        };
    };
    for (uint8_t labels : {1, 0}) {
        SCOPED_TRACE(static_cast<int>(labels));
        drawer().labelsFlag = labels;
        canvas_.images.clear();
        const size_t before = drawer().HitRecords().size();
        PointItem item(MapDrawKindItem::kProjected, 9);
        item.records = {record(far, 1), record(near, 2)};
        EXPECT_EQ(Draw(item), 1);
        ASSERT_EQ(drawer().HitRecords().size(), before + 1);
        SymbolClusterIndex& index = *drawer().HitRecords().back();
        EXPECT_EQ(index.MaxRefs(), 4);
        EXPECT_EQ(index.GetItems().size(), 2u);
        if (labels == 0) {
            EXPECT_TRUE(canvas_.images.empty());
            continue;
        }
        ASSERT_EQ(canvas_.images.size(), 2u);
        EXPECT_EQ(canvas_.images[0].x, 26);
        EXPECT_EQ(canvas_.images[0].y, 36);
        EXPECT_EQ(canvas_.images[1].x, 196);
    }
}

TEST_F(MapViewDrawerOverlays, TheClusterStepDrawsTheCollectedGroupsAndAResetDropsTheItemRecords)
{
    TestSymbol symbol(5);
    drawer().ClusterIndex()->AddSymbolAt(40, 50, &symbol.grouped, false, nullptr, nullptr);
    drawer().Collector()->DrawCollected(drawer().PointGroupDrawer(), &drawer().Painters());
    ASSERT_EQ(canvas_.images.size(), 1u);
    EXPECT_EQ(canvas_.images[0].x, 36);
    EXPECT_EQ(canvas_.images[0].y, 46);

    // A skin handed over frees the symbols the items' records point to.
    const cvnSkin::StyleRecord* levels[1] = {&symbol.style};
    PointItem item(MapDrawKindItem::kProjected, 4);
    const MapPoint at = PlaneAt(10, 10);
    item.records.push_back([&](OverlayPartA& part) {
        part.point[0] = at.x;
        part.point[1] = at.y;
        part.styles = SymbolVariants{levels, 1};
    });
    EXPECT_EQ(Draw(item), 1);
    ASSERT_FALSE(drawer().HitRecords().empty());
    drawer().ResetClusterLayer();
    EXPECT_TRUE(drawer().HitRecords().empty());
}

TEST_F(MapViewDrawerOverlays, TheTiltedHitTestTakesThePointBackToTheGround)
{
    drawer().ApplyTilt(0.72f);
    int32_t x = 0, y = 0;
    drawer().Projection().Project(100, 250, &x, &y);
    PointItem item(MapDrawKindItem::kProjected, 4);
    const MapPoint at = PlaneAt(100, 250);
    item.records.push_back([at](OverlayPartA& part) {
        part.point[0] = at.x;
        part.point[1] = at.y;
        part.id = 42;
    });
    std::vector<int32_t> ids;
    EXPECT_EQ(drawer().HitTestOverlayItem(&item, x, y, 2, &ids), 1);
    EXPECT_EQ(ids, std::vector<int32_t>{42});
}

// A label symbol of a fixed size.
struct FixedText final : cvnSkin::TextStyle {
    FixedText() { kind = 3; }
    uint16_t GetTextWidth(const char16_t*) const override { return 30; }
    uint16_t GetTextHeight() const override { return 10; }
};

TEST_F(MapViewDrawerOverlays, LabelledRecordsPlaceTheirLabelsAlongTheLineOrBesideThePoint)
{
    FixedText text;
    const cvnSkin::StyleRecord* textLevels[1] = {&text};
    const SymbolVariants label{textLevels, 1};
    symbols_.AllocSymbolTable(MapSymbolSet::kLabel, 16);
    symbols_.SetSymbol(MapSymbolSet::kLabel, 9, &label);
    symbols_.SetSymbol(MapSymbolSet::kLabel, 15, &label);
    symbols_.SetLevel(2);
    cvnSkin::LineStyle1 line;
    line.painterType = 1;
    TestSymbol symbol(5);
    const cvnSkin::StyleRecord* lineLevels[1] = {&line};
    const cvnSkin::StyleRecord* pointLevels[1] = {&symbol.style};
    const MapPoint a = PlaneAt(10, 20);
    const MapPoint b = PlaneAt(100, 200);
    const double points[4] = {a.x, a.y, b.x, b.y};
    const MapPoint hut = PlaneAt(150, 60);

    LineItem road(MapDrawKindItem::kProjected);
    road.records.push_back([&](OverlayPartC& part) {
        part.points = points;
        part.count = 2;
        part.styles = SymbolVariants{lineLevels, 1};
        part.label = u"Main";
    });
    PointItem waypoint(MapDrawKindItem::kProjected, 4);
    waypoint.records.push_back([&](OverlayPartA& part) {
        part.point[0] = hut.x;
        part.point[1] = hut.y;
        part.styles = SymbolVariants{pointLevels, 1};
        part.label = u"Hut";
    });
    EXPECT_EQ(Draw(road), 1);
    EXPECT_EQ(Draw(waypoint), 1);

    std::vector<std::tuple<std::u16string, int32_t, int32_t, int32_t>> placed;
    for (const auto& [key, l] : drawer().LabelLayout()->Current())
        placed.emplace_back(l->text, l->priority, l->anchor[0], l->anchor[1]);
    std::sort(placed.begin(), placed.end());
    using Placed = std::tuple<std::u16string, int32_t, int32_t, int32_t>;
    EXPECT_EQ(placed, (std::vector<Placed>{Placed{u"Hut", 15, 150, 60}, Placed{u"Main", 9, 55, 110}}));
}

TEST_F(MapViewDrawerOverlays, AFrameDrawsTheOverlayListsItsStepsName)
{
    // Without map items the list holds no base marker: no step for list 12.
    std::vector<std::unique_ptr<LineItem>> items;
    for (int32_t list = 12; list <= 16; ++list) {
        items.push_back(std::make_unique<LineItem>(MapDrawKindItem::kProjected));
        drawer().AddOverlayItem(items.back().get(), list);
    }
    EXPECT_EQ(drawer().DrawFrame(1, 1, 0, 0, 0), MapViewDrawer::kFrameComplete);
    std::vector<size_t> prepared;
    for (const auto& item : items)
        prepared.push_back(item->prepared.size());
    EXPECT_EQ(prepared, (std::vector<size_t>{0, 1, 1, 1, 1}));
    EXPECT_EQ(items[2]->finished, 1);

    // A redraw from the saved background draws lists 14 to 16 only.
    EXPECT_EQ(drawer().DrawFrame(0, 1, 0, 0, 0), MapViewDrawer::kFrameComplete);
    prepared.clear();
    for (const auto& item : items)
        prepared.push_back(item->prepared.size());
    EXPECT_EQ(prepared, (std::vector<size_t>{0, 1, 2, 2, 2}));
}

TEST_F(MapViewDrawerOverlays, TheHitTestFindsPointRecordsInsideTheSquareBoundsIncluded)
{
    struct Record {
        int32_t x, y, id;
    };
    struct Case {
        const char* what;
        int32_t prepareAnswer;
        std::vector<Record> records;
        int32_t result;
        std::vector<int32_t> ids;
        int32_t finished;
    } cases[] = {
        {"on the corner", 1, {{110, 90, 7}, {111, 100, 8}}, 1, {7}, 1},
        {"just outside", 1, {{111, 100, 8}, {100, 89, 9}}, 0, {}, 1},
        {"several", 1, {{95, 105, 3}, {100, 100, 4}, {90, 110, 5}}, 1, {3, 4, 5}, 1},
        {"Prepare declines", 0, {{100, 100, 4}}, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PointItem item(MapDrawKindItem::kProjected, 4);
        for (const Record& r : c.records) {
            const MapPoint at = PlaneAt(r.x, r.y);
            item.records.push_back([at, r](OverlayPartA& part) {
                part.point[0] = at.x;
                part.point[1] = at.y;
                part.id = r.id;
            });
        }
        item.prepareAnswer = c.prepareAnswer;
        std::vector<int32_t> ids{-1};
        EXPECT_EQ(drawer().HitTestOverlayItem(&item, 100, 100, 10, &ids), c.result);
        std::vector<int32_t> expected{-1};
        expected.insert(expected.end(), c.ids.begin(), c.ids.end());
        EXPECT_EQ(ids, expected) << "appended to what the list held";
        EXPECT_EQ(item.finished, c.finished);
        // Prepared with the geographic box of the square, not the visible area.
        const RasterViewArea square = drawer().GetVisibleBox(90, 90, 110, 110);
        ASSERT_EQ(item.prepared.size(), 1u);
        EXPECT_EQ(item.prepared[0], (std::array<double, 4>{square.west, square.north, square.east, square.south}));
    }

    // Only point items are tested.
    LineItem line(MapDrawKindItem::kProjected);
    std::vector<int32_t> ids;
    EXPECT_EQ(drawer().HitTestOverlayItem(&line, 100, 100, 10, &ids), 0);
    EXPECT_EQ(line.finished, 1);
}

TEST_F(MapViewDrawerOverlays, AnItemBoxIsReMappedToItsReferenceAndTheNextItemDrawsUnmapped)
{
    cvnSkin::LineStyle1 style;
    style.painterType = 1;
    const cvnSkin::StyleRecord* levels[1] = {&style};
    symbols_.SetLevel(3);
    // The item's unit square maps onto a box of the view; (0, 1) is its north-west corner.
    const MapPoint nw = PlaneAt(40, 50);
    const MapPoint se = PlaneAt(200, 250);
    const double unit[4] = {0.0, 1.0, 1.0, 0.0};
    const MapPoint plain = PlaneAt(60, 70);
    const double plainPoints[4] = {plain.x, plain.y, plain.x, plain.y};

    LineItem boxed(MapDrawKindItem::kGeographic);
    boxed.box = {0.0, 1.0, 1.0, 0.0};
    boxed.reference = {nw.x, -nw.y, se.x, -se.y};
    boxed.records.push_back([&](OverlayPartC& part) {
        part.points = unit;
        part.count = 2;
        part.styles = SymbolVariants{levels, 1};
    });
    LineItem after(MapDrawKindItem::kProjected);
    after.records.push_back([&](OverlayPartC& part) {
        part.points = plainPoints;
        part.count = 2;
        part.styles = SymbolVariants{levels, 1};
    });
    drawer().AddOverlayItem(&boxed, 13);
    drawer().AddOverlayItem(&after, 13);
    EXPECT_EQ(drawer().DrawOverlayList(13), 1);

    ASSERT_EQ(lines().calls.size(), 2u);
    const auto& mapped = lines().calls[0].points;
    EXPECT_EQ(mapped[0].x, 40);
    EXPECT_EQ(mapped[0].y, 50);
    EXPECT_EQ(mapped[1].x, 200);
    EXPECT_EQ(mapped[1].y, 250);
    EXPECT_EQ(lines().calls[1].points[0].x, 60) << "the view's transform again";
    EXPECT_EQ(lines().calls[1].points[0].y, 70);
    EXPECT_EQ(view().GeoToView(plain).x, 60) << "the view's own transform never changes";
}

}  // namespace
