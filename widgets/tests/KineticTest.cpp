// The flick-scrolling engine on an owner that records what it is asked: clicks within the
// threshold, drags that follow the finger, flings that slow down a pixel a tick, glides in ten
// steps, and a press that stops a fling without a click.
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <vector>

#include "Kinetic.h"
#include "cvnManualKineticTimebase.h"

namespace {

struct Call {
    char kind;  // c click, s start, m scroll, e stop
    QPoint at;
    bool operator==(const Call& other) const { return kind == other.kind && at == other.at; }
};

class RecordingOwner : public Kinetic {
public:
    QPoint position;
    std::vector<Call> calls;
    bool refuse = false;

    std::vector<QPoint> Scrolls() const
    {
        std::vector<QPoint> scrolls;
        for (const Call& call : calls) {
            if (call.kind == 'm')
                scrolls.push_back(call.at);
        }
        return scrolls;
    }
    int Count(char kind) const
    {
        int n = 0;
        for (const Call& call : calls)
            n += call.kind == kind;
        return n;
    }

    using Kinetic::IsAutoscrolling;

protected:
    QPoint KineticCurrentPosition() const override { return position; }
    void KineticClick(const QPoint& at) override { calls.push_back({'c', at}); }
    void KineticStart(const QPoint& at) override { calls.push_back({'s', at}); }
    bool KineticScroll(const QPoint& at) override
    {
        calls.push_back({'m', at});
        if (refuse)
            return false;
        position = at;
        return true;
    }
    void KineticStop(const QPoint& at) override { calls.push_back({'e', at}); }
};

class KineticTest : public ::testing::Test {
protected:
    static bool Send(void (Kinetic::*handler)(QMouseEvent*), Kinetic& kinetic, QEvent::Type type, QPoint at,
                     Qt::MouseButtons buttons)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), QPointF(at), button, buttons, Qt::NoModifier);
        (kinetic.*handler)(&event);
        return event.isAccepted();
    }
    static bool Press(Kinetic& k, QPoint at)
    {
        return Send(&Kinetic::OnMousePressed, k, QEvent::MouseButtonPress, at, Qt::LeftButton);
    }
    static bool Move(Kinetic& k, QPoint at) { return Send(&Kinetic::OnMouseMoved, k, QEvent::MouseMove, at, Qt::LeftButton); }
    static bool Release(Kinetic& k, QPoint at)
    {
        return Send(&Kinetic::OnMouseReleased, k, QEvent::MouseButtonRelease, at, Qt::NoButton);
    }

    // A drag from (100, 100) whose last 100 ms sample moved the finger by the sample; released
    // there, after the rest (ms) when given.
    void Fling(RecordingOwner& owner, QPoint sample, int restMs = 0)
    {
        const QPoint start(100, 100);
        const QPoint dragging = start + QPoint(0, sample.y() >= 0 ? 30 : -30);
        Press(owner, start);
        Move(owner, dragging);
        m_time.Advance(101);
        Move(owner, dragging + sample);
        m_time.Advance(restMs);
        Release(owner, dragging + sample);
    }

    // How far each scroll moved from the position before it, along y, as offset - speed does.
    static std::vector<int> Steps(const RecordingOwner& owner, QPoint from)
    {
        std::vector<int> steps;
        for (const QPoint& to : owner.Scrolls()) {
            steps.push_back(from.y() - to.y());
            from = to;
        }
        return steps;
    }

    cvnWidgetTesting::ManualKineticTimebase m_time;
};

TEST_F(KineticTest, AReleaseWithinTheThresholdIsAClickAndABiggerMoveDragsWithoutAJump)
{
    const struct {
        int threshold;  // set before; -1 keeps the default
        QPoint move;
        bool drags;
    } cases[] = {
        {-1, {20, 0}, false}, {-1, {0, -20}, false}, {-1, {20, 20}, false},
        {-1, {21, 0}, true},  {-1, {0, -21}, true},
        // A negative threshold is refused; 0 makes any move a drag.
        {-5, {20, 0}, false}, {-5, {21, 0}, true},
        {0, {0, 1}, true},    {0, {0, 0}, false},
    };
    for (const auto& c : cases) {
        RecordingOwner owner;
        if (c.threshold != -1)
            owner.SetThreshold(c.threshold);
        EXPECT_EQ(owner.GetThreshold(), c.threshold >= 0 ? c.threshold : Kinetic::kDefaultThreshold);
        owner.position = QPoint(0, 500);
        const QPoint press(50, 50);
        EXPECT_TRUE(Press(owner, press));
        EXPECT_EQ(Move(owner, press + c.move), c.drags) << "a move is consumed once it drags";
        if (c.drags) {
            Move(owner, press + c.move + QPoint(0, 5));
            EXPECT_EQ(owner.calls, (std::vector<Call>{{'s', {0, 500}}, {'m', {0, 495}}}))
                << "threshold " << c.threshold << " move " << c.move.x() << "," << c.move.y();
        }
        Release(owner, press + c.move);
        if (!c.drags) {
            EXPECT_EQ(owner.calls, (std::vector<Call>{{'c', press}})) << "the click is at the press point";
        }
    }
}

TEST_F(KineticTest, AFlingGoesOnAtAQuarterOfTheLastSampleAndSlowsDownAPixelATick)
{
    const struct {
        QPoint sample;
        int restMs;
        bool enabled;
        std::vector<int> firstSteps;  // pixels per tick, the first ticks
        int ticks;                    // ticks until it ends, the last scrolling by 0
    } cases[] = {
        // 130 / 4 = 32.5 rounds to 33, decreased to 32 on the first tick.
        {{0, 130}, 0, true, {32, 31, 30}, 33},
        // 100 is bounded to 64, then 63.
        {{0, 400}, 0, true, {63, 62}, 64},
        // -32.5 rounds toward +infinity: -32.
        {{0, -130}, 0, true, {-31, -30}, 32},
        // A finger at rest for more than 100 ms samples no movement.
        {{0, 130}, 101, true, {}, 0},
        {{0, 130}, 100, true, {32}, 33},
        // Drags without fling.
        {{0, 130}, 0, false, {}, 0},
    };
    for (const auto& c : cases) {
        RecordingOwner owner;
        owner.EnableKinetic(c.enabled);
        owner.position = QPoint(0, 1000);
        Fling(owner, c.sample, c.restMs);
        const size_t dragScrolls = owner.Scrolls().size();
        EXPECT_EQ(dragScrolls, 1u) << "the drag scrolled with the finger";
        const QPoint released = owner.position;
        owner.calls.clear();
        EXPECT_EQ(m_time.AnyRunning(), c.ticks > 0);
        EXPECT_EQ(owner.IsAutoscrolling(), c.ticks > 0);
        const int ticks = m_time.TickUntilIdle();
        EXPECT_EQ(ticks, c.ticks) << "sample " << c.sample.y() << " rest " << c.restMs;
        const std::vector<int> steps = Steps(owner, released);
        ASSERT_GE(steps.size(), c.firstSteps.size());
        EXPECT_EQ(std::vector<int>(steps.begin(), steps.begin() + c.firstSteps.size()), c.firstSteps);
        if (c.ticks > 0) {
            EXPECT_EQ(steps.back(), 0) << "the tick on which the speed reaches 0 ends it";
            EXPECT_EQ(owner.calls.back(), (Call{'e', owner.position}));
        } else {
            EXPECT_TRUE(steps.empty());
            EXPECT_EQ(owner.calls, (std::vector<Call>{}));  // stopped on the release already
        }
    }
}

TEST_F(KineticTest, AFlingOf33TicksScrollsByEveryPixelCountDownToNothing)
{
    RecordingOwner owner;
    owner.EnableKinetic(true);
    Fling(owner, QPoint(0, 130));
    const QPoint released = owner.position;
    owner.calls.clear();
    m_time.TickUntilIdle();
    std::vector<int> expected;
    for (int step = 32; step >= 0; --step)
        expected.push_back(step);
    EXPECT_EQ(Steps(owner, released), expected);
    EXPECT_EQ(owner.Count('e'), 1);
}

TEST_F(KineticTest, APressDuringAFlingStopsItWithoutAClickAndAMoveAfterItDragsAgain)
{
    for (const bool dragAgain : {false, true}) {
        RecordingOwner owner;
        owner.EnableKinetic(true);
        Fling(owner, QPoint(0, 130));
        m_time.Tick();
        m_time.Tick();
        owner.calls.clear();
        EXPECT_TRUE(Press(owner, QPoint(60, 60)));
        EXPECT_EQ(owner.calls, (std::vector<Call>{{'e', owner.position}}));
        EXPECT_FALSE(m_time.AnyRunning());
        owner.calls.clear();
        if (dragAgain) {
            Move(owner, QPoint(60, 90));
            Move(owner, QPoint(60, 100));
            EXPECT_EQ(owner.calls, (std::vector<Call>{{'s', owner.position + QPoint(0, 10)}, {'m', owner.position}}));
            owner.calls.clear();
        }
        Release(owner, QPoint(60, dragAgain ? 100 : 60));
        EXPECT_EQ(owner.Count('c'), 0) << "drag again " << dragAgain;
        EXPECT_EQ(owner.Count('e'), dragAgain ? 1 : 0);
    }
}

TEST_F(KineticTest, AGlideTakesTenEqualStepsToTheNegatedTargetAndEndsOnTheEleventhTick)
{
    const struct {
        QPoint from, to;
        int scrolls, ticks;
    } cases[] = {
        {{5, 10}, {35, 210}, 10, 11},
        {{-40, 0}, {60, -100}, 10, 11},
        {{7, 7}, {7, 7}, 1, 1},
    };
    for (const auto& c : cases) {
        RecordingOwner owner;
        owner.position = -c.from;
        owner.AutoScroll(c.from, c.to);
        EXPECT_EQ(owner.calls, (std::vector<Call>{{'s', -c.from}}));
        owner.calls.clear();
        EXPECT_EQ(m_time.TickUntilIdle(), c.ticks);
        const std::vector<QPoint> scrolls = owner.Scrolls();
        ASSERT_EQ(static_cast<int>(scrolls.size()), c.scrolls);
        EXPECT_EQ(scrolls.back(), -c.to);
        const QPoint step = (c.from - c.to) / c.scrolls;
        QPoint previous = -c.from;
        for (const QPoint& at : scrolls) {
            EXPECT_EQ(at - previous, step);
            previous = at;
        }
        EXPECT_EQ(owner.calls.back(), (Call{'e', -c.to}));
        EXPECT_EQ(owner.Count('e'), 1);
    }
}

TEST_F(KineticTest, AnOwnerThatRefusesToScrollEndsTheFlingOnItsFirstTick)
{
    RecordingOwner owner;
    owner.EnableKinetic(true);
    Fling(owner, QPoint(0, 130));
    owner.refuse = true;
    EXPECT_EQ(m_time.TickUntilIdle(), 1);
}

}  // namespace
