// Running, aborting and the events of the query base, over a counting query and a worker double.
#include "QueryTestSupport.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include "EventLoopWait.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace ns_PlaceSearch;
using placesearchtest::CountingQuery;
using placesearchtest::Recorder;
using placesearchtest::WorkerDouble;

namespace {

class PlaceQueryTest : public ::testing::Test {
protected:
    void SetUp() override { SetQueryWorker(&worker); }
    void TearDown() override { SetQueryWorker(nullptr); }

    void ConnectAll(CQuery& query, Recorder& recorder, int type = Qt::AutoConnection)
    {
        query.ConnectThreadStarted(&recorder, SLOT(OnStarted()), type);
        query.ConnectThreadStopped(&recorder, SLOT(OnStopped()), type);
        query.ConnectQueryDone(&recorder, SLOT(OnDone()), type);
        query.ConnectQueryAborted(&recorder, SLOT(OnAborted()), type);
        query.ConnectListChanged(&recorder, SLOT(OnChanged(double)), type);
    }

    WorkerDouble worker;
};

TEST_F(PlaceQueryTest, ModesOtherThanTwoRunInTheCallersThread)
{
    struct Case {
        int preferred;
        int mode;
        int executedMode;
    };
    for (const Case c : {Case{1, 0, 1}, Case{2, 1, 1}, Case{1, 1, 1}}) {
        CountingQuery query;
        query.preferred = c.preferred;
        EXPECT_EQ(query.Run(c.mode, 0), 0);
        EXPECT_EQ(query.executes, 1);
        EXPECT_EQ(query.lastMode, c.executedMode);
        EXPECT_EQ(query.executeThread.load(), QThread::currentThread());
        EXPECT_FALSE(query.IsPostedToWorker());
    }
    EXPECT_EQ(worker.posts, 0);
}

TEST_F(PlaceQueryTest, WorkerSignalsArriveQueuedAndInOrder)
{
    CountingQuery query;
    query.preferred = 2;
    Recorder recorder;
    ConnectAll(query, recorder);
    QSignalSpy stopped(query.GetEventsManager(), &CQuery_EventsMngrImpl::ThreadStopped);
    EXPECT_EQ(query.Run(0, 0), 0);
    EXPECT_EQ(worker.posts, 1);
    ASSERT_TRUE(providertest::ProcessUntil([&] { return recorder.seen.size() == 4; }));
    EXPECT_EQ(recorder.seen, (QStringList{"started", "changed 1", "done", "stopped"}));
    EXPECT_TRUE(recorder.allInOwnThread);
    EXPECT_EQ(query.executeThread.load(), worker.Thread());
    // The spy records on the worker: its count is read once the worker is idle.
    worker.WaitUntilIdle();
    EXPECT_EQ(stopped.count(), 1);
}

TEST_F(PlaceQueryTest, ASecondPostAbortsTheFirstRun)
{
    CountingQuery query;
    Recorder recorder;
    ConnectAll(query, recorder);
    query.BlockNextRun();
    query.Run(2, 0);
    ASSERT_TRUE(providertest::ProcessUntil([&] { return query.started.load(); }));
    // The abort wakes the first run; the second does not wait.
    query.Run(2, 0);
    ASSERT_TRUE(providertest::ProcessUntil([&] { return recorder.seen.size() == 7; }));
    EXPECT_EQ(query.executes, 2);
    EXPECT_EQ(query.aborted, 1);
    EXPECT_EQ(recorder.seen, (QStringList{"started", "aborted", "stopped", "started", "changed 1", "done", "stopped"}));
}

TEST_F(PlaceQueryTest, AbortWaitsForTheWorkerAndDestructionToo)
{
    auto query = std::make_unique<CountingQuery>();
    query->BlockNextRun();
    query->Run(2, 0);
    ASSERT_TRUE(providertest::ProcessUntil([&] { return query->started.load(); }));
    query->Abort(0);
    EXPECT_EQ(query->aborted, 1);
    EXPECT_FALSE(query->IsPostedToWorker());
    // Destroyed while posted: waits, and the run finishes first.
    query->Run(2, 0);
    query.reset();
    SUCCEED();
}

TEST_F(PlaceQueryTest, BlockEventsAndTheSlotsThatForward)
{
    CountingQuery query;
    EXPECT_TRUE(query.BlockEvents(true));
    EXPECT_EQ(query.EventsManager(), nullptr);
    query.NotifyQueryFailed();   // nothing to emit through

    Recorder recorder;
    query.ConnectQueryFailed(&recorder, SLOT(OnFailed()), Qt::DirectConnection);
    CQuery_EventsMngrImpl* events = query.EventsManager();
    ASSERT_NE(events, nullptr);
    EXPECT_FALSE(query.BlockEvents(true));
    query.NotifyQueryFailed();
    QMetaObject::invokeMethod(events, "OnQueryFailed");
    EXPECT_TRUE(recorder.seen.isEmpty());
    // The power slots reach the query even while blocked.
    QMetaObject::invokeMethod(events, "OnPowerOff");
    EXPECT_TRUE(query.abortRequested.load());
    EXPECT_TRUE(query.BlockEvents(false));
    QMetaObject::invokeMethod(events, "OnQueryFailed");
    EXPECT_EQ(recorder.seen, QStringList{"failed"});
}

TEST_F(PlaceQueryTest, AWorkerRunSurvivesAThrowingStartReceiverAndStillAnnouncesItsStop)
{
    CountingQuery query;
    Recorder recorder;
    QObject thrower;
    QObject::connect(
        query.GetEventsManager(), &CQuery_EventsMngrImpl::ThreadStarted, &thrower,
        [] { throw std::runtime_error("receiver gone"); }, Qt::DirectConnection);
    query.ConnectThreadStopped(&recorder, SLOT(OnStopped()), Qt::DirectConnection);

    EXPECT_EQ(query.RunOnWorker(0), -1);
    EXPECT_EQ(query.executes, 0);
    EXPECT_EQ(recorder.seen, QStringList{QStringLiteral("stopped")});
}

TEST_F(PlaceQueryTest, ADoubleConnectDeliversOnceAndItemInfoReEmits)
{
    CountingQuery query;
    Recorder recorder;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(query.ConnectQueryDone(&recorder, SLOT(OnDone()), Qt::DirectConnection), 1);
        EXPECT_EQ(query.ConnectQueryDone(&recorder, SLOT( OnDone( ) ), Qt::DirectConnection), 1);
    }
    query.Run(1, 0);
    EXPECT_EQ(recorder.seen, QStringList{"done"});

    QSignalSpy updated(query.GetEventsManager(), &CQuery_EventsMngrImpl::ListItemsUpdated);
    emit query.GetEventsManager()->ItemInfoCompleted(nullptr);
    EXPECT_EQ(updated.count(), 1);
}

TEST_F(PlaceQueryTest, CommonBodiesOfFilterSortAndTitle)
{
    CountingQuery query;
    QSignalSpy changed(query.GetEventsManager(), &CQuery_EventsMngrImpl::ListChanged);
    QSignalSpy subtitle(query.GetEventsManager(), &CQuery_EventsMngrImpl::SubtitleUpdated);
    query.SetSortMode(2);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(query.staleMarks, 0);
    query.SetSortMode(1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toDouble(), 40000.0);
    EXPECT_EQ(query.staleMarks, 1);

    query.SetFilterText("caf");
    EXPECT_EQ(query.resets, 1);
    EXPECT_EQ(subtitle.count(), 1);
    QString text;
    query.GetFilterText(text);
    EXPECT_EQ(text, "caf");
    query.SetTitle("Food");
    query.GetTitle(text);
    EXPECT_EQ(text, "Food");
}

TEST(PlaceQueryNoWorkerTest, ModeTwoWithoutWorkerRunsHere)
{
    SetQueryWorker(nullptr);
    CountingQuery query;
    EXPECT_EQ(query.Run(2, 0), 0);
    EXPECT_EQ(query.executes, 1);
    EXPECT_EQ(query.executeThread.load(), QThread::currentThread());
}

}  // namespace
