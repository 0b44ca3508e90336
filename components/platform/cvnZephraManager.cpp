#include "cvnZephraManager.h"

#include <atomic>
#include <charconv>
#include <climits>
#include <cstring>
#include <new>

#include "bvErrorLog.h"
#include "cvnCDataItem.h"
#include "cvnCSettingValue.h"
#include "cvnCUDSManager.h"
#include "cvnDBManager.h"
#include "cvnFileList_t.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnSoundCommand_t.h"

namespace {

constexpr const char* kSource = "cvnZephraManager";

constexpr uint32_t SM_SETTING_LANGUAGE = 0x1B000000;
constexpr uint32_t SM_SETTING_WORLD_REGION = 0x1B000003;
// The guidance voice's configuration command; no component of the table owns its prefix yet.
constexpr uint32_t kSoundConfigureItem = 0x06000001;

constexpr int kLanguageEnglish = 0;
constexpr int kLanguageFrench = 2;
constexpr int kLanguageSpanish = 6;

// The platform of the process, from InitPlatform to ShutdownPlatform. The handle manager is
// read by component threads; it changes only while they are suspended or not yet started.
struct PlatformState {
    std::atomic<cvnDBManager*> dbManager{nullptr};
    cvnCUDSManager* udsManager = nullptr;
    std::atomic<bool> initialised{false};
    std::atomic<int> worldRegion{0};
    int language = 0;
    std::atomic<uint8_t> soundConfigured{0};
    std::atomic<uint8_t> soundId{cvnZephraManager::kNoSoundId};
};

PlatformState& State()
{
    static PlatformState state;
    return state;
}

void Log(int line, const char* text) { bvErrorLog_Write(kSource, line, text); }

// An ini value in hexadecimal, with or without "0x"; 0 for an empty or missing value. A value
// past 32 bits gives the largest one, which no region can have, rather than a wrapped size.
uint32_t HexValue(const char* section, const char* key)
{
    const char* text = cvnCManager::GetIniValue(section, key);
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text += 2;
    }
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), value, 16);
    (void)end;
    return error == std::errc::result_out_of_range ? UINT32_MAX : value;
}

// An ini value in decimal; 0 for an empty, missing or malformed value.
int DecimalValue(const char* section, const char* key)
{
    const char* text = cvnCManager::GetIniValue(section, key);
    int value = 0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), value, 10);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        return text[0] == '-' ? 0 : INT_MAX;
    }
    return value;
}

// Takes the handle manager out of the state first, so that no caller can reach it while it
// goes. 0, or -1 when its Shutdown failed (it is deleted all the same).
int DestroyDbManager()
{
    cvnDBManager* manager = State().dbManager.exchange(nullptr);
    if (manager == nullptr) {
        return 0;
    }
    const int result = manager->Shutdown();
    delete manager;
    return result;
}

void DestroyUdsManager()
{
    PlatformState& s = State();
    if (s.udsManager != nullptr) {
        s.udsManager->Shutdown();
        delete s.udsManager;
        s.udsManager = nullptr;
    }
}

// The handle manager when handles may be lent; null (logged) otherwise.
cvnDBManager* LendingManager(int line, const char* text)
{
    PlatformState& s = State();
    cvnDBManager* manager = s.initialised.load() ? s.dbManager.load() : nullptr;
    if (manager == nullptr) {
        Log(line, text);
    }
    return manager;
}

}  // namespace

cvnZephraManager::~cvnZephraManager() { cvnZephraManager::ShutdownPlatform(); }

int cvnZephraManager::InitPlatform(const char16_t* iniPath)
{
    PlatformState& s = State();
    // A start-up that failed earlier may have left its platform.
    s.initialised.store(false);
    DestroyDbManager();
    DestroyUdsManager();

    cvnFileList_t files;
    uint32_t count = 0;
    if (GetListOfFilesToLoad(files, count) != 0 || count > files.GetCount()) {
        Log(__LINE__, "GetListOfFilesToLoad Failed");
        return -1;
    }
    s.worldRegion.store(GetWorldRegion());
    if (CreateDbManager(files, count) != 0) {
        Log(__LINE__, "Zantro Init Failed");
        return -1;
    }
    s.udsManager = new (std::nothrow) cvnCUDSManager;
    if (s.udsManager == nullptr) {
        Log(__LINE__, "cvnCUDSManager creation Failed");
        return kAllocFailed;
    }
    // The manager reaches the platform step with a path only once the ini file is loaded.
    if (iniPath != nullptr && s.udsManager->Init() != 0) {
        Log(__LINE__, "UDS Init Failed");
        return -1;
    }
    s.initialised.store(true);
    return 0;
}

int cvnZephraManager::CreateDbManager(const cvnFileList_t& files, uint32_t count)
{
    auto* manager = new (std::nothrow) cvnDBManager;
    if (manager == nullptr) {
        Log(__LINE__, "Failed to create DB Manager instance");
        return kAllocFailed;
    }
    State().dbManager.store(manager);
    const uint32_t heapSize = HexValue("ZANTRO", "HeapSize");
    const uint32_t trafficHeapSize = HexValue("ZANTRO", "TrafficHeapSize");
    const int handles = DecimalValue("COMMON", "INITIONAL_DB_HANDLS_NUMBER");
    const char* drawResPath = GetIniValue("ZANTRO", "DrawResPath");
    return manager->Init(heapSize, trafficHeapSize, files.GetNames(), count, handles, drawResPath);
}

int cvnZephraManager::OnSetSavedSettingsPath(int deleteFiles)
{
    if (deleteFiles != 0) {
        Log(__LINE__, "OnSetSavedSettingsPath: Invalid Operation Request");
        return -1;
    }
    cvnSavedSettingsComponent* settings = cvnSavedSettingsComponent::Instance();
    if (settings == nullptr) {
        return -1;
    }
    return settings->SetSettingsPath(GetIniValue("SETTINGMANAGER", "File"), GetIniValue("SETTINGMANAGER", "DefaultFile"),
                                     GetIniValue("SETTINGMANAGER", "CustomDefFile"));
}

int cvnZephraManager::ShutdownPlatform()
{
    bvErrorLog_Close();
    State().initialised.store(false);
    DestroyDbManager();
    DestroyUdsManager();
    // The platform goes with the configuration it was started from; a restart loads it anew.
    ReleaseIniFile();
    return 0;
}

int cvnZephraManager::Configure()
{
    PlatformState& s = State();
    cvnSavedSettingsComponent* settings = cvnSavedSettingsComponent::Instance();

    const int region = GetWorldRegion();
    s.worldRegion.store(region);
    if (settings != nullptr) {
        settings->SetValue(SM_SETTING_WORLD_REGION, cvnCSettingValue(static_cast<int32_t>(region)));
        settings->Save();
    }

    s.language = GetLanguageCode();
    if (settings != nullptr) {
        settings->SetValue(SM_SETTING_LANGUAGE, cvnCSettingValue(static_cast<int32_t>(s.language)));
        settings->Save();
    }

    ConfigureGuidanceSound();
    return 0;
}

void cvnZephraManager::ConfigureGuidanceSound()
{
    PlatformState& s = State();
    s.soundConfigured.store(1);

    cvnCDataItem<cvnSoundCommand_t> item(kSoundConfigureItem, true);
    int language = s.language;
    const char* file = "English_NA_F.SND";
    switch (language) {
    case kLanguageEnglish:
        break;
    case kLanguageFrench:
        file = "French_NA_F.SND";
        break;
    case kLanguageSpanish:
        file = "Spanish_NA_F.SND";
        break;
    default:
        Log(__LINE__, "VOC Lang Defaults to English - Error");
        language = kLanguageEnglish;
        break;
    }

    int32_t status = -1;
    int32_t soundId = 0;
    if (item.Lock() == 0) {
        cvnSoundCommand_t& command = item.Record();
        command.m_language = static_cast<uint8_t>(language);
        command.m_second = 0;
        command.m_fileName = file;
        item.Unlock();

        SendDataTo(kSoundConfigureItem, &item);

        if (item.Lock() == 0) {
            status = item.Record().m_status;
            soundId = item.Record().m_soundId;
            item.Unlock();
        }
    }
    if (status != 0) {
        Log(__LINE__, "Error configuring sound for Guidance.");
        s.soundId.store(kNoSoundId);
    } else {
        s.soundId.store(static_cast<uint8_t>(soundId));
    }
}

int cvnZephraManager::ChangeZantroDB()
{
    bool failed = false;
    if (SuspendComponents() != 0) {
        Log(__LINE__, "ChangeZantroDB:Failed to Suspend");
        failed = true;
    }
    if (DestroyDbManager() != 0) {
        Log(__LINE__, "ChangeZantroDB:Terminate Zantro Failure");
    }
    if (InitZantro() != 0) {
        Log(__LINE__, "ChangeZantroDB:Failed to InitZantro");
        failed = true;
    }
    if (ResumeComponents() != 0) {
        Log(__LINE__, "ChangeZantroDB:Failed to Resume");
        return -1;
    }
    return failed ? -1 : 0;
}

int cvnZephraManager::InitZantro()
{
    cvnFileList_t files;
    uint32_t count = 0;
    if (GetListOfFilesToLoad(files, count) != 0 || count > files.GetCount()) {
        Log(__LINE__, "GetListOfFilesToLoad Failed");
        return -1;
    }
    if (CreateDbManager(files, count) != 0) {
        Log(__LINE__, "Zantro Init Failed");
        // A half-opened database lends nothing: handle requests fail until the next change.
        DestroyDbManager();
        return -1;
    }
    return 0;
}

CMapList* cvnZephraManager::GetDbEngine()
{
    cvnDBManager* manager = LendingManager(__LINE__, "Manager is not initialized ");
    return manager != nullptr ? manager->GetMapList() : nullptr;
}

int cvnZephraManager::ObtainDbHandle(CMapHandle*& handle)
{
    handle = nullptr;
    cvnDBManager* manager = LendingManager(__LINE__, "Manager is not initialized");
    return manager != nullptr ? manager->ObtainHandle(handle) : -1;
}

int cvnZephraManager::ReleaseDbHandle(CMapHandle* handle)
{
    cvnDBManager* manager = LendingManager(__LINE__, "Manager is not initialized");
    return manager != nullptr ? manager->ReleaseHandle(handle) : -1;
}

int cvnZephraManager::GetWorldRegionCode() { return State().worldRegion.load(); }

void cvnZephraManager::KeepGuidanceState(int worldRegion, uint8_t soundId, bool soundConfigured)
{
    PlatformState& s = State();
    s.worldRegion.store(worldRegion);
    s.soundId.store(soundId);
    if (soundConfigured)
        s.soundConfigured.store(1);
}

int cvnZephraManager::GetGuidanceSoundId(uint8_t& id)
{
    const PlatformState& s = State();
    const uint8_t soundId = s.soundId.load();
    if (s.soundConfigured.load() == 0 || soundId == kNoSoundId) {
        return -1;
    }
    id = soundId;
    return 0;
}
