#include "MapDrawServices.h"

#include "CFeatureAccess.h"
#include "CMapView.h"
#include "DrawStepHook.h"
#include "DualCanvas.h"
#include "MapListItems.h"
#include "MapServiceClasses.h"
#include "MapServiceView.h"

#include "PickResults.h"

#include <cstring>
#include <new>

MapServiceDrawer::MapServiceDrawer(const CMapList* list)
    : m_drawer(list), m_link(std::make_shared<DrawerLink>())
{
    m_link->list = list;
}

int32_t MapServiceDrawer::SymbolLevel() const
{
    const MapSymbolSet* symbols = m_drawer.Symbols();
    return symbols != nullptr ? symbols->GetLevel() : 0;
}

void MapServiceDrawer::AttachTarget(DualCanvas* canvas, IMapViewPort* view, IMapSymbolSet* symbols)
{
    auto* port = dynamic_cast<MapServiceViewPort*>(view);
    auto* engineSymbols = dynamic_cast<EngineSymbolSet*>(symbols);
    CMapView* mapView = port != nullptr ? &port->View() : nullptr;
    m_link->view = mapView;
    if (mapView != m_frameItemsView) {
        m_drawer.SetFrameItems(nullptr);
        m_frameItems = mapView != nullptr ? std::make_unique<MapServiceFrameItems>(*mapView) : nullptr;
        m_frameItemsView = mapView;
        m_drawer.SetFrameItems(m_frameItems.get());
    }
    m_drawer.AttachTarget(canvas, mapView, engineSymbols != nullptr ? &engineSymbols->Symbols() : nullptr);
}

bool MapServiceDrawer::IsPerspective() const
{
    return const_cast<MapViewDrawer&>(m_drawer).Painters().perspective != 0;
}

int32_t MapServiceDrawer::DrawFrame(int32_t full, int32_t labels, int32_t flags, int32_t dx, int32_t dy)
{
    // Classification writes the first two option bytes between frames.
    m_drawer.lineOption = m_link->optionBytes[0];
    m_drawer.topographyAfterBase = m_link->optionBytes[1];
    return m_drawer.DrawFrame(full, labels != 0 ? 1 : 0, flags, dx, dy);
}

void MapServiceDrawer::SetDisplaySwitches(const uint8_t switches[7])
{
    for (size_t i = 0; i < m_drawer.displayFlags.size(); ++i)
        m_drawer.displayFlags[i] = switches[i];
    m_drawer.backgroundFlag = switches[MapViewDrawer::kDisplayCategories];
}

void MapServiceDrawer::SetQueueArena(void* memory, int32_t size)
{
    const bool usable = memory != nullptr && size > 0;
    m_drawer.Painters().SetQueueArena(usable ? static_cast<uint32_t>(size) : 0, usable ? memory : nullptr);
}

int32_t MapServiceDrawer::CallFrameHook(int32_t panX, int32_t panY, const uint8_t status[4], const int32_t pan[2])
{
    return m_drawer.hook != nullptr ? m_drawer.hook->OnFrame(panX, panY, status, pan) : 0;
}

void MapServiceDrawer::GetVisibleArea(double out[4]) const
{
    const RasterViewArea& area = m_drawer.VisibleArea();
    out[0] = area.north;
    out[1] = area.west;
    out[2] = area.south;
    out[3] = area.east;
}

void MapServiceDrawer::SetHomePosition(const PositionRecord& position)
{
    m_home = position;
    // Latitude, longitude, the heading in the low half of the fifth word, the carried value;
    // the record's padding reaches the items as 0.
    uint8_t words[sizeof m_drawer.homePosition] = {};
    static_assert(sizeof words == 24);
    std::memcpy(words, &position.latitude, 8);
    std::memcpy(words + 8, &position.longitude, 8);
    std::memcpy(words + 16, &position.heading, 2);
    std::memcpy(words + 20, &position.carried, 4);
    std::memcpy(m_drawer.homePosition.data(), words, sizeof words);
}

int32_t MapServiceDrawer::PickFeatures(int32_t x, int32_t y, PickResults* results, int32_t pointsOnly)
{
    return m_drawer.PickFeatures(ScreenPoint{x, y}, results != nullptr ? &results->records : nullptr, pointsOnly != 0);
}

void MapServiceDrawer::SetElevationMode(int32_t mode)
{
    // Modes outside 0 to 3 draw no elevation layer.
    m_drawer.elevationMode = mode >= 0 && mode <= 3 ? mode : 0;
}

bool MapServiceSymbolSet::Classes::DescribeClass(int32_t index, MapClassDescription* out)
{
    return MapServiceClasses(m_link->list, nullptr).DescribeClass(index, out);
}

bool MapServiceSymbolSet::Classes::HasElevation()
{
    if (m_link->view == nullptr)
        return false;
    return MapServiceClasses(m_link->list, &m_link->view->GetElevationAccess()).HasElevation();
}

MapServiceSymbolSet::MapServiceSymbolSet(int32_t classCount, std::shared_ptr<DrawerLink> link)
    : MapServiceSymbolSet(classCount, link, link != nullptr ? std::make_unique<Classes>(link.get()) : nullptr)
{
}

MapServiceSymbolSet::MapServiceSymbolSet(int32_t classCount, std::shared_ptr<DrawerLink> link,
                                         std::unique_ptr<Classes> classes)
    : EngineSymbolSet(classCount, classes.get(), link != nullptr ? link->optionBytes.data() : nullptr),
      m_link(std::move(link)), m_classes(std::move(classes))
{
}

std::unique_ptr<IMapViewDrawer> MapDrawServices::CreateDrawer(IMapItemList* mapList)
{
    auto* items = dynamic_cast<MapListItems*>(mapList);
    const CMapList* list = CFeatureAccess::MapListOr(items != nullptr ? items->List() : nullptr);
    std::unique_ptr<MapServiceDrawer> drawer(new (std::nothrow) MapServiceDrawer(list));
    if (drawer != nullptr)
        m_lastLink = drawer->Link();
    return drawer;
}

std::unique_ptr<IMapSymbolSet> MapDrawServices::CreateSymbolSet(uint16_t classCount)
{
    return std::unique_ptr<IMapSymbolSet>(new (std::nothrow) MapServiceSymbolSet(classCount, m_lastLink.lock()));
}
