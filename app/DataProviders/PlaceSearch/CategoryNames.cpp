#include "CategoryNames.h"

#include "CDisplayMapManagerProvider.h"
#include "CFeatureRecord.h"
#include "DrawResourceTable.h"
#include "TescaManager.h"
#include "bvCDbStringComparator.h"
#include "cvnMapObjectPlaces.h"
#include "cvnNameListPlaces.h"

#include <QByteArray>
#include <QCoreApplication>

#include <cstring>
#include <string>

namespace ns_PlaceSearch {

namespace {

// A resource name longer than a map text is cut like one before it becomes a translation key.
constexpr size_t kNameBytes = kMapTextUnits - 1;

QString TranslatedName(const QByteArray& name)
{
    return QCoreApplication::translate(kCategoryNameContext, name.constData());
}

// The record's third word names the category; the file leaves it empty where the name serves.
QByteArray RecordName(const DrawResourceRecord& record)
{
    const char* text = record.displayName != nullptr && record.displayName[0] != '\0' ? record.displayName
                                                                                       : record.name;
    if (text == nullptr)
        return QByteArray();
    return QByteArray(text, static_cast<qsizetype>(strnlen(text, kNameBytes)));
}

int KindToTable(int kind)
{
    switch (kind) {
    case 0:
        return 5;
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return -1;
    }
}

const cvnPlaceKind10* AsCategory(const cvnBCPlace& place)
{
    return place.GetKind() == 10 ? dynamic_cast<const cvnPlaceKind10*>(&place) : nullptr;
}

const cvnPlaceKind11* AsPoi(const cvnBCPlace& place)
{
    const int kind = place.GetKind();
    return kind == 11 || kind == 12 ? dynamic_cast<const cvnPlaceKind11*>(&place) : nullptr;
}

const cvnPlaceKind15* AsGroup(const cvnBCPlace& place)
{
    return place.GetKind() == 15 ? dynamic_cast<const cvnPlaceKind15*>(&place) : nullptr;
}

// Kind 17 is a member with its details, built on the member's class.
const cvnPlaceKind16* AsMember(const cvnBCPlace& place)
{
    const int kind = place.GetKind();
    return kind == 16 || kind == 17 ? dynamic_cast<const cvnPlaceKind16*>(&place) : nullptr;
}

}  // namespace

CategoryIndex::CategoryIndex() = default;

CategoryIndex::~CategoryIndex() = default;

CategoryIndex& CategoryIndex::Storage()
{
    static CategoryIndex index;
    return index;
}

void CategoryIndex::ClearShared()
{
    Storage().Clear();
}

CategoryIndex& CategoryIndex::Instance()
{
    CategoryIndex& index = Storage();
    {
        const std::lock_guard<std::mutex> lock(index.m_lock);
        if (index.m_table == nullptr && index.m_enabled)
            index.LoadLocked();
    }
    return index;
}

void CategoryIndex::LoadLocked()
{
    const char* path = TescaManager::GetIniString("ZANTRO", "DrawResPath");
    if (path != nullptr && path[0] != '\0') {
        auto table = std::make_unique<DrawResourceTable>();
        if (table->Load(path)) {
            for (int t = 0; t < kTableCount; ++t) {
                const DrawResourceRecord* records = table->GetTable(t);
                for (uint32_t k = 0; k < table->GetCount(t); ++k)
                    m_positions[t].emplace(records[k].id, k);  // the first record of a code stays
            }
            m_table = std::move(table);
            return;
        }
    }
    // No further attempt until someone clears the index.
    ClearLocked();
    m_enabled = false;
}

void CategoryIndex::ClearLocked()
{
    for (auto& positions : m_positions)
        positions.clear();
    m_table.reset();
    m_enabled = true;
}

void CategoryIndex::Clear()
{
    const std::lock_guard<std::mutex> lock(m_lock);
    ClearLocked();
}

bool CategoryIndex::IsEnabled() const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_enabled;
}

const DrawResourceRecord* CategoryIndex::FindLocked(uint16_t code, int table) const
{
    if (m_table == nullptr || table < 0 || table >= kTableCount)
        return nullptr;
    const auto found = m_positions[table].find(code);
    if (found == m_positions[table].end() || found->second >= m_table->GetCount(table))
        return nullptr;
    return &m_table->GetTable(table)[found->second];
}

const DrawResourceRecord* CategoryIndex::Find(uint16_t code, int table) const
{
    const std::lock_guard<std::mutex> lock(m_lock);
    return FindLocked(code, table);
}

QString CategoryIndex::FindName(uint16_t code, int table) const
{
    QByteArray name;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        const DrawResourceRecord* record = FindLocked(code, table);
        if (record == nullptr)
            return QString();
        name = RecordName(*record);
    }
    return TranslatedName(name);
}

QString DecodeMapText(const bvCDbStringComparator& codec, const char* text)
{
    if (text == nullptr)
        return QString();
    char16_t wide[kMapTextUnits] = {};
    codec.DecodeString(text, wide, kMapTextUnits, 0);
    wide[kMapTextUnits - 1] = u'\0';
    return QString::fromUtf16(wide, static_cast<qsizetype>(std::char_traits<char16_t>::length(wide)));
}

QString GetFeatureDisplayName(const bvCDbStringComparator& codec, const char* ownText, int featureCategory,
                              uint16_t typeCode)
{
    QString name = DecodeMapText(codec, ownText);
    if (name.isEmpty()) {
        const QString category =
            CategoryIndex::Instance().FindName(typeCode, FeatureCategoryToNameTable(featureCategory));
        name = category.isNull() ? QString() : QStringLiteral("[ %1 ]").arg(category);
    }
    return name.isNull() ? QStringLiteral("") : name;
}

QString GetFeatureDisplayName(CFeatureRecord& feature)
{
    if (CDisplayMapManagerProvider::Instance()->GetMapView() == nullptr)
        return QStringLiteral("");
    return GetFeatureDisplayName(feature.Comparator(), feature.GetFullName(), feature.GetGeometryKind(),
                                 feature.GetTypeCode());
}

QString GetCategoryNameByKind(int kind, uint16_t code)
{
    const int table = KindToTable(kind);
    return table < 0 ? QString() : CategoryIndex::Instance().FindName(code, table);
}

QString GetPlaceCategoryName(const cvnBCPlace& place)
{
    return CategoryIndex::Instance().FindName(static_cast<uint16_t>(GetPlaceTypeCode(place)),
                                              GetPlaceNameTable(place));
}

QString GetSpecialCategoryName(int specialCode)
{
    switch (specialCode) {
    case kSearchByNameCode:
        return QCoreApplication::translate("QObject", "Search by Name");
    case kAllSubcategoriesCode:
        return QCoreApplication::translate("QObject", "All subcategories");
    case kNextMapCode:
        return QCoreApplication::translate("QObject", "Next Map");
    case kAaaCode:
        return QCoreApplication::translate("QObject", "AAA");
    case kTravelAgentCode:
        return QCoreApplication::translate("QObject", "Travel Agent");
    default:
        return QString();
    }
}

QString GetCategoryIdDisplayName(const QString& id, bool coded)
{
    if (!coded || id.isEmpty())
        return id;
    bool ok = false;
    int number = id.mid(1).toInt(&ok);
    if (!ok)
        number = 0;
    const auto code = static_cast<uint16_t>(number);
    switch (id.at(0).unicode()) {
    case u's':
        return GetSpecialCategoryName(number);
    case u'p':
        return GetCategoryNameByKind(0, code);
    case u'd':
        return GetCategoryNameByKind(1, code);
    case u'l':
        return GetCategoryNameByKind(2, code);
    case u'a':
        return GetCategoryNameByKind(3, code);
    default:
        return id;
    }
}

int FeatureCategoryToNameTable(int featureCategory)
{
    switch (featureCategory) {
    case 11:
        return 0;
    case 12:
        return 2;
    case 13:
        return 1;
    case 15:
        return 4;
    case 16:
        return 5;
    default:
        return kNoNameTable;
    }
}

int FeatureCategoryToSymbolKind(int featureCategory)
{
    switch (featureCategory) {
    case 11:
        return 4;
    case 12:
        return 0;
    case 13:
        return 1;
    case 15:
        return 2;
    case 16:
        return 5;
    default:
        return kNoSymbolKind;
    }
}

int GetPlaceTypeCode(const cvnBCPlace& place)
{
    if (const cvnPlaceKind10* category = AsCategory(place))
        return static_cast<uint16_t>(category->GetValueType());
    if (const cvnPlaceKind11* poi = AsPoi(place))
        return static_cast<uint16_t>(poi->GetValue());
    if (const cvnPlaceKind16* member = AsMember(place))
        return member->GetShortValue();
    return kNoTypeCode;
}

int GetPlaceNameTable(const cvnBCPlace& place)
{
    if (AsCategory(place) != nullptr || AsPoi(place) != nullptr)
        return 5;
    if (const cvnPlaceKind16* member = AsMember(place))
        return FeatureCategoryToNameTable(member->GetValue());
    return kNoNameTable;
}

int GetPlaceSymbolKind(const cvnBCPlace& place)
{
    if (AsCategory(place) != nullptr || AsPoi(place) != nullptr)
        return 5;
    if (const cvnPlaceKind16* member = AsMember(place))
        return FeatureCategoryToSymbolKind(member->GetValue());
    return kNoSymbolKind;
}

float GetPlaceDistance(const cvnBCPlace& place)
{
    if (const cvnPlaceKind11* poi = AsPoi(place))
        return poi->GetDistance();
    if (const cvnPlaceKind16* member = AsMember(place))
        return member->GetDistance();
    return 0.0f;
}

const char16_t* GetPlaceNameText(const cvnBCPlace& place)
{
    if (const cvnPlaceKind10* category = AsCategory(place))
        return category->GetText().c_str();
    if (const cvnPlaceKind11* poi = AsPoi(place))
        return poi->GetName();
    if (const cvnPlaceKind15* group = AsGroup(place))
        return group->GetName();
    if (const cvnPlaceKind16* member = AsMember(place))
        return member->GetName();
    return nullptr;
}

QString GetPlaceName(const cvnBCPlace& place)
{
    if (const cvnPlaceKind10* category = AsCategory(place))
        return QString::fromStdU16String(category->GetText());
    const char16_t* text = GetPlaceNameText(place);
    if (text == nullptr)
        return QString();
    // The inline names are terminated within their block; an empty one is an empty name.
    return QString(reinterpret_cast<const QChar*>(text),
                   static_cast<qsizetype>(std::char_traits<char16_t>::length(text)));
}

PlaceCategoryCodes GetPlaceCategoryCodes(const cvnBCPlace& place)
{
    if (const cvnPlaceKind10* category = AsCategory(place))
        return {category->GetIdPart1(), category->GetIdPart2(), 0};
    if (const cvnPlaceKind11* poi = AsPoi(place))
        return {static_cast<int16_t>(poi->GetCategoryIndex()), static_cast<int16_t>(poi->GetSubIndex()), 0};
    return {};
}

}  // namespace ns_PlaceSearch
