#include "MapDrawEngine.h"

#include "DualCanvas.h"
#include "MapImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <new>

namespace {

constexpr int64_t kArenaExtra = 1048576;       // bytes beyond the two pictures in the recommended block
constexpr uintptr_t kPartAlignment = 16;
constexpr double kUserPosition = 3.0;          // the view control's stored value at creation
constexpr double kScreenSize = 60000.0;
constexpr int32_t kFrameFinished = 2;          // DrawFrame's answer when every layer finished
constexpr int32_t kMaxBitmapSide = 0xFFFF;     // the header's 16-bit width and height

// The view-name counter: every engine's first view is "Map<n>".
int32_t s_viewNameCounter = 0;

int64_t AlignUp(int64_t v) { return (v + static_cast<int64_t>(kPartAlignment) - 1) & ~static_cast<int64_t>(kPartAlignment - 1); }

}  // namespace

MapDrawEngine::MapDrawEngine(const MapDrawEngineSetup& setup, const MapDrawParts& parts)
    : m_opener(*parts.opener), m_services(parts.services), m_layerItems(parts.layerItems)
{
    m_rotationMode = setup.rotationMode;
    m_viewCentre = m_requestedCentre = m_homePosition = setup.position;
    m_mapSession = setup.mapSession;
    m_mapList = setup.mapList;
    m_canvasKind = setup.canvasKind;
    std::copy(std::begin(setup.viewParams), std::end(setup.viewParams), m_viewParams);

    m_zoomLevel = std::clamp(setup.zoomLevel, minZoomLevel, kMaxZoomLevel);
    m_scale = kZoomScales[static_cast<size_t>(m_zoomLevel)];

    m_screenRect = setup.screenRect;
    m_drawRect = setup.drawRect;
    m_anchorX = (m_screenRect.left + m_screenRect.right) / 2;
    m_anchorY = (m_screenRect.top + m_screenRect.bottom) / 2;
    m_viewOptions.fill(1);
    m_tiltFactors = kDefaultTiltFactors;

    m_opener.SetDrawParams(0.0, 20.0, 30.0, 10.0, 0, 0, setup.drawOptions);
    char name[16];
    std::snprintf(name, sizeof name, "Map%d", static_cast<int>(s_viewNameCounter));
    m_mapView = m_opener.Open(m_viewParams[0], m_viewParams[1], name, 1);
    if (m_mapView)
        m_mapView->SetUserPosition(kUserPosition);
    if (m_services)
        m_drawer = m_services->CreateDrawer(m_mapList);
    if (!m_drawer)
        return;   // the facade drops an engine without drawer

    m_drawWidth = m_drawRect.right - m_drawRect.left;
    m_drawHeight = m_drawRect.bottom - m_drawRect.top;
    ResizeBitmap(0, 0);

    SetUnits(m_unitSystem, m_elevationUnits);
    ++s_viewNameCounter;
    if (m_mapView) {
        m_mapView->SetScreenSize(kScreenSize);
        m_mapView->SetViewRect(0, 0, m_drawWidth, m_drawHeight);
        m_mapView->SetDataFlag(1);
        m_mapView->SetCenter(m_requestedCentre.longitude, -m_requestedCentre.latitude, m_zoomLevel, 0.0);
    }
    m_pendingPanX = m_pendingPanY = m_appliedPanX = m_appliedPanY = 0;
    CentreWindow();
}

MapDrawEngine::~MapDrawEngine()
{
    m_drawer.reset();
    m_mapView.reset();
    m_symbolSet.reset();
    m_canvas.reset();
    FreeBitmap();
}

void MapDrawEngine::FreeBitmap()
{
    if (m_bitmap == nullptr)
        return;
    if (static_cast<void*>(m_bitmap) != m_bitmapMemory.memory) {
        if (m_ownsPixels)
            delete[] m_bitmap->pixels;
        delete m_bitmap;
    }
    m_bitmap = nullptr;
    m_ownsPixels = false;
}

bool MapDrawEngine::ResizeBitmap(int32_t width, int32_t height)
{
    if (!m_symbolSet && m_services) {
        m_symbolSet = m_services->CreateSymbolSet(m_mapList != nullptr ? m_mapList->GetItemCount() : 0);
        if (m_symbolSet)
            m_symbolSet->SetRedrawRequest(0);
    }
    ReleaseCanvas();
    FreeBitmap();
    if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide)
        return false;

    const int64_t pixelBytes = int64_t{2} * width * height;
    const int64_t inBlock = static_cast<int64_t>(sizeof(Bitmap16)) + pixelBytes;
    Bitmap16* bitmap = nullptr;
    if (m_bitmapMemory.memory != nullptr && m_bitmapMemory.size >= inBlock) {
        bitmap = new (m_bitmapMemory.memory) Bitmap16;
        bitmap->pixels = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(m_bitmapMemory.memory) + sizeof(Bitmap16));
    } else {
        bitmap = new (std::nothrow) Bitmap16;
        if (bitmap == nullptr)
            return false;
        if (pixelBytes > 0) {
            bitmap->pixels = new (std::nothrow) uint16_t[static_cast<size_t>(width) * static_cast<size_t>(height)];
            if (bitmap->pixels == nullptr) {
                delete bitmap;
                return false;
            }
            m_ownsPixels = true;
        }
    }
    bitmap->width = static_cast<uint16_t>(width);
    bitmap->height = static_cast<uint16_t>(height);
    m_bitmap = bitmap;

    m_canvas.reset(new (std::nothrow) DualCanvas(m_canvasKind, bitmap->pixels, width, height));
    m_drawer->SetQueueArena(m_workMemory.memory, m_workMemory.size);
    if (m_mapView)
        m_mapView->SetViewRect(0, 0, width, height);
    m_drawer->AttachTarget(m_canvas.get(), m_mapView.get(), m_symbolSet.get());
    return m_canvas != nullptr;
}

void MapDrawEngine::ReleaseCanvas()
{
    // The drawer lets go of the canvas first: its next call (a new background buffer, a frame)
    // would otherwise read the canvas after it is gone.
    if (m_canvas && m_drawer)
        m_drawer->AttachTarget(nullptr, m_mapView.get(), m_symbolSet.get());
    m_canvas.reset();
}

// The frame bitmap and the drawer's saved background each take their header and 2 x W x H bytes,
// on 16-byte boundaries; the deferred-draw arena takes the rest.
bool MapDrawEngine::SetDrawMemory(MemoryBlock block, int32_t* needed)
{
    const bool empty = block.memory == nullptr || block.size <= 0;
    if (needed != nullptr) {
        const int64_t n = int64_t{4} * m_drawWidth * m_drawHeight + kArenaExtra;
        *needed = static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
        if (empty)
            return false;
    }
    ReleaseCanvas();
    FreeBitmap();
    m_drawer->SetQueueArena(nullptr, 0);

    m_drawMemory = block;
    m_bitmapMemory = m_backgroundMemory = m_workMemory = MemoryBlock{};
    if (!empty) {
        uint8_t* const start = static_cast<uint8_t*>(block.memory);
        const auto misalign = static_cast<int64_t>(reinterpret_cast<uintptr_t>(start) % kPartAlignment);
        const int64_t lead = misalign == 0 ? 0 : static_cast<int64_t>(kPartAlignment) - misalign;
        int64_t offset = std::min<int64_t>(lead, block.size);
        const int64_t pixelBytes = int64_t{2} * m_drawWidth * m_drawHeight;
        const int64_t parts[2] = {AlignUp(static_cast<int64_t>(sizeof(Bitmap16)) + pixelBytes),
                                  AlignUp(static_cast<int64_t>(sizeof(MapImage)) + pixelBytes)};
        MemoryBlock* const targets[2] = {&m_bitmapMemory, &m_backgroundMemory};
        for (int i = 0; i < 2; ++i) {
            const int64_t take = std::min(parts[i], block.size - offset);
            if (take > 0)
                *targets[i] = MemoryBlock{start + offset, static_cast<int32_t>(take)};
            offset += std::max<int64_t>(take, 0);
        }
        if (block.size > offset)
            m_workMemory = MemoryBlock{start + offset, static_cast<int32_t>(block.size - offset)};
    }
    m_drawer->SetBackgroundBuffer(m_backgroundMemory.memory, m_backgroundMemory.size);
    m_drawer->SetQueueArena(m_workMemory.memory, m_workMemory.size);
    ResizeBitmap(m_drawWidth, m_drawHeight);
    return true;
}

void MapDrawEngine::SetViewRect(int32_t mode, const EngineRect* screen, const EngineRect* draw)
{
    if (screen == nullptr)
        return;
    const EngineRect& s = *screen;
    if (s == m_screenRect && (draw != nullptr ? *draw : s) == m_drawRect)
        return;
    EngineRect r = draw != nullptr ? *draw : s;
    if (r.right - r.left < s.right - s.left || r.bottom - r.top < s.bottom - s.top)
        r = s;
    if (mode == 1) {
        if (m_bitmap != nullptr && m_bitmap->width == s.right - s.left && m_bitmap->height == s.bottom - s.top)
            return;
        m_drawRect = s;
        m_screenRect = s;
    } else if (mode == 0) {
        m_drawRect = r;
        m_screenRect = s;
    }
    m_anchorX = (m_screenRect.left + m_screenRect.right) / 2;
    m_anchorY = (m_screenRect.top + m_screenRect.bottom) / 2;
    m_drawWidth = m_drawRect.right - m_drawRect.left;
    m_drawHeight = m_drawRect.bottom - m_drawRect.top;
    ResizeBitmap(0, 0);
    SetDrawMemory(m_drawMemory, nullptr);
    CentreWindow();
}

void MapDrawEngine::Invalidate(int32_t value)
{
    m_redraw = 1;
    if (m_symbolSet)
        m_symbolSet->SetRedrawRequest(value);
    m_pointerDown = 0;
    m_keyPanRepeat = 0;
}

void MapDrawEngine::SetViewOption(int32_t index, uint8_t value)
{
    if (index < 0 || index >= kViewOptions)
        return;
    m_viewOptions[static_cast<size_t>(index)] = value;
    if (index == 3)
        m_drawer->ResetClusterLayer();
}

void MapDrawEngine::SetRotationMode(int32_t on)
{
    const uint8_t mode = static_cast<uint8_t>(on);
    if (mode == m_rotationMode)
        return;
    m_rotationMode = mode;
    m_redraw = 1;
}

void MapDrawEngine::GetViewBounds(double out[4])
{
    if (!m_pointerDown && (m_redraw || m_displayMode == 1))
        UpdateView();
    double north = -90.0, west = 180.0, south = 90.0, east = -180.0;
    if (m_mapView) {
        const int32_t corners[4][2] = {{0, 0}, {m_drawWidth, 0}, {0, m_drawHeight}, {m_drawWidth, m_drawHeight}};
        for (const auto& c : corners) {
            double x = 0.0, y = 0.0;
            m_mapView->ScreenToPlane(c[0], c[1], &x, &y);
            north = std::max(north, -y);
            south = std::min(south, -y);
            west = std::min(west, x);
            east = std::max(east, x);
        }
    }
    out[0] = north;
    out[1] = west;
    out[2] = south;
    out[3] = east;
}

bool MapDrawEngine::CrossesMeridian()
{
    double bounds[4];
    const uint8_t down = m_pointerDown;
    m_pointerDown = 1;   // the bounds as they are, without another update
    GetViewBounds(bounds);
    m_pointerDown = down;
    return std::fabs(bounds[1]) > 180.0 || std::fabs(bounds[3]) > 180.0;
}

void MapDrawEngine::CopySwitches(bool minimal, bool backgroundOff)
{
    uint8_t s[kViewOptions];
    for (int32_t i = 0; i < kViewOptions; ++i)
        s[i] = m_viewOptions[static_cast<size_t>(i)];
    if (minimal)
        s[3] = s[4] = 0;
    if (backgroundOff)
        s[6] = 0;
    m_drawer->SetDisplaySwitches(s);
}

void MapDrawEngine::RecentreAt(double x, double y, double scale, double rotation)
{
    if (m_mapView)
        m_mapView->SetCenterAndRotation(x, y, scale, rotation);
}

Bitmap16* MapDrawEngine::Draw(EnginePoint* window, int32_t incremental)
{
    if (!m_canvas) {
        // No canvas after a failed resize: nothing to draw into.
        if (window != nullptr)
            *window = EnginePoint{m_windowX, m_windowY};
        return window != nullptr ? m_bitmap : nullptr;
    }
    m_appliedPanX = m_appliedPanY = 0;

    const bool hook = m_drawer->HasDrawHook();
    if (hook) {
        const uint8_t status[4] = {m_redraw, static_cast<uint8_t>(m_drawer->IsPerspective() ? 1 : 0),
                                   static_cast<uint8_t>(m_keyPanRepeat != 0 ? 1 : 0), m_pointerDown};
        const int32_t pan[2] = {m_pendingPanX, m_pendingPanY};
        m_canvas->highQuality = m_drawer->CallFrameHook(m_pendingPanX, m_pendingPanY, status, pan) != 0 ? 0 : 1;
    } else {
        m_canvas->highQuality = 1;
    }
    const bool pending = m_pendingPanX != 0 || m_pendingPanY != 0;
    bool full = m_displayMode == 1 || (m_keyPanRepeat == 0 && !m_pointerDown && (!hook || !pending));

    m_drawComplete = 0;
    m_drawer->SetHomePosition(m_homePosition);

    bool crossing = false;
    if (m_redraw) {
        UpdateView();
        crossing = CrossesMeridian();
        if (crossing)
            full = true;
    }
    const bool highQuality = m_canvas->highQuality != 0;

    if (full && m_redraw) {
        m_drawer->SelectZoomLevel(m_zoomLevel);
        m_drawnMinimal = (!highQuality || m_pointerDown || m_keyPanRepeat != 0 || incremental == 0) ? 1 : 0;
        double cx = 0.0, cy = 0.0, rotation = 0.0, scale = m_scale;
        if (m_mapView) {
            m_mapView->GetCenter(&cx, &cy);
            rotation = m_mapView->GetRotation();
            scale = m_mapView->GetScale();
        }
        const double shift = cx > 0.0 ? -360.0 : 360.0;
        if (crossing && shift > 0.0)
            RecentreAt(cx + 360.0, cy, scale, rotation);   // the eastern copy first
        CopySwitches(m_drawnMinimal != 0, false);
        const int32_t labels = m_drawnMinimal ? 0 : 1;
        const int32_t first = m_drawer->DrawFrame(1, labels, m_drawFlags, 0, 0);
        if (!crossing && first == kFrameFinished && highQuality) {
            m_drawComplete = 1;
            m_redraw = 0;
        }
        if (crossing) {
            RecentreAt(shift > 0.0 ? cx : cx - 360.0, cy, scale, rotation);
            CopySwitches(m_drawnMinimal != 0, true);
            if (m_drawer->DrawFrame(1, labels, m_drawFlags, 0, 0) == kFrameFinished && highQuality) {
                m_drawComplete = 1;
                m_redraw = 0;
            }
            if (shift < 0.0)
                RecentreAt(cx, cy, scale, rotation);
        }
    } else if (full) {
        m_drawer->DrawFrame(0, incremental, m_drawFlags, 0, 0);
    } else if (m_redraw) {
        // Scrolling: the saved background moves by the applied offset, the strip is drawn.
        if (m_appliedPanX != 0 || m_appliedPanY != 0) {
            CopySwitches(true, false);
            m_drawer->DrawFrame(1, 0, m_drawFlags, m_appliedPanX, m_appliedPanY);
        } else {
            m_drawer->DrawFrame(0, 0, m_drawFlags, 0, 0);
        }
        m_appliedPanX = m_appliedPanY = 0;
    } else {
        m_drawer->DrawFrame(0, incremental, m_drawFlags, 0, 0);
    }
    if (window == nullptr)
        return nullptr;
    *window = EnginePoint{m_windowX, m_windowY};
    return m_bitmap;
}

int32_t MapDrawEngine::PickObjectAt(int32_t x, int32_t y, double tolerance, std::u16string* text)
{
    if (text != nullptr)
        text->clear();
    if (!m_mapView)
        return 0;
    const EnginePoint p = FlatPoint(x, y);
    double px = 0.0, py = 0.0;
    m_mapView->ScreenToPlane(p.x, p.y, &px, &py);
    return m_mapView->DescribeAt(px, py, tolerance * m_scale, 1, 0, text) ? 1 : 0;
}

double MapDrawEngine::GetElevationAt(int32_t x, int32_t y)
{
    const EnginePoint p = FlatPoint(x, y);
    double elevation = 0.0;
    if (m_mapView && m_mapView->GetElevationAt(p.x, p.y, &elevation))
        return elevation;
    return kNoElevation;
}

void MapDrawEngine::ShowObjectItems(const int32_t* ids, int32_t count, void* layerObject, uint8_t exclusive)
{
    if (m_layerItems == nullptr || !m_layerItems->Bind(layerObject))
        return;
    ILayerItems& items = *m_layerItems;
    const int32_t itemCount = items.GetItemCount();
    if (ids == nullptr || count <= 0) {
        for (int32_t i = 0; i < itemCount; ++i) {
            items.SetItemVisible(i, true);
            for (int32_t s = 0; s < items.GetItemCountAt(i); ++s)
                items.SetSubItemVisible(i, s, true);
        }
        return;
    }
    const auto low = [](int32_t id) { return static_cast<uint16_t>(static_cast<uint32_t>(id) & 0xFFFF); };
    const auto high = [](int32_t id) { return static_cast<uint16_t>(static_cast<uint32_t>(id) >> 16); };
    if (exclusive) {
        for (int32_t i = 0; i < itemCount; ++i) {
            const uint16_t itemId = items.GetItemId(i);
            const int32_t* match = std::find_if(ids, ids + count, [&](int32_t id) { return low(id) == itemId; });
            const bool visible = match != ids + count;
            items.SetItemVisible(i, visible);
            const int32_t subCount = items.GetItemCountAt(i);
            if (subCount <= 1)
                continue;
            for (int32_t s = 0; s < subCount; ++s) {
                bool show = visible;
                if (visible && high(*match) != 0) {
                    const uint16_t subId = items.GetSubItemId(i, s);
                    show = std::any_of(ids, ids + count,
                                       [&](int32_t id) { return low(id) == itemId && high(id) == subId; });
                }
                items.SetSubItemVisible(i, s, show);
            }
        }
        return;
    }
    for (int32_t i = 0; i < itemCount; ++i) {
        items.SetItemVisible(i, false);
        for (int32_t s = 0; s < items.GetItemCountAt(i); ++s)
            items.SetSubItemVisible(i, s, false);
    }
    for (int32_t k = 0; k < count; ++k) {
        const int32_t item = static_cast<int32_t>(low(ids[k])) - 1;
        if (item < 0 || item >= itemCount)
            continue;
        items.SetItemVisible(item, true);
        const int32_t sub = static_cast<int32_t>(high(ids[k])) - 1;
        const int32_t subCount = items.GetItemCountAt(item);
        if (sub >= 0 && sub < subCount) {
            items.SetSubItemVisible(item, sub, true);
        } else {
            for (int32_t s = 0; s < subCount; ++s)
                items.SetSubItemVisible(item, s, true);
        }
    }
}

void MapDrawEngine::ShowLayerItems(const int32_t* ids, int32_t count, uint8_t exclusive)
{
    if (m_mapList != nullptr) {
        for (int32_t m = 0; m < m_mapList->GetCount(); ++m)
            for (int32_t o = 0; o < m_mapList->GetObjectCount(m); ++o)
                ShowObjectItems(ids, count, m_mapList->GetObject(m, o), exclusive);
    }
    m_drawer->ResetClusterLayer();
}
