#include "CMapEngine.h"

#include "CBlockArena.h"
#include "CBlockPool.h"
#include "CEngineState.h"
#include "CFileProvider.h"
#include "CLayerCache.h"
#include "CLayerPairTable.h"
#include "CLayerShared.h"
#include "CMapListNode.h"
#include "CRegionIndex.h"
#include "CRoutingCacheLayers.h"
#include "CRoutingConfigLoader.h"
#include "CScaleTable.h"
#include "CStringPool.h"
#include "CTypeSetHolder.h"
#include "CUShortSortedArray.h"
#include "CVFileSystem.h"
#include "EngFileCallbacks.h"
#include "EngFileStream.h"
#include "EngLocks.h"
#include "EngServices.h"
#include "EngShutdownHook.h"
#include "EngUnpackTableList.h"
#include "EngineStartupServices.h"
#include "IRasterMapList.h"
#include "RoutingDatabaseServices.h"
#include "RoutingMapConfigServices.h"
#include "RoutingMapServices.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>
#include <span>

namespace {

std::atomic<CMapEngine*> g_engine{nullptr};
std::atomic<int> g_deviceFlag{1};
// The embedded database's word of the start parameters.
uintptr_t g_databaseWord = 0;
// The callbacks of the last start call.
void* g_startCallbacks = nullptr;
// The engine's own copy of the file provider's callback table.
EngFileCallbacks g_fileTable{};
// The shared configuration text buffer.
char* g_textBuffer = nullptr;
uint32_t g_textBufferSize = 0;

// Holds the map lock for a scope.
class CMapLockHold {
public:
    explicit CMapLockHold(int slot) : m_slot(slot) { EngLockAcquire(m_slot); }
    ~CMapLockHold() { EngLockRelease(m_slot); }
    CMapLockHold(const CMapLockHold&) = delete;
    CMapLockHold& operator=(const CMapLockHold&) = delete;

private:
    int m_slot;
};

// The start-up cache lock held for the layer set-up.
class CStateLockHold {
public:
    explicit CStateLockHold(CEngineState* state) : m_state(state)
    {
        if (m_state != nullptr) {
            m_state->Lock();
        }
    }
    ~CStateLockHold()
    {
        if (m_state != nullptr) {
            m_state->ReleaseCache();
            m_state->Unlock();
        }
    }
    CStateLockHold(const CStateLockHold&) = delete;
    CStateLockHold& operator=(const CStateLockHold&) = delete;

private:
    CEngineState* m_state;
};

// The engine's string pools live for the process; closing the maps empties them.
CStringPool* StringPools()
{
    static CStringPool pools[CMapEngine::kStringPoolCount];
    return pools;
}

bool SameSet(const CUShortSortedArray& a, const CUShortArray& b)
{
    if (a.Length() != b.Length()) {
        return false;
    }
    return a.Length() == 0 || std::memcmp(a.Data(), b.Data(), a.Length() * sizeof(uint16_t)) == 0;
}

}  // namespace

void EngSetStartupFlag(int value)
{
    CLayerShared::SetStartupFlag(value != 0);
}

int EngGetStartupFlag()
{
    return CLayerShared::GetStartupFlag() ? 1 : 0;
}

void EngSetDeviceFlag(int value)
{
    g_deviceFlag.store(value);
}

int EngGetDeviceFlag()
{
    return g_deviceFlag.load();
}

// ---- Creation and destruction -------------------------------------------------------------

int CMapEngine::MountContainers(const EngMountRecord* containers, uint32_t count)
{
    if (count == 0) {
        return 1;
    }
    return containers != nullptr ? EngMountContainers(containers, count) : 0;
}

bool CMapEngine::SetupMemory(const EngMemorySection& section)
{
    return EngSetupMemory(section);
}

CMapEngine* CMapEngine::Create(const CMapEngineStartParams& params, const EngMountRecord* containers,
                               uint32_t containerCount)
{
    if (g_engine.load() != nullptr) {
        return nullptr;
    }
    // The file provider lives in its own object file; naming it here links it in.
    EngSetFileProviderMaker(&CFileProvider::Create);
    CEngineServices* services = EngGetServices();
    if (services == nullptr || !MountContainers(containers, containerCount)) {
        return nullptr;
    }
    IEngFileProvider* files = services->FileProvider();
    IEngSyncProvider* sync = services->SyncProvider();
    IEngLogProvider* log = services->LogProvider();
    if (files == nullptr || sync == nullptr || log == nullptr) {
        return nullptr;
    }
    if (!SetupMemory(params.memory)) {
        return nullptr;
    }
    EngFileCallbacks table{};
    if (files->GetCallbacks(&table)) {
        EngSetFileHooks(&table);
    }
    if (!EngFileHooksReady()) {
        return nullptr;
    }
    EngLogCallbacks logCallbacks{};
    EngTimeCallbacks timeCallbacks{};
    IEngTimeProvider* time = services->TimeProvider();
    if (!log->GetCallbacks(&logCallbacks) || logCallbacks.print == nullptr || time == nullptr ||
        !time->GetCallbacks(&timeCallbacks) || timeCallbacks.tickCount == nullptr ||
        timeCallbacks.toSeconds == nullptr || timeCallbacks.elapsed == nullptr) {
        return nullptr;
    }
    EngSetLogCallbacks(&logCallbacks);
    EngSetTimeCallbacks(&timeCallbacks);
    EngSetSyncProvider(sync);
    EngSetRWLockProvider(sync);
    if (files->GetCallbacks(&g_fileTable)) {
        EngSetFileCallbacks(&g_fileTable);
        // The embedded database engine reads its files through the same provider.
        EngSetDbPortState(&g_fileTable);
    }
    g_databaseWord = params.databaseWord;

    const int mapLock = EngLockCreate();
    bool locks = mapLock >= 0 && EngLocksInit() != 0;
    if (locks) {
        locks = EngDbLocksInit() != 0;
    }
    IEngIniProvider* ini = services->IniProvider();
    uint32_t size = 0;
    char* buffer = ini != nullptr ? ini->GetTextBuffer(&size) : nullptr;
    if (!locks || buffer == nullptr || size < kMinTextBuffer) {
        EngLockDestroy(mapLock);
        return nullptr;
    }
    g_textBuffer = buffer;
    g_textBufferSize = size;

    auto* engine = new (std::nothrow) CMapEngine();
    if (engine == nullptr) {
        EngLockDestroy(mapLock);
        return nullptr;
    }
    engine->m_mapLock = mapLock;
    g_engine.store(engine);
    EngSetEngineActive(true);
    return engine;
}

CMapEngine* CMapEngine::Instance()
{
    return g_engine.load();
}

void CMapEngine::Delete(CMapEngine* engine)
{
    if (engine == nullptr) {
        return;
    }
    {
        // A borrower cannot give the elevation data back to an engine that is gone.
        CMapLockHold hold(engine->m_mapLock);
        engine->m_elevationInUse = false;
    }
    engine->Shutdown(1);
    // Long-lived buffers in the engine's work area go before the engine that set it up.
    EngReleaseWorkAreas();
    CMapData::SetCurrent(nullptr);
    engine->m_mapData.Clear();
    engine->m_context.Release();
    for (IRasterMapList* list : engine->m_rasterLists) {
        list->Detach(IRasterMapList::kDetachDestroy);
        delete list;
    }
    engine->m_rasterLists.clear();
    delete engine->m_routingLoader;
    engine->m_routingLoader = nullptr;
    EngLockDestroy(engine->m_mapLock);
    engine->m_mapLock = -1;

    IEngSyncProvider* sync = nullptr;
    if (CEngineServices* services = EngGetServices()) {
        sync = services->SyncProvider();
    }
    CMapEngine* self = engine;
    g_engine.compare_exchange_strong(self, nullptr);
    // The members go while the general pool that served them is still in use.
    delete engine;
    EngSetEngineActive(false);

    EngLocksFree();
    EngDbLocksDone();
    EngLocksDestroyAll();
    EngClearTimeCallbacks();
    // The raster region index lives in the general pool: it goes before the pool does, or the
    // next engine's close of its raster sets would free it again.
    CRegionIndex::DestroyInstance();
    EngMemoryShutdown();
    CVFileSystem::DestroyInstance();
    // The hooks must not keep a provider that is about to go.
    EngForgetSyncProvider(sync);
    EngSetFileHooks(nullptr);
    EngFreeServices();
    g_textBuffer = nullptr;
    g_textBufferSize = 0;
    g_startCallbacks = nullptr;
}

CMapEngine::~CMapEngine()
{
    delete m_config;
    m_config = nullptr;
}

// ---- Lists and lent maps ------------------------------------------------------------------

void CMapEngine::ForEachRaster(int reason)
{
    // A list may unregister itself while it is told.
    const std::vector<IRasterMapList*> lists = m_rasterLists;
    for (IRasterMapList* list : lists) {
        list->Detach(reason);
    }
}

void CMapEngine::RegisterRasterList(IRasterMapList* list)
{
    if (list != nullptr && std::find(m_rasterLists.begin(), m_rasterLists.end(), list) == m_rasterLists.end()) {
        m_rasterLists.push_back(list);
    }
}

void CMapEngine::UnregisterRasterList(IRasterMapList* list)
{
    m_rasterLists.erase(std::remove(m_rasterLists.begin(), m_rasterLists.end(), list), m_rasterLists.end());
}

void CMapEngine::SetRoutingConfigLoader(IRoutingConfigLoader* loader)
{
    if (loader != m_routingLoader) {
        delete m_routingLoader;
        m_routingLoader = loader;
    }
}

int CMapEngine::GetMemoryStats(int kind, uint32_t* used, uint32_t* capacity)
{
    return EngGetMemoryStats(kind, used, capacity);
}

CStringPool* CMapEngine::StringPool(uint32_t index)
{
    return index < kStringPoolCount ? &StringPools()[index] : nullptr;
}

uintptr_t CMapEngine::DatabaseWord()
{
    return g_databaseWord;
}

char* CMapEngine::TextBuffer(uint32_t* size)
{
    // The provider's buffer is per thread: ask it on the calling thread.
    IEngIniProvider* ini = g_textBuffer != nullptr && EngGetServices() != nullptr
                               ? EngGetServices()->IniProvider()
                               : nullptr;
    char* buffer = ini != nullptr ? ini->GetTextBuffer(size) : nullptr;
    if (buffer == nullptr && size != nullptr) {
        *size = 0;
    }
    return buffer;
}

void* CMapEngine::StartCallbacks()
{
    return g_startCallbacks;
}

void CMapEngine::SetErrorCallback(EngErrorCallback callback)
{
    EngSetErrorCallback(callback);
}

CMapListNode* CMapEngine::GetFirstLentMap()
{
    CMapLockHold hold(m_mapLock);
    return m_lentHead;
}

uint32_t CMapEngine::LentMapCount()
{
    CMapLockHold hold(m_mapLock);
    uint32_t count = 0;
    if (CMapListNode* node = m_lentHead) {
        do {
            ++count;
            node = node->next;
        } while (node != m_lentHead);
    }
    return count;
}

CMapListNode* CMapEngine::AcquireMap(int flags)
{
    CMapLockHold hold(m_mapLock);
    if (!m_open) {
        return nullptr;
    }
    bool plainLent = false;
    if (CMapListNode* node = m_lentHead) {
        do {
            plainLent = plainLent || node->IsPlainClone();
            node = node->next;
        } while (node != m_lentHead);
    }
    CMapContext* context = plainLent ? CMapContext::CloneForSession(m_context, flags & 1, (flags >> 1) & 1)
                                     : CMapContext::Clone(m_context);
    if (context == nullptr) {
        return nullptr;
    }
    auto* node = new CMapListNode();
    if (node == nullptr) {
        context->Release();
        delete context;
        return nullptr;
    }
    CMapListNode::Init(node, context, this, !plainLent);
    if (m_lentHead == nullptr) {
        node->next = node;
        m_lentHead = node;
    } else {
        node->next = m_lentHead->next;
        m_lentHead->next = node;
    }
    return node;
}

bool CMapEngine::ReleaseMap(CMapListNode* map)
{
    if (map == nullptr) {
        return true;
    }
    CMapLockHold hold(m_mapLock);
    if (map == m_lentHead || m_lentHead == nullptr) {
        return false;
    }
    // Unlinked before it goes, so the list never holds a freed map.
    CMapListNode* before = m_lentHead;
    while (before->next != map) {
        before = before->next;
        if (before == m_lentHead) {
            return false;   // not one of ours
        }
    }
    before->next = map->next;
    delete map;
    return true;
}

void CMapEngine::ReleaseLentMaps(int deleteFlag)
{
    CMapLockHold hold(m_mapLock);
    CMapListNode* node = m_lentHead;
    if (node == nullptr) {
        return;
    }
    do {
        CMapListNode* next = node->next;
        if (deleteFlag) {
            delete node;
        } else {
            node->ReleaseContext();
        }
        node = next;
    } while (node != m_lentHead);
    if (deleteFlag) {
        m_lentHead = nullptr;
    }
}

void CMapEngine::ReattachLentMaps()
{
    CMapLockHold hold(m_mapLock);
    ForEachRaster(IRasterMapList::kDetachReattach);
    CMapListNode* node = m_lentHead;
    if (node == nullptr) {
        return;
    }
    do {
        const bool plain = node->IsPlainClone();
        CMapContext* context = plain ? CMapContext::Clone(m_context) : CMapContext::CloneForSession(m_context, 1, 0);
        CMapListNode::Attach(node, context, plain && context != nullptr);
        node = node->next;
    } while (node != m_lentHead);
}

// ---- Elevation data ------------------------------------------------------------------------

CElevationData* CMapEngine::OpenElevation(int force)
{
    CMapLockHold hold(m_mapLock);
    if (!force && (!m_elevationInUse || m_elevation == nullptr)) {
        m_elevationInUse = m_elevation != nullptr;
        return m_elevation;
    }
    IEngineStartupServices* services = EngGetStartupServices();
    if (!m_open || services == nullptr) {
        return nullptr;
    }
    bool loaded = false;
    IMapConfigList* list = BorrowConfigList(&loaded);
    CElevationData* data = list != nullptr ? services->LoadElevation(*list) : nullptr;
    DoneWithConfigList(loaded);
    return data;
}

void CMapEngine::ReleaseElevation(CElevationData* data)
{
    if (data == nullptr) {
        return;
    }
    CMapLockHold hold(m_mapLock);
    if (data == m_elevation) {
        m_elevationInUse = false;
    } else if (IEngineStartupServices* services = EngGetStartupServices()) {
        services->CloseElevation(data);
    }
}

// ---- Configuration list --------------------------------------------------------------------

IMapConfigList* CMapEngine::GetConfigList()
{
    IEngineStartupServices* services = EngGetStartupServices();
    if (m_configList == nullptr && m_config != nullptr && services != nullptr) {
        m_config->BuildEntries();
        m_configList = services->LoadConfigList(*m_config, m_mapData);
    }
    return m_configList;
}

IMapConfigList* CMapEngine::BorrowConfigList(bool* loaded)
{
    *loaded = m_configList == nullptr;
    return GetConfigList();
}

void CMapEngine::DoneWithConfigList(bool loaded)
{
    if (loaded) {
        FreeConfigList(0);
    }
}

void CMapEngine::FreeConfigList(int force)
{
    if (m_configList == nullptr || !(force || m_freeListAfterStart)) {
        return;
    }
    if (IEngineStartupServices* services = EngGetStartupServices()) {
        services->DestroyConfigList(m_configList);
    }
    m_configList = nullptr;
}

// ---- Scales and the address database ------------------------------------------------------

void CMapEngine::ReloadScaleTables()
{
    IEngineStartupServices* services = EngGetStartupServices();
    CMapLockHold hold(m_mapLock);
    // Plain clones of lent maps share the pair, so it is zeroed where it is rather than
    // replaced under them.
    if (m_context.scalePair == nullptr) {
        m_context.scalePair = static_cast<MapScalePair*>(EngAlloc(sizeof(MapScalePair)));
    }
    if (m_context.scalePair != nullptr) {
        *m_context.scalePair = MapScalePair{0, 0};
    }
    bool loaded = false;
    IMapConfigList* list = BorrowConfigList(&loaded);
    if (list != nullptr && services != nullptr) {
        services->LoadScaleTables(*list);
    }
    DoneWithConfigList(loaded);
}

int CMapEngine::GetScaleInfo(double* first, double* second)
{
    IEngineStartupServices* services = EngGetStartupServices();
    if (services == nullptr || first == nullptr || second == nullptr) {
        return 0;
    }
    bool loaded = false;
    IMapConfigList* list = BorrowConfigList(&loaded);
    const int result = list != nullptr ? services->GetScaleInfo(*list, first, second) : 0;
    DoneWithConfigList(loaded);
    return result;
}

int CMapEngine::FindRecord(uint32_t key, void* out)
{
    IEngineStartupServices* services = EngGetStartupServices();
    if (!m_open || m_context.addressDb == nullptr || services == nullptr) {
        return 0;
    }
    return services->FindRecord(*m_context.addressDb, key, out);
}

bool CMapEngine::HasAddressData()
{
    IEngineStartupServices* services = EngGetStartupServices();
    return m_open && m_context.addressDb != nullptr && services != nullptr &&
           services->HasAddressData(*m_context.addressDb);
}

// ---- Closing ---------------------------------------------------------------------------

void CMapEngine::Shutdown(int flag)
{
    CloseMaps(flag);
}

void CMapEngine::CloseMaps(int deleteFlag)
{
    ForEachRaster(IRasterMapList::kDetachClose);
    ReleaseLentMaps(deleteFlag);
    CScaleTable::Destroy();
    EngPurgeTableFree();
    FreeConfigList(1);
    m_context.Release();
    CMapData::SetCurrent(nullptr);
    m_mapData.Clear();
    m_open = false;

    if (IEngineStartupServices* services = EngGetStartupServices()) {
        services->DestroyNameTableHelper();
    }
    delete m_layerPairs;
    m_layerPairs = nullptr;
    delete m_state;
    m_state = nullptr;
    for (uint32_t i = 0; i < kStringPoolCount; ++i) {
        StringPools()[i].Clear();
    }
    EngDestroyUnpackTableList(m_unpackTables);
    EngPoolFree(m_workTable);
    m_workTable = nullptr;
    CBlockPool::Destroy();
    {
        CMapLockHold hold(m_mapLock);
        // Borrowed data goes to its borrower: it is no longer the engine's, so giving it back
        // closes it like any other caller's own.
        if (m_elevation != nullptr && !m_elevationInUse) {
            if (IEngineStartupServices* services = EngGetStartupServices()) {
                services->CloseElevation(m_elevation);
            }
        }
        m_elevation = nullptr;
        m_elevationInUse = false;
    }
    m_semanticTypes.Clear();
    // The guided tour belongs to the maps that close here: also on a failed start and before
    // every new start, not only at shutdown.
    EngRunShutdownHook();
}

// ---- Start-up ----------------------------------------------------------------------------

int CMapEngine::Start(IMapSetConfig& config, uintptr_t value, const CSemanticTypeTable* types, void* callbacks,
                      int flags)
{
    if (EngGetStartupServices() == nullptr) {
        return kEngStartNoMaps;
    }
    config.BuildEntries();
    if (config.GetEntryCount() == 0) {
        return kEngStartNoMaps;
    }
    m_startValue = value;
    g_startCallbacks = callbacks;
    if (&config != m_config) {
        IMapSetConfig* copy = config.CopyTo(m_config);
        if (copy == nullptr) {
            return kEngStartNoMaps;
        }
        m_config = copy;
    }
    const int result = Open(types, flags);
    return result != kEngStartOpened ? result : FinishOpen();
}

int CMapEngine::FailOpen(int result)
{
    CloseMaps(1);
    FreeConfigList(0);
    m_open = false;
    return result;
}

int CMapEngine::SetupLayers(IMapConfigList& list)
{
    IEngineStartupServices* services = EngGetStartupServices();
    CLayerCache* cache = CLayerCache::Instance();
    const uint32_t maps = m_mapData.mapCount;
    const uint32_t layers = m_mapData.layerCount;
    if (cache == nullptr || cache->LayerCount() < layers || maps == 0) {
        return kEngStartLayerData;
    }

    // The configuration's ranges are outside input: each must lie inside the layer table.
    std::vector<CMapLayerRange> ranges(maps);
    if (!services->GetLayerRanges(list, ranges.data())) {
        return kEngStartLayerData;
    }
    std::vector<CLayerCellIndex::Range> cellRanges(maps);
    for (uint32_t m = 0; m < maps; ++m) {
        const CMapLayerRange& r = ranges[m];
        if (r.layerCount == 0 || r.firstLayer >= layers || r.lastLayer >= layers || r.lastLayer < r.firstLayer) {
            return kEngStartLayerData;
        }
        cellRanges[m].firstLayer = r.firstLayer;
        cellRanges[m].lastLayer = r.lastLayer;
        for (uint32_t l = r.firstLayer; l <= r.lastLayer; ++l) {
            m_mapData.layerTable[l].mapIndex = static_cast<uint16_t>(m);
        }
    }
    if (!cache->CellIndex()->SetRanges(cellRanges.data(), maps, layers)) {
        return kEngStartLayerData;
    }

    CLayerData* layerData = m_context.layerData;
    {
        CStateLockHold hold(m_state);
        if (m_state != nullptr) {
            m_state->ReleaseCache();
        }
        uint32_t selected = CEngineState::kReleaseMap;
        for (uint32_t l = 0; l < layers; ++l) {
            const uint32_t map = cache->CellIndex()->MapOfLayer(l);
            if (m_state != nullptr && map != selected) {
                m_state->SelectCache(map, 0);
                selected = map;
            }
            // With the map's layer cache selected, the set-up takes the header from it.
            if (!cache->SetupLayer(layerData, l, m_mapData.layerValues[l])) {
                return kEngStartLayerHeader;
            }
            const CLayerShared* record = cache->Layer(l);
            m_mapData.layerTable[l].cellValues[0] = record->cellNumber;
            m_mapData.layerTable[l].cellValues[1] = record->recordCount;
        }
    }

    if (!cache->CellIndex()->Build(cache->Layer(0))) {
        return kEngStartLayerData;
    }
    std::vector<uint16_t> values(layers, 0);
    if (services->FillLayerValues(list, m_mapData, values.data())) {
        std::copy(values.begin(), values.end(), cache->LayerValues());
    }
    if (!CBlockPool::Create(2 * static_cast<size_t>(cache->GetLargestWorkSize()))) {
        return kEngStartLayerData;
    }
    return kEngStartOpened;
}

void CMapEngine::ComputeBoundsFromLayers()
{
    CLayerCache* cache = CLayerCache::Instance();
    bool first = true;
    for (uint32_t l = 0; cache != nullptr && l < m_mapData.layerCount; ++l) {
        const CLayerTableEntry& entry = m_mapData.layerTable[l];
        const CLayerShared* record = cache->GetCellRecord(entry.mapIndex, entry.cellValues[0]);
        if (record == nullptr) {
            continue;
        }
        MapBox& box = m_mapData.bounds;
        if (first) {
            box = MapBox{record->bounds[0], record->bounds[1], record->bounds[2], record->bounds[3]};
            first = false;
        } else {
            box.minX = std::min(box.minX, record->bounds[0]);
            box.maxX = std::max(box.maxX, record->bounds[1]);
            box.minY = std::min(box.minY, record->bounds[2]);
            box.maxY = std::max(box.maxY, record->bounds[3]);
        }
    }
}

int CMapEngine::Open(const CSemanticTypeTable* types, int flags)
{
    IEngineStartupServices* services = EngGetStartupServices();
    EngSetStartupFlag(1);
    CloseMaps(flags);
    for (IRasterMapList* list : m_rasterLists) {
        list->MapsReopening();
    }
    if (types != nullptr) {
        for (int i = 0; i < CSemanticTypeTable::kTableCount; ++i) {
            m_semanticTypes.SetTable(types->Table(i), types->Count(i), i);
        }
    }
    if (services == nullptr) {
        return FailOpen(kEngStartNoMaps);
    }
    m_state = new (std::nothrow) CEngineState();
    IMapConfigList* list = GetConfigList();
    if (list == nullptr) {
        return FailOpen(kEngStartNoMaps);
    }
    if (m_state != nullptr) {
        if (IFastCacheSource* source = services->GetFastCacheSource(*list)) {
            m_state->LoadCacheList(*source);
        }
    }

    // Layer indices are 16-bit throughout the engine.
    const uint32_t layers = services->GetTotalLayerCount(*list);
    const uint32_t maps = list->GetCount();
    if (layers == 0 || maps == 0 || layers > CLayerCache::kMaxLayers || maps > 0xFFFF) {
        return FailOpen(kEngStartNoMaps);
    }
    const bool allocated = m_mapData.Allocate(static_cast<uint16_t>(layers), static_cast<uint16_t>(maps));
    m_mapData.namePool = StringPool(kLayerNamePool);
    m_mapData.semanticTypes = &m_semanticTypes;
    CMapData::SetCurrent(&m_mapData);

    m_context.scalePair = static_cast<MapScalePair*>(EngAlloc(sizeof(MapScalePair)));
    if (m_context.scalePair != nullptr) {
        *m_context.scalePair = MapScalePair{0, 0};
    }
    services->LoadScaleTables(*list);

    m_workTable = EngPoolAlloc(static_cast<size_t>(layers) * sizeof(uint32_t), 1);
    m_unpackTables = EngCreateUnpackTableList();
    if (!allocated || m_context.scalePair == nullptr || m_workTable == nullptr || m_unpackTables == nullptr) {
        return FailOpen(kEngStartNoMaps);
    }
    if (!services->LoadLayerTables(*list, m_mapData, *m_unpackTables)) {
        return FailOpen(kEngStartLayerTables);
    }
    services->LoadMapRecords(*list, m_mapData);

    m_context.layerData = services->CreateLayerData(layers, m_workTable, m_context.GetWorkBuffer());
    if (m_context.layerData == nullptr) {
        return FailOpen(kEngStartLayerData);
    }
    const int layerResult = SetupLayers(*list);
    if (layerResult != kEngStartOpened) {
        return FailOpen(layerResult);
    }

    if (!services->GetBounds(*list, &m_mapData.bounds)) {
        ComputeBoundsFromLayers();
    }
    if (!services->LoadFeatureTypes(*list, m_mapData)) {
        return FailOpen(kEngStartFeatureTypes);
    }
    services->LoadSemanticTypes(*list);
    if (!services->LoadMapInfo(*list, m_mapData)) {
        return FailOpen(kEngStartMapInfo);
    }
    if (CLayerCache* cache = CLayerCache::Instance()) {
        cache->Purge(CLayerCache::kNoLimit);
    }
    if (!services->OpenDatabases(*list, m_mapData, m_context)) {
        return FailOpen(kEngStartMapInfo);
    }

    m_mapData.singleMap = maps == 1;
    if (!services->FinishContext(*list, m_mapData, m_context)) {
        return FailOpen(kEngStartNoMaps);
    }

    m_open = true;
    services->GetScaleRange(*list, &m_mapData.minScale, &m_mapData.maxScale);
    if (!services->GetMapInfoBounds(*list, &m_mapData.secondBounds)) {
        m_mapData.secondBounds = m_mapData.bounds;
    }
    return kEngStartOpened;
}

int CMapEngine::FinishOpen()
{
    IEngineStartupServices* services = EngGetStartupServices();
    if (!m_open || services == nullptr) {
        return kEngStartNoMaps;
    }
    if (m_context.placeSearch == nullptr && m_config != nullptr) {
        m_context.placeSearch = services->CreatePlaceSearch(*m_config, m_context.GetDbHandle());
    }

    // Short-lived item buffers of the engine start in the arena's static area.
    CBlockArena::SetupEngineArea();

    IMapConfigList* list = GetConfigList();
    delete m_layerPairs;
    m_layerPairs = CLayerPairTable::Create(m_mapData.layerCount);
    if (m_layerPairs != nullptr && (list == nullptr || !services->FillLayerPairs(*list, *m_layerPairs))) {
        delete m_layerPairs;
        m_layerPairs = nullptr;
    }

    bool routingFailed = false;
    if (m_routingLoader != nullptr && list != nullptr) {
        // The loader takes each routing map's frame and box from its layers' cache records.
        const CRoutingCacheLayers layers(CLayerCache::Instance());
        CRoutingLoadContext context;
        context.mapService = EngGetMapServiceServices();
        context.database = EngGetRoutingDatabaseServices();
        context.layers = &layers;
        const int result = m_routingLoader->Load(
            *list, context, std::span<uint32_t>(m_mapData.layerValues, m_mapData.layerCount));
        m_mapData.routingResult = result;
        routingFailed = result == 0;
    }

    CElevationData* elevation = OpenElevation(1);
    {
        CMapLockHold hold(m_mapLock);
        m_elevation = elevation;
        m_elevationInUse = false;
    }
    FreeConfigList(0);

    if (!BuildLayerTypeSets()) {
        return kEngStartNoMaps;
    }
    return routingFailed ? kEngStartNoRouting : kEngStartOpened;
}

int CMapEngine::BuildLayerTypeSets()
{
    IEngineStartupServices* services = EngGetStartupServices();
    if (services == nullptr || m_mapData.typeSets == nullptr) {
        return 0;
    }
    for (uint32_t n = 0; n < m_mapData.layerCount; ++n) {
        CUShortArray decoded(10);
        if (!services->CollectLayerTypes(m_mapData, n, decoded)) {
            return 0;
        }
        CUShortSortedArray types(10);
        for (uint32_t i = 0; i < decoded.Length(); ++i) {
            const uint32_t at = types.FindInsertPos(decoded[i]);
            if ((at == types.Length() || types[at] != decoded[i]) && !types.InsertAt(decoded[i], at)) {
                return 0;
            }
        }
        CTypeSetHolder*& slot = m_mapData.typeSets[n];
        CTypeSetHolder::Release(slot);
        slot = nullptr;
        for (uint32_t k = 0; k < n; ++k) {
            CTypeSetHolder* other = m_mapData.typeSets[k];
            if (other != nullptr && SameSet(other->Set(), types)) {
                other->AddRef();
                slot = other;
                break;
            }
        }
        if (slot == nullptr) {
            slot = CTypeSetHolder::Create(types);
            if (slot == nullptr) {
                return 0;
            }
        }
    }
    return 1;
}
