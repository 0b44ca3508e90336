// The frame's display list: built from the map service's items and the view's settings, then
// run step by step. The list alone decides what lies above what.
#include "MapViewDrawer.h"

#include "CMapItemList.h"
#include "CMapView.h"
#include "CViewTransform.h"
#include "DrawStepHook.h"
#include "MapCanvas.h"
#include "MapLabelLayout.h"
#include "MapServiceLabelView.h"
#include "MapSymbolSet.h"
#include "PointObjectCollector.h"

#include <algorithm>
#include <iterator>

namespace {

// Step types.
constexpr int32_t kBaseMarker = 1;
constexpr int32_t kTopography = 2;
constexpr int32_t kSessionShape3 = 3;
constexpr int32_t kLayer = 4;
constexpr int32_t kSessionShape6 = 6;
constexpr int32_t kSessionShape7 = 7;
constexpr int32_t kBackgroundMarker = 10;
constexpr int32_t kQueueLevel = 11;
constexpr int32_t kFirstOverlay = 12;
constexpr int32_t kLastOverlay = 16;
constexpr int32_t kClusters = 18;
constexpr int32_t kLabels = 19;
constexpr int32_t kRaster = 21;
constexpr int32_t kSavedBackground = 22;
constexpr int32_t kEndMarker = 23;
constexpr int32_t kRasterBounds = 24;
constexpr int32_t kRelief = 25;

// The queue level of road cores, drawn over every casing.
constexpr uint32_t kRoadCoreQueueLevel = 1;

// Colours of the background gradient and of the tilted view's sky.
constexpr int32_t kBackgroundTop = 262;
constexpr int32_t kBackgroundBottom = 263;
constexpr int32_t kSkyTop = 268;
constexpr int32_t kSkyBottom = 269;
// Both rows of the background gradient: the whole polygon.
constexpr int32_t kWholePolygon = INT32_MIN;
// Zoom levels above this show more than the world: nothing is drawn outside it.
constexpr int32_t kWorldLevel = 20;
// The service's query reaches this far past the frame, so features on its edge are found.
constexpr int32_t kQueryMargin = 3;
// A category 1 layer lets pending topography go before it only when its query reports this.
constexpr uint16_t kTopographyLayer = 24;

uint16_t DisplayOrder(const CMapItemRef& item) { return static_cast<uint16_t>(item.distance); }

// The deferred level of a road layer by its class codes; 0 when it is not grouped.
int32_t RoadLevel(const FrameLayerInfo& layer)
{
    bool level3 = false;
    bool level2 = false;
    for (uint16_t i = 0; i < layer.classCodeCount; ++i) {
        const uint16_t code = layer.classCodes[i];
        if (code == 5 || code == 12)
            return 4;
        level3 = level3 || code == 3 || code == 4 || code == 11 || code == 37;
        level2 = level2 || code == 2;
    }
    return level3 ? 3 : level2 ? 2 : 0;
}

}  // namespace

FrameRect MapViewDrawer::QueryFrame(FrameRect* moved, bool* hasMoved) const
{
    *hasMoved = false;
    if (painters.perspective)
        return GetFrameRect();
    const int32_t width = CanvasWidth();
    const int32_t height = CanvasHeight();
    FrameRect rect{0, 0, width, height};
    const int32_t dx = panOffset[0];
    const int32_t dy = panOffset[1];
    // Only the strip a pan uncovered needs drawing.
    if (dx != 0 && dy == 0) {
        if (dx < 0)
            rect.left = width + dx;
        else
            rect.right = dx;
    } else if (dy != 0 && dx == 0) {
        if (dy < 0)
            rect.top = height + dy;
        else
            rect.bottom = dy;
    } else if (dx != 0 && dy != 0) {
        *moved = FrameRect{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
        *hasMoved = true;
    }
    return rect;
}

bool MapViewDrawer::LayerOf(const CMapItemRef* item, FrameLayerInfo* out) const
{
    *out = FrameLayerInfo{};
    return item != nullptr && frameItems != nullptr && item->kind == kLayer && frameItems->QueryMapItem(*item, out);
}

int32_t MapViewDrawer::BuildDisplayList(int32_t full, int32_t drawFlags)
{
    int32_t result = kFrameComplete;
    displayList.clear();

    FrameRect moved;
    bool hasMoved = false;
    const FrameRect frame = QueryFrame(&moved, &hasMoved);
    frameRect = frame;
    const FrameRect ground = GetFrameRect();
    visibleArea = GetVisibleBox(ground.left, ground.top, ground.right, ground.bottom);

    if (frameItems != nullptr)
        frameItems->SetQueryRect(FrameRect{frame.left - kQueryMargin, frame.top - kQueryMargin,
                                           frame.right + kQueryMargin, frame.bottom + kQueryMargin});
    if (hook != nullptr && hook->CheckFrame(frame) != 0)
        result = kFrameIncomplete;

    const CMapItemRef* items = nullptr;
    uint16_t count = 0;
    if (frameItems != nullptr) {
        frameItems->SetDetail(elevationMode != 0 || displayFlags[5] != 0 ? 1 : 0);
        frameItems->CollectItems(frame, queryMode, hasMoved ? &moved : nullptr);
        items = frameItems->GetItems();
        count = items != nullptr ? frameItems->GetItemCount() : 0;
    }

    // The topography item, and whether a base layer lies under everything.
    int32_t topographyIndex = -1;
    bool baseLayer = false;
    for (uint16_t i = 0; i < count && !(baseLayer && topographyIndex >= 0); ++i) {
        if (items[i].kind == kTopography) {
            topographyIndex = i;
        } else if (!baseLayer && items[i].kind == kLayer && DisplayOrder(items[i]) < kBaseOrder) {
            // Once found, a later low layer of another category does not take the base away.
            FrameLayerInfo layer;
            baseLayer = LayerOf(&items[i], &layer) && layer.category >= 0 && layer.category <= 2;
        }
    }

    hitRecords.clear();
    painters.ClearQueue(true);

    if (full == 0) {
        displayList.push_back(DisplayStep{kSavedBackground, nullptr, 0, 0});
    } else {
        if (labelLayout != nullptr)
            labelLayout->BeginFrame();
        if (pointCollector != nullptr)
            pointCollector->Finish();
        FillBackground();
        const CViewTransform* transform = ViewTransform();
        if (canvas != nullptr && transform != nullptr && symbolSet != nullptr && symbolSet->GetLevel() > kWorldLevel) {
            const IntRect world = transform->GeoBoxToView(MapBox{-180.0, 180.0, -90.0, 90.0});
            canvas->SetClipRect(world.left, world.right, world.top, world.bottom);
        }

        bool vector = true;
        if ((panOffset[0] == 0 && panOffset[1] == 0) || rasterMode == 0) {
            const RasterRect pixels{ground.left, ground.top, ground.right, ground.bottom};
            const bool covered = canvas != nullptr && transform != nullptr &&
                                 raster->HasRasterCoverage(drawFlags, visibleArea, pixels);
            if (!covered)
                rasterMode = 0;
            else if (drawFlags != 0)
                vector = false;
            else
                rasterMode = 1;
        } else if (drawFlags != 0) {
            vector = false;
        }
        if (!vector) {
            // Only the raster tiles are drawn.
            displayList.push_back(DisplayStep{kRaster, nullptr, 0, 0});
            displayList.push_back(DisplayStep{kBaseMarker, nullptr, 0, 0});
            displayList.push_back(DisplayStep{kBackgroundMarker, nullptr, 0, 0});
        } else {
            BuildVectorSteps(items, count, topographyIndex, baseLayer);
        }
    }

    if (labelsFlag != 0) {
        if (displayFlags[3] != 0)
            displayList.push_back(DisplayStep{kClusters, nullptr, 0, 0});
        if (displayFlags[4] != 0)
            displayList.push_back(DisplayStep{kLabels, nullptr, 0, 0});
    }
    displayList.push_back(DisplayStep{kLastOverlay, nullptr, 0, 0});
    displayList.push_back(DisplayStep{kEndMarker, nullptr, 0, 0});
    InsertOverlaySteps(full == 0 ? 1 : 0);
    if (canvas != nullptr)
        canvas->BeginPath();
    return result;
}

void MapViewDrawer::FillBackground()
{
    if (canvas == nullptr)
        return;
    const int32_t width = CanvasWidth();
    const int32_t height = CanvasHeight();
    canvas->SetClipRect(0, width, 0, height);
    if (backgroundFlag == 0)
        return;
    const uint16_t top = MapSymbolSet::GetMapColor(kBackgroundTop);
    const uint16_t bottom = MapSymbolSet::GetMapColor(kBackgroundBottom);
    if (top == bottom) {
        canvas->FillClipRect(top);
        return;
    }
    const int32_t outline[] = {0, 0, width, 0, width, height, 0, height, 0, 0};
    canvas->FillPolygonGradient(outline, 5, top, bottom, 1, kWholePolygon, kWholePolygon);
}

void MapViewDrawer::BuildVectorSteps(const CMapItemRef* items, uint16_t count, int32_t topographyIndex,
                                     bool baseLayer)
{
    bool reliefPlaced = false;
    bool topographyPlaced = false;
    bool rasterPlaced = false;
    bool topographyPending = false;
    const DisplayStep topography{kTopography, topographyIndex >= 0 ? &items[topographyIndex] : nullptr, 0, 0};

    if (baseLayer && rasterMode != 0) {
        displayList.push_back(DisplayStep{kRaster, nullptr, 0, 0});
        rasterPlaced = true;
    }

    // While the user drags the map, road layers draw into deferred levels, each level painted
    // where the first of its layers stood.
    const bool grouping = hook != nullptr && hook->GroupRoadLayers() != 0;
    std::list<DisplayStep> walk;
    std::list<DisplayStep> levels[3];
    std::list<DisplayStep>& out = grouping ? walk : displayList;

    for (uint16_t i = 0; i < count; ++i) {
        const CMapItemRef& item = items[i];
        DisplayStep step{item.kind, &item, 0, 0};
        const uint16_t order = DisplayOrder(item);
        FrameLayerInfo layer;
        const bool isLayer = LayerOf(&item, &layer);

        if (baseLayer && rasterMode == 0) {
            if (item.kind == kTopography && topographyAfterBase != 0) {
                topographyPending = true;
                continue;
            }
            if (topographyPending && (item.kind == kLayer || item.kind == kBackgroundMarker)) {
                bool keepWaiting = false;
                if (isLayer && layer.category == 1) {
                    IFrameLayerQuery* query = frameItems->ResolveLayerQuery(item);
                    keepWaiting = query == nullptr || query->GetLayer() != kTopographyLayer;
                }
                // Held back over land areas so the contours stay above them.
                if (!keepWaiting) {
                    out.push_back(topography);
                    topographyPending = false;
                }
            }
        } else if (!baseLayer) {
            if (static_cast<int32_t>(i) == topographyIndex)
                continue;
            const bool late = item.kind > kLayer;
            if (rasterMode == 0) {
                if (!reliefPlaced && (late || order > kBaseOrder)) {
                    out.push_back(DisplayStep{kRelief, nullptr, 0, 0});
                    reliefPlaced = true;
                }
                if (!topographyPlaced && (late || order > kTopographyOrder)) {
                    if (topography.item != nullptr)
                        out.push_back(topography);
                    topographyPlaced = true;
                }
            } else if (!rasterPlaced && (late || order > kRasterOrder)) {
                out.push_back(DisplayStep{kRaster, nullptr, 0, 0});
                rasterPlaced = true;
            }
        }

        if (grouping && isLayer && layer.category == 2) {
            const int32_t level = RoadLevel(layer);
            if (level != 0) {
                step.bucket = level;
                levels[level - 2].push_back(step);
                step = DisplayStep{kQueueLevel, nullptr, 0, level};
            }
        }
        out.push_back(step);
        if (baseLayer && rasterMode == 0 && item.kind == kBaseMarker)
            out.push_back(DisplayStep{kRelief, nullptr, 0, 0});
    }

    if (grouping) {
        for (std::list<DisplayStep>& level : levels)
            displayList.splice(displayList.end(), level);
        displayList.splice(displayList.end(), walk);
    }
}

MapViewDrawer::StepIterator MapViewDrawer::InsertAfter(StepIterator at, const DisplayStep& step)
{
    // The list is circular: after its end comes its front.
    return displayList.insert(at == displayList.end() ? displayList.begin() : std::next(at), step);
}

void MapViewDrawer::InsertOverlaySteps(int32_t partial)
{
    StepIterator anchor = displayList.end();
    StepIterator road = displayList.end();
    bool haveRoad = false;
    for (StepIterator it = displayList.end(); it != displayList.begin();) {
        --it;
        if (it->type == kSavedBackground) {
            anchor = it;
            break;
        }
        if (it->type == kBackgroundMarker) {
            anchor = it;
            continue;
        }
        FrameLayerInfo layer;
        if (it->type == kQueueLevel || (LayerOf(it->item, &layer) && (layer.category == 1 || layer.category == 2))) {
            road = it;
            haveRoad = true;
            break;
        }
    }

    if (partial == 0) {
        InsertAfter(haveRoad ? road : anchor, DisplayStep{kQueueLevel, nullptr, 0, 0});
        for (int32_t type : {kRasterBounds, 13, 17})
            displayList.insert(anchor, DisplayStep{type, nullptr, 0, 0});
    }
    const StepIterator first = InsertAfter(anchor, DisplayStep{14, nullptr, 0, 0});
    InsertAfter(first, DisplayStep{15, nullptr, 0, 0});

    if (partial == 0) {
        for (StepIterator it = displayList.begin(); it != displayList.end(); ++it) {
            if (it->type == kBaseMarker) {
                InsertAfter(it, DisplayStep{kFirstOverlay, nullptr, 0, 0});
                break;
            }
        }
    }
}

int32_t MapViewDrawer::RunDisplayList()
{
    int32_t result = kFrameComplete;
    bool rasterRan = false;
    for (const DisplayStep& step : displayList) {
        if (hook != nullptr && hook->AcceptStep(step.type, DrawStepHook::kStepValue) == 0) {
            result = 0;
            continue;
        }
        currentBucket = step.bucket;
        // The map's own steps carry their item; a renderer's step of an item kind has none.
        const bool itemStep = step.type == kTopography || step.type == kSessionShape3 || step.type == kLayer ||
                              step.type == kSessionShape6 || step.type == kSessionShape7;
        if (itemStep && step.item == nullptr)
            continue;
        switch (step.type) {
        case kTopography:
            DrawTopographyStep(*step.item);
            break;
        case kSessionShape3:
            if (!rasterRan)
                DrawSessionShape3(*step.item);
            break;
        case kLayer:
            if (DrawLayerStep(*step.item) == 0)
                result = 0;
            break;
        case kSessionShape6:
            DrawSessionShape6(*step.item);
            break;
        case kSessionShape7:
            DrawSessionShape7(*step.item);
            break;
        case kBackgroundMarker:
            RunBackgroundMarker();
            break;
        case kQueueLevel:
            painters.DrawQueueLevel(static_cast<uint32_t>(step.bucket));
            painters.ClearQueue(false);
            break;
        case kClusters:
            DrawClusterStep();
            break;
        case kLabels:
            DrawLabelStep();
            break;
        case kRaster:
            if (!rasterRan)
                RunRasterStep();
            rasterRan = true;
            break;
        case kSavedBackground:
            if (canvas != nullptr && savedBackground != nullptr)
                canvas->DrawImage(0, 0, savedBackground);
            break;
        case kRasterBounds:
            DrawRasterBoundaries(raster->GetRasterMapBounds());
            break;
        case kRelief:
            DrawReliefStep();
            break;
        default:
            if (step.type >= kFirstOverlay && step.type <= kLastOverlay)
                DrawOverlayStep(step.type);
            break;  // markers draw nothing
        }
    }
    return result;
}

void MapViewDrawer::RunBackgroundMarker()
{
    painters.DrawQueueLevel(kRoadCoreQueueLevel);
    painters.ClearQueue(true);
    if (canvas == nullptr)
        return;
    const int32_t width = CanvasWidth();
    const int32_t height = CanvasHeight();
    const int32_t horizon = projection.HorizonRow();
    if (painters.perspective && horizon > 0) {
        const int32_t sky = horizon + 3;
        const int32_t band[] = {0, 0, width, 0, width, sky, 0, sky, 0, 0};
        canvas->FillPolygonGradient(band, 5, MapSymbolSet::GetMapColor(kSkyTop), MapSymbolSet::GetMapColor(kSkyBottom),
                                    1, 0, sky);
    }
    if (savedBackground == nullptr || savedBackground->pixels == nullptr)
        return;
    // After a pan the old background moves along, so the saved one holds the whole view again.
    if (panOffset[0] != 0 || panOffset[1] != 0)
        canvas->DrawImage(panOffset[0], panOffset[1], savedBackground);
    const uint16_t* pixels = canvas->GetPixels();
    if (pixels != nullptr && savedBackground->width == width && savedBackground->height == height)
        std::copy(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height), savedBackground->pixels);
}

void MapViewDrawer::RunRasterStep()
{
    const CViewTransform* transform = ViewTransform();
    if (canvas == nullptr || transform == nullptr)
        return;
    const FrameRect frame = GetFrameRect();
    raster->DrawRasterLayer(*canvas, visibleArea, RasterRect{frame.left, frame.top, frame.right, frame.bottom},
                            RasterLayerDrawer::ViewAngle(transform->GetRotation()),
                            painters.perspective ? &projection : nullptr);
}

void MapViewDrawer::DrawOverlayStep(int32_t list)
{
    // The road cores wait in the queue until the background marker; drawn after the user's
    // lines they would cover them, so they go first.
    painters.DrawQueueLevel(kRoadCoreQueueLevel);
    painters.ClearQueue(false);
    DrawOverlayList(list);
}

void MapViewDrawer::DrawClusterStep()
{
    if (pointCollector != nullptr && groupDrawer != nullptr)
        pointCollector->DrawCollected(*groupDrawer, &painters);
}

void MapViewDrawer::DrawLabelStep()
{
    if (labelLayout == nullptr || mapView == nullptr)
        return;
    MapServiceLabelView view(mapView->GetTransform(), mapView->GetFeatureAccess());
    labelLayout->DrawLabels(view);
}
