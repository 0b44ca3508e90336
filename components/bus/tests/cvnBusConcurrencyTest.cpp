// Several producers publish on their own threads while consumers take every value, copy it
// into their own items and read back, and others subscribe, suspend, resume and unsubscribe
// all the time. Every value must reach every steady subscriber exactly once and in order.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "cvnBusTestSupport.h"

namespace {

using bustest::Producer;
using bustest::SampleItem;

constexpr int kProducers = 4;
constexpr int kSteadyConsumers = 3;
constexpr int kChurners = 2;
constexpr int kValues = 3000;
constexpr uint32_t kFirstId = 0x07000001;

uint32_t IdOf(int producer) { return kFirstId + static_cast<uint32_t>(producer); }
int IndexOf(uint32_t id) { return static_cast<int>(id - kFirstId); }

// One item per producer. `strict`: each value must be the one after the last (steady
// subscribers); otherwise values must never go back (churning subscribers, which get the
// current value again whenever they subscribe or resume).
class Taker : public cvnBCComponent {
public:
    explicit Taker(bool strict) : m_strict(strict)
    {
        for (int p = 0; p < kProducers; ++p) {
            items[p] = std::make_unique<SampleItem>(IdOf(p), true);
        }
        last.fill(-1);  // the value at subscription time is 0
    }
    ~Taker() override { UnsubscribeAll(); }

    cvnDataCallback GetCallback(uint32_t) override { return &Taker::OnData; }

    static int OnData(cvnBCComponent* consumer, cvnBCComponent*, uint32_t id, cvnData* data)
    {
        static_cast<Taker*>(consumer)->Take(IndexOf(id), data);
        return 0;
    }

    void Take(int p, cvnData* data)
    {
        SampleItem& item = *items[p];
        if (item.SetData(data) != 0) {
            ++faults;
            return;
        }
        // The consumer's own lock, taken inside the producer's: the bus's lock order.
        item.Lock();
        const int value = item.Record().number;
        const int expected = last[p] + 1;
        if (m_strict ? value != expected : value < last[p]) {
            ++faults;
        }
        last[p] = value;
        ++deliveries[p];
        item.Unlock();
    }

    std::array<std::unique_ptr<SampleItem>, kProducers> items;
    std::array<int, kProducers> last{};
    std::array<int, kProducers> deliveries{};
    std::atomic<int> faults{0};
    std::atomic<int> rounds{0};

private:
    bool m_strict;
};

// Function-object subscriber with the same strict check.
class Sequence : public cvnBCFunctionObject {
public:
    void operator()(cvnData* data) override
    {
        auto* item = static_cast<SampleItem*>(data);
        item->Lock();
        const int value = item->Record().number;
        item->Unlock();
        if (value != last + 1) {
            ++faults;
        }
        last = value;
    }
    int last = -1;
    int faults = 0;
};

bool ChurnersBusy(const std::vector<std::unique_ptr<Taker>>& churners)
{
    for (const auto& churner : churners) {
        if (churner->rounds.load() < 50) {
            return false;
        }
    }
    return true;
}

TEST(BusConcurrency, NoDeliveryIsLostOrDoubledUnderConcurrentSubscriptionChanges)
{
    std::vector<std::unique_ptr<Producer>> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.push_back(std::make_unique<Producer>(IdOf(p)));
        producers.back()->item.Record().number = 0;
        if (p % 2 == 0) {  // half of them declared, with the placeholder at the head
            ASSERT_EQ(producers.back()->DeclareData(IdOf(p)), 0);
            ASSERT_EQ(producers.back()->SetDataObject(IdOf(p), &producers.back()->item), 1);
            ASSERT_EQ(producers.back()->ActivateData(IdOf(p)), 0);
        }
    }

    std::vector<std::unique_ptr<Taker>> steady;
    for (int c = 0; c < kSteadyConsumers; ++c) {
        steady.push_back(std::make_unique<Taker>(true));
        for (int p = 0; p < kProducers; ++p) {
            ASSERT_EQ(steady.back()->Subscribe(producers[p].get(), IdOf(p), CVN_DEFAULT_PRIORITY), 0);
        }
    }
    cvnBCComponent functionNode;
    std::array<Sequence, kProducers> sequences;
    cvnBCComponent objectNode;
    std::vector<std::unique_ptr<SampleItem>> targets;
    cvnHANDLE event = cvnOS_CreateEvent(130, 0, 0, 0);
    ASSERT_NE(event, nullptr);
    for (int p = 0; p < kProducers; ++p) {
        ASSERT_EQ(functionNode.SubscribeFunction(producers[p].get(), IdOf(p), &sequences[p], {event}, 252), 0);
        targets.push_back(std::make_unique<SampleItem>(IdOf(p), true));
        ASSERT_EQ(objectNode.SubscribeObject(producers[p].get(), IdOf(p), targets.back().get(), {event}, 250), 0);
    }

    std::atomic<int> publishing{kProducers};
    std::vector<std::unique_ptr<Taker>> churners;
    std::vector<std::thread> threads;
    for (int c = 0; c < kChurners; ++c) {
        churners.push_back(std::make_unique<Taker>(false));
        Taker* churner = churners.back().get();
        threads.emplace_back([&, churner, c] {
            SampleItem readBack(IdOf(0), true);
            for (int round = 0; publishing.load() > 0; ++round, ++churner->rounds) {
                const int p = (round + c) % kProducers;
                Producer* producer = producers[p].get();
                if (churner->Subscribe(producer, IdOf(p), static_cast<uint8_t>(240 + round % 15)) != 0) {
                    ++churner->faults;
                }
                churner->SuspendSubscription(producer, IdOf(p));
                churner->ResumeSubscription(producer, IdOf(p));
                churner->SuspendAllSubscriptions();
                churner->ResumeAllSubscriptions();
                if (p % 2 == 0) {
                    SampleItem target(IdOf(p), true);
                    if (producer->ReadData(&target) != 0) {
                        ++churner->faults;
                    }
                }
                churner->Unsubscribe(producer, IdOf(p));
            }
            churner->UnsubscribeAll();
        });
    }
    for (int p = 0; p < kProducers; ++p) {
        threads.emplace_back([&, p] {
            for (int value = 1; value <= kValues; ++value) {
                producers[p]->Set(value);
                if (value == kValues / 2) {
                    // Make sure the churners really run while values are published.
                    for (int wait = 0; wait < 10000 && !ChurnersBusy(churners); ++wait) {
                        cvnOS_Sleep(1);
                    }
                }
            }
            --publishing;
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }

    for (const auto& consumer : steady) {
        EXPECT_EQ(consumer->faults.load(), 0);
        for (int p = 0; p < kProducers; ++p) {
            EXPECT_EQ(consumer->deliveries[p], kValues + 1) << "the subscription value and every publication";
            EXPECT_EQ(consumer->last[p], kValues);
        }
    }
    for (int p = 0; p < kProducers; ++p) {
        EXPECT_EQ(sequences[p].faults, 0);
        EXPECT_EQ(sequences[p].last, kValues);
        EXPECT_EQ(targets[p]->Record().number, kValues);
    }
    EXPECT_TRUE(ChurnersBusy(churners));
    for (const auto& churner : churners) {
        EXPECT_EQ(churner->faults.load(), 0);
    }
    steady.clear();
    churners.clear();
    functionNode.UnsubscribeAll();
    objectNode.UnsubscribeAll();
    for (const auto& producer : producers) {
        EXPECT_EQ(producer->Publish(producer->item.GetDataID()), producer->item.GetDataID() % 2 == 1 ? 0 : CVN_BUS_NOT_PUBLISHED)
            << "only the placeholder of a declared item is left";
    }
    cvnOS_CloseEvent(event);
}

}  // namespace
