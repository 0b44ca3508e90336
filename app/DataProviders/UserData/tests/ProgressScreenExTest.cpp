// The self-test's progress pop-up over the layouts library: the headline in its text box, the
// abort by a tap outside answered with the confirming answer only, and the question between two
// tests that stops the run unless answered with "continue".
#include "CvnPopup.h"
#include "CvnTextBox.h"
#include "ProgressScreenEx.h"
#include "SelfTestBoxes.h"
#include "cvnLayoutHostTest.h"
#include "cvnMainFrameRoot.h"

#include <QDir>
#include <QPointer>
#include <QProgressBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace SelfTestTesting {
namespace {

class ProgressScreenExTest : public cvnLayoutHostTesting::LayoutHostTest {
protected:
    void SetUp() override
    {
        LayoutHostTest::SetUp();
        if (HasFatalFailure())
            return;
        cvnUICoreTesting::ShowMainFrameAsRoot();
        ScriptedBoxFlow::Register();
        screen_ = new ProgressScreenEx(host_);
        screen_->SetHeadline(QStringLiteral("Insert Test"));
        screen_->SetText(QStringLiteral("Waypoints"));
        screen_->show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(screen_->IsLayoutLoaded());
    }
    void TearDown() override
    {
        delete screen_.data();
        ScriptedBoxFlow::Unregister();
        SetRootFrame(nullptr);
        LayoutHostTest::TearDown();
    }

    QString TextOf(const char* name) const
    {
        auto* box = screen_->findChild<CvnTextBox*>(QLatin1String(name));
        return box != nullptr ? box->content() : QStringLiteral("<none>");
    }
    void TapOutside()
    {
        auto* frame = screen_->findChild<CvnPopup*>();
        ASSERT_NE(frame, nullptr);
        frame->repaint();
        ASSERT_FALSE(frame->popupRect().contains(QPoint(3, 3)));
        QTest::mouseClick(screen_, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        RunEvents();
    }

    QPointer<ProgressScreenEx> screen_;
};

TEST_F(ProgressScreenExTest, ShowsTheHeadlineAndKeepsItAcrossLayoutBuilds)
{
    EXPECT_EQ(TextOf("txtPleaseWait"), QStringLiteral("Insert Test"));
    EXPECT_EQ(TextOf("txtProgressText"), QStringLiteral("Waypoints"));
    screen_->SetHeadline(QStringLiteral("Map search"));
    screen_->OnProgressChange(40);
    EXPECT_EQ(TextOf("txtPleaseWait"), QStringLiteral("Map search"));
    screen_->UnloadLayout();
    RunEvents();
    screen_->LoadLayout();
    ASSERT_TRUE(screen_->IsLayoutLoaded());
    EXPECT_EQ(TextOf("txtPleaseWait"), QStringLiteral("Map search"));
    EXPECT_EQ(TextOf("txtProgressText"), QStringLiteral("Waypoints"));
    auto* bar = screen_->findChild<QProgressBar*>(QStringLiteral("progressBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 40);

    const QString folder = QStringLiteral(SCREEN_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(host_->grab().save(folder + QStringLiteral("/ProgressScreenEx_running.png"), "PNG"));
}

TEST_F(ProgressScreenExTest, TapOutsideAsksAndOnlyTheConfirmingAnswerAborts)
{
    struct Case {
        const char* name;
        int answer;
        bool aborted;
    };
    const Case cases[] = {
        {"cancel", 2, false},
        {"no", 8, false},
        {"yes", 4, false},
        {"closed unanswered", ScriptedBoxFlow::kCloseUnanswered, false},
        {"ok", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedBoxFlow::requests().clear();
        ScriptedBoxFlow::script() = {c.answer};
        TapOutside();
        ASSERT_EQ(ScriptedBoxFlow::requests().size(), 1);
        const BoxRequest& asked = ScriptedBoxFlow::requests().first();
        EXPECT_EQ(asked.text, QStringLiteral("Are you sure you want to abort operation?"));
        EXPECT_EQ(asked.buttons, 8195);
        EXPECT_EQ(asked.resultSlot, QByteArray("1OnClickOutside(int)"));
        EXPECT_EQ(screen_->IsAborted(), c.aborted);
        EXPECT_EQ(screen_->isVisible(), !c.aborted);
    }
    // Once aborted it stays so: a later answer of the other question changes nothing.
    screen_->OnTestCompleted(4);
    EXPECT_TRUE(screen_->IsAborted());
    EXPECT_TRUE(screen_->AskNextTest(true, QStringLiteral("Query test")));
}

TEST_F(ProgressScreenExTest, AskNextTestGoesOnOnlyWhenAnsweredWithContinue)
{
    struct Case {
        const char* name;
        int answer;
        bool stop;
    };
    const Case cases[] = {
        {"continue", 4, false},
        {"no", 8, true},
        {"cancel", 2, true},
        {"ok", 1, true},
        {"closed unanswered", ScriptedBoxFlow::kCloseUnanswered, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (screen_ == nullptr || screen_->IsAborted()) {
            delete screen_.data();
            screen_ = new ProgressScreenEx(host_);
            screen_->show();
            QCoreApplication::processEvents();
        }
        ScriptedBoxFlow::requests().clear();
        ScriptedBoxFlow::script() = {c.answer};
        EXPECT_EQ(screen_->AskNextTest(true, QStringLiteral("Delete test")), c.stop);
        ASSERT_EQ(ScriptedBoxFlow::requests().size(), 1);
        const BoxRequest& asked = ScriptedBoxFlow::requests().first();
        EXPECT_EQ(asked.title, QStringLiteral("UGDS Test"));
        EXPECT_EQ(asked.text, QStringLiteral("Delete test completed!<br>Would you like to start the next test?"));
        EXPECT_EQ(asked.buttons, 12);
        EXPECT_EQ(asked.resultSlot, QByteArray("1OnTestCompleted(int)"));
        EXPECT_EQ(screen_->IsAborted(), c.stop);
        EXPECT_EQ(screen_->isVisible(), !c.stop);
    }
}

TEST_F(ProgressScreenExTest, WithoutTheAskFlagNothingIsAskedAndOnlyAnAbortOrHidingStops)
{
    EXPECT_FALSE(screen_->AskNextTest(false, QStringLiteral("Insert test")));
    EXPECT_TRUE(ScriptedBoxFlow::requests().isEmpty());

    // Hidden by other means (another screen took over): every later question reports stop,
    // asked or not, without a box.
    screen_->hide();
    EXPECT_TRUE(screen_->AskNextTest(false, QStringLiteral("Insert test")));
    EXPECT_TRUE(screen_->AskNextTest(true, QStringLiteral("Insert test")));
    EXPECT_TRUE(ScriptedBoxFlow::requests().isEmpty());
    EXPECT_FALSE(screen_->IsAborted());

    screen_->show();
    QCoreApplication::processEvents();
    ScriptedBoxFlow::script() = {1};
    TapOutside();
    EXPECT_TRUE(screen_->AskNextTest(false, QStringLiteral("Insert test")));
    EXPECT_EQ(ScriptedBoxFlow::requests().size(), 1) << "only the abort question";
}

}  // namespace
}  // namespace SelfTestTesting
