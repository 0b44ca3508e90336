// Message boxes: the modal box and its result codes, the swallowed key presses, the flow's
// boxes answering their receivers, the message-box service's questions, the text entry.
#include "CMessageBoxImpl.h"
#include "CvnTextBox.h"
#include "ITextInputScreen.h"
#include "OpenPopups.h"
#include "TescaBaseScreen.h"
#include "TescaMessageBox.h"
#include "cvnPopupFixture.h"
#include "cvnWidgetTesting.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace cvnUICoreTesting {
namespace {

using MessageBoxTest = PopupTest;

TEST_F(MessageBoxTest, ModalBoxAnswersWithTheButtonTappedOrTwo)
{
    struct Case {
        const char* name;
        int flags;
        int timeoutMs;
        const char* tap;  // null: nothing tapped
        int result;
        bool accepted;
    };
    const Case cases[] = {
        {"Yes of a question", 0x2006, 5000, "btnYes", 4, true},
        {"Cancel of a question", 0x2006, 5000, "btnCancel", 2, false},
        {"the close button", 0x2006, 5000, "btnClose", 2, false},
        {"OK", 0x0001, 5000, "btnOk", 1, true},
        {"No", 0x000C, 5000, "btnNo", 8, false},
        {"time-out", 0x2006, 100, nullptr, 2, false},
        // The pause before a time-out of 0 handles no events: the tap never comes.
        {"time-out 0", 0x2006, 0, "btnYes", 2, false},
    };
    for (const Case& c : cases) {
        bool tapped = false;
        if (c.tap != nullptr) {
            Later([&] {
                QWidget* box = OpenMessageBox();
                if (box == nullptr)
                    return;
                // Only the buttons of the flags show.
                EXPECT_EQ(Button(box, "btnYes")->isVisible(), (c.flags & 0x4) != 0) << c.name;
                EXPECT_EQ(Button(box, "btnOk")->isVisible(), (c.flags & 0x1) != 0) << c.name;
                Tap(box, c.tap);
                tapped = true;
            });
        }
        EXPECT_EQ(TescaMessageBox::ExecModalAccepted(nullptr, QStringLiteral("<b>Delete</b> all?"),
                                                     QStringLiteral("Tracks"), QString(), c.flags, c.timeoutMs),
                  c.accepted)
            << c.name;
        EXPECT_EQ(OpenMessageBox(), nullptr) << c.name;
        EXPECT_EQ(frame_->findChild<TescaMessageBox*>(), nullptr) << c.name << ": the box is gone";
        RunEvents();  // a tap left over runs here, against no box
        EXPECT_EQ(tapped, c.tap != nullptr && c.timeoutMs > 0) << c.name;
    }
    // The result itself, for a close and a tap outside (the box closes and counts as 2).
    Later([] { Tap(OpenMessageBox(), "btnYes"); });
    EXPECT_EQ(TescaMessageBox::ExecModal(nullptr, "?", "?", QString(), 0x2006, 5000), 4);
    Later([] { TapOutside(OpenMessageBox()); });
    EXPECT_EQ(TescaMessageBox::ExecModal(nullptr, "?", "?", QString(), 0x2006, 5000), 2);
}

TEST_F(MessageBoxTest, FlagsChooseButtonsIconAndTheKeyboardStyle)
{
    // The keyboard-style OK alone, without the text box; the title bold in English.
    TescaMessageBox box(frame_, "Text", "Title", QString(), 0x1010);
    box.show();
    EXPECT_TRUE(Button(&box, "btnOk")->isVisible());
    for (const char* hidden : {"btnCancel", "btnYes", "btnNo"})
        EXPECT_FALSE(Button(&box, hidden)->isVisible()) << hidden;
    EXPECT_FALSE(box.findChild<CvnTextBox*>(QStringLiteral("textBox"))->isVisible());
    EXPECT_EQ(box.findChild<CvnTextBox*>(QStringLiteral("txtTitle"))->font().weight(), QFont::Bold);
    EXPECT_EQ(box.Result(), 2);

    // The last icon bit of warning, question, info wins; the caller's path in Qt 6's form.
    struct Case {
        int flags;
        const char* callerPath;
        const char* path;
    };
    const Case cases[] = {
        {0x0000, ":\\Icons\\i_Own.mif", ":/Icons/i_Own.mif"},
        {0x0000, "", ""},
        {0x1000, ":\\Icons\\i_Own.mif", ":/Icons/i_PopUpWarning.mif"},
        {0x3000, "", ":/Icons/i_PopUpQuestion.mif"},
        {0x7000, "", ":/Icons/i_PopUpInfo.mif"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageBoxFlags::IconPath(c.flags, QString::fromLatin1(c.callerPath)), QString::fromLatin1(c.path))
            << std::hex << c.flags << " " << c.callerPath;
}

TEST_F(MessageBoxTest, ArrowsMoveTheFocusAlongTheButtonsAndReturnClicksIt)
{
    // The four buttons in a row; the close button sits far to the right, above them.
    struct Case {
        const char* from;
        int key;
        const char* to;
    };
    const Case cases[] = {
        {"btnOk", Qt::Key_Right, "btnCancel"},
        {"btnYes", Qt::Key_Right, "btnNo"},
        {"btnNo", Qt::Key_Right, "btnOk"},  // wraps to the row's start
        {"btnCancel", Qt::Key_Left, "btnOk"},
        {"btnOk", Qt::Key_Left, "btnNo"},
        {"btnNo", Qt::Key_Up, "btnClose"},
        {"btnClose", Qt::Key_Down, "btnNo"},
        {"btnOk", Qt::Key_Up, "btnOk"},  // nothing above within reach: the focus stays
    };
    TescaMessageBox box(frame_, "Text", "Title", QString(), 0x000F);
    box.show();
    QCoreApplication::processEvents();
    for (const Case& c : cases) {
        Button(&box, c.from)->setFocus();
        Release(&box, c.key);
        EXPECT_TRUE(Button(&box, c.to)->hasFocus()) << c.from << " " << std::hex << c.key << " to " << c.to;
    }
    Button(&box, "btnYes")->setFocus();
    Release(&box, Qt::Key_Return, true);
    EXPECT_EQ(box.Result(), 2);
    Release(&box, Qt::Key_Return);
    EXPECT_EQ(box.Result(), 4);
}

TEST_F(MessageBoxTest, WhileABoxIsUpNoOtherWidgetGetsAKeyPress)
{
    auto* edit = new QLineEdit(frame_);
    edit->show();
    edit->setFocus();
    QString typed = QStringLiteral("unset");
    Later([&] {
        QTest::keyClick(edit, Qt::Key_A);
        typed = edit->text();
        // The release of Escape still reaches the box: it closes through its close button.
        Release(OpenMessageBox(), Qt::Key_Escape);
    });
    EXPECT_EQ(TescaMessageBox::ExecModal(frame_, "Text", "Title", QString(), 0x0001, 5000), 2);
    EXPECT_EQ(typed, QString());
    // Once the box is gone, key presses arrive again.
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(edit->text(), QStringLiteral("a"));
    delete edit;
}

TEST_F(MessageBoxTest, ABoxDeletedInsideTheModalRunCountsAsCancelled)
{
    // The screen that opened the box goes while the box is up (its flow closed meanwhile).
    QPointer<QWidget> screen = new QWidget(frame_);
    screen->show();
    Later([&] { delete screen.data(); });
    EXPECT_EQ(TescaMessageBox::ExecModal(screen, "Text", "Title", QString(), 0x2006, 5000), 2);
    EXPECT_EQ(OpenMessageBox(), nullptr);
    // And a box deleted directly.
    Later([] { delete OpenMessageBox(); });
    EXPECT_EQ(TescaMessageBox::ExecModal(nullptr, "Text", "Title", QString(), 0x2006, 5000), 2);
    RunEvents();
}

TEST_F(MessageBoxTest, FlowBoxesAnswerTheirReceiversWithResultAndUserData)
{
    Asker asker;
    ASSERT_NE(ExecMessageBoxFlow(QString(), QString(), 0x1001, QString(), &asker, "1OnResult(int,QVariant)",
                                 QVariant(7), 0),
              nullptr);
    ASSERT_NE(flow_, nullptr);
    ASSERT_NE(flow_->box, nullptr);
    // An empty title with the warning bit.
    EXPECT_EQ(flow_->box->findChild<CvnTextBox*>(QStringLiteral("txtTitle"))->content(), QStringLiteral("Warning"));
    cvnWidgetTesting::SaveScreenshot(*host_, QStringLiteral("uicore_message_box_warning"));
    Tap(flow_->box, "btnOk");
    EXPECT_EQ(flow_->closedReports, 1);
    ASSERT_EQ(asker.answers.size(), 1);
    EXPECT_EQ(asker.answers[0], (QVariantList {1, 7}));

    // Queued boxes one after the other: a tap outside answers 2, a slot of one parameter is
    // called too, a receiver gone meanwhile is not.
    auto gone = std::make_unique<Asker>();
    ExecMessageBoxFlow("first", "A", 0x000C, QString(), &asker, "1OnAnswer(int)", QVariant(), 0);
    ExecMessageBoxFlow("second", "B", 0x000C, QString(), gone.get(), "1OnAnswer(int)", QVariant(), 0);
    ExecMessageBoxFlow("third", "C", 0x2002, QString(), &asker, "1OnResult(int,QVariant)", QVariant("x"), 0);
    TapOutside(flow_->box);
    gone.reset();
    Tap(flow_->box, "btnNo");
    // The flow's time-out closes the last box, and the flow deletes it as soon as it hears of
    // it: the answer still comes, once.
    flow_->deleteBoxWhenClosed = true;
    InvokeBySignature(flow_->box, "1OnClose()");
    EXPECT_EQ(flow_->box, nullptr);
    EXPECT_EQ(flow_->closedReports, 4);
    ASSERT_EQ(asker.answers.size(), 3);
    EXPECT_EQ(asker.answers[1], (QVariantList {2}));
    EXPECT_EQ(asker.answers[2], (QVariantList {2, QStringLiteral("x")}));
    RunEvents();
}

TEST_F(MessageBoxTest, QuestionBoxScreenshot)
{
    Later([this] {
        QWidget* box = OpenMessageBox();
        ASSERT_NE(box, nullptr);
        box->repaint();
        EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(*host_, QStringLiteral("uicore_message_box_question")).isEmpty());
        Tap(box, "btnNo");
    });
    EXPECT_EQ(TescaMessageBox::ExecModal(nullptr, QStringLiteral("Clear the <b>active track</b> and start a new one?"),
                                         QStringLiteral("Start New Track"), QString(), 0x200C, 5000),
              8);
}

TEST_F(MessageBoxTest, TheServiceAnswersEachAskerWithTrueForYes)
{
    CMessageBoxImpl service;
    Asker first;
    Asker second;
    auto gone = std::make_unique<Asker>();
    service.Ask("Delete?", "Q1", 0, 0, &first, "1OnYesNo(bool)");
    service.Ask("Format?", "Q2", 0, 0, &second, "1OnYesNo(bool)");
    service.Ask("Quit?", "Q3", 0, 0, gone.get(), "1OnYesNo(bool)");
    ASSERT_NE(flow_, nullptr);
    ASSERT_EQ(flow_->received.size(), 3);
    EXPECT_EQ(flow_->received[0].buttons, 0x000C);
    EXPECT_EQ(service.PendingQuestions(), 3);

    // Answered in reverse order (the flow's queue turned round): each answer reaches its asker.
    std::reverse(flow_->queue.begin(), flow_->queue.end());
    delete flow_->box.data();
    flow_->box = new TescaMessageBoxScreen(flow_, flow_);  // asks for the third
    flow_->box->show();
    gone.reset();
    Tap(flow_->box, "btnYes");                              // to an asker gone: nobody
    Tap(flow_->box, "btnNo");                               // the second question
    Tap(flow_->box, "btnYes");                              // the first
    EXPECT_EQ(first.answers, (QList<QVariantList> {{true}}));
    EXPECT_EQ(second.answers, (QList<QVariantList> {{false}}));
    EXPECT_EQ(service.PendingQuestions(), 0);

    service.Show("Low memory", "Warning");
    ASSERT_EQ(flow_->received.size(), 4);
    EXPECT_EQ(flow_->received[3].buttons, 0x1010);
    EXPECT_EQ(flow_->received[3].receiver, nullptr);
    EXPECT_EQ(flow_->received[3].text, QStringLiteral("Low memory"));
    EXPECT_EQ(flow_->received[3].title, QStringLiteral("Warning"));
    RunEvents();
}

// The text entry of the common screens, as far as the launcher sees it.
class FakeTextInput : public TescaBaseScreen, public ITextInputScreen {
    Q_OBJECT
public:
    explicit FakeTextInput(QWidget* flow) : TescaBaseScreen(flow, flow, false) { setObjectName("TextInputScreen"); }
    void SetEditedField(const QString& fieldName, const QString& text, int maxLength) override
    {
        field = fieldName + "|" + text + "|" + QString::number(maxLength);
    }
    QString GetInputText() const override { return QStringLiteral("typed"); }
    QString field;
};

TEST_F(MessageBoxTest, TextEntryReplacesTheTextOnlyWhenAccepted)
{
    QPointer<FakeTextInput> input;
    SetTextInputScreenMaker([&](QWidget* flow) {
        input = new FakeTextInput(flow);
        return input.data();
    });
    auto* flow = new QWidget(frame_);
    auto* shown = new QWidget(flow);
    shown->show();
    flow->show();

    struct Case {
        const char* name;
        int exit;  // -1: the flow is deleted during the entry
        bool accepted;
        const char* text;
    };
    const Case cases[] = {
        {"accepted", 1, true, "typed"},
        {"cancelled", 0, false, "old"},
    };
    for (const Case& c : cases) {
        QString text = QStringLiteral("old");
        Later([&] {
            ASSERT_NE(input, nullptr);
            EXPECT_FALSE(shown->isVisible()) << c.name << ": the screen in front is hidden meanwhile";
            EXPECT_EQ(input->field, QStringLiteral("Name|old|20"));
            input->exitExec(c.exit);
        });
        EXPECT_EQ(TescaMessageBox::ShowTextInput(flow, "Name", text, 20), c.accepted) << c.name;
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.name;
        EXPECT_TRUE(shown->isVisible()) << c.name;
        RunEvents();
        EXPECT_EQ(input, nullptr) << c.name << ": the entry is closed";
    }

    // The flow goes during the entry (with the entry, its child).
    QString text = QStringLiteral("old");
    QPointer<QWidget> guard(flow);
    Later([&] { delete flow; });
    EXPECT_FALSE(TescaMessageBox::ShowTextInput(flow, "Name", text, 20));
    EXPECT_EQ(guard, nullptr);
    EXPECT_EQ(text, QStringLiteral("old"));
    EXPECT_FALSE(TescaMessageBox::ShowTextInput(nullptr, "Name", text, 20));
    SetTextInputScreenMaker(nullptr);
}

}  // namespace
}  // namespace cvnUICoreTesting

#include "MessageBoxTest.moc"
