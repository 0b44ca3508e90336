#include "MapDrawInterface.h"

#include <new>

namespace {
constexpr int32_t kMapColours = 298;
}

MapDrawInterface::MapDrawInterface(int32_t canvasKind, const EngineRect& screenRect, const EngineRect& drawRect,
                                   void* mapSession, IMapItemList* mapList, const PositionRecord* position,
                                   int32_t zoomLevel, int32_t rotationMode, uint32_t drawOptions, double p1, double p2,
                                   double p3, const MapDrawParts& parts)
{
    if (parts.opener == nullptr || parts.services == nullptr)
        return;
    MapDrawEngineSetup setup;
    setup.canvasKind = canvasKind;
    setup.screenRect = screenRect;
    setup.drawRect = drawRect;
    setup.mapSession = mapSession;
    setup.mapList = mapList;
    if (position != nullptr)
        setup.position = *position;
    setup.zoomLevel = zoomLevel;
    setup.rotationMode = static_cast<uint8_t>(rotationMode);
    setup.drawOptions = drawOptions;
    setup.viewParams[0] = p1;
    setup.viewParams[1] = p2;
    setup.viewParams[2] = p3;
    m_engine = new (std::nothrow) MapDrawEngine(setup, parts);
    if (m_engine != nullptr && m_engine->GetBitmap() == nullptr) {
        delete m_engine;   // no drawer, or not even an empty bitmap
        m_engine = nullptr;
    }
    if (m_engine != nullptr)
        m_engine->Drawer().AddOverlayItem(&m_areas, MapAreaTable::kOverlayList);
}

MapDrawInterface::~MapDrawInterface() { delete m_engine; }

void MapDrawInterface::SetViewRect(int32_t mode, const EngineRect* screen, const EngineRect* draw)
{
    m_engine->SetViewRect(mode, screen, draw);
}

EnginePoint* MapDrawInterface::GeoToScreen(EnginePoint* out, double longitude, double latitude)
{
    *out = m_engine->GeoToScreen(longitude, latitude);
    return out;
}

double* MapDrawInterface::ScreenToGeo(double* out, int32_t x, int32_t y)
{
    m_engine->ScreenToGeo(x, y, &out[0], &out[1]);
    return out;
}

double* MapDrawInterface::GetViewBounds(double* out)
{
    m_engine->GetViewBounds(out);
    return out;
}

double* MapDrawInterface::GetDrawnBounds(double* out)
{
    m_engine->Drawer().GetVisibleArea(out);
    return out;
}

int32_t MapDrawInterface::GetZoomLevel() { return m_engine->ZoomLevel(); }
void MapDrawInterface::SetZoomLevel(int32_t index) { m_engine->SetZoomLevel(index); }
void MapDrawInterface::SetScale(double scale) { m_engine->SetScale(scale); }
void MapDrawInterface::ShowLayerItems(const int32_t* ids, int32_t count, uint8_t exclusive)
{
    m_engine->ShowLayerItems(ids, count, exclusive);
}
void MapDrawInterface::ShowObjectItems(const int32_t* ids, int32_t count, void* layerObject, uint8_t exclusive)
{
    m_engine->ShowObjectItems(ids, count, layerObject, exclusive);
}
void MapDrawInterface::SetRotationMode(int32_t on) { m_engine->SetRotationMode(on); }
void MapDrawInterface::OnPointerEvent(int32_t type, int32_t x, int32_t y) { m_engine->OnPointerEvent(type, x, y); }
int32_t MapDrawInterface::PanStep(int32_t direction, int32_t reset, int32_t step)
{
    return m_engine->PanStep(direction, reset, step);
}
double MapDrawInterface::GetElevationAt(int32_t x, int32_t y) { return m_engine->GetElevationAt(x, y); }
bool MapDrawInterface::IsPanned() { return !m_engine->Tracking(); }
void MapDrawInterface::StopTracking() { m_engine->StopTracking(); }
void MapDrawInterface::RestoreView() { m_engine->RestoreView(); }
int16_t MapDrawInterface::GetRotation() { return m_engine->GetRotation(); }
int32_t MapDrawInterface::SetCenter(double latitude, double longitude, int16_t heading)
{
    return m_engine->SetCenter(latitude, longitude, heading);
}
int32_t MapDrawInterface::ShowPosition(double latitude, double longitude)
{
    return m_engine->ShowPosition(latitude, longitude);
}
void MapDrawInterface::Invalidate(int32_t value) { m_engine->Invalidate(value); }
Bitmap16* MapDrawInterface::Draw(EnginePoint* window, int32_t incremental) { return m_engine->Draw(window, incremental); }

bool MapDrawInterface::SetMapColor(int32_t index, uint16_t colour)
{
    if (index < 0 || index >= kMapColours)
        return false;
    return m_engine->Services().SetMapColor(index, colour);
}

void MapDrawInterface::SetDisplayMode(int32_t mode) { m_engine->SetDisplayMode(mode); }
bool MapDrawInterface::IsPerspective() { return m_engine->Drawer().IsPerspective(); }
bool MapDrawInterface::SetTiltFactor(int32_t level, float factor) { return m_engine->SetTiltFactor(level, factor); }

void MapDrawInterface::AllocSymbolTable(int32_t table, int32_t count)
{
    // Symbol groups kept from frame to frame point into the skin whose tables go now.
    m_engine->Drawer().ResetClusterLayer();
    if (IMapSymbolSet* symbols = m_engine->SymbolSet())
        symbols->AllocSymbolTable(table, count);
}

const MapSymbol* MapDrawInterface::SetSymbol(int32_t table, int32_t entry, const MapSymbol* symbol)
{
    IMapSymbolSet* symbols = m_engine->SymbolSet();
    return symbols != nullptr ? symbols->SetSymbol(table, entry, symbol) : nullptr;
}

const ElevationRamp* MapDrawInterface::SetElevationRamp(const ElevationRamp* ramp)
{
    IMapSymbolSet* symbols = m_engine->SymbolSet();
    if (symbols == nullptr)
        return nullptr;
    const ElevationRamp* previous = symbols->SetElevationRamp(ramp);
    m_engine->Drawer().RebuildElevationPalettes();
    return previous;
}

MapDrawInterface* MapDrawInterface::SetOverlayFlag(int32_t index, uint8_t value)
{
    if (IMapSymbolSet* symbols = m_engine->SymbolSet())
        symbols->SetOverlayFlag(index, value);
    return this;
}

void MapDrawInterface::SetViewOption(int32_t index, uint8_t value) { m_engine->SetViewOption(index, value); }
void MapDrawInterface::AddOverlayItem(MapOverlayItem* item, int32_t list) { m_engine->Drawer().AddOverlayItem(item, list); }
void MapDrawInterface::RemoveOverlayItem(MapOverlayItem* item, int32_t list)
{
    m_engine->Drawer().RemoveOverlayItem(item, list);
}
int32_t MapDrawInterface::HitTestItem(MapOverlayItem* item, int32_t x, int32_t y, int32_t tolerance,
                                      std::vector<int32_t>* ids)
{
    return m_engine->Drawer().HitTestOverlayItem(item, x, y, tolerance, ids);
}
int32_t MapDrawInterface::PickObjectAt(int32_t x, int32_t y, double tolerance, std::u16string* text)
{
    return m_engine->PickObjectAt(x, y, tolerance, text);
}
void MapDrawInterface::SetQueryMode(int32_t value) { m_engine->Drawer().SetQueryMode(value); }
int32_t MapDrawInterface::FitBox(double lon1, double lon2, double lat1, double lat2)
{
    return m_engine->FitBox(lon1, lon2, lat1, lat2);
}
int32_t MapDrawInterface::SetUnits(int32_t unitSystem, int32_t elevationUnits)
{
    m_engine->SetUnits(unitSystem, elevationUnits);
    return 1;
}
void MapDrawInterface::ClassifyLayers(int32_t kind, int32_t value)
{
    if (IMapSymbolSet* symbols = m_engine->SymbolSet())
        symbols->ClassifyLayers(kind, value);
}
uint8_t MapDrawInterface::IsDrawComplete() { return m_engine->IsDrawComplete(); }
int32_t MapDrawInterface::PickFeatures(EnginePoint point, PickResults* results, int32_t pointsOnly)
{
    return m_engine->Drawer().PickFeatures(point.x, point.y, results, pointsOnly);
}
MapDrawInterface* MapDrawInterface::SetDrawFlags(int32_t value)
{
    m_engine->SetDrawFlags(value);
    return this;
}
int32_t MapDrawInterface::SetTileCacheMemory(MemoryBlock block)
{
    return m_engine->Services().SetTileCacheMemory(block.memory, block.size);
}
MapDrawInterface* MapDrawInterface::SetDrawCallback(DrawStepHook* hook)
{
    m_engine->Drawer().SetDrawHook(hook);
    return this;
}
bool MapDrawInterface::SetDrawMemory(MemoryBlock block, int32_t* needed) { return m_engine->SetDrawMemory(block, needed); }
Bitmap16* MapDrawInterface::GetBitmap() { return m_engine->GetBitmap(); }
void MapDrawInterface::SetElevationMode(int32_t mode) { m_engine->Drawer().SetElevationMode(mode); }
void MapDrawInterface::SetAnchor(int32_t x, int32_t y) { m_engine->SetAnchor(x, y); }
EnginePoint* MapDrawInterface::GetAnchor(EnginePoint* out)
{
    *out = m_engine->GetAnchor();
    return out;
}
void MapDrawInterface::ClearHighlights() { m_engine->Drawer().ClearHighlights(); }
void MapDrawInterface::AddHighlight(int32_t a, int32_t b, int32_t c) { m_engine->Drawer().AddHighlight(a, b, c); }
MapAreaList* MapDrawInterface::SwapAreaList(int32_t row, int32_t column, MapAreaList* list)
{
    return m_areas.Swap(row, column, list);
}
