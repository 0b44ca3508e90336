#include "SystemManager.h"

#include "ActiveSuspendManager.h"
#include "AlarmClockManager.h"
#include "AppEnvironment.h"
#include "CDateTimeSettingsImp.h"
#include "CvnMapViewProvider.h"
#include "FileUtils.h"
#include "LanguageSortTable.h"
#include "LumoUtilities.h"
#include "MapManager.h"
#include "MapUserLayerItems.h"
#include "ProductConfig.h"
#include "ResourceManager.h"
#include "SettingsAccess.h"
#include "SettingsSchema.h"
#include "SettingsItems.h"
#include "ShellManager.h"
#include "TescaManager.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "cvnHostFile.h"
#include "cvnHostProgram.h"
#include "IMessageBox.h"
#include "cvnIntValue.h"
#include "cvnLDPRecords.h"
#include "cvnNMEAComponent.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnThreadHandOver.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kNmeaItems[] = {0x14000001, 0x14000002, 0x14000003, 0x14000004, 0x14000005,
                                   0x14000006, 0x14000007, 0x1400000A, 0x1400000B, 0x1400000C};
constexpr uint32_t kGpsOnOff = 0x1B001174;
constexpr uint32_t kPlayLogOnOff = 0x1B00118C;
constexpr int kNoFix = 5;
constexpr int kLiveReceiver = 1;

SystemManager* g_instance = nullptr;

using IntItem = cvnCDataItem<cvnIntValue_t>;

// The setting's integer from the bus; fallback when it has none.
int ReadIntSetting(uint32_t id, int fallback)
{
    cvnCDataItem<cvnCSettingValue> item(id, true);
    if (cvnCManager::GetData(&item) != 0 || item.Lock() != 0)
        return fallback;
    const cvnCSettingValue value = item.Record();
    item.Unlock();
    return value.GetKind() == cvnCSettingValue::kEmpty ? fallback : value.GetInt();
}

// A file worth handing to the updater: there, and not empty.
bool UsableFile(const QString& path)
{
    const std::optional<cvnHost::FileStat> stat = cvnHost::StatPath(path.toStdU16String());
    return stat && !stat->directory && stat->size > 0;
}

QString ModuleIniPath()
{
    const QString module = QString::fromStdU16String(cvnHost::ModuleDevicePath());
    const int slash = module.lastIndexOf(QLatin1Char('\\'));
    return slash < 0 ? QString() : module.left(slash + 1) + QStringLiteral("Tesca.ini");
}

}  // namespace

// ---- InitThread ----------------------------------------------------------------------

InitThread::InitThread(SystemManager& owner, IStartupLog* log) : m_owner(owner), m_log(log) {}

void InitThread::run()
{
    m_state.store(m_owner.m_tesca->Initialize(m_owner.m_iniPath, m_log) ? 0 : 2);
    cvnHandOverBeforeFinished();  // finished() is queued to the system manager's thread
}

// ---- SystemTimeSetter ----------------------------------------------------------------

SystemTimeSetter::SystemTimeSetter()
    : CvnDataConsumer(2, new cvnCDataItem<cvnCSettingValue>(kTimeZoneAndDst, true),
                      new cvnCDataItem<cvnPVTData_t>(kMainPosition, true)),
      // The device's time-zone data, at the current system time.
      m_lookup([](double latitude, double longitude, int& offset, int& daylight) {
          return LookupTimeZoneAt(latitude, longitude, offset, daylight, nullptr) != 0;
      })
{
}

SystemTimeSetter::~SystemTimeSetter() { UnsubscribeAll(); }

void SystemTimeSetter::OnDataArrived(int dataId, int index)
{
    cvnData* data = FindData(static_cast<uint32_t>(dataId), index);
    if (static_cast<uint32_t>(dataId) == kTimeZoneAndDst) {
        auto* item = dynamic_cast<cvnCDataItem<cvnCSettingValue>*>(data);
        if (item != nullptr && item->Lock() == 0) {
            m_zoneSetting = item->Record();
            item->Unlock();
        }
        return;
    }
    if (static_cast<uint32_t>(dataId) != kMainPosition || m_clockSet)
        return;
    auto* item = dynamic_cast<cvnCDataItem<cvnPVTData_t>*>(data);
    if (item == nullptr || item->Lock() != 0)
        return;
    m_record = item->Record();
    item->Unlock();

    const bool zoneFollowsPosition = m_zoneSetting.GetInt() == 0;
    if (!m_seenFirst) {
        // The first record may be a stale one from before the start.
        if (zoneFollowsPosition)
            UpdateTimeZoneLater(m_record);
        m_seenFirst = true;
        return;
    }
    if (m_record.fixType == kNoFix || m_record.source != kLiveReceiver)
        return;
    // Once per run. A delivery on this thread runs inside the producer's publishing, which
    // must not lose its subscriber meanwhile: the unsubscription follows from the event loop.
    m_clockSet = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            Unsubscribe(kTimeZoneAndDst);
            Unsubscribe(kMainPosition);
        },
        Qt::QueuedConnection);
    SetClockFromGps(m_record);
    if (zoneFollowsPosition)
        UpdateTimeZoneLater(m_record);
}

void SystemTimeSetter::UpdateTimeZoneLater(const cvnPVTData_t& record)
{
    QMetaObject::invokeMethod(this, [this, record] { UpdateTimeZone(record); }, Qt::QueuedConnection);
}

void SystemTimeSetter::SetClockFromGps(const cvnPVTData_t& record)
{
    cvnHost::SystemTime time;
    time.year = static_cast<uint16_t>(record.time.year);
    time.month = record.time.month;
    time.day = record.time.day;
    time.hour = record.time.hour;
    time.minute = record.time.minute;
    time.second = record.time.second;
    time.milliseconds = static_cast<uint16_t>(record.time.milliseconds);
    time.dayOfWeek = 0;
    cvnHost::SetSystemTime(time);
    emit sigSystemTimeChanged();
}

void SystemTimeSetter::UpdateTimeZone(const cvnPVTData_t& record)
{
    int offset = 0;
    int daylight = 0;
    if (!m_lookup || !m_lookup(record.position.latitude, record.position.longitude, offset, daylight))
        return;
    if (cvnSavedSettingsComponent* settings = cvnSavedSettingsComponent::Instance()) {
        settings->SetValue(kTimeZoneShift, cvnCSettingValue(static_cast<int32_t>(offset - daylight)));
        settings->SetValue(kDaylightSaving, cvnCSettingValue(static_cast<int32_t>(daylight)));
    }
}

// ---- NmeaRelay -----------------------------------------------------------------------

NmeaRelay::~NmeaRelay() { Close(); }

void NmeaRelay::Open()
{
    if (m_subscribed)
        return;
    for (uint32_t id : kNmeaItems) {
        if (cvnBCComponent* producer = cvnCManager::GetComponent(id))
            Subscribe(producer, id, kPriority);
    }
    m_subscribed = true;
}

void NmeaRelay::Close()
{
    if (!m_subscribed)
        return;
    UnsubscribeAll();
    m_subscribed = false;
}

cvnDataCallback NmeaRelay::GetCallback(uint32_t) { return &NmeaRelay::Deliver; }

int NmeaRelay::Deliver(cvnBCComponent*, cvnBCComponent*, uint32_t dataId, cvnData* item)
{
    if (std::find(std::begin(kNmeaItems), std::end(kNmeaItems), dataId) == std::end(kNmeaItems))
        return 0;
    auto* sentence = dynamic_cast<cvnCDataItem<cvnNMEASentence_t>*>(item);
    if (sentence == nullptr || sentence->Lock() != 0)
        return 0;
    char text[cvnNMEASentence_t::kTextBytes];
    const int length = std::clamp<int>(sentence->Record().length, 0, cvnNMEASentence_t::kTextBytes);
    std::memcpy(text, sentence->Record().text, static_cast<size_t>(length));
    sentence->Unlock();
    if (length > 0 && ShellManager::singleton_t::Exists())
        ShellManager::singleton_t::Instance()->SendSerialData(text, length);
    return 0;
}

// ---- SystemManager -------------------------------------------------------------------

SystemManager* SystemManager::Instance()
{
    if (g_instance == nullptr)
        g_instance = new SystemManager;
    return g_instance;
}

bool SystemManager::Exists() { return g_instance != nullptr; }

void SystemManager::Destroy()
{
    if (g_instance == nullptr)
        return;
    emit g_instance->AppDestroying();
    delete g_instance;
    g_instance = nullptr;
}

namespace {

// The services of the resource manager in this program: the application manager, the saved
// settings and the search folding table; the map view and the store have no part here yet.
ResourceServices ResourceServicesOf(SystemManager* owner)
{
    ResourceServices services;
    services.iniString = [](const char* section, const char* key) {
        const char* value = TescaManager::GetIniString(section, key);
        return value != nullptr ? QString::fromLocal8Bit(value) : QString();
    };
    services.managerConfigured = [owner] { return owner->GetTescaManager() != nullptr && owner->GetTescaManager()->IsInitialized(); };
    services.configureGuidanceSound = [owner](const QString& file) {
        return owner->GetTescaManager() != nullptr && owner->GetTescaManager()->ConfigureGuidanceSound(file);
    };
    services.guidanceSoundId = [] {
        uint8_t id = 0;
        return cvnZephraManager::GetGuidanceSoundId(id) == 0 ? int{id} : -1;
    };
    const auto setting = [](int key) -> cvnCSettingValue {
        cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance();
        return store != nullptr ? store->GetValue(SettingsSchema::CurrentSettingId(key)) : cvnCSettingValue();
    };
    services.getBrightness = [setting] { return setting(SettingsSchema::Key::BRIGHTNESS).GetInt(); };
    services.setBrightness = [](int value) {
        WriteIntSetting(SettingsSchema::CurrentSettingId(SettingsSchema::Key::BRIGHTNESS), value, false);
    };
    services.getMute = [setting] { return setting(SettingsSchema::Key::MUTE).GetInt() != 0; };
    services.getVolume = [setting] { return setting(SettingsSchema::Key::VOLUME).GetInt(); };
    services.loadSortTable = [](const uint16_t* values) { LanguageSortTable::Load(values); };
    services.resetSortTable = [] { LanguageSortTable::Reset(); };
    services.retranslateMapView = [owner] {
        if (TescaManager* tesca = owner->GetTescaManager())
            if (CvnMapViewProvider* provider = tesca->ExistingMapViewProvider())
                provider->OnLanguageChanged();
    };
    return services;
}

// The application manager's configuration loads the user attribute skin and subscribes the
// resource manager; its language-data step loads the search folding table, its store step the
// store's skin. Its utilities step creates the program's tool objects.
StartupServices WithResourceSteps(const StartupServices* given, ResourceManager* resources)
{
    StartupServices services = given != nullptr ? *given : StartupServices {};
    if (!services.createLumoUtilities) {
        services.createLumoUtilities = &CreateLumoUtilities;
        services.releaseLumoUtilities = &ReleaseLumoUtilities;
    }
    // The recorder and the replay take the store the store step opened and installed for the
    // map's user layers; none while it has not.
    if (!services.setStoreToUtilities)
        services.setStoreToUtilities = [] { SetLumoUtilitiesStore(UserLayerStore()); };
    if (!services.loadUserAttributes)
        services.loadUserAttributes = [resources] { resources->Configure(); };
    if (!services.loadLanguageData)
        services.loadLanguageData = [resources] { resources->LoadSearchTable(); };
    if (!services.loadStoreSkin)
        services.loadStoreSkin = [resources] { resources->LoadStoreSkin(); };
    // The platform step opens the shell's SD-card notices and waits for the first one where the
    // product asks for that. The shell manager is the interface thread's (the start-up flow
    // makes it): this thread never makes one.
    if (!services.ensureShellLink)
        services.ensureShellLink = [] {
            return ShellManager::singleton_t::Exists() && ShellManager::singleton_t::Instance()->InitSdCardLink() != 0;
        };
    if (!services.waitForShell)
        services.waitForShell = [] {
            if (ShellManager::singleton_t::Exists())
                ShellManager::singleton_t::Instance()->WaitForSdCardNotice();
        };
    return services;
}

}  // namespace

SystemManager::SystemManager(const StartupServices* services)
    : CvnDataConsumer(3, new IntItem(kTrackSaveStopped, true), new cvnCDataItem<cvnLDPByte_t>(kReceiverAlive, true),
                      new IntItem(kTrackRestoreFailed, true)),
      m_iniPath(ModuleIniPath()),
      m_resources(std::make_unique<ResourceManager>(ResourceServicesOf(this))),
      m_tesca(std::make_unique<TescaManager>(WithResourceSteps(services, m_resources.get()))),
      m_timeSetter(std::make_unique<SystemTimeSetter>()),
      m_nmea(std::make_unique<NmeaRelay>()),
      m_activeSuspend(std::make_unique<ActiveSuspendManager>()),
      m_alarmClock(std::make_unique<AlarmClockManager>())
{
    // The map manager searches the media root and the cards this object announces, and hands
    // the map skins of the selected maps to the resource manager.
    ns_MapManager::MapManager* maps = m_tesca->GetMapManager();
    ns_MapManager::MapManagerServices mapServices = maps->Services();
    mapServices.mediaRoot = [this] { return GetMediaRoot(); };
    mapServices.cardSignals = this;
    ResourceManager* resources = m_resources.get();
    mapServices.setMapSkins = [resources](const QString& day, const QString& night, bool reload) {
        resources->SetMapSkinPaths(day, night);
        if (reload)
            resources->ReloadMapSkins();
    };
    maps->SetServices(std::move(mapServices));
}

SystemManager::~SystemManager()
{
    StopInitialization();
    // Off the bus while the components still exist: the application manager shuts them down.
    UnsubscribeAll();
    m_alarmClock.reset();
    m_activeSuspend.reset();
    m_nmea.reset();
    m_timeSetter.reset();
    m_tesca.reset();
    m_resources.reset();
}

void SystemManager::StopInitialization()
{
    if (!m_initThread)
        return;
    // Cooperative: the sequence ends at its next step; then the thread is joined.
    m_tesca->RequestStop();
    m_initThread->wait();
    m_initThread.reset();
}

void SystemManager::ConnectLanguageData() { m_resources->ConnectLanguageData(); }

bool SystemManager::StartInitialization(QCoreApplication* application, IStartupLog* log)
{
    if (m_application != nullptr || application == nullptr)
        return false;
    m_application = application;
    m_initThread = std::make_unique<InitThread>(*this, log);
    connect(m_initThread.get(), &QThread::finished, this, &SystemManager::InitializationComplete);
    m_initThread->start(QThread::InheritPriority);
    return true;
}

bool SystemManager::CompleteInitialization(int& state)
{
    if (!m_initThread)
        return false;
    m_initThread->wait();
    state = m_initThread->State();
    m_initThread.reset();

    m_resources->RegisterSoundManager();
    SubscribeAll();
    ShellManager* shell = ShellManager::singleton_t::Instance();
    connect(shell, &ShellManager::SigSdCardInserted, this, &SystemManager::SigSdCardInsert);
    connect(shell, &ShellManager::SigSdCardRemoved, this, &SystemManager::SigSdCardRemove);
    connect(shell, &ShellManager::SigPrepareForSuspend, this, &SystemManager::OnPrepareForSuspend);
    connect(m_timeSetter.get(), &SystemTimeSetter::sigSystemTimeChanged, m_alarmClock.get(),
            &AlarmClockManager::OnSystemTimeChanged);
    m_timeSetter->SubscribeAll();
    m_activeSuspend->Start();
    m_alarmClock->Start(m_application);
    connect(shell, &ShellManager::SigResume, this, &SystemManager::OnResume);
    shell->InitPowerLink();
    connect(shell, &ShellManager::SigOpenNmeaRetranslator, this, &SystemManager::OnSigOpenNmeaRetranslator);
    m_tesca->StartRouteManager();
    m_tesca->CreateAwardsProvider();
    return true;
}

void SystemManager::SetMessageBox(IMessageBox* box)
{
    m_messageBox = box;
    m_tesca->SetMessageBox(box);
}

void SystemManager::CreateEngineServices() { m_tesca->CreateEngineServices(); }

void SystemManager::OnPrepareForSuspend()
{
    emit SigSuspend();
    cvnCManager::SuspendComponents();
}

void SystemManager::OnResume(bool fromPowerOff)
{
    emit SigResume(fromPowerOff);
    cvnCManager::ResumeComponents();
    CheckLowMemory();
}

void SystemManager::OnSigOpenNmeaRetranslator(bool open)
{
    if (open)
        m_nmea->Open();
    else
        m_nmea->Close();
}

void SystemManager::OnDataArrived(int dataId, int index)
{
    cvnData* data = FindData(static_cast<uint32_t>(dataId), index);
    switch (static_cast<uint32_t>(dataId)) {
    case kReceiverAlive: {
        bool alive = false;
        if (auto* item = dynamic_cast<cvnCDataItem<cvnLDPByte_t>*>(data); item != nullptr && item->Lock() == 0) {
            alive = item->Record().value != 0;
            item->Unlock();
        }
        if (!alive)
            RecoverReceiverFirmware();
        break;
    }
    case kTrackSaveStopped:
    case kTrackRestoreFailed: {
        int value = 0;
        if (auto* item = dynamic_cast<IntItem*>(data); item != nullptr && item->Lock() == 0) {
            value = item->Record().m_value;
            item->Unlock();
        }
        if (value == 0)
            break;
        if (static_cast<uint32_t>(dataId) == kTrackSaveStopped)
            emit sigSetAlarm(tr("Active Track"),
                             tr("Cannot continue saving active track. Not enough free memory on your Ventrix. Please "
                                "create space"),
                             0, 0, 0, false);
        else
            emit sigSetAlarm(tr("Active Suspend"),
                             tr("Cannot retrieve active track from Suspend due to low memory your Ventrix. Please "
                                "create space."),
                             0, 0, 0, false);
        break;
    }
    default:
        break;
    }
}

void SystemManager::RecoverReceiverFirmware()
{
    qDebug() << "CVN_MSG_UPDATE_GPS_FIRMWARE received";
    // A receiver that is off, or a replayed log, is silent by design: resetting then would
    // reset the device in a loop. One attempt per run at most.
    if (m_recoveryDone || ReadIntSetting(kGpsOnOff, 1) == 0 || ReadIntSetting(kPlayLogOnOff, 0) != 0)
        return;
    const QString update = AppDirectory() + QStringLiteral("\\APP\\Update\\");
    const QString firmware = update + QStringLiteral("GPS.bin");
    const QString updater = update + QStringLiteral("FlashUpdater.exe");
    if (!UsableFile(firmware) || !UsableFile(updater))
        return;
    m_recoveryDone = true;
    if (!cvnHost::CopyFile(firmware.toStdU16String(), u"\\HDD\\GPS.bin", false))
        return;
    if (!cvnHost::CopyFile(updater.toStdU16String(), u"\\HDD\\FlashUpdater.exe", false))
        return;
    // The reset loses what is not on disk yet.
    if (cvnSavedSettingsComponent* settings = cvnSavedSettingsComponent::Instance())
        settings->SaveNow();
    cvnHost::SetPowerState({cvnHost::kPowerStateReset, cvnHost::kPowerForce});
}

QString SystemManager::RootFromIni(const char* key) const
{
    const char* value = TescaManager::GetIniString("PATH", key);
    const QString canonical = CanonicalPath(value != nullptr ? QString::fromLocal8Bit(value) : QString());
    return canonical.isEmpty() ? QString() : WithTrailingBackslash(QDir::toNativeSeparators(canonical));
}

QString SystemManager::GetMediaRoot()
{
    if (!m_mediaRootCached) {
        if (!cvnCManager::IsIniFileLoaded())
            return QStringLiteral("INVALID");
        m_mediaRoot = RootFromIni("MediaRoot");
        m_mediaRootCached = true;
    }
    return m_mediaRoot;
}

QString SystemManager::GetHddRoot()
{
    if (!m_hddRootCached) {
        m_hddRoot = cvnCManager::IsIniFileLoaded() ? RootFromIni("HddRoot") : QString();
        m_hddRootCached = true;
    }
    return m_hddRoot;
}

namespace {

qint64 FreeSpaceAt(const QString& root)
{
    if (root.isEmpty())
        return -1;
    const std::optional<uint64_t> free = cvnHost::FreeBytesAvailable(root.toStdU16String());
    return free ? static_cast<qint64>(std::min<uint64_t>(*free, INT64_MAX)) : -1;
}

}  // namespace

qint64 SystemManager::GetHddFreeSpace() { return FreeSpaceAt(GetHddRoot()); }

qint64 SystemManager::GetMediaFreeSpace() { return FreeSpaceAt(GetMediaRoot()); }

bool SystemManager::IsHddSpaceLow()
{
    const qint64 free = GetHddFreeSpace();
    return free < 0 || free <= kLowSpaceBytes;
}

bool SystemManager::IsHddSpaceCritical()
{
    const qint64 free = GetHddFreeSpace();
    return free < 0 || free <= kCriticalSpaceBytes;
}

bool SystemManager::IsMediaStorageAvailable()
{
    return IsSdCardPresent() && DirectoryExists(StripTrailingSeparators(GetMediaRoot()));
}

bool SystemManager::IsSdCardPresent() { return cvnHost::SdCardPresent(); }

void SystemManager::CheckLowMemory()
{
    if (IsHddSpaceLow() && m_messageBox != nullptr) {
        const QString text = ProductConfig::GetModelKind() != 0
                                 ? QObject::tr("You have low memory on your Ventrix. Please create space.")
                                 : QObject::tr("You have low memory on your Ventrix/SD Card. Please create space.");
        m_messageBox->Show(text, QObject::tr("Warning"));
    }
    if (m_storeWarnings.opened && !m_storeWarnings.opened()) {
        if (m_storeWarnings.notOpened)
            m_storeWarnings.notOpened();
    } else if (m_storeWarnings.notIndexed) {
        m_storeWarnings.notIndexed();
    }
}
