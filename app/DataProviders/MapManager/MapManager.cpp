#include "MapManager.h"

#include "AppEnvironment.h"
#include "FileUtils.h"
#include "MapProviders.h"
#include "ShellManager.h"
#include "SystemManager.h"
#include "UiHelpers.h"
#include "bvErrorLog.h"
#include "cvnCIniFile.h"
#include "cvnCManager.h"
#include "cvnHost.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnSkinNodes.h"

#include <QTimerEvent>

namespace ns_MapManager {

namespace {

constexpr const char* kSource = "MapManager";
constexpr QChar kSeparator = u'\\';

const QStringList& BasePatterns()
{
    static const QStringList patterns = {QStringLiteral("*.cvi"), QStringLiteral("*.imi"), QStringLiteral("*.tpo"),
                                         QStringLiteral("*.poi"), QStringLiteral("*.lgt"), QStringLiteral("*.rmp")};
    return patterns;
}

bool EndsWithNoCase(const QString& text, const char* suffix)
{
    return text.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

QString ReadSettingText(const cvnCSettingValue& value, bool* isText)
{
    *isText = value.GetKind() == cvnCSettingValue::kString && value.GetText() != nullptr;
    return *isText ? QString::fromUtf16(value.GetText()) : QString();
}

bool SetTextSetting(uint32_t id, const QString& text)
{
    cvnSavedSettingsComponent* settings = cvnSavedSettingsComponent::Instance();
    if (settings == nullptr)
        return false;
    const std::u16string wide = text.toStdU16String();
    return settings->SetValue(id, cvnCSettingValue(wide.c_str())) == 0;
}

}  // namespace

MapManager::MapManager(MapManagerServices services) : m_services(std::move(services)) {}

MapManager::~MapManager()
{
    CancelReloadTimer();
    if (m_subscribed) {
        if (cvnBCComponent* producer = cvnCManager::GetComponent(kMapFilesSetting))
            Unsubscribe(producer, kMapFilesSetting);
    }
    UnsubscribeAll();
}

// ---- Paths -----------------------------------------------------------------------------

bool MapManager::IsUnder(const QString& path, const QString& folder)
{
    QString base = folder;
    while (base.endsWith(kSeparator) || base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.isEmpty() || path.isEmpty())
        return false;
    if (path.compare(base, Qt::CaseInsensitive) == 0)
        return true;
    if (!path.startsWith(base, Qt::CaseInsensitive) || path.size() <= base.size())
        return false;
    const QChar next = path.at(base.size());
    return next == kSeparator || next == QLatin1Char('/');
}

QString MapManager::CanonicalOf(const QString& path) const
{
    return path.isEmpty() ? QString() : CanonicalPathOnDisk(path);
}

QString MapManager::IniPath(const char* section, const char* key) const
{
    const char* value = cvnCManager::GetIniValue(section, key);
    return CanonicalOf(value != nullptr ? QString::fromLocal8Bit(value) : QString());
}

QString MapManager::MapDataFolder() const { return IniPath("PATH", "MapData"); }

QString MapManager::GetEmptyMapName() const { return IniPath("ZANTRO_IMAGES", "EmptyMapName"); }

QString MapManager::MediaRoot() const
{
    // The system manager answers "INVALID" while no ini file is loaded.
    const QString root = m_services.mediaRoot ? m_services.mediaRoot() : QString();
    return root == QLatin1String("INVALID") ? QString() : root;
}

bool MapManager::IsUnderARoot(const QString& path) const
{
    for (const MapRoot& root : m_roots) {
        if (IsUnder(path, root.path))
            return true;
    }
    return false;
}

QStringList MapManager::GetMapRoots() const
{
    QStringList roots;
    for (const MapRoot& root : m_roots)
        roots.append(root.path);
    return roots;
}

bool MapManager::RootNeedsScan(const QString& root) const
{
    for (const MapRoot& entry : m_roots) {
        if (entry.path.compare(root, Qt::CaseInsensitive) == 0)
            return entry.needsScan;
    }
    return false;
}

const QStringList& MapManager::GetList(int list) const
{
    static const QStringList none;
    return list >= 0 && list < kListCount ? m_lists[static_cast<size_t>(list)] : none;
}

int MapManager::ChartToolsQuery() const
{
    IChartProvider* charts = GetChartProvider();
    return charts != nullptr ? charts->ToolsQuery() : 0;
}

// ---- The setting -----------------------------------------------------------------------

QString MapManager::JoinLists(const std::array<QStringList, kListCount>& lists)
{
    QStringList groups;
    for (const QStringList& list : lists)
        groups.append(list.join(QLatin1Char('|')));
    return groups.join(QStringLiteral("||"));
}

std::array<QStringList, MapManager::kListCount> MapManager::SplitLists(const QString& text)
{
    std::array<QStringList, kListCount> lists;
    const QStringList groups = text.split(QStringLiteral("||"), Qt::KeepEmptyParts);
    if (groups.size() < 2)
        return lists;
    for (int k = 0; k < kListCount && k < groups.size(); ++k)
        lists[static_cast<size_t>(k)] = groups.at(k).split(QLatin1Char('|'), Qt::KeepEmptyParts);
    return lists;
}

cvnDataCallback MapManager::GetCallback(uint32_t dataId)
{
    return dataId == kMapFilesSetting ? &MapManager::OnSettingPublished : nullptr;
}

int MapManager::OnSettingPublished(cvnBCComponent* consumer, cvnBCComponent*, uint32_t dataId, cvnData* item)
{
    auto* manager = dynamic_cast<MapManager*>(consumer);
    auto* source = dynamic_cast<cvnCDataItem<cvnCSettingValue>*>(item);
    if (manager == nullptr || source == nullptr || dataId != kMapFilesSetting)
        return 0;
    if (source->Lock() != 0)
        return 0;
    const cvnCSettingValue value = source->Record();
    source->Unlock();
    if (manager->m_mapFilesItem.Lock() != 0)
        return 0;
    manager->m_mapFilesItem.Record() = value;
    manager->m_mapFilesItem.Unlock();
    // Every publication reloads, an unchanged value too; the reload itself runs queued in the
    // manager's thread, never inside the bus delivery.
    emit manager->MMSettingsChanged();
    return 0;
}

void MapManager::StoreLists(const std::array<QStringList, kListCount>& lists)
{
    SetTextSetting(kMapFilesSetting, JoinLists(lists));
}

// ---- Initialisation --------------------------------------------------------------------

bool MapManager::Init(IStartupLog*)
{
    if (m_initialized)
        return true;
    if (cvnBCComponent* producer = cvnCManager::GetComponent(kMapFilesSetting)) {
        m_subscribed = Subscribe(producer, kMapFilesSetting, kPriority) == 0;
        // The settings deliver what they hold inside the subscription; without a delivery the
        // current value is asked for, so that the first lists follow the stored choice.
        bool empty = true;
        if (m_mapFilesItem.Lock() == 0) {
            empty = m_mapFilesItem.Record().GetKind() == cvnCSettingValue::kEmpty;
            m_mapFilesItem.Unlock();
        }
        if (empty)
            cvnCManager::GetData(&m_mapFilesItem);
    }

    m_roots.clear();
    m_roots.append({MapDataFolder(), true});
    m_roots.append({CanonicalOf(MediaRoot()), true});

    const QString defaultMap = IniPath("ZANTRO_IMAGES", "DefaultMap");
    if (!defaultMap.isEmpty() && EndsWithNoCase(defaultMap, ".mdc"))
        ReadCollection(defaultMap, &m_defaultMapFiles, nullptr);

    BuildFileSet();
    AutoSelectCharts(MediaRoot());
    ApplyProviders();
    if (m_services.setMapSkins)
        m_services.setMapSkins(m_daySkin, m_nightSkin, false);

    connect(this, &MapManager::MMSettingsChanged, this, &MapManager::ReloadMaps, Qt::QueuedConnection);
    if (m_services.cardSignals != nullptr) {
        connect(m_services.cardSignals, SIGNAL(SigSdCardInsert(QString)), this, SLOT(onSdCardInsert(QString)));
        connect(m_services.cardSignals, SIGNAL(SigSdCardRemove(QString)), this, SLOT(onSdCardRemove(QString)));
    }
    m_initialized = true;
    return true;
}

bool MapManager::ReadCollection(const QString& path, QStringList* base, QStringList* image)
{
    const std::u16string wide = path.toStdU16String();
    cvnCIniFile collection(wide.c_str());
    if (collection.Load() != 0)
        return false;
    const QString folder = ParentFolderOf(path);
    const auto read = [&](const char* section, QStringList* out) {
        if (out == nullptr)
            return;
        out->clear();
        const int count = collection.GetKeyCount(section);
        for (int i = 0; i < count; ++i) {
            const QByteArray key = QByteArray::number(i);
            const QString name = QString::fromLocal8Bit(collection.GetValue(section, key.constData()));
            if (name.isEmpty())
                continue;
            const QString file = CanonicalPathOnDisk(folder + kSeparator + name);
            if (!file.isEmpty())
                out->append(file);
        }
    };
    read("BASE", base);
    read("IMAGE", image);
    return true;
}

// ---- Building the lists ----------------------------------------------------------------

void MapManager::BuildFileSet()
{
    std::array<QStringList, kListCount> lists;
    cvnCSettingValue value;
    if (m_mapFilesItem.Lock() == 0) {
        value = m_mapFilesItem.Record();
        m_mapFilesItem.Unlock();
    }
    bool isText = false;
    const QString text = ReadSettingText(value, &isText);
    if (isText) {
        if (text == QLatin1String("Default")) {
            const QString defaultMap = IniPath("ZANTRO_IMAGES", "DefaultMap");
            if (!defaultMap.isEmpty() && !EndsWithNoCase(defaultMap, ".mdc"))
                lists[kVectorMaps] = QStringList{defaultMap};
            else if (!defaultMap.isEmpty())
                ReadCollection(defaultMap, &lists[kVectorMaps], &lists[kRasterMaps]);
        } else {
            lists = SplitLists(text);
        }
    }

    QStringList rejected;
    for (QStringList& list : lists)
        ValidateList(list, rejected);

    bool hasBaseMap = false;
    for (const QString& entry : lists[kVectorMaps])
        hasBaseMap = hasBaseMap || EndsWithNoCase(entry, ".cvi");
    if (!hasBaseMap)
        lists[kVectorMaps].prepend(GetEmptyMapName());

    m_lists = lists;
    m_rejected = rejected;
    ChooseSkins();
}

void MapManager::ValidateList(QStringList& list, QStringList& rejected) const
{
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        const QString& entry = list.at(i);
        bool keep = IsUnderARoot(entry);
        if (keep) {
            switch (CMapFileInfo::MapKindFromExtension(entry)) {
            case CMapFileInfo::kTypeOsm: {
                CMapFileInfo osm(entry, 0);
                keep = osm.State() == CMapFileInfo::kStateUsable;
                break;
            }
            case CMapFileInfo::kTypeKml:
                break;
            case CMapFileInfo::kTypeChart: {
                IChartProvider* charts = GetChartProvider();
                keep = FileExists(entry) && charts != nullptr && charts->AcceptsChart(entry);
                break;
            }
            default:
                keep = FileExists(entry);
                break;
            }
        }
        if (!keep) {
            rejected.append(entry);
            list.removeAt(i);
        }
    }
}

void MapManager::ChooseSkins()
{
    m_daySkin.clear();
    m_nightSkin.clear();
    const char* custom = cvnCManager::GetIniValue("SKIN", "CustomSkinPath");
    const char* standard = cvnCManager::GetIniValue("SKIN", "DefaultSkinPath");
    if (custom == nullptr || custom[0] == '\0' || standard == nullptr || standard[0] == '\0')
        return;
    const QString customFolder = WithTrailingBackslash(CanonicalOf(QString::fromLocal8Bit(custom)));
    const QString defaultFolder = WithTrailingBackslash(CanonicalOf(QString::fromLocal8Bit(standard)));
    const QString mapData = MapDataFolder();
    for (const QString& file : m_lists[kVectorMaps]) {
        const bool inMapData = IsUnder(file, mapData);
        const QString firstFolder = inMapData ? defaultFolder : customFolder;
        const QString mapFolder = WithTrailingBackslash(ParentFolderOf(file));
        CMapFileInfo info(file, inMapData ? 1 : 0);
        if (info.GetType() != CMapFileInfo::kTypeDetailed)
            continue;
        bool picked = false;
        if (!info.DaySkin().isEmpty()) {
            m_daySkin = PickSkin(info.DaySkin(), firstFolder, mapFolder, inMapData);
            picked = picked || !m_daySkin.isEmpty();
        }
        if (!info.NightSkin().isEmpty()) {
            m_nightSkin = PickSkin(info.NightSkin(), firstFolder, mapFolder, inMapData);
            picked = picked || !m_nightSkin.isEmpty();
        }
        if (picked)
            break;
    }
}

QString MapManager::PickSkin(const QString& name, const QString& firstFolder, const QString& mapFolder,
                             bool inMapData) const
{
    const QString a = firstFolder + name;
    const QString b = mapFolder + name;
    const bool hasA = FileExists(a);
    const bool hasB = FileExists(b);
    if (inMapData && hasA && hasB) {
        const int32_t stampA = cvnSkin::ReadSkinFileStamp(a.toStdU16String());
        const int32_t stampB = cvnSkin::ReadSkinFileStamp(b.toStdU16String());
        return CanonicalOf(stampB > stampA ? b : a);
    }
    if (hasA)
        return CanonicalOf(a);
    if (inMapData && hasB)
        return CanonicalOf(b);
    return QString();
}

// ---- Scanning --------------------------------------------------------------------------

const QList<CMapFileInfo>& MapManager::GetMapFiles()
{
    bool scan = false;
    for (const MapRoot& root : m_roots)
        scan = scan || root.needsScan;
    if (!scan)
        return m_installed;
    const ShellWaitScreen::Token wait = ShellWaitScreen::Show();
    // Thousands of files in a few hundred folders, each read for its header: each folder is
    // resolved once.
    const cvnHost::PathScanScope folders;
    for (MapRoot& root : m_roots) {
        if (!root.needsScan)
            continue;
        ScanRoot(root);
        root.needsScan = false;
    }
    CMapFileInfo::ClassifyProducts(m_installed);
    ShellWaitScreen::Hide(wait);
    return m_installed;
}

void MapManager::ScanRoot(const MapRoot& root)
{
    if (root.path.isEmpty())
        return;
    QStringList patterns = BasePatterns();
    if (GetChartProvider() != nullptr)
        patterns.append(QStringLiteral("*.nv2"));
    if (IOsmProvider* osm = GetOsmProvider())
        patterns.append(osm->FilePattern());
    patterns.append(QStringLiteral("*.kml"));
    patterns.append(QStringLiteral("*.kmz"));

    QStringList found;
    FindFilesRecursive(root.path, patterns, found, kScanDepth, false, false);
    const bool inMapData = IsUnder(root.path, MapDataFolder());
    const QString emptyMap = GetEmptyMapName();
    QString poiFolder = QString::fromLocal8Bit(cvnCManager::GetIniValue("UGDS", "CustomPOIsFolder"));
    poiFolder.replace(kSeparator, QLatin1Char('/'));
    // A folder named without its closing separator still means the folder.
    if (!poiFolder.isEmpty() && !poiFolder.endsWith(QLatin1Char('/')))
        poiFolder.append(QLatin1Char('/'));
    // The root is canonical and the search gives the names as on the disk: the hits are too.
    for (const QString& file : found) {
        if (file.compare(emptyMap, Qt::CaseInsensitive) == 0)
            continue;
        if (EndsWithNoCase(file, ".kml") || EndsWithNoCase(file, ".kmz")) {
            if (poiFolder.isEmpty())
                continue;
            QString slashed = file;
            slashed.replace(kSeparator, QLatin1Char('/'));
            if (!slashed.contains(poiFolder + LastPathComponent(file)))
                continue;
        }
        m_installed.append(CMapFileInfo::FromPathOnDisk(file, inMapData ? 1 : 0));
    }
}

// ---- Providers and charts --------------------------------------------------------------

void MapManager::ApplyProviders()
{
    if (IChartProvider* charts = GetChartProvider())
        charts->SetCharts(m_lists[kCharts]);
    if (IOsmProvider* osm = GetOsmProvider()) {
        if (m_lists[kOsmMaps].isEmpty())
            osm->Close();
        else
            osm->Open(m_lists[kOsmMaps].first(), nullptr, AppDirectory() + QStringLiteral("/APP/osm2cor.tbl"));
    }
}

bool MapManager::AutoSelectCharts(const QString& folder)
{
    // Without a chart provider every chart is rejected, so a selection of charts would only
    // drop the user's other maps from the stored choice.
    if (GetChartProvider() == nullptr || folder.isEmpty())
        return false;
    // A serial from the service, else from the shell manager when it exists.
    const auto serial = [](const std::function<QByteArray()>& service, QByteArray (ShellManager::*read)()) {
        if (service)
            return service();
        return ShellManager::singleton_t::Exists() ? (ShellManager::singleton_t::Instance()->*read)() : QByteArray();
    };
    if (serial(m_services.currentSdSerial, &ShellManager::CurrentSdSerial) ==
        serial(m_services.rememberedSdSerial, &ShellManager::LastSdSerial))
        return false;
    m_lists[kCharts].clear();
    QStringList found;
    FindFilesRecursive(folder, {QStringLiteral("*.nv2")}, found, kScanDepth, false, false);
    if (found.isEmpty())
        return false;
    QStringList baseMaps;
    for (const QString& entry : m_lists[kVectorMaps]) {
        if (entry.size() >= 4 && EndsWithNoCase(entry, ".cvi"))
            baseMaps.append(entry);
    }
    m_lists[kVectorMaps] = baseMaps;
    QStringList charts;
    for (const QString& chart : found) {
        const QString canonical = CanonicalOf(chart);
        if (!canonical.isEmpty())
            charts.append(canonical);
    }
    m_lists[kCharts] = charts;
    StoreLists(m_lists);
    SetTextSetting(kMapTypesSetting, QString());
    return true;
}

// ---- Reload ----------------------------------------------------------------------------

void MapManager::ReloadMaps()
{
    const ShellWaitScreen::Token wait = ShellWaitScreen::Show();
    const QString day = m_daySkin;
    const QString night = m_nightSkin;
    BuildFileSet();
    ApplyProviders();
    if (m_services.setSelectedFiles)
        m_services.setSelectedFiles(m_lists[kOverlays]);

    emit MapsReloading();
    cvnCManager::SuspendComponents();
    const int restarted = m_services.restartPlatform ? m_services.restartPlatform() : 0;
    if ((day != m_daySkin || night != m_nightSkin) && m_services.setMapSkins)
        m_services.setMapSkins(m_daySkin, m_nightSkin, true);
    cvnCManager::ResumeComponents();
    emit MapsReloaded();
    // Whoever holds map handles has rebuilt on MapsReloaded(); a failed restart is then told
    // apart rather than passed off as a reload.
    if (restarted != 0) {
        bvErrorLog_Write(kSource, __LINE__, "The map platform did not restart after the reload.");
        emit MapsReloadingError();
    }
    ShellWaitScreen::Hide(wait);
}

// ---- Cards -----------------------------------------------------------------------------

void MapManager::CancelReloadTimer()
{
    if (m_reloadTimer != 0) {
        killTimer(m_reloadTimer);
        m_reloadTimer = 0;
    }
}

bool MapManager::ForgetFilesUnder(const QString& folder)
{
    if (folder.isEmpty()) {
        m_installed.clear();
        for (MapRoot& root : m_roots)
            root.needsScan = true;
        return !m_roots.isEmpty();
    }
    bool changed = false;
    for (MapRoot& root : m_roots) {
        if (IsUnder(root.path, folder)) {
            root.needsScan = true;
            changed = true;
        }
    }
    for (qsizetype i = m_installed.size() - 1; i >= 0; --i) {
        if (IsUnder(m_installed.at(i).Path(), folder)) {
            m_installed.removeAt(i);
            changed = true;
        }
    }
    return changed;
}

void MapManager::onSdCardInsert(QString path)
{
    const bool hadTimer = m_reloadTimer != 0;
    CancelReloadTimer();
    const QString folder = CanonicalOf(path);
    ForgetFilesUnder(folder);
    bool marked = false;
    for (MapRoot& root : m_roots) {
        if (IsUnder(root.path, folder)) {
            root.needsScan = true;
            marked = true;
        }
    }
    if (!marked && !folder.isEmpty())
        m_roots.append({folder, true});
    bool reload = hadTimer;
    for (const QString& rejected : m_rejected)
        reload = reload || IsUnder(rejected, folder);
    const bool charts = AutoSelectCharts(folder);
    if (reload || charts)
        ReloadMaps();
    emit FileSetChanged();
}

void MapManager::onSdCardRemove(QString path)
{
    const QString folder = CanonicalOf(path);
    bool changed = ForgetFilesUnder(folder);
    for (qsizetype i = m_roots.size() - 1; i >= 0; --i) {
        if (IsUnder(m_roots.at(i).path, folder)) {
            m_roots.removeAt(i);
            changed = true;
        }
    }
    bool inUse = false;
    for (const QStringList& list : m_lists) {
        for (const QString& entry : list)
            inUse = inUse || IsUnder(entry, folder);
    }
    if (!inUse) {
        if (changed)
            emit FileSetChanged();
        return;
    }
    const bool present = m_services.isSdCardPresent ? m_services.isSdCardPresent() : SystemManager::IsSdCardPresent();
    if (present) {
        // The host still sees a card: perhaps the same one coming back; wait before reloading.
        if (m_reloadTimer == 0)
            m_reloadTimer = startTimer(m_services.reloadDelayMs);
        return;
    }
    ReloadMaps();
    if (changed)
        emit FileSetChanged();
}

void MapManager::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_reloadTimer || m_reloadTimer == 0) {
        QObject::timerEvent(event);
        return;
    }
    CancelReloadTimer();
    ReloadMaps();
}

// ---- Deleting --------------------------------------------------------------------------

void MapManager::DeleteMaps(QStringList files)
{
    std::array<QStringList, kListCount> lists = m_lists;
    bool removed = false;
    for (QStringList& list : lists) {
        for (qsizetype i = list.size() - 1; i >= 0; --i) {
            if (files.contains(list.at(i), Qt::CaseInsensitive)) {
                list.removeAt(i);
                removed = true;
            }
        }
    }
    if (removed) {
        // The files go once the platform no longer holds them open.
        new CDeleteMaps_Helper(this, files);
        StoreLists(lists);
        return;
    }
    bool deleted = false;
    for (const QString& file : files)
        deleted = DeleteFileAt(file) || deleted;
    if (deleted) {
        ForgetFilesUnder(QString());
        emit FileSetChanged();
    }
}

CDeleteMaps_Helper::CDeleteMaps_Helper(MapManager* manager, QStringList files)
    : QObject(manager), m_manager(manager), m_files(std::move(files))
{
    // A child of the manager, so that it goes with it should no reload ever come.
    m_connection = connect(manager, &MapManager::MapsReloaded, this, &CDeleteMaps_Helper::DeleteMaps, Qt::QueuedConnection);
}

void CDeleteMaps_Helper::DeleteMaps()
{
    disconnect(m_connection);
    m_manager->DeleteMaps(m_files);
    delete this;
}

}  // namespace ns_MapManager
