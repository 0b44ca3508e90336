#include "CListQuery.h"

#include "CQuery_EventsMngrImpl.h"
#include "GeoBoundingBox.h"
#include "ItemLists.h"
#include "ObjectListViews.h"
#include "ObjectProxies.h"
#include "PlaceSearchHelper.h"
#include "QueryRun.h"
#include "SearchLocation.h"

#include <QCoreApplication>

#include <algorithm>

namespace ns_PlaceSearch {

namespace {

const char* const kContext = "CListQuery";

}  // namespace

QueryParams CreateQueryParams(const SearchContext_Ptr& context)
{
    QueryParams params;
    params.context = context;
    return params;
}

CListQuery::CListQuery(const QueryParams& params)
    : m_params(params), m_title(QCoreApplication::translate(kContext, "Points of interest"))
{
    // The helper exists before the first search, so that a reload can stop it.
    PlaceSearch_Helper::Instance();
    RegisterLiveQuery();
}

CListQuery::~CListQuery()
{
    WaitForWorker();
    m_indexMap = nullptr;
    m_view.reset();
    UnregisterLiveQuery();
}

void CListQuery::GetItems(IItemList_Ptr& out, bool refresh)
{
    CListQuery* root = GetRootQuery();
    const bool dirty = IsListDirty() || (root != nullptr && root->IsListDirty());
    if ((refresh && dirty) || !m_view) {
        IItemList_Ptr view = GetItemView(refresh);
        m_indexMap = nullptr;
        if (view && !m_itemSourceFilter.isEmpty()) {
            auto filtered = QSharedPointer<CPinnedOrderView>::create(view, m_itemSourceFilter);
            m_indexMap = &filtered->Permutation();
            view = filtered;
        }
        m_view = view;
        m_listDirty = 0;
    }
    out = m_view;
}

void CListQuery::GetMapObject(ISearchableMapObject_Ptr& out, int /*index*/)
{
    out.reset();
}

int CListQuery::MapVisibleIndex(int index) const
{
    if (m_indexMap == nullptr || m_indexMap->empty())
        return index;
    if (index < 0 || static_cast<size_t>(index) >= m_indexMap->size())
        return -1;
    return (*m_indexMap)[static_cast<size_t>(index)];
}

void CListQuery::MapObjectOfBuiltItems(ISearchableMapObject_Ptr& out, int index)
{
    out.reset();
    if (IsItemMapObject(index) == 0)
        return;
    SetCurrentIndex(index);
    const int mapped = MapVisibleIndex(index);
    const IItemList_Ptr items = BuildItems(false);
    if (mapped < 0 || !items)
        return;
    ISearchableObject_Ptr item;
    items->GetItem(item, mapped);
    out = ToMapObjectPtr(item);
}

int CListQuery::IsItemSourceMatch(int index, int expected)
{
    const int mapped = MapVisibleIndex(index);
    QStringList sources;
    if (mapped >= 0)
        GetItemSources(sources, mapped);
    const int32_t code = m_params.context ? ClassifySources(sources, *m_params.context) : 0;
    return code == expected ? 1 : 0;
}

int CListQuery::GetBoundingBox(int first, int count, GeoBoundingBox& out)
{
    if (!m_view || m_view->GetCount() <= 0)
        return 0;
    const int total = m_view->GetCount();
    GeoBoundingBox box;
    box.Reset();
    for (int64_t i = first; i < static_cast<int64_t>(first) + count; ++i) {
        if (i < 0 || i >= total)
            return 0;
        ISearchableObject_Ptr item;
        m_view->GetItem(item, static_cast<int>(i));
        if (!item || item->IsMapObject() == 0)
            continue;
        if (ISearchableMapObject* object = item->AsMapObject())
            box.Extend(object->GetLatitude(), object->GetLongitude());
    }
    out = box;
    return 1;
}

int CListQuery::GetSearchMethod()
{
    if (HasSearchMethod() == 0)
        return 0;
    ISearchMethod* method = GetSearchMethodInterface();
    return method != nullptr ? method->GetMethod() : 0;
}

void CListQuery::SetSearchMethod(int value)
{
    if (HasSearchMethod() == 0)
        return;
    ISearchMethod* method = GetSearchMethodInterface();
    if (method == nullptr)
        return;
    Reset();
    method->SetMethod(value);
}

void CListQuery::SetSortMode(int /*mode*/) {}

void CListQuery::GetRegionNames(QStringList& out)
{
    const RegionNames_Ptr regions = GetRegions();
    out = regions ? *regions : QStringList();
}

void CListQuery::GetSubtitle(QString& out)
{
    QStringList parts;
    CListQuery* root = GetRootQuery();
    if (root != nullptr && root->HasSearchMethod() != 0) {
        if (ISearchMethod* method = root->GetSearchMethodInterface()) {
            switch (method->GetMethod()) {
            case kAlphabetical:
                parts << QCoreApplication::translate(kContext, "Alphabetical search");
                break;
            case kByDistance:
                parts << QCoreApplication::translate(kContext, "Distance search");
                break;
            default:
                break;
            }
        }
    }
    if (!m_params.filterText.isEmpty()) {
        parts << QCoreApplication::translate(kContext, "filter") + QStringLiteral(": \"") + m_params.filterText +
                     QStringLiteral("\"");
    }
    out = parts.join(QStringLiteral(" | "));
}

void CListQuery::GetLeafQueries(QList<CListQuery*>& out)
{
    out = {this};
}

cvnBCPlace* CListQuery::LookUpText(const QString& /*text*/)
{
    return nullptr;
}

void CListQuery::ResetListState()
{
    m_indexMap = nullptr;
    m_view.reset();
    m_listDirty = 1;
}

void CListQuery::SetItemSourceFilter(const QStringList& names)
{
    m_itemSourceFilter = names;
}

int CListQuery::SearchByNameWithFallback(ISearchMethod& method)
{
    method.SetMethod(kAlphabetical);
    SetSortMode(0);
    SearchContext* context = m_params.context.data();
    const int32_t savedLimit = context != nullptr ? context->resultLimit : 0;
    if (context != nullptr)
        context->resultLimit = kNameSearchLimit;
    // The screens see no intermediate list; a caller's own blocking stays as it was.
    const CQuery_EventsMngrImpl* events = EventsManager();
    const bool wasBlocked = events != nullptr && events->signalsBlocked();
    BlockEvents(true);
    int result = DoSearch();
    BlockEvents(wasBlocked);
    const int limitReached = method.IsLimitReached();
    if (context != nullptr)
        context->resultLimit = savedLimit;
    if (IsAbortRequested() != 0 || (GetTotalCount() >= 1 && limitReached == 0)) {
        // The names found stand, as if the whole area had been searched.
        SetListDirty();
        NotifyListChanged(kUnlimitedRadiusKm);
    } else {
        ClearResults(0);
        method.SetMethod(kByDistance);
        SetSortMode(GetParamsSortMode());
        result = DoSearch();
    }
    method.SetMethod(kNameWithFallback);
    return result;
}

int CListQuery::Execute(int /*mode*/)
{
    ClearResults(0);
    int result = 0;
    ISearchMethod* method = HasSearchMethod() != 0 ? GetSearchMethodInterface() : nullptr;
    if (IsObjectList() == 0 || method == nullptr) {
        result = DoSearch();
    } else if (method->GetMethod() == kNameWithFallback) {
        if (!m_params.filterText.isEmpty()) {
            result = SearchByNameWithFallback(*method);
        } else {
            method->SetMethod(kByDistance);
            result = DoSearch();
            method->SetMethod(kNameWithFallback);
        }
    } else {
        result = DoSearch();
    }
    if (result != 0 && IsAbortRequested() == 0) {
        AfterSearch();
        // An abort that came during the commit leaves the list as it is, but not done.
        if (IsAbortRequested() == 0) {
            if (CQuery_EventsMngrImpl* events = EventsManager())
                emit events->QueryDone();
        }
    }
    return result;
}

CQueryGroupList::CQueryGroupList(const QueryParams& params, const QString& title) : CListQuery(params)
{
    SetTitle(title);
}

void CQueryGroupList::AddQuery(const IQuery_Ptr& query)
{
    if (query)
        m_children.append(query);
}

int CQueryGroupList::GetTotalCount()
{
    int total = 0;
    for (const IQuery_Ptr& child : m_children)
        total += child->GetTotalCount();
    return total;
}

void CQueryGroupList::GetLeafQueries(QList<CListQuery*>& out)
{
    out.clear();
    for (const IQuery_Ptr& child : m_children) {
        auto* list = dynamic_cast<CListQuery*>(child.data());
        if (list == nullptr)
            continue;
        QList<CListQuery*> leaves;
        list->GetLeafQueries(leaves);
        out.append(leaves);
    }
}

IItemList_Ptr CQueryGroupList::GetItemView(bool refresh)
{
    return BuildItems(refresh);
}

IItemList_Ptr CQueryGroupList::BuildItems(bool /*rebuild*/)
{
    return QSharedPointer<CObjectList>::create();
}

CListQuery_Ptr CreateFallbackQuery(const QueryParams& params)
{
    return CListQuery_Ptr(new CQueryGroupList(params, QString()));
}

}  // namespace ns_PlaceSearch
