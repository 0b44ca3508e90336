// The English keyboard library in its device form: its registration on the registry it is
// handed, the keyboard the container builds from it (tree, pages, keys, texts), its
// translations, and that nothing of it stays once the container lets it go.
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QPointer>
#include <QResource>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

const QString kLibrary = QStringLiteral("\\App\\Keyboards\\240x320\\Kestra2Keyboard_EN.so");
const QString kTranslation = QStringLiteral("\\App\\Keyboards\\240x320\\Kestra2Keyboard_EN_interleaved.qm");
const QString kPlainTranslation = QStringLiteral("\\App\\Keyboards\\240x320\\Kestra2Keyboard_EN_plain.qm");
constexpr char kLayout[] = "Kestra2Keyboard_ENContainer";
const QString kProxy = QStringLiteral("Kestra2Keyboard_ENContainer_proxy");
// Far more than the one-second long press.
constexpr int kLongPressWait = 10000;

constexpr cvnKeyboardTesting::DeviceForm kForm{KESTRA2_EN_DEVICE_ROOT, KESTRA2_EN_PICTURES, KESTRA2_EN_PLUGIN_DIR,
                                               "Kestra2Keyboard_EN.so"};

std::string HostLibrary()
{
    return cvnKeyboardTesting::HostLibrary(kForm);
}

bool IsResident()
{
    return cvnKeyboardTesting::IsResident(HostLibrary());
}

using cvnKeyboardTesting::Text;
using cvnKeyboardTesting::RecordingRegistry;

class LaterFactory final : public cvnCLayoutFactory {
public:
    void setupUi(int, QWidget*) override {}
    void retranslateUi(int, QWidget*) override {}
};

class Kestra2KeyboardEN : public cvnKeyboardTesting::PluginTest {
protected:
    Kestra2KeyboardEN() : PluginTest(kForm, QRect(0, 86, 240, 234)) {}

    // Names also as strings built at run time.
    static cvnKeyButton* Key(QWidget& in, const QString& name) { return in.findChild<cvnKeyButton*>(name); }
};

TEST_F(Kestra2KeyboardEN, RegistersItsOneFactoryOnTheRegistryItIsHanded)
{
    void* module = dlopen(HostLibrary().c_str(), RTLD_NOW);
    ASSERT_NE(module, nullptr) << dlerror();
    auto registerLayout = reinterpret_cast<cvnLayoutRegisterEntry>(dlsym(module, kRegisterLayoutEntryName));
    auto unregisterLayout = reinterpret_cast<cvnLayoutUnregisterEntry>(dlsym(module, kUnregisterLayoutEntryName));
    ASSERT_NE(registerLayout, nullptr);
    ASSERT_NE(unregisterLayout, nullptr);
    // The host derives from the file the name the library registers under.
    EXPECT_EQ(cvnLayouts::KeyboardLayoutName(kLibrary.toStdU16String()), kLayout);

    {
        RecordingRegistry registry;
        EXPECT_EQ(registerLayout(&registry), 1);
        ASSERT_EQ(registry.calls.size(), 1u);
        EXPECT_TRUE(registry.calls[0].registers);
        EXPECT_EQ(registry.calls[0].name, kLayout);
        cvnILayoutFactory* factory = registry.FindLayout(kLayout);
        ASSERT_NE(factory, nullptr);
        EXPECT_EQ(factory, registry.calls[0].factory);
        EXPECT_NE(dynamic_cast<cvnCLayoutFactory*>(factory), nullptr);
        // Only the registry handed over: the process's own knows nothing of it.
        EXPECT_EQ(cvnLayouts::FindLayout(kLayout), nullptr);

        // A factory registered later hides it until removed.
        LaterFactory later;
        registry.RegisterLayout(kLayout, &later);
        EXPECT_EQ(registry.FindLayout(kLayout), &later);
        registry.UnregisterLayout(kLayout, &later);
        EXPECT_EQ(registry.FindLayout(kLayout), factory);

        // Registering again pushes the same one static factory.
        EXPECT_EQ(registerLayout(&registry), 1);
        EXPECT_EQ(registry.calls.back().factory, factory);
        EXPECT_EQ(unregisterLayout(&registry), 1);
        EXPECT_EQ(registry.FindLayout(kLayout), factory);
        EXPECT_EQ(unregisterLayout(&registry), 1);
        EXPECT_EQ(registry.FindLayout(kLayout), nullptr);
        EXPECT_FALSE(registry.calls.back().registers);
        EXPECT_EQ(registry.calls.back().name, kLayout);
        // The name went with its only factory: registering the later one alone finds it.
        registry.RegisterLayout(kLayout, &later);
        EXPECT_EQ(registry.FindLayout(kLayout), &later);
        registry.UnregisterLayout(kLayout, &later);
    }
    // Nothing of the registry is touched without one.
    EXPECT_EQ(registerLayout(nullptr), 1);
    EXPECT_EQ(unregisterLayout(nullptr), 1);
    dlclose(module);
    EXPECT_FALSE(IsResident());
}

TEST_F(Kestra2KeyboardEN, BuildsTheThreePageTreeInItsOrder)
{
    std::unique_ptr<cvnKBContainer> container = MakeContainer();
    container->loadKeyboard(kLibrary, QString());
    ASSERT_NE(container->keyboard(), nullptr);
    cvnMultiPageKeyboard* keyboard = container->keyboard();
    QWidget* proxy = keyboard->parentWidget();
    ASSERT_NE(proxy, nullptr);
    QWidget* target = proxy->parentWidget();
    ASSERT_NE(target, nullptr);
    // The container's target had no name; the proxy covers it.
    EXPECT_EQ(target->objectName(), QString::fromLatin1(kLayout));
    EXPECT_EQ(proxy->objectName(), kProxy);
    EXPECT_EQ(proxy->geometry(), QRect(0, 0, 240, 234));
    EXPECT_EQ(keyboard->objectName(), QStringLiteral("Kestra2Kestra2Keyboard_EN"));
    EXPECT_EQ(keyboard->geometry(), QRect(9, 0, 220, 232));
    EXPECT_EQ(keyboard->sizePolicy().verticalStretch(), 1);
    EXPECT_EQ(keyboard->count(), 3);
    EXPECT_EQ(Page(*container), QStringLiteral("Alpha"));

    // Every object built, depth first, the pages in their stack's order (the stack lowers each
    // page it takes, so their order as children is not that): the order of building.
    const QStringList expected = {
        "Kestra2Kestra2Keyboard_EN", "Alpha", "verticalLayout", "widget", "gridLayoutWidget", "gridLayout_Alpha",
        "A_2", "B_2", "D_2", "C_2", "E_3", "F_2", "G_2", "H_2", "I_3", "J_2", "K_2", "L_2", "M_2", "N_2", "O_3",
        "P_3", "Q_3", "R_3", "S_2", "T_3", "U_3", "V_2", "W_3", "X_2", "numKey_2", "Y_3", "Z_2", "spaceKey_2",
        "moveLeft", "moveRight", "okKey", "symbolKey",
        "page", "gridLayoutWidget_2", "gridLayout_Digits",
        "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7", "Num8", "Num9", "Num0", "exclam", "at", "pound",
        "dollar", "percent", "caret", "ampersand", "star", "leftBrace", "rightBrace", "plus", "dash", "equal",
        "tilt", "apostrophe", "less", "more", "pipe", "moveRight_2", "okKey_2", "symbol1Key", "moveLeft_2",
        "page_2", "gridLayoutWidget_3", "gridLayout_Symbols",
        "leftBracket", "rightBracket", "dot", "semicolon", "colon", "quote", "fslash", "comma", "comma_2",
        "comma_3", "comma_5", "comma_6", "comma_7", "bslash", "comma_4", "comma_8", "comma_10", "comma_11",
        "comma_12", "comma_13", "comma_14", "comma_15", "comma_16", "comma_17", "comma_18", "comma_19",
        "comma_20", "comma_9", "moveRight_3", "okKey_3", "alphaKey", "moveLeft_3"};
    ASSERT_EQ(expected.size(), 108);
    QStringList built;
    QStringList classes;
    const auto note = [&](QObject* object) {
        built << object->objectName();
        classes << QString::fromLatin1(object->metaObject()->className());
    };
    const auto walk = [&](auto&& self, QObject* object) -> void {
        for (QObject* child : object->children()) {
            if ((child->isWidgetType() || qobject_cast<QLayout*>(child)) && !child->objectName().isEmpty())
                note(child);
            if (child->isWidgetType())
                self(self, child);
        }
    };
    ASSERT_EQ(proxy->findChildren<cvnMultiPageKeyboard*>().size(), 1);
    note(keyboard);
    for (int i = 0; i < keyboard->count(); ++i) {
        note(keyboard->widget(i));
        walk(walk, keyboard->widget(i));
    }
    const auto strings = [](const QStringList& list) {
        std::vector<std::string> out;
        for (const QString& text : list)
            out.push_back(text.toStdString());
        return out;
    };
    EXPECT_EQ(strings(built), strings(expected));
    ASSERT_EQ(classes.size(), expected.size());
    const std::map<QString, QString> notKeys = {{"Kestra2Kestra2Keyboard_EN", "cvnMultiPageKeyboard"},
        {"Alpha", "QWidget"}, {"verticalLayout", "QVBoxLayout"}, {"widget", "CvnWidget"},
        {"gridLayoutWidget", "QWidget"}, {"gridLayout_Alpha", "QGridLayout"}, {"page", "QWidget"},
        {"gridLayoutWidget_2", "QWidget"}, {"gridLayout_Digits", "QGridLayout"}, {"page_2", "QWidget"},
        {"gridLayoutWidget_3", "QWidget"}, {"gridLayout_Symbols", "QGridLayout"}};
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const auto other = notKeys.find(expected[i]);
        EXPECT_EQ(classes[i].toStdString(),
                  (other == notKeys.end() ? QStringLiteral("cvnKeyButton") : other->second).toStdString())
            << expected[i].toStdString();
    }

    // Every face comes from the pictures (the names are case-sensitive); the OK keys have no
    // toggled one. Every font is bold.
    const QList<cvnKeyButton*> keys = keyboard->findChildren<cvnKeyButton*>();
    ASSERT_EQ(keys.size(), 96);
    for (cvnKeyButton* key : keys) {
        const std::string name = key->objectName().toStdString();
        EXPECT_FALSE(key->normalBmp().isNull()) << name;
        EXPECT_FALSE(key->focusedBmp().isNull()) << name;
        EXPECT_FALSE(key->pressedBmp().isNull()) << name;
        EXPECT_EQ(key->toggledBmp().isNull(), key->objectName().startsWith(QStringLiteral("okKey"))) << name;
        if (key->objectName() != QStringLiteral("comma_10")) {
            EXPECT_TRUE(key->font().bold()) << name;
        }
    }
    EXPECT_EQ(Key(*keyboard, "A_2")->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(Key(*keyboard, "A_2")->font().pointSize(), 16);
    EXPECT_EQ(Key(*keyboard, "symbolKey")->font().pointSize(), 10);

    // Called by hand on a named target, the factory keeps the name.
    cvnILayoutFactory* factory = cvnLayouts::FindLayout(kLayout);
    ASSERT_NE(factory, nullptr);
    QWidget named;
    named.setObjectName(QStringLiteral("keyboardHere"));
    factory->Create(0, &named);
    EXPECT_EQ(named.objectName(), QStringLiteral("keyboardHere"));
    EXPECT_EQ(named.size(), QSize(240, 234));
    ASSERT_NE(named.findChild<QWidget*>(kProxy), nullptr);
    EXPECT_EQ(named.findChild<QWidget*>(kProxy)->geometry(), QRect(0, 0, 240, 234));
    // A target it did not build is left alone.
    QWidget foreign;
    factory->Retranslate(0, &foreign);
    EXPECT_TRUE(foreign.children().isEmpty());
}

TEST_F(Kestra2KeyboardEN, GridKeysAreTwentySevenPixelsHighWhateverTheGridsHeight)
{
    std::unique_ptr<cvnKBContainer> container = MakeContainer();
    container->loadKeyboard(kLibrary, QString());
    ASSERT_NE(container->keyboard(), nullptr);
    Settle();
    for (const char* gridName : {"gridLayoutWidget", "gridLayoutWidget_2", "gridLayoutWidget_3"}) {
        auto* grid = container->findChild<QWidget*>(QString::fromLatin1(gridName));
        ASSERT_NE(grid, nullptr) << gridName;
        ASSERT_NE(qobject_cast<QGridLayout*>(grid->layout()), nullptr);
        for (const int height : {191, 400, 120}) {
            SCOPED_TRACE(std::string(gridName) + " " + std::to_string(height));
            grid->resize(220, height);
            grid->layout()->activate();
            const QList<cvnKeyButton*> keys = grid->findChildren<cvnKeyButton*>();
            ASSERT_EQ(keys.size(), 28);
            for (cvnKeyButton* key : keys)
                EXPECT_EQ(key->height(), 27) << key->objectName().toStdString();
        }
    }
}

TEST_F(Kestra2KeyboardEN, PageKeysWalkThePagesAndMarkTheirDesiredKey)
{
    std::unique_ptr<cvnKBContainer> container = MakeContainer();
    container->loadKeyboard(kLibrary, QString());
    ASSERT_NE(container->keyboard(), nullptr);
    Settle();
    QSignalSpy codes(container.get(), qOverload<int>(&cvnKBContainer::keypressed));
    const struct {
        const char* key;
        const char* pageAfter;
        const char* marked;
    } walk[] = {
        {"symbolKey", "page", "symbol1Key"},
        {"symbol1Key", "page_2", "alphaKey"},
        {"alphaKey", "Alpha", "symbolKey"},
    };
    for (const auto& step : walk) {
        SCOPED_TRACE(step.key);
        QTest::mouseClick(Key(*container, step.key), Qt::LeftButton);
        EXPECT_EQ(Page(*container), QString::fromLatin1(step.pageAfter));
        EXPECT_TRUE(Key(*container, step.marked)->isHasFocus());
    }
    // The Control page key reports its empty key code; the Paging ones nothing.
    ASSERT_EQ(codes.count(), 1);
    EXPECT_EQ(codes.at(0).at(0).toInt(), static_cast<int>(Qt::Key_unknown));

    // From the last page the next one is the first.
    container->keyboard()->setPageByName(QStringLiteral("page_2"));
    container->keyboard()->nextPage();
    EXPECT_EQ(Page(*container), QStringLiteral("Alpha"));
}

TEST_F(Kestra2KeyboardEN, ControlKeysReportTheirCodesOnEveryPage)
{
    std::unique_ptr<cvnKBContainer> container = MakeContainer();
    container->loadKeyboard(kLibrary, QString());
    ASSERT_NE(container->keyboard(), nullptr);
    Settle();
    // The left arrow keys are named "moveRight", the right ones "moveLeft".
    const struct {
        const char* page;
        const char* key;
        Qt::Key code;
    } cases[] = {
        {"Alpha", "okKey", Qt::Key_Enter}, {"page", "okKey_2", Qt::Key_Enter}, {"page_2", "okKey_3", Qt::Key_Enter},
        {"Alpha", "moveRight", Qt::Key_Left}, {"Alpha", "moveLeft", Qt::Key_Right},
        {"page", "moveRight_2", Qt::Key_Left}, {"page", "moveLeft_2", Qt::Key_Right},
        {"page_2", "moveRight_3", Qt::Key_Left}, {"page_2", "moveLeft_3", Qt::Key_Right},
        {"Alpha", "spaceKey_2", Qt::Key_Space},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        container->keyboard()->setPageByName(QString::fromLatin1(c.page));
        QSignalSpy codes(container.get(), qOverload<int>(&cvnKBContainer::keypressed));
        QSignalSpy texts(container.get(), qOverload<const QString&>(&cvnKBContainer::keypressed));
        QTest::mouseClick(Key(*container, c.key), Qt::LeftButton);
        ASSERT_EQ(codes.count(), 1);
        EXPECT_EQ(codes.at(0).at(0).toInt(), static_cast<int>(c.code));
        EXPECT_EQ(texts.count(), 0);
    }

    // A long press on the space bar sends Return alone.
    QSignalSpy codes(container.get(), qOverload<int>(&cvnKBContainer::keypressed));
    cvnKeyButton* space = Key(*container, "spaceKey_2");
    QTest::mousePress(space, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return codes.count() > 0; }, kLongPressWait));
    QTest::mouseRelease(space, Qt::LeftButton);
    ASSERT_EQ(codes.count(), 1);
    EXPECT_EQ(codes.at(0).at(0).toInt(), static_cast<int>(Qt::Key_Return));
}

TEST_F(Kestra2KeyboardEN, LettersTypeShiftAndOfferTheirVariants)
{
    std::unique_ptr<cvnKBContainer> container = MakeContainer();
    container->loadKeyboard(kLibrary, QString());
    ASSERT_NE(container->keyboard(), nullptr);
    Settle();
    QSignalSpy texts(container.get(), qOverload<const QString&>(&cvnKBContainer::keypressed));
    QSignalSpy variants(container->keyboard(), &cvnMultiPageKeyboard::extendedChars);
    cvnKeyButton* a = Key(*container, "A_2");
    const auto longPress = [&](cvnKeyButton* key) {
        const qsizetype before = variants.count();
        QTest::mousePress(key, Qt::LeftButton);
        const bool offered = QTest::qWaitFor([&] { return variants.count() > before; }, kLongPressWait);
        QTest::mouseRelease(key, Qt::LeftButton);
        return offered ? variants.last().at(0).toString() : QString();
    };

    EXPECT_EQ(a->text(), QStringLiteral("a"));
    QTest::mouseClick(a, Qt::LeftButton);
    EXPECT_EQ(longPress(a), Text(u"a\u00e0\u00e1\u00e2\u00e3\u00e4\u00e5\u00e6"));
    // F types its letter and marks J.
    QTest::mouseClick(Key(*container, "F_2"), Qt::LeftButton);
    EXPECT_TRUE(Key(*container, "J_2")->isHasFocus());
    ASSERT_EQ(texts.count(), 2) << "the long press typed nothing";
    EXPECT_EQ(texts.at(0).at(0).toString(), QStringLiteral("a"));
    EXPECT_EQ(texts.at(1).at(0).toString(), QStringLiteral("f"));

    // Shift flips every letter, on whatever page.
    QTest::mouseClick(Key(*container, "numKey_2"), Qt::LeftButton);
    for (const char* key : {"A_2", "B_2", "S_2", "Y_3", "Z_2"})
        EXPECT_EQ(Key(*container, key)->text(), QString::fromLatin1(key).left(1)) << key;
    QTest::mouseClick(a, Qt::LeftButton);
    ASSERT_EQ(texts.count(), 3);
    EXPECT_EQ(texts.at(2).at(0).toString(), QStringLiteral("A"));
    EXPECT_EQ(longPress(Key(*container, "S_2")), QStringLiteral("S"));
    QTest::mouseClick(Key(*container, "numKey_2"), Qt::LeftButton);
    EXPECT_EQ(a->text(), QStringLiteral("a"));
}

TEST_F(Kestra2KeyboardEN, TheSixteenBlankKeysTypeNothing)
{
    std::unique_ptr<cvnKBContainer> container = MakeContainer();
    container->loadKeyboard(kLibrary, QString());
    ASSERT_NE(container->keyboard(), nullptr);
    container->keyboard()->setPageByName(QStringLiteral("page_2"));
    Settle();
    QSignalSpy texts(container.get(), qOverload<const QString&>(&cvnKBContainer::keypressed));
    QSignalSpy codes(container.get(), qOverload<int>(&cvnKBContainer::keypressed));
    int blanks = 0;
    for (cvnKeyButton* key : container->findChild<QWidget*>(QStringLiteral("gridLayoutWidget_3"))->findChildren<cvnKeyButton*>()) {
        if (!key->keyStringLower().isEmpty())
            continue;
        ++blanks;
        EXPECT_TRUE(key->text().isEmpty()) << key->objectName().toStdString();
        EXPECT_TRUE(key->keyStringUpper().isEmpty()) << key->objectName().toStdString();
        QTest::mouseClick(key, Qt::LeftButton);
    }
    EXPECT_EQ(blanks, 16);
    EXPECT_EQ(texts.count(), 0);
    EXPECT_EQ(codes.count(), 0);
    // A character key of the same grid does type.
    QTest::mouseClick(Key(*container, "bslash"), Qt::LeftButton);
    ASSERT_EQ(texts.count(), 1);
    EXPECT_EQ(texts.at(0).at(0).toString(), QStringLiteral("\\"));
}

TEST_F(Kestra2KeyboardEN, KeyStringsAreTheirCodePoints)
{
    std::unique_ptr<cvnKBContainer> container = MakeContainer(false);
    container->loadKeyboard(kLibrary, QString());
    ASSERT_NE(container->keyboard(), nullptr);
    const struct {
        const char* key;
        const char16_t* upper;
        const char16_t* lower;
        bool variants;
    } cases[] = {
        {"A_2", u"\u0041\u00c0\u00c1\u00c2\u00c3\u00c4\u00c5\u00c6", u"\u0061\u00e0\u00e1\u00e2\u00e3\u00e4\u00e5\u00e6", true},
        {"C_2", u"\u0043\u00c7", u"\u0063\u00e7", true},
        {"D_2", u"\u0044\u00d0", u"\u0064\u00f0", true},
        {"E_3", u"\u0045\u00c8\u00c9\u00ca\u00cb", u"\u0065\u00e8\u00e9\u00ea\u00eb", true},
        {"I_3", u"\u0049\u00cc\u00cd\u00ce\u00cf", u"\u0069\u00ec\u00ed\u00ee\u00ef", true},
        {"N_2", u"\u004e\u00d1", u"\u006e\u00f1", true},
        {"O_3", u"\u004f\u00d2\u00d3\u00d4\u00d5\u00d6\u00d8", u"\u006f\u00f2\u00f3\u00f4\u00f5\u00f6\u00f8", true},
        {"S_2", u"\u0053", u"\u0073\u00df", true},
        {"T_3", u"\u0054\u00de", u"\u0074\u00fe", true},
        {"U_3", u"\u0055\u00d9\u00da\u00db\u00dc", u"\u0075\u00f9\u00fa\u00fb\u00fc", true},
        {"Y_3", u"\u0059\u00dd", u"\u0079\u00fd\u00ff", true},
        {"B_2", u"\u0042", u"\u0062", false},
        {"comma_5", u"\u00a5", u"\u00a5", false},
        {"comma_6", u"\u20ac", u"\u20ac", false},
        {"comma_7", u"\u00a3", u"\u00a3", false},
        {"pipe", u"\u007c", u"\u007c", false},
        {"quote", u"\u0022", u"\u0022", false},
        {"bslash", u"\u005c", u"\u005c", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        cvnKeyButton* key = Key(*container, c.key);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->keyStringUpper(), Text(c.upper));
        EXPECT_EQ(key->keyStringLower(), Text(c.lower));
        EXPECT_EQ(key->property("transBaseUpper").toString(), Text(c.upper));
        EXPECT_EQ(key->property("transBaseLower").toString(), Text(c.lower));
        EXPECT_EQ(key->hasExtChar(), c.variants);
    }
}

TEST_F(Kestra2KeyboardEN, OnlyTheInterleavedContextTranslatesAndTheCurrenciesKeepTheirStrings)
{
    // Not shown: showing puts a key's current string on it in place of the translated text.
    std::unique_ptr<cvnKBContainer> container = MakeContainer(false);
    struct Texts {
        const char* text;
        const char* upper;
        const char* lower;
        const char* baseUpper;
        const char* baseLower;
    };
    const struct {
        const char* key;
        Texts english;
        Texts translated;
    } cases[] = {
        {"B_2", {"b", "B", "b", "B", "b"}, {"β", "Β", "β", "Β", "β"}},
        {"A_2", {"a", "AÀÁÂÃÄÅÆ", "aàáâãäåæ", "AÀÁÂÃÄÅÆ", "aàáâãäåæ"},
            {"α", "AÀÁÂÃÄÅÆ", "aàáâãäåæ", "ΑΆ", "αά"}},
        {"C_2", {"c", "CÇ", "cç", "CÇ", "cç"}, {"c", "CÇ", "cç", "CÇ", "cç"}},
        {"comma_5", {"¥", "¥", "¥", "¥", "¥"}, {"JPY", "¥", "¥", "¥", "¥"}},
        {"comma_6", {"€", "€", "€", "€", "€"}, {"EUR", "€", "€", "€", "€"}},
        {"Num1", {"1", "1", "1", "1", "1"}, {"١", "١", "١", "١", "١"}},
        {"symbolKey", {"Symbol 1", "Symbol 1", "Symbol 1", "Symbol 1", "Symbol 1"},
            {"Σύμβολα 1", "Σύμβολα 1", "Σύμβολα 1", "Σύμβολα 1", "Σύμβολα 1"}},
    };
    for (const bool interleaved : {false, true}) {
        SCOPED_TRACE(interleaved ? "interleaved context" : "plain context");
        container->loadKeyboard(kLibrary, interleaved ? kTranslation : kPlainTranslation);
        ASSERT_NE(container->keyboard(), nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.key);
            const Texts& want = interleaved ? c.translated : c.english;
            cvnKeyButton* key = Key(*container, c.key);
            EXPECT_EQ(key->text(), QString::fromUtf8(want.text));
            EXPECT_EQ(key->keyStringUpper(), QString::fromUtf8(want.upper));
            EXPECT_EQ(key->keyStringLower(), QString::fromUtf8(want.lower));
            EXPECT_EQ(key->property("transBaseUpper").toString(), QString::fromUtf8(want.baseUpper));
            EXPECT_EQ(key->property("transBaseLower").toString(), QString::fromUtf8(want.baseLower));
        }
        EXPECT_EQ(Key(*container, "F_2")->desiredFocus(), interleaved ? QStringLiteral("K_2") : QStringLiteral("J_2"));
        // The page key keeps the page it names.
        EXPECT_EQ(Key(*container, "alphaKey")->keys(), QStringLiteral("Alpha"));
    }
}

TEST_F(Kestra2KeyboardEN, NothingOfItRemainsOnceTheContainerGoes)
{
    std::unique_ptr<cvnKBContainer> container = MakeContainer();
    container->loadKeyboard(kLibrary, kTranslation);
    ASSERT_NE(container->keyboard(), nullptr);
    Settle();
    EXPECT_TRUE(IsResident());
    const QPointer<QWidget> proxy = container->findChild<QWidget*>(kProxy);
    const QPointer<QWidget> keyboard = container->keyboard();
    const QPointer<QWidget> key = Key(*container, "A_2");
    const QPointer<QWidget> page = container->findChild<QWidget*>(QStringLiteral("page_2"));
    ASSERT_FALSE(proxy.isNull());
    container.reset();
    EXPECT_TRUE(proxy.isNull());
    EXPECT_TRUE(keyboard.isNull());
    EXPECT_TRUE(key.isNull());
    EXPECT_TRUE(page.isNull());
    for (QWidget* widget : QApplication::allWidgets())
        EXPECT_EQ(qobject_cast<cvnKeyButton*>(widget), nullptr) << widget->objectName().toStdString();
    EXPECT_EQ(cvnLayouts::FindLayout(kLayout), nullptr);
    EXPECT_FALSE(IsResident());
    // Qt's font cache still holds the keys' fonts: their texts must not have gone with the library.
    for (const int size : {16, 14, 10}) {
        QFont font(QString::fromLatin1("Arial"), size, QFont::Bold);
        EXPECT_GT(QFontMetrics(font).height(), 0);
        font = QFont();
        font.setPointSize(size);
        font.setBold(true);
        EXPECT_GT(QFontMetrics(font).height(), 0);
    }
}

TEST_F(Kestra2KeyboardEN, ScreenshotOfEveryPage)
{
    std::unique_ptr<cvnKBContainer> container = MakeContainer();
    container->loadKeyboard(kLibrary, QString());
    ASSERT_NE(container->keyboard(), nullptr);
    for (const char* page : {"Alpha", "page", "page_2"}) {
        container->keyboard()->setPageByName(QString::fromLatin1(page));
        Settle();
        EXPECT_EQ(Page(*container), QString::fromLatin1(page));
        EXPECT_FALSE(
            cvnWidgetTesting::SaveScreenshot(*container, QStringLiteral("Kestra2Keyboard_EN_") + page).isEmpty());
    }
}

}  // namespace
