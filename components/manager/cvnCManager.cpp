#include "cvnCManager.h"

#include <memory>
#include <new>
#include <string>

#include "bvErrorLog.h"
#include "cvnCIniFile.h"
#include "cvnDataIDs.h"
#include "cvnOSAbstraction.h"

namespace {

constexpr const char* kSource = "cvnManager";

struct TableEntry {
    uint32_t id = 0;
    cvnBCComponent* component = nullptr;
    cvnComponentDisposer disposer = nullptr;
};

// One per process. Filled at start-up, read without a lock afterwards, emptied by Shutdown.
struct ManagerState {
    TableEntry table[cvnCManager::kMaxComponents];
    size_t count = 0;
    bool initialized = false;
    std::unique_ptr<cvnCIniFile> iniFile;
};

ManagerState& State()
{
    static ManagerState state;
    return state;
}

void Dispose(TableEntry& entry)
{
    cvnBCComponent* component = entry.component;
    entry.component = nullptr;
    if (component == nullptr) {
        return;
    }
    if (entry.disposer != nullptr) {
        entry.disposer(component);
    } else {
        delete component;
    }
}

cvnBCComponent* EarlyComponent()
{
    ManagerState& s = State();
    for (size_t i = 0; i < s.count; ++i) {
        if (s.table[i].id == CVN_ID_EARLY_COMPONENT && s.table[i].component != nullptr) {
            return s.table[i].component;
        }
    }
    return nullptr;
}

}  // namespace

cvnCManager::~cvnCManager() { State().iniFile.reset(); }

int cvnCManager::RegisterComponent(uint32_t id, cvnBCComponent* component, cvnComponentDisposer disposer)
{
    ManagerState& s = State();
    if (id == 0 || s.count == kMaxComponents) {
        return -1;
    }
    s.table[s.count++] = TableEntry{id, component, disposer};
    return 0;
}

cvnBCComponent* cvnCManager::GetComponent(uint32_t dataId)
{
    const ManagerState& s = State();
    for (size_t i = 0; i < s.count; ++i) {
        if (s.table[i].id == dataId && s.table[i].component != nullptr) {
            return s.table[i].component;
        }
    }
    const uint32_t prefix = cvnDataID_Prefix(dataId);
    for (size_t i = 0; i < s.count; ++i) {
        if (s.table[i].id == prefix && s.table[i].component != nullptr) {
            return s.table[i].component;
        }
    }
    return nullptr;
}

int cvnCManager::SendData(cvnData* item)
{
    if (item == nullptr) {
        return -1;
    }
    cvnBCComponent* owner = GetComponent(item->GetDataID());
    if (owner == nullptr) {
        return -1;
    }
    owner->ProcessData(item);
    return 0;
}

int cvnCManager::SendDataTo(uint32_t target, cvnData* item)
{
    if (item == nullptr) {
        return -1;
    }
    if (target != item->GetDataID()) {
        cvnBCComponent* owner = GetComponent(target);
        if (owner != nullptr) {
            owner->ProcessData(item);
            return 0;
        }
        bvErrorLog_Write(kSource, __LINE__, "DataIDs do not match");
    }
    return SendData(item);
}

int cvnCManager::GetData(cvnData* item)
{
    if (item == nullptr) {
        return -1;
    }
    cvnBCComponent* owner = GetComponent(item->GetDataID());
    return owner != nullptr ? owner->ReadData(item) : -1;
}

int cvnCManager::ActivateData(uint32_t dataId)
{
    cvnBCComponent* owner = GetComponent(dataId);
    return owner != nullptr ? owner->ActivateData(dataId) : -1;
}

// The walks below pass over a pair whose component could not be created instead of ending
// there: the components behind it still need their Init, suspension and resumption.
int cvnCManager::SuspendComponents()
{
    ManagerState& s = State();
    int result = 0;
    for (size_t i = 0; i < s.count; ++i) {
        if (s.table[i].component != nullptr && s.table[i].component->SuspendComponent() != 0) {
            bvErrorLog_Write(kSource, __LINE__, "Component Suspend Failure");
            result = -1;
        }
    }
    return result;
}

int cvnCManager::ResumeComponents()
{
    ManagerState& s = State();
    int result = 0;
    for (size_t i = 0; i < s.count; ++i) {
        if (s.table[i].component != nullptr && s.table[i].component->ResumeComponent() != 0) {
            result = -1;
        }
    }
    return result;
}

int cvnCManager::InitializeComponents()
{
    ManagerState& s = State();
    int result = 0;
    for (size_t i = 0; i < s.count; ++i) {
        if (s.table[i].id == CVN_ID_EARLY_COMPONENT || s.table[i].component == nullptr) {
            continue;
        }
        if (s.table[i].component->Init() != 0) {
            result = -1;
        }
    }
    return result;
}

const char* cvnCManager::GetIniValue(const char* section, const char* key)
{
    const cvnCIniFile* ini = State().iniFile.get();
    return ini != nullptr ? ini->GetValue(section, key) : "";
}

bool cvnCManager::IsIniFileLoaded() { return State().iniFile != nullptr; }

void cvnCManager::ReleaseIniFile() { State().iniFile.reset(); }

int cvnCManager::InitialIniFileHandle(const char16_t* iniPath)
{
    if (iniPath == nullptr) {
        return -1;
    }
    ManagerState& s = State();
    s.iniFile.reset(new (std::nothrow) cvnCIniFile(iniPath));
    if (s.iniFile == nullptr || s.iniFile->Load() != 0) {
        // A half-read file would answer lookups with part of the configuration.
        s.iniFile.reset();
        return kIniFailed;
    }

    std::string directory;
    try {
        directory = s.iniFile->GetValue("SYSTEM_CONFIG", "ERROR_LOG");
        if (!directory.empty() && directory.back() != '\\') {
            directory += '\\';
        }
    } catch (const std::bad_alloc&) {
        bvErrorLog_Write(kSource, __LINE__, "ErrorLogFilePath is NULL in cvnCManager::InitialIniFileHandle.");
        return 0;
    }
    bvErrorLog_Init(directory.c_str(), kErrorLogRecords);
    // The OS layer's own failures (a refused virtual-memory release) belong in the same log.
    bvErrorLog_InstallAsOSReporter();
    return 0;
}

int cvnCManager::Initialize(const char16_t* iniPath)
{
    ManagerState& s = State();
    if (s.initialized) {
        return 0;
    }
    if (iniPath != nullptr) {
        if (InitialIniFileHandle(iniPath) != 0) {
            bvErrorLog_Write(kSource, __LINE__, "Failed to Initialize ini file.");
            return -1;
        }
        if (OnSetSavedSettingsPath(0) != 0) {
            bvErrorLog_Write(kSource, __LINE__, "Failed to Set path to saved setting component.");
            return -1;
        }
    }

    if (cvnBCComponent* early = EarlyComponent()) {
        if (early->Init() != 0) {
            bvErrorLog_Write(kSource, __LINE__, "Saved Settings Failed to Init, deleting settings files");
            OnSetSavedSettingsPath(1);
            if (early->Init() != 0) {
                bvErrorLog_Write(kSource, __LINE__, "Failed to Set path to Initialize Saved Settings Component.");
                return -1;
            }
        }
        cvnOS_Sleep(kEarlyInitPauseMs);
    }

    PreparePlatform();
    if (InitPlatform(iniPath) != 0) {
        bvErrorLog_Write(kSource, __LINE__, "Failed to Inital Platform.");
        return -1;
    }
    s.initialized = true;

    if (InitializeComponents() != 0) {
        bvErrorLog_Write(kSource, __LINE__, "Failed to Set path to InitializeComponents.");
        return -1;
    }
    const int configured = Configure();
    if (configured != 0) {
        bvErrorLog_Write(kSource, __LINE__, "Failed to Configuration.");
        return configured;
    }
    return 0;
}

void cvnCManager::Shutdown()
{
    ManagerState& s = State();
    // The early component after the others, the saved settings last: the others may still
    // read settings while they go.
    for (size_t i = 0; i < s.count; ++i) {
        if (s.table[i].id != CVN_ID_SETTINGS && s.table[i].id != CVN_ID_EARLY_COMPONENT) {
            Dispose(s.table[i]);
        }
    }
    for (size_t i = 0; i < s.count; ++i) {
        if (s.table[i].id == CVN_ID_EARLY_COMPONENT) {
            Dispose(s.table[i]);
        }
    }
    for (size_t i = 0; i < s.count; ++i) {
        Dispose(s.table[i]);
    }
    s.count = 0;
    ShutdownPlatform();
    s.initialized = false;
}
