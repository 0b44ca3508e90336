// The root object of the map engine, at most one per process. Creation mounts the map
// containers, installs the platform providers and sets memory and locks up; Start opens a map
// set, after which maps are lent out, each with its own map context. Closing releases the
// maps; destruction tears everything down again in a fixed order.
//
// Start-up, closing and destruction run on the thread that owns the engine; lending, giving
// back and the elevation data are guarded by the map lock.
#pragma once

#include "CMapContext.h"
#include "CMapData.h"
#include "CSemanticTypeTable.h"
#include "EngContainers.h"
#include "EngHooks.h"
#include "EngMemory.h"

#include <cstdint>
#include <vector>

class IMapConfigList;
class IMapSetConfig;
class CMapListNode;
class CEngineState;
class CNamedList;
class CElevationData;
class CLayerPairTable;
class CStringPool;
class IRasterMapList;
class IRoutingConfigLoader;

// What the map service hands to Create: the memory section and the word passed on to the
// embedded database when it opens its task.
struct CMapEngineStartParams {
    EngMemorySection memory;
    uintptr_t databaseWord;
};

// Result codes of Start, Open and FinishOpen.
enum : int {
    kEngStartOpened = 0,
    kEngStartNoRouting = 1,
    kEngStartNoMaps = 2,
    kEngStartLayerTables = 3,
    kEngStartLayerData = 4,
    kEngStartLayerHeader = 5,
    kEngStartFeatureTypes = 7,
    kEngStartMapInfo = 8,
};

// The process-wide flag the layer file reader reads.
void EngSetStartupFlag(int value);
int EngGetStartupFlag();

// The engine's device flag: 1 when it runs on the unit (the default), 0 on a PC. A map's
// configuration takes the platform's settings files and class from it.
void EngSetDeviceFlag(int value);
int EngGetDeviceFlag();

class CMapEngine {
public:
    // Bytes the shared configuration text buffer must hold at least.
    static constexpr uint32_t kMinTextBuffer = 2000;

    // Null when an engine exists or any step of the set-up fails.
    static CMapEngine* Create(const CMapEngineStartParams& params, const EngMountRecord* containers,
                              uint32_t containerCount);
    // Shuts down and frees; null is ignored.
    static void Delete(CMapEngine* engine);
    static CMapEngine* Instance();

    static int MountContainers(const EngMountRecord* containers, uint32_t count);
    static bool SetupMemory(const EngMemorySection& section);

    // The start-up codes of kEngStart*; 0 and 1 count as opened.
    // Builds the configuration's entries and opens the maps over a copy of it, which the engine
    // keeps until it is destroyed.
    int Start(IMapSetConfig& config, uintptr_t value, const CSemanticTypeTable* types, void* callbacks, int flags);
    int Open(const CSemanticTypeTable* types, int flags);
    int FinishOpen();

    void CloseMaps(int deleteFlag);
    // The same as CloseMaps.
    void Shutdown(int flag);

    // flags bit 0: a session clone opens its layer view in mode 2; bit 1: its own databases.
    CMapListNode* AcquireMap(int flags);
    bool ReleaseMap(CMapListNode* map);

    CElevationData* OpenElevation(int force);
    void ReleaseElevation(CElevationData* data);

    // The engine owns registered lists from here on until they are unregistered.
    void RegisterRasterList(IRasterMapList* list);
    void UnregisterRasterList(IRasterMapList* list);

    // The map configuration makes the routing configuration loader; the engine owns it.
    void SetRoutingConfigLoader(IRoutingConfigLoader* loader);

    // The engine's string pools, in which the configuration and database start-up intern their
    // names; emptied whenever the maps close. Null outside 0 .. kStringPoolCount - 1.
    static constexpr uint32_t kStringPoolCount = 4;
    // The pool of the layer names the map configuration reads.
    static constexpr uint32_t kLayerNamePool = 0;
    static CStringPool* StringPool(uint32_t index);

    static int GetMemoryStats(int kind, uint32_t* used, uint32_t* capacity);
    // What creation and the last start kept for the embedded database and the configuration
    // readers.
    static uintptr_t DatabaseWord();
    static char* TextBuffer(uint32_t* size);
    static void* StartCallbacks();
    static void SetErrorCallback(EngErrorCallback callback);

    IMapConfigList* GetConfigList();
    void FreeConfigList(int force);
    void ReleaseLentMaps(int deleteFlag);
    void ReattachLentMaps();
    // Gives the context a zeroed scale pair and loads the maps' scale tables again.
    void ReloadScaleTables();
    // 0 when there is no configuration list to ask.
    int GetScaleInfo(double* first, double* second);
    // Forwarded to the address database while the engine is open and has one; 0 / false otherwise.
    int FindRecord(uint32_t key, void* out);
    bool HasAddressData();
    CMapListNode* GetFirstLentMap();
    uint32_t LentMapCount();
    int BuildLayerTypeSets();

    bool IsOpen() const { return m_open; }
    // The copy of the configuration the last Start kept; null before one.
    IMapSetConfig* Config() const { return m_config; }
    CMapData& MapData() { return m_mapData; }
    CMapContext& Context() { return m_context; }
    // The start-up statistics of the maps being opened; null outside an opening's reach.
    CEngineState* StartupState() const { return m_state; }
    CLayerPairTable* LayerPairs() const { return m_layerPairs; }
    uintptr_t StartValue() const { return m_startValue; }

private:
    CMapEngine() = default;
    ~CMapEngine();

    int FailOpen(int result);
    int SetupLayers(IMapConfigList& list);
    void ComputeBoundsFromLayers();
    void ForEachRaster(int reason);
    // The configuration list for a call outside the start-up: loaded when missing and, when the
    // engine frees it after start-up, freed again by DoneWithConfigList.
    IMapConfigList* BorrowConfigList(bool* loaded);
    void DoneWithConfigList(bool loaded);

    CMapData m_mapData;
    bool m_open = false;
    IMapConfigList* m_configList = nullptr;
    IMapSetConfig* m_config = nullptr;
    bool m_freeListAfterStart = true;
    CMapListNode* m_lentHead = nullptr;   // first lent map; the list is circular
    CMapContext m_context;
    uintptr_t m_startValue = 0;
    std::vector<IRasterMapList*> m_rasterLists;
    CEngineState* m_state = nullptr;
    CNamedList* m_unpackTables = nullptr;
    void* m_workTable = nullptr;
    CLayerPairTable* m_layerPairs = nullptr;
    IRoutingConfigLoader* m_routingLoader = nullptr;
    CElevationData* m_elevation = nullptr;
    bool m_elevationInUse = false;
    CSemanticTypeTable m_semanticTypes;
    int m_mapLock = -1;
};
