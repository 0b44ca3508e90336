// The Greek keyboard library in its device form: its registration on the registry it is handed,
// the keyboard the container builds from it (frame, proxy, all 140 keys), what its keys type, its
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
#include <unicode/unorm2.h>
#include <vector>

#include "Ui_Impl_Kestra2Keyboard_GRContainer.h"
#include "Ui_Proxy_Kestra2Keyboard_GRContainer.h"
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

const QString kLibrary = QStringLiteral("\\App\\Keyboards\\240x320\\Kestra2Keyboard_GR.so");
const QString kTranslation = QStringLiteral("\\App\\Keyboards\\240x320\\Kestra2Keyboard_GR_interleaved.qm");
const QString kPlainTranslation = QStringLiteral("\\App\\Keyboards\\240x320\\Kestra2Keyboard_GR_plain.qm");
constexpr char kLayout[] = "Kestra2Keyboard_GRContainer";
const QString kProxy = QStringLiteral("Kestra2Keyboard_GRContainer_proxy");
const std::string kContext = cvnKeyboardTesting::TranslationContextOf(kLayout);
// Far more than the one-second long press.
constexpr int kLongPressWait = 10000;

constexpr cvnKeyboardTesting::DeviceForm kForm{KESTRA2_GR_DEVICE_ROOT, KESTRA2_GR_PICTURES, KESTRA2_GR_PLUGIN_DIR,
                                               "Kestra2Keyboard_GR.so"};

std::string HostLibrary()
{
    return cvnKeyboardTesting::HostLibrary(kForm);
}

using cvnKeyboardTesting::Text;

class Kestra2KeyboardGR : public cvnKeyboardTesting::PluginTest {
protected:
    Kestra2KeyboardGR() : PluginTest(kForm, QRect(0, 88, 240, 232)) {}
};

// A factory registered under the name before the library's.
class EarlierFactory : public cvnCLayoutFactory {
public:
    void setupUi(int, QWidget*) override {}
    void retranslateUi(int, QWidget*) override {}
};

TEST_F(Kestra2KeyboardGR, RegistersOnTheRegistryHandedOverAndUnregistersOnlyItsOwnEntry)
{
    void* module = dlopen(HostLibrary().c_str(), RTLD_NOW);
    ASSERT_NE(module, nullptr) << dlerror();
    auto registerLayout = reinterpret_cast<cvnLayoutRegisterEntry>(dlsym(module, kRegisterLayoutEntryName));
    auto unregisterLayout = reinterpret_cast<cvnLayoutUnregisterEntry>(dlsym(module, kUnregisterLayoutEntryName));
    ASSERT_NE(registerLayout, nullptr);
    ASSERT_NE(unregisterLayout, nullptr);
    EXPECT_EQ(cvnLayouts::KeyboardLayoutName(kLibrary.toStdU16String()), kLayout);
    {
        EarlierFactory earlier;
        cvnKeyboardTesting::RecordingRegistry registry;
        registry.RegisterLayout(kLayout, &earlier);
        EXPECT_EQ(registerLayout(&registry), 1);
        ASSERT_EQ(registry.calls.size(), 2u);
        cvnILayoutFactory* greek = registry.calls[1].factory;
        EXPECT_EQ(registry.calls[1].name, kLayout);
        EXPECT_NE(dynamic_cast<Ui_Impl_Kestra2Keyboard_GRContainer*>(greek), nullptr);
        EXPECT_EQ(registry.FindLayout(kLayout), greek);
        // Only the registry handed over.
        EXPECT_EQ(cvnLayouts::FindLayout(kLayout), nullptr);

        // Twice registered, once removed: the name still gives the library's factory.
        EXPECT_EQ(registerLayout(&registry), 1);
        EXPECT_EQ(unregisterLayout(&registry), 1);
        EXPECT_EQ(registry.FindLayout(kLayout), greek);
        // Its last entry gone, the earlier factory of the name is found again.
        EXPECT_EQ(unregisterLayout(&registry), 1);
        EXPECT_EQ(registry.FindLayout(kLayout), &earlier);
        // Not registered any more: nothing changes.
        EXPECT_EQ(unregisterLayout(&registry), 1);
        EXPECT_EQ(registry.FindLayout(kLayout), &earlier);
        ASSERT_EQ(registry.calls.size(), 6u);
        for (std::size_t i = 3; i < 6; ++i) {
            EXPECT_FALSE(registry.calls[i].registers) << i;
            EXPECT_EQ(registry.calls[i].name, kLayout) << i;
            EXPECT_EQ(registry.calls[i].factory, greek) << i;
        }
        registry.UnregisterLayout(kLayout, &earlier);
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
    std::vector<Entry> all = {{"cvnMultiPageKeyboard", "Kestra2Keyboard_GR", 0}};
    const auto greek = page("Alpha_GR", "verticalLayout_13", {
        {"horizontalLayout", {"Num1_7", "Num2_7", "Num3_7", "Num4_7", "Num5_7", "Num6_7", "Num7_7", "Num8_7",
                              "Num9_7", "Num0_7"}},
        {"horizontalLayout_GR1", {"A_GR", "B_GR", "C_GR", "D_GR", "E_GR", "F_GR", "G_GR", "H_GR", "I_GR", "J_GR"}},
        {"horizontalLayout_GR3", {"K_GR", "L_GR", "M_GR", "N_GR", "O_GR", "P_GR", "Q_GR", "R_GR", "S_GR"}},
        {"horizontalLayout_GR4", {"numKey_Shift", "|", "T_GR", "U_GR", "V_GR", "W_GR", "X_GR", "|", "spaceKey_1"}},
        {"horizontalLayout_3", {"exclam_9", "at_9", "pound_9", "dollar_9", "percent_9", "caret_9", "ampersand_9",
                                "star_9", "leftBrace_9", "rightBrace_9"}},
        {"horizontalLayout_5", {"plus_7", "dash_7", "equal_7", "tilt_7", "apostrophe_7", "less_7", "more_7",
                                "pipe_7", "leftBracket_7", "rightBracket_7"}},
        {"horizontalLayout_6", {"prevPage_GR_2", "comma_7", "dot_7", "semicolon_7", "colon_7", "quote_7",
                                "fslash_7", "bslash_7", "question_3"}},
        {"horizontalLayout_GR5", {"moveRight_7", "moveLeft_7", "||", "presetKey_1", "okKey_7"}},
    });
    const auto english = page("Alpha_EN", "verticalLayout_12", {
        {"horizontalLayout_ONE", {"Num1_6", "Num2_6", "Num3_6", "Num4_6", "Num5_6", "Num6_6", "Num7_6", "Num8_6",
                                  "Num9_6", "Num0_6"}},
        {"horizontalLayout_Q", {"Q", "W", "E", "R", "T", "Y_2", "U", "I", "O", "P"}},
        {"horizontalLayout_A", {"A", "S", "D", "F", "G", "H", "J", "K", "L"}},
        {"horizontalLayout_Shift", {"numKey_Shift2", "Z_2", "X", "C", "V", "B", "N", "M", "spaceKey_3"}},
        {"horizontalLayout_Ex", {"exclam", "at", "pound", "dollar", "percent", "caret", "ampersand", "star",
                                 "leftBrace", "rightBrace"}},
        {"horizontalLayout_Plus", {"plus", "dash", "equal", "tilt", "apostrophe", "less", "more", "pipe",
                                   "leftBracket_5", "rightBracket_5"}},
        {"horizontalLayout_GR", {"prevPage_GR", "comma", "dot", "semicolon", "colon", "quote", "fslash", "bslash",
                                 "question"}},
        {"horizontalLayout_Left", {"moveRight_6", "moveLeft_6", "||", "presetKey", "okKey_6"}},
    });
    all.insert(all.end(), greek.begin(), greek.end());
    all.insert(all.end(), english.begin(), english.end());
    return all;
}

TEST_F(Kestra2KeyboardGR, BuildsTheFrameAndRecordsEveryObjectInCreationOrder)
{
    std::unique_ptr<cvnKBContainer> container = MakeContainer();
    container->loadKeyboard(kLibrary, QString());
    ASSERT_NE(container->keyboard(), nullptr);
    cvnMultiPageKeyboard* keyboard = container->keyboard();
    QWidget* proxy = keyboard->parentWidget();
    ASSERT_NE(proxy, nullptr);
    QWidget* target = proxy->parentWidget();
    ASSERT_NE(target, nullptr);

    const struct {
        const char* what;
        QRect actual;
        QRect expected;
    } frames[] = {
        {"target", QRect(QPoint(), target->size()), QRect(0, 0, 240, 232)},
        {"proxy", proxy->geometry(), QRect(0, 0, 240, 232)},
        {"keyboard", keyboard->geometry(), QRect(10, 0, 220, 232)},
    };
    for (const auto& frame : frames)
        EXPECT_EQ(frame.actual, frame.expected) << frame.what;
    EXPECT_EQ(target->objectName(), QString::fromLatin1(kLayout));
    EXPECT_EQ(proxy->objectName(), kProxy);
    EXPECT_EQ(keyboard->objectName(), QStringLiteral("Kestra2Keyboard_GR"));
    EXPECT_EQ(keyboard->minimumSize(), QSize(0, 232));
    EXPECT_EQ(keyboard->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(keyboard->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
    EXPECT_EQ(keyboard->sizePolicy().horizontalStretch(), 0);
    EXPECT_EQ(keyboard->sizePolicy().verticalStretch(), 1);
    // The container takes the keyboard's policy and minimum over.
    EXPECT_EQ(container->minimumSize(), QSize(0, 232));
    EXPECT_EQ(target->findChildren<QWidget*>(Qt::FindDirectChildrenOnly), QList<QWidget*>{proxy});
    ASSERT_EQ(keyboard->count(), 2);
    EXPECT_EQ(keyboard->widget(0)->objectName(), QStringLiteral("Alpha_GR"));
    EXPECT_EQ(keyboard->widget(1)->objectName(), QStringLiteral("Alpha_EN"));
    EXPECT_EQ(keyboard->currentIndex(), 0);
    EXPECT_EQ(keyboard->widget(0)->findChildren<cvnKeyButton*>().size(), 69);
    EXPECT_EQ(keyboard->widget(1)->findChildren<cvnKeyButton*>().size(), 71);

    // The proxy: its class is Qt's plain widget, its entries every object in creation order.
    EXPECT_STREQ(proxy->metaObject()->className(), "QWidget");
    const auto* records = static_cast<Ui_Proxy_Kestra2Keyboard_GRContainer*>(proxy);
    ASSERT_EQ(records->count, 165u);
    const std::vector<Entry> expected = ExpectedEntries();
    ASSERT_EQ(expected.size(), 165u);
    // Keys belong to their page, not to a row.
    cvnKeyboardTesting::ExpectEntries(records->entries.data(), expected, keyboard);

    // Pages: eight rows of stretch 1, no spacing or margins.
    for (const char* layoutName : {"verticalLayout_13", "verticalLayout_12"}) {
        auto* column = target->findChild<QVBoxLayout*>(QString::fromLatin1(layoutName));
        ASSERT_NE(column, nullptr);
        ASSERT_EQ(column->count(), 8);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(column->stretch(i), 1) << layoutName << " " << i;
        EXPECT_EQ(column->spacing(), 0);
        EXPECT_EQ(column->contentsMargins(), QMargins());
    }
    // Rows: items (a spacer as "|"), margins (-1 is the default, 0 for a row inside a layout) and
    // the items of stretch 1.
    const struct {
        const char* row;
        std::vector<std::string> items;
        QMargins margins;
        std::vector<int> stretched;
    } rows[] = {
        {"horizontalLayout_GR4", {"numKey_Shift", "|", "T_GR", "U_GR", "V_GR", "W_GR", "X_GR", "|", "spaceKey_1"},
         QMargins(), {2, 3, 4, 5, 6}},
        {"horizontalLayout_Shift", {"numKey_Shift2", "Z_2", "X", "C", "V", "B", "N", "M", "spaceKey_3"}, QMargins(),
         {1, 2, 3, 4, 5, 6, 7}},
        {"horizontalLayout_GR5", {"moveRight_7", "moveLeft_7", "|", "presetKey_1", "okKey_7"}, QMargins(), {}},
        {"horizontalLayout_Left", {"moveRight_6", "moveLeft_6", "|", "presetKey", "okKey_6"}, QMargins(), {}},
        {"horizontalLayout_GR3", {"K_GR", "L_GR", "M_GR", "N_GR", "O_GR", "P_GR", "Q_GR", "R_GR", "S_GR"},
         QMargins(10, 0, 10, 0), {}},
        {"horizontalLayout_A", {"A", "S", "D", "F", "G", "H", "J", "K", "L"}, QMargins(10, 0, 10, 0), {}},
        {"horizontalLayout_6", {"prevPage_GR_2", "comma_7", "dot_7", "semicolon_7", "colon_7", "quote_7",
                                "fslash_7", "bslash_7", "question_3"}, QMargins(0, 0, 10, 0), {}},
        {"horizontalLayout_GR", {"prevPage_GR", "comma", "dot", "semicolon", "colon", "quote", "fslash", "bslash",
                                 "question"}, QMargins(0, 0, 10, 0), {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        auto* row = target->findChild<QHBoxLayout*>(QString::fromLatin1(r.row));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->contentsMargins(), r.margins);
        EXPECT_EQ(row->spacing(), 0);
        ASSERT_EQ(row->count(), static_cast<int>(r.items.size()));
        for (int i = 0; i < row->count(); ++i) {
            QLayoutItem* item = row->itemAt(i);
            EXPECT_EQ(item->widget() ? item->widget()->objectName().toStdString() : std::string("|"), r.items[i]) << i;
            const bool stretched = std::find(r.stretched.begin(), r.stretched.end(), i) != r.stretched.end();
            EXPECT_EQ(row->stretch(i), stretched ? 1 : 0) << i;
        }
    }

    // Called by hand on a named target, the factory keeps the name; on a foreign one it does nothing.
    cvnILayoutFactory* factory = cvnLayouts::FindLayout(kLayout);
    ASSERT_NE(factory, nullptr);
    QWidget named;
    named.setObjectName(QStringLiteral("keyboardHere"));
    factory->Create(0, &named);
    EXPECT_EQ(named.objectName(), QStringLiteral("keyboardHere"));
    EXPECT_EQ(named.size(), QSize(240, 232));
    // A second keyboard of the same factory has a proxy of its own; retranslating it leaves the first.
    QWidget* second = named.findChild<QWidget*>(kProxy);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, proxy);
    Key(*target, "Num1_7")->setKeyStringLower(QStringLiteral("stale"));
    factory->Retranslate(0, &named);
    EXPECT_EQ(Key(*target, "Num1_7")->keyStringLower(), QStringLiteral("stale"));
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
    {"A_GR", R, F::A14, "key", "α", "Α", "α", kNone, kNone, kExt, 0, ""},
    {"B_GR", R, F::A14, "key", "β", "Β", "β", kNone, kNone, 0, 0, ""},
    {"C_GR", R, F::A14, "key", "γ", "Γ", "γ", kNone, kNone, 0, 0, ""},
    {"D_GR", R, F::A14, "key", "δ", "Δ", "δ", kNone, kNone, 0, 0, ""},
    {"E_GR", R, F::A14, "key", "ε", "Ε", "ε", kNone, kNone, 0, 0, ""},
    {"F_GR", R, F::A14, "key", "ζ", "Ζ", "ζ", kNone, kNone, 0, 0, ""},
    {"G_GR", R, F::A14, "key", "η", "Η", "η", kNone, kNone, 0, 0, ""},
    {"H_GR", R, F::A14, "key", "θ", "Θ", "θ", kNone, kNone, 0, 0, ""},
    {"I_GR", R, F::A14, "key", "ι", "Ι", "ι", kNone, kNone, 0, 0, ""},
    {"J_GR", R, F::A14, "key", "κ", "Κ", "κ", kNone, kNone, 0, 0, ""},
    {"K_GR", R, F::A14, "key", "λ", "Λ", "λ", kNone, kNone, 0, 0, ""},
    {"L_GR", R, F::A14, "key", "μ", "Μ", "μ", kNone, kNone, 0, 0, ""},
    {"M_GR", R, F::A14, "key", "ν", "Ν", "ν", kNone, kNone, 0, 0, ""},
    {"N_GR", R, F::A14, "key", "ξ", "Ξ", "ξ", kNone, kNone, 0, 0, ""},
    {"O_GR", R, F::A14, "key", "ο", "Ο", "ο", kNone, kNone, 0, 0, ""},
    {"P_GR", R, F::A14, "key", "π", "Π", "π", kNone, kNone, 0, 0, ""},
    {"Q_GR", R, F::A14, "key", "ρ", "Ρ", "ρ", kNone, kNone, 0, 0, ""},
    {"R_GR", R, F::A14, "key", "σ", "Σ", "σς", kNone, kNone, kExt, 0, ""},
    {"S_GR", R, F::A14, "key", "τ", "Τ", "τ", kNone, kNone, 0, 0, ""},
    {"numKey_Shift", C, F::none, "shift", "", "", "", Qt::Key_Shift, kNone, kCheckable, 0, ""},
    {"T_GR", R, F::A14, "key", "υ", "Υ", "υ", kNone, kNone, 0, 0, ""},
    {"U_GR", R, F::A14, "key", "φ", "Φ", "φ", kNone, kNone, 0, 0, ""},
    {"V_GR", R, F::A14, "key", "χ", "Χ", "χ", kNone, kNone, 0, 0, ""},
    {"W_GR", R, F::A14, "key", "ψ", "Ψ", "ψ", kNone, kNone, 0, 0, ""},
    {"X_GR", R, F::A14, "key", "ω", "Ω", "ω", kNone, kNone, 0, 0, ""},
    {"spaceKey_1", C, F::none, "space", "", "", "", Qt::Key_Space, Qt::Key_Return, 0, 0, ""},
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
    {"Q", R, F::A14, "key", "q", "Q", "q", kNone, kNone, 0, 0, ""},
    {"W", R, F::A14, "key", "w", "W", "w", kNone, kNone, 0, 0, ""},
    {"E", R, F::A16, "key", "e", "EÈÉÊË", "eèéêë", kNone, kNone, kExt, 0, ""},
    {"R", R, F::A14, "key", "r", "R", "r", kNone, kNone, 0, 0, ""},
    {"T", R, F::A14, "key", "t", "TÞ", "tþ", kNone, kNone, kExt, 0, ""},
    {"Y_2", R, F::A14, "key", "y", "YÝ", "yýÿ", kNone, kNone, kExt, 0, ""},
    {"U", R, F::A14, "key", "u", "UÙÚÛÜ", "uùúûü", kNone, kNone, kExt, 0, ""},
    {"I", R, F::A14, "key", "i", "IÌÍÎÏ", "iìíîï", kNone, kNone, kExt, 0, ""},
    {"O", R, F::A14, "key", "o", "OÒÓÔÕÖØ", "oòóôõöø", kNone, kNone, kExt, 0, ""},
    {"P", R, F::A14, "key", "p", "P", "p", kNone, kNone, 0, 0, ""},
    {"A", R, F::A16, "key", "a", "AÀÁÂÃÄÅÆ", "aàáâãäåæ", kNone, kNone, kExt, 0, ""},
    {"S", R, F::A14, "key", "s", "S", "sß", kNone, kNone, kExt, 0, ""},
    {"D", R, F::A14, "key", "d", "DÐ", "dð", kNone, kNone, kExt, 0, ""},
    {"F", R, F::A14, "key", "f", "F", "f", kNone, kNone, 0, 0, ""},
    {"G", R, F::A14, "key", "g", "G", "g", kNone, kNone, 0, 0, ""},
    {"H", R, F::A14, "key", "h", "H", "h", kNone, kNone, 0, 0, ""},
    {"J", R, F::A14, "key", "j", "J", "j", kNone, kNone, 0, 0, ""},
    {"K", R, F::A14, "key", "k", "K", "k", kNone, kNone, 0, 0, ""},
    {"L", R, F::A14, "key", "l", "L", "l", kNone, kNone, 0, 0, ""},
    {"numKey_Shift2", C, F::B14, "shift", "", "", "", Qt::Key_Shift, kNone, kCheckable, 0, ""},
    {"Z_2", R, F::A14, "key", "z", "Z", "z", kNone, kNone, 0, 0, ""},
    {"X", R, F::A14, "key", "x", "X", "x", kNone, kNone, 0, 0, ""},
    {"C", R, F::A14, "key", "c", "CÇ", "cç", kNone, kNone, kExt, 0, ""},
    {"V", R, F::A14, "key", "v", "V", "v", kNone, kNone, 0, 0, ""},
    {"B", R, F::A16, "key", "b", "B", "b", kNone, kNone, 0, 0, ""},
    {"N", R, F::A14, "key", "n", "NÑ", "nñ", kNone, kNone, kExt, 0, ""},
    {"M", R, F::A14, "key", "m", "M", "m", kNone, kNone, 0, 0, ""},
    {"spaceKey_3", C, F::B14, "space", "", "", "", Qt::Key_Space, Qt::Key_Return, 0, 0, ""},
    {"exclam", R, F::A14, "key", "!", "!", "!", kNone, kNone, 0, 0, ""},
    {"at", R, F::A14, "key", "@", "@", "@", kNone, kNone, 0, 0, ""},
    {"pound", R, F::A14, "key", "#", "#", "#", kNone, kNone, 0, 0, ""},
    {"dollar", R, F::A14, "key", "$", "$", "$", kNone, kNone, 0, 0, ""},
    {"percent", R, F::A14, "key", "%", "%", "%", kNone, kNone, 0, 0, ""},
    {"caret", R, F::A14, "key", "^", "^", "^", kNone, kNone, 0, 0, ""},
    {"ampersand", R, F::A16, "key", "&", "&", "&", kNone, kNone, 0, 0, ""},
    {"star", R, F::A14, "key", "*", "*", "*", kNone, kNone, 0, 0, ""},
    {"leftBrace", R, F::A14, "key", "(", "(", "(", kNone, kNone, 0, 0, ""},
    {"rightBrace", R, F::A14, "key", ")", ")", ")", kNone, kNone, 0, 0, ""},
    {"plus", R, F::A14, "key", "+", "+", "+", kNone, kNone, 0, 0, ""},
    {"dash", R, F::A14, "key", "-", "-", "-", kNone, kNone, 0, 0, ""},
    {"equal", R, F::A14, "key", "=", "=", "=", kNone, kNone, 0, 0, ""},
    {"tilt", R, F::A14, "key", "~", "~", "~", kNone, kNone, 0, 0, ""},
    {"apostrophe", R, F::A16, "key", "'", "'", "'", kNone, kNone, 0, 0, ""},
    {"less", R, F::A14, "key", "<", "<", "<", kNone, kNone, 0, 0, ""},
    {"more", R, F::A14, "key", ">", ">", ">", kNone, kNone, 0, 0, ""},
    {"pipe", R, F::A14, "key", "|", "|", "|", kNone, kNone, 0, 0, ""},
    {"leftBracket_5", R, F::A14, "key", "[", "[", "[", kNone, kNone, 0, 0, ""},
    {"rightBracket_5", R, F::A14, "key", "]", "]", "]", kNone, kNone, 0, 0, ""},
    {"prevPage_GR", P, F::P14, "page", "", "GR", "GR", kNone, kNone, 0, 35, "Alpha_GR"},
    {"comma", R, F::A14, "key", ",", ",", ",", kNone, kNone, 0, 0, ""},
    {"dot", R, F::A14, "key", ".", ".", ".", kNone, kNone, 0, 0, ""},
    {"semicolon", R, F::A14, "key", ";", ";", ";", kNone, kNone, 0, 0, ""},
    {"colon", R, F::A14, "key", ":", ":", ":", kNone, kNone, 0, 0, ""},
    {"quote", R, F::A14, "key", "\"", "\"", "\"", kNone, kNone, 0, 0, ""},
    {"fslash", R, F::A14, "key", "/", "/", "/", kNone, kNone, 0, 0, ""},
    {"bslash", R, F::A16, "key", "\\", "\\", "\\", kNone, kNone, 0, 0, ""},
    {"question", R, F::A16, "key", "?", "?", "?", kNone, kNone, 0, 0, ""},
    {"moveRight_6", C, F::B14, "left", "", "", "", Qt::Key_Left, kNone, 0, 0, ""},
    {"moveLeft_6", C, F::B14, "right", "", "", "", Qt::Key_Right, kNone, 0, 0, ""},
    {"presetKey", C, F::B14, "presets", "", "", "", Qt::Key_unknown, kNone, 0, 0, ""},
    {"okKey_6", C, F::B14, "ok", "", "", "", Qt::Key_Enter, kNone, 0, 0, ""},
};

TEST_F(Kestra2KeyboardGR, EveryKeyHasItsKindCodesFlagsSizeFontFacesAndTexts)
{
    // Not shown: showing puts a key's current string on it in place of its text.
    std::unique_ptr<cvnKBContainer> container = MakeContainer(false);
    container->loadKeyboard(kLibrary, QString());
    ASSERT_NE(container->keyboard(), nullptr);
    ASSERT_EQ(std::size(kKeys), 140u);
    cvnKeyboardTesting::ExpectKeys(*container, kKeys, 69);
    // Written through the widget's own properties, not as dynamic ones.
    EXPECT_TRUE(Key(*container, "A_GR")->dynamicPropertyNames().isEmpty());
    EXPECT_TRUE(Key(*container, "E")->dynamicPropertyNames().isEmpty());
}

TEST_F(Kestra2KeyboardGR, GreekStringsAreTheAlphabetAndVariantsDecomposeToTheirBaseLetter)
{
    std::unique_ptr<cvnKBContainer> container = MakeContainer(false);
    container->loadKeyboard(kLibrary, QString());
    ASSERT_NE(container->keyboard(), nullptr);
    // The letter keys in page order: the small letters of the Greek block without the final sigma.
    std::vector<char16_t> lowers;
    for (cvnKeyButton* key : container->keyboard()->widget(0)->findChildren<cvnKeyButton*>()) {
        const QString lower = key->keyStringLower();
        if (lower.isEmpty() || lower.at(0).unicode() < 0x370)
            continue;
        SCOPED_TRACE(key->objectName().toStdString());
        const char16_t letter = lower.at(0).unicode();
        lowers.push_back(letter);
        EXPECT_TRUE(u_islower(letter));
        ASSERT_EQ(key->keyStringUpper().size(), 1);
        EXPECT_EQ(static_cast<UChar32>(key->keyStringUpper().at(0).unicode()), u_toupper(letter));
        if (letter == 0x3c3) {
            // The final sigma stands only in the lower string: its capital is the sigma's own.
            EXPECT_EQ(lower, QString::fromUtf8("σς"));
            EXPECT_EQ(u_toupper(0x3c2), 0x3a3);
            EXPECT_EQ(key->keyStringUpper(), QString::fromUtf8("Σ"));
        } else {
            EXPECT_EQ(lower.size(), 1);
        }
    }
    std::vector<char16_t> alphabet;
    for (char16_t c = 0x3b1; c <= 0x3c9; ++c)
        if (c != 0x3c2)
            alphabet.push_back(c);
    EXPECT_EQ(lowers, alphabet);

    // The English variants: each decomposes to its key's base letter plus a mark, save the letters
    // of their own.
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    ASSERT_TRUE(U_SUCCESS(status));
    const std::u16string own = u"ÆÐØÞßæðøþ";
    int variantKeys = 0;
    for (cvnKeyButton* key : container->keyboard()->widget(1)->findChildren<cvnKeyButton*>()) {
        if (!key->hasExtChar())
            continue;
        ++variantKeys;
        SCOPED_TRACE(key->objectName().toStdString());
        for (const QString& strings : {key->keyStringUpper(), key->keyStringLower()}) {
            ASSERT_FALSE(strings.isEmpty());
            for (qsizetype i = 1; i < strings.size(); ++i) {
                const char16_t c = strings.at(i).unicode();
                SCOPED_TRACE(static_cast<int>(c));
                EXPECT_TRUE(c >= 0xc0 && c <= 0xff);
                EXPECT_GT(c, strings.at(i - 1).unicode());
                UChar decomposed[8];
                status = U_ZERO_ERROR;
                const int32_t length = unorm2_getDecomposition(nfd, c, decomposed, 8, &status);
                if (own.find(c) != std::u16string::npos) {
                    EXPECT_LT(length, 0);
                    continue;
                }
                ASSERT_GE(length, 2);
                EXPECT_EQ(decomposed[0], strings.at(0).unicode());
            }
        }
    }
    EXPECT_EQ(variantKeys, 11);
}

// What the keyboard sends, spied on its own signals.
struct Spies {
    explicit Spies(cvnMultiPageKeyboard* keyboard)
        : texts(keyboard, qOverload<const QString&>(&cvnMultiPageKeyboard::keypressed)),
          codes(keyboard, qOverload<int>(&cvnMultiPageKeyboard::keypressed)),
          variants(keyboard, &cvnMultiPageKeyboard::extendedChars)
    {
    }
    void Clear()
    {
        texts.clear();
        codes.clear();
        variants.clear();
    }
    QSignalSpy texts;
    QSignalSpy codes;
    QSignalSpy variants;
};

TEST_F(Kestra2KeyboardGR, KeysTypeShiftOnceForBothPagesAndOfferVariantsWhenHeld)
{
    std::unique_ptr<cvnKBContainer> container = MakeContainer();
    container->loadKeyboard(kLibrary, QString());
    ASSERT_NE(container->keyboard(), nullptr);
    Settle();
    Spies spy(container->keyboard());
    const auto show = [&](const char* page) {
        if (Page(*container) != QString::fromLatin1(page))
            QTest::mouseClick(Key(*container, page == std::string("Alpha_EN") ? "prevPage_GR_2" : "prevPage_GR"),
                              Qt::LeftButton);
        ASSERT_EQ(Page(*container), QString::fromLatin1(page));
    };
    EXPECT_EQ(Key(*container, "prevPage_GR_2")->text(), QStringLiteral("EN"));

    // Taps with shift off, then on (set on the Greek page, in force on both).
    const struct {
        const char* page;
        const char* key;
        const char* off;
        const char* on;
    } typed[] = {
        {"Alpha_GR", "A_GR", "α", "Α"},    {"Alpha_GR", "R_GR", "σ", "Σ"},     {"Alpha_GR", "X_GR", "ω", "Ω"},
        {"Alpha_GR", "Q_GR", "ρ", "Ρ"},    {"Alpha_GR", "Num1_7", "1", "1"},   {"Alpha_GR", "question_3", "?", "?"},
        {"Alpha_GR", "quote_7", "\"", "\""}, {"Alpha_EN", "Q", "q", "Q"},      {"Alpha_EN", "E", "e", "E"},
        {"Alpha_EN", "S", "s", "S"},       {"Alpha_EN", "Y_2", "y", "Y"},      {"Alpha_EN", "Z_2", "z", "Z"},
        {"Alpha_EN", "Num0_6", "0", "0"},  {"Alpha_EN", "bslash", "\\", "\\"},
    };
    for (const bool shifted : {false, true}) {
        for (const auto& t : typed) {
            SCOPED_TRACE(std::string(t.key) + (shifted ? " shifted" : ""));
            show(t.page);
            spy.Clear();
            QTest::mouseClick(Key(*container, t.key), Qt::LeftButton);
            ASSERT_EQ(spy.texts.count(), 1);
            EXPECT_EQ(spy.texts.at(0).at(0).toString(), QString::fromUtf8(shifted ? t.on : t.off));
            EXPECT_EQ(Key(*container, t.key)->text(), QString::fromUtf8(shifted ? t.on : t.off));
            EXPECT_EQ(spy.codes.count(), 0);
        }
        if (!shifted) {
            show("Alpha_GR");
            spy.Clear();
            QTest::mouseClick(Key(*container, "numKey_Shift"), Qt::LeftButton);
            EXPECT_EQ(spy.codes.count(), 0) << "the shift key sends no code";
        }
    }
    // The English shift key turns it off on both pages.
    show("Alpha_EN");
    QTest::mouseClick(Key(*container, "numKey_Shift2"), Qt::LeftButton);
    EXPECT_EQ(Key(*container, "A_GR")->text(), QString::fromUtf8("α"));

    // Held keys, through the slots the key's long-press timer runs: the variants or the second code,
    // and the release types nothing more.
    const struct {
        const char* page;
        const char* key;
        bool shifted;
        const char* variants;
        int code;  // 0: none
        int releaseCode;
    } held[] = {
        {"Alpha_GR", "R_GR", false, "σς", 0, 0},       {"Alpha_GR", "R_GR", true, "Σ", 0, 0},
        {"Alpha_GR", "A_GR", false, "α", 0, 0},        {"Alpha_GR", "A_GR", true, "Α", 0, 0},
        {"Alpha_GR", "spaceKey_1", false, "", Qt::Key_Return, 0},
        {"Alpha_GR", "okKey_7", false, "", 0, Qt::Key_Enter},
        {"Alpha_GR", "Num1_7", false, "", 0, 0},
        {"Alpha_EN", "E", false, "eèéêë", 0, 0},       {"Alpha_EN", "E", true, "EÈÉÊË", 0, 0},
        {"Alpha_EN", "S", false, "sß", 0, 0},          {"Alpha_EN", "S", true, "S", 0, 0},
        {"Alpha_EN", "Y_2", false, "yýÿ", 0, 0},       {"Alpha_EN", "Y_2", true, "YÝ", 0, 0},
        {"Alpha_EN", "spaceKey_3", false, "", Qt::Key_Return, 0},
        {"Alpha_EN", "moveLeft_6", false, "", 0, Qt::Key_Right},
    };
    bool shiftOn = false;
    for (const auto& h : held) {
        SCOPED_TRACE(std::string(h.key) + (h.shifted ? " shifted" : ""));
        show(h.page);
        if (h.shifted != shiftOn) {
            QTest::mouseClick(Key(*container, Page(*container) == QStringLiteral("Alpha_GR") ? "numKey_Shift"
                                                                                          : "numKey_Shift2"),
                              Qt::LeftButton);
            shiftOn = h.shifted;
        }
        cvnKeyButton* key = Key(*container, h.key);
        spy.Clear();
        QTest::mousePress(key, Qt::LeftButton);
        key->theOtherCtrlKey();
        key->popupExtChars();
        if (*h.variants) {
            ASSERT_EQ(spy.variants.count(), 1);
            EXPECT_EQ(spy.variants.at(0).at(0).toString(), QString::fromUtf8(h.variants));
        } else {
            EXPECT_EQ(spy.variants.count(), 0);
        }
        ASSERT_EQ(spy.codes.count(), h.code ? 1 : 0);
        if (h.code) {
            EXPECT_EQ(spy.codes.at(0).at(0).toInt(), h.code);
        }
        QTest::mouseRelease(key, Qt::LeftButton);
        // A held key that sent something types nothing on release.
        EXPECT_EQ(spy.texts.count(), *h.variants || h.code || h.releaseCode ? 0 : 1);
        ASSERT_EQ(spy.codes.count(), (h.code ? 1 : 0) + (h.releaseCode ? 1 : 0));
        if (h.releaseCode) {
            EXPECT_EQ(spy.codes.last().at(0).toInt(), h.releaseCode);
        }
    }

    // Control keys of both pages: a tap sends the code alone; the page keys switch pages.
    const struct {
        const char* page;
        const char* key;
        int code;
    } controls[] = {
        {"Alpha_EN", "okKey_6", Qt::Key_Enter},       {"Alpha_EN", "moveRight_6", Qt::Key_Left},
        {"Alpha_EN", "moveLeft_6", Qt::Key_Right},    {"Alpha_EN", "presetKey", Qt::Key_unknown},
        {"Alpha_EN", "spaceKey_3", Qt::Key_Space},    {"Alpha_GR", "okKey_7", Qt::Key_Enter},
        {"Alpha_GR", "moveRight_7", Qt::Key_Left},    {"Alpha_GR", "moveLeft_7", Qt::Key_Right},
        {"Alpha_GR", "presetKey_1", Qt::Key_unknown}, {"Alpha_GR", "spaceKey_1", Qt::Key_Space},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.key);
        show(c.page);
        spy.Clear();
        QTest::mouseClick(Key(*container, c.key), Qt::LeftButton);
        ASSERT_EQ(spy.codes.count(), 1);
        EXPECT_EQ(spy.codes.at(0).at(0).toInt(), c.code);
        EXPECT_EQ(spy.texts.count(), 0);
    }

    // One real press held past the second: the sigma's strip.
    show("Alpha_GR");
    if (shiftOn)
        QTest::mouseClick(Key(*container, "numKey_Shift"), Qt::LeftButton);
    spy.Clear();
    QTest::mousePress(Key(*container, "R_GR"), Qt::LeftButton);
    const bool offered = QTest::qWaitFor([&] { return spy.variants.count() > 0; }, kLongPressWait);
    QTest::mouseRelease(Key(*container, "R_GR"), Qt::LeftButton);
    ASSERT_TRUE(offered);
    EXPECT_EQ(spy.variants.at(0).at(0).toString(), QString::fromUtf8("σς"));
    EXPECT_EQ(spy.texts.count(), 0);
}

// The factory built into the test, its texts never set: what the build alone gives.
class Untranslated final : public Ui_Impl_Kestra2Keyboard_GRContainer {
public:
    void retranslateUi(int, QWidget*) override {}
};

TEST_F(Kestra2KeyboardGR, BeforeItsTextsAreSetOnlyTheGreekAndAccentedLettersType)
{
    Untranslated factory;
    QWidget target(&Screen());
    factory.setupUi(0, &target);
    auto* keyboard = target.findChild<cvnMultiPageKeyboard*>();
    ASSERT_NE(keyboard, nullptr);
    target.show();
    Settle();
    Spies spy(keyboard);
    const struct {
        const char* key;
        const char* typed;  // "": nothing
    } taps[] = {
        {"Num1_7", ""}, {"exclam_9", ""}, {"question_3", ""}, {"A_GR", "α"}, {"R_GR", "σ"}, {"X_GR", "ω"},
        {"Num0_6", ""}, {"Q", ""},        {"Z_2", ""},        {"comma", ""}, {"E", "e"},    {"S", "s"},
        {"Y_2", "y"},   {"N", "n"},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(t.key);
        cvnKeyButton* key = Key(target, t.key);
        ASSERT_NE(key, nullptr);
        keyboard->setCurrentWidget(key->parentWidget());
        Settle();
        spy.Clear();
        QTest::mouseClick(key, Qt::LeftButton);
        ASSERT_EQ(spy.texts.count(), *t.typed ? 1 : 0);
        if (*t.typed) {
            EXPECT_EQ(spy.texts.at(0).at(0).toString(), QString::fromUtf8(t.typed));
        }
    }
    // No page key leads anywhere yet; the control keys already send their codes.
    keyboard->setCurrentIndex(0);
    QTest::mouseClick(Key(target, "prevPage_GR_2"), Qt::LeftButton);
    EXPECT_EQ(keyboard->currentIndex(), 0);
    spy.Clear();
    QTest::mouseClick(Key(target, "okKey_7"), Qt::LeftButton);
    ASSERT_EQ(spy.codes.count(), 1);
    EXPECT_EQ(spy.codes.at(0).at(0).toInt(), static_cast<int>(Qt::Key_Enter));
}

TEST_F(Kestra2KeyboardGR, OnlyTheLongContextRelabelsAndNeverTheGreekLetters)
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
        {"comma", {",", ",", ",", ",", ",", ""}, {"،", "،", "،", "،", "،", ""}},
        {"Q", {"q", "Q", "q", "Q", "q", ""}, {"ς", "Σ", "ς", "Σ", "ς", ""}},
        {"E", {"e", "EÈÉÊË", "eèéêë", "EÈÉÊË", "eèéêë", ""}, {"ε", "EÈÉÊË", "eèéêë", "ΕΈ", "εέ", ""}},
        {"prevPage_GR_2", {"", "EN", "EN", "EN", "EN", "Alpha_EN"}, {"", "ΑΓ", "ΑΓ", "ΑΓ", "ΑΓ", "Nowhere"}},
        {"prevPage_GR", {"", "GR", "GR", "GR", "GR", "Alpha_GR"}, {"", "ΕΛ", "ΕΛ", "ΕΛ", "ΕΛ", "Alpha_GR"}},
        {"A_GR", {"α", "Α", "α", "Α", "α", ""}, {"α", "Α", "α", "Α", "α", ""}},
        {"X_GR", {"ω", "Ω", "ω", "Ω", "ω", ""}, {"Ω!", "Ω", "ω", "Ω", "ω", ""}},
        {"R_GR", {"σ", "Σ", "σς", "Σ", "σς", ""}, {"σ", "Σ", "σς", "Σ", "σ", ""}},
        {"spaceKey_1", {"", "", "", "", "", ""}, {"", "", "", "", "", ""}},
    };
    for (const bool interleaved : {false, true}) {
        SCOPED_TRACE(interleaved ? "long context" : "plain layout name");
        container->loadKeyboard(kLibrary, interleaved ? kTranslation : kPlainTranslation);
        ASSERT_NE(container->keyboard(), nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key);
            const Texts& want = interleaved ? c.translated : c.untranslated;
            cvnKeyboardTesting::ExpectKeyTexts(Key(*container, c.key), want);
        }
    }
    // A page key naming no page leaves the current page; the other still leads back.
    container->show();
    Settle();
    ASSERT_EQ(Page(*container), QStringLiteral("Alpha_GR"));
    QTest::mouseClick(Key(*container, "prevPage_GR_2"), Qt::LeftButton);
    EXPECT_EQ(Page(*container), QStringLiteral("Alpha_GR"));
    container->keyboard()->setPageByName(QStringLiteral("Alpha_EN"));
    Settle();
    QTest::mouseClick(Key(*container, "prevPage_GR"), Qt::LeftButton);
    EXPECT_EQ(Page(*container), QStringLiteral("Alpha_GR"));
}

TEST_F(Kestra2KeyboardGR, EveryRunLooksUpItsTextsAnewInTheLongContext)
{
    std::unique_ptr<cvnKBContainer> container = MakeContainer(false);
    container->loadKeyboard(kLibrary, QString());
    ASSERT_NE(container->keyboard(), nullptr);
    cvnILayoutFactory* factory = cvnLayouts::FindLayout(kLayout);
    ASSERT_NE(factory, nullptr);
    QWidget* target = container->keyboard()->parentWidget()->parentWidget();

    // Something set between runs is set again: cleared keys, emptied space bars, window title.
    Key(*target, "A_GR")->setKeys(QStringLiteral("stale"));
    Key(*target, "spaceKey_1")->setKeyStringLower(QStringLiteral("stale"));
    Key(*target, "spaceKey_3")->setProperty("transBaseUpper", QStringLiteral("stale"));
    container->keyboard()->setWindowTitle(QStringLiteral("stale"));
    Key(*target, "okKey_7")->setKeys(QStringLiteral("kept"));
    Key(*target, "presetKey")->setKeys(QStringLiteral("kept"));

    cvnKeyboardTesting::RecordingTranslator recorder(kContext);
    QCoreApplication::installTranslator(&recorder);
    factory->Retranslate(0, target);
    const std::vector<std::string> first = recorder.sources;
    factory->Retranslate(0, target);
    QCoreApplication::removeTranslator(&recorder);

    EXPECT_EQ(first.size(), 500u);
    EXPECT_EQ(recorder.sources.size(), 1000u);
    EXPECT_EQ(recorder.withDisambiguation, 0);
    ASSERT_GE(first.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 5), std::vector<std::string>(5, "1"));
    // The Greek page's 197 look-ups come first, ending with its page key's page; the English page's
    // key leads back last but for the eight symbols after it.
    ASSERT_GE(first.size(), 197u);
    EXPECT_EQ(first[196 - 40], "Alpha_EN");
    const auto page = std::find(first.begin(), first.end(), "Alpha_GR");
    ASSERT_NE(page, first.end());
    EXPECT_EQ(first.end() - page, 1 + 8 * 5);
    // Of the Greek letters only omega's caption and the sigmas' lower base are looked up.
    std::vector<std::string> greek;
    for (const std::string& source : first)
        if (static_cast<unsigned char>(source.front()) == 0xce || static_cast<unsigned char>(source.front()) == 0xcf)
            greek.push_back(source);
    EXPECT_EQ(greek, (std::vector<std::string>{"σς", "ω"}));

    EXPECT_TRUE(Key(*target, "A_GR")->keys().isEmpty());
    EXPECT_TRUE(Key(*target, "spaceKey_1")->keyStringLower().isEmpty());
    EXPECT_TRUE(Key(*target, "spaceKey_3")->property("transBaseUpper").toString().isEmpty());
    EXPECT_TRUE(container->keyboard()->windowTitle().isEmpty());
    EXPECT_EQ(Key(*target, "okKey_7")->keys(), QStringLiteral("kept"));
    EXPECT_EQ(Key(*target, "presetKey")->keys(), QStringLiteral("kept"));
}

TEST_F(Kestra2KeyboardGR, NothingOfItRemainsOnceTheContainerGoesAndItLoadsAgainClean)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        std::unique_ptr<cvnKBContainer> container = MakeContainer();
        container->loadKeyboard(kLibrary, kTranslation);
        ASSERT_NE(container->keyboard(), nullptr);
        Settle();
        EXPECT_TRUE(cvnKeyboardTesting::IsResident(HostLibrary()));
        const QPointer<QWidget> proxy = container->findChild<QWidget*>(kProxy);
        const QPointer<QWidget> key = Key(*container, "A_GR");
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

TEST_F(Kestra2KeyboardGR, ScreenshotOfEveryPage)
{
    std::unique_ptr<cvnKBContainer> container = MakeContainer();
    container->loadKeyboard(kLibrary, QString());
    ASSERT_NE(container->keyboard(), nullptr);
    for (const char* page : {"Alpha_GR", "Alpha_EN"}) {
        container->keyboard()->setPageByName(QString::fromLatin1(page));
        Settle();
        EXPECT_EQ(Page(*container), QString::fromLatin1(page));
        EXPECT_FALSE(
            cvnWidgetTesting::SaveScreenshot(*container, QStringLiteral("Kestra2Keyboard_GR_") + page).isEmpty());
    }
}

}  // namespace
