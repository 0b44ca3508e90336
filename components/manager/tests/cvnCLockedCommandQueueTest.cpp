#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cvnCDataItem.h"
#include "cvnCEventGroupThread.h"
#include "cvnCLockedCommandQueue.h"
#include "cvnDataIDs.h"
#include "cvnIntValue.h"

namespace {

using Queue = cvnCLockedCommandQueue;

// Every payload below counts its live objects, so that a record destroyed twice or never
// shows up in the count.
std::atomic<int> g_live{0};

struct Counted : cvnSerialObject {
    Counted() { ++g_live; }
    Counted(const Counted& other) : cvnSerialObject(other) { ++g_live; }
    Counted& operator=(const Counted&) = default;
    ~Counted() override { --g_live; }
};

// Stand-ins of the payload records, of the shapes the components queue: a setting value with
// text and binary parts, a position, a guidance record, a detailed position, and one integer.
struct Setting : Counted {
    std::string text;
    std::vector<uint8_t> binary;
    int32_t kind = 0;
};
struct Position : Counted {
    alignas(16) long double time = 0;  // the strictest alignment a payload may ask for
    double lon = 0, lat = 0, height = 0, speed = 0, course = 0;
    int32_t fix = 0, valid = 0;
    double dop[4] = {};
};
struct Guidance : Counted {
    double bearing = 0, distance = 0, crossTrack = 0;
    int32_t state = 0;
    std::string name;
    double target[2] = {};
};
struct Detailed : Counted {
    Position position;
    double elevation[6] = {};
    int32_t satellites = 0;
};
struct Number : Counted {
    int32_t value = 0;
};

bool Aligned(const void* p) { return reinterpret_cast<uintptr_t>(p) % 16 == 0; }

// Takes the first record, checks it is of type T and 16-byte aligned, hands it to check and
// pops it.
template <class T>
void TakeAs(Queue& queue, uint32_t expectedCode, const std::function<void(const T&)>& check, const char* what)
{
    uint32_t code = 0;
    cvnSerialObject* payload = nullptr;
    ASSERT_TRUE(queue.Front(code, payload)) << what;
    EXPECT_EQ(code, expectedCode) << what;
    ASSERT_TRUE(Aligned(payload)) << what;
    const T* record = dynamic_cast<const T*>(payload);
    ASSERT_NE(record, nullptr) << what;
    check(*record);
    EXPECT_EQ(queue.Pop(), 1) << what;
}

// The six records of one round carry values derived from the round number.
void TakeRound(Queue& queue, int round)
{
    TakeAs<Setting>(queue, 1, [&](const Setting& r) {
        EXPECT_EQ(r.text, std::string(static_cast<size_t>(40 + round), 't'));
        EXPECT_EQ(r.binary, std::vector<uint8_t>(static_cast<size_t>(round + 1), static_cast<uint8_t>(round)));
        EXPECT_EQ(r.kind, round);
    }, "value");
    TakeAs<Position>(queue, 2, [&](const Position& r) {
        EXPECT_EQ(r.lat, round);
        EXPECT_EQ(r.time, round + 0.5L);
    }, "position");
    TakeAs<Guidance>(queue, 3, [&](const Guidance& r) {
        EXPECT_EQ(r.name, "wp" + std::to_string(round));
        EXPECT_EQ(r.target[1], round);
    }, "guidance");
    TakeAs<Detailed>(queue, 4, [&](const Detailed& r) {
        EXPECT_EQ(r.position.lon, -round);
        EXPECT_EQ(r.satellites, round);
    }, "detailed position");
    TakeAs<cvnIntValue_t>(queue, 5, [&](const cvnIntValue_t& r) { EXPECT_EQ(r.m_value, round * 3); }, "int");
    TakeAs<cvnIntValue_t>(queue, 6, [&](const cvnIntValue_t& r) { EXPECT_EQ(r.m_value, round); }, "record");
}

TEST(LockedCommandQueue, EachKindOfRecordRoundTripsAlignedWhereverItLands)
{
    cvnCDataItem<Setting> setting(0x1B000525, true);
    cvnCDataItem<Position> position(0x02000003, true);
    cvnCDataItem<Guidance> guidance(CVN_ID_P2P_GUIDANCE, true);
    cvnCDataItem<Detailed> detailed(0x02000004, true);
    cvnCDataItem<cvnIntValue_t> integer(0x1C000025, true);
    {
        // Two rounds of records in the queue at a time: it never runs empty, so the ring wraps
        // again and again and the records start at ever new word offsets.
        Queue queue(300);
        constexpr int kRounds = 80;
        for (int round = 0; round < kRounds; ++round) {
            setting.Record().text = std::string(static_cast<size_t>(40 + round), 't');  // beyond the short-text buffer
            setting.Record().binary.assign(static_cast<size_t>(round + 1), static_cast<uint8_t>(round));
            setting.Record().kind = round;
            position.Record().lat = round;
            position.Record().time = round + 0.5L;
            guidance.Record().name = "wp" + std::to_string(round);
            guidance.Record().target[1] = round;
            detailed.Record().position.lon = -round;
            detailed.Record().satellites = round;
            integer.Record().m_value = round * 3;

            ASSERT_EQ(queue.PostValue<Setting>(1, &setting, false), Queue::kPosted) << round;
            ASSERT_EQ(queue.PostPVT<Position>(2, &position, false), Queue::kPosted) << round;
            ASSERT_EQ(queue.PostGuidance<Guidance>(3, &guidance, false), Queue::kPosted) << round;
            ASSERT_EQ(queue.PostNavInfo<Detailed>(4, &detailed, false), Queue::kPosted) << round;
            ASSERT_EQ(queue.PostInt(5, &integer, false), Queue::kPosted) << round;
            ASSERT_EQ(queue.PostRecord(6, cvnIntValue_t(round), false), Queue::kPosted) << round;
            // The producer's value changes after posting; the queued copies must not.
            setting.Record().text.clear();
            guidance.Record().name.clear();
            if (round > 0) {
                TakeRound(queue, round - 1);
            }
        }
        // The last round stays queued: the queue's destructor destroys it.
    }
    EXPECT_EQ(g_live.load(), 5) << "only the five items' own records remain";
}

TEST(LockedCommandQueue, RefusesItemsOfAnotherRecordType)
{
    Queue queue(512);
    cvnCDataItem<cvnIntValue_t> integer(0x1C000025, true);
    EXPECT_EQ(queue.PostPVT<Position>(2, &integer, false), Queue::kRefused);
    EXPECT_EQ(queue.PostPVT<Position>(2, nullptr, false), Queue::kRefused);
    EXPECT_EQ(queue.PostInt(5, nullptr, false), Queue::kRefused);
    uint32_t code = 0;
    cvnSerialObject* payload = nullptr;
    EXPECT_FALSE(queue.Front(code, payload));
    EXPECT_EQ(payload, nullptr);
    EXPECT_EQ(queue.Pop(), 0);
}

// The capacity counts records by their nominal sizes, as many as the queue of that many
// words holds on the device.
TEST(LockedCommandQueue, HoldsAsManyRecordsAsItsNominalWordsGiveAndRefusesTheRest)
{
    cvnCDataItem<Setting> setting(0x1B000525, true);
    cvnCDataItem<Position> position(0x02000003, true);
    cvnCDataItem<Detailed> detailed(0x02000004, true);
    cvnCDataItem<cvnIntValue_t> integer(0x1C000025, true);
    struct Case {
        const char* what;
        uint32_t words;
        std::function<int(Queue&, bool)> post;
        int records;
    };
    const Case cases[] = {
        {"settings in the alarms queue", 512, [&](Queue& q, bool u) { return q.PostValue<Setting>(1, &setting, u); }, 51},
        {"one-integer records", 512, [&](Queue& q, bool u) { return q.PostInt(5, &integer, u); }, 128},
        {"bare records", 512, [&](Queue& q, bool u) { return q.PostRecord(6, cvnIntValue_t(1), u); }, 128},
        {"positions in the buffer", 4096, [&](Queue& q, bool u) { return q.PostPVT<Position>(2, &position, u); }, 146},
        {"detailed positions", 16384, [&](Queue& q, bool u) { return q.PostNavInfo<Detailed>(4, &detailed, u); }, 409},
        {"no capacity", 0, [&](Queue& q, bool u) { return q.PostRecord(6, cvnIntValue_t(1), u); }, 0},
    };
    for (const Case& c : cases) {
        Queue queue(c.words);
        for (int i = 0; i < c.records; ++i) {
            ASSERT_EQ(c.post(queue, i % 3 == 0), Queue::kPosted) << c.what << " #" << i;
        }
        EXPECT_EQ(c.post(queue, false), Queue::kRefused) << c.what;
        EXPECT_EQ(c.post(queue, true), Queue::kRefused) << c.what << ", urgent";
        if (c.records == 0) {
            continue;
        }
        // Room for one again after the worker removed one, and again only one.
        ASSERT_EQ(queue.Pop(), 1) << c.what;
        EXPECT_EQ(c.post(queue, false), Queue::kPosted) << c.what;
        EXPECT_EQ(c.post(queue, false), Queue::kRefused) << c.what;
        int drained = 0;
        while (queue.Pop() == 1) {
            ++drained;
        }
        EXPECT_EQ(drained, c.records) << c.what << ": refused records are not delivered later";
    }
}

TEST(LockedCommandQueue, MixedSizesShareTheCapacity)
{
    cvnCDataItem<Setting> setting(0x1B000525, true);
    Queue queue(24);  // two settings (10 each) and one bare record (4)
    EXPECT_EQ(queue.PostValue<Setting>(1, &setting, false), Queue::kPosted);
    EXPECT_EQ(queue.PostRecord(6, cvnIntValue_t(1), false), Queue::kPosted);
    EXPECT_EQ(queue.PostValue<Setting>(1, &setting, false), Queue::kPosted);
    EXPECT_EQ(queue.PostValue<Setting>(1, &setting, false), Queue::kRefused);
    EXPECT_EQ(queue.PostRecord(6, cvnIntValue_t(2), false), Queue::kRefused);
}

// Steps: 'P' posts code, 'U' posts it urgent, 'F' expects Front to give code, 'X' pops.
struct Step {
    char op;
    uint32_t code;
};

TEST(LockedCommandQueue, UrgentRecordIsTakenNextAndTheRecordInProgressRunsOnce)
{
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<uint32_t> rest;  // the order in which the remaining records come
    };
    const Case cases[] = {
        {"urgent before the records not taken", {{'P', 1}, {'P', 2}, {'U', 9}}, {9, 1, 2}},
        {"urgent behind the record in progress",
         {{'P', 1}, {'P', 2}, {'F', 1}, {'U', 9}, {'F', 1}, {'X', 0}, {'F', 9}}, {9, 2}},
        {"the newest urgent first",
         {{'P', 1}, {'P', 2}, {'F', 1}, {'U', 8}, {'U', 9}, {'X', 0}}, {9, 8, 2}},
        {"urgent behind an urgent in progress",
         {{'U', 8}, {'P', 1}, {'F', 8}, {'U', 9}, {'X', 0}}, {9, 1}},
        {"urgent into an empty queue", {{'U', 9}, {'P', 1}}, {9, 1}},
        {"pop without front takes the first", {{'P', 1}, {'P', 2}, {'X', 0}, {'U', 9}}, {9, 2}},
        {"urgent after the record in progress was popped",
         {{'P', 1}, {'F', 1}, {'U', 8}, {'X', 0}, {'U', 9}}, {9, 8}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(g_live.load(), 0);
        {
            Queue queue(64);
            int posted = 0;
            int popped = 0;
            auto post = [&](uint32_t code, bool urgent) {
                ASSERT_EQ((queue.Post<Number, 3>(code, urgent, [code](Number& n) { n.value = static_cast<int32_t>(code); })),
                          Queue::kPosted);
                ++posted;
            };
            auto front = [&](uint32_t expected) {
                uint32_t code = 0;
                cvnSerialObject* payload = nullptr;
                ASSERT_TRUE(queue.Front(code, payload)) << c.what;
                EXPECT_EQ(code, expected) << c.what;
                EXPECT_EQ(static_cast<Number*>(payload)->value, static_cast<int32_t>(expected)) << c.what;
            };
            auto pop = [&] {
                ASSERT_EQ(queue.Pop(), 1) << c.what;
                ++popped;
                EXPECT_EQ(g_live.load(), posted - popped) << c.what << ": one payload destroyed per pop";
            };
            for (const Step& s : c.steps) {
                switch (s.op) {
                case 'P': post(s.code, false); break;
                case 'U': post(s.code, true); break;
                case 'F': front(s.code); break;
                default: pop(); break;
                }
            }
            for (uint32_t expected : c.rest) {
                front(expected);
                pop();
            }
            uint32_t code = 0;
            cvnSerialObject* payload = nullptr;
            EXPECT_FALSE(queue.Front(code, payload)) << c.what;
            EXPECT_EQ(queue.Pop(), 0) << c.what;
        }
        EXPECT_EQ(g_live.load(), 0) << c.what;
    }
}

TEST(LockedCommandQueue, RecordWhosePayloadThrowsIsPassedOver)
{
    struct Throwing : Counted {
        Throwing() { throw std::bad_alloc(); }
    };
    Queue queue(64);
    ASSERT_EQ(queue.PostRecord(1, cvnIntValue_t(1), false), Queue::kPosted);
    EXPECT_THROW((queue.Post<Throwing, 3>(2, false, [](Throwing&) {})), std::bad_alloc);
    ASSERT_EQ(queue.PostRecord(3, cvnIntValue_t(3), false), Queue::kPosted);
    std::vector<uint32_t> codes;
    uint32_t code = 0;
    cvnSerialObject* payload = nullptr;
    while (queue.Front(code, payload)) {
        codes.push_back(code);
        queue.Pop();
    }
    EXPECT_EQ(codes, (std::vector<uint32_t>{1, 3}));
    // The lock was released on the way out: another thread can still post.
    std::thread other([&] { EXPECT_EQ(queue.PostRecord(4, cvnIntValue_t(4), false), Queue::kPosted); });
    other.join();
    EXPECT_EQ(g_live.load(), 0);
}

// A worker of the shape the components use: wait for event 0, then carry out every record.
class Worker : public cvnCEventGroupThread {
public:
    static constexpr uint32_t kStop = 0xFFFF;

    Worker(Queue& queue, int group)
        : cvnCEventGroupThread(65536, nullptr, CVN_THREAD_PRIORITY_NORMAL, group, 1), m_queue(queue)
    {
    }
    ~Worker() override { Stop(); }

    void Run() override
    {
        int index = -1;
        while (Wait(index, CVN_INFINITE) == 0) {
            uint32_t code = 0;
            cvnSerialObject* payload = nullptr;
            while (m_queue.Front(code, payload)) {
                if (code == kStop) {
                    m_queue.Pop();
                    done.store(true, std::memory_order_release);
                    return;
                }
                seen[code].push_back(static_cast<cvnIntValue_t*>(payload)->m_value);
                m_queue.Pop();
            }
        }
    }
    void OnResume() override {}
    int OnStart() override { return 0; }

    std::vector<int32_t> seen[4];
    std::atomic<bool> done{false};

private:
    Queue& m_queue;
};

TEST(LockedCommandQueue, ProducersAndWorkerLoseAndDoubleNothing)
{
    constexpr int kPerProducer = 2000;
    Queue queue(256);  // small, so producers meet a full queue
    Worker worker(queue, 130);
    ASSERT_EQ(worker.Start(), 0);
    std::vector<std::thread> producers;
    for (uint32_t p = 0; p < 4; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kPerProducer; ++i) {
                while (queue.PostRecord(p, cvnIntValue_t(i), false) != Queue::kPosted) {
                    worker.Signal(0);
                    std::this_thread::yield();
                }
                worker.Signal(0);
            }
        });
    }
    for (std::thread& t : producers) {
        t.join();
    }
    // The queue may still be full when the producers are done: the stop waits for room as they did.
    while (queue.PostRecord(Worker::kStop, cvnIntValue_t(0), false) != Queue::kPosted) {
        worker.Signal(0);
        std::this_thread::yield();
    }
    worker.Signal(0);
    // The worker ends by itself at the stop record, after everything posted before it.
    for (int i = 0; i < 20000 && !worker.done.load(std::memory_order_acquire); ++i) {
        cvnOS_Sleep(1);
    }
    ASSERT_TRUE(worker.done.load(std::memory_order_acquire));
    worker.Stop();
    for (uint32_t p = 0; p < 4; ++p) {
        ASSERT_EQ(worker.seen[p].size(), static_cast<size_t>(kPerProducer)) << p;
        for (int i = 0; i < kPerProducer; ++i) {
            ASSERT_EQ(worker.seen[p][static_cast<size_t>(i)], i) << "producer " << p;
        }
    }
}

}  // namespace
