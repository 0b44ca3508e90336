// The message box flow over the layouts library on the manual clock: boxes stacked last in,
// first out with one answer each, time-outs that pause under a newer box, CloseAll dropping
// everything (its time-out too), the alarm instance apart, and receivers that go while queued.
#include "MessageBoxFlow.h"

#include "CvnTextArea.h"
#include "ExecMessageBoxFlow.h"
#include "ManualUiClock.h"
#include "TescaMainFrame.h"
#include "TescaMessageBoxScreen.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"
#include "cvnCommonPopupFixture.h"

#include <QAbstractButton>
#include <QPointer>

#include <memory>
#include <vector>

namespace cvnCommonScreensTesting {
namespace {

using cvnUICoreTesting::ManualUiClock;

QString Message(const TescaMessageBoxScreen* box)
{
    const auto* text = box != nullptr ? box->findChild<CvnTextArea*>(QStringLiteral("txtMessage")) : nullptr;
    return text != nullptr ? text->toPlainText() : QString();
}

// Records each answer with what the flow shows at that moment, and the closings it hears of.
class Recorder : public QObject {
    Q_OBJECT
public:
    struct Answer {
        int answer;
        QVariant userData;
        QString shownThen;  // the box on screen when the answer came, empty for none
        bool flowVisible;
    };
    QPointer<MessageBoxFlow> flow;
    std::vector<Answer> answers;
    std::vector<int> closings;

public slots:
    void OnResult(int answer, QVariant userData)
    {
        const TescaMessageBoxScreen* box = flow != nullptr ? flow->CurrentBox() : nullptr;
        answers.push_back({answer, userData, Message(box), flow != nullptr && flow->isVisible()});
    }
    void OnClosed(int remaining) { closings.push_back(remaining); }
};

class MessageBoxFlowTest : public MainFramePopupTest {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterMessageBoxFlow();
    }

    MessageBoxFlow* Flow(const char* instance = "MessageBoxFlow")
    {
        return qobject_cast<MessageBoxFlow*>(FindFlow(QStringLiteral("MessageBoxFlow"), QLatin1String(instance)));
    }
    UIFlowMngr* Ask(const char* text, QObject* receiver, const QVariant& userData, uint timeoutMs = 0,
                    ushort buttons = 0x200C)
    {
        return ExecMessageBoxFlow(QLatin1String(text), QStringLiteral("Question"), buttons, QString(), receiver,
                                  "1OnResult(int,QVariant)", userData, timeoutMs);
    }
    static void Press(TescaMessageBoxScreen* box, const char* button)
    {
        ASSERT_NE(box, nullptr);
        auto* target = box->findChild<QAbstractButton*>(QLatin1String(button));
        ASSERT_NE(target, nullptr) << button;
        QTest::mouseClick(target, Qt::LeftButton);
    }

    ManualUiClock clock_;
};

TEST_F(MessageBoxFlowTest, BoxesStackLastInFirstOutWithOneAnswerEach)
{
    Recorder recorder;
    ASSERT_NE(Ask("A", &recorder, QStringLiteral("a")), nullptr);
    MessageBoxFlow* flow = Flow();
    ASSERT_NE(flow, nullptr);
    recorder.flow = flow;
    ConnectMessageBoxClosed(&recorder, SLOT(OnClosed(int)));
    ASSERT_EQ(Ask("B", &recorder, QStringLiteral("b")), flow);
    EXPECT_EQ(GetMessageBoxCount(false), 2);
    EXPECT_EQ(Message(flow->CurrentBox()), QStringLiteral("B"));
    SaveScreen(*host_, QStringLiteral("MessageBoxFlow_stacked_question"));

    Press(flow->CurrentBox(), "btnYes");
    // The answer comes once A is back on screen; the closing arrives queued.
    ASSERT_EQ(recorder.answers.size(), 1u);
    EXPECT_EQ(recorder.answers[0].answer, 4);
    EXPECT_EQ(recorder.answers[0].userData, QVariant(QStringLiteral("b")));
    EXPECT_EQ(recorder.answers[0].shownThen, QStringLiteral("A"));
    EXPECT_TRUE(recorder.answers[0].flowVisible);
    EXPECT_TRUE(recorder.closings.empty());
    RunEvents();
    EXPECT_EQ(recorder.closings, (std::vector<int> {1}));

    Press(flow->CurrentBox(), "btnNo");
    ASSERT_EQ(recorder.answers.size(), 2u);
    EXPECT_EQ(recorder.answers[1].answer, 8);
    EXPECT_EQ(recorder.answers[1].userData, QVariant(QStringLiteral("a")));
    EXPECT_TRUE(recorder.answers[1].shownThen.isEmpty());
    EXPECT_FALSE(recorder.answers[1].flowVisible);
    RunEvents();
    EXPECT_EQ(recorder.closings, (std::vector<int> {1, 0}));
    EXPECT_EQ(GetMessageBoxCount(false), 0);

    // Disconnected: the next closing is not heard of.
    DisconnectMessageBoxClosed(&recorder, SLOT(OnClosed(int)));
    Ask("C", &recorder, QVariant());
    Press(flow->CurrentBox(), "btnYes");
    RunEvents();
    EXPECT_EQ(recorder.closings.size(), 2u);
    EXPECT_EQ(recorder.answers.size(), 3u);
}

TEST_F(MessageBoxFlowTest, TimeOutWaitsUnderANewerBoxAndRestartsWhole)
{
    Recorder recorder;
    Ask("A", &recorder, QStringLiteral("a"), 2000);
    MessageBoxFlow* flow = Flow();
    ASSERT_NE(flow, nullptr);
    recorder.flow = flow;
    clock_.Advance(1500);
    Ask("B", &recorder, QStringLiteral("b"));
    // B has no time-out: A's does not run while B is up.
    clock_.Advance(5000);
    EXPECT_TRUE(recorder.answers.empty());
    EXPECT_EQ(Message(flow->CurrentBox()), QStringLiteral("B"));

    Press(flow->CurrentBox(), "btnYes");
    ASSERT_EQ(recorder.answers.size(), 1u);
    EXPECT_EQ(Message(flow->CurrentBox()), QStringLiteral("A"));
    // A comes back with its whole time-out, answered as Cancel when it runs out.
    clock_.Advance(1999);
    EXPECT_EQ(recorder.answers.size(), 1u);
    clock_.Advance(1);
    ASSERT_EQ(recorder.answers.size(), 2u);
    EXPECT_EQ(recorder.answers[1].answer, 2);
    EXPECT_EQ(recorder.answers[1].userData, QVariant(QStringLiteral("a")));
    EXPECT_EQ(GetMessageBoxCount(false), 0);
    EXPECT_FALSE(flow->isVisible());

    // A newer box with a time-out over an older one without: only the newer one goes.
    Ask("C", &recorder, QStringLiteral("c"));
    Ask("D", &recorder, QStringLiteral("d"), 1000);
    clock_.Advance(1000);
    ASSERT_EQ(recorder.answers.size(), 3u);
    EXPECT_EQ(recorder.answers[2].userData, QVariant(QStringLiteral("d")));
    clock_.Advance(60000);
    EXPECT_EQ(recorder.answers.size(), 3u);
    EXPECT_EQ(Message(flow->CurrentBox()), QStringLiteral("C"));
    RunEvents();
}

TEST_F(MessageBoxFlowTest, CloseAllDropsEveryRequestAndItsTimeOut)
{
    Recorder recorder;
    Ask("A", &recorder, QStringLiteral("a"));
    Ask("B", &recorder, QStringLiteral("b"));
    Ask("C", &recorder, QStringLiteral("c"), 1000);
    MessageBoxFlow* flow = Flow();
    ASSERT_NE(flow, nullptr);
    QPointer<TescaMessageBoxScreen> shown = flow->CurrentBox();
    ConnectMessageBoxClosed(&recorder, SLOT(OnClosed(int)));
    EXPECT_EQ(GetMessageBoxCount(false), 3);

    ASSERT_TRUE(InvokeBySignature(flow, "1CloseAll()"));
    EXPECT_EQ(GetMessageBoxCount(false), 0);
    EXPECT_EQ(flow->CurrentBox(), nullptr);
    // The closed box is not deleted yet when C's time-out would have come: it must not answer
    // through it.
    ASSERT_NE(shown, nullptr);
    clock_.Advance(1000);
    RunEvents();
    EXPECT_EQ(shown, nullptr);
    EXPECT_TRUE(recorder.answers.empty());
    EXPECT_TRUE(recorder.closings.empty());

    // The flow takes new requests afterwards.
    Ask("D", &recorder, QStringLiteral("d"));
    Press(flow->CurrentBox(), "btnYes");
    ASSERT_EQ(recorder.answers.size(), 1u);
    EXPECT_EQ(recorder.answers[0].userData, QVariant(QStringLiteral("d")));
    RunEvents();
    EXPECT_EQ(recorder.closings, (std::vector<int> {0}));
}

TEST_F(MessageBoxFlowTest, CountsFindButNeverMakeAFlowAndTheAlarmsStackApart)
{
    EXPECT_EQ(GetMessageBoxCount(true), 0);
    EXPECT_EQ(GetMessageBoxCount(false), 0);
    EXPECT_EQ(Flow("ALARM_MBOX_FLOW"), nullptr);
    EXPECT_EQ(Flow(), nullptr);

    UIFlowMngr* alarms = GetOrCreateFlow(QStringLiteral("MessageBoxFlow"), QStringLiteral("ALARM_MBOX_FLOW"), false);
    ASSERT_NE(alarms, nullptr);
    ASSERT_TRUE(InvokeBySignature(alarms, "1Exec(QString,QString,ushort,QString,uint,QObject*,const char*,QVariant)",
                                  Q_ARG(QString, QStringLiteral("Alarm")), Q_ARG(QString, QString()),
                                  Q_ARG(ushort, 0x4001), Q_ARG(QString, QString()), Q_ARG(uint, 0u),
                                  Q_ARG(QObject*, nullptr), Q_ARG(const char*, nullptr), Q_ARG(QVariant, QVariant())));
    Ask("A", nullptr, QVariant());
    Ask("B", nullptr, QVariant());
    EXPECT_EQ(GetMessageBoxCount(true), 1);
    EXPECT_EQ(GetMessageBoxCount(false), 2);
    EXPECT_NE(Flow(), alarms);
    InvokeBySignature(alarms, "1CloseAll()");
    InvokeBySignature(Flow(), "1CloseAll()");
    RunEvents();
}

TEST_F(MessageBoxFlowTest, AReceiverGoneWhileQueuedIsNotCalled)
{
    Recorder kept;
    auto gone = std::make_unique<Recorder>();
    auto goneOnScreen = std::make_unique<Recorder>();
    Ask("A", gone.get(), QStringLiteral("a"));
    Ask("B", &kept, QStringLiteral("b"));
    Ask("C", goneOnScreen.get(), QStringLiteral("c"));
    MessageBoxFlow* flow = Flow();
    ASSERT_NE(flow, nullptr);
    kept.flow = flow;
    gone.reset();
    goneOnScreen.reset();
    // What the next box reads of a request whose receiver went: no receiver.
    const auto receiverHandedOut = [flow] {
        SMessageBoxData data;
        data.receiver = flow;
        flow->QueryInterface(data);
        return data.receiver;
    };
    EXPECT_EQ(receiverHandedOut(), nullptr);

    Press(flow->CurrentBox(), "btnYes");
    EXPECT_EQ(Message(flow->CurrentBox()), QStringLiteral("B"));
    Press(flow->CurrentBox(), "btnNo");
    ASSERT_EQ(kept.answers.size(), 1u);
    EXPECT_EQ(kept.answers[0].answer, 8);
    // A's box comes up after its receiver went: answered without a call.
    EXPECT_EQ(Message(flow->CurrentBox()), QStringLiteral("A"));
    EXPECT_EQ(receiverHandedOut(), nullptr);
    Press(flow->CurrentBox(), "btnYes");
    EXPECT_EQ(GetMessageBoxCount(false), 0);
    EXPECT_EQ(kept.answers.size(), 1u);
    RunEvents();
}

// The keys go back where they were once the last box of a stack is answered: the map's zoom
// keys must not go dead after an alert. A widget gone meanwhile is simply not given them.
TEST_F(MessageBoxFlowTest, TheKeysGoBackToWhereTheyWereOnceTheLastBoxIsAnswered)
{
    ASSERT_NE(frame_, nullptr);
    auto* keys = new QWidget(frame_);
    keys->setObjectName(QStringLiteral("zoomKeys"));
    keys->setFocusPolicy(Qt::StrongFocus);
    keys->setGeometry(0, 40, 240, 200);
    keys->show();
    keys->setFocus();
    RunEvents();
    ASSERT_EQ(QApplication::focusWidget(), keys);

    Ask("A", nullptr, QVariant());
    Ask("B", nullptr, QVariant());
    MessageBoxFlow* flow = Flow();
    ASSERT_NE(flow, nullptr);
    // The box takes the keys as the program hands them to it when a screen would take them.
    flow->OnActiveMessageBox();
    RunEvents();
    EXPECT_NE(QApplication::focusWidget(), keys);
    Press(flow->CurrentBox(), "btnYes");
    RunEvents();
    // A is back on screen: the keys stay with the boxes.
    flow->OnActiveMessageBox();
    EXPECT_NE(QApplication::focusWidget(), keys);
    Press(flow->CurrentBox(), "btnYes");
    RunEvents();
    EXPECT_FALSE(flow->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), keys);

    // Dropped all at once: the same.
    Ask("C", nullptr, QVariant());
    flow->OnActiveMessageBox();
    RunEvents();
    EXPECT_NE(QApplication::focusWidget(), keys);
    flow->CloseAll();
    RunEvents();
    EXPECT_EQ(QApplication::focusWidget(), keys);

    // The widget goes while its box is up: nothing is handed to it.
    Ask("D", nullptr, QVariant());
    RunEvents();
    delete keys;
    Press(flow->CurrentBox(), "btnYes");
    RunEvents();
    EXPECT_EQ(GetMessageBoxCount(false), 0);
}

}  // namespace
}  // namespace cvnCommonScreensTesting

#include "MessageBoxFlowTest.moc"
