// The area calculation as the user walks it from the tools flow: the entry screen's three
// ways and the "Clear Active Track?" question, each answer (Yes, No, the close button) and a key
// pressed while the question is up.
#include "ToolsFlowFixture.h"

#include "AreaCalculationScreens.h"
#include "CvnPopupHandler.h"
#include "ScreenLinks.h"
#include "cvnQuietMapEntries.h"

#include <QAbstractButton>
#include <QtTest/QTest>

namespace cvnToolsTesting {
namespace {

// The map flow's entries: only the active track's area is asked for here.
class AreaMapEntries : public cvnCommonScreensTesting::QuietMapEntries {
public:
    int areaShows = 0;
    UIFlowMngr* ActiveTrackAreaShow() override
    {
        ++areaShows;
        return nullptr;
    }
};

class AreaCalculationTest : public ToolsFlowTestBase {
protected:
    void SetUp() override
    {
        ToolsFlowTestBase::SetUp();
        if (HasFatalFailure())
            return;
        // A touch model: the question has its close button.
        SetModelKind(1);
        CorvanaControls::SetKeypadNavigation(false);
        // The real screens in place of the fixture's stand-ins.
        AreaCaclulateScreen::InstallMaker();
        SetToolsScreenMaker(ToolsScreenKind::WalkAround, nullptr);
        SetMapFlowEntries(&map_);
        ToolsFlowServices services = Services();
        services.startTripRecording = [this](bool clear) {
            log_.push_back(clear ? "trip recording, track cleared" : "trip recording");
            return 0;
        };
        flow_ = new ToolsFlowMngr(frame_, services);
        flow_->setGeometry(0, 0, 240, 320);
        flow_->Start();
        RunEvents();
    }
    void TearDown() override
    {
        SetMapFlowEntries(nullptr);
        delete flow_;
        RunEvents();
        ToolsFlowTestBase::TearDown();
    }

    AreaCaclulateScreen* Entry() const
    {
        return qobject_cast<AreaCaclulateScreen*>(flow_->Screen(ToolsScreenKind::AreaCalculation));
    }
    static AreaCalcScreen* Question()
    {
        for (CvnPopupHandler* popup : CvnPopupHandler::OpenPopups()) {
            if (auto* question = qobject_cast<AreaCalcScreen*>(popup))
                return question;
        }
        return nullptr;
    }
    void Tap(QWidget* root, const char* name)
    {
        auto* button = root != nullptr ? root->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible()) << name;
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
        RunEvents();
    }
    // The entry screen, then the walk-around's question.
    AreaCalcScreen* AskToWalkAround()
    {
        flow_->OnAreaCalculationClicked();
        RunEvents();
        AreaCaclulateScreen* entry = Entry();
        EXPECT_NE(entry, nullptr);
        if (entry == nullptr)
            return nullptr;
        EXPECT_TRUE(entry->isVisible());
        Tap(entry, "btnWalkAround");
        return Question();
    }

    AreaMapEntries map_;
    QPointer<ToolsFlowMngr> flow_;
};

TEST_F(AreaCalculationTest, EachAnswerToTheQuestion)
{
    struct Case {
        const char* button;
        bool cleared;
        bool recorded;
        int areaShows;
    };
    const Case cases[] = {
        {"btnStartTracking", true, true, 1},  // Yes: a fresh track, then the map's area view
        {"btnCancel", false, false, 1},       // No: the existing track's area only
        {"btnClose", false, false, 0},        // closed: nothing
    };
    bool savedPicture = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        log_.clear();
        map_.areaShows = 0;
        QPointer<AreaCalcScreen> question = AskToWalkAround();
        ASSERT_NE(question, nullptr);
        if (!savedPicture) {
            SaveScreen(*frame_, QStringLiteral("AreaCalcScreen_question"));
            savedPicture = true;
        }
        Tap(question, c.button);
        EXPECT_TRUE(question == nullptr) << "the question closes";
        EXPECT_EQ(Lines("trip recording"),
                  c.recorded ? Log{c.cleared ? "trip recording, track cleared" : "trip recording"} : Log{});
        EXPECT_EQ(map_.areaShows, c.areaShows);
        flow_->OnAreaCalculationBack();
        RunEvents();
        EXPECT_EQ(Entry(), nullptr);
    }
}

TEST_F(AreaCalculationTest, KeysDoNothingWhileTheQuestionIsUp)
{
    QPointer<AreaCalcScreen> question = AskToWalkAround();
    ASSERT_NE(question, nullptr);
    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Down}) {
        Click(question, key);
        RunEvents();
        ASSERT_TRUE(question != nullptr) << key;
    }
    EXPECT_TRUE(question != nullptr && question->isVisible());
    EXPECT_TRUE(Lines("trip recording").empty());
    EXPECT_EQ(map_.areaShows, 0);
    question->close();
    RunEvents();
    // Once it is gone, keys reach the program again.
    QWidget probe(frame_);
    int presses = 0;
    struct Counter : QObject {
        int* presses;
        explicit Counter(int* p) : presses(p) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress)
                ++*presses;
            return false;
        }
    } counter(&presses);
    probe.installEventFilter(&counter);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(&probe, &press);
    EXPECT_EQ(presses, 1);
}

TEST_F(AreaCalculationTest, TheOtherWaysGoToTheirFlows)
{
    flow_->OnAreaCalculationClicked();
    RunEvents();
    AreaCaclulateScreen* entry = Entry();
    ASSERT_NE(entry, nullptr);
    SaveScreen(*entry, QStringLiteral("AreaCaclulateScreen"));
    Tap(entry, "btnSelectPoints");
    EXPECT_EQ(Lines("AreaPointsFlow"), Log{"AreaPointsFlow started as AreaPointsFlow"});
    // Back from the points (the real flow's end shows this one again).
    flow_->show();
    RunEvents();
    Tap(entry, "btnSelectValueUnit");
    EXPECT_EQ(Lines("SettingsFlow"),
              Log{"SettingsFlow started as MainSettingsFlow " + flow_->objectName().toStdString() +
                  " ProfileEditUnitsScreen"});
    // The units page's flow hides this one until it comes back.
    EXPECT_FALSE(flow_->isVisible());
    flow_->show();
    RunEvents();
    Tap(entry, "btnBack");
    EXPECT_EQ(Entry(), nullptr);
}

}  // namespace
}  // namespace cvnToolsTesting
