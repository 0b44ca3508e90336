#include "cvnDBManager.h"

#include <atomic>
#include <new>

#include "DrawResourceTable.h"
#include "RoutingReadersHook.h"
#include "bvErrorLog.h"
#include "cvnHost.h"

namespace {

constexpr const char* kSource = "cvnDBManager";

// Installed at start-up, read on the initialisation thread.
std::atomic<RoutingReadersHook> g_routingReaders{nullptr};

constexpr uint32_t kNoOwner = 0xFFFFFFFF;
constexpr uint32_t kStateOwned = 0;
constexpr uint32_t kStateFree = 0xFFFFFFFF;
// The most a 16-bit map count can say.
constexpr uint32_t kMaxMapCount = 0xFFFF;

// The calling thread's identifier: numbered on first use, never reused, never kNoOwner in
// practice (four thousand million threads).
uint32_t CallingThreadId()
{
    static std::atomic<uint32_t> next{1};
    thread_local const uint32_t id = next.fetch_add(1, std::memory_order_relaxed);
    return id;
}

void OnEngineError(int code)
{
    switch (code) {
    case 0:
        cvnHost::DebugOutput(u"BVDB_OUT_OF_VORLA_MEMORY\n");
        break;
    case 1:
        cvnHost::DebugOutput(u"BVDB_CELL_UNPACKING_FAILED\n");
        break;
    case 2:
        cvnHost::DebugOutput(u"BVDB_CELL_DATA_ERROR\n");
        break;
    case 3:
        cvnHost::DebugOutput(u"BVDB_FILE_SYSTEM_ERROR\n");
        break;
    case 4:
        cvnHost::DebugOutput(u"BVDB_BAD_SEG_OR_AREA_EXCL_SKIPPED\n");
        break;
    default:
        cvnHost::DebugOutput(u"OTHER_ZANTRO_ERROR\n");
        break;
    }
}

void Log(int line, const char* text) { bvErrorLog_Write(kSource, line, text); }

}  // namespace

struct cvnDBManager::Entry {
    uint32_t owner = kNoOwner;
    uint32_t state = kStateFree;
    CMapHandle* handle = nullptr;
    Entry* next = nullptr;
};

// Holds the manager's lock for a scope; without a lock it holds nothing and always succeeds.
class cvnDBManager::Guard {
public:
    explicit Guard(cvnOSCriticalSection_t* lock) : m_lock(lock)
    {
        if (m_lock != nullptr && cvnOS_EnterCS(m_lock) != 0) {
            m_entered = false;
            m_lock = nullptr;
        }
    }
    ~Guard() { Leave(); }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

    bool Entered() const { return m_entered; }
    // 0, or the failure of leaving.
    int Leave()
    {
        cvnOSCriticalSection_t* lock = m_lock;
        m_lock = nullptr;
        return lock != nullptr ? cvnOS_LeaveCS(lock) : 0;
    }

private:
    cvnOSCriticalSection_t* m_lock;
    bool m_entered = true;
};

cvnDBManager::cvnDBManager() = default;

cvnDBManager::~cvnDBManager()
{
    // After a refused close or release what is left is freed all the same: nothing else can
    // reach them any more.
    Shutdown();
    delete m_instance;
    if (m_region != nullptr) {
        cvnOS_VirtualFree(m_region);
    }
    FreeEntries();
    if (m_lock != nullptr) {
        cvnOS_DeleteCS(m_lock);
        delete m_lock;
    }
}

void cvnDBManager::Append(Entry* entry)
{
    Entry** link = &m_head;
    while (*link != nullptr) {
        link = &(*link)->next;
    }
    *link = entry;
}

void cvnDBManager::FreeEntries()
{
    while (m_head != nullptr) {
        Entry* next = m_head->next;
        delete m_head;
        m_head = next;
    }
}

int cvnDBManager::Init(uint32_t heapSize, uint32_t trafficHeapSize, const char* const* mapFiles, uint32_t mapCount,
                       int initialHandles, const char* drawResPath)
{
    m_lock = new (std::nothrow) cvnOSCriticalSection_t;
    if (m_lock != nullptr && cvnOS_InitCS(m_lock) != 0) {
        delete m_lock;
        m_lock = nullptr;
        Log(__LINE__, "Critical Section Failure for ZantroDB");
        return -1;
    }

    // The sizes come from the ini file: a sum past 32 bits is a region we cannot have.
    const uint64_t regionBytes = uint64_t{heapSize} + trafficHeapSize + kSpareBytes;
    if (regionBytes > UINT32_MAX || cvnOS_VirtualAlloc(static_cast<uint32_t>(regionBytes), &m_region) != 0) {
        m_region = nullptr;
        Log(__LINE__, "Failed to allocate memory for zantro heap");
        return -1;
    }

    std::unique_ptr<EngMemoryArea> traffic;
    if (trafficHeapSize != 0) {
        traffic.reset(new (std::nothrow) EngMemoryArea);
        if (traffic == nullptr) {
            Log(__LINE__, "Failed to Zantro resource object");
            return -1;
        }
        traffic->start = static_cast<uint8_t*>(m_region) + heapSize;
        traffic->size = trafficHeapSize;
    }

    CDrawResourceParams params;
    m_drawResources.reset(new (std::nothrow) DrawResourceTable);
    const char* path = drawResPath != nullptr && drawResPath[0] != '\0' ? drawResPath : kDefaultDrawResPath;
    if (m_drawResources != nullptr && m_drawResources->Load(path)) {
        for (int i = 0; i < CDrawResourceParams::kTableCount; ++i) {
            params.tables[i] = m_drawResources->GetTable(i);
            params.counts[i] = static_cast<uint16_t>(m_drawResources->GetCount(i));
        }
    } else {
        Log(__LINE__, "Failed to init Mnemonic arrays!");
    }

    const EngMemoryArea engineMemory{m_region, heapSize};
    m_instance = EngCreateMapDbSet(&engineMemory, 1, traffic.get(), nullptr);
    if (m_instance == nullptr) {
        Log(__LINE__, "Failed to create zantro instance");
        return -1;
    }
    CallRoutingReadersHook();

    // A count the 16-bit argument cannot carry would open some other number of maps.
    int opened = -1;
    if (mapCount <= kMaxMapCount && (mapFiles != nullptr || mapCount == 0)) {
        opened = m_instance->OpenMaps(mapFiles, static_cast<uint16_t>(mapCount), &params, 0);
    }
    EngSetOpenCallback(&OnEngineError);
    if (opened != 0) {
        Log(__LINE__, "Failed to initialize zantro");
        return -1;
    }
    traffic.reset();

    for (int i = 0; i < initialHandles; ++i) {
        Entry* entry = new (std::nothrow) Entry;
        if (entry == nullptr) {
            continue;
        }
        entry->handle = m_instance->AcquireMap(kHandleMode);
        if (entry->handle == nullptr) {
            delete entry;
            Log(__LINE__, "Failed to create DB Handle");
            return -1;
        }
        Append(entry);
    }
    return 0;
}

int cvnDBManager::ObtainHandle(CMapHandle*& handle)
{
    handle = nullptr;
    Guard guard(m_lock);
    if (!guard.Entered()) {
        Log(__LINE__, "Failed to get CS");
        return -1;
    }
    if (m_instance != nullptr && m_instance->IsOpen() != 0) {
        const uint32_t thread = CallingThreadId();
        Entry* fit = m_head;
        while (fit != nullptr && fit->owner != thread && fit->state != kStateFree) {
            fit = fit->next;
        }
        if (fit != nullptr) {
            fit->owner = thread;
            fit->state = kStateOwned;
            handle = fit->handle;
        } else if (Entry* entry = new (std::nothrow) Entry; entry == nullptr) {
            Log(__LINE__, "Failed to allocate memory");
        } else if ((entry->handle = m_instance->AcquireMap(kHandleMode)) == nullptr) {
            delete entry;
            Log(__LINE__, "Failed to create DB Handle");
        } else {
            entry->owner = thread;
            entry->state = kStateOwned;
            Append(entry);
            handle = entry->handle;
        }
    }
    if (guard.Leave() != 0) {
        Log(__LINE__, "Failed to release CS");
        return -1;
    }
    return handle != nullptr ? 0 : -1;
}

int cvnDBManager::ReleaseHandle(CMapHandle* handle)
{
    Guard guard(m_lock);
    if (!guard.Entered()) {
        Log(__LINE__, "Failed to get CS");
        return -1;
    }
    int result = -1;
    const uint32_t thread = CallingThreadId();
    Entry** link = &m_head;
    while (*link != nullptr && (*link)->owner != thread) {
        link = &(*link)->next;
    }
    Entry* own = *link;
    if (m_instance == nullptr || handle == nullptr || own == nullptr) {
        Log(__LINE__, "Could not find DB Handle to Destroy");
    } else if (own->handle != handle) {
        Log(__LINE__, "Trying 2 free Handle from thread that did not obtain DB Handle");
    } else if (m_instance->ReleaseMap(handle)) {
        *link = own->next;
        delete own;
        result = 0;
    } else {
        // The engine keeps the first map it lent until the maps close. Dropping the entry
        // would lose that handle; free in the pool it serves the next thread, and the close
        // gives it back.
        own->owner = kNoOwner;
        own->state = kStateFree;
        result = 0;
    }
    if (guard.Leave() != 0) {
        Log(__LINE__, "Failed to release CS");
        return -1;
    }
    return result;
}

CMapList* cvnDBManager::GetMapList() const { return m_instance != nullptr ? m_instance->GetMapList() : nullptr; }

int cvnDBManager::Shutdown()
{
    if (m_instance != nullptr) {
        if (m_instance->Close() != 0) {
            Log(__LINE__, "Failed to shutdown zantro");
            return -1;
        }
        delete m_instance;
        m_instance = nullptr;
    }
    if (m_region != nullptr) {
        if (cvnOS_VirtualFree(m_region) != 0) {
            Log(__LINE__, "Failed to free the zantro heap");
            return -1;
        }
        m_region = nullptr;
    }
    if (m_lock == nullptr) {
        FreeEntries();
        return 0;
    }
    Guard guard(m_lock);
    if (!guard.Entered()) {
        Log(__LINE__, "Failed to get CS");
        return -1;
    }
    FreeEntries();
    if (guard.Leave() != 0) {
        Log(__LINE__, "Failed to release CS");
        return -1;
    }
    cvnOS_DeleteCS(m_lock);
    delete m_lock;
    m_lock = nullptr;
    return 0;
}

void InstallRoutingReadersHook(RoutingReadersHook hook)
{
    g_routingReaders.store(hook);
}

void CallRoutingReadersHook()
{
    if (RoutingReadersHook hook = g_routingReaders.load()) {
        hook();
    }
}
