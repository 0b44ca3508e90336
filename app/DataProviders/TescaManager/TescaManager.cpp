#include "TescaManager.h"

#include "AppEnvironment.h"
#include "AppScreen.h"
#include "CvnMapViewProvider.h"
#include "DrawResourceTable.h"
#include "GeofenceEngineView.h"
#include "GeofencingEngineView.h"
#include "GuidanceConfig.h"
#include "IPointToPointProcess.h"
#include "LdpCommandsManager.h"
#include "MapManager.h"
#include "MapServiceLinks.h"
#include "MapUserLayerItems.h"
#include "SettingsAccess.h"
#include "SettingsSchema.h"
#include "UnitFormatter.h"
#include "bvErrorLog.h"
#include "CElevationSource.h"
#include "CMapDbSet.h"
#include "CMapSessions.h"
#include "CRasterSetList.h"
#include "SettingsServices.h"
#include "cvnCDataItem.h"
#include "cvnFileList_t.h"
#include "cvnCSettingValue.h"
#include "cvnHostDevice.h"
#include "cvnHostFile.h"
#include "cvnIntValue.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnSoundCommand_t.h"

#include <cstring>
#include <functional>

namespace {

constexpr const char* kSource = "TescaManager";

constexpr uint32_t kSettingsComponent = 0x1B000000;
constexpr uint32_t kMainPosition = 0x02000003;
constexpr uint32_t kUnownedItem = CVN_ID_STARTUP_ACTIVATION;

constexpr uint32_t GPS_ON_OFF = 0x1B001174;
constexpr uint32_t SBAS_ON_OFF = 0x1B001175;
constexpr uint32_t AUTO_PLAY_LOG = 0x1B001188;
constexpr uint32_t AUTO_RECORD_LOG = 0x1B001189;
constexpr uint32_t PLAY_LOG_NAME = 0x1B00118A;
constexpr uint32_t RECORD_LOG_NAME = 0x1B00118B;
constexpr uint32_t PLAY_LOG_ON_OFF = 0x1B00118C;
constexpr uint32_t RECORD_LOG_ON_OFF = 0x1B00118D;
constexpr uint32_t RE_PLAY_LOG = 0x1B00118E;
constexpr uint32_t ROUTE_SIM_ON_OFF = 0x1B00118F;
constexpr uint32_t TRACK_RECORDING_STARTED = 0x1B001193;
constexpr uint32_t TRACK_RECORDING_PAUSED = 0x1B001194;

std::atomic<IErrorReporter*> g_errorReporter{nullptr};

// The setting from the bus; false when it has no value.
bool ReadSetting(uint32_t id, cvnCSettingValue& value)
{
    cvnCDataItem<cvnCSettingValue> item(id, true);
    if (cvnCManager::GetData(&item) != 0 || item.Lock() != 0)
        return false;
    value = item.Record();
    item.Unlock();
    return value.GetKind() != cvnCSettingValue::kEmpty;
}

int ReadInt(uint32_t id)
{
    cvnCSettingValue value;
    return ReadSetting(id, value) ? value.GetInt() : 0;
}

QString ReadText(uint32_t id)
{
    cvnCSettingValue value;
    if (!ReadSetting(id, value) || value.GetText() == nullptr)
        return {};
    return QString::fromUtf16(value.GetText());
}

void SendCommand(uint32_t id)
{
    cvnCDataItem<cvnIntValue_t> item(id, true);
    item.Record().m_value = 1;
    cvnCManager::SendData(&item);
}

// The elevation source of the open maps, over this thread's map handle.
std::unique_ptr<IElevationSource> MakeElevationSource()
{
    CMapHandle* handle = nullptr;
    if (cvnZephraManager::ObtainDbHandle(handle) != 0 || handle == nullptr)
        return nullptr;
    CMapSetSessions* sessions = CMapSetSessions::Of(reinterpret_cast<CMapListNode*>(handle));
    CElevationData* data = sessions != nullptr ? sessions->GetElevation() : nullptr;
    return data != nullptr ? std::unique_ptr<IElevationSource>(CreateElevationSource(data)) : nullptr;
}

// The flag the open map database set took from its first map; 0 without a set.
int MapDisplayState()
{
    CMapDbSet* set = CMapDbSet::GetInstance();
    return set != nullptr && set->IsOpen() != 0 && set->GetContextFlag() ? 1 : 0;
}

}  // namespace

TescaManager::TescaManager(StartupServices services)
    : m_services(std::move(services)),
      m_ldpCommands(std::make_unique<LdpCommandsManager>()),
      m_unitFormatter(std::make_unique<UnitFormatter>()),
      m_mapManager(std::make_unique<ns_MapManager::MapManager>())
{
    ns_MapManager::MapManagerServices mapServices;
    mapServices.restartPlatform = [this] {
        ShutdownPlatform();
        return ReinitPlatform();
    };
    m_mapManager->SetServices(std::move(mapServices));
    SetMapManagerObject(m_mapManager.get());
    SetElevationSourceMaker(&MakeElevationSource);
    SetMapDisplayStateSource(&MapDisplayState);
    SetGeofencingMapViewOpener(&OpenGeofencingEngineView);
    SetGeofenceMapViewOpener(&OpenGeofenceEngineView);
}

TescaManager::~TescaManager()
{
    // The provider saves its zoom level while the settings component still exists.
    m_mapViewProvider.reset();
    if (GetMapManagerObject() == m_mapManager.get()) {
        SetMapManagerObject(nullptr);
        SetElevationSourceMaker(nullptr);
        SetMapDisplayStateSource(nullptr);
        SetGeofencingMapViewOpener(nullptr);
        SetGeofenceMapViewOpener(nullptr);
    }
    // Off the settings component while it still exists.
    m_mapManager.reset();
    // Only what this start-up created, while the ini file still names the history's folder and
    // before the engine ends: the alarm checks hold map views of their own.
    if (m_utilitiesCreated.load() && m_services.releaseLumoUtilities)
        m_services.releaseLumoUtilities();
    Shutdown();
    // The guidance component went with the others: the utility it drove goes now.
    if (m_pointToPointCreated.exchange(false))
        if (cvnCPointToPointUtility* utility = cvnCPointToPointUtility::ExistingInstance())
            utility->Terminate();
    if (::GetUnitFormatter() == m_unitFormatter.get())
        ::SetUnitFormatter(nullptr);
}

void TescaManager::Log(const QString& line)
{
    if (m_log != nullptr)
        m_log->Write(line + QStringLiteral("\r\n"));
}

bool TescaManager::Initialize(const QString& iniPath, IStartupLog* log)
{
    TimingMark("TescaManager::Initialize");
    m_iniPath = iniPath;
    m_log = log;
    struct Step {
        const char* name;
        bool counted;
        std::function<bool()> run;
    };
    const Step steps[] = {
        {"InitializeSettingHelper", true,
         [this] {
             Log(QStringLiteral("Initializing SettingHelper..."));
             if (cvnCManager::GetComponent(kSettingsComponent) == nullptr)
                 return false;
             if (m_services.registerSettingsSchema)
                 m_services.registerSettingsSchema();
             else
                 SettingsSchema::RegisterSettingsSchema();
             return true;
         }},
        {"InitializeLumoUtilities", true,
         [this] {
             // The clock is kept in universal time; the interface applies the zone itself.
             cvnHost::TimeZoneBias zone = cvnHost::GetTimeZoneBias();
             zone.bias = 0;
             zone.daylightBias = 0;
             cvnHost::SetTimeZoneBias(zone);
             if (m_services.createLumoUtilities) {
                 m_services.createLumoUtilities();
                 m_utilitiesCreated.store(true);
             }
             if (cvnCPointToPointUtility::ExistingInstance() == nullptr && cvnCPointToPointUtility::GetInstance())
                 m_pointToPointCreated.store(true);
             return true;
         }},
        {"InitializeComponents", true,
         [this] {
             Log(QStringLiteral("Initializing components..."));
             g_errorReporter.store(this);
             const std::u16string path = m_iniPath.toStdU16String();
             const bool started = cvnCManager::Initialize(path.c_str()) == 0;
             g_errorReporter.store(nullptr);
             Log(started ? QStringLiteral("Done.") : QStringLiteral("Fail!"));
             return started;
         }},
        {"InitializeComManager", true,
         [this] {
             Log(QStringLiteral("Initializing ComManager..."));
             if (m_services.initializeComManager)
                 m_services.initializeComManager();
             return true;
         }},
        {"InitializeUgdsManager", true,
         [this] {
             Log(QStringLiteral("Initializing UGDS..."));
             const bool store = !m_services.initializeStore || m_services.initializeStore();
             if (store) {
                 if (m_services.loadStoreSkin)
                     m_services.loadStoreSkin();
                 Log(QStringLiteral("Done!"));
             } else {
                 Log(QStringLiteral("Error: %1 !").arg(m_services.storeLastError ? m_services.storeLastError() : 0));
             }
             return store;
         }},
        {"SetUgds2LumoUtilities", true,
         [this] {
             if (m_services.setStoreToUtilities)
                 m_services.setStoreToUtilities();
             if (cvnCPointToPointUtility* utility = cvnCPointToPointUtility::ExistingInstance())
                 utility->Initialize(UserLayerStore());
             return true;
         }},
        // The second item has no component.
        {"RegisterDataIDs", false,
         [] {
             cvnCManager::ActivateData(kMainPosition);
             cvnCManager::ActivateData(kUnownedItem);
             return true;
         }},
        {"InitializeUnitFormatter", true,
         [this] {
             Log(QStringLiteral("Initializing UnitFormatter..."));
             if (m_services.initializeUnitFormatter)
                 return m_services.initializeUnitFormatter();
             if (!m_unitFormatter->Initialize())
                 return false;
             ::SetUnitFormatter(m_unitFormatter.get());
             return true;
         }},
        {"InitializeLdpCommandsManager", true,
         [this] {
             Log(QStringLiteral("Initializing LdpCommandsManager..."));
             return m_ldpCommands->Initialize();
         }},
        {"InitLDP", false,
         [this] {
             InitLDP();
             return true;
         }},
    };
    // Every step runs whatever the earlier ones gave; only a stop request ends the sequence.
    bool result = true;
    for (const Step& step : steps) {
        if (m_stopRequested.load())
            return false;
        const bool ok = step.run();
        if (step.counted)
            result = ok && result;
        TimingMark(step.name);
    }

    m_log = nullptr;
    m_initialized.store(true);
    if (m_services.applyActiveProfile)
        m_services.applyActiveProfile();
    else
        ApplyActiveProfile();
    return result;
}

void TescaManager::PreparePlatform()
{
    if (m_services.loadLanguageData)
        m_services.loadLanguageData();
}

int TescaManager::InitPlatform(const char16_t* iniPath)
{
    if (m_services.ensureShellLink && m_services.ensureShellLink() && m_services.waitForShell)
        m_services.waitForShell();
    if (m_services.loadDrawResources)
        m_services.loadDrawResources();
    else
        LoadDrawResources();
    Log(QStringLiteral("Initializing MapManager..."));
    m_mapManager->Init(m_log);
    // The map database over list 0, then the raster sets of list 1.
    cvnZephraManager::InitPlatform(iniPath);
    RmpSetsCloseAll();
    for (const QString& path : m_mapManager->GetRasterMaps()) {
        const QByteArray local = path.toLocal8Bit();
        RmpSetsAdd(local.constData());
    }
    return 0;
}

bool TescaManager::LoadDrawResources()
{
    m_drawResources = std::make_unique<DrawResourceTable>();
    const char* path = GetIniString("ZANTRO", "DrawResPath");
    return path != nullptr && m_drawResources->Load(path);
}

int TescaManager::Configure()
{
    m_initialized.store(true);
    if (m_services.loadUserAttributes)
        m_services.loadUserAttributes();
    SendGuidanceConfiguration();
    return 0;
}

int TescaManager::GetListOfFilesToLoad(cvnFileList_t& files, uint32_t& count)
{
    count = 0;
    if (!m_mapManager)
        return -1;
    // A path the 8-bit list cannot hold is left out rather than cut into another path.
    std::vector<QByteArray> names;
    for (const QString& path : m_mapManager->GetVectorMaps()) {
        if (path.isEmpty())
            continue;  // no empty map configured
        QByteArray local = path.toLocal8Bit();
        if (static_cast<uint32_t>(local.size()) >= cvnFileList_t::kNameBytes) {
            bvErrorLog_Write(kSource, __LINE__, "A map path does not fit the list of files to load.");
            continue;
        }
        names.push_back(std::move(local));
    }
    if (files.Resize(static_cast<uint32_t>(names.size())) != 0)
        return -1;
    for (uint32_t i = 0; i < names.size(); ++i)
        files.SetName(i, names[i].constData());
    count = static_cast<uint32_t>(names.size());
    return 0;
}

void TescaManager::StartRouteManager()
{
    if (m_routeStartHook)
        m_routeStartHook(nullptr);
}

void TescaManager::SetGuidanceLocale(const QLocale& locale)
{
    std::lock_guard<std::mutex> lock(m_localeLock);
    m_locale = locale;
}

int TescaManager::GetGuidanceLanguage()
{
    std::lock_guard<std::mutex> lock(m_localeLock);
    return GuidanceLanguageOf(m_locale);
}

int TescaManager::GetWorldRegion()
{
    std::lock_guard<std::mutex> lock(m_localeLock);
    return WorldRegionOf(m_locale);
}

bool TescaManager::ConfigureGuidanceSound(const QString& folder)
{
    const int region = GetWorldRegion();
    m_worldRegion.store(region);
    const int language = GetGuidanceLanguage();
    m_language.store(language);
    if (cvnSavedSettingsComponent* settings = cvnSavedSettingsComponent::Instance()) {
        settings->SetValue(kWorldRegionSetting, cvnCSettingValue(static_cast<int32_t>(region)));
        settings->SetValue(kLanguageSetting, cvnCSettingValue(static_cast<int32_t>(language)));
    }

    cvnCDataItem<cvnSoundCommand_t> reset(kSoundResetItem, true);
    cvnCManager::SendData(&reset);

    cvnCDataItem<cvnSoundCommand_t> item(kSoundConfigItem, true);
    cvnSoundCommand_t& record = item.Record();
    record.m_language = 255;
    record.m_second = 0;
    record.m_fileName = folder.toLocal8Bit().toStdString();
    record.m_soundId = 255;
    record.m_status = -1;
    cvnCManager::SendDataTo(kSoundConfigItem, &item);

    int32_t status = -1;
    int32_t soundId = kNoSoundId;
    if (item.Lock() == 0) {
        status = item.Record().m_status;
        soundId = item.Record().m_soundId;
        item.Unlock();
    }
    if (status != 0) {
        bvErrorLog_Write(kSource, __LINE__, "Error configuring sound for Guidance.");
        KeepGuidanceState(region, kNoSoundId, false);
        return false;
    }
    KeepGuidanceState(region, static_cast<uint8_t>(soundId), true);
    return true;
}

void TescaManager::SendGuidanceConfiguration()
{
    cvnCDataItem<cvnGuidanceConfig_t> item(kGuidanceConfigItem, true);
    cvnGuidanceConfig_t& record = item.Record();
    GuidanceParameters group;
    group.explication = &ExplicationText;
    group.worldRegion = m_worldRegion.load();
    record.SetFirstGroup(group);
    cvnCManager::SendDataTo(kGuidanceConfigItem, &item);
}

void TescaManager::InitLDP()
{
    WriteIntSetting(ROUTE_SIM_ON_OFF, 0, false);
    WriteIntSetting(PLAY_LOG_ON_OFF, 0, false);
    int play = ReadInt(AUTO_PLAY_LOG);
    const int record = ReadInt(AUTO_RECORD_LOG);
    if (record > 0 && play > 0) {
        WriteIntSetting(AUTO_PLAY_LOG, 0, false);
        play = 0;
    }
    bool replay = false;
    bool recording = false;
    QString playPath;
    if (play > 0) {
        playPath = ReadText(PLAY_LOG_NAME);
        if (!playPath.isEmpty()) {
            cvnHost::Ref<cvnHost::File> file =
                cvnHost::OpenFile(playPath.toStdU16String(), cvnHost::kAccessRead, cvnHost::Disposition::OpenExisting,
                                  cvnHost::Sharing::None);
            if (file)
                replay = true;
            else
                WriteTextSetting(PLAY_LOG_NAME, QString(), false);
        }
    } else if (record > 0) {
        const QString recordPath = ReadText(RECORD_LOG_NAME);
        if (!recordPath.isEmpty()) {
            m_ldpCommands->StartRecordLog(recordPath);
            recording = true;
        }
    }
    WriteIntSetting(RECORD_LOG_ON_OFF, recording ? 1 : 0, false);
    m_ldpCommands->SetGpsOnOff(ReadInt(GPS_ON_OFF) != 0);
    m_ldpCommands->SetSbasOnOff(ReadInt(SBAS_ON_OFF) != 0);
    if (replay) {
        const bool repeat = ReadInt(RE_PLAY_LOG) != 0;
        m_ldpCommands->StartPlayLog(playPath, repeat);
        m_ldpCommands->RestartPlayLog(repeat);
        WriteIntSetting(PLAY_LOG_ON_OFF, 1, false);
    } else {
        WriteIntSetting(PLAY_LOG_ON_OFF, 0, false);
    }
    SendCommand(IsTrackRecordingActive() ? kStartTrackRecording : kStopTrackRecording);
}

bool TescaManager::IsTrackRecordingActive()
{
    cvnCSettingValue started;
    if (!ReadSetting(TRACK_RECORDING_STARTED, started) || started.GetInt() == 0)
        return false;
    cvnCSettingValue paused;
    if (!ReadSetting(TRACK_RECORDING_PAUSED, paused))
        return true;
    return paused.GetInt() == 0;
}

const char* TescaManager::GetIniString(const char* section, const char* key)
{
    if (section == nullptr || section[0] == '\0' || key == nullptr || key[0] == '\0')
        return nullptr;
    const char* value = cvnCManager::GetIniValue(section, key);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

int TescaManager::ReinitPlatform()
{
    const std::u16string path = m_iniPath.toStdU16String();
    if (cvnCManager::InitialIniFileHandle(path.c_str()) != 0) {
        bvErrorLog_Write(kSource, __LINE__, "Failed to Initialize ini file.");
        return -1;
    }
    return InitPlatform(path.c_str());
}

void TescaManager::ReportError(int subsystem, int code)
{
    Log(QStringLiteral("Error! Subsystem: %1 ErrorCode: %2").arg(subsystem).arg(code));
}

IErrorReporter* TescaManager::ActiveErrorReporter() { return g_errorReporter.load(); }

CvnMapViewProvider* TescaManager::GetMapViewProvider()
{
    if (m_mapViewProvider != nullptr)
        return m_mapViewProvider.get();
    const AppLayout* host = AppLayout::Existing();
    const QSize size = host != nullptr && !host->size().isEmpty() ? host->size() : QSize(240, 320);
    m_mapViewProvider = std::make_unique<CvnMapViewProvider>(QRect(QPoint(0, 0), size));
    // The route calculation's PreviewRouteCalculated and ActiveRouteCalculated join when the
    // route manager comes.
    if (m_mapManager != nullptr) {
        connect(m_mapManager.get(), SIGNAL(MapsReloading()), m_mapViewProvider.get(), SLOT(OnMapsReloading()),
                Qt::DirectConnection);
        connect(m_mapManager.get(), SIGNAL(MapsReloaded()), m_mapViewProvider.get(), SLOT(OnMapsReloaded()),
                Qt::DirectConnection);
    }
    return m_mapViewProvider.get();
}
