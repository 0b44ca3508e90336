#include "MapServiceLinks.h"

#include "IElevationSource.h"

#include <QObject>
#include <QPointer>

#include <mutex>

namespace {
// Set at start-up and read on the interface thread.
IUserDataStoreLink* g_store = nullptr;
IRouteManagerLink* g_routes = nullptr;
IIconResourcesLink* g_icons = nullptr;
IFastCompassQuery* g_compass = nullptr;
QPointer<QObject> g_mapManager;

struct MakerSlot {
    std::mutex lock;
    ElevationSourceMaker maker;
};
MakerSlot& Maker()
{
    static MakerSlot* slot = new MakerSlot;
    return *slot;
}
}  // namespace

void SetUserDataStoreLink(IUserDataStoreLink* link) { g_store = link; }
IUserDataStoreLink* GetUserDataStoreLink() { return g_store; }
void SetRouteManagerLink(IRouteManagerLink* link) { g_routes = link; }
IRouteManagerLink* GetRouteManagerLink() { return g_routes; }
void SetIconResourcesLink(IIconResourcesLink* link) { g_icons = link; }
IIconResourcesLink* GetIconResourcesLink() { return g_icons; }
void SetFastCompassQuery(IFastCompassQuery* query) { g_compass = query; }
IFastCompassQuery* GetFastCompassQuery() { return g_compass; }
void SetMapManagerObject(QObject* manager) { g_mapManager = manager; }
QObject* GetMapManagerObject() { return g_mapManager.data(); }

void SetElevationSourceMaker(ElevationSourceMaker maker)
{
    std::lock_guard<std::mutex> hold(Maker().lock);
    Maker().maker = std::move(maker);
}

ElevationSourceMaker GetElevationSourceMaker()
{
    std::lock_guard<std::mutex> hold(Maker().lock);
    return Maker().maker;
}
