// One client's working state on a lent map: its own copy of the map context, its projection
// and view rectangle, the geographic box and corners the rectangle shows, its layer state
// (a clone of the engine's), its elevation, its map-item list and its object-layer walker.
//
// The first session of a map works on a plain copy of the map's context; a session opened
// while that one lives gets a per-session copy with its own layer view, so that sessions on
// different threads never share a cursor or a cache. A session belongs to its client's
// thread and takes no lock.
#pragma once

#include "CMapSessions.h"
#include "CProjection.h"
#include "ILayerStateSources.h"
#include "IntRect.h"
#include "MapBox.h"
#include "ViewFrame.h"

#include "CObjectLayerWalker.h"

#include <cstddef>
#include <cstdint>
#include <new>

class CDbSearchCursorSet;
class CElevationData;
class CLayerState;
class CMapContext;
class CMapItemList;
struct CLayerTableEntry;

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
    MapBox extent{-180.0, 180.0, -90.0, 90.0};   // the map data's extent, west, east, south, north
};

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

class CMapSession;

// A session's saved view. Each change it applies is computed on the live projection, read
// back as a set-view record, rolled back and then applied through CMapSession::SetView, so
// that every view change takes the one path.
class CViewSnapshot {
public:
    explicit CViewSnapshot(CMapSession& session) : m_session(session) {}
    virtual ~CViewSnapshot() = default;

    void Capture();
    void Restore();
    int SetViewToGeoBox(double west, double east, double south, double north);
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
    IntRect m_viewRect{0, 0, 0, 0};
    MapBox m_geoBox{0, 0, 0, 0};
    ViewFrame m_corners{};
};

class CMapSession final : public CMapSessionBase, public ILayerStateView, public IObjectWalkerSession {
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
    // Elevation: the given data (not owned), or with null the engine's own, opened and owned.
    CElevationData* AttachElevation(CElevationData* elevation);
    // The geographic box and corners of the view rectangle; with redraw a full redraw is due.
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

    // Stores the mode and returns the previous one.
    int32_t SetItemMode(int32_t mode);
    // The engine-wide option 0 that every session's item list reads.
    static void SetSearchFlag(uint8_t flag);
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
    CFeatureCursor* CreateFeatureCursor() override;
    int ScreenRectToBox(const IntRect& rect, CGeoBox* box) override;
    const CScaleList* DetailScales(uint16_t slot, int level) const override;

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
    // The midpoint of the top-right and bottom-left corners; zeros while not valid.
    MapPoint GetCentre() const;
    // Drags the map by delta, held so that the view does not leave the map's extent further;
    // *applied the delta used, *recentred 1 when the view was set anew about the new centre,
    // *scrolledOut 1 when the new view does not overlap the old one.
    void PanByPixels(ScreenPoint* applied, ScreenPoint delta, int* recentred, int* scrolledOut);

private:
    friend class CViewSnapshot;
    CMapSession(const MapSessionSet& set, CMapContext* context, const char* clientName);
    int Attach();
    void ComputeGeoBox();

    MapSessionSet m_set;
    CMapContext* m_context;   // owned
    CProjection m_projection;
    IntRect m_viewRect{0, 0, 0, 0};
    MapBox m_geoBox{0, 0, 0, 0};
    ViewFrame m_corners{};
    double m_currentScale = 0.0;
    CLayerState* m_layerState = nullptr;   // owned clone
    CElevationData* m_elevation = nullptr;
    bool m_ownsElevation = false;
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
    CDbSearchCursorSet* m_cursors = nullptr;        // owned while valid
};

// The kind of road a name belongs to: 0 interstate ("I-"), 1 state ("S-"), 2 US route ("US"),
// 4 a numbered road, 5 any other name (a canal among them), 3 no name.
int ClassifyRoadName(const char* text);

bool BoxIsEmpty(const IntRect& box);
bool BoxEquals(const IntRect& a, const IntRect& b);
IntRect BoxIntersect(const IntRect& a, const IntRect& b);
