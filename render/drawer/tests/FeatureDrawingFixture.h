// A drawer on a 240 x 320 canvas with a symbol set of one line, area, point and label symbol
// of each number it needs, recording painters, and features read from a table.
#pragma once

#include "CFeatureHandle.h"
#include "CFeatureShapes.h"
#include "CViewTransform.h"
#include "DualCanvas.h"
#include "FeatureFacts.h"
#include "MapLabelLayout.h"
#include "MapSymbolSet.h"
#include "MapViewDrawer.h"
#include "cvnSkinStyles.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace featuretest {

constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;

// One feature as the table gives it.
struct FakeFeature {
    uint16_t type = 1;
    int32_t colourNumber = 7;
    int32_t mapColour = -1;
    int32_t featureClass = -1;
    int32_t labelType = 0;
    MapLabelKey key{100, 3, 0};
    bool annotated = false;
    int32_t annotationKind = FeatureFacts::kAnnotationNone;
    std::vector<std::string> texts;
    AnchoredTextRecord anchored;
    LightSectorRecord light;
    bool hasDepth = false;
    double depth[2] = {0, 0};
    std::unique_ptr<CShape> shape;
    bool hasEnds = false;
    MapPoint ends[2] = {};
    bool hasBounds = false;
    MapBox bounds{};
    int32_t iconNumber = -1;
    bool hasIcon = false;
    FeatureIconData icon;
    bool hasText = false;
    FeatureTextLabel text;
    int32_t brand = -1;
    std::array<int32_t, 3> extent{1, 2, 3};

    // What the drawing asked for.
    std::vector<int32_t> levelsAsked;
    int32_t iconReads = 0;
    CShapeSet shapes;
};

class FakeFacts final : public FeatureFacts {
public:
    // A handle's earlier entry (a handle made again at the same address) is forgotten.
    FakeFeature& Add(CFeatureHandle& handle)
    {
        m_features.erase(&handle);
        return m_features[&handle];
    }
    FakeFeature& Of(CFeatureHandle& handle) { return m_features.at(&handle); }

    uint16_t TypeCode(CFeatureHandle& f) override { return Of(f).type; }
    int32_t ColourNumber(CFeatureHandle& f) override { return Of(f).colourNumber; }
    int32_t MapColour(CFeatureHandle& f) override { return Of(f).mapColour; }
    int32_t FeatureClass(CFeatureHandle& f) override { return Of(f).featureClass; }
    int32_t LabelType(CFeatureHandle& f) override { return Of(f).labelType; }
    MapLabelKey LabelKey(CFeatureHandle& f) override { return Of(f).key; }
    bool HasAnnotation(CFeatureHandle& f) override { return Of(f).annotated; }
    int32_t AnnotationKind(CFeatureHandle& f) override { return Of(f).annotationKind; }
    bool AnnotationText(CFeatureHandle& f, int32_t index, std::string* out) override
    {
        const FakeFeature& feature = Of(f);
        if (index < 0 || static_cast<size_t>(index) >= feature.texts.size())
            return false;
        *out = feature.texts[static_cast<size_t>(index)];
        return true;
    }
    bool AnchoredText(CFeatureHandle& f, AnchoredTextRecord* out) override
    {
        *out = Of(f).anchored;
        return true;
    }
    bool LightSector(CFeatureHandle& f, LightSectorRecord* out) override
    {
        *out = Of(f).light;
        return true;
    }
    bool DepthRecord(CFeatureHandle& f, double* first, double* second) override
    {
        const FakeFeature& feature = Of(f);
        *first = feature.depth[0];
        *second = feature.depth[1];
        return feature.hasDepth;
    }
    const CShapeSet* Shapes(CFeatureHandle& f, int32_t level) override
    {
        FakeFeature& feature = Of(f);
        feature.levelsAsked.push_back(level);
        if (feature.shape == nullptr)
            return nullptr;
        feature.shapes.Attach(feature.shape.get());
        return &feature.shapes;
    }
    bool GeometryEnds(CFeatureHandle& f, MapPoint* first, MapPoint* last) override
    {
        const FakeFeature& feature = Of(f);
        *first = feature.ends[0];
        *last = feature.ends[1];
        return feature.hasEnds;
    }
    bool Bounds(CFeatureHandle& f, MapBox* out) override
    {
        *out = Of(f).bounds;
        return Of(f).hasBounds;
    }
    int32_t IconNumber(CFeatureHandle& f) override { return Of(f).iconNumber; }
    bool IconData(CFeatureHandle& f, FeatureIconData* out) override
    {
        FakeFeature& feature = Of(f);
        ++feature.iconReads;
        *out = feature.icon;
        return feature.hasIcon;
    }
    int32_t BrandNumber(CFeatureHandle& f) override { return Of(f).brand; }
    std::array<int32_t, 3> GeometryExtent(CFeatureHandle& f) override { return Of(f).extent; }
    bool TextLabel(CFeatureHandle& f, FeatureTextLabel* out) override
    {
        *out = Of(f).text;
        return Of(f).hasText;
    }
    void Decode(CFeatureHandle&, const char* text, char16_t* out, size_t units) override
    {
        size_t i = 0;
        for (; text[i] != 0 && i + 1 < units; ++i)
            out[i] = static_cast<unsigned char>(text[i]);
        out[i] = 0;
    }

private:
    std::map<const CFeatureHandle*, FakeFeature> m_features;
};

struct Drawn {
    std::vector<PainterPoint> points;
    uint32_t colour = 0;
    const uint8_t* edgeFlags = nullptr;
    const cvnSkin::StyleRecord* style = nullptr;
};

class RecordingPainter final : public Painter {
public:
    using Painter::Painter;
    int32_t Draw(const FeatureGeometry& g, const cvnSkin::StyleRecord* style) override { return Record(g, style); }
    int32_t DrawProjected(const FeatureGeometry& g, const cvnSkin::StyleRecord* style) override
    {
        return Record(g, style);
    }
    std::vector<Drawn> drawn;

private:
    int32_t Record(const FeatureGeometry& g, const cvnSkin::StyleRecord* style)
    {
        drawn.push_back({std::vector<PainterPoint>(g.points, g.points + g.count), g.colour, g.edgeFlags, style});
        return 1;
    }
};

class RecordingSymbolPainter final : public SymbolPainter {
public:
    using SymbolPainter::SymbolPainter;
    int32_t Draw(const PainterPoint& point, const cvnSkin::StyleRecord*) override
    {
        at.push_back(point);
        return 1;
    }
    std::vector<PainterPoint> at;
};

// Every text is 8 pixels a unit wide and 12 high.
class FixedTextStyle final : public cvnSkin::TextStyle {
public:
    uint16_t GetTextWidth(const char16_t* text) const override
    {
        return static_cast<uint16_t>(8 * std::char_traits<char16_t>::length(text));
    }
    uint16_t GetTextHeight() const override { return 12; }
};

class FeatureDrawing : public ::testing::Test {
protected:
    static constexpr int32_t kLineSymbols = 64;
    static constexpr int32_t kLabelSymbols = 22;

    void SetUp() override
    {
        projection_.SetupFromScale({120, 160}, {10.0, 50.0}, 3000.0, CProjection::kPixelsPerUnit);
        projection_.SetBounds({0, 0, kWidth, kHeight});
        projection_.SetGrid({1e-5, 1e-5, 0.0, 0.0}, {9.5, 10.5, 49.5, 50.5});
        drawer_.AttachTarget(&canvas_, nullptr, &symbols_);
        drawer_.SetFeatureFacts(&facts_);

        PainterSet& painters = drawer_.Painters();
        lines_ = new RecordingPainter(&painters);
        delete painters.linePainters[1];
        painters.linePainters[1] = lines_;
        areas_ = new RecordingPainter(&painters);
        delete painters.areaPainters[1];
        painters.areaPainters[1] = areas_;
        points_ = new RecordingSymbolPainter(&painters);
        delete painters.symbolPainters[1];
        painters.symbolPainters[1] = points_;

        lineStyle_.kind = 0;
        lineStyle_.painterType = 1;
        areaStyle_.kind = 1;
        areaStyle_.painterType = 1;
        pointStyle_.kind = 2;
        pointStyle_.painterType = 1;
        Fill(MapSymbolSet::kLine, kLineSymbols, &lineStyle_);
        Fill(MapSymbolSet::kArea, kLineSymbols, &areaStyle_);
        Fill(MapSymbolSet::kPoint, kLineSymbols, &pointStyle_);
        Fill(MapSymbolSet::kLabel, kLabelSymbols, &textStyle_);
        Fill(MapSymbolSet::kShield, kLabelSymbols, &textStyle_);
    }

    void Fill(int32_t table, int32_t count, const cvnSkin::StyleRecord* style)
    {
        levels_.push_back(std::make_unique<const cvnSkin::StyleRecord*[]>(1));
        levels_.back()[0] = style;
        variants_.push_back(std::make_unique<SymbolVariants>());
        variants_.back()->levels = levels_.back().get();
        variants_.back()->levelCount = 1;
        symbols_.AllocSymbolTable(table, count);
        for (int32_t i = 0; i < count; ++i)
            symbols_.SetSymbol(table, i, variants_.back().get());
    }

    static std::unique_ptr<CShape> Line(std::vector<ScreenPoint> points, std::vector<uint16_t> starts)
    {
        auto line = std::make_unique<CLineShape>();
        line->points = std::move(points);
        line->partStarts = std::move(starts);
        return line;
    }
    static std::unique_ptr<CShape> Area(std::vector<ScreenPoint> points)
    {
        auto area = std::make_unique<CAreaShape>();
        area->flags.assign(points.size(), 1);
        area->partStarts = {0, static_cast<uint16_t>(points.size())};
        area->points = std::move(points);
        return area;
    }
    static std::unique_ptr<CShape> Point(int32_t x, int32_t y)
    {
        auto point = std::make_unique<CPointShape>();
        point->point = {x, y};
        return point;
    }

    // The labels of the frame being built.
    std::vector<const MapLabel*> Labels() const
    {
        std::vector<const MapLabel*> out;
        for (const auto& [key, label] : drawer_.LabelLayout()->Current())
            out.push_back(label.get());
        return out;
    }
    static std::u16string TextOf(const MapLabel& label) { return std::u16string(label.text); }

    int32_t Draw(int32_t category, CFeatureHandle& feature)
    {
        return drawer_.DrawCategory(category, feature, transform_);
    }

    std::vector<uint16_t> pixels_ = std::vector<uint16_t>(size_t{kWidth} * kHeight, 0x1234);
    DualCanvas canvas_{0, pixels_.data(), kWidth, kHeight};
    MapSymbolSet symbols_{4};
    CProjection projection_;
    CViewTransform transform_{&projection_};
    FakeFacts facts_;
    MapViewDrawer drawer_{nullptr};
    RecordingPainter* lines_ = nullptr;
    RecordingPainter* areas_ = nullptr;
    RecordingSymbolPainter* points_ = nullptr;
    cvnSkin::LineStyle1 lineStyle_;
    cvnSkin::AreaStyle1 areaStyle_;
    cvnSkin::SymbolStyle1 pointStyle_;
    FixedTextStyle textStyle_;
    std::vector<std::unique_ptr<const cvnSkin::StyleRecord*[]>> levels_;
    std::vector<std::unique_ptr<SymbolVariants>> variants_;
};

}  // namespace featuretest
