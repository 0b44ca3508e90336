#include "PlaceSearchHelper.h"

#include "CategoryNames.h"
#include "MapServiceLinks.h"
#include "PlaceSearchQuery.h"
#include "SearchFrontLinks.h"
#include "SearchLocation.h"
#include "SystemManager.h"

#include <QMutexLocker>

namespace ns_PlaceSearch {

PlaceSearch_Helper::PlaceSearch_Helper() = default;

PlaceSearch_Helper& PlaceSearch_Helper::Instance()
{
    static PlaceSearch_Helper helper;
    // The map manager and the system manager may come after the first query.
    helper.ConnectSources();
    return helper;
}

void PlaceSearch_Helper::ConnectSources()
{
    QMutexLocker lock(&m_sourcesLock);
    // Direct: the caches must be empty before the emitter goes on to unload the maps.
    const auto type = static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::UniqueConnection);
    QObject* maps = GetMapManagerObject();
    if (maps != nullptr && maps != m_maps.data()) {
        connect(maps, SIGNAL(MapsReloading()), this, SLOT(ClearResources()), type);
        m_maps = maps;
    }
    // Never made here: only one that exists is followed.
    if (SystemManager::Exists() && SystemManager::Instance() != m_system.data()) {
        connect(SystemManager::Instance(), &SystemManager::AppDestroying, this, &PlaceSearch_Helper::ClearResources,
                type);
        m_system = SystemManager::Instance();
    }
}

void PlaceSearch_Helper::SetActiveQuery(IQuery* query)
{
    QMutexLocker lock(&m_activeLock);
    m_active = query;
}

void PlaceSearch_Helper::ClearResources()
{
    {
        QMutexLocker lock(&m_activeLock);
        if (m_active != nullptr)
            m_active->RequestAbort();
    }
    // Waits for a run still going; the abort request makes it end early.
    QMutexLocker resources(&m_resourceLock);
    ClearDestinationSelections();
    if (ICategoryNameCache* cache = GetCategoryNameCache())
        cache->Clear();
    CategoryIndex::ClearShared();
}

PlaceSearch_Helper::RunScope::RunScope(IQuery* query)
{
    PlaceSearch_Helper& helper = Instance();
    helper.SetActiveQuery(query);
    helper.ResourceLock().lock();
}

PlaceSearch_Helper::RunScope::~RunScope()
{
    PlaceSearch_Helper& helper = Instance();
    helper.SetActiveQuery(nullptr);
    helper.ResourceLock().unlock();
}

}  // namespace ns_PlaceSearch
