// A list query that searches the scripted engine, as a place list does: by name (the
// context's result limit), by nearest (the engine's steps, or its catalogue without steps),
// moving each search's places from an engine output into its main list under the list's lock.
// Rows are the place names. It records every search and the longest hold of its lock.
#pragma once

#include "CListQuery.h"
#include "FakePlaceEngine.h"
#include "cvnCGenericOutput.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>
#include <cstdint>

namespace ns_PlaceSearch::fakeengine {

struct FakeSearchPass {
    int method;
    int resultLimit;
    bool eventsBlocked;
    int sortMode;
};

class FakeEngineQuery : public CListQuery, public ISearchMethod {
public:
    FakeEngineQuery(const QueryParams& params, FakePlaceEngine& engine);
    ~FakeEngineQuery() override;

    int IsObjectList() override { return 1; }
    int IsItemMapObject(int) override { return 0; }
    int GetCount() override;
    int GetTotalCount() override { return GetCount(); }
    void GetItemSources(QStringList& out, int) override { out.clear(); }
    void SetFilterText(const QString& text) override { ApplyFilterText(FilterTextField(), text); }
    void SetSortMode(int mode) override { m_sortMode.store(mode); }
    void GetCountText(QString& out) override { out = QString::number(GetCount()); }
    void GetInfoText(QString& out) override { out.clear(); }
    void RequestAbort() override { m_abort.store(true); }
    int IsAbortRequested() override { return m_abort.load() ? 1 : 0; }
    void ClearAbortRequest() override { m_abort.store(false); }
    int DoSearch() override;
    void AfterSearch() override { ++m_commits; }
    int HasSearchMethod() override { return 1; }
    ISearchMethod* GetSearchMethodInterface() override { return this; }
    void ClearResults(int full) override;
    IItemList_Ptr GetItemView(bool refresh) override { return BuildItems(refresh); }
    IItemList_Ptr BuildItems(bool rebuild) override;
    QList<IQuery_Ptr> CreateChildQueries(int) override { return {}; }
    RegionNames_Ptr GetRegions() override { return {}; }

    // ISearchMethod: full when the main list holds the context's result limit.
    IQuery* GetQuery() override { return this; }
    int IsLimitReached() override;
    void SetMethod(int method) override { m_method.store(method); }
    int GetMethod() override { return m_method.load(); }
    void SetRadius(int km) override { m_radius = km; }
    int GetRadius() override { return m_radius; }
    void SetReferenceDistance(double value, bool) override { m_reference = value; }
    double GetReferenceDistance() override { return m_reference; }
    int IsAreaWithinMap() override { return 1; }

    // The names in the main list, in order.
    QStringList Names();
    QList<FakeSearchPass> Passes();
    int Commits() const { return m_commits.load(); }
    int SortMode() const { return m_sortMode.load(); }
    // Nanoseconds.
    int64_t LongestLockHold() const { return m_longestHold.load(); }
    // A search that fails: DoSearch answers 0 and emits QueryFailed().
    void SetFailing(bool on) { m_failing.store(on); }

private:
    // Moves the engine output's places into the main list (sorted by distance in sort mode 0).
    void Transfer();

    FakePlaceEngine& m_engine;
    QMutex m_lock;
    PlaceOutput m_main;
    PlaceOutput m_output;
    QList<FakeSearchPass> m_passes;
    std::atomic<int> m_method{kNameWithFallback};
    std::atomic<int> m_sortMode{2};
    std::atomic<bool> m_abort{false};
    std::atomic<bool> m_failing{false};
    std::atomic<int> m_commits{0};
    std::atomic<int64_t> m_longestHold{0};
    int m_radius = 0;
    double m_reference = 0.0;
};

}  // namespace ns_PlaceSearch::fakeengine
