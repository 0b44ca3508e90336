#include "cvnCCommandQueue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

namespace {

// A record's payload is its id followed by id+1, id+2, ... so that order and content both show.
void Fill(uint32_t* payload, uint32_t n, uint32_t id)
{
    for (uint32_t i = 0; i < n; ++i)
        payload[i] = id + i;
}

struct Expected {
    uint32_t id;
    uint32_t n;
};

// Pops every record and compares it with the expected ones, in order.
void ExpectDrains(cvnCCommandQueue& q, const std::vector<Expected>& expected)
{
    for (const Expected& e : expected) {
        uint32_t* payload = q.Front();
        ASSERT_NE(payload, nullptr) << "record " << e.id << " missing";
        ASSERT_EQ(payload[-1], e.n) << "length word of record " << e.id;
        for (uint32_t i = 0; i < e.n; ++i)
            ASSERT_EQ(payload[i], e.id + i) << "record " << e.id << " word " << i;
        q.Pop();
    }
    EXPECT_EQ(q.Front(), nullptr);
}

uint32_t* Put(cvnCCommandQueue& q, uint32_t n, uint32_t id, bool front = false)
{
    uint32_t* payload = front ? q.ReserveFront(n) : q.Reserve(n);
    if (payload != nullptr)
        Fill(payload, n, id);
    return payload;
}

TEST(CommandQueue, FixedQueueOf512WordsHolds51RecordsOf9Words)
{
    cvnCCommandQueue q(512, 0);
    std::vector<Expected> expected;
    for (uint32_t i = 0; i < 51; ++i) {
        ASSERT_NE(Put(q, 9, 100 * i), nullptr) << "record " << i;
        expected.push_back({100 * i, 9});
    }
    EXPECT_EQ(q.Reserve(9), nullptr);
    EXPECT_EQ(q.ReserveFront(9), nullptr);
    ExpectDrains(q, expected);
}

TEST(CommandQueue, EmptyAndBufferlessQueues)
{
    cvnCCommandQueue empty(16, 0);
    EXPECT_EQ(empty.Front(), nullptr);
    empty.Pop();
    EXPECT_EQ(empty.Front(), nullptr);

    cvnCCommandQueue none(0, 0);
    EXPECT_EQ(none.Reserve(0), nullptr);
    EXPECT_EQ(none.Reserve(3), nullptr);
    EXPECT_EQ(none.ReserveFront(0), nullptr);
    EXPECT_EQ(none.Front(), nullptr);
    none.Pop();
}

TEST(CommandQueue, AppendWrapsToStartOnlyWhenTheRecordFitsBeforeTheHead)
{
    // 20 words: three records of 6 words fill 18, two are left before the end.
    cvnCCommandQueue q(20, 0);
    uint32_t* first = Put(q, 5, 10);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(Put(q, 5, 20), nullptr);
    ASSERT_NE(Put(q, 5, 30), nullptr);
    q.Pop();  // 6 words free before the head

    EXPECT_EQ(q.Reserve(6), nullptr) << "7 words do not fit before the head";
    EXPECT_EQ(Put(q, 5, 40), first) << "6 words wrap to the buffer start";
    EXPECT_EQ(q.Reserve(0), nullptr) << "no gap left between tail and head";
    // The head skips the two words left free at the end.
    ExpectDrains(q, {{20, 5}, {30, 5}, {40, 5}});

    // Back in the empty state the whole buffer is available from its start.
    EXPECT_EQ(Put(q, 19, 50), first);
    ExpectDrains(q, {{50, 19}});
}

TEST(CommandQueue, UrgentRecordIsReadNextAndTheOthersKeepTheirOrder)
{
    struct Case {
        const char* name;
        int popsBeforeUrgent;  // of the three records 1, 2, 3 of 3 payload words
        bool wrapFourth;       // append record 4 (5 words), which wraps to the start
        std::vector<Expected> expected;
    };
    const Case cases[] = {
        {"room before the head", 1, false, {{90, 2}, {2, 3}, {3, 3}}},
        {"head at the start: placed at the end", 0, false, {{90, 2}, {1, 3}, {2, 3}, {3, 3}}},
        {"wrapped: into the gap", 2, true, {{90, 2}, {3, 3}, {4, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cvnCCommandQueue q(16, 0);  // three records take 12 words
        for (uint32_t id = 1; id <= 3; ++id)
            ASSERT_NE(Put(q, 3, id), nullptr);
        for (int i = 0; i < c.popsBeforeUrgent; ++i)
            q.Pop();
        if (c.wrapFourth) {
            ASSERT_NE(Put(q, 4, 4), nullptr);
        }
        ASSERT_NE(Put(q, 2, 90, true), nullptr);
        ExpectDrains(q, c.expected);
    }
}

TEST(CommandQueue, UrgentRecordOnEmptyQueueGoesToTheEndAndTheNextAppendToTheStart)
{
    cvnCCommandQueue q(20, 0);
    uint32_t* start = q.Reserve(0);  // the first record of an empty queue sits at the start
    ASSERT_NE(start, nullptr);
    q.Pop();

    uint32_t* urgent = Put(q, 4, 70, true);
    EXPECT_EQ(urgent, start + 15) << "length word at word 15, payload at words 16-19";
    uint32_t* next = Put(q, 3, 80);
    EXPECT_EQ(next, start);
    ExpectDrains(q, {{70, 4}, {80, 3}});
}

TEST(CommandQueue, GrowingCopiesTheRecordsInReadingOrder)
{
    struct Case {
        const char* name;
        bool urgentGrows;
    };
    for (const Case& c : {Case{"append grows", false}, Case{"urgent grows", true}}) {
        SCOPED_TRACE(c.name);
        cvnCCommandQueue q(12, 4);
        ASSERT_NE(Put(q, 3, 1), nullptr);
        ASSERT_NE(Put(q, 3, 2), nullptr);
        ASSERT_NE(Put(q, 3, 3), nullptr);
        q.Pop();
        ASSERT_NE(Put(q, 3, 4), nullptr);  // wrapped: 2, 3 at the end, 4 at the start
        ASSERT_NE(Put(q, 6, 5, c.urgentGrows), nullptr);
        if (c.urgentGrows)
            ExpectDrains(q, {{5, 6}, {2, 3}, {3, 3}, {4, 3}});
        else
            ExpectDrains(q, {{2, 3}, {3, 3}, {4, 3}, {5, 6}});
    }
}

// Random appends, urgent records and pops against a deque, on fixed and growing queues.
TEST(CommandQueue, MatchesADequeUnderRandomOperations)
{
    struct Config {
        uint32_t capacity;
        uint32_t growth;
    };
    const Config configs[] = {{512, 0}, {64, 0}, {37, 0}, {0, 8}, {16, 16}, {5, 1}};
    std::mt19937 random(20240607);
    for (const Config& config : configs) {
        SCOPED_TRACE(::testing::Message() << "capacity " << config.capacity << " growth " << config.growth);
        cvnCCommandQueue q(config.capacity, config.growth);
        std::deque<Expected> model;
        uint32_t nextId = 1;
        for (int step = 0; step < 20000; ++step) {
            const uint32_t op = random() % 8;
            if (op < 5) {
                const bool front = op >= 3;
                const uint32_t n = random() % 13;
                const uint32_t id = nextId;
                nextId += 100;
                if (Put(q, n, id, front) != nullptr) {
                    if (front)
                        model.push_front({id, n});
                    else
                        model.push_back({id, n});
                } else {
                    ASSERT_EQ(config.growth, 0u) << "a growing queue refused a record";
                    ASSERT_FALSE(model.empty() && n + 1 <= config.capacity) << "an empty queue refused a record that fits";
                }
            } else {
                q.Pop();
                if (!model.empty())
                    model.pop_front();
            }
            uint32_t* front = q.Front();
            if (model.empty()) {
                ASSERT_EQ(front, nullptr) << "step " << step;
            } else {
                ASSERT_NE(front, nullptr) << "step " << step;
                ASSERT_EQ(front[-1], model.front().n) << "step " << step;
                if (model.front().n > 0) {
                    ASSERT_EQ(front[0], model.front().id) << "step " << step;
                }
            }
        }
        ExpectDrains(q, std::vector<Expected>(model.begin(), model.end()));
    }
}

}  // namespace
