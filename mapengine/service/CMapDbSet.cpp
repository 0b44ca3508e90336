#include "CMapDbSet.h"

#include "CDbCollationCodePage.h"
#include "CLayerDataServices.h"
#include "CMapList.h"
#include "CMapSetConfig.h"
#include "CRWLock.h"
#include "EngHooks.h"
#include "EngServices.h"
#include "EngUnits.h"
#include "LayerDataServices.h"

#include <atomic>
#include <new>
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

// The service's parts the engine reaches through its seams; what a test installed stays.
void InstallEngineParts()
{
    if (EngGetRWLockMaker() == nullptr) {
        CRWLock::Install();
    }
    if (EngGetLayerDataServices() == nullptr) {
        CLayerDataServices::Install();
    }
    EngInstallUnitFormatter();
    DbInstallDefaultCollation();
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

void CMapDbSet::ChooseLanguage(CMapSetConfig& config)
{
    if (config.CheckLanguages() == 1 || config.IsBuilt()) {
        return;
    }
    // The union keeps the first occurrence in file order, so its head is the first language
    // of the first map set that offers any.
    for (uint32_t i = 0; i < config.GetMapSetCount(); ++i) {
        const CMapRange* mapSet = config.GetMapSet(i);
        if (mapSet->languageCount != 0) {
            config.SetLanguage(mapSet->languages[0]);
            return;
        }
    }
}

int CMapDbSet::OpenMaps(const char* const* paths, uint16_t count, const CDrawResourceParams* params, int)
{
    m_open = false;
    delete m_list;
    m_list = nullptr;
    std::vector<EngMountRecord> mounts(count);
    for (uint16_t i = 0; i < count; ++i) {
        mounts[i].path = paths != nullptr && paths[i] != nullptr ? paths[i] : "";
    }
    if (m_engine == nullptr) {
        InstallEngineParts();
        m_engine = CMapEngine::Create(m_params, mounts.data(), count);
        if (m_engine == nullptr) {
            return kFailed;
        }
    }
    CMapSetConfig config;
    for (const EngMountRecord& mount : mounts) {
        if (config.AddMapSet(mount.path) != 1) {
            return kFailed;
        }
    }
    ChooseLanguage(config);
    m_resources = params != nullptr ? *params : CDrawResourceParams{};
    const int started =
        m_engine->Start(config, m_startOption != 0 ? 1 : 0, nullptr, params != nullptr ? &m_resources : nullptr, 1);
    if (started <= kEngStartNoRouting && m_engine->IsOpen()) {
        auto* copy = dynamic_cast<CMapSetConfig*>(m_engine->Config());
        m_list = copy != nullptr ? CMapList::Build(*copy, m_engine->MapData()) : nullptr;
        if (m_list != nullptr) {
            m_list->engine = m_engine;
            m_open = true;
            m_contextFlag = m_engine->Context().session != 0;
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

int CMapDbSet::Close()
{
    m_open = false;
    // The list reads the engine's copy of the configuration.
    delete m_list;
    m_list = nullptr;
    if (m_engine != nullptr) {
        m_engine->Shutdown(1);
        CMapEngine::Delete(m_engine);
        m_engine = nullptr;
    }
    m_loans = 0;
    return 0;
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
