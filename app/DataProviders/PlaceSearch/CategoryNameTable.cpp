#include "CategoryNameTable.h"

#include "CategoryNames.h"
#include "LanguageSortTable.h"
#include "cvnBCPlace.h"

#include <QMutexLocker>

namespace ns_PlaceSearch {

namespace {

constexpr QChar kCategoryPrefix = u'c';
constexpr QChar kGroupPrefix = u'g';
constexpr QChar kOtherPrefix = u'u';
constexpr int32_t kCategoryKind = 10;
constexpr int32_t kGroupKind = 15;

bool IsNoSubcategory(const QString& text)
{
    return LanguageSortTable::Compare(LanguageSortTable::Default(), reinterpret_cast<const char16_t*>(text.utf16()),
                                      u"NOSUB") == 0;
}

}  // namespace

CNameTable& CNameTable::Instance()
{
    static CNameTable table;
    return table;
}

void CNameTable::Install()
{
    SetCategoryNameCache(&Instance());
}

CNameTable::~CNameTable()
{
    if (GetCategoryNameCache() == this)
        SetCategoryNameCache(nullptr);
}

SNameEntry CNameTable::Lookup(const QString& key)
{
    QMutexLocker lock(&m_lock);
    const auto found = m_index.constFind(key);
    if (found != m_index.constEnd())
        return m_entries[static_cast<size_t>(found.value())];
    const int number = static_cast<int>(m_entries.size());
    m_entries.push_back(SNameEntry{key.mid(1), number});
    m_index.insert(key, number);
    return m_entries.back();
}

QString CNameTable::PlaceText(const cvnBCPlace& place) const
{
    const QString text = NameMode() == kCategoryNames ? GetPlaceCategoryName(place) : GetPlaceName(place);
    // Empty, never null, so that the key is always the prefix and the text.
    return text.isNull() ? QStringLiteral("") : text;
}

SNameEntry CNameTable::EntryForPlace(const cvnBCPlace* place, const cvnBCPlace* parent)
{
    QString key(kOtherPrefix);
    if (place == nullptr)
        return Lookup(key);
    QString text = PlaceText(*place);
    if (parent != nullptr && IsNoSubcategory(text))
        text = PlaceText(*parent);
    if (place->GetKind() == kCategoryKind)
        key = kCategoryPrefix;
    else if (place->GetKind() == kGroupKind)
        key = kGroupPrefix;
    return Lookup(key + text);
}

int CNameTable::EntryForCategoryName(const QString& name)
{
    return Lookup(QString(kCategoryPrefix) + name).number;
}

void CNameTable::Clear()
{
    QMutexLocker lock(&m_lock);
    m_entries.clear();
    m_index.clear();
}

int CNameTable::Count() const
{
    QMutexLocker lock(&m_lock);
    return static_cast<int>(m_entries.size());
}

}  // namespace ns_PlaceSearch
