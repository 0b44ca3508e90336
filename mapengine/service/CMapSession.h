// One client's working state on a lent map: its own copy of the map context, its projection
// and view rectangle, the geographic box and corners the rectangle shows, its layer state
// (a clone of the engine's), its elevation, its map-item list and its object-layer walker.
//
// The first session of a map works on a plain copy of the map's context; a session opened
// while that one lives gets a per-session copy with its own layer view, so that sessions on
// different threads never share a cursor or a cache. A session belongs to its client's
// thread and takes no lock.
#pragma once

#include "CExtValueView.h"
#include "CMapSessions.h"
#include "CProjection.h"
#include "ILayerStateSources.h"
#include "IMapItemSources.h"
#include "IntRect.h"
#include "MapBox.h"
#include "ViewFrame.h"

#include "CImageList.h"
#include "CMarkedFeatureList.h"
#include "CObjectLayerWalker.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

class CAttributeTable;
class CDbSearchCursorSet;
class CElevationData;
class CFeatureCursor;
class CFeatureReader;
class CLayerScaleRanges;
class CLayerState;
class CMapContext;
class IFeatureNameSources;
class ILayerAttrTables;
class CMapItemList;
class CSessionFeatureWalk;
struct CLayerTableEntry;

// The map's POI categories: each shown as a layer type of its name, its features in the
// listed engine layers.
struct SessionPoiCategory {
    const char* name;
    uint16_t classNumber;
    const uint16_t* layers;
    uint16_t layerCount;
};

struct SessionPoiTable {
    const SessionPoiCategory* categories = nullptr;
    uint16_t count = 0;
};

// What a session is opened on: the lent map and the engine's records over it. The records
// belong to the engine and outlive every session.
struct MapSessionSet {
    CMapListNode* map = nullptr;
    const CLayerState* layerState = nullptr;   // the engine's, ready; each session clones it
    LayerStateMapData* mapData = nullptr;
    const CLayerTableEntry* layers = nullptr;  // the engine's layer table
    uint16_t layerCount = 0;
    double minScale = 0.0;   // the map data's scale limits
    double maxScale = 1e99;
    // The map data's extents in the session's plane (x the longitude, y minus the latitude).
    MapBox extent{-180.0, 180.0, -90.0, 90.0};
    const IMapItemData* itemData = nullptr;       // what the item list walks; without it nothing is collected
    MapBox detailExtent{-180.0, 180.0, -90.0, 90.0};   // that of its detailed data
    const CImageList* images = nullptr;           // the engine's image list, may be null
    const ModelPackageTable* packages = nullptr;   // the objects' model packages, may be null
    const SessionPoiTable* poiTable = nullptr;     // may be null: the map has no POI data
    CLayerScaleRanges* scaleRanges = nullptr;      // the layer slots' scale ranges, may be null
    ILayerAttrTables* attrTables = nullptr;        // the attribute tables of its layers, may be null
    IFeatureNameSources* nameSources = nullptr;    // where its features' names are read, may be null
};

// What walks the features under a screen point (CMapSession::EnumerateFeatures) hands on.
class IFeatureVisitor {
public:
    virtual ~IFeatureVisitor() = default;
    // The cursor stands on the feature. 0 stops the walk.
    virtual int Visit(const CFeaturePos& feature, CFeatureCursor& cursor) = 0;
    // The walk's result.
    virtual int Finish() = 0;
    virtual void Begin() = 0;
    // The cursor to position on each feature; null: the session uses one of its own.
    virtual CFeatureCursor* GetCursor() { return nullptr; }
};

class CMapSession;

// The map images a session reaches: object models and textures and the maps' own images,
// looked up with the session's slot kinds, model packages and map records.
class CMapMediaReader {
public:
    explicit CMapMediaReader(const CMapSession& session) : m_session(session) {}
    std::unique_ptr<CMediaEntryHandle> GetObjectImage(const CObjectRecord& object, int texture) const;
    std::unique_ptr<CMediaEntryHandle> GetMapImage(uint32_t mapIndex) const;
    // Item 0 of the entry, as a stream; null without entry or item.
    static std::unique_ptr<CMediaStreamHandle> OpenFirstItem(const CMediaEntryHandle* entry);

private:
    const CMapSession& m_session;
};

// The engine-wide font hook: asked for the font of a node's value.
class IEngFontHook {
public:
    virtual ~IEngFontHook() = default;
    virtual void* GetFont(uint32_t nodeValue, uintptr_t argument) = 0;
};

struct EngFontNode {
    uint32_t value;
};

// Two engine-wide pointer slots; each setter returns the value it replaces. Slot A holds the
// font hook (an IEngFontHook).
void* EngSetHookA(void* value);
void* EngSetHookB(void* value);
void* EngGetHookB();
// The font hook's answer for the node's value; null without hook or node.
void* EngCallFontHook(const EngFontNode* node, uintptr_t argument);

// The engine-wide drawing parameters: one record, copied whole, which the marine chart handlers
// read as their depth settings. The four values are kept as magnitudes; the second and the
// fourth keep the value they replaced.
struct EngDrawParams {
    int32_t modeTwo = 0;
    int32_t modeZero = 0;
    double first = 0.0;
    int32_t switchOn = 0;
    double second = 20.0;
    double third = 0.0;
    double fourth = 10.0;
    double keptSecond = 20.0;
    double keptFourth = 10.0;
    uint16_t reserved = 0;
    int32_t flags[6] = {0, 0, 0, 0, 0, 0};
};
void DrawParamSetFirst(EngDrawParams& record, double value);
void DrawParamSetSecond(EngDrawParams& record, double value);
void DrawParamSetThird(EngDrawParams& record, double value);
void DrawParamSetFourth(EngDrawParams& record, double value);
// A copy of the engine-wide record.
EngDrawParams EngGetDrawParams();

// A view to set: its centre, scale and rotation in radians (kKeepRotation keeps the current one).
struct SViewState {
    static constexpr double kKeepRotation = 360.0;
    double longitude;
    double latitude;
    double scale;
    double rotation;
};

struct MapSessionViewParams {
    double displayFactorX = 1.0;
    double displayFactorY = 1.0;
};


// A session's saved view. Each change it applies is computed on the live projection, read
// back as a set-view record, rolled back and then applied through CMapSession::SetView, so
// that every view change takes the one path.
class CViewSnapshot {
public:
    explicit CViewSnapshot(CMapSession& session) : m_session(session) {}
    virtual ~CViewSnapshot() = default;

    void Capture();
    // Back to the captured view; when the spare projection cannot be had again the plain one
    // is restored, out of the local projection.
    void Restore();
    void SetViewToScreenRect(const IntRect& rect, int keepRotation);
    int SetViewToGeoBox(double west, double east, double south, double north);
    void SetViewToGeoBoxScaled(double west, double east, double south, double north, double factor);
    void ShowGeoBox(double west, double east, double south, double north);
    // The point under the session's projection; (0, 0) while the session is not valid.
    ScreenPoint ProjectToScreen(double longitude, double latitude) const;
    MapBox GetGeoBox() const;
    // The default zoom table's level of the current scale; -1 while not valid.
    int GetScaleLevel() const;

private:
    SViewState ReadView() const;

    CMapSession& m_session;
    CProjection m_projection;
    CProjection m_spareProjection;
    bool m_hasSpare = false;
    bool m_localActive = false;
    double m_localReference = 1.0;
    IntRect m_viewRect{0, 0, 0, 0};
    MapBox m_geoBox{0, 0, 0, 0};
    ViewFrame m_corners{};
};

class CMapSession final : public CMapSessionBase,
                          public ILayerStateView,
                          public IObjectWalkerSession,
                          public IMapItemSession {
public:
    // Null without a map or its context, without a ready layer state, or when the session,
    // its context copy or its parts cannot be had.
    static CMapSession* Open(const MapSessionSet& set, const MapSessionViewParams& params, const char* clientName,
                             bool withElevation);
    // Releases, then unlinks itself from its map's ring.
    ~CMapSession() override;
    CMapSession(const CMapSession&) = delete;
    CMapSession& operator=(const CMapSession&) = delete;
    // Sessions live in the engine pool, so that running out of it is seen at Open; the ring
    // deletes them through their virtual destructor.
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* block) noexcept;
    static void operator delete(void* block, const std::nothrow_t&) noexcept;

    // Gives up the context and what hangs on it; the session stays in its ring, not valid.
    void Release() override;
    // Release, adopt context (owned from here on), attach. 0 when the parts cannot be had.
    int Rebind(CMapContext* context);
    // Rebind, then with withElevation elevation again: the engine's own for a per-session
    // copy, else the map's shared data. 0 when the parts cannot be had.
    int RebindWithElevation(CMapContext* context, bool withElevation);
    // Whether the session was opened with elevation (kept across a lost context).
    bool WantsElevation() const { return m_elevationWanted; }
    // Elevation: the given data (not owned), or with null the engine's own, opened and owned.
    CElevationData* AttachElevation(CElevationData* elevation);
    // Enters the local projection when the scale has come down to the context's local scale,
    // then recomputes the geographic box and corners of the view rectangle; with redraw a
    // full redraw is due.
    void Refresh(int redraw);

    bool IsValid() const { return m_valid; }
    // Whether the session works on a per-session copy of the map's context.
    bool HasOwnCopy() const;
    CMapContext* GetContext() const { return m_context; }
    CLayerState* GetLayerState() { return m_valid ? m_layerState : nullptr; }
    CMapItemList* GetItemList() const { return m_itemList; }
    CViewSnapshot* GetSnapshot() { return m_valid ? m_snapshot : nullptr; }
    // The search cursors over the context's address database (none without one); made anew
    // whenever the session is bound to a context and gone when it is released.
    CDbSearchCursorSet* GetSearchCursors() const { return m_valid ? m_cursors : nullptr; }
    CObjectLayerWalker* GetObjectWalker() { return m_objectWalker; }
    CElevationData* GetElevation() const { return m_elevation; }
    const char* ClientName() const { return m_clientName; }
    CProjection& Projection() { return m_projection; }
    const MapBox& GeoBox() const { return m_geoBox; }
    const ViewFrame& Corners() const { return m_corners; }
    double DisplayFactorX() const { return m_displayFactorX; }
    double DisplayFactorY() const { return m_displayFactorY; }
    // The plain projection kept while the local one is in use; null otherwise.
    const CProjection* SpareProjection() const { return m_localActive ? m_spareProjection : nullptr; }

    // ---- Features ----
    // The features under the point (within 5 pixels) or in rect: the marked ones first, then
    // those of the visible layers that the layer state shows; with checkPickable only those
    // that can be picked. The visitor's Finish, or 0 while not valid or without visitor.
    int EnumerateFeatures(ScreenPoint point, IFeatureVisitor* visitor, int checkPickable, const IntRect* rect);
    static constexpr uint16_t kAllCategories = 0xFFFF;
    // The named features of the POI categories shown (one category, or kAllCategories) under
    // the point or in rect. The visitor's Finish; 0 while not valid, without visitor, without
    // POI data or while the attribute filter does not display POIs.
    int EnumeratePois(ScreenPoint point, IFeatureVisitor* visitor, uint16_t category, const IntRect* rect);
    // The engine layers walked for features, in their order (the map view's drawing order).
    // Without a list (none given, or an empty one) the walk goes over the layers the session
    // draws: those of the item types it shows, in the item table's order. 0, the list emptied,
    // when memory runs out.
    int SetVisibleLayers(const uint16_t* layers, uint16_t count);
    uint16_t VisibleLayerCount() const { return m_visibleCount; }

    // ---- Marked features; 0 or null while not valid ----
    uint32_t GetMarkedCount() const;
    const CFeaturePos* GetMarkedFeature(uint32_t index) const;
    int IsMarked(const CFeaturePos& feature) const;
    // With no features or a count of 0 the list is cleared.
    int SetMarked(const CFeaturePos* features, uint32_t count);
    uint32_t GetMarkedBox(int32_t out[CMarkedFeatureList::kBoxWords]) const;
    void SetMarkedBox(const int32_t box[4]);

    // The session's media reader, made on first request; null while not valid or when memory
    // runs out.
    const CMapMediaReader* GetMultimediaReader();
    // What the session was opened on.
    const MapSessionSet& SessionSet() const { return m_set; }
    // The map data's scale limits; setting them sets them in every session on the same map.
    double MapMinScale() const { return m_set.minScale; }
    double MapMaxScale() const { return m_set.maxScale; }
    void SetMapScaleLimits(double minScale, double maxScale);

    // ---- Local projection ----
    // At large scales the view is drawn with the latitude aspect of its centre (the local
    // form); the plain projection is kept aside and comes back whenever the view is set anew.
    bool IsLocalActive() const { return m_localActive; }
    double LocalReference() const { return m_localReference; }
    void LeaveLocalProjection();
    // While 0 the session never enters the local projection.
    void EnableLocalProjection(int allowed);
    int IsLocalProjectionEnabled() const { return m_localAllowed ? 1 : 0; }
    // 1 when the local projection's value at point lies the re-centre distance or more from
    // the one it was entered with.
    int IsLocalProjectionStale(ScreenPoint point) const;
    // The context's scale at or below which the local projection is used (below 0: never)
    // and its re-centre distance; 0.0 without a context.
    void SetLocalProjectionScale(double scale);
    double GetLocalProjectionScale() const;
    void SetRecentreDistance(double distance);
    double GetRecentreDistance() const;

    // Stores the mode and returns the previous one.
    int32_t SetItemMode(int32_t mode);
    // The engine-wide option 0 that every session's item list reads.
    static void SetSearchFlag(uint8_t flag);
    // Copies the record over the engine-wide drawing parameters.
    static void SetDrawParams(const EngDrawParams& record);
    static uint8_t GetSearchFlag();

    // Layer rules passed to the layer state; 0 while not valid.
    int IsSlotVisibleByName(const char* name, uint16_t classNumber) const;
    int SetSlotVisibleByName(const char* name, int flag, uint16_t classNumber);
    int IsGroupVisible(const char* name, uint16_t classNumber) const;
    int SetGroupVisibleChecked(const char* name, int flag, uint16_t classNumber);
    // Display byte 2 or 0 of a slot below the state's slot count; 1 on success.
    int SetSlotDisplay(uint16_t slot, int on);
    int GetIncludeLayer0() const;
    // A layer reference over the session's layer data that knows the engine's layer table;
    // null while not valid or when memory runs out. The caller's.
    CLayerItemRef* CreateLayerItemRef() const;

    // ---- ILayerStateView ----
    double CurrentScale() const override;
    IntRect ViewRect() const override { return m_viewRect; }
    MapPoint Centre() const override;
    MapBox ViewRectToGeoBox(const IntRect& rect) const override;
    void ZoomAboutCentre(double factor) override;

    // ---- IObjectWalkerSession ----
    const LayerStateMapData* MapData() const override { return m_valid ? m_set.mapData : nullptr; }
    CLayerState* LayerState() override { return GetLayerState(); }
    CLayerData* Context() override;
    void SetGeoBoundsAll() override;
    // Over the context's layer data and the map set's map data, through whose attribute table
    // the features' class words decode.
    CFeatureCursor* CreateFeatureCursor() override;
    // The map set's map data: the open engine's attribute table; null while none is open.
    static const CAttributeTable* AttributeTable();
    int ScreenRectToBox(const IntRect& rect, CGeoBox* box) override;
    const CScaleList* DetailScales(uint16_t slot, int level) const override;

    // ---- IMapItemSession ----
    bool ItemSessionUsable() const override;
    const IMapItemData* ItemData() const override { return m_set.itemData; }
    CProjection* ItemProjection() override { return &m_projection; }
    void PropagateView() override;
    void ItemWords(int32_t* mode, int32_t* layerWord, int32_t* lastWord) const override;
    double ItemScale() const override { return CurrentScale(); }
    MapBox ItemGeoBox() const override { return m_geoBox; }
    void HideItemTypeRanges() override;
    bool ShowsItemType(uint16_t index) const override;
    MapItemElevationSwitches ElevationSwitches() const override;
    uint16_t ElevationOrdering() const override { return 0; }
    bool ObjectFilterOn() const override { return false; }
    bool ObjectFilterShowsExcluded() const override { return false; }
    // Over the context's layer data (CMapSessionItems.h); none without a context.
    IMapItemFeatureWalk* FeatureWalk() override;
    IShapeFeatureSource* CreateShapeSource() override;
    int DescribeFeature(const CFeatureId& id, MapItemFeature* out) override;
    void TraceContours(const IntRect& rect, const MapItemVisitor& visitor) override;

    // ---- View operations ----
    // The view rectangle: stored, the box and corners recomputed and the projection bounded
    // to it when it changed.
    void ApplyViewRect(const IntRect& rect);
    // Applies the rectangle; 1 when the layer state's scale tests or elevation display
    // change for it, which marks a full redraw.
    int SetViewRect(const IntRect& rect);
    void ShiftByPixels(int32_t dx, int32_t dy);
    void ShiftByDegrees(double dLongitude, double dLatitude);
    // A new rectangle showing the same centre.
    void ResizeKeepingCentre(const IntRect& rect);
    int FitCornersToViewRect(const ViewFrame& corners) { return FitCorners(corners, m_viewRect); }
    // The box with a margin of 5% on each side fitted to the view; 0 while not valid, for an
    // empty view or when the projection cannot show it.
    int FitGeoBox(double west, double east, double south, double north);
    // Centres the box; fits it when it does not lie within the view.
    void ShowGeoBox(double west, double east, double south, double north);
    // The scale as the projection measures it (map units a pixel); 0 while not valid.
    double Scale() const;
    // The projection set up so that rect shows the corner set, its scale held within the
    // map's limits. 0 while not valid, for an empty rect or a degenerate corner set.
    int FitCorners(const ViewFrame& corners, const IntRect& rect);
    // Zooms by factor (above 1 in) within the map's scale limits, then centres on the point.
    void ZoomBy(double factor, double longitude, double latitude);
    void ZoomByAtCentre(double factor);
    // One level of the default zoom table in or out; nothing at either end of the table.
    void ZoomInStep(double longitude, double latitude);
    void ZoomOutStep(double longitude, double latitude);
    void SetView(const SViewState& view);
    // Shows the screen rectangle's area in the view, about the rectangle's centre.
    void ShowScreenRect(const IntRect& rect, int keepRotation);
    // The box scaled about its centre by factor, fitted to the view.
    void FitGeoBoxScaled(double west, double east, double south, double north, double factor);
    // The point under the screen point becomes the centre, then zooms about it.
    void ZoomByAtPoint(double factor, ScreenPoint point);
    // Zooms about the centre to the zoom table's level the scale lies in (level 1 when none).
    void SnapToScaleStep();
    // rect becomes the view rectangle, showing the whole map extent (which 0) or the extent
    // of the detailed data (which 1) about its centre.
    void ShowMapExtent(const IntRect& rect, int which);
    // The factors scale the projection's measures along with the context's ground factor.
    void SetDisplayFactors(double factorX, double factorY);
    // The projection's grid-point transform: non-zero selects its fixed-point path, on the
    // plain projection kept aside too, so that leaving the local projection keeps the choice.
    void SetTransformMode(int32_t mode);
    // The map box and screen rectangle the projections store as shown (CProjection::SetView),
    // on both while the local projection is in use.
    void SetProjectionBounds(const MapBox& box, const IntRect& screen);
    // The midpoint of the top-right and bottom-left corners; zeros while not valid.
    MapPoint GetCentre() const;
    // Drags the map by delta, held so that the view does not leave the map's extent further;
    // *applied the delta used, *recentred 1 when the view was set anew about the new centre,
    // *scrolledOut 1 when the new view does not overlap the old one.
    void PanByPixels(ScreenPoint* applied, ScreenPoint delta, int* recentred, int* scrolledOut);
    // Pans so that the geographic point comes to the centre of the view, as PanByPixels.
    void PanToGeoPoint(ScreenPoint* applied, MapPoint point, int* recentred, int* scrolledOut);

private:
    friend class CViewSnapshot;
    CMapSession(const MapSessionSet& set, CMapContext* context, const char* clientName);
    int Attach();
    void ComputeGeoBox();
    void EnterLocalProjection();
    // The spare projection becomes a copy of from (dropped for null); 0 when it cannot be had.
    int SetSpare(const CProjection* from);
    void SetBoundsAll(const IntRect& rect);
    void HandFactorsToProjection();
    // The feature walk stands on the context's layer data: it goes before the context.
    void DropFeatureWalk();
    // Moves the projection, and the spare one while the local projection is in use.
    void OffsetBoth(double dx, double dy);
    // Whether the view on rect changes what is drawn: the layer state's box or elevation
    // display, or the item list's layer view flags.
    bool ViewChanged(const IntRect& rect);
    bool IsFeaturePickable(CFeatureReader& reader) const;
    bool IsFeatureShown(CFeatureReader& reader, uint8_t kind, uint32_t layer);
    // The engine layers of the item types the session shows, each once, in the table's order.
    std::vector<uint16_t> ShownLayers() const;
    // The search box of rect, or of the point +- 5 pixels.
    CGeoBox SearchBox(ScreenPoint point, const IntRect* rect) const;
    // 0 when the visitor stopped the walk.
    int VisitPois(const SessionPoiCategory& category, const CGeoBox& box, IFeatureVisitor& visitor,
                  CFeatureCursor& cursor);
    // 0 when the visitor stopped the walk.
    int VisitLayers(const CGeoBox& box, IFeatureVisitor& visitor, CFeatureCursor& cursor, int checkPickable,
                    bool markedMet);
    // The screen bounding box of three points under the plain projection.
    IntRect PlainScreenBox(const MapPoint points[3]) const;

    MapSessionSet m_set;
    CMapContext* m_context;   // owned
    CProjection m_projection;
    CProjection* m_spareProjection = nullptr;   // owned, engine pool
    bool m_localActive = false;
    bool m_localAllowed = true;
    double m_localReference = 1.0;
    IntRect m_viewRect{0, 0, 0, 0};
    MapBox m_geoBox{0, 0, 0, 0};
    ViewFrame m_corners{};
    double m_currentScale = 0.0;
    // The current scale's level in each map's zoom table, for the cursors this session makes.
    CViewZoomLevels m_zoomLevels{this};
    CLayerState* m_layerState = nullptr;   // owned clone
    CElevationData* m_elevation = nullptr;
    bool m_ownsElevation = false;
    bool m_elevationWanted = false;
    bool m_valid = false;
    char* m_clientName = nullptr;   // owned, engine pool
    double m_displayFactorX = 1.0;
    double m_displayFactorY = 1.0;
    int32_t m_itemMode = 0;
    int32_t m_layerWord = 0;
    int32_t m_lastWord = 1;
    CMapItemList* m_itemList = nullptr;           // owned
    CObjectLayerWalker* m_objectWalker = nullptr;   // owned
    CViewSnapshot* m_snapshot = nullptr;            // owned while valid
    CMarkedFeatureList m_marked;                    // cleared on release
    uint16_t* m_visibleLayers = nullptr;            // engine pool
    uint16_t m_visibleCount = 0;
    CMapMediaReader* m_mediaReader = nullptr;       // owned
    CDbSearchCursorSet* m_cursors = nullptr;        // owned while valid
    CSessionFeatureWalk* m_featureWalk = nullptr;   // owned while valid, made on first use
};

// The kind of road a name belongs to: 0 interstate ("I-"), 1 state ("S-"), 2 US route ("US"),
// 4 a numbered road, 5 any other name (a canal among them), 3 no name.
int ClassifyRoadName(const char* text);

bool BoxIsEmpty(const IntRect& box);
bool BoxEquals(const IntRect& a, const IntRect& b);
IntRect BoxIntersect(const IntRect& a, const IntRect& b);
