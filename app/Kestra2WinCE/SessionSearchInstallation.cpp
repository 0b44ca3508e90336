#include "SessionSearchInstallation.h"

#include "CAddressNameListDatabase.h"
#include "MapManager.h"
#include "PlaceSearchHelper.h"
#include "SystemManager.h"
#include "TescaManager.h"
#include "cvnZephraManager.h"

#include <QMutexLocker>

SessionSearchInstallation::SessionSearchInstallation(SystemManager& system)
{
    // Direct: the maps close right after MapsReloading returns.
    m_connections.push_back(
        QObject::connect(&system, &SystemManager::InitializationComplete, &m_context, &Install, Qt::DirectConnection));
    if (ns_MapManager::MapManager* maps = system.GetTescaManager()->GetMapManager()) {
        m_connections.push_back(QObject::connect(maps, &ns_MapManager::MapManager::MapsReloading, &m_context, &Remove,
                                                 Qt::DirectConnection));
        // A failed restart leaves whatever list the platform has: none, or the old one.
        for (const auto reloaded :
             {&ns_MapManager::MapManager::MapsReloaded, &ns_MapManager::MapManager::MapsReloadingError})
            m_connections.push_back(QObject::connect(maps, reloaded, &m_context, &Install, Qt::DirectConnection));
    }
}

SessionSearchInstallation::~SessionSearchInstallation()
{
    Uninstall();
}

void SessionSearchInstallation::Install()
{
    Remove();
    // No run of the worker makes a selection while the pair changes.
    QMutexLocker hold(&ns_PlaceSearch::PlaceSearch_Helper::Instance().ResourceLock());
    cvnInstallSessionSearchMaps(cvnZephraManager::GetDbEngine());
}

void SessionSearchInstallation::Remove()
{
    // The selections hold views of the installed pair: they go first.
    ns_PlaceSearch::PlaceSearch_Helper& helper = ns_PlaceSearch::PlaceSearch_Helper::Instance();
    helper.ClearResources();
    QMutexLocker hold(&helper.ResourceLock());
    cvnRemoveSessionSearchMaps();
}

void SessionSearchInstallation::Uninstall()
{
    if (!m_installed)
        return;
    m_installed = false;
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
    m_connections.clear();
    Remove();
}
