// A counting query, a worker-thread double and a receiver that records what reaches it.
#pragma once

#include "CQuery_EventsMngrImpl.h"
#include "PlaceSearchQuery.h"

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace placesearchtest {

class CountingQuery : public ns_PlaceSearch::CQuery {
public:
    ~CountingQuery() override { WaitForWorker(); }
    int IsObjectList() override { return 1; }
    int GetKind() override { return 0; }
    int IsItemMapObject(int) override { return 1; }
    void Reset() override { ++resets; }
    void RequestAbort() override { abortRequested = true; }
    void GetItems(ns_PlaceSearch::IItemList_Ptr& out, bool) override { out.reset(); }
    int GetCount() override { return 0; }
    int GetTotalCount() override { return 0; }
    void GetMapObject(ns_PlaceSearch::ISearchableMapObject_Ptr& out, int) override { out.reset(); }
    void GetItemSources(QStringList& out, int) override { out.clear(); }
    int IsItemSourceMatch(int, int) override { return 0; }
    int GetBoundingBox(int, int, GeoBoundingBox&) override { return 0; }
    void SetFilterText(const QString& text) override { ApplyFilterText(filter, text); }
    int GetSearchMethod() override { return 0; }
    void SetSearchMethod(int) override {}
    void SetSortMode(int mode) override { ApplySortMode(sortMode, mode, 40000.0); }
    void GetRegionNames(QStringList& out) override { out.clear(); }
    void GetFilterText(QString& out) override { out = filter; }
    void SetTitle(const QString& text) override { ApplyTitle(title, text); }
    void GetTitle(QString& out) override { out = title; }
    void GetSubtitle(QString& out) override { out.clear(); }
    void GetCountText(QString& out) override { out = QStringLiteral("0"); }
    void GetInfoText(QString& out) override { out.clear(); }
    int GetCurrentIndex() override { return -1; }
    void SetCurrentIndex(int) override {}

    // The search: with the gate closed, it waits until an abort is asked or the gate opens.
    int Execute(int mode) override
    {
        abortRequested = false;
        lastMode = mode;
        executeThread = QThread::currentThread();
        ++executes;
        started = true;
        const int result = DoSearch();
        if (abortRequested) {
            ++aborted;
            if (auto* events = EventsManager())
                emit events->QueryAborted();
            return result;
        }
        NotifyListChanged(1.0);
        AfterSearch();
        if (auto* events = EventsManager())
            emit events->QueryDone();
        return result;
    }
    // Only the run numbered blockedRun waits, until an abort is asked or the gate opens.
    int DoSearch() override
    {
        std::unique_lock<std::mutex> lock(gateMutex);
        const int run = executes.load();
        gateChanged.wait(lock, [this, run] { return run != blockedRun || gateOpen || abortRequested; });
        return 0;
    }
    void AfterSearch() override {}
    int GetPreferredRunMode() override { return preferred; }
    void MarkListStale() override { ++staleMarks; }

    void OpenGate()
    {
        std::lock_guard<std::mutex> lock(gateMutex);
        gateOpen = true;
        gateChanged.notify_all();
    }
    // The next run waits in its search.
    void BlockNextRun()
    {
        std::lock_guard<std::mutex> lock(gateMutex);
        gateOpen = false;
        blockedRun = executes.load() + 1;
    }
    // Wakes a waiting search after an abort request.
    void Nudge()
    {
        std::lock_guard<std::mutex> lock(gateMutex);
        gateChanged.notify_all();
    }

    int preferred = 1;
    std::atomic<bool> abortRequested{false};
    std::atomic<int> executes{0};
    std::atomic<int> aborted{0};
    std::atomic<bool> started{false};
    std::atomic<int> lastMode{-1};
    std::atomic<QThread*> executeThread{nullptr};
    int resets = 0;
    int staleMarks = 0;
    int sortMode = 2;
    QString filter;
    QString title;

private:
    std::mutex gateMutex;
    std::condition_variable gateChanged;
    bool gateOpen = true;
    int blockedRun = 0;
};

// The worker double: one thread, one query at a time, as the worker's seam promises.
class WorkerDouble : public ns_PlaceSearch::IQueryWorker {
public:
    WorkerDouble()
    {
        m_thread = QThread::create([this] { Loop(); });
        m_thread->start();
    }
    ~WorkerDouble() override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
            m_changed.notify_all();
        }
        m_thread->wait();
        // The loop's last touch of this object was its unlock: taking the lock once more orders
        // it before the members go (QThread::wait orders it only through Qt's own lock).
        { std::lock_guard<std::mutex> lock(m_mutex); }
        delete m_thread;
    }
    void Post(ns_PlaceSearch::CQuery* query, int arg) override
    {
        WaitUntilIdle();
        std::lock_guard<std::mutex> lock(m_mutex);
        ++posts;
        m_pending = query;
        m_arg = arg;
        m_changed.notify_all();
    }
    void WaitUntilIdle() override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_pending != nullptr) {
            m_pending->RequestAbort();
            m_pending = nullptr;
        }
        if (m_running != nullptr) {
            if (auto* counting = dynamic_cast<CountingQuery*>(m_running))
                counting->Nudge();
        }
        m_changed.wait(lock, [this] { return m_running == nullptr; });
    }
    QThread* Thread() const { return m_thread; }

    std::atomic<int> posts{0};

private:
    void Loop()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_quit || m_pending != nullptr; });
            if (m_quit)
                return;
            m_running = m_pending;
            m_pending = nullptr;
            const int arg = m_arg;
            ns_PlaceSearch::CQuery* running = m_running;
            lock.unlock();
            running->RunOnWorker(arg);
            lock.lock();
            m_running = nullptr;
            m_changed.notify_all();
        }
    }

    QThread* m_thread = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    ns_PlaceSearch::CQuery* m_pending = nullptr;
    ns_PlaceSearch::CQuery* m_running = nullptr;
    int m_arg = 0;
    bool m_quit = false;
};

// Records the signals that reach it and the thread they reach it in.
class Recorder : public QObject {
    Q_OBJECT
public:
    QStringList seen;
    bool allInOwnThread = true;

public slots:
    void OnStarted() { Note("started"); }
    void OnStopped() { Note("stopped"); }
    void OnDone() { Note("done"); }
    void OnAborted() { Note("aborted"); }
    void OnFailed() { Note("failed"); }
    void OnSubtitle() { Note("subtitle"); }
    void OnChanged(double value) { Note(QStringLiteral("changed %1").arg(value)); }

private:
    void Note(const QString& what)
    {
        seen << what;
        if (QThread::currentThread() != thread())
            allInOwnThread = false;
    }
};

}  // namespace placesearchtest
