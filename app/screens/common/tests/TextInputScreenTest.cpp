// The text input screen over the English keyboard as the catalog finds it in the device root,
// a recording message-box flow and a hand-stepped interface clock: the length rule, the ways
// out (Escape, Back, Enter, OK) in both modes, review mode, the held Return, the keypad walk
// over the keys, and ShowTextInput running the screen through its maker.
#include "IKeyboardExternOutput.h"
#include "ITextInputScreen.h"
#include "KeyboardCatalog.h"
#include "ManualUiClock.h"
#include "TescaMessageBox.h"
#include "TextInputScreen.h"
#include "CvnTextArea.h"
#include "cvnCommonPopupFixture.h"
#include "cvnFakeMessageBoxFlow.h"
#include "cvnKBContainer.h"
#include "cvnKeyExtWidget.h"
#include "cvnKeyButton.h"
#include "cvnMultiPageKeyboard.h"

#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>

namespace cvnCommonScreensTesting {
namespace {

// Stands for the resource manager as the widgets' sound manager: counts the refused-key clicks.
class ClickCounter : public QObject {
    Q_OBJECT
public:
    std::vector<std::pair<int, bool>> clicks;
    Q_INVOKABLE void PlayClickSound(int code, bool widgetClick) { clicks.emplace_back(code, widgetClick); }
public slots:
    void onPlayWidgetSound(const QString&) {}
};

class TextInputScreenTest : public MainFramePopupTest {
public:
    // The cases of a table act through these.
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        clock_ = std::make_unique<cvnUICoreTesting::ManualUiClock>();
        std::filesystem::create_directories(Host("HDD/App/Keyboards"));
        std::filesystem::copy_file(KESTRA2_KEYBOARD, Host("HDD/App/Keyboards/Kestra2Keyboard_EN.dll"));
        WriteHost("HDD/App/Keyboards/Kestra2Keyboard_EN.xml",
                  "<KEYBOARDS_CONFIGURATION><KEYBOARD name=\"English\" type=\"Text\" langID=\"EN\" "
                  "layout=\"Kestra2Keyboard_EN.dll\" translation=\"\"/></KEYBOARDS_CONFIGURATION>");
        ReloadKeyboardCatalogForTest();
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [this] {
            messages_ = new cvnUICoreTesting::FakeMessageBoxFlow;
            return messages_.data();
        });
        CorvanaControls::SetSoundManager(&clicks_);
    }
    void TearDown() override
    {
        CorvanaControls::SetSoundManager(nullptr);
        SetTextInputScreenMaker(nullptr);
        delete screen_.data();
        delete messages_.data();
        RunEvents();
        ReloadKeyboardCatalogForTest();
        clock_.reset();
        MainFramePopupTest::TearDown();
    }

    TextInputScreen* Open(const char* text, int maxLength, bool reporting)
    {
        screen_ = new TextInputScreen(frame_, host_, QStringLiteral("TextInputScreen"));
        screen_->SetEditedField(QStringLiteral("Name"), QString::fromUtf8(text), maxLength);
        screen_->SetEmitSignals(reporting);
        screen_->show();
        RunEvents();
        return screen_;
    }
    QLineEdit* Edit() const { return screen_->findChild<QLineEdit*>(QStringLiteral("editField")); }
    cvnKBContainer* Container() const { return screen_->findChild<cvnKBContainer*>(QStringLiteral("KeyboardContainer")); }
    std::string Text() const { return screen_->GetInputText().toStdString(); }
    // A key of the keyboard typing text, as the keyboard reports it.
    void Type(const char* text) { emit Container()->keypressed(QString::fromUtf8(text)); }
    void Control(int code) { emit Container()->keypressed(code); }
    std::string Highlighted() const
    {
        cvnKeyButton* key = screen_->HighlightedKey();
        return key != nullptr ? key->objectName().toStdString() : std::string("(none)");
    }
    // Runs Exec until the step (queued into the loop) finishes it.
    int ExecWith(const std::function<void()>& step)
    {
        QTimer::singleShot(0, screen_, step);
        return screen_->Exec();
    }
    static QRect ScreenRect(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

    std::unique_ptr<cvnUICoreTesting::ManualUiClock> clock_;
    QPointer<TextInputScreen> screen_;
    QPointer<cvnUICoreTesting::FakeMessageBoxFlow> messages_;
    ClickCounter clicks_;
};

TEST_F(TextInputScreenTest, LoadsTheCatalogsKeyboardAndShowsTheField)
{
    Open("Cache 12", 20, false);
    ASSERT_NE(Edit(), nullptr);
    ASSERT_NE(Container(), nullptr);
    ASSERT_NE(Container()->keyboard(), nullptr) << "the English keyboard from \\App\\Keyboards\\";
    EXPECT_EQ(Text(), "Cache 12");
    EXPECT_EQ(screen_->InitialText(), QStringLiteral("Cache 12"));
    EXPECT_FALSE(screen_->findChild<CvnTextArea*>(QStringLiteral("textReview"))->isVisible());
    EXPECT_FALSE(screen_->findChild<QWidget*>(QStringLiteral("kbBtn"))->isVisible());
    EXPECT_EQ(ShellWaitScreen::Show(), ShellWaitScreen::Token::Outer) << "the wait screen was hidden again";
    ShellWaitScreen::Hide(ShellWaitScreen::Token::Outer);
    SaveScreen(*host_, QStringLiteral("TextInputScreen_editing"));
    // As the flows choose it: through the screen's interface.
    static_cast<ITextInputScreen*>(screen_.data())->SetKeyboardPage(QStringLiteral("page"));
    EXPECT_EQ(Container()->keyboard()->currentWidget()->objectName(), QStringLiteral("page"));
    screen_->SetKeyboardPage(QStringLiteral("NoSuchPage"));
    EXPECT_EQ(Container()->keyboard()->currentWidget()->objectName(), QStringLiteral("page"));
}

// A keyboard that writes through an output finds the screen's field from its container.
TEST_F(TextInputScreenTest, AKeyboardOutputFindsTheEditField)
{
    Open("abc", 0, false);
    std::unique_ptr<IKeyboardExternOutput> output(CreateKeyboardExternOutput(Container()));
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->widget(), Edit());
    Edit()->setCursorPosition(3);
    output->setPendingText(QString::fromUtf8("か"));
    output->insertText(QString::fromUtf8("日"));
    EXPECT_EQ(Text(), "abc日");
}

TEST_F(TextInputScreenTest, TheLimitLooksAtTheLengthBeforeTheKey)
{
    struct Step {
        const char* key;
        const char* text;
        size_t clicks;
    };
    // Limit 5: four characters, a two-character key goes in whole (six), then only the click.
    const Step steps[] = {
        {"abc", "abc", 0}, {"d", "abcd", 0}, {"ef", "abcdef", 0}, {"g", "abcdef", 1}, {"hi", "abcdef", 2},
    };
    Open("", 5, false);
    for (const Step& s : steps) {
        Type(s.key);
        EXPECT_EQ(Text(), s.text) << s.key;
        EXPECT_EQ(clicks_.clicks.size(), s.clicks) << s.key;
    }
    EXPECT_EQ(clicks_.clicks.back(), std::make_pair(0x4002, false));
    // Return is not length-checked; Delete takes one back and the next key goes in.
    Control(Qt::Key_Delete);
    Control(Qt::Key_Delete);
    EXPECT_EQ(Text(), "abcd");
    Type("x");
    EXPECT_EQ(Text(), "abcdx");

    // No limit at 0 or below.
    for (int limit : {0, -1}) {
        delete screen_.data();
        Open("12345", limit, false);
        Type("678");
        Control(Qt::Key_Space);
        EXPECT_EQ(Text(), "12345678 ") << limit;
    }
}

TEST_F(TextInputScreenTest, ControlKeysEditTheField)
{
    Open("abc", 0, false);
    Edit()->setCursorPosition(3);
    Control(Qt::Key_Left);
    Control(Qt::Key_Left);
    Type("X");
    EXPECT_EQ(Text(), "aXbc");
    Control(Qt::Key_Right);
    Control(Qt::Key_Delete);
    EXPECT_EQ(Text(), "aXc") << "Delete takes the character before the cursor";
    Control(Qt::Key_Home);
    Type("<");
    EXPECT_EQ(Text(), "<aXc") << "another code goes to the field as a key";
    Control(Qt::Key_Return);
    EXPECT_EQ(Text().size(), 5u) << "a line break reached the field, whatever the line edit makes of it";
    EXPECT_EQ(screen_->IsClosed(), false);
}

TEST_F(TextInputScreenTest, TheWaysOutInBothModes)
{
    struct Case {
        const char* name;
        bool change;
        std::function<void(TextInputScreenTest&)> act;
        int result;
        const char* text;
        const char* signal;
    };
    const Case cases[] = {
        {"Escape after a change keeps the initial text and accepts", true,
         [](TextInputScreenTest& t) { t.Control(Qt::Key_Escape); }, 1, "Old", "accepted Old|Old"},
        {"Enter accepts", true, [](TextInputScreenTest& t) { t.Control(Qt::Key_Enter); }, 1, "Old!",
         "accepted Old!|Old"},
        {"btnOK accepts", true,
         [](TextInputScreenTest& t) {
             t.screen_->findChild<cvnKeyButton*>(QStringLiteral("btnOK"))->click();
         },
         1, "Old!", "accepted Old!|Old"},
        {"Back unchanged ends at once", false,
         [](TextInputScreenTest& t) {
             t.screen_->findChild<cvnKeyButton*>(QStringLiteral("btnBack"))->click();
         },
         0, "Old", "rejected Old"},
    };
    for (const bool reporting : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (reporting ? " (signals)" : " (Exec)"));
            Open("Old", 10, reporting);
            if (c.change)
                Type("!");
            if (reporting) {
                std::string heard;
                QObject::connect(screen_, &TextInputScreen::sigAccepted, [&](QString text, QString initial) {
                    heard = "accepted " + text.toStdString() + "|" + initial.toStdString();
                });
                QObject::connect(screen_, &TextInputScreen::sigRejected,
                                 [&](QString initial) { heard = "rejected " + initial.toStdString(); });
                c.act(*this);
                EXPECT_EQ(heard, c.signal);
            } else {
                EXPECT_EQ(ExecWith([&] { c.act(*this); }), c.result);
            }
            EXPECT_EQ(Text(), c.text);
            EXPECT_EQ(messages_, nullptr) << "no question";
            delete screen_.data();
        }
    }
}

TEST_F(TextInputScreenTest, BackAfterAChangeAsksAndTheAnswerDecides)
{
    struct Case {
        int answer;
        bool ends;
    };
    const Case cases[] = {{1, true}, {4, true}, {16, true}, {2, false}, {8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Open("Old", 10, true);
        QSignalSpy rejected(screen_.data(), &TextInputScreen::sigRejected);
        QSignalSpy accepted(screen_.data(), &TextInputScreen::sigAccepted);
        Type("!");
        screen_->findChild<cvnKeyButton*>(QStringLiteral("btnBack"))->click();
        RunEvents();
        ASSERT_NE(messages_, nullptr);
        ASSERT_EQ(messages_->received.size(), 1);
        const SMessageBoxData& asked = messages_->received[0];
        EXPECT_EQ(asked.text, QStringLiteral("Exiting will delete all inputs!"));
        EXPECT_EQ(asked.title, QStringLiteral("Warning"));
        EXPECT_EQ(asked.buttons, 4099);
        EXPECT_EQ(asked.receiver, screen_.data());
        EXPECT_STREQ(asked.resultSlot, "1returnByBack(int)");
        EXPECT_TRUE(screen_->IsMessageBoxPending());
        EXPECT_EQ(rejected.size(), 0) << "nothing ends while it asks";
        // The box goes, then answers. Until the answer the field's keys are not the screen's:
        // a press of Return starts no timer.
        delete messages_->box.data();
        RunEvents();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(Edit(), &press);
        EXPECT_FALSE(screen_->IsExtCharsTimerActive());

        screen_->returnByBack(c.answer);
        EXPECT_FALSE(screen_->IsMessageBoxPending());
        EXPECT_EQ(rejected.size(), c.ends ? 1 : 0);
        EXPECT_EQ(accepted.size(), 0);
        EXPECT_EQ(Text(), c.ends ? "Old" : "Old!");
        if (!c.ends) {
            QCoreApplication::sendEvent(Edit(), &press);
            EXPECT_TRUE(screen_->IsExtCharsTimerActive()) << "the filters are back";
        }
        delete screen_.data();
        delete messages_.data();
    }
}

TEST_F(TextInputScreenTest, ATapOnTheFieldOpensReviewAndTheKeyboardButtonCarriesTheCursorBack)
{
    Open("one two three", 0, false);
    QTest::mouseClick(Edit(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    RunEvents();
    auto* review = screen_->findChild<CvnTextArea*>(QStringLiteral("textReview"));
    EXPECT_TRUE(review->isVisible());
    EXPECT_TRUE(screen_->findChild<QWidget*>(QStringLiteral("kbBtn"))->isVisible());
    for (const char* name : {"editField", "KeyboardContainer", "btnOK", "btnBackspace", "btnBack"})
        EXPECT_FALSE(screen_->findChild<QWidget*>(QLatin1String(name))->isVisible()) << name;
    EXPECT_EQ(review->toPlainText(), QStringLiteral("one two three"));
    SaveScreen(*host_, QStringLiteral("TextInputScreen_review"));
    QTextCursor cursor = review->textCursor();
    cursor.setPosition(4);
    review->setTextCursor(cursor);
    screen_->findChild<QAbstractButton*>(QStringLiteral("kbBtn"))->click();
    RunEvents();
    EXPECT_FALSE(review->isVisible());
    for (const char* name : {"editField", "KeyboardContainer", "btnOK", "btnBackspace", "btnBack"})
        EXPECT_TRUE(screen_->findChild<QWidget*>(QLatin1String(name))->isVisible()) << name;
    EXPECT_EQ(Edit()->cursorPosition(), 4);
    Type("_");
    EXPECT_EQ(Text(), "one _two three");
}

// Keypad models hide the bottom bar, and with it the keyboard button, the review's only way
// back: a tap on the field must not open a text view that nothing closes. The keyboard, the
// text and the typing stay.
TEST_F(TextInputScreenTest, UnderKeypadNavigationATapOnTheFieldKeepsTheKeyboardAndTheText)
{
    CorvanaControls::SetKeypadNavigation(true);
    Open("one", 0, false);
    Type(" two");
    ASSERT_FALSE(screen_->findChild<QWidget*>(QStringLiteral("statusBar"))->isVisible());
    QTest::mouseClick(Edit(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    RunEvents();
    EXPECT_FALSE(screen_->findChild<CvnTextArea*>(QStringLiteral("textReview"))->isVisible());
    for (const char* name : {"editField", "KeyboardContainer", "btnBackspace"})
        EXPECT_TRUE(screen_->findChild<QWidget*>(QLatin1String(name))->isVisible()) << name;
    EXPECT_EQ(Text(), "one two");
    EXPECT_TRUE(Edit()->hasFocus());
    // The tap put the cursor where it fell, as in any line edit.
    Type("!");
    EXPECT_EQ(Text(), "!one two");
    SaveScreen(*host_, QStringLiteral("TextInputScreen_keypad_tapped"));
}

TEST_F(TextInputScreenTest, AReturnHeldASecondOpensTheExtendedCharacters)
{
    Open("", 0, false);
    const auto send = [&](QEvent::Type type, int key, bool repeat = false) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(Edit(), &event);
    };
    send(QEvent::KeyPress, Qt::Key_Return);
    clock_->Advance(999);
    send(QEvent::KeyPress, Qt::Key_Return, true);
    EXPECT_TRUE(screen_->IsExtCharsTimerActive()) << "an auto-repeat does not restart or stop it";
    send(QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_FALSE(screen_->IsExtCharsTimerActive()) << "released early";
    send(QEvent::KeyPress, Qt::Key_Return);
    send(QEvent::KeyPress, Qt::Key_A);
    EXPECT_FALSE(screen_->IsExtCharsTimerActive()) << "another key stops it";
    send(QEvent::KeyPress, Qt::Key_Return);
    clock_->Advance(1000);
    EXPECT_FALSE(screen_->IsExtCharsTimerActive()) << "fired once and stopped";
    EXPECT_EQ(Container()->popup(), nullptr) << "no key highlighted, nothing to open";

    // Held over the highlighted "a": its variants open, and the release goes to them.
    auto* a = screen_->findChild<cvnKeyButton*>(QStringLiteral("A_2"));
    ASSERT_NE(a, nullptr);
    a->setHasFocus(true);
    send(QEvent::KeyPress, Qt::Key_Return);
    clock_->Advance(999);
    EXPECT_EQ(Container()->popup(), nullptr);
    clock_->Advance(1);
    ASSERT_NE(Container()->popup(), nullptr);
    SaveScreen(*host_, QStringLiteral("TextInputScreen_extended"));
    send(QEvent::KeyRelease, Qt::Key_Return);
    EXPECT_EQ(Text(), "") << "the release went to the open variants, not to the key below";
}

TEST_F(TextInputScreenTest, TheArrowsWalkTheKeysAndReturnClicksTheHighlightedOne)
{
    CorvanaControls::SetKeypadNavigation(true);
    Open("", 0, false);
    EXPECT_EQ(Highlighted(), "(none)");
    const auto release = [&](int key) {
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
        QCoreApplication::sendEvent(Edit(), &event);
        RunEvents();
    };
    // Down from the field: the nearest key below its left third.
    const QRect field = ScreenRect(Edit());
    release(Qt::Key_Down);
    cvnKeyButton* first = screen_->HighlightedKey();
    ASSERT_NE(first, nullptr);
    const QRect below = ScreenRect(first);
    EXPECT_GT(below.top(), field.bottom());
    EXPECT_LT(below.left(), field.left() + field.width() / 3 - 18) << Highlighted();
    EXPECT_GT(below.right(), field.left() + 18) << Highlighted();
    for (cvnKeyButton* key : screen_->findChildren<cvnKeyButton*>()) {
        const QRect r = ScreenRect(key);
        if (key->isVisible() && r.top() > field.bottom() && r.right() < below.left())
            ADD_FAILURE() << key->objectName().toStdString() << " lies further left in the same band";
    }

    // Right along the row to its end, then once more: back to the row's leftmost key.
    cvnKeyButton* leftmost = first;
    int steps = 0;
    while (steps < 20) {
        cvnKeyButton* before = screen_->HighlightedKey();
        cvnKeyButton* next = screen_->NextKey(Qt::Key_Right);
        if (next == nullptr || ScreenRect(next).left() < ScreenRect(before).left())
            break;
        release(Qt::Key_Right);
        ++steps;
    }
    ASSERT_GT(steps, 2) << "a row of keys";
    const QRect last = ScreenRect(screen_->HighlightedKey());
    for (cvnKeyButton* key : screen_->findChildren<cvnKeyButton*>()) {
        const QRect r = ScreenRect(key);
        if (key->isVisible() && r.top() == last.top() && r.left() < ScreenRect(leftmost).left())
            leftmost = key;
    }
    release(Qt::Key_Right);
    EXPECT_EQ(screen_->HighlightedKey(), leftmost) << "wrapped to " << Highlighted();
    int highlighted = 0;
    for (cvnKeyButton* key : screen_->findChildren<cvnKeyButton*>())
        highlighted += key->isHasFocus() ? 1 : 0;
    EXPECT_EQ(highlighted, 1) << "the old key lost its mark";
    SaveScreen(*host_, QStringLiteral("TextInputScreen_keypad"));

    // Return clicks the highlighted key: its text lands in the field.
    const QString before = Edit()->text();
    release(Qt::Key_Return);
    EXPECT_GT(Edit()->text().size(), before.size()) << Highlighted();
}

TEST_F(TextInputScreenTest, ShowTextInputRunsTheScreenThroughItsMaker)
{
    TextInputScreen::InstallMaker();
    QWidget flow(host_);
    QString text = QStringLiteral("Home");
    QTimer::singleShot(0, [&] {
        auto* screen = flow.findChild<TextInputScreen*>();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->objectName(), QStringLiteral("TextInputScreen"));
        EXPECT_EQ(screen->MaxLength(), 12);
        emit screen->findChild<cvnKBContainer*>()->keypressed(QStringLiteral(" 2"));
        screen->accepted();
    });
    EXPECT_TRUE(TescaMessageBox::ShowTextInput(&flow, QStringLiteral("Name"), text, 12));
    EXPECT_EQ(text, QStringLiteral("Home 2"));

    QTimer::singleShot(0, [&] {
        auto* screen = flow.findChild<TextInputScreen*>();
        ASSERT_NE(screen, nullptr);
        screen->findChild<cvnKeyButton*>(QStringLiteral("btnBack"))->click();
    });
    EXPECT_FALSE(TescaMessageBox::ShowTextInput(&flow, QStringLiteral("Name"), text, 12));
    EXPECT_EQ(text, QStringLiteral("Home 2"));
}

// The Korean keyboard as the device's text keyboard: its letters compose in the screen's field
// and the screen's own Backspace key takes them apart again.
TEST_F(TextInputScreenTest, TheKoreanKeyboardComposesInTheFieldAndTheScreensBackspaceSplits)
{
    std::filesystem::remove(Host("HDD/App/Keyboards/Kestra2Keyboard_EN.xml"));
    std::filesystem::copy_file(KESTRA2_KEYBOARD_KOR, Host("HDD/App/Keyboards/Kestra2Keyboard_KOR.dll"));
    WriteHost("HDD/App/Keyboards/Kestra2Keyboard_KOR.xml",
              "<KEYBOARDS_CONFIGURATION><KEYBOARD name=\"Korean\" type=\"Hangul\" langID=\"EN\" "
              "layout=\"Kestra2Keyboard_KOR.dll\" translation=\"\"/></KEYBOARDS_CONFIGURATION>");
    ReloadKeyboardCatalogForTest();
    Open("", 20, false);
    ASSERT_NE(Container(), nullptr);
    ASSERT_NE(Container()->keyboard(), nullptr);
    ASSERT_EQ(Container()->keyboard()->objectName(), QStringLiteral("Kestra2Keyboard_KOR"));
    RunEvents();
    const auto tap = [this](const char* name) {
        auto* key = screen_->findChild<cvnKeyButton*>(QString::fromLatin1(name));
        ASSERT_NE(key, nullptr) << name;
        QTest::mouseClick(key, Qt::LeftButton);
    };
    for (const char* key : {"Hangul4", "Hangul22", "Hangul7"})  // ㄱ ㅏ ㄴ
        tap(key);
    EXPECT_EQ(Text(), "\xea\xb0\x84");  // 간
    EXPECT_EQ(Edit()->cursorPosition(), 1);
    SaveScreen(*host_, QStringLiteral("TextInputScreen_korean"));
    tap("btnBackspace");
    EXPECT_EQ(Text(), "\xea\xb0\x80");  // 가
    tap("Hangul23");  // ㅣ: 개
    EXPECT_EQ(Text(), "\xea\xb0\x9c");
    // Held, the Backspace key empties the field.
    auto* backspace = screen_->findChild<cvnKeyButton*>(QStringLiteral("btnBackspace"));
    QTest::mousePress(backspace, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Text().empty(); }, 10000));
    QTest::mouseRelease(backspace, Qt::LeftButton);
}

}  // namespace
}  // namespace cvnCommonScreensTesting

#include "TextInputScreenTest.moc"
