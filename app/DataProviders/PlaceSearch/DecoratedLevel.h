// A level shown with special rows above its own rows ("Search by Name", "All subcategories",
// the affiliate rows): the decorated level wraps the level, forwards almost everything to it and
// counts its special rows first in the row numbers the screens use.
#pragma once

#include "CListQuery.h"
#include "CompositeLists.h"
#include "PlaceSearchObjects.h"

#include <QSharedPointer>
#include <QVector>

namespace ns_PlaceSearch {

// The special rows in the order added, then the rows of the inner level's accessor.
class CDecoratedRows : public IItemList {
public:
    int GetCount() override;
    // Null outside the rows.
    void GetItem(ISearchableObject_Ptr& out, int index) override;

    int SpecialCount() const { return static_cast<int>(m_special.size()); }
    const QVector<ISearchableObject_Ptr>& SpecialRows() const { return m_special; }
    void AddSpecialRow(const ISearchableObject_Ptr& row) { m_special.append(row); }
    void SetInner(const IItemList_Ptr& inner) { m_inner = inner; }

private:
    QVector<ISearchableObject_Ptr> m_special;
    IItemList_Ptr m_inner;
};

class CDecoratedLevel;
using CDecoratedLevel_Ptr = QSharedPointer<CDecoratedLevel>;

class CDecoratedLevel : public CListQuery, public ILevelSources {
public:
    // inner must not be null.
    explicit CDecoratedLevel(const CListQuery_Ptr& inner);
    // Waits for the worker, which runs this level, before the inner level can go.
    ~CDecoratedLevel() override;

    int IsDecorated() const { return 1; }
    CDecoratedLevel* AsDecorated() { return this; }
    const CListQuery_Ptr& Inner() const { return m_inner; }
    void AddSpecialRow(const ISearchableObject_Ptr& row);
    int SpecialCount() const { return m_rows->SpecialCount(); }

    // Forwarded to the inner level.
    int IsObjectList() override { return m_inner->IsObjectList(); }
    int GetKind() override { return m_inner->GetKind(); }
    void RequestAbort() override { m_inner->RequestAbort(); }
    int GetCount() override { return m_inner->GetCount(); }
    int GetTotalCount() override { return m_inner->GetTotalCount(); }
    bool BlockEvents(bool block) override { return m_inner->BlockEvents(block); }
    int ConnectSubtitleUpdated(QObject* receiver, const char* member, int type) override;
    int ConnectListItemsUpdated(QObject* receiver, const char* member, int type) override;
    int ConnectListChanged(QObject* receiver, const char* member, int type) override;
    int ConnectQueryDone(QObject* receiver, const char* member, int type) override;
    int ConnectQueryFailed(QObject* receiver, const char* member, int type) override;
    int ConnectQueryAborted(QObject* receiver, const char* member, int type) override;
    int ConnectRequestStrFilter(QObject* receiver, const char* member, int type) override;
    void SetFilterText(const QString& text) override { m_inner->SetFilterText(text); }
    void GetFilterText(QString& out) override { m_inner->GetFilterText(out); }
    void SetTitle(const QString& text) override { m_inner->SetTitle(text); }
    void GetTitle(QString& out) override { m_inner->GetTitle(out); }
    void GetSubtitle(QString& out) override { m_inner->GetSubtitle(out); }
    void GetCountText(QString& out) override { m_inner->GetCountText(out); }
    void GetInfoText(QString& out) override { m_inner->GetInfoText(out); }
    void OnCurrentPositionChanged() override { m_inner->OnCurrentPositionChanged(); }
    int DoSearch() override { return m_inner->DoSearch(); }
    void AfterSearch() override { m_inner->AfterSearch(); }
    int GetPreferredRunMode() override { return m_inner->GetPreferredRunMode(); }
    int IsAbortRequested() override { return m_inner->IsAbortRequested(); }
    void ClearAbortRequest() override { m_inner->ClearAbortRequest(); }
    void GetLeafQueries(QList<CListQuery*>& out) override { m_inner->GetLeafQueries(out); }
    RegionNames_Ptr GetRegions() override { return m_inner->GetRegions(); }
    SPlaceSources_Ptr GetCategories() override { return LevelSources(m_inner.data()); }
    // Forwarded, and kept here too.
    void SetSortMode(int mode) override;
    int GetParamsSortMode() override { return m_sortMode; }

    // The inner level's run in the worker's thread, so that its QueryDone reaches those who
    // connected through this level.
    int Execute(int mode) override;

    // Rows that take a row number: the special rows first.
    int IsSpecialIndex(int index) override;
    int IsItemMapObject(int index) override;
    // Null for a special row.
    void GetMapObject(ISearchableMapObject_Ptr& out, int index) override;
    void GetItemSources(QStringList& out, int index) override;
    QList<IQuery_Ptr> CreateChildQueries(int index) override;

    // Own results state, then the inner level's.
    void ClearResults(int full) override;
    // A fresh accessor of the inner level behind the special rows.
    IItemList_Ptr BuildItems(bool rebuild) override;
    // The row list itself.
    IItemList_Ptr GetItemView(bool refresh) override;
    // The rows are the innermost level's: its change makes this view stale too.
    void GetItems(IItemList_Ptr& out, bool refresh) override;

private:
    CListQuery_Ptr m_inner;
    QSharedPointer<CDecoratedRows> m_rows;
    int m_sortMode = 2;
};

// The decorated level of a level; null for any other.
CDecoratedLevel* AsDecorated(CListQuery* level);
// The innermost level: decorated levels unwrapped inner by inner.
CListQuery* GetPrimary(CListQuery* level);
CListQuery_Ptr GetPrimary(const CListQuery_Ptr& level);

// Adds the row to the level's decoration, first wrapping the level in slot when it is not
// decorated yet (the new level replaces it there). Nothing for an empty slot or a null row.
void DecorateLevel(CListQuery_Ptr& slot, const ISearchableObject_Ptr& row);

}  // namespace ns_PlaceSearch
