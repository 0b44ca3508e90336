// The draw callback's answers to the renderer on a stepped clock, and the test tour's file and
// log in a device root.
#include "cvnMapDrawCallback.h"

#include "CvnPopup.h"
#include "MapViewDrawer.h"
#include "cvnHost.h"
#include "testing/cvnHostTestRoot.h"

#include <QEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

std::atomic<uint32_t> g_now{0};
uint32_t SteppedClock() { return g_now.load(); }

class DrawCallback : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        g_now = 100000;
        cvnHost::SetTickSource(&SteppedClock);
    }
    void TearDown() override
    {
        cvnHost::SetTickSource(nullptr);
        DeviceRootTest::TearDown();
    }
    // The renderer's flags of a frame: [1] the short limit, [3] the forced limit.
    void Frame(bool shortLimit, bool forced)
    {
        const uint8_t status[4] = {0, static_cast<uint8_t>(shortLimit), 0, static_cast<uint8_t>(forced)};
        const int32_t pan[2] = {0, 0};
        callback_.OnFrame(0, 0, status, pan);
    }
    void Start(uint32_t elapsed)
    {
        callback_.SetDrawStart(g_now.load());
        g_now += elapsed;
    }
    void SendShow()
    {
        QEvent show(QEvent::Show);
        callback_.eventFilter(&plain_, &show);
    }

    cvnMapDrawCallback callback_;
    QObject plain_;
};

TEST_F(DrawCallback, TheForcedLimitStopsTheFinalStepsOnceTheFrameIsOldButNeverTheLayers)
{
    struct Case {
        const char* what;
        bool shortLimit, forced, input;
        uint32_t elapsed;
        int32_t step;
        int32_t expected;
    };
    const Case cases[] = {
        {"step 4 within the limit", false, true, false, 80, 4, 1},
        {"step 4 beyond it", false, true, false, 81, 4, 0},
        {"step 18 beyond it", false, true, false, 81, 18, 0},
        {"step 19 beyond the short limit", true, true, false, 61, 19, 0},
        {"step 19 within the short limit", true, true, false, 60, 19, 1},
        {"layers with the forced limit alone", false, true, false, 5000, 12, 1},
        {"the last layer step", false, true, false, 5000, 16, 1},
        {"other steps", false, true, false, 5000, 7, 1},
        {"layers with input seen", false, false, true, 81, 14, 0},
        {"layers with input, in time", false, false, true, 80, 14, 1},
        {"step 4 with input seen", false, false, true, 81, 4, 0},
        {"other steps with input seen", false, false, true, 5000, 20, 1},
    };
    for (const Case& c : cases) {
        Frame(c.shortLimit, c.forced);
        // The frame's own stop mark (a forced frame sets it) is not the step's.
        callback_.ClearInput();
        if (c.input)
            SendShow();
        Start(c.elapsed);
        EXPECT_EQ(callback_.AcceptStep(c.step, DrawStepHook::kStepValue), c.expected) << c.what;
        EXPECT_EQ(callback_.Stopped(), c.expected == 0) << c.what;
    }
}

TEST_F(DrawCallback, AWaitingButtonStopsOnlyTheFinalStepsAndOnlyAfterTheLimitSinceTheLastLook)
{
    Frame(false, false);
    Start(0);
    g_now += 200;
    EXPECT_EQ(callback_.AcceptStep(4, 24), 1) << "nothing waits: the look is taken";
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    callback_.eventFilter(&plain_, &press);
    EXPECT_FALSE(callback_.InputPending()) << "a button is no input of the kind that limits layers";
    g_now += 80;
    EXPECT_EQ(callback_.AcceptStep(4, 24), 1) << "within the limit since the last look";
    g_now += 1;
    EXPECT_EQ(callback_.AcceptStep(12, 24), 1) << "layers go on";
    EXPECT_EQ(callback_.AcceptStep(19, 24), 0);
    EXPECT_TRUE(callback_.Stopped());
    callback_.ClearInput();
    g_now += 100;
    EXPECT_EQ(callback_.AcceptStep(19, 24), 1) << "the frame's button was forgotten";
}

TEST_F(DrawCallback, PopupsReportEveryEventButPaintingAndOtherObjectsOnlyTheirShowAndHide)
{
    CvnPopup popup(nullptr);
    struct Case {
        bool popup;
        QEvent::Type type;
        bool pending;
    };
    const Case cases[] = {
        {true, QEvent::KeyPress, true},        {true, QEvent::Paint, false},
        {true, QEvent::WindowActivate, false}, {true, QEvent::WindowDeactivate, false},
        {false, QEvent::Show, true},           {false, QEvent::Hide, true},
        {false, QEvent::Close, true},          {false, QEvent::ShowWindowRequest, true},
        {false, QEvent::KeyPress, false},      {false, QEvent::Paint, false},
    };
    for (const Case& c : cases) {
        callback_.ClearInput();
        QEvent event(c.type);
        EXPECT_FALSE(callback_.eventFilter(c.popup ? static_cast<QObject*>(&popup) : &plain_, &event));
        EXPECT_EQ(callback_.InputPending(), c.pending) << c.popup << " " << c.type;
    }
}

TEST_F(DrawCallback, TheForcedLimitAsksToSkipAndStopTheFrameAndTheLabelQuestionIsAlwaysNo)
{
    Frame(false, false);
    EXPECT_EQ(callback_.GroupRoadLayers(), 0);
    EXPECT_FALSE(callback_.Stopped());
    const uint8_t forced[4] = {1, 0, 0, 1};
    const int32_t pan[2] = {0, 0};
    EXPECT_EQ(callback_.OnFrame(0, 0, forced, pan), 1);
    EXPECT_TRUE(callback_.Stopped());
    EXPECT_TRUE(callback_.FrameIncomplete());
    EXPECT_EQ(callback_.GroupRoadLayers(), 1);
    EXPECT_EQ(callback_.CheckFrame(FrameRect{}), 0);
}

TEST_F(DrawCallback, TheTourReadsUpTo99PositionsAndWritesItsLog)
{
    struct Case {
        const char* what;
        const char* file;
        int result;
        size_t positions;
    };
    const Case cases[] = {
        {"a count of 100", "100\n800000,4700000,12\n", 0, 0},
        {"a count of 0", "0\n800000,4700000,12\n", 0, 0},
        {"no count", "positions\n800000,4700000,12\n", 0, 0},
        {"99, two lines given", "99\n800000,4700000,12\n-1234567,-3386000,0\n", 1, 2},
        {"a damaged line is left out", "3\n800000,4700000,12\nx,y\n900000,4800000,1\n", 1, 2},
        {"fewer lines than the count", "2\n800000,4700000,12\n", 1, 1},
        {"the count's lines only", "1\n800000,4700000,12\n900000,4800000,1\n", 1, 1},
        {"no lines", "5\n", 0, 0},
    };
    for (const Case& c : cases) {
        WriteHost("HDD/to_test.pos", c.file);
        EXPECT_EQ(callback_.LoadTestTour(), c.result) << c.what;
        EXPECT_EQ(callback_.TourPositions().size(), c.positions) << c.what;
        EXPECT_EQ(callback_.HasTourLog(), c.result == 1) << c.what;
    }
    std::filesystem::remove(Host("HDD/to_test.pos"));
    EXPECT_EQ(callback_.LoadTestTour(), 0) << "no file";

    WriteHost("HDD/to_test.pos", "2\n800000,4700000,12\n-1234567,-3386000,0\n");
    ASSERT_EQ(callback_.LoadTestTour(), 1);
    EXPECT_DOUBLE_EQ(callback_.TourPositions()[1].longitude, -12.34567);
    EXPECT_DOUBLE_EQ(callback_.TourPositions()[1].latitude, -33.86);
    // Levels 2 down to 0: frames whose scales truncate alike give one column, also across
    // levels (level 2's last frame and level 1's first are both 8), and level 0 adds none.
    callback_.WriteTourHeader(0);
    const std::string header = ReadHost("HDD/to_test_pos.log");
    const std::string tail = "\t15\t14\t13\t12\t11\t10\t9\t8\t7\t6\t5\t4\t3";
    ASSERT_GE(header.size(), tail.size());
    EXPECT_EQ(header.substr(header.size() - tail.size()), tail);
    EXPECT_EQ(header.substr(0, 9), "\t3174796\t") << "level 26's first frame";

    callback_.WriteTourHeader(26);
    callback_.WriteTourPosition(1, false);
    callback_.WriteTourPosition(2, true);  // no such position
    Start(234);
    callback_.AppendDrawTime();
    callback_.WriteTourPosition(0, true);
    const std::string log = ReadHost("HDD/to_test_pos.log");
    EXPECT_EQ(log.substr(0, 9), "\t3174796\t") << "started afresh";
    EXPECT_NE(log.find("\n-12.34567:-33.86000,0,2D\t234\n8.00000:47.00000,12,3D"), std::string::npos) << log;

    callback_.EndTestTour();
    EXPECT_FALSE(callback_.HasTourLog());
    callback_.AppendDrawTime();
    EXPECT_EQ(ReadHost("HDD/to_test_pos.log"), log) << "no log after the tour";
}

}  // namespace
