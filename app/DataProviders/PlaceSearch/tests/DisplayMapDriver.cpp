#include "DisplayMapDriver.h"

#include "CDisplayMapManagerProvider.h"
#include "MapServiceLinks.h"
#include "ShellManager.h"

#include <QObject>

#include <memory>

namespace placesearchtest {

class FakeMapManager : public QObject {
    Q_OBJECT
signals:
    void MapsReloading();
    void MapsReloaded();
};

namespace {
std::unique_ptr<FakeMapManager> g_maps;
}

void InstallMapManager()
{
    g_maps = std::make_unique<FakeMapManager>();
    SetMapManagerObject(g_maps.get());
}

void RemoveMapManager()
{
    SetMapManagerObject(nullptr);
    g_maps.reset();
}

void EmitMapsReloading()
{
    emit g_maps->MapsReloading();
}

void EmitPrepareForPowerOff()
{
    emit ShellManager::singleton_t::Instance()->SigPrepareForPowerOff();
}

CMapView* DisplayView()
{
    return ns_PlaceSearch::CDisplayMapManagerProvider::Instance()->GetMapView();
}

void DropDisplayView()
{
    ns_PlaceSearch::CDisplayMapManagerProvider::Instance()->DestroyInstance();
}

}  // namespace placesearchtest

#include "DisplayMapDriver.moc"
