#include "CMapDbSet.h"

#include "CAddressDatabaseFactory.h"
#include "CAuxPairLists.h"
#include "CAuxTableFactory.h"
#include "CCellWalkServices.h"
#include "CDbCollationCodePage.h"
#include "CElevationView.h"
#include "CKeyRangeSearch.h"
#include "CLayerDataServices.h"
#include "CLayerState.h"
#include "CLegendEngineServices.h"
#include "CMapContainers.h"
#include "CMapDatabaseParts.h"
#include "CMapConfigStartup.h"
#include "CMapList.h"
#include "CMapRoadNetwork.h"
#include "CMapSetConfig.h"
#include "CMapSetPartsFactory.h"
#include "CMapTextTables.h"
#include "CMarineDepthServices.h"
#include "CNameGroupSet.h"
#include "CPlaceGroupSet.h"
#include "CProviderFile.h"
#include "CRasterSetList.h"
#include "CRWLock.h"
#include "CRecordDecoderKinds.h"
#include "CRoutingConfig.h"
#include "CRoutingConfigLoader.h"
#include "CRoutingDatabaseServices.h"
#include "CRoutingLayerMap.h"
#include "CRoutingMapServices.h"
#include "EngHooks.h"
#include "EngServices.h"
#include "EngUnits.h"
#include "EngVirtualPath.h"
#include "IForbiddenLabelTypes.h"
#include "IMapSearchGroups.h"
#include "LayerDataServices.h"
#include "rdmEngDbCalls.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <strings.h>
#include <vector>

namespace {

CMapDbSet* g_instance = nullptr;
std::atomic<EngOpenCallback> g_openCallback{nullptr};

// The engine's two fixed buffers, one behind the other.
alignas(16) uint8_t g_engineBuffers[CMapDbSet::kFirstBufferBytes + CMapDbSet::kSecondBufferBytes];

int RelayProblem(int code, int)
{
    if (const EngOpenCallback callback = g_openCallback.load()) {
        callback(code);
    }
    return code;
}

IMapDbSet* MakeSet(const EngMemoryArea* main, int startOption, const EngMemoryArea* second,
                   const EngMemoryArea* third)
{
    return CMapDbSet::Create(main, startOption, second, third);
}

// The maps' semantic types that get no dynamic labels go into the engine's kind flag table, one
// set a map (its number in the configuration list).
class CKindFlagLabelTypes final : public IForbiddenLabelTypes {
public:
    void SetForbidden(uint16_t map, uint8_t recordKind, uint16_t code) override
    {
        KindFlagTable::Mark(EngGetKindFlagTable(), map, recordKind, code);
    }
};

CLayerDataStartup g_layerDataStartup;
CKindFlagLabelTypes g_forbiddenLabelTypes;
CMapDatabaseParts g_databaseParts;
CAddressDatabaseFactory g_addressDatabase;
CPlaceGroupFactory g_placeGroups;
CRoutingDatabaseServices g_routingDatabase;
// The engine's start-up over the map configuration, which hands the layer data to the service,
// the maps' feature types and the configured state list to the address database (whose types
// the maps' legends style), the maps' images to the engine's image list and the map sets to
// the place groups.
CMapConfigStartup g_startup(&g_layerDataStartup,
                            CMapConfigStartupSeams{.featureTypes = &g_addressDatabase.FeatureTypes(),
                                                   .legendTypes = &g_addressDatabase.FeatureTypes(),
                                                   .addressDatabase = &g_addressDatabase,
                                                   .forbiddenLabelTypes = &g_forbiddenLabelTypes,
                                                   .multimedia = &CRoutingMapServices::Instance(),
                                                   .placeSearch = &g_placeGroups});

// The service's parts the engine reaches through its seams; what a test installed stays.
void InstallEngineParts()
{
    if (EngGetRWLockMaker() == nullptr) {
        CRWLock::Install();
    }
    if (EngGetLayerDataServices() == nullptr) {
        CLayerDataServices::Install();
    }
    // Without them layer data holds no walk buffers, and every box walk finds nothing.
    if (EngGetLayerDataParts() == nullptr) {
        EngSetLayerDataParts(&g_databaseParts);
    }
    if (EngGetStartupServices() == nullptr) {
        EngSetStartupServices(&g_startup);
    }
    // The address database and the other map databases read through the embedded engine.
    if (!EngHasDbCalls()) {
        RdmInstallEngDbCalls();
    }
    EngInstallUnitFormatter();
    DbInstallDefaultCollation();
    // The phoneme tables find their identifiers through the address database's key search.
    DbInstallIdKeySearch();
    CMarineDepthServices::Install();
    // Without them a map with a legend gets no legend part and its layer colours no tables.
    CLegendEngineServices::Install();
    if (EngGetMapServiceServices() == nullptr) {
        CRoutingMapServices::Install();
    }
    // The routing configuration's traffic database set and road-event tables.
    if (EngGetRoutingDatabaseServices() == nullptr) {
        EngSetRoutingDatabaseServices(&g_routingDatabase);
    }

    if (EngGetElevationViewFactory() == nullptr) {
        EngInstallElevationView();
    }
    if (EngGetRecordDecoderKinds() == nullptr) {
        EngInstallRecordDecoderKinds();
    }
    if (EngGetMapContainerServices() == nullptr) {
        CMapContainers::Install();
    }
    if (EngGetMapDatabaseServices() == nullptr) {
        CAuxTableFactory::Install();
    }
    if (EngGetCellWalkServices() == nullptr) {
        CCellWalkServices::Install();
    }
    // The lent maps' default sessions build their road network and decoders through it.
    CMapSetPartsFactory::Install();
    // Each lent map gets its text-reader index when it takes a context.
    if (CMapListNode::GetTextTablesMaker() == nullptr) {
        CMapTextTables::InstallMaker();
    }
}

uint8_t* End(const EngMemoryArea& area)
{
    return static_cast<uint8_t*>(area.start) + area.size;
}

}  // namespace

CMapDbSet* CMapDbSet::Create(const EngMemoryArea* main, int startOption, const EngMemoryArea* second,
                             const EngMemoryArea* third)
{
    if (g_instance != nullptr || main == nullptr || main->start == nullptr || main->size == 0) {
        return g_instance;
    }
    CMapEngineStartParams params{};
    EngMemorySection& memory = params.memory;
    memory.poolLimit = static_cast<uint32_t>(main->size * 0.9);
    memory.pool = {kEngModeOwnArea, main->start, End(*main), nullptr, nullptr, nullptr, nullptr};
    memory.allocatorA = {kEngAllocatorFixedArea, g_engineBuffers, kFirstBufferBytes, nullptr, nullptr, nullptr,
                         nullptr};
    memory.hooks = {kEngModeOwnArea, g_engineBuffers + kFirstBufferBytes, g_engineBuffers + sizeof g_engineBuffers,
                    nullptr, nullptr, nullptr};
    memory.allocatorB = second != nullptr && second->start != nullptr
                            ? EngAllocatorConfig{kEngAllocatorFixedArea, second->start, second->size, nullptr, nullptr,
                                                 nullptr, nullptr}
                            : EngAllocatorConfig{kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
    memory.database = third != nullptr && third->start != nullptr
                          ? EngDbAllocatorConfig{kEngModeOwnArea, third->start, End(*third), nullptr, 0, nullptr}
                          : EngDbAllocatorConfig{kEngModeNone, nullptr, nullptr, nullptr, 0, nullptr};
    params.databaseWord = 8;
    g_instance = new (std::nothrow) CMapDbSet(params, startOption);
    return g_instance;
}

CMapDbSet* CMapDbSet::GetInstance()
{
    return g_instance;
}

void CMapDbSet::InstallMaker()
{
    CMapDbSetMaker maker;
    maker.create = &MakeSet;
    maker.setOpenCallback = &CMapDbSet::SetOpenCallback;
    EngInstallMapDbSetMaker(&maker);
}

void CMapDbSet::SetOpenCallback(EngOpenCallback callback)
{
    g_openCallback.store(callback);
    EngSetErrorCallback(&RelayProblem);
}

CMapDbSet::CMapDbSet(const CMapEngineStartParams& params, int startOption)
    : m_params(params), m_startOption(startOption)
{
}

CMapDbSet::~CMapDbSet()
{
    Close();
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

void CMapDbSet::ChooseLanguage(CMapSetConfig& config, IMapOpenChooser* chooser, const CMapOpenRequest& request)
{
    if (config.CheckLanguages() == 1) {
        return;
    }
    CMapLanguageList languages(config);
    if (chooser != nullptr) {
        const int32_t chosen = chooser->ChooseLanguage(languages, request);
        if (!config.IsBuilt()) {
            config.SetLanguage(chosen);
        }
        return;
    }
    const int32_t* all = languages.GetLanguages(CMapLanguageList::kAllFiles);
    if (all != nullptr && !config.IsBuilt()) {
        config.SetLanguage(all[0]);
    }
}

int CMapDbSet::ChooseMapFlags(CMapSetConfig& config, IMapOpenChooser& chooser, const CMapOpenRequest& request)
{
    auto* pairs = static_cast<CMapFlagPair*>(EngAlloc(sizeof(CMapFlagPair) * (request.count > 0 ? request.count : 1)));
    if (pairs == nullptr) {
        return 0;
    }
    for (uint16_t i = 0; i < request.count; ++i) {
        pairs[i] = CMapFlagPair{};
    }
    MarkMapsWithTopo3d(request, pairs);
    chooser.AdjustMapFlags(request, pairs);
    ApplyMapFlags(request, pairs, config);
    EngFree(pairs);
    return 1;
}

uint16_t CMapDbSet::MarkMapsWithTopo3d(const CMapOpenRequest& request, CMapFlagPair* pairs)
{
    for (uint16_t i = 0; i < request.count; ++i) {
        char path[kEngMaxPath + 1];
        pairs[i].hasTopo3d = EngMakeVirtualPath(request.paths[i], "topo3d.ini", path, sizeof path) == 1 &&
                                     CProviderFile::Exists(path) != 0
                                 ? 1
                                 : 0;
    }
    return request.count;
}

void CMapDbSet::ApplyMapFlags(const CMapOpenRequest& request, const CMapFlagPair* pairs, CMapSetConfig& config)
{
    for (uint32_t m = 0; m < config.GetMapSetCount(); ++m) {
        CMapRange* mapSet = config.GetMapSet(m);
        for (uint16_t i = 0; i < request.count; ++i) {
            if (strcasecmp(request.paths[i], mapSet->path.c_str()) == 0) {
                mapSet->enabled = pairs[i].use;
                break;
            }
        }
    }
}

int CMapDbSet::OpenMaps(const char* const* paths, uint16_t count, const CDrawResourceParams* params, int)
{
    return OpenMaps(paths, count, params, static_cast<IMapOpenChooser*>(nullptr));
}

int CMapDbSet::OpenMaps(const char* const* paths, uint16_t count, const CDrawResourceParams* params,
                        IMapOpenChooser* chooser)
{
    m_open = false;
    m_roads.reset();
    delete m_list;
    m_list = nullptr;
    std::vector<EngMountRecord> mounts(count);
    std::vector<const char*> texts(count);
    for (uint16_t i = 0; i < count; ++i) {
        texts[i] = paths != nullptr && paths[i] != nullptr ? paths[i] : "";
        mounts[i].path = texts[i];
    }
    const CMapOpenRequest request{texts.data(), count};
    if (m_engine == nullptr) {
        InstallEngineParts();
        m_engine = CMapEngine::Create(m_params, mounts.data(), count);
        if (m_engine == nullptr) {
            return kFailed;
        }
        // The routing configuration is built from the maps each time they open; the engine
        // owns the loader. Without one the maps open with no routing.
        m_engine->SetRoutingConfigLoader(new (std::nothrow) CRoutingConfigLoader);
    }
    CMapSetConfig config;
    for (const EngMountRecord& mount : mounts) {
        if (config.AddMapSet(mount.path) != 1) {
            return kFailed;
        }
    }
    ChooseLanguage(config, chooser, request);
    if (chooser != nullptr && !ChooseMapFlags(config, *chooser, request)) {
        return kFailed;
    }
    m_resources = params != nullptr ? *params : CDrawResourceParams{};
    InstallNameGroups(config);
    // A set per map of the configuration, empty for every start: the start's layer control
    // marks the maps' types in it.
    EngFreeKindFlagTable();
    EngCreateKindFlagTable(config.GetEntryCount());
    // The layers they were registered with are started anew.
    CloseRoutingPairs();
    const int started =
        m_engine->Start(config, m_startOption != 0 ? 1 : 0, nullptr, params != nullptr ? &m_resources : nullptr, 1);
    if (started > kEngStartNoRouting) {
        EngLogPrintf("CMapDbSet: the engine did not start (%d)", started);
    }
    if (started <= kEngStartNoRouting && m_engine->IsOpen()) {
        auto* copy = dynamic_cast<CMapSetConfig*>(m_engine->Config());
        m_list = copy != nullptr ? CMapList::Build(*copy, m_engine->MapData()) : nullptr;
        if (m_list != nullptr) {
            m_list->engine = m_engine;
            // Descriptor lookups of open map sets share their entries' descriptors.
            m_list->Install();
            m_open = true;
            m_contextFlag = m_engine->Context().session != 0;
            m_roads = CMapRoadNetwork::Create(m_engine->Context().layerData);
            OpenRoutingPairs();
            // The raster layers the open maps' containers carry; a map without any has none.
            RmpSetsLoadAll();
        }
    }
    return m_open ? 0 : kFailed;
}

CMapHandle* CMapDbSet::AcquireMap(int flags)
{
    if (m_loans >= kMaxLoans || m_engine == nullptr) {
        return nullptr;
    }
    ++m_loans;
    if (CMapListNode* map = m_engine->AcquireMap(flags & 3)) {
        return reinterpret_cast<CMapHandle*>(map);
    }
    --m_loans;
    m_engine->ReleaseMap(nullptr);
    return nullptr;
}

bool CMapDbSet::ReleaseMap(CMapHandle* handle)
{
    if (handle == nullptr || m_engine == nullptr || !m_engine->ReleaseMap(reinterpret_cast<CMapListNode*>(handle))) {
        return false;
    }
    if (m_loans != 0) {
        --m_loans;
    }
    return true;
}

CRoadNetwork* CMapDbSet::GetRoadNetwork()
{
    return m_roads != nullptr ? &m_roads->Roads() : nullptr;
}

void CMapDbSet::OpenRoutingPairs()
{
    CloseRoutingPairs();
    const CRoutingConfig* routing = CRoutingConfig::GetCurrent();
    auto* config = dynamic_cast<CMapSetConfig*>(m_engine->Config());
    if (routing == nullptr || config == nullptr || routing->records.empty()) {
        return;
    }
    // A layer's traffic entry numbers its container among the traffic history sets.
    std::vector<const char*> containers;
    for (uint32_t i = 0; i < config->GetTrafficHistoryCount(); ++i) {
        const CRefStrStd* path = config->GetTrafficHistoryPath(i);
        containers.push_back(path != nullptr ? path->c_str() : "");
    }
    std::vector<CTrafficEntry> entries(routing->records.size());
    for (uint32_t r = 0; r < entries.size(); ++r) {
        if (const CRoutingLayerMapping* mapping = RoutingLayerMap::GetMapping(r)) {
            entries[r].container = mapping->FirstWord();
            entries[r].code[0] = static_cast<char>(mapping->bytes[2]);
            entries[r].code[1] = static_cast<char>(mapping->bytes[3]);
        }
    }
    m_routingPairs = new (std::nothrow) CRoutingPairLists;
    if (m_routingPairs == nullptr) {
        return;
    }
    CLayerDataPairSource source(m_engine->Context().layerData, containers.data(),
                                static_cast<uint32_t>(containers.size()));
    const auto count = static_cast<uint32_t>(routing->records.size());
    m_routingPairs->OpenTrafficFilePairs(routing->records.data(), entries.data(), count,
                                         routing->settings.routingSetCount, source);
    m_routingPairs->OpenSegmentFilePairs(routing->records.data(), count, source);
}

void CMapDbSet::CloseRoutingPairs()
{
    // Unregisters and closes both lists.
    delete m_routingPairs;
    m_routingPairs = nullptr;
}

int CMapDbSet::Close()
{
    m_open = false;
    // Its readers hold decoders over the engine's layer data.
    m_roads.reset();
    // Registered with the engine's layers; their cells' tables read the pairs' files.
    CloseRoutingPairs();
    // The list reads the engine's copy of the configuration.
    delete m_list;
    m_list = nullptr;
    if (m_engine != nullptr) {
        m_engine->Shutdown(1);
        // It lives in the engine's pool, which goes with the engine.
        EngFreeKindFlagTable();
        CMapEngine::Delete(m_engine);
        m_engine = nullptr;
        CMapSetPartsFactory::Uninstall();
        CMapTextTables::UninstallMaker();
        CLegendEngineServices::Remove();
        // Built by the routing configuration's start-up; it goes with the configurations.
        RoutingLayerMap::Free();
    }
    RemoveNameGroups();
    g_addressDatabase.FeatureTypes().Init(0);
    g_addressDatabase.ReleaseFieldTable();
    // Its rows are the maps' numbers: the next open loads into empty rows.
    CRoutingMapServices::Instance().ClearImages();
    m_loans = 0;
    return 0;
}

const CSemTypeSets& CMapDbSet::FeatureTypes()
{
    return g_addressDatabase.FeatureTypes();
}

void CMapDbSet::InstallNameGroups(CMapSetConfig& config)
{
    IMapSearchGroups* installed = EngGetMapSearchGroups();
    if (installed != nullptr && installed != m_groups.get()) {
        return;
    }
    // Engine group numbers are 16-bit.
    const uint64_t wanted = static_cast<uint64_t>(config.GetEntryCount()) * kGroupsPerMap;
    const auto capacity = static_cast<uint32_t>(std::min<uint64_t>(wanted, 0x10000));
    std::unique_ptr<CNameGroupSet> groups(
        new (std::nothrow) CNameGroupSet(capacity, CMapEngine::StringPool(CMapEngine::kLayerNamePool)));
    EngSetMapSearchGroups(groups.get());
    m_groups = std::move(groups);
}

void CMapDbSet::RemoveNameGroups()
{
    if (m_groups != nullptr && EngGetMapSearchGroups() == m_groups.get()) {
        EngSetMapSearchGroups(nullptr);
    }
    m_groups.reset();
}

bool CMapDbSet::HasMapOfType(int32_t type) const
{
    if (!m_open || m_list == nullptr) {
        return false;
    }
    for (uint16_t i = 0; i < m_list->GetCount(); ++i) {
        if (m_list->GetAt(i)->GetMapType() == type) {
            return true;
        }
    }
    return false;
}

int EngGetMemoryUse(EngMemoryUse* pool, EngMemoryUse* second)
{
    EngMemoryUse first;
    EngMemoryUse other;
    if (!CMapEngine::GetMemoryStats(0, &first.used, &first.limit) ||
        !CMapEngine::GetMemoryStats(2, &other.used, &other.limit)) {
        return 0;
    }
    if (pool != nullptr) {
        *pool = first;
    }
    if (second != nullptr) {
        *second = other;
    }
    return 1;
}
