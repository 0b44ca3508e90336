#include "MapSelectionModel.h"

#include "MapManager.h"
#include "SystemManager.h"
#include "TescaManager.h"
#include "bvErrorLog.h"
#include "cvnSavedSettingsComponent.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>

namespace ns_MapManager {

namespace {

constexpr const char* kSource = "MapSelectionModel";

// Separators of the stored texts: one to four pilcrows.
const QString kS0 = QString(1, QChar(kPathKeySeparator));
const QString kS1 = QString(2, QChar(kPathKeySeparator));
const QString kS2 = QString(3, QChar(kPathKeySeparator));
const QString kS3 = QString(4, QChar(kPathKeySeparator));

constexpr char16_t kGrave = u'`';

// Map types by bit.
constexpr uint32_t TypeBit(int type) { return 1u << type; }
constexpr uint32_t TypeRange(int first, int last)
{
    uint32_t mask = 0;
    for (int t = first; t <= last; ++t)
        mask |= TypeBit(t);
    return mask;
}

// A stored value holds no pilcrow: the settings file cannot keep one.
QString Escape(QString text)
{
    text.replace(QString(QChar(kGrave)), QStringLiteral("`'"));
    text.replace(QChar(kPathKeySeparator), QStringLiteral("`|"));
    return text;
}

QString Unescape(QString text)
{
    text.replace(QStringLiteral("`|"), QString(QChar(kPathKeySeparator)));
    text.replace(QStringLiteral("`'"), QString(QChar(kGrave)));
    return text;
}

QString ReadText(uint32_t id)
{
    cvnSavedSettingsComponent* settings = cvnSavedSettingsComponent::Instance();
    if (settings == nullptr)
        return QString();
    const cvnCSettingValue value = settings->GetValue(id);
    return value.GetText() != nullptr ? QString::fromUtf16(value.GetText()) : QString();
}

bool WriteText(uint32_t id, const QString& text)
{
    cvnSavedSettingsComponent* settings = cvnSavedSettingsComponent::Instance();
    const std::u16string wide = text.toStdU16String();
    if (settings == nullptr || settings->SetValue(id, cvnCSettingValue(wide.c_str())) != 0) {
        bvErrorLog_Write(kSource, __LINE__, "A map selection setting could not be stored.");
        return false;
    }
    return true;
}

// The child with that key (exact); null when none.
IPresentation* FindByKey(CPresentationList* list, const QString& key)
{
    return list != nullptr ? list->Find(key) : nullptr;
}

// Text before the first separator; the whole text without one.
QString Head(const QString& text, const QString& separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? text : text.left(at);
}

// The pieces after the first.
QStringList Tail(const QString& text, const QString& separator)
{
    QStringList pieces = text.split(separator, Qt::KeepEmptyParts);
    pieces.removeFirst();
    return pieces;
}

// Entries "key, separator, inner" of the children whose inner part is not empty, joined.
QString JoinEntries(CPresentationList* list, const QString& inner, const QString& join,
                    const std::function<QString(IPresentation*)>& innerOf)
{
    QStringList entries;
    for (int i = 0; list != nullptr && i < list->Count(); ++i) {
        IPresentation* node = list->At(i);
        if (node == nullptr)
            continue;
        const QString part = innerOf(node);
        if (!part.isEmpty())
            entries.append(node->GetKey() + inner + part);
    }
    return entries.join(join);
}

// Keys of the children in the state, joined with one pilcrow.
QString KeysInState(CPresentationList* list, int state)
{
    QStringList keys;
    for (int i = 0; list != nullptr && i < list->Count(); ++i) {
        IPresentation* node = list->At(i);
        if (node != nullptr && node->GetState() == state)
            keys.append(node->GetKey());
    }
    return keys.join(kS0);
}

int SortKeyOf(IPresentation* node)
{
    const auto* group = dynamic_cast<CGroupPresentation*>(node);
    return group != nullptr ? group->GetSortKey() : 0;
}

}  // namespace

CMapSel_SignalHandling::CMapSel_SignalHandling(MapManager* manager)
    : QObject(nullptr), m_manager(manager), m_types(std::make_unique<CPresentationList>())
{
    Build(true);
    if (m_manager != nullptr)
        connect(m_manager.data(), &MapManager::FileSetChanged, this, &CMapSel_SignalHandling::OnMapsReloaded);
}

// The tree goes before the copy its file nodes point into.
CMapSel_SignalHandling::~CMapSel_SignalHandling()
{
    m_types.reset();
    m_installed.reset();
}

void CMapSel_SignalHandling::ConnectDataStateChanged(const QObject* receiver, const char* method)
{
    connect(this, SIGNAL(DataStateChanged()), receiver, method);
}

void CMapSel_SignalHandling::ConnectDataChanging(const QObject* receiver, const char* method)
{
    connect(this, SIGNAL(DataChanging()), receiver, method, Qt::DirectConnection);
}

void CMapSel_SignalHandling::ConnectDataChanged(const QObject* receiver, const char* method)
{
    connect(this, SIGNAL(DataChanged()), receiver, method);
}

const QStringList& CMapSel_SignalHandling::DefaultMapFiles() const
{
    static const QStringList none;
    return m_manager != nullptr ? m_manager->GetDefaultMapFiles() : none;
}

void CMapSel_SignalHandling::DeleteMaps(const QStringList& files)
{
    if (m_manager == nullptr || files.isEmpty())
        return;
    // Posted to the manager: dropped should it go first.
    QMetaObject::invokeMethod(m_manager.data(), [manager = m_manager.data(), files] { manager->DeleteMaps(files); },
                              Qt::QueuedConnection);
}

void CMapSel_SignalHandling::OnMapsReloaded()
{
    emit DataChanging();
    Build(false);
    emit DataChanged();
}

void CMapSel_SignalHandling::Build(bool first)
{
    // The new copy and tree are made before the old pair goes: a rebuild reads the old tree.
    std::unique_ptr<std::vector<CMapFileInfo>> oldInstalled = std::move(m_installed);
    std::unique_ptr<CPresentationList> oldTypes = std::move(m_types);
    m_types = std::make_unique<CPresentationList>();
    m_installed = std::make_unique<std::vector<CMapFileInfo>>();
    m_selectedFiles.clear();

    if (m_manager != nullptr) {
        const QList<CMapFileInfo>& files = m_manager->GetMapFiles();
        m_installed->assign(files.cbegin(), files.cend());
        for (CMapFileInfo& record : *m_installed) {
            CFilePresentation* file = new CFilePresentation(record);
            AddFileToTree(*this, file);
            delete file;  // null once the tree took it
        }
        for (int k = 0; k < MapManager::kListCount; ++k)
            m_selectedFiles += m_manager->GetList(k);
    }

    for (int i = m_types->Count() - 1; i >= 0; --i) {
        IPresentation* type = m_types->At(i);
        if (type == nullptr)
            continue;
        type->Prune(true);
        const CPresentationList* products = type->GetChildren();
        if (products == nullptr || products->Count() == 0)
            m_types->RemoveAt(i);
        else
            type->RefreshFlags();
    }
    m_types->Sort([](IPresentation* a, IPresentation* b) { return SortKeyOf(a) < SortKeyOf(b); });

    if (first) {
        QStringList loaded;
        for (const QString& file : m_selectedFiles) {
            if (!m_changedKeys.contains(file, Qt::CaseInsensitive))
                loaded.append(file);
        }
        for (int i = 0; i < m_types->Count(); ++i)
            m_types->At(i)->CheckSelectedFiles(loaded, kQuietFlags);
    }
    if (!m_changedKeys.isEmpty()) {
        // A copy: re-applying edits the list.
        const QStringList keys = m_changedKeys;
        for (int i = 0; i < m_types->Count(); ++i)
            m_types->At(i)->ApplyChangedKeys(keys, kReapplyFlags);
    }
    for (int i = 0; i < m_types->Count(); ++i)
        m_changedKeys += m_types->At(i)->CollectChangedKeys();
    m_changedKeys.removeDuplicates();

    if (first) {
        m_stored.types = Unescape(ReadText(kMapTypesSetting));
        m_stored.products = Unescape(ReadText(kMapProductsSetting));
        m_stored.prodFiles = Unescape(ReadText(kMapProdFilesSetting));
        Apply(*m_types, m_stored);
    } else if (oldTypes != nullptr) {
        Apply(*m_types, Serialise(*oldTypes));
    }

    oldTypes.reset();
    oldInstalled.reset();
}

CMapSel_SignalHandling::Texts CMapSel_SignalHandling::Serialise(CPresentationList& types)
{
    Texts texts;
    texts.types = KeysInState(&types, kChecked);
    texts.products = JoinEntries(&types, kS1, kS2, [](IPresentation* type) {
        return JoinEntries(type->GetChildren(), kS0, kS1,
                           [](IPresentation* product) { return KeysInState(product->GetChildren(), kChecked); });
    });
    texts.prodFiles = JoinEntries(&types, kS2, kS3, [](IPresentation* type) {
        return JoinEntries(type->GetChildren(), kS1, kS2, [](IPresentation* product) {
            return JoinEntries(product->GetChildren(), kS0, kS1,
                               [](IPresentation* group) { return KeysInState(group->GetChildren(), kUnchecked); });
        });
    });
    return texts;
}

void CMapSel_SignalHandling::Apply(CPresentationList& types, const Texts& texts)
{
    if (!texts.types.isEmpty()) {
        for (const QString& key : texts.types.split(kS0, Qt::KeepEmptyParts)) {
            if (IPresentation* type = FindByKey(&types, key))
                type->SetState(true, kRestoreFlags);
        }
    }
    if (!texts.products.isEmpty()) {
        for (const QString& typePart : texts.products.split(kS2, Qt::KeepEmptyParts)) {
            IPresentation* type = FindByKey(&types, Head(typePart, kS1));
            if (type == nullptr)
                continue;
            for (const QString& productPart : Tail(typePart, kS1)) {
                IPresentation* product = FindByKey(type->GetChildren(), Head(productPart, kS0));
                if (product == nullptr)
                    continue;
                for (const QString& groupKey : Tail(productPart, kS0)) {
                    if (IPresentation* group = FindByKey(product->GetChildren(), groupKey)) {
                        group->SetState(true, kRestoreFlags);
                        product->SetState(true, kRestoreFlags);
                    }
                }
            }
        }
    }
    if (!texts.prodFiles.isEmpty()) {
        for (const QString& typePart : texts.prodFiles.split(kS3, Qt::KeepEmptyParts)) {
            IPresentation* type = FindByKey(&types, Head(typePart, kS2));
            if (type == nullptr)
                continue;
            for (const QString& productPart : Tail(typePart, kS2)) {
                IPresentation* product = FindByKey(type->GetChildren(), Head(productPart, kS1));
                if (product == nullptr)
                    continue;
                for (const QString& groupPart : Tail(productPart, kS1)) {
                    IPresentation* group = FindByKey(product->GetChildren(), Head(groupPart, kS0));
                    if (group == nullptr)
                        continue;
                    for (const QString& fileKey : Tail(groupPart, kS0)) {
                        if (IPresentation* file = FindByKey(group->GetChildren(), fileKey))
                            file->SetState(false, kRestoreFlags);
                    }
                }
            }
        }
    }
}

QStringList CMapSel_SignalHandling::Collect(const CollectOptions& options, bool* worldMap)
{
    QStringList paths;
    bool world = false;
    std::function<void(IPresentation*)> walk = [&](IPresentation* node) {
        if (node == nullptr || (options.checkedOnly && node->GetState() != kChecked))
            return;
        if (node->GetKind() == kFileNode) {
            auto* file = static_cast<CFilePresentation*>(node);
            const int type = file->GetType();
            if (type < 0 || type > 31 || (options.types & TypeBit(type)) == 0)
                return;
            if (options.withoutProtected && file->IsProtected())
                return;
            paths.append(file->GetPath());
            world = world || type == CMapFileInfo::kTypeBase;
            return;
        }
        for (CPresentationList* list : {node->GetChildren(), node->GetHiddenChildren()}) {
            for (int i = 0; list != nullptr && i < list->Count(); ++i)
                walk(list->At(i));
        }
    };
    for (int i = 0; i < m_types->Count(); ++i)
        walk(m_types->At(i));
    if (options.emptyMapFirst && !world && m_manager != nullptr) {
        paths.prepend(m_manager->GetEmptyMapName());
        world = true;
    }
    if (worldMap != nullptr)
        *worldMap = world;
    return paths;
}

bool CMapSel_SignalHandling::HasFileSetChanged()
{
    const QStringList checked = Collect({TypeRange(1, 10), true, true, false});
    if (checked.size() != m_selectedFiles.size())
        return true;
    for (const QString& path : checked) {
        const bool known = std::any_of(m_selectedFiles.cbegin(), m_selectedFiles.cend(),
                                       [&](const QString& selected) { return SameByLanguage(path, selected); });
        if (!known)
            return true;
    }
    return false;
}

int CMapSel_SignalHandling::GetAllStorageFlags()
{
    int flags = 0;
    for (int i = 0; i < m_types->Count(); ++i) {
        if (const IPresentation* type = m_types->At(i))
            flags |= type->GetStorageFlags();
    }
    return flags;
}

bool CMapSel_SignalHandling::DeleteAllMaps()
{
    DeleteMaps(Collect({TypeRange(1, 7), false, false, true}));
    return true;
}

void CMapSel_SignalHandling::Save()
{
    // Without a manager nothing was built from the installed files: the stored selection stays.
    if (m_manager == nullptr)
        return;
    const Texts texts = Serialise(*m_types);
    const std::array<std::pair<QString Texts::*, uint32_t>, 3> settings = {{
        {&Texts::types, kMapTypesSetting},
        {&Texts::products, kMapProductsSetting},
        {&Texts::prodFiles, kMapProdFilesSetting},
    }};
    for (const auto& [field, id] : settings) {
        // What was written is the stored text from now on, so that a later save back to the
        // first text is written too.
        if (!SameByLanguage(texts.*field, m_stored.*field) && WriteText(id, Escape(texts.*field)))
            m_stored.*field = texts.*field;
    }
    if (HasFileSetChanged()) {
        std::array<QStringList, MapManager::kListCount> lists;
        lists[MapManager::kVectorMaps] = Collect({TypeRange(1, 6), true, true, false});
        lists[MapManager::kRasterMaps] = Collect({TypeBit(CMapFileInfo::kTypeRaster), false, true, false});
        lists[MapManager::kCharts] = Collect({TypeBit(CMapFileInfo::kTypeChart), false, true, false});
        lists[MapManager::kOsmMaps] = Collect({TypeBit(CMapFileInfo::kTypeOsm), false, true, false});
        lists[MapManager::kOverlays] = Collect({TypeBit(CMapFileInfo::kTypeKml), false, true, false});
        // The manager now loads these: a later save compares with them, not with the old ones.
        if (WriteText(MapManager::kMapFilesSetting, MapManager::JoinLists(lists))) {
            m_selectedFiles.clear();
            for (const QStringList& list : lists)
                m_selectedFiles += list;
        }
    }
    if (cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance())
        store->Save();
}

std::shared_ptr<IMapSelectionModel> CreateMapSelectionModel()
{
    MapManager* manager = nullptr;
    if (SystemManager::Exists()) {
        if (TescaManager* tesca = SystemManager::Instance()->GetTescaManager())
            manager = tesca->GetMapManager();
    }
    return std::make_shared<CMapSel_SignalHandling>(manager);
}

}  // namespace ns_MapManager
