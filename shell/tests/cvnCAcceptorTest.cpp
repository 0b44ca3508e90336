// Acceptance rounds on a clock the test steps, and one round on Qt's timers across threads.
#include "cvnCAcceptor.h"

#include "testing/cvnCTestShellClock.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

constexpr int kRoundMs = 8000;
constexpr int kAnswerMs = 2000;

struct Step {
    enum Kind { Answer, Remove, Add } kind;
    uint64_t at;
    cvn_ipc_addr_t address;
};

class AcceptorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&m_acceptor, &cvnCAcceptor::accept, [this] { m_accepts.push_back(m_clock.Now()); });
        QObject::connect(&m_acceptor, &cvnCAcceptor::requestAccept,
                         [this](cvn_ipc_addr_t address) { m_requests.push_back(address); });
    }

    // Runs the steps of a round that starts now, then lets the clock run out.
    void Run(const std::vector<Step>& steps)
    {
        const uint64_t start = m_clock.Now();
        m_acceptor.StartRound();
        for (const Step& step : steps) {
            m_clock.Advance(start + step.at - m_clock.Now());
            switch (step.kind) {
            case Step::Answer:
                m_acceptor.OnAnswer(step.address);
                break;
            case Step::Remove:
                m_acceptor.RemoveClient(step.address);
                break;
            case Step::Add:
                m_acceptor.AddClient(step.address);
                break;
            }
        }
        m_clock.Advance(30000);
        for (uint64_t& at : m_accepts)
            at -= start;
    }

    cvnCTestShellClock m_clock;
    cvnCAcceptor m_acceptor{kRoundMs, kAnswerMs, m_clock};
    std::vector<uint64_t> m_accepts;
    std::vector<cvn_ipc_addr_t> m_requests;
};

TEST(AcceptorRounds, EndAtTheTimesOfTheTable)
{
    const struct {
        const char* name;
        int clients;
        std::vector<Step> steps;
        uint64_t acceptAt;
    } cases[] = {
        {"no entries", 0, {}, 8000},
        {"one answers at 1 s", 1, {{Step::Answer, 1000, 1}}, 1000},
        {"two, one answers at 1 s", 2, {{Step::Answer, 1000, 1}}, 3000},
        {"two, first answer at 7.5 s", 2, {{Step::Answer, 7500, 1}}, 9500},
        {"three at 1, 2 and 2.5 s", 3, {{Step::Answer, 1000, 1}, {Step::Answer, 2000, 2}, {Step::Answer, 2500, 3}},
         2500},
        {"the same one twice", 2, {{Step::Answer, 1000, 1}, {Step::Answer, 1500, 1}}, 3000},
        {"a stranger's answer", 1, {{Step::Answer, 1000, 99}}, 8000},
        {"the unanswered one withdraws", 2, {{Step::Answer, 1000, 1}, {Step::Remove, 1500, 2}}, 1500},
        {"the only one withdraws", 1, {{Step::Remove, 500, 1}}, 500},
        {"a stranger withdraws", 1, {{Step::Remove, 500, 99}}, 8000},
        {"a late registrant is awaited", 1,
         {{Step::Add, 500, 2}, {Step::Add, 600, 2}, {Step::Answer, 1000, 1}, {Step::Answer, 1500, 2}}, 1500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cvnCTestShellClock clock;
        cvnCAcceptor acceptor(kRoundMs, kAnswerMs, clock);
        std::vector<uint64_t> accepts;
        std::vector<cvn_ipc_addr_t> requests;
        QObject::connect(&acceptor, &cvnCAcceptor::accept, [&] { accepts.push_back(clock.Now()); });
        QObject::connect(&acceptor, &cvnCAcceptor::requestAccept,
                         [&](cvn_ipc_addr_t address) { requests.push_back(address); });
        for (int i = 1; i <= c.clients; ++i)
            acceptor.AddClient(static_cast<cvn_ipc_addr_t>(i));
        EXPECT_TRUE(requests.empty());
        acceptor.StartRound();
        EXPECT_TRUE(acceptor.IsRoundActive());
        for (const Step& step : c.steps) {
            clock.Advance(step.at - clock.Now());
            if (step.kind == Step::Answer)
                acceptor.OnAnswer(step.address);
            else if (step.kind == Step::Remove)
                acceptor.RemoveClient(step.address);
            else
                acceptor.AddClient(step.address);
        }
        clock.Advance(30000);
        EXPECT_EQ(accepts, std::vector<uint64_t>{c.acceptAt});
        EXPECT_FALSE(acceptor.IsRoundActive());
        const bool late = std::any_of(c.steps.begin(), c.steps.end(), [](const Step& s) { return s.kind == Step::Add; });
        EXPECT_EQ(requests, late ? std::vector<cvn_ipc_addr_t>{2} : std::vector<cvn_ipc_addr_t>{});
    }
}

TEST_F(AcceptorTest, AnswerBeforeTheRoundCountsForNothing)
{
    m_acceptor.AddClient(1);
    m_acceptor.OnAnswer(1);
    EXPECT_FALSE(m_acceptor.IsRoundActive());
    Run({{Step::Answer, 4000, 1}});
    EXPECT_EQ(m_accepts, std::vector<uint64_t>{4000});
}

TEST_F(AcceptorTest, TableStaysFromRoundToRound)
{
    m_acceptor.AddClient(1);
    m_acceptor.AddClient(2);
    Run({{Step::Answer, 100, 1}, {Step::Answer, 200, 2}});
    EXPECT_EQ(m_accepts, std::vector<uint64_t>{200});
    // The answers of the last round do not carry over.
    m_accepts.clear();
    Run({{Step::Answer, 100, 1}});
    EXPECT_EQ(m_accepts, std::vector<uint64_t>{2100});
}

TEST_F(AcceptorTest, RegistrationsAndWithdrawals)
{
    // Registering twice keeps one entry; one withdrawal takes it out.
    m_acceptor.AddClient(5);
    m_acceptor.AddClient(5);
    EXPECT_TRUE(m_acceptor.HasClient(5));
    m_acceptor.RemoveClient(5);
    EXPECT_FALSE(m_acceptor.HasClient(5));
    m_acceptor.RemoveClient(5);

    m_acceptor.AddClient(6);
    m_acceptor.DropClient(6);
    EXPECT_FALSE(m_acceptor.HasClient(6));
    EXPECT_TRUE(m_requests.empty());

    // Entries come and go outside a round without ending anything.
    EXPECT_TRUE(m_accepts.empty());
}

TEST_F(AcceptorTest, RestartedRoundRunsItsWholeTimeAgain)
{
    m_acceptor.AddClient(1);
    m_acceptor.StartRound();
    m_clock.Advance(5000);
    Run({});
    EXPECT_EQ(m_accepts, std::vector<uint64_t>{8000});
}

TEST(AcceptorLifetime, DestroyingARunningRoundEmitsNothing)
{
    cvnCTestShellClock clock;
    int accepts = 0;
    {
        cvnCAcceptor acceptor(kRoundMs, kAnswerMs, clock);
        QObject::connect(&acceptor, &cvnCAcceptor::accept, [&] { ++accepts; });
        acceptor.AddClient(1);
        acceptor.StartRound();
    }
    EXPECT_FALSE(clock.TimerActive());
    clock.Advance(30000);
    EXPECT_EQ(accepts, 0);
}

TEST(AcceptorOnQtTimers, AnswerFromAnotherThreadEndsTheRound)
{
    int argc = 1;
    char name[] = "cvnShellTests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    // Short times: the round must end through the answer, not the round time-out.
    cvnCAcceptor acceptor(60000, 50);
    QEventLoop loop;
    int accepts = 0;
    QObject::connect(&acceptor, &cvnCAcceptor::accept, &loop, [&] {
        ++accepts;
        loop.quit();
    }, Qt::QueuedConnection);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    guard.start(20000);

    acceptor.AddClient(1);
    acceptor.AddClient(2);
    acceptor.StartRound();
    std::thread dispatcher([&] { acceptor.OnAnswer(1); });
    dispatcher.join();
    loop.exec();
    EXPECT_EQ(accepts, 1);
    EXPECT_TRUE(guard.isActive());  // ended by the answer time, long before the guard
    EXPECT_FALSE(acceptor.IsRoundActive());

    // A round without entries ends by its own time.
    cvnCAcceptor empty(30, 30);
    QObject::connect(&empty, &cvnCAcceptor::accept, &loop, [&] {
        ++accepts;
        loop.quit();
    }, Qt::QueuedConnection);
    empty.StartRound();
    loop.exec();
    EXPECT_EQ(accepts, 2);
}

TEST(AcceptorOnQtTimers, RoundStartedWhileTheLastOnesStopIsQueuedKeepsItsTimer)
{
    int argc = 1;
    char name[] = "cvnShellTests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    cvnCAcceptor acceptor(30, 30);
    QEventLoop loop;
    int accepts = 0;
    int awaited = 0;
    QObject::connect(&acceptor, &cvnCAcceptor::accept, &loop, [&] {
        if (++accepts == awaited)
            loop.quit();
    }, Qt::QueuedConnection);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);

    // The only client answers on the dispatcher thread: the round's stop is queued to the
    // main thread, where the next round starts before that stop runs.
    acceptor.AddClient(1);
    acceptor.StartRound();
    std::thread dispatcher([&] { acceptor.OnAnswer(1); });
    dispatcher.join();
    EXPECT_FALSE(acceptor.IsRoundActive());
    acceptor.StartRound();
    ASSERT_TRUE(acceptor.IsRoundActive());

    // Nobody answers the second round: its own time ends it, and the next round runs too.
    for (int round = 2; round <= 3; ++round) {
        SCOPED_TRACE(round);
        if (round == 3)
            acceptor.StartRound();
        awaited = round;
        guard.start(20000);
        loop.exec();
        EXPECT_EQ(accepts, round);
        EXPECT_FALSE(acceptor.IsRoundActive());
    }
}

}  // namespace
