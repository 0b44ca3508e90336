#include "UnionPlaceList.h"

#include "CQuery_EventsMngrImpl.h"
#include "CenteredPlaceList.h"
#include "LanguageSortTable.h"
#include "RadiusSearch.h"
#include "SearchCentreUpdates.h"

#include <QMutexLocker>

#include <algorithm>

namespace ns_PlaceSearch {

bool ItemSortNameLess(const ISearchableObject_Ptr& a, const ISearchableObject_Ptr& b)
{
    QString left;
    QString right;
    if (a)
        a->GetName(left);
    if (b)
        b->GetName(right);
    return LanguageSortTable::Compare(LanguageSortTable::Default(), reinterpret_cast<const char16_t*>(left.utf16()),
                                      reinterpret_cast<const char16_t*>(right.utf16())) < 0;
}

CUnionPlaceList::CUnionPlaceList(const QueryParams& params, const QString& title)
    : CCompositeList(params, title), m_view(CMergedView_Ptr::create(-1))
{
}

CUnionPlaceList::~CUnionPlaceList()
{
    WaitForWorker();
}

int CUnionPlaceList::MaximumCount() const
{
    return Context() ? Context()->resultLimit : -1;
}

CMergedView_Ptr CUnionPlaceList::MergedView()
{
    QMutexLocker locker(&m_lock);
    return m_view;
}

int CUnionPlaceList::GetCount()
{
    QMutexLocker locker(&m_lock);
    return m_view->GetCount();
}

void CUnionPlaceList::GetCountText(QString& out)
{
    out = QStringLiteral("%1").arg(GetCount());
}

void CUnionPlaceList::SetSortMode(int mode)
{
    if (m_sortMode.exchange(mode) == mode)
        return;
    RebuildMergedView();
    SetListDirty();
    if (CQuery_EventsMngrImpl* events = EventsManager())
        emit events->ListChanged(m_reachedRadius.load());
}

void CUnionPlaceList::GetMapObject(ISearchableMapObject_Ptr& out, int index)
{
    out.reset();
    SetCurrentIndex(index);
    // The child's own item object: a place's details, not the row that lists it.
    CListQuery_Ptr child;
    int row = 0;
    if (ChildRowOf(MapVisibleIndex(index), child, row))
        child->GetMapObject(out, row);
}

bool CUnionPlaceList::ChildRowOf(int index, CListQuery_Ptr& child, int& row)
{
    const CMergedView_Ptr view = MergedView();
    if (index < 0 || index >= view->GetCount())
        return false;
    // The view numbers its sources as the children were added.
    const CMergedView::Entry entry = view->Entries().at(index);
    const std::vector<CListQuery_Ptr>& children = Children();
    if (entry.source < 0 || static_cast<size_t>(entry.source) >= children.size())
        return false;
    child = children[static_cast<size_t>(entry.source)];
    row = entry.row;
    return true;
}

void CUnionPlaceList::GetItemSources(QStringList& out, int index)
{
    out.clear();
    CListQuery_Ptr child;
    int row = 0;
    if (ChildRowOf(index, child, row))
        child->GetItemSources(out, row);
}

int CUnionPlaceList::IsItemMapObject(int index)
{
    CListQuery_Ptr child;
    int row = 0;
    return ChildRowOf(index, child, row) ? child->IsItemMapObject(row) : 1;
}

QList<IQuery_Ptr> CUnionPlaceList::CreateChildQueries(int index)
{
    CListQuery_Ptr child;
    int row = 0;
    if (!ChildRowOf(index, child, row) || child->IsItemMapObject(row) != 0)
        return {};
    return child->CreateChildQueries(row);
}

void CUnionPlaceList::NotifyListChanged(double /*value*/)
{
    m_childChanged.store(1);
}

void CUnionPlaceList::SetMethod(int mode)
{
    m_locationMode.store(mode);
    if (CQuery_EventsMngrImpl* events = EventsManager())
        emit events->SubtitleUpdated();
    for (const CListQuery_Ptr& child : Children()) {
        if (child->HasSearchMethod() == 0)
            continue;
        if (ISearchMethod* centre = child->GetSearchMethodInterface())
            centre->SetMethod(mode);
    }
}

void CUnionPlaceList::OnCenterMoved(const GeoPosition& position)
{
    Reset();
    m_locationMode.store(2);
    if (CQuery_EventsMngrImpl* events = EventsManager())
        emit events->SubtitleUpdated();
    for (const CListQuery_Ptr& child : Children())
        MoveLevelCenter(*child, position);
}

int CUnionPlaceList::IsLimitReached()
{
    const int maximum = MaximumCount();
    if (maximum < 0)
        return 0;
    for (const CListQuery_Ptr& child : Children()) {
        if (child->GetCount() >= maximum)
            return 1;
    }
    return 0;
}

void CUnionPlaceList::SetChildRadius(CListQuery& child, float km)
{
    // The centred lists and the unions keep fractions of a kilometre; other centres whole ones.
    if (auto* centred = dynamic_cast<CCenteredPlaceList*>(&child)) {
        centred->SetRadiusKm(km);
        return;
    }
    if (auto* nested = dynamic_cast<CUnionPlaceList*>(&child)) {
        nested->SetRadiusKm(km);
        return;
    }
    if (child.HasSearchMethod() != 0) {
        if (ISearchMethod* centre = child.GetSearchMethodInterface())
            centre->SetRadius(static_cast<int>(km));
    }
}

int CUnionPlaceList::SearchChildren()
{
    std::vector<float> radii;
    MakeRadiusSteps(m_radius.load(), m_locationMode.load(), Context().data(), &radii, false);
    const int maximum = MaximumCount();
    int result = 1;
    // The view needs no rebuild after the loop: the last step rebuilt it, or found a change
    // while aborted (the view then keeps its last completed state).
    bool settled = false;
    for (float radius : radii) {
        if (IsAbortRequested() != 0)
            break;
        if (maximum >= 0) {
            QMutexLocker locker(&m_lock);
            if (m_view->GetCount() >= maximum) {
                settled = false;
                break;
            }
        }
        settled = false;
        for (const CListQuery_Ptr& child : Children()) {
            SetChildRadius(*child, radius);
            if (result != 0 && IsAbortRequested() == 0) {
                result = child->DoSearch();
                if (result == 0)
                    SetFailed();
            }
        }
        m_reachedRadius.store(radius);
        if (m_childChanged.exchange(0) != 0) {
            if (IsAbortRequested() == 0) {
                RebuildMergedView();
                SetListDirty();
                emit GetEventsManager()->ListChanged(radius);
            }
            settled = true;
        }
    }
    if (!settled)
        RebuildMergedView();
    return result;
}

void CUnionPlaceList::AfterSearch()
{
    CCompositeList::AfterSearch();
    {
        // This runs on the worker while the screen may read the cache: the cache is let go, not
        // changed, and the next view makes a new one.
        QMutexLocker locker(&m_lock);
        m_rowCache.reset();
    }
    RebuildMergedView();
    SetListDirty();
    emit GetEventsManager()->ListChanged(m_reachedRadius.load());
}

void CUnionPlaceList::ClearResults(int full)
{
    m_reachedRadius.store(0.0);
    m_childChanged.store(0);
    CCompositeList::ClearResults(full);
    auto empty = CMergedView_Ptr::create(MaximumCount());
    QMutexLocker locker(&m_lock);
    m_view = empty;
    m_rowCache.reset();
}

IItemList_Ptr CUnionPlaceList::BuildItems(bool /*rebuild*/)
{
    return MergedView();
}

IItemList_Ptr CUnionPlaceList::GetItemView(bool /*refresh*/)
{
    const CRefreshableListView_Ptr cache = CreateRefreshableView(MergedView());
    QMutexLocker locker(&m_lock);
    m_rowCache = cache;
    return cache;
}

void CUnionPlaceList::OnCurrentPositionChanged()
{
    CRefreshableListView_Ptr cache;
    {
        QMutexLocker locker(&m_lock);
        cache = m_rowCache;
    }
    RefreshViewItems(cache, *this);
}

void CUnionPlaceList::RebuildMergedView()
{
    const int sortMode = m_sortMode.load();
    ItemLess less = ItemDistanceLess;
    if (sortMode == 1 || (sortMode == 2 && m_locationMode.load() == 0))
        less = ItemSortNameLess;
    auto view = CMergedView_Ptr::create(MaximumCount());
    view->SetComparator(less);
    const float radius = static_cast<float>(m_reachedRadius.load());
    // The children's accessors take their own locks; the union's is taken only to swap.
    for (const CListQuery_Ptr& child : Children())
        view->AddSource(child->BuildItems(true), radius);
    if (sortMode != 2) {
        struct Keyed {
            CMergedView::Entry entry;
            ISearchableObject_Ptr item;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(static_cast<size_t>(view->Entries().size()));
        for (const CMergedView::Entry& entry : view->Entries()) {
            Keyed k{entry, {}};
            view->EntryItem(k.item, entry.source, entry.row);
            keyed.push_back(std::move(k));
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [less](const Keyed& a, const Keyed& b) { return less(a.item, b.item); });
        QVector<CMergedView::Entry> sorted;
        sorted.reserve(static_cast<qsizetype>(keyed.size()));
        for (const Keyed& k : keyed)
            sorted.append(k.entry);
        view->SetEntries(std::move(sorted));
    }
    {
        QMutexLocker locker(&m_lock);
        m_view = view;
    }
    m_rebuilds.fetch_add(1);
}

}  // namespace ns_PlaceSearch
