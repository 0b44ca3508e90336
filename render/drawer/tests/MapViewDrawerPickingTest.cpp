// The highlight pass and feature picking over a real map view; picking asks a scripted picker
// in the map service's place.
#include "DrawerViewTest.h"

#include "FeaturePicker.h"
#include "MapSymbolSet.h"
#include "cvnSkinStyles.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace drawertest;

// Hands out scripted features and notes how it was asked.
class ScriptedPicker final : public FeaturePicker {
public:
    int32_t PickAt(ScreenPoint point, int32_t r) override
    {
        asked = point;
        radius = r;
        cleared = false;
        return static_cast<int32_t>(features.size());
    }
    bool GetAt(int32_t index, PickCandidate* out) override
    {
        if (index < 0 || static_cast<size_t>(index) >= features.size())
            return false;
        *out = features[static_cast<size_t>(index)];
        return true;
    }
    // Latin-1 is enough here.
    std::u16string Decode(int32_t, const char* text) override
    {
        return text != nullptr ? std::u16string(text, text + std::char_traits<char>::length(text)) : std::u16string();
    }
    void Clear() override { cleared = true; }

    std::vector<PickCandidate> features;
    ScreenPoint asked{};
    int32_t radius = 0;
    bool cleared = false;
};

PickCandidate Feature(int32_t category, int32_t objectNumber, const char* description)
{
    PickCandidate c;
    c.category = category;
    c.objectNumber = objectNumber;
    c.description = description;
    c.layerName = "roads";
    c.typeCode = 0x2C;
    c.brandNumber = 3;
    c.nameKind = 4;
    c.nameFlags = 1;
    c.extent = {1, 2, 3};
    c.box = {8.0, -47.2, 8.2, -47.0};  // the view plane: latitudes 47.0 to 47.2
    return c;
}

class MapViewDrawerPicking : public DrawerViewTest {
protected:
    void SetUp() override
    {
        DrawerViewTest::SetUp();
        if (drawer_ != nullptr)
            drawer_->pickSource = &picker_;
    }
    ScriptedPicker picker_;
    std::vector<std::unique_ptr<PickedFeature>> results_;
};

TEST_F(MapViewDrawerPicking, TheRadiusIsFifteenOrFiftyForPointsOfInterestDoubledWhenTilted)
{
    struct Case {
        bool poisOnly;
        float tilt;
        int32_t radius;
    } cases[] = {{false, 0.0f, 15}, {true, 0.0f, 50}, {false, 0.72f, 30}, {true, 0.72f, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.poisOnly << " " << c.tilt);
        drawer().ApplyTilt(c.tilt);
        picker_.features = {Feature(16, 1, "cafe")};
        results_.clear();
        EXPECT_EQ(drawer().PickFeatures({100, 200}, &results_, c.poisOnly), 1);
        EXPECT_EQ(picker_.radius, c.radius);
        EXPECT_TRUE(picker_.cleared);
        // The picker is asked at the flat view point under the tapped one.
        int32_t x = 100, y = 200;
        if (c.tilt > 0.1f)
            drawer().Projection().Unproject(100, 200, &x, &y);
        EXPECT_EQ(picker_.asked.x, x);
        EXPECT_EQ(picker_.asked.y, y);
    }
}

TEST_F(MapViewDrawerPicking, RecordsAreDistinctByObjectNumberAndNeedADescription)
{
    struct Case {
        const char* what;
        bool poisOnly;
        std::vector<PickCandidate> features;
        std::vector<int32_t> kept;  // object numbers of the results, in order
    } cases[] = {
        {"duplicates merged", false, {Feature(13, 7, "Main St"), Feature(13, 7, "Main St"), Feature(12, 8, "park")}, {7, 8}},
        {"no description", false, {Feature(11, 1, nullptr), Feature(11, 2, ""), Feature(11, 3, "well")}, {3}},
        {"only spots for points of interest", true, {Feature(13, 7, "Main St"), Feature(16, 9, "cafe")}, {9}},
        {"none", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        picker_.features = c.features;
        results_.clear();
        EXPECT_EQ(drawer().PickFeatures({120, 160}, &results_, c.poisOnly), c.kept.empty() ? 0 : 1);
        std::vector<int32_t> kept;
        for (const auto& r : results_)
            kept.push_back(r->objectNumber);
        EXPECT_EQ(kept, c.kept);
    }
}

TEST_F(MapViewDrawerPicking, EarlierRecordsCountAgainstDuplicatesAndForTheResult)
{
    picker_.features = {Feature(13, 7, "Main St")};
    ASSERT_EQ(drawer().PickFeatures({120, 160}, &results_, false), 1);
    // The same feature again, then nothing at all: the vector still holds a record.
    EXPECT_EQ(drawer().PickFeatures({121, 160}, &results_, false), 1);
    EXPECT_EQ(results_.size(), 1u);
    picker_.features.clear();
    EXPECT_EQ(drawer().PickFeatures({10, 10}, &results_, false), 1);
    EXPECT_EQ(results_.size(), 1u);
    EXPECT_TRUE(picker_.cleared);
}

TEST_F(MapViewDrawerPicking, PointsAndSpotsStandAtTheirBoxOthersAtTheTap)
{
    const MapPoint tap = PlaneAt(120, 160);
    struct Case {
        int32_t category;
        double x, y;
        uint16_t nameKind, nameFlags;
    } cases[] = {
        {11, 8.1, 47.1, 0, 0},
        {16, 8.1, 47.1, 4, 1},
        {12, tap.x, -tap.y, 0, 0},
        {13, tap.x, -tap.y, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        picker_.features = {Feature(c.category, 5, "here")};
        results_.clear();
        ASSERT_EQ(drawer().PickFeatures({120, 160}, &results_, false), 1);
        const PickedFeature& r = *results_[0];
        EXPECT_EQ(r.category, c.category);
        EXPECT_DOUBLE_EQ(r.x, c.x);
        EXPECT_DOUBLE_EQ(r.y, c.y);
        EXPECT_EQ(r.nameKind, c.nameKind);
        EXPECT_EQ(r.nameFlags, c.nameFlags);
        EXPECT_EQ(r.extent, (std::array<int32_t, 3>{1, 2, 3}));
        EXPECT_EQ(r.typeCode, 0x2C);
        EXPECT_EQ(r.brandNumber, 3);
        EXPECT_EQ(r.description, u"here");
        EXPECT_EQ(r.layerName, u"roads");
    }
}

// The highlight colour set for the test and the symbol set's area symbol 11, line symbol 19,
// point symbol 0x2C, POI symbol 0x30 and brand symbol 2; the area and line painters write
// down what reaches them.
class MapViewDrawerHighlights : public DrawerViewTest {
protected:
    static constexpr uint16_t kColour = 0x1234;

    void SetUp() override
    {
        DrawerViewTest::SetUp();
        if (drawer_ == nullptr)
            return;
        saved_ = MapSymbolSet::GetMapColor(MapViewDrawer::kHighlightColour);
        MapSymbolSet::SetMapColor(MapViewDrawer::kHighlightColour, kColour);
        area_.kind = 1;
        area_.painterType = 5;
        line_.painterType = 1;
        for (auto* symbol : {&point_, &poi_, &brand_}) {
            symbol->kind = 2;
            symbol->painterType = 1;
            symbol->image = &image_;
        }
        image_.width = image_.height = 6;
        image_.pixels = pixels_.data();
        Add(MapSymbolSet::kArea, 12, 11, areaLevels_, &area_);
        Add(MapSymbolSet::kLine, 20, 19, lineLevels_, &line_);
        Add(MapSymbolSet::kPoint, 0x40, 0x2C, pointLevels_, &point_);
        Add(MapSymbolSet::kPoi, 0x40, 0x30, poiLevels_, &poi_);
        Add(MapSymbolSet::kBrand, 3, 2, brandLevels_, &brand_);
        logs_.SwapIn(drawer_->Painters());
    }
    void TearDown() override
    {
        if (drawer_ != nullptr && logs_.GiveBack(drawer_->Painters()))
            MapSymbolSet::SetMapColor(MapViewDrawer::kHighlightColour, saved_);
        DrawerViewTest::TearDown();
    }
    void Add(int32_t table, int32_t count, int32_t index, SymbolVariants& variants, const cvnSkin::StyleRecord* style)
    {
        levels_.push_back(style);
        variants = SymbolVariants{&levels_.back(), 1};
        symbols_.AllocSymbolTable(table, count);
        symbols_.SetSymbol(table, index, &variants);
    }
    GeometryLog& lines() { return *static_cast<GeometryLog*>(drawer_->Painters().linePainters[1]); }
    GeometryLog& areas() { return *static_cast<GeometryLog*>(drawer_->Painters().areaPainters[5]); }

    uint16_t saved_ = 0;
    std::vector<uint16_t> pixels_ = std::vector<uint16_t>(36);
    MapImage image_;
    cvnSkin::AreaStyle5 area_;
    cvnSkin::LineStyle1 line_;
    cvnSkin::SymbolStyle1 point_, poi_, brand_;
    std::deque<const cvnSkin::StyleRecord*> levels_;
    SymbolVariants areaLevels_, lineLevels_, pointLevels_, poiLevels_, brandLevels_;
    GeometryLogs logs_;
};

TEST_F(MapViewDrawerHighlights, PointsShowTheirSymbolOrATenPixelDotInTheHighlightColour)
{
    const ScreenPoint at{50, 60};
    struct Case {
        const char* what;
        int32_t category;
        uint16_t typeCode;
        int32_t brand;
        const MapImage* image;  // drawn at (47, 57); none: the dot
    } cases[] = {
        {"point with a symbol", 11, 0x2C, -1, &image_},
        {"point without", 11, 0x2D, -1, nullptr},
        {"spot by brand", 16, 0x31, 2, &image_},
        {"spot whose brand has no symbol falls back to its POI symbol", 16, 0x30, 1, &image_},
        {"spot with neither", 16, 0x31, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas_.calls.clear();
        canvas_.images.clear();
        MapViewDrawer::HighlightedFeature feature;
        feature.category = c.category;
        feature.typeCode = c.typeCode;
        feature.brandNumber = c.brand;
        feature.points = &at;
        feature.count = 1;
        drawer().DrawHighlightedFeature(feature);
        if (c.image != nullptr) {
            ASSERT_EQ(canvas_.images.size(), 1u);
            EXPECT_EQ(canvas_.images[0].x, 47);
            EXPECT_EQ(canvas_.images[0].y, 57);
            EXPECT_TRUE(canvas_.calls.empty());
        } else {
            EXPECT_TRUE(canvas_.images.empty());
            EXPECT_EQ(canvas_.calls, (std::vector<std::string>{"dot 50,60,10 #4660"}));
        }
    }
}

TEST_F(MapViewDrawerHighlights, AreasAndLinesDrawWithTheirHighlightStylesTextsNotAtAll)
{
    const ScreenPoint points[5] = {{0, 0}, {20, 0}, {20, 20}, {40, 40}, {60, 40}};
    const uint8_t flags[5] = {1, 0, 1, 1, 1};
    const uint16_t parts[3] = {0, 3, 5};

    MapViewDrawer::HighlightedFeature area{12, 7, -1, points, 3, nullptr, 0, flags};
    drawer().DrawHighlightedFeature(area);
    ASSERT_EQ(areas().calls.size(), 1u);
    EXPECT_EQ(areas().calls[0].style, &area_);
    EXPECT_EQ(areas().calls[0].points.size(), 3u);
    EXPECT_EQ(areas().calls[0].edgeFlags, flags);
    EXPECT_EQ(areas().calls[0].colour, kColour);

    // A line of two parts: no segment joins them.
    MapViewDrawer::HighlightedFeature line{13, 7, -1, points, 5, parts, 2, nullptr};
    drawer().DrawHighlightedFeature(line);
    ASSERT_EQ(lines().calls.size(), 2u);
    EXPECT_EQ(lines().calls[0].style, &line_);
    EXPECT_EQ(lines().calls[0].points.size(), 3u);
    EXPECT_EQ(lines().calls[1].points.size(), 2u);
    EXPECT_EQ(lines().calls[1].points[0].x, 40);
    EXPECT_EQ(lines().calls[1].colour, kColour);

    for (int32_t category : {15, 17, 0}) {
        MapViewDrawer::HighlightedFeature other{category, 0x2C, -1, points, 1, nullptr, 0, nullptr};
        drawer().DrawHighlightedFeature(other);
    }
    EXPECT_EQ(areas().calls.size(), 1u);
    EXPECT_EQ(lines().calls.size(), 2u);
    EXPECT_TRUE(canvas_.calls.empty());
    EXPECT_TRUE(canvas_.images.empty());
}

TEST_F(MapViewDrawerHighlights, TiltedPointsStandWhereTheGroundShowsThem)
{
    drawer().ApplyTilt(0.72f);
    const ScreenPoint at{100, 250};
    int32_t x = 0, y = 0;
    drawer().Projection().Project(at.x, at.y, &x, &y);
    MapViewDrawer::HighlightedFeature point{11, 0x2D, -1, &at, 1, nullptr, 0, nullptr};
    drawer().DrawHighlightedFeature(point);
    EXPECT_EQ(canvas_.calls, (std::vector<std::string>{"dot " + std::to_string(x) + "," + std::to_string(y) +
                                                        ",10 #4660"}));
}

TEST_F(MapViewDrawerHighlights, IdentifiersThatNoLongerResolveAreSkipped)
{
    drawer().AddHighlight(12345, 3, 1);
    drawer().AddHighlight(-1, 0xFFFF, 0);
    EXPECT_EQ(drawer().HighlightCount(), 2u);
    EXPECT_EQ(drawer().DrawFrame(1, 1, 0, 0, 0), MapViewDrawer::kFrameComplete);
    EXPECT_TRUE(canvas_.calls.empty());
    EXPECT_TRUE(canvas_.images.empty());
    EXPECT_TRUE(areas().calls.empty());
    EXPECT_TRUE(lines().calls.empty());
    drawer().ClearHighlights();
    EXPECT_EQ(drawer().HighlightCount(), 0u);
}

}  // namespace
