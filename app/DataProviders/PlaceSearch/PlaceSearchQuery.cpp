#include "PlaceSearchQuery.h"

#include "CQuery_EventsMngrImpl.h"
#include "cvnBCPlace.h"

#include <QMetaType>
#include <QObject>

#include <atomic>
#include <mutex>

namespace ns_PlaceSearch {

namespace {

std::atomic<IQueryWorker*> g_worker{nullptr};

}  // namespace

void SetQueryWorker(IQueryWorker* worker)
{
    g_worker.store(worker);
}

IQueryWorker* GetQueryWorker()
{
    return g_worker.load();
}

void RegisterPlaceSearchMetaTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<cvnBCPlace*>("cvnBCPlace*");
        qRegisterMetaType<ISearchableObject_Ptr>("ns_PlaceSearch::ISearchableObject_Ptr");
        qRegisterMetaType<ISearchableMapObject_Ptr>("ns_PlaceSearch::ISearchableMapObject_Ptr");
        qRegisterMetaType<IPOIAddressData_Ptr>("ns_PlaceSearch::IPOIAddressData_Ptr");
        qRegisterMetaType<IQuery_Ptr>("ns_PlaceSearch::IQuery_Ptr");
        qRegisterMetaType<IItemList_Ptr>("ns_PlaceSearch::IItemList_Ptr");
    });
}

CQuery::CQuery() = default;

CQuery::~CQuery()
{
    WaitForWorker();
    delete m_events.load();
}

void CQuery::WaitForWorker()
{
    if (m_worker != nullptr) {
        m_worker->Withdraw(this, true);
        m_worker = nullptr;
    }
}

CQuery_EventsMngrImpl* CQuery::GetEventsManager()
{
    CQuery_EventsMngrImpl* events = m_events.load();
    if (events != nullptr)
        return events;
    auto* made = new CQuery_EventsMngrImpl(this);
    if (m_events.compare_exchange_strong(events, made))
        return made;
    delete made;
    return events;
}

int CQuery::Run(int mode, int arg)
{
    if (mode == kPreferredMode)
        mode = GetPreferredRunMode();
    if (mode != kWorkerThread)
        return Execute(mode);
    IQueryWorker* worker = GetQueryWorker();
    if (worker == nullptr) {
        // No worker in this process: the caller's thread does the search.
        return Execute(kCallerThread);
    }
    if (m_worker != nullptr)
        Abort(arg);
    // Made here, in the thread that owns the query, not on the worker.
    GetEventsManager();
    m_worker = worker;
    worker->Post(this, arg);
    return 0;
}

int CQuery::RunOnWorker(int arg)
{
    CQuery_EventsMngrImpl* events = GetEventsManager();
    int result = -1;
    // A failed run must not end the worker; the query's receivers still hear the stop.
    try {
        emit events->ThreadStarted();
        result = Run(kCallerThread, arg);
    } catch (...) {
        result = -1;
    }
    try {
        emit events->ThreadStopped();
    } catch (...) {
    }
    return result;
}

void CQuery::Abort(int /*arg*/)
{
    RequestAbort();
    if (m_worker != nullptr) {
        m_worker->Withdraw(this, false);
        m_worker = nullptr;
    }
}

bool CQuery::BlockEvents(bool block)
{
    CQuery_EventsMngrImpl* events = m_events.load();
    if (events == nullptr)
        return true;
    return events->blockSignals(block);
}

int CQuery::Connect(const char* signal, QObject* receiver, const char* member, int type)
{
    CQuery_EventsMngrImpl* events = GetEventsManager();
    if (receiver == nullptr || member == nullptr)
        return 1;
    QObject::disconnect(events, signal, receiver, member);
    QObject::connect(events, signal, receiver, member, static_cast<Qt::ConnectionType>(type));
    return 1;
}

int CQuery::ConnectSubtitleUpdated(QObject* receiver, const char* member, int type)
{
    return Connect(SIGNAL(SubtitleUpdated()), receiver, member, type);
}

int CQuery::ConnectListItemsUpdated(QObject* receiver, const char* member, int type)
{
    return Connect(SIGNAL(ListItemsUpdated()), receiver, member, type);
}

int CQuery::ConnectListChanged(QObject* receiver, const char* member, int type)
{
    return Connect(SIGNAL(ListChanged(double)), receiver, member, type);
}

int CQuery::ConnectQueryDone(QObject* receiver, const char* member, int type)
{
    return Connect(SIGNAL(QueryDone()), receiver, member, type);
}

int CQuery::ConnectQueryFailed(QObject* receiver, const char* member, int type)
{
    return Connect(SIGNAL(QueryFailed()), receiver, member, type);
}

int CQuery::ConnectQueryAborted(QObject* receiver, const char* member, int type)
{
    return Connect(SIGNAL(QueryAborted()), receiver, member, type);
}

int CQuery::ConnectThreadStarted(QObject* receiver, const char* member, int type)
{
    return Connect(SIGNAL(ThreadStarted()), receiver, member, type);
}

int CQuery::ConnectThreadStopped(QObject* receiver, const char* member, int type)
{
    return Connect(SIGNAL(ThreadStopped()), receiver, member, type);
}

int CQuery::ConnectRequestStrFilter(QObject* receiver, const char* member, int type)
{
    return Connect(SIGNAL(RequestStrFilter()), receiver, member, type);
}

int CQuery::ConnectItemInfoCompleted(QObject* receiver, const char* member, int type)
{
    return Connect(SIGNAL(ItemInfoCompleted(cvnBCPlace*)), receiver, member, type);
}

void CQuery::NotifyListItemsUpdated()
{
    if (CQuery_EventsMngrImpl* events = m_events.load())
        emit events->ListItemsUpdated();
}

void CQuery::NotifyListChanged(double value)
{
    if (CQuery_EventsMngrImpl* events = m_events.load())
        emit events->ListChanged(value);
}

void CQuery::NotifyQueryFailed()
{
    if (CQuery_EventsMngrImpl* events = m_events.load())
        emit events->QueryFailed();
}

void CQuery::ApplyFilterText(QString& stored, const QString& text)
{
    stored = text;
    Reset();
    if (CQuery_EventsMngrImpl* events = m_events.load())
        emit events->SubtitleUpdated();
}

bool CQuery::ApplySortMode(int& stored, int mode, double listChangedValue)
{
    if (mode == stored)
        return false;
    stored = mode;
    MarkListStale();
    if (CQuery_EventsMngrImpl* events = m_events.load())
        emit events->ListChanged(listChangedValue);
    return true;
}

}  // namespace ns_PlaceSearch
