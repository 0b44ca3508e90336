// Draws the frames of one map view. The drawer owns everything a frame needs: the part records
// of the overlay items, the painter set with its deferred queue, the tilted-view projection,
// the cluster index and point collector, the display list, the raster and elevation layers,
// the overlay lists and the saved background. Canvas, map view and symbol set are the engine's
// and are attached again whenever the bitmap changes; every per-target object is then rebuilt.
#pragma once

#include "ElevationLayer.h"
#include "FeatureFacts.h"
#include "FrameItemSource.h"
#include "GridPoint.h"
#include "GroundProjection.h"
#include "MapDrawItem.h"
#include "MapImage.h"
#include "MapPoint.h"
#include "PainterSet.h"
#include "PointObjectCollector.h"
#include "RasterImageSource.h"
#include "RasterLayerDrawer.h"
#include "ScreenPoint.h"
#include "SymbolClusterIndex.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

class CFeatureHandle;
namespace cvnSkin {
class SymbolStyle;
}
class CMapList;
class CMapView;
class CViewTransform;
class ClusterProjection;
class ContourDrawer;
class DrawStepHook;
class FeaturePicker;
class MapCanvas;
class MapLabelLayout;
class MapSymbolSet;
class PointObjectCollector;
struct PickedFeature;
class SymbolGroupDrawer;
class SymbolClusterIndex;
struct CMapItemRef;
struct MapBox;

// One step of the frame's display list.
struct DisplayStep {
    int32_t type = 0;
    const CMapItemRef* item = nullptr;  // the map item the step was made from; none for own steps
    int32_t reserved = 0;
    int32_t bucket = 0;                 // deferred-queue level of the step's geometry
};

// A highlighted feature: record, layer and kind.
struct MarkedFeature {
    int32_t record = 0;
    int32_t layer = 0;
    int32_t kind = 0;
};
static_assert(sizeof(MarkedFeature) == 12);

// (left, top, right, bottom) in pixels.
struct FrameRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The annotation of a point feature, read for drawing it.
struct PointAnnotation {
    static constexpr int32_t kUnusable = 6;
    int32_t kind = kUnusable;
    char16_t text[MapLabelLayout::kTextUnits] = {};  // kinds 0 and 3, UTF-16
    AnchoredTextRecord anchored;                    // kind 3
    LightSectorRecord light;                        // kind 4
};

class MapViewDrawer {
public:
    // Feature categories the map service gives: 0 to 23 have a routine, 24 and 25 never occur.
    static constexpr int32_t kCategories = 26;
    static constexpr int32_t kAssignedCategories = 24;
    static constexpr int32_t kItemKinds = 4;
    static constexpr int32_t kCoordinateFormats = 3;
    static constexpr int32_t kFirstOverlayList = 12;
    static constexpr int32_t kOverlayLists = 5;
    static constexpr int32_t kDisplayCategories = 6;
    static constexpr int32_t kSmallFeatureSize = 5;  // pixels
    static constexpr int32_t kHorizonFactor = 140;   // pixels
    static constexpr int32_t kFrameComplete = 2;
    static constexpr int32_t kFrameIncomplete = 3;
    // Above this tilt (radians) the view is drawn in perspective.
    static constexpr double kPerspectiveTilt = 0.1;
    // Eye distance of the tilted view per canvas row.
    static constexpr float kEyeDistancePerRow = 2.4144082f;
    // In the engine's background memory the image record comes first, padded so that the
    // pixels after it never overlap it.
    static constexpr size_t kImageRecordBytes = (sizeof(MapImage) + 15) / 16 * 16;

    // Draws one feature of a category; nonzero on success.
    using CategoryRoutine = int32_t (MapViewDrawer::*)(CFeatureHandle& feature, const CViewTransform& transform);

    // How the drawer reads and draws an overlay item of one kind: the kind's part record, where
    // a record's points are, and the kind's routines (prepare only for kind 2).
    struct OverlayRecordPoints {
        const void* points = nullptr;
        int32_t count = 0;
    };
    using ItemPrepareRoutine = int32_t (MapViewDrawer::*)(MapDrawKindItem& item);
    using ItemFetchRoutine = int32_t (MapViewDrawer::*)(MapDrawKindItem& item, OverlayPart& part);
    using ItemDrawRoutine = void (MapViewDrawer::*)(MapDrawKindItem& item, const ScreenPoint* points,
                                                    int32_t count, const CViewTransform& transform);
    using RecordPointsRoutine = OverlayRecordPoints (*)(const OverlayPart& part, uint8_t format);
    struct ItemKindProtocol {
        OverlayPart* part = nullptr;
        RecordPointsRoutine points = nullptr;
        ItemPrepareRoutine prepare = nullptr;
        ItemFetchRoutine fetch = nullptr;
        ItemDrawRoutine draw = nullptr;
    };
    // Turns count points of a format into screen points; nonzero on success.
    using PointConvertRoutine = int32_t (MapViewDrawer::*)(const CViewTransform& transform, const void* points,
                                                           int32_t count, ScreenPoint* out);

    // The map list of the open map set; not owned, may be none.
    explicit MapViewDrawer(const CMapList* mapList);
    ~MapViewDrawer();
    MapViewDrawer(const MapViewDrawer&) = delete;
    MapViewDrawer& operator=(const MapViewDrawer&) = delete;

    // full and labels are flags; 2 when the frame is complete, 3 when it is not. The display
    // list is empty and the pan offset (0, 0) afterwards, whatever the result.
    int32_t DrawFrame(int32_t full, uint8_t labels, int32_t drawFlags, int32_t panDx, int32_t panDy);

    // Canvas, map view and symbol set (none owned); every per-target object is made anew.
    void AttachTarget(MapCanvas* target, CMapView* view, MapSymbolSet* symbols);
    // The engine's memory for the saved background (not owned); a new pair drops the
    // background it held.
    void SetBackgroundBuffer(void* memory, int32_t size);
    // 1 when a saved background of the canvas size exists afterwards; 0 without a canvas or
    // memory for it. It lies in the engine's memory when that holds record and pixels.
    int32_t EnsureSavedBackground();
    // A new level drops the cluster layer's symbol groups.
    void SelectZoomLevel(int32_t level);
    // Both elevation layers' palettes from the symbol set's ramp entry for its level; without
    // a ramp entry (or with a record that is no ramp) they are not ready and draw no tint.
    void RebuildElevationPalettes();
    // Radians; negative is none. The view is drawn in perspective above kPerspectiveTilt, and
    // a changed tilt drops the cluster layer's symbol groups.
    void ApplyTilt(float tilt);
    float GetTilt() const { return projection.Tilt(); }
    // The canvas, or the ground the tilted view shows.
    FrameRect GetFrameRect() const;
    // North, west, south, east of a screen rectangle; the empty box without a view.
    RasterViewArea GetVisibleBox(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
    void ResetClusterLayer();
    // Hands the block (not owned) to the process-wide raster tile cache; 0 when it holds no page.
    static int32_t SetTileCacheMemory(void* block, int32_t size);

    // The routine of the feature's category; a category the map service never gives draws
    // nothing (result 1, as for a category without a drawing of its own).
    int32_t DrawCategory(int32_t category, CFeatureHandle& feature, const CViewTransform& transform);

    PainterSet& Painters() { return painters; }
    const PerspectiveProjection& Projection() const { return projection; }
    const CMapList* MapList() const { return mapList; }
    MapCanvas* Canvas() const { return canvas; }
    CMapView* View() const { return mapView; }
    MapSymbolSet* Symbols() const { return symbolSet; }
    OverlayPart& PartReader(int32_t kind);
    const ItemKindProtocol& ItemProtocol(int32_t kind) const;
    SymbolClusterIndex* ClusterIndex() const { return clusterIndex.get(); }
    PointObjectCollector* Collector() const { return pointCollector.get(); }
    MapLabelLayout* LabelLayout() const { return labelLayout.get(); }
    ContourDrawer* Contours() const { return contourDrawer.get(); }
    RasterLayerDrawer* Raster() const { return raster.get(); }
    ElevationLayer* Elevation(int32_t index) const;
    size_t DisplayStepCount() const { return displayList.size(); }
    const std::array<int32_t, 2>& PanOffset() const { return panOffset; }
    const RasterViewArea& VisibleArea() const { return visibleArea; }
    const MapImage* SavedBackground() const { return savedBackground; }
    bool SavedBackgroundInEngineMemory() const;

    // ---- Feature drawing ----
    // A decoded map-embedded icon of the process-wide cache.
    struct IconEntry {
        int32_t number = -1;
        MapImage image;
        std::unique_ptr<uint16_t[]> pixels;
        int16_t hotspotX = 0;
        int16_t hotspotY = 0;
    };
    // A point-of-interest symbol as the cluster index groups it: its importance is the style's
    // value word.
    class SpotSymbol final : public ClusterSymbol {
    public:
        explicit SpotSymbol(const cvnSkin::SymbolStyle* style) : m_style(style) {}
        uint32_t Importance() const override;
        void GetSize(int32_t* width, int32_t* height) const override;
        const cvnSkin::SymbolStyle* Style() const { return m_style; }

    private:
        const cvnSkin::SymbolStyle* m_style;
    };
    // Where features are read; none is the map service's own reader. Not owned.
    void SetFeatureFacts(FeatureFacts* facts) { featureFacts = facts; }
    FeatureFacts& Facts() const;
    // The cache's entry of a type 35 feature's icon, decoded on first use; none without an icon
    // or when it cannot be decoded.
    IconEntry* GetCachedIcon(MapCanvas* target, CFeatureHandle& feature);
    static size_t CachedIconCount();
    // Kind 6 when the feature has no usable annotation.
    PointAnnotation ReadAnnotation(CFeatureHandle& feature) const;
    static void DrawAnnotation(const PointAnnotation& annotation, MapCanvas* target, const MapSymbolSet* symbols,
                               MapLabelLayout* layout, const PerspectiveProjection* tilted, int32_t x, int32_t y,
                               double rotation);

    int32_t queryMode = 1;
    uint8_t labelsFlag = 1;
    std::array<uint8_t, kDisplayCategories> displayFlags{1, 1, 1, 1, 1, 1};
    uint8_t backgroundFlag = 1;
    uint8_t rasterMode = 0;
    uint8_t fullRedraw = 0;
    DrawStepHook* hook = nullptr;
    int32_t currentBucket = 0;
    uint8_t lineOption = 0;
    uint8_t topographyAfterBase = 0;
    uint8_t smallFeature = 0;
    int32_t smallFeatureSize = kSmallFeatureSize;
    int32_t horizonFactor = kHorizonFactor;
    std::array<int32_t, 2> layerOptions{};

    // ---- User overlay items and their hit test ----------------------------------------
    static constexpr int32_t kLastOverlayList = kFirstOverlayList + kOverlayLists - 1;
    // Lists 12 to 16; other numbers are ignored. An item may stand in a list more than once,
    // and removing takes every occurrence. The items stay the client's.
    void AddOverlayItem(MapDrawItem* item, int32_t list);
    void RemoveOverlayItem(MapDrawItem* item, int32_t list);
    const std::vector<MapDrawItem*>& OverlayList(int32_t list) const;
    // The display list's step for types 12 to 16: every item of that list over a copy of the
    // view transform, each item's geometry drawn at once; 1.
    int32_t DrawOverlayList(int32_t list);
    // 1 when drawn; 0 for a kind or format out of range or when Prepare declined. altered (may
    // be none) is set when the item re-mapped the transform copy.
    int32_t DrawOverlayItem(MapDrawItem* item, CViewTransform& transform, bool* altered = nullptr);
    // Appends the ids of a kind 2 item's records whose point lies in the square of half-width
    // tolerance around the screen point; nonzero when it found one. Other kinds find nothing.
    int32_t HitTestOverlayItem(MapDrawItem* item, int32_t x, int32_t y, int32_t tolerance,
                               std::vector<int32_t>* ids);
    // Every symbol group of the index (or item list) at its place; up to four symbols share one.
    void DrawPointGroups(SymbolClusterIndex& index);
    void DrawPointGroups(SymbolClusterIndex::Items& items);
    // The same drawing for the point-object collector's cluster step.
    SymbolGroupDrawer& PointGroupDrawer() { return ownGroupDrawer; }
    // A vector symbol's point at a height (pixels) through the tilted-view projection.
    static void ProjectAtHeight(const PerspectiveProjection& projection, int32_t x, int32_t y, int32_t z,
                                int32_t* outX, int32_t* outY);
    // The cluster indexes of the kind 2 items drawn in this frame, one per item.
    const std::vector<std::unique_ptr<SymbolClusterIndex>>& HitRecords() const { return hitRecords; }
    // The engine's home position record as six 32-bit words, copied in before each frame and
    // handed to every overlay item's Prepare.
    std::array<int32_t, 6> homePosition{};

    // ---- Highlighted features and feature picking ------------------------------------------
    static constexpr int32_t kHighlightColour = 297;     // colour table index
    static constexpr int32_t kHighlightDot = 10;         // pixels, where a point has no symbol
    static constexpr int32_t kHighlightAreaSymbol = 11;
    static constexpr int32_t kHighlightLineSymbol = 19;
    // A highlighted feature as the highlight pass draws it: its category and codes and its
    // flat screen shape (one point for points and spots; lines by parts).
    struct HighlightedFeature {
        int32_t category = 0;
        uint16_t typeCode = 0;
        int32_t brandNumber = -1;  // none
        const ScreenPoint* points = nullptr;
        int32_t count = 0;
        const uint16_t* partStarts = nullptr;  // lines: parts + 1 entries; none: one part
        int32_t parts = 0;
        const uint8_t* edgeFlags = nullptr;  // areas
    };
    // The highlight set, as the engine fills it.
    void AddHighlight(int32_t record, int32_t layer, int32_t kind) { markers.push_back({record, layer, kind}); }
    void ClearHighlights() { markers.clear(); }
    size_t HighlightCount() const { return markers.size(); }
    // One feature of the highlight set in the highlight colour over everything else.
    void DrawHighlightedFeature(const HighlightedFeature& feature);
    static constexpr int32_t kPickRadius = 15;     // pixels, doubled in the tilted view
    static constexpr int32_t kPoiPickRadius = 50;  // pixels, for points of interest only
    static constexpr int32_t kSpotCategory = 16;
    // Appends one record per feature near the screen point that the results do not hold yet
    // (by object number); with poisOnly only spot features. 1 when the results hold a record
    // afterwards, those of earlier calls included.
    int32_t PickFeatures(ScreenPoint point, std::vector<std::unique_ptr<PickedFeature>>* results, bool poisOnly);
    // The picker PickFeatures asks (not owned); none: the map view's own.
    FeaturePicker* pickSource = nullptr;

    // ---- The frame's display list and its layer steps ----
    // Display orders the list compares an item's with.
    static constexpr uint16_t kBaseOrder = 200;
    static constexpr uint16_t kTopographyOrder = 700;
    static constexpr uint16_t kRasterOrder = 2000;
    // The far limit of every layer but the streets in the tilted view.
    static constexpr double kNoFarLimit = 2000000.0;
    // The map service as the frame reads it (not owned); without one only the renderer's own
    // steps are drawn.
    void SetFrameItems(IFrameItemSource* source) { frameItems = source; }
    // Draws the collected point groups (not owned); none: the drawer's own group drawing.
    void SetGroupDrawer(SymbolGroupDrawer* drawer) { groupDrawer = drawer != nullptr ? drawer : &ownGroupDrawer; }
    // 2 when nothing was drawn or all went well, 3 when the layer's category is switched off or
    // a feature failed, 0 when the hook stopped the layer.
    int32_t DrawLayerStep(const CMapItemRef& item);
    double LayerFarLimit(const CMapItemRef& item, const FrameLayerInfo& layer);
    int32_t DrawTopographyStep(const CMapItemRef& item);
    // 1 when a shape was drawn.
    int32_t DrawSessionShape3(const CMapItemRef& item);
    int32_t DrawSessionShape6(const CMapItemRef& item);
    int32_t DrawSessionShape7(const CMapItemRef& item);
    int32_t DrawReliefStep();
    void DrawRasterBoundaries(const std::vector<MapBox>& boxes);
    // 0 none, 1 tint, 2 hill shade, 3 both.
    int32_t elevationMode = 0;
    // Replaces the elevation layers of kinds 2 and 0 (a test's on fixture data); none keeps one.
    void SetElevationLayers(std::unique_ptr<ElevationLayer> kind2, std::unique_ptr<ElevationLayer> kind0);

private:
    class OverlayGroupDrawer final : public SymbolGroupDrawer {
    public:
        explicit OverlayGroupDrawer(MapViewDrawer& drawer) : m_drawer(drawer) {}
        void DrawGroups(SymbolClusterIndex::Items& items, void*) override { m_drawer.DrawPointGroups(items); }

    private:
        MapViewDrawer& m_drawer;
    };

    void InitItemProtocol();
    // Prepare with the area (west, north, east, south), then the item's box re-mapping.
    int32_t PrepareItem(MapDrawKindItem& item, const double area[4], CViewTransform& transform, bool* altered);
    int32_t PreparePointItem(MapDrawKindItem& item);
    int32_t FetchRecord(MapDrawKindItem& item, OverlayPart& part);
    int32_t FetchPointRecord(MapDrawKindItem& item, OverlayPart& part);
    void DrawStyledRecord(MapDrawKindItem& item, const ScreenPoint* points, int32_t count,
                          const CViewTransform& transform);
    void DrawAreaRecord(MapDrawKindItem& item, const ScreenPoint* points, int32_t count,
                        const CViewTransform& transform);
    void DrawPointRecord(MapDrawKindItem& item, const ScreenPoint* points, int32_t count,
                         const CViewTransform& transform);
    void DrawSymbolRecord(MapDrawKindItem& item, const ScreenPoint* points, int32_t count,
                          const CViewTransform& transform);
    int32_t ConvertGeographic(const CViewTransform& transform, const void* points, int32_t count, ScreenPoint* out);
    int32_t ConvertMapUnits(const CViewTransform& transform, const void* points, int32_t count, ScreenPoint* out);
    int32_t ConvertProjected(const CViewTransform& transform, const void* points, int32_t count, ScreenPoint* out);
    int32_t ZoomLevel() const;

    std::array<PointConvertRoutine, kCoordinateFormats> pointConverters{};
    OverlayGroupDrawer ownGroupDrawer{*this};
    // Working buffers of the overlay drawing, kept so that a frame does not allocate per record.
    std::vector<ScreenPoint> overlayScreen;
    std::vector<MapPoint> overlayPlane;
    std::vector<PainterPoint> overlayPainter;
    std::vector<int32_t> overlayShape;
    // The map rotation of the kind 3 item being drawn, read at its first record.
    bool symbolRotationRead = false;
    int32_t symbolRotation = 0;


    // A saved background the engine's memory could not hold.
    struct OwnedBackground {
        MapImage image;
        std::unique_ptr<uint16_t[]> pixels;
    };

    // What the drawer reads of the map view.
    CViewTransform* ViewTransform() const;
    void ReleaseViewClipper() const;

    void DropSavedBackground();
    int32_t CanvasWidth() const;
    int32_t CanvasHeight() const;

    // The frame's steps: the display list built and run, then the highlighted features.
    int32_t BuildDisplayList(int32_t full, int32_t drawFlags);
    int32_t RunDisplayList();
    // The features of the highlight set that still resolve.
    void DrawHighlights();
    void DrawHighlightPoint(int32_t x, int32_t y, const cvnSkin::StyleRecord* symbol, uint32_t colour);

    // Category routines; 11, 12, 13, 15 and 16 in MapViewDrawerFeatures.cpp.
    int32_t DrawDefaultFeature(CFeatureHandle& feature, const CViewTransform& transform);
    int32_t DrawPointFeature(CFeatureHandle& feature, const CViewTransform& transform);
    int32_t DrawAreaFeature(CFeatureHandle& feature, const CViewTransform& transform);
    int32_t DrawLineFeature(CFeatureHandle& feature, const CViewTransform& transform);
    int32_t DrawTextFeature(CFeatureHandle& feature, const CViewTransform& transform);
    int32_t DrawSpotFeature(CFeatureHandle& feature, const CViewTransform& transform);
    int32_t SkipFeature17(CFeatureHandle& feature, const CViewTransform& transform);
    int32_t SkipFeature18(CFeatureHandle& feature, const CViewTransform& transform);
    int32_t SkipFeature19(CFeatureHandle& feature, const CViewTransform& transform);

    // Members in the order of their construction.
    OverlayPartC polylineReader;  // kind 0
    OverlayPartD areaReader;      // kind 1
    OverlayPartA pointReader;     // kind 2
    OverlayPartB symbolReader;    // kind 3
    std::array<ItemKindProtocol, kItemKinds> itemProtocol{};
    PainterSet painters;
    MapCanvas* canvas = nullptr;
    MapSymbolSet* symbolSet = nullptr;
    PerspectiveProjection projection;
    std::unique_ptr<MapLabelLayout> labelLayout;
    std::unique_ptr<ContourDrawer> contourDrawer;
    const CMapList* mapList = nullptr;
    CMapView* mapView = nullptr;
    std::unique_ptr<PointObjectCollector> pointCollector;
    std::vector<std::unique_ptr<SymbolClusterIndex>> hitRecords;
    std::unique_ptr<SymbolClusterIndex> clusterIndex;
    std::unique_ptr<ClusterProjection> clusterTransform;
    std::array<CategoryRoutine, kCategories> categoryTable{};
    std::list<DisplayStep> displayList;
    RmpRasterImageSource rasterSource;
    std::unique_ptr<RasterLayerDrawer> raster;
    std::array<std::unique_ptr<ElevationLayer>, 2> elevation;  // kinds 2 and 0
    std::array<std::vector<MapDrawItem*>, kOverlayLists> overlayLists;
    void* backgroundMemory = nullptr;
    size_t backgroundSize = 0;
    MapImage* savedBackground = nullptr;  // in the engine's memory or ownBackground's
    std::unique_ptr<OwnedBackground> ownBackground;
    RasterViewArea visibleArea;
    std::array<int32_t, 2> panOffset{};
    std::vector<MarkedFeature> markers;

    // Feature drawing: the colour of a line or area from its colour number.
    uint32_t FeatureColour(CFeatureHandle& feature, int32_t featureClass) const;
    FeatureFacts* featureFacts = nullptr;
    // The cluster index's symbols of the styles met so far; they go with its groups.
    const SpotSymbol* SpotSymbolOf(const cvnSkin::SymbolStyle* style);
    std::unordered_map<const cvnSkin::SymbolStyle*, std::unique_ptr<SpotSymbol>> spotSymbols;
    // The frame's geographic box as the cluster groups keep it.
    GeoBox spotViewBox{};
    // ---- The frame's display list and its layer steps ----
    using StepIterator = std::list<DisplayStep>::iterator;
    // The frame rectangle, and the second query rectangle of a diagonal pan.
    FrameRect QueryFrame(FrameRect* moved, bool* hasMoved) const;
    bool LayerOf(const CMapItemRef* item, FrameLayerInfo* out) const;
    void FillBackground();
    void BuildVectorSteps(const CMapItemRef* items, uint16_t count, int32_t topographyIndex, bool baseLayer);
    void InsertOverlaySteps(int32_t partial);
    StepIterator InsertAfter(StepIterator at, const DisplayStep& step);
    void RunBackgroundMarker();
    void RunRasterStep();
    // Draws one overlay list (12 to 16).
    void DrawOverlayStep(int32_t list);
    void DrawClusterStep();
    void DrawLabelStep();
    ElevationLayer* ElevationInUse() const;
    int32_t DrawSessionShape(const CMapItemRef& item, IFrameItemSource::PointList list,
                             const cvnSkin::StyleRecord* style, uint32_t colour);

    IFrameItemSource* frameItems = nullptr;
    SymbolGroupDrawer* groupDrawer = &ownGroupDrawer;
    // The frame rectangle of the frame being drawn.
    FrameRect frameRect;
};
