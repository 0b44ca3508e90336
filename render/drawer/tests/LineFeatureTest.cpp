#include "FeatureDrawingFixture.h"

namespace featuretest {
namespace {

class LineFeature : public FeatureDrawing {};

TEST_F(LineFeature, ContourLinesDrawOnlyWhileContoursAreShown)
{
    struct Case {
        uint16_t type;
        uint8_t contours;
        int32_t result;
        size_t drawn;
    } cases[] = {{48, 0, 0, 0}, {49, 0, 0, 0}, {48, 1, 1, 1}, {47, 0, 1, 1}, {50, 0, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CFeatureHandle handle;
        FakeFeature& f = facts_.Add(handle);
        f.type = c.type;
        f.shape = Line({{10, 10}, {50, 10}}, {0, 2});
        drawer_.displayFlags[5] = c.contours;
        lines_->drawn.clear();
        EXPECT_EQ(Draw(13, handle), c.result);
        EXPECT_EQ(lines_->drawn.size(), c.drawn);
        // A refused contour is not even shaped.
        EXPECT_EQ(f.levelsAsked.empty(), c.result == 0);
    }
}

TEST_F(LineFeature, MajorRoadsUseTheirFullGeometryOnlyInFullQualityFrames)
{
    struct Case {
        uint16_t type;
        uint8_t highQuality;
        int32_t level;
    } cases[] = {{0, 1, 0}, {9, 1, 0}, {10, 1, 3}, {9, 0, 3}, {2, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << int{c.highQuality});
        CFeatureHandle handle;
        FakeFeature& f = facts_.Add(handle);
        f.type = c.type;
        f.shape = Line({{10, 10}, {50, 10}}, {0, 2});
        canvas_.highQuality = c.highQuality;
        EXPECT_EQ(Draw(13, handle), 1);
        ASSERT_EQ(f.levelsAsked.size(), 1u);
        EXPECT_EQ(f.levelsAsked[0], c.level);
    }
}

TEST_F(LineFeature, ASmallFeatureIsOneSegmentBetweenItsFirstAndLastPoints)
{
    CFeatureHandle handle;
    FakeFeature& f = facts_.Add(handle);
    f.shape = Line({{1, 1}, {2, 2}, {3, 3}, {4, 4}}, {0, 4});
    f.hasEnds = true;
    f.ends[0] = {10.0, -50.0};
    f.ends[1] = {10.001, -50.001};
    drawer_.smallFeature = 1;
    EXPECT_EQ(Draw(13, handle), 1);
    ASSERT_EQ(lines_->drawn.size(), 1u);
    const ScreenPoint a = transform_.GeoToView(f.ends[0]);
    const ScreenPoint b = transform_.GeoToView(f.ends[1]);
    ASSERT_EQ(lines_->drawn[0].points.size(), 2u);
    EXPECT_EQ(lines_->drawn[0].points[0].x, a.x);
    EXPECT_EQ(lines_->drawn[0].points[0].y, a.y);
    EXPECT_EQ(lines_->drawn[0].points[1].x, b.x);
    EXPECT_EQ(lines_->drawn[0].points[1].y, b.y);
    EXPECT_NE(a.x, b.x);
    EXPECT_TRUE(f.levelsAsked.empty()) << "the shape is not built";

    // Without a geometry there is nothing to draw.
    CFeatureHandle empty;
    facts_.Add(empty);
    EXPECT_EQ(Draw(13, empty), 0);
}

TEST_F(LineFeature, PartsOfOnePointAndPartsPastThePointsAreSkipped)
{
    struct Case {
        const char* what;
        std::vector<uint16_t> starts;
        std::vector<size_t> drawnSizes;
    } cases[] = {
        {"one-point middle part", {0, 3, 4, 6}, {3, 2}},
        {"table past the points", {0, 2, 9}, {2}},
        {"a part backwards", {0, 4, 2, 6}, {4, 4}},
        {"no parts", {0}, {}},
        {"no table", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFeatureHandle handle;
        FakeFeature& f = facts_.Add(handle);
        f.shape = Line({{0, 0}, {10, 0}, {20, 0}, {30, 5}, {40, 5}, {50, 5}}, c.starts);
        lines_->drawn.clear();
        EXPECT_EQ(Draw(13, handle), 1);
        ASSERT_EQ(lines_->drawn.size(), c.drawnSizes.size());
        for (size_t i = 0; i < c.drawnSizes.size(); ++i)
            EXPECT_EQ(lines_->drawn[i].points.size(), c.drawnSizes[i]);
    }
    // The last part of the first case starts at point 4.
    CFeatureHandle handle;
    FakeFeature& f = facts_.Add(handle);
    f.shape = Line({{0, 0}, {10, 0}, {20, 0}, {30, 5}, {40, 5}, {50, 5}}, {0, 3, 4, 6});
    lines_->drawn.clear();
    Draw(13, handle);
    ASSERT_EQ(lines_->drawn.size(), 2u);
    EXPECT_EQ(lines_->drawn[1].points[0].x, 40);

    // No line part, or no point in it: refused.
    CFeatureHandle none, noPoints, point;
    facts_.Add(none);
    facts_.Add(noPoints).shape = Line({}, {0, 0});
    facts_.Add(point).shape = Point(5, 5);
    EXPECT_EQ(Draw(13, none), 0);
    EXPECT_EQ(Draw(13, noPoints), 0);
    EXPECT_EQ(Draw(13, point), 0);
}

TEST_F(LineFeature, ColourNumbersOfTheMapsOwnColoursUseTheMapsColour)
{
    const uint16_t table258 = MapSymbolSet::GetMapColor(258);
    struct Case {
        int32_t number;
        int32_t mapColour;
        uint32_t colour;
    } cases[] = {
        {258, 0x0000FF, canvas_.ColorRefTo565(0x0000FF)},
        {256, 0x00FF00, canvas_.ColorRefTo565(0x00FF00)},
        {261, 0xFF0000, canvas_.ColorRefTo565(0xFF0000)},
        {262, 0xFF0000, MapSymbolSet::GetMapColor(262)},
        {7, 0xFF0000, MapSymbolSet::GetMapColor(7)},
        // A map without colours of its own keeps the table's.
        {258, -1, table258},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        CFeatureHandle handle;
        FakeFeature& f = facts_.Add(handle);
        f.colourNumber = c.number;
        f.mapColour = c.mapColour;
        f.shape = Line({{0, 0}, {10, 0}}, {0, 2});
        lines_->drawn.clear();
        EXPECT_EQ(Draw(13, handle), 1);
        ASSERT_EQ(lines_->drawn.size(), 1u);
        EXPECT_EQ(lines_->drawn[0].colour, c.colour);
    }
}

TEST_F(LineFeature, TheClassesOverridesChooseSymbolAndColour)
{
    cvnSkin::LineStyle1 other;
    other.kind = 0;
    other.painterType = 1;
    const cvnSkin::StyleRecord* levels[1] = {&other};
    const SymbolVariants variants{levels, 1};
    symbols_.SetSymbol(MapSymbolSet::kLine, 12, &variants);
    symbols_.SetClassOverride(2, 12);
    symbols_.SetColourOverride(2, 258);
    symbols_.EnableColourOverride(true);

    CFeatureHandle handle;
    FakeFeature& f = facts_.Add(handle);
    f.type = 3;
    f.featureClass = 2;
    f.mapColour = 0x00FFFF;
    f.shape = Line({{0, 0}, {10, 0}}, {0, 2});
    EXPECT_EQ(Draw(13, handle), 1);
    ASSERT_EQ(lines_->drawn.size(), 1u);
    EXPECT_EQ(lines_->drawn[0].style, &other);
    EXPECT_EQ(lines_->drawn[0].colour, canvas_.ColorRefTo565(0x00FFFF));
}

TEST_F(LineFeature, AnnotationsAreLabelledAlongTheLine)
{
    struct Case {
        uint16_t type;
        std::vector<std::string> texts;
        uint8_t labels;
        const char16_t* label;  // none: no label
        int32_t kind;
    } cases[] = {
        {3, {"Bahnhof", "xx"}, 1, u"Bahnh", 10},
        {3, {"ABC"}, 1, u"A", 10},
        {3, {"AB"}, 1, u"AB", 10},
        {3, {"Bahnhof"}, 0, nullptr, 0},
        // Contours carry their value in the second text, whole.
        {48, {"ignored", "1200"}, 1, u"1200", 13},
        {48, {"ignored", ""}, 1, nullptr, 0},
        {49, {"only"}, 1, nullptr, 0},
    };
    drawer_.displayFlags[5] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.texts[0]);
        drawer_.LabelLayout()->BeginFrame();
        CFeatureHandle handle;
        FakeFeature& f = facts_.Add(handle);
        f.type = c.type;
        f.annotated = true;
        f.labelType = 5;
        f.texts = c.texts;
        f.shape = Line({{20, 100}, {60, 100}, {100, 100}}, {0, 3});
        drawer_.displayFlags[4] = c.labels;
        lines_->drawn.clear();
        EXPECT_EQ(Draw(13, handle), 1);
        EXPECT_EQ(lines_->drawn.size(), 1u);
        const auto labels = Labels();
        if (c.label == nullptr) {
            EXPECT_TRUE(labels.empty());
            continue;
        }
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(TextOf(*labels[0]), c.label);
        EXPECT_EQ(labels[0]->priority, c.kind);
        // At the middle of the first segment.
        EXPECT_EQ(labels[0]->anchor[0], 40);
    }
    drawer_.displayFlags[4] = 1;
}

TEST_F(LineFeature, NamesAndShieldsArePlacedAlongEachPart)
{
    struct Case {
        const char* what;
        uint16_t type;
        int32_t labelType;
        uint8_t lineOption;
        int32_t kind;
        uint8_t alongLine;
    } cases[] = {
        {"major road name", 2, 5, 0, 6, 0},
        {"name with the line-label option", 2, 6, 1, 6, 1},
        {"street name", 16, 5, 1, 10, 1},
        {"other line", 30, 5, 0, 14, 0},
        {"shield", 2, 3, 0, 5, 1},
        {"label type 2 is a shield", 2, 2, 0, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drawer_.LabelLayout()->BeginFrame();
        drawer_.lineOption = c.lineOption;
        CFeatureHandle handle;
        FakeFeature& f = facts_.Add(handle);
        f.type = c.type;
        f.labelType = c.labelType;
        f.key = {700, 4, 0};
        f.extent = {11, 12, 13};
        f.shape = Line({{20, 150}, {120, 150}, {220, 150}}, {0, 3});
        EXPECT_EQ(Draw(13, handle), 1);
        const auto labels = Labels();
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->key.id, 700);
        EXPECT_EQ(labels[0]->key.subKey, 4);
        EXPECT_EQ(labels[0]->priority, c.kind);
        EXPECT_EQ(labels[0]->symbolId, c.labelType);
        EXPECT_EQ(labels[0]->alongLine, c.alongLine);
        EXPECT_EQ(labels[0]->position.extent, f.extent);
    }
    drawer_.lineOption = 0;

    // No name without a label type, while labels are off, or on an annotated line.
    for (int32_t variant = 0; variant < 3; ++variant) {
        drawer_.LabelLayout()->BeginFrame();
        CFeatureHandle handle;
        FakeFeature& f = facts_.Add(handle);
        f.type = 2;
        f.labelType = variant == 0 ? 0 : 5;
        f.annotated = variant == 2;
        f.shape = Line({{20, 150}, {120, 150}, {220, 150}}, {0, 3});
        drawer_.displayFlags[4] = variant == 1 ? 0 : 1;
        EXPECT_EQ(Draw(13, handle), 1);
        EXPECT_TRUE(Labels().empty()) << variant;
    }
    drawer_.displayFlags[4] = 1;
}

TEST_F(LineFeature, AMissingLineSymbolDrawsAndLabelsNothing)
{
    for (int32_t symbol : {kLineSymbols, 1000, -2}) {
        SCOPED_TRACE(symbol);
        drawer_.LabelLayout()->BeginFrame();
        symbols_.SetClassOverride(1, symbol);
        CFeatureHandle handle;
        FakeFeature& f = facts_.Add(handle);
        f.featureClass = 1;
        f.annotated = true;
        f.texts = {"Bahnhof"};
        f.shape = Line({{20, 100}, {60, 100}}, {0, 2});
        EXPECT_EQ(Draw(13, handle), 1);
        EXPECT_TRUE(lines_->drawn.empty());
        EXPECT_TRUE(Labels().empty());
    }
}

TEST_F(LineFeature, PartsGoToTheDeferredLevelOfTheStep)
{
    std::vector<uint8_t> arena(4096);
    drawer_.Painters().SetQueueArena(static_cast<uint32_t>(arena.size()), arena.data());
    drawer_.currentBucket = 2;
    CFeatureHandle handle;
    facts_.Add(handle).shape = Line({{0, 0}, {10, 0}, {20, 0}, {30, 0}}, {0, 2, 4});
    EXPECT_EQ(Draw(13, handle), 1);
    EXPECT_TRUE(lines_->drawn.empty()) << "queued";
    drawer_.Painters().DrawQueueLevel(2);
    EXPECT_EQ(lines_->drawn.size(), 2u);
    drawer_.Painters().ClearQueue(true);
    drawer_.Painters().SetQueueArena(0, nullptr);
}

}  // namespace
}  // namespace featuretest
