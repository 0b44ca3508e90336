#include "MapsFollowingInstallation.h"

#include "MapManager.h"
#include "SystemManager.h"
#include "TescaManager.h"

MapsFollowingInstallation::MapsFollowingInstallation(SystemManager& system, Step install, Step remove)
    : m_remove(remove)
{
    // Direct: the maps close right after MapsReloading returns.
    m_connections.push_back(
        QObject::connect(&system, &SystemManager::InitializationComplete, &m_context, install, Qt::DirectConnection));
    if (ns_MapManager::MapManager* maps = system.GetTescaManager()->GetMapManager()) {
        m_connections.push_back(QObject::connect(maps, &ns_MapManager::MapManager::MapsReloading, &m_context, remove,
                                                 Qt::DirectConnection));
        // A failed restart leaves whatever list the platform has: none, or the old one.
        for (const auto reloaded :
             {&ns_MapManager::MapManager::MapsReloaded, &ns_MapManager::MapManager::MapsReloadingError})
            m_connections.push_back(QObject::connect(maps, reloaded, &m_context, install, Qt::DirectConnection));
    }
}

MapsFollowingInstallation::~MapsFollowingInstallation()
{
    Uninstall();
}

void MapsFollowingInstallation::Uninstall()
{
    if (!m_installed)
        return;
    m_installed = false;
    for (const QMetaObject::Connection& connection : m_connections)
        QObject::disconnect(connection);
    m_connections.clear();
    m_remove();
}
