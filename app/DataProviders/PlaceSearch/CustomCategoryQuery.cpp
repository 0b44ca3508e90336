#include "CustomCategoryQuery.h"

#include "CustomMapObjectsQuery.h"
#include "ListAsEntry.h"
#include "ObjectIcons.h"
#include "UdoFramework.h"

#include <QCoreApplication>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>

namespace ns_PlaceSearch {

namespace {

const char* const kContext = "CCustomCategoryQuery";
constexpr int kCategoryRequest = 18;

QMutex g_iconLookupMutex;
CategoryIconFileLookup g_iconLookup;

QString IconFileOf(int symbol)
{
    QMutexLocker lock(&g_iconLookupMutex);
    return g_iconLookup ? g_iconLookup(symbol) : QString();
}

uint32_t DecimalOf(const QString& text)
{
    bool ok = false;
    const uint32_t value = text.trimmed().toUInt(&ok, 10);
    return ok ? value : 0;
}

// The "KmlMap objects" group: a list of queries that is also the entry the screens show.
using CKmlObjectsGroup = CListAsEntry<CQueryGroupList>;

}  // namespace

void SetCategoryIconFileLookup(CategoryIconFileLookup lookup)
{
    QMutexLocker lock(&g_iconLookupMutex);
    g_iconLookup = std::move(lookup);
}

QString CCategoryEntry::Field(uint32_t field) const
{
    return m_record ? m_record->GetValue(field) : QString();
}

QString& CCategoryEntry::GetName(QString& out)
{
    out = Field(kCategoryNameField);
    return out;
}

CCategoryEntry::CategoryId CCategoryEntry::GetCategoryId() const
{
    return DecimalOf(Field(kCategoryIdField));
}

int CCategoryEntry::GetSymbolNumber() const
{
    return static_cast<int>(DecimalOf(Field(kCategorySymbolField)));
}

QPixmap& CCategoryEntry::GetIcon(QPixmap& out, int /*width*/, int /*height*/)
{
    out = QPixmap();
    const QString path = IconFileOf(GetSymbolNumber());
    if (!path.isEmpty()) {
        QImageReader reader(path);
        const QSize size = reader.size();
        if (size.isValid() && size.width() <= kMaxIconSide && size.height() <= kMaxIconSide) {
            const QImage image = reader.read();
            if (!image.isNull())
                out = QPixmap::fromImage(image);
        }
    }
    if (out.isNull())
        out = GetDefaultObjectIcon();
    return out;
}

CCustomCategoryQuery::CCustomCategoryQuery(const SearchContext_Ptr& context, CategoryId parent, const QString& title)
    : CListQuery(CreateQueryParams(context)), m_parent(parent)
{
    if (!title.isEmpty())
        SetTitle(title);
}

CCustomCategoryQuery::~CCustomCategoryQuery()
{
    WaitForWorker();
    m_entries.reset();
    m_records.clear();
}

int CCustomCategoryQuery::GetCount()
{
    return m_entries ? m_entries->GetCount() : 0;
}

void CCustomCategoryQuery::GetCountText(QString& out)
{
    out = QStringLiteral("%1").arg(GetCount());
}

int CCustomCategoryQuery::DoSearch()
{
    ClearAbortRequest();
    return RunQuery();
}

void CCustomCategoryQuery::ClearResults(int /*full*/)
{
    ResetListState();
    m_entries = QSharedPointer<CObjectList>::create();
    m_records.clear();
}

IItemList_Ptr CCustomCategoryQuery::GetItemView(bool refresh)
{
    return QSharedPointer<CObjectListView>::create(BuildItems(refresh), kProxyCacheSize);
}

IItemList_Ptr CCustomCategoryQuery::BuildItems(bool rebuild)
{
    if (!rebuild)
        return m_entries ? IItemList_Ptr(m_entries) : IItemList_Ptr(QSharedPointer<CObjectList>::create());
    auto entries = QSharedPointer<CObjectList>::create();
    entries->Reserve(static_cast<int>(m_records.size()));
    for (const CategoryRecord_Ptr& record : m_records)
        entries->Append(ISearchableObject_Ptr(new CCategoryEntry(record)));
    m_entries = entries;
    return entries;
}

int CCustomCategoryQuery::RunQuery()
{
    const QString text = QStringLiteral("SEARCH (CATEGORIES), SORT_BY (NAME), PARENT_CATEGORY_ID(%1)").arg(m_parent);
    const UserDataObjects::UdoServices& services = UserDataObjects::Services();
    QVector<CategoryId> ids;
    if (!services.search || !services.search(text, ids))
        return 1;
    UserDataObjects::UgdsManager* ugds = services.ugds ? services.ugds() : nullptr;
    if (ugds == nullptr)
        return 1;
    for (const CategoryId id : ids) {
        uint32_t mask = kCategoryNameField | kCategoryIdField | kCategorySymbolField;
        std::unique_ptr<UgdsXmlRecord> record = ugds->ReadObject(id, kCategoryRequest, mask);
        if (record)
            m_records.push_back(CategoryRecord_Ptr(std::move(record)));
    }
    return 1;
}

QSharedPointer<CCategoryEntry> CCustomCategoryQuery::EntryAt(int index) const
{
    if (!m_entries || index < 0 || index >= m_entries->GetCount())
        return {};
    ISearchableObject_Ptr item;
    m_entries->GetItem(item, index);
    return item.dynamicCast<CCategoryEntry>();
}

IQuery_Ptr CCustomCategoryQuery::MakeObjectsQuery(const CCategoryEntry& entry) const
{
    QString name;
    const_cast<CCategoryEntry&>(entry).GetName(name);
    return IQuery_Ptr(new CCustomMapObjectsQuery(Params(), entry.GetCategoryId(), name));
}

QList<IQuery_Ptr> CCustomCategoryQuery::CreateChildQueries(int index)
{
    // Store data may hold a parent loop (a category that is its own parent, an imported
    // A -> B -> A); the chain starts with this level's own category.
    QSet<CategoryId> visited{m_parent};
    return Descend(index, visited, 0);
}

QList<IQuery_Ptr> CCustomCategoryQuery::Descend(int index, QSet<CategoryId>& visited, int skipped)
{
    const QSharedPointer<CCategoryEntry> entry = EntryAt(index);
    if (!entry)
        return {};
    const CategoryId id = entry->GetCategoryId();
    // A category seen before on this chain, or a chain too deep: its objects end the descent.
    if (visited.contains(id) || skipped >= kMaxSkippedLevels)
        return {MakeObjectsQuery(*entry)};
    visited.insert(id);

    auto child = QSharedPointer<CCustomCategoryQuery>::create(Context(), id, QString());
    child->DoSearch();
    child->BuildItems(true);
    const int count = child->GetCount();
    if (count == 1)
        return child->Descend(0, visited, skipped + 1);
    if (count >= 2)
        return {child};
    child.reset();
    return {MakeObjectsQuery(*entry)};
}

void CCustomCategoryQuery::CreateGroup(ISearchableObject_Ptr& out)
{
    const QString title = QCoreApplication::translate(kContext, "KmlMap objects");
    auto* group = new CKmlObjectsGroup(Params(), title);
    const ISearchableObject_Ptr held(group);
    for (const int kind : {CCustomMapObjectsQuery::kCustomPois, CCustomMapObjectsQuery::kPolylines,
                           CCustomMapObjectsQuery::kPolygons})
        group->AddQuery(IQuery_Ptr(new CCustomMapObjectsQuery(Params(), 0, title, kind)));
    out = held;
}

}  // namespace ns_PlaceSearch
