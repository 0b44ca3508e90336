// The drawings of single map features: lines, points with their annotations and embedded icons,
// areas, the map's free texts and points of interest.
#include "MapViewDrawer.h"

#include "CFeatureHandle.h"
#include "CFeatureShapes.h"
#include "CGeoSelection.h"
#include "CViewTransform.h"
#include "FeatureFacts.h"
#include "MapCanvas.h"
#include "MapLabelLayout.h"
#include "MapSymbolSet.h"
#include "PointObjectCollector.h"
#include "cvnSkinStyles.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// Contour lines: drawn only while contours are shown.
constexpr uint16_t kContourType = 48;
constexpr uint16_t kContourIndexType = 49;
constexpr int32_t kFullDetail = 0;
constexpr int32_t kReducedDetail = 3;
// Major roads keep their full geometry in full-quality frames.
constexpr uint16_t kMajorRoadTypes = 10;
constexpr int32_t kFirstOwnColour = 256;
constexpr int32_t kLastOwnColour = 261;
constexpr int32_t kAnnotationKind = 10;
constexpr int32_t kContourValueKind = 13;
// Names of this label type follow the line even without the line-label option.
constexpr int32_t kAlongLineLabelType = 2;
constexpr int32_t kPointTextKind = 15;
constexpr int32_t kAnchoredTextKind = 0;
constexpr int32_t kPlainLabelSymbol = 5;
constexpr int32_t kAnchoredTextSymbol = 0;
constexpr uint16_t kIconType = 35;
// A depth colour the skin leaves white is no colour: the area is not filled.
constexpr uint16_t kNoDepthColour = 0xFFFF;
constexpr uint32_t kIconKeyColour = 1;
// Light colour codes 1 to 13 are real lights (style 2); any other is drawn plainly.
constexpr uint32_t kLastLightColour = 13;

bool IsContour(uint16_t type) { return type == kContourType || type == kContourIndexType; }

int32_t Truncated(double degrees)
{
    // Out-of-range angles have no meaning; they are drawn from 0.
    if (!(degrees > -2147483648.0 && degrees < 2147483647.0))
        return 0;
    return static_cast<int32_t>(degrees);
}

// The process-wide cache: entries live until the program ends.
class IconCache {
public:
    static IconCache& Instance()
    {
        static IconCache cache;
        return cache;
    }
    MapViewDrawer::IconEntry* Find(int32_t number) const
    {
        for (const auto& entry : m_entries)
            if (entry->number == number)
                return entry.get();
        return nullptr;
    }
    MapViewDrawer::IconEntry* Add(std::unique_ptr<MapViewDrawer::IconEntry> entry)
    {
        try {
            m_entries.push_back(std::move(entry));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        return m_entries.back().get();
    }
    size_t Count() const { return m_entries.size(); }

private:
    std::vector<std::unique_ptr<MapViewDrawer::IconEntry>> m_entries;
};

}  // namespace

FeatureFacts& MapViewDrawer::Facts() const
{
    return featureFacts != nullptr ? *featureFacts : MapServiceFeatureFacts::Instance();
}

uint32_t MapViewDrawer::FeatureColour(CFeatureHandle& feature, int32_t featureClass) const
{
    FeatureFacts& facts = Facts();
    const int32_t number = symbolSet->GetColourOverride(facts.ColourNumber(feature), featureClass);
    if (number >= kFirstOwnColour && number <= kLastOwnColour && canvas != nullptr) {
        // A map without a colour of its own keeps the table's colour of that number.
        const int32_t own = facts.MapColour(feature);
        if (own >= 0)
            return canvas->ColorRefTo565(static_cast<uint32_t>(own));
    }
    return MapSymbolSet::GetMapColor(number);
}

int32_t MapViewDrawer::DrawLineFeature(CFeatureHandle& feature, const CViewTransform& transform)
{
    FeatureFacts& facts = Facts();
    const uint16_t type = facts.TypeCode(feature);
    if (IsContour(type) && displayFlags[5] == 0)
        return 0;
    if (symbolSet == nullptr)
        return 0;
    const int32_t level = painters.HighQuality() && type < kMajorRoadTypes ? kFullDetail : kReducedDetail;

    std::vector<PainterPoint> points;
    std::vector<uint16_t> starts;
    if (smallFeature != 0) {
        // Too small to show its shape: one segment from its first to its last point.
        MapPoint first{}, last{};
        if (!facts.GeometryEnds(feature, &first, &last))
            return 0;
        const ScreenPoint a = transform.GeoToView(first);
        const ScreenPoint b = transform.GeoToView(last);
        points = {{a.x, a.y}, {b.x, b.y}};
        starts = {0, 2};
    } else {
        const CShapeSet* shapes = facts.Shapes(feature, level);
        const CShapeRef* ref = shapes != nullptr ? shapes->GetLineRef() : nullptr;
        const CLineShape* line = ref != nullptr ? ref->GetLines() : nullptr;
        if (line == nullptr || line->points.empty())
            return 0;
        points.reserve(line->points.size());
        for (const ScreenPoint& p : line->points)
            points.push_back({p.x, p.y});
        starts = line->partStarts;
    }

    const int32_t featureClass = facts.FeatureClass(feature);
    const cvnSkin::StyleRecord* symbol = symbolSet->GetLineSymbol(symbolSet->GetClassOverride(type, featureClass));
    if (symbol == nullptr)
        return 1;
    const uint32_t colour = FeatureColour(feature, featureClass);

    // The label text is the same on every part.
    const bool labels = displayFlags[4] != 0 && labelLayout != nullptr;
    const bool annotated = facts.HasAnnotation(feature);
    char16_t text[MapLabelLayout::kTextUnits] = {};
    int32_t textKind = 0;
    if (labels && annotated) {
        std::string raw;
        if (!IsContour(type)) {
            if (facts.AnnotationText(feature, 0, &raw)) {
                facts.Decode(feature, raw.c_str(), text, MapLabelLayout::kTextUnits);
                // The last two characters are not part of the label; a pair they would cut goes whole.
                size_t length = std::char_traits<char16_t>::length(text);
                if (length > 2) {
                    length -= 2;
                    if (text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF)
                        --length;
                    text[length] = 0;
                }
                textKind = kAnnotationKind;
            }
        } else if (facts.AnnotationText(feature, 1, &raw) && !raw.empty()) {
            facts.Decode(feature, raw.c_str(), text, MapLabelLayout::kTextUnits);
            textKind = kContourValueKind;
        }
    }

    // Without an annotation the feature's name (or shield) is placed along each part.
    const int32_t labelType = labels && !annotated ? facts.LabelType(feature) : 0;
    const int32_t nameKind =
        labelType != 0 ? MapLabelLayout::LabelKindFor(MapLabelLayout::kGroupLine, type, labelType) : 0;
    const MapLabelKey key = labelType != 0 ? facts.LabelKey(feature) : MapLabelKey{};
    const std::array<int32_t, 3> extent = labelType != 0 ? facts.GeometryExtent(feature) : std::array<int32_t, 3>{};
    const bool alongLine = lineOption != 0 || labelType == kAlongLineLabelType;

    const size_t parts = starts.empty() ? 0 : starts.size() - 1;
    std::vector<LabelPoint> labelPoints;
    for (size_t i = 0; i < parts; ++i) {
        const size_t first = starts[i];
        const size_t end = starts[i + 1];
        // A part table that runs past the points or backwards names no points.
        if (end > points.size() || first >= end || end - first < 2)
            continue;
        const uint32_t n = static_cast<uint32_t>(end - first);
        if ((textKind != 0 && text[0] != 0) || labelType != 0) {
            labelPoints.assign(n, LabelPoint{});
            for (uint32_t k = 0; k < n; ++k)
                labelPoints[k] = {points[first + k].x, points[first + k].y};
        }
        if (textKind != 0 && text[0] != 0) {
            labelLayout->PlaceRepeatedLabels(labelPoints.data(), static_cast<int32_t>(n), text, textKind);
        } else if (labelType != 0 && nameKind == MapLabelLayout::kKindShield) {
            labelLayout->PlaceShieldAlongLine(canvas, labelPoints.data(), static_cast<int32_t>(n), key, extent,
                                              labelType);
        } else if (labelType != 0) {
            labelLayout->PlaceLabelAlongLine(canvas, labelPoints.data(), static_cast<int32_t>(n), key, extent,
                                             nameKind, labelType, alongLine);
        }
        painters.DrawFeature(symbol, points.data() + first, n, colour, nullptr, nullptr,
                             static_cast<uint32_t>(currentBucket));
    }
    return 1;
}

MapViewDrawer::IconEntry* MapViewDrawer::GetCachedIcon(MapCanvas* target, CFeatureHandle& feature)
{
    FeatureFacts& facts = Facts();
    if (facts.TypeCode(feature) != kIconType)
        return nullptr;
    const int32_t number = facts.IconNumber(feature);
    if (number == -1)
        return nullptr;
    IconCache& cache = IconCache::Instance();
    if (IconEntry* known = cache.Find(number))
        return known;

    FeatureIconData data;
    if (target == nullptr || !facts.IconData(feature, &data))
        return nullptr;
    if (data.width <= 0 || data.height <= 0 || data.width > UINT16_MAX || data.height > UINT16_MAX)
        return nullptr;
    // The planes bound the pixels: an icon whose planes are short is not allocated for.
    const int32_t bits = data.bitsPerPixel;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8)
        return nullptr;
    const size_t rowBytes = (static_cast<size_t>(data.width) * static_cast<size_t>(bits) + 7) / 8;
    const size_t planeBytes = rowBytes * static_cast<size_t>(data.height);
    if (data.dataPlane.size() < planeBytes || data.maskPlane.size() < planeBytes)
        return nullptr;

    std::unique_ptr<IconEntry> entry(new (std::nothrow) IconEntry);
    if (entry == nullptr)
        return nullptr;
    const size_t count = static_cast<size_t>(data.width) * static_cast<size_t>(data.height);
    entry->pixels.reset(new (std::nothrow) uint16_t[count]);
    if (entry->pixels == nullptr)
        return nullptr;
    entry->number = number;
    entry->image.flags = MapImage::kFlagColourKey;
    entry->image.bitsPerPixel = 16;
    entry->image.width = static_cast<uint16_t>(data.width);
    entry->image.height = static_cast<uint16_t>(data.height);
    entry->image.keyColour = kIconKeyColour;
    entry->image.pixels = entry->pixels.get();
    entry->hotspotX = data.hotspotX;
    entry->hotspotY = data.hotspotY;
    if (!MapSymbolSet::ExpandPattern(target, data.dataPlane.data(), data.dataPlane.size(), data.maskPlane.data(),
                                     data.maskPlane.size(), bits, &entry->image))
        return nullptr;
    return cache.Add(std::move(entry));
}

size_t MapViewDrawer::CachedIconCount() { return IconCache::Instance().Count(); }

PointAnnotation MapViewDrawer::ReadAnnotation(CFeatureHandle& feature) const
{
    FeatureFacts& facts = Facts();
    PointAnnotation annotation;
    annotation.kind = PointAnnotation::kUnusable;
    if (!facts.HasAnnotation(feature))
        return annotation;
    const int32_t kind = facts.AnnotationKind(feature);
    // No annotation part behind the flag: nothing usable.
    if (kind == FeatureFacts::kAnnotationNone)
        return annotation;
    switch (kind) {
    case FeatureFacts::kAnnotationText: {
        std::string raw;
        if (!facts.AnnotationText(feature, 0, &raw))
            return annotation;
        facts.Decode(feature, raw.c_str(), annotation.text, MapLabelLayout::kTextUnits);
        break;
    }
    case FeatureFacts::kAnnotationAnchored:
        if (!facts.AnchoredText(feature, &annotation.anchored))
            return annotation;
        facts.Decode(feature, annotation.anchored.text.c_str(), annotation.text, MapLabelLayout::kTextUnits);
        break;
    case FeatureFacts::kAnnotationLight:
        if (!facts.LightSector(feature, &annotation.light))
            return annotation;
        break;
    default:
        // Other kinds are read as they are and draw nothing.
        break;
    }
    annotation.kind = kind;
    return annotation;
}

void MapViewDrawer::DrawAnnotation(const PointAnnotation& annotation, MapCanvas* target, const MapSymbolSet* symbols,
                                   MapLabelLayout* layout, const PerspectiveProjection* tilted, int32_t x,
                                   int32_t y, double rotation)
{
    switch (annotation.kind) {
    case FeatureFacts::kAnnotationText:
        if (layout != nullptr)
            layout->PlacePointLabel(x, y, annotation.text, kPointTextKind, kPlainLabelSymbol);
        break;
    case FeatureFacts::kAnnotationAnchored: {
        const AnchoredTextRecord& anchored = annotation.anchored;
        if (anchored.marker != 0 && target != nullptr) {
            int32_t cx = x, cy = y;
            if (tilted != nullptr)
                tilted->Project(x, y, &cx, &cy);
            target->DrawLine(cx - 1, cy, cx + 2, cy, 0);
            target->DrawLine(cx, cy - 1, cx, cy + 2, 0);
        }
        const auto* style = symbols != nullptr
                                ? dynamic_cast<const cvnSkin::TextStyle*>(symbols->GetLabelSymbol(kAnchoredTextSymbol))
                                : nullptr;
        if (style == nullptr || layout == nullptr)
            break;
        const int32_t w = style->GetTextWidth(annotation.text);
        const int32_t h = style->GetTextHeight();
        // Position p: column p mod 3, row p / 3; quarters by shifting, as the map data expects.
        const int32_t p = anchored.position;
        const int32_t column = p % 3;
        const int32_t shiftX = column == 1 ? (w >> 2) : column == 2 ? w : 0;
        const int32_t shiftY = p >= 3 && p <= 5 ? (h >> 2) : p > 5 ? h : 0;
        const int64_t lx = int64_t{x} - shiftX + anchored.dx;
        const int64_t ly = int64_t{y} - shiftY + h - anchored.dy;
        if (lx < INT32_MIN || lx > INT32_MAX || ly < INT32_MIN || ly > INT32_MAX)
            break;
        layout->PlacePointLabel(static_cast<int32_t>(lx), static_cast<int32_t>(ly), annotation.text,
                                kAnchoredTextKind, kPlainLabelSymbol);
        break;
    }
    case FeatureFacts::kAnnotationLight: {
        if (target == nullptr)
            break;
        const LightSectorRecord& light = annotation.light;
        const uint32_t colour = MapSymbolSet::LightColour(target, static_cast<int32_t>(light.colour));
        const double turn = std::isfinite(rotation) ? rotation : 0.0;
        const int32_t style = light.colour >= 1 && light.colour <= kLastLightColour ? 2 : 1;
        MapSymbolSet::DrawLightSector(target, tilted, x, y, Truncated(light.start + turn), Truncated(light.end + turn),
                                      colour, style);
        break;
    }
    default:
        break;
    }
}

int32_t MapViewDrawer::DrawPointFeature(CFeatureHandle& feature, const CViewTransform& transform)
{
    FeatureFacts& facts = Facts();
    const CShapeSet* shapes = facts.Shapes(feature, kReducedDetail);
    const CShapeRef* ref = shapes != nullptr ? shapes->GetPointRef() : nullptr;
    const CPointShape* point = ref != nullptr ? ref->GetPoints() : nullptr;
    if (point == nullptr)
        return 1;
    const int32_t x = point->point.x;
    const int32_t y = point->point.y;
    int32_t sx = x, sy = y;
    const bool tilted = painters.perspective != 0;
    if (tilted)
        projection.Project(x, y, &sx, &sy);

    if (facts.HasAnnotation(feature)) {
        // The annotation is all that is drawn of such a point.
        const PointAnnotation annotation = ReadAnnotation(feature);
        DrawAnnotation(annotation, canvas, symbolSet, labelLayout.get(), tilted ? &projection : nullptr, x, y,
                       transform.GetRotation());
        return 1;
    }

    const uint16_t type = facts.TypeCode(feature);
    if (type != kIconType) {
        const auto* symbol = symbolSet != nullptr
                                 ? dynamic_cast<const cvnSkin::SymbolStyle*>(symbolSet->GetPointSymbol(type))
                                 : nullptr;
        SymbolPainter* painter = symbol != nullptr ? painters.SymbolPainterOf(symbol->painterType) : nullptr;
        if (painter != nullptr)
            painter->Draw(PainterPoint{sx, sy}, symbol);
    } else if (const IconEntry* icon = GetCachedIcon(canvas, feature)) {
        const MapImage& image = icon->image;
        canvas->DrawImage(sx - icon->hotspotX - image.width / 2, sy - icon->hotspotY - image.height / 2, &image);
    }

    const int32_t labelType = facts.LabelType(feature);
    if (labelType != 0 && displayFlags[4] != 0 && labelLayout != nullptr)
        labelLayout->ReserveSymbol(x, y, facts.LabelKey(feature),
                                   MapLabelLayout::LabelKindFor(MapLabelLayout::kGroupPoint, type, labelType),
                                   labelType);
    return 1;
}

int32_t MapViewDrawer::DrawAreaFeature(CFeatureHandle& feature, const CViewTransform& transform)
{
    FeatureFacts& facts = Facts();
    const CShapeSet* shapes = facts.Shapes(feature, kReducedDetail);
    const CShapeRef* ref = shapes != nullptr ? shapes->GetAreaRef() : nullptr;
    const CAreaShape* area = ref != nullptr ? ref->GetAreas() : nullptr;
    if (area == nullptr || area->points.empty() || symbolSet == nullptr)
        return 1;

    const uint16_t type = facts.TypeCode(feature);
    const int32_t featureClass = facts.FeatureClass(feature);
    uint32_t colour = 0;
    double first = 0, second = 0;
    if (facts.HasAnnotation(feature) && facts.DepthRecord(feature, &first, &second)) {
        const uint16_t depth = MapSymbolSet::ColourForValues(first, second);
        if (depth == kNoDepthColour)
            return 1;
        colour = depth;
    } else {
        // An annotated area without depth record takes its colour as any other area.
        colour = FeatureColour(feature, featureClass);
    }
    const cvnSkin::StyleRecord* style = symbolSet->GetAreaSymbol(symbolSet->GetClassOverride(type, featureClass));

    const int32_t labelType = facts.LabelType(feature);
    MapBox box{};
    if (labelType != 0 && displayFlags[4] != 0 && labelLayout != nullptr && facts.Bounds(feature, &box)) {
        const ScreenPoint centre = transform.GeoToView(MapPoint{(box.minX + box.maxX) * 0.5, (box.minY + box.maxY) * 0.5});
        labelLayout->ReserveSymbol(centre.x, centre.y, facts.LabelKey(feature),
                                   MapLabelLayout::LabelKindFor(MapLabelLayout::kGroupArea, type, labelType),
                                   labelType);
    }

    std::vector<PainterPoint> points;
    points.reserve(area->points.size());
    for (const ScreenPoint& p : area->points)
        points.push_back({p.x, p.y});
    // Edge flags that do not cover every point are not read.
    const uint8_t* flags = area->flags.size() >= points.size() ? area->flags.data() : nullptr;
    painters.DrawFeature(style, points.data(), static_cast<uint32_t>(points.size()), colour, flags, nullptr,
                         static_cast<uint32_t>(currentBucket));
    return 1;
}

int32_t MapViewDrawer::DrawTextFeature(CFeatureHandle& feature, const CViewTransform& transform)
{
    if (displayFlags[4] == 0 || labelLayout == nullptr || symbolSet == nullptr)
        return 1;
    FeatureFacts& facts = Facts();
    FeatureTextLabel label;
    if (!facts.TextLabel(feature, &label) || label.text.empty())
        return 1;
    // At most 255 characters and the terminating zero.
    char16_t text[MapLabelLayout::kTextUnits] = {};
    facts.Decode(feature, label.text.c_str(), text, MapLabelLayout::kTextUnits);
    const int32_t kind = MapLabelLayout::LabelKindFor(MapLabelLayout::kGroupText, facts.TypeCode(feature), label.kind);
    const bool shield = kind == MapLabelLayout::kKindShield;
    const auto* style = dynamic_cast<const cvnSkin::TextStyle*>(shield ? symbolSet->GetShieldSymbol(label.kind)
                                                                        : symbolSet->GetLabelSymbol(kind));
    if (style == nullptr)
        return 0;
    const IntRect box = PlaceIcon(label.placement, style->GetTextWidth(text), style->GetTextHeight(), transform);
    if (shield) {
        const int32_t x = static_cast<int32_t>((int64_t{box.left} + box.right) / 2);
        const int32_t y = static_cast<int32_t>((int64_t{box.top} + box.bottom) / 2);
        labelLayout->PlacePointLabel(x, y, text, kind, label.kind);
    } else {
        labelLayout->PlacePointLabel(box.left, box.bottom, text, kind, kPlainLabelSymbol);
    }
    return 1;
}

uint32_t MapViewDrawer::SpotSymbol::Importance() const { return static_cast<uint32_t>(m_style->value); }

void MapViewDrawer::SpotSymbol::GetSize(int32_t* width, int32_t* height) const { m_style->GetSize(*width, *height); }

const MapViewDrawer::SpotSymbol* MapViewDrawer::SpotSymbolOf(const cvnSkin::SymbolStyle* style)
{
    auto found = spotSymbols.find(style);
    if (found != spotSymbols.end())
        return found->second.get();
    std::unique_ptr<SpotSymbol> symbol(new (std::nothrow) SpotSymbol(style));
    if (symbol == nullptr)
        return nullptr;
    try {
        return spotSymbols.emplace(style, std::move(symbol)).first->second.get();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int32_t MapViewDrawer::DrawSpotFeature(CFeatureHandle& feature, const CViewTransform&)
{
    FeatureFacts& facts = Facts();
    const CShapeSet* shapes = facts.Shapes(feature, kReducedDetail);
    const CShapeRef* ref = shapes != nullptr ? shapes->GetPointRef() : nullptr;
    const CPointShape* point = ref != nullptr ? ref->GetPoints() : nullptr;
    if (point == nullptr || symbolSet == nullptr || pointCollector == nullptr)
        return 1;
    const cvnSkin::StyleRecord* style = symbolSet->GetBrandSymbol(facts.BrandNumber(feature));
    if (style == nullptr)
        style = symbolSet->GetPoiSymbol(facts.TypeCode(feature));
    const auto* symbolStyle = dynamic_cast<const cvnSkin::SymbolStyle*>(style);
    const SpotSymbol* symbol = symbolStyle != nullptr ? SpotSymbolOf(symbolStyle) : nullptr;
    if (symbol == nullptr)
        return 1;
    // Drawn later, with the groups of the cluster step.
    if (painters.perspective != 0) {
        pointCollector->AddAtMap(projection, point->point.x, point->point.y, symbol);
        return 1;
    }
    MapBox box{};
    if (!facts.Bounds(feature, &box))
        return 1;
    const ClusterGeoPoint position{(box.minX + box.maxX) * 0.5, (box.minY + box.maxY) * 0.5};
    spotViewBox = {visibleArea.north, visibleArea.west, visibleArea.south, visibleArea.east};
    pointCollector->AddAtScreen(point->point.x, point->point.y, symbol, position, spotViewBox);
    return 1;
}
