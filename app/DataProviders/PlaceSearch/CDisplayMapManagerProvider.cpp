#include "CDisplayMapManagerProvider.h"

#include "DisplayMapView.h"
#include "MapServiceLinks.h"
#include "QueryRun.h"
#include "ShellManager.h"

namespace ns_PlaceSearch {

CDisplayMapManagerProvider::CDisplayMapManagerProvider()
{
    if (ShellManager* shell = ShellManager::singleton_t::Instance())
        connect(shell, &ShellManager::SigPrepareForPowerOff, this, &CDisplayMapManagerProvider::DestroyInstance);
}

CDisplayMapManagerProvider::~CDisplayMapManagerProvider()
{
    DestroyInstance();
}

CDisplayMapManagerProvider* CDisplayMapManagerProvider::Instance()
{
    // Lives to the end of the program, as a function-local static.
    static CDisplayMapManagerProvider instance;
    if (instance.m_view == nullptr)
        instance.MakeView();
    return &instance;
}

void CDisplayMapManagerProvider::MakeView()
{
    // The map manager may come after the first request: each new view makes sure its reload
    // drops it.
    if (QObject* maps = GetMapManagerObject())
        connect(maps, SIGNAL(MapsReloading()), this, SLOT(DestroyInstance()), Qt::UniqueConnection);
    m_view = MakeDisplayMapView(GetDbHandle(), kViewExtent, kViewExtent, kClientName, 0);
}

void CDisplayMapManagerProvider::DestroyInstance()
{
    CMapView* view = m_view;
    m_view = nullptr;
    DeleteDisplayMapView(view);
}

}  // namespace ns_PlaceSearch
