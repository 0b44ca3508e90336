#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "cvnBusTestSupport.h"
#include "cvnCRefCountedData.h"

namespace {

using bustest::Consumer;
using bustest::Producer;
using Log = std::vector<std::pair<int, int>>;

constexpr uint32_t kId = 0x07000001;

std::vector<int> Tags(const Log& log)
{
    std::vector<int> tags;
    for (const auto& entry : log) {
        tags.push_back(entry.first);
    }
    return tags;
}

// Delivery order: descending priority, with the list's own rule for equal priorities. The
// placeholder (255) of a declared item makes equal priorities arrive newest first.
TEST(BusNode, PublicationFollowsPriorityAndThePlaceholderRule)
{
    struct Case {
        bool declared;
        std::vector<uint8_t> priorities;  // subscription order; consumer tags 1, 2, ...
        std::vector<int> order;
    };
    const Case cases[] = {
        {true, {251, 251, 251}, {3, 2, 1}},
        {false, {251, 251, 251}, {2, 3, 1}},
        {true, {251, 253, 251}, {2, 3, 1}},
        {false, {200, 100}, {1, 2}},
        {false, {100, 200}, {2, 1}},
        {false, {100, 200, 150}, {2, 3, 1}},
        {false, {100, 100, 200}, {3, 2, 1}},
    };
    for (const Case& c : cases) {
        Producer producer(kId);
        if (c.declared) {
            ASSERT_EQ(producer.DeclareData(kId), 0);
            ASSERT_EQ(producer.SetDataObject(kId, &producer.item), 1);
            ASSERT_EQ(producer.ActivateData(kId), 0);
        }
        Log log;
        std::vector<std::unique_ptr<Consumer>> consumers;
        for (size_t i = 0; i < c.priorities.size(); ++i) {
            consumers.push_back(std::make_unique<Consumer>(kId, static_cast<int>(i + 1), &log));
            ASSERT_EQ(consumers.back()->Subscribe(&producer, kId, c.priorities[i]), 0);
        }
        ASSERT_EQ(log.size(), c.priorities.size()) << "each new subscriber gets the current value";
        log.clear();
        producer.Set(42);
        EXPECT_EQ(Tags(log), c.order) << "declared " << c.declared << ", case of " << c.priorities.size();
        for (const auto& entry : log) {
            EXPECT_EQ(entry.second, 42);
        }
    }
}

TEST(BusNode, SubscribingTwiceKeepsOneSubscriberAndDeliversNothingMore)
{
    Producer producer(kId);
    Log log;
    Consumer consumer(kId, 1, &log);
    ASSERT_EQ(consumer.Subscribe(&producer, kId, 251), 0);
    ASSERT_EQ(consumer.Subscribe(&producer, kId, 200), 0);
    EXPECT_EQ(log.size(), 1u);
    producer.Set(5);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(producer.starts, 1);
}

// The node starts with its first active subscriber and stops with its last; a suspended
// subscriber counts for nothing and gets its value when resumed.
TEST(BusNode, StartStopHooksFollowActiveSubscribers)
{
    Producer producer(kId);
    Log log;
    Consumer consumer(kId, 1, &log);
    consumer.StartSuspended(true);
    ASSERT_EQ(consumer.Subscribe(&producer, kId, 251), 0);
    EXPECT_EQ(producer.starts, 0);
    producer.Set(1);
    EXPECT_TRUE(log.empty());

    ASSERT_EQ(consumer.ResumeSubscription(&producer, kId), 0);
    EXPECT_EQ(producer.starts, 1);
    EXPECT_EQ(producer.itemStarts, 1);
    EXPECT_EQ(log, (Log{{1, 1}}));

    ASSERT_EQ(consumer.SuspendSubscription(&producer, kId), 0);
    EXPECT_EQ(producer.itemStops, 1);
    EXPECT_EQ(producer.stops, 1);
    producer.Set(2);
    EXPECT_EQ(log.size(), 1u);

    // A subscription suspended on its own stays so through suspend-all / resume-all.
    consumer.SuspendAllSubscriptions();
    consumer.ResumeAllSubscriptions();
    producer.Set(3);
    EXPECT_EQ(log.size(), 1u);
    ASSERT_EQ(consumer.ResumeSubscription(&producer, kId), 0);
    consumer.SuspendAllSubscriptions();
    producer.Set(4);
    EXPECT_EQ(log.size(), 2u);
    consumer.ResumeAllSubscriptions();
    EXPECT_EQ(log.back(), (std::pair<int, int>{1, 4})) << "resuming delivers the current value";

    ASSERT_EQ(consumer.Unsubscribe(&producer, kId), 0);
    EXPECT_EQ(producer.stops, 3);
    EXPECT_EQ(producer.Publish(kId), CVN_BUS_NOT_PUBLISHED);
    EXPECT_EQ(consumer.Unsubscribe(&producer, kId), -1);
    EXPECT_EQ(consumer.Unsubscribe(nullptr, kId), CVN_BUS_NULL_ARGUMENT);
    EXPECT_EQ(consumer.Subscribe(nullptr, kId, 251), CVN_BUS_NULL_ARGUMENT);
}

// A failed OnStart leaves the node stopped: no OnStop for it, and the next subscriber tries
// to start it again.
TEST(BusNode, AFailedStartIsNotCountedAsStarted)
{
    Producer producer(kId);
    producer.startResult = -1;
    Consumer first(kId, 1);
    ASSERT_EQ(first.Subscribe(&producer, kId, 251), 0);
    ASSERT_EQ(first.Unsubscribe(&producer, kId), 0);
    EXPECT_EQ(producer.stops, 0);
    producer.startResult = 0;
    Consumer second(kId, 2);
    ASSERT_EQ(second.Subscribe(&producer, kId, 251), 0);
    EXPECT_EQ(producer.starts, 2);
    ASSERT_EQ(second.Unsubscribe(&producer, kId), 0);
    EXPECT_EQ(producer.stops, 1);
}

TEST(BusNode, ReadDataAnswersByItemState)
{
    struct Case {
        const char* what;
        int steps;  // 0 nothing, 1 subscribed only, 2 declared, 3 declared and activated
        int expected;
    };
    const Case cases[] = {
        {"unknown identifier", 0, CVN_BUS_NOT_PUBLISHED},
        {"only subscribed", 1, CVN_BUS_NOT_PUBLISHED},
        {"declared without value", 2, -1},
        {"activated", 3, 0},
    };
    for (const Case& c : cases) {
        Producer producer(kId);
        producer.item.Record().number = 9;
        Consumer consumer(kId, 1);
        if (c.steps == 1) {
            ASSERT_EQ(consumer.Subscribe(&producer, kId, 251), 0);
        }
        if (c.steps >= 2) {
            ASSERT_EQ(producer.DeclareData(kId), 0);
        }
        if (c.steps == 3) {
            ASSERT_EQ(producer.ActivateData(kId), 0);
            EXPECT_EQ(producer.starts, 1) << "the placeholder counts as active";
        }
        bustest::SampleItem target(kId, true);
        EXPECT_EQ(producer.ReadData(&target), c.expected) << c.what;
        EXPECT_EQ(target.Record().number, c.expected == 0 ? 9 : 0) << c.what;
    }
    Producer producer(kId);
    EXPECT_EQ(producer.ReadData(nullptr), -1);
    EXPECT_EQ(producer.ActivateData(kId), CVN_BUS_NOT_PUBLISHED);
    producer.SetItemsOnDemand();
    EXPECT_EQ(producer.DeclareData(kId), -1);
    bustest::SampleItem target(kId, true);
    producer.item.Record().number = 4;
    EXPECT_EQ(producer.ReadData(&target), 0);
    EXPECT_EQ(target.Record().number, 4);
}

class CountingFunction : public cvnBCFunctionObject {
public:
    void operator()(cvnData* item) override
    {
        auto* sample = static_cast<bustest::SampleItem*>(item);
        seen.push_back(sample->Record().number);
    }
    std::vector<int> seen;
};

TEST(BusNode, ObjectAndFunctionSubscribersGetCopiesAndTheirEvents)
{
    Producer producer(kId);
    producer.item.Record().number = 1;
    Consumer consumer(kId, 1);
    cvnHANDLE event = cvnOS_CreateEvent(900, 0, 0, 0);
    ASSERT_NE(event, nullptr);

    EXPECT_EQ(consumer.SubscribeObject(&producer, kId, &consumer.item, {}, 251), -1)
        << "the first subscriber of an item needs events";
    EXPECT_EQ(consumer.SubscribeObject(&producer, kId, nullptr, {event}, 251), CVN_BUS_NULL_ARGUMENT);
    ASSERT_EQ(consumer.SubscribeObject(&producer, kId, &consumer.item, {event}, 251), 0);
    EXPECT_EQ(consumer.item.Record().number, 1);
    EXPECT_EQ(cvnOS_WaitForObject(event, 0), CVN_WAIT_OBJECT_0);

    CountingFunction function;
    Consumer counter(kId, 2);
    ASSERT_EQ(counter.SubscribeFunction(&producer, kId, &function, {}, 251), 0)
        << "later subscribers may come without events";
    producer.Set(2);
    EXPECT_EQ(consumer.item.Record().number, 2);
    EXPECT_EQ(cvnOS_WaitForObject(event, 0), CVN_WAIT_OBJECT_0);
    EXPECT_EQ(function.seen, (std::vector<int>{1, 2}));

    consumer.UnsubscribeAll();
    counter.UnsubscribeAll();
    producer.Set(3);
    EXPECT_EQ(consumer.item.Record().number, 2);
    EXPECT_EQ(function.seen.size(), 2u);
    cvnOS_CloseEvent(event);
}

// A first object subscriber whose initial copy fails is not subscribed on either side, so
// nothing is delivered later into a target its owner no longer expects to change.
TEST(BusNode, AFailedFirstObjectSubscriptionLeavesNothingBehind)
{
    Producer producer(kId);
    Consumer consumer(kId, 1);
    cvnHANDLE event = cvnOS_CreateEvent(901, 0, 0, 0);
    auto target = std::make_unique<cvnCDataItem<bustest::TwinSample>>(kId, true);  // cannot copy a Sample
    EXPECT_EQ(consumer.SubscribeObject(&producer, kId, target.get(), {event}, 251), -1);
    EXPECT_EQ(producer.stops, producer.starts);
    target.reset();
    EXPECT_EQ(producer.Publish(kId), CVN_BUS_NOT_PUBLISHED);
    cvnOS_CloseEvent(event);
}

class SharedResult : public cvnCRefCountedData {
public:
    explicit SharedResult(uint32_t id, int* destroyed) : cvnCRefCountedData(id, sizeof(SharedResult), true), m_destroyed(destroyed) {}
    ~SharedResult() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

class RouteProducer : public cvnBCComponent {
public:
    cvnData* GetDataObject(uint32_t) override { return current; }
    cvnData* current = nullptr;
};

// The bus holds exactly one reference to the shared object of an entry, however the object
// got there, and lets it go once when the entry goes.
TEST(BusNode, ReferenceCountedItemsAreHeldOnceAndReleasedOnce)
{
    constexpr uint32_t kRouteId = 0x03000015;
    int destroyed = 0;
    RouteProducer producer;
    auto* first = new SharedResult(kRouteId, &destroyed);
    first->AddRef();  // the producer's own reference
    producer.current = first;
    Consumer consumer(kRouteId, 1);
    ASSERT_EQ(consumer.Subscribe(&producer, kRouteId, 251), 0);
    EXPECT_EQ(first->Release(), 1) << "the bus keeps its reference";

    auto* second = new SharedResult(kRouteId, &destroyed);
    second->AddRef();
    ASSERT_EQ(producer.SetDataObject(kRouteId, second), 1);
    EXPECT_EQ(destroyed, 1) << "the old object lost its last holder";
    ASSERT_EQ(producer.SetDataObject(kRouteId, second), 1);
    EXPECT_EQ(second->Release(), 1);
    ASSERT_EQ(producer.SetDataObject(kRouteId, nullptr), 1);
    EXPECT_EQ(destroyed, 2);

    auto* third = new SharedResult(kRouteId, &destroyed);
    third->AddRef();
    ASSERT_EQ(producer.SetDataObject(kRouteId, third), 1) << "stored over a null object";
    ASSERT_EQ(consumer.Unsubscribe(&producer, kRouteId), 0);
    EXPECT_EQ(third->Release(), 0);
    EXPECT_EQ(destroyed, 3);
}

// Either side may go first; the other is left with no dangling subscription.
TEST(BusNode, DestroyingEitherSideEndsTheSubscription)
{
    auto producer = std::make_unique<Producer>(kId);
    auto consumer = std::make_unique<Consumer>(kId, 1);
    ASSERT_EQ(consumer->Subscribe(producer.get(), kId, 251), 0);
    ASSERT_EQ(producer->DeclareData(kId), 0);
    producer.reset();
    EXPECT_EQ(consumer->ResumeSubscription(nullptr, kId), -1);
    consumer.reset();

    producer = std::make_unique<Producer>(kId);
    consumer = std::make_unique<Consumer>(kId, 1);
    ASSERT_EQ(consumer->Subscribe(producer.get(), kId, 251), 0);
    consumer.reset();
    EXPECT_EQ(producer->stops, 1);
    EXPECT_EQ(producer->Publish(kId), CVN_BUS_NOT_PUBLISHED);
}

}  // namespace

namespace {

// A consumer whose delivery ends subscriptions of the same item, its own or another's: a
// screen closed by the value it was told of.
class Leaver : public Consumer {
public:
    using Consumer::Consumer;
    cvnDataCallback GetCallback(uint32_t) override { return &Leaver::OnLeave; }

    static int OnLeave(cvnBCComponent* consumer, cvnBCComponent* producer, uint32_t dataId, cvnData* data)
    {
        auto* self = static_cast<Leaver*>(consumer);
        OnData(consumer, producer, dataId, data);
        if (self->item.Record().number == self->leaveAt) {
            for (Consumer* other : self->others) {
                other->Unsubscribe(producer, dataId);
            }
            if (self->leaveItself) {
                self->Unsubscribe(producer, dataId);
            }
        }
        return 0;
    }

    int leaveAt = -1;
    bool leaveItself = false;
    std::vector<Consumer*> others;
};

TEST(BusNode, ADeliveryMayEndSubscriptionsOfTheItemItIsDeliveredFrom)
{
    struct Case {
        const char* name;
        bool leaveItself;
        bool dropNext;
    };
    for (const Case& c : {Case{"itself", true, false}, Case{"the next", false, true}, Case{"both", true, true}}) {
        SCOPED_TRACE(c.name);
        Log log;
        Producer producer(kId);
        Leaver leaver(kId, 1, &log);
        Consumer next(kId, 2, &log);
        Consumer last(kId, 3, &log);
        leaver.leaveAt = 7;
        leaver.leaveItself = c.leaveItself;
        if (c.dropNext) {
            leaver.others.push_back(&next);
        }
        // Delivered in this order: leaver, next, last.
        ASSERT_EQ(leaver.Subscribe(&producer, kId, 251), 0);
        ASSERT_EQ(next.Subscribe(&producer, kId, 250), 0);
        ASSERT_EQ(last.Subscribe(&producer, kId, 249), 0);
        log.clear();
        producer.Set(7);
        producer.Set(8);
        EXPECT_EQ(last.item.Record().number, 8);
        // Dropped before its turn: nothing more after the subscription's first value.
        EXPECT_EQ(next.item.Record().number, c.dropNext ? 0 : 8);
        EXPECT_EQ(leaver.item.Record().number, c.leaveItself ? 7 : 8);
    }
}

}  // namespace
