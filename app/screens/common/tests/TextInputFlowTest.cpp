// The text input flow as a requester drives it: made without start, Init and EnableEmotions by
// signature, its result connected by signature text, then Start; the screen (a double of the
// text input and field-note screens, which come with their own areas) answers by its signals.
#include "ITextInputScreen.h"
#include "TescaBaseScreen.h"
#include "TextInputFlowMngr.h"
#include "UiHelpers.h"
#include "cvnCommonPopupFixture.h"

#include <QPointer>

#include <string>
#include <vector>

namespace cvnCommonScreensTesting {
namespace {

class FakeInputScreen : public TescaBaseScreen, public ITextInputScreen {
    Q_OBJECT
public:
    FakeInputScreen(QWidget* flow, const char* kind) : TescaBaseScreen(flow, flow, false), kind(kind) {}
    void SetEditedField(const QString& fieldName, const QString& text, int maxLength) override
    {
        field = fieldName.toStdString() + "|" + text.toStdString() + "|" + std::to_string(maxLength);
        startingText = text;
    }
    QString GetInputText() const override { return startingText; }
    void SetEmitSignals(bool on) override { reporting = on; }

    void Accept(const QString& text) { emit sigAccepted(text, startingText); }
    void Reject() { emit sigRejected(startingText); }

    std::string kind;
    std::string field;
    QString startingText;
    bool reporting = false;

signals:
    void sigAccepted(QString text, QString startingText);
    void sigRejected(QString startingText);
};

// The requester's side: the result slot and the back event.
class Requester : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> heard;
public slots:
    void OnResult(TextInputTypes::EResult result, QString text, QString startingText)
    {
        heard.push_back(std::to_string(static_cast<int>(result)) + " " + text.toStdString() + " " +
                        startingText.toStdString());
    }
    void OnBack(UIFlowMngr*) { heard.push_back("back"); }
};

class TextInputFlowTest : public MainFramePopupTest {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterTextInputFlow();
        SetTextInputScreenMaker([this](QWidget* flow) { return Made(flow, "plain"); });
        SetFieldNoteInputScreenMaker([this](QWidget* flow) { return Made(flow, "field note"); });
    }
    void TearDown() override
    {
        SetTextInputScreenMaker(nullptr);
        SetFieldNoteInputScreenMaker(nullptr);
        delete flow_.data();
        RunEvents();
        MainFramePopupTest::TearDown();
    }
    FakeInputScreen* Made(QWidget* flow, const char* kind)
    {
        screens_.push_back(new FakeInputScreen(flow, kind));
        return screens_.back();
    }

    // StartInputTextFlow's calling order; Init and EnableEmotions in the order given.
    void Request(const char* text, int maxLength, bool emotions, bool emotionsFirst = false)
    {
        flow_ = GetOrCreateFlow(QStringLiteral("InputTextFlow"), QStringLiteral("InputTextFlow"), false);
        ASSERT_NE(flow_, nullptr);
        const auto init = [&] {
            ASSERT_TRUE(InvokeBySignature(flow_, "1Init(QString,QString,int)", Q_ARG(QString, QStringLiteral("Name")),
                                          Q_ARG(QString, QString::fromUtf8(text)), Q_ARG(int, maxLength)));
        };
        const auto enable = [&] {
            ASSERT_TRUE(InvokeBySignature(flow_, "1EnableEmotions(bool)", Q_ARG(bool, emotions)));
        };
        if (emotionsFirst) {
            enable();
            init();
        } else {
            init();
            enable();
        }
        ASSERT_TRUE(QObject::connect(flow_, SIGNAL(sigInputTextResult(TextInputTypes::EResult,QString,QString)),
                                     &requester_, SLOT(OnResult(TextInputTypes::EResult,QString,QString))));
        ASSERT_TRUE(QObject::connect(flow_, SIGNAL(BackEvent(UIFlowMngr*)), &requester_, SLOT(OnBack(UIFlowMngr*))));
        flow_->Start();
        QCoreApplication::processEvents();
    }

    QPointer<UIFlowMngr> flow_;
    Requester requester_;
    std::vector<QPointer<FakeInputScreen>> screens_;
};

TEST_F(TextInputFlowTest, AnswersTheResultThenItsBackEvent)
{
    struct Case {
        const char* name;
        bool accept;
        const char* typed;
        const char* heard;
    };
    const Case cases[] = {
        {"cancel: 1 and the starting text twice", false, "", "1 Old Old"},
        {"accepted unchanged: 0 and the same text twice", true, "Old", "0 Old Old"},
        {"accepted: 0, the entered text, the starting text", true, "New", "0 New Old"},
    };
    for (const Case& c : cases) {
        requester_.heard.clear();
        screens_.clear();
        Request("Old", 20, false);
        ASSERT_EQ(screens_.size(), 1u) << c.name;
        QPointer<FakeInputScreen> screen = screens_[0];
        EXPECT_EQ(screen->kind, "plain") << c.name;
        EXPECT_EQ(screen->objectName(), QStringLiteral("TextInputScreen")) << c.name;
        EXPECT_EQ(screen->parentWidget(), flow_.data()) << c.name;
        EXPECT_TRUE(screen->reporting) << c.name << ": in reporting mode";
        EXPECT_TRUE(screen->isVisible()) << c.name;
        if (c.accept)
            screen->Accept(QString::fromUtf8(c.typed));
        else
            screen->Reject();
        EXPECT_EQ(requester_.heard, (std::vector<std::string>{c.heard, "back"})) << c.name;
        EXPECT_NE(flow_, nullptr) << c.name << ": the requester closes the flow";
        delete flow_.data();
        EXPECT_EQ(screen, nullptr) << c.name << ": the screen goes with the flow";
    }
}

TEST_F(TextInputFlowTest, InitClearsTheEmoticonsAndTheLimitReachesTheScreen)
{
    struct Case {
        const char* name;
        bool emotions;
        bool emotionsFirst;
        int maxLength;
        const char* kind;
    };
    const Case cases[] = {
        {"plain", false, false, 30, "plain"},
        {"emoticons after Init", true, false, 0, "field note"},
        {"emoticons before Init have no effect", true, true, 7, "plain"},
    };
    for (const Case& c : cases) {
        screens_.clear();
        Request("Note", c.maxLength, c.emotions, c.emotionsFirst);
        ASSERT_EQ(screens_.size(), 1u) << c.name;
        EXPECT_EQ(screens_[0]->kind, c.kind) << c.name;
        EXPECT_EQ(screens_[0]->field, "Name|Note|" + std::to_string(c.maxLength)) << c.name;
        EXPECT_TRUE(screens_[0]->reporting) << c.name;
        delete flow_.data();
    }

    // A second Start builds a second screen; without a maker nothing is shown.
    screens_.clear();
    Request("Twice", 5, false);
    flow_->Start();
    ASSERT_EQ(screens_.size(), 2u);
    EXPECT_NE(screens_[0].data(), screens_[1].data());
    SetTextInputScreenMaker(nullptr);
    flow_->Start();
    EXPECT_EQ(screens_.size(), 2u);
}

}  // namespace
}  // namespace cvnCommonScreensTesting

#include "TextInputFlowTest.moc"
