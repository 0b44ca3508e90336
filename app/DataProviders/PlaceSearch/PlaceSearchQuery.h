// A place search as the screens and flows hold it: the query interface, the query base that
// runs a search in the caller's thread or on the place-search worker and carries the events,
// and the side interfaces of list queries (search method, query group).
#pragma once

#include "GeoBoundingBox.h"
#include "PlaceSearchObjects.h"

#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <atomic>

class QObject;

namespace ns_PlaceSearch {

class CQuery;
class CQuery_EventsMngrImpl;

class IQuery {
public:
    virtual ~IQuery() = default;
    virtual int IsObjectList() = 0;
    virtual int GetKind() = 0;
    virtual int IsItemMapObject(int index) = 0;
    virtual void Reset() = 0;
    // mode 0: the preferred mode; 1: in the calling thread; 2: on the place-search worker.
    virtual int Run(int mode, int arg) = 0;
    // Callable from any thread: only sets what the search polls.
    virtual void RequestAbort() = 0;
    virtual void Abort(int arg) = 0;
    virtual void GetItems(IItemList_Ptr& out, bool refresh) = 0;
    virtual int GetCount() = 0;
    virtual int GetTotalCount() = 0;
    virtual void GetMapObject(ISearchableMapObject_Ptr& out, int index) = 0;
    virtual void GetItemSources(QStringList& out, int index) = 0;
    virtual int IsItemSourceMatch(int index, int expected) = 0;
    virtual int GetBoundingBox(int first, int count, GeoBoundingBox& out) = 0;
    // The previous state.
    virtual bool BlockEvents(bool block) = 0;
    virtual int ConnectSubtitleUpdated(QObject* receiver, const char* member, int type) = 0;
    virtual int ConnectListItemsUpdated(QObject* receiver, const char* member, int type) = 0;
    virtual int ConnectListChanged(QObject* receiver, const char* member, int type) = 0;
    virtual int ConnectQueryDone(QObject* receiver, const char* member, int type) = 0;
    virtual int ConnectQueryFailed(QObject* receiver, const char* member, int type) = 0;
    virtual int ConnectQueryAborted(QObject* receiver, const char* member, int type) = 0;
    virtual int ConnectThreadStarted(QObject* receiver, const char* member, int type) = 0;
    virtual int ConnectThreadStopped(QObject* receiver, const char* member, int type) = 0;
    virtual int ConnectRequestStrFilter(QObject* receiver, const char* member, int type) = 0;
    virtual void SetFilterText(const QString& text) = 0;
    virtual int GetSearchMethod() = 0;
    virtual void SetSearchMethod(int method) = 0;
    // 1 by name, 0 by distance.
    virtual void SetSortMode(int mode) = 0;
    virtual void GetRegionNames(QStringList& out) = 0;
    virtual void GetFilterText(QString& out) = 0;
    virtual void SetTitle(const QString& text) = 0;
    virtual void GetTitle(QString& out) = 0;
    virtual void GetSubtitle(QString& out) = 0;
    virtual void GetCountText(QString& out) = 0;
    virtual void GetInfoText(QString& out) = 0;
    virtual int GetCurrentIndex() = 0;
    virtual void SetCurrentIndex(int index) = 0;
};
using IQuery_Ptr = QSharedPointer<IQuery>;

// The place-search worker as the query base posts to it; the worker's owner installs it.
class IQueryWorker {
public:
    virtual ~IQueryWorker() = default;
    // Waits until the worker is idle (a posted query not started yet is asked to abort and
    // replaced, a running one is waited for), then has it run the query's RunOnWorker(arg).
    virtual void Post(CQuery* query, int arg) = 0;
    // Blocks until nothing runs or waits; a posted query not started yet is asked to abort and
    // dropped, so that it is never started after its owner let it go.
    virtual void WaitUntilIdle() = 0;
    // Takes the query out of the worker's hands: dropped when it waits, asked to abort when it
    // runs (unless the caller asked already), then waited for. Other queries are left alone.
    virtual void Withdraw(CQuery* /*query*/, bool /*abortRunning*/) { WaitUntilIdle(); }
};
// Not owned; null removes it (mode 2 then runs in the calling thread).
void SetQueryWorker(IQueryWorker* worker);
IQueryWorker* GetQueryWorker();

class CQuery : public IQuery {
public:
    static constexpr int kPreferredMode = 0;
    static constexpr int kCallerThread = 1;
    static constexpr int kWorkerThread = 2;

    CQuery();
    // Withdraws the query from the worker when posted to it, then drops the events object.
    // A run still going would call into a class already destroyed by then: every class that
    // runs on the worker calls WaitForWorker first thing in its own destructor.
    ~CQuery() override;
    CQuery(const CQuery&) = delete;
    CQuery& operator=(const CQuery&) = delete;

    int Run(int mode, int arg) override;
    void Abort(int arg) override;
    bool BlockEvents(bool block) override;
    int ConnectSubtitleUpdated(QObject* receiver, const char* member, int type) override;
    int ConnectListItemsUpdated(QObject* receiver, const char* member, int type) override;
    int ConnectListChanged(QObject* receiver, const char* member, int type) override;
    int ConnectQueryDone(QObject* receiver, const char* member, int type) override;
    int ConnectQueryFailed(QObject* receiver, const char* member, int type) override;
    int ConnectQueryAborted(QObject* receiver, const char* member, int type) override;
    int ConnectThreadStarted(QObject* receiver, const char* member, int type) override;
    int ConnectThreadStopped(QObject* receiver, const char* member, int type) override;
    int ConnectRequestStrFilter(QObject* receiver, const char* member, int type) override;

    virtual int ConnectItemInfoCompleted(QObject* receiver, const char* member, int type);
    virtual void NotifyListItemsUpdated();
    virtual void NotifyListChanged(double value);
    virtual void NotifyQueryFailed();
    virtual void OnCurrentPositionChanged() {}
    virtual int Execute(int mode) = 0;
    virtual int DoSearch() = 0;
    virtual void AfterSearch() = 0;
    virtual int GetPreferredRunMode() { return kCallerThread; }

    // Made on first need with this query as its back pointer.
    CQuery_EventsMngrImpl* GetEventsManager();
    // Null until made.
    CQuery_EventsMngrImpl* EventsManager() const { return m_events.load(); }
    // What the worker runs in its own thread: Run(1, arg) between ThreadStarted() and
    // ThreadStopped(), the latter also after an exception. Answers Run's result, -1 after one.
    int RunOnWorker(int arg);
    bool IsPostedToWorker() const { return m_worker != nullptr; }
    // Blocks until the worker no longer holds this query, which is asked to abort when it runs;
    // then detached.
    void WaitForWorker();

protected:
    // The common bodies of SetFilterText, SetSortMode and SetTitle over the class's fields.
    void ApplyFilterText(QString& stored, const QString& text);
    // False when the mode was already stored (nothing emitted).
    bool ApplySortMode(int& stored, int mode, double listChangedValue);
    static void ApplyTitle(QString& stored, const QString& text) { stored = text; }
    // Called by ApplySortMode: the items are stale and the list dirty.
    virtual void MarkListStale() {}

private:
    int Connect(const char* signal, QObject* receiver, const char* member, int type);

    std::atomic<CQuery_EventsMngrImpl*> m_events{nullptr};
    IQueryWorker* m_worker = nullptr;
};

class ISearchMethod {
public:
    virtual ~ISearchMethod() = default;
    virtual IQuery* GetQuery() = 0;
    virtual int IsLimitReached() = 0;
    virtual void SetMethod(int method) = 0;
    // 0 alphabetical, 1 by distance, 2 by name filter.
    virtual int GetMethod() = 0;
    virtual void SetRadius(int km) = 0;
    virtual int GetRadius() = 0;
    virtual void SetReferenceDistance(double value, bool force) = 0;
    virtual double GetReferenceDistance() = 0;
    virtual int IsAreaWithinMap() = 0;
};

class IQueryGroup {
public:
    virtual ~IQueryGroup() = default;
    virtual IQuery* GetQuery() = 0;
    virtual void CreateGroup(ISearchableObject_Ptr& out) = 0;
};

// The holders and place pointers that travel through queued signals; idempotent.
void RegisterPlaceSearchMetaTypes();

}  // namespace ns_PlaceSearch
