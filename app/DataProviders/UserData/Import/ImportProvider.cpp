#include "ImportProvider.h"

#include "TescaManager.h"
#include "UgdsManager.h"
#include "cvnCDataItem.h"
#include "cvnCSettingValue.h"
#include "cvnHostFile.h"

#include <QStringList>

void RegisterImportTypes()
{
    static const bool done = [] {
        qRegisterMetaType<ImportList>("ImportList");
        qRegisterMetaType<UGDS_ImportStats_t>("UGDS_ImportStats_t");
        return true;
    }();
    (void)done;
}

namespace ns_Import {

namespace {

using SettingItem = cvnCDataItem<cvnCSettingValue>;

const QString kDeviceRoot = QStringLiteral("HDD\\");
const QString kCardRoot = QStringLiteral("SDMMC\\");
const QString kUp = QStringLiteral("..");

bool IsImportable(const QString& name)
{
    for (const char* ending : {".gpx", ".loc", ".kml"})
        if (name.endsWith(QLatin1String(ending), Qt::CaseInsensitive))
            return true;
    return false;
}

QSharedPointer<ImportListItem> Item(const QString& name, int folder)
{
    auto item = QSharedPointer<ImportListItem>::create();
    item->name = name;
    item->folder = folder;
    return item;
}

}  // namespace

ImportProvider::ImportProvider(bool sdCard, uint32_t objectKinds, ImportProviderServices services)
    : CvnDataConsumer(1, new SettingItem(kUseSdCard, true)), m_services(std::move(services)), m_objectKinds(objectKinds)
{
    RegisterImportTypes();
    if (!m_services.iniString)
        m_services.iniString = [](const QString& key) -> std::optional<QString> {
            const char* value = TescaManager::GetIniString("UGDS", key.toLatin1().constData());
            if (value == nullptr)
                return std::nullopt;
            return QString::fromUtf8(value);
        };
    SubscribeAll();
    SetSourcePaths(sdCard);
    if (UserDataObjects::UgdsManager* manager = UserDataObjects::UgdsManager::Instance())
        connect(manager, SIGNAL(ProgressStateNotify(int,QString)), this, SIGNAL(sigImportProgress(int)));
}

ImportProvider::~ImportProvider() { UnsubscribeAll(); }

QString ImportProvider::IniValue(const QString& key) const { return m_services.iniString(key).value_or(QString()); }

void ImportProvider::SetSourcePaths(bool sdCard)
{
    m_hddDataFolder = IniValue(QStringLiteral("HddPath"));
    m_sdDataFolder = IniValue(QStringLiteral("SdPath"));
    m_root = sdCard ? kCardRoot : kDeviceRoot;
    m_currentFolder = m_root;
    m_fromSdCard = sdCard;
    m_selected = -1;
}

bool ImportProvider::IsFolderShown(const QString& name) const
{
    if (name == QLatin1String(".") || name == kUp)
        return false;
    static const QStringList kStoreFolders = {QStringLiteral("Waypoints"), QStringLiteral("Geocaches"),
                                              QStringLiteral("Tracks"), QStringLiteral("Routes")};
    if (!kStoreFolders.contains(name))
        return true;
    // Browsing the card while the store keeps its data on the device hides nothing.
    if (m_fromSdCard && !m_storeOnSdCard)
        return true;
    const QString& dataFolder = m_fromSdCard ? m_sdDataFolder : m_hddDataFolder;
    return m_currentFolder != dataFolder;
}

bool ImportProvider::ListFolder()
{
    m_entries.clear();
    ImportList folders;
    ImportList files;
    if (!IsAtRoot())
        folders.append(Item(kUp, 1));
    const std::u16string pattern = (m_currentFolder + QStringLiteral("*.*")).toStdU16String();
    cvnHost::FindEntry entry;
    cvnHost::Ref<cvnHost::Search> search = cvnHost::FindFirst(pattern, entry);
    int seen = 0;
    for (bool more = static_cast<bool>(search); more && seen < kMaxEntries; more = search->Next(entry), ++seen) {
        const QString name = QString::fromStdU16String(entry.name);
        if (entry.stat.directory) {
            if (IsFolderShown(name))
                folders.append(Item(name, 1));
        } else if (IsImportable(name)) {
            files.append(Item(name, 0));
        }
    }
    m_entries = folders + files;
    return true;
}

void ImportProvider::Refresh()
{
    ListFolder();
    emit sigFolderSelected(m_entries, m_currentFolder, true);
}

void ImportProvider::SelectItem(int row)
{
    m_selected = -1;
    if (row < 0 || row >= m_entries.size()) {
        emit sigFolderSelected(m_entries, m_currentFolder, false);
        return;
    }
    const ImportListItem& item = *m_entries[row];
    if (item.folder == 0) {
        m_selected = row;
        emit sigFileSelected(item.name);
        return;
    }
    if (item.name == kUp) {
        if (IsAtRoot()) {
            emit sigFolderSelected(m_entries, m_currentFolder, false);
            return;
        }
        // Back past the trailing '\' to the one before it; the first character is not looked at.
        const qsizetype cut = m_currentFolder.lastIndexOf(QLatin1Char('\\'), m_currentFolder.size() - 2);
        m_currentFolder = cut >= 1 ? m_currentFolder.left(cut + 1) : m_root;
    } else {
        m_currentFolder += item.name + QLatin1Char('\\');
    }
    ListFolder();
    emit sigFolderSelected(m_entries, m_currentFolder, true);
}

bool ImportProvider::IsAtRoot() const { return m_currentFolder == m_root; }

void ImportProvider::ImportSelected()
{
    UGDS_ImportStats_t statistics;
    if (m_selected < 0 || m_selected >= m_entries.size()) {
        emit sigImportCompleted(QString(), false, statistics);
        return;
    }
    const QString name = m_entries[m_selected]->name;
    UserDataObjects::UgdsManager* manager = UserDataObjects::UgdsManager::Instance();
    const bool imported = manager != nullptr && manager->ImportFile(m_currentFolder + name, &statistics, m_objectKinds);
    emit sigImportCompleted(name, imported, statistics);
}

void ImportProvider::SetSource(bool sdCard)
{
    SetSourcePaths(sdCard);
    ListFolder();
    emit sigFolderSelected(m_entries, m_currentFolder, true);
}

bool ImportProvider::IsSdCardPresent() const { return cvnHost::StatPath(kCardRoot.toStdU16String()).has_value(); }

bool ImportProvider::ConnectFolderSelected(QObject* receiver, const char* slot)
{
    return receiver != nullptr && slot != nullptr &&
           connect(this, SIGNAL(sigFolderSelected(const ImportList&, QString, bool)), receiver, slot);
}

bool ImportProvider::ConnectFileSelected(QObject* receiver, const char* slot)
{
    return receiver != nullptr && slot != nullptr && connect(this, SIGNAL(sigFileSelected(QString)), receiver, slot);
}

bool ImportProvider::ConnectImportCompleted(QObject* receiver, const char* slot)
{
    return receiver != nullptr && slot != nullptr &&
           connect(this, SIGNAL(sigImportCompleted(QString, bool, UGDS_ImportStats_t)), receiver, slot);
}

bool ImportProvider::ConnectImportProgress(QObject* receiver, const char* slot)
{
    return receiver != nullptr && slot != nullptr && connect(this, SIGNAL(sigImportProgress(int)), receiver, slot);
}

void ImportProvider::OnDataArrived(int dataId, int index)
{
    if (static_cast<uint32_t>(dataId) != kUseSdCard)
        return;
    auto* item = dynamic_cast<SettingItem*>(FindData(kUseSdCard, index));
    if (item == nullptr || item->Lock() != 0)
        return;
    const int value = item->Record().GetInt();
    item->Unlock();
    m_storeOnSdCard = value == 1;
}

IImportProviderPtr CreateImportProvider(bool sdCard, uint32_t objectKinds)
{
    return IImportProviderPtr(new ImportProvider(sdCard, objectKinds));
}

}  // namespace ns_Import
