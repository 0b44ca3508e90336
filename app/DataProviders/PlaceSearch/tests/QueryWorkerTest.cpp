// The place search's worker thread and the events manager's slots, over gated queries: a run
// waits in its search until its gate opens or (unless the query is deaf) an abort is asked.
#include "CQueryThread.h"
#include "testing/cvnHostPeerProcess.h"
#include "testing/cvnHostThreadState.h"
#include "CQuery_EventsMngrImpl.h"
#include "PlaceSearchHelper.h"
#include "ProductConfig.h"
#include "QueryTestSupport.h"
#include "ShellManager.h"
#include "cvnBCPlace.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QSignalSpy>
#include "EventLoopWait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <chrono>
#include <thread>

using namespace ns_PlaceSearch;
using placesearchtest::CountingQuery;
using placesearchtest::Recorder;

namespace {

// Counts what reaches it from the worker and the events manager; deaf ignores abort requests;
// ranCount outlives the query, to see that a destroyed query never ran.
class GatedQuery : public CountingQuery {
public:
    explicit GatedQuery(std::atomic<int>* ranCount = nullptr) : m_ranCount(ranCount) {}
    // A run still going would write into this class's fields.
    ~GatedQuery() override { WaitForWorker(); }

    void RequestAbort() override
    {
        ++abortCalls;
        if (!deaf) {
            CountingQuery::RequestAbort();
            Nudge();
        }
    }
    int Execute(int mode) override
    {
        if (m_ranCount != nullptr)
            ++*m_ranCount;
        runPriority = QThread::currentThread()->priority();
        helperBusyInRun = !PlaceSearch_Helper::Instance().ResourceLock().tryLock();
        if (!helperBusyInRun)
            PlaceSearch_Helper::Instance().ResourceLock().unlock();
        const int result = CountingQuery::Execute(mode);
        ended = true;
        return result;
    }
    int DoSearch() override
    {
        if (throwInSearch)
            throw std::runtime_error("engine gone");
        if (duringSearch)
            duringSearch();
        return CountingQuery::DoSearch();
    }
    void NotifyListItemsUpdated() override
    {
        ++forwarded[0];
        CQuery::NotifyListItemsUpdated();
    }
    void NotifyListChanged(double value) override
    {
        ++forwarded[1];
        CQuery::NotifyListChanged(value);
    }
    void NotifyQueryFailed() override
    {
        ++forwarded[2];
        CQuery::NotifyQueryFailed();
    }
    void OnCurrentPositionChanged() override { ++forwarded[3]; }
    void Abort(int arg) override
    {
        ++stops;
        CQuery::Abort(arg);
    }

    bool deaf = false;
    bool throwInSearch = false;
    std::function<void()> duringSearch;
    std::atomic<int> abortCalls{0};
    std::atomic<int> stops{0};
    std::atomic<bool> ended{false};
    std::atomic<bool> helperBusyInRun{false};
    std::atomic<QThread::Priority> runPriority{QThread::InheritPriority};
    int forwarded[4] = {0, 0, 0, 0};

private:
    std::atomic<int>* m_ranCount;
};

class QueryWorkerTest : public ::testing::Test {
protected:
    // The process's shell manager is used, never replaced: long-lived objects (the display-map
    // provider) stay connected to the one they met. Only a shell made here is dropped again.
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        madeShell = !ShellManager::singleton_t::Exists();
        shell = ShellManager::singleton_t::Instance();
    }
    void TearDown() override
    {
        SetQueryWorker(nullptr);
        if (madeShell)
            ShellManager::singleton_t::ResetForTest();
        ProductConfig::ResetForTest();
    }
    static void ConnectAll(CQuery& query, Recorder& recorder)
    {
        query.ConnectThreadStarted(&recorder, SLOT(OnStarted()), Qt::AutoConnection);
        query.ConnectThreadStopped(&recorder, SLOT(OnStopped()), Qt::AutoConnection);
        query.ConnectQueryDone(&recorder, SLOT(OnDone()), Qt::AutoConnection);
        query.ConnectQueryAborted(&recorder, SLOT(OnAborted()), Qt::AutoConnection);
        query.ConnectListChanged(&recorder, SLOT(OnChanged(double)), Qt::AutoConnection);
    }
    // Starts a run on the worker that waits in its search.
    static void StartBlocked(CQueryThread& worker, GatedQuery& query)
    {
        query.BlockNextRun();
        worker.Submit(&query);
        ASSERT_TRUE(providertest::ProcessUntil([&] { return query.started.load(); }));
    }

    ShellManager* shell = nullptr;
    bool madeShell = false;
};

const QStringList kFullRun{"started", "changed 1", "done", "stopped"};

TEST_F(QueryWorkerTest, SubmitBlocksWhileAnotherRunsThenTheNewQueryRuns)
{
    CQueryThread worker;
    GatedQuery first;
    GatedQuery second;
    Recorder recorder;
    ConnectAll(second, recorder);
    StartBlocked(worker, first);
    EXPECT_TRUE(first.helperBusyInRun.load());
    EXPECT_EQ(first.runPriority.load(), QThread::LowPriority);

    std::atomic<bool> firstEndedAtReturn{false};
    std::atomic<bool> returned{false};
    std::thread submitter([&] {
        worker.Submit(&second);
        firstEndedAtReturn = first.ended.load();
        returned = true;
    });
    EXPECT_FALSE(returned.load());
    first.OpenGate();
    submitter.join();
    EXPECT_TRUE(firstEndedAtReturn.load());
    // The running query is waited for, not aborted.
    EXPECT_EQ(first.abortCalls, 0);
    ASSERT_TRUE(providertest::ProcessUntil([&] { return recorder.seen.size() == 4; }));
    EXPECT_EQ(recorder.seen, kFullRun);
    worker.WaitIdle(false);
    EXPECT_EQ(second.executes, 1);
    // Between runs the resources are free again.
    ASSERT_TRUE(PlaceSearch_Helper::Instance().ResourceLock().tryLock());
    PlaceSearch_Helper::Instance().ResourceLock().unlock();
}

TEST_F(QueryWorkerTest, RunningTheSameQueryAgainAbortsItsRunAndWaitsForIt)
{
    CQueryThread worker;
    SetQueryWorker(&worker);
    GatedQuery query;
    Recorder recorder;
    ConnectAll(query, recorder);
    query.BlockNextRun();
    query.Run(CQuery::kWorkerThread, 0);
    ASSERT_TRUE(providertest::ProcessUntil([&] { return query.started.load(); }));
    query.Run(CQuery::kWorkerThread, 0);
    EXPECT_EQ(query.abortCalls, 1);
    ASSERT_TRUE(providertest::ProcessUntil([&] { return recorder.seen.size() == 7; }));
    EXPECT_EQ(recorder.seen,
              (QStringList{"started", "aborted", "stopped", "started", "changed 1", "done", "stopped"}));
    EXPECT_EQ(query.executes, 2);
}

TEST_F(QueryWorkerTest, AReplacedPendingQueryIsAskedToAbortAndNeverRuns)
{
    CQueryThread worker(CQueryThread::Start::Later);
    GatedQuery replaced;
    GatedQuery kept;
    Recorder replacedSeen;
    ConnectAll(replaced, replacedSeen);
    worker.Submit(&replaced);
    worker.Submit(&kept);
    EXPECT_EQ(replaced.abortCalls, 1);
    EXPECT_EQ(kept.abortCalls, 0);
    worker.Begin();
    ASSERT_TRUE(providertest::ProcessUntil([&] { return kept.ended.load(); }));
    worker.WaitIdle(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(replaced.executes, 0);
    EXPECT_TRUE(replacedSeen.seen.isEmpty());
    EXPECT_EQ(kept.executes, 1);
}

TEST_F(QueryWorkerTest, TheShellReachesOnlyTheRunningQuery)
{
    struct Case {
        const char* name;
        void (*emitIt)(ShellManager*);
        bool stops;   // a resume stops the query and waits for the worker
    };
    const Case cases[] = {
        {"suspend", [](ShellManager* s) { emit s->SigPrepareForSuspend(); }, false},
        {"power-off", [](ShellManager* s) { emit s->SigPrepareForPowerOff(); }, false},
        {"resume", [](ShellManager* s) { emit s->SigResume(false); }, true},
    };
    CQueryThread worker;
    SetQueryWorker(&worker);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GatedQuery query;
        Recorder recorder;
        ConnectAll(query, recorder);
        query.BlockNextRun();
        query.Run(CQuery::kWorkerThread, 0);
        ASSERT_TRUE(providertest::ProcessUntil([&] { return query.started.load(); }));
        c.emitIt(shell);
        EXPECT_EQ(query.abortCalls, 1);
        EXPECT_EQ(query.stops, c.stops ? 1 : 0);
        // A resume returns only once the run is over.
        if (c.stops) {
            EXPECT_TRUE(query.ended.load());
        }
        ASSERT_TRUE(providertest::ProcessUntil([&] { return recorder.seen.size() == 3; }));
        EXPECT_EQ(recorder.seen, (QStringList{"started", "aborted", "stopped"}));
        worker.WaitIdle(false);
        // The connections ended with the run.
        c.emitIt(shell);
        EXPECT_EQ(query.abortCalls, 1);
        EXPECT_EQ(query.stops, c.stops ? 1 : 0);
    }
}

TEST_F(QueryWorkerTest, ARunInTheCallersThreadGetsNoShellHandling)
{
    CQueryThread worker;
    SetQueryWorker(&worker);
    GatedQuery query;
    ShellManager* manager = shell;
    query.duringSearch = [manager] { emit manager->SigPrepareForSuspend(); };
    query.Run(CQuery::kCallerThread, 0);
    EXPECT_EQ(query.executes, 1);
    EXPECT_EQ(query.abortCalls, 0);
}

TEST_F(QueryWorkerTest, AnExceptionInARunIsDroppedAndTheNextQueryRuns)
{
    CQueryThread worker;
    GatedQuery throwing;
    throwing.throwInSearch = true;
    Recorder thrown;
    ConnectAll(throwing, thrown);
    worker.Submit(&throwing);
    ASSERT_TRUE(providertest::ProcessUntil([&] { return thrown.seen.size() == 2; }));
    EXPECT_EQ(thrown.seen, (QStringList{"started", "stopped"}));
    worker.WaitIdle(false);
    // The run's scope unwound: nothing is active and the resources are free.
    ASSERT_TRUE(PlaceSearch_Helper::Instance().ResourceLock().tryLock());
    PlaceSearch_Helper::Instance().ResourceLock().unlock();
    emit shell->SigPrepareForSuspend();
    EXPECT_EQ(throwing.abortCalls, 0);

    GatedQuery next;
    Recorder nextSeen;
    ConnectAll(next, nextSeen);
    worker.Submit(&next);
    ASSERT_TRUE(providertest::ProcessUntil([&] { return nextSeen.seen.size() == 4; }));
    EXPECT_EQ(nextSeen.seen, kFullRun);
    worker.WaitIdle(false);
}

TEST_F(QueryWorkerTest, ADestroyedPendingQueryIsWithdrawnBeforeTheWorkerTakesIt)
{
    CQueryThread worker(CQueryThread::Start::Later);
    SetQueryWorker(&worker);
    std::atomic<int> destroyedRan{0};
    auto destroyed = std::make_unique<GatedQuery>(&destroyedRan);
    destroyed->Run(CQuery::kWorkerThread, 0);
    ASSERT_TRUE(destroyed->IsPostedToWorker());
    destroyed.reset();
    EXPECT_TRUE(worker.IsIdle());
    worker.Begin();
    GatedQuery after;
    after.Run(CQuery::kWorkerThread, 0);
    ASSERT_TRUE(providertest::ProcessUntil([&] { return after.ended.load(); }));
    worker.WaitIdle(false);
    EXPECT_EQ(destroyedRan, 0);
    EXPECT_EQ(after.executes, 1);
}

// Stays whole until the opener is out of the gate it opened: the run's end lets the
// destructor go on while the opener still holds the gate's lock.
class OpenedQuery : public GatedQuery {
public:
    OpenedQuery(std::atomic<int>* ran, std::atomic<bool>& opened) : GatedQuery(ran), m_opened(opened) {}
    ~OpenedQuery() override
    {
        WaitForWorker();
        while (!m_opened)
            std::this_thread::yield();
    }

private:
    std::atomic<bool>& m_opened;
};

TEST_F(QueryWorkerTest, ARunningQueryIsWaitedForByItsDestructor)
{
    CQueryThread worker;
    SetQueryWorker(&worker);
    std::atomic<int> ran{0};
    std::atomic<bool> opened{false};
    auto query = std::make_unique<OpenedQuery>(&ran, opened);
    // Deaf: the destructor's abort request does not end the run, the gate does.
    query->deaf = true;
    query->BlockNextRun();
    query->Run(CQuery::kWorkerThread, 0);
    ASSERT_TRUE(providertest::ProcessUntil([&] { return query->started.load(); }));
    GatedQuery* const running = query.get();
    std::thread opener([running, &opened] {
        running->OpenGate();
        opened = true;
    });
    query.reset();   // returns once the run is over; ASan sees any later touch
    opener.join();
    EXPECT_EQ(ran, 1);
}

// Counts its abort requests where the test can read them after the query is gone.
class WatchedQuery : public GatedQuery {
public:
    explicit WatchedQuery(std::atomic<int>& aborts) : m_aborts(aborts) {}
    ~WatchedQuery() override { WaitForWorker(); }
    void RequestAbort() override
    {
        ++m_aborts;
        GatedQuery::RequestAbort();
    }

private:
    std::atomic<int>& m_aborts;
};

TEST_F(QueryWorkerTest, ARunningQueryDestroyedIsAskedToAbortBeforeTheWait)
{
    CQueryThread worker;
    SetQueryWorker(&worker);
    std::atomic<int> aborts{0};
    auto query = std::make_unique<WatchedQuery>(aborts);
    query->BlockNextRun();
    query->Run(CQuery::kWorkerThread, 0);
    ASSERT_TRUE(providertest::ProcessUntil([&] { return query->started.load(); }));
    GatedQuery* const running = query.get();
    // Opens the gate once the destructor waits with no abort asked: the run, and so the
    // destructor, ends either way.
    const pid_t destroying = cvnHostTesting::CurrentThreadId();
    std::thread fallback([&aborts, running, destroying] {
        cvnHostTesting::Eventually([&] { return aborts != 0 || cvnHostTesting::IsBlocked(destroying); });
        if (aborts == 0)
            running->OpenGate();
    });
    query.reset();
    fallback.join();
    EXPECT_EQ(aborts, 1);
    EXPECT_TRUE(worker.IsIdle());
}

TEST_F(QueryWorkerTest, ClearingTheResourcesAbortsTheRunAndWaitsForIt)
{
    CQueryThread worker;
    GatedQuery query;
    StartBlocked(worker, query);
    PlaceSearch_Helper::Instance().ClearResources();
    EXPECT_EQ(query.abortCalls, 1);
    EXPECT_TRUE(query.ended.load());
    worker.WaitIdle(false);
}

// The worker's own warnings; any thread may log while the handler is in place.
std::mutex g_warningsLock;
QStringList g_warnings;

void KeepWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    std::lock_guard<std::mutex> lock(g_warningsLock);
    if (type == QtWarningMsg && text.startsWith(QStringLiteral("place search:")))
        g_warnings << text;
}

QStringList KeptWarnings()
{
    std::lock_guard<std::mutex> lock(g_warningsLock);
    return g_warnings;
}

TEST_F(QueryWorkerTest, ShutdownAbortsAndLeavesAWorkerWhoseRunIsDeaf)
{
    struct Case {
        const char* name;
        bool deaf;
        bool ends;
    };
    for (const Case c : {Case{"hearing", false, true}, Case{"deaf", true, false}}) {
        SCOPED_TRACE(c.name);
        auto worker = std::make_unique<CQueryThread>();
        GatedQuery query;
        query.deaf = c.deaf;
        StartBlocked(*worker, query);
        {
            std::lock_guard<std::mutex> lock(g_warningsLock);
            g_warnings.clear();
        }
        QtMessageHandler previous = qInstallMessageHandler(KeepWarning);
        EXPECT_EQ(worker->Shutdown(), c.ends);
        qInstallMessageHandler(previous);
        const QStringList warnings = KeptWarnings();
        EXPECT_EQ(warnings.size(), c.ends ? 0 : 1);
        if (!c.ends && !warnings.isEmpty()) {
            EXPECT_TRUE(warnings.front().contains(QStringLiteral("left running")));
        }
        EXPECT_EQ(query.abortCalls, 1);
        EXPECT_EQ(worker->isRunning(), !c.ends);
        // Left, not killed: the run goes on to its end once the query lets it.
        query.OpenGate();
        worker->wait();
        EXPECT_TRUE(query.ended.load());
        // A stopped worker takes nothing more.
        GatedQuery late;
        worker->Submit(&late);
        EXPECT_EQ(late.executes, 0);
        worker.reset();
    }
}

TEST_F(QueryWorkerTest, OnlyTheForwardingSlotsFallSilentWhileBlocked)
{
    struct Case {
        const char* slot;
        int forwardedIndex;   // -1: asks for an abort instead
        bool stops;
    };
    const Case cases[] = {
        {"OnListItemsUpdated()", 0, false}, {"OnListChanged(double)", 1, false},
        {"OnQueryFailed()", 2, false},      {"OnCurrentPositionChanged()", 3, false},
        {"OnSuspend()", -1, false},         {"OnResume(bool)", -1, true},
        {"OnPowerOff()", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        for (bool blocked : {false, true}) {
            GatedQuery query;
            CQuery_EventsMngrImpl* events = query.GetEventsManager();
            query.BlockEvents(blocked);
            const QMetaObject* meta = events->metaObject();
            const int index = meta->indexOfSlot(c.slot);
            ASSERT_GE(index, 0);
            const QMetaMethod method = meta->method(index);
            if (method.parameterCount() == 0)
                method.invoke(events, Qt::DirectConnection);
            else if (method.parameterType(0) == QMetaType::Double)
                method.invoke(events, Qt::DirectConnection, Q_ARG(double, 3.0));
            else
                method.invoke(events, Qt::DirectConnection, Q_ARG(bool, false));
            if (c.forwardedIndex >= 0) {
                EXPECT_EQ(query.forwarded[c.forwardedIndex], blocked ? 0 : 1) << "blocked " << blocked;
                EXPECT_EQ(query.abortCalls, 0);
            } else {
                EXPECT_EQ(query.abortCalls, 1) << "blocked " << blocked;
                EXPECT_EQ(query.stops, c.stops ? 1 : 0);
            }
        }
    }
}

// Receives the completed place queued, as a screen does.
class ItemReceiver : public QObject {
    Q_OBJECT
public:
    QList<quintptr> places;
    int updates = 0;
public slots:
    void OnItem(cvnBCPlace* place) { places << reinterpret_cast<quintptr>(place); }
    void OnUpdated() { ++updates; }
};

// Emits one completed item from its run, and frees the place at once.
class CompletingQuery : public GatedQuery {
public:
    ~CompletingQuery() override { WaitForWorker(); }
    int Execute(int) override
    {
        auto* place = new cvnBCPlace;
        sent = reinterpret_cast<quintptr>(place);
        if (auto* events = EventsManager())
            emit events->ItemInfoCompleted(place);
        delete place;
        ended = true;
        return 0;
    }
    std::atomic<quintptr> sent{0};
};

TEST_F(QueryWorkerTest, ACompletedItemCrossesQueuedWithItsUpdateAndIsNeverRead)
{
    CQueryThread worker;
    CompletingQuery query;
    ItemReceiver receiver;
    query.ConnectItemInfoCompleted(&receiver, SLOT(OnItem(cvnBCPlace*)), Qt::AutoConnection);
    query.ConnectListItemsUpdated(&receiver, SLOT(OnUpdated()), Qt::AutoConnection);
    worker.Submit(&query);
    ASSERT_TRUE(providertest::ProcessUntil([&] { return receiver.places.size() == 1 && receiver.updates == 1; }));
    worker.WaitIdle(false);
    EXPECT_EQ(receiver.places.front(), query.sent.load());
    for (const char* name : {"cvnBCPlace*", "ns_PlaceSearch::ISearchableObject_Ptr",
                             "ns_PlaceSearch::ISearchableMapObject_Ptr", "ns_PlaceSearch::IPOIAddressData_Ptr",
                             "ns_PlaceSearch::IQuery_Ptr", "ns_PlaceSearch::IItemList_Ptr"})
        EXPECT_TRUE(QMetaType::fromName(name).isValid()) << name;
}

}  // namespace

#include "QueryWorkerTest.moc"
