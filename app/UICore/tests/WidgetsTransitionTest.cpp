// Widget transitions on flat-colour pictures: the "before" picture is a red parent with a blue
// strip at its top, the "after" picture a green page over the whole parent. Frames are set
// through the time line (or its frame slot) rather than waited for.
#include "Qt4Values.h"
#include "TescaMainFrame.h"
#include "WidgetsTransition.h"
#include "cvnWidgetScreenFixture.h"
#include "cvnWidgetTesting.h"

#include <QEvent>
#include <QPainter>
#include <QTimeLine>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

const QColor kRed(Qt::red);
const QColor kGreen(Qt::green);
const QColor kBlue(Qt::blue);

class PressCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        presses += event->type() == QEvent::MouseButtonPress;
        return false;
    }
    int presses = 0;
};

class TransitionTest : public cvnUICoreTesting::WidgetScreenTest {
protected:
    void SetUp() override
    {
        WidgetScreenTest::SetUp();
        WidgetsTransitionSettings::SetAnimationsEnabled(true);
        frame_ = Frame();
        parent_ = new QWidget(host_);
        parent_->setGeometry(0, 0, 240, 320);
        parent_->setAutoFillBackground(true);
        parent_->setPalette(QPalette(kRed));
        auto* strip = new QWidget(parent_);
        strip->setGeometry(0, 0, 240, 10);
        strip->setAutoFillBackground(true);
        strip->setPalette(QPalette(kBlue));
        page_ = new QWidget(parent_);
        page_->setGeometry(0, 0, 240, 320);
        page_->setAutoFillBackground(true);
        page_->setPalette(QPalette(kGreen));
        page_->hide();
        parent_->show();
    }
    void TearDown() override
    {
        delete parent_;
        delete frame_;
        WidgetsTransitionSettings::SetAnimationsEnabled(false);
        WidgetScreenTest::TearDown();
    }

    WidgetsTransition* Begin(int effect)
    {
        WidgetsTransition* transition = WidgetsTransition::Instance();
        transition->SetEffect(effect, WidgetsTransition::kLinear, 400);
        transition->Setup(parent_, {page_}, false);
        transition->Show(true);
        transition->raise();
        return transition;
    }
    static QImage Picture(WidgetsTransition* transition) { return transition->grab().toImage(); }

    TescaMainFrame* frame_ = nullptr;
    QWidget* parent_ = nullptr;
    QWidget* page_ = nullptr;
};

TEST_F(TransitionTest, EffectEightPushesTheOldPictureDown)
{
    WidgetsTransition* transition = Begin(8);
    EXPECT_TRUE(transition->IsRunning());
    EXPECT_TRUE(transition->isVisible());
    EXPECT_EQ(transition->geometry(), parent_->rect());
    transition->setChildOpacity(128);
    const QImage frame = Picture(transition);
    // The new picture ends at 320 - 127 x 320 / 255 = 161; the old one starts at
    // 128 x 320 / 255 = 160, its blue strip first.
    EXPECT_EQ(frame.pixelColor(120, 5), kGreen);
    EXPECT_EQ(frame.pixelColor(120, 159), kGreen);
    EXPECT_EQ(frame.pixelColor(120, 160), kGreen);
    EXPECT_EQ(frame.pixelColor(120, 161), kBlue);
    EXPECT_EQ(frame.pixelColor(120, 169), kBlue);
    EXPECT_EQ(frame.pixelColor(120, 170), kRed);
    EXPECT_EQ(frame.pixelColor(120, 319), kRed);
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(*transition, QStringLiteral("TransitionEffect8")).isEmpty());
}

TEST_F(TransitionTest, EffectThreeGrowsOutOfTheCentreHalfway)
{
    WidgetsTransition* transition = Begin(3);
    transition->TimeLine()->setCurrentTime(200);
    EXPECT_EQ(transition->Level(), transition->TimeLine()->currentFrame());
    EXPECT_NEAR(transition->Level(), 128, 1);
    const QImage frame = Picture(transition);
    EXPECT_EQ(frame.pixelColor(120, 160), kGreen);
    EXPECT_EQ(frame.pixelColor(70, 90), kGreen);
    EXPECT_EQ(frame.pixelColor(170, 230), kGreen);
    EXPECT_EQ(frame.pixelColor(50, 160), kRed);
    EXPECT_EQ(frame.pixelColor(120, 60), kRed);
    EXPECT_EQ(frame.pixelColor(120, 5), kBlue);
}

TEST_F(TransitionTest, EffectsOutsideTheTableCrossFade)
{
    for (int effect : {0, 11, 42, -1}) {
        WidgetsTransition* transition = Begin(effect);
        transition->setChildOpacity(128);
        const QColor mixed = Picture(transition).pixelColor(120, 160);
        EXPECT_NEAR(mixed.red(), 127, 3) << effect;
        EXPECT_NEAR(mixed.green(), 128, 3) << effect;
        EXPECT_EQ(mixed.blue(), 0) << effect;
        transition->Setup(parent_, {page_}, false);
        page_->hide();
    }
}

TEST_F(TransitionTest, EveryEffectStartsFromTheOldAndEndsAtTheNewPicture)
{
    QPixmap from(240, 320);
    from.fill(kRed);
    QPixmap to(240, 320);
    to.fill(kGreen);
    for (int effect = 0; effect <= 11; ++effect) {
        for (auto [level, colour] : {std::pair{0, kRed}, std::pair{255, kGreen}}) {
            QImage image(240, 320, QImage::Format_ARGB32);
            image.fill(Qt::black);
            QPainter painter(&image);
            WidgetsTransition::PaintFrame(painter, effect, level, from, to);
            painter.end();
            for (QPoint p : {QPoint(1, 1), QPoint(120, 160), QPoint(238, 318), QPoint(230, 5)}) {
                if (level == 0 && (effect == 2 || effect == 8 || effect == 9))
                    continue;  // the old picture is pushed, not covered: still in place at 0
                EXPECT_EQ(image.pixelColor(p), colour) << "effect " << effect << " level " << level << " at " << p.x() << "," << p.y();
            }
        }
    }
}

TEST_F(TransitionTest, ARunningTransitionIgnoresShowHideAndInput)
{
    WidgetsTransition* transition = Begin(8);
    transition->TimeLine()->setCurrentTime(100);
    const int level = transition->Level();
    transition->Show(true);
    transition->Hide(true);
    transition->Switch();
    EXPECT_EQ(transition->Level(), level);
    EXPECT_EQ(transition->TimeLine()->currentTime(), 100);
    EXPECT_TRUE(page_->isHidden());

    PressCounter counter;
    parent_->installEventFilter(&counter);
    QTest::mouseClick(transition, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(counter.presses, 0);
    parent_->removeEventFilter(&counter);

    // The end of the time line shows the page and takes the cover away.
    transition->TimeLine()->setCurrentTime(400);
    EXPECT_FALSE(transition->IsRunning());
    EXPECT_TRUE(transition->IsShown());
    EXPECT_FALSE(page_->isHidden());
    EXPECT_TRUE(transition->isHidden());
}

TEST_F(TransitionTest, AnimatedHideRunsBackwardAndLeavesThePageHidden)
{
    WidgetsTransition* transition = WidgetsTransition::Instance();
    page_->show();
    transition->SetEffect(10, WidgetsTransition::kLinear, 400);
    transition->Setup(parent_, {page_}, true);
    transition->Hide(true);
    EXPECT_TRUE(page_->isHidden());
    EXPECT_EQ(transition->TimeLine()->direction(), QTimeLine::Backward);
    EXPECT_EQ(Picture(transition).pixelColor(120, 160), kGreen);
    transition->TimeLine()->setCurrentTime(0);
    EXPECT_FALSE(transition->IsRunning());
    EXPECT_FALSE(transition->IsShown());
    EXPECT_TRUE(page_->isHidden());
}

TEST_F(TransitionTest, HideWithoutAnimationHidesAtOnce)
{
    WidgetsTransition* transition = WidgetsTransition::Instance();
    page_->show();
    transition->Setup(parent_, {page_}, true);
    transition->Hide(false);
    EXPECT_TRUE(page_->isHidden());
    EXPECT_FALSE(transition->IsShown());
    EXPECT_TRUE(transition->isHidden());
    EXPECT_FALSE(transition->IsRunning());
    transition->Show(false);
    EXPECT_FALSE(page_->isHidden());
    EXPECT_TRUE(transition->IsShown());
}

TEST_F(TransitionTest, ANewSetupEndsTheRunningTransition)
{
    WidgetsTransition* transition = Begin(1);
    transition->TimeLine()->setCurrentTime(100);
    WidgetsTransition::ShowMainFrame();
    EXPECT_FALSE(transition->IsRunning());
    EXPECT_TRUE(transition->isHidden());
    EXPECT_FALSE(page_->isHidden());
    EXPECT_EQ(transition->parentWidget(), frame_);
    EXPECT_TRUE(transition->Widgets().isEmpty());
}

TEST_F(TransitionTest, StartBringsAScreenInBelowTheTitleBar)
{
    auto* screen = new QWidget(frame_);
    screen->setGeometry(0, 0, 240, 320);
    screen->hide();
    WidgetsTransition::Start(screen, 9, 300);
    WidgetsTransition* transition = WidgetsTransition::Instance();
    EXPECT_EQ(transition->Effect(), 9);
    EXPECT_EQ(transition->TimeLine()->duration(), 300);
    EXPECT_EQ(transition->TimeLine()->easingCurve().type(), QEasingCurve::Linear);
    EXPECT_TRUE(transition->IsRunning());
    EXPECT_TRUE(screen->isHidden());
    ASSERT_NE(frame_->TitleBar(), nullptr);
    EXPECT_TRUE(frame_->TitleBar()->isVisible());
    EXPECT_EQ(frame_->children().last(), transition);
    EXPECT_EQ(host_->children().last(), frame_->TitleBar());
    transition->TimeLine()->setCurrentTime(300);
    EXPECT_FALSE(screen->isHidden());

    WidgetsTransition::StartHide(screen, 10, 200);
    EXPECT_TRUE(screen->isHidden());
    EXPECT_TRUE(transition->IsRunning());
    EXPECT_EQ(transition->Effect(), 10);
}

TEST_F(TransitionTest, CurveShapesBecomeEasingCurves)
{
    WidgetsTransition* transition = WidgetsTransition::Instance();
    // A new instance starts with effect 6, ease-in-out, 400 ms.
    EXPECT_EQ(transition->Effect(), 6);
    EXPECT_EQ(transition->TimeLine()->easingCurve().type(), QEasingCurve::InOutSine);
    EXPECT_EQ(transition->TimeLine()->duration(), 400);
    transition->SetEffect(2, WidgetsTransition::kLinear, 250);
    EXPECT_EQ(transition->TimeLine()->easingCurve().type(), QEasingCurve::Linear);
    transition->SetEffect(2, WidgetsTransition::kEaseInOut, 250);
    EXPECT_EQ(transition->TimeLine()->easingCurve().type(), QEasingCurve::InOutSine);
    EXPECT_EQ(Qt4::EasingCurveFromQt4CurveShape(0).type(), QEasingCurve::InCurve);
    EXPECT_EQ(Qt4::EasingCurveFromQt4CurveShape(1).type(), QEasingCurve::OutCurve);
    EXPECT_EQ(Qt4::EasingCurveFromQt4CurveShape(4).type(), QEasingCurve::SineCurve);
    EXPECT_EQ(Qt4::EasingCurveFromQt4CurveShape(5).type(), QEasingCurve::CosineCurve);
    // About ten frames in 400 ms.
    EXPECT_EQ(transition->TimeLine()->updateInterval(), 40);
}

TEST_F(TransitionTest, WithAnimationsOffStartOnlyShows)
{
    delete frame_;
    frame_ = Frame();
    WidgetsTransitionSettings::SetAnimationsEnabled(false);
    auto* screen = new QWidget(frame_);
    screen->hide();
    WidgetsTransition::ShowMainFrame();
    WidgetsTransition::Start(screen, 9, 400);
    EXPECT_FALSE(screen->isHidden());
    EXPECT_EQ(frame_->findChild<WidgetsTransition*>(), nullptr);
    EXPECT_EQ(frame_->TitleBar(), nullptr);
    WidgetsTransition::StartHide(screen, 10, 400);
    EXPECT_TRUE(screen->isHidden());
    EXPECT_EQ(frame_->findChild<WidgetsTransition*>(), nullptr);
    // SetEffect keeps what was set while they were on.
    WidgetsTransition* transition = WidgetsTransition::Instance();
    transition->SetEffect(8, WidgetsTransition::kLinear, 100);
    EXPECT_EQ(transition->Effect(), 0);
    EXPECT_EQ(transition->TimeLine()->duration(), 400);
}

}  // namespace
