#include "SessionSearchInstallation.h"

#include "CAddressNameListDatabase.h"
#include "MapManager.h"
#include "PlaceSearchHelper.h"
#include "SystemManager.h"
#include "TescaManager.h"
#include "cvnZephraManager.h"

#include <QMutexLocker>

SessionSearchInstallation::SessionSearchInstallation(SystemManager& system) : m_follow(system, &Install, &Remove) {}

SessionSearchInstallation::~SessionSearchInstallation() = default;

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
    m_follow.Uninstall();
}
