// The position averaging pop-up on a hand-stepped interface clock: the countdown to the failure
// box, the completed state that later updates leave alone, the statuses that hide the position,
// and the keys it takes under keypad navigation.
#include "CPositionInfo.h"
#include "CalcPosScreen.h"
#include "CvnPushButton.h"
#include "CvnTextBox.h"
#include "ManualUiClock.h"
#include "ProductConfig.h"
#include "UnitFormatter.h"
#include "cvnCSettingValue.h"
#include "cvnCommonPopupFixture.h"
#include "cvnFakeMessageBoxFlow.h"

#include <QPointer>

#include <memory>
#include <string>

namespace cvnCommonScreensTesting {
namespace {

class CalcPosScreenTest : public MainFramePopupTest {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        clock_ = std::make_unique<cvnUICoreTesting::ManualUiClock>();
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [this] {
            messages_ = new cvnUICoreTesting::FakeMessageBoxFlow;
            return messages_.data();
        });
        // Lat/Lon in degrees.
        formatter_.ApplySetting(UnitFormatter::kPrimarySystem, cvnCSettingValue(int32_t(0)));
        formatter_.ApplySetting(UnitFormatter::kPrimaryZone, cvnCSettingValue(u"Degree"));
        position_ = std::make_shared<UserDataObjects::CPositionInfo>(nullptr, nullptr, &formatter_);
        position_->SetObjectPosition({45.5, 9.2, 0.0});
        parent_ = std::make_unique<QWidget>(host_);
        parent_->setGeometry(0, 0, 240, 320);
        parent_->show();
        CalcPosScreen::SetAveragingSecondsForTest(120);
    }
    void TearDown() override
    {
        delete popup_.data();
        parent_.reset();
        delete messages_.data();
        RunEvents();
        clock_.reset();
        MainFramePopupTest::TearDown();
    }
    CalcPosScreen* Open()
    {
        popup_ = new CalcPosScreen(parent_.get());
        popup_->show();
        RunEvents();
        return popup_;
    }
    std::string Box(const char* name) const
    {
        auto* box = popup_->findChild<CvnTextBox*>(QLatin1String(name));
        return box != nullptr ? box->content().toStdString() : std::string("(none)");
    }
    bool Shown(const char* name) const
    {
        auto* widget = popup_->findChild<QWidget*>(QLatin1String(name));
        return widget != nullptr && !widget->isHidden();
    }

    std::unique_ptr<cvnUICoreTesting::ManualUiClock> clock_;
    QPointer<cvnUICoreTesting::FakeMessageBoxFlow> messages_;
    UnitFormatter formatter_;
    std::shared_ptr<UserDataObjects::CPositionInfo> position_;
    std::unique_ptr<QWidget> parent_;
    QPointer<CalcPosScreen> popup_;
};

TEST_F(CalcPosScreenTest, WithoutACompleteAverageItFailsAfter120TicksAndCloses)
{
    ASSERT_EQ(ProductConfig::GetModelKind(), 1);
    Open();
    EXPECT_EQ(popup_->Countdown(), 120);
    EXPECT_EQ(Box("txtTime"), "120");
    EXPECT_FALSE(Shown("btnDone"));
    EXPECT_FALSE(Shown("coordType"));
    SaveScreen(*host_, QStringLiteral("CalcPosScreen_averaging"));
    popup_->UpdateDisplay(position_, QStringLiteral("5 m"), 1);
    clock_->Advance(119000);
    RunEvents();
    ASSERT_NE(popup_, nullptr);
    EXPECT_EQ(Box("txtTime"), "1");
    EXPECT_EQ(messages_, nullptr);
    clock_->Advance(1000);
    RunEvents();
    EXPECT_EQ(popup_, nullptr) << "closed and deleted";
    ASSERT_NE(messages_, nullptr);
    ASSERT_EQ(messages_->received.size(), 1);
    EXPECT_EQ(messages_->received[0].text, QStringLiteral("Averaging failure.<br>Please try again"));
    EXPECT_EQ(messages_->received[0].title, QStringLiteral("Failed"));
    EXPECT_EQ(messages_->received[0].buttons, 4112);
    EXPECT_EQ(messages_->received[0].receiver, nullptr);
    // On model kind 1 the next pop-up counts 120 again.
    EXPECT_EQ(CalcPosScreen::AveragingSeconds(), 120);
}

TEST_F(CalcPosScreenTest, StatusZeroCompletesAndLaterUpdatesLeaveIt)
{
    Open();
    popup_->UpdateDisplay(position_, QStringLiteral("3 m"), 0);
    EXPECT_TRUE(popup_->IsDone());
    EXPECT_FALSE(popup_->IsTimerActive());
    EXPECT_TRUE(Shown("btnDone"));
    for (const char* name : {"txtWait", "txtTime", "txtTimeUnit", "commentBox"})
        EXPECT_FALSE(Shown(name)) << name;
    EXPECT_TRUE(Shown("coordType"));
    const std::string latitude = Box("txtData1");
    EXPECT_NE(latitude.find("45.5"), std::string::npos) << latitude;
    EXPECT_EQ(Box("txtAccuracy"), "3 m");
    SaveScreen(*host_, QStringLiteral("CalcPosScreen_done"));

    position_->SetObjectPosition({10.0, 20.0, 0.0});
    popup_->UpdateDisplay(position_, QStringLiteral("9 m"), 1);
    popup_->UpdateDisplay(position_, QString(), 3);
    EXPECT_EQ(Box("txtData1"), latitude);
    EXPECT_EQ(Box("txtAccuracy"), "3 m");
    clock_->Advance(200000);
    RunEvents();
    EXPECT_NE(popup_, nullptr) << "no failure once complete";
    EXPECT_EQ(messages_, nullptr);
}

TEST_F(CalcPosScreenTest, MovingAndPoorSignalKeepThePositionAndEmptyTheAccuracy)
{
    struct Case {
        int status;
        const char* comment;
    };
    const Case cases[] = {{2, "Moving.<br>Please keep motionless"}, {3, "Poor signal"}};
    for (const Case& c : cases) {
        Open();
        popup_->UpdateDisplay(position_, QStringLiteral("4 m"), 1);
        const std::string shown = Box("txtData2");
        position_->SetObjectPosition({-33.0, 151.0, 0.0});
        popup_->UpdateDisplay(position_, QStringLiteral("8 m"), c.status);
        EXPECT_EQ(Box("commentBox"), c.comment);
        EXPECT_EQ(Box("txtAccuracy"), "");
        EXPECT_EQ(Box("txtData2"), shown) << "the last coordinates stay";
        popup_->UpdateDisplay(position_, QStringLiteral("4 m"), 1);
        EXPECT_EQ(Box("commentBox"), "") << "cleared by the next update";
        position_->SetObjectPosition({45.5, 9.2, 0.0});
        delete popup_.data();
    }
}

TEST_F(CalcPosScreenTest, UnderKeypadNavigationItTakesEveryKey)
{
    CorvanaControls::SetKeypadNavigation(true);
    Open();
    QWidget other(host_);
    other.setFocusPolicy(Qt::StrongFocus);
    bool reached = false;
    struct Spy : QObject {
        bool* reached;
        explicit Spy(bool* r) : reached(r) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
                *reached = true;
            return false;
        }
    } spy(&reached);
    other.installEventFilter(&spy);
    Click(&other, Qt::Key_Down);
    Click(&other, Qt::Key_Return);
    EXPECT_FALSE(reached) << "no key reaches the application while averaging";
    EXPECT_NE(popup_, nullptr);
    Click(&other, Qt::Key_Escape);
    RunEvents();
    EXPECT_EQ(popup_, nullptr) << "Escape closes it while averaging";

    Open();
    popup_->UpdateDisplay(position_, QStringLiteral("3 m"), 0);
    Click(&other, Qt::Key_Left);
    EXPECT_NE(popup_, nullptr);
    Click(&other, Qt::Key_Return);
    RunEvents();
    EXPECT_EQ(popup_, nullptr) << "Return clicks Done";
}

}  // namespace
}  // namespace cvnCommonScreensTesting
