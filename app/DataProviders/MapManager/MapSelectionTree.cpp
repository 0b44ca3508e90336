#include "MapSelectionTree.h"

#include "CMapResourceDirectory.h"
#include "FileUtils.h"
#include "LanguageSortTable.h"
#include "TescaManager.h"

#include <QCoreApplication>

#include <optional>

namespace ns_MapManager {

namespace {

const char* const kUnknownProvider = QT_TRANSLATE_NOOP("QObject", "[Unknown provider]");
const char* const kWorldMaps = QT_TRANSLATE_NOOP("QObject", "World Maps");
const char* const kDetailedMaps = QT_TRANSLATE_NOOP("QObject", "Detailed Maps");
const char* const kOverlayMaps = QT_TRANSLATE_NOOP("QObject", "Overlay Maps");
const char* const kImageMaps = QT_TRANSLATE_NOOP("QObject", "Image Maps");
const char* const kChartMaps = QT_TRANSLATE_NOOP("QObject", "Navionics Maps");
const char* const kOsmMaps = QT_TRANSLATE_NOOP("QObject", "OSM Maps");
const char* const kKmlMaps = QT_TRANSLATE_NOOP("QObject", "KML Maps");
// The three product lines of detailed maps that classification tells apart.
const char* const kRoutableTopoMaps = QT_TRANSLATE_NOOP("QObject", "Routable Topographic Maps");
const char* const kStreetMaps = QT_TRANSLATE_NOOP("QObject", "Street Maps");
const char* const kTopoMaps = QT_TRANSLATE_NOOP("QObject", "Topographic Maps");

const char* const kImageNameLabel = QT_TRANSLATE_NOOP("QObject", "Image name");
const char* const kVersionLabel = QT_TRANSLATE_NOOP("QObject", "Version");
const char* const kProviderLabel = QT_TRANSLATE_NOOP("QObject", "Provider");
const char* const kProductLabel = QT_TRANSLATE_NOOP("QObject", "Product");
const char* const kDateLabel = QT_TRANSLATE_NOOP("QObject", "Creation date");
const char* const kCategoriesLabel = QT_TRANSLATE_NOOP("QObject", "Categories count");
const char* const kPoisLabel = QT_TRANSLATE_NOOP("QObject", "POI objects count");
const char* const kRegionsLabel = QT_TRANSLATE_NOOP("QObject", "Regions");
const char* const kCommentsLabel = QT_TRANSLATE_NOOP("QObject", "Comments");
const char* const kContactsLabel = QT_TRANSLATE_NOOP("QObject", "Contacts");
const char* const kSdkText = QT_TRANSLATE_NOOP("QObject", "This map was created with KOVA");

// What a notice shows when the map has none; never shown itself.
const QString kNoDescription = QStringLiteral("-----");

// Compatible types of a map type node, bit t = map type t.
constexpr uint32_t kAllTypes = 0xFFFFFFFFu;
constexpr uint32_t kChartCompatible = (1u << CMapFileInfo::kTypeBase) | (1u << CMapFileInfo::kTypeRaster);
constexpr uint32_t kAllButCharts = ~(1u << CMapFileInfo::kTypeChart);

constexpr int kDefaultProductOrder = 100;
constexpr int kLowestStart = 5;

QString Tr(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

std::optional<bool>& ShowTopoMaps()
{
    static std::optional<bool> show;
    return show;
}

QString& HddRoot()
{
    static QString root;
    return root;
}

bool ShowTopoMapsInSelection()
{
    std::optional<bool>& show = ShowTopoMaps();
    if (!show) {
        const char* value = TescaManager::GetIniString("SPECIAL_ABILITY", "ShowTopoMapsInMapSelection");
        show = value != nullptr && value[0] == '1';
    }
    return *show;
}

const QString& GetHddRoot()
{
    QString& root = HddRoot();
    if (root.isEmpty()) {
        const char* value = TescaManager::GetIniString("PATH", "HddRoot");
        if (value != nullptr)
            root = CanonicalPath(QString::fromLocal8Bit(value));
    }
    return root;
}

const char16_t* Units(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}


bool BeginsByLanguage(const QString& text, const QString& prefix)
{
    return LanguageSortTable::CompareText(LanguageSortTable::Default(), Units(text), Units(prefix)) == 0;
}

bool IsUnavailable(IPresentation* node)
{
    return node->GetState() >= kNotLoadable;
}

// The parent rule: checking checks the parent; unchecking the last checked sibling unchecks it.
void PropagateUp(IPresentation* node, bool checked, int flags)
{
    IPresentation* parent = node->GetParent();
    if (parent == nullptr)
        return;
    if (checked)
        parent->SetState(true, flags);
    else if (!node->AnySiblingChecked())
        parent->SetState(false, flags);
}

void FinishStateChange(IPresentation* node, bool checked, int flags);

// A state change once the node let it in: its own state, the exclusion, the parent, then the
// changed-key list and the notice.
void ChangeState(IPresentation* node, bool checked, int flags)
{
    if (checked == (node->GetState() == kChecked) && (flags & (kExclusion | kPropagate)) == 0)
        return;
    node->SetOwnState(checked);
    if ((flags & kExclusion) != 0)
        node->ApplyExclusion(checked, flags & ~(kExclusion | kPropagate));
    if ((flags & kPropagate) != 0)
        node->PropagateToParent(checked, flags);
    FinishStateChange(node, checked, flags);
}

// The last two steps of a state change: the changed-key list and the notice.
void FinishStateChange(IPresentation* node, bool checked, int flags)
{
    IMapSelectionTreeOwner* owner = node->GetModel();
    if (owner == nullptr)
        return;
    if ((flags & kRemember) != 0) {
        QStringList& keys = owner->ChangedKeys();
        const QString key = node->GetPathKey();
        if (checked == node->GetDefaultChecked())
            keys.removeAll(key);
        else if (!keys.contains(key))
            keys.append(key);
    }
    if ((flags & kNotify) != 0)
        owner->NotifyDataStateChanged();
}

bool AnyChecked(CPresentationList* list)
{
    if (list == nullptr)
        return false;
    for (int i = 0; i < list->Count(); ++i) {
        if (IPresentation* node = list->At(i); node != nullptr && node->GetState() == kChecked)
            return true;
    }
    return false;
}

// The bytes of a named resource of a map file; empty when the directory, the entry or the
// read fails.
QByteArray ReadResource(const QString& path, const QString& entry)
{
    CMapResourceDirectory directory;
    if (!directory.Open(path))
        return QByteArray();
    const int index = directory.FindEntry(entry);
    return index >= 0 ? directory.ReadEntryBytes(index) : QByteArray();
}

QString TypeDisplayName(int type)
{
    switch (type) {
    case CMapFileInfo::kTypeBase:
        return Tr(kWorldMaps);
    case CMapFileInfo::kTypePoi:
    case CMapFileInfo::kTypeLight:
    case CMapFileInfo::kTypeTopo:
    case CMapFileInfo::kTypeOverlay:
        return Tr(kOverlayMaps);
    case CMapFileInfo::kTypeRaster:
        return Tr(kImageMaps);
    case CMapFileInfo::kTypeChart:
        return Tr(kChartMaps);
    case CMapFileInfo::kTypeOsm:
        return Tr(kOsmMaps);
    case CMapFileInfo::kTypeKml:
        return Tr(kKmlMaps);
    default:
        return Tr(kDetailedMaps);
    }
}

// Products of detailed maps: routable topographic, street, topographic, the rest.
int ProductOrderOfLine(int productLine, int order)
{
    switch (productLine) {
    case 4:
        return 1;
    case 5:
        return 2;
    case 3:
        return 3;
    case 2:
        return 4;
    default:
        return order;
    }
}

}  // namespace

void ForgetRememberedIniValues()
{
    ShowTopoMaps().reset();
    HddRoot().clear();
}

// --- CPresentationList ---

CPresentationList::~CPresentationList()
{
    qDeleteAll(m_nodes);
}

IPresentation* CPresentationList::At(int index) const
{
    return index >= 0 && index < Count() ? m_nodes[index] : nullptr;
}

IPresentation* CPresentationList::Find(const QString& key) const
{
    for (IPresentation* node : m_nodes) {
        if (node != nullptr && node->GetKey() == key)
            return node;
    }
    return nullptr;
}

void CPresentationList::RemoveAt(int index)
{
    if (index < 0 || index >= Count())
        return;
    delete m_nodes[index];
    m_nodes.removeAt(index);
}

void CPresentationList::Append(IPresentation* node)
{
    m_nodes.append(node);
}

// --- CFilePresentation ---

CFilePresentation::CFilePresentation(CMapFileInfo& record) : m_record(&record) {}

QString CFilePresentation::GetKey() const
{
    return GetPath();
}

QString CFilePresentation::GetDisplayName() const
{
    return GetFileName();
}

void CFilePresentation::EnsureDetails() const
{
    if (!m_record->DetailsRead())
        m_record->LoadDetails();
}

QString CFilePresentation::GetInfoText()
{
    if (!m_infoText.isEmpty())
        return m_infoText;
    EnsureDetails();
    QString text;
    const auto field = [&text](const char* label, const QString& value) {
        if (!value.isEmpty())
            text += QStringLiteral("<b>%1</b>: %2<br>").arg(Tr(label), value);
    };
    const auto count = [&field](const char* label, int value) {
        if (value > 0)
            field(label, QString::number(value));
    };
    field(kImageNameLabel, m_record->ImageName());
    field(kVersionLabel, GetVersion());
    field(kProviderLabel, GetProvider());
    field(kProductLabel, GetProductName());
    field(kDateLabel, m_record->ImageDate());
    count(kCategoriesLabel, m_record->CategoryCount());
    count(kPoisLabel, m_record->PoiCount());
    field(kRegionsLabel, m_record->Regions());
    field(kCommentsLabel, m_record->Comments());
    if (GetType() != CMapFileInfo::kTypeChart && m_record->IsSdkMap()) {
        if (!m_record->SdkVersion().isEmpty())
            text += QStringLiteral("%1 v%2<br>").arg(Tr(kSdkText), m_record->SdkVersion());
        else
            text += QStringLiteral("%1<br>").arg(Tr(kSdkText));
    }
    const QString description = GetDescription();
    if (!SameByLanguage(description, kNoDescription))
        text += QStringLiteral("<br>%1<br>").arg(description);
    if (!m_record->Contact().isEmpty())
        text += QStringLiteral("<br><b>%1</b>: %2<br>").arg(Tr(kContactsLabel), m_record->Contact());

    QString path = GetPath();
    const QString& root = GetHddRoot();
    if (IsMapDataFile() && !root.isEmpty() && BeginsByLanguage(path, root))
        path = path.mid(root.size());
    text += QStringLiteral("<br>%1").arg(path);

    m_infoText = text;
    return m_infoText;
}

QString CFilePresentation::GetDescription()
{
    if (!m_description.isEmpty())
        return m_description;
    EnsureDetails();
    QString text = m_record->NoticeText().isEmpty() ? kNoDescription : m_record->NoticeText();
    if (!m_record->NoticeEntry().isEmpty()) {
        const QByteArray bytes = ReadResource(GetPath(), m_record->NoticeEntry());
        if (!bytes.isEmpty()) {
            const QString resource = QString::fromLatin1(bytes);
            text = text == kNoDescription ? resource : text + QStringLiteral("<br><br>") + resource;
        }
    }
    m_description = text;
    return m_description;
}

QPixmap CFilePresentation::GetIcon()
{
    if (m_logo.isNull() && GetReadType() != CMapFileInfo::kTypeChart && !m_record->LogoEntry().isEmpty()) {
        const QByteArray bytes = ReadResource(GetPath(), m_record->LogoEntry());
        if (bytes.isEmpty() || !m_logo.loadFromData(bytes))
            m_logo = QPixmap();
    }
    return m_logo;
}

int CFilePresentation::GetState()
{
    if (m_state != kStateNotRead)
        return m_state;
    // A chart's availability is known only once its details are read.
    if (m_record->Type() == CMapFileInfo::kTypeChart && !m_record->DetailsRead())
        return kChecked;
    switch (m_record->State()) {
    case CMapFileInfo::kStateUsable:
        m_state = kChecked;
        break;
    case CMapFileInfo::kStateNotLoadable:
        m_state = kNotLoadable;
        break;
    default:
        m_state = kMissing;
        break;
    }
    return m_state;
}

bool CFilePresentation::IsStateChangeable()
{
    GetState();
    return m_state != kStateNotRead && m_state < kNotLoadable;
}

int CFilePresentation::GetSubtreeState(bool)
{
    return GetState();
}

IPresentation* CFilePresentation::GetParent() const
{
    return m_parent;
}

CPresentationList* CFilePresentation::GetSiblings()
{
    return m_parent != nullptr ? m_parent->GetChildren() : nullptr;
}

QStringList CFilePresentation::CollectFiles(bool withProtected)
{
    if (m_protected && !withProtected)
        return {};
    return {GetPath()};
}

bool CFilePresentation::DeleteFiles()
{
    if (IMapSelectionTreeOwner* owner = GetModel())
        owner->DeleteMaps(CollectFiles(false));
    return true;
}

QString CFilePresentation::GetPathKey() const
{
    return GetPath().toLower();
}

IMapSelectionTreeOwner* CFilePresentation::GetModel() const
{
    return m_parent != nullptr ? m_parent->GetModel() : nullptr;
}

QStringList CFilePresentation::CollectChangedKeys()
{
    if ((GetState() == kChecked) != GetDefaultChecked())
        return {GetPathKey()};
    return {};
}

void CFilePresentation::SetState(bool checked, int flags)
{
    // A file whose state was never asked for reads it now, so that no change is lost; a
    // chart whose details are not read yet stays out of reach.
    if (IsStateChangeable())
        ChangeState(this, checked, flags);
}

void CFilePresentation::ApplyExclusion(bool, int) {}

void CFilePresentation::PropagateToParent(bool checked, int flags)
{
    PropagateUp(this, checked, flags);
}

void CFilePresentation::SetOwnState(bool checked)
{
    m_state = checked ? kChecked : kUnchecked;
    CPresentationList* siblings = GetSiblings();
    if (!checked && siblings != nullptr && siblings->Count() == 1 && siblings->At(0) == this &&
        !IsUnavailable(m_parent))
        m_parent->SetOwnState(false);
}

bool CFilePresentation::CheckSelectedFiles(const QStringList& files, int flags)
{
    if (!files.contains(GetPath(), Qt::CaseInsensitive))
        return false;
    SetState(true, flags);
    return true;
}

void CFilePresentation::ApplyChangedKeys(const QStringList& keys, int flags)
{
    if (keys.contains(GetPathKey()))
        SetState(!GetDefaultChecked(), flags);
}

bool CFilePresentation::AnySiblingChecked()
{
    return AnyChecked(GetSiblings());
}

void CFilePresentation::RefreshFlags()
{
    if (!IsMapDataFile()) {
        m_storageFlags = kOutsideMapData;
        m_protected = false;
        return;
    }
    m_storageFlags = kInMapData;
    const IMapSelectionTreeOwner* owner = GetModel();
    m_protected = owner != nullptr && owner->DefaultMapFiles().contains(GetPath(), Qt::CaseInsensitive);
}

QString CFilePresentation::GetGroupKey() const
{
    switch (GetType()) {
    case CMapFileInfo::kTypeChart:
    case CMapFileInfo::kTypeOsm:
    case CMapFileInfo::kTypeKml:
        return GetFileName();
    case CMapFileInfo::kTypeBase:
        return GetPath();
    default:
        return GetGroupDisplayName();
    }
}

QString CFilePresentation::GetProductNodeKey() const
{
    switch (GetType()) {
    case CMapFileInfo::kTypeBase:
        return GetTypeKey();
    case CMapFileInfo::kTypeDetailed:
        return QStringLiteral("SubType_%1").arg(GetProductLine());
    default: {
        const QString provider = GetProvider();
        return provider.isEmpty() ? QString::fromLatin1(kUnknownProvider) : provider;
    }
    }
}

QString CFilePresentation::GetTypeKey() const
{
    return QStringLiteral("Type_%1").arg(GetType());
}

QString CFilePresentation::GetFileName() const
{
    return m_record->FileName();
}

QString CFilePresentation::GetPath() const
{
    return m_record->Path();
}

bool CFilePresentation::IsMapDataFile() const
{
    return m_record->InMapDataFolder() != 0;
}

QString CFilePresentation::GetImageName() const
{
    EnsureDetails();
    return m_record->ImageName();
}

QString CFilePresentation::GetVersion() const
{
    EnsureDetails();
    if (GetType() != CMapFileInfo::kTypeChart && m_record->IsSdkMap())
        return m_record->SdkImageVersion();
    return m_record->ImageVersion();
}

QString CFilePresentation::GetVendor() const
{
    EnsureDetails();
    return m_record->Vendor();
}

QString CFilePresentation::GetProductName() const
{
    return m_record->GetProductName();
}

QString CFilePresentation::GetProvider() const
{
    if (GetType() == CMapFileInfo::kTypeChart)
        return QStringLiteral("Navionics");
    return m_record->Provider();
}

QString CFilePresentation::GetGroupDisplayName() const
{
    return m_record->GetProductKey();
}

QString CFilePresentation::GetProviderDisplayName() const
{
    const QString provider = GetProvider();
    return provider.isEmpty() ? Tr(kUnknownProvider) : provider;
}

QString CFilePresentation::GetProductDisplayName() const
{
    switch (GetType()) {
    case CMapFileInfo::kTypeBase:
        return Tr(kWorldMaps);
    case CMapFileInfo::kTypeDetailed:
        switch (GetProductLine()) {
        case 3:
            return Tr(kTopoMaps);
        case 4:
            return Tr(kRoutableTopoMaps);
        case 5:
            return Tr(kStreetMaps);
        default:
            return Tr(kDetailedMaps);
        }
    default:
        return GetProviderDisplayName();
    }
}

int CFilePresentation::GetType() const
{
    return m_record->GetType();
}

int CFilePresentation::GetReadType() const
{
    if (m_record->Type() != CMapFileInfo::kTypeChart)
        EnsureDetails();
    return m_record->ReadType();
}

int CFilePresentation::GetProductLine() const
{
    return GetType() == CMapFileInfo::kTypeChart ? 0 : m_record->ProductLine();
}

QString CFilePresentation::GetTypeDisplayName() const
{
    return TypeDisplayName(GetType());
}

// --- CGroupPresentation ---

int CGroupPresentation::GetSubtreeState(bool lowest)
{
    int result = lowest ? kLowestStart : 0;
    CPresentationList* children = GetChildren();
    for (int i = 0; children != nullptr && i < children->Count(); ++i) {
        const int state = children->At(i)->GetSubtreeState(lowest);
        result = lowest ? std::min(result, state) : std::max(result, state);
    }
    return result;
}

CPresentationList* CGroupPresentation::GetSiblings()
{
    IPresentation* parent = GetParent();
    return parent != nullptr ? parent->GetChildren() : nullptr;
}

QStringList CGroupPresentation::CollectFiles(bool withProtected)
{
    QStringList files;
    CPresentationList* children = GetChildren();
    for (int i = 0; children != nullptr && i < children->Count(); ++i)
        files += children->At(i)->CollectFiles(withProtected);
    return files;
}

bool CGroupPresentation::DeleteFiles()
{
    if (IMapSelectionTreeOwner* owner = GetModel())
        owner->DeleteMaps(CollectFiles(false));
    return true;
}

QString CGroupPresentation::GetPathKey() const
{
    const IPresentation* parent = GetParent();
    if (parent == nullptr)
        return m_key;
    return parent->GetPathKey() + QChar(kPathKeySeparator) + m_key;
}

IMapSelectionTreeOwner* CGroupPresentation::GetModel() const
{
    const IPresentation* parent = GetParent();
    return parent != nullptr ? parent->GetModel() : nullptr;
}

void CGroupPresentation::Prune(bool recursive)
{
    CPresentationList* children = GetChildren();
    for (int i = children->Count() - 1; i >= 0; --i) {
        IPresentation* child = children->At(i);
        if (child == nullptr) {
            children->RemoveAt(i);
            continue;
        }
        if (recursive)
            child->Prune(true);
        // Files have no list and stay.
        const CPresentationList* grandChildren = child->GetChildren();
        if (grandChildren != nullptr && grandChildren->Count() == 0)
            children->RemoveAt(i);
    }
}

QStringList CGroupPresentation::CollectChangedKeys()
{
    QStringList keys;
    if ((GetState() == kChecked) != GetDefaultChecked())
        keys.append(GetPathKey());
    CPresentationList* children = GetChildren();
    for (int i = 0; children != nullptr && i < children->Count(); ++i)
        keys += children->At(i)->CollectChangedKeys();
    return keys;
}

void CGroupPresentation::SetState(bool checked, int flags)
{
    if (GetState() < kNotLoadable)
        ChangeState(this, checked, flags);
}

void CGroupPresentation::ApplyExclusion(bool, int) {}

void CGroupPresentation::PropagateToParent(bool checked, int flags)
{
    PropagateUp(this, checked, flags);
}

void CGroupPresentation::SetOwnState(bool checked)
{
    m_state = checked ? kChecked : kUnchecked;
}

bool CGroupPresentation::CheckSelectedFiles(const QStringList& files, int flags)
{
    bool any = false;
    CPresentationList* children = GetChildren();
    for (int i = 0; children != nullptr && i < children->Count(); ++i) {
        if (children->At(i)->CheckSelectedFiles(files, flags))
            any = true;
    }
    if (any)
        SetState(true, flags);
    return any;
}

void CGroupPresentation::ApplyChangedKeys(const QStringList& keys, int flags)
{
    if (keys.contains(GetPathKey()))
        SetState(!GetDefaultChecked(), flags);
    CPresentationList* children = GetChildren();
    for (int i = 0; children != nullptr && i < children->Count(); ++i)
        children->At(i)->ApplyChangedKeys(keys, flags);
}

bool CGroupPresentation::AnySiblingChecked()
{
    return AnyChecked(GetSiblings());
}

void CGroupPresentation::RefreshFlags()
{
    m_storageFlags = 0;
    CPresentationList* children = GetChildren();
    for (int i = 0; children != nullptr && i < children->Count(); ++i) {
        IPresentation* child = children->At(i);
        child->RefreshFlags();
        m_storageFlags |= child->GetStorageFlags();
    }
}

// --- CProdFilePresentation ---

CProdFilePresentation::CProdFilePresentation(QString key, CProductPresentation* parent)
    : CGroupPresentation(std::move(key)), m_parent(parent)
{
}

QString CProdFilePresentation::GetDisplayName() const
{
    const auto* first = static_cast<const CFilePresentation*>(m_files.At(0));
    return first != nullptr ? first->GetGroupDisplayName() : QString();
}

IPresentation* CProdFilePresentation::GetParent() const
{
    return m_parent;
}

void CProdFilePresentation::AddFile(CFilePresentation*& file)
{
    if (file == nullptr)
        return;
    file->SetParent(this);
    if (file->GetReadType() == CMapFileInfo::kTypeTopo && !ShowTopoMapsInSelection())
        m_hidden.Append(file);
    else
        m_files.Append(file);
    file = nullptr;
}

void CProdFilePresentation::SetOwnState(bool checked)
{
    CGroupPresentation::SetOwnState(checked);
    if (!checked)
        return;
    if (m_parent != nullptr && !IsUnavailable(m_parent))
        m_parent->SetOwnState(true);
    if (m_files.Count() == 1) {
        auto* file = static_cast<CFilePresentation*>(m_files.At(0));
        if (file->IsStateChangeable())
            file->SetOwnState(true);
    }
}

void CProdFilePresentation::ApplyExclusion(bool checked, int flags)
{
    if (!checked || m_parent == nullptr || m_parent->Type() == nullptr)
        return;
    CTypePresentation* type = m_parent->Type();
    const int number = type->TypeNumber();
    if (number != CMapFileInfo::kTypeBase && number != CMapFileInfo::kTypeDetailed && number != CMapFileInfo::kTypeOsm)
        return;
    // One product file group of these types at a time, under any product of the type.
    CPresentationList* products = type->GetChildren();
    for (int p = 0; p < products->Count(); ++p) {
        CPresentationList* groups = products->At(p)->GetChildren();
        for (int g = 0; groups != nullptr && g < groups->Count(); ++g) {
            IPresentation* group = groups->At(g);
            if (group != this && group->GetState() == kChecked)
                group->SetState(false, flags);
        }
    }
}

void CProdFilePresentation::RefreshFlags()
{
    CGroupPresentation::RefreshFlags();
    // Hidden files go with the group but add nothing to what the screens show.
    for (int i = 0; i < m_hidden.Count(); ++i)
        m_hidden.At(i)->RefreshFlags();
}

QStringList CProdFilePresentation::CollectFiles(bool withProtected)
{
    QStringList files = CGroupPresentation::CollectFiles(withProtected);
    for (int i = 0; i < m_hidden.Count(); ++i)
        files += m_hidden.At(i)->CollectFiles(withProtected);
    return files;
}

// --- CProductPresentation ---

CProductPresentation::CProductPresentation(QString key, CTypePresentation* parent)
    : CGroupPresentation(std::move(key)), m_parent(parent)
{
}

IPresentation* CProductPresentation::GetParent() const
{
    return m_parent;
}

void CProductPresentation::AddFile(CFilePresentation*& file)
{
    if (file == nullptr)
        return;
    if (m_groups.Count() == 0)
        m_displayName = file->GetProductDisplayName();
    m_order = ProductOrderOfLine(file->GetProductLine(), m_order);
    const QString key = file->GetGroupKey();
    auto* group = static_cast<CProdFilePresentation*>(m_groups.Find(key));
    if (group == nullptr) {
        group = new CProdFilePresentation(key, this);
        m_groups.Append(group);
    }
    group->AddFile(file);
}

// --- CTypePresentation ---

CTypePresentation::CTypePresentation(QString key, IMapSelectionTreeOwner* model)
    : CGroupPresentation(std::move(key)), m_model(model)
{
}

QString CTypePresentation::GetDisplayName() const
{
    return TypeDisplayName(m_typeNumber);
}

void CTypePresentation::AddFile(CFilePresentation*& file)
{
    if (file == nullptr)
        return;
    if (m_products.Count() == 0) {
        m_typeNumber = file->GetType();
        if (m_typeNumber == CMapFileInfo::kTypeBase || m_typeNumber == CMapFileInfo::kTypeRaster)
            m_compatibleTypes = kAllTypes;
        else if (m_typeNumber == CMapFileInfo::kTypeChart)
            m_compatibleTypes = kChartCompatible;
        else
            m_compatibleTypes = kAllButCharts;
    }
    const QString key = file->GetProductNodeKey();
    auto* product = static_cast<CProductPresentation*>(m_products.Find(key));
    if (product == nullptr) {
        product = new CProductPresentation(key, this);
        m_products.Append(product);
    }
    product->AddFile(file);
    m_products.Sort([](IPresentation* a, IPresentation* b) {
        return static_cast<CGroupPresentation*>(a)->GetSortKey() < static_cast<CGroupPresentation*>(b)->GetSortKey();
    });
}

void CTypePresentation::ApplyExclusion(bool checked, int)
{
    if (!checked || m_model == nullptr)
        return;
    CPresentationList& types = m_model->GetTypes();
    for (int i = 0; i < types.Count(); ++i) {
        IPresentation* node = types.At(i);
        if (node == nullptr || node == this || node->GetKind() != kMapTypeNode)
            continue;
        const int other = static_cast<CTypePresentation*>(node)->TypeNumber();
        const bool compatible = other >= 0 && other < 32 && (m_compatibleTypes & (1u << other)) != 0;
        if (!compatible && node->GetState() == kChecked && !IsUnavailable(node))
            node->SetOwnState(false);
    }
}

CPresentationList* CSingleProductTypePresentation::GetDisplayChildren()
{
    IPresentation* first = GetChildren()->At(0);
    return first != nullptr ? first->GetDisplayChildren() : GetChildren();
}

bool SameByLanguage(const QString& a, const QString& b)
{
    return LanguageSortTable::Compare(LanguageSortTable::Default(), Units(a), Units(b)) == 0;
}

void AddFileToTree(IMapSelectionTreeOwner& owner, CFilePresentation*& file)
{
    if (file == nullptr)
        return;
    const int type = file->GetType();
    const QString key = file->GetTypeKey();
    CPresentationList& types = owner.GetTypes();
    if (IPresentation* node = types.Find(key)) {
        static_cast<CTypePresentation*>(node)->AddFile(file);
        return;
    }
    CTypePresentation* node = nullptr;
    if (type == CMapFileInfo::kTypeBase || type == CMapFileInfo::kTypeChart || type == CMapFileInfo::kTypeOsm ||
        type == CMapFileInfo::kTypeKml)
        node = new CSingleProductTypePresentation(key, &owner);
    else
        node = new CTypePresentation(key, &owner);
    types.Append(node);
    node->AddFile(file);
}

}  // namespace ns_MapManager
