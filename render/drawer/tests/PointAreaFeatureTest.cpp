#include "FeatureDrawingFixture.h"

#include <algorithm>

namespace featuretest {
namespace {

class PointFeature : public FeatureDrawing {
protected:
    size_t ChangedPixels() const
    {
        return static_cast<size_t>(
            std::count_if(pixels_.begin(), pixels_.end(), [](uint16_t p) { return p != 0x1234; }));
    }
    uint16_t PixelAt(int32_t x, int32_t y) const { return pixels_[static_cast<size_t>(y) * kWidth + x]; }
};

TEST_F(PointFeature, ASymbolIsPaintedAtThePointAndItsRoomReserved)
{
    struct Case {
        float tilt;
        int32_t labelType;
        uint8_t labels;
        bool reserved;
    } cases[] = {{0.0f, 5, 1, true}, {0.0f, 5, 0, false}, {0.0f, 0, 1, false}, {0.6f, 5, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tilt << " " << c.labelType << " " << int{c.labels});
        drawer_.ApplyTilt(c.tilt);
        drawer_.LabelLayout()->BeginFrame();
        points_->at.clear();
        CFeatureHandle handle;
        FakeFeature& f = facts_.Add(handle);
        f.type = 12;
        f.labelType = c.labelType;
        f.shape = Point(100, 250);
        drawer_.displayFlags[4] = c.labels;
        EXPECT_EQ(Draw(11, handle), 1);
        ASSERT_EQ(points_->at.size(), 1u);
        int32_t x = 100, y = 250;
        if (c.tilt > 0.1f)
            drawer_.Projection().Project(100, 250, &x, &y);
        EXPECT_EQ(points_->at[0].x, x);
        EXPECT_EQ(points_->at[0].y, y);
        const auto labels = Labels();
        ASSERT_EQ(labels.size(), c.reserved ? 1u : 0u);
        if (c.reserved) {
            EXPECT_EQ(labels[0]->priority, MapLabelLayout::LabelKindFor(11, 12, 5));
            EXPECT_EQ(labels[0]->key.id, f.key.id);
            EXPECT_EQ(labels[0]->symbolId, 5);
        }
    }
    drawer_.displayFlags[4] = 1;

    // No point part: nothing, and still handled.
    CFeatureHandle none;
    facts_.Add(none).shape = Line({{0, 0}, {1, 1}}, {0, 2});
    points_->at.clear();
    EXPECT_EQ(Draw(11, none), 1);
    EXPECT_TRUE(points_->at.empty());
}

TEST_F(PointFeature, AnAnnotatedPointDrawsOnlyItsAnnotation)
{
    struct Case {
        const char* what;
        int32_t kind;
        size_t labels;
        bool pixels;
    } cases[] = {
        {"light sector", FeatureFacts::kAnnotationLight, 0, true},
        {"plain text", FeatureFacts::kAnnotationText, 1, false},
        {"unknown kind", 7, 0, false},
        {"none", FeatureFacts::kAnnotationNone, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::fill(pixels_.begin(), pixels_.end(), uint16_t{0x1234});
        drawer_.LabelLayout()->BeginFrame();
        points_->at.clear();
        CFeatureHandle handle;
        FakeFeature& f = facts_.Add(handle);
        f.type = 12;
        f.labelType = 5;
        f.annotated = true;
        f.annotationKind = c.kind;
        f.texts = {"Leuchtturm"};
        f.light = {0, 90, 3};
        f.shape = Point(120, 200);
        EXPECT_EQ(Draw(11, handle), 1);
        EXPECT_TRUE(points_->at.empty()) << "no symbol";
        const auto labels = Labels();
        ASSERT_EQ(labels.size(), c.labels);
        if (c.labels != 0) {
            EXPECT_EQ(TextOf(*labels[0]), u"Leuchtturm");
            EXPECT_EQ(labels[0]->priority, 15);
        }
        EXPECT_EQ(ChangedPixels() != 0, c.pixels);
    }
}

TEST_F(PointFeature, ALightSectorTurnsWithTheViewAndTakesItsStyleFromTheColourCode)
{
    struct Case {
        double rotation;
        uint32_t colour;
        int32_t from, to, style;
    } cases[] = {{0.0, 3, 10, 100, 2}, {30.0, 13, 40, 130, 2}, {-45.5, 14, -35, 54, 1}, {0.0, 0, 10, 100, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        std::fill(pixels_.begin(), pixels_.end(), uint16_t{0x1234});
        PointAnnotation annotation;
        annotation.kind = FeatureFacts::kAnnotationLight;
        annotation.light = {10, 100, c.colour};
        MapViewDrawer::DrawAnnotation(annotation, &canvas_, &symbols_, nullptr, nullptr, 120, 160, c.rotation);

        std::vector<uint16_t> expected(pixels_.size(), 0x1234);
        DualCanvas reference(0, expected.data(), kWidth, kHeight);
        MapSymbolSet::DrawLightSector(&reference, nullptr, 120, 160, c.from, c.to,
                                      MapSymbolSet::LightColour(&reference, static_cast<int32_t>(c.colour)), c.style);
        EXPECT_TRUE(pixels_ == expected);
    }
}

TEST_F(PointFeature, AnAnchoredTextStandsByItsPositionCode)
{
    // "Quay" is 32 x 12: a quarter is 8 across and 3 down.
    struct Case {
        int32_t position;
        int32_t x, y;
    } cases[] = {
        {0, 100, 212}, {1, 92, 212}, {2, 68, 212},
        {3, 100, 209}, {4, 92, 209}, {5, 68, 209},
        {6, 100, 200}, {7, 92, 200}, {8, 68, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        drawer_.LabelLayout()->BeginFrame();
        PointAnnotation annotation;
        annotation.kind = FeatureFacts::kAnnotationAnchored;
        annotation.anchored.position = c.position;
        annotation.anchored.dx = 4;
        annotation.anchored.dy = 2;
        std::copy_n(u"Quay", 5, annotation.text);
        MapViewDrawer::DrawAnnotation(annotation, &canvas_, &symbols_, drawer_.LabelLayout(), nullptr, 96, 202, 0.0);
        const auto labels = Labels();
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->anchor[0], c.x);
        EXPECT_EQ(labels[0]->anchor[1], c.y);
        EXPECT_EQ(labels[0]->priority, 0);
        EXPECT_EQ(TextOf(*labels[0]), u"Quay");
    }

    // Without label symbol 0 the text is not placed.
    symbols_.AllocSymbolTable(MapSymbolSet::kLabel, 0);
    drawer_.LabelLayout()->BeginFrame();
    PointAnnotation annotation;
    annotation.kind = FeatureFacts::kAnnotationAnchored;
    std::copy_n(u"Quay", 5, annotation.text);
    MapViewDrawer::DrawAnnotation(annotation, &canvas_, &symbols_, drawer_.LabelLayout(), nullptr, 96, 202, 0.0);
    EXPECT_TRUE(Labels().empty());
}

TEST_F(PointFeature, AnAnchoredTextsMarkerIsABlackCrossThroughThePoint)
{
    for (uint8_t marker : {uint8_t{1}, uint8_t{0}}) {
        SCOPED_TRACE(int{marker});
        std::fill(pixels_.begin(), pixels_.end(), uint16_t{0x1234});
        PointAnnotation annotation;
        annotation.kind = FeatureFacts::kAnnotationAnchored;
        annotation.anchored.marker = marker;
        std::copy_n(u"Quay", 5, annotation.text);
        MapViewDrawer::DrawAnnotation(annotation, &canvas_, &symbols_, nullptr, nullptr, 50, 60, 0.0);
        if (marker == 0) {
            EXPECT_EQ(ChangedPixels(), 0u);
            continue;
        }
        for (auto [x, y] : {std::pair{49, 60}, {50, 60}, {51, 60}, {50, 59}, {50, 61}})
            EXPECT_EQ(PixelAt(x, y), 0) << x << "," << y;
        EXPECT_NE(PixelAt(49, 59), 0);
        EXPECT_NE(PixelAt(51, 61), 0);
    }
}

TEST_F(PointFeature, TheSameEmbeddedIconIsDecodedOnce)
{
    // A 4 x 2 icon of 1-bit planes, hotspot (1, 0); the icon numbers are this test's own.
    FeatureIconData icon;
    icon.width = 4;
    icon.height = 2;
    icon.bitsPerPixel = 1;
    icon.dataPlane = {0xF0, 0xF0};
    icon.maskPlane = {0xF0, 0xF0};
    icon.hotspotX = 1;
    const size_t before = MapViewDrawer::CachedIconCount();

    CFeatureHandle first, second, other;
    for (CFeatureHandle* handle : {&first, &second}) {
        FakeFeature& f = facts_.Add(*handle);
        f.type = 35;
        f.iconNumber = 0x00070001;
        f.hasIcon = true;
        f.icon = icon;
        f.shape = Point(100, 100);
    }
    FakeFeature& o = facts_.Add(other);
    o.type = 35;
    o.iconNumber = 0x00080001;  // the same code on another map
    o.hasIcon = true;
    o.icon = icon;
    o.shape = Point(100, 100);

    EXPECT_EQ(Draw(11, first), 1);
    EXPECT_EQ(Draw(11, second), 1);
    EXPECT_EQ(Draw(11, other), 1);
    EXPECT_EQ(facts_.Of(first).iconReads, 1);
    EXPECT_EQ(facts_.Of(second).iconReads, 0);
    EXPECT_EQ(facts_.Of(other).iconReads, 1);
    EXPECT_EQ(MapViewDrawer::CachedIconCount(), before + 2);
    EXPECT_TRUE(points_->at.empty()) << "an icon is no point symbol";

    const MapViewDrawer::IconEntry* entry = drawer_.GetCachedIcon(&canvas_, second);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->image.flags, MapImage::kFlagColourKey);
    EXPECT_EQ(entry->image.keyColour, 1u);
    EXPECT_EQ(entry->image.width, 4);
    // Drawn with its hotspot and centre at the point: from (100 - 1 - 2, 100 - 0 - 1).
    for (int32_t y = 99; y <= 100; ++y)
        for (int32_t x = 97; x <= 100; ++x)
            EXPECT_EQ(PixelAt(x, y), entry->image.pixels[static_cast<size_t>(y - 99) * 4 + (x - 97)]);
    EXPECT_EQ(PixelAt(96, 99), 0x1234);
    EXPECT_EQ(PixelAt(101, 100), 0x1234);
}

TEST_F(PointFeature, AnIconThatCannotBeDecodedIsNotCached)
{
    const size_t before = MapViewDrawer::CachedIconCount();
    struct Case {
        const char* what;
        int32_t number, width, height, bits;
        size_t plane;
        bool readable;
    } cases[] = {
        {"short planes", 0x00090001, 8, 8, 1, 7, true},
        {"no planes at all", 0x00090002, 8, 8, 1, 0, true},
        {"depth 3", 0x00090003, 8, 1, 3, 8, true},
        {"no width", 0x00090004, 0, 8, 1, 8, true},
        {"wider than an image", 0x00090005, 70000, 1, 1, 8750, true},
        {"unreadable", 0x00090006, 8, 8, 1, 8, false},
        {"no icon code", -1, 8, 8, 1, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFeatureHandle handle;
        FakeFeature& f = facts_.Add(handle);
        f.type = 35;
        f.iconNumber = c.number;
        f.hasIcon = c.readable;
        f.icon.width = c.width;
        f.icon.height = c.height;
        f.icon.bitsPerPixel = c.bits;
        f.icon.dataPlane.assign(c.plane, 0xFF);
        f.icon.maskPlane.assign(c.plane, 0xFF);
        f.shape = Point(10, 10);
        EXPECT_EQ(Draw(11, handle), 1);
        EXPECT_EQ(drawer_.GetCachedIcon(&canvas_, handle), nullptr);
    }
    EXPECT_EQ(MapViewDrawer::CachedIconCount(), before);
    // Only type 35 has an icon.
    CFeatureHandle plain;
    FakeFeature& p = facts_.Add(plain);
    p.type = 34;
    p.iconNumber = 0x00090007;
    p.hasIcon = true;
    EXPECT_EQ(drawer_.GetCachedIcon(&canvas_, plain), nullptr);
}

TEST_F(PointFeature, AnnotationsReadAsUnusableWhenTheirPartCannotBeRead)
{
    CFeatureHandle handle;
    FakeFeature& f = facts_.Add(handle);
    f.annotated = true;
    f.annotationKind = FeatureFacts::kAnnotationText;  // but no text
    EXPECT_EQ(drawer_.ReadAnnotation(handle).kind, PointAnnotation::kUnusable);
    f.texts = {"Kai"};
    const PointAnnotation text = drawer_.ReadAnnotation(handle);
    EXPECT_EQ(text.kind, FeatureFacts::kAnnotationText);
    EXPECT_EQ(std::u16string(text.text), u"Kai");
    f.annotated = false;
    EXPECT_EQ(drawer_.ReadAnnotation(handle).kind, PointAnnotation::kUnusable);
    // Marked as annotated, but the service finds no annotation part.
    f.annotated = true;
    f.annotationKind = FeatureFacts::kAnnotationNone;
    EXPECT_EQ(drawer_.ReadAnnotation(handle).kind, PointAnnotation::kUnusable);
}

class AreaFeature : public FeatureDrawing {
protected:
    void TearDown() override
    {
        for (int32_t i = 284; i <= 286; ++i)
            MapSymbolSet::SetMapColor(i, saved_[i - 284]);
    }
    uint16_t saved_[3] = {MapSymbolSet::GetMapColor(284), MapSymbolSet::GetMapColor(285),
                          MapSymbolSet::GetMapColor(286)};
};

TEST_F(AreaFeature, DepthAreasTakeTheirDepthColourAndWhiteIsNotDrawn)
{
    MapSymbolSet::SetMapColor(284, 0xFFFF);
    MapSymbolSet::SetMapColor(285, 0x001F);
    MapSymbolSet::SetMapColor(286, 0x07E0);
    struct Case {
        const char* what;
        bool annotated, depth;
        double values[2];
        size_t drawn;
        uint32_t colour;
    } cases[] = {
        {"deep water, white", true, true, {30.0, 1.0}, 0, 0},
        {"shallow", true, true, {2.0, 1.0}, 1, 0x001F},
        {"medium", true, true, {10.0, 1.0}, 1, 0x07E0},
        {"annotated without depth", true, false, {0, 0}, 1, MapSymbolSet::GetMapColor(7)},
        {"depth but no annotation", false, true, {2.0, 1.0}, 1, MapSymbolSet::GetMapColor(7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        areas_->drawn.clear();
        CFeatureHandle handle;
        FakeFeature& f = facts_.Add(handle);
        f.annotated = c.annotated;
        f.hasDepth = c.depth;
        f.depth[0] = c.values[0];
        f.depth[1] = c.values[1];
        f.shape = Area({{0, 0}, {40, 0}, {40, 40}});
        EXPECT_EQ(Draw(12, handle), 1);
        ASSERT_EQ(areas_->drawn.size(), c.drawn);
        if (c.drawn != 0) {
            EXPECT_EQ(areas_->drawn[0].colour, c.colour);
        }
    }
}

TEST_F(AreaFeature, AnAreaIsDrawnWithItsEdgeFlagsAndItsLabelRoomAtItsCentre)
{
    CFeatureHandle handle;
    FakeFeature& f = facts_.Add(handle);
    f.type = 23;
    f.colourNumber = 258;
    f.mapColour = 0x00FF00;
    f.labelType = 6;
    f.hasBounds = true;
    f.bounds = {10.0, 10.01, 50.0, 50.01};
    f.shape = Area({{0, 0}, {40, 0}, {40, 40}, {0, 40}});
    EXPECT_EQ(Draw(12, handle), 1);
    ASSERT_EQ(areas_->drawn.size(), 1u);
    EXPECT_EQ(areas_->drawn[0].points.size(), 4u);
    EXPECT_EQ(areas_->drawn[0].colour, canvas_.ColorRefTo565(0x00FF00));
    const auto* area = static_cast<const CAreaShape*>(f.shape.get());
    EXPECT_EQ(areas_->drawn[0].edgeFlags, area->flags.data());
    EXPECT_EQ(f.levelsAsked, std::vector<int32_t>{3});

    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    const ScreenPoint centre = transform_.GeoToView({10.005, 50.005});
    EXPECT_EQ(labels[0]->anchor[0], centre.x);
    EXPECT_EQ(labels[0]->anchor[1], centre.y);
    EXPECT_EQ(labels[0]->priority, MapLabelLayout::LabelKindFor(12, 23, 6));

    // Edge flags that do not cover the points are not handed on.
    CFeatureHandle short_;
    FakeFeature& s = facts_.Add(short_);
    s.shape = Area({{0, 0}, {40, 0}, {40, 40}});
    static_cast<CAreaShape*>(s.shape.get())->flags.resize(2);
    areas_->drawn.clear();
    EXPECT_EQ(Draw(12, short_), 1);
    ASSERT_EQ(areas_->drawn.size(), 1u);
    EXPECT_EQ(areas_->drawn[0].edgeFlags, nullptr);
}

TEST_F(AreaFeature, WithoutAnAreaPartNothingIsDrawn)
{
    CFeatureHandle none, empty, line;
    facts_.Add(none);
    facts_.Add(empty).shape = Area({});
    facts_.Add(line).shape = Line({{0, 0}, {10, 0}}, {0, 2});
    for (CFeatureHandle* handle : {&none, &empty, &line})
        EXPECT_EQ(Draw(12, *handle), 1);
    EXPECT_TRUE(areas_->drawn.empty());
}

}  // namespace
}  // namespace featuretest
