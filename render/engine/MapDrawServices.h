// What the engine is built with in the product: the real map view drawer behind the engine's
// drawer seam, the symbol set over the map's feature classes, the process-wide colour table
// and the raster tile cache.
#pragma once

#include "EngineSymbolSet.h"
#include "MapDrawEngine.h"
#include "MapServiceFrameItems.h"
#include "MapViewDrawer.h"
#include "MapViewPort.h"

#include <array>
#include <cstdint>
#include <memory>

class CMapList;
class CMapView;

// What a drawer shares with the symbol set made after it: the map view it draws (for the
// classes' elevation) and the option bytes layer classification writes.
struct DrawerLink {
    const CMapList* list = nullptr;
    CMapView* view = nullptr;
    // The line-drawing option, topographyAfterBase and the small-feature flag.
    std::array<uint8_t, 3> optionBytes{};
};

// The engine's drawer seam over one MapViewDrawer; each call goes to the drawer operation that
// does it. Views other than the map service's attach as none, and so do foreign symbol sets.
class MapServiceDrawer final : public IMapViewDrawer {
public:
    explicit MapServiceDrawer(const CMapList* list);
    // The symbol set may outlive the drawer and its view.
    ~MapServiceDrawer() override { m_link->view = nullptr; }
    MapServiceDrawer(const MapServiceDrawer&) = delete;
    MapServiceDrawer& operator=(const MapServiceDrawer&) = delete;

    MapViewDrawer& Drawer() { return m_drawer; }
    const std::shared_ptr<DrawerLink>& Link() const { return m_link; }
    const PositionRecord& HomePosition() const { return m_home; }

    void ApplyTilt(float tilt) override { m_drawer.ApplyTilt(tilt); }
    const PerspectiveProjection& Projection() const override { return m_drawer.Projection(); }
    int32_t SymbolLevel() const override;
    void AttachTarget(DualCanvas* canvas, IMapViewPort* view, IMapSymbolSet* symbols) override;

    bool IsPerspective() const override;
    int32_t DrawFrame(int32_t full, int32_t labels, int32_t flags, int32_t dx, int32_t dy) override;
    void SelectZoomLevel(int32_t level) override { m_drawer.SelectZoomLevel(level); }
    // Kept here and copied into the drawer's six words that overlay items are prepared with.
    void SetHomePosition(const PositionRecord& position) override;
    void SetDisplaySwitches(const uint8_t switches[7]) override;
    void SetBackgroundBuffer(void* memory, int32_t size) override { m_drawer.SetBackgroundBuffer(memory, size); }
    void SetQueueArena(void* memory, int32_t size) override;
    void ResetClusterLayer() override { m_drawer.ResetClusterLayer(); }
    void SetDrawHook(DrawStepHook* hook) override { m_drawer.hook = hook; }
    bool HasDrawHook() const override { return m_drawer.hook != nullptr; }
    int32_t CallFrameHook(int32_t panX, int32_t panY, const uint8_t status[4], const int32_t pan[2]) override;
    void GetVisibleArea(double out[4]) const override;
    void AddOverlayItem(MapOverlayItem* item, int32_t list) override { m_drawer.AddOverlayItem(item, list); }
    void RemoveOverlayItem(MapOverlayItem* item, int32_t list) override { m_drawer.RemoveOverlayItem(item, list); }
    int32_t HitTestOverlayItem(MapOverlayItem* item, int32_t x, int32_t y, int32_t tolerance,
                               std::vector<int32_t>* ids) override
    {
        return m_drawer.HitTestOverlayItem(item, x, y, tolerance, ids);
    }
    void SetQueryMode(int32_t value) override { m_drawer.queryMode = value; }
    int32_t PickFeatures(int32_t x, int32_t y, PickResults* results, int32_t pointsOnly) override;
    void SetElevationMode(int32_t mode) override;
    void RebuildElevationPalettes() override { m_drawer.RebuildElevationPalettes(); }
    void ClearHighlights() override { m_drawer.ClearHighlights(); }
    void AddHighlight(int32_t record, int32_t layer, int32_t kind) override { m_drawer.AddHighlight(record, layer, kind); }

private:
    MapViewDrawer m_drawer;
    std::shared_ptr<DrawerLink> m_link;
    PositionRecord m_home;
    // The frame's items, read from the attached view; made anew for another view.
    std::unique_ptr<MapServiceFrameItems> m_frameItems;
    const CMapView* m_frameItemsView = nullptr;
};

// The symbol set the engine makes after its drawer: classification reads the map list's
// classes, the elevation of the drawer's current view, and writes the drawer's option bytes.
class MapServiceSymbolSet final : public EngineSymbolSet {
public:
    MapServiceSymbolSet(int32_t classCount, std::shared_ptr<DrawerLink> link);

private:
    class Classes final : public MapClassSource {
    public:
        explicit Classes(const DrawerLink* link) : m_link(link) {}
        bool DescribeClass(int32_t index, MapClassDescription* out) override;
        bool HasElevation() override;

    private:
        const DrawerLink* m_link;
    };

    MapServiceSymbolSet(int32_t classCount, std::shared_ptr<DrawerLink> link, std::unique_ptr<Classes> classes);

    std::shared_ptr<DrawerLink> m_link;
    std::unique_ptr<Classes> m_classes;
};

class MapDrawServices final : public IMapDrawServices {
public:
    // A drawer is made for the map list's CMapList, or the open map set's when the list is
    // not the map service's.
    std::unique_ptr<IMapViewDrawer> CreateDrawer(IMapItemList* mapList) override;
    // Shares the last drawer's link; before any drawer, classification has no classes.
    std::unique_ptr<IMapSymbolSet> CreateSymbolSet(uint16_t classCount) override;
    bool SetMapColor(int32_t index, uint16_t colour) override { return MapSymbolSet::SetMapColor(index, colour); }
    int32_t SetTileCacheMemory(void* memory, int32_t size) override
    {
        return MapViewDrawer::SetTileCacheMemory(memory, size);
    }

private:
    std::weak_ptr<DrawerLink> m_lastLink;
};
