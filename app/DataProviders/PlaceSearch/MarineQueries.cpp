#include "MarineQueries.h"

#include "CQuery_EventsMngrImpl.h"
#include "LanguageSortTable.h"
#include "SearchFrontLinks.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <cmath>

namespace ns_PlaceSearch {

namespace {

const char* const kContext = "CMarineGroupQuery";

// What IQueryGroup::CreateGroup hands out is a list entry that is also the query it opens
// (the callers take it back as a query); named by the query's title.
template <class TQuery>
class CGroupObjectOf : public TQuery, public ISearchableObject {
public:
    using TQuery::TQuery;
    // The vtable must not change under a run still on the worker.
    ~CGroupObjectOf() override { this->WaitForWorker(); }

    int GetType() override { return CMarineGroupEntry::kType; }
    QString& GetName(QString& out) override
    {
        this->GetTitle(out);
        return out;
    }
    QPixmap& GetIcon(QPixmap& out, int /*width*/, int /*height*/) override
    {
        out = QPixmap();
        return out;
    }
};

// The radius in whole metres; the search front's list is not trusted to stay in range.
int RadiusMetres(float km)
{
    const double metres = static_cast<double>(km) * 1000.0;
    if (!(metres > 0.0))
        return 0;
    if (metres >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(metres);
}

bool NameBeginsWith(const QString& name, const QString& prefix)
{
    return LanguageSortTable::CompareText(LanguageSortTable::Default(), reinterpret_cast<const char16_t*>(name.utf16()),
                                          reinterpret_cast<const char16_t*>(prefix.utf16())) == 0;
}

}  // namespace

// --- group entry ---

CMarineGroupEntry::CMarineGroupEntry(const QString& name, const MarineObjectSource_Ptr& source)
    : m_name(name), m_source(source)
{
}

QString& CMarineGroupEntry::GetName(QString& out)
{
    out = m_name;
    return out;
}

QPixmap& CMarineGroupEntry::GetIcon(QPixmap& out, int /*width*/, int /*height*/)
{
    out = QPixmap();
    if (m_source)
        m_source->GetGroupIcon(out, m_name);
    return out;
}

// --- group query ---

CMarineGroupQuery::CMarineGroupQuery(const QueryParams& params, const MarineObjectSource_Ptr& source,
                                     const QString& title)
    : CListQuery(params), m_source(source)
{
    if (!title.isEmpty())
        SetTitle(title);
}

CMarineGroupQuery::~CMarineGroupQuery()
{
    WaitForWorker();
    m_groupNames.clear();
    m_items.reset();
    m_source.reset();
}

int CMarineGroupQuery::GetCount()
{
    return m_items ? m_items->GetCount() : 0;
}

void CMarineGroupQuery::GetCountText(QString& out)
{
    out = QStringLiteral("%1").arg(GetCount());
}

int CMarineGroupQuery::DoSearch()
{
    ClearAbortRequest();
    return RunQuery();
}

int CMarineGroupQuery::RunQuery()
{
    if (!m_source)
        return 0;
    m_groupNames = m_source->GetGroupNames();
    return 1;
}

void CMarineGroupQuery::ClearResults(int /*full*/)
{
    ResetListState();
    m_items = QSharedPointer<CObjectList>::create();
    m_groupNames.clear();
}

IItemList_Ptr CMarineGroupQuery::GetItemView(bool refresh)
{
    return QSharedPointer<CObjectListView>::create(BuildItems(refresh), CObjectListView::kProxyCacheCapacity);
}

IItemList_Ptr CMarineGroupQuery::BuildItems(bool rebuild)
{
    if (!m_source)
        return {};
    if (!rebuild)
        return m_items;
    auto list = QSharedPointer<CObjectList>::create();
    list->Reserve(static_cast<int>(m_groupNames.size()));
    for (const QString& name : m_groupNames)
        list->Append(ISearchableObject_Ptr(new CMarineGroupEntry(name, m_source)));
    m_items = list;
    return m_items;
}

QList<IQuery_Ptr> CMarineGroupQuery::CreateChildQueries(int index)
{
    if (!m_source || !m_items || index < 0 || index >= GetCount())
        return {};
    ISearchableObject_Ptr entry;
    m_items->GetItem(entry, index);
    if (!entry)
        return {};
    QString name;
    entry->GetName(name);
    return {IQuery_Ptr(new CMarineObjectQuery(Params(), m_source, name, name))};
}

void CMarineGroupQuery::CreateGroup(ISearchableObject_Ptr& out)
{
    if (!m_source) {
        // The fallback query: an empty group list without a title.
        out = ISearchableObject_Ptr(new CGroupObjectOf<CQueryGroupList>(CreateQueryParams(Context()), QString()));
        return;
    }
    out = ISearchableObject_Ptr(new CGroupObjectOf<CMarineObjectQuery>(
        Params(), m_source, QString(), QCoreApplication::translate(kContext, "Navionics objects")));
}

// --- object query ---

CMarineObjectQuery::CMarineObjectQuery(const QueryParams& params, const MarineObjectSource_Ptr& source,
                                       const QString& groupName, const QString& title)
    : CListQuery(params), m_method(*this), m_source(source), m_groupName(groupName)
{
    SetTitle(title);
    if (CListQuery* root = GetRootQuery())
        root->SetRootTitle(title);
    GetOrCreateSharedPositionProvider(m_provider);
}

CMarineObjectQuery::~CMarineObjectQuery()
{
    WaitForWorker();
    if (m_source)
        m_source->ClearSearch();
    m_provider.reset();
    m_viewHolder.reset();
    m_items.reset();
    m_groupName.clear();
    m_source.reset();
}

void CMarineObjectQuery::RequestAbort()
{
    // The flag goes up first: the source's abort may end the search at once, and the radius loop
    // must then see it.
    m_abortRequested.store(true);
    if (m_source)
        m_source->RequestAbort();
}

int CMarineObjectQuery::GetCount()
{
    return m_items ? m_items->GetCount() : 0;
}

void CMarineObjectQuery::GetMapObject(ISearchableMapObject_Ptr& out, int index)
{
    MapObjectOfBuiltItems(out, index);
}

int CMarineObjectQuery::DoSearch()
{
    ClearAbortRequest();
    return RunQuery();
}

int CMarineObjectQuery::RunQuery()
{
    if (!m_source)
        return 0;
    int method = m_method.GetMethod();
    if (method == kNameWithFallback)
        method = kByDistance;
    const int radius = m_method.GetRadius();

    const SearchContext_Ptr context = Context();
    QList<float> radii;
    ISearchFrontMaker* front = GetSearchFrontMaker();
    if (front != nullptr && context)
        front->GetSearchRadii(radius, method, *context, radii);

    const GeoPosition3D centre = context ? GeoPosition3D{context->referenceLongitude, context->referenceLatitude}
                                         : GeoPosition3D{};
    for (const float km : radii) {
        const int code = m_source->Search(EventsManager(), m_groupName, centre, RadiusMetres(km));
        if (code == MarineObjectSource::kSearchComplete || code == MarineObjectSource::kSearchCompleteAll)
            return 1;
        if (code == MarineObjectSource::kSearchFailed)
            return 0;
        if (method == kByDistance)
            m_method.SetReferenceDistance(static_cast<double>(km), false);
        SetListDirty();
        NotifyListChanged(static_cast<double>(km));
        if ((context && m_source->GetResultCount() >= context->resultLimit) || IsAbortRequested() != 0)
            break;
    }
    return 1;
}

void CMarineObjectQuery::ClearResults(int /*full*/)
{
    ResetListState();
    m_items = QSharedPointer<CMapObjectList>::create();
    if (m_source)
        m_source->ClearSearch();
}

void CMarineObjectQuery::MarkListStale()
{
    m_itemsStale = true;
    SetListDirty();
}

IItemList_Ptr CMarineObjectQuery::GetItemView(bool refresh)
{
    m_viewHolder = QSharedPointer<CMapObjectListView>::create(BuildItems(refresh));
    return m_viewHolder;
}

IItemList_Ptr CMarineObjectQuery::BuildItems(bool rebuild)
{
    if (!m_source)
        return {};
    if (!rebuild && !m_itemsStale)
        return m_items;
    QList<IMarineChartObject_Ptr> results;
    m_source->GetResults(results);
    if (!m_itemsStale && m_items && m_items->GetCount() >= results.size())
        return m_items;

    // A filter text keeps the objects whose names begin with it, folded as the places' names
    // are in a search by name.
    const QString filter = Params().filterText;
    QList<ISearchableMapObject_Ptr> items;
    items.reserve(results.size());
    for (const IMarineChartObject_Ptr& object : results) {
        if (object && (filter.isEmpty() || NameBeginsWith(object->GetName(), filter)))
            items.append(ISearchableMapObject_Ptr(new CMarineObjectItem(object)));
    }
    SortMarineItems(items, m_sortMode, m_listChangedValue);
    auto list = QSharedPointer<CMapObjectList>::create();
    list->Reserve(static_cast<int>(items.size()));
    for (const ISearchableMapObject_Ptr& item : items)
        list->Append(item);
    m_items = list;
    m_itemsStale = false;
    return m_items;
}

void SortMarineItems(QList<ISearchableMapObject_Ptr>& items, int mode, double& listChangedValue)
{
    if (items.isEmpty())
        return;
    if (mode == 0) {
        // A distance that is not a number (a chart position out of range) sorts last, so the
        // order stays strict.
        auto key = [](const ISearchableMapObject_Ptr& item) {
            const double distance = item->GetDistance();
            return std::isnan(distance) ? HUGE_VAL : distance;
        };
        std::sort(items.begin(), items.end(), [&key](const ISearchableMapObject_Ptr& a, const ISearchableMapObject_Ptr& b) {
            return key(a) < key(b);
        });
        listChangedValue = items.last()->GetDistance();
    } else if (mode == 1) {
        std::sort(items.begin(), items.end(), [](const ISearchableMapObject_Ptr& a, const ISearchableMapObject_Ptr& b) {
            return LessByName(a, b);
        });
        listChangedValue = 0.0;
    }
}

}  // namespace ns_PlaceSearch
