// The Russian keyboard library in its device form: its registration on the registry it is handed,
// the keyboard the container builds from it (frame, proxy, all 149 keys), what its keys type, its
// translations, and that nothing of it stays once the container lets it go.
#include <QApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QResource>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <dlfcn.h>
#include <map>
#include <memory>
#include <string>
#include <unicode/uchar.h>
#include <vector>

#include "Ui_Proxy_Kestra2Keyboard_RUContainer.h"
#include "cvnCLayoutFactory.h"
#include "cvnCLayoutRegistry.h"
#include "cvnHost.h"
#include "cvnKBContainer.h"
#include "cvnKeyExtWidget.h"
#include "cvnKeyButton.h"
#include "cvnKeyboardLayoutName.h"
#include "cvnKeyboardPluginTest.h"
#include "cvnKeyboardTesting.h"
#include "cvnLayoutEntryPoints.h"
#include "cvnMultiPageKeyboard.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

const QString kLibrary = QStringLiteral("\\App\\Keyboards\\240x320\\Kestra2Keyboard_RU.so");
const QString kTranslation = QStringLiteral("\\App\\Keyboards\\240x320\\Kestra2Keyboard_RU_interleaved.qm");
const QString kPlainTranslation = QStringLiteral("\\App\\Keyboards\\240x320\\Kestra2Keyboard_RU_plain.qm");
constexpr char kLayout[] = "Kestra2Keyboard_RUContainer";
const QString kProxy = QStringLiteral("Kestra2Keyboard_RUContainer_proxy");
const std::string kContext = cvnKeyboardTesting::TranslationContextOf(kLayout);
// Far more than the one-second long press.
constexpr int kLongPressWait = 10000;

constexpr cvnKeyboardTesting::DeviceForm kForm{KESTRA2_RU_DEVICE_ROOT, KESTRA2_RU_PICTURES, KESTRA2_RU_PLUGIN_DIR,
                                               "Kestra2Keyboard_RU.so"};

std::string HostLibrary()
{
    return cvnKeyboardTesting::HostLibrary(kForm);
}

using cvnKeyboardTesting::Text;

class Kestra2KeyboardRU : public cvnKeyboardTesting::PluginTest {
protected:
    Kestra2KeyboardRU() : PluginTest(kForm, QRect(0, 88, 240, 232)) {}
};

TEST_F(Kestra2KeyboardRU, TwoRegistrationsAndOneRemovalLeaveTheName)
{
    void* module = dlopen(HostLibrary().c_str(), RTLD_NOW);
    ASSERT_NE(module, nullptr) << dlerror();
    auto registerLayout = reinterpret_cast<cvnLayoutRegisterEntry>(dlsym(module, kRegisterLayoutEntryName));
    auto unregisterLayout = reinterpret_cast<cvnLayoutUnregisterEntry>(dlsym(module, kUnregisterLayoutEntryName));
    ASSERT_NE(registerLayout, nullptr);
    ASSERT_NE(unregisterLayout, nullptr);
    EXPECT_EQ(cvnLayouts::KeyboardLayoutName(kLibrary.toStdU16String()), kLayout);
    {
        cvnKeyboardTesting::RecordingRegistry registry;
        EXPECT_EQ(registerLayout(&registry), 1);
        EXPECT_EQ(registerLayout(&registry), 1);
        ASSERT_EQ(registry.calls.size(), 2u);
        EXPECT_EQ(registry.calls[0].name, kLayout);
        EXPECT_EQ(registry.calls[0].factory, registry.calls[1].factory);
        EXPECT_NE(dynamic_cast<cvnCLayoutFactory*>(registry.calls[0].factory), nullptr);
        // Only the registry handed over.
        EXPECT_EQ(cvnLayouts::FindLayout(kLayout), nullptr);
        EXPECT_EQ(unregisterLayout(&registry), 1);
        EXPECT_EQ(registry.FindLayout(kLayout), registry.calls[0].factory);
        EXPECT_EQ(unregisterLayout(&registry), 1);
        EXPECT_EQ(registry.FindLayout(kLayout), nullptr);
        ASSERT_EQ(registry.calls.size(), 4u);
        EXPECT_FALSE(registry.calls[3].registers);
        EXPECT_EQ(registry.calls[3].name, kLayout);
    }
    EXPECT_EQ(registerLayout(nullptr), 1);
    EXPECT_EQ(unregisterLayout(nullptr), 1);
    dlclose(module);
    EXPECT_FALSE(cvnKeyboardTesting::IsResident(HostLibrary()));
}

// The proxy's entries in creation order.
using cvnKeyboardTesting::Entry;

std::vector<Entry> ExpectedEntries()
{
    const auto page = cvnKeyboardTesting::PageEntries;
    std::vector<Entry> all = {{"cvnMultiPageKeyboard", "Kestra2Keyboard_RU", 0}};
    const auto russian = page("Alpha_RU", "verticalLayout_13", {
        {"horizontalLayout_19", {"Num1_7", "Num2_7", "Num3_7", "Num4_7", "Num5_7", "Num6_7", "Num7_7", "Num8_7",
                                 "Num9_7", "Num0_7"}},
        {"horizontalLayout_GR1", {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"}},
        {"horizontalLayout_GR3", {"M", "N", "O", "P", "P_3", "Q", "R", "S", "V", "U", "W", "T"}},
        {"horizontalLayout_GR4", {"numKey_Shift", "X", "A_3", "B_3", "C_3", "D_3", "A_4", "B_4", "C_4", "A_7",
                                  "spaceKey_1"}},
        {"horizontalLayout_34", {"exclam_9", "at_9", "pound_9", "dollar_9", "percent_9", "caret_9", "ampersand_9",
                                 "star_9", "leftBrace_9", "rightBrace_9"}},
        {"horizontalLayout_35", {"plus_7", "dash_7", "equal_7", "tilt_7", "apostrophe_7", "less_7", "more_7",
                                 "pipe_7", "leftBracket_7", "rightBracket_7"}},
        {"horizontalLayout_36", {"prevPage_GR_2", "comma_7", "dot_7", "semicolon_7", "colon_7", "quote_7",
                                 "fslash_7", "bslash_7", "question_3"}},
        {"horizontalLayout_GR5", {"moveRight_7", "moveLeft_7", "||", "presetKey_1", "okKey_7"}},
    });
    const auto english = page("Alpha_EN", "verticalLayout_12", {
        {"horizontalLayout_ONE", {"Num1_6", "Num2_6", "Num3_6", "Num4_6", "Num5_6", "Num6_6", "Num7_6", "Num8_6",
                                  "Num9_6", "Num0_6"}},
        {"horizontalLayout_Q", {"Q_3", "W_3", "E_3", "R_3", "T_3", "Y_3", "U_3", "I_3", "O_3", "P_4"}},
        {"horizontalLayout_A", {"A_5", "S_3", "D_4", "F_3", "G_3", "H_3", "J_3", "K_3", "L_3"}},
        {"horizontalLayout_Shift", {"numKey_Shift2", "Z_3", "X_3", "C_5", "V_3", "B_5", "N_3", "M_3",
                                    "spaceKey_6"}},
        {"horizontalLayout_Ex", {"exclam_2", "at_2", "pound_2", "dollar_2", "percent_2", "caret_2", "ampersand_2",
                                 "star_2", "leftBrace_2", "rightBrace_2"}},
        {"horizontalLayout_Plus", {"plus_2", "dash_2", "equal_2", "tilt_2", "apostrophe_2", "less_2", "more_2",
                                   "pipe_2", "leftBracket_5", "rightBracket_5"}},
        {"horizontalLayout_RU", {"prevPage_RU", "comma_2", "dot_2", "semicolon_2", "colon_2", "quote_2",
                                 "fslash_2", "bslash_2", "question_2"}},
        {"horizontalLayout_Left", {"moveRight_6", "moveLeft_6", "||", "presetKey", "okKey_6"}},
    });
    all.insert(all.end(), russian.begin(), russian.end());
    all.insert(all.end(), english.begin(), english.end());
    return all;
}

TEST_F(Kestra2KeyboardRU, BuildsTheFrameAndRecordsEveryObjectInCreationOrder)
{
    std::unique_ptr<cvnKBContainer> container = MakeContainer();
    container->loadKeyboard(kLibrary, QString());
    ASSERT_NE(container->keyboard(), nullptr);
    cvnMultiPageKeyboard* keyboard = container->keyboard();
    QWidget* proxy = keyboard->parentWidget();
    ASSERT_NE(proxy, nullptr);
    QWidget* target = proxy->parentWidget();
    ASSERT_NE(target, nullptr);

    // Sizes and places as one table.
    const struct {
        const char* what;
        QRect actual;
        QRect expected;
    } frames[] = {
        {"target", QRect(QPoint(), target->size()), QRect(0, 0, 240, 232)},
        {"proxy", proxy->geometry(), QRect(0, 0, 240, 232)},
        {"keyboard", keyboard->geometry(), QRect(5, 0, 230, 232)},
    };
    for (const auto& frame : frames)
        EXPECT_EQ(frame.actual, frame.expected) << frame.what;
    EXPECT_EQ(target->objectName(), QString::fromLatin1(kLayout));
    EXPECT_EQ(proxy->objectName(), kProxy);
    EXPECT_EQ(keyboard->objectName(), QStringLiteral("Kestra2Keyboard_RU"));
    EXPECT_EQ(keyboard->minimumSize(), QSize(0, 232));
    EXPECT_EQ(keyboard->sizePolicy().verticalStretch(), 1);
    EXPECT_EQ(keyboard->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(target->findChildren<QWidget*>(Qt::FindDirectChildrenOnly), QList<QWidget*>{proxy});
    ASSERT_EQ(keyboard->count(), 2);
    EXPECT_EQ(keyboard->widget(0)->objectName(), QStringLiteral("Alpha_RU"));
    EXPECT_EQ(keyboard->widget(1)->objectName(), QStringLiteral("Alpha_EN"));
    EXPECT_EQ(Page(*container), QStringLiteral("Alpha_RU"));
    EXPECT_EQ(keyboard->widget(0)->findChildren<cvnKeyButton*>().size(), 78);
    EXPECT_EQ(keyboard->widget(1)->findChildren<cvnKeyButton*>().size(), 71);

    // The proxy: its class is Qt's plain widget, its entries every object in creation order.
    EXPECT_STREQ(proxy->metaObject()->className(), "QWidget");
    const auto& entries = static_cast<Ui_Proxy_Kestra2Keyboard_RUContainer*>(proxy)->entries;
    ASSERT_EQ(static_cast<Ui_Proxy_Kestra2Keyboard_RUContainer*>(proxy)->count, 172u);
    const auto expected = ExpectedEntries();
    ASSERT_EQ(expected.size(), 172u);
    cvnKeyboardTesting::ExpectEntries(entries.data(), expected);

    // Rows: each with stretch 1 in its page, no spacing; the margins that differ; the stretches of
    // the English shift row.
    for (const char* layoutName : {"verticalLayout_13", "verticalLayout_12"}) {
        auto* column = target->findChild<QVBoxLayout*>(QString::fromLatin1(layoutName));
        ASSERT_NE(column, nullptr);
        ASSERT_EQ(column->count(), 8);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(column->stretch(i), 1) << layoutName << " " << i;
        EXPECT_EQ(column->spacing(), 0);
        EXPECT_EQ(column->contentsMargins(), QMargins());
    }
    const struct {
        const char* row;
        QMargins margins;
    } margins[] = {
        {"horizontalLayout_GR3", QMargins(0, 0, 0, 0)}, {"horizontalLayout_36", QMargins(0, 0, 10, 0)},
        {"horizontalLayout_A", QMargins(10, 0, 10, 0)}, {"horizontalLayout_RU", QMargins(0, 0, 10, 0)},
        {"horizontalLayout_GR4", QMargins()},           {"horizontalLayout_Left", QMargins()},
    };
    for (const auto& m : margins) {
        auto* row = target->findChild<QHBoxLayout*>(QString::fromLatin1(m.row));
        ASSERT_NE(row, nullptr) << m.row;
        EXPECT_EQ(row->contentsMargins(), m.margins) << m.row;
        EXPECT_EQ(row->spacing(), 0) << m.row;
    }
    auto* shiftRow = target->findChild<QHBoxLayout*>(QStringLiteral("horizontalLayout_Shift"));
    ASSERT_NE(shiftRow, nullptr);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(shiftRow->stretch(i), i >= 1 && i <= 7 ? 1 : 0) << i;

    // Called by hand on a named target, the factory keeps the name; on a foreign one it does nothing.
    cvnILayoutFactory* factory = cvnLayouts::FindLayout(kLayout);
    ASSERT_NE(factory, nullptr);
    QWidget named;
    named.setObjectName(QStringLiteral("keyboardHere"));
    factory->Create(0, &named);
    EXPECT_EQ(named.objectName(), QStringLiteral("keyboardHere"));
    EXPECT_EQ(named.size(), QSize(240, 232));
    EXPECT_NE(named.findChild<QWidget*>(kProxy), nullptr);
    QWidget foreign;
    auto* impostor = new QWidget(&foreign);
    impostor->setObjectName(kProxy);
    factory->Retranslate(0, &foreign);
    EXPECT_EQ(foreign.children().size(), 1);
    EXPECT_TRUE(impostor->children().isEmpty());
}

// Every key as built and translated without a translation, shown nowhere yet.
using cvnKeyboardTesting::C;
using cvnKeyboardTesting::F;
using cvnKeyboardTesting::KeyCase;
using cvnKeyboardTesting::kCheckable;
using cvnKeyboardTesting::kExt;
using cvnKeyboardTesting::kNone;
using cvnKeyboardTesting::P;
using cvnKeyboardTesting::R;

const KeyCase kKeys[] = {
    {"Num1_7", R, F::A14, "key", "1", "1", "1", kNone, kNone, 0, 0, ""},
    {"Num2_7", R, F::A14, "key", "2", "2", "2", kNone, kNone, 0, 0, ""},
    {"Num3_7", R, F::A14, "key", "3", "3", "3", kNone, kNone, 0, 0, ""},
    {"Num4_7", R, F::A14, "key", "4", "4", "4", kNone, kNone, 0, 0, ""},
    {"Num5_7", R, F::A14, "key", "5", "5", "5", kNone, kNone, 0, 0, ""},
    {"Num6_7", R, F::A14, "key", "6", "6", "6", kNone, kNone, 0, 0, ""},
    {"Num7_7", R, F::A14, "key", "7", "7", "7", kNone, kNone, 0, 0, ""},
    {"Num8_7", R, F::A14, "key", "8", "8", "8", kNone, kNone, 0, 0, ""},
    {"Num9_7", R, F::A14, "key", "9", "9", "9", kNone, kNone, 0, 0, ""},
    {"Num0_7", R, F::A16, "key", "0", "0", "0", kNone, kNone, 0, 0, ""},
    {"A", R, F::A14, "key", "а", "А", "а", kNone, kNone, kExt, 0, ""},
    {"B", R, F::A14, "key", "б", "Б", "б", kNone, kNone, 0, 0, ""},
    {"C", R, F::A14, "key", "в", "В", "в", kNone, kNone, 0, 0, ""},
    {"D", R, F::A14, "key", "г", "Г", "г", kNone, kNone, 0, 0, ""},
    {"E", R, F::A14, "key", "д", "Д", "д", kNone, kNone, 0, 0, ""},
    {"F", R, F::A14, "key", "е", "Е", "е", kNone, kNone, 0, 0, ""},
    {"G", R, F::A14, "key", "ё", "Ё", "ё", kNone, kNone, 0, 0, ""},
    {"H", R, F::A14, "key", "ж", "Ж", "ж", kNone, kNone, 0, 0, ""},
    {"I", R, F::A14, "key", "з", "З", "з", kNone, kNone, 0, 0, ""},
    {"J", R, F::A14, "key", "и", "И", "и", kNone, kNone, 0, 0, ""},
    {"K", R, F::A14, "key", "й", "Й", "й", kNone, kNone, 0, 0, ""},
    {"L", R, F::A14, "key", "к", "К", "к", kNone, kNone, 0, 0, ""},
    {"M", R, F::A14, "key", "л", "Л", "л", kNone, kNone, 0, 0, ""},
    {"N", R, F::A14, "key", "м", "М", "м", kNone, kNone, 0, 0, ""},
    {"O", R, F::A14, "key", "н", "Н", "н", kNone, kNone, 0, 0, ""},
    {"P", R, F::A14, "key", "о", "О", "о", kNone, kNone, 0, 0, ""},
    {"P_3", R, F::A14, "key", "п", "П", "п", kNone, kNone, 0, 0, ""},
    {"Q", R, F::A14, "key", "р", "Р", "р", kNone, kNone, 0, 0, ""},
    {"R", R, F::A14, "key", "с", "С", "с", kNone, kNone, 0, 0, ""},
    {"S", R, F::A14, "key", "т", "Т", "т", kNone, kNone, 0, 0, ""},
    {"V", R, F::A14, "key", "х", "Х", "х", kNone, kNone, 0, 0, ""},
    {"U", R, F::A14, "key", "ф", "Ф", "ф", kNone, kNone, 0, 0, ""},
    {"W", R, F::A14, "key", "ц", "Ц", "ц", kNone, kNone, 0, 0, ""},
    {"T", R, F::A14, "key", "у", "У", "у", kNone, kNone, 0, 0, ""},
    {"numKey_Shift", C, F::none, "shift", "", "", "", Qt::Key_Shift, kNone, kCheckable, 25, ""},
    {"X", R, F::A14, "key", "ч", "Ч", "ч", kNone, kNone, 0, 0, ""},
    {"A_3", R, F::A14, "key", "ш", "Ш", "ш", kNone, kNone, kExt, 0, ""},
    {"B_3", R, F::A14, "key", "ь", "Ь", "ь", kNone, kNone, 0, 0, ""},
    {"C_3", R, F::A14, "key", "щ", "Щ", "щ", kNone, kNone, 0, 0, ""},
    {"D_3", R, F::A14, "key", "ъ", "Ъ", "ъ", kNone, kNone, 0, 0, ""},
    {"A_4", R, F::A14, "key", "ы", "Ы", "ы", kNone, kNone, kExt, 0, ""},
    {"B_4", R, F::A14, "key", "э", "Э", "э", kNone, kNone, 0, 0, ""},
    {"C_4", R, F::A14, "key", "ю", "Ю", "ю", kNone, kNone, 0, 0, ""},
    {"A_7", R, F::A14, "key", "я", "Я", "я", kNone, kNone, kExt, 0, ""},
    {"spaceKey_1", C, F::none, "space", "", "", "", Qt::Key_Space, Qt::Key_Return, 0, 25, ""},
    {"exclam_9", R, F::A14, "key", "!", "!", "!", kNone, kNone, 0, 0, ""},
    {"at_9", R, F::A14, "key", "@", "@", "@", kNone, kNone, 0, 0, ""},
    {"pound_9", R, F::A14, "key", "#", "#", "#", kNone, kNone, 0, 0, ""},
    {"dollar_9", R, F::A14, "key", "$", "$", "$", kNone, kNone, 0, 0, ""},
    {"percent_9", R, F::A14, "key", "%", "%", "%", kNone, kNone, 0, 0, ""},
    {"caret_9", R, F::A14, "key", "^", "^", "^", kNone, kNone, 0, 0, ""},
    {"ampersand_9", R, F::A16, "key", "&", "&", "&", kNone, kNone, 0, 0, ""},
    {"star_9", R, F::A14, "key", "*", "*", "*", kNone, kNone, 0, 0, ""},
    {"leftBrace_9", R, F::A14, "key", "(", "(", "(", kNone, kNone, 0, 0, ""},
    {"rightBrace_9", R, F::A14, "key", ")", ")", ")", kNone, kNone, 0, 0, ""},
    {"plus_7", R, F::A14, "key", "+", "+", "+", kNone, kNone, 0, 0, ""},
    {"dash_7", R, F::A14, "key", "-", "-", "-", kNone, kNone, 0, 0, ""},
    {"equal_7", R, F::A14, "key", "=", "=", "=", kNone, kNone, 0, 0, ""},
    {"tilt_7", R, F::A14, "key", "~", "~", "~", kNone, kNone, 0, 0, ""},
    {"apostrophe_7", R, F::A16, "key", "'", "'", "'", kNone, kNone, 0, 0, ""},
    {"less_7", R, F::A14, "key", "<", "<", "<", kNone, kNone, 0, 0, ""},
    {"more_7", R, F::A14, "key", ">", ">", ">", kNone, kNone, 0, 0, ""},
    {"pipe_7", R, F::A14, "key", "|", "|", "|", kNone, kNone, 0, 0, ""},
    {"leftBracket_7", R, F::A14, "key", "[", "[", "[", kNone, kNone, 0, 0, ""},
    {"rightBracket_7", R, F::A14, "key", "]", "]", "]", kNone, kNone, 0, 0, ""},
    {"prevPage_GR_2", P, F::P14, "page", "", "EN", "EN", kNone, kNone, 0, 35, "Alpha_EN"},
    {"comma_7", R, F::A14, "key", ",", ",", ",", kNone, kNone, 0, 0, ""},
    {"dot_7", R, F::A14, "key", ".", ".", ".", kNone, kNone, 0, 0, ""},
    {"semicolon_7", R, F::A14, "key", ";", ";", ";", kNone, kNone, 0, 0, ""},
    {"colon_7", R, F::A14, "key", ":", ":", ":", kNone, kNone, 0, 0, ""},
    {"quote_7", R, F::A14, "key", "\"", "\"", "\"", kNone, kNone, 0, 0, ""},
    {"fslash_7", R, F::A14, "key", "/", "/", "/", kNone, kNone, 0, 0, ""},
    {"bslash_7", R, F::A16, "key", "\\", "\\", "\\", kNone, kNone, 0, 0, ""},
    {"question_3", R, F::A16, "key", "?", "?", "?", kNone, kNone, 0, 0, ""},
    {"moveRight_7", C, F::B14, "left", "", "", "", Qt::Key_Left, kNone, 0, 0, ""},
    {"moveLeft_7", C, F::B14, "right", "", "", "", Qt::Key_Right, kNone, 0, 0, ""},
    {"presetKey_1", C, F::B14, "presets", "", "", "", Qt::Key_unknown, kNone, 0, 0, ""},
    {"okKey_7", C, F::B14, "ok", "", "", "", Qt::Key_Enter, kNone, 0, 0, ""},
    {"Num1_6", R, F::A14, "key", "1", "1", "1", kNone, kNone, 0, 0, ""},
    {"Num2_6", R, F::A14, "key", "2", "2", "2", kNone, kNone, 0, 0, ""},
    {"Num3_6", R, F::A14, "key", "3", "3", "3", kNone, kNone, 0, 0, ""},
    {"Num4_6", R, F::A14, "key", "4", "4", "4", kNone, kNone, 0, 0, ""},
    {"Num5_6", R, F::A14, "key", "5", "5", "5", kNone, kNone, 0, 0, ""},
    {"Num6_6", R, F::A14, "key", "6", "6", "6", kNone, kNone, 0, 0, ""},
    {"Num7_6", R, F::A14, "key", "7", "7", "7", kNone, kNone, 0, 0, ""},
    {"Num8_6", R, F::A14, "key", "8", "8", "8", kNone, kNone, 0, 0, ""},
    {"Num9_6", R, F::A14, "key", "9", "9", "9", kNone, kNone, 0, 0, ""},
    {"Num0_6", R, F::A16, "key", "0", "0", "0", kNone, kNone, 0, 0, ""},
    {"Q_3", R, F::A14, "key", "q", "Q", "q", kNone, kNone, 0, 0, ""},
    {"W_3", R, F::A14, "key", "w", "W", "w", kNone, kNone, 0, 0, ""},
    {"E_3", R, F::A16, "key", "e", "EÈÉÊË", "eèéêë", kNone, kNone, kExt, 0, ""},
    {"R_3", R, F::A14, "key", "r", "R", "r", kNone, kNone, 0, 0, ""},
    {"T_3", R, F::A14, "key", "t", "TÞ", "tþ", kNone, kNone, kExt, 0, ""},
    {"Y_3", R, F::A14, "key", "y", "YÝ", "yýÿ", kNone, kNone, kExt, 0, ""},
    {"U_3", R, F::A14, "key", "u", "UÙÚÛÜ", "uùúûü", kNone, kNone, kExt, 0, ""},
    {"I_3", R, F::A14, "key", "i", "IÌÍÎÏ", "iìíîï", kNone, kNone, kExt, 0, ""},
    {"O_3", R, F::A14, "key", "o", "OÒÓÔÕÖØ", "oòóôõöø", kNone, kNone, kExt, 0, ""},
    {"P_4", R, F::A14, "key", "p", "P", "p", kNone, kNone, 0, 0, ""},
    {"A_5", R, F::A16, "key", "a", "AÀÁÂÃÄÅÆ", "aàáâãäåæ", kNone, kNone, kExt, 0, ""},
    {"S_3", R, F::A14, "key", "s", "S", "sß", kNone, kNone, kExt, 0, ""},
    {"D_4", R, F::A14, "key", "d", "DÐ", "dð", kNone, kNone, kExt, 0, ""},
    {"F_3", R, F::A14, "key", "f", "F", "f", kNone, kNone, 0, 0, ""},
    {"G_3", R, F::A14, "key", "g", "G", "g", kNone, kNone, 0, 0, ""},
    {"H_3", R, F::A14, "key", "h", "H", "h", kNone, kNone, 0, 0, ""},
    {"J_3", R, F::A14, "key", "j", "J", "j", kNone, kNone, 0, 0, ""},
    {"K_3", R, F::A14, "key", "k", "K", "k", kNone, kNone, 0, 0, ""},
    {"L_3", R, F::A14, "key", "l", "L", "l", kNone, kNone, 0, 0, ""},
    {"numKey_Shift2", C, F::B14, "shift", "", "", "", Qt::Key_Shift, kNone, kCheckable, 0, ""},
    {"Z_3", R, F::A14, "key", "z", "Z", "z", kNone, kNone, 0, 0, ""},
    {"X_3", R, F::A14, "key", "x", "X", "x", kNone, kNone, 0, 0, ""},
    {"C_5", R, F::A14, "key", "c", "CÇ", "cç", kNone, kNone, kExt, 0, ""},
    {"V_3", R, F::A14, "key", "v", "V", "v", kNone, kNone, 0, 0, ""},
    {"B_5", R, F::A16, "key", "b", "B", "b", kNone, kNone, 0, 0, ""},
    {"N_3", R, F::A14, "key", "n", "NÑ", "nñ", kNone, kNone, kExt, 0, ""},
    {"M_3", R, F::A14, "key", "m", "M", "m", kNone, kNone, 0, 0, ""},
    {"spaceKey_6", C, F::B14, "space", "", "", "", Qt::Key_Space, Qt::Key_Return, 0, 0, ""},
    {"exclam_2", R, F::A14, "key", "!", "!", "!", kNone, kNone, 0, 0, ""},
    {"at_2", R, F::A14, "key", "@", "@", "@", kNone, kNone, 0, 0, ""},
    {"pound_2", R, F::A14, "key", "#", "#", "#", kNone, kNone, 0, 0, ""},
    {"dollar_2", R, F::A14, "key", "$", "$", "$", kNone, kNone, 0, 0, ""},
    {"percent_2", R, F::A14, "key", "%", "%", "%", kNone, kNone, 0, 0, ""},
    {"caret_2", R, F::A14, "key", "^", "^", "^", kNone, kNone, 0, 0, ""},
    {"ampersand_2", R, F::A16, "key", "&", "&", "&", kNone, kNone, 0, 0, ""},
    {"star_2", R, F::A14, "key", "*", "*", "*", kNone, kNone, 0, 0, ""},
    {"leftBrace_2", R, F::A14, "key", "(", "(", "(", kNone, kNone, 0, 0, ""},
    {"rightBrace_2", R, F::A14, "key", ")", ")", ")", kNone, kNone, 0, 0, ""},
    {"plus_2", R, F::A14, "key", "+", "+", "+", kNone, kNone, 0, 0, ""},
    {"dash_2", R, F::A14, "key", "-", "-", "-", kNone, kNone, 0, 0, ""},
    {"equal_2", R, F::A14, "key", "=", "=", "=", kNone, kNone, 0, 0, ""},
    {"tilt_2", R, F::A14, "key", "~", "~", "~", kNone, kNone, 0, 0, ""},
    {"apostrophe_2", R, F::A16, "key", "'", "'", "'", kNone, kNone, 0, 0, ""},
    {"less_2", R, F::A14, "key", "<", "<", "<", kNone, kNone, 0, 0, ""},
    {"more_2", R, F::A14, "key", ">", ">", ">", kNone, kNone, 0, 0, ""},
    {"pipe_2", R, F::A14, "key", "|", "|", "|", kNone, kNone, 0, 0, ""},
    {"leftBracket_5", R, F::A14, "key", "[", "[", "[", kNone, kNone, 0, 0, ""},
    {"rightBracket_5", R, F::A14, "key", "]", "]", "]", kNone, kNone, 0, 0, ""},
    {"prevPage_RU", P, F::P14, "page", "", "RU", "RU", kNone, kNone, 0, 35, "Alpha_RU"},
    {"comma_2", R, F::A14, "key", ",", ",", ",", kNone, kNone, 0, 0, ""},
    {"dot_2", R, F::A14, "key", ".", ".", ".", kNone, kNone, 0, 0, ""},
    {"semicolon_2", R, F::A14, "key", ";", ";", ";", kNone, kNone, 0, 0, ""},
    {"colon_2", R, F::A14, "key", ":", ":", ":", kNone, kNone, 0, 0, ""},
    {"quote_2", R, F::A14, "key", "\"", "\"", "\"", kNone, kNone, 0, 0, ""},
    {"fslash_2", R, F::A14, "key", "/", "/", "/", kNone, kNone, 0, 0, ""},
    {"bslash_2", R, F::A16, "key", "\\", "\\", "\\", kNone, kNone, 0, 0, ""},
    {"question_2", R, F::A16, "key", "?", "?", "?", kNone, kNone, 0, 0, ""},
    {"moveRight_6", C, F::B14, "left", "", "", "", Qt::Key_Left, kNone, 0, 0, ""},
    {"moveLeft_6", C, F::B14, "right", "", "", "", Qt::Key_Right, kNone, 0, 0, ""},
    {"presetKey", C, F::B14, "presets", "", "", "", Qt::Key_unknown, kNone, 0, 0, ""},
    {"okKey_6", C, F::B14, "ok", "", "", "", Qt::Key_Enter, kNone, 0, 0, ""},
};

TEST_F(Kestra2KeyboardRU, EveryKeyHasItsKindCodesFlagsSizeFontFacesAndTexts)
{
    // Not shown: showing puts a key's current string on it in place of its text.
    std::unique_ptr<cvnKBContainer> container = MakeContainer(false);
    container->loadKeyboard(kLibrary, QString());
    ASSERT_NE(container->keyboard(), nullptr);
    ASSERT_EQ(std::size(kKeys), 149u);
    cvnKeyboardTesting::ExpectKeys(*container, kKeys, 78);
    // Written through the widget's own properties, not as dynamic ones.
    EXPECT_TRUE(Key(*container, "A")->dynamicPropertyNames().isEmpty());
    EXPECT_TRUE(Key(*container, "E_3")->dynamicPropertyNames().isEmpty());
}

TEST_F(Kestra2KeyboardRU, CyrillicStringsAreTheAlphabetAndVariantUppersTheLowersUppercase)
{
    std::unique_ptr<cvnKBContainer> container = MakeContainer(false);
    container->loadKeyboard(kLibrary, QString());
    ASSERT_NE(container->keyboard(), nullptr);
    std::vector<char16_t> lowers;
    for (cvnKeyButton* key : container->keyboard()->widget(0)->findChildren<cvnKeyButton*>()) {
        const QString lower = key->keyStringLower();
        if (lower.size() != 1 || lower.at(0).unicode() < 0x400)
            continue;
        SCOPED_TRACE(key->objectName().toStdString());
        lowers.push_back(lower.at(0).unicode());
        ASSERT_EQ(key->keyStringUpper().size(), 1);
        EXPECT_EQ(static_cast<UChar32>(key->keyStringUpper().at(0).unicode()), u_toupper(lower.at(0).unicode()));
        EXPECT_TRUE(u_islower(lower.at(0).unicode()));
    }
    std::sort(lowers.begin(), lowers.end());
    std::vector<char16_t> alphabet;
    for (char16_t c = 0x430; c <= 0x44f; ++c)
        alphabet.push_back(c);
    alphabet.push_back(0x451);
    EXPECT_EQ(lowers, alphabet);

    // The English variants: each upper character is its lower's uppercase, save ß and ÿ, which have
    // no capital in Latin-1 and stand only in the lower strings.
    int variantKeys = 0;
    for (cvnKeyButton* key : container->keyboard()->widget(1)->findChildren<cvnKeyButton*>()) {
        if (!key->hasExtChar())
            continue;
        ++variantKeys;
        SCOPED_TRACE(key->objectName().toStdString());
        QString expected;
        for (const QChar c : key->keyStringLower()) {
            if (c.unicode() == 0xdf || c.unicode() == 0xff)
                continue;
            expected += QChar(static_cast<char16_t>(u_toupper(c.unicode())));
        }
        EXPECT_EQ(key->keyStringUpper(), expected);
        for (const QChar c : key->keyStringLower())
            EXPECT_TRUE(c.unicode() < 0x80 || (c.unicode() >= 0xc0 && c.unicode() <= 0xff));
    }
    EXPECT_EQ(variantKeys, 11);
}

TEST_F(Kestra2KeyboardRU, KeysTypeShiftAcrossPagesAndSendTheirCodesOnTapAndHold)
{
    std::unique_ptr<cvnKBContainer> container = MakeContainer();
    container->loadKeyboard(kLibrary, QString());
    ASSERT_NE(container->keyboard(), nullptr);
    Settle();
    QSignalSpy texts(container.get(), qOverload<const QString&>(&cvnKBContainer::keypressed));
    QSignalSpy codes(container.get(), qOverload<int>(&cvnKBContainer::keypressed));
    QSignalSpy variants(container->keyboard(), &cvnMultiPageKeyboard::extendedChars);
    const auto tap = [&](const char* name) {
        cvnKeyButton* key = Key(*container, name);
        EXPECT_TRUE(key->isVisible()) << name;
        QTest::mouseClick(key, Qt::LeftButton);
    };
    const auto hold = [&](const char* name, QSignalSpy& spy) {
        cvnKeyButton* key = Key(*container, name);
        const qsizetype before = spy.count();
        QTest::mousePress(key, Qt::LeftButton);
        const bool sent = QTest::qWaitFor([&] { return spy.count() > before; }, kLongPressWait);
        QTest::mouseRelease(key, Qt::LeftButton);
        return sent;
    };

    // Taps, shift off then on: letters and symbols type their strings.
    const struct {
        const char* key;
        const char16_t* off;
        const char16_t* on;
    } typed[] = {
        {"X", u"\u0447", u"\u0427"}, {"G", u"\u0451", u"\u0401"}, {"T", u"\u0443", u"\u0423"},
        {"A", u"\u0430", u"\u0410"}, {"Num0_7", u"0", u"0"},      {"leftBrace_9", u"(", u"("},
        {"pipe_7", u"|", u"|"},      {"quote_7", u"\"", u"\""},   {"bslash_7", u"\\", u"\\"},
    };
    for (const bool shifted : {false, true}) {
        for (const auto& t : typed) {
            SCOPED_TRACE(std::string(t.key) + (shifted ? " shifted" : ""));
            texts.clear();
            tap(t.key);
            ASSERT_EQ(texts.count(), 1);
            EXPECT_EQ(texts.at(0).at(0).toString(), Text(shifted ? t.on : t.off));
            EXPECT_EQ(Key(*container, t.key)->text(), Text(shifted ? t.on : t.off));
        }
        if (!shifted) {
            codes.clear();
            tap("numKey_Shift");
            EXPECT_EQ(codes.count(), 0) << "the shift key sends no code";
        }
    }
    // Shift reaches the English page, which the page key shows; its shift key turns it off on both.
    EXPECT_EQ(Key(*container, "prevPage_GR_2")->text(), QStringLiteral("EN"));
    tap("prevPage_GR_2");
    EXPECT_EQ(Page(*container), QStringLiteral("Alpha_EN"));
    Settle();
    EXPECT_EQ(Key(*container, "Q_3")->text(), QStringLiteral("Q"));
    EXPECT_EQ(Key(*container, "E_3")->text(), QStringLiteral("E"));
    tap("numKey_Shift2");
    EXPECT_EQ(Key(*container, "Q_3")->text(), QStringLiteral("q"));
    EXPECT_EQ(Key(*container, "X")->text(), Text(u"\u0447"));
    texts.clear();
    tap("E_3");
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts.at(0).at(0).toString(), QStringLiteral("e"));

    // Held keys with variants offer their whole string; the release types nothing. A tap between
    // closes the strip the first opened.
    texts.clear();
    ASSERT_TRUE(hold("E_3", variants));
    EXPECT_EQ(variants.last().at(0).toString(), Text(u"e\u00e8\u00e9\u00ea\u00eb"));
    EXPECT_EQ(texts.count(), 0);
    tap("Q_3");
    ASSERT_TRUE(hold("S_3", variants));
    EXPECT_EQ(variants.last().at(0).toString(), Text(u"s\u00df"));
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts.at(0).at(0).toString(), QStringLiteral("q"));

    // Control keys on both pages: a tap sends the code alone.
    const struct {
        const char* page;
        const char* key;
        int code;
    } controls[] = {
        {"Alpha_EN", "okKey_6", Qt::Key_Enter},          {"Alpha_EN", "moveRight_6", Qt::Key_Left},
        {"Alpha_EN", "moveLeft_6", Qt::Key_Right},       {"Alpha_EN", "presetKey", Qt::Key_unknown},
        {"Alpha_EN", "spaceKey_6", Qt::Key_Space},       {"Alpha_RU", "okKey_7", Qt::Key_Enter},
        {"Alpha_RU", "moveRight_7", Qt::Key_Left},       {"Alpha_RU", "moveLeft_7", Qt::Key_Right},
        {"Alpha_RU", "presetKey_1", Qt::Key_unknown},    {"Alpha_RU", "spaceKey_1", Qt::Key_Space},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.key);
        if (Page(*container) != QString::fromLatin1(c.page))
            tap(c.page == std::string("Alpha_RU") ? "prevPage_RU" : "prevPage_GR_2");
        ASSERT_EQ(Page(*container), QString::fromLatin1(c.page));
        codes.clear();
        texts.clear();
        tap(c.key);
        ASSERT_EQ(codes.count(), 1);
        EXPECT_EQ(codes.at(0).at(0).toInt(), c.code);
        EXPECT_EQ(texts.count(), 0);
        EXPECT_TRUE(Key(*container, c.key)->text().isEmpty());
    }

    // On the Russian page now: a held Cyrillic key with variants offers its one letter, the held
    // space bar sends Return alone.
    ASSERT_TRUE(hold("A_3", variants));
    EXPECT_EQ(variants.last().at(0).toString(), Text(u"\u0448"));
    codes.clear();
    ASSERT_TRUE(hold("spaceKey_1", codes));
    ASSERT_EQ(codes.count(), 1);
    EXPECT_EQ(codes.at(0).at(0).toInt(), static_cast<int>(Qt::Key_Return));
}

TEST_F(Kestra2KeyboardRU, OnlyTheInterleavedContextRelabelsAndNeverTheCyrillicLetters)
{
    std::unique_ptr<cvnKBContainer> container = MakeContainer(false);
    using Texts = cvnKeyboardTesting::KeyTexts;
    const struct {
        const char* key;
        Texts untranslated;
        Texts translated;
    } cases[] = {
        {"Num1_7", {"1", "1", "1", "1", "1", ""}, {"١", "١", "١", "١", "١", ""}},
        {"Num1_6", {"1", "1", "1", "1", "1", ""}, {"١", "١", "١", "١", "١", ""}},
        {"comma_7", {",", ",", ",", ",", ",", ""}, {"،", "،", "،", "،", "،", ""}},
        {"comma_2", {",", ",", ",", ",", ",", ""}, {"،", "،", "،", "،", "،", ""}},
        {"Q_3", {"q", "Q", "q", "Q", "q", ""}, {"я", "Я", "я", "Я", "я", ""}},
        {"E_3", {"e", "EÈÉÊË", "eèéêë", "EÈÉÊË", "eèéêë", ""}, {"е", "EÈÉÊË", "eèéêë", "ЕЁ", "её", ""}},
        {"prevPage_GR_2", {"", "EN", "EN", "EN", "EN", "Alpha_EN"}, {"", "АН", "АН", "АН", "АН", "Alpha_EN"}},
        {"prevPage_RU", {"", "RU", "RU", "RU", "RU", "Alpha_RU"}, {"", "РУ", "РУ", "РУ", "РУ", "Nowhere"}},
        {"A", {"а", "А", "а", "А", "а", ""}, {"а", "А", "а", "А", "а", ""}},
        {"spaceKey_6", {"", "", "", "", "", ""}, {"", "", "", "", "", ""}},
    };
    for (const bool interleaved : {false, true}) {
        SCOPED_TRACE(interleaved ? "interleaved context" : "plain layout name");
        container->loadKeyboard(kLibrary, interleaved ? kTranslation : kPlainTranslation);
        ASSERT_NE(container->keyboard(), nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key);
            const Texts& want = interleaved ? c.translated : c.untranslated;
            cvnKeyboardTesting::ExpectKeyTexts(Key(*container, c.key), want);
        }
    }
    // A page key naming no page leaves the current page.
    container->keyboard()->setPageByName(QStringLiteral("Alpha_EN"));
    container->show();
    Settle();
    QTest::mouseClick(Key(*container, "prevPage_RU"), Qt::LeftButton);
    EXPECT_EQ(Page(*container), QStringLiteral("Alpha_EN"));
}

TEST_F(Kestra2KeyboardRU, EveryRunLooksUpItsTextsAnewInTheLongContext)
{
    std::unique_ptr<cvnKBContainer> container = MakeContainer(false);
    container->loadKeyboard(kLibrary, QString());
    ASSERT_NE(container->keyboard(), nullptr);
    cvnILayoutFactory* factory = cvnLayouts::FindLayout(kLayout);
    ASSERT_NE(factory, nullptr);
    QWidget* target = container->keyboard()->parentWidget()->parentWidget();

    // Something set between runs is set again: cleared keys, emptied space bar, window title.
    Key(*target, "X")->setKeys(QStringLiteral("stale"));
    Key(*target, "spaceKey_1")->setKeyStringLower(QStringLiteral("stale"));
    container->keyboard()->setWindowTitle(QStringLiteral("stale"));
    Key(*target, "okKey_7")->setKeys(QStringLiteral("kept"));

    cvnKeyboardTesting::RecordingTranslator recorder(kContext);
    QCoreApplication::installTranslator(&recorder);
    factory->Retranslate(0, target);
    const std::vector<std::string> first = recorder.sources;
    factory->Retranslate(0, target);
    QCoreApplication::removeTranslator(&recorder);

    EXPECT_EQ(first.size(), 498u);
    EXPECT_EQ(recorder.sources.size(), 996u);
    EXPECT_EQ(recorder.withDisambiguation, 0);
    ASSERT_GE(first.size(), 5u);
    // The first key's five values, each its own look-up, and the last look-up is the English page key's page.
    EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 5), std::vector<std::string>(5, "1"));
    const auto page = std::find(first.begin(), first.end(), "Alpha_RU");
    ASSERT_NE(page, first.end());
    EXPECT_EQ(first.end() - page, 1 + 8 * 5);
    // No Cyrillic source is ever looked up.
    for (const std::string& source : first)
        EXPECT_LT(static_cast<unsigned char>(source.front()), 0xd0u) << source;

    EXPECT_TRUE(Key(*target, "X")->keys().isEmpty());
    EXPECT_TRUE(Key(*target, "spaceKey_1")->keyStringLower().isEmpty());
    EXPECT_TRUE(container->keyboard()->windowTitle().isEmpty());
    EXPECT_EQ(Key(*target, "okKey_7")->keys(), QStringLiteral("kept"));
}

TEST_F(Kestra2KeyboardRU, NothingOfItRemainsOnceTheContainerGoesAndItLoadsAgainClean)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::unique_ptr<cvnKBContainer> container = MakeContainer();
        container->loadKeyboard(kLibrary, kTranslation);
        ASSERT_NE(container->keyboard(), nullptr);
        Settle();
        EXPECT_TRUE(cvnKeyboardTesting::IsResident(HostLibrary()));
        const QPointer<QWidget> proxy = container->findChild<QWidget*>(kProxy);
        const QPointer<QWidget> key = Key(*container, "A");
        ASSERT_FALSE(proxy.isNull());
        container.reset();
        EXPECT_TRUE(proxy.isNull());
        EXPECT_TRUE(key.isNull());
        for (QWidget* widget : QApplication::allWidgets())
            EXPECT_EQ(qobject_cast<cvnKeyButton*>(widget), nullptr) << widget->objectName().toStdString();
        EXPECT_EQ(cvnLayouts::FindLayout(kLayout), nullptr);
        EXPECT_FALSE(cvnKeyboardTesting::IsResident(HostLibrary()));
    }
    // Qt's font cache still holds the keys' fonts: their texts must not have gone with the library.
    QFont font(QString::fromLatin1("Arial"), 14, QFont::Bold);
    EXPECT_GT(QFontMetrics(font).height(), 0);
}

TEST_F(Kestra2KeyboardRU, ScreenshotOfEveryPage)
{
    std::unique_ptr<cvnKBContainer> container = MakeContainer();
    container->loadKeyboard(kLibrary, QString());
    ASSERT_NE(container->keyboard(), nullptr);
    for (const char* page : {"Alpha_RU", "Alpha_EN"}) {
        container->keyboard()->setPageByName(QString::fromLatin1(page));
        Settle();
        EXPECT_EQ(Page(*container), QString::fromLatin1(page));
        EXPECT_FALSE(
            cvnWidgetTesting::SaveScreenshot(*container, QStringLiteral("Kestra2Keyboard_RU_") + page).isEmpty());
    }
}

}  // namespace
