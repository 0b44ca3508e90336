// The data-consumer base against real bus nodes registered with the manager: deliveries from
// a producer thread reach the slot queued in the interface thread, held values arrive inside
// SubscribeAll, and nothing is delivered into items that are gone.
#include "CvnDataConsumer.h"

#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnPVTData.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t kPvtId = 0x02000003;
constexpr uint32_t kTimeId = 0x02000001;
constexpr uint32_t kAlarmId = 0x07000010;

using PvtItem = cvnCDataItem<cvnPVTData_t>;

class TestManager : public cvnCManager {
public:
    int InitPlatform(const char16_t*) override { return 0; }
    int OnSetSavedSettingsPath(int) override { return 0; }
    int ShutdownPlatform() override { return 0; }
    int Configure() override { return 0; }
};

// A producer of one PVT item. Without an offer it holds no value when a consumer subscribes;
// its first Set gives the bus the item.
class PvtProducer : public cvnBCComponent {
public:
    explicit PvtProducer(uint32_t id = kPvtId) : item(id, true) {}
    cvnData* GetDataObject(uint32_t id) override { return offer && id == item.GetDataID() ? &item : nullptr; }
    void Set(double latitude)
    {
        item.Lock();
        item.Record().position.latitude = latitude;
        item.Unlock();
        SetDataObject(item.GetDataID(), &item);
        Publish(item.GetDataID());
    }
    PvtItem item;
    bool offer = true;
};

struct Arrival {
    int id;
    int index;
    double latitude;
    bool interfaceThread;
};

class TestConsumer : public CvnDataConsumer {
    Q_OBJECT
public:
    template <class... Items>
    explicit TestConsumer(int count, Items*... items) : CvnDataConsumer(count, items...)
    {
    }
    ~TestConsumer() override { UnsubscribeAll(); }

    std::vector<Arrival> arrivals;
    std::function<void()> onArrival;

public slots:
    void OnDataArrived(int id, int index)
    {
        Arrival arrival{id, index, -1.0, QThread::currentThread() == qApp->thread()};
        if (auto* item = dynamic_cast<PvtItem*>(FindData(static_cast<uint32_t>(id), index))) {
            if (item->Lock() == 0) {
                arrival.latitude = item->Record().position.latitude;
                item->Unlock();
            }
        }
        arrivals.push_back(arrival);
        if (onArrival)
            onArrival();
    }
};

class DataConsumer : public ::testing::Test {
protected:
    void TearDown() override { m_manager.Shutdown(); }

    // The table owns what it is given.
    PvtProducer* Register(uint32_t id = kPvtId)
    {
        auto* producer = new PvtProducer(id);
        EXPECT_EQ(cvnCManager::RegisterComponent(cvnDataID_Prefix(id), producer), 0);
        return producer;
    }

    // Runs the event loop until the condition holds; false after a minute (a hang, not a
    // measure of speed).
    static bool ProcessUntil(const std::function<bool()>& done)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.elapsed() > 60000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

    TestManager m_manager;
};

TEST_F(DataConsumer, EachDeliveryOfAProducerThreadIsHandledOnceInTheInterfaceThreadWithItsValue)
{
    PvtProducer* producer = Register();
    producer->offer = false;  // no held value: only the thread's deliveries arrive
    TestConsumer consumer(1, new PvtItem(kPvtId, true));
    consumer.SubscribeAll();
    ASSERT_TRUE(consumer.IsSubscribed(0));

    // The producer publishes the next value once the last one was handled, so that each
    // arrival can be checked against the value it announced.
    constexpr int kDeliveries = 10000;
    std::mutex lock;
    std::condition_variable handled;
    int handledCount = 0;
    consumer.onArrival = [&] {
        std::lock_guard<std::mutex> hold(lock);
        ++handledCount;
        handled.notify_one();
    };
    std::atomic<bool> stop{false};
    std::thread thread([&] {
        for (int i = 1; i <= kDeliveries && !stop; ++i) {
            producer->Set(i);
            std::unique_lock<std::mutex> hold(lock);
            handled.wait(hold, [&] { return handledCount >= i || stop; });
        }
    });
    const bool done = ProcessUntil([&] {
        std::lock_guard<std::mutex> hold(lock);
        return handledCount == kDeliveries;
    });
    {
        std::lock_guard<std::mutex> hold(lock);
        stop = true;
        handled.notify_one();
    }
    thread.join();
    ASSERT_TRUE(done);
    QCoreApplication::processEvents();

    ASSERT_EQ(consumer.arrivals.size(), static_cast<size_t>(kDeliveries));
    for (int i = 0; i < kDeliveries; ++i) {
        const Arrival& a = consumer.arrivals[i];
        ASSERT_EQ(a.latitude, i + 1.0) << "arrival " << i;
        ASSERT_EQ(a.id, static_cast<int>(kPvtId));
        ASSERT_EQ(a.index, 0);
        ASSERT_TRUE(a.interfaceThread);
    }
}

TEST_F(DataConsumer, DeliveriesInABurstEachRunTheSlotOnceAndTheLastValueStays)
{
    PvtProducer* producer = Register();
    producer->offer = false;
    TestConsumer consumer(1, new PvtItem(kPvtId, true));
    consumer.SubscribeAll();

    constexpr int kDeliveries = 10000;
    std::thread thread([&] {
        for (int i = 1; i <= kDeliveries; ++i)
            producer->Set(i);
    });
    thread.join();
    ASSERT_TRUE(ProcessUntil([&] { return consumer.arrivals.size() >= static_cast<size_t>(kDeliveries); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(consumer.arrivals.size(), static_cast<size_t>(kDeliveries));
    // Each slot reads the item's current copy: every one sees the last value.
    EXPECT_EQ(consumer.arrivals.back().latitude, kDeliveries);
    EXPECT_TRUE(consumer.arrivals.front().interfaceThread);
}

TEST_F(DataConsumer, AHeldValueIsHandledBeforeSubscribeAllReturns)
{
    PvtProducer* producer = Register();
    producer->item.Record().position.latitude = 50.0;
    TestConsumer consumer(1, new PvtItem(kPvtId, true));
    EXPECT_TRUE(consumer.arrivals.empty());
    consumer.SubscribeAll();
    ASSERT_EQ(consumer.arrivals.size(), 1u);
    EXPECT_EQ(consumer.arrivals[0].latitude, 50.0);
    EXPECT_TRUE(consumer.arrivals[0].interfaceThread);

    // Subscribed entries are not subscribed again: no second held delivery.
    consumer.SubscribeAll();
    consumer.Subscribe(kPvtId);
    EXPECT_EQ(consumer.arrivals.size(), 1u);
}

TEST_F(DataConsumer, OfTwoEntriesWithOneIdentifierOnlyTheFirstIsUpdatedAndAnnounced)
{
    PvtProducer* producer = Register();
    producer->offer = false;
    auto* first = new PvtItem(kPvtId, true);
    auto* second = new PvtItem(kPvtId, true);
    TestConsumer consumer(2, first, second);
    consumer.SubscribeAll();
    producer->Set(45.0);  // on this thread: the slot runs at once
    ASSERT_EQ(consumer.arrivals.size(), 1u);
    EXPECT_EQ(consumer.arrivals[0].index, 0);
    EXPECT_EQ(first->Record().position.latitude, 45.0);
    EXPECT_EQ(second->Record().position.latitude, 0.0);
}

TEST_F(DataConsumer, FindDataTakesTheIndexHintOnlyWhenItFits)
{
    auto* time = new cvnCDataItem<cvnGPSTime_t>(kTimeId, true);
    auto* pvt = new PvtItem(kPvtId, true);
    auto* again = new PvtItem(kPvtId, true);
    TestConsumer consumer(4, time, static_cast<cvnData*>(nullptr), pvt, again);
    struct Case {
        uint32_t id;
        int index;
        cvnData* found;
    } cases[] = {
        {kPvtId, 2, pvt},  {kPvtId, 3, again}, {kPvtId, 0, pvt},    {kPvtId, -1, pvt},
        {kPvtId, 9, pvt},  {kPvtId, 1, pvt},   {kTimeId, 3, time},  {kAlarmId, 0, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(consumer.FindData(c.id, c.index), c.found) << std::hex << c.id << " hint " << c.index;

    // Counts of 0 or less give no entries.
    TestConsumer none(0);
    TestConsumer negative(-3);
    EXPECT_EQ(none.GetItemCount(), 0);
    EXPECT_EQ(negative.GetItemCount(), 0);
    EXPECT_EQ(negative.FindData(kPvtId, 0), nullptr);
    negative.SubscribeAll();
    // A count below the items given takes the first ones (the rest are not leaked).
    auto* kept = new PvtItem(kPvtId, true);
    TestConsumer fewer(1, kept, new PvtItem(kPvtId, true));
    EXPECT_EQ(fewer.GetItemCount(), 1);
    EXPECT_EQ(fewer.FindData(kPvtId, 1), kept);
}

TEST_F(DataConsumer, AnEntryWhoseComponentIsAbsentIsSubscribedOnceItExists)
{
    Register(kPvtId)->offer = false;
    TestConsumer consumer(2, new PvtItem(kPvtId, true), new PvtItem(kAlarmId, true));
    consumer.SubscribeAll();
    EXPECT_TRUE(consumer.IsSubscribed(0));
    EXPECT_FALSE(consumer.IsSubscribed(1));

    PvtProducer* alarms = Register(kAlarmId);
    alarms->offer = false;
    consumer.SubscribeAll();
    EXPECT_TRUE(consumer.IsSubscribed(1));
    alarms->Set(7.0);
    ASSERT_EQ(consumer.arrivals.size(), 1u);
    EXPECT_EQ(consumer.arrivals[0].index, 1);
    EXPECT_EQ(consumer.arrivals[0].id, static_cast<int>(kAlarmId));
    EXPECT_EQ(consumer.arrivals[0].latitude, 7.0);

    consumer.Unsubscribe(kAlarmId);
    EXPECT_FALSE(consumer.IsSubscribed(1));
    alarms->Set(8.0);
    EXPECT_EQ(consumer.arrivals.size(), 1u);
}

TEST_F(DataConsumer, AfterResetItemsNothingArrivesUntilTheNextSubscription)
{
    PvtProducer* producer = Register();
    producer->offer = false;
    TestConsumer consumer(1, new PvtItem(kPvtId, true));
    consumer.SubscribeAll();

    // A delivery from another thread is queued, then the items are replaced before it runs.
    std::thread([&] { producer->Set(1.0); }).join();
    auto* fresh = new PvtItem(kPvtId, true);
    consumer.ResetItems(1, fresh);
    EXPECT_FALSE(consumer.IsSubscribed(0));
    producer->Set(2.0);
    std::thread([&] { producer->Set(3.0); }).join();
    QCoreApplication::processEvents();
    EXPECT_TRUE(consumer.arrivals.empty());
    EXPECT_EQ(fresh->Record().position.latitude, 0.0);

    consumer.SubscribeAll();
    producer->Set(4.0);
    ASSERT_EQ(consumer.arrivals.size(), 1u);
    EXPECT_EQ(consumer.arrivals[0].latitude, 4.0);

    // The list form, and an empty list.
    consumer.ResetItems(QList<cvnData*>{new cvnCDataItem<cvnGPSTime_t>(kTimeId, true), new PvtItem(kPvtId, true)});
    EXPECT_EQ(consumer.GetItemCount(), 2);
    consumer.ResetItems(QList<cvnData*>{});
    EXPECT_EQ(consumer.GetItemCount(), 0);
    producer->Set(5.0);
    EXPECT_EQ(consumer.arrivals.size(), 1u);
}

TEST_F(DataConsumer, ADeliveryRacingTheDestructorNeverTouchesDeletedItems)
{
    PvtProducer* producer = Register();
    std::atomic<bool> stop{false};
    std::thread thread([&] {
        for (int i = 0; !stop; ++i)
            producer->Set(i);
    });
    for (int round = 0; round < 300; ++round) {
        auto* consumer = new TestConsumer(2, new PvtItem(kPvtId, true), new cvnCDataItem<cvnGPSTime_t>(kTimeId, true));
        consumer->SubscribeAll();
        if (round % 3 == 0)
            consumer->ResetItems(1, new PvtItem(kPvtId, true));
        if (round % 2 == 0)
            QCoreApplication::processEvents();
        delete consumer;
    }
    stop = true;
    thread.join();
    // Queued announcements of deleted consumers are dropped with them.
    QCoreApplication::processEvents();
}

// A value published in the interface thread runs the slots inside the publishing: a slot that
// closes another screen deletes that screen's consumer of the same item, or ends its own
// subscription, before the delivery is through.
TEST_F(DataConsumer, ASlotMayDeleteOrUnsubscribeConsumersOfTheItemBeingDelivered)
{
    for (const bool closerLeavesToo : {false, true}) {
        SCOPED_TRACE(closerLeavesToo ? "the closer leaves too" : "the closer stays");
        PvtProducer* producer = Register();
        producer->offer = false;
        // Equal priorities: the newest subscriber is delivered first, so the closed one is
        // still to come when the closer's slot runs.
        auto* closed = new TestConsumer(1, new PvtItem(kPvtId, true));
        closed->SubscribeAll();
        TestConsumer closer(1, new PvtItem(kPvtId, true));
        closer.SubscribeAll();
        closer.onArrival = [&] {
            if (closer.arrivals.back().latitude != 1.0)
                return;
            delete closed;
            closed = nullptr;
            if (closerLeavesToo)
                closer.UnsubscribeAll();
        };
        producer->Set(1.0);
        EXPECT_EQ(closed, nullptr);
        producer->Set(2.0);
        ASSERT_EQ(closer.arrivals.size(), closerLeavesToo ? 1u : 2u);
        EXPECT_EQ(closer.arrivals.back().latitude, closerLeavesToo ? 1.0 : 2.0);
        closer.UnsubscribeAll();
        m_manager.Shutdown();
    }
}

}  // namespace

#include "CvnDataConsumerTest.moc"
