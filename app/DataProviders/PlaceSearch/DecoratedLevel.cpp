#include "DecoratedLevel.h"

#include "ShortcutRows.h"

namespace ns_PlaceSearch {

int CDecoratedRows::GetCount()
{
    return SpecialCount() + (m_inner ? m_inner->GetCount() : 0);
}

void CDecoratedRows::GetItem(ISearchableObject_Ptr& out, int index)
{
    out.reset();
    if (index < 0)
        return;
    if (index < SpecialCount()) {
        out = m_special[index];
        return;
    }
    if (m_inner)
        m_inner->GetItem(out, index - SpecialCount());
}

CDecoratedLevel::CDecoratedLevel(const CListQuery_Ptr& inner)
    : CListQuery(inner->Params()), m_inner(inner), m_rows(QSharedPointer<CDecoratedRows>::create()),
      m_sortMode(inner->GetParamsSortMode())
{
}

CDecoratedLevel::~CDecoratedLevel()
{
    WaitForWorker();
}

void CDecoratedLevel::AddSpecialRow(const ISearchableObject_Ptr& row)
{
    if (!row)
        return;
    m_rows->AddSpecialRow(row);
    // The rows shown are no longer those of the cached view.
    ResetListState();
}

int CDecoratedLevel::ConnectSubtitleUpdated(QObject* receiver, const char* member, int type)
{
    return m_inner->ConnectSubtitleUpdated(receiver, member, type);
}

int CDecoratedLevel::ConnectListItemsUpdated(QObject* receiver, const char* member, int type)
{
    return m_inner->ConnectListItemsUpdated(receiver, member, type);
}

int CDecoratedLevel::ConnectListChanged(QObject* receiver, const char* member, int type)
{
    return m_inner->ConnectListChanged(receiver, member, type);
}

int CDecoratedLevel::ConnectQueryDone(QObject* receiver, const char* member, int type)
{
    return m_inner->ConnectQueryDone(receiver, member, type);
}

int CDecoratedLevel::ConnectQueryFailed(QObject* receiver, const char* member, int type)
{
    return m_inner->ConnectQueryFailed(receiver, member, type);
}

int CDecoratedLevel::ConnectQueryAborted(QObject* receiver, const char* member, int type)
{
    return m_inner->ConnectQueryAborted(receiver, member, type);
}

int CDecoratedLevel::ConnectRequestStrFilter(QObject* receiver, const char* member, int type)
{
    return m_inner->ConnectRequestStrFilter(receiver, member, type);
}

void CDecoratedLevel::SetSortMode(int mode)
{
    m_sortMode = mode;
    m_inner->SetSortMode(mode);
}

int CDecoratedLevel::Execute(int mode)
{
    return m_inner->Execute(mode);
}

int CDecoratedLevel::IsSpecialIndex(int index)
{
    return index >= 0 && index < SpecialCount() ? 1 : 0;
}

int CDecoratedLevel::IsItemMapObject(int index)
{
    if (index < 0 || IsSpecialIndex(index) != 0)
        return 0;
    return m_inner->IsItemMapObject(index - SpecialCount());
}

void CDecoratedLevel::GetMapObject(ISearchableMapObject_Ptr& out, int index)
{
    out.reset();
    SetCurrentIndex(index);
    const int row = MapVisibleIndex(index);
    if (row < 0 || IsSpecialIndex(row) != 0)
        return;
    m_inner->GetMapObject(out, row - SpecialCount());
}

void CDecoratedLevel::GetItemSources(QStringList& out, int index)
{
    out.clear();
    if (index < 0)
        return;
    if (IsSpecialIndex(index) != 0) {
        if (auto* entry = dynamic_cast<ISpecialEntry*>(m_rows->SpecialRows()[index].data()))
            entry->GetRegionNames(out);
        return;
    }
    m_inner->GetItemSources(out, index - SpecialCount());
}

QList<IQuery_Ptr> CDecoratedLevel::CreateChildQueries(int index)
{
    QList<IQuery_Ptr> out;
    if (index < 0)
        return out;
    if (IsSpecialIndex(index) != 0) {
        if (auto* entry = dynamic_cast<ISpecialEntry*>(m_rows->SpecialRows()[index].data()))
            entry->CreateQueries(out);
        return out;
    }
    return m_inner->CreateChildQueries(index - SpecialCount());
}

void CDecoratedLevel::ClearResults(int full)
{
    ResetListState();
    m_inner->ClearResults(full);
}

IItemList_Ptr CDecoratedLevel::BuildItems(bool rebuild)
{
    m_rows->SetInner(m_inner->BuildItems(rebuild));
    return m_rows;
}

IItemList_Ptr CDecoratedLevel::GetItemView(bool refresh)
{
    // The rows themselves: a map-object view would drop every row that is no map object, and
    // a proxy would hide a special row's command.
    return BuildItems(refresh);
}

void CDecoratedLevel::GetItems(IItemList_Ptr& out, bool refresh)
{
    // A change of the innermost level counts as a change of this one.
    CListQuery* primary = GetPrimary(this);
    if (primary != nullptr && primary != this && primary->IsListDirty())
        SetListDirty();
    CListQuery::GetItems(out, refresh);
}

CDecoratedLevel* AsDecorated(CListQuery* level)
{
    return dynamic_cast<CDecoratedLevel*>(level);
}

CListQuery* GetPrimary(CListQuery* level)
{
    while (CDecoratedLevel* decorated = AsDecorated(level))
        level = decorated->Inner().data();
    return level;
}

CListQuery_Ptr GetPrimary(const CListQuery_Ptr& level)
{
    CListQuery_Ptr current = level;
    while (CDecoratedLevel* decorated = AsDecorated(current.data()))
        current = decorated->Inner();
    return current;
}

void DecorateLevel(CListQuery_Ptr& slot, const ISearchableObject_Ptr& row)
{
    if (!slot || !row)
        return;
    CDecoratedLevel* decorated = AsDecorated(slot.data());
    if (decorated == nullptr) {
        const auto wrapper = CDecoratedLevel_Ptr::create(slot);
        decorated = wrapper.data();
        slot = wrapper;
    }
    decorated->AddSpecialRow(row);
}

}  // namespace ns_PlaceSearch
