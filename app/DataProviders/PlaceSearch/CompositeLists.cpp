#include "CompositeLists.h"

#include "CQuery_EventsMngrImpl.h"
#include "DecoratedLevel.h"
#include "ItemLists.h"
#include "PlaceLists.h"
#include "ResultGroups.h"
#include "UnionPlaceList.h"

#include <QObject>

#include <algorithm>

namespace ns_PlaceSearch {

SPlaceSources_Ptr LevelSources(CListQuery* level)
{
    if (auto* sources = dynamic_cast<ILevelSources*>(level))
        return sources->GetCategories();
    if (auto* placeList = dynamic_cast<CPlaceListBase*>(level))
        return placeList->GetCategories();
    return {};
}

IListFactory* AsListFactory(CListQuery* level)
{
    return dynamic_cast<IListFactory*>(level);
}

CCompositeList* AsComposite(CListQuery* level)
{
    return dynamic_cast<CCompositeList*>(level);
}

CCompositeList::CCompositeList(const QueryParams& params, const QString& title) : CListQuery(params)
{
    if (!title.isEmpty())
        SetTitle(title);
}

CCompositeList::~CCompositeList()
{
    // A search still running on the worker walks the children.
    WaitForWorker();
    m_categories.reset();
    m_children.clear();
}

void CCompositeList::RequestAbort()
{
    m_aborted.store(1);
    for (const CListQuery_Ptr& child : m_children)
        child->RequestAbort();
}

void CCompositeList::ClearAbortRequest()
{
    m_aborted.store(0);
    for (const CListQuery_Ptr& child : m_children)
        child->ClearAbortRequest();
}

int CCompositeList::GetTotalCount()
{
    int total = 0;
    for (const CListQuery_Ptr& child : m_children)
        total += child->GetTotalCount();
    return total;
}

bool CCompositeList::BlockEvents(bool block)
{
    bool all = true;
    for (const CListQuery_Ptr& child : m_children)
        all = child->BlockEvents(block) && all;
    return CListQuery::BlockEvents(block) && all;
}

int CCompositeList::ConnectListChanged(QObject* receiver, const char* member, int type)
{
    int all = 1;
    CQuery_EventsMngrImpl* events = GetEventsManager();
    for (const CListQuery_Ptr& child : m_children)
        all &= child->ConnectListChanged(events, SLOT(OnListChanged(double)), Qt::DirectConnection) != 0 ? 1 : 0;
    return (CListQuery::ConnectListChanged(receiver, member, type) != 0 ? 1 : 0) & all;
}

int CCompositeList::ConnectQueryFailed(QObject* receiver, const char* member, int type)
{
    int all = 1;
    CQuery_EventsMngrImpl* events = GetEventsManager();
    for (const CListQuery_Ptr& child : m_children)
        all &= child->ConnectQueryFailed(events, SLOT(OnQueryFailed()), Qt::AutoConnection) != 0 ? 1 : 0;
    return (CListQuery::ConnectQueryFailed(receiver, member, type) != 0 ? 1 : 0) & all;
}

void CCompositeList::SetFilterText(const QString& text)
{
    FilterTextField() = text;
    for (const CListQuery_Ptr& child : m_children)
        child->SetFilterText(text);
    if (CQuery_EventsMngrImpl* events = EventsManager())
        emit events->SubtitleUpdated();
}

void CCompositeList::NotifyListChanged(double /*value*/)
{
    m_listChanged.store(1);
}

void CCompositeList::NotifyQueryFailed()
{
    // The children are stopped without marking the composite aborted, so that the end of its
    // search reports the failure, not an abort.
    m_failed.store(1);
    for (const CListQuery_Ptr& child : m_children)
        child->RequestAbort();
}

int CCompositeList::DoSearch()
{
    ClearAbortRequest();
    m_listChanged.store(0);
    // A failure belongs to one search; one reported after the last search ended is history.
    m_failed.store(0);
    const int result = SearchChildren();
    // Read after the children searched: the change is announced up to the radius now reached,
    // not the one the search started from.
    ISearchMethod* centre = HasSearchMethod() != 0 ? GetSearchMethodInterface() : nullptr;
    const double radius = centre != nullptr ? centre->GetReferenceDistance() : 0.0;
    // Never made here: the search may run on the worker, the events belong to the interface.
    CQuery_EventsMngrImpl* events = EventsManager();
    if (m_listChanged.load() != 0 && m_aborted.load() == 0) {
        SetListDirty();
        if (events != nullptr)
            emit events->ListChanged(radius);
        m_listChanged.store(0);
    }
    if (events != nullptr) {
        if (m_aborted.load() != 0)
            emit events->QueryAborted();
        else if (m_failed.load() != 0)
            emit events->QueryFailed();
    }
    return result;
}

int CCompositeList::SearchChildren()
{
    int result = 1;
    for (const CListQuery_Ptr& child : m_children) {
        if (result == 0 || IsAbortedOrFailed())
            break;
        result = child->DoSearch();
        if (result == 0)
            SetFailed();
    }
    // A failure reported while a child searched ends the search as failed too.
    return IsFailed() ? 0 : result;
}

void CCompositeList::AfterSearch()
{
    for (const CListQuery_Ptr& child : m_children)
        child->AfterSearch();
}

void CCompositeList::ClearResults(int full)
{
    ResetListState();
    m_failed.store(0);
    if (full != 0)
        Abort(0);
    for (const CListQuery_Ptr& child : m_children)
        child->ClearResults(full);
}

void CCompositeList::GetLeafQueries(QList<CListQuery*>& out)
{
    out.clear();
    for (const CListQuery_Ptr& child : m_children) {
        QList<CListQuery*> leaves;
        child->GetLeafQueries(leaves);
        out.append(leaves);
    }
}

RegionNames_Ptr CCompositeList::GetRegions()
{
    QStringList names;
    bool any = false;
    for (const CListQuery_Ptr& child : m_children) {
        if (RegionNames_Ptr regions = child->GetRegions()) {
            names.append(*regions);
            any = true;
        }
    }
    if (!any)
        return {};
    return RegionNames_Ptr(new QStringList(names));
}

SPlaceSources_Ptr CCompositeList::GetCategories()
{
    if (m_categories)
        return m_categories;
    auto sources = QSharedPointer<SPlaceSources>::create();
    for (const CListQuery_Ptr& child : m_children) {
        const SPlaceSources_Ptr own = LevelSources(child.data());
        if (!own)
            continue;
        for (const SPlaceSource& source : *own) {
            if (std::find(sources->begin(), sources->end(), source) == sources->end())
                sources->push_back(source);
        }
    }
    m_categories = sources;
    return m_categories;
}

void CCompositeList::AppendChild(const CListQuery_Ptr& child)
{
    m_children.push_back(child);
}

void AddChild(CCompositeList& composite, const CListQuery_Ptr& child)
{
    CListQuery_Ptr level = child;
    while (CDecoratedLevel* decorated = AsDecorated(level.data()))
        level = decorated->Inner();
    if (!level)
        return;
    if (CCompositeList* inner = AsComposite(level.data())) {
        AddChildrenOf(composite, *inner);
        return;
    }
    composite.AppendChild(level);
    level->ConnectItemInfoCompleted(composite.GetEventsManager(), SIGNAL(ItemInfoCompleted(cvnBCPlace*)),
                                    Qt::AutoConnection);
}

void AddChildren(CCompositeList& composite, const std::vector<CListQuery_Ptr>& children)
{
    for (const CListQuery_Ptr& child : children)
        AddChild(composite, child);
}

void AddChildrenOf(CCompositeList& composite, const CCompositeList& other)
{
    // Copied first: adding to itself would grow the vector being walked.
    const std::vector<CListQuery_Ptr> children = other.Children();
    for (const CListQuery_Ptr& child : children)
        AddChild(composite, child);
}

void CJoinTable::GetItem(ISearchableObject_Ptr& out, int index)
{
    out.reset();
    if (index < 0 || index >= ItemCount())
        return;
    const auto position = static_cast<size_t>(index);
    if (!m_order.empty() && position < m_order.size()) {
        const int32_t item = m_order[position];
        if (item >= 0 && item < ItemCount())
            out = m_items[static_cast<size_t>(item)];
        return;
    }
    out = m_items[position];
}

void CJoinTable::SetOrder(std::vector<int32_t> order)
{
    if (order.size() == m_items.size())
        m_order = std::move(order);
}

CJoinedList::CJoinedList(const QueryParams& params, const QString& title)
    : CCompositeList(params, title), m_join(CJoinTable_Ptr::create())
{
}

CJoinedList::CJoinedList(const QueryParams& params, const CListQuery_Ptr& first, const CListQuery_Ptr& second)
    : CJoinedList(params, QString())
{
    AddChild(*this, first);
    AddChild(*this, second);
}

CJoinedList::~CJoinedList()
{
    WaitForWorker();
    m_childAccessors.clear();
    m_nameOrder.clear();
    m_origins.clear();
    m_join.reset();
}

int CJoinedList::GetCount()
{
    return m_join->ItemCount();
}

IItemList_Ptr CJoinedList::BuildItems(bool rebuild)
{
    if (rebuild)
        RebuildJoin();
    return m_join;
}

IItemList_Ptr CJoinedList::GetItemView(bool refresh)
{
    // Rows that are no map objects (categories, groups) keep their names and icons here; the
    // map-object view would show them blank.
    return QSharedPointer<CObjectListView>::create(BuildItems(refresh), kViewRowCacheCapacity);
}

void CJoinedList::RebuildJoin()
{
    QList<IItemList_Ptr> accessors;
    size_t total = 0;
    for (const CListQuery_Ptr& child : Children()) {
        IItemList_Ptr accessor = child->BuildItems(true);
        if (accessor)
            total += static_cast<size_t>(std::max(0, accessor->GetCount()));
        accessors.append(accessor);
    }
    std::vector<ISearchableObject_Ptr> items;
    std::vector<std::pair<int32_t, int32_t>> origins;
    std::vector<int32_t> order;
    items.reserve(total);
    origins.reserve(total);
    order.reserve(total);
    for (int32_t i = 0; i < accessors.size(); ++i) {
        const IItemList_Ptr& accessor = accessors[i];
        if (!accessor)
            continue;
        const int count = accessor->GetCount();
        for (int32_t j = 0; j < count; ++j) {
            ISearchableObject_Ptr item;
            accessor->GetItem(item, j);
            order.push_back(static_cast<int32_t>(items.size()));
            items.push_back(item);
            origins.emplace_back(i, j);
        }
    }
    auto join = CJoinTable_Ptr::create(std::move(items));
    std::stable_sort(order.begin(), order.end(),
                     [&join](int32_t a, int32_t b) { return ItemNameLess(*join, a, b); });
    if (static_cast<int>(order.size()) == join->ItemCount())
        join->SetOrder(order);
    m_join = join;
    m_origins = std::move(origins);
    m_nameOrder = std::move(order);
    m_childAccessors = accessors;
}

bool CJoinedList::OriginAt(int index, std::pair<int32_t, int32_t>& origin) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_nameOrder.size())
        return false;
    const int32_t item = m_nameOrder[static_cast<size_t>(index)];
    if (item < 0 || static_cast<size_t>(item) >= m_origins.size())
        return false;
    origin = m_origins[static_cast<size_t>(item)];
    return origin.first >= 0 && origin.first < ChildCount();
}

void CJoinedList::GetItemSources(QStringList& out, int index)
{
    out.clear();
    std::pair<int32_t, int32_t> origin;
    if (!OriginAt(MapVisibleIndex(index), origin))
        return;
    Children()[static_cast<size_t>(origin.first)]->GetItemSources(out, origin.second);
}

QList<IQuery_Ptr> CJoinedList::CreateChildQueries(int index)
{
    std::pair<int32_t, int32_t> origin;
    if (!OriginAt(index, origin))
        return {};
    return Children()[static_cast<size_t>(origin.first)]->CreateChildQueries(origin.second);
}

void CJoinedList::GetCountText(QString& out)
{
    out = QStringLiteral("%1").arg(m_join->ItemCount());
}

void CJoinedList::GetInfoText(QString& out)
{
    out = QStringLiteral("TODO");
}

namespace {

// byName: for a search by name, where a list of object groups (the chart's station groups)
// stands for the objects of all its groups, so that the name finds objects, not the groups
// whatever was typed.
CListQuery_Ptr FullListOf(const CListQuery_Ptr& level, bool byName)
{
    if (IListFactory* factory = AsListFactory(level.data()))
        return factory->CreateList();
    if (byName && level->HasQueryGroup() != 0) {
        if (const CListQuery_Ptr objects = CreateGroupQuery(*level).dynamicCast<CListQuery>();
            objects && objects->IsObjectList() != 0)
            return objects;
    }
    return level;
}

}  // namespace

CListQuery_Ptr CJoinedList::CreateList()
{
    return JoinedFullList(false);
}

CListQuery_Ptr CJoinedList::CreateListForName()
{
    return JoinedFullList(true);
}

CListQuery_Ptr CJoinedList::JoinedFullList(bool byName)
{
    if (ChildCount() == 1)
        return FullListOf(Children().front(), byName);
    QString title;
    GetTitle(title);
    auto all = QSharedPointer<CUnionPlaceList>::create(Params(), title);
    for (const CListQuery_Ptr& child : Children())
        AddChild(*all, FullListOf(child, byName));
    all->SetSecondText(SecondText());
    return all;
}

}  // namespace ns_PlaceSearch
