#include "MapViewDrawer.h"

#include "CViewTransform.h"
#include "ContourDrawer.h"
#include "MapCanvas.h"
#include "MapLabelLayout.h"
#include "MapSymbolSet.h"
#include "PointObjectCollector.h"
#include "SymbolClusterIndex.h"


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

    raster = std::make_unique<RasterLayerDrawer>(rasterSource);
    elevation[0] = std::make_unique<ElevationLayer>();
    elevation[1] = std::make_unique<ElevationLayer>();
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

int32_t MapViewDrawer::DrawCategory(int32_t category, CFeatureHandle& feature, const CViewTransform& transform)
{
    if (category < 0 || category >= kCategories)
        return 1;
    const CategoryRoutine routine = categoryTable[static_cast<size_t>(category)];
    return routine != nullptr ? (this->*routine)(feature, transform) : 1;
}

int32_t MapViewDrawer::BuildDisplayList(int32_t, int32_t) { return kFrameComplete; }

int32_t MapViewDrawer::RunDisplayList() { return kFrameComplete; }

void MapViewDrawer::DrawHighlights() {}

int32_t MapViewDrawer::DrawDefaultFeature(CFeatureHandle&, const CViewTransform&) { return 1; }
int32_t MapViewDrawer::DrawPointFeature(CFeatureHandle&, const CViewTransform&) { return 1; }
int32_t MapViewDrawer::DrawAreaFeature(CFeatureHandle&, const CViewTransform&) { return 1; }
int32_t MapViewDrawer::DrawLineFeature(CFeatureHandle&, const CViewTransform&) { return 1; }
int32_t MapViewDrawer::DrawTextFeature(CFeatureHandle&, const CViewTransform&) { return 1; }
int32_t MapViewDrawer::DrawSpotFeature(CFeatureHandle&, const CViewTransform&) { return 1; }
int32_t MapViewDrawer::SkipFeature17(CFeatureHandle&, const CViewTransform&) { return 1; }
int32_t MapViewDrawer::SkipFeature18(CFeatureHandle&, const CViewTransform&) { return 1; }
int32_t MapViewDrawer::SkipFeature19(CFeatureHandle&, const CViewTransform&) { return 1; }
