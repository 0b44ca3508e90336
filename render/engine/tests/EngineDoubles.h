// Recording doubles of what the drawing engine drives: a north-up map view, its opener, the
// drawer, the symbol set, the services and a layer reference.
#pragma once

#include "DualCanvas.h"
#include "MapDrawEngine.h"
#include "GroundProjection.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine_doubles {

// A north-up view: degrees per pixel are the scale / 100000, the view control's centre sits at
// the middle of the view rectangle.
class FakeViewPort : public IMapViewPort {
public:
    double cx = 0.0, cy = 0.0, scale = 1000.0, rotation = 0.0;
    int32_t width = 0, height = 0;
    int32_t centreCalls = 0;
    std::vector<double> centres;   // longitude of every SetCenterAndRotation
    double fitScale = 0.0;
    bool partialPan = false;
    int32_t lastPanX = 0, lastPanY = 0;
    int32_t unitType = -1;
    int32_t elevationSecond = -1;
    double userPosition = 0.0;
    bool hasElevation = true;
    bool featureThere = false;
    double pickX = 0.0, pickY = 0.0, pickHalfSize = 0.0;
    int32_t elevationX = 0, elevationY = 0;

    double Step() const { return scale / 100000.0; }

    void SetCenter(double x, double y, int32_t level, double rotationDegrees) override
    {
        cx = x;
        cy = y;
        scale = MapDrawEngine::kZoomScales[static_cast<size_t>(level)];
        rotation = rotationDegrees;
    }
    void SetCenterAndRotation(double x, double y, double s, double rotationDegrees) override
    {
        cx = x;
        cy = y;
        scale = s;
        rotation = rotationDegrees;
        ++centreCalls;
        centres.push_back(x);
    }
    void PanBy(int32_t dx, int32_t dy, int32_t* ax, int32_t* ay) override
    {
        lastPanX = dx;
        lastPanY = dy;
        *ax = partialPan ? dx / 2 : dx;
        *ay = partialPan ? dy / 2 : dy;
        cx -= *ax * Step();
        cy -= *ay * Step();
    }
    void SetScreenOffset(double) override {}
    void SetScreenSize(double) override {}
    void SetDataFlag(int32_t) override {}
    void SetProjectionBox(double x1, double x2, double y1, double y2) override
    {
        cx = (x1 + x2) / 2;
        cy = (y1 + y2) / 2;
        scale = fitScale;
    }
    void GetCenter(double* x, double* y) const override
    {
        *x = cx;
        *y = cy;
    }
    void GeoToView(double x, double y, int32_t* sx, int32_t* sy) const override
    {
        *sx = static_cast<int32_t>(std::lround((x - cx) / Step())) + width / 2;
        *sy = static_cast<int32_t>(std::lround((y - cy) / Step())) + height / 2;
    }
    void ScreenToPlane(int32_t sx, int32_t sy, double* x, double* y) const override
    {
        *x = cx + (sx - width / 2) * Step();
        *y = cy + (sy - height / 2) * Step();
    }
    double GetScale() const override { return scale; }
    double GetRotation() const override { return rotation; }
    void SetViewRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override
    {
        width = right - left;
        height = bottom - top;
    }
    void SetUnitType(int32_t unit) override { unitType = unit; }
    void SetElevationUnits(bool flag) override { elevationSecond = flag ? 1 : 0; }
    bool GetElevationAt(int32_t x, int32_t y, double* elevation) override
    {
        elevationX = x;
        elevationY = y;
        if (!hasElevation)
            return false;
        *elevation = 1234.5;
        return true;
    }
    bool DescribeAt(double x, double y, double halfSize, int32_t, int32_t, std::u16string*) override
    {
        pickX = x;
        pickY = y;
        pickHalfSize = halfSize;
        return featureThere;
    }
    void SetUserPosition(double value) override { userPosition = value; }
};

struct FakeOpener : IMapViewOpener {
    std::vector<std::string> names;
    std::vector<std::pair<double, double>> extents;
    FakeViewPort* last = nullptr;
    uint32_t drawOptions = 0;
    std::unique_ptr<IMapViewPort> Open(double e1, double e2, const char* name, int32_t) override
    {
        names.emplace_back(name);
        extents.emplace_back(e1, e2);
        auto view = std::make_unique<FakeViewPort>();
        last = view.get();
        return view;
    }
    void SetDrawParams(double, double, double, double, int32_t, int32_t, uint32_t options) override
    {
        drawOptions = options;
    }
};

struct FakeSymbolSet : IMapSymbolSet {
    int32_t level = 0;
    int32_t redrawRequest = -1;
    uint16_t classCount = 0;
    int32_t GetLevel() const override { return level; }
    void SetLevel(int32_t l) override { level = l; }
    void SetRedrawRequest(int32_t value) override { redrawRequest = value; }
    void AllocSymbolTable(int32_t, int32_t) override {}
    const MapSymbol* SetSymbol(int32_t, int32_t, const MapSymbol*) override { return nullptr; }
    const ElevationRamp* SetElevationRamp(const ElevationRamp*) override { return nullptr; }
    void SetOverlayFlag(int32_t, uint8_t) override {}
    void ClassifyLayers(int32_t, int32_t) override {}
};

struct Frame {
    int32_t full, labels, flags, dx, dy;
    double centre;            // the view control's longitude while drawing
    uint8_t switches[7];
    uint8_t highQuality;
};

struct RecordingDrawer : IMapViewDrawer {
    PerspectiveProjection projection;
    bool perspective = false;
    float tilt = -1.0f;
    int32_t level = 10;
    int32_t attached = 0;
    int32_t width = 240, height = 320;
    DualCanvas* canvas = nullptr;
    IMapViewPort* view = nullptr;
    IMapSymbolSet* symbols = nullptr;
    std::vector<Frame> frames;
    int32_t answer = 2;
    uint8_t switches[7] = {9, 9, 9, 9, 9, 9, 9};
    void* background = nullptr;
    int32_t backgroundSize = -1;
    void* arena = nullptr;
    int32_t arenaSize = -1;
    int32_t clusterResets = 0;
    bool hook = false;
    int32_t hookAnswer = 0;
    uint8_t lastStatus[4] = {};
    int32_t selectedLevel = -1;
    PositionRecord home;
    // The engine's current canvas, to tell whether the drawer was handed a canvas that is gone.
    std::function<DualCanvas*()> liveCanvas = [] { return nullptr; };
    bool canvasLiveAtBackground = true;

    void ApplyTilt(float t) override
    {
        tilt = t;
        perspective = t > 0.1;
        const int32_t d = static_cast<int32_t>(static_cast<float>(height) * 2.4144082f);
        projection.Setup(0, 0, width, height, t, d, d, 0);
    }
    const PerspectiveProjection& Projection() const override { return projection; }
    int32_t SymbolLevel() const override { return level; }
    void AttachTarget(DualCanvas* c, IMapViewPort* v, IMapSymbolSet* s) override
    {
        canvas = c;
        view = v;
        symbols = s;
        ++attached;
    }
    bool IsPerspective() const override { return perspective; }
    int32_t DrawFrame(int32_t full, int32_t labels, int32_t flags, int32_t dx, int32_t dy) override
    {
        Frame f{full, labels, flags, dx, dy, 0.0, {}, canvas != nullptr ? canvas->highQuality : uint8_t{0}};
        if (view != nullptr) {
            double y = 0.0;
            view->GetCenter(&f.centre, &y);
        }
        std::copy(std::begin(switches), std::end(switches), f.switches);
        frames.push_back(f);
        return answer;
    }
    void SelectZoomLevel(int32_t l) override { selectedLevel = l; }
    void SetHomePosition(const PositionRecord& p) override { home = p; }
    void SetDisplaySwitches(const uint8_t s[7]) override { std::copy(s, s + 7, switches); }
    void SetBackgroundBuffer(void* m, int32_t size) override
    {
        canvasLiveAtBackground = canvasLiveAtBackground && (canvas == nullptr || canvas == liveCanvas());
        background = m;
        backgroundSize = size;
    }
    void SetQueueArena(void* m, int32_t size) override
    {
        arena = m;
        arenaSize = size;
    }
    void ResetClusterLayer() override { ++clusterResets; }
    void SetDrawHook(DrawStepHook* h) override { hook = h != nullptr; }
    bool HasDrawHook() const override { return hook; }
    int32_t CallFrameHook(int32_t, int32_t, const uint8_t status[4], const int32_t[2]) override
    {
        std::copy(status, status + 4, lastStatus);
        return hookAnswer;
    }
    void GetVisibleArea(double out[4]) const override
    {
        for (int i = 0; i < 4; ++i)
            out[i] = i;
    }
    void AddOverlayItem(MapOverlayItem*, int32_t) override {}
    void RemoveOverlayItem(MapOverlayItem*, int32_t) override {}
    int32_t HitTestOverlayItem(MapOverlayItem*, int32_t, int32_t, int32_t, std::vector<int32_t>*) override { return 0; }
    void SetQueryMode(int32_t) override {}
    int32_t PickFeatures(int32_t, int32_t, PickResults*, int32_t) override { return 0; }
    void SetElevationMode(int32_t) override {}
    void RebuildElevationPalettes() override {}
    void ClearHighlights() override {}
    void AddHighlight(int32_t, int32_t, int32_t) override {}
};

struct FakeServices : IMapDrawServices {
    RecordingDrawer* drawer = nullptr;
    FakeSymbolSet* symbols = nullptr;
    bool noDrawer = false;
    std::unique_ptr<IMapViewDrawer> CreateDrawer(IMapItemList*) override
    {
        if (noDrawer)
            return nullptr;
        auto d = std::make_unique<RecordingDrawer>();
        drawer = d.get();
        d->ApplyTilt(0.0f);
        return d;
    }
    std::unique_ptr<IMapSymbolSet> CreateSymbolSet(uint16_t classCount) override
    {
        auto s = std::make_unique<FakeSymbolSet>();
        s->classCount = classCount;
        symbols = s.get();
        return s;
    }
    bool SetMapColor(int32_t, uint16_t) override { return true; }
    int32_t SetTileCacheMemory(void*, int32_t) override { return 1; }
};

// A layer object's items: ids 1.., each with its sub-items 1.. .
struct FakeLayerItems : ILayerItems {
    std::vector<int32_t> subCounts;
    std::vector<bool> itemVisible;
    std::vector<std::vector<bool>> subVisible;
    bool bindable = true;
    void Reset(std::vector<int32_t> counts)
    {
        subCounts = std::move(counts);
        itemVisible.assign(subCounts.size(), false);
        subVisible.clear();
        for (const int32_t c : subCounts)
            subVisible.emplace_back(static_cast<size_t>(c), false);
    }
    bool Bind(void*) override { return bindable; }
    int32_t GetItemCount() override { return static_cast<int32_t>(subCounts.size()); }
    int32_t GetItemCountAt(int32_t item) override { return subCounts[static_cast<size_t>(item)]; }
    uint16_t GetItemId(int32_t item) override { return static_cast<uint16_t>(item + 1); }
    uint16_t GetSubItemId(int32_t, int32_t sub) override { return static_cast<uint16_t>(sub + 1); }
    void SetItemVisible(int32_t item, bool v) override { itemVisible[static_cast<size_t>(item)] = v; }
    void SetSubItemVisible(int32_t item, int32_t sub, bool v) override
    {
        subVisible[static_cast<size_t>(item)][static_cast<size_t>(sub)] = v;
    }
};

struct Engine {
    FakeOpener opener;
    FakeServices services;
    FakeLayerItems layerItems;
    std::unique_ptr<MapDrawEngine> engine;
    RecordingDrawer& drawer;
    explicit Engine(int32_t zoom = 10, uint8_t rotation = 0, EngineRect draw = {0, 0, 240, 320},
                    EngineRect screen = {0, 0, 240, 320})
        : engine(Make(zoom, rotation, draw, screen)), drawer(*services.drawer)
    {
        drawer.liveCanvas = [this] { return engine->Canvas(); };
    }
    std::unique_ptr<MapDrawEngine> Make(int32_t zoom, uint8_t rotation, EngineRect draw, EngineRect screen)
    {
        MapDrawEngineSetup s;
        s.screenRect = screen;
        s.drawRect = draw;
        s.position = {47.0, 8.0, 0, 0x1234};
        s.zoomLevel = zoom;
        s.rotationMode = rotation;
        s.drawOptions = 0x030201;
        s.viewParams[0] = 1.0;
        s.viewParams[1] = 2.0;
        s.viewParams[2] = 5.0;
        return std::make_unique<MapDrawEngine>(s, MapDrawParts{&opener, &services, &layerItems});
    }
    MapDrawEngine* operator->() { return engine.get(); }
    FakeViewPort& view() { return *opener.last; }
};

}  // namespace engine_doubles
