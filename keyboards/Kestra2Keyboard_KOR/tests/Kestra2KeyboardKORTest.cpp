// The Korean keyboard library in its device form: its one object (factory, Qt object and
// engine) on the registry it is handed, the three pages the container builds from it (tree,
// every key, page keys, translations), and the keyboard at work in a screen: letters composing
// in the screen's line edit or text edit, the screen's own Backspace key taken over, a second
// screen after the first is gone, and nothing left once the container lets it go.
#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cvnCLayoutFactory.h"
#include "cvnCLayoutRegistry.h"
#include "cvnHost.h"
#include "cvnKBContainer.h"
#include "cvnKeyButton.h"
#include "cvnKeyExtWidget.h"
#include "cvnKeyboardLayoutName.h"
#include "cvnKeyboardPluginTest.h"
#include "cvnKeyboardTesting.h"
#include "cvnLayoutEntryPoints.h"
#include "cvnMultiPageKeyboard.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

const QString kLibrary = QStringLiteral("\\App\\Keyboards\\240x320\\Kestra2Keyboard_KOR.so");
const QString kTranslation = QStringLiteral("\\App\\Keyboards\\240x320\\Kestra2Keyboard_KOR_test.qm");
constexpr char kLayout[] = "Kestra2Keyboard_KORContainer";
const QString kProxy = QStringLiteral("Kestra2Keyboard_KORContainer_proxy");
// Far more than the one-second long press.
constexpr int kLongPressWait = 10000;

constexpr cvnKeyboardTesting::DeviceForm kForm{KESTRA2_KOR_DEVICE_ROOT, KESTRA2_KOR_PICTURES, KESTRA2_KOR_PLUGIN_DIR,
                                               "Kestra2Keyboard_KOR.so"};

bool IsResident()
{
    return cvnKeyboardTesting::IsResident(cvnKeyboardTesting::HostLibrary(kForm));
}

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

std::string S(const QString& text)
{
    return text.toStdString();
}

class Kestra2KeyboardKOR : public cvnKeyboardTesting::PluginTest {
protected:
    Kestra2KeyboardKOR() : PluginTest(kForm, QRect(0, 86, 240, 234)) {}

    std::unique_ptr<cvnKBContainer> Loaded(bool shown = true)
    {
        std::unique_ptr<cvnKBContainer> container = MakeContainer(shown);
        container->loadKeyboard(kLibrary, QString());
        return container;
    }
};

TEST_F(Kestra2KeyboardKOR, RegistersItsOneObjectAsTheFactory)
{
    void* module = dlopen(cvnKeyboardTesting::HostLibrary(kForm).c_str(), RTLD_NOW);
    ASSERT_NE(module, nullptr) << dlerror();
    auto registerLayout = reinterpret_cast<cvnLayoutRegisterEntry>(dlsym(module, kRegisterLayoutEntryName));
    auto unregisterLayout = reinterpret_cast<cvnLayoutUnregisterEntry>(dlsym(module, kUnregisterLayoutEntryName));
    ASSERT_NE(registerLayout, nullptr);
    ASSERT_NE(unregisterLayout, nullptr);
    EXPECT_EQ(cvnLayouts::KeyboardLayoutName(kLibrary.toStdU16String()), kLayout);
    {
        cvnKeyboardTesting::RecordingRegistry registry;
        EXPECT_EQ(registerLayout(&registry), 1);
        ASSERT_EQ(registry.calls.size(), 1u);
        EXPECT_EQ(registry.calls[0].name, kLayout);
        cvnILayoutFactory* factory = registry.FindLayout(kLayout);
        ASSERT_NE(factory, nullptr);
        // The factory is the Qt object with the two slots, and the engine.
        auto* object = dynamic_cast<QObject*>(factory);
        ASSERT_NE(object, nullptr);
        const QMetaObject* meta = object->metaObject();
        EXPECT_STREQ(meta->className(), "Kestra2Keyboard_KOR");
        EXPECT_EQ(meta->methodCount() - meta->methodOffset(), 2);
        EXPECT_GE(meta->indexOfSlot("onKeyButtonClicked()"), 0);
        EXPECT_GE(meta->indexOfSlot("deleteHandler(int)"), 0);
        EXPECT_EQ(object->qt_metacast("Ui_Impl_Kestra2Keyboard_KORContainer"), static_cast<void*>(factory));
        EXPECT_NE(object->qt_metacast("KoreanInputMethodEditor"), nullptr);
        EXPECT_EQ(object->parent(), nullptr);
        // The process's own registry knows nothing of it.
        EXPECT_EQ(cvnLayouts::FindLayout(kLayout), nullptr);
        EXPECT_EQ(unregisterLayout(&registry), 1);
        EXPECT_EQ(registry.FindLayout(kLayout), nullptr);
        EXPECT_FALSE(registry.calls.back().registers);
    }
    EXPECT_EQ(registerLayout(nullptr), 1);
    EXPECT_EQ(unregisterLayout(nullptr), 1);
    dlclose(module);
    EXPECT_FALSE(IsResident());
}

TEST_F(Kestra2KeyboardKOR, BuildsThreePagesOfGridsOverTheBottomRow)
{
    std::unique_ptr<cvnKBContainer> container = Loaded();
    cvnMultiPageKeyboard* keyboard = container->keyboard();
    ASSERT_NE(keyboard, nullptr);
    QWidget* proxy = keyboard->parentWidget();
    QWidget* target = proxy->parentWidget();
    EXPECT_EQ(target->objectName(), QString::fromLatin1(kLayout));
    EXPECT_EQ(target->size(), QSize(240, 234));
    EXPECT_EQ(proxy->objectName(), kProxy);
    EXPECT_EQ(proxy->geometry(), QRect(0, 0, 240, 234));
    EXPECT_EQ(keyboard->objectName(), QStringLiteral("Kestra2Keyboard_KOR"));
    EXPECT_EQ(keyboard->geometry(), QRect(9, 0, 220, 232));
    EXPECT_EQ(keyboard->sizePolicy().verticalStretch(), 1);
    EXPECT_EQ(keyboard->minimumSize(), QSize(0, 0));
    ASSERT_EQ(keyboard->count(), 3);
    EXPECT_EQ(Page(*container), QStringLiteral("Alpha"));
    const char* const pages[] = {"Alpha", "page", "page_2"};
    const char* const grids[] = {"gridLayoutWidget", "gridLayoutWidget_2", "gridLayoutWidget_3"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(pages[i]);
        EXPECT_EQ(keyboard->widget(i)->objectName(), QString::fromLatin1(pages[i]));
        auto* grid = keyboard->widget(i)->findChild<QWidget*>(QString::fromLatin1(grids[i]));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->geometry(), QRect(0, 5, 220, 191));
        auto* layout = qobject_cast<QGridLayout*>(grid->layout());
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->rowCount(), 7);
        EXPECT_EQ(layout->columnCount(), 4);
        EXPECT_EQ(layout->spacing(), 0);
        EXPECT_EQ(grid->findChildren<cvnKeyButton*>().size(), 28);
        EXPECT_EQ(keyboard->widget(i)->findChildren<cvnKeyButton*>().size(), 32);
    }
    // Page 0's bottom row stands on the panel that fills it.
    auto* panel = keyboard->widget(0)->findChild<QWidget*>(QStringLiteral("widget"));
    ASSERT_NE(panel, nullptr);
    EXPECT_STREQ(panel->metaObject()->className(), "CvnWidget");
    EXPECT_EQ(Key(*container, "okKey")->parentWidget(), panel);
    EXPECT_EQ(Key(*container, "okKey_2")->parentWidget(), keyboard->widget(1));

    // The keys are children of their parents in the order built.
    const auto names = [](QWidget* parent) {
        std::vector<std::string> out;
        for (cvnKeyButton* key : parent->findChildren<cvnKeyButton*>(Qt::FindDirectChildrenOnly))
            out.push_back(S(key->objectName()));
        return out;
    };
    std::vector<std::string> alpha = {"Hangul1", "Hangul2", "Hangul4", "Hangul3"};
    for (int i = 5; i <= 24; ++i)
        alpha.push_back("Hangul" + std::to_string(i));
    alpha.insert(alpha.end(), {"numKey_2", "Hangul25", "Hangul26", "spaceKey_2"});
    EXPECT_EQ(names(keyboard->widget(0)->findChild<QWidget*>(QStringLiteral("gridLayoutWidget"))), alpha);
    EXPECT_EQ(names(panel), (std::vector<std::string>{"moveLeft", "moveRight", "okKey", "symbolKey"}));
    EXPECT_EQ(names(keyboard->widget(1)), (std::vector<std::string>{"moveRight_2", "okKey_2", "symbol1Key", "moveLeft_2"}));
    const std::vector<std::string> symbols = {"leftBracket", "rightBracket", "dot", "semicolon", "colon", "quote",
        "fslash", "comma", "comma_2", "comma_3", "comma_5", "comma_6", "comma_7", "bslash", "comma_4", "comma_8",
        "comma_10", "comma_11", "comma_12", "comma_13", "comma_14", "comma_15", "comma_16", "comma_17", "comma_18",
        "comma_19", "comma_20", "comma_9"};
    EXPECT_EQ(names(keyboard->widget(2)->findChild<QWidget*>(QStringLiteral("gridLayoutWidget_3"))), symbols);
    int hangul = 0;
    for (cvnKeyButton* key : container->findChildren<cvnKeyButton*>())
        hangul += key->objectName().contains(QStringLiteral("Hangul")) ? 1 : 0;
    EXPECT_EQ(hangul, 26);

    // Called by hand on a named target, the factory keeps the name; a target it did not build
    // is left alone.
    cvnILayoutFactory* factory = cvnLayouts::FindLayout(kLayout);
    ASSERT_NE(factory, nullptr);
    QWidget named;
    named.setObjectName(QStringLiteral("keyboardHere"));
    factory->Create(0, &named);
    EXPECT_EQ(named.objectName(), QStringLiteral("keyboardHere"));
    EXPECT_EQ(named.size(), QSize(240, 234));
    QWidget foreign;
    factory->Retranslate(0, &foreign);
    EXPECT_TRUE(foreign.children().isEmpty());
    factory->Create(0, nullptr);
}

// A key as built and shown, Shift off and on.
enum Kind { R = cvnKeyButton::Regular, C = cvnKeyButton::Control, P = cvnKeyButton::Paging };
constexpr Qt::Key kNone = Qt::Key_unknown;
struct KeyCase {
    const char* name;
    int page;
    Kind kind;
    const char* lower;
    const char* upper;
    const char* caption;
    Qt::Key code;
    Qt::Key second;
    int extended;
    int pointSize;
    bool bold;
    const char* face;
};

const KeyCase kKeys[] = {
        {"Hangul1", 0, R, "ㅂ", "ㅃ", "ㅂ", kNone, kNone, 1, 16, false, "left_top"},
        {"Hangul2", 0, R, "ㅈ", "ㅉ", "ㅈ", kNone, kNone, 0, 16, false, "centre"},
        {"Hangul3", 0, R, "ㄷ", "ㄸ", "ㄷ", kNone, kNone, 1, 14, false, "centre"},
        {"Hangul4", 0, R, "ㄱ", "ㄲ", "ㄱ", kNone, kNone, 1, 14, false, "right_top"},
        {"Hangul5", 0, R, "ㅅ", "ㅆ", "ㅅ", kNone, kNone, 1, 16, false, "centre"},
        {"Hangul6", 0, R, "ㅁ", "ㅁ", "ㅁ", kNone, kNone, 0, 14, false, "centre"},
        {"Hangul7", 0, R, "ㄴ", "ㄴ", "ㄴ", kNone, kNone, 0, 14, false, "centre"},
        {"Hangul8", 0, R, "ㅇ", "ㅇ", "ㅇ", kNone, kNone, 0, 14, false, "centre"},
        {"Hangul9", 0, R, "ㄹ", "ㄹ", "ㄹ", kNone, kNone, 1, 14, false, "centre"},
        {"Hangul10", 0, R, "ㅎ", "ㅎ", "ㅎ", kNone, kNone, 0, 14, false, "centre"},
        {"Hangul11", 0, R, "ㅋ", "ㅋ", "ㅋ", kNone, kNone, 0, 14, false, "centre"},
        {"Hangul12", 0, R, "ㅌ", "ㅌ", "ㅌ", kNone, kNone, 0, 14, false, "centre"},
        {"Hangul13", 0, R, "ㅊ", "ㅊ", "ㅊ", kNone, kNone, 0, 14, false, "centre"},
        {"Hangul14", 0, R, "ㅍ", "ㅍ", "ㅍ", kNone, kNone, 1, 14, false, "centre"},
        {"Hangul15", 0, R, "ㅛ", "ㅛ", "ㅛ", kNone, kNone, 1, 14, false, "centre"},
        {"Hangul16", 0, R, "ㅕ", "ㅕ", "ㅕ", kNone, kNone, 0, 14, false, "centre"},
        {"Hangul17", 0, R, "ㅑ", "ㅑ", "ㅑ", kNone, kNone, 0, 14, false, "centre"},
        {"Hangul18", 0, R, "ㅐ", "ㅒ", "ㅐ", kNone, kNone, 0, 14, false, "centre"},
        {"Hangul19", 0, R, "ㅔ", "ㅖ", "ㅔ", kNone, kNone, 1, 14, false, "centre"},
        {"Hangul20", 0, R, "ㅗ", "ㅗ", "ㅗ", kNone, kNone, 1, 14, false, "centre"},
        {"Hangul21", 0, R, "ㅓ", "ㅓ", "ㅓ", kNone, kNone, 1, 14, false, "centre"},
        {"Hangul22", 0, R, "ㅏ", "ㅏ", "ㅏ", kNone, kNone, 0, 14, false, "centre"},
        {"Hangul23", 0, R, "ㅣ", "ㅣ", "ㅣ", kNone, kNone, 0, 14, false, "centre"},
        {"Hangul24", 0, R, "ㅠ", "ㅠ", "ㅠ", kNone, kNone, 0, 14, false, "centre"},
        {"numKey_2", 0, C, "", "", "", Qt::Key_Shift, kNone, 0, 14, true, "shift_key"},
        {"Hangul25", 0, R, "ㅜ", "ㅜ", "ㅜ", kNone, kNone, 1, 14, false, "centre"},
        {"Hangul26", 0, R, "ㅡ", "ㅡ", "ㅡ", kNone, kNone, 0, 14, false, "centre"},
        {"spaceKey_2", 0, C, "", "", "", Qt::Key_Space, Qt::Key_Return, 0, 14, true, "space_key"},
        {"Num1", 1, R, "1", "1", "1", kNone, kNone, 0, 14, false, "left_top"},
        {"Num2", 1, R, "2", "2", "2", kNone, kNone, 0, 14, false, "centre"},
        {"Num3", 1, R, "3", "3", "3", kNone, kNone, 0, 14, false, "centre"},
        {"Num4", 1, R, "4", "4", "4", kNone, kNone, 0, 14, false, "right_top"},
        {"Num5", 1, R, "5", "5", "5", kNone, kNone, 0, 14, false, "centre"},
        {"Num6", 1, R, "6", "6", "6", kNone, kNone, 0, 14, false, "centre"},
        {"Num7", 1, R, "7", "7", "7", kNone, kNone, 0, 14, false, "centre"},
        {"Num8", 1, R, "8", "8", "8", kNone, kNone, 0, 14, false, "centre"},
        {"Num9", 1, R, "9", "9", "9", kNone, kNone, 0, 14, false, "centre"},
        {"Num0", 1, R, "0", "0", "0", kNone, kNone, 0, 16, false, "centre"},
        {"exclam", 1, R, "!", "!", "!", kNone, kNone, 0, 14, false, "centre"},
        {"at", 1, R, "?", "?", "?", kNone, kNone, 0, 14, false, "centre"},
        {"pound", 1, R, "₩", "₩", "₩", kNone, kNone, 0, 14, false, "centre"},
        {"dollar", 1, R, "$", "$", "$", kNone, kNone, 0, 14, false, "centre"},
        {"percent", 1, R, "%", "%", "%", kNone, kNone, 0, 14, false, "centre"},
        {"caret", 1, R, "^", "^", "^", kNone, kNone, 0, 14, false, "centre"},
        {"ampersand", 1, R, "&", "&", "&", kNone, kNone, 0, 16, false, "centre"},
        {"star", 1, R, "*", "*", "*", kNone, kNone, 0, 14, false, "centre"},
        {"leftBrace", 1, R, "(", "(", "(", kNone, kNone, 0, 14, false, "centre"},
        {"rightBrace", 1, R, ")", ")", ")", kNone, kNone, 0, 14, false, "centre"},
        {"plus", 1, R, "+", "+", "+", kNone, kNone, 0, 14, false, "centre"},
        {"dash", 1, R, "-", "-", "-", kNone, kNone, 0, 14, false, "centre"},
        {"equal", 1, R, "=", "=", "=", kNone, kNone, 0, 14, false, "centre"},
        {"tilt", 1, R, "~", "~", "~", kNone, kNone, 0, 14, false, "centre"},
        {"apostrophe", 1, R, "'", "'", "'", kNone, kNone, 0, 16, false, "left_bottom"},
        {"less", 1, R, "<", "<", "<", kNone, kNone, 0, 14, false, "centre"},
        {"more", 1, R, ">", ">", ">", kNone, kNone, 0, 14, false, "centre"},
        {"pipe", 1, R, "|", "|", "|", kNone, kNone, 0, 14, false, "right_bottom"},
        {"leftBracket", 2, R, "[", "[", "[", kNone, kNone, 0, 14, false, "left_top"},
        {"rightBracket", 2, R, "]", "]", "]", kNone, kNone, 0, 14, false, "centre"},
        {"comma", 2, R, ",", ",", ",", kNone, kNone, 0, 14, false, "centre"},
        {"dot", 2, R, ".", ".", ".", kNone, kNone, 0, 14, false, "right_top"},
        {"semicolon", 2, R, ";", ";", ";", kNone, kNone, 0, 14, false, "centre"},
        {"colon", 2, R, ":", ":", ":", kNone, kNone, 0, 14, false, "centre"},
        {"quote", 2, R, "\"", "\"", "\"", kNone, kNone, 0, 14, false, "centre"},
        {"fslash", 2, R, "/", "/", "/", kNone, kNone, 0, 14, false, "centre"},
        {"bslash", 2, R, "@", "@", "@", kNone, kNone, 0, 16, false, "centre"},
        {"comma_5", 2, R, "#", "#", "#", kNone, kNone, 0, 14, false, "centre"},
        {"comma_6", 2, R, "", "", "", kNone, kNone, 0, 14, true, "centre"},
        {"comma_7", 2, R, "", "", "", kNone, kNone, 0, 14, true, "centre"},
        {"comma_9", 2, R, "", "", "", kNone, kNone, 0, 14, true, "centre"},
        {"comma_10", 2, R, "", "", "", kNone, kNone, 0, 14, true, "centre"},
        {"comma_11", 2, R, "", "", "", kNone, kNone, 0, 14, true, "centre"},
        {"comma_12", 2, R, "", "", "", kNone, kNone, 0, 14, true, "centre"},
        {"comma_13", 2, R, "", "", "", kNone, kNone, 0, 14, true, "centre"},
        {"comma_14", 2, R, "", "", "", kNone, kNone, 0, 14, true, "centre"},
        {"comma_15", 2, R, "", "", "", kNone, kNone, 0, 14, true, "centre"},
        {"comma_16", 2, R, "", "", "", kNone, kNone, 0, 14, true, "centre"},
        {"comma_17", 2, R, "", "", "", kNone, kNone, 0, 14, true, "centre"},
        {"comma_18", 2, R, "", "", "", kNone, kNone, 0, 14, true, "centre"},
        {"comma_19", 2, R, "", "", "", kNone, kNone, 0, 14, true, "centre"},
        {"comma_20", 2, R, "", "", "", kNone, kNone, 0, 14, true, "centre"},
        {"comma_4", 2, R, "", "", "", kNone, kNone, 0, 14, true, "left_bottom"},
        {"comma_2", 2, R, "", "", "", kNone, kNone, 0, 14, true, "centre"},
        {"comma_3", 2, R, "", "", "", kNone, kNone, 0, 14, true, "centre"},
        {"comma_8", 2, R, "", "", "", kNone, kNone, 0, 14, true, "right_bottom"},
        {"moveRight", 0, C, "", "", "", Qt::Key_Left, kNone, 0, 14, true, "move_left"},
        {"moveLeft", 0, C, "", "", "", Qt::Key_Right, kNone, 0, 14, true, "move_right"},
        {"symbolKey", 0, C, "Symbol 1", "Symbol 1", "Symbol 1", kNone, kNone, 0, 10, true, "selector"},
        {"okKey", 0, C, "", "", "", Qt::Key_Enter, kNone, 0, 14, true, "ok"},
        {"moveRight_2", 1, C, "", "", "", Qt::Key_Left, kNone, 0, 14, true, "move_left"},
        {"moveLeft_2", 1, C, "", "", "", Qt::Key_Right, kNone, 0, 14, true, "move_right"},
        {"symbol1Key", 1, P, "Symbol 2", "Symbol 2", "Symbol 2", kNone, kNone, 0, 10, true, "selector"},
        {"okKey_2", 1, C, "", "", "", Qt::Key_Enter, kNone, 0, 14, true, "ok"},
        {"moveRight_3", 2, C, "", "", "", Qt::Key_Left, kNone, 0, 14, true, "move_left"},
        {"moveLeft_3", 2, C, "", "", "", Qt::Key_Right, kNone, 0, 14, true, "move_right"},
        {"alphaKey", 2, P, "Alpha", "Alpha", "Alpha", kNone, kNone, 0, 10, true, "selector"},
        {"okKey_3", 2, C, "", "", "", Qt::Key_Enter, kNone, 0, 14, true, "ok"},
};

QString FacePath(const std::string& face, const char* form)
{
    static const std::map<std::string, std::string> paths = {{"move_left", "Buttons/b_KB_MoveLeft"},
        {"move_right", "Buttons/b_KB_MoveRight"}, {"ok", "Buttons/b_KB_OK"},
        {"selector", "Buttons/Keyboard_Kestra0/KB_Selector"}};
    const auto found = paths.find(face);
    std::string path = found != paths.end() ? found->second
                                            : "Buttons/Keyboard_Kestra0/" + (face == "centre" ? "CenterKey" : face);
    // The selector's other faces are spelt with a small s and their own letters.
    if (face == "selector" && *form)
        path = std::string("Buttons/Keyboard_Kestra0/KB_selector_") + (std::string(form) == "_f" ? "H" : "S");
    else
        path += form;
    return QString::fromStdString(":/" + path + ".mif");
}

TEST_F(Kestra2KeyboardKOR, EveryKeyTypesSendsAndShowsWhatItsCellSays)
{
    std::unique_ptr<cvnKBContainer> container = Loaded();
    ASSERT_NE(container->keyboard(), nullptr);
    Settle();
    ASSERT_EQ(std::size(kKeys), 96u);
    ASSERT_EQ(container->findChildren<cvnKeyButton*>().size(), 96);
    const auto same = [](const QPixmap& a, const QPixmap& b) { return !a.isNull() && a.toImage() == b.toImage(); };
    const QFont applicationFont = QApplication::font();
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(c.name);
        cvnKeyButton* key = Key(*container, c.name);
        ASSERT_NE(key, nullptr);
        QWidget* page = key;
        while (page && page->parentWidget() != container->keyboard())
            page = page->parentWidget();
        EXPECT_EQ(container->keyboard()->indexOf(page), c.page);
        EXPECT_EQ(key->buttonType(), static_cast<cvnKeyButton::ButtonType>(c.kind));
        EXPECT_EQ(S(key->keyStringLower()), c.lower);
        EXPECT_EQ(S(key->keyStringUpper()), c.upper);
        EXPECT_EQ(S(key->text()), c.caption);
        EXPECT_EQ(S(key->property("transBaseLower").toString()), c.lower);
        EXPECT_EQ(S(key->property("transBaseUpper").toString()), c.upper);
        EXPECT_EQ(key->keyCode(), c.code);
        EXPECT_EQ(key->secondKeyCode(), c.second);
        EXPECT_EQ(key->hasExtChar(), c.extended != 0);
        EXPECT_EQ(key->isCheckable(), c.code == Qt::Key_Shift);
        EXPECT_EQ(key->font().pointSize(), c.pointSize);
        EXPECT_EQ(key->font().bold(), c.bold);
        EXPECT_EQ(key->font().family(), applicationFont.family());
        EXPECT_TRUE(same(key->normalBmp(), QPixmap(FacePath(c.face, ""))));
        EXPECT_TRUE(same(key->focusedBmp(), QPixmap(FacePath(c.face, "_f"))));
        EXPECT_TRUE(same(key->pressedBmp(), QPixmap(FacePath(c.face, "_h"))));
        if (std::string(c.face) == "ok")
            EXPECT_TRUE(key->toggledBmp().isNull());
        else
            EXPECT_TRUE(same(key->toggledBmp(), QPixmap(FacePath(c.face, "_f"))));
        EXPECT_EQ(S(key->keys()), std::string(c.name) == "alphaKey" ? "Alpha" : "");
        if (key->parentWidget()->objectName().startsWith(QStringLiteral("gridLayoutWidget"))) {
            EXPECT_EQ(key->minimumSize(), QSize(0, 27));
            EXPECT_EQ(key->maximumSize(), QSize(16777215, 27));
        }
    }
    EXPECT_EQ(Key(*container, "moveRight")->geometry(), QRect(0, 204, 33, 28));
    EXPECT_EQ(Key(*container, "moveLeft_2")->geometry(), QRect(35, 204, 33, 28));
    EXPECT_EQ(Key(*container, "alphaKey")->geometry(), QRect(74, 204, 109, 28));
    EXPECT_EQ(Key(*container, "okKey_3")->geometry(), QRect(189, 204, 29, 27));
    EXPECT_EQ(Key(*container, "symbol1Key")->desiredFocus(), QStringLiteral("alphaKey"));

    // What the letters type, Shift off and on: the upper letter where the cell has one.
    QSignalSpy typed(container.get(), qOverload<const QString&>(&cvnKBContainer::keypressed));
    for (const bool shifted : {false, true}) {
        SCOPED_TRACE(shifted ? "shift on" : "shift off");
        if (shifted)
            QTest::mouseClick(Key(*container, "numKey_2"), Qt::LeftButton);
        for (const KeyCase& c : kKeys) {
            if (c.page != 0 || c.kind != R)
                continue;
            cvnKeyButton* key = Key(*container, c.name);
            EXPECT_EQ(S(key->text()), shifted ? c.upper : c.lower) << c.name;
            const qsizetype before = typed.count();
            QTest::mouseClick(key, Qt::LeftButton);
            ASSERT_EQ(typed.count(), before + 1) << c.name;
            EXPECT_EQ(S(typed.last().at(0).toString()), shifted ? c.upper : c.lower) << c.name;
        }
    }
    // The symbol pages type what their cells say, blank keys nothing.
    for (const char* page : {"page", "page_2"}) {
        container->keyboard()->setPageByName(QString::fromLatin1(page));
        Settle();
        for (const KeyCase& c : kKeys) {
            if (std::string(c.name).rfind("Num", 0) != 0 && std::string(c.name) != "at" &&
                std::string(c.name) != "pound" && std::string(c.name) != "bslash" &&
                std::string(c.name).rfind("comma", 0) != 0)
                continue;
            if ((c.page == 1) != (std::string(page) == "page"))
                continue;
            const qsizetype before = typed.count();
            QTest::mouseClick(Key(*container, c.name), Qt::LeftButton);
            if (*c.lower == '\0') {
                EXPECT_EQ(typed.count(), before) << c.name;
            } else {
                ASSERT_EQ(typed.count(), before + 1) << c.name;
                EXPECT_EQ(S(typed.last().at(0).toString()), c.lower) << c.name;
            }
        }
    }
}

TEST_F(Kestra2KeyboardKOR, SpaceTapAndHoldArrowsAndThePageKeyCycle)
{
    std::unique_ptr<cvnKBContainer> container = Loaded();
    ASSERT_NE(container->keyboard(), nullptr);
    Settle();
    QSignalSpy codes(container.get(), qOverload<int>(&cvnKBContainer::keypressed));
    QSignalSpy texts(container.get(), qOverload<const QString&>(&cvnKBContainer::keypressed));
    for (const char* key : {"spaceKey_2", "moveRight", "moveLeft", "okKey"})
        QTest::mouseClick(Key(*container, key), Qt::LeftButton);
    ASSERT_EQ(codes.count(), 4);
    EXPECT_EQ(codes.at(0).at(0).toInt(), static_cast<int>(Qt::Key_Space));
    EXPECT_EQ(codes.at(1).at(0).toInt(), static_cast<int>(Qt::Key_Left));
    EXPECT_EQ(codes.at(2).at(0).toInt(), static_cast<int>(Qt::Key_Right));
    EXPECT_EQ(codes.at(3).at(0).toInt(), static_cast<int>(Qt::Key_Enter));
    EXPECT_EQ(texts.count(), 0);

    // Held: Return alone, no space.
    codes.clear();
    cvnKeyButton* space = Key(*container, "spaceKey_2");
    QTest::mousePress(space, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return codes.count() > 0; }, kLongPressWait));
    QTest::mouseRelease(space, Qt::LeftButton);
    ASSERT_EQ(codes.count(), 1);
    EXPECT_EQ(codes.at(0).at(0).toInt(), static_cast<int>(Qt::Key_Return));

    // Each page key shows the next page and marks that page's page key.
    codes.clear();
    const struct {
        const char* key;
        const char* pageAfter;
        const char* marked;
    } walk[] = {{"symbolKey", "page", "symbol1Key"}, {"symbol1Key", "page_2", "alphaKey"},
                {"alphaKey", "Alpha", "symbolKey"}, {"symbolKey", "page", "symbol1Key"}};
    for (const auto& step : walk) {
        SCOPED_TRACE(step.key);
        QTest::mouseClick(Key(*container, step.key), Qt::LeftButton);
        EXPECT_EQ(Page(*container), QString::fromLatin1(step.pageAfter));
        EXPECT_TRUE(Key(*container, step.marked)->isHasFocus());
    }
    // The Control page key also reports its empty key code, twice here; the Paging ones nothing.
    ASSERT_EQ(codes.count(), 2);
    EXPECT_EQ(codes.at(0).at(0).toInt(), static_cast<int>(Qt::Key_unknown));
}

// Every text a key shows or types, for comparing two runs of the translation.
std::vector<std::string> Texts(cvnKBContainer& container)
{
    std::vector<std::string> out;
    for (cvnKeyButton* key : container.findChildren<cvnKeyButton*>()) {
        out.push_back(S(key->objectName() + u'|' + key->text() + u'|' + key->keyStringUpper() + u'|' +
                        key->keyStringLower() + u'|' + key->property("transBaseUpper").toString() + u'|' +
                        key->property("transBaseLower").toString() + u'|' + key->keys() + u'|' +
                        key->desiredFocus()));
    }
    return out;
}

TEST_F(Kestra2KeyboardKOR, ATranslationRelabelsTheKeysTheSameEachTime)
{
    // Not shown: showing puts a key's current string on it in place of the translated caption.
    std::unique_ptr<cvnKBContainer> container = MakeContainer(false);
    container->loadKeyboard(kLibrary, kTranslation);
    ASSERT_NE(container->keyboard(), nullptr);
    const struct {
        const char* key;
        cvnKeyboardTesting::KeyTexts want;
    } cases[] = {
        // A letter with variants keeps the strings it was built with; its caption and bases follow.
        {"Hangul1", {"ㅂ.", "ㅃ", "ㅂ", "ㅃ.", "ㅂ.", ""}},
        // Any other letter takes the translation everywhere.
        {"Hangul6", {"ㅁ.", "ㅁ.", "ㅁ.", "ㅁ.", "ㅁ.", ""}},
        {"Num1", {"١", "١", "١", "١", "١", ""}},
        {"symbolKey", {"기호 1", "기호 1", "기호 1", "기호 1", "기호 1", ""}},
        // The page key keeps the page it names.
        {"alphaKey", {"한글", "한글", "한글", "한글", "한글", "Alpha"}},
        // "#" keeps its strings; only its caption is translated.
        {"comma_5", {"＃", "#", "#", "#", "#", ""}},
        {"comma_6", {"", "", "", "", "", ""}},
        {"spaceKey_2", {"", "", "", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        cvnKeyboardTesting::ExpectKeyTexts(Key(*container, c.key), c.want);
    }
    EXPECT_EQ(Key(*container, "symbolKey")->desiredFocus(), QStringLiteral("symbol1Key"));
    const std::vector<std::string> first = Texts(*container);
    cvnLayouts::FindLayout(kLayout)->Retranslate(0, container->keyboard()->parentWidget()->parentWidget());
    EXPECT_EQ(Texts(*container), first);
}

TEST_F(Kestra2KeyboardKOR, ScreenshotOfEveryPage)
{
    std::unique_ptr<cvnKBContainer> container = Loaded();
    ASSERT_NE(container->keyboard(), nullptr);
    for (const char* page : {"Alpha", "page", "page_2"}) {
        container->keyboard()->setPageByName(QString::fromLatin1(page));
        Settle();
        EXPECT_EQ(Page(*container), QString::fromLatin1(page));
        EXPECT_FALSE(
            cvnWidgetTesting::SaveScreenshot(*container, QStringLiteral("Kestra2Keyboard_KOR_") + page).isEmpty());
    }
}

// A screen as the program's text screens are: a field (a line edit, a text edit or none), the
// keyboard container below it inserting what the keys type at the cursor, and the screen's own
// Backspace key (a held press sends Delete) wired to its own handling.
class HostScreen : public QWidget {
public:
    enum Field { LineEdit, TextEdit, NoField };

    HostScreen(QWidget* parent, Field field) : QWidget(parent)
    {
        setGeometry(0, 0, 240, 320);
        if (field == LineEdit) {
            line = new QLineEdit(this);
            line->setObjectName(QStringLiteral("editField"));
            line->setGeometry(0, 30, 190, 40);
        } else if (field == TextEdit) {
            text = new QTextEdit(this);
            text->setGeometry(0, 0, 190, 86);
        }
        backspace = new cvnKeyButton(this);
        backspace->setObjectName(QStringLiteral("btnBackspace"));
        backspace->setButtonType(cvnKeyButton::Control);
        backspace->setKeyCode(Qt::Key_Backspace);
        backspace->setSecondKeyCode(Qt::Key_Delete);
        backspace->setGeometry(195, 30, 40, 40);
        QObject::connect(backspace, qOverload<int>(&cvnKeyButton::clicked), this, [this](int) {
            ++ownBackspaces;
            if (line)
                line->backspace();
        });
        container = new cvnKBContainer(this);
        container->setGeometry(0, 86, 240, 234);
        container->loadKeyboard(kLibrary, QString());
        QObject::connect(container, qOverload<const QString&>(&cvnKBContainer::keypressed), this,
                         [this](const QString& typed) {
                             if (line)
                                 line->insert(typed);
                             else if (text)
                                 text->textCursor().insertText(typed);
                         });
        QObject::connect(container, qOverload<int>(&cvnKBContainer::keypressed), this, [this](int key) {
            if (key == Qt::Key_Space && line)
                line->insert(QStringLiteral(" "));
            if (key == Qt::Key_Left && line)
                line->cursorBackward(false);
            if (key == Qt::Key_Right && line)
                line->cursorForward(false);
        });
        show();
    }

    cvnKeyButton* KeyNamed(const char* name) const
    {
        return container->findChild<cvnKeyButton*>(QString::fromLatin1(name));
    }

    // Taps as a person: a letter on its key (with Shift around it for an upper letter), "BS" the
    // screen's Backspace, "HOLD" Backspace held until the field is empty, "SP" the space bar,
    // "<" the cursor key to the left, a digit on the digits page and back.
    void Type(const std::string& script)
    {
        std::size_t at = 0;
        while (at < script.size()) {
            std::size_t end = script.find(' ', at);
            if (end == std::string::npos)
                end = script.size();
            const std::string word = script.substr(at, end - at);
            at = end + 1;
            if (word.empty())
                continue;
            if (word == "BS") {
                QTest::mouseClick(backspace, Qt::LeftButton);
            } else if (word == "HOLD") {
                QTest::mousePress(backspace, Qt::LeftButton);
                EXPECT_TRUE(QTest::qWaitFor([this] { return Content().isEmpty(); }, kLongPressWait));
                QTest::mouseRelease(backspace, Qt::LeftButton);
            } else if (word == "SP") {
                QTest::mouseClick(KeyNamed("spaceKey_2"), Qt::LeftButton);
            } else if (word == "<") {
                QTest::mouseClick(KeyNamed("moveRight"), Qt::LeftButton);
            } else if (word.size() == 1 && word[0] >= '0' && word[0] <= '9') {
                QTest::mouseClick(KeyNamed("symbolKey"), Qt::LeftButton);
                QTest::mouseClick(KeyNamed(("Num" + word).c_str()), Qt::LeftButton);
                QTest::mouseClick(KeyNamed("symbol1Key"), Qt::LeftButton);
                QTest::mouseClick(KeyNamed("alphaKey"), Qt::LeftButton);
            } else {
                TapLetter(U(word.c_str()));
            }
        }
    }

    QString Content() const
    {
        if (line)
            return line->text();
        return text ? text->toPlainText() : QString();
    }
    int Cursor() const
    {
        if (line)
            return line->cursorPosition();
        return text ? text->textCursor().position() : -1;
    }

    QPointer<QLineEdit> line;
    QPointer<QTextEdit> text;
    cvnKeyButton* backspace = nullptr;
    cvnKBContainer* container = nullptr;
    int ownBackspaces = 0;

private:
    void TapLetter(const QString& letter)
    {
        for (cvnKeyButton* key : container->keyboard()->widget(0)->findChildren<cvnKeyButton*>()) {
            if (key->buttonType() != cvnKeyButton::Regular)
                continue;
            if (key->keyStringLower() == letter) {
                QTest::mouseClick(key, Qt::LeftButton);
                return;
            }
            if (key->keyStringUpper() == letter) {
                QTest::mouseClick(KeyNamed("numKey_2"), Qt::LeftButton);
                QTest::mouseClick(key, Qt::LeftButton);
                QTest::mouseClick(KeyNamed("numKey_2"), Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no key types " << S(letter);
    }
};

// Shown and painted: the keyboard has met its screen.
void Painted(QWidget& screen)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.window()));
    screen.repaint();
    QCoreApplication::processEvents();
}

TEST_F(Kestra2KeyboardKOR, LettersComposeInTheLineEditAndBackspaceTakesThemApart)
{
    const struct {
        const char* start;
        int cursor;
        const char* keys;
        const char* text;
        int cursorAfter;
    } cases[] = {
        {"", 0, "ㄱ ㅏ", "가", 1},
        {"", 0, "ㄱ ㅏ ㄴ", "간", 1},
        // Two characters rewritten: the cursor stays after the second.
        {"각", 1, "ㅏ", "가가", 2},
        {"각", 1, "BS", "가", 1},
        {"각", 1, "BS BS", "ㄱ", 1},
        // The lone letter goes by an ordinary Backspace.
        {"각", 1, "BS BS BS", "", 0},
        {"나각", 1, "BS", "ㄴ각", 1},
        {"가나다", 3, "HOLD", "", 0},
        // No commit state: back behind a syllable, the letter joins it.
        {"가나", 2, "< ㄴ", "간나", 1},
        {"가", 1, "ㄲ", "갂", 1},
        {"", 0, "ㄷ ㄷ", "ㄸ", 1},
        // Digits and the space bar never join their neighbours.
        {"가", 1, "1 ㅏ", "가1ㅏ", 3},
        {"가", 1, "SP ㅏ", "가 ㅏ", 3},
        {"", 0, "BS", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + c.keys);
        HostScreen screen(&Screen(), HostScreen::LineEdit);
        ASSERT_NO_FATAL_FAILURE(Painted(screen));
        screen.line->setText(U(c.start));
        screen.line->setCursorPosition(c.cursor);
        screen.Type(c.keys);
        EXPECT_EQ(S(screen.Content()), c.text);
        EXPECT_EQ(screen.Cursor(), c.cursorAfter);
        // The keyboard took the screen's own key over.
        EXPECT_EQ(screen.ownBackspaces, 0);
    }
}

TEST_F(Kestra2KeyboardKOR, InATextEditTheInlineImageKeepsItsPlace)
{
    HostScreen screen(&Screen(), HostScreen::TextEdit);
    ASSERT_NO_FATAL_FAILURE(Painted(screen));
    screen.text->setHtml(QStringLiteral("<p>1&lt;2&amp;<img src=\"pin.png\"/></p>"));
    QTextCursor cursor = screen.text->textCursor();
    cursor.movePosition(QTextCursor::End);
    screen.text->setTextCursor(cursor);
    screen.Type("ㄱ ㅏ ㄴ");
    EXPECT_EQ(S(screen.Content()), S(U("1<2&") + QChar(0xFFFC) + U("간")));
    EXPECT_EQ(screen.Cursor(), 6);
    EXPECT_TRUE(screen.text->toHtml().contains(QStringLiteral("pin.png")));
    screen.Type("BS BS");
    EXPECT_EQ(S(screen.Content()), S(U("1<2&") + QChar(0xFFFC) + U("ㄱ")));
    // The lone letter goes by an ordinary Backspace; the image stays.
    screen.Type("BS");
    EXPECT_EQ(S(screen.Content()), S(U("1<2&") + QChar(0xFFFC)));
    EXPECT_TRUE(screen.text->toHtml().contains(QStringLiteral("pin.png")));
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(screen, QStringLiteral("Kestra2Keyboard_KOR_TextEdit")).isEmpty());
    // Held, Backspace empties the whole document.
    screen.Type("HOLD");
    EXPECT_TRUE(screen.Content().isEmpty());
    EXPECT_FALSE(screen.text->toHtml().contains(QStringLiteral("pin.png")));
}

TEST_F(Kestra2KeyboardKOR, WithoutAFieldLettersStaySingleAndBackspaceDoesNothing)
{
    HostScreen screen(&Screen(), HostScreen::NoField);
    ASSERT_NO_FATAL_FAILURE(Painted(screen));
    QSignalSpy typed(screen.container, qOverload<const QString&>(&cvnKBContainer::keypressed));
    screen.Type("ㄱ ㅏ BS");
    ASSERT_EQ(typed.count(), 2);
    EXPECT_EQ(S(typed.at(0).at(0).toString()), "ㄱ");
    EXPECT_EQ(S(typed.at(1).at(0).toString()), "ㅏ");
    EXPECT_EQ(screen.ownBackspaces, 0);
}

TEST_F(Kestra2KeyboardKOR, ASecondScreenEditsItsOwnFieldOnceTheFirstIsGone)
{
    auto first = std::make_unique<HostScreen>(&Screen(), HostScreen::LineEdit);
    ASSERT_NO_FATAL_FAILURE(Painted(*first));
    first->Type("ㄱ ㅏ");
    EXPECT_EQ(S(first->Content()), "가");
    // The library stays loaded: the second screen's keyboard is built by the same object.
    HostScreen second(&Screen(), HostScreen::LineEdit);
    second.raise();
    ASSERT_NO_FATAL_FAILURE(Painted(second));
    second.Type("ㅎ ㅏ");
    EXPECT_EQ(S(second.Content()), "하");
    EXPECT_EQ(S(first->Content()), "가");
    const QPointer<QLineEdit> firstField = first->line;
    first.reset();
    ASSERT_TRUE(firstField.isNull());
    EXPECT_TRUE(IsResident());
    second.Type("ㄴ BS BS ㅗ");
    EXPECT_EQ(S(second.Content()), "호");
    EXPECT_EQ(second.ownBackspaces, 0);
}

TEST_F(Kestra2KeyboardKOR, NothingOfItRemainsOnceTheScreensGo)
{
    {
        HostScreen screen(&Screen(), HostScreen::LineEdit);
        ASSERT_NO_FATAL_FAILURE(Painted(screen));
        screen.Type("ㄱ ㅏ");
        EXPECT_EQ(S(screen.Content()), "가");
        EXPECT_TRUE(IsResident());
    }
    for (QWidget* widget : QApplication::allWidgets())
        EXPECT_EQ(qobject_cast<cvnKeyButton*>(widget), nullptr) << S(widget->objectName());
    EXPECT_EQ(cvnLayouts::FindLayout(kLayout), nullptr);
    EXPECT_FALSE(IsResident());
}

}  // namespace
