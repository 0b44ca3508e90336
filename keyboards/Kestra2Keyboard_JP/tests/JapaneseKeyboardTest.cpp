// The Japanese keyboard as the host's container loads it onto a test screen (a text field, the
// container, the host's Backspace and Delete keys), driven by taps and keys as a person would:
// what the field shows while composing, the candidate bar, the kanji matrix, and a second screen
// typing into its own field after the first is gone.
#include "JapaneseDictionaryWriter.h"
#include "cvnHost.h"
#include "cvnKBContainer.h"
#include "cvnKeyExtWidget.h"
#include "cvnKeyboardTesting.h"
#include "cvnILayoutFactory.h"
#include "cvnLayoutEntryPoints.h"
#include "cvnKeyButton.h"
#include "cvnMultiPageKeyboard.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include <climits>
#include <dlfcn.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using cvnJapaneseDictionaryTesting::Record;

const QString kLibrary = QStringLiteral("\\App\\Keyboards\\240x320\\Kestra2Keyboard_JP.so");

// n kanji: about 20 pixels each in the captions' font, so their span is known (a unit is 44).
QString Kanji(int n, char16_t first = u'\u4E00')
{
    QString text;
    for (int i = 0; i < n; ++i)
        text += QChar(char16_t(first + i));
    return text;
}

std::vector<Record> Dictionary()
{
    std::vector<Record> records = {
        {u"かんじ", u"漢字 幹事 監事 感じ"},
        {u"かく", u"各 角"},
        {u"かk", u"書 欠"},
        {u"いl", u"居 射"},
        {u"か", u"下 化 課"},
        {u"き", u"木 気"},
        {u"にほん", u"日本 二本"},
    };
    // One reading per bar or matrix case: its candidates of known widths.
    const auto add = [&records](const char16_t* reading, std::initializer_list<int> widths) {
        QStringList words;
        char16_t first = u'\u4E00';
        for (int n : widths) {
            words << Kanji(n, first);
            first = char16_t(first + 0x100);
        }
        records.push_back({reading, words.join(QLatin1Char(' ')).toStdU16String()});
    };
    add(u"あ", {1, 5, 3});           // spans 1, 3, 2
    add(u"い", {7, 1});              // 4, 1
    add(u"う", {3, 7, 1});           // 2, 4, 1
    add(u"え", {1, 1, 1, 1, 1, 1});  // six of one unit
    add(u"お", {3, 3, 3, 14, 1});    // 2, 2, 2, wider than all, 1
    return records;
}

class JapaneseKeyboard : public cvnWidgetTesting::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "cvnJapaneseKeyboard.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        char real[PATH_MAX];
        ASSERT_NE(::realpath(pattern.c_str(), real), nullptr);
        m_root = real;
        const std::filesystem::path keyboards = m_root / "App" / "Keyboards" / "240x320";
        std::filesystem::create_directories(keyboards);
        std::filesystem::copy_file(CVN_JP_PLUGIN, keyboards / "Kestra2Keyboard_JP.so");
        // Beside the test program, which counts as installed in "\HDD\APP\".
        std::filesystem::create_directories(m_root / "HDD" / "APP");
        const std::string file = cvnJapaneseDictionaryTesting::WriteDictionary(Dictionary(), 4096);
        std::ofstream(m_root / "HDD" / "APP" / "jdic.mkd", std::ios::binary).write(file.data(), std::streamsize(file.size()));
        cvnHost::SetDeviceRoot(m_root.string());
    }

    void TearDown() override
    {
        m_screens.clear();
        Settle();
        cvnHost::SetDeviceRoot("");
        std::filesystem::remove_all(m_root);
        ScreenTest::TearDown();
    }

    // A text-entry screen: the field on top, the host's Backspace and Delete keys beside it, the
    // keyboard below. The host handles its keys first, as the text input screen does.
    struct TestScreen {
        std::unique_ptr<QWidget> screen;
        QLineEdit* line = nullptr;
        QTextEdit* text = nullptr;
        cvnKBContainer* container = nullptr;
        cvnKeyButton* backspace = nullptr;
        cvnKeyButton* del = nullptr;
    };

    // Each a window of its own: the field is looked for up to it.
    TestScreen& MakeScreen(bool textEdit = false)
    {
        auto made = std::make_unique<TestScreen>();
        made->screen = std::make_unique<QWidget>();
        made->screen->setGeometry(0, 0, kScreenWidth, kScreenHeight);
        QWidget* field;
        if (textEdit) {
            made->text = new QTextEdit(made->screen.get());
            field = made->text;
        } else {
            made->line = new QLineEdit(made->screen.get());
            field = made->line;
        }
        field->setObjectName(QStringLiteral("editField"));
        field->setGeometry(4, 4, 160, textEdit ? 76 : 30);
        const auto hostKey = [&](const char* name, Qt::Key code, int x) {
            auto* key = new cvnKeyButton(made->screen.get());
            key->setObjectName(QString::fromLatin1(name));
            key->setButtonType(cvnKeyButton::Control);
            key->setKeyCode(code);
            key->setText(QString::fromLatin1(name).mid(3));
            key->setGeometry(x, 4, 36, 30);
            QObject::connect(key, qOverload<int>(&cvnKeyButton::clicked), made->screen.get(), [made = made.get()](int code) {
                const bool back = code == Qt::Key_Backspace;
                if (made->line) {
                    back ? made->line->backspace() : made->line->del();
                } else {
                    QTextCursor cursor = made->text->textCursor();
                    back ? cursor.deletePreviousChar() : cursor.deleteChar();
                }
            });
            return key;
        };
        made->backspace = hostKey("btnBackspace", Qt::Key_Backspace, 166);
        made->del = hostKey("btnDel", Qt::Key_Delete, 204);
        made->container = new cvnKBContainer(made->screen.get());
        made->container->setGeometry(0, 86, 240, 234);
        made->screen->show();
        made->container->loadKeyboard(kLibrary, QString());
        field->setFocus();
        Settle();
        m_screens.push_back(std::move(made));
        return *m_screens.back();
    }

    static QString FieldText(const TestScreen& s) { return s.line ? s.line->text() : s.text->toPlainText(); }
    static QString Selected(const TestScreen& s)
    {
        return s.line ? s.line->selectedText() : s.text->textCursor().selectedText();
    }

    // The visible key of the keyboard with this caption.
    static cvnKeyButton* KeyCaptioned(const TestScreen& s, const QString& caption)
    {
        for (cvnKeyButton* key : s.container->findChildren<cvnKeyButton*>()) {
            if (key->isVisible() && key->text() == caption)
                return key;
        }
        return nullptr;
    }
    static cvnKeyButton* KeyNamed(const TestScreen& s, const char* name)
    {
        return s.container->findChild<cvnKeyButton*>(QString::fromLatin1(name));
    }
    static void Tap(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        Settle();
    }

    // Letters as their keys (upper-case captions); M the mode key, R "removeSelection", B and D
    // the host's Backspace and Delete keys; blanks are left out.
    void Type(const TestScreen& s, const char* keys)
    {
        for (const char* at = keys; *at; ++at) {
            switch (*at) {
            case ' ': break;
            case 'M': Tap(KeyNamed(s, "hiraganaKatakana")); break;
            case 'R': Tap(KeyNamed(s, "removeSelection")); break;
            case 'B': Tap(s.backspace); break;
            case 'D': Tap(s.del); break;
            default: {
                cvnKeyButton* key = KeyCaptioned(s, QString(QChar(*at).toUpper()));
                ASSERT_NE(key, nullptr) << *at;
                Tap(key);
            }
            }
        }
    }

    // The mode outlives the keyboard's trees while the library stays loaded: back to hiragana,
    // whose mode key names katakana.
    void HiraganaMode(const TestScreen& s)
    {
        for (int i = 0; i < 3 && KeyNamed(s, "hiraganaKatakana")->text() != QStringLiteral("カ"); ++i)
            Tap(KeyNamed(s, "hiraganaKatakana"));
    }

    // The candidate keys the bar shows, in order.
    static QList<cvnKeyButton*> BarKeys(const TestScreen& s)
    {
        QList<cvnKeyButton*> keys;
        QWidget* bar = s.container->findChild<QWidget*>(QStringLiteral("kanjiList"));
        QLayout* layout = bar ? bar->findChild<QLayout*>() : nullptr;
        for (int i = 0; layout && i < layout->count(); ++i) {
            if (auto* key = qobject_cast<cvnKeyButton*>(layout->itemAt(i)->widget()))
                keys << key;
        }
        return keys;
    }
    static QStringList BarTexts(const TestScreen& s)
    {
        QStringList texts;
        for (cvnKeyButton* key : BarKeys(s))
            texts << key->text();
        return texts;
    }
    static QWidget* Matrix(const TestScreen& s) { return s.container->findChild<QWidget*>(QStringLiteral("kanjiMatrix")); }

    std::filesystem::path m_root;
    std::vector<std::unique_ptr<TestScreen>> m_screens;
};

TEST_F(JapaneseKeyboard, RegistersOneFactoryOnTheRegistryHandedOverAndUnloads)
{
    const std::string library = (m_root / "App" / "Keyboards" / "240x320" / "Kestra2Keyboard_JP.so").string();
    void* module = dlopen(library.c_str(), RTLD_NOW);
    ASSERT_NE(module, nullptr) << dlerror();
    auto registerLayout = reinterpret_cast<cvnLayoutRegisterEntry>(dlsym(module, kRegisterLayoutEntryName));
    auto unregisterLayout = reinterpret_cast<cvnLayoutUnregisterEntry>(dlsym(module, kUnregisterLayoutEntryName));
    ASSERT_TRUE(registerLayout && unregisterLayout);
    {
        cvnKeyboardTesting::RecordingRegistry registry;
        EXPECT_EQ(registerLayout(&registry), 1);
        EXPECT_EQ(registerLayout(&registry), 1);
        ASSERT_EQ(registry.calls.size(), 2u);
        EXPECT_EQ(registry.calls[0].name, "Kestra2Keyboard_JPContainer");
        ASSERT_NE(registry.calls[0].factory, nullptr);
        EXPECT_EQ(registry.calls[1].factory, registry.calls[0].factory);
        // The factory builds a keyboard that the controller has hooked.
        QWidget target;
        registry.calls[0].factory->Create(0, &target);
        EXPECT_NE(target.findChild<cvnMultiPageKeyboard*>(QStringLiteral("Kestra2Keyboard_JP")), nullptr);
        EXPECT_EQ(unregisterLayout(&registry), 1);
        EXPECT_EQ(unregisterLayout(&registry), 1);
        EXPECT_EQ(registry.FindLayout("Kestra2Keyboard_JPContainer"), nullptr);
    }
    EXPECT_EQ(registerLayout(nullptr), 1);
    dlclose(module);
    // Nothing of it pins the library: the host can let it go.
    EXPECT_FALSE(cvnKeyboardTesting::IsResident(library));
}

TEST_F(JapaneseKeyboard, ComposesKanaInTheFieldAsSelectedText)
{
    const struct {
        const char* keys;
        const char16_t* text;
        const char16_t* selected;
    } cases[] = {
        {"ka", u"か", u"か"},
        {"kya", u"きゃ", u"きゃ"},
        {"kya B", u"", u""},                // the digraph goes as one, and the composition with it
        {"kak", u"かk", u"かk"},
        {"kaki B", u"か", u"か"},
        {"kakya B", u"か", u"か"},
        {"kaki B ki", u"かき", u"かき"},
        {"ka M ka", u"かカ", u"かカ"},      // katakana after hiragana: the hiragana stay as the head
        {"kaki M B ka", u"かカ", u"かカ"},  // Backspace after a mode switch shortens the head
        {"kaki M B B", u"", u""},
        {"ka M ka B B ki", u"キ", u"キ"},
        {"ka M ka M ka", u"かカKA", u""},   // katakana to Latin ends the composition; Latin types captions
        {"ka R ki", u"かき", u"き"},        // accepted as typed, then a new composition
        {"kaki D", u"", u""},               // the host deletes the selection; the composition ends
        {"kaki D ka", u"か", u"か"},
        {"ka R B", u"", u""},               // outside a composition Backspace is the host's alone
        {"ka2", u"か2", u"か2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        TestScreen& s = MakeScreen();
        HiraganaMode(s);
        // The digits page for the "2": its key sits behind "symbolKey".
        for (const char* at = c.keys; *at; ++at) {
            if (*at == '2') {
                Tap(KeyNamed(s, "symbolKey"));
                Type(s, "2");
            } else {
                const char one[] = {*at, 0};
                Type(s, one);
            }
        }
        EXPECT_EQ(FieldText(s), QStringView(c.text).toString());
        EXPECT_EQ(Selected(s), QStringView(c.selected).toString());
        m_screens.clear();
    }
}

TEST_F(JapaneseKeyboard, ModeKeyNamesTheNextMode)
{
    TestScreen& s = MakeScreen();
    cvnKeyButton* mode = KeyNamed(s, "hiraganaKatakana");
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->text(), QStringLiteral("カ"));
    for (const char16_t* caption : {u"英", u"あ", u"カ"}) {
        Tap(mode);
        EXPECT_EQ(mode->text(), QStringView(caption).toString());
    }
}

TEST_F(JapaneseKeyboard, BarShowsOverTheLetterAndDigitPages)
{
    TestScreen& s = MakeScreen();
    QWidget* backing = s.container->findChild<QWidget*>(QStringLiteral("kanjiList"))->findChild<QWidget*>(QStringLiteral("backing"));
    ASSERT_NE(backing, nullptr);
    const struct {
        const char* pageKey;
        const char* page;
        bool barShown;
    } steps[] = {{"symbolKey", "page", true}, {"symbol1Key", "page_2", true}, {"alphaKey", "Alpha", true}};
    EXPECT_TRUE(backing->isVisible());
    for (const auto& step : steps) {
        Tap(KeyNamed(s, step.pageKey));
        EXPECT_EQ(s.container->keyboard()->currentWidget()->objectName(), QLatin1String(step.page));
        EXPECT_EQ(backing->isVisible(), step.barShown) << step.page;
    }
    // The letter page hidden under the matrix takes the backing with it; shown again, it brings
    // it back.
    Type(s, "ki");
    Tap(KeyNamed(s, "openKanjiMatrixButton"));
    EXPECT_TRUE(backing->isHidden());
    QTest::keyClick(s.line, Qt::Key_Escape);
    EXPECT_TRUE(backing->isVisible());
}

TEST_F(JapaneseKeyboard, CandidatesFillTheBarAndATapCommitsOne)
{
    TestScreen& s = MakeScreen(true);
    Type(s, "kannji");
    EXPECT_EQ(Selected(s), QStringLiteral("かんじ"));
    EXPECT_EQ(BarTexts(s), QStringList({QStringLiteral("漢字"), QStringLiteral("幹事"), QStringLiteral("監事"),
                                        QStringLiteral("感じ")}));
    cvnWidgetTesting::SaveScreenshot(*s.screen, QStringLiteral("JapaneseKeyboard_bar"));
    Tap(BarKeys(s).value(0));
    EXPECT_EQ(FieldText(s), QStringLiteral("漢字"));
    EXPECT_EQ(Selected(s), QString());
    EXPECT_TRUE(BarKeys(s).isEmpty());
    // The next word starts a composition of its own.
    Type(s, "ki");
    EXPECT_EQ(FieldText(s), QStringLiteral("漢字き"));
    EXPECT_EQ(BarTexts(s), QStringList({QStringLiteral("木"), QStringLiteral("気")}));
}

TEST_F(JapaneseKeyboard, OkuriganaCandidatesFollowThePlainOnes)
{
    TestScreen& s = MakeScreen();
    Type(s, "kak");
    // Not all kana: no lookup, the bar keeps the candidates of か.
    EXPECT_EQ(BarTexts(s).value(0), QStringLiteral("下"));
    Type(s, "u");
    EXPECT_EQ(Selected(s), QStringLiteral("かく"));
    EXPECT_EQ(BarTexts(s), QStringList({QStringLiteral("各"), QStringLiteral("角"), QStringLiteral("書く"),
                                        QStringLiteral("欠く")}));
}

// The okurigana is the reading's last kana; a small ya, yu or yo there is stepped over to the kana
// before it, and a reading too short for that gets no okurigana candidates.
TEST_F(JapaneseKeyboard, OkuriganaStepsOverASmallYaYuYo)
{
    const struct {
        const char* keys;
        const char16_t* reading;
        QStringList bar;
    } cases[] = {
        {"kakya", u"かきゃ", {QStringLiteral("書き"), QStringLiteral("欠き")}},
        {"ilya", u"いゃ", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        TestScreen& s = MakeScreen();
        HiraganaMode(s);
        Type(s, c.keys);
        EXPECT_EQ(Selected(s), QStringView(c.reading).toString());
        EXPECT_EQ(BarTexts(s), c.bar);
        m_screens.clear();
    }
}

TEST_F(JapaneseKeyboard, BarTakesCandidatesWhileTheyFitIntoFourUnits)
{
    const struct {
        const char* key;
        std::vector<int> widths;  // of the keys shown, in units of 44 pixels
    } cases[] = {
        {"a", {1, 3}},
        {"i", {4}},
        {"u", {2}},
        {"e", {1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        TestScreen& s = MakeScreen();
        Type(s, c.key);
        std::vector<int> widths;
        for (cvnKeyButton* key : BarKeys(s))
            widths.push_back(key->width() / 44);
        EXPECT_EQ(widths, c.widths);
        m_screens.clear();
    }
}

TEST_F(JapaneseKeyboard, MatrixKeysMoveThroughTheCandidatesAndReturnCommits)
{
    // お: spans 2, 2, 2 | 5 | 1; cells 0, 1 in row 0, 2 in row 1, 3 in row 2, 4 in row 3.
    const QStringList candidates = {Kanji(3, u'\u4E00'), Kanji(3, u'\u4F00'), Kanji(3, u'\u5000'),
                                    Kanji(14, u'\u5100'), Kanji(1, u'\u5200')};
    const struct {
        std::vector<Qt::Key> keys;
        int committed;
    } cases[] = {
        {{}, 0},
        {{Qt::Key_Right}, 1},
        {{Qt::Key_Right, Qt::Key_Right}, 0},  // the row's last wraps to its first
        {{Qt::Key_Down}, 2},
        {{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, 4},
        {{Qt::Key_Up}, 4},                    // up from the first row: the last row
        {{Qt::Key_Minus}, 4},
        {{Qt::Key_Minus, Qt::Key_Plus}, 0},
        {{Qt::Key_Left}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.committed));
        TestScreen& s = MakeScreen();
        Type(s, "o");
        ASSERT_NE(Matrix(s), nullptr);
        EXPECT_FALSE(Matrix(s)->isVisible());
        Tap(KeyNamed(s, "openKanjiMatrixButton"));
        ASSERT_TRUE(Matrix(s)->isVisible());
        EXPECT_FALSE(s.container->findChild<QWidget*>(QStringLiteral("kanjiList"))->isVisible());
        for (Qt::Key key : c.keys)
            QTest::keyClick(s.line, key);
        if (c.keys.empty())
            cvnWidgetTesting::SaveScreenshot(*s.screen, QStringLiteral("JapaneseKeyboard_matrix"));
        QTest::keyClick(s.line, Qt::Key_Return);
        EXPECT_EQ(FieldText(s), candidates[c.committed]);
        EXPECT_EQ(Selected(s), QString());
        EXPECT_FALSE(Matrix(s)->isVisible());
        EXPECT_TRUE(s.container->findChild<QWidget*>(QStringLiteral("kanjiList"))->isVisible());
        m_screens.clear();
    }
}

TEST_F(JapaneseKeyboard, MatrixKeysStayWithTheMatrix)
{
    TestScreen& s = MakeScreen();
    QSignalSpy returned(s.line, &QLineEdit::returnPressed);
    Type(s, "kannji");
    Tap(KeyNamed(s, "openKanjiMatrixButton"));
    ASSERT_TRUE(Matrix(s)->isVisible());
    // An arrow moves the highlight, not the field's cursor.
    QTest::keyClick(s.line, Qt::Key_Left);
    EXPECT_EQ(Selected(s), QStringLiteral("かんじ"));
    QTest::keyClick(s.line, Qt::Key_Escape);
    EXPECT_FALSE(Matrix(s)->isVisible());
    EXPECT_EQ(Selected(s), QStringLiteral("かんじ"));
    // Return commits in the matrix; its press is not the field's either.
    Tap(KeyNamed(s, "openKanjiMatrixButton"));
    QTest::keyClick(s.line, Qt::Key_Return);
    EXPECT_EQ(FieldText(s), QStringLiteral("漢字"));
    EXPECT_EQ(returned.count(), 0);
    // Closed: the keys are the field's again.
    QTest::keyClick(s.line, Qt::Key_Return);
    EXPECT_EQ(returned.count(), 1);
}

TEST_F(JapaneseKeyboard, ReturnWithoutAHighlightCommitsNothing)
{
    TestScreen& s = MakeScreen();
    Type(s, "ki");
    Tap(KeyNamed(s, "openKanjiMatrixButton"));
    ASSERT_TRUE(Matrix(s)->isVisible());
    // Backspace while it is open lays the matrix out again, for no candidates: nothing is highlighted.
    Type(s, "B");
    EXPECT_EQ(FieldText(s), QString());
    QTest::keyClick(s.line, Qt::Key_Return);
    EXPECT_EQ(FieldText(s), QString());
}

TEST_F(JapaneseKeyboard, ASecondScreenTypesIntoItsOwnField)
{
    // A screen that keeps the library loaded while the others come and go.
    TestScreen& keeper = MakeScreen();
    QPointer<QWidget> firstScreen;
    {
        TestScreen& first = MakeScreen();
        firstScreen = first.screen.get();
        Type(first, "kannji");
        Tap(KeyNamed(first, "openKanjiMatrixButton"));
        EXPECT_EQ(Selected(first), QStringLiteral("かんじ"));
    }
    // The first goes with its field, container, delete keys and matrix.
    m_screens.erase(m_screens.begin() + 1);
    Settle();
    ASSERT_TRUE(firstScreen.isNull());
    TestScreen& second = MakeScreen(true);
    Type(second, "nihonn");
    EXPECT_EQ(FieldText(second), QStringLiteral("にほん"));
    EXPECT_EQ(BarTexts(second), QStringList({QStringLiteral("日本"), QStringLiteral("二本")}));
    Type(second, "B");
    EXPECT_EQ(FieldText(second), QStringLiteral("にほ"));
    Type(second, "R kannji");
    // The matrix is made again, under the second container, and watches the second field.
    Tap(KeyNamed(second, "openKanjiMatrixButton"));
    ASSERT_NE(Matrix(second), nullptr);
    EXPECT_TRUE(Matrix(second)->isVisible());
    QTest::keyClick(second.text, Qt::Key_Right);
    QTest::keyClick(second.text, Qt::Key_Return);
    EXPECT_EQ(FieldText(second), QStringLiteral("にほ幹事"));
    EXPECT_EQ(FieldText(keeper), QString());
}

}  // namespace
