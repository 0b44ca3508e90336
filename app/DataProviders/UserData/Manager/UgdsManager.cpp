// The user-data manager's life: start-up from the ini file, limits and free space, the SD card,
// suspend and the data-storage setting, the queued rebuild and the warnings.
#include "UgdsManager.h"

#include "UgdsSubscriber.h"

#include "ActiveTrackRecorder.h"
#include "AppEnvironment.h"
#include "BusSettings.h"
#include "CPoiPictureIndex.h"
#include "DrawResourceTable.h"
#include "FileUtils.h"
#include "GcAttributeCatalogue.h"
#include "IMessageBox.h"
#include "ProgressScreen.h"
#include "RecordingSwitches.h"
#include "ResourceManager.h"
#include "ScreenLinks.h"
#include "SystemManager.h"
#include "TescaMainFrame.h"
#include "TescaManager.h"
#include "UgdsGpxCallbacks.h"
#include "UIFlowMngr.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnHostDevice.h"
#include "cvnHostFile.h"
#include "cvnIntValue.h"
#include "cvnSkinNodes.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QPointer>

#include <algorithm>
#include <array>
#include <climits>

namespace UserDataObjects {

namespace {

std::atomic<UgdsManager*> g_instance{nullptr};

const char16_t* TextOf(const QString& text) { return reinterpret_cast<const char16_t*>(text.utf16()); }

struct MaskOfKey {
    const char* key;
    const char* mask;
};

constexpr std::array<MaskOfKey, 13> kPathKeys = {{
    {"WpFolder", " \"*.gpx\","},
    {"GcFolder", " \"*.gpx\","},
    {"TrkFolder", " \"*.gpx\","},
    {"RteFolder", " \"*.gpx\","},
    {"MediaImageFolder", " \"*.*\","},
    {"MediaSoundFolder", " \"*.*\","},
    {"MediaVideoFolder", " \"*.*\","},
    {"NewWpFile", " \"*.*\","},
    {"NewGcFile", " \"*.*\","},
    {"NewStFile", " \"*.*\","},
    {"SpeedTrapsFolder", " \"*.*\","},
    {"CustomPOIsFolder", " \"*.*\","},
    {"AddressBookFolder", " \"*.abx\","},
}};

// The decimal number at the front of the text as the runtime's conversion reads it: blanks and a
// sign first, digits up to the first other character, 0 without digits; held to the int range.
int LeadingDecimal(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    int64_t number = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i)
        number = std::min<int64_t>(number * 10 + (text[i].unicode() - u'0'), int64_t{INT32_MAX} + 1);
    number = negative ? -number : number;
    return static_cast<int>(std::clamp<int64_t>(number, INT32_MIN, INT32_MAX));
}

void RegisterMetaTypes()
{
    static const bool done = [] {
        qRegisterMetaType<UGDS_Object_e>("UGDS_Object_e");
        qRegisterMetaType<::UgdsManager::UgdsID_t>("UgdsManager::UgdsID_t");
        return true;
    }();
    (void)done;
}

// The application's own services where the caller left one empty.
void FillDefaults(UgdsManagerServices& s)
{
    if (!s.iniString)
        s.iniString = [](const QString& section, const QString& key) -> std::optional<QString> {
            const char* value = TescaManager::GetIniString(section.toLatin1().constData(), key.toLatin1().constData());
            if (value == nullptr)
                return std::nullopt;
            return QString::fromUtf8(value);
        };
    if (!s.sdCardPresent)
        s.sdCardPresent = [] { return cvnHost::SdCardPresent(); };
    if (!s.freeSpace)
        s.freeSpace = [](const QString& root) { return cvnHost::FreeBytesAvailable(root.toStdU16String()); };
    if (!s.readSetting)
        s.readSetting = [](uint32_t id) -> std::optional<int> {
            const std::optional<cvnCSettingValue> value = ReadBusSetting(id);
            if (!value)
                return std::nullopt;
            return value->GetInt();
        };
    if (!s.readTextSetting)
        s.readTextSetting = [](uint32_t id) -> std::optional<QString> {
            const std::optional<cvnCSettingValue> value = ReadBusSetting(id);
            if (!value)
                return std::nullopt;
            return value->GetText() != nullptr ? QString::fromUtf16(value->GetText()) : QString();
        };
    if (!s.topVisibleFlow)
        s.topVisibleFlow = []() -> QObject* { return GetTopVisibleFlow(); };
    if (!s.mainFrame)
        s.mainFrame = []() -> QWidget* { return TescaMainFrame::Instance(); };
    if (!s.systemManager)
        s.systemManager = []() -> QObject* { return SystemManager::Exists() ? SystemManager::Instance() : nullptr; };
    if (!s.appDirectory)
        s.appDirectory = [] { return AppDirectory(); };
    if (!s.showMainMap)
        s.showMainMap = [] { MainMapFlowShow(); };
    if (!s.setSearchTableLoaded)
        s.setSearchTableLoaded = [](bool loaded) {
            if (SystemManager::Exists() && SystemManager::Instance()->GetResourceManager() != nullptr)
                SystemManager::Instance()->GetResourceManager()->SetSearchTableLoaded(loaded);
        };
    if (!s.makeProgressScreen)
        s.makeProgressScreen = [](QWidget* parent) -> QObject* { return new ProgressScreen(nullptr, parent); };
    if (!s.symbolPixmap)
        s.symbolPixmap = [](int store, int set, int symbol, int width, int height) -> QPixmap {
            if (!SystemManager::Exists() || SystemManager::Instance()->GetResourceManager() == nullptr)
                return {};
            const ResourceManager* resources = SystemManager::Instance()->GetResourceManager();
            // The resource manager keeps UGDS.msd as its store skin; the symbol file of the
            // user data is its main symbol store.
            const ISkinCache* skin = store == 0 ? resources->StoreSkin() : resources->UserDataSkin();
            return CachedSkinImage(skin, set, symbol, width, height);
        };
    if (!s.currentTrackPoint)
        s.currentTrackPoint = [](uint32_t(&words)[4]) {
            StoreTrackPoint point;
            GetCurrentTrackPoint(point);
            words[0] = point.lon;
            words[1] = point.lat;
            words[2] = point.time;
            words[3] = point.elevation;
        };
    if (!s.isOnInternalStorage)
        s.isOnInternalStorage = [](const QString& path) { return IsUnderHddRoot(path); };
}

}  // namespace

UgdsManager::UgdsManager(UgdsManagerServices services)
    : QObject(nullptr),
      m_services(std::move(services)),
      m_store(std::make_unique<UgdsApi>()),
      m_symbols(std::make_unique<DrawResourceTable>())
{
    RegisterMetaTypes();
    FillDefaults(m_services);
    m_store->Create();
    m_subscriber = std::make_unique<UgdsSubscriber>(this);
}

UgdsManager::~UgdsManager()
{
    UgdsManager* self = this;
    g_instance.compare_exchange_strong(self, nullptr);
    m_attributeCatalogue.reset();
    m_pictureIndex.reset();
    m_styleDocument.reset();
    m_symbols.reset();
    m_subscriber.reset();
    m_store->DeInit();
    m_store.reset();
}

UgdsManager* UgdsManager::Instance() { return g_instance.load(); }

void UgdsManager::SetInstance(UgdsManager* manager) { g_instance.store(manager); }

int UgdsManager::GetLastError() const { return m_store->GetLastError(); }

// --- configuration ---

QString UgdsManager::GetIniPath(const QString& key, bool onSdCard) const
{
    const std::optional<QString> value = m_services.iniString(QStringLiteral("UGDS"), key);
    if (!value)
        return {};
    return (onSdCard ? m_sdRoot : m_hddRoot) + *value;
}

CGcAttributeCatalogue* UgdsManager::GetAttributeCatalogue()
{
    if (!m_attributeCatalogue) {
        const QString path = GetIniPath(QStringLiteral("GcAttributeListFile"), false);
        if (!path.isEmpty())
            m_attributeCatalogue = CreateGcAttributeCatalogue(path, false, false);
    }
    return m_attributeCatalogue.get();
}

int UgdsManager::GetIniLimit(const QString& key, int defaultValue) const
{
    const std::optional<QString> value = m_services.iniString(QStringLiteral("UGDS"), key);
    if (!value)
        return defaultValue;
    const int number = LeadingDecimal(*value);
    return number > 0 && number < defaultValue ? number : defaultValue;
}

void UgdsManager::ReadLimits()
{
    m_maxWaypoints = GetIniLimit(QStringLiteral("MaxWaypointsCount"), m_maxWaypoints);
    m_maxGeocaches = GetIniLimit(QStringLiteral("MaxGeocachesCount"), m_maxGeocaches);
    m_maxTracks = GetIniLimit(QStringLiteral("MaxTracksCount"), m_maxTracks);
    m_maxTrackPoints = GetIniLimit(QStringLiteral("MaxTrackPointsCount"), m_maxTrackPoints);
    m_maxRoutes = GetIniLimit(QStringLiteral("MaxRoutesCount"), m_maxRoutes);
    m_maxRoutePoints = GetIniLimit(QStringLiteral("MaxRoutePointsCount"), m_maxRoutePoints);
}

QString UgdsManager::PathGroup(const QString& key, const QString& mask, bool onSdCard, bool& tooLong) const
{
    const QString first = GetIniPath(key, onSdCard);
    const QString second = GetIniPath(key, !onSdCard);
    if (first.isEmpty() || second.isEmpty())
        return {};
    const int s = onSdCard ? 1 : 0;
    const QString group = QStringLiteral("%1:%2\r\n  \"%3\", %4\r\n  \"%5\", %6\r\n")
                              .arg(key, mask, first, QString::number(s), second, QString::number(1 - s));
    if (group.size() > kMaxPathGroupChars) {
        tooLong = true;
        return {};
    }
    return group;
}

std::optional<QString> UgdsManager::MutablePathsText(bool onSdCard) const
{
    QString text;
    for (const MaskOfKey& k : kPathKeys) {
        bool tooLong = false;
        const QString key = QString::fromLatin1(k.key);
        text += PathGroup(key, QString::fromLatin1(k.mask), onSdCard, tooLong);
        // A cut group would hand the store a path it never had: the whole text is refused.
        if (tooLong) {
            qWarning("UGDS: the folders of %s do not fit a path group of %d characters", k.key, kMaxPathGroupChars);
            return std::nullopt;
        }
    }
    return text;
}

QString UgdsManager::BuildMutablePaths(bool onSdCard) const { return MutablePathsText(onSdCard).value_or(QString()); }

// --- limits and free space ---

int UgdsManager::GetMaxCount(UGDS_Object_e kind) const
{
    switch (kind) {
    case UGDS_Object_e::Waypoint: return m_maxWaypoints;
    case UGDS_Object_e::Geocache: return m_maxGeocaches;
    case UGDS_Object_e::Track: return m_maxTracks;
    case UGDS_Object_e::Route: return m_maxRoutes;
    default: return -1;
    }
}

int UgdsManager::GetMaxPointCount(UGDS_Object_e kind) const
{
    switch (kind) {
    case UGDS_Object_e::Waypoint: return m_maxWaypoints;
    case UGDS_Object_e::Geocache: return m_maxGeocaches;
    case UGDS_Object_e::Track: return m_maxTrackPoints;
    case UGDS_Object_e::Route: return m_maxRoutePoints;
    default: return -1;
    }
}

bool UgdsManager::IsBelowLimit(UGDS_Object_e kind) const
{
    const int count = m_store->GetCount(kind);
    if (count < 0)
        return false;
    return count < GetMaxCount(kind);
}

std::optional<uint64_t> UgdsManager::FreeSpaceOf(const QString& root) const
{
    if (root.isEmpty())
        return std::nullopt;
    return m_services.freeSpace(root);
}

bool UgdsManager::HasFreeSpace(UGDS_Object_e kind) const
{
    const std::optional<uint64_t> internal = FreeSpaceOf(m_hddRoot);
    if (!internal || *internal <= kMinFreeBytes)
        return false;
    if (kind == UGDS_Object_e::AddressEntry || !m_useSdCard || !m_services.sdCardPresent())
        return true;
    const std::optional<uint64_t> card = FreeSpaceOf(m_sdRoot);
    return card && *card > kMinFreeBytes;
}

// --- warnings ---

void UgdsManager::ShowLowMemoryWarning()
{
    if (m_messageBox != nullptr)
        m_messageBox->Show(
            tr("Not enough memory to initialize user database. Please create space on your Ventrix and restart."),
            tr("Warning"));
}

void UgdsManager::ShowObjectLowMemoryWarning()
{
    if (m_messageBox != nullptr)
        m_messageBox->Show(tr("Object cannot be created. Memory on your Ventrix/SD Card extremely low. Please create "
                              "space and re-save."),
                           tr("Warning"));
}

void UgdsManager::ShowIndexLowMemoryWarning()
{
    if (m_messageBox == nullptr || !m_indexLowMemory.exchange(false))
        return;
    m_messageBox->Show(
        tr("Not enough memory to index user database. Please create space on your Ventrix and restart."),
        tr("Warning"));
}

// --- start-up ---

bool UgdsManager::Init(IStartupLog* log)
{
    if (!m_hddRoot.isEmpty())
        return false;
    m_hddRoot = m_sdRoot = QStringLiteral("\\");
    m_hddRoot = GetIniPath(QStringLiteral("HddPath"), false);
    m_sdRoot = GetIniPath(QStringLiteral("SdPath"), true);

    // The root gets its separator only below; the file is looked for under it as the store
    // would name it, not glued to the folder's last name.
    QString temporaryTrack = GetIniPath(QStringLiteral("ActiveTrackTemporaryFile"), false);
    if (!temporaryTrack.isEmpty() && !m_hddRoot.isEmpty() && !m_hddRoot.endsWith(QLatin1Char('\\')))
        temporaryTrack.insert(m_hddRoot.size(), QLatin1Char('\\'));
    if (!temporaryTrack.isEmpty()) {
        const std::u16string path = temporaryTrack.toStdU16String();
        const std::optional<cvnHost::FileStat> stat = cvnHost::StatPath(path);
        if (stat && !stat->directory)
            cvnHost::DeleteFile(path);
    }

    if (m_hddRoot.isEmpty() || m_sdRoot.isEmpty()) {
        if (log != nullptr)
            log->Write(QStringLiteral("Error: Invalid UGDS initialization path(s)!\r\n"));
        m_hddRoot.clear();
        m_sdRoot.clear();
        return false;
    }
    if (!m_hddRoot.endsWith(QLatin1Char('\\')))
        m_hddRoot += QLatin1Char('\\');
    if (!m_sdRoot.endsWith(QLatin1Char('\\')))
        m_sdRoot += QLatin1Char('\\');

    ReadLimits();
    LoadSymbols();

    UgdsInitParams_t params;
    params.clientWord0 = 1;
    params.clientWord1 = 80;
    params.trackSlots = static_cast<uint32_t>(m_maxTracks + 2);
    params.routeSlots = static_cast<uint32_t>(m_maxRoutes + 2);
    params.pointsPerTrack = static_cast<uint32_t>(m_maxTrackPoints);
    params.pointsPerRoute = static_cast<uint32_t>(m_maxRoutePoints);
    params.maxGeocaches = static_cast<uint32_t>(m_maxGeocaches);
    params.maxWaypoints = static_cast<uint32_t>(m_maxWaypoints);
    params.batEntries = static_cast<uint32_t>(GetIniLimit(QStringLiteral("BAT_Length"), kDefaultBatLength));
    params.cacheSlots = static_cast<uint32_t>(GetIniLimit(QStringLiteral("DiskCacheBlocksCount"), kDefaultDiskCacheBlocks));
    params.user = this;
    params.symbolLookup = &UgdsManager::SymbolCallback;
    params.symbolName = &UgdsManager::IconReferenceCallback;
    params.progress = &UgdsManager::ProgressCallback;
    params.storageFull = &UgdsManager::LowMemoryCallback;
    params.mediaList = &FillMediaListPointIds;
    params.head = &AddCvnSchemaLocation;
    params.kmlFile = &UgdsManager::ImportFileCallback;

    // The store copies every path during Init; these keep the texts alive until then.
    static const char* const kFileKeys[] = {"BinFile",       "ActiveTrackFile", "ActiveTrackMediaListFile",
                                            "GcExtensionsFile", "GcLogsFile",  "AddressBookFile",
                                            "PrevDestFile",  "ItineraryFile",   "LogBookFile",
                                            "CPoiPictFile"};
    std::array<QString, std::size(kFileKeys)> files;
    for (size_t i = 0; i < files.size(); ++i)
        files[i] = GetIniPath(QString::fromLatin1(kFileKeys[i]), false);
    const char16_t** targets[] = {&params.binFile,         &params.activeTrackFile, &params.activeTrackMediaList,
                                  &params.gcExtensionsFile, &params.gcLogsFile,     &params.addressBookFile,
                                  &params.prevDestFile,    &params.itineraryFile,   &params.logBookFile,
                                  &params.cpoiPictFile};
    for (size_t i = 0; i < files.size(); ++i)
        *targets[i] = TextOf(files[i]);

    m_useSdCard = ReadIntSetting(kUseSdCard).value_or(0) != 0;
    const std::optional<QString> mutablePaths = MutablePathsText(m_useSdCard);
    if (!mutablePaths && log != nullptr)
        log->Write(QStringLiteral("Error: UGDS folder path group longer than %1 characters!\r\n").arg(kMaxPathGroupChars));
    params.mutablePaths = mutablePaths ? TextOf(*mutablePaths) : nullptr;
    static const QString kSortingTable = QStringLiteral("...StandardLanguageSortingTable.tbl...");
    params.sortingTableName = TextOf(kSortingTable);
    params.mountedStorages = m_services.sdCardPresent() ? 3u : 1u;

    QPointer<QObject> flow = m_services.topVisibleFlow();
    QMetaObject::Connection startup;
    if (flow != nullptr && flow->metaObject()->indexOfSlot("OnStartupStatus(int,QString)") >= 0)
        startup = connect(this, SIGNAL(ProgressStateNotify(int,QString)), flow, SLOT(OnStartupStatus(int,QString)));

    // Custom POI pictures: built when a folder is configured, saved once the store is open.
    QStringList pictureFolders;
    for (const bool onSdCard : {false, true}) {
        QString folder = GetIniPath(QStringLiteral("CustomPOIsFolder"), onSdCard);
        if (folder.isEmpty())
            continue;
        // The scan names entries as the folder followed by the name.
        if (!folder.endsWith(QLatin1Char('\\')))
            folder += QLatin1Char('\\');
        pictureFolders.append(folder);
    }
    m_pictureIndex.reset();
    if (!pictureFolders.isEmpty()) {
        m_pictureIndex = std::make_unique<CPoiPictureIndex>();
        m_pictureIndex->Build(pictureFolders, files[std::size(kFileKeys) - 1]);
    }

    params.addressIndexing = 0;
    // A path group that does not fit is not handed to the store as a cut text.
    const bool started = mutablePaths && m_store->Init(params) != 0;
    if (!started) {
        if (log != nullptr)
            log->Write(QStringLiteral("UGDS Initialization error!Error code: %1 Error details: %2")
                           .arg(m_store->GetLastError())
                           .arg(m_store->GetLastErrorDetails()));
        m_hddRoot.clear();
        m_sdRoot.clear();
        return false;
    }

    if (m_pictureIndex && m_pictureIndex->NewPictures() != 0)
        m_pictureIndex->Save();

    emit ProgressStateNotify(100, QString());
    QCoreApplication::processEvents();
    if (startup)
        disconnect(startup);

    // The consumer's entries change only in its own (the interface) thread: from the start-up
    // thread the subscription is handed over there.
    UgdsSubscriber* subscriber = m_subscriber.get();
    QMetaObject::invokeMethod(subscriber, [subscriber] { subscriber->SubscribeAll(); }, Qt::AutoConnection);

    if (ReadIntSetting(kTripRecordingStarted).value_or(0) != 0) {
        cvnCDataItem<ActiveTrackRecordingState> item(kRecordingCommand, true);
        item.Record().state = 1;
        item.Record().flag = 1;
        cvnCManager::SendDataTo(kRecordingCommand, &item);
    }

    if (QObject* system = m_services.systemManager(); system != nullptr) {
        connect(system, SIGNAL(SigSdCardInsert(QString)), this, SLOT(OnSdCardInsert(QString)));
        connect(system, SIGNAL(SigSdCardRemove(QString)), this, SLOT(OnSdCardRemove(QString)));
        connect(system, SIGNAL(SigSuspend()), this, SLOT(OnSuspend()));
        connect(system, SIGNAL(SigResume(bool)), this, SLOT(OnWakeup()));
    }
    connect(this, &UgdsManager::RecreateUgdsNotify, this, &UgdsManager::OnUgdsError, Qt::QueuedConnection);
    return true;
}

std::optional<int> UgdsManager::ReadIntSetting(uint32_t id) const { return m_services.readSetting(id); }

bool UgdsManager::IsTrackRecordingActive() const
{
    const std::optional<int> started = ReadIntSetting(kTrackRecordingStarted);
    if (!started || *started == 0)
        return false;
    const std::optional<int> paused = ReadIntSetting(kTrackRecordingPaused);
    return !paused || *paused == 0;
}

// --- progress and rebuild ---

void UgdsManager::ReportProgress(int percent)
{
    emit ProgressStateNotify(percent, tr("Indexing database... %1%").arg(percent));
    QCoreApplication::processEvents();
}

void UgdsManager::ProgressCallback(void* context, int percent)
{
    if (context != nullptr)
        static_cast<UgdsManager*>(context)->ReportProgress(percent);
}

void UgdsManager::LowMemoryCallback(void* context)
{
    if (context != nullptr)
        static_cast<UgdsManager*>(context)->m_indexLowMemory.store(true);
}

void UgdsManager::RequestRecreate()
{
    if (m_recreatePending)
        return;
    m_recreatePending = true;
    emit RecreateUgdsNotify();
}

QObject* UgdsManager::MakeProgressScreen(QWidget* parent, const QString& text)
{
    QObject* screen = m_services.makeProgressScreen(parent);
    if (screen == nullptr)
        return nullptr;
    connect(this, SIGNAL(ProgressStateNotify(int,QString)), screen, SLOT(OnProgressChange(int)));
    if (auto* progress = qobject_cast<ProgressScreen*>(screen)) {
        // The indexing runs on under it: Escape must not take its progress away.
        progress->m_bCloseOnEscape = false;
        progress->SetText(text);
        progress->show();
    } else {
        screen->setProperty("text", text);
    }
    return screen;
}

void UgdsManager::CloseProgressScreen(QObject* screen)
{
    if (auto* widget = qobject_cast<QWidget*>(screen))
        widget->close();
    delete screen;
}

void UgdsManager::OnUgdsError()
{
    QObject* screen = MakeProgressScreen(m_services.mainFrame(), QString());
    m_services.setSearchTableLoaded(false);
    if (auto* progress = qobject_cast<ProgressScreen*>(screen))
        progress->SetText(tr("Indexing database..."));
    m_store->Recreate();
    m_recreatePending = false;
    m_services.setSearchTableLoaded(true);
    ShowIndexLowMemoryWarning();
    CloseProgressScreen(screen);
    m_services.showMainMap();
}

bool UgdsManager::SetUseSdCard(bool onSdCard)
{
    if (onSdCard == m_useSdCard)
        return true;
    const QString text = BuildMutablePaths(onSdCard);
    if (text.isEmpty())
        return false;
    QObject* flow = m_services.topVisibleFlow();
    QObject* screen = MakeProgressScreen(qobject_cast<QWidget*>(flow), tr("Indexing database..."));
    const bool changed = m_store->ChangeInitParameter(kUgdsParamMutablePaths, TextOf(text)) != 0;
    if (changed)
        m_useSdCard = onSdCard;
    else
        ShowIndexLowMemoryWarning();
    CloseProgressScreen(screen);
    return changed;
}

// --- storage and power events ---

void UgdsManager::EmitStorageChange()
{
    for (UGDS_Object_e kind : {UGDS_Object_e::Waypoint, UGDS_Object_e::Geocache, UGDS_Object_e::MediaPoint,
                               UGDS_Object_e::Track, UGDS_Object_e::Route})
        emit ObjectChangeNotify(kind, 0, 0);
}

void UgdsManager::OnSdCardInsert(QString)
{
    QObject* screen = MakeProgressScreen(m_services.mainFrame(), tr("Indexing database..."));
    ReportProgress(0);
    m_store->OnStorageChanged(1);
    ShowIndexLowMemoryWarning();
    EmitStorageChange();
    ReportProgress(100);
    CloseProgressScreen(screen);
}

void UgdsManager::OnSdCardRemove(QString)
{
    m_store->OnStorageRemoved(1);
    ShowIndexLowMemoryWarning();
    EmitStorageChange();
}

void UgdsManager::OnSuspend() { m_store->Suspend(); }

void UgdsManager::OnWakeup() { m_store->Resume(); }

}  // namespace UserDataObjects

// --- the bus subscriber ---

using Manager = UserDataObjects::UgdsManager;

namespace {
using SettingItem = cvnCDataItem<cvnCSettingValue>;
using IntItem = cvnCDataItem<cvnIntValue_t>;
}  // namespace

UgdsSubscriber::UgdsSubscriber(Manager* manager)
    : CvnDataConsumer(7, new IntItem(kTrackSaveStopped, true), new IntItem(kTrackRestoreFailed, true),
                      new SettingItem(Manager::kUseSdCard, true), new SettingItem(Manager::kShowWaypoints, true),
                      new SettingItem(Manager::kShowGeocaches, true),
                      new SettingItem(Manager::kShowMediaPoints, true),
                      new SettingItem(Manager::kShowGeocachesFilter, true)),
      m_manager(manager)
{
}

UgdsSubscriber::~UgdsSubscriber() { UnsubscribeAll(); }

void UgdsSubscriber::OnDataArrived(int dataId, int index)
{
    const auto id = static_cast<uint32_t>(dataId);
    cvnData* data = FindData(id, index);
    if (data == nullptr)
        return;
    if (id == kTrackSaveStopped || id == kTrackRestoreFailed) {
        if (data->Lock() == 0)
            data->Unlock();
        return;
    }
    auto* item = dynamic_cast<SettingItem*>(data);
    if (item == nullptr || item->Lock() != 0)
        return;
    const cvnCSettingValue value = item->Record();
    item->Unlock();
    Apply(id, value.GetInt());
}

void UgdsSubscriber::Apply(uint32_t dataId, int32_t value)
{
    const bool on = value != 0;
    UgdsApi* store = m_manager->Store();
    switch (dataId) {
    case Manager::kShowMediaPoints: store->SetKindsFlag(0x80, on); break;
    case Manager::kShowWaypoints: store->SetKindsFlag(0x1, on); break;
    case Manager::kShowGeocaches:
        if (on != m_showGeocaches) {
            m_showGeocaches = on;
            if (m_filterKnown)
                ApplyGeocacheBits();
        }
        break;
    case Manager::kShowGeocachesFilter:
        m_filterKnown = true;
        m_geocacheFilter = value;
        ApplyGeocacheBits();
        break;
    case Manager::kUseSdCard: m_manager->SetUseSdCard(on); break;
    default: break;
    }
}

void UgdsSubscriber::ApplyGeocacheBits()
{
    UgdsApi* store = m_manager->Store();
    if (m_geocacheFilter != kAllGeocacheBits || !m_showGeocaches)
        store->SetKindsFlag(kAllGeocacheBits, false);
    if (m_showGeocaches)
        store->SetKindsFlag(static_cast<uint32_t>(m_geocacheFilter), true);
}
