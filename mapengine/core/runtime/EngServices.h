// The engine services: the one way from the map engine to the platform, through five providers
// (files, synchronisation, logging, time, configuration reading). The singleton makes each
// provider on its first request and keeps it until the singleton is freed. Creation is
// serialised, so the first requests may come from any thread.
#pragma once

#include "EngFileCallbacks.h"
#include "IEngLock.h"

#include <cstdint>
#include <mutex>

class IRWLock;
class IIniReader;

// The table of system files opened by name (container images are read through it).
class IOsFileTable {
public:
    virtual ~IOsFileTable() = default;
    virtual int Open(const char* path) = 0;   // index, -1 when the file cannot be opened
    virtual void Close(int index) = 0;
    virtual int32_t ReadAt(int index, void* buffer, uint32_t length, uint32_t offset) = 0;
    virtual int32_t GetSize(int index) = 0;
    // Closes every handle and keeps the table's lock held until ReopenAll.
    virtual void CloseAll() = 0;
    virtual void ReopenAll() = 0;
};

class IEngFileProvider {
public:
    virtual ~IEngFileProvider() = default;
    virtual int GetCallbacks(EngFileCallbacks* table) = 0;   // 1
    virtual IOsFileTable* GetFileTable() = 0;
};

// A thread-identity record: -1 while clear.
class IEngThreadId {
public:
    virtual ~IEngThreadId() = default;
    virtual void Clear() = 0;
    virtual bool IsSet() const = 0;
    virtual bool IsCallingThread() const = 0;
    virtual void SetToCallingThread() = 0;
    virtual void Touch() = 0;   // no effect
};

class IEngSyncProvider {
public:
    virtual ~IEngSyncProvider() = default;
    virtual int SupportsThreads() = 0;
    virtual IEngLock* CreateLock() = 0;        // null when memory runs out
    virtual IRWLock* CreateRWLock() = 0;   // through the installed maker, null without one
    virtual IEngThreadId* CreateThreadId() = 0;
};

struct EngLogCallbacks {
    void (*print)(const char* text);
    void (*memoryReport)(uintptr_t a, uintptr_t b);
};

class IEngLogProvider {
public:
    virtual ~IEngLogProvider() = default;
    virtual int GetCallbacks(EngLogCallbacks* callbacks) = 0;   // 1
};

// Tick counts are milliseconds of the system tick counter, which wraps at 2^32.
struct EngTimeCallbacks {
    uint32_t (*tickCount)(uint32_t unused);
    double (*toSeconds)(uint32_t ticks);
    double (*elapsed)(uint32_t first, uint32_t second);
};

class IEngTimeProvider {
public:
    virtual ~IEngTimeProvider() = default;
    virtual int GetCallbacks(EngTimeCallbacks* callbacks) = 0;   // 1
};

class IEngIniProvider {
public:
    virtual ~IEngIniProvider() = default;
    virtual IIniReader* CreateIniReader() = 0;
    // The shared configuration text buffer; read by one thread at a time.
    virtual char* GetTextBuffer(uint32_t* size) = 0;
    virtual int FileExists(const char* path) = 0;
};

class IEngineServices {
public:
    virtual ~IEngineServices() = default;
    virtual IEngFileProvider* CreateFileProvider() = 0;
    virtual IEngSyncProvider* CreateSyncProvider() = 0;
    virtual IEngLogProvider* CreateLogProvider() = 0;
    virtual IEngTimeProvider* CreateTimeProvider() = 0;
    virtual IEngIniProvider* CreateIniProvider() = 0;
};

// The file provider, the text configuration reader and the reader/writer lock come from their
// own libraries, which install their makers here; until then those creations answer null.
using EngFileProviderMaker = IEngFileProvider* (*)();
using EngIniReaderMaker = IIniReader* (*)();
using EngRWLockMaker = IRWLock* (*)();
void EngSetFileProviderMaker(EngFileProviderMaker maker);
void EngSetIniReaderMaker(EngIniReaderMaker maker);
void EngSetRWLockMaker(EngRWLockMaker maker);
EngIniReaderMaker EngGetIniReaderMaker();
EngRWLockMaker EngGetRWLockMaker();

class CEngineServices final : public IEngineServices {
public:
    CEngineServices() = default;
    ~CEngineServices() override;   // destroys every provider made
    CEngineServices(const CEngineServices&) = delete;
    CEngineServices& operator=(const CEngineServices&) = delete;

    IEngFileProvider* CreateFileProvider() override;
    IEngSyncProvider* CreateSyncProvider() override;
    IEngLogProvider* CreateLogProvider() override;
    IEngTimeProvider* CreateTimeProvider() override;
    IEngIniProvider* CreateIniProvider() override;

    // The kept provider, made on first request; null when it cannot be made.
    IEngFileProvider* FileProvider();
    IEngSyncProvider* SyncProvider();
    IEngLogProvider* LogProvider();
    IEngTimeProvider* TimeProvider();
    IEngIniProvider* IniProvider();

private:
    template <class T>
    T* Kept(T*& slot, T* (CEngineServices::*create)());

    std::mutex m_mutex;
    IEngFileProvider* m_file = nullptr;
    IEngSyncProvider* m_sync = nullptr;
    IEngLogProvider* m_log = nullptr;
    IEngTimeProvider* m_time = nullptr;
    IEngIniProvider* m_ini = nullptr;
};

// The singleton, made on first call; null when memory runs out.
CEngineServices* EngGetServices();
// Destroys the singleton and every provider; the next EngGetServices makes a new one.
void EngFreeServices();

// Close every file of the file provider's table and hold its lock / reopen them and release it.
void EngSuspendFiles();
void EngResumeFiles();
