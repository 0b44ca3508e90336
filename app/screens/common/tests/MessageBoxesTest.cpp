// The message boxes' entry points: the modal box and its yes-or-no answer on the manual clock
// (buttons, close, tap outside, time-outs, the shortest showing), the "Message" box, and the
// flow's box without an icon path answering its receiver.
#include "CvnPopup.h"
#include "CvnTextBox.h"
#include "ExecMessageBoxFlow.h"
#include "ManualUiClock.h"
#include "OpenPopups.h"
#include "TescaMainFrame.h"
#include "TescaMessageBox.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"
#include "cvnCommonPopupFixture.h"
#include "cvnFakeMessageBoxFlow.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTranslator>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace cvnCommonScreensTesting {
namespace {

using cvnUICoreTesting::Asker;
using cvnUICoreTesting::FakeMessageBoxFlow;
using cvnUICoreTesting::ManualUiClock;

// Marks the texts it knows with their context, so that a wrong context shows.
class MarkingTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(sourceText, "Message") == 0)
            return QStringLiteral("%1 [%2]").arg(QLatin1String(sourceText), QLatin1String(context));
        return QString();
    }
};

class MessageBoxesTest : public MainFramePopupTest {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [this] {
            flow_ = new FakeMessageBoxFlow;
            return flow_.data();
        });
    }

    static QAbstractButton* Button(QWidget* box, const char* name)
    {
        return box != nullptr ? box->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
    }

    QPointer<FakeMessageBoxFlow> flow_;
};

TEST_F(MessageBoxesTest, ModalBoxIsTrueOnlyForOkAndYes)
{
    struct Case {
        const char* name;
        bool message;         // ShowMessage (its own title) in place of ShowMessageBox
        bool ownParent;       // over a screen of its own, else a null parent
        unsigned flags;
        int timeoutMs;
        const char* answer;   // a button's name, "Escape", "outside", or null for none
        bool accepted;
        uint32_t start;       // the clock's tick count at the call
    };
    const Case cases[] = {
        {"Yes", false, false, 0x200C, 600000, "btnYes", true, 100000},
        {"No", false, false, 0x200C, 600000, "btnNo", false, 100000},
        {"Cancel", false, false, 0x4002, 600000, "btnCancel", false, 100000},
        {"the close button", false, true, 0x200C, 600000, "btnClose", false, 100000},
        {"Escape", false, false, 0x200C, 600000, "Escape", false, 100000},
        {"a tap outside", false, false, 0x200C, 600000, "outside", false, 100000},
        {"OK", false, true, 0x1001, 600000, "btnOk", true, 100000},
        {"the keyboard-style OK", false, false, 0x4010, 600000, "btnOk", true, 100000},
        {"time-out", false, false, 0x200C, 2000, nullptr, false, 100000},
        {"time-out across the tick count's wrap", false, false, 0x200C, 2000, nullptr, false, 0xFFFFFC00u},
        // The shortest showing handles no events: the answer never comes.
        {"time-out 0", false, false, 0x200C, 0, "btnYes", false, 100000},
        {"time-out 0 across the wrap", false, false, 0x200C, 0, "btnYes", false, 0xFFFFFFF0u},
        // Cancel alone: whatever the user does, the answer is no.
        {"Message: Cancel", true, false, 0x0002, 600000, "btnCancel", false, 100000},
        {"Message: the close button", true, true, 0x0002, 600000, "btnClose", false, 100000},
        {"Message: a tap outside", true, false, 0x0002, 600000, "outside", false, 100000},
        {"Message: time-out", true, false, 0x0002, 2000, nullptr, false, 100000},
        {"Message: Yes", true, false, 0x000C, 600000, "btnYes", true, 100000},
    };
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<ManualUiClock> clock;
        clock.emplace(c.start);
        QPointer<QWidget> screen = new QWidget(frame_);
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        QWidget* parent = c.ownParent ? screen.data() : nullptr;

        bool answered = false;
        if (c.answer != nullptr) {
            Later([&] {
                QWidget* box = OpenMessageBox();
                if (box == nullptr)
                    return;  // too late: the box is gone
                EXPECT_EQ(box->parentWidget(), c.ownParent ? screen.data() : static_cast<QWidget*>(frame_));
                auto* title = box->findChild<CvnTextBox*>(QStringLiteral("txtTitle"));
                ASSERT_NE(title, nullptr);
                EXPECT_EQ(title->content(), c.message ? QStringLiteral("Message [QObject]") : QStringLiteral("Title"));
                // Only the buttons of the flags show.
                const std::pair<const char*, unsigned> buttons[] = {
                    {"btnOk", 0x0011}, {"btnCancel", 0x0002}, {"btnYes", 0x0004}, {"btnNo", 0x0008}};
                for (const auto& [name, bits] : buttons)
                    EXPECT_EQ(Button(box, name)->isVisible(), (c.flags & bits) != 0) << name;
                if (qstrcmp(c.answer, "Escape") == 0) {
                    Release(box, Qt::Key_Escape);
                } else if (qstrcmp(c.answer, "outside") == 0) {
                    box->findChild<CvnPopup*>()->repaint();
                    TapAt(box, QPoint(3, 3));
                } else {
                    QAbstractButton* button = Button(box, c.answer);
                    ASSERT_NE(button, nullptr);
                    ASSERT_TRUE(button->isVisible());
                    QTest::mouseClick(button, Qt::LeftButton);
                }
                answered = true;
            });
        }
        const QString text = QStringLiteral("<b>Delete</b> all tracks?");
        const bool accepted = c.message ? ShowMessage(parent, text, c.flags, c.timeoutMs)
                                        : ShowMessageBox(parent, text, QStringLiteral("Title"), c.flags, c.timeoutMs);
        const uint32_t waited = clock->TickCount() - c.start;
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(OpenMessageBox(), nullptr);
        EXPECT_EQ(frame_->findChild<TescaMessageBox*>(), nullptr) << "the box is gone";
        if (c.answer == nullptr || c.timeoutMs == 0) {
            // Unanswered: shown for the time-out, and never less than 40 ms.
            const uint32_t expected = std::max<uint32_t>(40, static_cast<uint32_t>(c.timeoutMs));
            EXPECT_GE(waited, expected);
            EXPECT_LT(waited, expected + 20);
        }
        RunEvents();  // an answer still pending runs here, against no box
        EXPECT_EQ(answered, c.answer != nullptr && c.timeoutMs > 0);
        delete screen.data();
        RunEvents();
    }
    QCoreApplication::removeTranslator(&translator);
}

TEST_F(MessageBoxesTest, FlowBoxWithoutIconPathAnswersItsReceiver)
{
    Asker asker;
    UIFlowMngr* flow = ExecMessageBoxFlow(QStringLiteral("Save Active Track?"), QStringLiteral("Save Track"), 0x200C,
                                          &asker, "1OnResult(int,QVariant)", QVariant(7), 600000u);
    ASSERT_NE(flow, nullptr);
    ASSERT_EQ(flow, flow_.data());
    ASSERT_EQ(flow_->received.size(), 1);
    const SMessageBoxData& request = flow_->received[0];
    EXPECT_EQ(request.text, QStringLiteral("Save Active Track?"));
    EXPECT_EQ(request.title, QStringLiteral("Save Track"));
    EXPECT_EQ(request.buttons, 0x200C);
    EXPECT_TRUE(request.iconPath.isEmpty());
    EXPECT_EQ(request.timeoutMs, 600000u);
    EXPECT_EQ(request.receiver, &asker);
    EXPECT_STREQ(request.resultSlot, "1OnResult(int,QVariant)");
    EXPECT_EQ(request.userData, QVariant(7));
    ASSERT_NE(flow_->box, nullptr);
    QTest::mouseClick(Button(flow_->box, "btnYes"), Qt::LeftButton);
    EXPECT_EQ(asker.answers, (QList<QVariantList> {{4, 7}}));

    // Nobody to tell: shown and answered all the same.
    ASSERT_NE(ExecMessageBoxFlow(QStringLiteral("Enter Name."), QString(), 0x4010, nullptr, nullptr, QVariant(), 0),
              nullptr);
    ASSERT_NE(flow_->box, nullptr);
    QTest::mouseClick(Button(flow_->box, "btnOk"), Qt::LeftButton);
    EXPECT_EQ(flow_->closedReports, 2);
    EXPECT_EQ(asker.answers.size(), 1);

    // No flow to take it: null, and nothing shown.
    SetRootFrame(nullptr);
    EXPECT_EQ(ExecMessageBoxFlow(QStringLiteral("x"), QString(), 0x0001, &asker, "1OnAnswer(int)", QVariant(), 0),
              nullptr);
    EXPECT_EQ(flow_->received.size(), 2);
    RunEvents();
}

}  // namespace
}  // namespace cvnCommonScreensTesting
