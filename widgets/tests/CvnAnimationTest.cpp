// The frame animation stepped by its timer's ticks (and once by the real timer), and the
// backing panel: which frame shows, when it stops, what a list with missing files loads.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimerEvent>

#include "CvnAnimationCtrl.h"
#include "CvnBacking.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

using cvnWidgetTesting::Render;
using cvnWidgetTesting::Solid;

const QColor kFrames[] = {QColor(220, 40, 40), QColor(40, 200, 60), QColor(30, 60, 200)};

class Animation : public cvnWidgetTesting::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(Solid({20, 10}, kFrames[i]).save(Frame(i), "PNG"));
    }

    QString Frame(int i) const { return m_dir.filePath(QStringLiteral("frame%1.png").arg(i)); }
    QString Missing() const { return m_dir.filePath(QStringLiteral("missing.png")); }

    CvnAnimationCtrl* Make(const QStringList& images, bool looped)
    {
        auto* animation = new CvnAnimationCtrl(&Screen());
        animation->setLooped(looped);
        animation->setImageList(images);
        animation->show();
        return animation;
    }

    // The frame shown, by its colour; -1 for none.
    static int Shown(CvnAnimationCtrl& animation)
    {
        const QImage image = Render(animation);
        if (image.isNull() || image.width() < 1)
            return -1;
        for (int i = 0; i < 3; ++i) {
            if (image.pixelColor(5, 5) == kFrames[i])
                return i;
        }
        return -1;
    }

    // One tick of the animation's timer.
    static void Tick(CvnAnimationCtrl& animation)
    {
        QTimerEvent tick(0);
        QCoreApplication::sendEvent(&animation, &tick);
    }

    QTemporaryDir m_dir;
};

TEST_F(Animation, PlaysOnceThroughTheFramesAndStopsOnTheLast)
{
    CvnAnimationCtrl* animation = Make({Frame(0), Frame(1), Frame(2)}, false);
    EXPECT_EQ(animation->framesNum(), 3);
    EXPECT_EQ(animation->size(), QSize(20, 10));
    EXPECT_EQ(Shown(*animation), 0);
    animation->Start();
    std::vector<int> shown{Shown(*animation)};
    for (int i = 0; i < 4; ++i) {
        Tick(*animation);
        shown.push_back(Shown(*animation));
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 2, 2}));
    // Stopped: Start begins again at the first frame.
    animation->Start();
    EXPECT_EQ(Shown(*animation), 0);
    Tick(*animation);
    EXPECT_EQ(Shown(*animation), 1);
}

TEST_F(Animation, LoopsPausesAndResumes)
{
    CvnAnimationCtrl* animation = Make({Frame(0), Frame(1), Frame(2)}, true);
    animation->Start();
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        Tick(*animation);
        shown.push_back(Shown(*animation));
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 0, 1}));
    // Resume goes on from the frame shown; Start while paused begins again.
    animation->Pause();
    animation->Resume();
    Tick(*animation);
    EXPECT_EQ(Shown(*animation), 2);
    animation->Pause();
    animation->Start();
    EXPECT_EQ(Shown(*animation), 0);
    Tick(*animation);
    EXPECT_EQ(Shown(*animation), 1);
    // A new list stops the animation and shows its first frame.
    animation->setImageList({Frame(2), Frame(0)});
    EXPECT_EQ(Shown(*animation), 2);
    animation->Start();
    Tick(*animation);
    EXPECT_EQ(Shown(*animation), 0);
}

TEST_F(Animation, TheRealTimerRunsTheFrames)
{
    CvnAnimationCtrl* animation = Make({Frame(0), Frame(1), Frame(2)}, false);
    animation->setInterval(0);
    EXPECT_EQ(animation->interval(), CvnAnimationCtrl::kDefaultInterval);
    animation->setInterval(10);
    EXPECT_EQ(animation->interval(), 10);
    animation->Start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(*animation) == 2; }, 10000));
    // A new pace while running keeps it running.
    animation->Start();
    animation->setInterval(20);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(*animation) == 2; }, 10000));
}

TEST_F(Animation, FilesThatDoNotLoadAreLeftOut)
{
    const struct {
        const char* what;
        bool postponed;
        QStringList images;
        int framesBeforeShow, frames, shown;
        bool starts;
    } cases[] = {
        {"second missing", false, {Frame(0), Missing(), Frame(2)}, 2, 2, 0, true},
        {"second missing, postponed", true, {Frame(0), Missing(), Frame(2)}, 3, 2, 0, true},
        {"one frame", false, {Missing(), Frame(1)}, 1, 1, 1, false},
        // Looped, with no frame: a tick must not reach for a first frame.
        {"none loads", false, {Missing(), Missing()}, 0, 0, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* animation = new CvnAnimationCtrl(&Screen());
        if (c.postponed)
            animation->setPostponedImageLoading();
        animation->setImageList(c.images);
        EXPECT_EQ(animation->framesNum(), c.framesBeforeShow);
        animation->show();
        EXPECT_EQ(animation->framesNum(), c.frames);
        EXPECT_EQ(Shown(*animation), c.shown);
        animation->Start();
        Tick(*animation);
        // Started, the next frame shows (the second file loaded is frame 2).
        EXPECT_EQ(Shown(*animation), c.starts ? 2 : c.shown);
        delete animation;
    }
}

TEST_F(Animation, BackingIsAHalfWhiteRoundedPanelWithoutOutline)
{
    Screen().setStyleSheet(QStringLiteral("background: black"));
    auto* backing = new CvnBacking(&Screen());
    backing->setGeometry(10, 10, 100, 40);
    backing->show();
    Settle();
    const QImage shown = Screen().grab(QRect(10, 10, 100, 40)).toImage();
    // White at alpha 128 over black, in the middle and at the edges' middles.
    for (const QPoint at : {QPoint(50, 20), QPoint(0, 20), QPoint(99, 20), QPoint(50, 0)}) {
        const QColor colour = shown.pixelColor(at);
        EXPECT_NEAR(colour.red(), 128, 2) << at.x() << "," << at.y();
        EXPECT_EQ(colour.red(), colour.blue());
    }
    // The corners are rounded off: black shows there.
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(99, 39), QColor(Qt::black));
    cvnWidgetTesting::SaveScreenshot(Screen(), QStringLiteral("backing_panel"));
}

}  // namespace
