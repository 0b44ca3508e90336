// The layer steps of the display list: feature layers, topography, session-item shapes, the
// elevation relief and the outlines of the raster maps.
#include "MapViewDrawer.h"

#include "CMapView.h"
#include "CViewTransform.h"
#include "ContourDrawer.h"
#include "DrawStepHook.h"
#include "ElevationRampStyle.h"
#include "MapCanvas.h"
#include "MapSymbolSet.h"
#include "cvnSkinStyles.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr int32_t kRoadCategory = 2;
// Layers whose names hold one of these are streets: in the tilted view they end at their far row.
constexpr const char* kStreetWords[] = {"Street", "street", "Forward", "Backward", "Alternate", "Non_Routable"};
// Without the tilt no feature lies beyond the far row.
constexpr int32_t kNoFarRow = -9999;

constexpr int32_t kIndexLineSymbol = 48;
constexpr int32_t kContourLineSymbol = 49;
constexpr int32_t kContourLabelSymbol = 21;
constexpr uint32_t kContourLabelKind = 6;
constexpr int32_t kContourFontSlot = 2;
constexpr int32_t kContourLabelColour = 272;

constexpr int32_t kSessionArea = 2;
constexpr int32_t kSessionOutline = 8;
constexpr int32_t kCurrentColour = 266;
constexpr int32_t kBoundaryClass = 4;

int32_t Truncated(double value)
{
    if (!(value > INT32_MIN))
        return INT32_MIN;
    return value < INT32_MAX ? static_cast<int32_t>(value) : INT32_MAX;
}

}  // namespace

int32_t MapViewDrawer::DrawLayerStep(const CMapItemRef& item)
{
    IFrameLayerQuery* query = frameItems != nullptr ? frameItems->ResolveLayerQuery(item) : nullptr;
    FrameLayerInfo layer;
    if (query == nullptr || !frameItems->QueryMapItem(item, &layer))
        return kFrameComplete;
    if (layer.category >= 0 && layer.category < kDisplayCategories &&
        displayFlags[static_cast<size_t>(layer.category)] == 0)
        return kFrameIncomplete;

    // The tilted view shows a layer up to its far row; what lies beyond is too small to read.
    const CViewTransform* transform = ViewTransform();
    int32_t farRow = kNoFarRow;
    RasterViewArea box;
    bool boxed = false;
    const double scale = transform != nullptr ? transform->GetScale() : 0.0;
    if (painters.perspective && scale > 0.0) {
        int32_t centreX = 0, centreY = 0;
        projection.Unproject(CanvasWidth() / 2, CanvasHeight() / 2, &centreX, &centreY);
        farRow = Truncated(centreY - (horizonFactor / scale) * LayerFarLimit(item, layer));
        const FrameRect ground = GetFrameRect();
        if (ground.top < farRow) {
            int32_t x = 0, screenRow = 0;
            projection.Project(CanvasWidth() / 2, farRow, &x, &screenRow);
            const int32_t corners[4][2] = {
                {0, screenRow}, {CanvasWidth(), screenRow}, {CanvasWidth(), CanvasHeight()}, {0, CanvasHeight()}};
            FrameRect part{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
            for (const auto& corner : corners) {
                int32_t fx = 0, fy = 0;
                projection.Unproject(corner[0], corner[1], &fx, &fy);
                part.left = std::min(part.left, fx);
                part.top = std::min(part.top, fy);
                part.right = std::max(part.right, fx);
                part.bottom = std::max(part.bottom, fy);
            }
            box = GetVisibleBox(part.left, part.top, part.right, part.bottom);
            boxed = true;
        }
    }

    static const CViewTransform kNoTransform;
    const CViewTransform& featureTransform = transform != nullptr ? *transform : kNoTransform;
    const int32_t level = symbolSet != nullptr ? symbolSet->GetLevel() : 0;
    int32_t result = kFrameComplete;
    if (query->Run(boxed ? &box : nullptr)) {
        FrameFeature feature;
        while (query->Next(&feature)) {
            if (hook != nullptr && hook->AcceptStep(4, feature.category) == 0) {
                result = 0;
                break;
            }
            if (painters.perspective && feature.bottom < farRow)
                continue;
            if (symbolSet != nullptr)
                symbolSet->SetLevel(level);
            smallFeature = int64_t{feature.right} - feature.left < smallFeatureSize &&
                                   int64_t{feature.bottom} - feature.top < smallFeatureSize
                               ? 1
                               : 0;
            if (feature.handle != nullptr && DrawCategory(feature.category, *feature.handle, featureTransform) == 0)
                result = kFrameIncomplete;
        }
    }
    query->Reset();
    if (symbolSet != nullptr)
        symbolSet->SetLevel(level);
    smallFeature = 0;
    return result;
}

double MapViewDrawer::LayerFarLimit(const CMapItemRef& item, const FrameLayerInfo& layer)
{
    if (layer.category != kRoadCategory || layer.name == nullptr || frameItems == nullptr)
        return kNoFarLimit;
    for (const char* word : kStreetWords) {
        double limit = 0.0;
        if (std::strstr(layer.name, word) != nullptr)
            return frameItems->GetLayerInfo(item, &limit) ? limit : kNoFarLimit;
    }
    return kNoFarLimit;
}

int32_t MapViewDrawer::DrawTopographyStep(const CMapItemRef& item)
{
    auto* contours = dynamic_cast<ViewContourDrawer*>(contourDrawer.get());
    if (displayFlags[5] != 0 && frameItems != nullptr && contours != nullptr && symbolSet != nullptr) {
        const int32_t kind = frameItems->GetTopographyKind(item);
        if (kind == 1 || kind == 3) {
            frameItems->SetContourBox(frameRect);
            contours->Configure(displayFlags[4], symbolSet->GetLineSymbol(kIndexLineSymbol),
                                symbolSet->GetLineSymbol(kContourLineSymbol), frameItems);
            frameItems->TraceContours(item, *contours);

            // The contour values take a small haloed font of their own while they are drawn.
            const cvnSkin::StyleRecord* labelStyle = symbolSet->GetLabelSymbol(kContourLabelSymbol);
            const auto* found = dynamic_cast<const cvnSkin::TextStyle6*>(labelStyle);
            if (found != nullptr && found->kind == kContourLabelKind) {
                auto* style = const_cast<cvnSkin::TextStyle6*>(found);
                const cvnSkin::TextStyle6 saved = *style;
                style->p1 = kContourFontSlot;
                style->p2 = kContourFontSlot;
                style->p5 = 2;
                style->colour = MapSymbolSet::GetMapColor(kContourLabelColour);
                if (contours->LabelsFlag() != 0)
                    contours->DrawLabels();
                style->p1 = saved.p1;
                style->p2 = saved.p2;
                style->p5 = saved.p5;
                style->colour = saved.colour;
            }
        }
    }
    if ((elevationMode == 2 || elevationMode == 3) && mapView != nullptr) {
        const ElevationLayer* layer = ElevationInUse();
        if (layer != nullptr)
            layer->DrawShade(*mapView);
    }
    return 1;
}

int32_t MapViewDrawer::DrawSessionShape(const CMapItemRef& item, IFrameItemSource::PointList list,
                                        const cvnSkin::StyleRecord* style, uint32_t colour)
{
    FramePointList points;
    if (frameItems == nullptr || !frameItems->GetSessionPoints(item, list, &points) || points.points.size() <= 2)
        return 0;
    const uint8_t* edges = points.edgeFlags.size() >= points.points.size() ? points.edgeFlags.data() : nullptr;
    painters.DrawFeature(style, points.points.data(), static_cast<uint32_t>(points.points.size()), colour, edges,
                         nullptr, static_cast<uint32_t>(currentBucket));
    return 1;
}

int32_t MapViewDrawer::DrawSessionShape3(const CMapItemRef& item)
{
    if (symbolSet == nullptr || frameItems == nullptr)
        return 0;
    const int32_t colour = symbolSet->GetOverlayColour(frameItems->GetSessionItemClass(item));
    if (colour == 0)
        return 0;
    return DrawSessionShape(item, IFrameItemSource::kFirst, symbolSet->GetAreaSymbol(kSessionArea),
                            MapSymbolSet::GetMapColor(colour));
}

int32_t MapViewDrawer::DrawSessionShape6(const CMapItemRef& item)
{
    if (symbolSet == nullptr || frameItems == nullptr)
        return 0;
    const int32_t colour = symbolSet->GetOverlayColour2(frameItems->GetSessionItemClass(item));
    if (colour == 0 || frameItems->GetSessionObjectCount(item) > 1)
        return 0;
    return DrawSessionShape(item, IFrameItemSource::kNext, symbolSet->GetAreaSymbol(kSessionOutline),
                            MapSymbolSet::GetMapColor(colour));
}

int32_t MapViewDrawer::DrawSessionShape7(const CMapItemRef& item)
{
    if (symbolSet == nullptr)
        return 0;
    return DrawSessionShape(item, IFrameItemSource::kCurrent, symbolSet->GetAreaSymbol(kSessionOutline),
                            MapSymbolSet::GetMapColor(kCurrentColour));
}

void MapViewDrawer::SetElevationLayers(std::unique_ptr<ElevationLayer> kind2, std::unique_ptr<ElevationLayer> kind0)
{
    if (kind2 != nullptr)
        elevation[0] = std::move(kind2);
    if (kind0 != nullptr)
        elevation[1] = std::move(kind0);
}

void MapViewDrawer::RebuildElevationPalettes()
{
    const SymbolVariants* ramp = symbolSet != nullptr ? symbolSet->GetElevationRamp() : nullptr;
    const auto* entry = ramp != nullptr
                            ? dynamic_cast<const cvnSkin::ElevationRampStyle*>(ramp->ForLevel(symbolSet->GetLevel()))
                            : nullptr;
    const ElevationRampPoint* points = entry != nullptr ? entry->points.data() : nullptr;
    const size_t count = entry != nullptr ? entry->points.size() : 0;
    for (const std::unique_ptr<ElevationLayer>& layer : elevation)
        if (layer != nullptr)
            layer->BuildPalette(points, count);
}

ElevationLayer* MapViewDrawer::ElevationInUse() const
{
    return elevation[painters.HighQuality() ? 0 : 1].get();
}

int32_t MapViewDrawer::DrawReliefStep()
{
    FrameRect clip;
    if (canvas != nullptr)
        canvas->GetClipRect(&clip.left, &clip.right, &clip.top, &clip.bottom);
    ElevationLayer* layer = ElevationInUse();
    if (elevationMode == 0 || elevation[0] == nullptr || elevation[1] == nullptr || mapView == nullptr)
        return 1;
    // Mode 2 shades only, and that after the contours.
    if (layer->Prepare(*mapView, RasterRect{clip.left, clip.top, clip.right, clip.bottom}, &painters) &&
        elevationMode != 2)
        layer->DrawTint(*mapView);
    return 1;
}

void MapViewDrawer::DrawRasterBoundaries(const std::vector<MapBox>& boxes)
{
    const CViewTransform* transform = ViewTransform();
    if (transform == nullptr || symbolSet == nullptr)
        return;
    const int32_t colour = symbolSet->GetOverlayColour2(kBoundaryClass);
    if (colour == 0)
        return;
    const cvnSkin::StyleRecord* style = symbolSet->GetAreaSymbol(kSessionOutline);
    static constexpr uint8_t kEdges[5] = {1, 1, 1, 1, 1};
    for (const MapBox& box : boxes) {
        const MapPoint corners[4] = {
            {box.minX, box.minY}, {box.maxX, box.minY}, {box.maxX, box.maxY}, {box.minX, box.maxY}};
        PainterPoint ring[5];
        for (size_t i = 0; i < 4; ++i) {
            const ScreenPoint p = transform->GeoToView(corners[i]);
            ring[i] = PainterPoint{p.x, p.y};
        }
        ring[4] = ring[0];
        painters.DrawFeature(style, ring, 5, MapSymbolSet::GetMapColor(colour), kEdges, nullptr,
                             static_cast<uint32_t>(currentBucket));
    }
}
