#include "MapViewDrawer.h"

#include "CViewTransform.h"
#include "DualCanvas.h"
#include "ContourDrawer.h"
#include "MapCanvas.h"
#include "MapLabelLayout.h"
#include "MapSymbolSet.h"
#include "PointObjectCollector.h"
#include "RasterTileCache.h"
#include "SymbolClusterIndex.h"

#include <algorithm>
#include <climits>
#include <new>

namespace {

// The map view's transform as the cluster index projects view-plane points.
class ViewClusterProjection final : public ClusterProjection {
public:
    explicit ViewClusterProjection(const CViewTransform* transform) : m_transform(transform) {}
    void GeoToView(double x, double y, int32_t* outX, int32_t* outY) const override
    {
        const ScreenPoint p = m_transform->GeoToView(MapPoint{x, y});
        *outX = p.x;
        *outY = p.y;
    }

private:
    const CViewTransform* m_transform;
};

}  // namespace

MapViewDrawer::MapViewDrawer(const CMapList* list) : mapList(list)
{
    for (CategoryRoutine& routine : categoryTable)
        routine = nullptr;
    for (int32_t c = 0; c < kAssignedCategories; ++c)
        categoryTable[static_cast<size_t>(c)] = &MapViewDrawer::DrawDefaultFeature;
    categoryTable[11] = &MapViewDrawer::DrawPointFeature;
    categoryTable[12] = &MapViewDrawer::DrawAreaFeature;
    categoryTable[13] = &MapViewDrawer::DrawLineFeature;
    categoryTable[15] = &MapViewDrawer::DrawTextFeature;
    categoryTable[16] = &MapViewDrawer::DrawSpotFeature;
    categoryTable[17] = &MapViewDrawer::SkipFeature17;
    categoryTable[18] = &MapViewDrawer::SkipFeature18;
    categoryTable[19] = &MapViewDrawer::SkipFeature19;

    itemProtocol[MapDrawKindItem::kStyled].part = &polylineReader;
    itemProtocol[MapDrawKindItem::kArea].part = &areaReader;
    itemProtocol[MapDrawKindItem::kPoint].part = &pointReader;
    itemProtocol[MapDrawKindItem::kSymbol].part = &symbolReader;
    InitItemProtocol();

    raster = std::make_unique<RasterLayerDrawer>(rasterSource);
    elevation[0] = std::make_unique<ElevationLayer>(2);
    elevation[1] = std::make_unique<ElevationLayer>(0);
}

MapViewDrawer::~MapViewDrawer()
{
    pointCollector.reset();
    labelLayout.reset();
    contourDrawer.reset();
    clusterIndex.reset();
    clusterTransform.reset();
    savedBackground = nullptr;
    ownBackground.reset();
    raster.reset();
    elevation[0].reset();
    elevation[1].reset();
    markers.clear();
    for (auto& list : overlayLists)
        list.clear();  // the items are the client's
    displayList.clear();
    hitRecords.clear();
    // The projection, the painter set and the part records follow as members, in that order.
}

OverlayPart& MapViewDrawer::PartReader(int32_t kind)
{
    switch (kind) {
    case MapDrawKindItem::kStyled: return polylineReader;
    case MapDrawKindItem::kArea: return areaReader;
    case MapDrawKindItem::kPoint: return pointReader;
    default: return symbolReader;
    }
}

const MapViewDrawer::ItemKindProtocol& MapViewDrawer::ItemProtocol(int32_t kind) const
{
    return itemProtocol[kind >= 0 && kind < kItemKinds ? static_cast<size_t>(kind) : 0];
}

ElevationLayer* MapViewDrawer::Elevation(int32_t index) const
{
    return index == 0 || index == 1 ? elevation[static_cast<size_t>(index)].get() : nullptr;
}

int32_t MapViewDrawer::DrawFrame(int32_t full, uint8_t labels, int32_t drawFlags, int32_t panDx, int32_t panDy)
{
    fullRedraw = full != 0 ? 1 : 0;
    panOffset = {panDx, panDy};
    labelsFlag = labels;
    if (symbolSet != nullptr)
        symbolSet->SetLevel(symbolSet->GetLevel());
    if (canvas != nullptr)
        canvas->MovePatternOrigin(panDx, panDy);
    if (clusterIndex != nullptr) {
        CViewTransform* transform = ViewTransform();
        clusterTransform = transform != nullptr ? std::make_unique<ViewClusterProjection>(transform) : nullptr;
        clusterIndex->SetProjection(clusterTransform.get());
    }

    int32_t result = BuildDisplayList(full, drawFlags) == kFrameComplete ? kFrameComplete : kFrameIncomplete;
    if (RunDisplayList() != kFrameComplete)
        result = kFrameIncomplete;
    DrawHighlights();

    displayList.clear();
    ReleaseViewClipper();
    panOffset = {0, 0};
    return result;
}

void MapViewDrawer::AttachTarget(MapCanvas* target, CMapView* view, MapSymbolSet* symbols)
{
    canvas = target;
    mapView = view;
    symbolSet = symbols;
    painters.canvas = target;
    painters.projection = &projection;
    auto* dual = dynamic_cast<DualCanvas*>(target);
    painters.highQuality = dual != nullptr ? &dual->highQuality : nullptr;

    elevation[0]->Release();
    elevation[1]->Release();

    EnsureSavedBackground();
    rasterSource.SetView(ViewTransform());

    painters.perspective = 0;
    projection.Setup(0, 0, CanvasWidth(), CanvasHeight(), 0.0f, 0, 0, 0);

    pointCollector.reset();
    clusterIndex.reset();
    labelLayout.reset();
    contourDrawer.reset();
    clusterIndex.reset(new (std::nothrow) SymbolClusterIndex);
    if (clusterIndex != nullptr)
        pointCollector.reset(new (std::nothrow) PointObjectCollector(symbolSet, clusterIndex.get()));
    labelLayout.reset(new (std::nothrow) MapLabelLayout(&painters, symbolSet));
    contourDrawer.reset(new (std::nothrow) ViewContourDrawer(symbolSet, &painters, mapView));
}

void MapViewDrawer::SetBackgroundBuffer(void* memory, int32_t size)
{
    const size_t bytes = size > 0 ? static_cast<size_t>(size) : 0;
    if (memory != backgroundMemory || bytes != backgroundSize) {
        DropSavedBackground();
        backgroundMemory = memory;
        backgroundSize = bytes;
    }
    EnsureSavedBackground();
}

int32_t MapViewDrawer::EnsureSavedBackground()
{
    const int32_t width = CanvasWidth();
    const int32_t height = CanvasHeight();
    if (savedBackground != nullptr && savedBackground->pixels != nullptr && savedBackground->width == width &&
        savedBackground->height == height)
        return 1;
    DropSavedBackground();
    // The image record holds 16-bit sizes.
    if (width <= 0 || height <= 0 || width > UINT16_MAX || height > UINT16_MAX)
        return 0;
    const size_t pixelBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 2;

    MapImage* image = nullptr;
    if (backgroundMemory != nullptr) {
        // The record needs its alignment; the engine's memory normally starts on 16 bytes.
        const size_t skip = (16 - reinterpret_cast<uintptr_t>(backgroundMemory) % 16) % 16;
        if (backgroundSize >= skip && backgroundSize - skip >= kImageRecordBytes &&
            backgroundSize - skip - kImageRecordBytes >= pixelBytes) {
            uint8_t* start = static_cast<uint8_t*>(backgroundMemory) + skip;
            image = new (start) MapImage;
            image->pixels = reinterpret_cast<uint16_t*>(start + kImageRecordBytes);
        }
    }
    if (image == nullptr) {
        std::unique_ptr<OwnedBackground> own(new (std::nothrow) OwnedBackground);
        if (own == nullptr)
            return 0;
        own->pixels.reset(new (std::nothrow) uint16_t[pixelBytes / 2]);
        if (own->pixels == nullptr)
            return 0;
        own->image.pixels = own->pixels.get();
        ownBackground = std::move(own);
        image = &ownBackground->image;
    }
    image->flags = 0;
    image->bitsPerPixel = 16;
    image->width = static_cast<uint16_t>(width);
    image->height = static_cast<uint16_t>(height);
    savedBackground = image;
    return 1;
}

void MapViewDrawer::DropSavedBackground()
{
    // One in the engine's memory is only forgotten.
    savedBackground = nullptr;
    ownBackground.reset();
}

bool MapViewDrawer::SavedBackgroundInEngineMemory() const
{
    return savedBackground != nullptr && ownBackground == nullptr;
}

void MapViewDrawer::SelectZoomLevel(int32_t level)
{
    if (symbolSet == nullptr)
        return;
    if (level != symbolSet->GetLevel())
        ResetClusterLayer();
    symbolSet->SetLevel(level);
}

void MapViewDrawer::ApplyTilt(float tilt)
{
    if (symbolSet != nullptr)
        symbolSet->SetLevel(symbolSet->GetLevel());
    // Compared as a float: 0.1f widened to a double lies above 0.1 and would turn it on.
    painters.perspective = tilt > static_cast<float>(kPerspectiveTilt) ? 1 : 0;
    const int32_t width = CanvasWidth();
    const int32_t height = CanvasHeight();
    const float eye = static_cast<float>(height) * kEyeDistancePerRow;
    const int32_t distance = eye < 2147483520.0f ? static_cast<int32_t>(eye) : INT32_MAX;
    const float before = projection.Tilt();
    projection.Setup(0, 0, width, height, tilt, distance, distance, 0);
    if (projection.Tilt() != before)
        ResetClusterLayer();
}

FrameRect MapViewDrawer::GetFrameRect() const
{
    FrameRect rect{0, 0, CanvasWidth(), CanvasHeight()};
    if (painters.perspective)
        projection.GetGroundBounds(&rect.left, &rect.right, &rect.top, &rect.bottom);
    return rect;
}

RasterViewArea MapViewDrawer::GetVisibleBox(int32_t left, int32_t top, int32_t right, int32_t bottom) const
{
    RasterViewArea area{-90.0, 180.0, 90.0, -180.0};
    const CViewTransform* transform = ViewTransform();
    if (transform == nullptr)
        return area;
    // View-plane y is minus the latitude.
    if (transform->GetRotation() != 0.0) {
        const MapBox box = transform->ViewRectToGeo(IntRect{left, top, right, bottom});
        return RasterViewArea{-box.minY, box.minX, -box.maxY, box.maxX};
    }
    const ScreenPoint corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (const ScreenPoint& corner : corners) {
        const MapPoint p = transform->ViewToGeo(corner);
        area.north = std::max(area.north, -p.y);
        area.south = std::min(area.south, -p.y);
        area.west = std::min(area.west, p.x);
        area.east = std::max(area.east, p.x);
    }
    return area;
}

void MapViewDrawer::ResetClusterLayer()
{
    if (pointCollector != nullptr)
        pointCollector->Reset();
    // No group refers to them any more; the styles they stand for may be going.
    spotSymbols.clear();
    // The overlay items' records hold symbols of the same skin.
    hitRecords.clear();
}

int32_t MapViewDrawer::SetTileCacheMemory(void* block, int32_t size)
{
    return RasterTileCache::Instance().Init(block, size > 0 ? static_cast<size_t>(size) : 0);
}

int32_t MapViewDrawer::CanvasWidth() const { return canvas != nullptr ? canvas->GetWidth() : 0; }

int32_t MapViewDrawer::CanvasHeight() const { return canvas != nullptr ? canvas->GetHeight() : 0; }

int32_t MapViewDrawer::DrawCategory(int32_t category, CFeatureHandle& feature, const CViewTransform& transform)
{
    if (category < 0 || category >= kCategories)
        return 1;
    const CategoryRoutine routine = categoryTable[static_cast<size_t>(category)];
    return routine != nullptr ? (this->*routine)(feature, transform) : 1;
}

int32_t MapViewDrawer::DrawDefaultFeature(CFeatureHandle&, const CViewTransform&) { return 1; }
int32_t MapViewDrawer::SkipFeature17(CFeatureHandle&, const CViewTransform&) { return 1; }
int32_t MapViewDrawer::SkipFeature18(CFeatureHandle&, const CViewTransform&) { return 1; }
int32_t MapViewDrawer::SkipFeature19(CFeatureHandle&, const CViewTransform&) { return 1; }
