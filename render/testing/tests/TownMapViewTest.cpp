// The town map set opened through the map database set over the production start-up, its
// session set made from the engine's tables as the town's own ones were: each layer's item
// type finds, in a box, the scene's features whose boxes meet it, each once (a
// feature found twice or missed changes the count), with the classes the layer's name group
// gives them, with no walk left behind, and with the scene's own points; drawn through the
// drawing facade, its frame takes every feature of the view and draws its icons.
#include "CFeatureCursor.h"
#include "CFeatureRecord.h"
#include "CFeatureRecords.h"
#include "CFeatureShapes.h"
#include "CLayerState.h"
#include "CMapNameTables.h"
#include "CMapItemList.h"
#include "CMapItemQueries.h"
#include "DrawStepHook.h"
#include "LabelDrawerFixture.h"
#include "MapServiceFrameItems.h"
#include "MapViewDrawer.h"
#include "TownDrawing.h"
#include "TownMapView.h"
#include "cvnSkinStyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint32_t kSeed = 35;

class TownMapViewTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(Open(true)); }
    // The set written below a fresh folder and opened, with a view of its own or without.
    void Open(bool withView)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cvnTownView.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        char real[PATH_MAX];
        ASSERT_NE(::realpath(pattern.c_str(), real), nullptr);
        root_ = real;
        view_ = std::make_unique<town::TownMapView>(scene_, root_, withView);
        ASSERT_TRUE(view_->IsOpen()) << view_->Failure();
    }
    void TearDown() override
    {
        if (view_ != nullptr && view_->IsOpen()) {
            EXPECT_EQ(view_->HeldWalks(), 0u);
        }
        view_.reset();
        std::filesystem::remove_all(root_);
    }

    // How many features the item type of a stage finds in a box (of the plane), and the type codes
    // the drawing reads of them.
    size_t Found(town::Stage stage, const MapBox& box, std::multiset<uint16_t>* types = nullptr)
    {
        CMapItemList* list = view_->View().Session().GetItemList();
        CMapItemQuery* query = list != nullptr ? list->GetQueryFor({CMapItemList::kItemType, static_cast<uint16_t>(stage), 0})
                                               : nullptr;
        CLayerFeatureQuery* features = query != nullptr ? query->AsLayerFeatures() : nullptr;
        if (features == nullptr) {
            ADD_FAILURE() << "no feature query for stage " << stage;
            return 0;
        }
        size_t found = 0;
        if (features->BeginQuery(&box, nullptr) != 0) {
            while (CFeatureItem* item = features->NextFeature()) {
                ++found;
                CFeatureCursor* cursor = types != nullptr ? item->Cursor() : nullptr;
                CFeatureAttrRecord* attributes = cursor != nullptr ? cursor->GetAttributeRecord() : nullptr;
                if (types != nullptr)
                    types->insert(attributes != nullptr ? FeatureTypeCode(attributes->RecordKind(),
                                                                          static_cast<uint16_t>(attributes->ClassWord()))
                                                        : CFeatureRecord::kNoTypeCode);
            }
        }
        features->EndQuery();
        return found;
    }
    // The scene's features of a stage whose boxes meet a box of map units, and their classes.
    size_t Meeting(town::Stage stage, const cvnMapTesting::RecordBox& box, std::multiset<uint16_t>* classes = nullptr) const
    {
        size_t n = 0;
        for (const town::Feature& f : scene_.stages[stage]) {
            const cvnMapTesting::RecordBox b = town::BoxOf(f);
            if (b[2] >= box[0] && b[0] <= box[2] && b[3] >= box[1] && b[1] <= box[3]) {
                ++n;
                if (classes != nullptr)
                    classes->insert(town::ClassOf(stage, f.style));
            }
        }
        return n;
    }
    using Outline = std::vector<std::pair<int32_t, int32_t>>;
    // The screen outlines of what the item type of a stage finds in the view, as the drawer
    // builds them: a line's points, an area's ring without its closing point.
    std::multiset<Outline> Shapes(town::Stage stage)
    {
        std::multiset<Outline> shapes;
        CMapItemList* list = view_->View().Session().GetItemList();
        CMapItemQuery* query = list->GetQueryFor({CMapItemList::kItemType, static_cast<uint16_t>(stage), 0});
        CLayerFeatureQuery* features = query != nullptr ? query->AsLayerFeatures() : nullptr;
        const MapBox view = Degrees({0, 0, town::kWidth * town::kUnitsPerPixel, town::kHeight * town::kUnitsPerPixel});
        if (features == nullptr || features->BeginQuery(&view, nullptr) == 0)
            return shapes;
        while (CFeatureItem* item = features->NextFeature()) {
            CShapeSet set;
            set.Attach(item->BuildShape(0, false));
            Outline outline;
            if (const CShapeRef* line = set.GetLineRef(); line != nullptr && line->GetLines() != nullptr) {
                for (const ScreenPoint& p : line->GetLines()->points)
                    outline.emplace_back(p.x, p.y);
            } else if (const CShapeRef* area = set.GetAreaRef(); area != nullptr && area->GetAreas() != nullptr) {
                for (const ScreenPoint& p : area->GetAreas()->points)
                    outline.emplace_back(p.x, p.y);
                if (!outline.empty())
                    outline.pop_back();
            }
            shapes.insert(outline);
        }
        features->EndQuery();
        return shapes;
    }
    // A box of map units in the session's plane, whose y is minus the latitude.
    static MapBox Degrees(const cvnMapTesting::RecordBox& box)
    {
        return {town::kWest + box[0] * town::kDegreesPerUnit, town::kWest + box[2] * town::kDegreesPerUnit,
                -(town::kSouth + box[3] * town::kDegreesPerUnit), -(town::kSouth + box[1] * town::kDegreesPerUnit)};
    }

    const town::Scene scene_ = town::MakeScene(kSeed);
    std::string root_;
    std::unique_ptr<town::TownMapView> view_;
};

TEST_F(TownMapViewTest, EachLayerFindsTheFeaturesThatMeetTheBoxEachOnce)
{
    const int32_t w = town::kWidth * town::kUnitsPerPixel, h = town::kHeight * town::kUnitsPerPixel;
    struct Case {
        const char* name;
        cvnMapTesting::RecordBox box;
    };
    const Case cases[] = {
        {"the view", {0, 0, w, h}},
        {"its lower left quarter", {0, 0, w / 2, h / 2}},
        {"a strip across the middle", {0, h / 2 - 100, w, h / 2 + 100}},
        {"a corner cell's worth", {w - 800, h - 800, w, h}},
    };
    // What of the scene (41, 300, 150, 120, 1, 1 features) meets the view itself.
    const size_t inView[town::kStages] = {40, 225, 128, 104, 1, 1};
    for (const Case& c : cases) {
        for (int32_t s = 0; s < town::kStages; ++s) {
            const auto stage = static_cast<town::Stage>(s);
            SCOPED_TRACE(testing::Message() << c.name << ", " << town::LayerOf(stage).name);
            // A feature found twice or missed changes the count; a class read wrongly (or none,
            // the kind's type code for no class) changes the codes.
            std::multiset<uint16_t> types, classes;
            const size_t found = Found(stage, Degrees(c.box), &types);
            EXPECT_EQ(found, Meeting(stage, c.box, &classes));
            EXPECT_EQ(types, classes);
            if (c.box == cases[0].box) {
                EXPECT_EQ(found, inView[s]);
            }
        }
    }
}

// The lent map's session set gives each stage what the town's hand-made tables gave it: a
// shown slot of its layer's name and record kind, and an item type of that kind on its layer,
// the display orders rising by stage from 100 (the set has no draw order of its own).
TEST_F(TownMapViewTest, EachStageHasTheSlotAndItemTypeTheTownsOwnTablesGaveIt)
{
    const MapSessionSet& set = view_->SessionSet();
    ASSERT_NE(set.mapData, nullptr);
    ASSERT_NE(set.itemData, nullptr);
    ASSERT_EQ(set.layerCount, town::kStages);
    ASSERT_EQ(set.mapData->slotCount, town::kStages);
    ASSERT_EQ(set.itemData->ItemTypeCount(), town::kStages);
    CLayerState* state = view_->View().Session().GetLayerState();
    ASSERT_NE(state, nullptr);
    for (int32_t s = 0; s < town::kStages; ++s) {
        const town::MapLayerFacts& facts = town::LayerOf(static_cast<town::Stage>(s));
        SCOPED_TRACE(facts.name);
        const auto index = static_cast<uint16_t>(s);
        EXPECT_STREQ(set.mapData->slots[s].name, facts.name);
        EXPECT_EQ(set.mapData->slots[s].kind, facts.recordKind);
        EXPECT_EQ(set.mapData->slots[s].itemType, index);
        EXPECT_TRUE(state->IsSlotVisible(index));
        const MapItemType* type = set.itemData->ItemType(index);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->itemKind, facts.recordKind);
        EXPECT_EQ(type->layer, index);
        EXPECT_EQ(type->ordering, 100 + 100 * s);
    }
}

// The frame reads each layer item as its layer, named as the map's configuration names it, with
// the display category of its layer file's record kind: the area layer 1, the line layers 2
// (roads, whose tilted far limit the drawer asks for), the point layer 0.
TEST_F(TownMapViewTest, EachLayerItemReadsItsNameAndTheDisplayCategoryOfItsKind)
{
    const int32_t categories[town::kStages] = {1, 2, 2, 0, 2, 2};
    MapServiceFrameItems items(view_->View());
    for (int32_t s = 0; s < town::kStages; ++s) {
        const town::MapLayerFacts& facts = town::LayerOf(static_cast<town::Stage>(s));
        SCOPED_TRACE(facts.name);
        FrameLayerInfo info;
        ASSERT_TRUE(items.QueryMapItem({CMapItemList::kItemType, static_cast<uint16_t>(s), 0}, &info));
        EXPECT_STREQ(info.name, facts.name);
        EXPECT_EQ(info.category, categories[s]);
    }
}

// The view shows the scene's pixels one to one: a line or area wholly inside it comes back
// with the scene's own points, and one the view cuts with its points inside the view, long
// steps included (they are written in the escaped 16-bit or absolute forms); the sea, whose
// corners lie 30000 pixels out, still reaches the bottom row.
TEST_F(TownMapViewTest, LinesAndAreasComeBackWithTheScenesPoints)
{
    ASSERT_TRUE(town::TownMapView::ShowScene(view_->View()));
    for (const town::Stage stage : {town::kAreas, town::kRoads, town::kLines, town::kTrack, town::kRoute}) {
        SCOPED_TRACE(town::LayerOf(stage).name);
        const std::multiset<Outline> shapes = Shapes(stage);
        std::set<std::pair<int32_t, int32_t>> drawn;
        for (const Outline& outline : shapes)
            drawn.insert(outline.begin(), outline.end());
        size_t whole = 0, cut = 0;
        for (const town::Feature& f : scene_.stages[stage]) {
            Outline expected, within;
            for (const town::Point& p : f.points) {
                expected.emplace_back(p.x, p.y);
                if (p.x > 0 && p.x < town::kWidth && p.y > 0 && p.y < town::kHeight)
                    within.emplace_back(p.x, p.y);
            }
            if (within.size() == expected.size()) {
                ++whole;
                EXPECT_EQ(shapes.count(expected), 1u) << "a feature of " << f.points.size() << " points from ("
                                                       << f.points[0].x << ", " << f.points[0].y << ")";
                continue;
            }
            // One the view cuts keeps its points inside the view.
            cut += within.empty() ? 0 : 1;
            for (const auto& p : within)
                EXPECT_EQ(drawn.count(p), 1u) << "point " << p.first << ", " << p.second << " of a cut feature";
        }
        EXPECT_GT(whole + cut, 0u);
    }
    int32_t seaBottom = -1;
    for (const Outline& outline : Shapes(town::kAreas))
        for (const auto& [x, y] : outline)
            seaBottom = std::max(seaBottom, y);
    EXPECT_GE(seaBottom, town::kHeight - 1) << "no area reaches the view's bottom row";
}

// An area's edge flags come through the clip with its points: every edge of a ring the scene
// drew is shown, the closing point starts none, and an edge the view's border made when it cut
// the area (the sea's, far beyond the view) is hidden, so an outline painter strokes the ring
// and not the view. Shapes built whole (mode 0) and cut (mode 3, the drawer's) alike.
TEST_F(TownMapViewTest, AreasKeepTheirEdgeFlagsThroughTheClip)
{
    ASSERT_TRUE(town::TownMapView::ShowScene(view_->View()));
    const auto inside = [](const town::Feature& f) {
        return std::all_of(f.points.begin(), f.points.end(), [](const town::Point& p) {
            return p.x > 0 && p.x < town::kWidth && p.y > 0 && p.y < town::kHeight;
        });
    };
    std::set<Outline> whole;
    for (const town::Feature& f : scene_.stages[town::kAreas]) {
        if (!inside(f))
            continue;
        Outline ring;
        for (const town::Point& p : f.points)
            ring.emplace_back(p.x, p.y);
        whole.insert(ring);
    }
    ASSERT_GT(whole.size(), 10u);
    for (const int mode : {0, 3}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        CMapItemList* list = view_->View().Session().GetItemList();
        CMapItemQuery* query = list->GetQueryFor({CMapItemList::kItemType, static_cast<uint16_t>(town::kAreas), 0});
        CLayerFeatureQuery* features = query != nullptr ? query->AsLayerFeatures() : nullptr;
        ASSERT_NE(features, nullptr);
        const MapBox box = Degrees({0, 0, town::kWidth * town::kUnitsPerPixel, town::kHeight * town::kUnitsPerPixel});
        ASSERT_NE(features->BeginQuery(&box, nullptr), 0);
        size_t wholeSeen = 0, borderEdges = 0, shownEdges = 0;
        while (CFeatureItem* item = features->NextFeature()) {
            CShapeSet set;
            set.Attach(item->BuildShape(mode, false));
            const CShapeRef* ref = set.GetAreaRef();
            const CAreaShape* area = ref != nullptr ? ref->GetAreas() : nullptr;
            if (area == nullptr)
                continue;
            const std::vector<ScreenPoint>& points = area->points;
            ASSERT_EQ(area->flags.size(), points.size());
            ASSERT_GE(points.size(), 4u);
            EXPECT_EQ(area->flags.back(), 0) << "the closing point starts no edge";
            Outline ring;
            for (size_t i = 0; i + 1 < points.size(); ++i)
                ring.emplace_back(points[i].x, points[i].y);
            if (whole.count(ring) != 0) {
                ++wholeSeen;
                for (size_t i = 0; i + 1 < points.size(); ++i)
                    EXPECT_NE(area->flags[i], 0) << "edge " << i << " of a ring inside the view";
                continue;
            }
            // A cut area: an edge that runs along a side of the clip box (on or beyond the
            // view's) is the cut's, any other its own. A ring that touches the box at a point
            // may repeat it there; that edge of no length is left alone.
            if (mode == 0)
                continue;
            for (size_t i = 0; i + 1 < points.size(); ++i) {
                const ScreenPoint a = points[i], b = points[i + 1];
                if (a.x == b.x && a.y == b.y)
                    continue;
                const bool onBorder = (a.x == b.x && (a.x <= 0 || a.x >= town::kWidth)) ||
                                      (a.y == b.y && (a.y <= 0 || a.y >= town::kHeight));
                if (onBorder) {
                    ++borderEdges;
                    EXPECT_EQ(area->flags[i], 0) << "edge " << i << " along the clip box";
                } else {
                    shownEdges += area->flags[i] != 0 ? 1 : 0;
                }
            }
        }
        features->EndQuery();
        EXPECT_EQ(wholeSeen, whole.size());
        if (mode == 3) {
            EXPECT_GT(borderEdges, 0u) << "the sea is cut by the view";
            EXPECT_GT(shownEdges, 0u) << "the cut areas keep their own edges";
        }
    }
}

// The same set drawn as the product draws a map: the facade's own view over the set's
// session, the frame's items read by the drawer adapter. Every feature the view shows comes
// to the frame once, and lines and areas stand on the canvas (the sea along the bottom).
class TownDrawingTest : public TownMapViewTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenDrawing(false)); }
    void OpenDrawing(bool besideAView)
    {
        ASSERT_NO_FATAL_FAILURE(Open(besideAView));
        drawing_ = std::make_unique<town::TownDrawing>(*view_);
        ASSERT_TRUE(drawing_->IsReady());
    }
    void TearDown() override
    {
        drawing_.reset();
        TownMapViewTest::TearDown();
    }

    class Hook final : public DrawStepHook {
    public:
        int32_t AcceptStep(int32_t, int32_t value) override
        {
            features += value != kStepValue ? 1 : 0;
            return 1;
        }
        int32_t OnFrame(int32_t, int32_t, const uint8_t*, const int32_t*) override { return 0; }
        int32_t CheckFrame(const FrameRect&) override { return 0; }
        int32_t GroupRoadLayers() override { return 0; }
        int32_t features = 0;
    };

    std::unique_ptr<town::TownDrawing> drawing_;

    void ExpectEveryFeatureDrawn();
};

// The facade's session opened while the set's own view lives works on its own copy of the
// layer data, and reads what the first would.
class TownDrawingBesideAViewTest : public TownDrawingTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenDrawing(true)); }
};

TEST_F(TownDrawingTest, EveryFeatureInTheViewComesToTheFrameAndStandsOnTheCanvas)
{
    ExpectEveryFeatureDrawn();
}

TEST_F(TownDrawingBesideAViewTest, ASecondSessionDrawsTheSameFrame)
{
    EXPECT_FALSE(view_->View().Session().HasOwnCopy());
    EXPECT_TRUE(drawing_->Port().View().Session().HasOwnCopy());
    ExpectEveryFeatureDrawn();
}

// Areas drawn by an outline painter alone, as the product draws a map: the rings' edges stand
// on the canvas, through each corner of every area the view shows whole, and the view's border,
// along which the clip cut the sea, is not stroked.
TEST_F(TownDrawingTest, AnOutlinePainterStrokesTheRingsOfTheAreas)
{
    constexpr uint16_t kBackground = 0xFFFF, kEdge = 0x001F;
    cvnSkin::AreaStyle1 outline;
    outline.kind = 1;
    outline.painterType = 1;
    outline.colour = kEdge;
    outline.useStyleColour = 1;
    const cvnSkin::StyleRecord* levels[1] = {&outline};
    const SymbolVariants symbol{levels, 1};
    MapSymbolSet& symbols = drawing_->Symbols();
    symbols.AllocSymbolTable(MapSymbolSet::kArea, 64);
    for (const town::Feature& f : scene_.stages[town::kAreas])
        symbols.SetSymbol(MapSymbolSet::kArea, town::ClassOf(town::kAreas, f.style), &symbol);
    drawing_->Facade().SetMapColor(262, kBackground);
    drawing_->Facade().SetMapColor(263, kBackground);
    ASSERT_TRUE(drawing_->Show(0));
    drawing_->Adapter().DrawFrame(1, 1, 0, 0, 0);
    const uint16_t* pixels = drawing_->Canvas().GetPixels();
    const auto at = [pixels](int32_t x, int32_t y) { return pixels[y * town::kWidth + x]; };

    size_t corners = 0;
    for (const town::Feature& f : scene_.stages[town::kAreas]) {
        const bool inside = std::all_of(f.points.begin(), f.points.end(), [](const town::Point& p) {
            return p.x > 0 && p.x < town::kWidth && p.y > 0 && p.y < town::kHeight;
        });
        if (!inside)
            continue;
        for (const town::Point& p : f.points) {
            EXPECT_EQ(at(p.x, p.y), kEdge) << "corner " << p.x << ", " << p.y;
            ++corners;
        }
    }
    EXPECT_GT(corners, 100u);
    // The sea covers the bottom row; only its own edges cross it.
    int32_t bottom = 0;
    for (int32_t x = 0; x < town::kWidth; ++x)
        bottom += at(x, town::kHeight - 1) == kEdge ? 1 : 0;
    EXPECT_LT(bottom, town::kWidth / 4);
}

void TownDrawingTest::ExpectEveryFeatureDrawn()
{
    constexpr uint16_t kBackground = 0xFFFF, kLine = 0xF800, kArea = 0x07E0, kIcon = 0x001F;
    cvnSkin::LineStyle3 line;
    line.painterType = 3;
    line.colour = kLine;
    line.useStyleColour = 1;
    cvnSkin::AreaStyle5 area;
    area.kind = 1;
    area.painterType = 5;
    area.colour = kArea;
    area.useStyleColour = 1;
    // A plain 4 x 4 icon, drawn centred.
    std::vector<uint16_t> iconPixels(16, kIcon);
    MapImage image;
    image.width = image.height = 4;
    image.pixels = iconPixels.data();
    cvnSkin::SymbolStyle1 icon;
    icon.painterType = 1;
    icon.image = &image;
    const cvnSkin::StyleRecord* lineLevels[1] = {&line};
    const cvnSkin::StyleRecord* areaLevels[1] = {&area};
    const cvnSkin::StyleRecord* iconLevels[1] = {&icon};
    const SymbolVariants lineSymbol{lineLevels, 1}, areaSymbol{areaLevels, 1}, iconSymbol{iconLevels, 1};
    // Every class of the set, by its kind's table; nothing at the kinds' codes for no class.
    MapSymbolSet& symbols = drawing_->Symbols();
    symbols.AllocSymbolTable(MapSymbolSet::kLine, 64);
    symbols.AllocSymbolTable(MapSymbolSet::kArea, 64);
    symbols.AllocSymbolTable(MapSymbolSet::kPoint, 64);
    for (int32_t s = 0; s < town::kStages; ++s) {
        const auto stage = static_cast<town::Stage>(s);
        const uint8_t kind = town::LayerOf(stage).recordKind;
        const int32_t table = kind == town::kAreaRecord    ? MapSymbolSet::kArea
                              : kind == town::kPointRecord ? MapSymbolSet::kPoint
                                                           : MapSymbolSet::kLine;
        const SymbolVariants* symbol = table == MapSymbolSet::kArea    ? &areaSymbol
                                       : table == MapSymbolSet::kPoint ? &iconSymbol
                                                                       : &lineSymbol;
        for (const town::Feature& f : scene_.stages[s])
            symbols.SetSymbol(table, town::ClassOf(stage, f.style), symbol);
    }
    drawing_->Facade().SetMapColor(262, kBackground);
    drawing_->Facade().SetMapColor(263, kBackground);
    Hook hook;
    drawing_->Facade().SetDrawCallback(&hook);

    for (const double rotation : {0.0, 30.0}) {
        SCOPED_TRACE(testing::Message() << "rotated " << rotation);
        ASSERT_TRUE(drawing_->Show(rotation));
        hook.features = 0;
        drawing_->Adapter().DrawFrame(1, 1, 0, 0, 0);
        const uint16_t* pixels = drawing_->Canvas().GetPixels();
        // Hair lines blend into what lies under them: a line pixel is neither area nor background.
        int32_t lines = 0, areas = 0, icons = 0, background = 0, seaRow = 0;
        for (int32_t i = 0; i < town::kWidth * town::kHeight; ++i) {
            areas += pixels[i] == kArea ? 1 : 0;
            icons += pixels[i] == kIcon ? 1 : 0;
            background += pixels[i] == kBackground ? 1 : 0;
            lines += pixels[i] != kArea && pixels[i] != kBackground && pixels[i] != kIcon ? 1 : 0;
        }
        for (int32_t x = 0; x < town::kWidth; ++x)
            seaRow += pixels[(town::kHeight - 1) * town::kWidth + x] != kBackground ? 1 : 0;
        EXPECT_GT(lines, 3000);
        EXPECT_GT(areas, 5000);
        EXPECT_GT(background, 5000);
        // 104 icons of 16 pixels in the view, some under the track and route drawn after them.
        EXPECT_GT(icons, 800);
        if (rotation == 0) {
            // 40 areas, 225 roads, 128 lines, 104 icons, the track and the route.
            EXPECT_EQ(hook.features, 499);
            EXPECT_EQ(seaRow, town::kWidth) << "the sea covers the bottom row";
        } else {
            EXPECT_GT(hook.features, 499) << "the turned view shows more of the scene";
        }
    }
    drawing_->Facade().SetDrawCallback(nullptr);
}


// The town's names as the map's configuration carries them, read through the session set's
// engine: every named feature's name under its code in its layer's table, nothing for the
// unnamed ones or the layers without names, cut to the reader's room.
TEST_F(TownMapViewTest, TheNameTablesHoldEachNamedFeatureUnderItsCode)
{
    const std::unique_ptr<CMapNameTables> tables = CMapNameTables::ForSessionSet(view_->SessionSet());
    size_t named = 0;
    for (const town::Stage stage : {town::kRoads, town::kIcons}) {
        IPlaceTable* table = tables->GetTable(static_cast<uint16_t>(stage));
        ASSERT_NE(table, nullptr) << stage;
        char text[64];
        for (size_t f = 0; f < scene_.stages[stage].size(); ++f) {
            const bool isNamed = town::IsNamed(stage, scene_.stages[stage][f]);
            named += isNamed ? 1 : 0;
            const int read = table->ReadField(town::FeatureCode(f), text, sizeof text);
            EXPECT_EQ(read, isNamed ? 1 : 0) << stage << " " << f;
            EXPECT_EQ(std::string(text), isNamed ? town::NameOf(stage, f) : "") << stage << " " << f;
        }
    }
    EXPECT_GT(named, 100u);
    EXPECT_EQ(tables->NameCount(), named);
    for (const town::Stage stage : {town::kAreas, town::kLines, town::kTrack, town::kRoute})
        EXPECT_EQ(tables->GetTable(static_cast<uint16_t>(stage)), nullptr) << stage;
    EXPECT_EQ(tables->GetTable(0xFFFF), nullptr);

    // A short buffer takes the name's start; none takes nothing.
    IPlaceTable* roads = tables->GetTable(town::kRoads);
    size_t first = 0;
    while (!town::IsNamed(town::kRoads, scene_.stages[town::kRoads][first]))
        ++first;
    char shortText[5] = "????";
    EXPECT_EQ(roads->ReadField(town::FeatureCode(first), shortText, sizeof shortText), 1);
    EXPECT_EQ(std::string(shortText), town::NameOf(town::kRoads, first).substr(0, 4));
    EXPECT_EQ(roads->ReadField(town::FeatureCode(first), nullptr, 0), 0);
    EXPECT_EQ(roads->ReadField(0, shortText, sizeof shortText), 0);
    EXPECT_EQ(std::string(shortText), "");
}

// A session set without an engine has no names.
TEST(MapNameTablesTest, ASessionSetWithoutMapsHasNoNames)
{
    const std::unique_ptr<CMapNameTables> tables = CMapNameTables::ForSessionSet(MapSessionSet{});
    EXPECT_EQ(tables->NameCount(), 0u);
    EXPECT_EQ(tables->GetTable(1), nullptr);
}

// Drawn with a text style for every label kind: the named streets carry their names along
// their lines and the named places beside their symbols, in the text's own colour; with the
// labels switched off no text pixel is left.
TEST_F(TownDrawingTest, NamedStreetsAndPlacesShowTheirNamesAndNoneWithLabelsOff)
{
    constexpr uint16_t kBackground = 0xFFFF, kLine = 0xF800, kIcon = 0x001F, kText = 0x07E0;
    cvnSkin::LineStyle3 line;
    line.painterType = 3;
    line.colour = kLine;
    line.useStyleColour = 1;
    std::vector<uint16_t> iconPixels(16, kIcon);
    MapImage image;
    image.width = image.height = 4;
    image.pixels = iconPixels.data();
    cvnSkin::SymbolStyle1 icon;
    icon.painterType = 1;
    icon.image = &image;
    labeltest::BlockFont font(6);
    cvnSkin::TextStyle3 text;
    text.painterType = 3;
    text.font = &font.font;
    text.colour = kText;
    text.useStyleColour = 1;
    const cvnSkin::StyleRecord* lineLevels[1] = {&line};
    const cvnSkin::StyleRecord* iconLevels[1] = {&icon};
    const cvnSkin::StyleRecord* textLevels[1] = {&text};
    const SymbolVariants lineSymbol{lineLevels, 1}, iconSymbol{iconLevels, 1}, textSymbol{textLevels, 1};
    MapSymbolSet& symbols = drawing_->Symbols();
    symbols.AllocSymbolTable(MapSymbolSet::kLine, 64);
    symbols.AllocSymbolTable(MapSymbolSet::kPoint, 64);
    symbols.AllocSymbolTable(MapSymbolSet::kLabel, 32);
    // Only the roads and the places, so that text pixels are told from the rest.
    for (int32_t style = 0; style < town::kRoadStyles; ++style)
        symbols.SetSymbol(MapSymbolSet::kLine, town::ClassOf(town::kRoads, style), &lineSymbol);
    for (int32_t style = 0; style < town::kIconStyles; ++style)
        symbols.SetSymbol(MapSymbolSet::kPoint, town::ClassOf(town::kIcons, style), &iconSymbol);
    for (int32_t kind = 0; kind < 32; ++kind)
        symbols.SetSymbol(MapSymbolSet::kLabel, kind, &textSymbol);
    drawing_->Facade().SetMapColor(262, kBackground);
    drawing_->Facade().SetMapColor(263, kBackground);
    drawing_->Facade().ClassifyLayers(2, 0);   // names follow their lines

    const auto textPixels = [&](bool labels) {
        drawing_->Facade().SetViewOption(4, labels ? 1 : 0);
        EXPECT_TRUE(drawing_->Show(0.0));
        drawing_->Adapter().DrawFrame(1, labels ? 1 : 0, 0, 0, 0);
        const uint16_t* pixels = drawing_->Canvas().GetPixels();
        std::vector<bool> mask(size_t{town::kWidth} * town::kHeight);
        for (size_t i = 0; i < mask.size(); ++i)
            mask[i] = pixels[i] == kText;
        return mask;
    };
    const std::vector<bool> shown = textPixels(true);
    const size_t count = static_cast<size_t>(std::count(shown.begin(), shown.end(), true));
    EXPECT_GT(count, 500u) << "the names are drawn";
    // Some text stands right of a named place's symbol, on its row.
    int besidePlaces = 0;
    for (const town::Feature& f : scene_.stages[town::kIcons]) {
        if (!town::IsNamed(town::kIcons, f))
            continue;
        const town::Point p = f.points.at(0);
        bool found = false;
        for (int32_t dy = -8; dy <= 8 && !found; ++dy)
            for (int32_t dx = 2; dx <= 14 && !found; ++dx) {
                const int32_t x = p.x + dx, y = p.y + dy;
                found = x >= 0 && y >= 0 && x < town::kWidth && y < town::kHeight &&
                        shown[size_t(y) * town::kWidth + size_t(x)];
            }
        besidePlaces += found ? 1 : 0;
    }
    EXPECT_GT(besidePlaces, 5) << "names beside the places";
    const std::vector<bool> hidden = textPixels(false);
    EXPECT_EQ(std::count(hidden.begin(), hidden.end(), true), 0) << "no text with labels off";
}

}  // namespace
