#include "EngServices.h"

#include "CEngLogProvider.h"
#include "CEngSyncProvider.h"
#include "CEngTimeProvider.h"
#include "CIniProvider.h"
#include "EngHooks.h"

#include <atomic>
#include <new>

namespace {

std::atomic<EngFileProviderMaker> g_fileProviderMaker{nullptr};
std::atomic<EngIniReaderMaker> g_iniReaderMaker{nullptr};
std::atomic<EngRWLockMaker> g_rwLockMaker{nullptr};

std::mutex g_singletonMutex;
std::atomic<CEngineServices*> g_services{nullptr};

}  // namespace

void EngSetFileProviderMaker(EngFileProviderMaker maker)
{
    g_fileProviderMaker.store(maker, std::memory_order_release);
}

void EngSetIniReaderMaker(EngIniReaderMaker maker)
{
    g_iniReaderMaker.store(maker, std::memory_order_release);
}

void EngSetRWLockMaker(EngRWLockMaker maker)
{
    g_rwLockMaker.store(maker, std::memory_order_release);
}

EngIniReaderMaker EngGetIniReaderMaker()
{
    return g_iniReaderMaker.load(std::memory_order_acquire);
}

EngRWLockMaker EngGetRWLockMaker()
{
    return g_rwLockMaker.load(std::memory_order_acquire);
}

CEngineServices::~CEngineServices()
{
    EngForgetSyncProvider(m_sync);
    delete m_file;
    delete m_sync;
    delete m_log;
    delete m_time;
    delete m_ini;
}

IEngFileProvider* CEngineServices::CreateFileProvider()
{
    EngFileProviderMaker maker = g_fileProviderMaker.load(std::memory_order_acquire);
    return maker ? maker() : nullptr;
}

IEngSyncProvider* CEngineServices::CreateSyncProvider()
{
    return new (std::nothrow) CEngSyncProvider;
}

IEngLogProvider* CEngineServices::CreateLogProvider()
{
    return new (std::nothrow) CEngLogProvider;
}

IEngTimeProvider* CEngineServices::CreateTimeProvider()
{
    return new (std::nothrow) CEngTimeProvider;
}

IEngIniProvider* CEngineServices::CreateIniProvider()
{
    return new (std::nothrow) CIniProvider;
}

template <class T>
T* CEngineServices::Kept(T*& slot, T* (CEngineServices::*create)())
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (slot == nullptr) {
        slot = (this->*create)();
    }
    return slot;
}

IEngFileProvider* CEngineServices::FileProvider()
{
    return Kept(m_file, &CEngineServices::CreateFileProvider);
}

IEngSyncProvider* CEngineServices::SyncProvider()
{
    return Kept(m_sync, &CEngineServices::CreateSyncProvider);
}

IEngLogProvider* CEngineServices::LogProvider()
{
    return Kept(m_log, &CEngineServices::CreateLogProvider);
}

IEngTimeProvider* CEngineServices::TimeProvider()
{
    return Kept(m_time, &CEngineServices::CreateTimeProvider);
}

IEngIniProvider* CEngineServices::IniProvider()
{
    return Kept(m_ini, &CEngineServices::CreateIniProvider);
}

CEngineServices* EngGetServices()
{
    CEngineServices* services = g_services.load(std::memory_order_acquire);
    if (services != nullptr) {
        return services;
    }
    std::lock_guard<std::mutex> lock(g_singletonMutex);
    services = g_services.load(std::memory_order_relaxed);
    if (services == nullptr) {
        services = new (std::nothrow) CEngineServices;
        g_services.store(services, std::memory_order_release);
    }
    return services;
}

void EngFreeServices()
{
    std::lock_guard<std::mutex> lock(g_singletonMutex);
    delete g_services.exchange(nullptr, std::memory_order_acq_rel);
}

namespace {

IOsFileTable* FileTable()
{
    CEngineServices* services = EngGetServices();
    IEngFileProvider* files = services ? services->FileProvider() : nullptr;
    return files ? files->GetFileTable() : nullptr;
}

}  // namespace

void EngSuspendFiles()
{
    if (IOsFileTable* table = FileTable()) {
        table->CloseAll();
    }
}

void EngResumeFiles()
{
    if (IOsFileTable* table = FileTable()) {
        table->ReopenAll();
    }
}
