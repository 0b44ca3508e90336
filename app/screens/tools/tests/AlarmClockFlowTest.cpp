// The alert flow over a recording message-box flow and a recording chime: one box at a time
// (dropped or replaced), the alarm-clock icon and sound, every way of closing the box stopping
// the chime and telling the alarm-clock manager, and no chime at all when no box could be shown.
#include "AlarmFlowMngr.h"
#include "CAlarmProvider.h"
#include "ManualUiClock.h"
#include "MessageBoxFlow.h"
#include "cvnCommonPopupFixture.h"
#include "cvnMainFrameRoot.h"

#include <QAbstractButton>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// The message-box flow: records each request and answers it as its buttons or its time-out
// would, then goes.
class RecordingBoxFlow : public UIFlowMngr {
    Q_OBJECT
public:
    explicit RecordingBoxFlow(Log* log) : m_log(log) {}
    void Start() override {}

    Q_INVOKABLE void Exec(QString text, QString title, ushort flags, QString icon, uint timeoutMs, QObject* receiver,
                          const char* slot, QVariant)
    {
        m_log->push_back("box '" + title.toStdString() + "' '" + text.toStdString() + "' " + std::to_string(flags) + " " +
                         icon.toStdString() + " " + std::to_string(timeoutMs) + " " + (slot != nullptr ? slot : ""));
        m_receiver = receiver;
        m_slot = slot != nullptr ? slot : "";
        if (timeoutMs < 1000)
            QTimer::singleShot(static_cast<int>(timeoutMs), this, [this] { Answer(2); });
    }
    // A button: the answer to the requester, then the box goes.
    void Answer(int result)
    {
        if (m_receiver != nullptr)
            InvokeBySignature(m_receiver, m_slot.c_str(), Q_ARG(int, result));
        // The requester may have closed the box already.
        if (IsAlive())
            close();
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        m_log->push_back("box closed");
        UIFlowMngr::closeEvent(event);
    }

private:
    Log* m_log;
    QPointer<QObject> m_receiver;
    std::string m_slot;
};

// A flow of the box's type that cannot take a request.
class DeafBoxFlow : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override {}
};

class AlarmClockFlowTest : public cvnCommonScreensTesting::MainFramePopupTest {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        UseBoxes(true);
        RegisterFlowFactory(QStringLiteral("AlarmFlow"), [this] { return new AlarmFlowMngr(nullptr, Chime()); });
        flow_ = qobject_cast<AlarmFlowMngr*>(
            GetOrCreateFlow(QStringLiteral("AlarmFlow"), QStringLiteral("MainAlarmFlow"), true));
        ASSERT_NE(flow_, nullptr);
        stops_ = std::make_unique<QSignalSpy>(flow_, &AlarmFlowMngr::sigStopNotification);
    }
    void TearDown() override
    {
        stops_.reset();
        cvnUICoreTesting::DeleteFlows(frame_);
        RunEvents();
        MainFramePopupTest::TearDown();
    }

    void UseBoxes(bool recording)
    {
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [this, recording]() -> UIFlowMngr* {
            if (recording)
                return new RecordingBoxFlow(&log_);
            return new DeafBoxFlow;
        });
    }
    AlarmChime Chime()
    {
        AlarmChime chime;
        chime.play = [this](int mode, int soundId) {
            log_.push_back("play " + std::to_string(mode) + " " + std::to_string(soundId));
        };
        chime.stop = [this] { log_.push_back("stop"); };
        return chime;
    }
    static RecordingBoxFlow* Box()
    {
        UIFlowMngr* box = FindFlow(QStringLiteral("MessageBoxFlow"), QStringLiteral("ALARM_MBOX_FLOW"));
        return box != nullptr && box->IsAlive() ? qobject_cast<RecordingBoxFlow*>(box) : nullptr;
    }
    void Alert(const char* title, int soundId, bool replace, int timeoutMs = 30000)
    {
        flow_->OnSetAlarm(QLatin1String(title), QStringLiteral("\n\t07:00"), timeoutMs, 1, soundId, replace);
        RunEvents();
    }

    Log log_;
    cvnUICoreTesting::ManualUiClock clock_;
    AlarmFlowMngr* flow_ = nullptr;
    std::unique_ptr<QSignalSpy> stops_;
};

TEST_F(AlarmClockFlowTest, TheFlowStaysHiddenAndPersistentAndTakesItsProvidersAlerts)
{
    EXPECT_TRUE(flow_->IsPersistent());
    EXPECT_FALSE(flow_->isVisible());
    ASSERT_NE(flow_->Provider(), nullptr);
    emit flow_->Provider()->sigSetAlarm(QStringLiteral("GPS"), QStringLiteral("Fix lost"), 15000, 0, 0, false);
    RunEvents();
    EXPECT_EQ(log_, (Log{"box 'GPS' 'Fix lost' 16 :/Icons/i_AlarmClock.png 15000 1OnAlarmMbClosed(int)", "play 0 16560"}));
    RecordingBoxFlow* box = Box();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
}

TEST_F(AlarmClockFlowTest, AnAlertPlaysItsOwnSoundOrTheToneForSoundZero)
{
    struct Case {
        int given;
        const char* played;
    };
    for (const Case& c : {Case{0, "play 1 16560"}, Case{16561, "play 1 16561"}}) {
        SCOPED_TRACE(c.given);
        log_.clear();
        Alert("Wake up", c.given, true);
        ASSERT_EQ(log_.size(), 2U);
        EXPECT_EQ(log_[0], "box 'Wake up' '\n\t07:00' 16 :/Icons/i_AlarmClock.png 30000 1OnAlarmMbClosed(int)");
        EXPECT_EQ(log_[1], c.played);
        ASSERT_NE(Box(), nullptr);
        Box()->Answer(16);
        RunEvents();
    }
}

TEST_F(AlarmClockFlowTest, ASecondAlertIsDroppedUnlessItReplacesTheShownOne)
{
    Alert("First", 0, false);
    QPointer<RecordingBoxFlow> first = Box();
    ASSERT_NE(first, nullptr);
    log_.clear();

    Alert("Second", 0, false);
    EXPECT_TRUE(log_.empty()) << log_.front();
    EXPECT_EQ(Box(), first.data());

    Alert("Third", 16561, true);
    EXPECT_TRUE(first == nullptr || !first->IsAlive());
    ASSERT_NE(Box(), nullptr);
    EXPECT_NE(Box(), first.data());
    ASSERT_GE(log_.size(), 3U);
    EXPECT_EQ(log_.front(), "box closed");
    EXPECT_EQ(log_[log_.size() - 2].rfind("box 'Third'", 0), 0U) << log_[log_.size() - 2];
    EXPECT_EQ(log_.back(), "play 1 16561");
}

TEST_F(AlarmClockFlowTest, OkCloseAndTimeOutAllStopTheChimeAndNotifyOnce)
{
    struct Way {
        const char* name;
        int result;  // the box's answer, 0: its time-out
    };
    for (const Way& way : {Way{"OK", 16}, Way{"close", 2}, Way{"time-out", 0}}) {
        SCOPED_TRACE(way.name);
        stops_->clear();
        log_.clear();
        Alert("Wake up", 0, true, way.result == 0 ? 1 : 30000);
        if (way.result != 0) {
            ASSERT_NE(Box(), nullptr);
            Box()->Answer(way.result);
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return Box() == nullptr; }));
        RunEvents();
        ASSERT_EQ(log_.size(), 4U);
        EXPECT_EQ(log_[1], "play 1 16560");
        EXPECT_EQ(log_[2], "stop");
        EXPECT_EQ(log_[3], "box closed");
        EXPECT_EQ(stops_->count(), 1);
    }
}

TEST_F(AlarmClockFlowTest, WithoutABoxToShowNothingPlays)
{
    struct Case {
        const char* name;
        bool registered;
    };
    for (const Case& c : {Case{"no message-box flow", false}, Case{"a flow without Exec", true}}) {
        SCOPED_TRACE(c.name);
        if (c.registered)
            UseBoxes(false);
        else
            RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), nullptr);
        log_.clear();
        int warnings = 0;
        static int* counter = nullptr;
        counter = &warnings;
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&,
                                                                    const QString& message) {
            if (type == QtWarningMsg && message.startsWith(QLatin1String("AlarmFlowMngr:")))
                ++*counter;
        });
        Alert("Wake up", 0, true);
        qInstallMessageHandler(previous);
        EXPECT_TRUE(log_.empty()) << log_.front();
        EXPECT_EQ(warnings, 1);
        // Whatever was made of the deaf kind goes, so the next case starts afresh.
        if (UIFlowMngr* made = FindFlow(QStringLiteral("MessageBoxFlow"), QStringLiteral("ALARM_MBOX_FLOW")))
            made->close();
        RunEvents();
    }
    // A box once more: the next alert shows and plays.
    UseBoxes(true);
    Alert("Wake up", 0, true);
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(log_.back(), "play 1 16560");
}

// The flow's own provider is what plays when nothing else is given.
TEST_F(AlarmClockFlowTest, TheProvidersChimeRunsWhileTheBoxIsUp)
{
    auto* own = new AlarmFlowMngr;
    ASSERT_NE(own->Provider(), nullptr);
    own->OnSetAlarm(QStringLiteral("Wake up"), QStringLiteral("07:00"), 30000, CAlarmProvider::kPlayPatternRepeated, 0,
                    true);
    RunEvents();
    ASSERT_NE(Box(), nullptr);
    EXPECT_TRUE(own->Provider()->IsPlaying());
    Box()->Answer(16);
    RunEvents();
    EXPECT_FALSE(own->Provider()->IsPlaying());
    own->close();
    RunEvents();
}

// The fix alert of a start comes before the program's window has the display's focus: the map
// took the keys only inside its window. Tapped away or timed out, the alert must hand them
// back to the map with the window active, or Escape, F1 and + reach nothing until a tap.
TEST_F(AlarmClockFlowTest, TheAlertGoneTheScreenBelowHasTheKeysThoughItsWindowWasInactiveBefore)
{
    struct Case {
        const char* name;
        bool keypad;  // the box then puts the focus on its OK button
        bool tap;     // else its time-out closes it
    };
    RegisterMessageBoxFlow();
    for (const Case& c : {Case{"touch, OK tapped", false, true}, Case{"keypad, OK tapped", true, true},
                          Case{"keypad, timed out", true, false}}) {
        SCOPED_TRACE(c.name);
        CorvanaControls::SetKeypadNavigation(c.keypad);
        QWidget elsewhere;
        elsewhere.setGeometry(0, 0, 240, 320);
        elsewhere.show();
        elsewhere.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        auto* map = new QWidget(frame_);
        map->setFocusPolicy(Qt::StrongFocus);
        map->setGeometry(0, 40, 240, 200);
        map->show();
        map->setFocus();
        RunEvents();
        ASSERT_EQ(QApplication::focusWidget(), nullptr);
        ASSERT_EQ(host_->window()->focusWidget(), map);

        emit flow_->Provider()->sigSetAlarm(QStringLiteral("Alert"), QStringLiteral("\nGPS Fix Acquired\n"), 15000, 0, 0,
                                            false);
        RunEvents();
        // The box flow may delete itself once its last box is gone.
        QPointer<MessageBoxFlow> boxes = qobject_cast<MessageBoxFlow*>(
            FindFlow(QStringLiteral("MessageBoxFlow"), QLatin1String(AlarmFlowMngr::kBoxInstance)));
        ASSERT_FALSE(boxes.isNull());
        ASSERT_NE(boxes->CurrentBox(), nullptr);
        if (c.keypad) {
            EXPECT_NE(QApplication::focusWidget(), map);
        }
        if (c.tap) {
            auto* ok = boxes->CurrentBox()->findChild<QAbstractButton*>(QStringLiteral("btnOk"));
            ASSERT_NE(ok, nullptr);
            QTest::mouseClick(ok, Qt::LeftButton);
        } else {
            clock_.Advance(15000);
        }
        RunEvents();
        EXPECT_TRUE(boxes.isNull() || boxes->CurrentBox() == nullptr);
        EXPECT_EQ(QApplication::activeWindow(), host_->window());
        EXPECT_EQ(QApplication::focusWidget(), map);
        delete map;
        RunEvents();
    }
}

}  // namespace

#include "AlarmClockFlowTest.moc"
